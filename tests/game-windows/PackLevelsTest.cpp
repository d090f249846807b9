// The starter pack's sixty levels proved: each level loaded with its models on the recording
// device at 1366 by 900, every deck dealt and played by the developer auto-player on the main
// loop's longest frame (0.05 s) with seeds 1 to 10 and no player record (so no help jokers),
// the in-level panel counting combos and stars as in a game. Every deck is won at least once,
// deck 4 (a new player's) within three seeds, each deck's WinProbability lies within 20 of the
// share won, and each island is harder than the one before. The data rules the levels keep are
// one table. The results go to build/test-out/pack-levels.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "LevelText.h"
#include "core/InputMouseWinPC.h"
#include "core/Random.h"
#include "play/GameWindowCalls.h"
#include "progress/BalanceManager.h"
#include "progress/IslandsInfoManager.h"
#include "progress/PlayerManager.h"
#include "support/TestSupport.h"
#include "table/ModelCache.h"
#include "table/TableServices.h"
#include "table/TableSound.h"
#include "table/Zadezuved.h"
#include "windows/GamePanel.h"
#include "game-windows/PackWindowFixture.h"
#include "windows/WindowSound.h"

namespace {

const int kLevels = 60;
const int kIslandLevels = 20;
const float kFrame = 0.05f;
// The sanitizers make a game several times slower: there every deck plays three seeds (deck 4's
// proof), the optimised builds all ten.
#if defined(__SANITIZE_ADDRESS__)
const int kSeeds = 3;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
const int kSeeds = 3;
#else
const int kSeeds = 10;
#endif
#else
const int kSeeds = 10;
#endif

zellevel::SLevelText ReadLevel(int level) {
  zellevel::SLevelText description;
  std::string error;
  const std::string path = std::string(MORU_SOURCE_DIR) + "/data/GameLevels/Level_" + std::to_string(level) + ".txt";
  EXPECT_TRUE(zellevel::ReadLevelText(moru_test::ReadFile(path), description, error)) << path << ": " << error;
  return description;
}

bool Tagged(const std::string& name, const char* tag) {
  const size_t at = name.find(tag);
  return at != std::string::npos && at > 0;
}

// The kind a place makes of its card, tested as the card tests it ("Blocked" holds "lock"):
// "" for a plain place.
std::string PlaceKind(const std::string& name) {
  for (const char* tag : {"Blocked", "lock", "key", "bomb", "Turnover"}) {
    if (Tagged(name, tag)) return tag;
  }
  return "";
}

// The sounds go nowhere: the test loads no sound table.
struct SSilence : ITableSoundSink {
  void Play(const std::wstring&) override {}
  void Stop(const std::wstring&) override {}
  bool IsPlaying(const std::wstring&) override { return false; }
};
void Unheard(const std::wstring&) {}

struct SScriptCursor : ITableCursor {
  zelmath::Vec3<float> position;
  zelmath::Vec3<float> GetPosition3D(int) const override { return position; }
  void SetPosition3D(const zelmath::Vec3<float>& p, int) override { position = p; }
};

struct SGame {
  bool won = false;
  int points = 0;
  int stars = 0;
};

struct SLevelResult {
  int places = 0, stock = 0, faceUp = 0;
  std::string kinds;
  std::vector<int> wins;  // a deck
  std::vector<int> firstWins, deckStars;  // a deck: the first seed won (0: none), the most stars
  std::vector<int> winStars;  // every win's stars
  int bestPoints = 0, bestStars = 0;
  float scale = 1.0f;
  int fullScale = 0;  // the points scale's full points, its star marks at 0.3, 0.6 and 0.9
};

class PackLevelsTest : public windows_test::CPackWindowTest {
 protected:
  void SetUp() override {
    windows_test::CPackWindowTest::SetUp();
    m_saved = TableServices();
    SetTableSoundSink(&m_silence);
    Interface::SetWindowSoundListener(&Unheard);
    CBalanceManager* balance = CBalanceManager::GetInstance();
    ASSERT_TRUE(balance->Load()) << Log();
    STableServices& services = TableServices();
    services.pointsPerCard = balance->value11;
    services.stockCardPoints = balance->value13;
    services.comboShare = balance->value14;
    services.levelRecord = [](int) { return STableLevelRecord(); };
    services.currentPlayer = [] { return static_cast<CPlayer*>(nullptr); };
    services.resetScales = gamecalls::ResetPanelScales;
    services.setPoints = gamecalls::PanelSetPoints;
    services.addCombo = gamecalls::PanelAddCombo;
    services.resetCombo = gamecalls::PanelResetCombo;
    services.comboFill = gamecalls::PanelComboFill;
    services.comboCounterPosition = gamecalls::PanelComboCounterPosition;
    ASSERT_TRUE(NewPanel()) << Log();
    CModelCache::GetInstance()->PreloadCardResources();
  }
  void TearDown() override {
    CModelCache::DestroyInstance();
    Interface::CGamePanel::DestroyInstance();
    CBalanceManager::DestroyInstance();
    TableServices() = m_saved;
    SetTableSoundSink(nullptr);
    Interface::SetWindowSoundListener(nullptr);
    zelcore::GlobalMouseDestroy();
    windows_test::CPackWindowTest::TearDown();
  }

  // A panel of its own for every game: a combo left over from the game before would change
  // the random draws of this one (a greeting every third card).
  bool NewPanel() {
    if (m_panel) {
      CWindowStack::GetInstance()->Clear();
      Interface::CGamePanel::DestroyInstance();
    }
    m_panel = Interface::CGamePanel::GetInstance();
    if (m_panel->Load(L"Data/Interface/GamePanel.xml", 9) != 0) return false;
    CWindowStack::GetInstance()->PushTop(m_panel);
    return true;
  }

  // One game of the dealt deck by the auto-player, to its end and the panel's settled score.
  SGame Play(CZadezuved& table, int deck, int seed) {
    EXPECT_TRUE(NewPanel());
    zel::SRand(static_cast<unsigned>(seed));
    table.StartLevel(deck, false, true);
    table.StartAutoPlay();
    zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
    SScriptCursor cursor;
    for (int frame = 0; frame < 20 * 60 * 20 && table.GetState() == 0; ++frame) {
      mouse->Update();
      table.Update(kFrame, &cursor);
      m_panel->Update(kFrame, nullptr);
    }
    SGame game;
    EXPECT_NE(table.GetState(), 0) << "the game never ended";
    game.won = table.GetState() == 1;
    if (!game.won) return game;
    for (int frame = 0; frame < 20 * 30 && !(table.IsIdle() && m_panel->IsScoreSettled()); ++frame) {
      mouse->Update();
      table.Update(kFrame, &cursor);
      m_panel->Update(kFrame, nullptr);
    }
    game.points = table.GetScore();
    game.stars = m_panel->GetStarCount();
    return game;
  }

  STableServices m_saved;
  SSilence m_silence;
  Interface::CGamePanel* m_panel = nullptr;
};

// The rules every level description keeps, each against the fault it prevents.
struct SDataRule {
  const char* rule;
  std::function<std::string(int level, const zellevel::SLevelText&)> broken;  // empty: kept
};

const SDataRule kDataRules[] = {
    {"six decks a level (level 1 keeps five: the scripted first game draws among five)",
     [](int level, const zellevel::SLevelText& d) {
       const size_t want = level == 1 ? 5u : 6u;
       return d.decks.size() == want ? "" : std::to_string(d.decks.size()) + " decks";
     }},
    {"deck 4 (the fifth, a new player's) has the highest win probability",
     [](int, const zellevel::SLevelText& d) -> std::string {
       if (d.decks.size() < 5) return "no deck 4";
       for (const auto& deck : d.decks) {
         if (deck.winProbability > d.decks[4].winProbability) return "the deck of id " + std::to_string(deck.deckId) + " is easier";
       }
       return "";
     }},
    {"as many lock as key places (else the tableau never empties)",
     [](int, const zellevel::SLevelText& d) -> std::string {
       int locks = 0, keys = 0;
       for (const auto& p : d.places) {
         locks += PlaceKind(p.name) == "lock";
         keys += PlaceKind(p.name) == "key";
       }
       return locks == keys ? "" : std::to_string(locks) + " locks, " + std::to_string(keys) + " keys";
     }},
    {"each turnover place's second side in every deck, and on no other card (else drawn at random)",
     [](int, const zellevel::SLevelText& d) -> std::string {
       for (const auto& deck : d.decks) {
         for (size_t i = 0; i < deck.cards.size(); ++i) {
           const bool turnover = i < d.places.size() && PlaceKind(d.places[i].name) == "Turnover";
           if (turnover != (deck.cards[i].additionalSuit > 0)) {
             return "deck " + std::to_string(deck.deckId) + " card " + std::to_string(i + 1);
           }
         }
       }
       return "";
     }},
    {"a deck deals every place, a stock and the open card",
     [](int, const zellevel::SLevelText& d) -> std::string {
       for (const auto& deck : d.decks) {
         if (deck.cards.size() < d.places.size() + 2) return "deck " + std::to_string(deck.deckId) + " too short";
       }
       return "";
     }},
    {"layout centred on x 0 (the stock row ends at the smallest x, never above 0)",
     [](int, const zellevel::SLevelText& d) -> std::string {
       float lo = 0.0f, hi = 0.0f;
       for (const auto& p : d.places) {
         lo = std::min(lo, p.x);
         hi = std::max(hi, p.x);
       }
       return lo == -hi && lo < 0.0f ? "" : "x from " + std::to_string(lo) + " to " + std::to_string(hi);
     }},
    {"no place name holds the duplicate mark \"011\" (such a place is dropped)",
     [](int, const zellevel::SLevelText& d) -> std::string {
       for (const auto& p : d.places) {
         if (Tagged(p.name, "011")) return p.name;
       }
       return "";
     }},
};

}  // namespace

TEST_F(PackLevelsTest, EveryLevelKeepsTheDataRules) {
  for (int level = 1; level <= kLevels; ++level) {
    const zellevel::SLevelText d = ReadLevel(level);
    for (const SDataRule& rule : kDataRules) {
      const std::string broken = rule.broken(level, d);
      EXPECT_TRUE(broken.empty()) << "level " << level << ": " << rule.rule << ": " << broken;
    }
  }
  // The built pack's deck files, as the game checks them.
  CZadezuved table;
  EXPECT_TRUE(table.CheckAllLevels());
  // Twenty levels an island, numbered on: the level scene finds the next level at id + 1.
  CPlayerManager::DestroyInstance();
  CIslandsInfoManager::DestroyInstance();
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  ASSERT_TRUE(islands->Load()) << Log();
  const wchar_t* const names[] = {L"Sea", L"Coral", L"Storm"};
  for (int island = 1; island <= 3; ++island) {
    SCOPED_TRACE(island);
    EXPECT_EQ(islands->GetIslandName(island), names[island - 1]);
    EXPECT_EQ(islands->GetLocalMapId(island), island);
    EXPECT_EQ(islands->GetGameSceneId(island), 100 + island);
    ASSERT_EQ(islands->GetLevelCount(island), kIslandLevels);
    for (int n = 0; n < kIslandLevels; ++n) EXPECT_EQ(islands->GetLevelId(island, n), (island - 1) * kIslandLevels + n + 1);
    // A five-step craft on the 4th, 8th, 12th, 16th and 20th levels.
    for (int n = 0; n < kIslandLevels; ++n) {
      const int level = (island - 1) * kIslandLevels + n + 1;
      EXPECT_EQ(islands->GetStepIndexByLevel(island, level), (n + 1) % 4 == 0 ? (n + 1) / 4 - 1 : -1) << level;
    }
  }
  CIslandsInfoManager::DestroyInstance();
  CPlayerManager::DestroyInstance();
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

// A box on the screen in design units (x right, z up, the screen's middle at 0).
struct SScreenBox {
  float left, right, bottom, top;
  bool Overlaps(const SScreenBox& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

// A place's mesh box laid at `at` and drawn through the table's screen transform.
SScreenBox OnScreen(const CZadezuved& table, const ITablePlace& place, const zelmath::Vec3<float>& at) {
  const zelmath::AABBox3<float> box = place.GetBox();
  const zelmath::Mat4<float>& m = table.GetScreenTransform();
  return {(at.x + box.min.x) * m.m00 + m.m30, (at.x + box.max.x) * m.m00 + m.m30, (at.z + box.min.z) * m.m22 + m.m32,
          (at.z + box.max.z) * m.m22 + m.m32};
}

// The stock pile, the stock row and the open card lie wholly on screen with a margin, in a
// window of 1366 by 900 and full screen at 1920 by 1080 (a view of 1366 by 768 design units),
// each with the screen offset the game gives it (half of the view's height above 768), and no
// card of any level's layout lies over them once the table is fitted.
TEST_F(PackLevelsTest, TheStockAndTheOpenCardLieOnScreenBelowEveryLayout) {
  struct SView {
    float width, height;
  } const views[] = {{1366.0f, 900.0f}, {1366.0f, 768.0f}};
  const float kMargin = 20.0f;
  static float offset = 0.0f;
  TableServices().screenOffsetY = [] { return offset; };
  for (const SView& view : views) {
    SCOPED_TRACE(view.height);
    m_render->Set2DOrthoInfo(view.width, view.height);
    offset = (view.height - 768.0f) * 0.5f;
    const float halfWidth = view.width * 0.5f, halfHeight = view.height * 0.5f;
    float lowestStockTop = -halfHeight, lowestLayoutGap = 1e9f;
    for (int level = 1; level <= kLevels; ++level) {
      SCOPED_TRACE(level);
      const int island = (level - 1) / kIslandLevels + 1;
      CZadezuved table;
      table.LoadResources(island == 1 ? L"Sea" : island == 2 ? L"Coral" : L"Storm");
      table.LoadLevel(level);
      zel::SRand(1u);
      table.StartLevel(4, false, false);
      ASSERT_NE(table.GetDeckModel(), nullptr);
      ASSERT_NE(table.GetOpenCardModel(), nullptr);
      const ITablePlace& deck = *table.GetDeckModel();
      const zelmath::Vec3<float> stock = deck.GetPosition3D();
      // The stock row runs from the layout's smallest x to the stock place.
      const SScreenBox row = OnScreen(table, deck, zelmath::Vec3<float>(table.GetPlacesMin().x, 0.0f, stock.z));
      const SScreenBox pile = OnScreen(table, deck, stock);
      const SScreenBox open = OnScreen(table, *table.GetOpenCardModel(), table.GetOpenCardModel()->GetPosition3D());
      for (const SScreenBox& b : {row, pile, open}) {
        EXPECT_GE(b.bottom, -halfHeight + kMargin);
        EXPECT_LE(b.top, halfHeight - kMargin);
        EXPECT_GE(b.left, -halfWidth + kMargin);
        EXPECT_LE(b.right, halfWidth - kMargin);
      }
      const SScreenBox low{std::min(row.left, pile.left), std::max(pile.right, open.right), std::min(pile.bottom, open.bottom),
                           std::max(pile.top, open.top)};
      lowestStockTop = std::max(lowestStockTop, low.top);
      for (const CCard& card : table.GetTableau()) {
        const int index = card.GetPlaceIndex();
        ASSERT_TRUE(index >= 1 && index <= static_cast<int>(table.GetPlaces().size()));
        const SScreenBox b = OnScreen(table, *table.GetPlaces()[index - 1], card.GetHomePosition());
        EXPECT_FALSE(b.Overlaps(low)) << "place " << index << " over the stock and open card";
        lowestLayoutGap = std::min(lowestLayoutGap, b.bottom - low.top);
      }
      table.DeletePlaces();
      table.ReleaseModels();
    }
    RecordProperty(view.height == 900.0f ? "gap_1366x900" : "gap_1366x768", static_cast<int>(lowestLayoutGap));
    EXPECT_GT(lowestLayoutGap, 0.0f) << "the stock's top at most at " << lowestStockTop;
  }
  m_render->Set2DOrthoInfo(1366, 900);
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

TEST_F(PackLevelsTest, EveryDeckIsWonByTheAutoPlayer) {
  std::map<int, SLevelResult> results;
  std::map<int, std::vector<int>> shares;  // an island's decks' shares
  for (int level = 1; level <= kLevels; ++level) {
    SCOPED_TRACE(level);
    const zellevel::SLevelText d = ReadLevel(level);
    const int island = (level - 1) / kIslandLevels + 1;
    CZadezuved table;
    table.LoadResources(island == 1 ? L"Sea" : island == 2 ? L"Coral" : L"Storm");
    table.LoadLevel(level);
    ASSERT_EQ(table.GetPlaces().size(), d.places.size()) << "every model a place";
    for (ITablePlace* place : table.GetPlaces()) EXPECT_GE(place->GetDirection3D().z, 0.3f);
    SLevelResult& r = results[level];
    r.places = static_cast<int>(d.places.size());
    std::set<std::string> kinds;
    for (const auto& p : d.places) {
      if (!PlaceKind(p.name).empty()) kinds.insert(PlaceKind(p.name));
    }
    for (const auto& deck : d.decks) {
      for (const auto& card : deck.cards) {
        if (card.suit == 5) kinds.insert("joker");
      }
    }
    for (const std::string& kind : kinds) r.kinds += (r.kinds.empty() ? "" : ",") + kind;
    if (r.kinds.empty()) r.kinds = "-";
    for (size_t deck = 0; deck < table.GetDecks().size(); ++deck) {
      SCOPED_TRACE(deck);
      int wins = 0, firstWin = 0, deckStars = 0;
      for (int seed = 1; seed <= kSeeds; ++seed) {
        const SGame game = Play(table, static_cast<int>(deck), seed);
        if (seed == 1 && deck == 0) {
          r.stock = static_cast<int>(d.decks[0].cards.size()) - r.places - 1;
          for (const auto& p : d.places) r.stock += PlaceKind(p.name) == "lock" || PlaceKind(p.name) == "key";
        }
        if (!game.won) continue;
        ++wins;
        if (!firstWin) firstWin = seed;
        r.bestPoints = std::max(r.bestPoints, game.points);
        r.bestStars = std::max(r.bestStars, game.stars);
        deckStars = std::max(deckStars, game.stars);
        r.winStars.push_back(game.stars);
        EXPECT_GE(game.stars, 1) << "a win gives a star";
      }
      r.wins.push_back(wins);
      r.firstWins.push_back(firstWin);
      r.deckStars.push_back(deckStars);
      if (deck == 4) {
        EXPECT_TRUE(firstWin >= 1 && firstWin <= 3) << "deck 4 won within three seeds";
      }
      if (kSeeds == 10) {
        EXPECT_GT(wins, 0) << "every deck won at least once";
        const int share = wins * 100 / kSeeds;
        EXPECT_NEAR(d.decks[deck].winProbability, share, 20) << "WinProbability against the share won";
        shares[island].push_back(share);
      }
    }
    // The deal on the real models: the face-up cards and the screen fit.
    zel::SRand(1u);
    table.StartLevel(0, false, false);
    r.scale = table.GetScreenTransform()(0, 0);
    r.fullScale = m_panel->GetFullScalePoints();
    // A win without a combo (every tableau card at the points of one card) reaches the first
    // star's 0.3 of the scale.
    EXPECT_GE(10 * TableServices().pointsPerCard * r.places, 3 * r.fullScale);
    EXPECT_GE(r.scale, 0.9f) << "scaled to fit 1366 by 900";
    for (const CCard& card : table.GetTableau()) r.faceUp += card.IsFaceUp();
    if (kSeeds == 10) {
      EXPECT_EQ(r.bestStars, 3) << "three stars reached by one seed at least";
    }
    table.DeletePlaces();
    table.ReleaseModels();
  }

  // The classic three peaks: 28 places in rows of 3, 6, 9 and 10 deal 10 face up and 23 stock.
  int classic = 0;
  for (const auto& [level, r] : results) {
    const zellevel::SLevelText d = ReadLevel(level);
    std::map<float, int> rows;
    for (const auto& p : d.places) ++rows[-p.z];
    std::vector<int> widths;
    for (const auto& row : rows) widths.push_back(row.second);
    if (widths != std::vector<int>{3, 6, 9, 10}) continue;
    ++classic;
    EXPECT_EQ(r.faceUp, 10) << level;
    // Its star marks near 1,600, 3,200 and 4,800 points.
    EXPECT_EQ(r.fullScale, 5333) << level;
    for (int star = 0; star < 3; ++star) {
      EXPECT_NEAR(m_panel->GetStarMark(star).fraction * static_cast<float>(r.fullScale), 1600.0f * (star + 1), 5.0f);
    }
    if (r.kinds == "-") {
      EXPECT_EQ(r.stock, 23) << level;
    }
  }
  EXPECT_GT(classic, 0);

  // Each island harder than the one before, by its decks' median share.
  if (kSeeds == 10) {
    std::vector<int> medians;
    for (auto& [island, list] : shares) {
      std::sort(list.begin(), list.end());
      medians.push_back(list[list.size() / 2]);
    }
    ASSERT_EQ(medians.size(), 3u);
    EXPECT_GT(medians[0], medians[1]);
    EXPECT_GT(medians[1], medians[2]);
  }

  // The stars of a win: island 1's median at two or more, and each island's median over its
  // twenty levels buys every bonus of the shop once.
  int bonuses = 0;
  for (const auto& [id, price] : CBalanceManager::GetInstance()->prices) {
    if (id > 100 && id < 200 && price > 0) bonuses += price;
  }
  std::vector<int> starMedians;
  for (int island = 1; island <= 3; ++island) {
    std::vector<int> stars;
    for (int level = (island - 1) * kIslandLevels + 1; level <= island * kIslandLevels; ++level) {
      stars.insert(stars.end(), results[level].winStars.begin(), results[level].winStars.end());
    }
    std::sort(stars.begin(), stars.end());
    starMedians.push_back(stars.empty() ? 0 : stars[stars.size() / 2]);
    if (kSeeds == 10) {
      EXPECT_GE(starMedians.back() * kIslandLevels, bonuses) << "island " << island;
    }
  }
  if (kSeeds == 10) {
    EXPECT_GE(starMedians[0], 2);
  }

  std::ofstream out(std::string(MORU_TEST_OUT) + "/pack-levels.txt");
  out << "# level places stock kinds wins-a-deck(of " << kSeeds << " seeds) face-up table-scale best-points best-stars\n";
  for (const auto& [level, r] : results) {
    out << level << " " << r.places << " " << r.stock << " " << r.kinds << " ";
    for (size_t i = 0; i < r.wins.size(); ++i) out << (i ? "," : "") << r.wins[i];
    out << " " << r.faceUp << " " << r.scale << " " << r.bestPoints << " " << r.bestStars << "\n";
  }
  out << "# median stars of a win, islands 1 to 3: " << starMedians[0] << " " << starMedians[1] << " "
      << starMedians[2] << "; the shop's bonuses cost " << bonuses << " stars\n";
  // Each deck: its wins, the first seed it won and the most stars it took.
  std::ofstream decks(std::string(MORU_TEST_OUT) + "/pack-decks.txt");
  decks << "# level deck-index wins first-winning-seed best-stars\n";
  for (const auto& [level, r] : results) {
    for (size_t i = 0; i < r.wins.size(); ++i) {
      decks << level << " " << i << " " << r.wins[i] << " " << r.firstWins[i] << " " << r.deckStars[i] << "\n";
    }
  }
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}
