// The list box without a pointer: its description (slider, styles, visible lines, image
// orientation), the selection under SetSelIndex, InsertLine, DeleteLine, AddLine and Clear,
// and where the images stand when the lines are drawn.
#include <gtest/gtest.h>

#include <string>

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/GUIListBox.h"
#include "gui/GUISlayder.h"
#include "render/RenderSystemFixture.h"
#include "scene/StaticObject3D.h"

namespace {

using zelgame::CGUIListBox;

// Lines 16 high every 20 units from z 200 down, within x 0 to 100: ten lines fit in the
// trigger's 206 units.
std::string ListBox(const std::string& property = "", const std::string& parts = "", const char* interval = "4") {
  return "<ListBox><BaseProperty><TriggerMouse><Rect left=\"0\" top=\"200\" right=\"120\" bottom=\"-6\"/>"
         "</TriggerMouse></BaseProperty><Property TextIntervalY=\"" + std::string(interval) + "\" ImageInterval=\"10\" " +
         property + "><Text><Default Color=\"4278190335\"><Rect left=\"0\" top=\"200\" right=\"100\" bottom=\"184\"/>"
         "</Default><Active Color=\"4294901760\"/></Text>" + parts + "</Property></ListBox>";
}
const char kSlider[] =
    "<Slayder><BaseProperty><TriggerMouse><Rect left=\"100\" top=\"200\" right=\"120\" bottom=\"0\"/></TriggerMouse>"
    "</BaseProperty><Property PointMax=\"1\" OrientationX=\"0\"><ButtonPlus/><ButtonMinus/></Property></Slayder>";

class GUIListBoxTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override { ASSERT_TRUE(InitRecording(320, 240)); }
  void LoadList(CGUIListBox& list, const std::string& xml) {
    m_doc.Clear();
    m_doc.Parse(xml.c_str());
    ASSERT_EQ(list.Load(m_doc.RootElement(), 0u), 0);
  }
  static void Fill(CGUIListBox& list, int count) {
    for (int i = 0; i < count; ++i) list.AddLine((L"Line " + std::to_wstring(i)).c_str(), -1);
  }
  zelxml::TiXmlDocument m_doc;
};

TEST_F(GUIListBoxTest, DescriptionGivesTheSliderTheStylesAndTheVisibleLines) {
  CGUIListBox list;
  LoadList(list, ListBox("SelectRenderTop=\"1\"", kSlider));
  EXPECT_EQ(list.GetVisibleLines(), 10);
  EXPECT_FLOAT_EQ(list.GetTextIntervalY(), 4.0f);
  EXPECT_FLOAT_EQ(list.GetImageInterval(), 10.0f);
  EXPECT_EQ(list.GetSelectRenderTop(), 1);
  ASSERT_NE(list.GetChild(L"Slayder"), nullptr);
  EXPECT_NE(list.GetChild(L"Slayder")->GetChild(L"BPlus"), nullptr);
  // Active was given its colour, Focus and Disable copy Default; all take Default's rectangle.
  EXPECT_EQ(list.GetColorText(zelgame::TXT_DEFAULT), 4278190335u);
  EXPECT_EQ(list.GetColorText(zelgame::TXT_ACTIVE), 4294901760u);
  EXPECT_EQ(list.GetColorText(zelgame::TXT_FOCUS), 4278190335u);
  EXPECT_EQ(list.GetColorText(zelgame::TXT_DOWN), 0u);
  EXPECT_FLOAT_EQ(list.GetTextRect(2, zelgame::TXT_ACTIVE, 0).right, 100.0f);
  EXPECT_FLOAT_EQ(list.GetTextRect(2, zelgame::TXT_DISABLE, 0).height, 16.0f);
  EXPECT_EQ(list.GetTextRect(2, zelgame::TXT_DOWN, 0).height, 0.0f);
  // Orientation names without regard to case; another value keeps the one before.
  const struct {
    const char* value;
    uint32_t orientation;
  } names[] = {{"right", 2}, {"Center", 1}, {"LEFT", 0}, {"up", 0}};
  for (const auto& n : names) {
    LoadList(list, ListBox(std::string("ImageOrientation=\"") + n.value + "\""));
    EXPECT_EQ(list.GetImageOrientation(), n.orientation) << n.value;
  }
  // A zero line pitch fits no line and a click's line is not computed from it.
  LoadList(list, ListBox("", "", "-16"));
  EXPECT_EQ(list.GetVisibleLines(), 0);
  EXPECT_LT(list.Load(L"no/such/list.xml", 0u), 0);
}

TEST_F(GUIListBoxTest, SelectionFollowsInsertsDeletesAndStaysInRange) {
  CGUIListBox list;
  LoadList(list, ListBox("", kSlider));
  Fill(list, 3);
  const struct {
    int index, selection;
  } sets[] = {{-5, -1}, {100, 2}, {1, 1}, {-1, -1}, {0, 0}};
  for (const auto& s : sets) {
    list.SetSelIndex(s.index, false);
    EXPECT_EQ(list.GetSelIndex(), s.selection) << s.index;
  }
  list.SetSelIndex(1, false);
  list.InsertLine(0, L"New", -1);
  EXPECT_EQ(list.GetSelIndex(), 2);
  EXPECT_STREQ(list.GetLineStr(2), L"Line 1");
  list.InsertLine(3, L"After", -1);
  EXPECT_EQ(list.GetSelIndex(), 2);
  list.InsertLine(-1, L"Never", -1);
  list.InsertLine(99, L"Last", -1);
  EXPECT_EQ(list.GetLineCount(), 6);
  EXPECT_STREQ(list.GetLineStr(3), L"After");
  EXPECT_STREQ(list.GetLineStr(5), L"Last");
  // Deleting the selected line keeps its index, now the next line; a line above moves it up.
  list.DeleteLine(2);
  EXPECT_EQ(list.GetSelIndex(), 2);
  EXPECT_STREQ(list.GetLineStr(2), L"After");
  list.DeleteLine(0);
  EXPECT_EQ(list.GetSelIndex(), 1);
  list.SetSelIndex(3, false);
  list.DeleteLine(3);
  EXPECT_EQ(list.GetSelIndex(), 2);
  list.DeleteLine(7);
  EXPECT_EQ(list.GetLineCount(), 3);
  EXPECT_STREQ(list.GetLineStr(7), L"");
  EXPECT_EQ(list.GetLineImage(-1), -1);

  // Images by index: one outside the images is stored as none.
  for (int i = 0; i < 3; ++i) {
    zelgame::SInfoImage image;
    EXPECT_EQ(list.AddImage(image), 1);
  }
  list.AddLine(L"Seven", 7);
  list.AddLine(L"Two", 2);
  EXPECT_EQ(list.GetLineImage(3), -1);
  EXPECT_EQ(list.GetLineImage(4), 2);
  EXPECT_EQ(list.FindIndexImage(L"nothing"), -1);

  // Scrolled and cleared: no lines, no selection, the slider back at 0.
  Fill(list, 20);
  list.SetSelIndex(20, true);
  EXPECT_EQ(list.GetTopLine(), 15);
  auto* slider = dynamic_cast<zelgame::CGUISlayder*>(list.GetChild(L"Slayder"));
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->GetPoint(), 15.0f / 15.0f);
  list.Clear();
  EXPECT_EQ(list.GetLineCount(), 0);
  EXPECT_EQ(list.GetSelIndex(), -1);
  EXPECT_EQ(list.GetTopLine(), 0);
  EXPECT_FLOAT_EQ(slider->GetPoint(), 0.0f);
}

TEST_F(GUIListBoxTest, ImagesStandBesideTheirLinesByOrientation) {
  const struct {
    const char* orientation;
    float x;
  } cases[] = {{"right", 100.0f}, {"center", 50.0f}, {"left", 0.0f}};
  for (const auto& c : cases) {
    CGUIListBox list;
    LoadList(list, ListBox(std::string("ImageOrientation=\"") + c.orientation + "\""));
    zelgame::SInfoImage image;
    auto* model = new zelgame::CStaticObject3D();
    image.Default = model;
    list.AddImage(image);
    Fill(list, 2);
    list.AddLine(L"With image", 0);
    list.SetFocus(1);
    EXPECT_EQ(list.Render(), 0);
    const zelmath::Vec3<float> at = model->GetPosition3D();
    EXPECT_FLOAT_EQ(at.x, c.x) << c.orientation;
    EXPECT_FLOAT_EQ(at.z, 200.0f - 2 * 20.0f - 8.0f) << c.orientation;
  }
}

}  // namespace
