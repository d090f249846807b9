// The starter pack's message box and combo box in a real window with the real pointer, on the
// fake clock: the result word of a released button and of the check box, the press the box
// takes for itself; the combo box opened, scrolled, chosen from and hovered, with its commands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/InputMouseWinPC.h"
#include "core/ScriptFunctions.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/GUIButton.h"
#include "gui/GUICheckBox.h"
#include "gui/GUIComboBox.h"
#include "gui/GUIMessageBox.h"
#include "gui/GUISlayder.h"
#include "platform/os/InputOs.h"
#include "render/RenderSystemWinPC.h"
#include "render/Texture.h"
#include "support/TestSupport.h"
#include "engine-window/RenderWindowFixture.h"

namespace {

int g_selects = 0;
const zelgame::CBaseObject* g_selectSender = nullptr;
void OnSelect(const zelgame::CBaseObject* sender) {
  ++g_selects;
  g_selectSender = sender;
}
int g_hints = 0;
zelgame::SComboBoxEntry g_hinted;
void OnHint(const zelgame::CBaseObject* sender) {
  ++g_hints;
  g_hinted = *reinterpret_cast<const zelgame::SComboBoxEntry*>(sender);
}

class DialogsWindowTest : public moru_test::CRenderWindowTest {
 protected:
  void SetUp() override {
    CRenderWindowTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(moru_test::UseStarterPack());
    ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0);
    ASSERT_EQ(m_render->AddResourceFont(L"Data/Fonts/sans16.tga", L"Data/Fonts/sans16.xml", L"en", 1.0f, 0x10001),
              S_OK);
  }
  template <class Update>
  void Step(Update update, double seconds = 0.1) {
    Frame(seconds);
    update(float(seconds));
  }
  // A press and release at the world point (x, z), each its own frame.
  template <class Update>
  void Click(float x, float z, Update update) {
    const zelmath::Vec3<float> p = m_render->Convert3DTo2D(zelmath::Vec3<float>(x, 0, z), 0);
    const int px = int(p.x), py = int(p.y);
    MoveMouse(px, py);
    Step(update);
    zelos::InjectMouseButton(0, true, px, py, 1);
    Step(update);
    zelos::InjectMouseButton(0, false, px, py, 1);
    Step(update);
  }
  template <class Update>
  void Hover(float x, float z, Update update) {
    const zelmath::Vec3<float> p = m_render->Convert3DTo2D(zelmath::Vec3<float>(x, 0, z), 0);
    MoveMouse(int(p.x), int(p.y));
    Step(update);
  }
};

TEST_F(DialogsWindowTest, AReleasedButtonClosesTheBoxWithItsBitAndTheCheckBoxLeavesBoth) {
  zelgame::CGUIMessageBox box;
  ASSERT_EQ(box.Load(L"Data/Interface/MessageBox.xml", 0x10001u), 0);
  box.SetTitle(0, L"Leave?", 0, L"", 0);
  box.SetButtonProperty(L"Ok", L"Cancel", L"");
  ASSERT_EQ(box.VisibleBox(1, 4), 1);
  uint32_t result = 0;
  auto update = [&](float dt) { result = box.UpdateBox(dt, nullptr); };
  auto centre = [&](const wchar_t* name) { return box.GetChild(name)->GetPosition3D(); };
  Step(update);
  EXPECT_EQ(result, 1u);

  // "Ok" is the first button: 0x2, then 0x80 as the box closes; the press is the box's.
  const zelmath::Vec3<float> ok = centre(L"Ok");
  Click(ok.x, ok.z, [&](float dt) {
    result = box.UpdateBox(dt, nullptr);
    if (result & zelgame::MSGBOX_CLOSED) {
      zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
      EXPECT_FALSE(mouse->IsButton(0, zelcore::BUTTON_STATE_RELEASED));
    }
  });
  EXPECT_EQ(box.GetResult(), 0x83u);
  EXPECT_EQ(box.GetVisibleBox(), 0);
  EXPECT_EQ(box.UpdateBox(0.1f, nullptr), 0u);

  // Opened again with the check box: ticked, then unticked, then "Cancel".
  box.SetCheckProperty(1, L"Do not ask again");
  ASSERT_EQ(box.VisibleBox(1, 4), 1);
  zelgame::CGUICheckBox* check = box.GetCheckBox();
  const zelmath::Vec3<float> at = check->GetPosition3D();
  Click(at.x, at.z, update);
  EXPECT_EQ(check->GetCheck(), 1);
  EXPECT_EQ(box.GetCheck(), 1);
  Click(at.x, at.z, update);
  EXPECT_EQ(check->GetCheck(), 0);
  EXPECT_EQ(box.SetCheck(1), 1);
  EXPECT_EQ(check->GetCheck(), 1);
  box.SetCheck(0);
  const zelmath::Vec3<float> cancel = centre(L"Cancel");
  Click(cancel.x, cancel.z, update);
  EXPECT_EQ(box.GetResult(), 0x1u | 0x4u | 0x20u | 0x40u | 0x80u);
  EXPECT_EQ(box.SetCheck(1), 0);  // closed
}

TEST_F(DialogsWindowTest, TheComboBoxOpensScrollsChoosesAndHints) {
  zelgame::CGUIComboBox combo;
  ASSERT_EQ(combo.Load(L"Data/Interface/ComboBox.xml", 0x10001u), 0);
  std::vector<zelcore::CTexture> textures(7);
  for (int i = 0; i < 7; ++i) {
    const std::wstring file = L"Interface/combo_entry_" + std::to_wstring(i) + L".tga";
    ASSERT_EQ(m_render->LoadTexture(file.c_str(), textures[size_t(i)], 0x10001u, zelcore::D3D_USAGE_DEFAULT), S_OK);
  }
  for (int i = 0; i < 6; ++i) combo.AddRow(i * 10, &textures[size_t(i)]);
  combo.SetPosition3D(zelmath::Vec3<float>(0, 0, 100));
  g_selects = g_hints = 0;
  zelgame::CGlobalScriptSystemGetInstance()->AddCommand(L"ComboSelect", &OnSelect);
  zelgame::CGlobalScriptSystemGetInstance()->AddCommand(L"ComboHint", &OnHint);
  auto update = [&](float dt) { combo.Update(dt, nullptr); };

  // Six entries fill the six cells: no scrolling.
  Click(100, 100, update);
  ASSERT_TRUE(combo.IsExpanded());
  EXPECT_EQ(combo.GetSlider()->GetEnable(), 0);
  EXPECT_EQ(combo.GetFirstShown(), 0);
  // The collapse button closes it.
  Click(100, 100, update);
  EXPECT_FALSE(combo.IsExpanded());
  EXPECT_EQ(combo.GetCellCheck(0)->GetVisible(), 0);

  // A seventh entry (shown at the next refresh) enables the slider with a step of 60; at 60 the
  // second row comes first: entries 3 to 6 in the first four cells, the last two hidden.
  combo.AddRow(60, &textures[6]);
  Click(100, 100, update);
  EXPECT_EQ(combo.GetSlider()->GetEnable(), 1);
  EXPECT_FLOAT_EQ(combo.GetSliderStep(), 60.0f);
  combo.GetSlider()->SetPoint(60.0f);
  Step(update);
  EXPECT_EQ(combo.GetFirstShown(), 3);
  for (int cell = 0; cell < 6; ++cell) EXPECT_EQ(combo.GetCellCheck(cell)->GetVisible(), cell < 4 ? 1 : 0) << cell;

  // Hovering a cell hints its entry; hovering an empty one hints nothing.
  Hover(-10, 100 - 70, update);
  EXPECT_GE(g_hints, 1);
  EXPECT_EQ(g_hinted.value, 40);
  EXPECT_EQ(g_hinted.texture, &textures[4]);
  const int hints = g_hints;
  Hover(-10, 100 - 150, update);
  EXPECT_EQ(g_hints, hints);

  // A click on the second cell chooses entry 4: the list closes, the icon shows its picture,
  // the command runs once with the combo box as the sender.
  Click(-10, 100 - 70, update);
  EXPECT_FALSE(combo.IsExpanded());
  EXPECT_EQ(combo.GetSelectedElement(), 40);
  EXPECT_EQ(combo.GetSelectedTexture(), &textures[4]);
  EXPECT_EQ(g_selects, 1);
  EXPECT_EQ(g_selectSender, &combo);

  // By value: the first entry of a value added twice; a cell outside the entries: E_FAIL, 0.
  combo.AddRow(20, &textures[6]);
  combo.SetSelectedElement(20);
  EXPECT_EQ(combo.GetSelectedTexture(), &textures[2]);
  EXPECT_EQ(combo.SelectElementAt(99), E_FAIL);
  EXPECT_EQ(combo.GetSelectedElement(), 0);
  EXPECT_EQ(combo.GetSelectedTexture(), nullptr);
}

TEST_F(DialogsWindowTest, AComboBoxWithoutColumnsReadsOne) {
  const std::string xml =
      "<ComboBox><BaseProperty/><Property CountRows=\"2\" CountColumns=\"0\">"
      "<Element/><Element/></Property></ComboBox>";
  zelxml::TiXmlDocument doc;
  doc.Parse(xml.c_str());
  zelgame::CGUIComboBox combo;
  ASSERT_EQ(combo.Load(doc.RootElement(), 0x10001u), 0);
  EXPECT_EQ(combo.GetCellCount(), 2);
  for (int i = 0; i < 5; ++i) combo.AddRow(i, nullptr);
  combo.ExpandList(true);  // 5 entries in 2 one-cell rows: the rows scroll by one entry
  EXPECT_EQ(combo.GetFirstShown(), 0);
}

}  // namespace
