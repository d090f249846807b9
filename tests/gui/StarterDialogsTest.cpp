// The starter pack's message box, combo box and form hint as the build made them: loaded from the
// built pack on the OpenGL device without an error line and drawn (pictures in the test output
// folder): the message box with a title, a wrapped text, two buttons and its check box at
// interface scales 1 and 1.5, and at half opacity; the combo box open on its entries; the hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/GUIButton.h"
#include "gui/GUIComboBox.h"
#include "gui/GUIDefaults.h"
#include "gui/GUIFormHint.h"
#include "gui/GUISlayder.h"
#include "scene/StaticObject3D.h"
#include "gui/GUIMessageBox.h"
#include "render/RenderSystemFixture.h"
#include "render/Texture.h"
#include "support/TestSupport.h"

namespace {

class StarterDialogsTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    CaptureLog();
    ASSERT_TRUE(moru_test::UseStarterPack());
  }
  void TearDown() override {
    if (m_render) {
      m_render->Set2DOrthoInfo(640, 480);
      zelgame::CalculateInterfaceKoef();
    }
    CRenderSystemTest::TearDown();
  }
  bool Start(float kw) {
    m_render->Set2DOrthoInfo(640 / kw, 480 / kw);
    m_render->Set2DSizeInfo(640 / kw, 480 / kw);
    m_render->SetSizeGraphicsInfo(640, 480);
    zelgame::CalculateInterfaceKoef();
    if (m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true) != 0) return false;
    return m_render->AddResourceFont(L"Data/Fonts/sans16.tga", L"Data/Fonts/sans16.xml", L"en", 1.0f, 0x10001) == S_OK;
  }
  template <class Draw>
  std::vector<uint8_t> DrawPicture(const std::string& name, Draw draw) {
    LookDownOrthographic(m_render->GetOrthoFovX(), m_render->GetOrthoFovY(), 0xFF000000u);
    m_render->SetColorClear(0xFF000000u);
    m_render->Clear();
    EXPECT_EQ(m_render->BeginRender(), 1);
    draw();
    std::vector<uint8_t> pixels = ReadBack();
    EXPECT_EQ(m_render->EndRender(), 1);
    SavePicture(name, pixels);
    return pixels;
  }
  uint32_t At(const std::vector<uint8_t>& pixels, float x, float z) {
    const zelmath::Vec3<float> p = m_render->Convert3DTo2D(zelmath::Vec3<float>(x, 0, z), 0);
    return Pixel(pixels, int(p.x), int(p.y)) & 0xFFFFFFu;
  }
};

TEST_F(StarterDialogsTest, TheMessageBoxFramesItsTextWithoutSeamsAtBothScales) {
  MORU_REQUIRE_GL(640, 480);
  for (float kw : {1.0f, 1.5f}) {
    ASSERT_TRUE(Start(kw)) << Log();
    zelgame::CGUIMessageBox box;
    ASSERT_EQ(box.Load(L"Data/Interface/MessageBox.xml", 0x10001u), 0) << Log();
    ASSERT_EQ(box.GetButtons().size(), 3u);
    ASSERT_NE(box.GetCheckBox(), nullptr);
    box.SetTitle(0, L"Leave the island?", 0, L"", 0);
    box.SetText(0, L"The lanterns you lit stay lit. The cards come back.", 1, L"", 200);
    box.SetButtonProperty(L"Ok", L"Cancel", L"");
    box.SetCheckProperty(1, L"Do not ask again");
    dynamic_cast<zelgame::CGUIButton*>(box.GetChild(L"Ok"))->SetText(L"OK");
    dynamic_cast<zelgame::CGUIButton*>(box.GetChild(L"Cancel"))->SetText(L"Cancel");
    ASSERT_EQ(box.VisibleBox(1, 4), 1);
    EXPECT_NE(box.GetShownText().find(L'\n'), std::wstring::npos);
    // A language change wraps the text again and lays the open box out again.
    const std::wstring wrapped = box.GetShownText();
    const uint64_t layouts = zelcore::CFont::GetLayoutCount();
    box.ReLoadTexts();
    EXPECT_GT(zelcore::CFont::GetLayoutCount(), layouts);
    EXPECT_EQ(box.GetShownText(), wrapped);
    EXPECT_EQ(box.GetVisibleBox(), 1);
    const std::string name = kw > 1 ? "starter_message_box_15" : "starter_message_box";
    const std::vector<uint8_t> pixels = DrawPicture(name, [&] { EXPECT_EQ(box.Render(), 0); });
    EXPECT_EQ(LogCount("ERROR"), 0) << Log();

    const zelmath::Rect2<float> f = box.GetFrameRect();
    // Along the top edge's gold band and through the middle of the frame no texel of another
    // colour: the nine parts meet without a gap or a seam.
    const uint32_t gold = 0xD0A850u, fill = 0x24365Au;
    int seams = 0;
    for (float x = f.left - 12; x <= f.right + 12; x += 1.0f) {
      seams += At(pixels, x, f.top + 14) != gold;
      seams += At(pixels, x, (f.top + f.bottom) / 2 + 1) == 0u;
    }
    for (float z = f.bottom - 12; z <= f.top + 12; z += 1.0f) seams += At(pixels, f.left - 14, z) != gold;
    EXPECT_EQ(seams, 0) << name;
    // Inside the centre part alone (the parts overlap by 2 units at their joins above scale 1).
    EXPECT_EQ(At(pixels, f.left + 6, f.bottom + 6), fill) << name;

    // The title's pixels centred on the frame (within 3 pixels).
    const zelmath::Rect2<float> t = box.GetTitleRect();
    const zelmath::Vec3<float> a = m_render->Convert3DTo2D(zelmath::Vec3<float>(f.left, 0, t.top), 0);
    const zelmath::Vec3<float> b = m_render->Convert3DTo2D(zelmath::Vec3<float>(f.right, 0, t.bottom), 0);
    int lo = 10000, hi = -1;
    for (int y = int(a.y); y < int(b.y); ++y)
      for (int x = int(a.x); x < int(b.x); ++x) {
        const uint32_t p = Pixel(pixels, x, y) & 0xFFFFFFu;
        if (((p >> 16) & 0xFF) > 0xA0 && (p & 0xFF) < 0x90) {  // the title's warm yellow
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
      }
    ASSERT_GE(hi, lo) << name;
    const float centre = m_render->Convert3DTo2D(zelmath::Vec3<float>((f.left + f.right) / 2, 0, 0), 0).x;
    EXPECT_NEAR((lo + hi) / 2.0f, centre, 3.0f) << name;

    // Half opacity halves the frame and the texts' alpha byte.
    box.SetAlpha(0.5f);
    const std::vector<uint8_t> half = DrawPicture(name + "_half", [&] { box.Render(); });
    const uint32_t p = At(half, f.left + 6, f.bottom + 6);
    EXPECT_NEAR(double((p >> 16) & 0xFF), 0x24 / 2.0, 2.0) << name;
    EXPECT_NEAR(double(p & 0xFF), 0x5A / 2.0, 2.0) << name;
  }
}

TEST_F(StarterDialogsTest, TheComboBoxOpensOnItsEntriesAndTheHintFramesARectangle) {
  MORU_REQUIRE_GL(640, 480);
  ASSERT_TRUE(Start(1.0f)) << Log();
  zelgame::CGUIComboBox combo;
  ASSERT_EQ(combo.Load(L"Data/Interface/ComboBox.xml", 0x10001u), 0) << Log();
  ASSERT_EQ(combo.GetCellCount(), 6);
  std::vector<zelcore::CTexture> textures(7);
  for (int i = 0; i < 7; ++i) {
    const std::wstring file = L"Interface/combo_entry_" + std::to_wstring(i) + L".tga";
    ASSERT_EQ(m_render->LoadTexture(file.c_str(), textures[size_t(i)], 0x10001u, zelcore::D3D_USAGE_DEFAULT), S_OK);
    combo.AddRow(i * 10, &textures[size_t(i)]);
  }
  combo.SetPosition3D(zelmath::Vec3<float>(0, 0, 120));
  combo.ExpandList(true);
  EXPECT_EQ(combo.GetSlider()->GetEnable(), 1);
  const std::vector<uint8_t> pixels = DrawPicture("starter_combo_box_open", [&] { EXPECT_EQ(combo.Render(), 0); });
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
  // The first cell shows the first entry's red disc, the sixth the sixth's violet.
  EXPECT_EQ(At(pixels, -90, 120 - 70), 0xE04040u);
  EXPECT_EQ(At(pixels, 70, 120 - 150), 0x8050E0u);

  zelgame::CGUIFormHint hint;
  ASSERT_EQ(hint.Load(L"Data/Interface/FormHint.xml", 0x10001u), 0) << Log();
  hint.SetRect(zelmath::Rect2<float>(0, 0, 200, 80));
  hint.SetPosition3D(zelmath::Vec3<float>(-100, 0, 40));
  hint.Visible(true);
  const std::vector<uint8_t> framed = DrawPicture("starter_form_hint", [&] { EXPECT_EQ(hint.Render(), 0); });
  EXPECT_EQ(At(framed, 0, 0), 0x24365Au);
  // The side borders just outside the hint's rectangle, the top one above it.
  EXPECT_EQ(At(framed, -100 - 14, 0), 0xD0A850u);
  EXPECT_EQ(At(framed, 100 + 14, 0), 0xD0A850u);
  EXPECT_EQ(At(framed, 0, 40 + 14), 0xD0A850u);
  EXPECT_EQ(At(framed, -100 - 14, 40 + 14), 0xD0A850u);
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

}  // namespace
