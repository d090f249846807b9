// Drawing of the cursor images, with 4 x 4 samples a pixel for smooth edges.
#include "CursorImages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "TgaWriter.h"

namespace zelcursorgen {

const uint32_t kLanternColours[4] = {0xFFFF9A1Fu, 0xFFFFB23Cu, 0xFFFFCB5Eu, 0xFFFFE58Au};

namespace {

const uint32_t kRim = 0xFF20140Au;
const uint32_t kMetal = 0xFF8C5A1Eu;

// 0: outside, then the index of the colour a point of a shape takes (1 the rim, 2 the body, 3
// the lantern's metal).
typedef std::function<int(float x, float y)> Shape;

// The covered share of each kind over a pixel's samples: the colour of the kind most samples
// have (the higher index on a tie), its alpha the covered share.
uint32_t Pixel(const Shape& shape, int px, int py, const uint32_t (&colours)[4]) {
  int counts[4] = {0, 0, 0, 0};
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) ++counts[shape(px + (sx + 0.5f) / 4, py + (sy + 0.5f) / 4)];
  const int covered = counts[1] + counts[2] + counts[3];
  if (!covered) return 0;
  int best = 1;
  for (int kind = 2; kind < 4; ++kind)
    if (counts[kind] >= counts[best]) best = kind;
  const uint32_t alpha = uint32_t(covered * 255 / 16);
  return (colours[best] & 0x00FFFFFFu) | alpha << 24;
}

bool InTriangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
  const auto side = [](float x0, float y0, float x1, float y1, float x2, float y2) {
    return (x0 - x2) * (y1 - y2) - (x1 - x2) * (y0 - y2);
  };
  const float d1 = side(x, y, ax, ay, bx, by), d2 = side(x, y, bx, by, cx, cy), d3 = side(x, y, cx, cy, ax, ay);
  return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

}  // namespace

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

std::vector<uint32_t> MakeLanternStrip(int frame, int frames) {
  if (frame < 8 || !IsPowerOfTwo(frame) || !IsPowerOfTwo(frames) || frame * frames > 65535) return {};
  const int width = frame * frames;
  std::vector<uint32_t> out(size_t(width) * size_t(frame), 0);
  // The lantern lies along the frame's diagonal, its pointed finial on pixel (1, 1) (the hot
  // spot) and its body towards the bottom right: u runs from the tip along the diagonal, v
  // across it, both in units of a 32-pixel frame.
  const float s = frame / 32.0f, tip = 1.0f;
  const float root = std::sqrt(0.5f);
  const auto part = [=](float x, float y) {
    const float dx = (x - tip) / s, dy = (y - tip) / s;
    const float u = (dx + dy) * root, v = std::fabs(dx - dy) * root;
    if (u < 0) return 0;
    if (u < 7) return v <= u * 0.35f ? 3 : 0;          // the finial, widening from the tip
    if (u < 11) return v <= 2.5f + (u - 7) * 1.1f ? 3 : 0;  // the cap
    if (u < 31) return v <= 7 ? (v > 5.6f || std::fabs(v - 2.6f) < 0.6f ? 3 : 2) : 0;  // glass, frame bars
    if (u < 35) return v <= 7.5f ? 3 : 0;              // the base
    return 0;
  };
  const Shape lantern = [=](float x, float y) {
    const int kind = part(x, y);
    // A dark outline one sample wide around the whole drawing.
    if (kind && (!part(x - s, y) || !part(x + s, y) || !part(x, y - s) || !part(x, y + s))) return 1;
    return kind;
  };
  for (int k = 0; k < frames; ++k) {
    const uint32_t colours[4] = {0, kRim, kLanternColours[k % 4], kMetal};
    for (int y = 0; y < frame; ++y)
      for (int x = 0; x < frame; ++x)
        out[size_t(y) * size_t(width) + size_t(k * frame + x)] = Pixel(lantern, x, y, colours);
  }
  return out;
}

std::vector<uint32_t> MakeArrow(int side) {
  if (side < 8 || !IsPowerOfTwo(side)) return {};
  std::vector<uint32_t> out(size_t(side) * size_t(side), 0);
  const float s = side / 32.0f, line = std::max(1.0f, s);
  // The pointer: a head from the tip down the left edge and out to the right, and a stem.
  // The tip sits on pixel (1, 1), so that the outline has room on the left and top.
  const auto body = [=](float x, float y) {
    x -= 1;
    y -= 1;
    return InTriangle(x, y, 0, 0, 0, 22 * s, 16 * s, 16 * s) ||
           InTriangle(x, y, 5 * s, 15 * s, 9 * s, 14 * s, 13 * s, 26 * s) ||
           InTriangle(x, y, 5 * s, 15 * s, 13 * s, 26 * s, 9 * s, 27 * s);
  };
  const Shape arrow = [=](float x, float y) {
    if (!body(x, y)) return 0;
    const bool edge = !body(x - line, y) || !body(x + line, y) || !body(x, y - line) || !body(x, y + line);
    return edge ? 1 : 2;
  };
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) out[size_t(y) * size_t(side) + size_t(x)] = Pixel(arrow, x, y, {0, 0xFF000000u, 0xFFFFFFFFu, 0});
  return out;
}

int RunCursorGen(const std::vector<std::string>& args, std::string& out, std::string& err) {
  std::string dir;
  int size = 32, frames = 4;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--out" && hasValue) {
      dir = args[++i];
    } else if ((a == "--size" || a == "--frames") && hasValue) {
      char* end = nullptr;
      const long v = std::strtol(args[++i].c_str(), &end, 10);
      if (!end || *end || v <= 0 || v > 4096) {
        err += "zelcursor: bad value for " + a + "\n";
        return 1;
      }
      (a == "--size" ? size : frames) = int(v);
    } else {
      err += "usage: zelcursor --out DIR [--size N] [--frames N]\n";
      return 1;
    }
  }
  if (dir.empty()) {
    err += "usage: zelcursor --out DIR [--size N] [--frames N]\n";
    return 1;
  }
  if (!IsPowerOfTwo(size) || size < 8 || !IsPowerOfTwo(frames)) {
    err += "zelcursor: size (8 or more) and frames must be powers of two\n";
    return 1;
  }
  const std::vector<uint32_t> strip = MakeLanternStrip(size, frames);
  const std::vector<uint32_t> arrow = MakeArrow(size);
  std::string error;
  if (strip.empty() || !zelfontgen::CTgaWriter::WriteColour(dir + "/cursor_lantern.tga", size * frames, size, strip, error) ||
      !zelfontgen::CTgaWriter::WriteColour(dir + "/cursor_arrow.tga", size, size, arrow, error)) {
    err += "zelcursor: " + (error.empty() ? std::string("cannot draw the images") : error) + "\n";
    return 1;
  }
  out += "zelcursor: wrote cursor_lantern.tga and cursor_arrow.tga\n";
  return 0;
}

}  // namespace zelcursorgen
