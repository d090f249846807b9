// What a level says back, in the running program: the finish window of a won level with its
// stars flying in and its three ways on (real clicks); a run of six played with the mouse on a
// fixture level (numbered sounds, greetings, the combo bonus booked, saved and shown); a stuck
// fixture level's no-moves menu with its continuation and its end; a bomb's time running out;
// the level start window as the island map opens it.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelText.h"
#include "harness/Harness.h"
#include "harness/LevelPlay.h"
#include "interface/ViewOffsets.h"
#include "interface/WindowStack.h"
#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scenes/SceneManager.h"
#include "table/Zadezuved.h"
#include "windows/FinishLevelWindow.h"
#include "windows/GamePanel.h"
#include "windows/LevelFinishMenu.h"
#include "windows/ShopWindow.h"
#include "windows/StartLevelWindow.h"
#include "windows/Tutorial.h"
#include "windows/WindowSound.h"
#include "gui/GUILabel.h"
#include "gui/TextManager.h"
#include "core/ScriptFunctions.h"

namespace {

using moru_harness::CHarness;
using moru_harness::SHarnessOptions;
using Interface::CFinishLevelWindow;

const char kLevelOne[] = "0 console level 1\n0 frames 240\n";
const std::string kEnter = std::string("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 1\n") + kLevelOne;
const float kPi = 3.14159265f;

std::vector<std::string> gSounds;
void Record(const std::wstring& request) { gSounds.push_back(moru_test::Narrow(request)); }
int SoundIndex(const std::string& request, size_t from = 0) {
  for (size_t i = from; i < gSounds.size(); ++i)
    if (gSounds[i] == request) return int(i);
  return -1;
}

// Records the windows' sound requests for the test's lifetime.
struct SSoundLog {
  SSoundLog() {
    gSounds.clear();
    Interface::SetWindowSoundListener(&Record);
  }
  ~SSoundLog() { Interface::SetWindowSoundListener(nullptr); }
};

int32_t Lives() { return CPlayerManager::GetInstance()->GetItemCount(2); }
// Every deck of the table without its cards.
bool DecksEmptied(const CZadezuved* table) {
  for (const SDeck& deck : table->GetDecks())
    if (!deck.m_cards.empty()) return false;
  return true;
}
bool Stacked(const Interface::CWSBase* window) { return CWindowStack::GetInstance()->Contains(window); }
// Design pixels of a point of the view (x right, z up, the origin in the middle).
std::string Click(float x, float z) {
  char line[256];
  // From beside the element, so that the pointer enters it.
  std::snprintf(line, sizeof line, "0 move %.1f %.1f\n0 frames 1\n0 move %.1f %.1f\n0 frames 2\n0 down\n0 frames 2\n0 up\n0 frames 2\n",
                x + 683.0f, 450.0f - z - 200.0f, x + 683.0f, 450.0f - z);
  return line;
}
std::string ClickElement(const Interface::CWSBase* window, const wchar_t* name) {
  const zelgame::CGUIBaseObject* element = window->GetChild(name);
  if (!element) return "0 frames 1\n";
  const auto p = element->GetPosition3D();
  return Click(p.x, p.z);
}
using moru_harness::FramesUntil;

// A level's deck file and layout (the pack's Level_1 files) from its readable description.
bool FixtureLevel(const std::string& text, SHarnessOptions& options) {
  zellevel::SLevelText level;
  std::string error;
  if (!zellevel::ReadLevelText(text, level, error)) return false;
  moru_test::CScratchDir scratch("outcome_level");
  const std::string layout = scratch.Path() + "/layout.txt", model = scratch.Path() + "/layout.ZELT";
  if (!moru_test::WriteFile(layout, zellevel::LayoutDescription(level))) return false;
  const std::string command = std::string(ZELMODEL_PATH) + " " + layout + " " + model;
  if (std::system(command.c_str()) != 0) return false;
  options.written.push_back({"Data/GameLevels/Level_1.dat", zellevel::DeckFileBytes(level)});
  options.written.push_back({"Data/Models/Level_1.ZELT", moru_test::ReadFile(model)});
  return true;
}

// Level 1's places (a peak of four rows): the bottom row lies open, the rows above open as the
// cards covering them leave.
const char kPeak[] =
    "place Card_01 0 330 1.7\nplace Card_02 -50 260 2.4\nplace Card_03 50 260 2.4\n"
    "place Card_04 -100 190 3.1\nplace Card_05 0 190 3.1\nplace Card_06 100 190 3.1\n"
    "place Card_07 -150 120 3.8\nplace Card_08 -50 120 3.8\nplace Card_09 50 120 3.8\nplace Card_10 150 120 3.8\n";

TEST(LevelOutcomeTest, AWonLevelsStarsFlyInAndItsButtonsLeadOn) {
  moru_test::CScriptedRandom random({30000});
  SSoundLog sounds;
  CHarness harness("outcome_won");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run(kEnter)) << harness.Failure();
  CPlayerManager* players = CPlayerManager::GetInstance();
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  CFinishLevelWindow* finish = CFinishLevelWindow::Instance();
  ASSERT_NE(finish, nullptr);
  const int32_t results = players->GetCurrentPlayer().finishCount;

  ASSERT_TRUE(harness.Run("0 console win\n")) << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 900, [&] { return Stacked(finish); }));
  const int32_t stars = finish->GetResult().stars;
  ASSERT_EQ(stars, 3);
  EXPECT_EQ(players->GetCurrentPlayer().finishCount, results + 1) << "the results counter";
  ASSERT_TRUE(harness.Run("0 frames 1\n")) << harness.Failure();
  EXPECT_EQ(harness.DumpSound("Okno_pobedy")["playing"], 1.0);
  EXPECT_EQ(harness.DumpSound("M_Track_0")["playing"], 0.0) << "the music stopped";
  EXPECT_EQ(harness.DumpWindow("LevelFinish", "LblTitle").text, "Level 1");
  EXPECT_EQ(harness.DumpWindow("LevelFinish", "LblScoreNumber").text, std::to_string(moru_harness::CurrentTable()->GetScore()));
  EXPECT_EQ(harness.DumpWindow("LevelFinish", "LblBestScoreNumber").text, "0") << "the best before this result";
  EXPECT_EQ(harness.DumpWindow("LevelFinish", "BtnContinue")["visible"], 0.0);

  // Each star: 2/3 s on its arc from below, one turn unwinding, six times its size down to one.
  const zelmath::Vec3<float> starts[3] = {{-800, 0, -300}, {0, 0, -800}, {800, 0, -300}};
  ASSERT_TRUE(FramesUntil(harness, 60, [&] { return finish->GetState() == Interface::CAnimatedWindow::kOpen; }));
  for (int i = 0; i < stars; ++i) {
    SCOPED_TRACE(i + 1);
    const zelgame::CGUIBaseObject* star = finish->GetStar(i);
    ASSERT_NE(star, nullptr);
    const auto q = star->GetSavePos();
    const auto s = q + starts[i];
    auto n = s - q;
    n = n * (1.0f / n.Length());
    const zelmath::Vec3<float> r(n.z, n.y, -n.x);
    for (float t : {0.25f, 0.5f, 0.75f}) {
      ASSERT_TRUE(FramesUntil(harness, 60, [&] { return finish->GetStarClock() >= t - 1e-4f; }));
      EXPECT_NEAR(finish->GetStarClock(), t, 1e-3);
      const auto expected = s + (q - s) * t + r * (200.0f * std::sin(kPi * t));
      const auto p = star->GetPosition3D();
      EXPECT_NEAR(p.x, expected.x, 0.5f) << t;
      EXPECT_NEAR(p.z, expected.z, 0.5f) << t;
      EXPECT_NEAR(star->GetScaleX(), 6.0f - 5.0f * t, 1e-3) << t;
      if (i == 1 && t == 0.5f) {
        ASSERT_TRUE(harness.Run("0 shot outcome_stars_midflight\n")) << harness.Failure();
      }
    }
    const std::string sound = "+Zvezda_" + std::to_string(i + 1) + "_v_okne";
    EXPECT_GE(SoundIndex(sound), 0) << sound;
    ASSERT_TRUE(FramesUntil(harness, 20, [&] { return finish->GetStarIndex() != i || finish->AreStarsDone(); }));
    EXPECT_NEAR(star->GetPosition3D().x, q.x, 1e-3) << "landed at its place";
    EXPECT_NEAR(star->GetPosition3D().z, q.z, 1e-3);
    EXPECT_FLOAT_EQ(star->GetScaleX(), 1.0f);
  }
  EXPECT_TRUE(finish->AreStarsDone());
  ASSERT_TRUE(harness.Run("0 frames 2\n0 shot outcome_stars_landed\n")) << harness.Failure();
  EXPECT_NE(harness.PixelRgb(683 - 90, 450 - 120) & 0xFF0000, 0u) << "a gold star";

  // "LFW_Close": the island map, the decks emptied.
  CZadezuved* table = moru_harness::CurrentTable();
  ASSERT_TRUE(harness.Run(ClickElement(finish, L"BtnClose") + "0 frames 90\n")) << harness.Failure();
  EXPECT_EQ(harness.DumpScene()["id"], 1.0);
  EXPECT_TRUE(DecksEmptied(table));
  EXPECT_FALSE(Stacked(finish));

  // "LFW_OutPlay" while the first star flies: level 1 again on a new deck, a life taken.
  ASSERT_TRUE(harness.Run(std::string(kLevelOne) + "0 console win\n")) << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 900, [&] { return finish->GetState() == Interface::CAnimatedWindow::kOpen; }));
  ASSERT_TRUE(harness.Run("0 frames 10\n")) << harness.Failure();
  EXPECT_FALSE(finish->AreStarsDone()) << "mid-flight";
  const int32_t lives = Lives();
  random.Script({0});
  ASSERT_TRUE(harness.Run(ClickElement(finish, L"BtnOutplay") + "0 frames 120\n")) << harness.Failure();
  EXPECT_EQ(harness.DumpScene()["id"], 101.0);
  EXPECT_EQ(islands->GetCurrentDeckIndex(1), 0) << "a new deck drawn";
  EXPECT_EQ(Lives(), lives - 1);
  EXPECT_TRUE(FramesUntil(harness, 300, [] { return moru_harness::CurrentTable()->IsDealt(); }));

  // "LFW_Play": the island map, showing the next level opening.
  ASSERT_TRUE(harness.Run("0 console win\n")) << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 900, [&] { return finish->GetState() == Interface::CAnimatedWindow::kOpen; }));
  ASSERT_TRUE(harness.Run(ClickElement(finish, L"BtnPlay"))) << harness.Failure();
  // Read before the island map, once entered, plays the opening and takes the position back.
  EXPECT_EQ(islands->GetOpeningPosition(), 1);
  ASSERT_TRUE(harness.Run("0 frames 90\n")) << harness.Failure();
  EXPECT_EQ(harness.DumpScene()["id"], 1.0);
  EXPECT_TRUE(DecksEmptied(moru_harness::CurrentTable()));
}

TEST(LevelOutcomeTest, NoStarsFlyNoneAndTwoLeaveTheThirdHidden) {
  CHarness harness("outcome_star_counts");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run(kEnter)) << harness.Failure();
  CFinishLevelWindow* finish = CFinishLevelWindow::Instance();
  for (int stars : {0, 2}) {
    SCOPED_TRACE(stars);
    SSoundLog sounds;
    finish->SetResult(stars, true, false);
    finish->SetLevelInfo(1234, 1000, 1);
    CWindowStack::GetInstance()->PushTop(finish);
    ASSERT_TRUE(harness.Run("0 frames 120\n")) << harness.Failure();
    EXPECT_TRUE(finish->AreStarsDone());
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(finish->GetStar(i)->GetVisible() != 0, i < stars) << i;
      EXPECT_EQ(SoundIndex("+Zvezda_" + std::to_string(i + 1) + "_v_okne") >= 0, i < stars) << i;
    }
    EXPECT_FLOAT_EQ(finish->GetStar(1)->GetScaleX(), stars == 2 ? 1.0f : 0.0f);
    EXPECT_EQ(harness.DumpWindow("LevelFinish", "LblBestScoreNumber").text, "1000");
    finish->Hide();
    ASSERT_TRUE(harness.Run("0 frames 30\n")) << harness.Failure();
  }
}

// Presses the next card (or the stock) the way a player does; true when the table took it. The
// frame of the press is the one after the button went down.
bool Press(CHarness& harness, bool& onStock) {
  double x = 0, y = 0;
  if (!moru_harness::NextPress(x, y, onStock)) return false;
  char press[96];
  std::snprintf(press, sizeof press, "0 move %.1f %.1f\n0 frames 1\n0 down\n", x, y);
  return harness.Run(press);
}

TEST(LevelOutcomeTest, ARunOfSixPlayedWithTheMouseScoresCountsAndPaysItsBonus) {
  // Open ace; the bottom row 2 to 5, then 6 and 7 above it: a run of six. Then the stock's 11
  // takes 12 and 13, its 8 takes 9 and 10: won.
  SHarnessOptions options;
  ASSERT_TRUE(FixtureLevel(std::string(kPeak) + "deck 1 90: H10 D9 C13 S6 H7 D12 H2 D3 C4 S5 S8 C11 C1\n", options));
  moru_test::CScriptedRandom random({30000});
  SSoundLog sounds;
  CHarness harness("outcome_combo", options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run(kEnter)) << harness.Failure();
  CZadezuved* table = moru_harness::CurrentTable();
  Interface::CGamePanel* panel = Interface::CGamePanel::Instance();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->IsDealt());
  gSounds.clear();

  int lastCount = 0, bonusFrame = -1, labelBefore = 0, frame = 0;
  std::vector<int> greetingChecks;  // frames at which a flight must be at mid-flight
  bool flightChecked[2] = {false, false};
  auto label = [&] { return std::stoi(harness.DumpWindow("GamePanel", "LblPointsNumber").text); };
  auto step = [&]() {
    ASSERT_TRUE(harness.Frame());
    ++frame;
    const int count = panel->GetComboCount();
    if (count != lastCount && (count == 3 || count == 6)) greetingChecks.push_back(frame + 44);
    lastCount = count;
    for (size_t i = 0; i < greetingChecks.size(); ++i) {
      if (greetingChecks[i] != frame) continue;
      // Rand() 30000 draws the tenth greeting.
      EXPECT_TRUE(panel->GetFlight(9).IsFlying());
      EXPECT_NEAR(panel->GetFlight(9).GetAlpha(), 1.0f, 2e-3) << "mid-flight 0.75 s after the count";
      EXPECT_NEAR(panel->GetFlight(9).GetScale().x, 0.8f, 2e-3);
      if (i == 0) {
        ASSERT_TRUE(harness.Run("0 shot outcome_combo_greeting\n")) << harness.Failure();
      }
      flightChecked[i < 2 ? i : 1] = true;
    }
    if (bonusFrame < 0 && panel->IsComboBonusRunning() && panel->GetComboNumberClock() >= 1.0f) {
      bonusFrame = frame;
      labelBefore = label();
      EXPECT_EQ(panel->GetPoints(), table->GetScore()) << "the bonus joins the table's score";
    }
    if (bonusFrame > 0 && frame == bonusFrame + 55) {
      EXPECT_EQ(label(), labelBefore) << "the label waits a second";
    }
    if (bonusFrame > 0 && frame == bonusFrame + 90) {
      EXPECT_EQ(label(), labelBefore + 150) << "then gains the bonus";
    }
  };
  int presses = 0;
  while (table->GetState() == 0 && presses < 20) {
    bool stock = false;
    const int before = table->GetScore();
    ASSERT_TRUE(Press(harness, stock)) << "no press left after " << presses;
    ++presses;
    ASSERT_NO_FATAL_FAILURE(step());
    if (!stock) {
      const float m = 1.5f * panel->GetComboScale().fill + 1.0f;
      EXPECT_EQ(table->GetScore() - before, int(float(table->GetPointsPerCard()) * m))
          << "press " << presses << " at a fill of " << panel->GetComboScale().fill;
    }
    ASSERT_TRUE(harness.Run("0 up\n")) << harness.Failure();
    for (int i = 0; i < 150; ++i) ASSERT_NO_FATAL_FAILURE(step());
  }
  ASSERT_EQ(table->GetState(), 1) << "won after " << presses << " presses";
  EXPECT_EQ(presses, 12);
  EXPECT_TRUE(flightChecked[0] && flightChecked[1]) << "greetings after the 3rd and the 6th card";
  EXPECT_GT(bonusFrame, 0);
  // The sounds: the run counted up, its end, the next runs.
  std::vector<std::string> combo;
  for (const std::string& sound : gSounds)
    if (sound.rfind("+Effekt_", 0) == 0 || sound == "+Obnulenie_chisla") combo.push_back(sound.substr(1));
  const std::vector<std::string> expected = {"Effekt_01", "Effekt_02", "Effekt_03", "Effekt_04", "Effekt_05",
                                             "Effekt_06", "Obnulenie_chisla", "Effekt_01", "Effekt_02",
                                             "Obnulenie_chisla", "Effekt_01", "Effekt_02"};
  EXPECT_EQ(combo, expected);

  CFinishLevelWindow* finish = CFinishLevelWindow::Instance();
  ASSERT_TRUE(FramesUntil(harness, 900, [&] { return Stacked(finish); }));
  ASSERT_TRUE(harness.Run("0 frames 30\n")) << harness.Failure();
  CPlayer saved;
  ASSERT_TRUE(moru_harness::ReadSavedPlayer(saved));
  EXPECT_EQ(panel->GetPoints(), table->GetScore());
  EXPECT_EQ(saved.levels[0].bestScore, table->GetScore()) << "booked and saved with the bonus";
  EXPECT_EQ(harness.DumpWindow("LevelFinish", "LblScoreNumber").text, std::to_string(table->GetScore()));
  EXPECT_EQ(label(), table->GetScore());
}

// The bottom row of fives never takes the open ace, nor the stock's nine.
const std::string kStuck = std::string(kPeak) + "deck 1 90: H10 D10 C10 S10 H11 D11 H5 D5 C5 S5 S9 C1\n";

TEST(LevelOutcomeTest, AStuckLevelsMenuWaitsThenContinuesOrEnds) {
  SHarnessOptions options;
  ASSERT_TRUE(FixtureLevel(kStuck, options));
  moru_test::CScriptedRandom random({30000});
  SSoundLog sounds;
  CHarness harness("outcome_stuck", options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run(kEnter)) << harness.Failure();
  CPlayerManager* players = CPlayerManager::GetInstance();
  CZadezuved* table = moru_harness::CurrentTable();
  Interface::CGamePanel* panel = Interface::CGamePanel::Instance();
  Interface::CLevelFinishMenu* menu = Interface::CLevelFinishMenu::Instance();
  Interface::CShopWindow* shop = Interface::CShopWindow::Instance();
  CFinishLevelWindow* finish = CFinishLevelWindow::Instance();
  ASSERT_TRUE(menu && shop && finish && table);

  bool stock = false;
  ASSERT_TRUE(Press(harness, stock));
  EXPECT_TRUE(stock);
  ASSERT_TRUE(harness.Run("0 up\n")) << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 600, [&] { return Stacked(menu); }));
  EXPECT_EQ(table->GetState(), -1);
  EXPECT_GE(SoundIndex("+Porazhenie"), 0);
  // Invisible at the start of its opening through the greeting's 1.25 s.
  int waited = 0;
  for (; waited < 120 && !menu->GetGreeting().IsFinished(); ++waited) {
    EXPECT_FLOAT_EQ(menu->GetAlpha(), 0.0f);
    EXPECT_EQ(menu->GetState(), Interface::CAnimatedWindow::kOpening);
    ASSERT_TRUE(harness.Frame());
  }
  EXPECT_NEAR(waited, 76, 3);
  ASSERT_TRUE(FramesUntil(harness, 30, [&] { return menu->GetState() == Interface::CAnimatedWindow::kOpen; }));
  ASSERT_TRUE(harness.Run("0 frames 1\n0 shot outcome_no_moves\n")) << harness.Failure();
  const auto cont = menu->GetChild(L"BtnContinue")->GetPosition3D();
  const auto end = menu->GetChild(L"BtnEndGame")->GetPosition3D();
  EXPECT_FLOAT_EQ(end.z, cont.z);
  EXPECT_FLOAT_EQ(end.x, cont.x - 270.0f);
  // The panel's undo button stands level with the stock pile too.
  EXPECT_NEAR(cont.z, panel->GetElementPosition(L"BtnBonus4").z, 1e-3) << "level with the stock";
  const int32_t owned = players->GetItemCount(103);
  ASSERT_GT(owned, 0);
  EXPECT_EQ(harness.DumpWindow("LevelFinishMenu", "LblScoreNumber").text, std::to_string(owned));

  // One more item 103, a real click on Continue: spent, five more stock cards, play goes on.
  ASSERT_TRUE(harness.Run("0 console additem 103 1\n0 frames 1\n")) << harness.Failure();
  const size_t decksBefore = table->GetUndoCount();
  (void)decksBefore;
  ASSERT_TRUE(harness.Run(ClickElement(menu, L"BtnContinue") + "0 frames 60\n")) << harness.Failure();
  EXPECT_EQ(players->GetItemCount(103), owned) << "one spent";
  EXPECT_EQ(table->GetState(), 0);
  EXPECT_FALSE(Stacked(menu));
  EXPECT_FALSE(panel->IsBonusLocked());
  EXPECT_EQ(harness.DumpSound("M_Track_0")["playing"], 1.0) << "the music again";
  EXPECT_EQ(panel->GetChild(L"BtnBonus1")->GetEnable(), 1);

  // Without the item: the shop is opened on 103 and, hiding without a purchase, changes nothing.
  players->SpendItem(103, players->GetItemCount(103));
  ASSERT_TRUE(harness.Run("0 console def\n")) << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 200, [&] { return menu->GetState() == Interface::CAnimatedWindow::kOpen; }));
  ASSERT_TRUE(harness.Run(ClickElement(menu, L"BtnContinue"))) << harness.Failure();
  EXPECT_EQ(shop->GetItem(), 103);
  EXPECT_TRUE(menu->IsContinuePending());
  // Cancelled once it has opened: nothing bought.
  ASSERT_TRUE(harness.Run("0 frames 40\n" + ClickElement(shop, L"BtnShopCancel") + "0 frames 30\n")) << harness.Failure();
  EXPECT_FALSE(Stacked(shop)) << "cancelled";
  EXPECT_TRUE(Stacked(menu));
  EXPECT_EQ(menu->GetState(), Interface::CAnimatedWindow::kOpen);
  EXPECT_EQ(players->GetItemCount(103), 0);
  // A purchase in the shop: the level continues.
  players->AddItemCount(ITEM_STARS, 20);
  const int opened = shop->GetOpenCount();
  // Past the double-click time of the last press.
  ASSERT_TRUE(harness.Run("0 frames 40\n" + ClickElement(menu, L"BtnContinue"))) << harness.Failure();
  ASSERT_EQ(shop->GetOpenCount(), opened + 1);
  EXPECT_TRUE(Stacked(menu));
  ASSERT_TRUE(harness.Run("0 frames 40\n" + ClickElement(shop, L"BtnBuy") + "0 frames 30\n")) << harness.Failure();
  EXPECT_TRUE(shop->IsPurchased());
  EXPECT_EQ(players->GetItemCount(103), 0) << "bought and spent";
  // The shop closes first, then the menu.
  EXPECT_TRUE(FramesUntil(harness, 120, [&] { return !Stacked(menu); }));
  EXPECT_EQ(table->GetState(), 0);

  // "LFM_EndGame": the lost layout, its continuation offered and working alike.
  players->AddItemCount(103, 1);
  ASSERT_TRUE(harness.Run("0 console def\n")) << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 200, [&] { return menu->GetState() == Interface::CAnimatedWindow::kOpen; }));
  gSounds.clear();
  ASSERT_TRUE(harness.Run(ClickElement(menu, L"BtnEndGame"))) << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 60, [&] { return finish->GetState() == Interface::CAnimatedWindow::kOpen; }));
  EXPECT_GE(SoundIndex("+Okno_porazheniya"), 0);
  ASSERT_TRUE(harness.Run("0 frames 1\n0 shot outcome_lost\n")) << harness.Failure();
  EXPECT_EQ(finish->GetChild(L"BtnContinue")->GetVisible(), 1);
  EXPECT_EQ(finish->GetChild(L"BkgButtonBonus")->GetVisible(), 1) << "the no-moves headline";
  EXPECT_EQ(finish->GetChild(L"LblLostBomb")->GetVisible(), 0);
  EXPECT_EQ(finish->GetChild(L"BtnPlay")->GetVisible(), 0);
  EXPECT_EQ(finish->GetChild(L"LblBestScore")->GetVisible(), 0);
  EXPECT_FLOAT_EQ(finish->GetChild(L"BtnOutplay")->GetPosition3D().x, finish->GetChild(L"BtnPlay")->GetPosition3D().x);
  ASSERT_TRUE(harness.Run(ClickElement(finish, L"BtnContinue") + "0 frames 30\n")) << harness.Failure();
  EXPECT_EQ(players->GetItemCount(103), 0);
  EXPECT_FALSE(Stacked(finish));
  EXPECT_EQ(table->GetState(), 0);
}

// The table's places with its stock pile at (0, 0, z).
bool StockAt(float z, SHarnessOptions& options) {
  moru_test::CScratchDir scratch("outcome_deck");
  const std::string text = scratch.Path() + "/deck.txt", model = scratch.Path() + "/DeckOfCards.ZELT";
  const std::string places =
      "kind ZELT\nmodel Deck\ntransform 1 0 0 0  0 1 0 0  0 0 1 0  0 0 " + std::to_string(z) + " 1\n"
      "point -45 0 -65\npoint 45 0 -65\npoint 45 0 65\npoint -45 0 65\ntriangle 0 2 1\ntriangle 0 3 2\n"
      "model Card\ntransform 1 0 0 0  0 1 0 0  0 0 1 0  80 0 -330 1\n"
      "point -45 0 -65\npoint 45 0 -65\npoint 45 0 65\npoint -45 0 65\ntriangle 0 2 1\ntriangle 0 3 2\n";
  if (!moru_test::WriteFile(text, places)) return false;
  const std::string command = std::string(ZELMODEL_PATH) + " " + text + " " + model;
  if (std::system(command.c_str()) != 0) return false;
  options.written.push_back({"Data/Models/DeckOfCards.ZELT", moru_test::ReadFile(model)});
  return true;
}

// A level with a row of cards that needs no fit and its stock pile in the places' file at the
// origin, stuck and ended with real presses. The view's offset (66 in a window of the design's
// size) draws the pile lower, and the no-moves menu and the panel's undo button line up with it
// there. A pile put 66 higher stands at the table's origin, which reads as no pile: both keep
// their authored places. Either way the pile takes its press, the loss is booked and the save
// reads back whole.
TEST(LevelOutcomeTest, AStockPileAtTheOriginIsFollowedOrLeftAsNoPile) {
  std::string row;
  for (int i = 0; i < 10; ++i) {
    char place[64];
    std::snprintf(place, sizeof place, "place Card_%02d %.1f 160 1.7\n", i + 1, -427.5 + 95.0 * i);
    row += place;
  }
  const struct {
    float fileZ;
    bool followed;
    const char* name;
  } cases[] = {{0.0f, true, "outcome_deck_origin_file"}, {66.0f, false, "outcome_deck_origin_table"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SHarnessOptions options;
    ASSERT_TRUE(FixtureLevel(row + "deck 1 90: H10 D10 C10 S10 H11 D11 H5 D5 C5 S5 S9 C1\n", options));
    ASSERT_TRUE(StockAt(c.fileZ, options));
    moru_test::CScriptedRandom random({30000});
    CHarness harness(c.name, options);
    ASSERT_TRUE(harness.Start()) << harness.Failure();
    ASSERT_TRUE(harness.Run(kEnter)) << harness.Failure();
    CZadezuved* table = moru_harness::CurrentTable();
    Interface::CGamePanel* panel = Interface::CGamePanel::Instance();
    Interface::CLevelFinishMenu* menu = Interface::CLevelFinishMenu::Instance();
    CFinishLevelWindow* finish = CFinishLevelWindow::Instance();
    ASSERT_TRUE(table && panel && menu && finish);
    ASSERT_TRUE(table->IsDealt());
    // Where the pile is drawn: its place through the table's matrix.
    const auto deck = table->GetObjectPosition(L"Deck");
    const auto& m = table->GetScreenTransform();
    const float drawnZ = deck.z * m.m22 + m.m32;
    ASSERT_EQ(gViewOffsetY, 66.0f);
    EXPECT_EQ(deck.x, 0.0f);
    EXPECT_FLOAT_EQ(deck.z, c.fileZ - 66.0f);
    EXPECT_EQ(m.m22, 1.0f) << "no fit";
    EXPECT_EQ(drawnZ == 0.0f, !c.followed) << drawnZ;

    // The stock card drawn with a real press where the pile lies, then stuck.
    const size_t stock = table->GetStock().size();
    bool onStock = false;
    ASSERT_TRUE(Press(harness, onStock));
    EXPECT_TRUE(onStock);
    ASSERT_TRUE(harness.Run("0 up\n0 frames 30\n")) << harness.Failure();
    EXPECT_EQ(table->GetStock().size(), stock - 1) << "the pile takes the press";
    ASSERT_TRUE(harness.Run("0 console def\n")) << harness.Failure();
    ASSERT_TRUE(FramesUntil(harness, 600, [&] { return Stacked(menu); }));
    ASSERT_TRUE(FramesUntil(harness, 200, [&] { return menu->GetState() == Interface::CAnimatedWindow::kOpen; }));
    ASSERT_TRUE(harness.Run(std::string("0 frames 1\n0 shot ") + c.name + "\n")) << harness.Failure();
    const zelgame::CGUIBaseObject* cont = menu->GetChild(L"BtnContinue");
    const zelgame::CGUIBaseObject* end = menu->GetChild(L"BtnEndGame");
    const zelgame::CGUIBaseObject* undo = panel->GetChild(L"BtnBonus4");
    ASSERT_TRUE(cont && end && undo);
    EXPECT_FLOAT_EQ(end->GetPosition3D().z, cont->GetPosition3D().z);
    EXPECT_FLOAT_EQ(end->GetPosition3D().x, cont->GetPosition3D().x - 270.0f);
    EXPECT_FLOAT_EQ(cont->GetPosition3D().x, cont->GetSavePosX() + 45.0f);
    if (c.followed) {
      EXPECT_NEAR(cont->GetPosition3D().z, drawnZ, 1e-3) << "level with the pile";
      EXPECT_NEAR(undo->GetPosition3D().z, drawnZ, 1e-3);
    } else {
      // The authored places, the vertical margin, the end button beside Continue, and no more.
      const float d = (cont->GetSavePosZ() - end->GetSavePosZ()) * -0.5f;
      EXPECT_FLOAT_EQ(cont->GetPosition3D().z, cont->GetSavePosZ() - gScreenMarginY + d);
      EXPECT_FLOAT_EQ(undo->GetPosition3D().z, undo->GetSavePosZ() - gScreenMarginY);
    }

    // Ended with a real click: the loss booked and saved, the save whole.
    ASSERT_TRUE(harness.Run(ClickElement(menu, L"BtnEndGame"))) << harness.Failure();
    ASSERT_TRUE(FramesUntil(harness, 60, [&] { return finish->GetState() == Interface::CAnimatedWindow::kOpen; }));
    CPlayer saved;
    ASSERT_TRUE(moru_harness::ReadSavedPlayer(saved));
    EXPECT_EQ(saved.levels[0].losses, 1);
    EXPECT_EQ(saved.levels[0].wins, 0);
    EXPECT_EQ(saved.levels[0].bestScore, CPlayerManager::GetInstance()->GetLevelBestScore(1));
    EXPECT_EQ(saved.tutorialDone, 1);
    EXPECT_TRUE(saved.levels[0].open);
  }
}

TEST(LevelOutcomeTest, ABombRunningOutGreetsThenShowsTheLossWithoutAnOffer) {
  SHarnessOptions options;
  std::string level = kStuck;
  level.replace(level.find("Card_07"), 7, "Card_bomb_07");
  ASSERT_TRUE(FixtureLevel(level, options));
  moru_test::CScriptedRandom random({30000});
  SSoundLog sounds;
  CHarness harness("outcome_bomb", options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run(kEnter)) << harness.Failure();
  CZadezuved* table = moru_harness::CurrentTable();
  CFinishLevelWindow* finish = CFinishLevelWindow::Instance();
  ASSERT_TRUE(table && finish);
  // A player new to bombs meets the bomb's hint first, and the timer waits while it is read: the
  // player reads it and clicks it closed.
  Interface::CTutorial* tutorial = Interface::CTutorial::Instance();
  CWindowStack* stack = CWindowStack::GetInstance();
  ASSERT_TRUE(FramesUntil(harness, 600, [&] { return stack->Contains(tutorial) || table->GetState() != 0; }));
  if (stack->Contains(tutorial)) {
    ASSERT_TRUE(harness.Run("0 frames 30\n0 move 683 450\n0 down\n0 frames 1\n0 up\n0 frames 40\n")) << harness.Failure();
    EXPECT_FALSE(stack->Contains(tutorial)) << "a click closes the hint";
  }
  ASSERT_TRUE(FramesUntil(harness, 60 * 45, [&] { return table->GetState() != 0; }));
  EXPECT_EQ(table->GetState(), -2) << "exploded";
  ASSERT_TRUE(FramesUntil(harness, 600, [&] { return Stacked(finish); }));
  EXPECT_FALSE(Stacked(Interface::CLevelFinishMenu::Instance()));
  EXPECT_TRUE(finish->GetResult().showResult);
  EXPECT_GE(SoundIndex("+Porazhenie"), 0);
  EXPECT_LT(SoundIndex("+Okno_porazheniya"), 0) << "not before the greeting";
  int waited = 0;
  for (; waited < 120 && !finish->GetGreeting().IsFinished(); ++waited) {
    EXPECT_FLOAT_EQ(finish->GetAlpha(), 0.0f);
    ASSERT_TRUE(harness.Frame());
  }
  EXPECT_NEAR(waited, 76, 3);
  EXPECT_GE(SoundIndex("+Okno_porazheniya"), 0);
  ASSERT_TRUE(FramesUntil(harness, 30, [&] { return finish->GetState() == Interface::CAnimatedWindow::kOpen; }));
  ASSERT_TRUE(harness.Run("0 frames 1\n0 shot outcome_time_over\n")) << harness.Failure();
  EXPECT_EQ(finish->GetChild(L"BtnContinue")->GetVisible(), 0) << "no continuation";
  EXPECT_EQ(finish->GetChild(L"BkgButtonBonus")->GetVisible(), 0);
  // The offer's headline goes with it; the bomb's own headline says why the level is lost, in
  // the headlines' colour where the window stands.
  const zelgame::CGUIBaseObject* headline = finish->GetChild(L"LblLostBomb");
  ASSERT_NE(headline, nullptr);
  EXPECT_EQ(headline->GetVisible(), 1);
  const auto* label = dynamic_cast<const zelgame::CGUILabel*>(headline);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(moru_test::Narrow(label->GetText() ? label->GetText() : L""), "The bomb went off: the level is lost.");
  const auto at = headline->GetPosition3D();
  int w = 0, h = 0, warm = 0;
  const std::vector<uint8_t> frame = harness.ReadBack(w, h);  // blue, green, red, alpha
  ASSERT_EQ(w, 1366);
  for (int y = int(450.0f - at.z) - 14; y < int(450.0f - at.z) + 14; ++y)
    for (int x = int(683.0f + at.x) - 200; x < int(683.0f + at.x) + 200; ++x) {
      const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
      const int b = frame[i], g = frame[i + 1], r = frame[i + 2];
      if (r > 200 && g > 130 && g < 210 && b < 170) ++warm;
    }
  EXPECT_GT(warm, 300) << "the headline's words in " << harness.LastShot();
  const zelgame::CGUIBaseObject* score = finish->GetChild(L"LblScore");
  const zelgame::CGUIBaseObject* number = finish->GetChild(L"LblScoreNumber");
  EXPECT_FLOAT_EQ(score->GetPosition3D().z, score->GetSavePosZ() - 40.0f);
  EXPECT_FLOAT_EQ(number->GetPosition3D().z, finish->GetChild(L"LblBestScore")->GetSavePosZ() - 40.0f);
}

TEST(LevelOutcomeTest, TheStartWindowOffersTheLevelAndPlaysIt) {
  SHarnessOptions options;
  options.written = {{"Data/Languages/fx/Texts/texts.xml",
                      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<texts><group Name=\"default\">"
                      "<group Name=\"k_start_finish_window\"><phrase Name=\"t_tsfw_title\" text=\"Niveau\"/>"
                      "<phrase Name=\"t_tsfw_bestscore\" text=\"Record\"/></group></group></texts>\n"}};
  CHarness harness("outcome_start", options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n")) << harness.Failure();
  CPlayerManager* players = CPlayerManager::GetInstance();
  Interface::CStartLevelWindow* window = Interface::CStartLevelWindow::Instance();
  Interface::CTutorial* tutorial = Interface::CTutorial::Instance();
  ASSERT_TRUE(window && tutorial);
  ASSERT_FALSE(players->GetCurrentPlayer().tutorialDone);

  for (int stars : {-1, 0, 1, 3}) {
    SCOPED_TRACE(stars);
    players->GetCurrentPlayer().levels[6].stars = stars;
    players->GetCurrentPlayer().levels[6].bestScore = 4321;
    ASSERT_TRUE(harness.Run("0 startwindow 1 7 -200 100\n0 frames 1\n")) << harness.Failure();
    EXPECT_EQ(window->GetState(), Interface::CAnimatedWindow::kOpening);
    EXPECT_NEAR(window->GetPosition3D().x, -200.0f, 1e-3) << "from the level point";
    ASSERT_TRUE(harness.Run("0 frames 9\n")) << harness.Failure();
    EXPECT_NEAR(window->GetProgress(), 0.5f, 0.03f);
    EXPECT_NEAR(window->GetPosition3D().x, -200.0f * (1.0f - window->GetProgress()), 1e-2);
    ASSERT_TRUE(harness.Run("0 frames 10\n")) << harness.Failure();
    EXPECT_EQ(window->GetState(), Interface::CAnimatedWindow::kOpen) << "in 0.3 s";
    EXPECT_NEAR(window->GetPosition3D().x, 0.0f, 1e-3);
    EXPECT_EQ(harness.DumpWindow("LevelStart", "LblTitle").text, "Level 7");
    EXPECT_EQ(harness.DumpWindow("LevelStart", "LblScore").text, "Best score");
    EXPECT_EQ(harness.DumpWindow("LevelStart", "LblScoreNumber").text, "4321");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(harness.DumpWindow("LevelStart", "BkgStarSel" + std::to_string(i + 1))["visible"], i < stars ? 1.0 : 0.0);
    if (stars == 1) {
      ASSERT_TRUE(harness.Run("0 shot outcome_start_window\n")) << harness.Failure();
    }
    ASSERT_TRUE(harness.Run(ClickElement(window, L"BtnClose") + "0 frames 30\n")) << harness.Failure();
    EXPECT_FALSE(Stacked(window));
  }

  // Another language while it is open: the title is made again.
  ASSERT_TRUE(harness.Run("0 startwindow 1 7 -200 100\n0 frames 30\n")) << harness.Failure();
  ASSERT_EQ(zelgame::CGlobalTextManagerGetInstance()->Load(L"Data/Languages/fx/Texts/texts.xml"), 1);
  window->ReLoadTexts();
  EXPECT_EQ(harness.DumpWindow("LevelStart", "LblTitle").text, "Niveau 7");
  ASSERT_EQ(zelgame::CGlobalTextManagerGetInstance()->Load(L"Data/Languages/en/Texts/texts.xml"), 1);
  window->ReLoadTexts();

  // Play: closed, the level scene, the tutorial moved on.
  const int steps = tutorial->GetNextStepCount();
  ASSERT_TRUE(harness.Run(ClickElement(window, L"BtnPlay") + "0 frames 90\n")) << harness.Failure();
  EXPECT_FALSE(Stacked(window));
  EXPECT_EQ(harness.DumpScene()["id"], 101.0);
  EXPECT_EQ(tutorial->GetNextStepCount(), steps + 1);

  // An island the islands information lacks: level -1, no stars, best 0, the switch refused.
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 startwindow 9 0 0 0\n0 frames 30\n")) << harness.Failure();
  EXPECT_EQ(harness.DumpWindow("LevelStart", "LblTitle").text, "Level -1");
  EXPECT_EQ(harness.DumpWindow("LevelStart", "LblScoreNumber").text, "0");
  EXPECT_EQ(window->GetStarCount(), -1);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(harness.DumpWindow("LevelStart", "BkgStarSel" + std::to_string(i))["visible"], 0.0);
  ASSERT_TRUE(harness.Run(ClickElement(window, L"BtnPlay") + "0 frames 30\n")) << harness.Failure();
  EXPECT_GT(harness.LogCount("Change scene: no scene with id -1"), 0);
  EXPECT_EQ(harness.DumpScene()["id"], 1.0);
}

// The round's milestone as a player makes it: the start screen clicked, the island map's start
// window (the test hook in place of the map's level point), Play clicked, level 1 won with the
// mouse, the finish window with its stars. A shot at each step.
TEST(LevelOutcomeTest, MilestoneFromTheStartScreenToTheStarsOfLevelOne) {
  moru_test::CScriptedRandom random({30000});
  CHarness harness("outcome_milestone");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 frames 20\n0 shot milestone_1_start_screen\n"
                          "0 move 400 300\n0 frames 1\n0 down\n0 frames 1\n0 up\n0 frames 2\n0 dump scene\n"))
      << harness.Failure();
  EXPECT_EQ(harness.Dumps().back()["id"], 1001.0) << "the click on the start screen";
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 1\n"
                          "0 startwindow 1 1 -250 150\n0 frames 30\n0 shot milestone_2_start_window\n"))
      << harness.Failure();
  Interface::CStartLevelWindow* start = Interface::CStartLevelWindow::Instance();
  ASSERT_EQ(start->GetState(), Interface::CAnimatedWindow::kOpen);
  EXPECT_EQ(harness.DumpWindow("LevelStart", "LblTitle").text, "Level 1");
  ASSERT_TRUE(harness.Run(ClickElement(start, L"BtnPlay") + "0 frames 240\n0 shot milestone_3_level\n")) << harness.Failure();
  EXPECT_EQ(harness.DumpScene()["id"], 101.0);
  CZadezuved* table = moru_harness::CurrentTable();
  ASSERT_TRUE(table && table->IsDealt());
  const int presses = moru_harness::PlayLevel(harness, 80, 40);
  ASSERT_EQ(table->GetState(), 1) << "won after " << presses << " presses";
  CFinishLevelWindow* finish = CFinishLevelWindow::Instance();
  ASSERT_TRUE(FramesUntil(harness, 900, [&] { return Stacked(finish); }));
  ASSERT_TRUE(FramesUntil(harness, 400, [&] { return finish->AreStarsDone() && finish->GetState() == Interface::CAnimatedWindow::kOpen; }));
  ASSERT_TRUE(harness.Run("0 frames 2\n0 shot milestone_4_finish\n")) << harness.Failure();
  EXPECT_EQ(finish->GetResult().stars, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(finish->GetStar(i)->GetVisible(), 1);
  CPlayer saved;
  ASSERT_TRUE(moru_harness::ReadSavedPlayer(saved));
  EXPECT_EQ(saved.levels[0].stars, 3);
}

// Forms without their best-score label, stars and end button, no greeting models, a stuck level
// and a bomb's loss: the authored layout, the greetings' time kept, nothing lost.
TEST(LevelOutcomeTest, BrokenFormsAndNoGreetingsStillEndTheLevelSafely) {
  SHarnessOptions options;
  options.written = {
      {"Data/Interface/LevelFinish.xml",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Form Name=\"LevelFinish\">\n"
       "  <BaseProperty Default_FileName_Model=\"Results.ZELM\" Default_FileName_Trigger=\"Results.ZELT\"/>\n"
       "  <Component>\n"
       "    <Label Name=\"LblScoreNumber\"><BaseProperty><Transform><Position x=\"0\" y=\"0\" z=\"30\"/>"
       "<Direction x=\"0\" y=\"0\" z=\"1\"/></Transform></BaseProperty><Font Name=\"Sans16\"/>"
       "<Text Value=\"0\" Color=\"4294967295\"><Rect left=\"-60\" top=\"12\" right=\"60\" bottom=\"-12\"/></Text></Label>\n"
       "    <Label Name=\"LblScore\"><BaseProperty><Transform><Position x=\"0\" y=\"0\" z=\"60\"/>"
       "<Direction x=\"0\" y=\"0\" z=\"1\"/></Transform></BaseProperty><Font Name=\"Sans16\"/>"
       "<Text Value=\"Score\" Color=\"4294967295\"><Rect left=\"-60\" top=\"12\" right=\"60\" bottom=\"-12\"/></Text></Label>\n"
       "  </Component>\n</Form>\n"},
      {"Data/Interface/LevelFinishMenu.xml",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Form Name=\"LevelFinishMenu\">\n"
       "  <BaseProperty Default_FileName_Model=\"Results.ZELM\" Default_FileName_Trigger=\"Results.ZELT\"/>\n"
       "  <Component>\n"
       "    <Button Name=\"BtnContinue\" LoadName=\"MenuContinue\"><BaseProperty><Transform/><TriggerMouse/><Event>"
       "<EMouseClick NameFunc=\"LFM_Continue\"/></Event></BaseProperty></Button>\n"
       "  </Component>\n</Form>\n"}};
  options.removed = {"Data/Models/Greatings.ZELM"};
  moru_test::CScriptedRandom random({30000});
  CHarness harness("outcome_bad_data", options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run(kEnter)) << harness.Failure();
  EXPECT_GT(harness.LogCount("Greatings.ZELM"), 0) << "the missing greetings are logged";
  CPlayerManager* players = CPlayerManager::GetInstance();
  Interface::CLevelFinishMenu* menu = Interface::CLevelFinishMenu::Instance();
  CFinishLevelWindow* finish = CFinishLevelWindow::Instance();
  ASSERT_TRUE(menu && finish);

  // The menu without its end button keeps its authored place, moved by the vertical margin.
  ASSERT_TRUE(harness.Run("0 console def\n")) << harness.Failure();
  int waited = 0;
  for (; waited < 120 && !(Stacked(menu) && menu->GetGreeting().IsFinished()); ++waited) ASSERT_TRUE(harness.Frame());
  EXPECT_NEAR(waited, 77, 4) << "an unseen greeting keeps its time";
  ASSERT_TRUE(FramesUntil(harness, 30, [&] { return menu->GetState() == Interface::CAnimatedWindow::kOpen; }));
  const zelgame::CGUIBaseObject* cont = menu->GetChild(L"BtnContinue");
  EXPECT_FLOAT_EQ(cont->GetPosition3D().x, cont->GetSavePosX());
  EXPECT_FLOAT_EQ(cont->GetPosition3D().z, cont->GetSavePosZ() - gScreenMarginY);
  // No end button: the command still ends the level in the finish window's lost layout.
  zelgame::CGlobalScriptSystemGetInstance()->ExecuteCommand(L"LFM_EndGame", nullptr);
  ASSERT_TRUE(FramesUntil(harness, 60, [&] { return finish->GetState() == Interface::CAnimatedWindow::kOpen; }));
  EXPECT_FLOAT_EQ(finish->GetChild(L"LblScoreNumber")->GetPosition3D().z, 30.0f) << "no best score: where authored";
  ASSERT_TRUE(harness.Run("0 frames 2\n0 shot outcome_bad_data_lost\n")) << harness.Failure();
  finish->Hide();

  // A bomb's loss without the greeting model: the window still waits its 1.25 s.
  finish->SetResult(0, false, true);
  finish->SetLevelInfo(10, 0, 1);
  CWindowStack::GetInstance()->PushTop(finish);
  waited = 0;
  for (; waited < 120 && !finish->GetGreeting().IsFinished(); ++waited) ASSERT_TRUE(harness.Frame());
  EXPECT_NEAR(waited, 76, 3);
  finish->Hide();

  // A won level without stars or best score in the form: nothing flies, the result is saved.
  ASSERT_TRUE(harness.Run(std::string(kLevelOne) + "0 console win\n")) << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 900, [&] { return Stacked(finish) && finish->GetState() == Interface::CAnimatedWindow::kOpen; }));
  ASSERT_TRUE(FramesUntil(harness, 200, [&] { return finish->AreStarsDone(); }));
  CPlayer saved;
  ASSERT_TRUE(moru_harness::ReadSavedPlayer(saved));
  EXPECT_EQ(saved.levels[0].wins, 1);
  EXPECT_EQ(saved.levels[0].losses, 1);
  EXPECT_EQ(saved.levels[0].bestScore, players->GetLevelBestScore(1));
}

}  // namespace
