// The starter pack's windows as a new player meets them, in the running program at both sizes the
// display choice offers (a window of 1366 by 900 and full screen at 1920 by 1080): every text of
// every window measured with its font fits its box, the tool tips' texts fit the tip, the
// greetings' pictures hold their words whole with a margin, no control of the in-level panel or
// of the no-moves menu lies over a card of any starter level's layout or over its stock, and none
// of the in-level panel or the map panel lies over the table's rim.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ScriptFunctions.h"
#include "effects/Meduza.h"
#include "gui/GUIButton.h"
#include "gui/GUILabel.h"
#include "gui/TextManager.h"
#include "harness/Harness.h"
#include "harness/LevelPlay.h"
#include "interface/WindowStack.h"
#include "progress/IslandsInfoManager.h"
#include "progress/PlayerManager.h"
#include "scene/TriangleObject3D.h"
#include "scenes/LocalMapScene.h"
#include "scenes/SceneManager.h"
#include "table/ModelCache.h"
#include "table/TableObjects.h"
#include "video/VideoObject3D.h"
#include "table/Zadezuved.h"
#include "windows/CentralMapPanel.h"
#include "windows/CraftWindow.h"
#include "windows/CreditsWindow.h"
#include "windows/FinishLevelWindow.h"
#include "windows/FoundItemWindow.h"
#include "windows/GamePanel.h"
#include "windows/LevelFinishMenu.h"
#include "windows/MapPanel.h"
#include "windows/MsgWindow.h"
#include "windows/NewPlayerWindow.h"
#include "windows/OptionsMenu.h"
#include "windows/ShopWindow.h"
#include "windows/StartLevelWindow.h"
#include "windows/StoryPanel.h"
#include "windows/ToolTipsWindow.h"
#include "windows/UserMenuWindow.h"

namespace {

using moru_harness::CHarness;
using moru_harness::SHarnessOptions;

struct SSize {
  int width, height;
  bool fullScreen;
};
const SSize kSizes[] = {{1366, 900, false}, {1920, 1080, true}};

std::vector<Interface::CWSBase*> PackWindows() {
  return {Interface::CGamePanel::Instance(),       Interface::CMsgWindow::Instance(),
          Interface::CFinishLevelWindow::Instance(), Interface::CLevelFinishMenu::Instance(),
          Interface::CMapPanel::Instance(),         Interface::CFoundItemWindow::Instance(),
          Interface::CStartLevelWindow::Instance(), Interface::CCentralMapPanel::Instance(),
          Interface::CUserMenuWindow::Instance(),   Interface::CNewPlayerWindow::Instance(),
          Interface::CShopWindow::Instance(),       Interface::COptionsMenu::Instance(),
          Interface::CCreditsWindow::Instance(),    Interface::CCraftWindow::Instance(),
          Interface::CStoryPanel::Instance()};
}

std::string Name(const zelgame::CGUIBaseObject* object) {
  return object && object->GetName() ? moru_test::Narrow(object->GetName()) : "?";
}

// The texts of a form and of every element under it that do not fit their boxes, as lines.
void CollectOverruns(zelgame::CGUIBaseObject* object, const std::string& path, zelcore::CFont* captionFont,
                     std::vector<std::string>& overruns, int& measured) {
  if (!object) return;
  const std::string here = path + "/" + Name(object);
  float width = 0.0f, height = 0.0f, boxWidth = 0.0f, boxHeight = 0.0f;
  std::wstring text;
  if (auto* label = dynamic_cast<zelgame::CGUILabel*>(object)) {
    text = label->GetTextPerenos() ? label->GetTextPerenos() : L"";
    if (!text.empty()) {
      label->GetTextLenght(0, 1, width, height);
      const zelmath::Rect2<float> box = label->GetTextRect(2, 0);
      boxWidth = box.right - box.left;
      boxHeight = box.top - box.bottom;
    }
  } else if (auto* button = dynamic_cast<zelgame::CGUIButton*>(object)) {
    text = button->GetText() ? button->GetText() : L"";
    if (!text.empty() && captionFont) {
      captionFont->GetTextLength(0, 1, text.c_str(), width, height);
      const zelmath::Rect2<float> box = button->GetTextRect(2, zelgame::TXT_DEFAULT, 0);
      boxWidth = box.right - box.left;
      boxHeight = box.top - box.bottom;
    }
  }
  if (!text.empty() && (width > 0.0f || height > 0.0f)) {
    ++measured;
    if (width > boxWidth || height > boxHeight) {
      char line[512];
      std::snprintf(line, sizeof line, "%s \"%s\": %.0f by %.0f in a box of %.0f by %.0f", here.c_str(),
                    moru_test::Narrow(text).c_str(), width, height, boxWidth, boxHeight);
      overruns.push_back(line);
    }
  }
  for (int i = 0; i < object->GetChildCount(); ++i) CollectOverruns(object->GetChildAt(i), here, captionFont, overruns, measured);
}

zelcore::CFont* CaptionFont() {
  // Every caption of the pack's forms is set in "Sans16", as the panel's points label is.
  auto* label = dynamic_cast<zelgame::CGUILabel*>(Interface::CGamePanel::Instance()->GetChild(L"LblPointsNumber"));
  return label ? &label->GetFont() : nullptr;
}

TEST(PackFitTest, EveryWindowsTextFitsItsBoxWithTheFont) {
  for (const SSize& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.width) + " by " + std::to_string(size.height));
    SHarnessOptions options;
    options.width = size.width;
    options.height = size.height;
    options.fullScreen = size.fullScreen;
    CHarness harness("pack_fit_" + std::to_string(size.width), options);
    ASSERT_TRUE(harness.Start()) << harness.Failure();
    ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 1\n0 console level 1\n0 frames 120\n"))
        << harness.Failure();
    zelcore::CFont* font = CaptionFont();
    ASSERT_NE(font, nullptr);
    std::vector<std::string> overruns;
    int measured = 0;
    for (Interface::CWSBase* window : PackWindows()) {
      ASSERT_NE(window, nullptr);
      CollectOverruns(window, "", font, overruns, measured);
    }
    // The finish window's texts as a lost level shows them, and the tool tips in the tip's box.
    Interface::CToolTipsWindow* tips = Interface::CToolTipsWindow::Instance();
    ASSERT_NE(tips, nullptr);
    auto* tipText = dynamic_cast<zelgame::CGUILabel*>(tips->GetChild(L"LblText"));
    ASSERT_NE(tipText, nullptr);
    zelgame::CTextManager* texts = zelgame::CGlobalTextManagerGetInstance();
    for (const wchar_t* key : {L"t_BtnPause", L"t_BtnMap", L"t_ListLanguage", L"t_BtnCancel", L"t_BtnApply",
                               L"t_BtnLeftMini", L"t_BtnRightMini"}) {
      const wchar_t* tip = texts->GetText(L"k_tutorial_window", key);
      ASSERT_TRUE(tip && *tip) << moru_test::Narrow(key);
      tipText->SetText(tip);
      CollectOverruns(tipText, "ToolTipsWindow", font, overruns, measured);
    }
    EXPECT_GT(measured, 60) << "the texts measured";
    for (const std::string& line : overruns) ADD_FAILURE() << line;
  }
}

// The greetings' pictures: the words' ink stands at least 8 pixels inside every edge.
TEST(PackFitTest, EveryGreetingsWordsLieWholeInItsPicture) {
  const char* const names[] = {"awesome", "fantastic", "godlike", "goodjob", "great", "incredible", "phenomenal",
                               "supernatural", "welldone", "wow", "levelcompleted", "nopossiblemoves", "timeisover"};
  for (const char* name : names) {
    const std::string path = std::string(MORU_BINARY_DIR) + "/data/Data/Textures/Cards/greetings_" + name + ".tga";
    const std::string command = "identify -format '%w %h %@' '" + path + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe) << command;
    int w = 0, h = 0, iw = 0, ih = 0, ix = 0, iy = 0;
    ASSERT_EQ(std::fscanf(pipe.get(), "%d %d %dx%d+%d+%d", &w, &h, &iw, &ih, &ix, &iy), 6) << path;
    EXPECT_GE(ix, 8) << name;
    EXPECT_GE(iy, 8) << name;
    EXPECT_LE(ix + iw, w - 8) << name;
    EXPECT_LE(iy + ih, h - 8) << name;
    EXPECT_GE(ih, 40) << name << ": readable in the panel at 0.8 of its size";
  }
}

// A box on the screen in design units (x right, z up, the screen's middle at 0).
struct SBox {
  float left, right, bottom, top;
  bool Overlaps(const SBox& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};
// A place's mesh box laid at `at`, in design units through the card model's world matrix (its
// x and z scale and translation), as the panel lines its undo button up with the stock.
SBox OnScreen(const CZadezuved&, const ITablePlace& place, const zelmath::Vec3<float>& at) {
  const zelmath::AABBox3<float> box = place.GetBox();
  ITableModel* card = CModelCache::GetInstance()->FindModel(L"Card.ZELM", L"Card_Diamond_2");
  const zelmath::Mat4<float> m = card ? card->GetWorldMatrix3D() : zelmath::Mat4<float>();
  return {(at.x + box.min.x) * m.m00 + m.m30, (at.x + box.max.x) * m.m00 + m.m30, (at.z + box.min.z) * m.m22 + m.m32,
          (at.z + box.max.z) * m.m22 + m.m32};
}

// Every control of a window with a pick area or a picture (buttons, icons, counters), by name;
// with `whole`, the panel's underlay and click catcher too, and only what is shown (the panel's
// hover backings, which it draws itself, counted as shown).
void Controls(Interface::CWSBase* window, std::vector<std::pair<std::string, SBox>>& out, bool whole = false) {
  for (int i = 0; i < window->GetChildCount(); ++i) {
    zelgame::CGUIBaseObject* child = window->GetChildAt(i);
    if (!child || !dynamic_cast<zelgame::CGUIBackground*>(child)) continue;
    const std::string name = Name(child);
    // The panel's underlay and click catcher lie along the top edge, behind its buttons.
    if (!whole && (name == "BkgPodlojka" || name == "BkgMove")) continue;
    if (whole && !child->GetVisible() && name.rfind("Bkgbonus", 0) != 0 && name != "BkgPodlojka") continue;
    // The map panel's clear button over the player panel, a pick area of the tutorial alone.
    if (whole && name == "BtnPlayerMenuTutor") continue;
    // The pictures' box about the element, moved to where the element stands.
    const zelmath::Rect2<float> r = child->GetRectRender(2, 0);
    if (r.right <= r.left || r.top <= r.bottom) continue;
    const auto p = child->GetPosition3D();
    out.push_back({moru_test::Narrow(window->GetName()) + "/" + name, {p.x + r.left, p.x + r.right, p.z + r.bottom, p.z + r.top}});
  }
}

// One island's twenty levels at one size a test, so that the six run side by side.
struct SIslandAtSize {
  int island;
  SSize size;
};

class PackControlsTest : public ::testing::TestWithParam<SIslandAtSize> {};

TEST_P(PackControlsTest, NoControlCoversACardOrTheStockInAnyStarterLevel) {
  {
    const SSize size = GetParam().size;
    const int island = GetParam().island;
    SHarnessOptions options;
    options.width = size.width;
    options.height = size.height;
    options.fullScreen = size.fullScreen;
    // Twenty frames a second: sixty levels dealt twice in the sanitizers' time.
    options.frameTime = 1.0 / 20.0;
    CHarness harness("pack_controls_" + std::to_string(size.width) + "_" + std::to_string(island), options);
    ASSERT_TRUE(harness.Start()) << harness.Failure();
    ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 1\n")) << harness.Failure();
    for (int level = 20 * island - 19; level <= 20 * island; ++level) {
      SCOPED_TRACE(level);
      // As the level word of the developer console enters it, from whatever scene is on.
      CIslandsInfoManager::GetInstance()->SetCurrentLevel(island, level);
      CPlayerManager::GetInstance()->SetCurrentLocation(island, level - 1 - 20 * (island - 1));
      CSceneManager::GetInstance()->ChangeScene(100 + island);
      ASSERT_TRUE(harness.Run("0 frames 40\n")) << harness.Failure();
      CZadezuved* table = moru_harness::CurrentTable();
      ASSERT_NE(table, nullptr);
      ASSERT_TRUE(moru_harness::FramesUntil(harness, 300, [&] { return table->IsDealt(); }));
      ASSERT_TRUE(harness.Run("0 frames 10\n")) << harness.Failure();
      ASSERT_NE(table->GetDeckModel(), nullptr);
      // The stock as it lies with five more cards (a continuation), and every card of the layout.
      std::vector<SBox> cards;
      const ITablePlace& deck = *table->GetDeckModel();
      const zelmath::Vec3<float> stock = deck.GetPosition3D();
      cards.push_back(OnScreen(*table, deck, stock));
      cards.push_back(OnScreen(*table, deck, zelmath::Vec3<float>(table->GetPlacesMin().x, 0.0f, stock.z)));
      for (const CCard& card : table->GetTableau()) {
        const int index = card.GetPlaceIndex();
        if (index >= 1 && index <= static_cast<int>(table->GetPlaces().size()))
          cards.push_back(OnScreen(*table, *table->GetPlaces()[index - 1], card.GetHomePosition()));
      }
      Interface::CLevelFinishMenu* menu = Interface::CLevelFinishMenu::Instance();
      ASSERT_NE(menu, nullptr);
      menu->ReInitChangeFov();
      std::vector<std::pair<std::string, SBox>> controls;
      Controls(Interface::CGamePanel::Instance(), controls);
      Controls(menu, controls);
      ASSERT_GT(controls.size(), 10u);
      for (const auto& control : controls)
        for (const SBox& card : cards)
          EXPECT_FALSE(control.second.Overlaps(card))
              << control.first << " (" << control.second.left << ".." << control.second.right << ", "
              << control.second.bottom << ".." << control.second.top << ") over a card (" << card.left << ".."
              << card.right << ", " << card.bottom << ".." << card.top << ")";
      // Nor does any control of the panels lie over the table's wooden rim (the outer 29 units of
      // the table's 1366 by 900, of which full screen shows the sides).
      std::vector<std::pair<std::string, SBox>> panels, mapPanel;
      Controls(Interface::CGamePanel::Instance(), panels, true);
      Controls(Interface::CMapPanel::Instance(), mapPanel, true);
      // The in-level panel's controls beside the map panel's, not over them.
      for (const auto& control : panels)
        for (const auto& other : mapPanel)
          if (control.first != "GamePanel/BkgPodlojka" && control.first != "GamePanel/BkgMove") {
            EXPECT_FALSE(control.second.Overlaps(other.second)) << control.first << " over " << other.first;
          }
      panels.insert(panels.end(), mapPanel.begin(), mapPanel.end());
      const SBox inner{-654.0f, 654.0f, -421.0f, 421.0f};
      for (const auto& control : panels) {
        const SBox& b = control.second;
        EXPECT_TRUE(b.left >= inner.left && b.right <= inner.right && b.bottom >= inner.bottom && b.top <= inner.top)
            << control.first << " (" << b.left << ".." << b.right << ", " << b.bottom << ".." << b.top
            << ") over the table's rim";
      }
      if (level == 2) {
        ASSERT_TRUE(harness.Run("0 shot pack_controls_level2_" + std::to_string(size.width) + "\n")) << harness.Failure();
      }
      if (HasFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(IslandsAndSizes, PackControlsTest,
                         ::testing::Values(SIslandAtSize{1, kSizes[0]}, SIslandAtSize{2, kSizes[0]},
                                           SIslandAtSize{3, kSizes[0]}, SIslandAtSize{1, kSizes[1]},
                                           SIslandAtSize{2, kSizes[1]}, SIslandAtSize{3, kSizes[1]}),
                         [](const ::testing::TestParamInfo<SIslandAtSize>& info) {
                           return "Island" + std::to_string(info.param.island) + "At" +
                                  std::to_string(info.param.size.width);
                         });

}  // namespace

namespace {

bool Open(const Interface::CAnimatedWindow* window) {
  return window && window->GetState() == Interface::CAnimatedWindow::kOpen;
}

// The pictures of what a new player meets, at both sizes, to be looked at: the island map, the
// player panel hovered, level 2 with its panel and undo button, a combo's greeting in flight, the
// no-moves greeting and menu, the lost window (no moves, and the bomb's timer) and the won one,
// the world map with and without the menu's drop-down, the options, the credits and island
// map 2. One size a test: each is a whole new player's walk through the game.
class PackPicturesTest : public ::testing::TestWithParam<SSize> {};

TEST_P(PackPicturesTest, PicturesOfTheWindowsANewPlayerMeets) {
  const SSize& size = GetParam();
  const std::string at = std::to_string(size.width);
  const float halfHeight = size.fullScreen ? 384.0f : 450.0f;
  SHarnessOptions options;
  options.width = size.width;
  options.height = size.height;
  options.fullScreen = size.fullScreen;
  CHarness harness("pack_pictures_" + at, options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 3\n0 console tutor\n0 frames 60\n0 shot pack_island1_" + at + "\n"))
      << harness.Failure();
  const auto photo = Interface::CCentralMapPanel::Instance()->GetChild(L"LblPanelButton")->GetPosition3D();
  char move[128];
  std::snprintf(move, sizeof move, "0 move %.1f %.1f\n0 frames 3\n", photo.x + 683.0f, halfHeight - photo.z);
  ASSERT_TRUE(harness.Run(std::string(move) + "0 shot pack_player_panel_hovered_" + at + "\n0 move 60 600\n0 frames 2\n"))
      << harness.Failure();

  ASSERT_TRUE(harness.Run("0 console level 2\n0 frames 200\n0 shot pack_level2_" + at + "\n")) << harness.Failure();
  // Three cards of a combo counted: a greeting swings out of the combo counter.
  for (int card = 0; card < 3; ++card) Interface::CGamePanel::Instance()->AddCombo(0.0f);
  ASSERT_TRUE(harness.Run("0 frames 40\n0 shot pack_greeting_flight_" + at + "\n0 frames 90\n")) << harness.Failure();
  Interface::CLevelFinishMenu* menu = Interface::CLevelFinishMenu::Instance();
  Interface::CFinishLevelWindow* finish = Interface::CFinishLevelWindow::Instance();
  ASSERT_TRUE(harness.Run("0 console def\n0 frames 40\n0 shot pack_no_moves_greeting_" + at + "\n")) << harness.Failure();
  ASSERT_TRUE(moru_harness::FramesUntil(harness, 300, [&] { return Open(menu); }));
  ASSERT_TRUE(harness.Run("0 frames 2\n0 shot pack_no_moves_menu_" + at + "\n")) << harness.Failure();
  // The buttons' commands as their clicks run them (the clicks themselves are the outcome tests').
  zelgame::CGlobalScriptSystemGetInstance()->ExecuteCommand(L"LFM_EndGame", nullptr);
  ASSERT_TRUE(moru_harness::FramesUntil(harness, 300, [&] { return Open(finish); }));
  ASSERT_TRUE(harness.Run("0 frames 2\n0 shot pack_lost_" + at + "\n")) << harness.Failure();
  zelgame::CGlobalScriptSystemGetInstance()->ExecuteCommand(L"LFW_OutPlay", nullptr);
  // The same window after a loss to the bomb's timer, filled and pushed as the level scene does.
  ASSERT_TRUE(harness.Run("0 frames 200\n")) << harness.Failure();
  finish->SetResult(0, false, true);
  finish->SetLevelInfo(0, 0, 1);
  CWindowStack::GetInstance()->PushTop(finish);
  ASSERT_TRUE(moru_harness::FramesUntil(harness, 300, [&] { return Open(finish); }));
  ASSERT_TRUE(harness.Run("0 frames 2\n0 shot pack_lost_bomb_" + at + "\n")) << harness.Failure();
  zelgame::CGlobalScriptSystemGetInstance()->ExecuteCommand(L"LFW_OutPlay", nullptr);
  ASSERT_TRUE(harness.Run("0 frames 200\n0 console win\n0 frames 40\n"
                          "0 shot pack_level_completed_" + at + "\n"))
      << harness.Failure();
  ASSERT_TRUE(moru_harness::FramesUntil(harness, 900, [&] { return Open(finish) && finish->AreStarsDone(); }));
  ASSERT_TRUE(harness.Run("0 frames 2\n0 shot pack_won_" + at + "\n")) << harness.Failure();

  CPlayerManager::GetInstance()->GetCurrentPlayer().tutorialDone = 1;
  ASSERT_TRUE(harness.Run("0 move 60 60\n0 startscene 0\n0 frames 30\n0 shot pack_worldmap_" + at + "\n")) << harness.Failure();
  // The menu's drop-down over the map, the storm beside it.
  zelgame::CGlobalScriptSystemGetInstance()->ExecuteCommand(L"MP_MenuChangeState", nullptr);
  ASSERT_TRUE(harness.Run("0 frames 40\n0 shot pack_worldmap_menu_" + at + "\n")) << harness.Failure();
  zelgame::CGlobalScriptSystemGetInstance()->ExecuteCommand(L"MP_MenuChangeState", nullptr);
  ASSERT_TRUE(harness.Run("0 frames 40\n")) << harness.Failure();
  CWindowStack::GetInstance()->PushTop(Interface::COptionsMenu::Instance());
  ASSERT_TRUE(harness.Run("0 frames 40\n0 shot pack_options_" + at + "\n")) << harness.Failure();
  CWindowStack::GetInstance()->PushTop(Interface::CCreditsWindow::Instance());
  ASSERT_TRUE(harness.Run("0 frames 40\n0 shot pack_credits_" + at + "\n")) << harness.Failure();
  // Island map 2 with its effects, the pointer away from the panels.
  Interface::CCreditsWindow::Instance()->Hide();
  Interface::COptionsMenu::Instance()->Hide();
  ASSERT_TRUE(harness.Run("0 frames 40\n0 move 683 " + std::to_string(int(2.0f * halfHeight) - 10) +
                          "\n0 startscene 2\n0 frames 60\n0 shot pack_island2_" + at + "\n"))
      << harness.Failure();
}

INSTANTIATE_TEST_SUITE_P(Sizes, PackPicturesTest, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<SSize>& info) { return "At" + std::to_string(info.param.width); });

}  // namespace

namespace {

// The island maps' effects (every entry of the render list between the shore's surf and the
// craft site: the particles, fire, rain, leaves, streams, trees, lanterns) against the level
// points. The surf rings the lagoon's shore, under the points, as the world map draws it about
// the island: it is the island's shore, not one of its effects, and stays out of both pictures.
// For four seconds, every tenth of a second, the pick area of each of the twenty points shows
// exactly what it shows with the effects hidden. The flag and its sparks, which mark the current
// point, are put aside. Scene units are the same at every view size; the picture is the
// window's of 1366 by 900, one pixel a unit.
TEST(PackFitTest, NoIslandMapsEffectDrawsOverALevelPointsPickArea) {
  CHarness harness("pack_map_effects");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 1\n0 move 683 890\n")) << harness.Failure();
  CSceneManager* scenes = CSceneManager::Instance();
  for (int island = 1; island <= 3; ++island) {
    SCOPED_TRACE(island);
    ASSERT_TRUE(harness.Run("0 startscene " + std::to_string(island) + "\n0 frames 90\n")) << harness.Failure();
    auto* map = dynamic_cast<CLocalMapScene*>(scenes->GetScene(scenes->GetCurrentId()));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetView().world.m30, 0.0f);
    ASSERT_EQ(map->GetView().world.m32, 0.0f);
    // The effects, in drawing order.
    const std::vector<std::wstring>& craft = map->GetCraftModelList();
    std::vector<std::pair<zelgame::CBaseObject*, int>> effects;
    std::vector<zelgame::CBaseObject*> surf;
    for (const auto& entry : map->GetRenderList()) {
      const std::wstring& name = entry.second.name;
      if (name == L"craf_sel" || std::find(craft.begin(), craft.end(), name) != craft.end()) break;
      zelgame::CBaseObject* object = map->GetObject(name);
      if (!object || name == L"Background") continue;
      if (name.rfind(L"A_Priboy", 0) == 0)
        surf.push_back(object);
      else
        effects.push_back({object, object->GetVisible()});
    }
    ASSERT_GT(effects.size(), 2u);
    if (map->GetFlag()) map->GetFlag()->SetPosition3D(zelmath::Vec3<float>(5000.0f, 0.0f, 5000.0f));
    if (ITableEffect* sparks = CModelCache::GetInstance()->GetMapFlagEffect()) {
      sparks->Stop(0);
      sparks->SetPosition3DWithParticles(zelmath::Vec3<float>(5000.0f, 0.0f, 5000.0f));
    }
    // The pick areas in pixels.
    struct SArea {
      std::string name;
      int left, right, top, bottom;
    };
    std::vector<SArea> areas;
    for (int point = 1; point <= 20; ++point) {
      char name[16];
      std::snprintf(name, sizeof name, "T_Level_%02d", point);
      zelgame::CTriangleObject3D* pick = map->GetRenderObject(moru_test::Wide(name));
      ASSERT_NE(pick, nullptr) << name;
      const zelmath::AABBox3<float> box = pick->GetAABBox(0);
      const zelmath::Vec3<float> at = pick->GetPosition3D();
      areas.push_back({name, int(at.x + box.min.x + 683.0f), int(at.x + box.max.x + 683.0f), int(450.0f - at.z - box.max.z),
                       int(450.0f - at.z - box.min.z)});
      ASSERT_LT(areas.back().left, areas.back().right) << name;
      ASSERT_LT(areas.back().top, areas.back().bottom) << name;
    }
    // The surf, which moves on its own, out of both pictures.
    for (zelgame::CBaseObject* ring : surf) ring->SetVisible(0);
    for (auto& effect : effects) effect.first->SetVisible(0);
    ASSERT_TRUE(harness.Run("0 frames 30\n0 shot pack_map_effects_hidden_" + std::to_string(island) + "\n")) << harness.Failure();
    int w = 0, h = 0;
    const std::vector<uint8_t> bare = harness.ReadBack(w, h);
    ASSERT_EQ(w, 1366);
    ASSERT_EQ(h, 900);
    for (auto& effect : effects) effect.first->SetVisible(effect.second);
    int worst = 0;
    std::string where;
    // Island 2's jellyfish, which rises in its lane at the left edge, is seen on its way.
    auto* jelly = dynamic_cast<CMeduza*>(map->GetObject(L"Fx_Jelly"));
    ASSERT_EQ(jelly != nullptr, island == 2);
    bool jellySeen = false;
    for (int sample = 0; sample < 40; ++sample) {
      ASSERT_TRUE(harness.Run("0.1 frames 1\n")) << harness.Failure();
      if (jelly && jelly->GetBody() && std::abs(jelly->GetBody()->GetPosition3D().z) < 400.0f) jellySeen = true;
      const std::vector<uint8_t> now = harness.ReadBack(w, h);
      ASSERT_EQ(now.size(), bare.size());
      for (const SArea& area : areas) {
        int changed = 0;
        for (int y = std::max(area.top, 0); y < std::min(area.bottom, h); ++y)
          for (int x = std::max(area.left, 0); x < std::min(area.right, w); ++x) {
            const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
            for (int c = 0; c < 3; ++c)
              if (std::abs(int(now[i + c]) - int(bare[i + c])) > 8) {
                ++changed;
                break;
              }
          }
        if (changed > worst) {
          worst = changed;
          where = area.name + " at " + std::to_string(sample * 0.1) + " s";
          harness.Command("shot pack_map_effects_over_points_" + std::to_string(island));
        }
      }
    }
    EXPECT_EQ(worst, 0) << "pixels of a pick area changed by the effects: " << where;
    if (jelly) {
      EXPECT_TRUE(jellySeen) << "the jellyfish rose in the view";
    }
    for (zelgame::CBaseObject* ring : surf) ring->SetVisible(1);
    ASSERT_TRUE(harness.Run("0 shot pack_map_effects_" + std::to_string(island) + "\n")) << harness.Failure();
  }
}

}  // namespace
