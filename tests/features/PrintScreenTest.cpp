// Print Screen in the running program: the key, pressed through the X server, writes the frame
// to Screenshots/Lanternfall_0001.png in the save root, equal to the frame read back; a second
// press writes _0002, a third skips an existing _0003 and leaves it alone; a Screenshots that is a file gives a log
// line and play goes on.
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "support/TestSupport.h"

namespace {

using moru_harness::CHarness;

bool PressPrint() {
  return std::system("xdotool search --name '^Lanternfall$' windowfocus --sync keydown Print >/dev/null 2>&1") == 0;
}
bool ReleasePrint() {
  return std::system("xdotool search --name '^Lanternfall$' keyup Print >/dev/null 2>&1") == 0;
}

// The PNG's pixels as B, G, R, X words top-down; empty when it cannot be read.
std::vector<uint8_t> ReadPng(const std::string& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = int(image.width);
  height = int(image.height);
  return pixels;
}

TEST(PrintScreenTest, EachPressWritesTheNextFreeFileWithTheFrame) {
  CHarness harness("print_screen");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  const std::string folder = harness.SaveFolder() + "/Screenshots";
  moru_test::MakeDirs(folder);
  ASSERT_TRUE(moru_test::WriteFile(folder + "/Lanternfall_0003.png", "someone else's"));
  ASSERT_TRUE(harness.Run("0 frames 30\n")) << harness.Failure();
  const struct {
    const char* file;
  } presses[] = {{"Lanternfall_0001.png"}, {"Lanternfall_0002.png"}, {"Lanternfall_0004.png"}};
  for (const auto& p : presses) {
    const std::string path = folder + "/" + p.file;
    ASSERT_TRUE(PressPrint());
    // Frame by frame until the key has arrived: the file holds the frame of that pass.
    for (int frame = 0; frame < 30 && !moru_test::FileExists(path); ++frame)
      ASSERT_TRUE(harness.Run("0 frames 1\n")) << harness.Failure();
    ASSERT_TRUE(moru_test::FileExists(path)) << p.file;
    int w = 0, h = 0, fw = 0, fh = 0;
    const std::vector<uint8_t> frame = harness.ReadBack(fw, fh);
    ASSERT_TRUE(ReleasePrint());
    ASSERT_TRUE(harness.Run("0 frames 2\n")) << harness.Failure();
    const std::vector<uint8_t> file = ReadPng(path, w, h);
    ASSERT_EQ(w, 1366);
    ASSERT_EQ(h, 900);
    ASSERT_EQ(fw, w);
    ASSERT_EQ(fh, h);
    // The written picture is the frame read back, opaque.
    int differ = 0;
    for (size_t i = 0; i < file.size(); i += 4)
      differ += file[i] != frame[i] || file[i + 1] != frame[i + 1] || file[i + 2] != frame[i + 2] || file[i + 3] != 0xFF;
    EXPECT_EQ(differ, 0) << p.file;
  }
  EXPECT_EQ(moru_test::ReadFile(folder + "/Lanternfall_0003.png"), "someone else's");
  moru_test::RunTool("cp '" + folder + "/Lanternfall_0001.png' '" MORU_TEST_OUT "/harness_print_screen.png'");
}

TEST(PrintScreenTest, AScreenshotsFolderThatCannotBeMadeIsLoggedAndPlayGoesOn) {
  CHarness harness("print_screen_blocked");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(moru_test::WriteFile(harness.SaveFolder() + "/Screenshots", "a file in the folder's place"));
  ASSERT_TRUE(PressPrint());
  ASSERT_TRUE(harness.Run("0 frames 2\n")) << harness.Failure();
  ASSERT_TRUE(ReleasePrint());
  ASSERT_TRUE(harness.Run("0 frames 30\n")) << harness.Failure();
  EXPECT_EQ(harness.LogCount("cannot be made"), 1) << harness.Log();
  EXPECT_EQ(moru_test::ReadFile(harness.SaveFolder() + "/Screenshots"), "a file in the folder's place");
}

}  // namespace
