// Font handle tests: the settings that force a rebuild and those that do not, colours and
// their materials, per-language adjustments, and what an unbound handle answers.
#include <gtest/gtest.h>

#include "font/Font.h"
#include "font/FontFixture.h"

using zelcore::CFont;

TEST(FontHandleTest, AnUnboundHandleAnswersZeroEverywhere) {
  CFont font;
  EXPECT_TRUE(font.Empty());
  // All three outputs start at 5, so a zero afterwards shows that the call wrote it, not that the
  // variable was left alone.
  float w = 5, h = 5, depth = 5;
  EXPECT_EQ(font.GetCharLength(0, 0, L'a', w, h), 0);
  EXPECT_EQ(w, 0.0f);
  EXPECT_EQ(h, 0.0f);
  EXPECT_EQ(font.GetTextDepth(L"abc", depth), 0);
  EXPECT_EQ(depth, 0.0f);
  EXPECT_EQ(font.IsChar(L'a'), 0);
  EXPECT_EQ(font.GetDeltaDepthSymbol(), 0.0f);
  // Loading, unloading and releasing are allowed without a font and leave the handle empty, so
  // callers need no Empty() check first.
  font.Load(1);
  font.UnLoad(1);
  font.Release(0);
  EXPECT_TRUE(font.Empty());
}

TEST(FontHandleTest, ColoursFillBothMaterialChannelsAsFractionsOfTheirBytes) {
  CFont font;
  // The bytes run alpha, red, green, blue: 0x80 is 128, so alpha becomes 128 / 255, about 0.502,
  // and red 0xFF becomes 1.
  font.SetColor(0x80FF0000u);
  const zelcore::SColorMaterial& m = font.GetColorMaterial();
  EXPECT_FLOAT_EQ(m.Diffuse.r, 1.0f);
  EXPECT_FLOAT_EQ(m.Diffuse.g, 0.0f);
  EXPECT_FLOAT_EQ(m.Diffuse.b, 0.0f);
  EXPECT_FLOAT_EQ(m.Diffuse.a, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(m.Ambient.a, 128.0f / 255.0f);
  EXPECT_EQ(font.GetColor(), 0x80FF0000u);
  // The effect colour has its own material: 0x40 gives green 64 / 255 and 0xC0 gives blue 192 /
  // 255.
  font.SetEffectColor(0xFF0040C0u);
  EXPECT_FLOAT_EQ(font.GetEffectColorMaterial().Diffuse.g, 64.0f / 255.0f);
  EXPECT_FLOAT_EQ(font.GetEffectColorMaterial().Ambient.b, 192.0f / 255.0f);
  EXPECT_FLOAT_EQ(font.GetColorMaterial().Diffuse.r, 1.0f) << "the main colour stays";
}

TEST(FontHandleTest, LanguageAdjustmentsAreKeptPerExactLanguageName) {
  CFont font;
  // Zero and negative scales both read back as 0.01, so the stored scale stays positive.
  font.SetScaleLanguage(L"en", 0.0f);
  EXPECT_FLOAT_EQ(font.GetScaleLanguage(L"en"), 0.01f);
  font.SetScaleLanguage(L"en", -3.0f);
  EXPECT_FLOAT_EQ(font.GetScaleLanguage(L"en"), 0.01f);
  // Setting only the intervals still leaves this language with the neutral scale of 1.
  font.SetIntervalXLanguage(L"de", 3);
  font.SetIntervalYLanguage(L"de", -2);
  EXPECT_FLOAT_EQ(font.GetScaleLanguage(L"de"), 1.0f);
  EXPECT_EQ(font.GetIntervalXLanguage(L"de"), 3);
  EXPECT_EQ(font.GetIntervalYLanguage(L"de"), -2);
  EXPECT_EQ(font.GetIntervalXLanguage(L"DE"), 0) << "names match case-sensitively";
  EXPECT_FLOAT_EQ(font.GetScaleLanguage(L"fr"), 1.0f);
  // Deleting one language puts it back to the defaults and leaves the others as they were, so "en"
  // keeps its 0.01.
  font.DelLanguageParameters(L"de");
  EXPECT_EQ(font.GetIntervalXLanguage(L"de"), 0);
  EXPECT_FLOAT_EQ(font.GetScaleLanguage(L"en"), 0.01f);
}

class FontHandleBoundTest : public moru_test::CFontTest {};

TEST_F(FontHandleBoundTest, HandlesOfOneFontCompareEqualWhateverTheirSettings) {
  ASSERT_EQ(AddToolFont(), S_OK) << Log();
  const std::wstring name = moru_test::Wide(moru_test::ToolFont().name);
  CFont a, b, empty;
  ASSERT_EQ(Fonts().CreateFontW(a, name.c_str(), 0, 4, 0), S_OK);
  ASSERT_EQ(Fonts().CreateFontW(b, name.c_str(), 0, 4, 0), S_OK);
  b.SetScaleX(3.0f);
  b.SetIntervalX(9);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a != b);
  EXPECT_TRUE(a != empty);
  EXPECT_FLOAT_EQ(a.GetDeltaDepthSymbol(), 0.001f);
  // Assigning an empty handle unbinds; assigning a bound one binds again.
  a = empty;
  EXPECT_TRUE(a.Empty());
  a = b;
  EXPECT_TRUE(a == b);
  EXPECT_FLOAT_EQ(a.GetScaleX(), 3.0f);
  EXPECT_EQ(a.GetIntervalX(), 9);
  // The two handles share one font node, and the empty one counts for nothing. Unbinding and
  // binding the first again must balance, or the count would drift from 2.
  EXPECT_EQ(Fonts().GetFontNode(b.GetFontID())->useCount, 2);
}
