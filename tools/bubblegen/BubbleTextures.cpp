// Drawing of the bubble textures: shapes tested on a 4 x 4 grid of samples a pixel, the outline
// being the samples of the shape that lie within its width of the shape's edge.
#include "BubbleTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "TgaWriter.h"

namespace zelbubblegen {

namespace {

typedef std::function<bool(float x, float y)> Shape;

struct SPoint {
  float x, y;
};

bool InTriangle(SPoint p, SPoint a, SPoint b, SPoint c) {
  const auto side = [](SPoint p0, SPoint p1, SPoint p2) {
    return (p0.x - p2.x) * (p1.y - p2.y) - (p1.x - p2.x) * (p0.y - p2.y);
  };
  const float d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
  const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
  const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

// The panel: a rounded rectangle inset from the texture's edges, so that tails have room.
Shape Panel(float size) {
  const float inset = size * 0.1f, radius = size * 0.14f;
  return [=](float x, float y) {
    const float lo = inset + radius, hi = size - inset - radius;
    const float dx = x < lo ? lo - x : (x > hi ? x - hi : 0);
    const float dy = y < lo ? lo - y : (y > hi ? y - hi : 0);
    if (x < inset || x > size - inset || y < inset || y > size - inset) return false;
    return dx * dx + dy * dy <= radius * radius;
  };
}

// A tail out of the border piece in direction (dx, dy): its base on the panel, its tip at the
// texture's edge (or corner).
Shape Tail(float size, int dx, int dy) {
  const float c = size / 2, reach = size / 2 - 0.5f, base = size * 0.15f, from = size * 0.3f;
  const SPoint tip{c + dx * reach, c + dy * reach};
  // Across the direction: a perpendicular of the (dx, dy) axis.
  const float len = std::sqrt(float(dx * dx + dy * dy));
  const float px = -dy / len, py = dx / len;
  const SPoint root{c + dx * from / len * (dx && dy ? 1.4f : 1.0f), c + dy * from / len * (dx && dy ? 1.4f : 1.0f)};
  const SPoint a{root.x + px * base, root.y + py * base}, b{root.x - px * base, root.y - py * base};
  return [=](float x, float y) { return InTriangle({x, y}, a, b, tip); };
}

std::vector<uint32_t> Paint(const SBubbleStyle& style, const Shape& shape) {
  const int n = style.size;
  const float width = std::max(1.5f, n / 32.0f);  // outline width in pixels
  std::vector<uint32_t> out(size_t(n) * size_t(n), 0);
  const float step = 0.25f;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      int inside = 0, edge = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          const float fx = x + (sx + 0.5f) * step, fy = y + (sy + 0.5f) * step;
          if (!shape(fx, fy)) continue;
          ++inside;
          for (int k = 0; k < 8; ++k) {
            const float a = float(k) * 0.785398f;
            if (!shape(fx + width * std::cos(a), fy + width * std::sin(a))) {
              ++edge;
              break;
            }
          }
        }
      }
      if (!inside) continue;
      // The outline's share of the covered samples picks the colour; coverage gives the alpha.
      const uint32_t colour = edge * 2 >= inside ? style.outline : style.fill;
      const uint32_t alpha = uint32_t((colour >> 24) * unsigned(inside) / 16u);
      out[size_t(y) * size_t(n) + size_t(x)] = (colour & 0x00FFFFFFu) | alpha << 24;
    }
  }
  return out;
}

}  // namespace

std::vector<uint32_t> MakeFrameTexture(const SBubbleStyle& style) {
  if (style.size < 16) return {};
  return Paint(style, Panel(float(style.size)));
}

std::vector<uint32_t> MakeTailTexture(const SBubbleStyle& style) {
  if (style.size < 16) return {};
  const float size = float(style.size);
  std::vector<Shape> parts{Panel(size)};
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx || dy) parts.push_back(Tail(size, dx, dy));
    }
  }
  return Paint(style, [parts](float x, float y) {
    return std::any_of(parts.begin(), parts.end(), [x, y](const Shape& s) { return s(x, y); });
  });
}

int RunBubbleGen(const std::vector<std::string>& args, std::string& out, std::string& err) {
  std::string dir, name = "mislya";
  SBubbleStyle style;
  for (size_t i = 0; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--out" && hasValue) {
      dir = args[++i];
    } else if (args[i] == "--name" && hasValue) {
      name = args[++i];
    } else if (args[i] == "--size" && hasValue) {
      style.size = std::atoi(args[++i].c_str());
    } else {
      err = "usage: zelbubble --out DIR [--size N] [--name BASE]\n";
      return 1;
    }
  }
  if (dir.empty() || style.size < 16 || style.size > 4096) {
    err = "zelbubble: an output folder and a size of 16 to 4096 are needed\n";
    return 1;
  }
  std::string error;
  const std::string frame = dir + "/" + name + "_ramka.tga", tail = dir + "/" + name + "_tail.tga";
  if (!zelfontgen::CTgaWriter::WriteColour(frame, style.size, style.size, MakeFrameTexture(style), error) ||
      !zelfontgen::CTgaWriter::WriteColour(tail, style.size, style.size, MakeTailTexture(style), error)) {
    err = "zelbubble: " + error + "\n";
    return 1;
  }
  out = frame + "\n" + tail + "\n";
  return 0;
}

}  // namespace zelbubblegen
