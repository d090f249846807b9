// The font description's defaults.
#include "widgets/InitInfoFont.h"

#include "core/PathRules.h"

namespace zelgame {

namespace {
const wchar_t* const kDefaultRenderSettings = L"RS_FONTRENDER";
}

SInitInfoFontLanguage::SInitInfoFontLanguage() : Name{}, Scale(1.0f), IntervalX(0), IntervalY(0) {}

SInitInfoFont::SInitInfoFont() { Reset(); }

// Name stays empty, and InitFontFromInfo refuses an empty name, so a fresh record creates no font
// until a reader fills it.
void SInitInfoFont::Reset() {
  Name[0] = 0;
  zel::CopyWideString(RenderName, 100, kDefaultRenderSettings);
  zel::CopyWideString(RenderNameShadow, 100, kDefaultRenderSettings);
  zel::CopyWideString(RenderNameEffect, 100, kDefaultRenderSettings);
  ScaleX = 1.0f;
  ScaleY = 1.0f;
  IntervalX = 0;
  IntervalY = 0;
  Width = 0;
  Height = 0;
  Bold = 1;
  MaxChar = 100;
  Dynamic = 0;
  Resource = 0;
  EnableRTLWriting = 0;
  ScaleRaster = 1;
  // All slots are rewritten, not just the first CountLanguage, so no adjustment from an earlier
  // reading remains.
  for (SInitInfoFontLanguage& language : Languages) language = SInitInfoFontLanguage();
  CountLanguage = 0;
}

}  // namespace zelgame
