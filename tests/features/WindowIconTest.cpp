// The game's window icon as the X server holds it: a 256 by 256 _NET_WM_ICON with the pixels of
// the taskbar picture made from the pack's big icon before any screenshot.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/DwmScreenShotWinPC.h"
#include "harness/Harness.h"

namespace {

using moru_harness::CHarness;

// The command's standard output.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[65536];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

TEST(WindowIconTest, TheWindowShowsTheBigIconAt256By256) {
  CHarness harness("window_icon");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  const std::string text = Output(
      "xprop -id \"$(xdotool search --name '^Lanternfall$' | head -n 1)\" -len 1000000 -f _NET_WM_ICON 32c _NET_WM_ICON");
  const size_t equals = text.find('=');
  ASSERT_NE(equals, std::string::npos) << text.substr(0, 200);
  std::vector<uint32_t> values;
  std::istringstream in(text.substr(equals + 1));
  std::string item;
  while (std::getline(in, item, ',')) values.push_back(uint32_t(std::stoul(item)));
  ASSERT_EQ(values.size(), 2u + 256u * 256u);
  EXPECT_EQ(values[0], 256u);
  EXPECT_EQ(values[1], 256u);
  // The picture the program gave, rows top-down.
  std::unique_ptr<dwmimages::SBitmap> icon = dwmimages::MakeTaskbarBitmap(256, 256);
  ASSERT_NE(icon, nullptr);
  int differ = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      differ += values[2 + size_t(y) * 256 + size_t(x)] != icon->pixels[size_t(255 - y) * 256 + size_t(x)];
  EXPECT_EQ(differ, 0);
  // The big icon's lantern light at the centre, its dark ground at the corner.
  const uint32_t centre = values[2 + 128 * 256 + 128], corner = values[2];
  EXPECT_GT((centre >> 16) & 0xFF, 0xE0u) << std::hex << centre;
  EXPECT_LT((corner >> 16) & 0xFF, 0x40u) << std::hex << corner;
  EXPECT_EQ(corner >> 24, 0xFFu);
}

}  // namespace
