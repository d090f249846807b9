// The players manager: the default player, items and lives, levels, position, and the
// current profile across deletions.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>

#include "PlayerTestSupport.h"
#include "gui/TextManager.h"
#include "progress/PlayerManager.h"
#include "windows/MapPanel.h"
#include "windows/UserMenuWindow.h"

using namespace play_test;

namespace {

// Base of the manager tests. The tests reach the map panel and the user menu through singletons,
// so both are dropped after each test, before the player fixture is torn down.
class PlayerManagerTest : public PlayerFixture {
 protected:
  void TearDown() override {
    Interface::CMapPanel::DestroyInstance();
    Interface::CUserMenuWindow::DestroyInstance();
    PlayerFixture::TearDown();
  }
  // Profiles "A", "B", "C" made through the manager, with the one at `selected` current.
  void ThreeProfiles(int selected) {
    for (const wchar_t* name : {L"A", L"B", L"C"}) m_players->CreatePlayer(name);
    // CreatePlayer does not make the new profile current, so the selection is a separate step. Any
    // value other than 0 or 1 means "C".
    m_players->SelectPlayer(selected == 0 ? L"A" : selected == 1 ? L"B" : L"C");
  }
};

TEST_F(PlayerManagerTest, NoSaveFilesGiveOneUnsavedDefaultPlayer) {
  // A folder without saves is no failure: the load succeeds with a default player.
  EXPECT_TRUE(m_players->LoadPlayers());
  ASSERT_EQ(m_players->GetPlayerCount(), 1);
  EXPECT_EQ(m_players->GetCurrentIndex(), 0);
  const CPlayer& player = m_players->GetCurrentPlayer();
  EXPECT_EQ(player.name, L"Player");
  EXPECT_TRUE(player.selected);
  EXPECT_EQ(m_players->GetItemCount(ITEM_LIVES), 5);
  EXPECT_EQ(m_players->GetItemCount(ITEM_STARS), 0);
  EXPECT_EQ(m_players->GetItemCount(ITEM_MONEY), 0);
  for (int id : {101, 102, 103, 104, 105, 201, 202, 203}) EXPECT_EQ(m_players->GetItemCount(id), 2);
  // Lives, stars and money plus the eight ids above make eleven items, each with a flag of its
  // own.
  EXPECT_EQ(player.items.size(), 11u);
  EXPECT_EQ(player.itemFlags.size(), 11u);
  EXPECT_EQ(player.tipShown.size(), 4u);
  EXPECT_TRUE(m_players->IsLevelOpen(1));
  for (int id = 2; id <= 60; ++id) EXPECT_FALSE(m_players->IsLevelOpen(id)) << id;

  // Play before the tutorial is done writes nothing.
  m_players->AddItemCount(ITEM_LIVES, -1);
  // The tutorial flag is still 0 here, so neither the item change above nor this direct save may
  // create a file.
  m_players->SaveCurrentPlayer();
  EXPECT_TRUE(SaveFiles().empty());
  m_players->GetCurrentPlayer().tutorialDone = 1;
  m_players->SaveCurrentPlayer();
  // A first save leaves the profile and its ".olds" copy; there is no ".oldr" file yet.
  EXPECT_EQ(SaveFiles(), (std::set<std::string>{"Player.dat", "Player.dat.olds"}));
}

TEST_F(PlayerManagerTest, DefaultPlayerWithoutANameIsNeverSaved) {
  // The default name comes from the game texts, so releasing them leaves the player with an empty
  // name.
  zelgame::CGlobalTextManagerGetInstance()->Release();
  m_players->LoadPlayers();
  CPlayer& player = m_players->GetCurrentPlayer();
  EXPECT_EQ(player.name, L"");
  player.tutorialDone = 1;
  // Changing an item count saves by itself, so this and the direct save below try both ways to
  // write a file. The tutorial is done, which leaves the empty name as the reason that none
  // appears.
  m_players->AddItemCount(ITEM_MONEY, 5);
  m_players->SaveCurrentPlayer();
  EXPECT_TRUE(SaveFiles().empty());
}

// One case on a fresh current player (tutorial done, so saves are written).
struct SManagerCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  // Changes the player through the manager, or sets fields directly to reach a starting state
  // without a save.
  std::function<void(CPlayerManager&, CPlayer&)> act;
  std::function<void(CPlayerManager&, const CPlayer&)> check;
  // Whether any save file exists afterwards, which tells the calls that write at once from those
  // that only change memory.
  bool saved;
};

// Unless a case sets them, the player starts with 5 lives, no stars or money, and 2 of each other
// item.
const SManagerCase kManagerCases[] = {
    {"LivesNeverBelowZero",
     [](CPlayerManager& m, CPlayer& p) {
       // 1 - 3 would be -2; the count stops at 0, and the change is still saved.
       p.items[ITEM_LIVES] = 1;
       m.AddItemCount(ITEM_LIVES, -3);
     },
     [](CPlayerManager& m, const CPlayer&) { EXPECT_EQ(m.GetItemCount(ITEM_LIVES), 0); }, true},
    {"UnknownItemChangesNothing", [](CPlayerManager& m, CPlayer&) { m.AddItemCount(999, 5); },
     [](CPlayerManager& m, const CPlayer& p) {
       // An unknown id reads as 0 and must not be added to the items, which stay at eleven.
       EXPECT_EQ(m.GetItemCount(999), 0);
       EXPECT_EQ(p.items.size(), 11u);
     },
     false},
    {"SpendAndFlagKnownItemsOnly",
     [](CPlayerManager& m, CPlayer&) {
       // Spending 5 of the 2 held leaves 0, not -3. Neither spending nor setting a flag writes a
       // save.
       m.SpendItem(101, 5);
       m.SpendItem(999, 1);
       m.SetItemFlag(102);
       m.SetItemFlag(999);
     },
     [](CPlayerManager& m, const CPlayer& p) {
       EXPECT_EQ(m.GetItemCount(101), 0);
       EXPECT_TRUE(p.itemFlags.at(102));
       EXPECT_EQ(p.itemFlags.size(), 11u);
     },
     false},
    {"AddLifeAboveTheMaximum",
     [](CPlayerManager& m, CPlayer& p) {
       // A sixth life may be added above the refill limit of five. From five lives up the timer
       // stands still: after 50 seconds it still shows 100, while the play time has grown by 50.
       p.lifeTimeLeft = 100.0f;
       m.AddLife();
       m.Update(50.0f);
     },
     [](CPlayerManager& m, const CPlayer& p) {
       EXPECT_EQ(m.GetItemCount(ITEM_LIVES), 6);
       EXPECT_FLOAT_EQ(p.lifeTimeLeft, 100.0f);
       EXPECT_FLOAT_EQ(p.playTime, 50.0f);
       EXPECT_EQ(Interface::CMapPanel::Instance()->GetLivesCount(), 6);
     },
     false},
    {"AddLifeReachingTheMaximumResetsTheTimer",
     [](CPlayerManager& m, CPlayer& p) {
       // The fifth life ends the refill, so the running 100 seconds are dropped and the timer goes
       // back to the full 600.
       p.items[ITEM_LIVES] = 4;
       p.lifeTimeLeft = 100.0f;
       m.AddLife();
     },
     [](CPlayerManager&, const CPlayer& p) { EXPECT_FLOAT_EQ(p.lifeTimeLeft, 600.0f); }, false},
    {"TickRefillsTheFifthLife",
     [](CPlayerManager& m, CPlayer& p) {
       // Half a second is left and one second passes, so the life arrives. The timer then shows a
       // full 600, not 599.5, because five lives need no further refill.
       p.items[ITEM_LIVES] = 4;
       p.lifeTimeLeft = 0.5f;
       m.Update(1.0f);
     },
     [](CPlayerManager& m, const CPlayer& p) {
       EXPECT_EQ(m.GetItemCount(ITEM_LIVES), 5);
       EXPECT_FLOAT_EQ(p.lifeTimeLeft, 600.0f);
       EXPECT_EQ(Interface::CMapPanel::Instance()->GetLivesCount(), 5);
     },
     false},
    {"PauseOf1300Seconds",
     [](CPlayerManager& m, CPlayer& p) {
       // With 100 seconds left on the timer, lives fall due after 100, 700 and 1300 seconds, so 2
       // lives become 5 and the timer is reset.
       p.items[ITEM_LIVES] = 2;
       p.lifeTimeLeft = 100.0f;
       m.SetPauseTime(static_cast<int32_t>(std::time(nullptr)) - 1300);
       m.ApplyPauseTime();
       m.ApplyPauseTime();  // consumed: a second call changes nothing
     },
     [](CPlayerManager& m, const CPlayer& p) {
       EXPECT_EQ(m.GetItemCount(ITEM_LIVES), 5);
       EXPECT_FLOAT_EQ(p.lifeTimeLeft, 600.0f);
     },
     false},
    {"PauseOf700SecondsGivesOneLife",
     [](CPlayerManager& m, CPlayer& p) {
       // 700 seconds are one full period of 600 and 100 more: one life is added and the timer
       // drops from 600 to 500.
       p.items[ITEM_LIVES] = 1;
       p.lifeTimeLeft = 600.0f;
       m.SetPauseTime(static_cast<int32_t>(std::time(nullptr)) - 700);
       m.ApplyPauseTime();
     },
     [](CPlayerManager& m, const CPlayer& p) {
       EXPECT_EQ(m.GetItemCount(ITEM_LIVES), 2);
       // The real clock may move on between setting the pause time and applying it, hence the
       // tolerance of two seconds.
       EXPECT_NEAR(p.lifeTimeLeft, 500.0f, 2.0f);
     },
     false},
    {"ClockSetBackTakesNoLives",
     [](CPlayerManager&, CPlayer& p) {
       // A negative time away must not lower the lives. The timer does grow: 200 fits the
       // remainder of -1300 by 600, which is -100, taken off the 100 that were left.
       p.items[ITEM_LIVES] = 2;
       p.lifeTimeLeft = 100.0f;
       p.RefillLivesForTimeAway(-1300);
     },
     [](CPlayerManager& m, const CPlayer& p) {
       EXPECT_EQ(m.GetItemCount(ITEM_LIVES), 2);
       EXPECT_FLOAT_EQ(p.lifeTimeLeft, 200.0f);
     },
     false},
    {"YearsAwayFillEveryLife",
     [](CPlayerManager&, CPlayer& p) {
       p.items[ITEM_LIVES] = 0;
       // The periods in this span far exceed what an int32_t can hold, yet the lives must end at
       // exactly five.
       p.RefillLivesForTimeAway(INT64_MAX / 2);
     },
     [](CPlayerManager& m, const CPlayer& p) {
       EXPECT_EQ(m.GetItemCount(ITEM_LIVES), 5);
       EXPECT_FLOAT_EQ(p.lifeTimeLeft, 600.0f);
     },
     false},
    {"StarsPaidOnEveryWin",
     [](CPlayerManager& m, CPlayer&) {
       // Each win pays its stars: 3 + 3 + 1 and 2 for level 61 make 9. The level itself keeps its
       // best result, 3, and level 61 lies beyond the last level, so it has no record and adds
       // nothing to the total.
       m.AddLevelStars(4, 3);
       m.AddLevelStars(4, 3);
       m.AddLevelStars(4, 1);
       m.AddLevelStars(61, 2);
     },
     [](CPlayerManager& m, const CPlayer&) {
       EXPECT_EQ(m.GetItemCount(ITEM_STARS), 9);
       EXPECT_EQ(m.GetLevelStars(4), 3);
       EXPECT_EQ(m.GetLevelStars(61), -1);
       EXPECT_EQ(m.GetTotalStars(), 3);
     },
     false},
    {"LevelRecords",
     [](CPlayerManager& m, CPlayer& p) {
       // The lower score that follows must not replace 500.
       m.SetLevelBestScore(2, 500);
       m.SetLevelBestScore(2, 300);
       m.CountLevelResult(2, true);
       m.CountLevelResult(2, false);
       // Level ids start at 1, so a result for level 0 is dropped.
       m.CountLevelResult(0, true);
       m.SetLevelOpen(2, true);
       // The player counts levels from 0 while the manager takes ids from 1, so index 1 here is
       // level 2. The average of 30 fits 90 seconds divided by 3, one more than the win and the
       // loss counted above.
       p.AddLevelPlayTime(1, 90);
     },
     [](CPlayerManager& m, const CPlayer& p) {
       EXPECT_EQ(m.GetLevelBestScore(2), 500);
       EXPECT_EQ(p.levels[1].wins, 1);
       EXPECT_EQ(p.levels[1].losses, 1);
       EXPECT_FLOAT_EQ(p.levels[1].averageSeconds, 30.0f);
       EXPECT_TRUE(m.IsLevelOpen(2));
       EXPECT_EQ(m.GetLevelBestScore(0), 0);
       // The islands have no current level yet.
       EXPECT_EQ(m.GetCurrentLevelWins(), -1);
     },
     false},
    {"NewIslandZeroesTheCraftingCounters",
     [](CPlayerManager& m, CPlayer& p) {
       // Island 3 is beyond the highest island so far, which raises the maximum and clears both
       // counters. The level index is left at 2.
       p.maxIslandId = 2;
       p.craftPartsFound = 4;
       p.craftPartsPlaced = 3;
       p.levelIndex = 2;
       m.SetCurrentIsland(3);
     },
     [](CPlayerManager& m, const CPlayer& p) {
       EXPECT_EQ(m.GetCurrentIslandId(), 3);
       EXPECT_EQ(p.maxIslandId, 3);
       EXPECT_EQ(p.craftPartsFound, 0);
       EXPECT_EQ(p.craftPartsPlaced, 0);
       EXPECT_EQ(m.GetCurrentLevelIndex(), 2);
     },
     false},
    {"NewLocationKeepsTheCraftingCounters",
     [](CPlayerManager& m, CPlayer& p) {
       // The same step to a new island by the other call: the maximum rises too, but the counters
       // stay at 4 and 3.
       p.maxIslandId = 2;
       p.craftPartsFound = 4;
       p.craftPartsPlaced = 3;
       m.SetCurrentLocation(3, 0);
     },
     [](CPlayerManager& m, const CPlayer& p) {
       EXPECT_EQ(m.GetCurrentIslandId(), 3);
       EXPECT_EQ(p.maxIslandId, 3);
       EXPECT_EQ(p.craftPartsFound, 4);
       EXPECT_EQ(p.craftPartsPlaced, 3);
     },
     false},
};

class PlayerManagerTable : public PlayerManagerTest,
                           public ::testing::WithParamInterface<SManagerCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, PlayerManagerTable, ::testing::ValuesIn(kManagerCases),
                         [](const ::testing::TestParamInfo<SManagerCase>& info) {
                           // The generator gives each case its readable name in place of a number.
                           return std::string(info.param.name);
                         });

// Runs one case of the table: load the default player, act, check, then compare the save folder
// with what the case expects.
TEST_P(PlayerManagerTable, Acts) {
  // Made before the action, so that the panel is there when lives change and the checks can read
  // its count.
  Interface::CMapPanel::GetInstance();
  m_players->LoadPlayers();
  CPlayer& player = m_players->GetCurrentPlayer();
  // Without this no action could write a save, and the saved flag of the cases would mean nothing.
  player.tutorialDone = 1;
  GetParam().act(*m_players, player);
  GetParam().check(*m_players, m_players->GetCurrentPlayer());
  // Works both ways: a missing save fails, and so does an unexpected one.
  EXPECT_EQ(!SaveFiles().empty(), GetParam().saved);
}

TEST_F(PlayerManagerTest, NoCurrentPlayerGivesTheFallbacks) {
  // LoadPlayers is not called in this test, so the manager has no profile. Item counts, scores,
  // star totals and times then read as 0, while level stars, ids, indexes and wins read as -1.
  EXPECT_EQ(m_players->GetItemCount(ITEM_LIVES), 0);
  EXPECT_EQ(m_players->GetLevelStars(1), -1);
  EXPECT_EQ(m_players->GetLevelBestScore(1), 0);
  EXPECT_FALSE(m_players->IsLevelOpen(1));
  EXPECT_EQ(m_players->GetCurrentIslandId(), -1);
  EXPECT_EQ(m_players->GetCurrentLevelIndex(), -1);
  EXPECT_EQ(m_players->GetCurrentLevelWins(), -1);
  EXPECT_EQ(m_players->GetTotalStars(), 0);
  EXPECT_FLOAT_EQ(m_players->GetLifeTimeLeft(), 0.0f);
  EXPECT_EQ(m_players->GetCurrentPlayerName(), L"");
  m_players->AddLife();
  m_players->TakeLife();
  m_players->Update(1.0f);
  // Still 0: neither the getters nor the three calls above made a profile on the side.
  EXPECT_EQ(m_players->GetPlayerCount(), 0);
  // Asking for the current player makes a default one, not selected.
  EXPECT_EQ(m_players->GetCurrentPlayer().name, L"Player");
  // This differs from LoadPlayers, whose default player is marked as selected.
  EXPECT_FALSE(m_players->GetCurrentPlayer().selected);
}

TEST_F(PlayerManagerTest, CreateSelectAndFillTheMenu) {
  m_players->LoadPlayers();
  m_players->GetCurrentPlayer().tutorialDone = 1;
  m_players->CreatePlayer(L"Kite");
  // Written at once, tutorial or not; not current.
  EXPECT_TRUE(moru_test::FileExists(SavePath("Kite.dat")));
  EXPECT_EQ(m_players->GetCurrentPlayerName(), L"Player");
  // A mark on the new profile: if the second CreatePlayer replaced it, the count would be back at
  // its default.
  m_players->GetPlayer(1)->finishCount = 3;
  m_players->CreatePlayer(L"Kite");  // known: nothing happens
  EXPECT_EQ(m_players->GetPlayerCount(), 2);
  EXPECT_EQ(m_players->GetPlayer(1)->finishCount, 3);

  m_players->SelectPlayer(L"Kite");
  EXPECT_EQ(m_players->GetCurrentPlayerName(), L"Kite");
  EXPECT_FALSE(m_players->GetPlayer(0)->selected);
  EXPECT_TRUE(m_players->GetPlayer(1)->selected);
  // An unknown name leaves the current player as it is.
  m_players->SelectPlayer(L"Nobody");
  EXPECT_EQ(m_players->GetCurrentPlayerName(), L"Kite");
  // Needed for the save below to be written, since the new profile has its own tutorial flag.
  m_players->GetCurrentPlayer().tutorialDone = 1;
  m_players->SaveCurrentPlayer();

  // The old current player was saved unselected: a fresh load picks "Kite".
  Restart();
  m_players->LoadPlayers();
  EXPECT_EQ(m_players->GetCurrentPlayerName(), L"Kite");
  m_players->FillUserMenu();
  // After the reload "Kite" comes before "Player", although "Player" was made first.
  EXPECT_EQ(Interface::CUserMenuWindow::Instance()->GetUserNames(),
            (std::vector<std::wstring>{L"Kite", L"Player"}));
}

TEST_F(PlayerManagerTest, DeleteBeforeAtAndAfterTheCurrentProfile) {
  const struct {
    // Position of the current profile among "A", "B" and "C", counted from 0.
    int selected;
    const wchar_t* deleted;
    // The same profile must stay current even when its position shifts: with "C" current, deleting
    // "A" moves it from 2 to 1. If the current one is deleted, a neighbour takes over: "A" after
    // "B", and "B" after "A".
    const wchar_t* currentAfter;
  } cases[] = {{1, L"A", L"B"}, {1, L"B", L"A"}, {1, L"C", L"B"}, {2, L"A", L"C"}, {0, L"A", L"B"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(moru_test::Narrow(c.deleted));
    Restart();
    ThreeProfiles(c.selected);
    m_players->DeletePlayer(c.deleted);
    EXPECT_EQ(m_players->GetPlayerCount(), 2);
    EXPECT_EQ(m_players->GetCurrentPlayerName(), c.currentAfter);
    EXPECT_FALSE(m_players->PlayerExists(c.deleted));
    const std::string file = moru_test::Narrow(c.deleted) + ".dat";
    EXPECT_FALSE(moru_test::FileExists(SavePath(file)));
    // The backup has to go with the profile.
    EXPECT_FALSE(moru_test::FileExists(SavePath(file + ".olds")));
    for (const CPlayer* p : {m_players->GetPlayer(0), m_players->GetPlayer(1)}) {
      // The two remaining profiles must keep their files.
      EXPECT_TRUE(moru_test::FileExists(SavePath(moru_test::Narrow(p->name) + ".dat")));
    }
    // Clears the folder for the next round, which makes the same three profiles again. Removing a
    // file that is already gone does no harm.
    for (const char* name : {"A", "B", "C"}) {
      std::remove(SavePath(std::string(name) + ".dat").c_str());
      std::remove(SavePath(std::string(name) + ".dat.olds").c_str());
    }
  }
}

}  // namespace

namespace {

// A level's play time: added, never negative, and held within its field however long it grows.
TEST(PlayerPlayTimeTest, PlayTimesAddUpWithoutWrappingOrGoingBackwards) {
  CPlayer player;
  player.AddLevelPlayTime(0, 30);
  // A negative time is ignored, so the total stays at 30.
  player.AddLevelPlayTime(0, -5);
  EXPECT_EQ(player.levels[0].totalSeconds, 30);
  // 30 + 2000000000 still fits in an int32_t; the second addition would reach 4000000030, so the
  // total is held at INT32_MAX.
  player.AddLevelPlayTime(0, 2000000000);
  player.AddLevelPlayTime(0, 2000000000);
  EXPECT_EQ(player.levels[0].totalSeconds, INT32_MAX);
  // Indexes on both sides of the valid range 0 to LEVEL_COUNT - 1; the calls must return without
  // touching a level.
  player.AddLevelPlayTime(-1, 10);
  player.AddLevelPlayTime(LEVEL_COUNT, 10);
}

}  // namespace
