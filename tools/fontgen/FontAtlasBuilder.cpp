// Cells, packing and the outline pass of CFontAtlasBuilder.
#include "FontAtlasBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "GlyphRasterizer.h"

namespace zelfontgen {

namespace {

// Builds a font atlas in memory: renders each requested code into a cell of its own, places the
// cells in a texture, then copies their pixels there. Build drives the steps in a fixed order,
// since Pack needs the final cell sizes and both the copy and DrawOutline need the positions Pack
// sets. The cell images carry pixels and placement between the steps, and only their glyph records
// go into the atlas. The effect radius doubles as the margin Pack keeps around a cell, which gives
// DrawOutline room to write beyond it.
struct SCellImage {
  SAtlasGlyph glyph;
  std::vector<uint8_t> pixels;  // glyph.width x glyph.height
};

bool IsControl(uint32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

bool HasInk(const SGlyphImage& image) {
  return std::any_of(image.coverage.begin(), image.coverage.end(), [](uint8_t v) { return v != 0; });
}

// The cell of one glyph: the pen step widened to hold all ink, or for a mark that takes no
// step (the engine always steps) just its ink; at least one pixel.
SCellImage MakeCell(uint32_t code, const SGlyphImage& image, int lineHeight, int baseline,
                    bool& clipped) {
  const bool ink = HasInk(image);
  int x0 = 0;
  int x1 = image.advance;
  // With an advance of 10, left -2 and width 13, x0 is -2 and x1 is 11: the cell is 13 wide and
  // its pen origin lies in column 2. A glyph without ink keeps its plain advance.
  if (ink && image.advance > 0) {
    x0 = std::min(0, image.left);
    x1 = std::max(image.advance, image.left + image.width);
  } else if (ink) {
    x0 = image.left;
    x1 = image.left + image.width;
  }
  SCellImage cell;
  cell.glyph.code = code;
  cell.glyph.width = std::max(1, x1 - x0);
  cell.glyph.height = lineHeight;
  cell.glyph.faceAdvance = image.advance;
  cell.glyph.originX = -x0;
  cell.pixels.assign(static_cast<size_t>(cell.glyph.width) * lineHeight, 0);
  clipped = false;
  const int dx = image.left - x0;
  // The image's top counts rows up from the baseline: with baseline 12, a top of 9 starts the ink
  // at row 3, while a top of 14 gives -2 and the first two rows are cut.
  const int dy = baseline - image.top;
  for (int y = 0; y < image.rows; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint8_t v = image.coverage[static_cast<size_t>(y) * image.width + x];
      const int cy = y + dy;
      if (cy < 0 || cy >= lineHeight) {
        // Only lost ink counts as clipping; blank rows outside the line do not.
        clipped = clipped || v != 0;
        continue;
      }
      cell.pixels[static_cast<size_t>(cy) * cell.glyph.width + x + dx] = v;
    }
  }
  return cell;
}

// Rows of boxes (cell plus the effect margin on each side) in code order, `gap` apart and from
// the edges. False when they do not fit.
bool Pack(std::vector<SCellImage>& cells, int width, int height, int gap, int margin) {
  int x = gap;
  int y = gap;
  int rowHeight = 0;
  for (SCellImage& cell : cells) {
    const int boxW = cell.glyph.width + 2 * margin;
    const int boxH = cell.glyph.height + 2 * margin;
    // With width 16, gap 2 and boxes 5 wide, boxes start at 2 and 9 (9 + 5 + 2 just fits), and the
    // third opens a new row below the tallest box so far.
    if (x + boxW + gap > width) {
      x = gap;
      y += rowHeight + gap;
      rowHeight = 0;
    }
    // The width is tested again because a box too wide for an empty row would not fit after the
    // wrap either.
    if (x + boxW + gap > width || y + boxH + gap > height) return false;
    cell.glyph.left = x + margin;
    cell.glyph.top = y + margin;
    x += boxW + gap;
    rowHeight = std::max(rowHeight, boxH);
  }
  return true;
}

// The glyph's coverage spread by `radius` pixels with a one-pixel soft edge, written around
// its cell. It reads only the glyph's own cell, so neighbours never bleed in. Each pixel
// stamps a disc that fades with distance; a full pixel inside full ink stamps only itself,
// since its nearest full neighbour towards any point reaches that point at least as strongly.
void DrawOutline(const SCellImage& cell, int radius, int textureWidth, std::vector<uint8_t>& effect) {
  struct SStamp {
    int dx, dy;
    float weight;
  };
  std::vector<SStamp> disc;
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      // For radius 1 the centre weighs 1, the four direct neighbours 0.5 and the diagonals about
      // 0.09.
      const float reach = static_cast<float>(radius) + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy));
      if (reach > 0.0f) disc.push_back({dx, dy, std::min(reach, 1.0f)});
    }
  }
  const SAtlasGlyph& g = cell.glyph;
  const auto at = [&](int x, int y) -> int {
    return x < 0 || y < 0 || x >= g.width || y >= g.height ? 0 : cell.pixels[static_cast<size_t>(y) * g.width + x];
  };
  // There is no bounds check here: offsets never exceed the radius, which Build passes as the same
  // margin Pack reserved around the cell.
  const auto put = [&](int x, int y, float value) {
    uint8_t& target = effect[static_cast<size_t>(g.top + y) * textureWidth + g.left + x];
    // Taking the maximum keeps overlapping stamps from adding up and makes their order irrelevant.
    target = std::max(target, static_cast<uint8_t>(std::lround(value)));
  };
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      const int v = at(x, y);
      if (v == 0) continue;
      bool inside = v == 255;
      // n runs over the 3 x 3 block around the pixel. Positions outside the cell read as 0, so
      // full pixels on the cell's border still stamp the whole disc.
      for (int n = 0; inside && n < 9; ++n) inside = at(x + n % 3 - 1, y + n / 3 - 1) == 255;
      if (inside) {
        put(x, y, 255.0f);
        continue;
      }
      for (const SStamp& s : disc) put(x + s.dx, y + s.dy, static_cast<float>(v) * s.weight);
    }
  }
}

std::string DefaultName(const CGlyphRasterizer& face, int pixelSize) {
  std::string name = face.FamilyName();
  const std::string style = face.StyleName();
  // Family "DejaVu Sans", style "Bold" and size 16 give "DejaVuSans-Bold_16"; the plain styles add
  // nothing.
  if (!style.empty() && style != "Book" && style != "Regular") name += "-" + style;
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  if (name.empty()) name = "Font";
  return name + "_" + std::to_string(pixelSize);
}

}  // namespace

bool CFontAtlasBuilder::Build(const SFontGenOptions& options, SFontAtlas& out, std::string& error) {
  if (options.padding < 0 || options.padding > 64) {
    error = "padding " + std::to_string(options.padding) + " is outside 0 to 64";
    return false;
  }
  if (options.effectRadius < 0 || options.effectRadius > 16) {
    error = "effect radius " + std::to_string(options.effectRadius) + " is outside 0 to 16";
    return false;
  }
  const int maxSide = options.maxTextureSide;
  // The search for a texture size doubles from 16, so a power of two lets it reach this side
  // exactly.
  if (maxSide < 16 || maxSide > 16384 || (maxSide & (maxSide - 1)) != 0) {
    error = "largest texture side " + std::to_string(maxSide) + " is not a power of two from 16 to 16384";
    return false;
  }
  CGlyphRasterizer face;
  if (!face.Open(options.fontPath, options.pixelSize, error)) return false;

  // Clears whatever an earlier build left, as the lists below are only appended to.
  out = SFontAtlas();
  out.name = options.name.empty() ? DefaultName(face, options.pixelSize) : options.name;
  out.pixelSize = options.pixelSize;
  out.baseline = face.Ascent();
  out.lineHeight = face.Ascent() + face.Descent();
  out.intervalX = options.intervalX;
  out.intervalY = options.intervalY;
  out.rightToLeft = options.rightToLeft;
  out.effectRadius = options.effectRadius;
  if (out.lineHeight <= 0 || out.baseline < 0) {
    error = "the face gives no usable line height at this size";
    return false;
  }

  std::vector<SCellImage> cells;
  // Codes come ascending and once each, and the cells keep that order through packing, which gives
  // the atlas its sorted glyph list.
  for (uint32_t code : options.ranges.Codes()) {
    if (IsControl(code)) {
      out.skippedControls.push_back(code);
      continue;
    }
    const auto from = options.glyphFrom.find(code);
    // The substitute is looked up once, not followed further. The cell and the skipped, missing
    // and clipped lists all keep the requested code.
    const uint32_t source = from == options.glyphFrom.end() ? code : from->second;
    if (!face.HasGlyph(source)) {
      out.missing.push_back(code);
      continue;
    }
    SGlyphImage image;
    if (!face.Render(source, image, error)) {
      char where[32];
      std::snprintf(where, sizeof(where), "U+%04X: ", code);
      error = where + error;
      return false;
    }
    bool clipped = false;
    cells.push_back(MakeCell(code, image, out.lineHeight, out.baseline, clipped));
    if (clipped) out.clipped.push_back(code);
  }
  if (cells.empty()) {
    error = "the font has none of the requested codes";
    return false;
  }

  const int margin = options.effectRadius;
  bool packed = false;
  // Tries 16x16, 32x16, 32x32, 64x32 and so on, height doubling and width equal or twice that,
  // until one holds everything. Each try overwrites the positions of the one before. The size is
  // stored at once because the loop step still doubles the width after a success.
  for (int height = 16; height <= maxSide && !packed; height *= 2) {
    for (int width = height; width <= std::min(2 * height, maxSide) && !packed; width *= 2) {
      packed = Pack(cells, width, height, options.padding, margin);
      if (packed) {
        out.width = width;
        out.height = height;
      }
    }
  }
  if (!packed) {
    error = "the glyphs do not fit a " + std::to_string(maxSide) + "x" + std::to_string(maxSide) +
            " texture; choose a smaller size, fewer codes or a larger --max-texture";
    return false;
  }

  // Starting from zero leaves padding and margins empty, since only cell pixels are copied in.
  out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
  if (margin > 0) out.effect.assign(out.coverage.size(), 0);
  for (const SCellImage& cell : cells) {
    const SAtlasGlyph& g = cell.glyph;
    for (int y = 0; y < g.height; ++y) {
      std::copy_n(cell.pixels.begin() + static_cast<ptrdiff_t>(y) * g.width, g.width,
                  out.coverage.begin() + static_cast<ptrdiff_t>(g.top + y) * out.width + g.left);
    }
    if (margin > 0) DrawOutline(cell, margin, out.width, out.effect);
    // Copied after packing, so the record holds its final position.
    out.glyphs.push_back(g);
  }
  return true;
}

}  // namespace zelfontgen
