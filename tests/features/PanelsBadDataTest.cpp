// The map panel, the player panel, the profiles, the new player's window and the shop from a
// damaged copy of the pack, one copy per case, in the running program (built with the
// sanitizers): forms with every other element left out, no balance prices, no shop texts, and a
// player record without the stars or bonus 103. Every command of the windows runs; nothing
// crashes, each refusal is logged, and the save keeps what it held.
#include <functional>
#include <map>
#include <vector>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "core/ScriptFunctions.h"
#include "harness/Harness.h"
#include "interface/WindowStack.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "windows/CentralMapPanel.h"
#include "windows/MapPanel.h"
#include "windows/NewPlayerWindow.h"
#include "windows/ShopWindow.h"
#include "windows/UserMenuWindow.h"

namespace {

using moru_harness::CHarness;
using moru_harness::SHarnessOptions;

std::string Pack(const std::string& file) {
  const std::string program = LANTERNFALL_PATH;
  return moru_test::ReadFile(program.substr(0, program.rfind('/')) + "/" + file);
}

// The form with every other element line of its component left out (from the first or the
// second).
std::string HalfForm(const std::string& file, int keep) {
  const std::string all = Pack(file);
  std::string out;
  size_t at = 0;
  int element = 0;
  while (at < all.size()) {
    size_t end = all.find('\n', at);
    end = end == std::string::npos ? all.size() : end + 1;
    const std::string line = all.substr(at, end - at);
    const bool isElement = line.rfind("    <", 0) == 0;
    if (!isElement || (element++ % 2) == keep) out += line;
    at = end;
  }
  return out;
}

// The built file without the lines from the first that holds `first` to the next that holds `last`.
std::string WithoutBlock(const std::string& file, const std::string& first, const std::string& last) {
  std::string all = Pack(file);
  const size_t begin = all.rfind('\n', all.find(first)) + 1;
  const size_t end = all.find('\n', all.find(last, begin)) + 1;
  return all.erase(begin, end - begin);
}

void Exec(const wchar_t* command) { zelgame::CGlobalScriptSystemGetInstance()->ExecuteCommand(command, nullptr); }

struct SCase {
  const char* name;
  std::function<void(SHarnessOptions&)> damage;
  // Item records taken out of the player before the purchases.
  std::vector<int32_t> dropped;
  const char* logged;  // a line the refusals leave (null: none asked for)
  // Saved counts afterwards: what a refused purchase left as it was (a life bought for 5 stars
  // where lives have their price).
  std::map<int32_t, int32_t> saved;
};
std::ostream& operator<<(std::ostream& out, const SCase& c) { return out << c.name; }

const char* const kForms[] = {"Data/Interface/MapPanel.xml", "Data/Interface/PlayerMapPanel.xml",
                              "Data/Interface/UserMenuWindow.xml", "Data/Interface/UserNameMenu.xml",
                              "Data/Interface/ShopWindow.xml"};

class PanelsBadDataTest : public ::testing::TestWithParam<SCase> {};

TEST_P(PanelsBadDataTest, TheWindowsSkipWhatIsMissingAndTheSaveKeepsItsItems) {
  const SCase& c = GetParam();
  SHarnessOptions options;
  c.damage(options);
  CHarness harness(std::string("panels_bad_") + c.name, options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 60\n")) << harness.Failure();
  CPlayerManager* players = CPlayerManager::GetInstance();
  CPlayer& player = players->GetCurrentPlayer();
  player.items[ITEM_STARS] = 30;
  for (int32_t id : c.dropped) player.items.erase(id);
  players->SaveCurrentPlayer();

  // The map panel's commands, its drop-down open and shut, a change of view.
  for (const wchar_t* command : {L"MP_MenuChangeState", L"MP_Craft", L"MP_AddMoney", L"MP_Move", L"MP_DropdownMunu5"})
    Exec(command);
  ASSERT_TRUE(harness.Run("0 frames 40\n")) << harness.Failure();
  Interface::CMapPanel* panel = Interface::CMapPanel::Instance();
  panel->ReInitChangeFov();
  panel->SetDropdownScale(1.2f);
  panel->ResetDropdownMenu();
  panel->GetButtonPosition(L"BtnDropdownMunu2");
  CWindowStack::GetInstance()->Clear();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 30\n")) << harness.Failure();

  // The shop on lives and on bonus 103, bought.
  Interface::CShopWindow* shop = Interface::CShopWindow::Instance();
  for (int32_t item : {ITEM_LIVES, 103}) {
    shop->OpenForItem(item);
    CWindowStack::GetInstance()->PushTop(shop);
    ASSERT_TRUE(harness.Run("0 frames 30\n")) << harness.Failure();
    Exec(L"SW_Plus");
    Exec(L"SW_Minus");
    Exec(L"SW_Minus");
    Exec(L"SW_Buy");
    Exec(L"SW_Cancel");
    Exec(L"MSGW_Central");
    ASSERT_TRUE(harness.Run("0 frames 40\n")) << harness.Failure();
  }
  // The player panel and the profiles: a name typed and refused, the list's buttons.
  Exec(L"CMP_UserMenuClick");
  Exec(L"CMP_Leaderboard");
  ASSERT_TRUE(harness.Run("0 frames 30\n")) << harness.Failure();
  Exec(L"UMW_Label3");
  Exec(L"UMW_Create");
  ASSERT_TRUE(harness.Run("0 frames 30\n0 text a/b\n0 frames 2\n")) << harness.Failure();
  Exec(L"UserNMOk");
  Exec(L"MSGW_Central");
  Exec(L"UserNMClose");
  ASSERT_TRUE(harness.Run("0 frames 30\n")) << harness.Failure();
  Exec(L"UMW_Cancel");
  ASSERT_TRUE(harness.Run("0 frames 60\n")) << harness.Failure();

  if (c.logged) { EXPECT_GT(harness.LogCount(c.logged), 0) << c.logged; }
  // What the purchases could not take stays as it was in the save.
  CPlayer saved;
  const std::wstring path = players->GetPlayersFolder() + players->GetCurrentPlayerName() + L".dat";
  ASSERT_GE(CPlayerManager::ReadPlayerFile(saved, path), 0) << moru_test::Narrow(path);
  for (const auto& item : c.saved) EXPECT_EQ(saved.items[item.first], item.second) << item.first;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelsBadDataTest,
    ::testing::Values(
        SCase{"FormsFirstHalf",
              [](SHarnessOptions& o) {
                for (const char* form : kForms) o.written.push_back({form, HalfForm(form, 0)});
              },
              {}, nullptr, {}},
        SCase{"FormsSecondHalf",
              [](SHarnessOptions& o) {
                for (const char* form : kForms) o.written.push_back({form, HalfForm(form, 1)});
              },
              {}, nullptr, {}},
        // Without the balance file the defaults hold, which price no life.
        SCase{"NoPrices", [](SHarnessOptions& o) { o.removed.push_back("Data/Info/Info.dat"); }, {}, "item 2 has no price",
              {{ITEM_STARS, 21}}},
        SCase{"NoShopTexts",
              [](SHarnessOptions& o) {
                o.written.push_back({"Data/Languages/en/Texts/texts.xml",
                                     WithoutBlock("Data/Languages/en/Texts/texts.xml", "<group Name=\"k_shop_window\">",
                                                  "</group>")});
              },
              {}, nullptr, {}},
        SCase{"NoStars", [](SHarnessOptions&) {}, {ITEM_STARS}, "nothing is sold", {{103, 2}}},
        SCase{"NoBonus103", [](SHarnessOptions&) {}, {103}, "nothing is sold", {{ITEM_STARS, 25}}}),
    [](const ::testing::TestParamInfo<SCase>& info) { return std::string(info.param.name); });

}  // namespace
