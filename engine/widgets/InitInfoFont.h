// zelgame::SInitInfoFont: the font description every text-bearing control reads from XML
// (which resource font to create, its render settings, scales, spacing and per-language
// adjustments). Plain record of fixed-size fields; the readers are in InitInfoReaders.h.
#pragma once

#include <cstdint>

namespace zelgame {

// One per-language adjustment of a font description.
struct SInitInfoFontLanguage {
  SInitInfoFontLanguage();

  wchar_t Name[50];
  float Scale;
  int32_t IntervalX;
  int32_t IntervalY;
};

struct SInitInfoFont {
  static constexpr int kMaxLanguages = 20;
  // Longest texts the fixed fields take (the rest of a longer value is cut off).
  static constexpr int kNameChars = 99;
  static constexpr int kLanguageNameChars = 49;

  SInitInfoFont();
  // Puts every field back to the constructor's values.
  void Reset();

  wchar_t Name[100];
  wchar_t RenderName[100];
  wchar_t RenderNameShadow[100];
  wchar_t RenderNameEffect[100];
  float ScaleX;
  float ScaleY;
  int32_t IntervalX;
  int32_t IntervalY;
  // Width, height, bold and resource are kept for other users; font creation ignores them.
  int32_t Width;
  int32_t Height;
  int32_t Bold;
  uint32_t MaxChar;
  int32_t Dynamic;
  int32_t Resource;
  int32_t EnableRTLWriting;
  int32_t ScaleRaster;
  SInitInfoFontLanguage Languages[kMaxLanguages];
  int32_t CountLanguage;
};

}  // namespace zelgame
