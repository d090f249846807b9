// From exec to the start screen, with the starter pack's logos against the same start without
// logo images, in the same run: the program beside its pack is started (from a copy of the pack
// as its working folder) on the display, and the time runs until the start screen's blue
// backdrop shows at the left of the screen, where neither the logos nor the loading screen draw.
// Each logo is clicked as soon as it shows, as a player in a hurry does: the middle row of the
// screen is read every millisecond or so, and each new logo picture on it gets a left click
// (XTest) at the screen's centre, once for each logo image of the pack. Each start is ended with
// SIGTERM. Each iteration starts the program both ways. The ratio is the counter
// "ratio_to_no_logos", and "logos_clicked" the clicks a start with logos gave. Each clicked logo
// still costs a frame to be seen, up to a frame until the click is read, and its fade-out.
// "s_to_first_logo_most" is the longest time from exec until the first logo showed.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "Paired.h"

namespace {

std::string g_scratch;
// One connection for the whole run: the server resets when its last client leaves, and a
// connection opened during the reset fails.
Display* g_display = nullptr;

std::string Pack(bool logos) { return g_scratch + (logos ? "/with-logos" : "/without-logos"); }
// How many logo images the pack with logos holds: the clicks a start with logos gives.
int g_logoImages = 0;

// Whether the display shows the start screen's backdrop: blue well above red at 5% across and
// half way down (the backdrop reaches there on every screen shape).
bool StartScreenShows(Display* display) {
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, root, &attributes)) return false;
  XImage* image = XGetImage(display, root, attributes.width / 20, attributes.height / 2, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  const int red = int((pixel >> 16) & 0xFF), blue = int(pixel & 0xFF);
  return blue > red + 20;
}

// What the screen's middle row shows while the logos run: 0 nothing (the dark clear colour),
// else the kind of its brightest pixel, 1 warm (red above blue) or 2 cool. The logos are drawn
// alone on the clear colour, and the pack's two emblems cross the middle row in a warm and a
// cool colour, so a change of kind is the next logo even where no dark frame came between
// (the loading screen draws every 0.04 s or so, and a fade-out's last frame can still be lit).
int LogoKind(Display* display) {
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, root, &attributes)) return 0;
  XImage* image = XGetImage(display, root, 0, attributes.height / 2, unsigned(attributes.width), 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  int best = 0, kind = 0;
  for (int x = 0; x < attributes.width; ++x) {
    const unsigned long pixel = XGetPixel(image, x, 0);
    const int red = int((pixel >> 16) & 0xFF), green = int((pixel >> 8) & 0xFF), blue = int(pixel & 0xFF);
    if (red + green + blue > best) {
      best = red + green + blue;
      kind = red > blue ? 1 : 2;
    }
  }
  XDestroyImage(image);
  return best > 24 ? kind : 0;
}

void ClickAtCentre(Display* display) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, DefaultRootWindow(display), &attributes)) return;
  XTestFakeMotionEvent(display, -1, attributes.width / 2, attributes.height / 2, 0);
  XTestFakeButtonEvent(display, 1, True, 0);
  XTestFakeButtonEvent(display, 1, False, 0);
  XFlush(display);
}

// Starts the program from the pack copy and waits for the start screen: its seconds, or -1.
// `clicks` counts the logos clicked; `firstLogo` (with logos) gets the seconds until the first
// logo showed.
double ExecToStartScreen(bool logos, Display* display, int* clicks, double* firstLogo = nullptr) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(Pack(logos).c_str()) != 0) _exit(97);
    execl(LANTERNFALL_PATH, "Lanternfall", static_cast<char*>(nullptr));
    _exit(98);
  }
  double seconds = -1.0;
  int clicked = 0;  // the kind of picture last seen: each new one got its click
  *clicks = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
    int status = 0;
    if (logos && *clicks < g_logoImages) {
      const int kind = LogoKind(display);
      if (kind != 0 && *clicks == 0 && firstLogo) {
        *firstLogo = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      }
      if (kind != 0 && kind != clicked) {
        ClickAtCentre(display);
        ++*clicks;
      }
      clicked = kind;
      if (*clicks < g_logoImages) {
        if (waitpid(pid, &status, WNOHANG) == pid) return -1.0;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        continue;
      }
    }
    if (StartScreenShows(display)) {
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      break;
    }
    if (waitpid(pid, &status, WNOHANG) == pid) return -1.0;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  // The display clears with the window gone before the next start.
  while (StartScreenShows(display)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return seconds;
}

// The start with the starter logos against the start without them, each iteration both.
void BM_ExecToStartScreenWithTheStarterLogos(benchmark::State& state) {
  Display* display = g_display;
  if (!display) return state.SkipWithError("no display");
  int clicks = 0;
  bool allClicked = true;
  double firstLogo = 0.0, firstLogoMost = 0.0;
  const auto withLogos = [&] {
    const double seconds = ExecToStartScreen(true, display, &clicks, &firstLogo);
    firstLogoMost = std::max(firstLogoMost, firstLogo);
    allClicked = allClicked && clicks == g_logoImages;
    return seconds;
  };
  const auto withoutLogos = [&] {
    int none = 0;
    return ExecToStartScreen(false, display, &none);
  };
  const moru_bench::SPaired pair = moru_bench::RunPaired(state, withLogos, withoutLogos);
  if (!pair.ok) return state.SkipWithError("the start screen did not show");
  if (!allClicked) return state.SkipWithError("a logo was not clicked");
  moru_bench::ReportPaired(state, pair, "s_to_start_screen", "s_without_logos", "ratio_to_no_logos", 1.0);
  state.counters["logos_clicked"] = clicks;
  state.counters["s_to_first_logo_most"] = firstLogoMost;
}
BENCHMARK(BM_ExecToStartScreenWithTheStarterLogos)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Two copies of the pack beside the program, one without its logo images; the program's logs
  // go into the scratch folder, its sound into OpenAL Soft's null back end.
  char folder[] = "/tmp/bench_startscreen_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  g_scratch = folder;
  const std::string program = LANTERNFALL_PATH;
  const std::string packDir = program.substr(0, program.rfind('/'));
  for (bool logos : {true, false}) {
    const std::string copy = "mkdir -p '" + Pack(logos) + "' && cp -r '" + packDir + "/DataUnpack' '" + packDir + "/Data' '" +
                             Pack(logos) + "/'" + (logos ? "" : " && rm -f '" + Pack(logos) + "'/DataUnpack/Logo/Logo00*");
    if (std::system(copy.c_str()) != 0) return 1;
  }
  const std::string count = "ls '" + Pack(true) + "'/DataUnpack/Logo/Logo00* | wc -l";
  if (FILE* list = popen(count.c_str(), "r")) {
    if (std::fscanf(list, "%d", &g_logoImages) != 1) g_logoImages = 0;
    pclose(list);
  }
  setenv("XDG_DATA_HOME", folder, 1);
  const std::string conf = g_scratch + "/alsoft.conf";
  if (FILE* f = std::fopen(conf.c_str(), "w")) {
    std::fputs("[general]\ndrivers=null\n", f);
    std::fclose(f);
    if (!std::getenv("ALSOFT_CONF")) setenv("ALSOFT_CONF", conf.c_str(), 1);
  }
  g_display = XOpenDisplay(nullptr);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_display) XCloseDisplay(g_display);
  std::system(("rm -rf '" + g_scratch + "'").c_str());
  return 0;
}
