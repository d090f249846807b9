// Text drawn through the render system on the OpenGL device: quads at the advances of the
// tool's font description, glyph ink read back inside them, the shadow pass one pixel right and
// down in the effect colour, and a picture of several lines for the eye
// (build/test-out/text_sample.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "font/BaseFontManager.h"
#include "font/Font.h"
#include "font/FontFixture.h"
#include "render/RenderSystemFixture.h"
#include "support/RenderSettingsFixture.h"

using moru_test::Wide;
using zelcore::CFont;
using Rect = zelmath::Rect2<float>;

namespace {

// The inclusive cell width + 1 of a code in the tool's description: its advance.
int AdvanceOf(const std::string& xml, wchar_t code) {
  // Searches the symbols in file order and returns the first match, or -1 when the file does not
  // load or has no such symbol. Both edges belong to the cell, hence the + 1: left 10 and right 17
  // make 8 pixels.
  zelxml::TiXmlDocument doc;
  if (!doc.LoadFile(xml.c_str())) return -1;
  const zelxml::TiXmlElement* font = doc.FirstChildElementUpper("Font");
  // Without a Font element the loop starts at null and is skipped, which ends in -1.
  for (const zelxml::TiXmlElement* s = font ? font->FirstChildElementUpper("Symbol") : nullptr; s;
       s = s->NextSiblingElementUpper("Symbol")) {
    const wchar_t* c = s->AttributeUpper(L"Char");
    if (!c || c[0] != code) continue;
    int left = 0, right = 0;
    s->AttributeUpper(L"left", &left);
    s->AttributeUpper(L"right", &right);
    return right - left + 1;
  }
  return -1;
}

// Modulate multiplies the glyph texture by the lit colour, and blending lets the texture's alpha
// shape the letter. With depth off, what is drawn later covers what was drawn before, so the
// passes rely on their order.
const char* kTextSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<Render>
  <Material Name="RS_TEXT_LIT">
    <Depth><Enable>FALSE</Enable><Write>FALSE</Write></Depth>
    <Rasterezier><Cull>NONE</Cull><Lighting>TRUE</Lighting><RSSmooth>TRUE</RSSmooth></Rasterezier>
    <Blend><Enable>TRUE</Enable></Blend>
    <Stage Num="0">
      <AddressU>Clamp</AddressU><AddressV>Clamp</AddressV>
      <ColorOp>Modulate</ColorOp><AlphaOp>Modulate</AlphaOp>
    </Stage>
  </Material>
</Render>
)";

// Only green is tested, so white text counts while the pure red shadow (green 0) and the black
// background do not. Faint edge pixels at 128 or less are left out.
bool Ink(uint32_t bgrx) { return ((bgrx >> 8) & 0xFF) > 128; }          // green: white text
// The low green limit keeps white glyph pixels out, although their red is high too.
bool Red(uint32_t bgrx) { return ((bgrx >> 16) & 0xFF) > 128 && ((bgrx >> 8) & 0xFF) < 64; }

}  // namespace

class TextDrawingTest : public moru_test::CRenderSystemTest {
 protected:
  // The base SetUp is not called. Each test runs MORU_REQUIRE_GL and then Prepare before it draws;
  // here only the log, the scratch folder and the file system are made ready.
  void SetUp() override {
    CaptureLog();
    m_data = std::make_unique<moru_test::CScratchDir>(
        std::string("text_draw_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The global file system outlives a single test, so it is destroyed before the roots are set
    // for this test's own folder.
    zelfile::GlobalFileSystemDestroy();
    zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
    ASSERT_NE(fs, nullptr);
    fs->SetRootAppPath(Wide(m_data->Path()).c_str());
    fs->SetRootDataPath(L"Data");
  }
  void TearDown() override {
    // The font goes first, while the render system it was created by still exists. The file system
    // is destroyed before the scratch folder that its root points into.
    m_font.Release(0);
    CRenderSystemTest::TearDown();
    zelfile::GlobalFileSystemDestroy();
    m_data.reset();
  }
  // After MORU_REQUIRE_GL: the 2D space as the pixels, the text settings, the tool's font.
  void Prepare() {
    // With the 2D space equal to the window, one text unit is one pixel, so expected positions can
    // be written in pixels. The factors are calculated from this size, so the call order matters.
    m_render->Set2DOrthoInfo(float(m_width), float(m_height));
    m_render->CalculateInterfaceKoef();
    ASSERT_FALSE(moru_test::WriteRenderSettingsFixture(*m_data / "Data/XML").empty());
    ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0) << Log();
    const moru_test::SToolFont& tool = moru_test::ToolFont();
    ASSERT_FALSE(tool.xml.empty());
    ASSERT_EQ(m_render->AddResourceFont(Wide(tool.tga).c_str(), Wide(tool.xml).c_str(), L"en", 1.0f, 0x10000), S_OK)
        << Log();
    ASSERT_EQ(m_render->CreateFontW(m_font, Wide(tool.name).c_str(), 1, 512, 1), S_OK) << Log();
    // Lit, so that the colour materials of the passes give the text its colour.
    ASSERT_TRUE(moru_test::WriteFile(*m_data / "Data/XML/text.xml", kTextSettings));
    ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/text.xml", false), 0) << Log();
    // The settings can be looked up by name only after their file is loaded; a negative number
    // means that the name is not known.
    const int rs = m_render->GetRenderSettingsID(L"RS_TEXT_LIT");
    ASSERT_GE(rs, 0);
    m_font.SetRenderSettingsID(rs);
    m_font.SetShadowRenderSettingsID(rs);
    m_font.SetEffectRenderSettingsID(rs);
    m_font.SetScaleRaster(0);  // the tool's pixels as they are, whatever the design size
    // SetColor also fills the ambient channel, so full white ambient light shows the material's
    // colour unchanged and no lamp is needed.
    m_render->SetGlobalAmbient(zelcore::SRGBColor(1, 1, 1, 1));
  }
  // Draws one text on opaque black and returns the picture. The pixels are read before EndRender
  // closes the frame. The red effect colour is passed in both cases, and only effectType decides
  // whether it shows.
  std::vector<uint8_t> Frame(const std::wstring& text, DWORD effectType) {
    m_render->SetColorClear(0xFF000000u);
    EXPECT_EQ(m_render->Clear(), 1);
    EXPECT_EQ(m_render->BeginRender(), 1);
    EXPECT_EQ(m_render->RenderText(m_font, 0, 0, 20.0f, 30.0f, text.c_str(), 0xFFFFFFFFu, effectType, 0xFFFF0000u), 0)
        << Log();
    std::vector<uint8_t> pixels = ReadBack();
    EXPECT_EQ(m_render->EndRender(), 1);
    return pixels;
  }

  std::unique_ptr<moru_test::CScratchDir> m_data;
  CFont m_font;
};

TEST_F(TextDrawingTest, GlyphsAreWrittenAtTheirAdvancesAndTheirInkAppearsThere) {
  MORU_REQUIRE_GL(160, 80);
  Prepare();
  const std::string& xml = moru_test::ToolFont().xml;
  const std::vector<uint8_t> pixels = Frame(L"HIL", 0);
  ASSERT_EQ(m_font.GetGlyphCount(), 3);
  // From the box's left edge (20 - 1): each glyph steps by its advance plus the spacing of 1.
  const float ax = m_render->GetPixelAddX();
  // With advances of 9 for H and 4 for I, for example, the left edges would be 19, then 19 + 9 + 1
  // = 29, then 29 + 4 + 1 = 34.
  const float expected[3] = {19.0f, 19.0f + AdvanceOf(xml, L'H') + 1,
                             19.0f + AdvanceOf(xml, L'H') + 1 + AdvanceOf(xml, L'I') + 1};
  float* v = nullptr;
  // A glyph takes 120 bytes: six vertices of five floats, so 30 floats. Float 5 is the x of its
  // top-left vertex and float 10 that of its top-right one.
  ASSERT_TRUE(m_font.GetVertexBuffer().Lock(0, 3 * 120, reinterpret_cast<void**>(&v), 0));
  std::vector<float> lefts, rights;
  for (int i = 0; i < 3; ++i) {
    lefts.push_back(v[i * 30 + 5]);
    rights.push_back(v[i * 30 + 10]);
  }
  m_font.GetVertexBuffer().Unlock();
  // The vertices carry the device's pixel offset on top of the layout position, so it is added to
  // the expected value.
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(lefts[size_t(i)], expected[i] + ax) << i;
  // Ink inside each quad's columns, none left of the text or far right of it.
  for (int i = 0; i < 3; ++i) {
    int ink = 0;
    for (int x = int(lefts[size_t(i)]); x < int(rights[size_t(i)]); ++x)
      for (int y = 29; y < 29 + int(m_font.GetMaxHeight()); ++y) ink += Ink(Pixel(pixels, x, y));
    EXPECT_GT(ink, 4) << "glyph " << i;
  }
  // The search stops two columns short of the text's left edge at 19 and starts two past the last
  // quad, so smoothed edges are not counted as stray.
  int stray = 0;
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < 17; ++x) stray += Ink(Pixel(pixels, x, y));
    for (int x = int(rights[2]) + 2; x < m_width; ++x) stray += Ink(Pixel(pixels, x, y));
  }
  EXPECT_EQ(stray, 0);
  if (HasFailure()) SavePicture("text_advances", pixels);
}

TEST_F(TextDrawingTest, TheShadowPassDrawsEachGlyphOnePixelRightAndDownInTheEffectColour) {
  MORU_REQUIRE_GL(160, 80);
  Prepare();
  const std::vector<uint8_t> plain = Frame(L"HIL", 0);
  // Text, place and colours are the same in both frames and only the effect type differs, so the
  // handle is reset to lay the text out afresh.
  m_font.ReInit();
  const std::vector<uint8_t> shadowed = Frame(L"HIL", 1);
  int red = 0, unexplained = 0;
  // Both loops start at 1 because each red pixel is compared with its neighbour up and to the
  // left: red at (25, 40) needs plain ink at (24, 39).
  for (int y = 1; y < m_height; ++y) {
    for (int x = 1; x < m_width; ++x) {
      if (!Red(Pixel(shadowed, x, y))) continue;
      ++red;
      unexplained += !Ink(Pixel(plain, x - 1, y - 1));
    }
  }
  EXPECT_GT(red, 10) << "the shadow shows where the glyph does not cover it";
  EXPECT_EQ(unexplained, 0) << "every shadow pixel lies one pixel right and down of the glyph's ink";
  SavePicture("text_shadow", shadowed);
}

TEST_F(TextDrawingTest, APictureOfAParagraphAShadowedLineAndAHebrewLine) {
  MORU_REQUIRE_GL(420, 200);
  Prepare();
  // The background's green is 0x40, or 64, well below the ink limit, so only text adds to the lit
  // count at the end.
  m_render->SetColorClear(0xFF203040u);
  ASSERT_EQ(m_render->Clear(), 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  // The paragraph is wrapped into its box by the line breaker, then drawn centred in it.
  const Rect box(10, 10, 300, 95);
  const std::wstring wrapped = m_font.InsertPerenos(
      0, 0,
      L"Lanterns drift over the quiet harbour, where cards are laid in patient rows. "
      L"\u0422\u0438\u0445\u0430\u044F \u0433\u0430\u0432\u0430\u043D\u044C \u2014 "
      L"\u0444\u043E\u043D\u0430\u0440\u0438 \u0433\u043E\u0440\u044F\u0442.",
      box.width, 1, nullptr, 0, 0.0f, 1.0f);
  // Two breaks mean at least three lines, so the paragraph really was wrapped. The width check
  // below then covers the widest line.
  EXPECT_GE(std::count(wrapped.begin(), wrapped.end(), L'\n'), 2) << moru_test::Narrow(wrapped);
  float w = 0, h = 0;
  m_font.GetTextLength(0, 0, wrapped.c_str(), w, h);
  EXPECT_LE(w, box.width);
  EXPECT_EQ(m_render->RenderText(m_font, 0, 0, box, wrapped.c_str(), 1, 0xFFFFFFFFu, 1), 0) << Log();
  // A handle holds the quads of one text, so each further line gets a copy and the paragraph's
  // quads stay as they were.
  CFont shadowed(m_font);
  EXPECT_EQ(m_render->RenderText(shadowed, 0, 0, 12.0f, 110.0f, L"A shadowed line: 12 + 30 = 42", 0xFFFFE070u, 1,
                                 0xFF000000u),
            0)
      << Log();
  CFont hebrew(m_font);
  // Switched on for this copy only. The line mixes Hebrew with brackets and a Latin word, which is
  // where the writing order is easiest to get wrong.
  hebrew.SetEnableRTLWriting(1);
  EXPECT_EQ(m_render->RenderText(hebrew, 0, 0, Rect(10, 150, 410, 190),
                                 L"\u05E9\u05DC\u05D5\u05DD (\u05E2\u05D5\u05DC\u05DD) ok \u05E1\u05D5\u05E3", 1,
                                 0xFFA0FFA0u, 2),
            0)
      << Log();
  const std::vector<uint8_t> pixels = ReadBack();
  EXPECT_EQ(m_render->EndRender(), 1);
  SavePicture("text_sample", pixels);
  // The three text colours all have a green of 224 or more, so every line can add to this count.
  // The limit is only a rough sign that text was drawn; the saved picture shows the rest.
  int lit = 0;
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) lit += Ink(Pixel(pixels, x, y));
  EXPECT_GT(lit, 500);
}

TEST_F(TextDrawingTest, OneSymbolDrawsOnlyItsQuadAndRefusesAnIndexWithoutOne) {
  MORU_REQUIRE_GL(160, 80);
  Prepare();
  m_render->SetColorClear(0xFF000000u);
  ASSERT_EQ(m_render->Clear(), 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  // The index counts from 0, so 2 is the L. The whole string is still laid out, which puts the L
  // where it would stand in the full text.
  EXPECT_EQ(m_render->RenderSymbol(2, m_font, 0, 0, 20.0f, 30.0f, L"HILAB", 0xFFFFFFFFu, 0, 0), 0) << Log();
  float* v = nullptr;
  // All five quads are in the buffer though one was drawn. The third starts at float 2 * 30 = 60,
  // so its left edge is float 65 and its right edge float 70.
  ASSERT_TRUE(m_font.GetVertexBuffer().Lock(0, 5 * 120, reinterpret_cast<void**>(&v), 0));
  const float left = v[2 * 30 + 5], right = v[2 * 30 + 10];
  m_font.GetVertexBuffer().Unlock();
  const std::vector<uint8_t> pixels = ReadBack();
  int inside = 0, outside = 0;
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) {
      const bool ink = Ink(Pixel(pixels, x, y));
      if (x >= int(left) - 1 && x <= int(right) + 1) inside += ink;
      else outside += ink;
    }
  EXPECT_GT(inside, 4) << "the third glyph";
  EXPECT_EQ(outside, 0) << "no other glyph";
  if (HasFailure()) SavePicture("text_symbol", pixels);
  // Five characters: index 5 is outside the text. "a\n\nb" has four characters but two
  // quads: index 2 has no quad to draw.
  EXPECT_EQ(m_render->RenderSymbol(5, m_font, 0, 0, 20.0f, 30.0f, L"HILAB", 0xFFFFFFFFu, 0, 0), E_FAIL);
  EXPECT_EQ(m_render->RenderSymbol(2, m_font, 0, 0, 20.0f, 30.0f, L"a\n\nb", 0xFFFFFFFFu, 0, 0), E_FAIL);
  // Two quads have the indexes 0 and 1, so 1 is the last that can be drawn. The refusals before it
  // leave the frame usable.
  EXPECT_EQ(m_render->RenderSymbol(1, m_font, 0, 0, 20.0f, 30.0f, L"a\n\nb", 0xFFFFFFFFu, 0, 0), 0);
  EXPECT_EQ(m_render->EndRender(), 1);
}
