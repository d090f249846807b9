// The in-level panel's bonus commands without a level's table (recording render system, the pack's
// forms): a bonus the player lacks opens the shop on it without a message, the undo is refused,
// the others only refresh the counters, and the bonus lock drops every command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/GUILabel.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "windows/GamePanel.h"
#include "windows/MsgWindow.h"
#include "game-windows/PackWindowFixture.h"
#include "windows/ShopWindow.h"
#include "windows/WindowSound.h"

namespace {

using Interface::CGamePanel;

std::vector<std::wstring> gSounds;
// The listener is a plain function, so the requests go to a global list that SetUp and each case
// must empty.
void RecordSound(const std::wstring& request) { gSounds.push_back(request); }

class GamePanelBonusTest : public windows_test::CPackWindowTest {
 protected:
  // The player manager is destroyed first so that each test starts with a new player. m_player
  // points into the new manager and holds until TearDown destroys it. The check for a fatal
  // failure is needed because an ASSERT in the base SetUp returns only from that function.
  void SetUp() override {
    windows_test::CPackWindowTest::SetUp();
    if (HasFatalFailure()) return;
    CPlayerManager::DestroyInstance();
    m_player = &CPlayerManager::GetInstance()->GetCurrentPlayer();
    m_player->tutorialDone = 1;
    gSounds.clear();
    Interface::SetWindowSoundListener(&RecordSound);
    ASSERT_EQ(Interface::CMsgWindow::GetInstance()->Load(L"Data/Interface/MessageWindow.xml", 0), 0) << Log();
    ASSERT_EQ(Interface::CShopWindow::GetInstance()->Load(L"Data/Interface/ShopWindow.xml", 0), 0) << Log();
    m_panel = CGamePanel::GetInstance();
    ASSERT_EQ(m_panel->Load(L"Data/Interface/GamePanel.xml", 9), 0) << Log();
  }
  // The sound listener goes first, so nothing is recorded while the windows are destroyed.
  void TearDown() override {
    Interface::SetWindowSoundListener(nullptr);
    CGamePanel::DestroyInstance();
    Interface::CShopWindow::DestroyInstance();
    Interface::CMsgWindow::DestroyInstance();
    CPlayerManager::DestroyInstance();
    windows_test::CPackWindowTest::TearDown();
  }
  // A missing label or a null text gives "(none)", because building a wide string from a null
  // pointer is undefined.
  std::wstring Counter(int i) const {
    auto* label = dynamic_cast<zelgame::CGUILabel*>(m_panel->GetChild((L"LblBonusCounter" + std::to_wstring(i)).c_str()));
    return label && label->GetText() ? label->GetText() : L"(none)";
  }

  CPlayer* m_player = nullptr;
  CGamePanel* m_panel = nullptr;
};

TEST_F(GamePanelBonusTest, WithoutATableBonusesSpendNothing) {
  // item indexes the player's items, counter is the number at the end of the "LblBonusCounter"
  // name, and refusal is the text key of the expected message, null when no message may open.
  struct SCase {
    const char* name;
    const wchar_t* command;
    int32_t item, count;
    int counter;
    bool shop;
    const wchar_t* refusal;
  } const cases[] = {
      {"none left: the shop", L"GP_AddCardsInDeck", 103, 0, 2, true, nullptr},
      {"more stock cards: only the counters", L"GP_AddCardsInDeck", 103, 3, 2, false, nullptr},
      {"gathering: only the counters", L"GP_GatherOpenCards", 104, 3, 1, false, nullptr},
      {"a joker: only the counters", L"GP_AddJoker", 105, 3, 3, false, nullptr},
      {"the closed cards: only the counters", L"GP_ViewHoleCards", 101, 3, 5, false, nullptr},
      {"undo: refused", L"GP_CancelStroke", 102, 3, 4, false, L"t_stroke_null_text"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The shop or the message box of the case before would otherwise still be on the stack and be
    // taken for this case's result.
    CWindowStack::GetInstance()->Clear();
    gSounds.clear();
    m_player->items[c.item] = c.count;
    Command(c.command);
    EXPECT_EQ(m_player->items[c.item], c.count) << "nothing spent";
    EXPECT_FALSE(m_panel->IsBonusPaused());
    for (const std::wstring& s : gSounds) EXPECT_NE(s, L"+Bonus");
    EXPECT_EQ(CWindowStack::GetInstance()->Contains(Interface::CShopWindow::Instance()), c.shop);
    if (c.shop) {
      EXPECT_EQ(Interface::CShopWindow::Instance()->GetItem(), c.item);
      EXPECT_EQ(gSounds, std::vector<std::wstring>{L"+Bonus_ispolzovat_nelzya"});
      // The player owns 0 here, so a refreshed counter would read "0". Another text shows that the
      // command ended before the refresh.
      EXPECT_NE(Counter(c.counter), L"0") << "no refresh";
    } else {
      // The item count was set directly, without telling the panel, so the label can match it only
      // if the command refreshed the counters.
      EXPECT_EQ(Counter(c.counter), std::to_wstring(c.count)) << "refreshed";
    }
    Interface::CMsgWindow* box = Interface::CMsgWindow::Instance();
    EXPECT_EQ(CWindowStack::GetInstance()->Contains(box), c.refusal != nullptr);
    if (c.refusal) {
      EXPECT_EQ(box->GetTextKey(), c.refusal);
      EXPECT_EQ(box->GetTitleKey(), L"t_stroke_null_title");
    }
  }
}

TEST_F(GamePanelBonusTest, TheBonusLockDropsEveryBonusCommand) {
  m_panel->LockBonusButtons(true);
  // With none of item 103 left, the unlocked command would play a sound and open the shop, so the
  // empty lists below show that the lock acts before either.
  m_player->items[103] = 0;
  for (const wchar_t* command :
       {L"GP_GatherOpenCards", L"GP_AddCardsInDeck", L"GP_AddJoker", L"GP_CancelStroke", L"GP_ViewHoleCards"})
    Command(command);
  EXPECT_TRUE(gSounds.empty());
  EXPECT_TRUE(CWindowStack::GetInstance()->GetWindows().empty());
  m_panel->LockBonusButtons(false);
  // The same command with the same empty stock now opens the shop, which proves that the lock
  // alone held it back.
  Command(L"GP_AddCardsInDeck");
  EXPECT_TRUE(CWindowStack::GetInstance()->Contains(Interface::CShopWindow::Instance()));
}

}  // namespace
