// The font tests' fixture: the render system on the recording device with its log captured, a
// file system, a scratch folder for hand-written descriptions and textures, and a font made
// once per run by the font tool from DejaVu Sans (Latin, Cyrillic, Hebrew, U+25A1).
#pragma once

#include <memory>
#include <string>

#include "font/BaseFontManager.h"
#include "font/Font.h"
#include <vector>
#include "render/RenderSystemFixture.h"

namespace moru_test {

// The tool's font: BASE.xml and BASE.tga under the build tree; empty paths when it failed.
struct SToolFont {
  std::string xml;
  std::string tga;
  std::string name;
};
// The folder, unique to this process, where the tests make their fonts with the font tool.
std::string ToolFontDir();
const SToolFont& ToolFont();

class CFontTest : public CRenderSystemTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  zelcore::CBaseFontManager& Fonts() { return *m_render->GetFontManager(); }
  // Writes a 32-bit TGA of width x height (white, alpha ramp) into the scratch folder.
  std::wstring Tga(const std::string& name, int width, int height, uint8_t seed = 1);
  // Writes a description file; `body` goes inside the `Font` element with `attributes`.
  std::wstring Xml(const std::string& name, const std::string& attributes, const std::string& body);
  // Adds the tool's font under its own name for `language`.
  HRESULT AddToolFont(const wchar_t* language = L"en");

  std::unique_ptr<CScratchDir> m_files;
};

extern const char* const kHandGlyphs;

struct SQuad {
  float left, top, right, bottom, u0, v0;
};

// A hand-made font whose advances are easy to add by hand: 'a' 5 pixels, 'b' 7, space 3,
// brackets 3, the white square 6 (so every character the font lacks), Hebrew letters 5, every
// cell 10 high (MaxH 10), spacing 1 from the handle's default intervals. The handle's raster
// scale is off so that positions are the pixel sums.
class CHandFontTest : public CFontTest {
 protected:
  void SetUp() override {
    CFontTest::SetUp();
    if (HasFatalFailure()) return;
    const std::wstring tga = Tga("t.tga", 64, 64);
    const std::wstring xml = Xml("t.xml", "Name=\"T\" Width=\"64\" Height=\"64\" MaxH=\"10\"", kHandGlyphs);
    ASSERT_EQ(Fonts().AddResourceFont(tga.c_str(), xml.c_str(), L"en", 1.0f, 0x10000), S_OK) << Log();
    ASSERT_EQ(Fonts().CreateFontW(m_font, L"T", 1, 400, 1), S_OK) << Log();
    m_font.SetScaleRaster(0);
    m_ax = m_render->GetPixelAddX();
    m_ay = -m_render->GetPixelAddY();
  }
  void TearDown() override {
    m_font.Release(0);
    CFontTest::TearDown();
  }
  int Draw(const std::wstring& text, DWORD flags, DWORD colour = 0xFFFFFFFFu) {
    const zelmath::Rect2<float> box(10, 20, 110, 80);
    return Fonts().RenderTextPr(m_font, box, text.c_str(), 0, box, colour, 0, 0, flags, 0);
  }
  std::vector<SQuad> Quads() {
    std::vector<SQuad> out;
    const int n = m_font.GetGlyphCount();
    float* v = nullptr;
    if (n <= 0 || !m_font.GetVertexBuffer().Lock(0, unsigned(n) * 120u, reinterpret_cast<void**>(&v), 0)) return out;
    for (int i = 0; i < n; ++i) {
      const float* q = v + i * 30;
      // bottom-left, top-left, top-right, ...: five floats a vertex
      out.push_back({q[5], q[6], q[10], q[1], q[8], q[9]});
    }
    m_font.GetVertexBuffer().Unlock();
    return out;
  }
  zelcore::CFont m_font;
  float m_ax = 0, m_ay = 0;
};

}  // namespace moru_test
