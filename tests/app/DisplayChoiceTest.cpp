// Display choice: the windowed size for a desktop and its work area, the view extents, the
// full-screen fallbacks, and the path join's four seams.
#include <cwchar>

#include <gtest/gtest.h>

#include "app/AppSettings.h"
#include "app/PathText.h"
#include "render/BaseRenderSystem.h"
#include "render/DisplayModes.h"

namespace {

// A desktop, the height left in its work area, and the window size expected for it; an expected
// size of 0 by 0 means that no size fits.
struct SWindowedCase {
  int desktopW, desktopH, workH;
  int expectW, expectH;
};

class WindowedModeTest : public ::testing::TestWithParam<SWindowedCase> {};

TEST_P(WindowedModeTest, ChoosesTheLargestSizeThatFits) {
  const SWindowedCase& c = GetParam();
  // The choice reads and writes global settings, so each case starts by resetting them.
  ResetAppSettings();
  gDesignSize = SSize2f{1366.0f, 900.0f};
  gDesktopSize = SSize2i{c.desktopW, c.desktopH};
  gWorkArea = RECT{0, 0, c.desktopW, c.workH};
  FindBestWindowedMode();
  EXPECT_EQ(gBestWindowedMode.Width, c.expectW);
  EXPECT_EQ(gBestWindowedMode.Height, c.expectH);
  EXPECT_EQ(gBestWindowedMode.RefreshRate, 60);
}

// With 1040 usable rows the design size of 1366 by 900 fits whole. A desktop 1280 wide is too
// narrow for it and gets 960 by 600, which has the desktop's own 16:10 shape. The last desktop is
// too small for any size.
INSTANTIATE_TEST_SUITE_P(Desktops, WindowedModeTest,
                         ::testing::Values(SWindowedCase{1920, 1080, 1040, 1366, 900},
                                           SWindowedCase{1280, 800, 760, 960, 600},
                                           SWindowedCase{800, 600, 560, 0, 0}));

zelcore::SBackBufferFormatInfo Mode(int w, int h) {
  zelcore::SBackBufferFormatInfo m;
  m.Width = w;
  m.Height = h;
  m.Entries.push_back(60);
  return m;
}

TEST(DisplayChoiceTest, ViewExtentsOfAFullHdScreen) {
  ResetAppSettings();
  gDesignSize = SSize2f{1366.0f, 900.0f};
  gDesktopSize = SSize2i{1920, 1080};
  zelcore::SDevInitParams p;
  p.FullScreen = 1;
  p.Width = 1920;
  p.Height = 1080;
  float x = 0, y = 0;
  CalculateFovXFovY(x, y, p);
  // The design width is kept and the height follows the screen's shape: 1366 * 1080 / 1920 is
  // 768.375, which gives 768 in place of the design's 900.
  EXPECT_EQ(x, 1366.0f);
  EXPECT_EQ(y, 768.0f);
}

TEST(DisplayChoiceTest, FullScreenFallbacksWhenNoModeMatchesTheDesktop) {
  // The screen's orientation is asked of the render system, which that makes: it goes with the
  // test, so that the next test of the program starts one of its own.
  const bool hadRender = zelcore::GlobalRenderSystemExists();
  // A destructor does the clean-up, so it happens whichever way the test is left. A render system
  // that existed before the test is kept.
  struct SRenderGone {
    bool keep;
    ~SRenderGone() {
      if (!keep) zelcore::GlobalRenderSystemDestroy();
    }
  } renderGone{hadRender};
  ResetAppSettings();
  zelcore::SDisplayModes modes;
  modes.Modes = {Mode(1024, 768), Mode(1600, 900), Mode(1280, 1024)};
  gDisplayModes = &modes;
  gDesktopSize = SSize2i{1920, 1080};
  FindBestModeForDesktop();
  EXPECT_EQ(gDesktopMode.Width, 0);
  // 1600 by 900 and 1920 by 1080 are both 16:9, and that counts before closeness in size.
  EXPECT_EQ(gBestFullScreenMode.Width, 1600) << "the mode of the same aspect";
  modes.Modes = {Mode(1024, 768), Mode(1280, 1024)};
  FindBestModeForDesktop();
  // The desktop's sum is 3000. 1280 + 1024 = 2304 is 696 away, 1024 + 768 = 1792 is 1208 away.
  EXPECT_EQ(gBestFullScreenMode.Width, 1280) << "the closest by width plus height";
  // A requested size the display lacks falls back to the best mode and reports a change.
  zelcore::SDevInitParams p;
  p.FullScreen = 1;
  p.Width = 1111;
  p.Height = 777;
  p.Orientation = 1;
  bool changed = false;
  EXPECT_TRUE(InitRenderParams(p, changed));
  EXPECT_TRUE(changed);
  EXPECT_EQ(p.Width, 1280);
  EXPECT_EQ(p.Height, 1024);
  // The modes are a local object, so the global pointer must not outlive this test.
  gDisplayModes = nullptr;
}

// Either slash counts as a separator at the seam, and the last argument is the one written. An
// empty side adds none. The string and the buffer version must agree on every case.
TEST(PathTextTest, AppendPathPutsOneSeparatorAtEverySeam) {
  const struct {
    const wchar_t *path, *part, *joined;
  } kCases[] = {{L"a/", L"/b", L"a/b"}, {L"a\\", L"b", L"a/b"}, {L"a", L"\\b", L"a/b"}, {L"a", L"b", L"a/b"},
                {L"", L"b", L"b"},      {L"a", L"", L"a"}};
  for (const auto& c : kCases) {
    std::wstring path = c.path;
    AppendPath(path, c.part, L'\\', L'/');
    EXPECT_EQ(path, c.joined) << c.path << " + " << c.part;
    wchar_t buffer[16];
    std::wcscpy(buffer, c.path);
    AppendPathBuffer(buffer, c.part, L'\\', L'/');
    EXPECT_EQ(std::wstring(buffer), c.joined);
  }
  std::vector<std::wstring> pieces;
  SplitString(L"one  two", L" ", pieces);
  EXPECT_EQ(pieces, (std::vector<std::wstring>{L"one", L"two"}));
  SplitString(L"one two ", L" ", pieces);
  // A doubled separator inside the text gives no empty piece, but one at the end does. The pieces
  // of the earlier call are gone, so the vector need not be cleared between calls.
  EXPECT_EQ(pieces, (std::vector<std::wstring>{L"one", L"two", L""}));
  // Halves go to 2 and -2 here, where std::round would give 3 and -3.
  EXPECT_EQ(Nearest(2.5f), 2.0f);
  EXPECT_EQ(Nearest(2.6f), 3.0f);
  EXPECT_EQ(Nearest(-2.5f), -2.0f);
}

}  // namespace
