// The in-level panel loaded from the starter pack: the points scale's delay and fill with the
// label counting up, the star marks passed strictly, the star count, the points of three stars,
// the bar, mask and colour of a fill, a new level's reset, and the points that have not settled
// while a target waits for its first update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/GUILabel.h"
#include "gui/MouseCursor.h"
#include "scenes/MovableScene.h"
#include "scenes/SceneManager.h"
#include "scene/StaticObject3D.h"
#include "windows/GamePanel.h"
#include "game-windows/PackWindowFixture.h"

namespace {

using Interface::CGamePanel;
using Interface::SPanelScale;
const float kFrame = 1.0f / 60.0f;

class GamePanelTest : public windows_test::CPackWindowTest {
 protected:
  void SetUp() override {
    windows_test::CPackWindowTest::SetUp();
    m_panel = CGamePanel::GetInstance();
    ASSERT_EQ(m_panel->Load(L"Data/Interface/GamePanel.xml", 9), 0) << Log();
    CWindowStack::GetInstance()->PushTop(m_panel);
  }
  void TearDown() override {
    CGamePanel::DestroyInstance();
    windows_test::CPackWindowTest::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) m_panel->Update(kFrame, nullptr);
  }
  std::wstring Label() const {
    auto* label = dynamic_cast<zelgame::CGUILabel*>(m_panel->GetChild(L"LblPointsNumber"));
    return label && label->GetText() ? label->GetText() : L"(none)";
  }
  int Reached() const {
    int mask = 0;
    for (int i = 0; i < 3; ++i) mask |= m_panel->GetStarMark(i).reached ? 1 << i : 0;
    return mask;
  }
  CGamePanel* m_panel = nullptr;
};

TEST_F(GamePanelTest, ThePointsScaleFillsAfterItsDelayAndPassesItsMarks) {
  ASSERT_NE(m_panel->GetPointsScale().bar, nullptr);
  ASSERT_NE(m_panel->GetPointsScale().mask, nullptr);
  struct SCase {
    const char* name;
    int full;
    int before;  // points set and settled first (0: none)
    int points;
    float delay;
    int waitFrames;  // frames in which nothing may move yet
    float fill;      // at the end (below 0: where it stood)
    int reached;     // marks reached at the end, bit per mark
    const wchar_t* label;
  };
  const SCase cases[] = {
      {"a delay of 1.003 s, then a third of a second", 2000, 0, 1000, 1.003f, 60, 0.5f, 0b001, L"1000"},
      {"exactly 0.3 leaves mark 1 open", 1000, 0, 300, 0.0f, 0, 0.3f, 0b000, L"300"},
      {"over full: all three, the bar at 1", 1000, 0, 1500, 0.0f, 0, 1.0f, 0b111, L"1500"},
      {"fewer points move nothing", 1000, 700, 400, 0.0f, 0, 0.7f, 0b011, L"700"},
      // Nor does the deal reset the scale.
      {"full-scale 0 moves nothing", 0, 0, 500, 0.0f, 0, -1.0f, 0b000, L"0"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_panel->ResetScales(c.full);
    EXPECT_EQ(Label(), L"0");
    if (c.before) {
      m_panel->SetPoints(c.before, 0.0f);
      Frames(30);
    }
    m_panel->SetPoints(c.points, c.delay);
    EXPECT_EQ(m_panel->GetPoints(), c.points);
    const float before = m_panel->GetPointsScale().fill;
    Frames(c.waitFrames);
    EXPECT_FLOAT_EQ(m_panel->GetPointsScale().fill, before) << "waiting";
    if (c.waitFrames) {
      // Mid-fill: the label counts between the two points.
      Frames(12);
      const int shown = std::stoi(Label());
      EXPECT_GT(shown, 0);
      EXPECT_LT(shown, c.points);
      EXPECT_GT(m_panel->GetPointsScale().fill, 0.0f);
      EXPECT_LT(m_panel->GetPointsScale().fill, c.fill);
    }
    Frames(30);
    EXPECT_NEAR(m_panel->GetPointsScale().fill, c.fill < 0.0f ? before : c.fill, 1e-5);
    EXPECT_EQ(Reached(), c.reached);
    EXPECT_EQ(Label(), c.label);
    EXPECT_TRUE(m_panel->IsScoreSettled());
    for (int i = 0; i < 3; ++i) {
      const Interface::SStarMark& mark = m_panel->GetStarMark(i);
      ASSERT_NE(mark.earnedStar, nullptr);
      EXPECT_EQ(mark.earnedStar->GetVisible() != 0, mark.reached) << "mark " << i + 1;
    }
  }
}

TEST_F(GamePanelTest, StarsCountFromTheFirstMarkAndANewLevelClearsThem) {
  m_panel->ResetScales(2333);
  EXPECT_EQ(m_panel->GetPointsForThreeStars(), 2099);
  m_panel->StarMark(0).reached = true;
  m_panel->StarMark(2).reached = true;
  EXPECT_EQ(m_panel->GetStarCount(), 1);
  m_panel->StarMark(1).reached = true;
  EXPECT_EQ(m_panel->GetStarCount(), 3);
  m_panel->SetPoints(3000, 0.0f);
  Frames(30);
  m_panel->ResetScales(1000);
  EXPECT_EQ(m_panel->GetStarCount(), 0);
  EXPECT_EQ(m_panel->GetPoints(), 0);
  EXPECT_FLOAT_EQ(m_panel->GetPointsScale().fill, 0.0f);
  EXPECT_EQ(Label(), L"0");
  EXPECT_EQ(m_panel->GetPointsForThreeStars(), 900);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(m_panel->GetStarMark(i).earnedStar->GetVisible());
}

TEST_F(GamePanelTest, AFillSlidesTheBarAndRestsTheMask) {
  const SPanelScale& scale = m_panel->GetPointsScale();
  const float base = scale.basePoint.x;
  EXPECT_FLOAT_EQ(scale.width, 295.0f);
  const struct {
    float fill, clamped;
  } fills[] = {{0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.7f, 1.0f}, {-0.5f, 0.0f}};
  for (const auto& f : fills) {
    SCOPED_TRACE(f.fill);
    const_cast<SPanelScale&>(scale).SetFill(f.fill);
    EXPECT_FLOAT_EQ(scale.fill, f.clamped);
    EXPECT_FLOAT_EQ(scale.bar->GetPosition3D().x, base - (1.0f - f.clamped) * 295.0f);
    EXPECT_FLOAT_EQ(scale.mask->GetPosition3D().x, base + 295.0f);
  }
  const struct {
    float fill, r, g, b;
  } colours[] = {{0.0f, 0.52f, 0.86f, 0.1f}, {0.25f, 0.69f, 0.84f, 0.1f}, {0.5f, 0.86f, 0.82f, 0.1f},
                 {0.75f, 0.86f, 0.46f, 0.1f}, {1.0f, 0.86f, 0.10f, 0.1f}};
  for (const auto& c : colours) {
    const zelcore::SRGBColor colour = SPanelScale::ColourAt(c.fill);
    EXPECT_NEAR(colour.r, c.r, 1e-5) << c.fill;
    EXPECT_NEAR(colour.g, c.g, 1e-5) << c.fill;
    EXPECT_NEAR(colour.b, c.b, 1e-5) << c.fill;
    EXPECT_FLOAT_EQ(colour.a, 1.0f);
  }
  EXPECT_TRUE(m_panel->GetComboScale().coloured);
  EXPECT_FALSE(scale.coloured);
}

TEST_F(GamePanelTest, PointsSetAfterTheLastUpdateHaveNotSettled) {
  m_panel->ResetScales(1000);
  Frames(1);
  EXPECT_TRUE(m_panel->IsScoreSettled());
  // The table's last points of a level, in the frame it turns idle: the panel, updated before
  // the scene, has not seen them; the scene must not end the level on them yet.
  m_panel->SetPoints(950, 1.0f);
  EXPECT_FALSE(m_panel->IsScoreSettled());
  Frames(60);
  EXPECT_FALSE(m_panel->IsScoreSettled()) << "waiting for its delay";
  Frames(30);
  EXPECT_TRUE(m_panel->IsScoreSettled());
  EXPECT_EQ(m_panel->GetStarCount(), 3);
}

TEST_F(GamePanelTest, ItsButtonsLocksAndCommands) {
  struct SCase {
    const wchar_t* name;
    bool enabledForANewPlayer;
  };
  // Loaded for a player still in the tutorial: only the joker bonus can be pressed.
  const SCase buttons[] = {{L"BtnMap", false},    {L"BtnPause", false},  {L"BtnBonus1", false}, {L"BtnBonus2", false},
                           {L"BtnBonus3", true},  {L"BtnBonus4", false}, {L"BtnBonus5", false}};
  for (const SCase& b : buttons) {
    ASSERT_NE(m_panel->GetChild(b.name), nullptr) << b.name;
    EXPECT_EQ(m_panel->GetChild(b.name)->GetEnable() != 0, b.enabledForANewPlayer) << b.name;
  }
  m_panel->EnableButtons(false);
  for (const SCase& b : buttons) EXPECT_TRUE(m_panel->GetChild(b.name)->GetEnable()) << b.name;
  m_panel->LockBonusButtons(true);
  for (const SCase& b : buttons) {
    const bool bonus = std::wstring(b.name).find(L"Bonus") != std::wstring::npos;
    EXPECT_EQ(m_panel->GetChild(b.name)->GetEnable() != 0, !bonus) << b.name;
  }

  // "GP_Pause" goes to the player's island map, unless the bonus lock is set.
  CSceneManager* scenes = CSceneManager::GetInstance();
  scenes->SetScene(1, new CMovableScene());
  Command(L"GP_Pause");
  EXPECT_FALSE(scenes->IsSwitching());
  m_panel->LockBonusButtons(false);
  Command(L"GP_Pause");
  EXPECT_TRUE(scenes->IsSwitching());
  EXPECT_EQ(scenes->GetNextId(), 1);
  CSceneManager::DestroyInstance();

  // "GP_Move": the next update answers 3, the one after it the form's answer again.
  zelgame::CMouseCursor cursor;
  EXPECT_NE(m_panel->Update(kFrame, &cursor), 3);
  Command(L"GP_Move");
  EXPECT_EQ(m_panel->Update(kFrame, &cursor), 3);
  EXPECT_NE(m_panel->Update(kFrame, &cursor), 3);

  EXPECT_EQ(m_panel->GetElementPosition(L"BtnBonus2").x, 370.0f);
  const zelmath::Vec3<float> none = m_panel->GetElementPosition(L"NoSuchElement");
  EXPECT_EQ(none.x, 0.0f);
  EXPECT_EQ(none.y, 0.0f);
  EXPECT_EQ(none.z, 0.0f);
}

TEST_F(GamePanelTest, OneHoverBackingTheLowerNumbered) {
  struct SCase {
    std::vector<int> active;
    int drawn;
  };
  const SCase cases[] = {{{}, 0}, {{4}, 4}, {{2, 5}, 2}, {{5, 1, 3}, 1}};
  for (const SCase& c : cases) {
    for (int i = 1; i <= 5; ++i) m_panel->GetChild((L"BtnBonus" + std::to_wstring(i)).c_str())->SetActiv(0);
    for (int i : c.active) m_panel->GetChild((L"BtnBonus" + std::to_wstring(i)).c_str())->SetActiv(1);
    m_panel->Render();
    EXPECT_EQ(m_panel->GetDrawnHoverBacking(), c.drawn) << c.drawn;
    for (int i = 1; i <= 5; ++i)
      EXPECT_FALSE(m_panel->GetChild((L"Bkgbonus" + std::to_wstring(i) + L"Back").c_str())->GetVisible())
          << "the form never draws them itself";
  }
}

}  // namespace
