// The program Lanternfall as a user starts it: from an unrelated folder with a scratch
// application-data folder and OpenAL Soft's null back end; then ended with SIGTERM.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "XWindowClose.h"
#include "progress/Player.h"
#include "support/TestSupport.h"

namespace {

using moru_test::CScratchDir;
using moru_test::FileExists;
using moru_test::ReadFile;

const std::string kSaveFolder = "/Orvelle Games/Lanternfall";

// A running Lanternfall with its own environment and current folder.
class CProgram {
 public:
  // environment: variables set (or, with a null value, unset) after the test's own.
  using CEnvironment = std::vector<std::pair<std::string, const char*>>;
  CProgram(const std::string& workingFolder, const std::string& dataHome, const std::string& stdoutPath,
           const CEnvironment& environment = {}) {
    const std::string conf = dataHome + "/../alsoft.conf";
    moru_test::WriteFile(conf, "[general]\ndrivers=null\n");
    m_pid = fork();
    if (m_pid == 0) {
      if (chdir(workingFolder.c_str()) != 0) _exit(97);
      setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
      setenv("ALSOFT_CONF", conf.c_str(), 1);
      for (const auto& variable : environment) {
        if (variable.second) setenv(variable.first.c_str(), variable.second, 1);
        else unsetenv(variable.first.c_str());
      }
      // The program is built with the sanitizers too: its leak check at exit skips the same
      // system libraries as the test programs' (tests/lsan.supp), and runs without the
      // thread-local interceptor that crashes its tracer (support/TestSupport.cpp says why).
      setenv("LSAN_OPTIONS",
             "suppressions=" MORU_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0:intercept_tls_get_addr=0", 1);
      const int out = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
      }
      execl(LANTERNFALL_PATH, "Lanternfall", static_cast<char*>(nullptr));
      _exit(98);
    }
  }
  ~CProgram() {
    if (m_pid > 0 && !m_done) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
  }
  pid_t Pid() const { return m_pid; }
  // Waits until the file holds the text; false after the time-out or when the program ended.
  bool WaitFor(const std::string& file, const std::string& text, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (FileExists(file) && ReadFile(file).find(text) != std::string::npos) return true;
      if (!m_done && waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_done = true;
      if (m_done) return FileExists(file) && ReadFile(file).find(text) != std::string::npos;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // The exit status, or -1 when it did not end in time.
  int Wait(int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!m_done && std::chrono::steady_clock::now() < end) {
      if (waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_done = true;
      else std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!m_done) return -1;
    return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : 128 + WTERMSIG(m_status);
  }

 private:
  pid_t m_pid = -1;
  bool m_done = false;
  int m_status = 0;
};

void ExpectInOrder(const std::string& text, const std::vector<std::string>& lines) {
  size_t previous = 0;
  for (const std::string& line : lines) {
    const size_t at = text.find(line, previous);
    ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line;
    previous = at;
  }
}

std::string PackFolder() {
  std::string program = LANTERNFALL_PATH;
  return program.substr(0, program.rfind('/'));
}

int CountProcessors(const std::string& list) {
  // "0" or "0-14" or "0,2-3"
  int count = 0;
  size_t i = 0;
  while (i < list.size()) {
    size_t end = list.find(',', i);
    if (end == std::string::npos) end = list.size();
    const std::string part = list.substr(i, end - i);
    const size_t dash = part.find('-');
    if (dash == std::string::npos) count += 1;
    else count += std::atoi(part.c_str() + dash + 1) - std::atoi(part.c_str()) + 1;
    i = end + 1;
  }
  return count;
}

std::string AllowedList(pid_t pid, const std::string& tid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/task/" + tid + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Cpus_allowed_list:", 0) == 0) {
      const size_t v = line.find_first_not_of(" \t", 18);
      return v == std::string::npos ? "" : line.substr(v);
    }
  }
  return "";
}

// The processor lists of the GL driver's dispatch threads (named "<program>:gl<n>").
std::vector<std::string> DispatchThreadProcessors(pid_t pid) {
  std::vector<std::string> lists;
  const std::string task = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(task.c_str());
  if (!dir) return lists;
  while (dirent* entry = readdir(dir)) {
    const std::string tid = entry->d_name;
    if (tid == "." || tid == "..") continue;
    std::ifstream comm(task + "/" + tid + "/comm");
    std::string name;
    std::getline(comm, name);
    const size_t gl = name.rfind(":gl");
    if (gl != std::string::npos && gl + 3 < name.size() && std::isdigit(static_cast<unsigned char>(name[gl + 3])))
      lists.push_back(AllowedList(pid, tid));
  }
  closedir(dir);
  return lists;
}

// The names of the display's windows, as the X server holds them.
std::string WindowNames() {
  std::string names;
  if (FILE* out = popen("xwininfo -root -tree 2>/dev/null", "r")) {
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, out)) > 0) names.append(buffer, got);
    pclose(out);
  }
  return names;
}

// The display's size as the X server gives it (the root window's), or {0, 0}.
struct SSize {
  int width = 0, height = 0;
};
SSize DisplaySize() {
  SSize size;
  if (FILE* out = popen("xwininfo -root 2>/dev/null", "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, out)) {
      std::sscanf(line, "  Width: %d", &size.width);
      std::sscanf(line, "  Height: %d", &size.height);
    }
    pclose(out);
  }
  return size;
}

TEST(ProgramTest, StartsFromAnUnrelatedFolderAndEndsCleanlyOnSigterm) {
  const SSize display = DisplaySize();
  ASSERT_GT(display.width, 0) << "xwininfo";
  CScratchDir scratch("program");
  moru_test::MakeDirs(scratch / "xdg");
  moru_test::MakeDirs(scratch / "elsewhere");
  const std::string save = scratch / "xdg" + kSaveFolder;
  const std::string log = save + "/log.html";
  CProgram program(scratch / "elsewhere", scratch / "xdg", scratch / "stdout.txt");
  // The main loop runs once the game has started: its threads are all there.
  ASSERT_TRUE(program.WaitFor(log, "Start game. Ok!", 180)) << ReadFile(scratch / "stdout.txt");

  EXPECT_NE(WindowNames().find("\"Lanternfall\""), std::string::npos) << "a window titled Lanternfall";
  EXPECT_FALSE(FileExists(scratch / "xdg/orvelle games")) << "a lower-case twin of the save folder";
  for (const char* name : {"log.html", "soundlog.html", "videolog.html"}) EXPECT_TRUE(FileExists(save + "/" + name)) << name;

  // Only the main thread is held to one processor.
  const std::string task = "/proc/" + std::to_string(program.Pid()) + "/task";
  int pinned = 0, threads = 0;
  for (const std::string& tid : {std::to_string(program.Pid())}) {
    EXPECT_EQ(CountProcessors(AllowedList(program.Pid(), tid)), 1) << "main thread";
  }
  const std::string listing = task;
  DIR* dir = opendir(listing.c_str());
  ASSERT_NE(dir, nullptr);
  const int processors = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
  while (dirent* entry = readdir(dir)) {
    const std::string tid = entry->d_name;
    if (tid == "." || tid == "..") continue;
    ++threads;
    if (CountProcessors(AllowedList(program.Pid(), tid)) == 1) ++pinned;
  }
  closedir(dir);
  EXPECT_GE(threads, 2);
  if (processors > 1) {
    EXPECT_EQ(pinned, 1) << "threads held to one processor";
  }
  // The GL driver takes the frames' calls on a dispatch thread of its own, made with the device
  // on every processor, while the main thread only queues them.
  const std::vector<std::string> dispatch = DispatchThreadProcessors(program.Pid());
  ASSERT_EQ(dispatch.size(), 1u) << "the GL driver's dispatch thread";
  if (processors > 1) {
    EXPECT_GT(CountProcessors(dispatch[0]), 1) << dispatch[0];
  }

  ASSERT_EQ(kill(program.Pid(), SIGTERM), 0);
  EXPECT_EQ(program.Wait(180), 0);

  const std::string text = ReadFile(log);
  ExpectInOrder(text, {"WinMain. Beg.", "New App. OK.", "New Game Ok.", "Init. Beg", "Init window [OK].",
                       "Init input [OK].", "Init render [OK].", "Init Load Progress. OK.", "Init sound [OK].", "Init video [OK].", "<b>Init. OK.",
                       "LoadProgress Release OK.", "WideBack Release OK.", "PauseBack Release OK.", "RenderSys Release OK.",
                       "WindowSys Release OK.", "FileSystem Release OK.", "WinApp. OK."});
  const std::string rect = "WinRect left = 0 top = 0 right = " + std::to_string(display.width) +
                           " bottom = " + std::to_string(display.height);
  EXPECT_NE(text.find(rect), std::string::npos) << "a full-screen window of the display's size";
  const std::string started = text.substr(0, text.find("<b>Init. OK."));
  EXPECT_EQ(started.find("#FF0000"), std::string::npos) << "an error line during the start";
  EXPECT_EQ(text.find("FileSystem Release OK."), text.rfind("FileSystem Release OK.")) << "a release line twice";
  // The pack's scenes load model animations at the start, so that store is made and released
  // once; nothing asks for the skinned store, so it is neither made nor released.
  EXPECT_NE(text.find("ModelAnimationManager Release OK."), std::string::npos);
  EXPECT_EQ(text.find("ModelAnimationManager Release OK."), text.rfind("ModelAnimationManager Release OK."));
  EXPECT_EQ(text.find("SkinnedAnimationManager Release OK."), std::string::npos);
  for (const char* name : {"log.html", "soundlog.html", "videolog.html"}) {
    const std::string content = ReadFile(save + "/" + name);
    const size_t end = content.find_last_not_of("\r\n");
    ASSERT_NE(end, std::string::npos) << name;
    EXPECT_EQ(content.compare(0, end + 1, content, 0, end + 1), 0);
    EXPECT_EQ(content.substr(0, end + 1).substr(end + 1 >= 14 ? end + 1 - 14 : 0), "</body></html>") << name;
  }
  const std::string settings = ReadFile(save + "/gameini.xml");
  ExpectInOrder(settings, {"<Video>", "<FullScreen Value=\"1\"", "<Width Value=\"" + std::to_string(display.width) + "\"",
                           "<Height Value=\"" + std::to_string(display.height) + "\"", "<RefreshRate",
                           "<Orientation Value=\"Landscape\""});
}

// The place and size of the program's window as the X server holds them (zero when there is
// none): "... \"Lanternfall\")  1366x900+0+90  +0+90".
struct SGeometry {
  int width = 0, height = 0, x = 0, y = 0;
};
SGeometry WindowGeometry() {
  SGeometry g;
  const std::string names = WindowNames();
  const std::string key = "\"Lanternfall\")  ";
  const size_t at = names.find(key);
  if (at == std::string::npos) return g;
  const char* p = names.c_str() + at + key.size();
  int used = 0;
  if (std::sscanf(p, "%dx%d%n", &g.width, &g.height, &used) != 2) return g;
  p += used;
  // Each offset is '+' or '-' and a number that may carry its own sign ("+-3").
  for (int* offset : {&g.x, &g.y}) {
    const char sign = *p++;
    int value = 0;
    if (std::sscanf(p, "%d%n", &value, &used) != 1) return g;
    p += used;
    *offset = sign == '-' ? -value : value;
  }
  return g;
}

// The window's geometry once `settled` holds for it, or the last one read after the time: the
// server applies a new place and size when the program's requests reach it, after the log
// line of the swap.
template <typename TSettled>
SGeometry WaitForGeometry(int seconds, TSettled settled) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  SGeometry g = WindowGeometry();
  while (!settled(g) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    g = WindowGeometry();
  }
  return g;
}

// Presses Alt+Enter on the program's window through the X server's test extension: key events
// as a keyboard gives them, which the program's pump takes from SDL.
bool PressAltEnter() {
  return std::system("xdotool search --name '^Lanternfall$' windowfocus --sync key --delay 50 alt+Return "
                     ">/dev/null 2>&1") == 0;
}

// How often `text` occurs in the file.
int CountIn(const std::string& file, const std::string& text) {
  const std::string content = ReadFile(file);
  int count = 0;
  for (size_t at = content.find(text); at != std::string::npos; at = content.find(text, at + text.size())) ++count;
  return count;
}

bool WaitForCount(CProgram& program, const std::string& file, const std::string& text, int count, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (CountIn(file, text) >= count) return true;
    if (program.Wait(0) != -1) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// As a player starts it on a machine without a sound card: the OpenAL library tries its back
// ends and ALSA finds no card. The terminal shows none of the libraries' lines (ALSA's go to the
// sound log as information), and the sound log says once that the game runs silent.
TEST(ProgramTest, WithoutASoundCardTheTerminalShowsNoLibraryLine) {
  CScratchDir scratch("program_quiet");
  moru_test::MakeDirs(scratch / "xdg");
  const std::string save = scratch / "xdg" + kSaveFolder;
  CProgram program(scratch.Path(), scratch / "xdg", scratch / "stdout.txt",
                   {{"ALSOFT_CONF", nullptr}, {"ALSOFT_DRIVERS", "alsa"}, {"ALSA_CARD", "NoSuchCard"},
                    {"ALSOFT_LOGLEVEL", nullptr}, {"MESA_DEBUG", nullptr}, {"mesa_glthread", nullptr}});
  ASSERT_TRUE(program.WaitFor(save + "/log.html", "Start game. Ok!", 180)) << ReadFile(scratch / "stdout.txt");
  kill(program.Pid(), SIGTERM);
  EXPECT_EQ(program.Wait(180), 0);
  const std::string terminal = ReadFile(scratch / "stdout.txt");
  for (const char* library : {"ALSA lib", "AL lib", "ATTENTION", "libGL", "Mesa"})
    EXPECT_EQ(terminal.find(library), std::string::npos) << library << " in:\n" << terminal;
  const std::string sound = ReadFile(save + "/soundlog.html");
  EXPECT_NE(sound.find("ALSA ("), std::string::npos) << "ALSA's lines in the sound log";
  EXPECT_NE(sound.find("No sound device: the game runs without sound."), std::string::npos) << sound;
  for (const char* name : {"log.html", "soundlog.html", "videolog.html"})
    EXPECT_EQ(ReadFile(save + "/" + name).find("#FF0000"), std::string::npos) << "a red line in " << name;
}

TEST(ProgramTest, AltEnterSwapsWindowAndFullScreenAndBack) {
  const SSize display = DisplaySize();
  ASSERT_GT(display.width, 0) << "xwininfo";
  CScratchDir scratch("program-altenter");
  moru_test::MakeDirs(scratch / "xdg");
  const std::string save = scratch / "xdg" + kSaveFolder;
  const std::string log = save + "/log.html";
  CProgram program(PackFolder(), scratch / "xdg", scratch / "stdout.txt");
  // The swap acts on the running game: a key pressed while it still loads would end nothing
  // and a signal then would cut the load short.
  ASSERT_TRUE(program.WaitFor(log, "Start game. Ok!", 180)) << ReadFile(scratch / "stdout.txt");
  const std::string done = "ChangeScreenModeSwapWindowedFullscreen. [OK]!";
  ASSERT_EQ(ReadFile(save + "/gameini.xml").find("<FullScreen Value=\"0\""), std::string::npos);

  // A swap makes the device again and reloads what it holds: seconds alone, a minute or more on
  // a loaded machine. Each wait ends as soon as its condition holds.
  ASSERT_TRUE(PressAltEnter()) << "xdotool";
  ASSERT_TRUE(WaitForCount(program, log, done, 1, 120)) << ReadFile(log);
  std::string settings = ReadFile(save + "/gameini.xml");
  EXPECT_NE(settings.find("<FullScreen Value=\"0\""), std::string::npos) << settings;
  // The design size is the best window of every display of at least 1366 by 900 and a bit.
  EXPECT_NE(settings.find("<Width Value=\"1366\""), std::string::npos) << "the best window of the desktop";
  EXPECT_NE(settings.find("<Height Value=\"900\""), std::string::npos);
  // The window on the display: the design size, or its client area inside the frame the
  // window layer gives a window with a caption where the desktop has room for one.
  const SGeometry windowed = WaitForGeometry(60, [](const SGeometry& g) {
    return g.width <= 1366 && g.width >= 1366 - 8 && g.height <= 900 && g.height >= 900 - 40;
  });
  EXPECT_LE(windowed.width, 1366) << WindowNames();
  EXPECT_GE(windowed.width, 1366 - 8) << WindowNames();
  EXPECT_LE(windowed.height, 900) << WindowNames();
  EXPECT_GE(windowed.height, 900 - 40) << WindowNames();

  ASSERT_TRUE(PressAltEnter());
  ASSERT_TRUE(WaitForCount(program, log, done, 2, 120)) << ReadFile(log);
  settings = ReadFile(save + "/gameini.xml");
  EXPECT_NE(settings.find("<FullScreen Value=\"1\""), std::string::npos) << settings;
  EXPECT_NE(settings.find("<Width Value=\"" + std::to_string(display.width) + "\""), std::string::npos);
  // Full screen again: the window is the display, with no frame around it.
  const SGeometry full = WaitForGeometry(60, [&](const SGeometry& g) {
    return g.x == 0 && g.y == 0 && g.width == display.width && g.height == display.height;
  });
  EXPECT_EQ(full.x, 0) << WindowNames();
  EXPECT_EQ(full.y, 0) << WindowNames();
  EXPECT_EQ(full.width, display.width) << WindowNames();
  EXPECT_EQ(full.height, display.height) << WindowNames();
  // The devices made by the swaps have their driver's dispatch thread on every processor too.
  const std::vector<std::string> dispatch = DispatchThreadProcessors(program.Pid());
  ASSERT_FALSE(dispatch.empty()) << "the GL driver's dispatch thread";
  for (const std::string& list : dispatch) {
    if (sysconf(_SC_NPROCESSORS_ONLN) > 1) {
      EXPECT_GT(CountProcessors(list), 1) << list;
    }
  }

  ASSERT_EQ(kill(program.Pid(), SIGTERM), 0);
  EXPECT_EQ(program.Wait(180), 0);
  const std::string text = ReadFile(log);
  EXPECT_EQ(text.find("#FF0000"), std::string::npos) << "an error line";
  EXPECT_EQ(CountIn(log, "ChangeScreenModeSwapWindowedFullscreen. Begin."), 2) << "no window menu, one swap a press";
}

// A copy of the pack in a scratch folder, started from there, with files left out.
class CPackCopy {
 public:
  explicit CPackCopy(CScratchDir& scratch) : m_root(scratch / "pack") {
    moru_test::MakeDirs(m_root);
    moru_test::RunTool("cp -r '" + PackFolder() + "/DataUnpack' '" + PackFolder() + "/Data' '" + m_root + "/'");
  }
  const std::string& Root() const { return m_root; }

 private:
  std::string m_root;
};

TEST(ProgramTest, WithoutRenderSettingsInitFailsAndTheProgramStillEndsCleanly) {
  CScratchDir scratch("program-norender");
  CPackCopy pack(scratch);
  ASSERT_EQ(std::remove((pack.Root() + "/Data/XML/BaseSettings_WinPC.xml").c_str()), 0);
  ASSERT_EQ(std::remove((pack.Root() + "/DataUnpack/config_pc.xml").c_str()), 0);
  moru_test::MakeDirs(scratch / "xdg");
  CProgram program(pack.Root(), scratch / "xdg", scratch / "stdout.txt");
  EXPECT_EQ(program.Wait(180), 0);
  const std::string text = ReadFile(scratch / "xdg" + kSaveFolder + "/log.html");
  ExpectInOrder(text, {"WinMain. Beg.", "Init render setings.", "Init game app!!!", "WinApp. OK."});
  EXPECT_EQ(text.find("<b>Init. OK."), std::string::npos);
  EXPECT_NE(ReadFile(scratch / "stdout.txt").find("No load config app for windows!!!"), std::string::npos);
}

// The colour of one pixel of a picture, through ImageMagick: {r, g, b}, or {-1, -1, -1}.
std::vector<int> PixelAt(const std::string& picture, int x, int y) {
  const std::string command = "convert '" + picture + "' -crop 1x1+" + std::to_string(x) + "+" + std::to_string(y) +
                              " -depth 8 -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:";
  std::vector<int> rgb{-1, -1, -1};
  if (FILE* out = popen(command.c_str(), "r")) {
    if (std::fscanf(out, "%d %d %d", &rgb[0], &rgb[1], &rgb[2]) != 3) rgb = {-1, -1, -1};
    pclose(out);
  }
  return rgb;
}

// A number ImageMagick gives for a rectangle of a picture: `query` is what follows the crop
// (operators and a -format); -1 when the picture cannot be read.
double RectangleValue(const std::string& picture, int x, int y, int width, int height, const std::string& query) {
  const std::string command = "convert '" + picture + "' -crop " + std::to_string(width) + "x" + std::to_string(height) +
                              "+" + std::to_string(x) + "+" + std::to_string(y) + " " + query + " info:";
  double value = -1;
  if (FILE* out = popen(command.c_str(), "r")) {
    if (std::fscanf(out, "%lf", &value) != 1) value = -1;
    pclose(out);
  }
  return value;
}

// The share (0 to 1) of a rectangle's pixels in the panels' warm gold (their rims, rings and
// icons), or -1 when the picture cannot be read.
double GoldShare(const std::string& picture, int x, int y, int width, int height) {
  return RectangleValue(picture, x, y, width, height,
                        "-fx '(r > 0.55 && g > 0.4 && b < 0.4 && r > b + 0.3) ? 1 : 0' -format '%[fx:mean]'");
}

// The brightest grey value (0 to 255) of a rectangle of a picture, or -1.
int MaxBrightness(const std::string& picture, int x, int y, int width, int height) {
  return int(RectangleValue(picture, x, y, width, height, "-colorspace Gray -format '%[fx:int(255*maxima)]'"));
}

// Where points of the 2D design space show on the full-screen display: the program's view
// extents (its log's "CalculateFovXFovY" line) stretched over the display about its centre.
struct SView {
  SSize display;
  float fovX = 0, fovY = 0;
  int X(float x) const { return int(std::lround(display.width / 2.0f + x * display.width / fovX)); }
  int Y(float z) const { return int(std::lround(display.height / 2.0f - z * display.height / fovY)); }
  // How far the start screen moves its top and bottom parts out on views taller than 768.
  float EdgeOffset() const { return (std::min(fovY, 900.0f) - 768.0f) * 0.5f; }
};

SView ViewOf(const std::string& log, const SSize& display) {
  SView view;
  view.display = display;
  const size_t at = log.rfind("CalculateFovXFovY. FovX = ");
  if (at != std::string::npos) {
    int x = 0, y = 0;
    if (std::sscanf(log.c_str() + at, "CalculateFovXFovY. FovX = %d FovY = %d", &x, &y) == 2) view.fovX = float(x), view.fovY = float(y);
  }
  return view;
}

// Grabs the display into the picture until `ready` holds for it or the time is up; true when
// it held. A grab that gives no readable picture (the server was between frames) is tried
// again rather than judged.
template <typename TReady>
bool GrabUntil(const std::string& picture, int seconds, TReady ready) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  do {
    if (moru_test::RunTool("import -window root '" + picture + "'") == 0 && PixelAt(picture, 0, 0)[0] >= 0 && ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

TEST(ProgramTest, AFreshStartReachesTheStartScreenAndClosesCleanly) {
  const SSize display = DisplaySize();
  ASSERT_GT(display.width, 0) << "xwininfo";
  CScratchDir scratch("program-start");
  moru_test::MakeDirs(scratch / "xdg");
  moru_test::MakeDirs(scratch / "elsewhere");
  const std::string log = scratch / "xdg" + kSaveFolder + "/log.html";
  CProgram program(scratch / "elsewhere", scratch / "xdg", scratch / "stdout.txt");
  ASSERT_TRUE(program.WaitFor(log, "Start game. Ok!", 180)) << ReadFile(scratch / "stdout.txt");
  const SView view = ViewOf(ReadFile(log), display);
  ASSERT_GT(view.fovX, 0.0f) << "the view extents in the log";

  // The logo splash first, then the start screen on its blue backdrop.
  const std::string picture = moru_test::TestOutDir() + "/app-start-screen.png";
  const int backX = view.X(-600), backY = view.Y(-100);
  std::vector<int> back;
  EXPECT_TRUE(GrabUntil(picture, 90, [&] {
    back = PixelAt(picture, backX, backY);
    return back[2] > back[0] + 20;
  })) << "the start screen's blue backdrop: " << back[0] << "," << back[1] << "," << back[2];

  // A real click: the start screen plays the opening story, its film on view under the story
  // panel's skip control (its gold button at the upper right, beside its caption).
  const int pointerX = view.X(-400), pointerY = view.Y(170);
  ASSERT_EQ(moru_test::RunTool("xdotool mousemove " + std::to_string(pointerX) + " " + std::to_string(pointerY) +
                               " click 1"),
            0);
  std::vector<int> skip;
  EXPECT_TRUE(GrabUntil(picture, 90, [&] {
    skip = PixelAt(picture, view.X(560), view.Y(354));
    return std::abs(skip[0] - 0xBD) < 12 && std::abs(skip[1] - 0x8D) < 12 && std::abs(skip[2] - 0x3B) < 12;
  })) << "the skip control: " << skip[0] << "," << skip[1] << "," << skip[2];
  // Its white caption on the button, read below the button's band of light along its top.
  EXPECT_GT(MaxBrightness(picture, view.X(573), view.Y(356), view.X(633) - view.X(573), view.Y(340) - view.Y(356)), 200)
      << "the skip control's caption";
  // The backdrop's blue is gone where the film lies.
  const std::vector<int> film = PixelAt(picture, backX, backY);
  EXPECT_FALSE(film == back) << "the start screen is still on view";

  ASSERT_TRUE(moru_test::CloseXWindow("Lanternfall"));
  EXPECT_EQ(program.Wait(180), 0) << ReadFile(scratch / "stdout.txt");

  const std::string text = ReadFile(log);
  ExpectInOrder(text, {"New Game Ok.", "Init Load Progress. OK.", "<b>Init. OK.", "Game->Init", "Game init [OK].",
                       "Total load time = ", "Start game. Ok!", "Game Release Beg.", "Game Release OK.",
                       "Game Release OK.", "RenderSys Release OK.", "SoundSys Release OK.", "WindowSys Release OK.",
                       "FileSystem Release OK.", "WinApp. OK."});
  EXPECT_EQ(text.find("#FF0000"), std::string::npos) << "an error line";
  EXPECT_EQ(text.find("Start scene: no scene"), std::string::npos);
  EXPECT_EQ(text.find("Not find render settings"), std::string::npos) << "every drawing finds its render setting";
}

// Two real clicks a moment apart skip both logos: the second comes from the system as the
// second click of a double click, and is a press all the same. The pack copy's logos stay 60 s
// unless clicked and end at once when clicked (no fade-out), so the second click finds the
// second logo on view; the double-click time is long enough for any machine's pace.
TEST(ProgramTest, TwoQuickClicksSkipBothLogos) {
  const SSize display = DisplaySize();
  ASSERT_GT(display.width, 0) << "xwininfo";
  CScratchDir scratch("program-quick-clicks");
  CPackCopy pack(scratch);
  ASSERT_TRUE(moru_test::WriteFile(pack.Root() + "/DataUnpack/config_pc.xml",
                                   "<Config>\n  <Logo TimePlus=\"0.1\" TimeVisible=\"60\" TimeMinus=\"0\" Skip=\"1\"/>\n</Config>\n"));
  moru_test::MakeDirs(scratch / "xdg");
  const std::string log = scratch / "xdg" + kSaveFolder + "/log.html";
  setenv("SDL_MOUSE_DOUBLE_CLICK_TIME", "3000", 1);
  CProgram program(pack.Root(), scratch / "xdg", scratch / "stdout.txt");
  unsetenv("SDL_MOUSE_DOUBLE_CLICK_TIME");
  ASSERT_TRUE(program.WaitFor(log, "Total load time = ", 180)) << ReadFile(scratch / "stdout.txt");
  const SView view = ViewOf(ReadFile(log), display);
  ASSERT_GT(view.fovX, 0.0f) << "the view extents in the log";

  ASSERT_EQ(moru_test::RunTool("xdotool mousemove " + std::to_string(display.width / 2) + " " +
                               std::to_string(display.height / 2) + " click 1 sleep 0.4 click 1"),
            0);
  const std::string picture = moru_test::TestOutDir() + "/app-quick-clicks.png";
  std::vector<int> back;
  EXPECT_TRUE(GrabUntil(picture, 90, [&] {
    back = PixelAt(picture, view.X(-600), view.Y(-100));
    return back[2] > back[0] + 20;
  })) << "the start screen's blue backdrop: " << back[0] << "," << back[1] << "," << back[2];
  ASSERT_EQ(kill(program.Pid(), SIGTERM), 0);
  EXPECT_EQ(program.Wait(180), 0) << ReadFile(scratch / "stdout.txt");
}

// A saved player past the tutorial leaves the game from the map panel's drop-down: the start
// screen's click enters the maps; the menu button, the leave entry and yes are real clicks
// (build/test-out/app-leave.png holds the question).
TEST(ProgramTest, TheMenusLeaveEntryAndYesEndTheGameWithTheSaveWritten) {
  const SSize display = DisplaySize();
  ASSERT_GT(display.width, 0) << "xwininfo";
  CScratchDir scratch("program-leave");
  moru_test::MakeDirs(scratch / "elsewhere");
  const std::string saves = scratch / "xdg" + kSaveFolder + "/save";
  moru_test::MakeDirs(saves);
  const std::string save = saves + "/Tester.dat";
  {
    CPlayer player;
    player.name = L"Tester";
    player.selected = true;
    player.tutorialDone = 1;
    player.introSeen = 1;
    player.islandId = 1;
    player.lastSceneId = 1;
    FILE* out = std::fopen(save.c_str(), "w+b");
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(player.Write(out));
    std::fclose(out);
  }
  namespace fs = std::filesystem;
  fs::last_write_time(save, fs::file_time_type::clock::now() - std::chrono::hours(1));
  const auto written = fs::last_write_time(save);

  const std::string log = scratch / "xdg" + kSaveFolder + "/log.html";
  CProgram program(scratch / "elsewhere", scratch / "xdg", scratch / "stdout.txt");
  ASSERT_TRUE(program.WaitFor(log, "Start game. Ok!", 180)) << ReadFile(scratch / "stdout.txt");
  const SView view = ViewOf(ReadFile(log), display);
  ASSERT_GT(view.fovX, 0.0f) << "the view extents in the log";
  const std::string picture = moru_test::TestOutDir() + "/app-leave.png";
  const auto click = [&](float x, float z) {
    return moru_test::RunTool("xdotool mousemove " + std::to_string(view.X(x)) + " " + std::to_string(view.Y(z)) +
                              " sleep 0.3 click 1") == 0;
  };
  std::vector<int> back;
  ASSERT_TRUE(GrabUntil(picture, 90, [&] {
    back = PixelAt(picture, view.X(-600), view.Y(-100));
    return back[2] > back[0] + 20;
  })) << "the start screen";
  ASSERT_TRUE(click(-400, 170));

  // The menu button stands at the view's upper right edge: its gold ring and icon.
  const float marginX = (view.fovX - 1366.0f) * 0.5f, marginZ = (view.fovY - 900.0f) * 0.5f;
  const float menuX = 604.0f + marginX, menuZ = 260.0f + 70.0f + marginZ;
  // The gold of a button's ring and icon in the square of `half` units about its middle.
  const auto gold = [&](float x, float z, float half) {
    const int left = view.X(x - half), top = view.Y(z + half);
    return GoldShare(picture, left, top, view.X(x + half) - left, view.Y(z - half) - top);
  };
  double ring = 0;
  ASSERT_TRUE(GrabUntil(picture, 60, [&] { return (ring = gold(menuX, menuZ, 40.0f)) > 0.05; }))
      << "the map panel's menu button: gold share " << ring;
  std::this_thread::sleep_for(std::chrono::seconds(2));
  // The drop-down out, its leave entry at its open rest below the button, then the question's yes.
  // Each step waits for what the player would see first: on a loaded machine the game may draw a
  // few frames a second.
  const std::vector<int> sea = PixelAt(picture, view.X(-120.0f), view.Y(-80.0f));
  ASSERT_TRUE(click(menuX, menuZ));
  double entry = 0, last = -1;
  ASSERT_TRUE(GrabUntil(picture, 60, [&] {
    // The entry's gold ring and door in their place, the same in two grabs.
    entry = gold(menuX, menuZ - 239.0f, 34.0f);
    const bool still = entry > 0.05 && entry == last;
    last = entry;
    return still;
  })) << "the leave entry at its rest: gold share " << entry;
  ASSERT_TRUE(click(menuX, menuZ - 239.0f));
  std::vector<int> yes;
  ASSERT_TRUE(GrabUntil(picture, 60, [&] {
    yes = PixelAt(picture, view.X(-120.0f), view.Y(-80.0f));
    return std::abs(yes[0] - sea[0]) + std::abs(yes[1] - sea[1]) + std::abs(yes[2] - sea[2]) > 60;
  })) << "the question over the map";
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_EQ(moru_test::RunTool("import -window root '" + picture + "'"), 0);
  ASSERT_TRUE(click(-120.0f, -80.0f));
  const int status = program.Wait(180);
  if (status < 0) moru_test::CloseXWindow("Lanternfall");
  EXPECT_EQ(status, 0) << ReadFile(scratch / "stdout.txt");

  const std::string text = ReadFile(log);
  ExpectInOrder(text, {"Start game. Ok!", "Game Release Beg.", "Game Release OK.", "WinApp. OK."});
  // The asked-for end stops the loop through the game's update as a success: no error line.
  EXPECT_EQ(text.find("#FF0000"), std::string::npos) << "an error line: " << text.substr(text.find("#FF0000"), 300);
  EXPECT_EQ(text.find("Update game."), std::string::npos);
  ExpectInOrder(text, {"Quit game.", "Game Release Beg."});
  ASSERT_TRUE(FileExists(save));
  EXPECT_GT(fs::last_write_time(save), written) << "the save written";
  CPlayer reread;
  FILE* in = std::fopen(save.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(reread.Read(in), 1);
  std::fclose(in);
  EXPECT_EQ(reread.tutorialDone, 1);
}

}  // namespace

namespace {

// A start on a pack copy with files taken out or replaced, and the log lines it must show.
struct SBrokenPack {
  const char* name;
  std::vector<std::string> removed;
  std::vector<std::pair<std::string, std::string>> replaced;  // file, new content
  std::vector<std::string> lines;                             // in this order
  std::vector<std::string> absent;
  bool runs;  // reaches the main loop (then ended with SIGTERM)
};

}  // namespace

TEST(ProgramTest, StartFailuresAreLoggedAndMissingOptionalDataIsNot) {
  const SBrokenPack cases[] = {
      {"no sound table", {"DataUnpack/Sounds/Sounds.xml"}, {},
       {"Load games sound.", "Load sound !!!", "Start game.", "Game Release Beg.", "WinApp. OK."},
       {"Start game. Ok!", "Load particle"}, false},
      {"unreadable emitter catalogue", {}, {{"Data/Particles/Emiters.xml", "<Emiters><EmiterParameters"}},
       {"Load xml Data\\Particles\\Emiters.xml", "Load particle emiter info from file", "Load particles info",
        "Start game.", "WinApp. OK."},
       {"Start game. Ok!", "Initialize interface"}, false},
      {"no shop form", {"Data/Interface/ShopWindow.xml", "Data/Interface/CreditsWindow.xml"}, {},
       {"No load file xml Data/Interface/ShopWindow.xml.", "Initialize interface. Data/Interface/ShopWindow.xml",
        "Load interface !!!", "Start game.", "WinApp. OK."},
       {"Start game. Ok!", "CreditsWindow"}, false},
      {"no balance file, no islands", {"Data/Info/Info.dat", "Data/Info/IslandsInfo.xml"}, {},
       {"Reading ", "Start game. Ok!", "Game Release OK.", "WinApp. OK."}, {}, true},
      {"no wide-screen back", {"Data/Models/obrezka_screen.zelm"}, {},
       {"Load Wide Back model.", "Init Load Progress. OK.", "Start game. Ok!", "WinApp. OK."}, {}, true},
      {"no cursors", {"Data/Cursors/Cursors.xml"}, {},
       {"Load info for mouse cursor.", "init mouse cursor.", "Init game app!!!", "WinApp. OK."},
       {"Init Load Progress. OK.", "Game->Init"}, false},
  };
  for (const SBrokenPack& c : cases) {
    SCOPED_TRACE(c.name);
    CScratchDir scratch("program-broken");
    CPackCopy pack(scratch);
    for (const std::string& file : c.removed) ASSERT_EQ(std::remove((pack.Root() + "/" + file).c_str()), 0) << file;
    for (const auto& file : c.replaced) ASSERT_TRUE(moru_test::WriteFile(pack.Root() + "/" + file.first, file.second));
    moru_test::MakeDirs(scratch / "xdg");
    const std::string log = scratch / "xdg" + kSaveFolder + "/log.html";
    CProgram program(pack.Root(), scratch / "xdg", scratch / "stdout.txt");
    if (c.runs) {
      ASSERT_TRUE(program.WaitFor(log, "Start game. Ok!", 180)) << ReadFile(scratch / "stdout.txt");
      ASSERT_EQ(kill(program.Pid(), SIGTERM), 0);
    }
    EXPECT_EQ(program.Wait(300), 0) << ReadFile(scratch / "stdout.txt");
    const std::string text = ReadFile(log);
    ExpectInOrder(text, c.lines);
    for (const std::string& line : c.absent) EXPECT_EQ(text.find(line), std::string::npos) << line;
  }
}
