// The map panel and the in-level panel's bonus buttons in the running program, pressed with real
// clicks through the os pump, for a player past the tutorial: the map switch on island map 1,
// the drop-down's leave entry in a level and on a map, its help and options entries; the
// profiles opened from the player panel, a name typed; the five
// bonuses on level 1's scripted deck spent, refused, dropped within their pause, sold when none
// is left and idle under the bonus lock.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "harness/LevelPlay.h"
#include "interface/WindowStack.h"
#include "platform/os/PathCase.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scenes/SceneManager.h"
#include "support/TestSupport.h"
#include "table/Zadezuved.h"
#include "windows/CentralMapPanel.h"
#include "windows/FinishLevelWindow.h"
#include "windows/GamePanel.h"
#include "windows/LevelFinishMenu.h"
#include "windows/MapPanel.h"
#include "windows/MsgWindow.h"
#include "windows/NewPlayerWindow.h"
#include "windows/OptionsMenu.h"
#include "windows/ShopWindow.h"
#include "windows/TutorialWindow.h"
#include "windows/UserMenuWindow.h"
#include "windows/WindowSound.h"

namespace {

using moru_harness::CHarness;

const std::string kIslandMap = "0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 60\n";
const std::string kLevelOne = kIslandMap + "0 console level 1\n0 frames 240\n";

std::vector<std::string> gSounds;
void Record(const std::wstring& request) { gSounds.push_back(moru_test::Narrow(request)); }
struct SSoundLog {
  SSoundLog() {
    gSounds.clear();
    Interface::SetWindowSoundListener(&Record);
  }
  ~SSoundLog() { Interface::SetWindowSoundListener(nullptr); }
};
bool Heard(const std::string& request, size_t from = 0) {
  for (size_t i = from; i < gSounds.size(); ++i)
    if (gSounds[i] == request) return true;
  return false;
}

bool Stacked(const Interface::CWSBase* window) { return CWindowStack::GetInstance()->Contains(window); }
// A real click at a point of the view (x right, z up, the origin in the middle), the pointer
// coming from beside it, half a second after the last (two clicks closer together are a double
// click).
std::string Click(float x, float z) {
  char line[256];
  std::snprintf(line, sizeof line,
                "0 frames 30\n0 move %.1f %.1f\n0 frames 1\n0 move %.1f %.1f\n0 frames 2\n0 down\n0 frames 2\n0 up\n0 frames 2\n",
                x + 683.0f + 3.0f, 450.0f - z + 3.0f, x + 683.0f, 450.0f - z);
  return line;
}
std::string ClickElement(const Interface::CWSBase* window, const wchar_t* name) {
  const zelgame::CGUIBaseObject* element = window ? window->GetChild(name) : nullptr;
  if (!element) return "0 frames 1\n";
  const auto p = element->GetPosition3D();
  return Click(p.x, p.z);
}
using moru_harness::FramesUntil;
// The drop-down opened by a click on the menu button, settled.
std::string OpenDropdown() {
  return ClickElement(Interface::CMapPanel::Instance(), L"BtnMenu") + "0 frames 40\n";
}
std::string Entry(int n) {
  const wchar_t* names[] = {L"BtnDropdownMunu1", L"BtnDropdownMunu2", L"BtnDropdownMunu3"};
  return ClickElement(Interface::CMapPanel::Instance(), names[n - 1]) + "0 frames 30\n";
}

TEST(PanelsTest, TheMapSwitchAndTheDropDownsLeaveHelpAndOptions) {
  SSoundLog sounds;
  CHarness harness("panels_map");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run(kIslandMap)) << harness.Failure();
  Interface::CMapPanel* panel = Interface::CMapPanel::Instance();
  Interface::CMsgWindow* box = Interface::CMsgWindow::Instance();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Stacked(panel));
  EXPECT_EQ(harness.DumpWindow("MapPanel", "BtnMap")["visible"], 1.0);
  EXPECT_EQ(harness.DumpWindow("MapPanel", "BkgLeftPanel")["visible"], 0.0);

  // On island map 1 the map switch goes to the world map at once.
  ASSERT_TRUE(harness.Run(ClickElement(panel, L"BtnMap"))) << harness.Failure();
  EXPECT_FALSE(Stacked(box)) << "no question";
  EXPECT_TRUE(Heard("+Perehodim_s_karty_2"));
  ASSERT_TRUE(FramesUntil(harness, 120, [&] { return harness.DumpScene()["id"] == 0.0; }));
  ASSERT_TRUE(harness.Run("0 frames 30\n")) << harness.Failure();
  EXPECT_EQ(harness.DumpWindow("MapPanel", "BtnMap")["visible"], 0.0) << "hidden on the world map";

  // In level 1 the leave entry asks first; yes stops the music and returns to the island map.
  ASSERT_TRUE(harness.Run(kLevelOne)) << harness.Failure();
  ASSERT_EQ(harness.DumpScene()["id"], 101.0);
  CZadezuved* table = moru_harness::CurrentTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(harness.DumpWindow("MapPanel", "BtnCraft")["visible"], 0.0);
  size_t mark = gSounds.size();
  ASSERT_TRUE(harness.Run(OpenDropdown())) << harness.Failure();
  EXPECT_TRUE(Heard("+Vyezzhaet_menyu", mark));
  ASSERT_TRUE(panel->IsDropdownOpen());
  ASSERT_TRUE(harness.Run(Entry(1))) << harness.Failure();
  ASSERT_TRUE(Stacked(box));
  EXPECT_EQ(box->GetTextKey(), L"t_mw_exit_level_text");
  EXPECT_EQ(box->GetTitleKey(), L"t_mw_exit_game_title");
  mark = gSounds.size();
  ASSERT_TRUE(harness.Run(ClickElement(box, L"BtnLeft"))) << harness.Failure();
  EXPECT_TRUE(Heard("-M_Track_0", mark));
  ASSERT_TRUE(FramesUntil(harness, 120, [&] { return harness.DumpScene()["id"] == 1.0; }));
  for (const SDeck& deck : table->GetDecks()) EXPECT_TRUE(deck.m_cards.empty());
  EXPECT_FALSE(Interface::CLevelFinishMenu::Instance()->GetVisible());
  ASSERT_TRUE(harness.Run("0 frames 60\n")) << harness.Failure();

  // On a map it asks whether to leave the game; no keeps playing.
  ASSERT_TRUE(harness.Run(OpenDropdown())) << harness.Failure();
  // (The entry's place is read once the drop-down is out.)
  ASSERT_TRUE(panel->IsDropdownOpen());
  ASSERT_TRUE(harness.Run(Entry(1))) << harness.Failure();
  ASSERT_TRUE(Stacked(box));
  EXPECT_EQ(box->GetTextKey(), L"t_mw_exit_game_text");
  ASSERT_TRUE(harness.Run(ClickElement(box, L"BtnRight") + "0 frames 30\n")) << harness.Failure();
  EXPECT_FALSE(Stacked(box));

  // Help and options are pushed; the panel takes the click, the map below does not move on.
  ASSERT_TRUE(panel->IsDropdownOpen());
  ASSERT_TRUE(harness.Run(Entry(2))) << harness.Failure();
  EXPECT_TRUE(Stacked(Interface::CTutorialWindow::Instance()));
  EXPECT_FALSE(panel->IsClickTaken()) << "answered once";
  EXPECT_EQ(harness.DumpScene()["id"], 1.0);
  EXPECT_FALSE(harness.DumpScene()["switching"] == 1.0);
  CWindowStack::GetInstance()->Remove(Interface::CTutorialWindow::Instance());
  ASSERT_TRUE(harness.Run(Entry(3))) << harness.Failure();
  EXPECT_TRUE(Stacked(Interface::COptionsMenu::Instance()));
  EXPECT_EQ(harness.DumpScene()["id"], 1.0);
  ASSERT_TRUE(harness.Run("0 shot panels_island_dropdown\n")) << harness.Failure();
}

// The profiles from the player panel with real clicks and typed text.
TEST(PanelsTest, ProfilesFromThePlayerPanelWithClicksAndTypedText) {
  CHarness harness("panels_profiles");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run(kIslandMap)) << harness.Failure();
  CPlayerManager* players = CPlayerManager::GetInstance();
  Interface::CCentralMapPanel* central = Interface::CCentralMapPanel::Instance();
  Interface::CUserMenuWindow* menu = Interface::CUserMenuWindow::Instance();
  Interface::CNewPlayerWindow* naming = Interface::CNewPlayerWindow::Instance();
  Interface::CMsgWindow* box = Interface::CMsgWindow::Instance();
  const std::wstring first = players->GetCurrentPlayerName();
  ASSERT_FALSE(first.empty());
  const auto files = [&](const std::wstring& name) {
    // As the disk spells the folder.
    const std::wstring base = players->GetPlayersFolder() + name + L".dat";
    std::vector<bool> found;
    std::string disk;
    for (const wchar_t* suffix : {L"", L".olds", L".oldr"})
      found.push_back(zelos::ResolveDiskPath((base + suffix).c_str(), disk) && moru_test::FileExists(disk));
    return found;
  };
  const auto userName = [&] { return harness.DumpWindow("PlayerMapPanel", "LblUserName").text; };

  ASSERT_TRUE(harness.Run(ClickElement(central, L"LblPanelButton") + "0 frames 30\n")) << harness.Failure();
  ASSERT_TRUE(Stacked(menu));
  EXPECT_EQ(harness.DumpWindow("UserMenuWindow", "LblName1").text, moru_test::Narrow(first));

  // The name field: OK disabled while empty, a tenth character refused.
  ASSERT_TRUE(harness.Run(ClickElement(menu, L"BtnUserCreate") + "0 frames 30\n")) << harness.Failure();
  ASSERT_TRUE(Stacked(naming));
  EXPECT_EQ(harness.DumpWindow("UserNameMenu", "BOk")["enable"], 0.0);
  ASSERT_TRUE(harness.Run("0 text Annabellee\n0 frames 2\n")) << harness.Failure();
  EXPECT_EQ(harness.DumpWindow("UserNameMenu", "EditName").text, "Annabelle");
  EXPECT_EQ(harness.DumpWindow("UserNameMenu", "BOk")["enable"], 1.0);
  ASSERT_TRUE(harness.Run(ClickElement(naming, L"BClose") + "0 frames 30\n")) << harness.Failure();
  EXPECT_FALSE(Stacked(naming));
  EXPECT_FALSE(players->PlayerExists(L"Annabelle"));

  // A name in use: the notice, the window stays.
  ASSERT_TRUE(harness.Run(ClickElement(menu, L"BtnUserCreate") + "0 frames 30\n")) << harness.Failure();
  EXPECT_EQ(harness.DumpWindow("UserNameMenu", "EditName").text, "") << "emptied when shown";
  ASSERT_TRUE(harness.Run("0 text " + moru_test::Narrow(first) + "\n0 frames 2\n" + ClickElement(naming, L"BOk") +
                          "0 frames 30\n"))
      << harness.Failure();
  ASSERT_TRUE(Stacked(box));
  EXPECT_EQ(box->GetTextKey(), L"t_exist_user_text");
  ASSERT_TRUE(harness.Run(ClickElement(box, L"BtnCentral") + "0 frames 30\n")) << harness.Failure();
  EXPECT_FALSE(Stacked(box));
  EXPECT_TRUE(Stacked(naming));

  // "Ann" created and listed in the second slot, chosen; OK makes her the player on the panel.
  ASSERT_TRUE(harness.Run(ClickElement(naming, L"BClose") + "0 frames 30\n" + ClickElement(menu, L"BtnUserCreate") +
                          "0 frames 30\n0 text Ann\n0 frames 2\n" + ClickElement(naming, L"BOk") + "0 frames 30\n"))
      << harness.Failure();
  EXPECT_FALSE(Stacked(naming));
  EXPECT_EQ(harness.DumpWindow("UserMenuWindow", "LblName2").text, "Ann");
  EXPECT_EQ(menu->GetSelected(), 1);
  EXPECT_TRUE(files(L"Ann")[0]);
  EXPECT_EQ(players->GetCurrentPlayerName(), first) << "not current until OK";
  ASSERT_TRUE(harness.Run(ClickElement(menu, L"BtnUserOk"))) << harness.Failure();
  EXPECT_EQ(players->GetCurrentPlayerName(), L"Ann");
  EXPECT_EQ(userName(), "Ann");
  ASSERT_TRUE(harness.Run("0 frames 120\n")) << harness.Failure();
  // More saves for Ann make both backups (the read-back one every tenth save; a player is saved
  // once past the tutorial).
  players->GetCurrentPlayer().tutorialDone = 1;
  for (int i = 0; i < 11; ++i) players->SaveCurrentPlayer();
  EXPECT_EQ(files(L"Ann"), (std::vector<bool>{true, true, true}));

  // Back to the first player, then Ann deleted with a yes.
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 30\n" + ClickElement(central, L"LblPanelButton") + "0 frames 30\n"))
      << harness.Failure();
  ASSERT_TRUE(Stacked(menu));
  EXPECT_EQ(menu->GetSelected(), 1) << "the current player's slot";
  ASSERT_TRUE(harness.Run(ClickElement(menu, L"BtnName1") + ClickElement(menu, L"BtnUserOk") + "0 frames 120\n"))
      << harness.Failure();
  EXPECT_EQ(players->GetCurrentPlayerName(), first);
  EXPECT_EQ(userName(), moru_test::Narrow(first));
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 30\n" + ClickElement(central, L"LblPanelButton") + "0 frames 30\n" +
                          ClickElement(menu, L"BtnName2") + ClickElement(menu, L"BtnUserDelete") + "0 frames 30\n"))
      << harness.Failure();
  ASSERT_TRUE(Stacked(box));
  EXPECT_EQ(box->GetTextKey(), L"t_delete_user_text");
  ASSERT_TRUE(harness.Run(ClickElement(box, L"BtnLeft") + "0 frames 30\n")) << harness.Failure();
  EXPECT_EQ(files(L"Ann"), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(players->PlayerExists(L"Ann"));
  EXPECT_EQ(harness.DumpWindow("UserMenuWindow", "LblName2")["visible"], 0.0);
  ASSERT_TRUE(harness.Run(ClickElement(menu, L"BtnUserCancel") + "0 frames 30\n")) << harness.Failure();
  EXPECT_FALSE(Stacked(menu));
  EXPECT_EQ(players->GetCurrentPlayerName(), first);
}

// A three-star win of level 1: back on island map 1 the player panel counts the stars up, one
// each time its timer passes a second, the star bouncing meanwhile, up to the player's count.
TEST(PanelsTest, AThreeStarWinCountsUpOnTheIslandMap) {
  CHarness harness("panels_stars");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run(kIslandMap)) << harness.Failure();
  CPlayerManager* players = CPlayerManager::GetInstance();
  Interface::CCentralMapPanel* central = Interface::CCentralMapPanel::Instance();
  Interface::CFinishLevelWindow* finish = Interface::CFinishLevelWindow::Instance();
  const int32_t before = players->GetItemCount(ITEM_STARS);
  EXPECT_EQ(central->GetShownStars(), before);
  EXPECT_EQ(harness.DumpWindow("PlayerMapPanel", "LblUserPoints").text, std::to_string(before));

  ASSERT_TRUE(harness.Run("0 console level 1\n0 frames 240\n0 console win\n")) << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 900, [&] { return finish->GetState() == Interface::CAnimatedWindow::kOpen; }));
  ASSERT_EQ(finish->GetResult().stars, 3);
  ASSERT_TRUE(FramesUntil(harness, 600, [&] { return finish->AreStarsDone(); }));
  EXPECT_EQ(players->GetItemCount(ITEM_STARS), before + 3);
  ASSERT_TRUE(harness.Run(ClickElement(finish, L"BtnClose"))) << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 120, [&] { return harness.DumpScene()["id"] == 1.0; }));

  // One star counted each 61st frame (the timer must pass 1 s), the bounce within its swing.
  std::vector<int> counted;
  for (int frame = 0; frame < 60 * 6 && central->GetShownStars() < before + 3; ++frame) {
    const int32_t shown = central->GetShownStars();
    const float bounce = central->GetStarBounce();
    EXPECT_NEAR(bounce, 2.5f * std::sin(central->GetCountUpTimer() * 3.14159265f), 1e-4f);
    ASSERT_TRUE(harness.Frame());
    if (central->GetShownStars() != shown) {
      EXPECT_EQ(central->GetShownStars(), shown + 1);
      counted.push_back(frame);
    }
  }
  ASSERT_EQ(central->GetShownStars(), before + 3);
  EXPECT_EQ(harness.DumpWindow("PlayerMapPanel", "LblUserPoints").text, std::to_string(before + 3));
  ASSERT_GE(counted.size(), 2u);
  for (size_t i = 1; i < counted.size(); ++i) EXPECT_EQ(counted[i] - counted[i - 1], 61) << i;
  ASSERT_TRUE(harness.Run("0 frames 120\n")) << harness.Failure();
  EXPECT_EQ(central->GetShownStars(), before + 3) << "never past the count";
  EXPECT_FLOAT_EQ(central->GetStarBounce(), 0.0f);
}

// Stars won otherwise than by the levels' best stars (found items, purchases undone...) stay shown
// across scene changes: the number neither drops to the levels' sum nor counts up again.
TEST(PanelsTest, ThePlayersStarsStayShownAcrossSceneChanges) {
  CHarness harness("panels_stars_scenes");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run(kIslandMap)) << harness.Failure();
  CPlayerManager* players = CPlayerManager::GetInstance();
  Interface::CCentralMapPanel* central = Interface::CCentralMapPanel::Instance();
  players->GetCurrentPlayer().items[ITEM_STARS] = players->GetTotalStars() + 3;
  const int32_t stars = players->GetItemCount(ITEM_STARS);
  ASSERT_TRUE(harness.Run("0 frames 300\n")) << harness.Failure();
  ASSERT_EQ(central->GetShownStars(), stars) << "counted up to the player's stars";
  for (int scene : {0, 1, 0}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(harness.Run("0 changescene " + std::to_string(scene) + "\n")) << harness.Failure();
    int lowest = central->GetShownStars();
    ASSERT_TRUE(FramesUntil(harness, 300, [&] {
      lowest = std::min(lowest, int(central->GetShownStars()));
      return harness.DumpScene()["id"] == double(scene) && !CSceneManager::Instance()->IsSwitching();
    }));
    ASSERT_TRUE(harness.Run("0 frames 30\n0 shot panels_stars_scene_" + std::to_string(scene) + "\n")) << harness.Failure();
    EXPECT_EQ(lowest, stars) << "the number dropped during the change";
    EXPECT_EQ(harness.DumpWindow("PlayerMapPanel", "LblUserPoints").text, std::to_string(stars));
  }
}

// The bonus buttons on level 1's first scripted deck.
TEST(PanelsTest, TheBonusButtonsSpendRefuseAndSell) {
  moru_test::CScriptedRandom random({30000});
  SSoundLog sounds;
  CHarness harness("panels_bonus");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run(kLevelOne)) << harness.Failure();
  Interface::CGamePanel* panel = Interface::CGamePanel::Instance();
  Interface::CMsgWindow* box = Interface::CMsgWindow::Instance();
  Interface::CShopWindow* shop = Interface::CShopWindow::Instance();
  CPlayerManager* players = CPlayerManager::GetInstance();
  CZadezuved* table = moru_harness::CurrentTable();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(FramesUntil(harness, 300, [&] { return table->IsDealt() && !panel->IsBonusLocked(); }));

  const auto counter = [&](int i) { return harness.DumpWindow("GamePanel", "LblBonusCounter" + std::to_string(i)).text; };
  const auto press = [&](int button) {
    const std::wstring name = L"BtnBonus" + std::to_wstring(button);
    return harness.Run(ClickElement(panel, name.c_str()));
  };
  const auto closeNotice = [&] {
    // Once the notice has opened, its button closes it.
    if (Stacked(box)) return harness.Run("0 frames 30\n") && harness.Run(ClickElement(box, L"BtnCentral") + "0 frames 30\n");
    return true;
  };

  struct SCase {
    const char* name;
    int button, item;
    std::function<void()> before;     // the table or the player set up
    const wchar_t* refusal;           // null: used
    std::function<bool()> tableActed;
  };
  size_t stockBefore = 0;
  const std::vector<SCase> cases = {
      {"undo at the start", 4, 102, [] {}, L"t_stroke_null_text", nullptr},
      {"more stock cards", 2, 103, [&] { stockBefore = table->GetStock().size(); }, nullptr,
       [&] { return table->GetStock().size() == stockBefore + 5; }},
      {"a joker", 3, 105, [] {}, nullptr, [&] { return table->GetOpenCardKind() == 5; }},
      {"a joker on a joker", 3, 105, [] {}, L"t_joker_again", nullptr},
      {"the closed cards shown", 5, 101, [] {}, nullptr, [&] { return table->IsShowingClosedCards(); }},
      {"the open cards gathered", 1, 104, [&] { stockBefore = table->GetOpenPile().size(); }, nullptr,
       [&] { return table->GetOpenPile().size() > stockBefore; }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(harness.Run("0 frames 90\n")) << harness.Failure();  // past any bonus pause, the table at rest
    ASSERT_FALSE(panel->IsBonusPaused());
    c.before();
    const int32_t count = players->GetItemCount(c.item);
    ASSERT_GT(count, 0);
    const size_t mark = gSounds.size();
    ASSERT_TRUE(press(c.button)) << harness.Failure();
    if (c.refusal) {
      EXPECT_TRUE(Stacked(box));
      EXPECT_EQ(box->GetTextKey(), c.refusal);
      EXPECT_TRUE(Heard("+Bonus_ispolzovat_nelzya", mark));
      EXPECT_EQ(players->GetItemCount(c.item), count) << "nothing spent";
      EXPECT_FALSE(panel->IsBonusPaused()) << "the next press works at once";
      ASSERT_TRUE(closeNotice()) << harness.Failure();
      continue;
    }
    EXPECT_FALSE(Stacked(box));
    EXPECT_TRUE(Heard("+Bonus", mark));
    EXPECT_EQ(players->GetItemCount(c.item), count - 1);
    EXPECT_EQ(counter(c.button), std::to_string(count - 1));
    EXPECT_TRUE(c.tableActed()) << "the table acts";
    EXPECT_TRUE(panel->IsBonusPaused());
    // Any bonus within the second is dropped.
    const int32_t other = players->GetItemCount(103);
    ASSERT_TRUE(press(2)) << harness.Failure();
    EXPECT_EQ(players->GetItemCount(103), other);
  }

  // All face up (turned over here, as the play would): showing the closed cards is refused,
  // nothing spent, and the next bonus works at once.
  ASSERT_TRUE(harness.Run("0 frames 300\n")) << harness.Failure();
  for (const CCard& card : table->GetTableau()) const_cast<CCard&>(card).SetFaceUp(true);
  ASSERT_FALSE(table->HasClosedCards());
  {
    const int32_t count = players->GetItemCount(101);
    const size_t mark = gSounds.size();
    ASSERT_TRUE(press(5)) << harness.Failure();
    ASSERT_TRUE(Stacked(box));
    EXPECT_EQ(box->GetTextKey(), L"t_no_closed_cards");
    EXPECT_TRUE(Heard("+Bonus_ispolzovat_nelzya", mark));
    EXPECT_EQ(players->GetItemCount(101), count);
    EXPECT_FALSE(panel->IsBonusPaused());
    ASSERT_TRUE(closeNotice()) << harness.Failure();
  }

  // None left: the shop on it, no message; a purchase raises the counter.
  ASSERT_TRUE(harness.Run("0 frames 90\n")) << harness.Failure();
  CPlayer& player = players->GetCurrentPlayer();
  player.items[103] = 0;
  player.items[ITEM_STARS] = 50;
  panel->OnActivate();
  size_t mark = gSounds.size();
  ASSERT_TRUE(press(2)) << harness.Failure();
  EXPECT_TRUE(Heard("+Bonus_ispolzovat_nelzya", mark));
  EXPECT_FALSE(Stacked(box));
  ASSERT_TRUE(Stacked(shop));
  EXPECT_EQ(shop->GetItem(), 103);
  ASSERT_TRUE(harness.Run("0 frames 30\n" + ClickElement(shop, L"BtnBuy") + "0 frames 30\n")) << harness.Failure();
  EXPECT_TRUE(shop->IsPurchased());
  EXPECT_EQ(players->GetItemCount(103), 1);
  EXPECT_EQ(counter(2), "1");

  // Under the bonus lock the five are idle; the map button still asks.
  panel->LockBonusButtons(true);
  const int32_t held = players->GetItemCount(103);
  ASSERT_TRUE(press(2)) << harness.Failure();
  EXPECT_EQ(players->GetItemCount(103), held);
  EXPECT_FALSE(Stacked(shop));
  ASSERT_TRUE(harness.Run("0 frames 30\n" + ClickElement(panel, L"BtnMap"))) << harness.Failure();
  EXPECT_TRUE(Stacked(box));
  EXPECT_EQ(box->GetTextKey(), L"t_mw_exit_level_text");
}

// Pictures of the panels on the real renderer: island map 1 with the drop-down out and the craft
// glow, the player panel's star mid-bounce, the shop on the gathering bonus, three profiles.
TEST(PanelsTest, PicturesOfThePanels) {
  CHarness harness("panels_pictures");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run(kIslandMap)) << harness.Failure();
  CPlayerManager* players = CPlayerManager::GetInstance();
  CPlayer& player = players->GetCurrentPlayer();
  Interface::CMapPanel* panel = Interface::CMapPanel::Instance();
  player.craftPartsFound = player.craftPartsPlaced + 1;
  ASSERT_TRUE(harness.Run(OpenDropdown())) << harness.Failure();
  ASSERT_TRUE(panel->IsDropdownOpen());
  // The glow at its strongest: phase 0.5.
  ASSERT_TRUE(FramesUntil(harness, 60, [&] { return std::abs(panel->GetGlowPhase() - 0.5f) < 0.02f; }));
  ASSERT_TRUE(harness.Run("0 shot panels_dropdown_glow\n")) << harness.Failure();
  // The open entries lie below the menu button, lit against the map.
  const auto entry = panel->GetChild(L"BtnDropdownMunu1")->GetPosition3D();
  const uint32_t lit = harness.PixelRgb(int(entry.x + 683.0f), int(450.0f - entry.z));
  EXPECT_NE(lit, 0xFFFFFFFFu);
  // The craft icon's halo, on the button's green ring: brighter at the glow's peak than without it.
  const auto icon = panel->GetChild(L"BkgCraftIco")->GetPosition3D();
  const auto brightness = [&] {
    const uint32_t rgb = harness.PixelRgb(int(icon.x + 683.0f + 18.0f), int(450.0f - icon.z));
    return int(rgb >> 16 & 0xFF) + int(rgb >> 8 & 0xFF) + int(rgb & 0xFF);
  };
  const int glowing = brightness();
  player.craftPartsFound = player.craftPartsPlaced;
  ASSERT_TRUE(harness.Run(ClickElement(panel, L"BtnMenu") + "0 frames 40\n0 shot panels_no_glow\n")) << harness.Failure();
  EXPECT_GT(glowing, brightness() + 30) << "the glow shows";

  // The star bounces once for the star counted: caught on its way down (the island map's star
  // model is not centred on its origin, so the larger scales carry it out of the view).
  Interface::CCentralMapPanel* central = Interface::CCentralMapPanel::Instance();
  ASSERT_NE(central->GetMarkerObject(), nullptr);
  player.items[ITEM_STARS] = central->GetShownStars() + 1;
  ASSERT_TRUE(FramesUntil(harness, 120, [&] { return std::abs(central->GetCountUpTimer() - 0.9f) < 0.01f; }));
  ASSERT_TRUE(harness.Run("0 shot panels_star_bounce\n")) << harness.Failure();
  EXPECT_NEAR(central->GetStarBounce(), 2.5f * std::sin(0.9f * 3.14159265f), 0.05f);
  ASSERT_TRUE(FramesUntil(harness, 120, [&] { return central->GetShownStars() == player.items[ITEM_STARS]; }));

  // The shop on the gathering bonus.
  Interface::CShopWindow* shop = Interface::CShopWindow::Instance();
  player.items[ITEM_STARS] = 40;
  shop->OpenForItem(104);
  CWindowStack::GetInstance()->PushTop(shop);
  ASSERT_TRUE(harness.Run("0 frames 30\n" + ClickElement(shop, L"BtnPlus") + "0 frames 5\n0 shot panels_shop_104\n"))
      << harness.Failure();
  EXPECT_EQ(harness.DumpWindow("ShopWindow", "LblBuyText").text, "Buy for: 24 \u2195");
  ASSERT_TRUE(harness.Run(ClickElement(shop, L"BtnShopCancel") + "0 frames 30\n")) << harness.Failure();

  // Three profiles, the middle one chosen.
  Interface::CUserMenuWindow* menu = Interface::CUserMenuWindow::Instance();
  for (const wchar_t* name : {L"Ann", L"Bo"}) {
    players->CreatePlayer(name);
    menu->AddUserName(name);
  }
  ASSERT_TRUE(harness.Run(ClickElement(central, L"LblPanelButton") + "0 frames 30\n")) << harness.Failure();
  ASSERT_TRUE(Stacked(menu));
  ASSERT_TRUE(harness.Run(ClickElement(menu, L"BtnName2") + "0 move 1000 700\n0 frames 5\n0 shot panels_profiles\n"))
      << harness.Failure();
  EXPECT_EQ(menu->GetSelected(), 1);
  const auto slot = harness.DumpWindow("UserMenuWindow", "LblName2");
  EXPECT_EQ(slot.text, "Ann");
  EXPECT_EQ(slot["visible"], 1.0) << slot.Line() << harness.DumpWindow("UserMenuWindow", "BkgNameBack").Line();
}

}  // namespace
