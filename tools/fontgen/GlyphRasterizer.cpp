// FreeType behind CGlyphRasterizer. FreeType's handles are pointers to its records, which the
// header only forward-declares.
#include "GlyphRasterizer.h"

#include <cstddef>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace zelfontgen {

namespace {

// Whole pixels from 26.6 fixed point, rounding up (hinted metrics are whole already).
int CeilPixels(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

// Returns a copy, as the buffer ends with the call; snprintf cuts longer text to fit it.
std::string FreeTypeError(const char* what, FT_Error code) {
  char text[160];
  std::snprintf(text, sizeof(text), "%s (FreeType error %d)", what, static_cast<int>(code));
  return text;
}

}  // namespace

CGlyphRasterizer::~CGlyphRasterizer() { Close(); }

// The face goes first because FT_Done_FreeType also destroys the library's remaining faces, and
// releasing one afterwards would touch freed memory. Clearing the pointers makes a second call
// harmless, which Open and the destructor rely on.
void CGlyphRasterizer::Close() {
  if (m_face) FT_Done_Face(m_face);
  if (m_library) FT_Done_FreeType(m_library);
  m_face = nullptr;
  m_library = nullptr;
  m_ascent = m_descent = m_lineHeight = 0;
}

// Closes the previous font first, so one object can be reused. Each failure leaves it closed, even
// a bad size: the old font is not kept.
bool CGlyphRasterizer::Open(const std::string& path, int pixelSize, std::string& error) {
  Close();
  if (pixelSize < 1 || pixelSize > 1000) {
    error = "pixel size " + std::to_string(pixelSize) + " is outside 1 to 1000";
    return false;
  }
  FT_Error code = FT_Init_FreeType(&m_library);
  if (code) {
    m_library = nullptr;
    error = FreeTypeError("cannot start FreeType", code);
    return false;
  }
  code = FT_New_Face(m_library, path.c_str(), 0, &m_face);
  if (code) {
    // Keeps Close from releasing a face that was never made; the library is still released.
    m_face = nullptr;
    error = FreeTypeError(("cannot open font \"" + path + "\"").c_str(), code);
    Close();
    return false;
  }
  // Render refuses embedded bitmaps, so a face without outlines would have nothing to draw.
  if (!FT_IS_SCALABLE(m_face)) {
    error = "font \"" + path + "\" has no outlines";
    Close();
    return false;
  }
  // Width 0 tells FreeType to use the height for both.
  code = FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(pixelSize));
  if (code) {
    error = FreeTypeError("cannot set the pixel size", code);
    Close();
    return false;
  }
  const FT_Size_Metrics& m = m_face->size->metrics;
  m_ascent = CeilPixels(m.ascender);
  // FreeType's descender is normally negative, below the baseline, so it is negated before
  // rounding: -288 (4.5 pixels) becomes 288, and (288 + 63) >> 6 is 5.
  m_descent = CeilPixels(-m.descender);
  m_lineHeight = CeilPixels(m.height);
  return true;
}

// Index 0 is FreeType's answer for a character the face does not map.
bool CGlyphRasterizer::HasGlyph(uint32_t code) const {
  return m_face && FT_Get_Char_Index(m_face, code) != 0;
}

// `out` is first written after the last check, so a failure leaves it as it was.
bool CGlyphRasterizer::Render(uint32_t code, SGlyphImage& out, std::string& error) const {
  if (!m_face) {
    error = "no font is open";
    return false;
  }
  const FT_UInt index = FT_Get_Char_Index(m_face, code);
  if (index == 0) {
    error = "the font has no glyph for the code";
    return false;
  }
  const FT_Error status = FT_Load_Glyph(m_face, index, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP);
  if (status) {
    error = FreeTypeError("cannot render the glyph", status);
    return false;
  }
  // The slot belongs to the face and the next load overwrites it, which is why the pixels are
  // copied out.
  const FT_GlyphSlot slot = m_face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  // A blank glyph such as a space has an empty bitmap, so its mode does not matter and it passes
  // with its advance.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO &&
      bitmap.rows > 0 && bitmap.width > 0) {
    error = "FreeType gave a bitmap mode this tool does not read";
    return false;
  }
  // Rounds to the nearest pixel, unlike the line metrics: 672 (10.5 pixels) plus 32, shifted by 6,
  // gives 11.
  out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  out.width = static_cast<int>(bitmap.width);
  out.rows = static_cast<int>(bitmap.rows);
  out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.rows), 0);
  // A negative pitch means the rows are stored bottom first; walking by the pitch from the
  // top row's address reads both orders.
  const int pitch = bitmap.pitch;
  const unsigned char* top = bitmap.buffer;
  // With pitch -4 and 3 rows the top row starts at byte 8, and rows 1 and 2 follow at 4 and 0.
  if (top && pitch < 0) top += static_cast<ptrdiff_t>(-pitch) * (out.rows - 1);
  for (int y = 0; top && y < out.rows; ++y) {
    const unsigned char* row = top + static_cast<ptrdiff_t>(pitch) * y;
    for (int x = 0; x < out.width; ++x) {
      uint8_t value = 0;
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        // One bit a pixel, leftmost in the highest bit: x = 10 reads byte 1 with mask 0x20.
        value = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      } else {
        // Stretches the bitmap's own gray scale to 0 to 255; with 256 levels the byte is
        // unchanged.
        const int grays = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
        value = static_cast<uint8_t>(row[x] * 255 / grays);
      }
      out.coverage[static_cast<size_t>(y) * out.width + x] = value;
    }
  }
  return true;
}

// FreeType may leave the name null, and a std::string must not be built from null.
std::string CGlyphRasterizer::FamilyName() const {
  return m_face && m_face->family_name ? m_face->family_name : "";
}

std::string CGlyphRasterizer::StyleName() const {
  return m_face && m_face->style_name ? m_face->style_name : "";
}

}  // namespace zelfontgen
