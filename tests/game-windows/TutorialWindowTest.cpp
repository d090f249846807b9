// The help pages window from the starter pack's form on the recording render system: the first
// opening, the turns with their motion and fades, the buttons at the ends, a command during a
// turn, a turn past either end, and the page kept between openings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gui/GUILabel.h"
#include "interface/WindowStack.h"
#include "scene/StaticObject3D.h"
#include "game-windows/PackWindowFixture.h"
#include "windows/TutorialWindow.h"

namespace {

using Interface::CTutorialWindow;
typedef zelmath::Vec3<float> Vec3;

// Each test gets a freshly loaded window: SetUp creates the singleton, loads it and puts it on the
// stack, and TearDown removes it again, so no page carries over between tests.
class TutorialWindowTest : public windows_test::CPackWindowTest {
 protected:
  void SetUp() override {
    windows_test::CPackWindowTest::SetUp();
    // A fatal failure in the base SetUp only leaves that function, so it has to be asked for here
    // before the window is loaded.
    if (HasFatalFailure()) return;
    m_window = CTutorialWindow::GetInstance();
    ASSERT_EQ(m_window->Load(L"Data/Interface/TutorialWindow.xml", 9), 0) << Log();
    CWindowStack::GetInstance()->PushTop(m_window);
    Frames(30);
  }
  // The stack was given the window's pointer, so it is emptied before the singleton is destroyed.
  void TearDown() override {
    CWindowStack::GetInstance()->Clear();
    CTutorialWindow::DestroyInstance();
    windows_test::CPackWindowTest::TearDown();
  }
  // Time moves by fixed steps through the stack, not by a clock. The usual 30 frames make 0.5 s,
  // longer than the 0.4 s of a turn.
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) CWindowStack::GetInstance()->Update(32, dt, nullptr);
  }
  // A child that is missing or not a label gives "?", so the comparison fails with a readable
  // value instead of a crash.
  std::string Text(const wchar_t* name) const {
    auto* label = dynamic_cast<zelgame::CGUILabel*>(m_window->GetChild(name));
    return label ? moru_test::Narrow(label->GetText()) : std::string("?");
  }
  float Alpha(const wchar_t* name) const { return m_window->GetChild(name)->GetAlpha(); }
  bool Enabled(const wchar_t* name) const { return m_window->GetChild(name)->GetEnable() != 0; }
  // Pages count from 0 here while the label counts from 1: page 14 is "15/15".
  zelgame::CBaseStaticObject* Picture(int page) const { return m_window->GetPages()[size_t(page)].picture; }
  CTutorialWindow* m_window = nullptr;
};

TEST_F(TutorialWindowTest, OpensOnPageOneAndTurnsAtOnceInTheLabel) {
  ASSERT_EQ(m_window->GetPageCount(), 15);
  // Fatal checks, because a missing picture would be dereferenced by the code that reads its
  // position and alpha.
  for (int i = 0; i < 15; ++i) ASSERT_NE(Picture(i), nullptr) << i;
  ASSERT_NE(m_window->GetMask(), nullptr);
  EXPECT_FLOAT_EQ(m_window->GetMask()->GetScaleX(), 1.8f);
  EXPECT_EQ(Text(L"LblNumber"), "1/15");
  EXPECT_FALSE(Enabled(L"BtnLeftMini"));
  EXPECT_TRUE(Enabled(L"BtnRightMini"));
  EXPECT_EQ(Text(L"LblText"), "Play a card one higher or lower than the open card.");
  // The anchors: 100 units beyond the arrows, at the first picture's height.
  const Vec3 middle = m_window->GetMiddleAnchor();
  EXPECT_FLOAT_EQ(m_window->GetLeftAnchor().x, m_window->GetChild(L"BtnLeftMini")->GetPosition3D().x - 100.0f);
  EXPECT_FLOAT_EQ(m_window->GetRightAnchor().x, m_window->GetChild(L"BtnRightMini")->GetPosition3D().x + 100.0f);
  EXPECT_FLOAT_EQ(m_window->GetLeftAnchor().z, middle.z);

  // No frame runs between the command and the checks, so number, buttons and the incoming text
  // must change within the command itself. The incoming text goes to LblTextNext, as LblText still
  // holds the outgoing page's.
  Command(L"TW_Right");
  EXPECT_EQ(Text(L"LblNumber"), "2/15") << "the label shows the page turned to at once";
  EXPECT_TRUE(Enabled(L"BtnLeftMini"));
  EXPECT_EQ(Text(L"LblTextNext"), "Kings and aces join up: an ace goes on a king.");
}

// The progress is the share of the turn done, from 0 to 1, and should be a multiple of 0.025 so
// that whole frames reach it. The name becomes part of the test's name, where gtest takes only
// letters, digits and underscores.
struct STurnCase {
  const char* name;
  bool forward;
  float progress;
};

class TutorialWindowTurnTest : public TutorialWindowTest, public ::testing::WithParamInterface<STurnCase> {};

TEST_P(TutorialWindowTurnTest, PagesSlideScaleAndFade) {
  const STurnCase& c = GetParam();
  // A backward turn needs a page to go back to, so the window first turns to page 1 and 30 frames
  // let that turn finish.
  if (!c.forward) {
    Command(L"TW_Right");
    Frames(30);
    ASSERT_EQ(m_window->GetCurrentPage(), 1);
  }
  const int from = m_window->GetCurrentPage(), to = c.forward ? from + 1 : from - 1;
  Command(c.forward ? L"TW_Right" : L"TW_Left");
  // 2.5 units a second: the progress after frames of 0.01 s.
  const int frames = int(c.progress / 0.025f + 0.5f);
  // Progress 0.25 takes 10 frames and 0.5 takes 20. The half added above rounds the quotient,
  // which could otherwise be cut to one frame too few.
  Frames(frames, 0.01f);
  const float p = m_window->GetTurnProgress();
  ASSERT_NEAR(p, c.progress, 1e-4);
  const Vec3 middle = m_window->GetMiddleAnchor();
  // Going forward the new page comes in from the right and the old one leaves to the left; going
  // back the two anchors change places.
  const Vec3 inFrom = c.forward ? m_window->GetRightAnchor() : m_window->GetLeftAnchor();
  const Vec3 outTo = c.forward ? m_window->GetLeftAnchor() : m_window->GetRightAnchor();
  const float q = p;
  // At a quarter the incoming picture has a quarter of its way behind it, alpha 0.25 and scale
  // 0.625.
  EXPECT_NEAR(Picture(to)->GetPosition3D().x, inFrom.x + (middle.x - inFrom.x) * q, 1e-2);
  EXPECT_NEAR(Picture(to)->GetAlpha(), q, 1e-4);
  EXPECT_NEAR(Picture(to)->GetScaleX(), 0.5f + 0.5f * q, 1e-4);
  EXPECT_NEAR(Picture(to)->GetScaleZ(), 0.5f + 0.5f * q, 1e-4);
  EXPECT_NEAR(Picture(from)->GetPosition3D().x, middle.x + (outTo.x - middle.x) * q, 1e-2);
  // The old page fades twice as fast as the new one appears: alpha 0.5 at a quarter, 0 at the half
  // and held there by the max. Its scale at a quarter is 0.875.
  EXPECT_NEAR(Picture(from)->GetAlpha(), std::max(0.0f, 1.0f - 2.0f * q), 1e-4);
  EXPECT_NEAR(Picture(from)->GetScaleX(), 1.0f - 0.5f * q, 1e-4);
  EXPECT_NEAR(Alpha(L"LblTextNext"), q, 1e-4);
  EXPECT_NEAR(Alpha(L"LblText"), std::max(0.0f, 1.0f - 2.0f * q), 1e-4);

  // A click during the turn is ignored; the turn ends after 0.4 s in all.
  Command(c.forward ? L"TW_Right" : L"TW_Left");
  EXPECT_EQ(m_window->GetTargetPage(), to);
  // 0.6 s more, while at most 0.3 s of the turn is left.
  Frames(60, 0.01f);
  EXPECT_EQ(m_window->GetCurrentPage(), to);
  EXPECT_EQ(m_window->GetTargetPage(), -1);
  EXPECT_FLOAT_EQ(Picture(to)->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(Picture(to)->GetScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(Picture(to)->GetPosition3D().x, middle.x);
  // The finished turn sets alpha and scale to 0 outright; the sliding formula alone would leave
  // the scale at 0.5.
  EXPECT_FLOAT_EQ(Picture(from)->GetAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(Picture(from)->GetScaleX(), 0.0f);
  EXPECT_FLOAT_EQ(Picture(from)->GetPosition3D().x, outTo.x);
  EXPECT_FLOAT_EQ(Alpha(L"LblText"), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(L"LblTextNext"), 0.0f);
}

const STurnCase kTurns[] = {
    {"ForwardAtAQuarter", true, 0.25f},
    {"ForwardAtAHalf", true, 0.5f},
    {"BackwardAtAQuarter", false, 0.25f},
    {"BackwardAtAHalf", false, 0.5f},
};

INSTANTIATE_TEST_SUITE_P(Turns, TutorialWindowTurnTest, ::testing::ValuesIn(kTurns),
                         [](const ::testing::TestParamInfo<STurnCase>& info) { return std::string(info.param.name); });

TEST_F(TutorialWindowTest, TheEndsDisableTheirButtonAndATurnPastThemDoesNothing) {
  // Each turn has to end before the next command, since a command during a turn is ignored.
  // Fourteen turns lead from page 0 to page 14.
  for (int i = 0; i < 14; ++i) {
    Command(L"TW_Right");
    Frames(30);
  }
  EXPECT_EQ(m_window->GetCurrentPage(), 14);
  EXPECT_EQ(Text(L"LblNumber"), "15/15");
  EXPECT_FALSE(Enabled(L"BtnRightMini"));
  Command(L"TW_Right");
  EXPECT_EQ(m_window->GetTargetPage(), -1) << "no page 16";
  EXPECT_EQ(Text(L"LblNumber"), "15/15");

  // Closed and opened again: the page stays.
  m_window->Hide();
  Frames(30);
  EXPECT_FALSE(CWindowStack::GetInstance()->Contains(m_window));
  CWindowStack::GetInstance()->PushTop(m_window);
  Frames(30);
  EXPECT_EQ(m_window->GetCurrentPage(), 14);
  EXPECT_EQ(Text(L"LblNumber"), "15/15");

  // The way back starts from the kept page, so reaching page 0 after exactly 14 turns shows that
  // the page itself was kept and not just its label.
  for (int i = 0; i < 14; ++i) {
    Command(L"TW_Left");
    Frames(30);
  }
  EXPECT_EQ(m_window->GetCurrentPage(), 0);
  EXPECT_FALSE(Enabled(L"BtnLeftMini"));
  EXPECT_TRUE(Enabled(L"BtnRightMini"));
  Command(L"TW_Left");
  EXPECT_EQ(m_window->GetTargetPage(), -1) << "no page 0";
  EXPECT_EQ(Text(L"LblNumber"), "1/15");
}

}  // namespace
