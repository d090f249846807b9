// The scroll view in a real window: presses, drags and releases of the real pointer through the
// os layer's pump at 60 frames a second on the fake clock, over three pages 100 units apart.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ModelFileWriter.h"
#include "core/InputMouseWinPC.h"
#include "core/ScriptFunctions.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/GUIButton.h"
#include "gui/MouseCursor.h"
#include "platform/os/InputOs.h"
#include "render/RenderSystemWinPC.h"
#include "widgets/GUIScrollView.h"
#include "engine-window/RenderWindowFixture.h"

namespace {

int g_clicks = 0;
void OnChildClick(const zelgame::CBaseObject*) { ++g_clicks; }

constexpr double kFrame = 1.0 / 60.0;

// The view from (-150, 100) to (150, -100), its own pick area over it; pages of one child each,
// the children 60 wide at x 0, 100 and 200.
class ScrollViewWindowTest : public moru_test::CRenderWindowTest {
 protected:
  void SetUp() override {
    CRenderWindowTest::SetUp();
    if (HasFatalFailure()) return;
    zelmodelfile::SModelFile points;
    points.kind = zelmodelfile::MODEL_KIND_POINTS;
    zelmodelfile::SModel spline;
    spline.name = "Spline";
    spline.points = {{-150, 0, 100}, {150, 0, -100}, {450, 0, -100}};
    points.models = {spline};
    std::string error;
    ASSERT_TRUE(zelmodelfile::CModelFileWriter::Save(points, *m_data / "view.zelp", error)) << error;
    const std::string xml =
        "<ScrollView><BaseProperty><TriggerMouse><Rect left=\"-150\" top=\"100\" right=\"150\" bottom=\"-100\"/>"
        "</TriggerMouse></BaseProperty><Spline Name=\"PosSizeSpline\" FileName=\"view.zelp\" ModelName=\"Spline\"/>"
        "</ScrollView>";
    zelxml::TiXmlDocument doc;
    doc.Parse(xml.c_str());
    m_view = std::make_unique<zelgame::CGUIScrollView>();
    ASSERT_EQ(m_view->Load(doc.RootElement(), 0x10001u), 0);
    m_view->SetDistanceBetweenElements(100.0f);
    m_view->SetMaxChildOnPage(1);
    for (int i = 0; i < 3; ++i) m_view->AddChild(Child(float(i) * 100.0f, i));
    ASSERT_EQ(m_view->GetCountPages(), 3);
    g_clicks = 0;
    zelgame::CGlobalScriptSystemGetInstance()->AddCommand(L"child_click", &OnChildClick);
    MoveMouse(160, 120);
    Step();
  }
  void TearDown() override {
    m_view.reset();
    CRenderWindowTest::TearDown();
  }
  zelgame::CGUIButton* Child(float x, int i) {
    const std::string xml = "<Button Name=\"C" + std::to_string(i) +
                            "\"><BaseProperty><Event><EMouseUp NameFunc=\"child_click\"/></Event><TriggerMouse>"
                            "<Rect left=\"-30\" top=\"30\" right=\"30\" bottom=\"-30\"/></TriggerMouse></BaseProperty>"
                            "</Button>";
    zelxml::TiXmlDocument doc;
    doc.Parse(xml.c_str());
    auto* child = new zelgame::CGUIButton(m_view.get());
    EXPECT_EQ(child->Load(doc.RootElement(), L"", L"", L"", 0x10001u), 0);
    child->SetPosition3D(zelmath::Vec3<float>(x, 0, 0));
    return child;
  }
  // One frame: the pump, the pointer into the cursor, the view's update.
  void Step() {
    Frame(kFrame);
    m_cursor.UpdatePosition();
    m_view->Update(float(kFrame), &m_cursor);
  }
  void Steps(double seconds) {
    for (int i = 0; i < int(std::lround(seconds / kFrame)); ++i) Step();
  }
  // The pointer at the world point (x, z).
  void Point(float x, float z, bool press = false, bool release = false) {
    const int px = int(std::lround(x + 160)), py = int(std::lround(120 - z));
    MoveMouse(px, py);
    if (press) zelos::InjectMouseButton(0, true, px, py, 1);
    if (release) zelos::InjectMouseButton(0, false, px, py, 1);
    Step();
  }
  // A press at x, a move by dx in `steps` frames, `hold` seconds held still, and the release.
  void Drag(float x, float dx, int steps, double hold) {
    Point(x, 0, true);
    for (int i = 1; i <= steps; ++i) Point(x + dx * float(i) / float(steps), 0);
    Steps(hold);
    Point(x + dx, 0, false, true);
  }
  float FirstX() const { return m_view->GetChild(L"C0")->GetPosition3D().x; }

  std::unique_ptr<zelgame::CGUIScrollView> m_view;
  zelgame::CMouseCursor m_cursor;
};

TEST_F(ScrollViewWindowTest, DragsSnapBackOrTurnAPageAndStopExactlyOnIt) {
  // The first 5 units move nothing.
  Point(0, 0, true);
  Point(-5, 0);
  EXPECT_FLOAT_EQ(FirstX(), 0.0f);
  Point(-5, 0, false, true);
  Steps(0.5);
  EXPECT_FLOAT_EQ(FirstX(), 0.0f);

  // 30 to the left, released after a second: back on page 0 within 0.3 s.
  Drag(0, -30, 6, 1.0);
  EXPECT_EQ(m_view->GetTargetPage(), 0);
  Steps(0.3);
  EXPECT_FLOAT_EQ(FirstX(), 0.0f);
  EXPECT_TRUE(m_view->IsNotMoving());

  // 60 to the left held still: the next page, exactly.
  Drag(0, -60, 6, 1.0);
  EXPECT_EQ(m_view->GetTargetPage(), 1);
  Steps(0.3);
  EXPECT_FLOAT_EQ(FirstX(), -100.0f);
  EXPECT_EQ(m_view->GetCurrentPage(), 1);

  // A quick flick of 30: at least one more page.
  Drag(0, -30, 3, 0.0);
  Steps(1.0);
  EXPECT_EQ(m_view->GetCurrentPage(), 2);
  EXPECT_FLOAT_EQ(FirstX(), -200.0f);

  // Past the last page: it bounces back within 0.3 s.
  Drag(0, -60, 6, 1.0);
  EXPECT_EQ(m_view->GetTargetPage(), 2);
  Steps(0.3);
  EXPECT_FLOAT_EQ(FirstX(), -200.0f);

  // By code: the current page does nothing; past the last goes to the last.
  m_view->SetPage(0, false);
  EXPECT_FLOAT_EQ(FirstX(), 0.0f);
  m_view->SetPage(7, true);
  Steps(0.4);
  EXPECT_FLOAT_EQ(FirstX(), -200.0f);
}

TEST_F(ScrollViewWindowTest, WhileGlidingClicksMissTheChildrenButNotTheFrame) {
  // A click on a resting child reaches it.
  Point(0, 0, true);
  Point(0, 0, false, true);
  EXPECT_EQ(g_clicks, 1);
  // Set gliding, a click on the child reaches it no longer, yet the release stays on the mouse
  // for the rest of the frame.
  m_view->SetPage(2, true);
  Step();
  Point(FirstX(), 0, true);
  m_view->SetPage(0, true);
  Frame(kFrame);
  zelos::InjectMouseButton(0, false, 160, 120, 1);
  Frame(kFrame);
  m_cursor.UpdatePosition();
  m_view->Update(float(kFrame), &m_cursor);
  EXPECT_TRUE(zelcore::CGlobalMouseGetInstance()->IsButton(0, zelcore::BUTTON_STATE_RELEASED));
  EXPECT_EQ(g_clicks, 1);

  // A child added while gliding joins the row where the others stand, and arrives with them
  // where it was placed.
  m_view->SetPage(0, false);
  m_view->SetPage(2, true);
  Step();
  m_view->AddChild(Child(300.0f, 3));
  Steps(1.0);
  EXPECT_FLOAT_EQ(FirstX(), -200.0f);
  EXPECT_FLOAT_EQ(m_view->GetChild(L"C3")->GetPosition3D().x, 300.0f);

  // A fade over one second: alpha 0.75, 0.5, 0.25 at each quarter.
  m_view->HideChild(1, 1.0f, true);
  for (float expected : {0.75f, 0.5f, 0.25f}) {
    Steps(0.25);
    EXPECT_NEAR(m_view->GetChild(L"C1")->CGUIBaseObject::GetAlpha(), expected, 0.02f);
  }
  m_view->HideChild(2, 0.0f, true);
  EXPECT_FLOAT_EQ(m_view->GetChild(L"C2")->GetMaxAlpha(), 0.0f);

  // A pulse whose phases take no time ends at once on its end scale.
  m_view->ScaleUpDownChild(0, 1.0f, 2.0f, 1.5f, 0.0f, 0.0f);
  Step();
  Step();
  EXPECT_FLOAT_EQ(m_view->GetChild(L"C0")->GetScale().x, 1.5f);
  // Without a distance between pages a drag chooses no page and divides by nothing.
  m_view->SetDistanceBetweenElements(0.0f);
  m_view->SetPage(0, false);
  Drag(0, -60, 6, 0.2);
  Steps(0.5);
  EXPECT_EQ(m_view->GetCurrentPage(), 0);
}

}  // namespace
