/*
 * Runs the game inside the test process under a fake clock, drives it with timed script lines and
 * reads its state back as dumps, pictures and log text. Start builds a scratch save folder,
 * readies the sound and the random seed, and runs frames up to the start screen; it has to succeed
 * before Frame or Run, which use the application and clock it creates. Run turns script times into
 * calls of Frame and hands each line's command to Command. Frame moves the clock, the harness time
 * and the mixed sound on by the same step, so they stay together. Dumps and pixel reads look at
 * the state the last frame left.
 */
#include "harness/Harness.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "app/AppSettings.h"
#include "app/FrameLimiter.h"
#include "app/GameApp.h"
#include "app/WinMain.h"
#include "core/BaseInputKeyboard.h"
#include "core/BaseInputMouse.h"
#include "core/DebugLog.h"
#include "core/InputKeyboardWinPC.h"
#include "core/InputMouseWinPC.h"
#include "core/Random.h"
#include "core/WindowSystemWinPC.h"
#include "platform/os/CursorOs.h"
#include "platform/os/WindowOs.h"
#include "platform/os/InputOs.h"
#include "app/AppConfig.h"
#include "app/ZELCustomer.h"
#include "platform/os/MessagesOs.h"
#include "particles/ParticleEffect.h"
#include "play/Game.h"
#include "progress/IslandsInfoManager.h"
#include "render/RenderSystemWinPC.h"
#include "gui/MouseCursor.h"
#include "gui/GUIButton.h"
#include "gui/GUILabel.h"
#include "interface/WindowStack.h"
#include "windows/AnimatedWindow.h"
#include "windows/CraftIco.h"
#include "windows/Tutorial.h"
#include "windows/FinishLevelWindow.h"
#include "windows/FoundItemWindow.h"
#include "windows/CraftIco.h"
#include "windows/StartLevelWindow.h"
#include "windows/GamePanel.h"
#include "windows/LevelFinishMenu.h"
#include "windows/MapPanel.h"
#include "windows/MsgWindow.h"
#include "windows/StartLevelWindow.h"
#include "windows/ToolTipsWindow.h"
#include "windows/CraftIco.h"
#include "windows/CraftWindow.h"
#include "windows/StoryPanel.h"
#include "widgets/GUIEditBox.h"
#include "windows/CentralMapPanel.h"
#include "windows/NewPlayerWindow.h"
#include "windows/ShopWindow.h"
#include "windows/UserMenuWindow.h"
#include "scene/BaseGeometryObject.h"
#include "scenes/MainMap.h"
#include "scenes/MovableScene.h"
#include "effects/MaxAnim.h"
#include "scenes/SceneManager.h"
#include "sound/GameSoundSystem.h"
#include "sound/SoundChannelWinPC.h"
#include "sound/SoundSystemWinPC.h"
#include "support/PngWriter.h"
#include "video/TheoraTimer.h"
#include "video/TheoraVideoClip.h"
#include "video/VideoClip.h"
#include "video/VideoPlayer.h"

namespace moru_harness {

namespace {

const std::string kSaveFolder = "/Orvelle Games/Lanternfall";
// A scene state: the scenes do not ask for their own yet.
const int32_t kSceneState = 32;

// Cuts the program path at its last slash, so "/a/b/game" gives "/a/b". A path without a slash
// comes back whole, as rfind then returns npos.
std::string PackFolder() {
  const std::string program = LANTERNFALL_PATH;
  return program.substr(0, program.rfind('/'));
}

// Strips blanks, tabs and carriage returns from both ends, so scripts with CRLF line ends parse
// too: "  a b " has its first kept character at 2 and its last at 4, which gives three characters.
// The early return matters because substr throws when it starts at npos.
std::string Trim(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// The table's own lookup of a name (a protected member, reached through its address).
struct SoundIndexOf : zelgame::CGameSoundSystem {
  typedef int32_t (zelgame::CGameSoundSystem::*Lookup)(const wchar_t*, const wchar_t*, bool);
  // Naming the member through the derived struct passes the access check, while the pointer's type
  // is still that of the base's member, so DumpSound can call it on a plain CGameSoundSystem.
  static Lookup Get() { return &SoundIndexOf::GetIndexSound; }
};

// "startwindow ISLAND LEVEL X Z": the level start window opened as the island map opens it on a
// level point: the island's current level set (unless LEVEL is 0), the window growing from the
// point (X, 0, Z) to the origin, pushed on top.
bool StartWindowCommand(std::istringstream& in) {
  long island = 0, level = 0;
  double x = 0, z = 0;
  if (!(in >> island >> level >> x >> z)) return false;
  Interface::CStartLevelWindow* window = Interface::CStartLevelWindow::Instance();
  if (!window) return false;
  // With no islands manager, or with LEVEL at 0 or below, the current level stays as it is and the
  // window still opens.
  if (CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance()) {
    if (level > 0) islands->SetCurrentLevel(int32_t(island), int32_t(level));
  }
  window->SetIslandId(int32_t(island));
  window->SetStartPosition(zelmath::Vec3<float>(float(x), 0.0f, float(z)));
  window->m_endPoint = zelmath::Vec3<float>(0.0f, 0.0f, 0.0f);
  CWindowStack::GetInstance()->PushTop(window);
  return true;
}

// The story and crafting windows by their forms' names (null when none has the name).
Interface::CWSBase* StoryWindow(const std::wstring& name) {
  Interface::CWSBase* const windows[] = {Interface::CStoryPanel::Instance(), Interface::CCraftWindow::Instance(),
                                         Interface::CCraftIco::Instance(), Interface::CFoundItemWindow::Instance()};
  // The null check on the name comes before the comparison because a wstring must not be compared
  // with a null pointer.
  for (Interface::CWSBase* w : windows)
    if (w && w->GetName() && name == w->GetName()) return w;
  return nullptr;
}

// "push WINDOW": the named window on top of the window stack, as the game's openers push it.
bool PushWindow(const std::string& name) {
  // StoryWindow's names are the ones accepted here; another window's name returns false and so
  // fails the script line.
  Interface::CWSBase* window = StoryWindow(moru_test::Wide(name));
  if (!window) return false;
  CWindowStack::GetInstance()->PushTop(window);
  return true;
}

}  // namespace

// Numbers pass through the stream's default format of six significant digits, so 1234.5678 prints
// as 1234.57. A test that needs the full value reads it through operator[] instead of this text.
std::string SDump::Line() const {
  std::ostringstream out;
  out << "t=" << time << " " << what << (found ? "" : " (none)");
  for (const auto& value : values) out << " " << value.first << "=" << value.second;
  if (!text.empty()) out << " text=\"" << text << "\"";
  return out.str();
}

// A missing value reads as NaN, for which ==, < and > are all false, so a test of a value that was
// never dumped fails instead of passing on a made-up zero. Note that != is true for it.
double SDump::operator[](const std::string& name) const {
  const auto found = values.find(name);
  return found == values.end() ? NAN : found->second;
}

namespace {

// The game's sound plays on a loopback device that the harness mixes a frame at a time, and the
// sound system's update runs every 0.2 s of game time in place of its thread: what is heard
// follows the harness's clock, so that a short sound is still playing a few frames after it
// started however slowly the frames come.
const int kSoundRate = 44100;
const double kSoundUpdatePeriod = 0.2;
// Pairs of attribute and value, ended by 0. MixSound's buffer relies on them: stereo float means
// two floats for each sample frame, at kSoundRate.
const ALCint kLoopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                      ALC_FLOAT_SOFT, ALC_FREQUENCY, kSoundRate, 0};

ALCdevice* OpenLoopback(const char* name, void*) {
  if (name) return nullptr;  // no device of that name: the default one is the loopback device
  // The loopback functions belong to an OpenAL extension, so they are looked up at run time;
  // without the extension no device is opened.
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  return open ? open(nullptr) : nullptr;
}

// A loopback device produces sound when it is asked to render, so this call is what makes playing
// sources move on. The samples themselves are thrown away.
void MixSound(double seconds) {
  if (!zelsound::GlobalSoundSystemExists()) return;
  ALCdevice* device = zelsound::CGlobalSoundSystemGetInstance2()->GetDevice();
  if (!device) return;
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
  if (!render) return;
  static std::vector<float> mixed;
  // Rounds to the nearest whole sample frame: a step of 1/60 s gives 735 frames and 1470 floats,
  // and a step of 0.016 s gives 705.6, rounded to 706.
  const int frames = int(seconds * kSoundRate + 0.5);
  mixed.resize(size_t(frames) * 2);
  render(device, mixed.data(), frames);
}

}  // namespace

CHarness::CHarness(const std::string& name, SHarnessOptions options) : m_name(name), m_options(std::move(options)) {}

// The game goes first, while the clock, the sound hook and the environment it ran under are still
// in place. After a Start that failed early m_app is null and the remaining steps still run.
CHarness::~CHarness() {
  ZELCustomer::GetInstance()->SetCheatAllowedForTest(false);
  if (m_app) CGameApp::DestroyInstance();
  m_app = nullptr;
  zelcore::StopAllDebugLogs();
  m_clock.reset();
  zelsound::SetSoundDeviceHook(nullptr);
  unsetenv("XDG_DATA_HOME");
  unsetenv("ALSOFT_CONF");
  // The scratch folder is a member and is destroyed after this body, so the process has left a
  // pack copied into it by then. The start folder is empty when Start did not get as far as
  // reading it.
  if (!m_startFolder.empty() && chdir(m_startFolder.c_str()) != 0) std::perror("harness: back to the start folder");
}

// Returns false so that a caller can end with "return Fail(...)". The game's log is added to the
// reason, which makes the failure text readable without the scratch folder.
bool CHarness::Fail(const std::string& why) {
  m_failure = why + "\n" + Log();
  return false;
}

// Empty until Start has made the scratch folder. The "xdg" part is the folder that Start exports
// as XDG_DATA_HOME, so the two have to change together.
std::string CHarness::SaveFolder() const { return m_scratch ? *m_scratch / "xdg" + kSaveFolder : ""; }
std::string CHarness::Log() const { return moru_test::ReadFile(SaveFolder() + "/log.html"); }

// Overlapping matches count, because the search goes on one character after each match: "aa" is
// found twice in "aaa".
int CHarness::LogCount(const std::string& text) const {
  const std::string log = Log();
  int count = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
  return count;
}

// Collects each "ERROR" of the .html files directly in the save folder as "file: text", with the
// text running up to the next '<'. The optional count of files read lets a test tell logs without
// errors from no logs at all.
std::vector<std::string> CHarness::LogErrors(int* logs) const {
  std::vector<std::string> lines;
  int count = 0;
  if (DIR* dir = opendir(SaveFolder().c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      // The length test comes first because size() - 5 would wrap around for a short name such as
      // "." and substr would throw.
      if (name.size() < 5 || name.substr(name.size() - 5) != ".html") continue;
      ++count;
      const std::string text = moru_test::ReadFile(SaveFolder() + "/" + name);
      // With no '<' after the match, npos - at is still longer than what is left, and substr then
      // stops at the end of the text.
      for (size_t at = text.find("ERROR"); at != std::string::npos; at = text.find("ERROR", at + 1)) {
        lines.push_back(name + ": " + text.substr(at, text.find('<', at) - at));
      }
    }
    closedir(dir);
  }
  if (logs) *logs = count;
  return lines;
}

// The names are relative to the save folder and may hold subfolders, which are made first. A name
// without a slash leaves the save folder itself as the folder to make.
void CHarness::WriteSavedFiles() const {
  for (const auto& file : m_options.saved) {
    const std::string path = SaveFolder() + "/" + file.first;
    moru_test::MakeDirs(path.substr(0, path.rfind('/')));
    moru_test::WriteFile(path, file.second);
  }
}

// Files and environment come first, then the clock, the sound and the seed, and then the
// application, which has to find them all in place. A failure returns at once and leaves what was
// set up so far to the destructor.
bool CHarness::Start() {
  m_scratch = std::make_unique<moru_test::CScratchDir>("harness_" + m_name);
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return Fail("no current folder");
  m_startFolder = cwd;
  // A save root of its own, with a windowed display in its settings: the design size fits the
  // display, so the window gets 1366 by 900.
  moru_test::MakeDirs(SaveFolder());
  moru_test::WriteFile(SaveFolder() + "/gameini.xml",
                       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Config>\n  <Video>\n"
                       "    <FullScreen Value=\"" + std::string(m_options.fullScreen ? "1" : "0") + "\"/>\n    <Width Value=\"" + std::to_string(m_options.width) +
                           "\"/>\n    <Height Value=\"" + std::to_string(m_options.height) + "\"/>\n"
                       "  </Video>\n</Config>\n");
  WriteSavedFiles();
  // The null driver keeps OpenAL Soft away from the machine's real audio output.
  moru_test::WriteFile(*m_scratch / "alsoft.conf", "[general]\ndrivers=null\n");
  // Both variables have to be set before the sound system and the application are created below,
  // since a library that has already read its settings would not notice a later change.
  setenv("XDG_DATA_HOME", (*m_scratch / "xdg").c_str(), 1);
  setenv("ALSOFT_CONF", (*m_scratch / "alsoft.conf").c_str(), 1);
  m_pack = PackFolder();
  // The pack is copied when the options change something in it; otherwise the game runs straight
  // in the original folder, which must stay as it is for other tests.
  if (!m_options.removed.empty() || !m_options.written.empty() || !m_options.copied.empty()) {
    const std::string copy = *m_scratch / "pack";
    moru_test::MakeDirs(copy);
    if (moru_test::RunTool("cp -r '" + m_pack + "/DataUnpack' '" + m_pack + "/Data' '" + copy + "/'") != 0)
      return Fail("cannot copy the pack");
    // The order lets the options build on each other: a removed file can be written anew, and a
    // copy takes its source from the changed pack, so it can duplicate a file written just before.
    // Removing a file that is not there passes silently.
    for (const std::string& file : m_options.removed) std::remove((copy + "/" + file).c_str());
    for (const auto& file : m_options.written) moru_test::WriteFile(copy + "/" + file.first, file.second);
    for (const auto& file : m_options.copied) {
      if (moru_test::RunTool("cp '" + copy + "/" + file.first + "' '" + copy + "/" + file.second + "'") != 0)
        return Fail("cannot copy " + file.first);
    }
    m_pack = copy;
  }
  // The game is given relative paths such as Data/Xml/fps.xml, so the pack has to be the current
  // folder before Init.
  if (chdir(m_pack.c_str()) != 0) return Fail("cannot enter " + m_pack);
  // Created before the application, so that the game's timing starts on the fake clock; from here
  // on Frame moves it.
  m_clock = std::make_unique<moru_test::CFakeClock>();

  PrepareProcess();
  {
    zelsound::SSoundDeviceHook hook;
    hook.openDevice = &OpenLoopback;
    hook.contextAttributes = kLoopbackAttributes;
    zelsound::SetSoundDeviceHook(&hook);
    // The hook is set before this call so that the sound system finds it. With its thread off, the
    // update runs from Frame, in step with game time.
    zelsound::CGlobalSoundSystemGetInstance2()->SetUpdateThreadEnabled(false);
    m_soundUpdateDue = 0.0;
  }
  // The game seeds its random numbers with the clock; a test's run is reproducible with the
  // seed it prints (MORU_TEST_SEED gives it again).
  {
    const char* given = std::getenv("MORU_TEST_SEED");
    // A MORU_TEST_SEED that does not start with a number gives seed 0, as strtoul returns 0 for
    // it.
    const uint32_t seed = given ? uint32_t(std::strtoul(given, nullptr, 10)) : uint32_t(std::time(nullptr));
    zel::SRand(seed);
    std::printf("harness: random seed %u (MORU_TEST_SEED)\n", seed);
  }
  m_app = CGameApp::GetInstance();
  TheFrameLimiter().Stop();
  if (m_app->Init(L"gameini.xml", L"Data/Xml/fps.xml") != 1) return Fail("Init failed");
  // The command goes the way of the game's own console: the line is put into the global string and
  // ExecuteCommand acts on it. Clearing it afterwards keeps it from still being there in the first
  // frame.
  gCommandString = L"fpslimit off";
  m_app->ExecuteCommand();
  gCommandString.clear();
  // Init can settle on a different mode than the one asked for. Pointer positions and picture
  // tests depend on the window's size, so a mismatch stops the test here with both sizes in the
  // message.
  if ((gInitParams.FullScreen != 0) != m_options.fullScreen || gInitParams.Width != m_options.width || gInitParams.Height != m_options.height)
    return Fail("not a " + std::to_string(m_options.width) + " by " + std::to_string(m_options.height) + " window: " + std::to_string(gInitParams.Width) + " by " +
                std::to_string(gInitParams.Height));
  // The pointer starts where a new display has it, the screen's centre, whatever an earlier
  // test of the process left: the drawn cursor then never stands on a spot a picture test reads.
  zelos::SetCursorPos(gDesktopSize.x / 2, gDesktopSize.y / 2);
  // What the application's Run does before its loop.
  CGame* game = m_app->GetGame();
  if (!game || !game->StartGame()) return Fail("StartGame failed");
  // At most 3600 frames, which is one minute of game time at 1/60 s a frame. The check after the
  // loop tells a start screen that was reached from a limit that ran out.
  for (int frame = 0; frame < 60 * 60 && gCurrentGameState != kGameStateStartScreen; ++frame) {
    if (!Frame()) return Fail("a frame ended the loop while loading");
  }
  if (gCurrentGameState != kGameStateStartScreen) return Fail("the start screen was not reached");
  // Dump times count from the start screen, not from the beginning of loading.
  m_time = 0.0;
  return true;
}

// Handles the waiting messages, updates the input devices, advances the clock and then runs one
// pass of the game, so input injected since the last frame is there for this pass. False means
// that the pass asked for the loop to end.
bool CHarness::Frame() {
  // The cached picture shows the frame before this one, so the next ReadBack has to fetch a new
  // one.
  m_pictureRead = false;
  // The loading screen and the logo stand still while the window has lost the focus: the
  // window manager's activation comes back, as when the player clicks the window.
  if (!m_app->IsActive()) {
    zelcore::CWindowSystemWinPC* window = zelcore::CGlobalWindowSystemGetInstance2();
    m_app->WindowProc(window ? window->GetHWND() : nullptr, WM_ACTIVATEAPP, TRUE, 0);
  }
  MSG message;
  while (zelos::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    zelos::TranslateMessage(&message);
    zelos::DispatchMessageW(&message);
  }
  if (zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance()) mouse->PreCallbacksUpdate();
  if (zelcore::CBaseInputKeyboard* keys = zelcore::CGlobalKeyboardGetInstance()) keys->PreCallbacksUpdate();
  // The clock moves before the pass, so that the pass sees a step of exactly frameTime however
  // long the real work takes.
  m_clock->Advance(m_options.frameTime);
  const int passed = m_app->RunActivePass();
  // Mixing follows the pass, so a sound started in this frame is already part of this frame's mix.
  MixSound(m_options.frameTime);
  m_soundUpdateDue += m_options.frameTime;
  // Twelve steps of 1/60 s can add up to slightly less than 0.2, and the small tolerance keeps the
  // update in the twelfth frame. The period is subtracted instead of the sum being zeroed, so a
  // remainder carries over: at 0.03 s a frame the seventh frame reaches 0.21, updates and leaves
  // 0.01.
  if (m_soundUpdateDue >= kSoundUpdatePeriod - 1e-9) {
    m_soundUpdateDue -= kSoundUpdatePeriod;
    if (zelsound::GlobalSoundSystemExists()) zelsound::CGlobalSoundSystemGetInstance2()->UpdateActiveSound();
  }
  if (m_consoleEnterDown) {
    // Enter went down for the console's line in this frame.
    zelos::InjectKey(VK_RETURN, false);
    m_consoleEnterDown = false;
  }
  m_time += m_options.frameTime;
  return passed != 0;
}

// Scales design coordinates to window pixels, each axis on its own. With a design width of 1000
// and a window width of 500, x = 301 becomes 150.5 and rounds to 151. A design size that is not
// set yet counts as scale 1, which avoids a division by zero.
void CHarness::DesignToClient(double x, double y, int& cx, int& cy) const {
  const double sx = gDesignSize.x > 0 ? gInitParams.Width / double(gDesignSize.x) : 1.0;
  const double sy = gDesignSize.y > 0 ? gInitParams.Height / double(gDesignSize.y) : 1.0;
  cx = int(std::lround(x * sx));
  cy = int(std::lround(y * sy));
}

// The developer's way: the developer mode on through the record's test switch, F1 opens the
// code box, the line is typed and Enter, in the next frame, hands it on as this frame's command.
bool CHarness::Console(const std::string& text) {
  ZELCustomer::GetInstance()->SetCheatAllowedForTest(true);
  if (!gAppConfig) return false;
  gAppConfig->SetCheatOn(1);
  zelos::InjectKey(VK_F1, true);
  // The key press gets a frame of its own, so that the code box can open before the text arrives.
  if (!Frame()) return false;
  zelos::InjectKey(VK_F1, false);
  // An input method's event holds at most 31 bytes.
  for (size_t at = 0; at < text.size(); at += 24) zelos::InjectText(text.substr(at, 24).c_str());
  // The pieces of the line are taken in here, before Enter is pressed. Together with the frame for
  // F1, a console command therefore moves the time on by two frames.
  if (!Frame()) return false;
  zelos::InjectKey(VK_RETURN, true);
  // The line has not run yet when this returns true: the next Frame handles Enter and, seeing this
  // flag, releases the key after its pass.
  m_consoleEnterDown = true;
  return true;
}

// Each script line is a time in seconds followed by a command. Times count from the start of this
// call, so a second Run begins at 0 again. A '#' starts a comment anywhere, even inside typed
// text. No frame runs after the last command, so input it injects waits for the caller's next
// Frame.
bool CHarness::Run(const std::string& script) {
  const double begin = m_time;
  std::istringstream lines(script);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    line = Trim(line);
    if (line.empty()) continue;
    char* end = nullptr;
    // For "0.5 move 10 20" the time is 0.5 and end points at " move 10 20". If end has not moved,
    // the line did not start with a number.
    const double at = std::strtod(line.c_str(), &end);
    if (end == line.c_str()) return Fail("script line " + std::to_string(number) + ": no time: " + line);
    // Frames run until the script time reaches the command's time (half a frame's slack).
    while (m_time - begin + m_options.frameTime * 0.5 < at) {
      // At 1/60 s a frame, a time of 0.1 is reached after six frames: five frames plus half a
      // frame give 0.0917, six give 0.1083. The slack absorbs rounding in the summed time. A time
      // already passed runs no frame, and its command follows at once.
      if (!Frame()) return Fail("a frame ended the loop before line " + std::to_string(number));
    }
    if (!Command(Trim(end))) return Fail("script line " + std::to_string(number) + ": " + line);
  }
  return true;
}

// Returns false for an unknown word or arguments that do not parse, which Run reports with the
// line number. Input commands queue events for the next Frame, while "frames" and "console" run
// frames themselves.
bool CHarness::Command(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  if (word == "move" || word == "down" || word == "up") {
    double x = 0, y = 0;
    // The coordinates are design coordinates. "down" and "up" may leave them out and then act at
    // the place the pointer was last moved to; "move" fails without them.
    if (in >> x >> y) {
      DesignToClient(x, y, m_pointerX, m_pointerY);
      // The pointer itself moves (the mouse reads its place every frame), and the window gets
      // the motion.
      if (zelcore::CWindowSystemWinPC* window = zelcore::CGlobalWindowSystemGetInstance2()) {
        // SetCursorPos takes screen coordinates, while the injected mouse events take client ones,
        // so just the former are converted.
        POINT screen{m_pointerX, m_pointerY};
        zelos::ClientToScreen(window->GetHWND(), &screen);
        zelos::SetCursorPos(screen.x, screen.y);
      }
      zelos::InjectMouseMove(m_pointerX, m_pointerY);
    } else if (word == "move") {
      return false;
    }
    // The button event follows the motion, so the press or release happens at the new place.
    if (word != "move") zelos::InjectMouseButton(0, word == "down", m_pointerX, m_pointerY, 1);
    return true;
  }
  if (word == "text") return Text(in);
  if (word == "key") {
    int key = 0;
    std::string how;
    // The key is a decimal virtual key code, so "key 13 down" presses Enter. A key stays down
    // until a matching "up" is given.
    if (!(in >> key >> how) || (how != "down" && how != "up")) return false;
    zelos::InjectKey(key, how == "down");
    return true;
  }
  if (word == "console") {
    std::string rest;
    std::getline(in, rest);
    // The line as typed, after the one blank that follows the word.
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    if (rest.empty()) return false;
    return Console(rest);
  }
  if (word == "startscene") {
    long id = 0;
    if (!(in >> id)) return false;
    CSceneManager* scenes = CSceneManager::Instance();
    if (!scenes) return false;
    // Starting a scene also requests the scene state, so this works from another game state;
    // "changescene" below leaves the state alone.
    scenes->StartScene(int32_t(id));
    gRequestedGameState = kSceneState;
    return true;
  }
  if (word == "startwindow") return StartWindowCommand(in);
  if (word == "changescene") {
    long id = 0;
    if (!(in >> id) || !CSceneManager::Instance()) return false;
    CSceneManager::Instance()->ChangeScene(int32_t(id));
    return true;
  }
  if (word == "notify") return Notify(in);
  if (word == "state") {
    long state = 0;
    if (!(in >> state)) return false;
    // This sets the request. The scene dump reports gCurrentGameState, which this line does not
    // touch, so the new state shows there once a frame has taken the request up.
    gRequestedGameState = int32_t(state);
    return true;
  }
  if (word == "push") {
    std::string name;
    return (in >> name) && PushWindow(name);
  }
  if (word == "frames") {
    int count = 0;
    if (!(in >> count)) return false;
    // A count of zero or less runs nothing and succeeds. The frames move the script's time on, so
    // later lines whose time has gone by meanwhile run at once.
    for (int i = 0; i < count; ++i) {
      if (!Frame()) return false;
    }
    return true;
  }
  if (word == "shot") {
    std::string name;
    return (in >> name) && Shot(name);
  }
  if (word == "dump") {
    std::string kind, name;
    in >> kind;
    // The rest of the line is the name, which may therefore hold blanks.
    std::getline(in, name);
    name = Trim(name);
    SDump dump;
    if (kind == "object" && !name.empty()) dump = DumpObject(name);
    else if (kind == "scene") dump = DumpScene();
    else if (kind == "sound" && !name.empty()) dump = DumpSound(name);
    else if (kind == "mouse") dump = DumpMouse();
    else if (kind == "video" && !name.empty()) dump = DumpVideo(name);
    else if (kind == "window" && !name.empty()) {
      // The first blank separates the window from its element, so "Panel Big Button" means element
      // "Big Button" of window "Panel". Without a blank, substr up to npos takes the whole name
      // and the element stays empty.
      const size_t blank = name.find(' ');
      dump = DumpWindow(name.substr(0, blank), blank == std::string::npos ? "" : Trim(name.substr(blank + 1)));
    }
    else return false;
    // Something that was not found is still stored and written, with found left false, so the
    // command succeeds and the test decides. The dump is added before the file is opened, so a
    // size of 1 means the first dump, which replaces an earlier run's file; later ones are
    // appended.
    m_dumps.push_back(dump);
    std::FILE* out = std::fopen((moru_test::TestOutDir() + "/" + m_name + ".dump.txt").c_str(), m_dumps.size() == 1 ? "w" : "a");
    if (out) {
      std::fprintf(out, "%s\n", dump.Line().c_str());
      std::fclose(out);
    }
    return true;
  }
  return false;
}

// The current scene is searched first and then scenes 1 to 99, where the first one holding the
// name wins. Which values are filled in depends on the object's class, and those that do not apply
// read as NaN.
SDump CHarness::DumpObject(const std::string& name) const {
  SDump dump;
  dump.time = m_time;
  dump.what = "object " + name;
  CSceneManager* scenes = CSceneManager::Instance();
  CMovableScene* scene = scenes ? scenes->GetScene(scenes->GetCurrentId()) : nullptr;
  zelgame::CBaseObject* object = scene ? scene->GetObject(moru_test::Wide(name)) : nullptr;
  // An island map's object that the world map shows (its craft models): the island maps in id order.
  for (int32_t id = 1; !object && scenes && id < 100; ++id) {
    if (CMovableScene* island = scenes->GetScene(id)) object = island->GetObject(moru_test::Wide(name));
  }
  if (!object) return dump;
  dump.found = true;
  dump.values["alpha"] = object->GetAlpha();
  dump.values["visible"] = object->GetVisible();
  // The class checks from here on do not exclude each other: an object that passes several of them
  // gets the values of each.
  if (auto* geometry = dynamic_cast<zelgame::CBaseGeometryObject*>(object)) {
    const auto p = geometry->GetPosition3D();
    dump.values["x"] = p.x;
    dump.values["y"] = p.y;
    dump.values["z"] = p.z;
    const auto world = geometry->GetWorldMatrix3D();
    dump.values["world30"] = world.m30;
    dump.values["world32"] = world.m32;
    AddGeometryDump(dump, *geometry);
  }
  if (auto* effect = dynamic_cast<ParticleEngine::CParticleEffect*>(object)) {
    dump.values["live"] = effect->GetLiveCount();
    dump.values["ended"] = effect->IsEffectWorkEnd();
    dump.values["emitters"] = effect->Count();
    dump.values["priority"] = effect->GetPriority();
    const auto location = effect->GetLocationMatrix3D();
    dump.values["location30"] = location.m30;
    dump.values["location32"] = location.m32;
  }
  // This "time" is the animation's own; the harness time of the dump is in dump.time.
  if (auto* anim = dynamic_cast<CMaxAnim*>(object)) {
    dump.values["state"] = anim->GetState();
    dump.values["time"] = anim->GetTime();
  }
  return dump;
}

SDump CHarness::DumpScene() const {
  SDump dump;
  dump.time = m_time;
  dump.what = "scene";
  CSceneManager* scenes = CSceneManager::Instance();
  if (!scenes) return dump;
  dump.found = true;
  dump.values["id"] = scenes->GetCurrentId();
  dump.values["next"] = scenes->GetNextId();
  dump.values["previous"] = scenes->GetPreviousId();
  dump.values["switching"] = scenes->IsSwitching();
  dump.values["switchTime"] = scenes->GetSwitchTime();
  dump.values["state"] = gCurrentGameState;
  if (CMovableScene* scene = scenes->GetScene(scenes->GetCurrentId())) {
    const CMovableScene::SView& view = scene->GetView();
    // Reads the matrix as sixteen floats in a row, which relies on its elements lying row by row
    // from m00 without gaps. Index 6 becomes "world12", as 6 / 4 is 1 and 6 % 4 is 2.
    const float* m = &view.world.m00;
    for (int i = 0; i < 16; ++i) dump.values["world" + std::to_string(i / 4) + std::to_string(i % 4)] = m[i];
    dump.values["lower30"] = view.lowerLimits.m30;
    dump.values["upper30"] = view.upperLimits.m30;
    dump.values["dragging"] = view.dragging;
    dump.values["dragDistance"] = view.dragDistance;
    AddCloudViewDump(dump, *scene);
  }
  return dump;
}

// An empty element dumps the window itself, otherwise its child of that name. The list below is
// searched first and StoryWindow's list second, so a new window has to be added to one of them
// before scripts can dump it.
SDump CHarness::DumpWindow(const std::string& window, const std::string& element) const {
  SDump dump;
  dump.time = m_time;
  dump.what = "window " + window + (element.empty() ? "" : " " + element);
  const std::wstring name = moru_test::Wide(window);
  Interface::CWSBase* const known[] = {Interface::CGamePanel::Instance(), Interface::CMsgWindow::Instance(),
                                       Interface::CFinishLevelWindow::Instance(), Interface::CLevelFinishMenu::Instance(),
                                       Interface::CToolTipsWindow::Instance(), Interface::CMapPanel::Instance(),
                                       Interface::CFoundItemWindow::Instance(), Interface::CTutorial::Instance(),
                                       Interface::CStartLevelWindow::Instance(),
                                       Interface::CCraftIco::Instance(),
                                       // The player panel, the profiles and the shop.
                                       Interface::CCentralMapPanel::Instance(), Interface::CUserMenuWindow::Instance(),
                                       Interface::CNewPlayerWindow::Instance(), Interface::CShopWindow::Instance()};
  Interface::CWSBase* found = nullptr;
  // The search does not stop at a match, so if two windows had the same name the later one in the
  // list would be taken.
  for (Interface::CWSBase* w : known)
    if (w && w->GetName() && name == w->GetName()) found = w;
  if (!found) found = StoryWindow(name);
  if (!found) return dump;
  const CWindowStack* stack = CWindowStack::GetInstance();
  if (element.empty()) {
    dump.found = true;
    dump.values["inStack"] = stack->Contains(found);
    dump.values["visible"] = found->GetVisible();
    dump.values["enable"] = found->GetEnable();
    dump.values["alpha"] = found->GetAlpha();
    dump.values["y"] = found->GetPosition3D().y;
    dump.values["scaleX"] = found->GetScaleX();
    if (const auto* popup = dynamic_cast<const Interface::CAnimatedWindow*>(found)) {
      dump.values["popupState"] = popup->GetState();
      dump.values["progress"] = popup->GetProgress();
    }
    // "place" is the window's index in the stack's own order. It is not set for a window outside
    // the stack and then reads as NaN.
    const auto& windows = stack->GetWindows();
    for (size_t i = 0; i < windows.size(); ++i)
      if (windows[i] == found) dump.values["place"] = double(i);
    return dump;
  }
  zelgame::CGUIBaseObject* child = found->GetChild(moru_test::Wide(element).c_str());
  if (!child) return dump;
  dump.found = true;
  const auto p = child->GetPosition3D();
  dump.values["x"] = p.x;
  dump.values["y"] = p.y;
  dump.values["z"] = p.z;
  dump.values["savedX"] = child->GetSavePosX();
  dump.values["savedZ"] = child->GetSavePosZ();
  dump.values["scaleX"] = child->GetScaleX();
  dump.values["scaleZ"] = child->GetScaleZ();
  dump.values["alpha"] = child->GetAlpha();
  dump.values["visible"] = child->GetVisible();
  dump.values["enable"] = child->GetEnable();
  dump.values["active"] = child->GetActive();
  const wchar_t* text = nullptr;
  // Elements that are neither label, button nor edit box have no text here, and Line then leaves
  // the text out.
  if (auto* label = dynamic_cast<zelgame::CGUILabel*>(child)) text = label->GetText();
  else if (auto* button = dynamic_cast<zelgame::CGUIButton*>(child)) text = button->GetText();
  else if (auto* field = dynamic_cast<zelgame::CGUIEditBox*>(child)) text = field->GetText();
  if (text) dump.text = moru_test::Narrow(text);
  return dump;
}

SDump CHarness::DumpMouse() const {
  SDump dump;
  dump.time = m_time;
  dump.what = "mouse";
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  if (!mouse) return dump;
  dump.found = true;
  dump.values["pressed"] = mouse->IsButton(0, zelcore::BUTTON_STATE_PRESSED);
  dump.values["held"] = mouse->IsButton(0, zelcore::BUTTON_STATE_HELD);
  dump.values["released"] = mouse->IsButton(0, zelcore::BUTTON_STATE_RELEASED);
  dump.values["mouseX"] = mouse->GetMousePosition().x;
  dump.values["mouseY"] = mouse->GetMousePosition().y;
  // Without a current cursor these two values are missing and read as NaN, while the mouse values
  // above are still there.
  if (gCurrentCursor) {
    const auto p = gCurrentCursor->GetPosition3D(1);
    dump.values["cursorX"] = p.x;
    dump.values["cursorZ"] = p.z;
  }
  return dump;
}

SDump CHarness::DumpVideo(const std::string& name) const {
  SDump dump;
  dump.time = m_time;
  dump.what = "video " + name;
  zelvideo::CVideoPlayer* player = zelvideo::GlobalVideoSystemExists() ? zelvideo::CGlobalVideoSystemGetInstance() : nullptr;
  const std::wstring wide = moru_test::Wide(name);
  zelvideo::CVideoClip* clip = player ? player->FindClip(wide.c_str()) : nullptr;
  if (!clip) return dump;
  dump.found = true;
  dump.values["stopped"] = clip->isStopped();
  dump.values["paused"] = clip->isPaused();
  dump.values["frozen"] = clip->isFrozen();
  dump.values["displayTime"] = clip->GetTimeToDisplay();
  // Until the clip has its Theora clip, the clock reads -1 and "ready" below reads 0. The -1 tells
  // this case from a decoder that has no frame ready.
  dump.values["clock"] = clip->GetTheoraClip() ? clip->GetTheoraClip()->getTimer()->getTime() : -1.0;
  dump.values["frame"] = clip->GetShownFrameNumber();
  dump.values["ready"] = clip->GetTheoraClip() ? clip->GetTheoraClip()->getReadyFrameCount() : 0;
  return dump;
}

SDump CHarness::DumpSound(const std::string& name) const {
  SDump dump;
  dump.time = m_time;
  dump.what = "sound " + name;
  zelgame::CGameSoundSystem* game = zelgame::GlobalGameSoundSystemExists() ? zelgame::CGlobalGameSoundSystemGetInstance() : nullptr;
  zelsound::CSoundSystemWinPC* system = zelsound::CGlobalSoundSystemGetInstance2();
  if (!game || !system) return dump;
  const std::wstring wide = moru_test::Wide(name);
  // The table's index without running the queued plays: the dump must not change what it
  // looks at.
  const int32_t index = (game->*SoundIndexOf::Get())(wide.c_str(), L"harness", false);
  // The lookup's result is checked against both ends of the table, since it indexes the entries
  // directly below.
  if (index < 0 || size_t(index) >= game->GetEntries().size()) return dump;
  dump.found = true;
  const zelsound::CSound* sound = game->GetEntries()[size_t(index)].sound.get();
  dump.values["tableVolume"] = game->GetEntries()[size_t(index)].volume;
  dump.values["group"] = system->GetGroupVolume(2);
  dump.values["soundGroup"] = system->GetGroupVolume(0);
  dump.values["musicGroup"] = system->GetGroupVolume(1);
  // These values stay when no source holds the sound. They cannot be mistaken for real ones, as
  // OpenAL's source states are not 0 and a gain is never negative.
  ALint state = 0;
  ALfloat gain = -1.0f;
  // The first source with this sound and a channel is reported; further sources playing the same
  // sound are not looked at.
  for (const zelsound::SSoundSource& slot : system->GetSources()) {
    if (slot.sound == sound && slot.channel) {
      // The cast is unchecked and relies on this sound system filling its slots with
      // CSoundChannelWinPC channels.
      const ALuint source = static_cast<zelsound::CSoundChannelWinPC*>(slot.channel)->GetSourceAL();
      alGetSourcei(source, AL_SOURCE_STATE, &state);
      alGetSourcef(source, AL_GAIN, &gain);
      break;
    }
  }
  dump.values["alState"] = state;
  dump.values["gain"] = gain;
  dump.values["playing"] = state == AL_PLAYING;
  return dump;
}

// Reads the picture once per frame and serves later calls from the copy, so testing many pixels
// costs one read. The returned reference is to the member itself, so its contents change with the
// next read after a Frame.
const std::vector<uint8_t>& CHarness::ReadBack(int& width, int& height) const {
  if (!m_pictureRead) {
    UINT w = 0, h = 0;
    zelcore::CRenderSystemWinPC* render = zelcore::CGlobalRenderSystemGetInstance2();
    if (!render || render->CreateScreenShotPixels(m_picture, w, h) != 1) {
      // A failed read leaves an empty picture of size 0 by 0, which is how Shot and PixelRgb
      // recognise it.
      m_picture.clear();
      w = h = 0;
    }
    m_pictureWidth = int(w);
    m_pictureHeight = int(h);
    // A failed read is tried again at the next use.
    m_pictureRead = !m_picture.empty();
  }
  width = m_pictureWidth;
  height = m_pictureHeight;
  return m_picture;
}

// Writes the picture of the last frame into the test output folder. Each pixel takes four bytes,
// hence a row length of width * 4.
bool CHarness::Shot(const std::string& name) {
  int width = 0, height = 0;
  const std::vector<uint8_t>& pixels = ReadBack(width, height);
  if (pixels.empty()) return false;
  m_lastShot = moru_test::TestOutDir() + "/" + name + ".png";
  return moru_test::WritePngBgrx(m_lastShot, width, height, pixels.data(), width * 4);
}

// The coordinates are pixels of the picture, not design coordinates. A failed read or a place
// outside the picture gives 0xFFFFFFFF, which no real pixel returns because its top byte is 0.
uint32_t CHarness::PixelRgb(int x, int y) const {
  int width = 0, height = 0;
  const std::vector<uint8_t>& pixels = ReadBack(width, height);
  if (pixels.empty() || x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
  const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
  // The bytes lie in the order blue, green, red, unused: 0x10, 0x20, 0x30 give 0x302010.
  return uint32_t(pixels[at + 2]) << 16 | uint32_t(pixels[at + 1]) << 8 | pixels[at];
}

// Compares red, green and blue one by one with a tolerance of 3, so 0x80 matches 0x83 but not
// 0x84. The top eight bits are not compared.
bool NearRgb(uint32_t pixel, uint32_t colour) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(int((pixel >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) > 3) return false;
  }
  return true;
}

}  // namespace moru_harness

namespace moru_harness {

// notify ID: the scene manager tells the world map of an opened island (or -1, the final voyage).
bool CHarness::Notify(std::istream& in) {
  long id = 0;
  if (!(in >> id) || !CSceneManager::Instance()) return false;
  CSceneManager::Instance()->NotifyMainMapIsland(int32_t(id));
  return true;
}

// Adds to the values DumpObject has already written, under keys of its own. With world00 next to
// scaleX, a test can compare the object's own scale with what its world matrix holds.
void CHarness::AddGeometryDump(SDump& dump, const zelgame::CBaseGeometryObject& geometry) {
  dump.values["angleY"] = geometry.GetAngleAxisY();
  dump.values["scaleX"] = geometry.GetScaleX();
  dump.values["scaleZ"] = geometry.GetScaleZ();
  dump.values["render2D"] = geometry.GetRender2D();
  const auto world = geometry.GetWorldMatrix3D();
  dump.values["world00"] = world.m00;
}

// The world map's cloud view: its world matrix's zoom and offsets and its offset limits.
void CHarness::AddCloudViewDump(SDump& dump, const CMovableScene& scene) {
  // A scene that is not the world map gets none of these values, so they read as NaN there.
  const auto* map = dynamic_cast<const CMainMap*>(&scene);
  if (!map) return;
  const CMovableScene::SView& cloud = map->GetCloudView();
  dump.values["cloud00"] = cloud.world.m00;
  dump.values["cloud30"] = cloud.world.m30;
  dump.values["cloud32"] = cloud.world.m32;
  dump.values["cloudLower30"] = cloud.lowerLimits.m30;
  dump.values["cloudUpper30"] = cloud.upperLimits.m30;
  dump.values["cloudLower32"] = cloud.lowerLimits.m32;
  dump.values["cloudUpper32"] = cloud.upperLimits.m32;
  // These two belong to the scene's own view, not to the cloud view. They complete the lower30 and
  // upper30 that DumpScene writes, but exist for the world map alone.
  dump.values["lower32"] = scene.GetView().lowerLimits.m32;
  dump.values["upper32"] = scene.GetView().upperLimits.m32;
  dump.values["zoomTarget"] = map->GetZoomTarget();
  int opening = 0;
  // The result is the number of islands that are opening, not the id of one.
  for (const SMainMapIsland& island : map->GetIslands()) opening += island.opening ? 1 : 0;
  dump.values["opening"] = opening;
  dump.values["finalVoyage"] = map->IsFinalVoyageRunning();
  dump.values["finalSegment"] = map->GetFinalSegment();
  dump.values["pan"] = map->GetPanProgress();
  dump.values["craftAlpha"] = map->GetCraftAlpha();
}

// Typed text: one text-input event of the os pump with the UTF-8 that follows the word and its
// one blank (at most one event's worth; a longer text is cut by the event).
bool CHarness::Text(std::istream& in) {
  // Just one blank is dropped, so a second one counts as typed text. Blanks at the end do not
  // arrive, because Run has trimmed the line.
  std::string rest;
  std::getline(in, rest);
  if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
  if (rest.empty()) return false;
  zelos::InjectText(rest.c_str());
  return true;
}

// The condition is checked before each frame and once more after the last, so one that already
// holds runs no frame, and a limit of 3 means up to three frames and four checks. False can mean
// that the limit ran out or that a frame ended the loop.
bool FramesUntil(CHarness& harness, int limit, const std::function<bool()>& done) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    if (!harness.Frame()) return false;
  }
  return done();
}

}  // namespace moru_harness
