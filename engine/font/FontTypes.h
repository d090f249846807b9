// The records of the bitmap fonts: one glyph of a font texture, one glyph texture with its line
// metrics, one resource font with its glyph table and languages, a layout line, a handle's
// per-language adjustments and its draw ranges. Sizes are pixels of the font texture as the
// description file gives them; texture coordinates are fractions of that texture's size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/Texture.h"

namespace zelcore {

struct SGlyphInfo {
  float u = 0.0f, v = 0.0f;
  float offsetX = 0.0f, offsetY = 0.0f;
  float du = 0.0f, dv = 0.0f;
  float advanceW = 0.0f, advanceH = 0.0f;
  float quadW = 0.0f, quadH = 0.0f;
  float effectU = 0.0f, effectV = 0.0f;
  float effectOffsetX = 0.0f, effectOffsetY = 0.0f;
  float effectDU = 0.0f, effectDV = 0.0f;
  float effectAdvanceW = 0.0f, effectAdvanceH = 0.0f;
  float effectQuadW = 0.0f, effectQuadH = 0.0f;
  int16_t noEffect = 0;
  wchar_t code = 0;  // one UTF-16 unit; the sort key
  int16_t languageSlot = 0;
  int16_t textureSet = 0;
};

struct SFontTextureSet {
  int32_t MaxH = 0;
  float DTop = 0.0f, DBottom = 0.0f;
  float IntervalX = 0.0f, IntervalY = 0.0f;
  float scale = 1.0f;
  int32_t rightToLeft = 0;
  CTexture texture;
  CTexture effectTexture;
  // Written before every measuring or drawing request from the handle in use.
  float tempScaleX = 1.0f, tempScaleY = 1.0f;
  float tempIntervalX = 1.0f, tempIntervalY = 1.0f;
};

constexpr int kFontLanguageSlots = 20;

struct SFontInfo {
  std::wstring name;
  std::vector<SGlyphInfo> glyphs;  // stable-sorted by code; equal codes may repeat
  uint32_t glyphsVersion = 0;      // moves on whenever the glyph table changes
  std::vector<SFontTextureSet> textureSets;
  int32_t useCount = 0;
  float maxHeight = 0.0f;
  std::wstring languages[kFontLanguageSlots];  // empty: a free slot
};

constexpr int kTextLineChars = 400;
constexpr int kTextLineUsed = 350;
constexpr int kTextLines = 100;

struct STextLine {
  wchar_t codes[kTextLineChars] = {};
  float startX = 0.0f;
  float height = 0.0f;
  float gap = 0.0f;
};

struct SFontLanguageParams {
  std::wstring language;
  float scale = 1.0f;
  int32_t intervalX = 0;
  int32_t intervalY = 0;
};

// One record of the line breaker's word list: kind 0 a word with its trailing separators (or a
// katakana segment, or the text before a line break), 1 a line break, 2 the text's last word
// when no separator follows it.
struct STextWord {
  std::wstring text;
  int32_t length = 0;
  int32_t kind = 0;
};

// The quads of one texture set in a handle's vertex buffer.
struct STextureSetRange {
  int32_t triangles = 0;
  int32_t firstVertex = 0;
};

}  // namespace zelcore
