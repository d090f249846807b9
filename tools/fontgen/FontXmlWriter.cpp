// Text output of CFontXmlWriter. Codes are written as raw UTF-8 through the engine's own
// encoder, so that the font manager's decoder reads back exactly the unit written.
#include "FontXmlWriter.h"

#include "FileOutput.h"

#include "platform/os/Utf8.h"

namespace zelfontgen {

namespace {

// Works byte by byte, which is sound for UTF-8: the bytes of a multi-byte character are all 0x80
// or above and cannot match one of the four marks.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The encoder takes zero-terminated text, hence the second element. Escaping comes after encoding,
// so code 0026 gives "&amp;" and the attribute stays well formed.
std::string CodeText(uint32_t code) {
  const wchar_t unit[2] = {static_cast<wchar_t>(code), 0};
  char bytes[8];
  zel::WideToUtf8(unit, bytes, sizeof(bytes));
  return Escaped(bytes);
}

// The leading space lets calls be joined directly after an element name or one another.
std::string Attr(const char* name, int value) {
  return std::string(" ") + name + "=\"" + std::to_string(value) + "\"";
}

// Right and bottom name the last pixel inside, hence the -1: left 10 with width 5 gives right 14.
std::string RectAttrs(int left, int top, int width, int height) {
  return Attr("left", left) + Attr("top", top) + Attr("right", left + width - 1) +
         Attr("bottom", top + height - 1);
}

}  // namespace

std::string CFontXmlWriter::Compose(const SFontAtlas& atlas) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml += "<!-- Made by zelfont at " + std::to_string(atlas.pixelSize) + " px; baseline " +
         std::to_string(atlas.baseline) + " px below each glyph's top. -->\n";
  xml += "<Font Name=\"" + Escaped(atlas.name) + "\"" + Attr("Width", atlas.width) +
         Attr("Height", atlas.height) + Attr("MaxH", atlas.lineHeight) + Attr("DTop", 0) +
         Attr("DBottom", 0) + Attr("IntervalX", atlas.intervalX) + Attr("IntervalY", atlas.intervalY);
  // Written only when set; a left-to-right font carries no such attribute.
  if (atlas.rightToLeft) xml += Attr("Ivrit", 1);
  xml += ">\n";
  const int r = atlas.effectRadius;
  for (const SAtlasGlyph& g : atlas.glyphs) {
    xml += "  <Symbol Char=\"" + CodeText(g.code) + "\"" + RectAttrs(g.left, g.top, g.width, g.height);
    if (r > 0) {
      // The rectangle grows by r on all four sides. With r = 2 a 10 by 12 cell gives left and top
      // -2, width 14 and height 16, so right 11 and bottom 13.
      xml += "><RectE" + RectAttrs(-r, -r, g.width + 2 * r, g.height + 2 * r) + "/></Symbol>\n";
    } else {
      xml += "/>\n";
    }
  }
  xml += "</Font>\n";
  return xml;
}

bool CFontXmlWriter::Write(const std::string& path, const SFontAtlas& atlas, std::string& error) {
  return WriteWholeFile(path, Compose(atlas), error);
}

}  // namespace zelfontgen
