// The islands information on small files in a scratch game folder: what is read from the file,
// the lookups for present and absent islands, the current level and the deck choice.
#include <gtest/gtest.h>

#include <cstdint>

#include <string>
#include <vector>

#include "table/LevelFixture.h"
#include "core/Random.h"
#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "table/TableServices.h"
#include "scenes/GameScene.h"
#include "scenes/LocalMapScene.h"
#include "scenes/SceneManager.h"

using play_test::CLevelTest;
using play_test::SPlaceLayout;
using V = zelmath::Vec3<float>;

namespace {

// Rand() answers the listed values in turn (the last one again once they run out) and counts.
struct SScriptedRand {
  // Must hold at least one entry: with none, size() - 1 wraps round to a huge index in Next.
  std::vector<int> values;
  // Goes on counting after the list has run out, so a test can check the total number of draws.
  size_t calls = 0;
  static int Next(void* user) {
    SScriptedRand* self = static_cast<SScriptedRand*>(user);
    // With values {0, 32767} the calls answer 0, 32767, 32767 and so on: the index stops at the
    // last entry.
    const size_t i = self->calls < self->values.size() ? self->calls : self->values.size() - 1;
    ++self->calls;
    return self->values[i];
  }
};

// Base of the islands tests. Islands and players live in process-wide singletons, so they are
// dropped on both sides of a test and no level, deck or profile carries over. A test writes its
// islands file, sets the player's fields and then calls Load().
class IslandsInfoTest : public CLevelTest {
 protected:
  IslandsInfoTest() {
    CIslandsInfoManager::DestroyInstance();
    CPlayerManager::DestroyInstance();
    moru_test::MakeDirs(m_dir / "Data/Info");
  }
  ~IslandsInfoTest() override {
    // The random source points at an SScriptedRand local to a test body, which is gone by now, so
    // it is taken out before anything else is torn down.
    zel::SetRandSource(nullptr, nullptr);
    CIslandsInfoManager::DestroyInstance();
    CPlayerManager::DestroyInstance();
  }
  // Only puts the text on disk; a manager that has already loaded needs another Load() to see it.
  void WriteIslands(const std::string& text) {
    EXPECT_TRUE(moru_test::WriteFile(m_dir / "Data/Info/IslandsInfo.xml", text));
  }
  // A level file with `decks` decks of one card each.
  void WriteDecks(int level, int decks) {
    // Deck d gets win probability 10 + d, so the probability tells which deck was chosen: deck 2
    // answers 12. With no decks MaxId is -1 and the level element is empty.
    std::string text = "<Level MaxId=\"" + std::to_string(decks - 1) + "\">";
    for (int d = 0; d < decks; ++d) {
      text += "<Deck DeckId=\"" + std::to_string(d) + "\" WinProbability=\"" + std::to_string(10 + d) +
              "\"><Card Suit=\"1\" Value=\"1\"/></Deck>";
    }
    WriteXml(level, text + "</Level>");
  }
  // Asks for the instance on each call, so it stays right after DestroyInstance(); a reference
  // kept from before that call does not.
  CIslandsInfoManager& Islands() { return *CIslandsInfoManager::GetInstance(); }
  CPlayer& Player() { return CPlayerManager::GetInstance()->GetCurrentPlayer(); }
};

// Packs the odd inputs into one file: tags and attributes in mixed case, models and a level
// without their name or id, the model "Mid" listed twice, two sounds in one step, two steps for
// level 3 and island 2 given twice.
const char kTwoIslands[] = R"(<mapislands>
  <Island Id="2" Name="Old"><Levels><ZadezuvedLevel Id="9"/></Levels></Island>
  <ISLAND id="1" name="Sea" localmapid="1" gamesceneid="101">
    <Craft>
      <OnStart><OnLocalMapChanges>
        <Model Name="Zeta" Visible="1"/><Model Name="Alpha" Visible="1"/><Model Name="Mid"/>
        <Model Visible="1"/><Model Name="Mid" Visible="0"/>
      </OnLocalMapChanges></OnStart>
      <Step LevelId="2" Id="0"><OnLocalMapChanges><Model Name="Part1"/><Model/><Model Name="Part1b"/></OnLocalMapChanges>
        <Sound Name="First"/><Sound Name="Ignored"/></Step>
      <Step LevelId="3" Id="1"><Sound Name="Second"/></Step>
      <Step LevelId="3" Id="7"/>
    </Craft>
    <Levels><ZadezuvedLevel Id="1"/><ZadezuvedLevel/><ZadezuvedLevel Id="2"/><ZadezuvedLevel Id="3"/></Levels>
  </ISLAND>
  <Island Id="2" Name="New" LocalMapId="2"/>
  <Island Name="NoId"/>
</mapislands>)";

TEST_F(IslandsInfoTest, FileIsReadCaseInsensitivelyWithDefaultsAndSkips) {
  WriteIslands(kTwoIslands);
  ASSERT_TRUE(Islands().Load());
  CIslandsInfoManager& isl = Islands();
  EXPECT_EQ(isl.GetIslandName(1), L"Sea");
  EXPECT_EQ(isl.GetLocalMapId(1), 1);
  EXPECT_EQ(isl.GetGameSceneId(1), 101);
  // Four level elements, but the one without an Id is skipped and takes no index: indexes 0 to 2
  // are levels 1, 2 and 3.
  EXPECT_EQ(isl.GetLevelCount(1), 3);
  EXPECT_EQ(isl.GetLevelId(1, 0), 1);
  EXPECT_EQ(isl.GetLevelId(1, 2), 3);
  EXPECT_EQ(isl.GetLevelId(1, 3), -1);
  EXPECT_EQ(isl.GetLevelId(1, -1), -1);
  // The repeated island 2 is the later one alone; an island without Id is island -1.
  EXPECT_EQ(isl.GetIslandName(2), L"New");
  // The earlier island 2 had level 9; a count of 0 shows that the two islands are not merged.
  EXPECT_EQ(isl.GetLevelCount(2), 0);
  EXPECT_EQ(isl.GetGameSceneId(2), -1);
  EXPECT_EQ(isl.GetIslandName(-1), L"NoId");

  // The "keep" entry must be gone afterwards: for a known island the map is emptied before it is
  // filled. The model without a name adds no entry, and "Mid" ends hidden.
  std::map<std::wstring, int32_t> start{{L"keep", 5}};
  isl.FillModelVisibility(start, 1);
  EXPECT_EQ(start, (std::map<std::wstring, int32_t>{{L"Alpha", 1}, {L"Mid", 0}, {L"Zeta", 1}}));

  // Models and sound are one step apart: n gives the models of the step before it, but the sound
  // of step n itself. So n = 1 pairs the parts of step 0 with the sound "Second" of step 1. For n
  // of 0 or less the models are the start models that are visible, sorted by name, so "Mid" is
  // missing.
  struct SCase {
    int n;
    std::vector<std::wstring> models;
    std::wstring sound;
  } cases[] = {
      {-1, {L"Alpha", L"Zeta"}, L""},
      {0, {L"Alpha", L"Zeta"}, L"First"},
      {1, {L"Part1", L"Part1b"}, L"Second"},
      {2, {}, L""},
      {3, {}, L""},
      {4, {}, L""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.n);
    // A leftover name shows that the list is emptied even where the answer is no models, as for n
    // = 2.
    std::vector<std::wstring> models{L"old"};
    isl.GetStepModelNames(models, 1, c.n);
    EXPECT_EQ(models, c.models);
    EXPECT_EQ(isl.GetStepSoundName(1, c.n), c.sound);
  }
  EXPECT_EQ(isl.GetStepIndexByLevel(1, 2), 0);
  // Steps 1 and 7 both name level 3, and step 1 is the answer. Level 1 has no step, hence -1
  // below.
  EXPECT_EQ(isl.GetStepIndexByLevel(1, 3), 1);
  EXPECT_EQ(isl.GetStepIndexByLevel(1, 1), -1);
}

TEST_F(IslandsInfoTest, AbsentIslandsAndUnreadableFilesAnswerTheirDefaults) {
  struct SCase {
    const char* name;
    const char* text;  // null: no file
    // What Load() returns. Well-formed XML under another root still counts as loaded, just without
    // islands.
    bool loads;
  } cases[] = {
      {"no file", nullptr, false},
      {"malformed", "<MapIslands><Island Id=\"1\">", false},
      {"no root", "<Other><Island Id=\"1\"/></Other>", true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CIslandsInfoManager::DestroyInstance();
    // Nothing removes the file between rounds, so the case without a file has to stay first in the
    // table.
    if (c.text) WriteIslands(c.text);
    EXPECT_EQ(Islands().Load(), c.loads);
    CIslandsInfoManager& isl = Islands();
    EXPECT_EQ(isl.GetCurrentTable(1), nullptr);
    EXPECT_EQ(isl.GetCurrentLevelId(1), -1);
    EXPECT_EQ(isl.GetCurrentDeckIndex(1), -1);
    EXPECT_EQ(isl.GetCurrentDeckWinProbability(1), -1);
    EXPECT_EQ(isl.GetLevelId(1, 0), -1);
    EXPECT_EQ(isl.GetLevelCount(1), 0);
    EXPECT_EQ(isl.GetLocalMapId(1), -1);
    EXPECT_EQ(isl.GetIslandName(1), L"");
    // For an absent island the map and the list below are left as they were, whereas a known
    // island empties them first.
    std::map<std::wstring, int32_t> map{{L"kept", 1}};
    isl.FillModelVisibility(map, 1);
    EXPECT_EQ(map.size(), 1u);
    std::vector<std::wstring> names{L"kept"};
    isl.GetStepModelNames(names, 1, 0);
    EXPECT_EQ(names.size(), 1u);
    EXPECT_EQ(isl.GetStepIndexByLevel(1, 1), -1);
    EXPECT_TRUE(isl.IsLocalMapLocked(1));
    // Choosing a level on an absent island must not create the island: the current level stays -1.
    isl.SetCurrentLevel(1, 3);
    EXPECT_EQ(isl.GetCurrentLevelId(1), -1);
  }
  // Checked once after the loop, so it covers all three cases: even the malformed file puts no
  // line with this word in the log.
  EXPECT_EQ(Log().find("IslandsInfo"), std::string::npos);
}

TEST_F(IslandsInfoTest, CurrentLevelAndMapLocksFollowThePlayer) {
  WriteIslands(R"(<MapIslands>
    <Island Id="1" LocalMapId="1"><Levels><ZadezuvedLevel Id="1"/><ZadezuvedLevel Id="2"/>
      <ZadezuvedLevel Id="3"/></Levels></Island>
    <Island Id="2" LocalMapId="2"><Levels><ZadezuvedLevel Id="4"/><ZadezuvedLevel Id="5"/>
      <ZadezuvedLevel Id="6"/></Levels></Island>
    <Island Id="3" LocalMapId="3"><Levels><ZadezuvedLevel Id="7"/><ZadezuvedLevel Id="8"/></Levels></Island>
    <Island Id="4"/>
  </MapIslands>)");
  CPlayer& player = Player();
  player.islandId = 1;
  player.levelIndex = 1;
  player.levels[4].open = true;  // level 5: island 2's current level, its first one closed
  // The levels array is indexed by level id minus one, so this is level 4, the first level of
  // island 2.
  player.levels[3].open = false;
  ASSERT_TRUE(Islands().Load());
  CIslandsInfoManager& isl = Islands();
  EXPECT_EQ(isl.GetCurrentLevelId(1), 2);  // the player's island: first + levelIndex
  EXPECT_EQ(isl.GetCurrentLevelId(2), 5);  // the last open level
  EXPECT_EQ(isl.GetCurrentLevelId(3), 7);  // none open: the first
  EXPECT_EQ(isl.GetCurrentLevelId(4), -1);
  EXPECT_FALSE(isl.IsLocalMapLocked(1));
  // The lock follows the island's first level: level 5 is open, but level 4 is closed, so the map
  // stays locked.
  EXPECT_TRUE(isl.IsLocalMapLocked(2));
  EXPECT_TRUE(isl.IsLocalMapLocked(3));
  EXPECT_TRUE(isl.IsLocalMapLocked(4));

  // After a player is selected every island is on its first level.
  isl.EnterGameForCurrentPlayer();
  // Unlike Load(), entering the game passes over the saved position and the open levels: island 1
  // goes from level 2 back to 1, island 2 from level 5 back to 4.
  EXPECT_EQ(isl.GetCurrentLevelId(1), 1);
  EXPECT_EQ(isl.GetCurrentLevelId(2), 4);
  EXPECT_EQ(isl.GetCurrentLevelId(4), -1);

  // An island without levels hands out a new empty table under -1.
  CZadezuved* table = isl.GetCurrentTable(4);
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->GetDecks().empty());
  // The empty table is made once and kept: a second request gives the same pointer.
  EXPECT_EQ(isl.GetCurrentTable(4), table);

  isl.OpenAllIslandLevels();
  // Only the player's own island is opened: level 3 belongs to island 1, while level 4 on island 2
  // stays closed.
  EXPECT_TRUE(player.levels[2].open);
  EXPECT_FALSE(player.levels[3].open);
  EXPECT_EQ(player.craftPartsFound, 5);
}

// A saved level position counts from the island's first level; one that names no level of the
// island (past its end onto the next island's, or far beyond) keeps the last open level.
TEST_F(IslandsInfoTest, ALevelPositionPastTheIslandKeepsTheLastOpenLevel) {
  const char islands[] = R"(<MapIslands>
    <Island Id="1"><Levels><ZadezuvedLevel Id="1"/><ZadezuvedLevel Id="2"/><ZadezuvedLevel Id="3"/></Levels></Island>
    <Island Id="2"><Levels><ZadezuvedLevel Id="4"/></Levels></Island>
  </MapIslands>)";
  // Island 1 has positions 0 to 2. Position 3 would land on level 4 of island 2 and position 5 on
  // level 6, which no island has. With INT32_MAX, adding the first level's id would overflow an
  // int32_t.
  for (int32_t position : {3, 5, -1, INT32_MAX, INT32_MIN}) {
    SCOPED_TRACE(position);
    CIslandsInfoManager::DestroyInstance();
    WriteIslands(islands);
    CPlayer& player = Player();
    player.islandId = 1;
    player.levelIndex = position;
    // Opens level 2, which makes it the last open level and so the one that has to be kept.
    player.levels[1].open = true;
    ASSERT_TRUE(Islands().Load());
    EXPECT_EQ(Islands().GetCurrentLevelId(1), 2);
    // The position is part of the text searched for, so a line logged for another position cannot
    // satisfy this check.
    EXPECT_NE(Log().find("Player's level position " + std::to_string(position) + " names no level of island 1: level 2 kept"),
              std::string::npos);
  }
  CIslandsInfoManager::DestroyInstance();
  // The last valid position, 1 + 2 = level 3. It is accepted although the test never opened level
  // 3.
  Player().levelIndex = 2;
  ASSERT_TRUE(Islands().Load());
  EXPECT_EQ(Islands().GetCurrentLevelId(1), 3);
}

// An island id given twice: the second island replaces the first, whose tables give back their
// places (the leak checker at exit sees any that do not), as a second load does.
TEST_F(IslandsInfoTest, ARepeatedIslandIdAndASecondLoadReleaseTheTablesTheyReplace) {
  // The layouts give both tables card places to hold, so a table that is replaced has something to
  // give back.
  fakes.AddLayout(L"Level_1.ZELT", {SPlaceLayout{L"Card_1", V(0, 0, 100)}, SPlaceLayout{L"Card_2", V(20, 0, 100)}});
  fakes.AddLayout(L"Level_2.ZELT", {SPlaceLayout{L"Card_1", V(0, 0, 100)}});
  WriteIslands(R"(<MapIslands>
    <Island Id="1"><Levels><ZadezuvedLevel Id="1"/></Levels></Island>
    <Island Id="1"><Levels><ZadezuvedLevel Id="2"/></Levels></Island>
  </MapIslands>)");
  ASSERT_TRUE(Islands().Load());
  EXPECT_EQ(Islands().GetCurrentLevelId(1), 2);
  // Loads again into the same manager, without DestroyInstance(), so the tables of the first load
  // are replaced in place.
  ASSERT_TRUE(Islands().Load());
  EXPECT_EQ(Islands().GetCurrentLevelId(1), 2);
}

// Checks which deck SetCurrentLevel picks and how many random numbers that takes. The expected
// decks fit draw * decks / 32768 rounded down: 16384 with four decks gives 2, and 32767 with three
// decks gives 2 as well.
TEST_F(IslandsInfoTest, DeckChoice) {
  struct SCase {
    const char* name;
    int decks;
    bool tutorialDone;
    std::vector<int> rands;
    int choices;  // SetCurrentLevel calls on level 1
    // For a player who has not done the tutorial this is 4 even when the level has fewer decks, so
    // it may be no valid index.
    int deck;
    // One draw is made even where it cannot matter, with no decks or with the fixed deck 4. A
    // repeat of the current deck is drawn again up to four times: with one deck and two choices
    // that is 1 + 1 + 4 = 6.
    size_t randCalls;
  } cases[] = {
      {"new player always deck 4", 2, false, {0}, 1, 4, 1},
      {"new player, fewer decks: still 4", 1, false, {32767}, 1, 4, 1},
      {"no deck gives -1", 0, true, {0}, 1, -1, 1},
      {"top of the range is the last deck", 3, true, {32767}, 1, 2, 1},
      {"middle", 4, true, {16384}, 1, 2, 1},
      {"one deck chosen twice: drawn four more times", 1, true, {0}, 2, 0, 6},
      {"a different draw is taken at once", 2, true, {0, 32767}, 2, 1, 2},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both managers start afresh, since the current deck and the tutorial flag of the round before
    // would change the choice.
    CIslandsInfoManager::DestroyInstance();
    CPlayerManager::DestroyInstance();
    WriteIslands("<MapIslands><Island Id=\"1\"><Levels><ZadezuvedLevel Id=\"1\"/></Levels></Island></MapIslands>");
    WriteDecks(1, c.decks);
    Player().tutorialDone = c.tutorialDone ? 1 : 0;
    ASSERT_TRUE(Islands().Load());
    // Makes sure that the level file was really read, since the expected deck depends on this
    // count.
    ASSERT_EQ(static_cast<int>(Islands().GetCurrentTable(1)->GetDecks().size()), c.decks);
    SScriptedRand rand{c.rands};
    // Installed after Load(), so that only the draws made by SetCurrentLevel are counted.
    zel::SetRandSource(&SScriptedRand::Next, &rand);
    for (int i = 0; i < c.choices; ++i) Islands().SetCurrentLevel(1, 1);
    // Taken out before the scripted values go out of scope at the end of the round.
    zel::SetRandSource(nullptr, nullptr);
    EXPECT_EQ(Islands().GetCurrentDeckIndex(1), c.deck);
    EXPECT_EQ(rand.calls, c.randCalls);
    // A deck index outside the table has no probability: deck 4 of two decks gives -1, while deck
    // 2 of four gives 12.
    const int win = c.deck >= 0 && c.deck < c.decks ? 10 + c.deck : -1;
    EXPECT_EQ(Islands().GetCurrentDeckWinProbability(1), win);
  }
}

}  // namespace

namespace {

// Kept outside the fixture because the service callbacks capture nothing and so can reach only
// static data.
bool gMapPanelDisabled = false;
// Counts calls that switch the buttons on; a call with false leaves it alone.
int gPanelEnabled = 0;

// Adds real scenes and replaced panel callbacks to the islands fixture. The islands file is
// written here, but Load() is left to the test, which can set the player's levels first.
class IslandsScenesTest : public IslandsInfoTest {
 protected:
  IslandsScenesTest() {
    CSceneManager::DestroyInstance();
    CSceneManager* scenes = CSceneManager::GetInstance();
    // Scene 0 is the world map, 1 and 2 are the island maps, 101 and 102 the game scenes, and 1001
    // the opening story. They are registered before Load(), which links them to their islands.
    for (int32_t id : {0, 1, 2, 101, 102, 1001}) scenes->SetScene(id, CSceneManager::CreateScene(id));
    gMapPanelDisabled = false;
    gPanelEnabled = 0;
    // TableServices() hands out shared state, so the whole struct is copied here and put back in
    // the destructor; otherwise these callbacks would stay in place for later tests.
    m_saved = TableServices();
    TableServices().disableMapPanelButtons = [] { gMapPanelDisabled = true; };
    TableServices().enablePanelButtons = [](bool on) { gPanelEnabled += on ? 1 : 0; };
    WriteIslands(R"(<MapIslands>
      <Island Id="1" LocalMapId="1" GameSceneId="101"><Levels><ZadezuvedLevel Id="1"/></Levels></Island>
      <Island Id="2" LocalMapId="2" GameSceneId="102"><Levels><ZadezuvedLevel Id="2"/></Levels></Island>
    </MapIslands>)");
  }
  // Runs before the base destructor, so the scenes go while the islands and players still exist.
  ~IslandsScenesTest() override {
    TableServices() = m_saved;
    CSceneManager::DestroyInstance();
  }
  CSceneManager& Scenes() { return *CSceneManager::GetInstance(); }
  STableServices m_saved;
};

}  // namespace

TEST_F(IslandsScenesTest, ScenesAreLinkedToTheirIslandAndLockedUntilItsFirstLevelOpens) {
  Player().levels[0].open = true;
  // Level 2 is the first level of island 2, so its map has to start locked.
  Player().levels[1].open = false;
  ASSERT_TRUE(Islands().Load());
  EXPECT_EQ(dynamic_cast<CLocalMapScene*>(Scenes().GetScene(1))->GetIslandId(), 1);
  EXPECT_EQ(dynamic_cast<CLocalMapScene*>(Scenes().GetScene(2))->GetIslandId(), 2);
  // LocalMapId and GameSceneId both link a scene to its island: scenes 2 and 102 belong to island
  // 2.
  EXPECT_EQ(dynamic_cast<CGameScene*>(Scenes().GetScene(102))->GetIslandId(), 2);
  EXPECT_FALSE(Scenes().IsSceneLocked(1));
  EXPECT_TRUE(Scenes().IsSceneLocked(2));
  // Opened later: the next pass over the islands unlocks it.
  Player().levels[1].open = true;
  Islands().UpdateLocalMapLocks();
  EXPECT_FALSE(Scenes().IsSceneLocked(2));
}

TEST_F(IslandsScenesTest, TheFirstSceneForTheSelectedPlayer) {
  struct SCase {
    const char* name;
    // The last scene does not name the target itself: in the first case it is 101, a scene of
    // island 1, yet the player goes to the map of island 2. The value 0 stands for no scene yet.
    int32_t islandId, lastSceneId;
    uint8_t introSeen, tutorialDone;
    int32_t scene;
  } cases[] = {
      {"back to the island's map", 2, 101, 1, 1, 2},
      {"a new player sees the opening story", 1, 0, 0, 0, 1001},
      {"no scene yet: the world map", 1, 0, 1, 1, 0},
      {"an island that does not exist: the world map", 7, 101, 1, 1, 0},
  };
  ASSERT_TRUE(Islands().Load());
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The islands are loaded once for all cases, so what the callbacks recorded has to be cleared
    // by hand each round.
    gMapPanelDisabled = false;
    gPanelEnabled = 0;
    CPlayer& player = Player();
    player.islandId = c.islandId;
    player.lastSceneId = c.lastSceneId;
    player.introSeen = c.introSeen;
    player.tutorialDone = c.tutorialDone;
    Islands().EnterGameForCurrentPlayer();
    EXPECT_EQ(Scenes().GetNextId(), c.scene);
    // The flag is set on entering, so the opening story is not chosen again the next time.
    EXPECT_EQ(player.introSeen, 1);
    // The panel callbacks are used only while the tutorial is not done: the map panel is disabled
    // and the panel buttons are switched on exactly once.
    EXPECT_EQ(gMapPanelDisabled, c.tutorialDone == 0);
    EXPECT_EQ(gPanelEnabled, c.tutorialDone == 0 ? 1 : 0);
  }
}
