// Drawing of the cursor images, with 4 x 4 samples a pixel for smooth edges.
#include "CursorImages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "TgaWriter.h"

namespace zelcursorgen {

const uint32_t kLanternColours[4] = {0xFFFF9A1Fu, 0xFF3FD05Au, 0xFF3F7BFFu, 0xFFE040E0u};

namespace {

const uint32_t kRim = 0xFF20140Au;

// 0: outside, 1: rim, 2: body, for a point of a shape.
typedef std::function<int(float x, float y)> Shape;

// The covered share of each kind over a pixel's samples, turned into one colour over
// transparency.
uint32_t Pixel(const Shape& shape, int px, int py, uint32_t body, uint32_t rim) {
  int counts[3] = {0, 0, 0};
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) ++counts[shape(px + (sx + 0.5f) / 4, py + (sy + 0.5f) / 4)];
  const int covered = counts[1] + counts[2];
  if (!covered) return 0;
  const uint32_t colour = counts[2] >= counts[1] ? body : rim;
  const uint32_t alpha = uint32_t(covered * 255 / 16);
  return (colour & 0x00FFFFFFu) | alpha << 24;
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
  const float c = frame / 2.0f, outer = frame * 0.45f, rim = std::max(1.5f, frame / 16.0f);
  const Shape disk = [=](float x, float y) {
    const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c));
    return d > outer ? 0 : d > outer - rim ? 1 : 2;
  };
  for (int k = 0; k < frames; ++k)
    for (int y = 0; y < frame; ++y)
      for (int x = 0; x < frame; ++x)
        out[size_t(y) * size_t(width) + size_t(k * frame + x)] = Pixel(disk, x, y, kLanternColours[k % 4], kRim);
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
    for (int x = 0; x < side; ++x) out[size_t(y) * size_t(side) + size_t(x)] = Pixel(arrow, x, y, 0xFFFFFFFFu, 0xFF000000u);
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
