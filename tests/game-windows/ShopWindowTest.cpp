// The shop loaded from the starter pack (recording render system) with the pack's balance data:
// the count, the total and the stars in their texts, a purchase refused and one made with what it
// changes, the count's floor, the purchased flag, a change of language, and the mends: an item
// without a price sells nothing, a total that would wrap 32 bits does not buy cheap, a record
// without the item or the stars buys nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FileSystemWinPC.h"
#include "gui/GUILabel.h"
#include "gui/TextManager.h"
#include "progress/BalanceManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "support/TestSupport.h"
#include "windows/CentralMapPanel.h"
#include "windows/GamePanel.h"
#include "windows/MapPanel.h"
#include "windows/MsgWindow.h"
#include "game-windows/PackWindowFixture.h"
#include "windows/ShopWindow.h"
#include "windows/WindowSound.h"

namespace {

using Interface::CShopWindow;
// The fixed time step of a frame, so a wait is given as a number of frames: 20 frames are a third
// of a second, 30 are half a second.
const float kFrame = 1.0f / 60.0f;

// Sound requests in the order they were made. SetUp empties the list for each test, and back() is
// the latest request, so a check has to follow its command directly.
std::vector<std::wstring> gSounds;
void RecordSound(const std::wstring& request) { gSounds.push_back(request); }

class ShopWindowTest : public windows_test::CPackWindowTest {
 protected:
  // The order matters: the balance is loaded before the shop, and the save root points to the
  // scratch folder before a player is asked for, so that saves stay out of the real folder. A
  // failed ASSERT in the base SetUp only leaves that function, hence the explicit check before
  // going on.
  void SetUp() override {
    windows_test::CPackWindowTest::SetUp();
    if (HasFatalFailure()) return;
    m_saves.reset(new moru_test::CScratchDir("shop_saves"));
    CPlayerManager::DestroyInstance();
    CBalanceManager::DestroyInstance();
    ASSERT_TRUE(CBalanceManager::GetInstance()->Load()) << Log();
    zelfile::CGlobalFileSystemGetInstance()->SetRootSavePath(moru_test::Wide(m_saves->Path() + "/").c_str());
    m_player = &CPlayerManager::GetInstance()->GetCurrentPlayer();
    m_player->tutorialDone = 1;
    gSounds.clear();
    Interface::SetWindowSoundListener(&RecordSound);
    ASSERT_EQ(Interface::CMsgWindow::GetInstance()->Load(L"Data/Interface/MessageWindow.xml", 0), 0) << Log();
    ASSERT_EQ(Interface::CMapPanel::GetInstance()->Load(L"Data/Interface/MapPanel.xml", 0), 0) << Log();
    ASSERT_EQ(Interface::CCentralMapPanel::GetInstance()->Load(L"Data/Interface/PlayerMapPanel.xml", 0), 0) << Log();
    ASSERT_EQ(Interface::CGamePanel::GetInstance()->Load(L"Data/Interface/GamePanel.xml", 9), 0) << Log();
    m_shop = CShopWindow::GetInstance();
    ASSERT_EQ(m_shop->Load(L"Data/Interface/ShopWindow.xml", 0), 0) << Log();
  }
  // Runs even when SetUp stopped early. The sound listener goes first, then the windows in the
  // reverse of their loading order, then the managers, and the base last because it destroys the
  // file system. The scratch folder is a member, so it outlasts all of this.
  void TearDown() override {
    Interface::SetWindowSoundListener(nullptr);
    CShopWindow::DestroyInstance();
    Interface::CGamePanel::DestroyInstance();
    Interface::CCentralMapPanel::DestroyInstance();
    Interface::CMapPanel::DestroyInstance();
    Interface::CMsgWindow::DestroyInstance();
    CPlayerManager::DestroyInstance();
    CBalanceManager::DestroyInstance();
    windows_test::CPackWindowTest::TearDown();
  }
  // A missing child, a child that is not a label and a label with a null text all give "(none)",
  // so a wrong name shows up as a failed comparison and not as a null access.
  std::wstring Text(Interface::CWSBase* window, const wchar_t* name) const {
    auto* label = dynamic_cast<zelgame::CGUILabel*>(window->GetChild(name));
    return label && label->GetText() ? label->GetText() : L"(none)";
  }
  // The shop opened on the item for a player with the stars, pushed and fully open.
  void Open(int32_t item, int32_t stars) {
    // Written before the shop opens, so that the texts it shows start from this amount. The []
    // also creates the entry if the record lacks it.
    m_player->items[ITEM_STARS] = stars;
    m_shop->OpenForItem(item);
    CWindowStack::GetInstance()->PushTop(m_shop);
    Frames(20);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) CWindowStack::GetInstance()->Update(32, kFrame, nullptr);
  }
  // Both conditions are needed: the key tells which notice was set, and being in the stack tells
  // that it is up.
  bool MessageShown(const wchar_t* key) const {
    Interface::CMsgWindow* box = Interface::CMsgWindow::Instance();
    return CWindowStack::GetInstance()->Contains(box) && box->GetTextKey() == key;
  }

  std::unique_ptr<moru_test::CScratchDir> m_saves;
  CPlayer* m_player = nullptr;
  CShopWindow* m_shop = nullptr;
};

// At 5 stars each, three lives cost 15, more than the 12 stars, and are refused. Two cost 10,
// which leaves 2. The price is asserted first because the totals below are worked out from it.
TEST_F(ShopWindowTest, LivesAtFiveForTwelveStarsFailAtThreeAndBuyAtTwo) {
  ASSERT_EQ(CBalanceManager::GetInstance()->GetItemPrice(ITEM_LIVES), 5);
  const int32_t lives = m_player->items[ITEM_LIVES];
  Open(ITEM_LIVES, 12);
  EXPECT_EQ(m_shop->GetCount(), 1);
  EXPECT_EQ(Text(m_shop, L"LblItemsCount"), L"1");
  EXPECT_EQ(Text(m_shop, L"LblBuyText"), L"Buy for: 5 \u2195");
  EXPECT_EQ(Text(m_shop, L"LblHaveText"), L"You have: 12 \u2195");
  EXPECT_FLOAT_EQ(m_shop->GetChild(L"LblHaveText")->GetPosition3D().x, 7.0f);
  EXPECT_FLOAT_EQ(m_shop->GetChild(L"LblBuyText")->GetPosition3D().x, 75.0f);
  EXPECT_EQ(m_shop->GetChild(L"BkgIco_2")->GetVisible(), 1);
  EXPECT_EQ(m_shop->GetChild(L"BkgIco_104")->GetVisible(), 0);
  EXPECT_EQ(Text(m_shop, L"LblDescription"), L"A life to play a level");
  // The count is at its floor of 1, so minus is disabled until a plus raises it.
  EXPECT_EQ(m_shop->GetChild(L"BtnMinus")->GetEnable(), 0);

  Command(L"SW_Plus");
  EXPECT_EQ(m_shop->GetChild(L"BtnMinus")->GetEnable(), 1);
  Command(L"SW_Plus");
  EXPECT_EQ(Text(m_shop, L"LblItemsCount"), L"3");
  EXPECT_EQ(Text(m_shop, L"LblBuyText"), L"Buy for: 15 \u2195");
  Command(L"SW_Buy");
  EXPECT_EQ(gSounds.back(), L"+Bonus_ispolzovat_nelzya");
  EXPECT_TRUE(MessageShown(L"t_not_enough_money"));
  EXPECT_EQ(Interface::CMsgWindow::Instance()->GetTitleKey(), L"t_stroke_null_title");
  EXPECT_EQ(Interface::CMsgWindow::Instance()->GetButtonMode(), 0);
  // The last window of the list is the topmost one, so the notice has to be at the back, after the
  // shop that was pushed earlier.
  const auto& stack = CWindowStack::GetInstance()->GetWindows();
  ASSERT_FALSE(stack.empty());
  EXPECT_EQ(stack.back(), Interface::CMsgWindow::Instance()) << "the notice lies over the shop";
  EXPECT_EQ(m_player->items[ITEM_STARS], 12);
  EXPECT_EQ(m_shop->GetState(), Interface::CAnimatedWindow::kOpen);
  // Dismisses the notice and gives it time to leave before the shop is used again. The shop stayed
  // open with its count of 3, so a single minus brings it to 2.
  Interface::CMsgWindow::Instance()->OnCentral();
  Frames(30);

  Command(L"SW_Minus");
  EXPECT_EQ(Text(m_shop, L"LblBuyText"), L"Buy for: 10 \u2195");
  Command(L"SW_Buy");
  EXPECT_EQ(gSounds.back(), L"+Pokupka");
  EXPECT_EQ(m_player->items[ITEM_STARS], 2);
  EXPECT_EQ(m_player->items[ITEM_LIVES], lives + 2);
  EXPECT_TRUE(m_player->itemFlags[ITEM_LIVES]);
  EXPECT_TRUE(moru_test::FileExists(moru_test::DiskPath(CPlayerManager::GetInstance()->GetPlayersFolder() +
                                                      m_player->name + L".dat")))
      << "saved";
  EXPECT_EQ(Text(Interface::CMapPanel::Instance(), L"LblLivesNumber"), std::to_wstring(lives + 2));
  EXPECT_TRUE(m_shop->IsPurchased());
  // The purchase itself starts the closing, before a frame has run. The frames after it let the
  // closing end with the shop hidden.
  EXPECT_EQ(m_shop->GetState(), Interface::CAnimatedWindow::kClosing);
  Frames(30);
  EXPECT_FALSE(m_shop->GetVisible());
  EXPECT_TRUE(m_shop->IsPurchased()) << "until the next show";
  // Opening again is what clears the purchased flag; closing alone keeps it.
  Open(ITEM_LIVES, 2);
  EXPECT_FALSE(m_shop->IsPurchased());
}

TEST_F(ShopWindowTest, CountsTotalsAndWhatTheStarsBuy) {
  struct SCase {
    const char* name;
    int32_t item, stars, plus, minus;
    bool bought;
    int32_t count;  // at the end
    int32_t starsAfter;
  } const cases[] = {
      {"a total equal to the stars buys", 104, 24, 1, 0, true, 2, 0},
      {"one star short", 104, 23, 1, 0, false, 2, 23},
      {"minus stops at 1", 101, 6, 0, 3, true, 1, 0},
      {"a bonus at 9", 103, 100, 2, 1, true, 2, 82},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Read anew for each case, because the player is shared: the two of item 104 bought in the
    // first case are still there in the second.
    const int32_t before = m_player->items[c.item];
    Open(c.item, c.stars);
    for (int i = 0; i < c.plus; ++i) Command(L"SW_Plus");
    for (int i = 0; i < c.minus; ++i) Command(L"SW_Minus");
    EXPECT_EQ(m_shop->GetCount(), c.count);
    if (c.count == 1) { EXPECT_EQ(m_shop->GetChild(L"BtnMinus")->GetEnable(), 0); }
    Command(L"SW_Buy");
    EXPECT_EQ(m_shop->IsPurchased(), c.bought);
    EXPECT_EQ(m_player->items[ITEM_STARS], c.starsAfter);
    EXPECT_EQ(m_player->items[c.item], before + (c.bought ? c.count : 0));
    // The in-level panel's counter of the bonus shows the new count.
    const wchar_t* const counters[] = {L"LblBonusCounter5", L"LblBonusCounter4", L"LblBonusCounter2",
                                       L"LblBonusCounter1", L"LblBonusCounter3"};
    // The table is indexed by item - 101, so it holds for items 101 to 105 only, and the labels
    // are not in item order: 103 is at index 2, which is LblBonusCounter2. After a refusal the
    // counter must still show the old number.
    EXPECT_EQ(Text(Interface::CGamePanel::Instance(), counters[c.item - 101]), std::to_wstring(m_player->items[c.item]));
    // A refusal leaves its notice up and the shop open, so both are closed before the next case
    // opens the shop again.
    if (!c.bought) Interface::CMsgWindow::Instance()->OnCentral();
    m_shop->OnCancel();
    Frames(40);
  }
}

// In a phrase the '8' marks the place of the number and the '$' that of the arrow. With two of
// item 105 at 5 stars each, "Preis8" becomes "Preis10" and "Sterne 8 $" gets the 17 stars, so
// count and stars outlive the reload.
TEST_F(ShopWindowTest, ALanguageChangeKeepsTheNumbers) {
  Open(105, 17);
  Command(L"SW_Plus");
  EXPECT_EQ(Text(m_shop, L"LblHaveText"), L"You have: 17 \u2195");
  const std::string other = m_saves->Path() + "/texts.xml";
  moru_test::WriteFile(other,
                       "<texts><group Name=\"default\"><group Name=\"k_shop_window\">"
                       "<phrase Name=\"t_sw_have\" text=\"Sterne 8 $\"/><phrase Name=\"t_sw_buyFor\" text=\"Preis8\"/>"
                       "<phrase Name=\"t_sw_description_105\" text=\"Joker\"/></group></group></texts>");
  ASSERT_EQ(zelgame::CGlobalTextManagerGetInstance()->Load(moru_test::Wide(other).c_str()), 1);
  m_shop->ReLoadTexts();
  EXPECT_EQ(Text(m_shop, L"LblHaveText"), L"Sterne 17 \u2195");
  EXPECT_EQ(Text(m_shop, L"LblBuyText"), L"Preis10") << "no '$': no arrow";
  EXPECT_EQ(Text(m_shop, L"LblDescription"), L"Joker");
  // A text without the '8' leaves the label as it was.
  moru_test::WriteFile(other,
                       "<texts><group Name=\"default\"><group Name=\"k_shop_window\">"
                       "<phrase Name=\"t_sw_have\" text=\"none\"/></group></group></texts>");
  ASSERT_EQ(zelgame::CGlobalTextManagerGetInstance()->Load(moru_test::Wide(other).c_str()), 1);
  m_shop->ReLoadTexts();
  EXPECT_EQ(Text(m_shop, L"LblHaveText"), L"Sterne 17 \u2195");
}

// The wrapping case: one plus three more makes 4, and 4 times 2^30 is 2^32, which is 0 in 32 bits.
// A wrapped total would be covered by the 1000 stars, so the purchase must be refused on the true
// total.
TEST_F(ShopWindowTest, WhatCannotBeSoldLeavesTheStars) {
  struct SCase {
    const char* name;
    int32_t item;
    int32_t price;  // set in the balance before the shop loads; 0: the pack's
    int plus;
    bool dropItem, dropStars;
    // Text that the buy command must add to the log; null where the log is not checked.
    const char* logged;
  } const cases[] = {
      {"no price (-1)", 201, 0, 0, false, false, "no price"},
      {"a price below -1", 104, -7, 0, false, false, "no price"},
      {"a total that wraps 32 bits", 104, 1 << 30, 3, false, false, nullptr},
      {"a record without the item", 103, 0, 0, true, false, "nothing is sold"},
      {"a record without stars", 103, 0, 0, false, true, "nothing is sold"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The shop is made anew for each case, so that it loads against the changed price and carries
    // no count or flag over from the case before.
    CShopWindow::DestroyInstance();
    CBalanceManager::DestroyInstance();
    ASSERT_TRUE(CBalanceManager::GetInstance()->Load());
    if (c.price) CBalanceManager::GetInstance()->prices[c.item] = c.price;
    m_shop = CShopWindow::GetInstance();
    ASSERT_EQ(m_shop->Load(L"Data/Interface/ShopWindow.xml", 0), 0);
    m_player->items[ITEM_STARS] = 1000;
    // A full copy taken before an entry is erased: it gives the expected item count and restores
    // the shared player at the end of the round.
    const CPlayer before = *m_player;
    if (c.dropItem) m_player->items.erase(c.item);
    Open(c.item, 1000);
    // Erased only after Open, which writes the stars and would put the entry back. The item can be
    // dropped earlier, since Open does not write it.
    if (c.dropStars) m_player->items.erase(ITEM_STARS);
    for (int i = 0; i < c.plus; ++i) Command(L"SW_Plus");
    // Only what is logged from here on is searched, so a message from loading or opening the shop
    // cannot satisfy the check.
    const size_t logBefore = Log().size();
    Command(L"SW_Buy");
    EXPECT_FALSE(m_shop->IsPurchased());
    // Skipped for an erased entry, because reading it with [] would create it with 0 and the
    // comparison would fail.
    if (!c.dropStars) { EXPECT_EQ(m_player->items[ITEM_STARS], 1000); }
    if (!c.dropItem) { EXPECT_EQ(m_player->items[c.item], before.items.at(c.item)); }
    EXPECT_FALSE(m_player->itemFlags[c.item]);
    if (c.logged) { EXPECT_NE(Log().substr(logBefore).find(c.logged), std::string::npos) << Log().substr(logBefore); }
    *m_player = before;
    // Takes the shop and a notice still up out of the stack before the next round destroys the
    // shop.
    CWindowStack::GetInstance()->Clear();
  }
}

}  // namespace
