// One TrueType (or other FreeType-readable) face at one pixel size, rendering single glyphs to
// 8-bit coverage with FreeType's normal hinting, so that stems land on whole pixels. Embedded
// bitmap strikes are ignored: every glyph comes from its outline.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace zelfontgen {

// A rendered glyph: `width` x `rows` coverage bytes (0 empty, 255 full), rows top first.
// `left` is the ink's offset right of the pen, `top` how far its first row lies above the
// baseline, `advance` the pen step in whole pixels.
struct SGlyphImage {
  int advance = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  std::vector<uint8_t> coverage;
};

class CGlyphRasterizer {
 public:
  CGlyphRasterizer() = default;
  ~CGlyphRasterizer();
  CGlyphRasterizer(const CGlyphRasterizer&) = delete;
  CGlyphRasterizer& operator=(const CGlyphRasterizer&) = delete;

  // Opens face 0 of `path` at `pixelSize` (the em height in pixels, 1 to 1000). False with a
  // message when the file is not a font FreeType reads or the face has no outlines.
  bool Open(const std::string& path, int pixelSize, std::string& error);

  bool HasGlyph(uint32_t code) const;
  // False with a message when the face is not open, lacks the code or FreeType fails.
  bool Render(uint32_t code, SGlyphImage& out, std::string& error) const;

  // Hinted line metrics of the open size, in whole pixels: ascent above and descent below the
  // baseline (both positive for ordinary fonts) and the face's own baseline-to-baseline step.
  int Ascent() const { return m_ascent; }
  int Descent() const { return m_descent; }
  int LineHeight() const { return m_lineHeight; }
  std::string FamilyName() const;
  std::string StyleName() const;

 private:
  void Close();

  FT_LibraryRec_* m_library = nullptr;
  FT_FaceRec_* m_face = nullptr;
  int m_ascent = 0;
  int m_descent = 0;
  int m_lineHeight = 0;
};

}  // namespace zelfontgen
