// The player panel loaded from the starter pack (recording render system), time given per frame:
// the star count shown on Show, its climb of one star a second with the bouncing star, the
// lowering (never raising) to the player's stars by OnActivate, the clicks it takes, the hidden outside-service
// buttons and its place on a taller view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gui/GUILabel.h"
#include "interface/ViewOffsets.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scene/BaseGeometryObject.h"
#include "windows/CentralMapPanel.h"
#include "game-windows/PackWindowFixture.h"

namespace {

using Interface::CCentralMapPanel;
typedef zelmath::Vec3<float> Vec3;
const float kPi = 3.14159265358979f;

// A star model that records where and how large it is drawn.
class CRecordingStar : public zelgame::CBaseGeometryObject {
 public:
  HRESULT Render() override {
    drawnAt.push_back(GetPosition3D());
    drawnScale.push_back(GetScaleX());
    render2D.push_back(GetRender2D());
    return 0;
  }
  HRESULT Update(float, zelgame::CMouseCursor*) override { return 0; }
  HRESULT Release(int) override { return 0; }
  std::vector<Vec3> drawnAt;
  std::vector<float> drawnScale;
  std::vector<int> render2D;
};

class PlayerPanelTest : public windows_test::CPackWindowTest {
 protected:
  void SetUp() override {
    windows_test::CPackWindowTest::SetUp();
    if (HasFatalFailure()) return;
    CPlayerManager::DestroyInstance();
    m_player = &CPlayerManager::GetInstance()->GetCurrentPlayer();
    m_player->name = L"Ann";
    m_player->items[ITEM_STARS] = 7;
    m_player->levels[0].stars = 3;
    m_player->levels[1].stars = 3;
    m_player->levels[2].stars = 1;
    m_panel = CCentralMapPanel::GetInstance();
    ASSERT_EQ(m_panel->Load(L"Data/Interface/PlayerMapPanel.xml", 0), 0) << Log();
    CWindowStack::GetInstance()->PushTop(m_panel);
  }
  void TearDown() override {
    gScreenMarginY = 0.0f;
    CCentralMapPanel::DestroyInstance();
    CPlayerManager::DestroyInstance();
    windows_test::CPackWindowTest::TearDown();
  }
  std::wstring Text(const wchar_t* name) const {
    auto* label = dynamic_cast<zelgame::CGUILabel*>(m_panel->GetChild(name));
    return label && label->GetText() ? label->GetText() : L"(none)";
  }

  CPlayer* m_player = nullptr;
  CCentralMapPanel* m_panel = nullptr;
};

TEST_F(PlayerPanelTest, NewStarsClimbOneASecondWithTheStarBouncing) {
  EXPECT_EQ(m_panel->GetShownStars(), 7);
  EXPECT_EQ(Text(L"LblUserPoints"), L"7");
  EXPECT_EQ(Text(L"LblUserName"), L"Ann");
  CRecordingStar star;
  star.SetPosition3D(Vec3(5.0f, 1.0f, 6.0f));
  m_panel->SetMarkerObject(&star);
  // A won level with 3 stars.
  m_player->items[ITEM_STARS] = 10;
  const Vec3 area = m_panel->GetChild(L"LblPanelButton")->GetPosition3D();
  std::vector<int> shown;
  for (int frame = 1; frame <= 15; ++frame) {
    m_panel->Update(0.25f, nullptr);
    shown.push_back(m_panel->GetShownStars());
    const size_t drawsBefore = star.drawnAt.size();
    m_panel->Render();
    if (m_panel->GetShownStars() == 10) {
      EXPECT_EQ(star.drawnAt.size(), drawsBefore) << "no bounce once the count is reached";
      continue;
    }
    ASSERT_EQ(star.drawnAt.size(), drawsBefore + 1);
    const float s = 2.5f * std::sin(m_panel->GetCountUpTimer() * kPi);
    EXPECT_NEAR(star.drawnScale.back(), s, 1e-4f);
    EXPECT_NEAR(star.drawnAt.back().x, area.x - 10.0f, 1e-4f);
    EXPECT_NEAR(star.drawnAt.back().z, area.z - 10.0f + 28.0f * s, 1e-3f);
    EXPECT_EQ(star.render2D.back(), 0);
    // Put back after the draw.
    EXPECT_FLOAT_EQ(star.GetPosition3D().x, 5.0f);
    EXPECT_FLOAT_EQ(star.GetScaleX(), 1.0f);
  }
  // The timer must pass 1.0 strictly: the fifth quarter second counts the star.
  const std::vector<int> expected = {7, 7, 7, 7, 8, 8, 8, 8, 8, 9, 9, 9, 9, 9, 10};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(Text(L"LblUserPoints"), L"10");
  m_panel->Update(5.0f, nullptr);
  EXPECT_EQ(m_panel->GetShownStars(), 10) << "never beyond the player's count";
  m_panel->SetMarkerObject(nullptr);
}

TEST_F(PlayerPanelTest, OnActivateOnlyLowersToThePlayersStars) {
  // The shown count starts at the player's 7 stars; the level records sum to 7 as well.
  struct SCase {
    const char* name;
    int32_t levelStars;   // the best stars of one record, the others 0
    int32_t playerStars;  // the player's stars (what the number climbs to)
    int32_t shownAfter;
  } const cases[] = {
      // A sum of level stars below the player's stars (stars won otherwise) lowers nothing:
      // the number no longer drops at a scene change to climb back up.
      {"level sum below the stars", 2, 7, 7},
      {"stars spent in the shop", 2, 4, 4},
      {"more stars than shown raise nothing (they are counted up)", 2, 12, 4},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (SLevelProgress& level : m_player->levels) level.stars = 0;
    m_player->levels[5].stars = c.levelStars;
    m_player->items[ITEM_STARS] = c.playerStars;
    m_panel->OnActivate();
    EXPECT_EQ(m_panel->GetShownStars(), c.shownAfter);
    EXPECT_EQ(Text(L"LblUserPoints"), std::to_wstring(c.shownAfter));
  }
}

TEST_F(PlayerPanelTest, ItsClicksAreTakenAndTheServiceButtonsNeverShow) {
  EXPECT_EQ(m_panel->GetChild(L"BtnFacebookConnect")->GetVisible(), 0);
  EXPECT_EQ(m_panel->GetChild(L"BtnSubscription")->GetVisible(), 0);
  EXPECT_NE(m_panel->Update(1.0f / 60.0f, nullptr), 3);
  for (const wchar_t* command : {L"CMP_Move", L"CMP_Leaderboard"}) {
    Command(command);
    EXPECT_EQ(m_panel->Update(1.0f / 60.0f, nullptr), 3) << moru_test::Narrow(command);
    EXPECT_NE(m_panel->Update(1.0f / 60.0f, nullptr), 3) << "once";
  }
  Command(L"CMP_FacebookConnect");
  Command(L"CMP_Subscription");
  EXPECT_NE(m_panel->Update(1.0f / 60.0f, nullptr), 3);
}

TEST_F(PlayerPanelTest, ATallerViewRaisesTheGroupByTheVerticalMargin) {
  const Vec3 photo = m_panel->GetUserPhotoPosition();
  const Vec3 name = m_panel->GetChild(L"LblUserName")->GetPosition3D();
  gScreenMarginY = 90.0f;
  EXPECT_EQ(m_panel->ReInitChangeFov(), 1);
  EXPECT_FLOAT_EQ(m_panel->GetUserPhotoPosition().z, photo.z + 90.0f);
  EXPECT_FLOAT_EQ(m_panel->GetUserPhotoPosition().x, photo.x);
  EXPECT_FLOAT_EQ(m_panel->GetChild(L"LblUserName")->GetPosition3D().z, name.z + 90.0f);
  gScreenMarginY = 0.0f;
  m_panel->ReInitChangeFov();
  EXPECT_FLOAT_EQ(m_panel->GetUserPhotoPosition().z, photo.z);
}

}  // namespace
