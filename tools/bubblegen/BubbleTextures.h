// The speech bubble's two textures. Both are laid out as the bubble's 5 x 5 frame reads them
// (border, stretch, centre, stretch, border along each side, in quarters and eighths of the side):
// the frame texture holds a rounded panel with an outline; the tail texture holds the same panel
// with a pointed tail reaching out of each of its eight border pieces, so that whichever border
// cell the bubble is anchored by shows the tail pointing that way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelbubblegen {

struct SBubbleStyle {
  int size = 64;                   // side of both square textures, in pixels (16 or more)
  uint32_t fill = 0xFFFBF6E9u;     // ARGB
  uint32_t outline = 0xFF2A3A66u;  // ARGB
};

// size x size colours, 0xAARRGGBB, rows top first; empty for a size below 16.
std::vector<uint32_t> MakeFrameTexture(const SBubbleStyle& style);
std::vector<uint32_t> MakeTailTexture(const SBubbleStyle& style);

// zelbubble --out DIR [--size N] [--name BASE]: writes BASE_ramka.tga and BASE_tail.tga
// (BASE "mislya"). 0 on success; 1 with a message on `err` for bad arguments or a failed write.
int RunBubbleGen(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace zelbubblegen
