// The starter data pack's levels, read the way the game reads it: the deck files through
// the file system, the layouts through the render system's model queries and the engine's
// triangle objects, the card pictures as the engine's static models (on the recording device),
// each level loaded and dealt with deck 4 as a new player's first game is; every place and tag
// the level's description gives is checked, and nothing is logged as an error.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "LevelText.h"
#include "PlayFakes.h"
#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "core/InputMouseWinPC.h"
#include "core/Random.h"
#include "progress/IslandsInfoManager.h"
#include "table/ModelCache.h"
#include "progress/PlayerManager.h"
#include "table/Zadezuved.h"
#include "table/TableParticleEffect.h"
#include "particles/ParticleEffect.h"
#include "particles/RenderParticleCount.h"
#include "render/RenderSystemFixture.h"

using play_test::CEngineModels;

namespace {

const int kFirstIslandLevels = 20;
// The pack's three islands.
const int kPackLevels = 60;

class StarterLevelsTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    m_start = zel::GetCurrentDirectoryW();
    CaptureLog();
    ASSERT_TRUE(moru_test::UseStarterPack());
    ASSERT_TRUE(InitRecording(640, 480));
  }
  void TearDown() override {
    CModelCache::DestroyInstance();
    moru_test::CRenderSystemTest::TearDown();
    zelfile::GlobalFileSystemDestroy();
    zel::SetCurrentDirectoryW(m_start.c_str(), false);
  }
  std::wstring m_start;
};

}  // namespace

TEST_F(StarterLevelsTest, EveryPackLevelLoadsAndDealsDeckFour) {
  std::map<int, int> features;
  for (int level = 1; level <= kPackLevels; ++level) {
    SCOPED_TRACE(level);
    zellevel::SLevelText description;
    std::string error;
    ASSERT_TRUE(zellevel::ReadLevelText(
        moru_test::ReadFile(std::string(MORU_SOURCE_DIR) + "/data/GameLevels/Level_" +
                            std::to_string(level) + ".txt"),
        description, error))
        << error;

    // The render system's model queries on the real layout file.
    const std::wstring layout = L"Level_" + std::to_wstring(level) + L".ZELT";
    const std::vector<std::wstring> names = ListTableModels(layout);
    ASSERT_EQ(names.size(), description.places.size());
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], moru_test::Wide(description.places[i].name));

    CEngineModels fakes;  // for the sounds and the panel
    CZadezuved table;
    table.LoadResources(L"Sea");
    table.LoadLevel(level);
    ASSERT_EQ(table.GetPlaces().size(), description.places.size());
    for (size_t p = 0; p < names.size(); ++p) {
      EXPECT_EQ(table.GetPlaces()[p]->GetPosition3D().x, description.places[p].x);
      EXPECT_EQ(table.GetPlaces()[p]->GetPosition3D().z, description.places[p].z);
    }
    EXPECT_NE(table.GetDeckModel(), nullptr);
    EXPECT_EQ(table.GetPlacesCount(), static_cast<int>(description.places.size()));
    ASSERT_GE(table.GetDecks().size(), 5u);
    ++features[table.GetFeatureKind()];

    table.StartLevel(4, false, true);
    const zellevel::SDeckText& deck = description.decks[4];
    EXPECT_EQ(table.GetTableau().size(), description.places.size());
    // The reveal keeps the tableau in depth order: each card is found by its place.
    std::set<int> placed;
    for (const CCard& card : table.GetTableau()) {
      const size_t i = static_cast<size_t>(card.GetPlaceIndex() - 1);
      ASSERT_LT(i, description.places.size());
      EXPECT_TRUE(placed.insert(card.GetPlaceIndex()).second);
      const std::string& name = description.places[i].name;
      const bool lockOrKey = name.find("_lock_") != std::string::npos || name.find("_key_") != std::string::npos;
      if (name.find("Blocked") != std::string::npos) {
        EXPECT_TRUE(card.IsChained()) << name;
      } else if (lockOrKey) {
        EXPECT_EQ(card.GetValue(), -1) << name;
      } else if (name.find("bomb") != std::string::npos) {
        EXPECT_TRUE(card.GetBombTimer().m_armed) << name;
      } else if (name.find("Turnover") != std::string::npos) {
        EXPECT_NE(card.GetAdditionalKind(), 0) << name;
      } else {
        EXPECT_EQ(card.GetKind(), deck.cards[i].suit) << name;
      }
    }
    size_t locks = 0;
    for (const auto& place : description.places) {
      // A chained lock place ("Card_lock_Blocked_..") stays a chained card of its own value.
      locks += place.name.find("Blocked") == std::string::npos &&
               (place.name.find("_lock_") != std::string::npos || place.name.find("_key_") != std::string::npos);
    }
    EXPECT_EQ(table.GetStock().size(), deck.cards.size() - description.places.size() - 1 + locks);
    EXPECT_EQ(table.GetOpenPile().size(), 1u);
    table.DeletePlaces();
    table.ReleaseModels();
  }
  // Across the island: plain levels and every feature.
  for (int kind = 0; kind <= 4; ++kind) EXPECT_GT(features[kind], 0) << kind;
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
  EXPECT_EQ(LogCount("Level Dat Error"), 0);
  EXPECT_EQ(LogCount("Reading deck dat file"), 0);
  EXPECT_EQ(LogCount("Loading of"), 0);
}


TEST_F(StarterLevelsTest, ThePackHoldsEveryModelTheCacheAndTheTableAskFor) {
  CEngineModels fakes;
  CModelCache* cache = CEngineModels::SeaCards();
  size_t models = 0;
  for (const auto& file : cache->Models()) {
    for (const auto& entry : file.second) {
      EXPECT_NE(entry.second, nullptr) << moru_test::Narrow(file.first) << " " << moru_test::Narrow(entry.first);
      ++models;
    }
  }
  EXPECT_EQ(models, 72u + 13u + 2u);
  CZadezuved table;
  table.LoadResources(L"Sea");
  for (ITableModel* model : table.GetCardModels()) EXPECT_NE(model, nullptr);
  for (ITableModel* model : table.GetBombModels()) EXPECT_NE(model, nullptr);
  EXPECT_NE(table.GetDeckModel(), nullptr);
  EXPECT_NE(table.GetOpenCardModel(), nullptr);
  table.ReleaseModels();
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

namespace {

struct SScriptCursor : ITableCursor {
  zelmath::Vec3<float> position;
  zelmath::Vec3<float> GetPosition3D(int) const override { return position; }
  void SetPosition3D(const zelmath::Vec3<float>& p, int) override { position = p; }
};

bool Settled(const CZadezuved& table) {
  for (const std::list<CCard>* cards : {&table.GetTableau(), &table.GetOpenPile(), &table.GetStock()}) {
    for (const CCard& card : *cards) {
      if (card.IsMoving() || card.IsFlipping()) return false;
    }
  }
  return table.GetChainFlights().empty() && table.GetLockKeyFlights().empty();
}

// The card the script presses: the topmost face-up card the rules accept; null for the stock.
const CCard* ScriptChoice(const CZadezuved& table) {
  const std::list<CCard>& tableau = table.GetTableau();
  for (auto it = tableau.rbegin(); it != tableau.rend(); ++it) {
    if (!it->IsFaceUp()) continue;
    const bool pair = it->GetKind() == 6 || it->GetKind() == 7;
    if (pair ? table.CanPlay(*it, *it)
             : !table.GetOpenPile().empty() && table.CanPlay(*it, table.GetOpenPile().front())) {
      return &*it;
    }
  }
  return nullptr;
}

// The panel's points calls: the score and its delay.
std::vector<std::pair<int, float>> gPoints;

}  // namespace

// A new player's first game of the pack's first level, dealt with its animation and played on
// 1/60 s frames: each time the table is still, the left button goes down at the topmost
// face-up card the rules accept, else at the stock place.
TEST_F(StarterLevelsTest, LevelOneDeckFourPlayedToAWinByTheScript) {
  CEngineModels fakes;
  TableServices().currentPlayer = [] { return static_cast<CPlayer*>(nullptr); };
  gPoints.clear();
  TableServices().setPoints = [](int score, float delay) { gPoints.push_back({score, delay}); };
  CEngineModels::SeaCards();
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  SScriptCursor cursor;
  CZadezuved table;
  table.LoadResources(L"Sea");
  table.LoadLevel(1);
  table.StartLevel(4, false, true);
  EXPECT_FALSE(table.IsDealt());
  int plays = 0, draws = 0, frames = 0, lastPress = -1;
  for (; frames < 60 * 300 && table.GetState() == 0; ++frames) {
    mouse->Update();
    const CCard* card = nullptr;
    const bool press = table.IsDealt() && Settled(table);
    const size_t stock = table.GetStock().size();
    const int drawn = stock ? table.GetStock().back().GetIndex() : -1;
    if (press) {
      card = ScriptChoice(table);
      cursor.position = card ? card->GetPosition() : table.GetDeckModel()->GetPosition3D();
      (card ? plays : draws)++;
      lastPress = frames;
      mouse->SetStateButton(0, zelcore::BUTTON_STATE_PRESSED, true);
    }
    table.Update(1.0f / 60.0f, &cursor);
    if (press && !card && stock) {
      // A stock press: the back stock card is the new open card.
      EXPECT_EQ(table.GetStock().size(), stock - 1);
      EXPECT_EQ(table.GetOpenPile().front().GetIndex(), drawn);
    }
  }
  EXPECT_EQ(table.GetState(), 1) << plays << " plays, " << draws << " draws, " << frames << " frames, "
                                 << table.GetTableau().size() << " left";
  EXPECT_TRUE(table.GetTableau().empty());
  EXPECT_EQ(plays, 10);
  EXPECT_GT(draws, 0);
  EXPECT_GT(frames, 60 * 5) << "the deal and ten half-second landings take their time";
  // The end check waits for the last card's landing: 30 frames of the double-speed move.
  EXPECT_EQ(frames - lastPress, 30);
  RecordProperty("draws", draws);
  const int left = static_cast<int>(table.GetStock().size());
  EXPECT_EQ(table.GetScore(), 70 * 10 + 300 * left);
  // The panel: 70 a card with its trail's second, then the win after the last fly-off.
  ASSERT_EQ(gPoints.size(), 11u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(gPoints[i].first, 70 * (i + 1));
    EXPECT_NEAR(gPoints[i].second, 1.0f, 1e-5f);
  }
  const float lastFlyOff = left == 0 ? 0.25f : 1.0f + (left - 1) * std::min(3.0f / left, 0.75f);
  EXPECT_EQ(gPoints[10].first, table.GetScore());
  EXPECT_NEAR(gPoints[10].second, lastFlyOff + 8.0f / 3.0f, 1e-4f);
  EXPECT_EQ(fakes.sounds.Count(L"Uroven_proiden"), 1);
  for (int i = 0; i < 60 * 8; ++i) table.Update(1.0f / 60.0f, &cursor);
  EXPECT_TRUE(table.IsIdle());
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
  table.DeletePlaces();
  table.ReleaseModels();
  zelcore::GlobalMouseDestroy();
}

// The same first game with the pack's particle effects, loaded through the table's own effect
// loader and drawn each frame: every card played lights the card effect where it lands (and
// its trail on the way), the win starts the win effect, and the exploded bomb's effect ends by
// itself, so a level lost to it can be left.
TEST_F(StarterLevelsTest, ThePacksEffectsPlayOnLandingsTrailsTheWinAndABomb) {
  CEngineModels fakes(CEngineModels::kEngineEffects);
  TableServices().currentPlayer = [] { return static_cast<CPlayer*>(nullptr); };
  // The pack's own render settings, which hold the particles' sets.
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0) << Log();
  CModelCache* cache = CEngineModels::SeaCards();
  for (ITableEffect* effect : {cache->GetLevelLoaderEffect(), cache->GetCardsTimeEffect(), cache->GetMapFlagEffect(),
                               cache->GetWinEffect(), cache->GetWinEffect2()}) {
    ASSERT_NE(dynamic_cast<CTableParticleEffect*>(effect), nullptr) << Log();
  }
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  SScriptCursor cursor;
  CZadezuved table;
  table.LoadResources(L"Sea");
  table.LoadLevel(1);
  table.StartLevel(4, false, true);
  int plays = 0, lit = 0, frames = 0, pressedAt = -1;
  std::vector<int> drawnAfterPress;
  for (; frames < 60 * 300 && table.GetState() == 0; ++frames) {
    mouse->Update();
    const bool press = table.IsDealt() && Settled(table);
    if (press) {
      const CCard* card = ScriptChoice(table);
      cursor.position = card ? card->GetPosition() : table.GetDeckModel()->GetPosition3D();
      if (card) {
        ++plays;
        pressedAt = frames;
        drawnAfterPress.push_back(0);
      }
      mouse->SetStateButton(0, zelcore::BUTTON_STATE_PRESSED, true);
    }
    table.Update(1.0f / 60.0f, &cursor);
    ParticleEngine::ClearGlobalCountRenderParticles();
    m_render->BeginRender();
    table.Render();
    m_render->EndRender();
    const int drawn = ParticleEngine::GetGlobalCountRenderParticles();
    if (drawn > 0) ++lit;
    if (pressedAt >= 0 && frames - pressedAt < 60 && drawn > 0) ++drawnAfterPress.back();
  }
  ASSERT_EQ(table.GetState(), 1);
  EXPECT_EQ(plays, 10);
  // Every play draws particles within its second: the trail, then the landing's burst.
  for (size_t i = 0; i < drawnAfterPress.size(); ++i) EXPECT_GT(drawnAfterPress[i], 10) << "play " << i;
  EXPECT_GT(lit, 10 * 20);
  auto& win = dynamic_cast<CTableParticleEffect*>(cache->GetWinEffect())->Effect();
  int winLive = 0;
  for (int i = 0; i < 60 * 8; ++i) {
    table.Update(1.0f / 60.0f, &cursor);
    winLive = std::max(winLive, win.GetLiveCount());
  }
  EXPECT_GT(winLive, 0);
  EXPECT_TRUE(table.IsIdle());

  // The bomb's effect, as an explosion starts it: it ends by itself within two seconds.
  ITableEffect* bomb = cache->GetCardsTimeEffect();
  EXPECT_TRUE(bomb->CanEnd());
  bomb->Start(1, 0.0f);
  int updates = 0;
  for (; updates < 120 && !bomb->IsEffectWorkEnd(); ++updates) bomb->Update(1.0f / 60.0f);
  EXPECT_TRUE(bomb->IsEffectWorkEnd());
  EXPECT_GT(updates, 18);
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
  EXPECT_EQ(LogCount("can never end"), 0);
  table.DeletePlaces();
  table.ReleaseModels();
  zelcore::GlobalMouseDestroy();
}

namespace {

// What one frame of play did, by the piles before and after it.
void Watch(const CZadezuved& table, size_t onTable, size_t openCards, const CCard& before,
           const std::map<int, int>& sides, std::map<std::string, int>& seen) {
  // A joker comes onto the open pile, played or drawn.
  if (table.GetOpenPile().size() > openCards && table.GetOpenPile().front().GetKind() == 5) ++seen["joker"];
  if (!table.GetChainFlights().empty()) ++seen["chain"];
  if (table.GetTableau().size() + 2 == onTable && !table.GetLockKeyFlights().empty()) ++seen["lock and key"];
  for (const CCard& card : table.GetTableau()) {
    const auto side = sides.find(card.GetPlaceIndex());
    if (side != sides.end() && card.IsFaceUp() && card.IsFlipping() && side->second != card.GetIndex()) {
      ++seen["turnover"];
    }
  }
  if (table.GetTableau().size() + 1 != onTable || table.GetOpenPile().empty()) return;
  const CCard& played = table.GetOpenPile().front();
  if (played.GetValue() == 13 && before.GetValue() == 1) ++seen["king on ace"];
  if (played.GetValue() == 1 && before.GetValue() == 13) ++seen["ace on king"];
  if (played.GetBombTimer().m_armed && !played.GetBombTimer().m_exploded) ++seen["bomb"];
}

}  // namespace

// The developer auto-player ends each of the pack's first levels by the rules, seeded.

TEST_F(StarterLevelsTest, TheAutoPlayerEndsPackLevels) {
  CEngineModels fakes;
  TableServices().currentPlayer = [] { return static_cast<CPlayer*>(nullptr); };
  CEngineModels::SeaCards();
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  int won = 0;
  std::map<std::string, int> seen;
  for (int level = 1; level <= kPackLevels; ++level) {
    SCOPED_TRACE(level);
    zel::SRand(1234u + level);
    SScriptCursor cursor;
    CZadezuved table;
    table.LoadResources(L"Sea");
    table.LoadLevel(level);
    table.StartLevel(4, false, true);
    table.StartAutoPlay();
    int frames = 0;
    for (; frames < 60 * 600 && table.GetState() == 0; ++frames) {
      mouse->Update();
      const size_t onTable = table.GetTableau().size();
      const size_t openCards = table.GetOpenPile().size();
      const CCard before = table.GetOpenPile().empty() ? CCard() : table.GetOpenPile().front();
      std::map<int, int> sides;
      for (const CCard& card : table.GetTableau()) {
        if (card.GetAdditionalKind() != 0) sides[card.GetPlaceIndex()] = card.GetIndex();
      }
      table.Update(1.0f / 60.0f, &cursor);
      Watch(table, onTable, openCards, before, sides, seen);
    }
    EXPECT_NE(table.GetState(), 0);
    if (table.GetState() == 1) {
      ++won;
      EXPECT_TRUE(table.GetTableau().empty());
    } else if (table.GetState() == -1) {
      EXPECT_TRUE(table.GetStock().empty());
      EXPECT_FALSE(table.HasLegalMove(false));
    }
    table.DeletePlaces();
    table.ReleaseModels();
  }
  EXPECT_GT(won, 0);
  // Over the pack's levels the rules meet every kind of move.
  for (const char* what : {"king on ace", "ace on king", "chain", "lock and key", "turnover", "bomb", "joker"}) {
    EXPECT_GT(seen[what], 0) << what;
  }
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
  zelcore::GlobalMouseDestroy();
}

// Self-play started before the deal (as the level scene chains it from the level before) and
// frames without a cursor once the deal has landed (the scene still fading in): the first step
// waits for the cursor, and the game then plays to its end.
TEST_F(StarterLevelsTest, SelfPlayStartedBeforeTheDealWaitsForTheCursor) {
  CEngineModels fakes;
  TableServices().currentPlayer = [] { return static_cast<CPlayer*>(nullptr); };
  CEngineModels::SeaCards();
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  zel::SRand(7u);
  SScriptCursor cursor;
  CZadezuved table;
  table.LoadResources(L"Sea");
  table.LoadLevel(2);
  table.StartAutoPlay();
  table.StartLevel(4, false, true);
  int frames = 0;
  for (; frames < 60 * 10 && !(table.IsDealt() && table.IsIdle()); ++frames) {
    mouse->Update();
    table.Update(1.0f / 60.0f, nullptr);
  }
  ASSERT_TRUE(table.IsDealt());
  // The fade's last half second.
  for (frames = 0; frames < 30; ++frames) {
    mouse->Update();
    table.Update(1.0f / 60.0f, nullptr);
  }
  const size_t dealt = table.GetTableau().size() + table.GetOpenPile().size();
  for (frames = 0; frames < 60 * 600 && table.GetState() == 0; ++frames) {
    mouse->Update();
    table.Update(1.0f / 60.0f, &cursor);
  }
  EXPECT_NE(table.GetState(), 0) << "self-play never moved";
  EXPECT_NE(table.GetTableau().size() + table.GetOpenPile().size(), dealt);
  table.DeletePlaces();
  table.ReleaseModels();
  zelcore::GlobalMouseDestroy();
}

TEST_F(StarterLevelsTest, ThePackIslandsLoadEveryLevelWithoutAnError) {
  CEngineModels fakes;
  CPlayerManager::DestroyInstance();
  CIslandsInfoManager::DestroyInstance();
  CModelCache::GetInstance()->PreloadCardResources();
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  ASSERT_TRUE(islands->Load());
  EXPECT_EQ(islands->GetIslandName(1), L"Sea");
  EXPECT_EQ(islands->GetLocalMapId(1), 1);
  EXPECT_EQ(islands->GetGameSceneId(1), 101);
  ASSERT_EQ(islands->GetLevelCount(1), kFirstIslandLevels);
  for (int n = 0; n < kFirstIslandLevels; ++n) EXPECT_EQ(islands->GetLevelId(1, n), n + 1);
  EXPECT_EQ(islands->GetCurrentLevelId(1), 1);
  EXPECT_FALSE(islands->IsLocalMapLocked(1));
  EXPECT_FALSE(islands->GetCurrentTable(1)->GetDecks().empty());
  // The craft: its start models and steps with Ids from 0 in file order.
  std::map<std::wstring, int32_t> start;
  islands->FillModelVisibility(start, 1);
  EXPECT_FALSE(start.empty());
  std::vector<std::wstring> models;
  islands->GetStepModelNames(models, 1, 1);
  EXPECT_FALSE(models.empty());
  int steps = 0;
  for (int level = 1; level <= kFirstIslandLevels; ++level) {
    const int id = islands->GetStepIndexByLevel(1, level);
    if (id >= 0) {
      EXPECT_EQ(id, steps++);
    }
  }
  EXPECT_GT(steps, 0);
  EXPECT_NE(CModelCache::GetInstance()->FindModel(L"Sea_CardBack.ZELM", L"CardBack"), nullptr);
  // A new player deals deck 4.
  islands->SetCurrentLevel(1, 1);
  EXPECT_EQ(islands->GetCurrentDeckIndex(1), 4);
  CIslandsInfoManager::DestroyInstance();
  CPlayerManager::DestroyInstance();
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}
