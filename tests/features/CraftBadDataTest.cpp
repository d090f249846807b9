// Bad crafting data in the running program, a pack copy per case: craft files missing, without
// the drop area, with three steps or without the base, the bonus icons missing, and forms without
// their labels. Whatever is missing, nothing crashes: a drop without a drop area returns home,
// a press on empty space closes the window, the found items window still hands over to
// crafting, and the player's save file stays as it was.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "interface/WindowStack.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scene/StaticObject3D.h"
#include "windows/CraftWindow.h"
#include "windows/FoundItemWindow.h"

namespace {

using moru_harness::CHarness;

std::string At(double x, double z) { return std::to_string(683.0 + x) + " " + std::to_string(450.0 - z); }
double BrokenX(int k) { return -260.0 + 130.0 * (k - 1); }

std::string Quad(const std::string& name, const std::string& texture, int x, int z, int hw, int hh) {
  char text[512];
  std::snprintf(text, sizeof text,
                "model %s\nsubmesh\ntexture Story/%s.tga\nvertex -%d 0 %d 0 1 0 0 1\nvertex %d 0 %d 0 1 0 1 1\n"
                "vertex %d 0 -%d 0 1 0 1 0\nvertex -%d 0 %d 0 1 0 0 1\nvertex %d 0 -%d 0 1 0 1 0\n"
                "vertex -%d 0 -%d 0 1 0 0 0\ntransform 1 0 0 0 0 1 0 0 0 0 1 0 %d 0 %d 1\n",
                name.c_str(), texture.c_str(), hw, hh, hw, hh, hw, hh, hw, hh, hw, hh, hw, hh, x, z);
  return text;
}
std::string Pick(const std::string& name, int x, int z, int hw, int hh) {
  char text[320];
  std::snprintf(text, sizeof text,
                "model %s\npoint -%d 0 %d\npoint %d 0 %d\npoint %d 0 -%d\npoint -%d 0 -%d\ntriangle 0 1 2\n"
                "triangle 0 2 3\ntransform 1 0 0 0 0 1 0 0 0 0 1 0 %d 0 %d 1\n",
                name.c_str(), hw, hh, hw, hh, hw, hh, hw, hh, x, z);
  return text;
}

// The pack's craft as zelmodel makes it, with `steps` steps, with or without "T_Push" and
// "S_Default": the model file's and the triangle file's bytes.
std::pair<std::string, std::string> Craft(const std::string& name, int steps, bool push, bool base) {
  std::string models = "kind ZELM\n", areas = "kind ZELT\n";
  if (base) models += Quad("S_Default", "craft_base", 0, 120, 260, 80);
  if (push) areas += Pick("T_Push", 0, 120, 260, 80);
  for (int k = 1; k <= steps; ++k) {
    char n[8];
    std::snprintf(n, sizeof n, "%02d", k);
    const int wx = -200 + 100 * (k - 1), bx = -260 + 130 * (k - 1);
    models += Quad(std::string("S_Step_") + n + "_Sel", "craft_sel_" + std::to_string(k), wx, 120, 44, 44);
    models += Quad(std::string("S_Step_") + n, "craft_whole_" + std::to_string(k), wx, 120, 38, 38);
    models += Quad(std::string("S_Step_") + n + "_broken_Sel", "craft_broken_sel", bx, -200, 46, 32);
    models += Quad(std::string("S_Step_") + n + "_broken", "craft_broken_" + std::to_string(k), bx, -200, 40, 26);
    areas += Pick(std::string("T_Step_") + n, bx, -200, 40, 26);
  }
  const std::string base_ = moru_test::TestOutDir() + "/harness_craft_bad_" + name;
  moru_test::WriteFile(base_ + "_m.txt", models);
  moru_test::WriteFile(base_ + "_t.txt", areas);
  if (moru_test::RunTool(std::string(ZELMODEL_PATH) + " '" + base_ + "_m.txt' '" + base_ + ".ZELM'") != 0 ||
      moru_test::RunTool(std::string(ZELMODEL_PATH) + " '" + base_ + "_t.txt' '" + base_ + ".ZELT'") != 0)
    return {};
  return {moru_test::ReadFile(base_ + ".ZELM"), moru_test::ReadFile(base_ + ".ZELT")};
}

const char kBareForm[] = "<Form Name=\"%s\"><BaseProperty/><Component/></Form>";
std::string Bare(const char* name) {
  char text[128];
  std::snprintf(text, sizeof text, kBareForm, name);
  return text;
}

std::string SaveBytes() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  return moru_test::Narrow(players->GetPlayersFolder() + players->GetCurrentPlayerName() + L".dat").empty()
             ? ""
             : moru_test::ReadFile(moru_test::Narrow(players->GetPlayersFolder() + players->GetCurrentPlayerName() + L".dat"));
}

TEST(CraftBadDataTest, MissingCraftDataNeverCrashesAndLeavesTheSaveAsItWas) {
  const auto noPush = Craft("no_push", 5, false, true);
  const auto three = Craft("three", 3, true, true);
  const auto noBase = Craft("no_base", 5, true, false);
  ASSERT_FALSE(noPush.first.empty() || three.first.empty() || noBase.first.empty());
  struct SCase {
    const char* name;
    std::vector<std::string> removed;
    std::vector<std::pair<std::string, std::string>> written;
    bool places;  // the drag of part 1 onto the craft places it
  } cases[] = {
      {"no_craft_files", {"Data/Models/Sea_Craft.ZELM", "Data/Models/Sea_Craft.ZELT"}, {}, false},
      {"no_drop_area", {}, {{"Data/Models/Sea_Craft.ZELM", noPush.first}, {"Data/Models/Sea_Craft.ZELT", noPush.second}}, false},
      {"three_steps", {}, {{"Data/Models/Sea_Craft.ZELM", three.first}, {"Data/Models/Sea_Craft.ZELT", three.second}}, true},
      {"no_base", {}, {{"Data/Models/Sea_Craft.ZELM", noBase.first}, {"Data/Models/Sea_Craft.ZELT", noBase.second}}, true},
      {"no_bonus_icons", {"Data/Models/Game_panel.ZELM"}, {}, true},
      {"forms_without_labels",
       {},
       {{"Data/Interface/CraftIco.xml", Bare("CraftIco")},
        {"Data/Interface/FoundItemWindow.xml", Bare("FoundItemWindow")},
        {"Data/Interface/StoryPanel.xml", Bare("StoryPanel")}},
       true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    moru_harness::SHarnessOptions options;
    options.removed = c.removed;
    options.written = c.written;
    CHarness harness(std::string("harness_craft_bad_") + c.name, options);
    ASSERT_TRUE(harness.Start()) << harness.Failure();
    CPlayer& player = CPlayerManager::GetInstance()->GetCurrentPlayer();
    player.craftPartsFound = 2;
    player.craftPartsPlaced = 0;
    player.tutorialDone = 1;
    const std::string saved = SaveBytes();
    ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n")) << harness.Failure();
    // What the island map does on entry: the found part goes to the found items window.
    Interface::CCraftWindow* craft = Interface::CCraftWindow::GetInstance();
    Interface::CFoundItemWindow* found = Interface::CFoundItemWindow::Instance();
    ASSERT_NE(found, nullptr);
    found->SetFoundItems(103, 101, 103);
    found->ArrangeItems(craft->GetStepObject(1));
    CWindowStack::GetInstance()->PushBottom(found);
    const bool part = craft->GetStepObject(1) != nullptr;
    ASSERT_TRUE(harness.Run("0.6 down " + At(300, 300) + "\n0 frames 1\n0 up\n0 frames 40\n0 dump window CraftWindow\n"))
        << harness.Failure();
    // The part flies to the map button and crafting opens; without a part the window only closes.
    EXPECT_EQ(harness.Dumps().back()["inStack"], part ? 1.0 : 0.0) << harness.Dumps().back().Line();
    if (!part) {
      ASSERT_TRUE(harness.Run("0 push CraftWindow\n")) << harness.Failure();
    }
    ASSERT_TRUE(harness.Run("0.5 frames 1\n")) << harness.Failure();
    EXPECT_FALSE(CWindowStack::GetInstance()->Contains(found));
    // Part 1 dragged onto the craft (a point of the pack's drop area and of the cases' own),
    // then a press on empty space.
    ASSERT_TRUE(harness.Run("0 move " + At(BrokenX(1), -200) + "\n0 frames 2\n0 down\n0 frames 2\n0 move " +
                            At(-100, 0) + "\n0 frames 2\n0 move " + At(0, 120) + "\n0 frames 2\n0 up\n0 frames 30\n"))
        << harness.Failure();
    EXPECT_EQ(player.craftPartsPlaced, c.places ? 1 : 0);
    if (!c.places && craft->GetStepObject(0)) {
      EXPECT_FLOAT_EQ(craft->GetStepObject(0)->GetPosition3D().x, float(BrokenX(1))) << "the drop returned home";
    }
    ASSERT_TRUE(harness.Run("0 move " + At(600, -400) + "\n0 frames 2\n0 down\n0 frames 1\n0 up\n0.5 dump window CraftWindow\n"))
        << harness.Failure();
    EXPECT_EQ(harness.Dumps().back()["inStack"], 0.0) << harness.Dumps().back().Line();
    EXPECT_EQ(SaveBytes(), saved) << "the save changed";
    // The story still plays and its skip control still works; a panel without its button ends
    // with the film.
    const bool button = std::string(c.name) != "forms_without_labels";
    ASSERT_TRUE(harness.Run(button ? "0 changescene 1001\n1.5 move 1286 96\n1.5 frames 1\n1.5 down\n1.5 frames 1\n"
                                     "1.5 up\n2.7 dump scene\n"
                                   : "0 changescene 1001\n8.5 dump scene\n"))
        << harness.Failure();
    EXPECT_EQ(harness.Dumps().back()["id"], 0.0) << harness.Dumps().back().Line();
  }
}

}  // namespace
