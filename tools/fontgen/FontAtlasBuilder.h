// Renders the requested codes of a face, gives each a cell, packs the cells row by row into the
// smallest power-of-two texture that holds them with the padding asked for, and optionally
// draws an outline version of every glyph for the effect texture.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "CodeRanges.h"
#include "FontAtlas.h"

namespace zelfontgen {

struct SFontGenOptions {
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  int pixelSize = 0;
  CCodeRanges ranges = CCodeRanges::Default();
  std::string name;          // empty: family and style without blanks, "_", the size
  int padding = 2;           // empty pixels between packed boxes and at the texture edges
  int effectRadius = 0;      // 0: no effect texture; else the outline's width, 1 to 16
  int intervalX = 0;
  int intervalY = 0;
  bool rightToLeft = false;
  int maxTextureSide = 4096;
  // Codes drawn with another code's outline (code -> the code whose glyph it shows), so that a
  // sign the texts write as one character can look like another.
  std::map<uint32_t, uint32_t> glyphFrom;
};

class CFontAtlasBuilder {
 public:
  // False with a message for bad options, an unreadable font, no glyph at all, or cells that
  // do not fit a texture of the largest side allowed; `out` is then unspecified.
  static bool Build(const SFontGenOptions& options, SFontAtlas& out, std::string& error);
};

}  // namespace zelfontgen
