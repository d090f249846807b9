// The program Lanternfall as a user starts it: from an unrelated folder with a scratch
// application-data folder and OpenAL Soft's null back end; then ended with SIGTERM.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "XWindowClose.h"
#include "support/TestSupport.h"

namespace {

using moru_test::CScratchDir;
using moru_test::FileExists;
using moru_test::ReadFile;

const std::string kSaveFolder = "/Orvelle Games/Lanternfall";

// A running Lanternfall with its own environment and current folder.
class CProgram {
 public:
  CProgram(const std::string& workingFolder, const std::string& dataHome, const std::string& stdoutPath) {
    const std::string conf = dataHome + "/../alsoft.conf";
    moru_test::WriteFile(conf, "[general]\ndrivers=null\n");
    m_pid = fork();
    if (m_pid == 0) {
      if (chdir(workingFolder.c_str()) != 0) _exit(97);
      setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
      setenv("ALSOFT_CONF", conf.c_str(), 1);
      // The program is built with the sanitizers too: its leak check at exit skips the same
      // system libraries as the test programs' (tests/lsan.supp).
      setenv("LSAN_OPTIONS", "suppressions=" MORU_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0", 1);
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

TEST(ProgramTest, StartsFromAnUnrelatedFolderAndEndsCleanlyOnSigterm) {
  CScratchDir scratch("program");
  moru_test::MakeDirs(scratch / "xdg");
  moru_test::MakeDirs(scratch / "elsewhere");
  const std::string save = scratch / "xdg" + kSaveFolder;
  const std::string log = save + "/log.html";
  CProgram program(scratch / "elsewhere", scratch / "xdg", scratch / "stdout.txt");
  ASSERT_TRUE(program.WaitFor(log, "<b>Init. OK.", 60)) << ReadFile(scratch / "stdout.txt");
  // Let the loop run a little before looking at the threads.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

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

  ASSERT_EQ(kill(program.Pid(), SIGTERM), 0);
  EXPECT_EQ(program.Wait(60), 0);

  const std::string text = ReadFile(log);
  ExpectInOrder(text, {"WinMain. Beg.", "New App. OK.", "New Game Ok.", "Init. Beg", "Init window [OK].",
                       "Init input [OK].", "Init render [OK].", "Init Load Progress. OK.", "Init sound [OK].", "Init video [OK].", "<b>Init. OK.",
                       "LoadProgress Release OK.", "RenderSys Release OK.", "WindowSys Release OK.", "FileSystem Release OK.", "WinApp. OK."});
  EXPECT_NE(text.find("WinRect left = 0 top = 0 right = 1920 bottom = 1080"), std::string::npos)
      << "a full-screen 1920 by 1080 window";
  const std::string started = text.substr(0, text.find("<b>Init. OK."));
  EXPECT_EQ(started.find("#FF0000"), std::string::npos) << "an error line during the start";
  EXPECT_EQ(text.find("FileSystem Release OK."), text.rfind("FileSystem Release OK.")) << "a release line twice";
  // Nothing at the start screen asks for an animation store: neither is made, so neither is
  // released.
  EXPECT_EQ(text.find("ModelAnimationManager Release OK."), std::string::npos);
  EXPECT_EQ(text.find("SkinnedAnimationManager Release OK."), std::string::npos);
  for (const char* name : {"log.html", "soundlog.html", "videolog.html"}) {
    const std::string content = ReadFile(save + "/" + name);
    const size_t end = content.find_last_not_of("\r\n");
    ASSERT_NE(end, std::string::npos) << name;
    EXPECT_EQ(content.compare(0, end + 1, content, 0, end + 1), 0);
    EXPECT_EQ(content.substr(0, end + 1).substr(end + 1 >= 14 ? end + 1 - 14 : 0), "</body></html>") << name;
  }
  const std::string settings = ReadFile(save + "/gameini.xml");
  ExpectInOrder(settings, {"<Video>", "<FullScreen Value=\"1\"", "<Width Value=\"1920\"", "<Height Value=\"1080\"",
                           "<RefreshRate", "<Orientation Value=\"Landscape\""});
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

TEST(ProgramTest, AltEnterSwapsWindowAndFullScreenAndBack) {
  CScratchDir scratch("program-altenter");
  moru_test::MakeDirs(scratch / "xdg");
  const std::string save = scratch / "xdg" + kSaveFolder;
  const std::string log = save + "/log.html";
  CProgram program(PackFolder(), scratch / "xdg", scratch / "stdout.txt");
  ASSERT_TRUE(program.WaitFor(log, "<b>Init. OK.", 60)) << ReadFile(scratch / "stdout.txt");
  const std::string done = "ChangeScreenModeSwapWindowedFullscreen. [OK]!";
  ASSERT_EQ(ReadFile(save + "/gameini.xml").find("<FullScreen Value=\"0\""), std::string::npos);

  ASSERT_TRUE(PressAltEnter()) << "xdotool";
  ASSERT_TRUE(WaitForCount(program, log, done, 1, 20)) << ReadFile(log);
  std::string settings = ReadFile(save + "/gameini.xml");
  EXPECT_NE(settings.find("<FullScreen Value=\"0\""), std::string::npos) << settings;
  EXPECT_NE(settings.find("<Width Value=\"1366\""), std::string::npos) << "the best window of the desktop";
  EXPECT_NE(settings.find("<Height Value=\"900\""), std::string::npos);
  EXPECT_NE(WindowNames().find("\"Lanternfall\")  1366x900+"), std::string::npos) << WindowNames();

  ASSERT_TRUE(PressAltEnter());
  ASSERT_TRUE(WaitForCount(program, log, done, 2, 20)) << ReadFile(log);
  settings = ReadFile(save + "/gameini.xml");
  EXPECT_NE(settings.find("<FullScreen Value=\"1\""), std::string::npos) << settings;
  EXPECT_NE(settings.find("<Width Value=\"1920\""), std::string::npos);
  EXPECT_NE(WindowNames().find("\"Lanternfall\")  1920x1080+0+0"), std::string::npos) << WindowNames();

  ASSERT_EQ(kill(program.Pid(), SIGTERM), 0);
  EXPECT_EQ(program.Wait(60), 0);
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
  EXPECT_EQ(program.Wait(60), 0);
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

// The brightest grey value (0 to 255) of a rectangle of a picture, or -1.
int MaxBrightness(const std::string& picture, int x, int y, int width, int height) {
  const std::string command = "convert '" + picture + "' -crop " + std::to_string(width) + "x" + std::to_string(height) +
                              "+" + std::to_string(x) + "+" + std::to_string(y) +
                              " -colorspace Gray -format '%[fx:int(255*maxima)]' info:";
  int value = -1;
  if (FILE* out = popen(command.c_str(), "r")) {
    if (std::fscanf(out, "%d", &value) != 1) value = -1;
    pclose(out);
  }
  return value;
}

TEST(ProgramTest, AFreshStartReachesTheStartScreenAndClosesCleanly) {
  CScratchDir scratch("program-start");
  moru_test::MakeDirs(scratch / "xdg");
  moru_test::MakeDirs(scratch / "elsewhere");
  const std::string log = scratch / "xdg" + kSaveFolder + "/log.html";
  CProgram program(scratch / "elsewhere", scratch / "xdg", scratch / "stdout.txt");
  ASSERT_TRUE(program.WaitFor(log, "Start game. Ok!", 90)) << ReadFile(scratch / "stdout.txt");

  // The logo splash first, then the start screen on its blue backdrop.
  const std::string picture = moru_test::TestOutDir() + "/app-start-screen.png";
  std::vector<int> back;
  for (int attempt = 0; attempt < 60; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(moru_test::RunTool("import -window root '" + picture + "'"), 0);
    back = PixelAt(picture, 100, 700);
    if (back[2] > back[0] + 20) break;
  }
  EXPECT_GT(back[2], back[0] + 20) << "the start screen's blue backdrop";
  // A real click at (400, 300): the start screen makes scene 1001 current and stays drawn (the
  // scene asks for no game state yet), its label grown in and the game's cursor, an animated
  // lantern of coloured frames, where the pointer is.
  ASSERT_EQ(moru_test::RunTool("xdotool mousemove 400 300 click 1"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  ASSERT_EQ(moru_test::RunTool("import -window root '" + picture + "'"), 0);
  const std::vector<int> cursor = PixelAt(picture, 400, 300), beside = PixelAt(picture, 440, 300);
  int difference = 0;
  for (int i = 0; i < 3; ++i) difference += std::abs(cursor[i] - beside[i]);
  EXPECT_GT(difference, 150) << "the drawn cursor under the pointer";
  const std::vector<int> logo = PixelAt(picture, 960, 172);
  EXPECT_GT(logo[0], 180) << "the lower edge of the logo's frame (orange) at the top";
  EXPECT_GT(logo[1], 120);
  EXPECT_LT(logo[2], 100);
  // The label's white text makes its strip brighter than the backdrop beside it.
  EXPECT_GT(MaxBrightness(picture, 810, 862, 300, 30), 200) << "the label";
  EXPECT_LT(MaxBrightness(picture, 1300, 862, 300, 30), 100);

  ASSERT_TRUE(moru_test::CloseXWindow("Lanternfall"));
  EXPECT_EQ(program.Wait(60), 0) << ReadFile(scratch / "stdout.txt");

  const std::string text = ReadFile(log);
  ExpectInOrder(text, {"New Game Ok.", "Init Load Progress. OK.", "<b>Init. OK.", "Game->Init", "Game init [OK].",
                       "Total load time = ", "Start game. Ok!", "Game Release Beg.", "Game Release OK.",
                       "Game Release OK.", "RenderSys Release OK.", "SoundSys Release OK.", "WindowSys Release OK.",
                       "FileSystem Release OK.", "WinApp. OK."});
  EXPECT_EQ(text.find("#FF0000"), std::string::npos) << "an error line";
  EXPECT_EQ(text.find("Start scene: no scene"), std::string::npos);
  EXPECT_EQ(text.find("Not find render settings"), std::string::npos) << "every drawing finds its render setting";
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
      ASSERT_TRUE(program.WaitFor(log, "Start game. Ok!", 90)) << ReadFile(scratch / "stdout.txt");
      ASSERT_EQ(kill(program.Pid(), SIGTERM), 0);
    }
    EXPECT_EQ(program.Wait(90), 0) << ReadFile(scratch / "stdout.txt");
    const std::string text = ReadFile(log);
    ExpectInOrder(text, c.lines);
    for (const std::string& line : c.absent) EXPECT_EQ(text.find(line), std::string::npos) << line;
  }
}
