// The bubble texture tool: both textures share the panel, the tail texture adds a tail out of
// each border piece, the files are the TGA the engine reads, and bad arguments are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BubbleTextures.h"
#include "support/TestSupport.h"

namespace {

using zelbubblegen::SBubbleStyle;

uint32_t At(const std::vector<uint32_t>& image, int size, int x, int y) { return image[size_t(y * size + x)]; }
uint32_t Alpha(uint32_t argb) { return argb >> 24; }

TEST(BubbleTextures, TheTailTextureIsThePanelWithATailOutOfEachBorderPiece) {
  const SBubbleStyle style;
  const std::vector<uint32_t> frame = zelbubblegen::MakeFrameTexture(style);
  const std::vector<uint32_t> tail = zelbubblegen::MakeTailTexture(style);
  ASSERT_EQ(frame.size(), 64u * 64u);
  ASSERT_EQ(tail.size(), frame.size());
  // Inside: the fill in both; the centre piece is plain fill.
  EXPECT_EQ(At(frame, 64, 32, 32), style.fill);
  EXPECT_EQ(At(tail, 64, 32, 32), style.fill);
  // The panel's outline crosses every border piece.
  EXPECT_EQ(At(frame, 64, 32, 6) & 0x00FFFFFF, style.outline & 0x00FFFFFF);
  // Near the texture's edges, in the middle of each border piece and at each corner: nothing in
  // the frame, a tail in the tail texture.
  const int probes[8][2] = {{32, 2}, {32, 61}, {2, 32}, {61, 32}, {3, 3}, {60, 3}, {3, 60}, {60, 60}};
  for (const auto& p : probes) {
    EXPECT_EQ(Alpha(At(frame, 64, p[0], p[1])), 0u) << p[0] << "," << p[1];
    EXPECT_GT(Alpha(At(tail, 64, p[0], p[1])), 0u) << p[0] << "," << p[1];
  }
  // The stretch parts (an eighth beside each border) keep the plain edge in both.
  EXPECT_EQ(Alpha(At(tail, 64, 18, 1)), 0u);
  EXPECT_EQ(At(tail, 64, 18, 32), At(frame, 64, 18, 32));
  EXPECT_TRUE(zelbubblegen::MakeFrameTexture(SBubbleStyle{8, 0, 0}).empty());
}

TEST(BubbleTextures, CommandWritesBothFilesAndRefusesBadArguments) {
  moru_test::CScratchDir dir("bubblegen");
  std::string out, err;
  ASSERT_EQ(zelbubblegen::RunBubbleGen({"--out", dir.Path(), "--size", "32", "--name", "b"}, out, err), 0) << err;
  for (const char* name : {"b_ramka.tga", "b_tail.tga"}) {
    const std::string bytes = moru_test::ReadFile(dir / name);
    ASSERT_EQ(bytes.size(), 18u + 32u * 32u * 4u) << name;
    EXPECT_EQ(uint8_t(bytes[2]), 2);       // uncompressed true colour
    EXPECT_EQ(uint8_t(bytes[12]), 32);     // width
    EXPECT_EQ(uint8_t(bytes[16]), 32);     // bits a pixel
    EXPECT_EQ(uint8_t(bytes[17]), 0x28);   // top row first, eight alpha bits
  }
  // Pixel (16, 16) of the frame: the fill, stored B, G, R, A.
  const std::string frame = moru_test::ReadFile(dir / "b_ramka.tga");
  const size_t at = 18 + (16 * 32 + 16) * 4;
  EXPECT_EQ(uint8_t(frame[at]), 0xE9);
  EXPECT_EQ(uint8_t(frame[at + 2]), 0xFB);
  EXPECT_EQ(uint8_t(frame[at + 3]), 0xFF);

  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {}, {"--size", "64"}, {"--out", dir.Path(), "--size", "8"}, {"--out"}, {"--bogus", "x"},
           {"--out", dir.Path() + "/missing/folder"}}) {
    err.clear();
    EXPECT_EQ(zelbubblegen::RunBubbleGen(bad, out, err), 1);
    EXPECT_FALSE(err.empty());
  }
}

}  // namespace
