// The mouse cursor's images. The engine cuts a cursor texture into frames of equal width with
// u = k / N, so both images have power-of-two sides: the lantern strip holds `frames` square
// frames side by side (a lantern lying along the frame's diagonal, its pointed finial on pixel
// (1, 1), its metal cap, frame and base around glass whose glow steps through kLanternColours,
// all in a dark outline), the arrow one square frame of our own pointer drawing (white body,
// black outline, tip at pixel (1, 1)).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelcursorgen {

// The glass colour of lantern frame k is kLanternColours[k % 4] (0xAARRGGBB), from a low amber
// glow to a bright one.
extern const uint32_t kLanternColours[4];

// frame x frame pixels per frame; frame and frames powers of two (frame 8 or more), else empty.
std::vector<uint32_t> MakeLanternStrip(int frame, int frames);
std::vector<uint32_t> MakeArrow(int side);

bool IsPowerOfTwo(int n);

// zelcursor --out DIR [--size N] [--frames N]: writes cursor_lantern.tga (N frames of N x N,
// size 32, frames 4) and cursor_arrow.tga (N x N). 0 on success; 1 with a message on `err`.
int RunCursorGen(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace zelcursorgen
