// A picture of every screen a player reaches, full screen at 1920 by 1080, to be looked at:
// build/test-out/screens_NN_WHAT.png. A new player's road from the start screen (a real
// click) through the opening story to the world map with the tutorial's first step over it,
// then, past the tutorial, the three island maps, the level start window, a level of each
// island, the leave question, the no-moves greeting and menu, the lost and the won windows, the
// found craft part and the crafting window, the map panel's drop-down, the shop, the profiles,
// the new player's window, the options, the credits, every help page, and the closing story.
// The test asks little beyond reaching each screen: its worth is the pictures.
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/ScriptFunctions.h"
#include "harness/Harness.h"
#include "harness/LevelPlay.h"
#include "interface/WindowStack.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scenes/SceneManager.h"
#include "table/Zadezuved.h"
#include "windows/CraftWindow.h"
#include "windows/CreditsWindow.h"
#include "windows/FinishLevelWindow.h"
#include "windows/FoundItemWindow.h"
#include "windows/LevelFinishMenu.h"
#include "windows/MapPanel.h"
#include "windows/MsgWindow.h"
#include "windows/NewPlayerWindow.h"
#include "windows/OptionsMenu.h"
#include "windows/ShopWindow.h"
#include "windows/StartLevelWindow.h"
#include "windows/StoryPanel.h"
#include "windows/TutorialWindow.h"
#include "windows/UserMenuWindow.h"

namespace {

using moru_harness::CHarness;
using moru_harness::FramesUntil;

int SceneId() { return CSceneManager::Instance() ? CSceneManager::Instance()->GetCurrentId() : -1; }

bool Open(const Interface::CAnimatedWindow* window) {
  return window && window->GetState() == Interface::CAnimatedWindow::kOpen;
}

void Command(const wchar_t* name) { zelgame::CGlobalScriptSystemGetInstance()->ExecuteCommand(name, nullptr); }

class CScreens {
 public:
  explicit CScreens(CHarness& harness) : m_harness(harness) {}
  // The next picture, numbered in the order of the road.
  bool Shot(const std::string& what) {
    char name[96];
    std::snprintf(name, sizeof name, "screens_%02d_%s", ++m_count, what.c_str());
    return m_harness.Run(std::string("0 shot ") + name + "\n");
  }
  // A window pushed on top, open and settled, its picture.
  bool Window(Interface::CAnimatedWindow* window, const std::string& what) {
    if (!window) return false;
    if (!CWindowStack::GetInstance()->Contains(window)) CWindowStack::GetInstance()->PushTop(window);
    return FramesUntil(m_harness, 300, [&] { return Open(window); }) && m_harness.Run("0 frames 20\n") && Shot(what);
  }
  // Into a scene, settled.
  bool Scene(int id, const std::string& how) {
    return m_harness.Run("0 " + how + " " + std::to_string(id) + "\n") &&
           FramesUntil(m_harness, 300, [&] { return SceneId() == id && !CSceneManager::Instance()->IsSwitching(); }) &&
           m_harness.Run("0 frames 60\n");
  }

 private:
  CHarness& m_harness;
  int m_count = 0;
};

TEST(ScreenPicturesTest, APictureOfEveryScreenAPlayerReaches) {
  moru_test::CScriptedRandom random({30000});
  moru_harness::SHarnessOptions options;
  options.width = 1920;
  options.height = 1080;
  options.fullScreen = true;
  CHarness harness("screens", options);
  CScreens screens(harness);
  ASSERT_TRUE(harness.Start()) << harness.Failure();

  // The start screen past the title's swell; a click on it plays the opening story.
  ASSERT_TRUE(harness.Run("0 move 20 880\n0 frames 90\n")) << harness.Failure();
  ASSERT_TRUE(screens.Shot("start"));
  ASSERT_TRUE(harness.Run("0 move 683 300\n0 frames 2\n0 down\n0 frames 2\n0 up\n0 frames 2\n")) << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 300, [] { return SceneId() == 1001; })) << "the story starts";
  ASSERT_TRUE(harness.Run("2 frames 1\n")) << harness.Failure();
  ASSERT_TRUE(screens.Shot("story"));
  // The story's skip control, as its click runs it.
  Interface::CStoryPanel::Instance()->OnSkipClick();
  ASSERT_TRUE(FramesUntil(harness, 300, [] { return SceneId() == 0 && !CSceneManager::Instance()->IsSwitching(); }));
  ASSERT_TRUE(harness.Run("0 move 5 5\n1 frames 1\n")) << harness.Failure();
  ASSERT_TRUE(screens.Shot("world_map_tutorial"));

  // Past the tutorial: the world map, the island maps, the level start window.
  ASSERT_TRUE(harness.Run("0 console tutor\n0 frames 60\n")) << harness.Failure();
  ASSERT_TRUE(screens.Shot("world_map"));
  for (int island : {1, 2, 3}) {
    ASSERT_TRUE(screens.Scene(island, "changescene")) << island;
    ASSERT_TRUE(screens.Shot("island_map_" + std::to_string(island)));
  }
  ASSERT_TRUE(screens.Scene(1, "startscene"));
  ASSERT_TRUE(harness.Run("0 startwindow 1 1 -250 150\n")) << harness.Failure();
  ASSERT_TRUE(screens.Window(Interface::CStartLevelWindow::Instance(), "level_start"));
  Interface::CStartLevelWindow::Instance()->Hide();

  // A level of each island on its own table.
  for (int level : {41, 21, 1}) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(harness.Run("0 console level " + std::to_string(level) + "\n")) << harness.Failure();
    ASSERT_TRUE(FramesUntil(harness, 300, [&] { return SceneId() == 101 + (level - 1) / 20; }));
    ASSERT_TRUE(FramesUntil(harness, 600, [] {
      const CZadezuved* table = moru_harness::CurrentTable();
      return table && table->IsDealt();
    })) << "the level dealt";
    ASSERT_TRUE(harness.Run("0 move 683 890\n2 frames 1\n")) << harness.Failure();
    ASSERT_TRUE(screens.Shot("level_" + std::to_string(level)));
  }

  // The leave question from the drop-down, answered no.
  Interface::CMsgWindow* box = Interface::CMsgWindow::Instance();
  Command(L"MP_MenuChangeState");
  ASSERT_TRUE(harness.Run("0 frames 40\n")) << harness.Failure();
  ASSERT_TRUE(screens.Shot("level_menu"));
  Command(L"MP_DropdownMunu1");
  ASSERT_TRUE(screens.Window(box, "message_box"));
  box->OnRight();
  ASSERT_TRUE(harness.Run("0 frames 40\n")) << harness.Failure();
  if (Interface::CMapPanel::Instance()->IsDropdownOpen()) Command(L"MP_MenuChangeState");

  // The ends of a level: no moves left, the menu, lost, then a win of another deal.
  Interface::CLevelFinishMenu* menu = Interface::CLevelFinishMenu::Instance();
  Interface::CFinishLevelWindow* finish = Interface::CFinishLevelWindow::Instance();
  ASSERT_TRUE(harness.Run("0 frames 40\n0 console def\n0 frames 40\n")) << harness.Failure();
  ASSERT_TRUE(screens.Shot("no_moves_greeting"));
  ASSERT_TRUE(FramesUntil(harness, 300, [&] { return Open(menu); }));
  ASSERT_TRUE(harness.Run("0 frames 2\n")) << harness.Failure();
  ASSERT_TRUE(screens.Shot("no_moves_menu"));
  Command(L"LFM_EndGame");
  ASSERT_TRUE(FramesUntil(harness, 300, [&] { return Open(finish); }));
  ASSERT_TRUE(harness.Run("0 frames 2\n")) << harness.Failure();
  ASSERT_TRUE(screens.Shot("lost"));
  Command(L"LFW_OutPlay");

  // Level 4's first win: the won window, then on the island map the found craft part, let go,
  // which opens crafting. A player wins it first while the first island is the highest reached,
  // so the lantern is the craft; the walk's visits to islands 2 and 3 above reached them, which
  // is put back for these screens and restored after them.
  CPlayer& player = CPlayerManager::GetInstance()->GetCurrentPlayer();
  const CPlayer reached = player;
  player.maxIslandId = 1;
  player.craftPartsFound = player.craftPartsPlaced = 0;
  Interface::CCraftWindow::Instance()->SyncWithPlayer();
  ASSERT_TRUE(harness.Run("0 frames 200\n0 console level 4\n")) << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 600, [] {
    const CZadezuved* table = moru_harness::CurrentTable();
    return SceneId() == 101 && table && table->IsDealt();
  }));
  ASSERT_TRUE(harness.Run("1 console win\n0 frames 40\n")) << harness.Failure();
  ASSERT_TRUE(screens.Shot("level_completed"));
  ASSERT_TRUE(FramesUntil(harness, 900, [&] { return Open(finish) && finish->AreStarsDone(); }));
  ASSERT_TRUE(harness.Run("0 frames 2\n")) << harness.Failure();
  ASSERT_TRUE(screens.Shot("won"));
  Interface::CFoundItemWindow* found = Interface::CFoundItemWindow::Instance();
  Command(L"LFW_Close");
  ASSERT_TRUE(FramesUntil(harness, 300, [&] { return CWindowStack::GetInstance()->Contains(found); })) << harness.Log();
  ASSERT_TRUE(harness.Run("0.8 frames 1\n")) << harness.Failure();
  ASSERT_TRUE(screens.Shot("found_part"));
  Interface::CCraftWindow* craft = Interface::CCraftWindow::Instance();
  ASSERT_TRUE(harness.Run("0 down 900 700\n0 frames 2\n0 up\n0 frames 40\n0 move 1300 850\n")) << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 300, [&] { return Open(craft); }));
  ASSERT_TRUE(harness.Run("0.6 frames 1\n")) << harness.Failure();
  ASSERT_TRUE(screens.Shot("craft"));
  craft->Hide();
  ASSERT_TRUE(harness.Run("0 frames 40\n")) << harness.Failure();
  player.maxIslandId = reached.maxIslandId;
  player.craftPartsFound = reached.craftPartsFound;
  player.craftPartsPlaced = reached.craftPartsPlaced;
  craft->SyncWithPlayer();

  // The island map's windows.
  ASSERT_TRUE(screens.Scene(1, "startscene"));
  Command(L"MP_MenuChangeState");
  ASSERT_TRUE(harness.Run("0 frames 40\n")) << harness.Failure();
  ASSERT_TRUE(screens.Shot("map_menu"));
  Command(L"MP_MenuChangeState");
  ASSERT_TRUE(harness.Run("0 frames 40\n")) << harness.Failure();
  player.items[ITEM_STARS] = 40;
  Interface::CShopWindow* shop = Interface::CShopWindow::Instance();
  shop->OpenForItem(104);
  ASSERT_TRUE(screens.Window(shop, "shop"));
  shop->Hide();
  for (const wchar_t* name : {L"Ann", L"Bo"}) {
    CPlayerManager::GetInstance()->CreatePlayer(name);
    Interface::CUserMenuWindow::Instance()->AddUserName(name);
  }
  ASSERT_TRUE(screens.Window(Interface::CUserMenuWindow::Instance(), "profiles"));
  ASSERT_TRUE(screens.Window(Interface::CNewPlayerWindow::Instance(), "new_player"));
  ASSERT_TRUE(harness.Run("0 text Mira\n0 frames 4\n")) << harness.Failure();
  ASSERT_TRUE(screens.Shot("new_player_named"));
  Interface::CNewPlayerWindow::Instance()->Hide();
  Interface::CUserMenuWindow::Instance()->Hide();
  ASSERT_TRUE(harness.Run("0 frames 40\n")) << harness.Failure();
  ASSERT_TRUE(screens.Window(Interface::COptionsMenu::Instance(), "options"));
  Interface::COptionsMenu::Instance()->Hide();
  ASSERT_TRUE(harness.Run("0 frames 40\n")) << harness.Failure();
  ASSERT_TRUE(screens.Window(Interface::CCreditsWindow::Instance(), "credits"));
  Interface::CCreditsWindow::Instance()->Hide();
  ASSERT_TRUE(harness.Run("0 frames 40\n")) << harness.Failure();

  // Every help page, each turned to and at rest.
  Interface::CTutorialWindow* help = Interface::CTutorialWindow::Instance();
  ASSERT_TRUE(screens.Window(help, "help_page_01"));
  ASSERT_EQ(help->GetPageCount(), 15);
  for (int page = 1; page < help->GetPageCount(); ++page) {
    help->NextPage();
    ASSERT_TRUE(FramesUntil(harness, 120, [&] { return help->GetTargetPage() < 0 && help->GetCurrentPage() == page; }))
        << page;
    char what[32];
    std::snprintf(what, sizeof what, "help_page_%02d", page + 1);
    ASSERT_TRUE(harness.Run("0 frames 4\n") && screens.Shot(what)) << harness.Failure();
  }
  help->Hide();
  ASSERT_TRUE(harness.Run("0 frames 40\n")) << harness.Failure();

  // The closing story, a second into its three-second film.
  ASSERT_TRUE(screens.Scene(1002, "changescene"));
  ASSERT_TRUE(screens.Shot("closing_story"));
}

}  // namespace
