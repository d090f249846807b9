// The tool tip from the starter pack's form (a 400 by 60 frame) on the recording render system:
// where it stands beside the cursor in two view sizes, its opening, and what closes it.
#include <gtest/gtest.h>

#include <string>

#include "core/BaseInputMouse.h"
#include "core/InputMouseWinPC.h"
#include "gui/GUILabel.h"
#include "gui/MouseCursor.h"
#include "interface/WindowStack.h"
#include "game-windows/PackWindowFixture.h"
#include "windows/ToolTipsWindow.h"

namespace {

using Interface::CToolTipsWindow;
typedef zelmath::Vec3<float> Vec3;

class CScriptedCursor : public zelgame::CMouseCursor {
 public:
  Vec3 GetPosition3D(int) override { return at; }
  Vec3 at;
};

class ToolTipsWindowTest : public windows_test::CPackWindowTest {
 protected:
  // An ASSERT that fails in the base SetUp only leaves that function, so the check on
  // HasFatalFailure keeps the load from running on a fixture that is half set up.
  void SetUp() override {
    windows_test::CPackWindowTest::SetUp();
    if (HasFatalFailure()) return;
    m_tips = CToolTipsWindow::GetInstance();
    ASSERT_EQ(m_tips->Load(L"Data/Interface/ToolTipsWindow.xml", 9), 0) << Log();
  }
  // The stack is emptied before the tip is destroyed, because it can still hold the pointer to it;
  // the base fixture goes last.
  void TearDown() override {
    CWindowStack::GetInstance()->Clear();
    CToolTipsWindow::DestroyInstance();
    windows_test::CPackWindowTest::TearDown();
  }
  // Steps the whole window stack by 1/60 s, not the tip directly. The button states are cleared
  // first, so a press lasts for one frame.
  void Frame(bool pressed = false) {
    zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
    mouse->ClearStateButtons(true);
    if (pressed) mouse->SetStateButton(0, zelcore::BUTTON_STATE_PRESSED, true);
    CWindowStack::GetInstance()->Update(32, 1.0f / 60.0f, &m_cursor);
  }
  CToolTipsWindow* m_tips = nullptr;
  CScriptedCursor m_cursor;
};

struct SPlaceCase {
  const char* name;
  float viewW, viewH;
  Vec3 cursor;
  Vec3 centre;
};

// The frame is 400 by 60: its centre lies at the cursor + (250, -80) unless an edge is passed.
const SPlaceCase kPlaces[] = {
    {"Beside", 1366, 900, Vec3(0, 0, 0), Vec3(250, 0, -80)},
    {"RightEdge50Inside", 1366, 900, Vec3(600, 0, 0), Vec3(683 - 200 - 50, 0, -80)},
    {"FlippedAboveAtTheBottom", 1366, 900, Vec3(0, 0, -400), Vec3(250, 0, -320)},
    {"UnderTheTopEdge", 1366, 900, Vec3(0, 0, 520), Vec3(250, 0, 450 - 30)},
    {"BothEdges", 1366, 900, Vec3(600, 0, -400), Vec3(433, 0, -320)},
    {"WideViewKeepsIt", 1920, 1080, Vec3(500, 0, -400), Vec3(750, 0, -480)},
    {"WideRightEdge", 1920, 1080, Vec3(850, 0, 0), Vec3(960 - 200 - 50, 0, -80)},
    {"WideBottom", 1920, 1080, Vec3(-300, 0, -480), Vec3(-50, 0, -400)},
};

class ToolTipsPlaceTest : public ToolTipsWindowTest, public ::testing::WithParamInterface<SPlaceCase> {};

// The end point is read with no frame run, while the tip still stands at the cursor.
// RightEdge50Inside: 600 + 250 puts the right side at 1050, past 683, so the centre becomes 683 -
// 200 - 50 = 433. FlippedAboveAtTheBottom: -400 - 80 puts the lower side at -510, below -450, so
// the centre goes to -400 + 80. WideViewKeepsIt: the right side at 950 stays, as the inset of 50
// applies only once the edge at 960 is passed.
TEST_P(ToolTipsPlaceTest, StandsBesideTheCursorInsideTheView) {
  const SPlaceCase& c = GetParam();
  m_render->Set2DOrthoInfo(c.viewW, c.viewH);
  m_cursor.at = c.cursor;
  m_tips->ShowAt(c.cursor, L"t_BtnPause", L"k_tutorial_window");
  EXPECT_TRUE(m_tips->IsShown());
  EXPECT_TRUE(CWindowStack::GetInstance()->Contains(m_tips));
  EXPECT_FLOAT_EQ(m_tips->GetPosition3D().x, c.cursor.x) << "it opens from the cursor";
  EXPECT_NEAR(m_tips->m_endPoint.x, c.centre.x, 1e-3);
  EXPECT_NEAR(m_tips->m_endPoint.z, c.centre.z, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Views, ToolTipsPlaceTest, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<SPlaceCase>& info) { return std::string(info.param.name); });

TEST_F(ToolTipsWindowTest, OpensFasterAndClosesOnAMoveOrAPress) {
  m_cursor.at = Vec3(100, 0, 100);
  m_tips->ShowAt(m_cursor.at, L"t_BtnPause", L"k_tutorial_window");
  auto* label = dynamic_cast<zelgame::CGUILabel*>(m_tips->GetChild(L"LblText"));
  ASSERT_NE(label, nullptr);
  // 0.3 / 1.4 s: 13 frames of 1/60 s are 0.217 s.
  for (int i = 0; i < 12; ++i) Frame();
  // Twelve frames make 0.2 s, short of the 0.214 s the opening takes; the two that follow pass it
  // with one frame to spare.
  EXPECT_EQ(m_tips->GetState(), Interface::CAnimatedWindow::kOpening);
  Frame();
  Frame();
  EXPECT_EQ(m_tips->GetState(), Interface::CAnimatedWindow::kOpen);

  m_cursor.at = Vec3(150, 0, 100);
  Frame();
  EXPECT_TRUE(m_tips->IsShown()) << "50 units keep it";
  // The distance counts from the point given to ShowAt, x = 100, not from the last frame: this
  // step is half a unit but makes 50.5 in all.
  m_cursor.at = Vec3(150.5f, 0, 100);
  Frame();
  EXPECT_FALSE(m_tips->IsShown()) << "beyond 50 units it closes";

  // A new point: pushed again, opening from there; a press closes it without a move.
  m_cursor.at = Vec3(-200, 0, 0);
  m_tips->ShowAt(m_cursor.at, L"t_BtnPause", L"k_tutorial_window");
  EXPECT_FLOAT_EQ(m_tips->GetPosition3D().x, -200.0f);
  EXPECT_EQ(m_tips->GetState(), Interface::CAnimatedWindow::kOpening);
  Frame();
  EXPECT_TRUE(m_tips->IsShown());
  // The frame before, with the pointer at rest, kept the tip open, so here the press alone closes
  // it.
  Frame(true);
  EXPECT_FALSE(m_tips->IsShown());
  EXPECT_EQ(m_tips->GetState(), Interface::CAnimatedWindow::kClosing);
}

TEST_F(ToolTipsWindowTest, WithoutABackgroundNoTipIsShown) {
  moru_test::CScratchDir dir("tips_bare");
  ASSERT_TRUE(moru_test::WriteFile(dir / "Tips.xml", "<?xml version=\"1.0\"?>\n<Form Name=\"ToolTipsWindow\"><Component/></Form>\n"));
  // Loads again on the instance SetUp already filled. A form without a background still loads with
  // 0; it is ShowAt that keeps the key but leaves the tip off the stack.
  ASSERT_EQ(m_tips->Load(moru_test::Wide(dir / "Tips.xml").c_str(), 9), 0) << Log();
  m_tips->ShowAt(Vec3(10, 0, 10), L"t_BtnPause", L"k_tutorial_window");
  EXPECT_FALSE(m_tips->IsShown());
  EXPECT_EQ(m_tips->GetKey(), L"t_BtnPause") << "the key is kept";
  EXPECT_FALSE(CWindowStack::GetInstance()->Contains(m_tips));
}

}  // namespace
