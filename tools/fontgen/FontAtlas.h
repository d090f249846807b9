// The result of turning a font into the engine's bitmap form: the glyph cells packed into one
// texture and the values the font description gives the font manager. A cell is what the
// engine draws for a glyph: as wide as the pen step it takes and as tall as the line, the
// line's top at its first row. Ink that an outline puts left of the pen or past its step
// widens the cell (the engine cannot draw outside it), so such a glyph steps a little further
// than the face says.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelfontgen {

struct SAtlasGlyph {
  uint32_t code = 0;
  // Cell position and size in texture pixels.
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  // The face's own pen step, and the pen origin's column inside the cell.
  int faceAdvance = 0;
  int originX = 0;
};

struct SFontAtlas {
  std::string name;
  int pixelSize = 0;
  int width = 0;   // texture size, powers of two
  int height = 0;
  int lineHeight = 0;  // MaxH: every cell's height
  int baseline = 0;    // rows from a cell's top to the baseline
  int intervalX = 0;
  int intervalY = 0;
  bool rightToLeft = false;
  // Effect boxes reach this many pixels beyond their cells on every side; 0: no effect texture.
  int effectRadius = 0;
  std::vector<SAtlasGlyph> glyphs;  // ascending codes, each once
  std::vector<uint8_t> coverage;    // width x height, rows top first
  std::vector<uint8_t> effect;      // the same layout, empty without an effect texture
  // Requested codes left out: control characters, codes the face lacks.
  std::vector<uint32_t> skippedControls;
  std::vector<uint32_t> missing;
  // Codes whose ink reached above or below the line and was cut there.
  std::vector<uint32_t> clipped;
};

}  // namespace zelfontgen
