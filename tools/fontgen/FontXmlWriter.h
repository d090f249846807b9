// Writes the font description the engine's font manager reads: a UTF-8 document with the root
// `Font` (name, texture size, line height, spacing) and one `Symbol` a glyph with its cell as
// inclusive left, top, right and bottom pixels, plus a `RectE` child, relative to the cell,
// when the font has an effect texture.
#pragma once

#include <string>

#include "FontAtlas.h"

namespace zelfontgen {

class CFontXmlWriter {
 public:
  static std::string Compose(const SFontAtlas& atlas);
  // False with a message when the file cannot be written.
  static bool Write(const std::string& path, const SFontAtlas& atlas, std::string& error);
};

}  // namespace zelfontgen
