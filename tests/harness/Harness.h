// The program harness: Lanternfall's own start-up and frames inside a test program. It starts
// the application as the entry point does (PrepareProcess, CGameApp's Init and StartGame) from
// the starter pack beside the program, with a scratch application-data folder, OpenAL Soft's
// null back end and a windowed 1366 by 900 display; then it runs the application's active pass
// at a fixed frame time on a fake clock, with no pacing wait, and plays a timed script:
//
//   <seconds> <command> [arguments]      one command a line; '#' starts a comment
//
// The time counts from the start of each script; a command runs before the first frame at or
// after its time. Dumps carry the time since the start screen was reached. Commands (positions in design units):
//   move X Y          the pointer moves there (a real motion event through the os pump)
//   down [X Y]        the left button goes down (at the pointer, or there)
//   up [X Y]          the left button goes up
//   key VK down|up    a key by its virtual-key number
//   text UTF8         the text typed (one text-input event through the os pump)
//   console TEXT      TEXT is typed into the developer console as a developer does (the
//                     developer mode on, F1, the text, Enter: two frames, the line acts in the
//                     next); the controller splits it
//   startscene ID     the scene manager enters the scene without a fade (as the start screen
//                     does) and a scene state (32) is asked for
//   changescene ID    the scene manager starts a switch to the scene, as the game's calls do
//   state N           the controller is asked for the game state N
//   startwindow ISLAND LEVEL X Z
//                     the level start window opened as the island map does on a level point:
//                     the island's current level := LEVEL (0 keeps it), growing from (X, 0, Z)
//                     to the origin
//   shot NAME         the back buffer of the last frame to build/test-out/NAME.png
//   dump object NAME | dump scene | dump sound NAME | dump mouse | dump video NAME
//   dump window NAME [ELEMENT]
//                     a record of the named object of the current scene (position, X and Z scale, alpha,
//                     visibility; for a particle effect also its live particles, ended,
//                     emitters, priority and placing; an exported animation's state and time), of the scene manager (ids, switch time, the current scene's
//                     world matrix) or of a named sound (OpenAL state and AL_GAIN, with the
//                     ambience group's volume) or of the left button's states and the cursor,
//                     or of the video player's clip NAME (stopped, paused, frozen, its clock,
//                     display time and the number of the picture last copied);
//                     or of a game window by its form's name (its place in the window stack,
//                     pop-up state) or of one element of it (position, scale, alpha,
//                     visibility, enable, the text of a label or button);
//                     kept in Dumps() and written to build/test-out/HARNESS-NAME.dump.txt
//   frames N          N frames more before the next command
//   notify ID         the scene manager tells the world map of an opened island (NotifyMainMapIsland;
//                     -1 the final voyage); object dumps carry angleY, scaleX, render2D and world00
//                     (an object the current scene lacks is looked up in the island maps),
//                     the scene dump the world map's cloud view (cloud00, cloud30, cloud32, its limits)
//   push WINDOW       the story panel, the crafting window, the craft icon or the found items
//                     window (by its form's name) on top of the window stack
//
// Test infrastructure only: the harness reads and writes the environment and the current
// folder of the test process, never the program's own. Main thread only; one at a time.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <functional>
#include <vector>

#include "support/TestSupport.h"

class CGameApp;
class CMovableScene;
namespace zelgame {
class CBaseGeometryObject;
}

namespace moru_harness {

// One dump: what it was of, when, and its values by name ("x", "alpha", "gain", "id", ...).
struct SDump {
  double time = 0.0;
  std::string what;   // "object NAME", "scene", "sound NAME", "window NAME ELEMENT"
  bool found = false;
  std::map<std::string, double> values;
  std::string text;   // a window element's text

  std::string Line() const;
  double operator[](const std::string& name) const;
};

struct SHarnessOptions {
  double frameTime = 1.0 / 60.0;
  // The window's size and mode (the settings file's video section): a window of the desktop's
  // size must be full screen, a windowed one does not fit beside its frame.
  int width = 1366;
  int height = 900;
  bool fullScreen = false;
  // Edits of a copy of the pack before the start: files removed, written and copied (relative
  // to the pack folder). With none the pack beside the program is used as it is.
  std::vector<std::string> removed;
  std::vector<std::pair<std::string, std::string>> written;
  // Files of the pack copied over others: (from, to).
  std::vector<std::pair<std::string, std::string>> copied;
  // Files written into the save root before the start (relative to it), such as a player's
  // save file ("save/NAME.dat", see WritePlayerSave in LevelPlay.h).
  std::vector<std::pair<std::string, std::string>> saved;
};

class CHarness {
 public:
  CHarness(const std::string& name, SHarnessOptions options = SHarnessOptions());
  ~CHarness();
  CHarness(const CHarness&) = delete;
  CHarness& operator=(const CHarness&) = delete;

  // The program's start-up, then frames until the start screen (game state 0) is reached.
  // False (with the log in Failure()) when a step fails.
  bool Start();
  // One frame: the os pump as the main loop runs it, the clock moved on by the frame time, the
  // application's active pass. False when the pass ends the loop.
  bool Frame();
  // The developer console's line, typed as a developer does (see the script's console).
  bool Console(const std::string& text);
  // Plays the script; false on a line it cannot read or a frame that ends the loop.
  bool Run(const std::string& script);
  // Runs one command line (no time) at once.
  bool Command(const std::string& line);

  // The records of the script's dumps, in order, and the one named.
  const std::vector<SDump>& Dumps() const { return m_dumps; }
  SDump DumpObject(const std::string& name) const;
  SDump DumpScene() const;
  SDump DumpSound(const std::string& name) const;
  SDump DumpVideo(const std::string& name) const;
  // A game window by its form's name, or an element of it (empty: the window itself).
  SDump DumpWindow(const std::string& window, const std::string& element) const;
  // The left button's pressed, held and released states and the cursor's world position.
  SDump DumpMouse() const;
  // The picture of the last frame: BGRX rows top down; empty when it could not be read. It is
  // read from the device once a frame, however many pixels a test looks at, and holds until the
  // next frame (copy it to keep it).
  const std::vector<uint8_t>& ReadBack(int& width, int& height) const;
  // The colour of a pixel of the last frame as 0xRRGGBB; 0xFFFFFFFF outside it or without one.
  uint32_t PixelRgb(int x, int y) const;
  // The last shot's path (empty before one).
  const std::string& LastShot() const { return m_lastShot; }

  // Seconds since the start screen was reached (frames times the frame time).
  double Time() const { return m_time; }
  std::string Log() const;
  int LogCount(const std::string& text) const;
  // The error lines of every log of the save root (the game's, the sound's, the video's), each
  // as "file: line"; `logs` gets how many logs there were.
  std::vector<std::string> LogErrors(int* logs = nullptr) const;
  std::string SaveFolder() const;
  const std::string& Failure() const { return m_failure; }
  CGameApp* App() const { return m_app; }

 private:
  bool Fail(const std::string& why);
  void WriteSavedFiles() const;
  void DesignToClient(double x, double y, int& cx, int& cy) const;
  bool Shot(const std::string& name);
  bool Notify(std::istream& in);
  bool Text(std::istream& in);
  static void AddGeometryDump(SDump& dump, const zelgame::CBaseGeometryObject& geometry);
  static void AddCloudViewDump(SDump& dump, const CMovableScene& scene);

  std::string m_name;
  SHarnessOptions m_options;
  std::unique_ptr<moru_test::CScratchDir> m_scratch;
  std::unique_ptr<moru_test::CFakeClock> m_clock;
  std::string m_startFolder;
  std::string m_pack;
  CGameApp* m_app = nullptr;
  double m_time = 0.0;
  // Game time not yet handed to the sound system's update (its thread's period, in game time).
  double m_soundUpdateDue = 0.0;
  int m_pointerX = 0, m_pointerY = 0;
  std::vector<SDump> m_dumps;
  std::string m_lastShot;
  std::string m_failure;
  bool m_consoleEnterDown = false;
  mutable std::vector<uint8_t> m_picture;
  mutable int m_pictureWidth = 0, m_pictureHeight = 0;
  mutable bool m_pictureRead = false;
};

// Whether two 0xRRGGBB colours differ by at most 3 in each channel.
bool NearRgb(uint32_t pixel, uint32_t colour);

// Runs frames until `done` holds, at most `limit` of them: whether it held.
bool FramesUntil(CHarness& harness, int limit, const std::function<bool()>& done);

}  // namespace moru_harness
