// The player profiles and the new player's window loaded from the starter pack (recording render
// system), with the players' saves in a scratch folder: the slots, creating, choosing and deleting
// players with their files, the notices of an empty list, a full list and a name in use, the
// name field's limits, and the mends: a refused name is never listed, a deleted current player
// is replaced in the game by the one that became current, a replaced delete question deletes
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/FileSystemWinPC.h"
#include "gui/GUIButton.h"
#include "gui/GUILabel.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scenes/MovableScene.h"
#include "scenes/SceneManager.h"
#include "support/TestSupport.h"
#include "widgets/GUIEditBox.h"
#include "windows/CentralMapPanel.h"
#include "windows/MsgWindow.h"
#include "windows/NewPlayerWindow.h"
#include "game-windows/PackWindowFixture.h"
#include "windows/UserMenuWindow.h"

namespace {

using Interface::CNewPlayerWindow;
using Interface::CUserMenuWindow;
const float kFrame = 1.0f / 60.0f;
const int32_t kParked = 4999;

class ProfilesTest : public windows_test::CPackWindowTest {
 protected:
  void SetUp() override {
    windows_test::CPackWindowTest::SetUp();
    if (HasFatalFailure()) return;
    m_saves.reset(new moru_test::CScratchDir("profiles_saves"));
    CPlayerManager::DestroyInstance();
    CSceneManager::DestroyInstance();
    zelfile::CGlobalFileSystemGetInstance()->SetRootSavePath(moru_test::Wide(m_saves->Path() + "/").c_str());
    m_players = CPlayerManager::GetInstance();
    ASSERT_EQ(Interface::CMsgWindow::GetInstance()->Load(L"Data/Interface/MessageWindow.xml", 0), 0) << Log();
    ASSERT_EQ(Interface::CCentralMapPanel::GetInstance()->Load(L"Data/Interface/PlayerMapPanel.xml", 0), 0) << Log();
    m_menu = CUserMenuWindow::GetInstance();
    ASSERT_EQ(m_menu->Load(L"Data/Interface/UserMenuWindow.xml", 0), 0) << Log();
    m_new = CNewPlayerWindow::GetInstance();
    ASSERT_EQ(m_new->Load(L"Data/Interface/UserNameMenu.xml", 0), 0) << Log();
    // The scenes a player enters the game on, and a parked id, so that entering shows as a switch.
    for (int32_t id : {0, 1001}) CSceneManager::GetInstance()->SetScene(id, new CMovableScene());
    CSceneManager::GetInstance()->StartScene(kParked);
  }
  void TearDown() override {
    CNewPlayerWindow::DestroyInstance();
    CUserMenuWindow::DestroyInstance();
    Interface::CCentralMapPanel::DestroyInstance();
    Interface::CMsgWindow::DestroyInstance();
    CSceneManager::DestroyInstance();
    CPlayerManager::DestroyInstance();
    windows_test::CPackWindowTest::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) CWindowStack::GetInstance()->Update(32, kFrame, nullptr);
  }
  // Players made by the manager and listed as at start, "Bo" current.
  void Start(const std::vector<std::wstring>& names) {
    for (const std::wstring& name : names) m_players->CreatePlayer(name);
    m_players->SelectPlayer(names.front());
    m_players->FillUserMenu();
    CSceneManager::GetInstance()->StartScene(kParked);
  }
  void OpenMenu() {
    CWindowStack::GetInstance()->PushTop(m_menu);
    Frames(20);
  }
  // The new player's window with the name typed, then OK.
  void Create(const std::wstring& name) {
    Command(L"UMW_Create");
    Frames(20);
    ASSERT_TRUE(CWindowStack::GetInstance()->Contains(m_new));
    m_new->GetNameField()->SetText(name.c_str());
    Command(L"UserNMOk");
    Frames(20);
  }
  std::wstring Notice() {
    Interface::CMsgWindow* box = Interface::CMsgWindow::Instance();
    if (!CWindowStack::GetInstance()->Contains(box)) return L"";
    const std::wstring key = box->GetTextKey();
    box->OnCentral();
    Frames(20);
    return key;
  }
  std::wstring SlotText(int i) const {
    wchar_t name[16];
    std::swprintf(name, 16, L"LblName%d", i + 1);
    auto* label = dynamic_cast<zelgame::CGUILabel*>(m_menu->GetChild(name));
    return label && label->GetVisible() && label->GetText() ? label->GetText() : L"(hidden)";
  }
  bool Files(const std::wstring& name) const {
    const std::string base = moru_test::DiskPath(m_players->GetPlayersFolder() + name + L".dat");
    return moru_test::FileExists(base) || moru_test::FileExists(base + ".olds") || moru_test::FileExists(base + ".oldr");
  }
  bool Entered() const { return CSceneManager::GetInstance()->GetNextId() != kParked; }

  std::unique_ptr<moru_test::CScratchDir> m_saves;
  CPlayerManager* m_players = nullptr;
  CUserMenuWindow* m_menu = nullptr;
  CNewPlayerWindow* m_new = nullptr;
};

TEST_F(ProfilesTest, SlotsNameFieldCreateChooseAndTheNotices) {
  Start({L"Bo", L"Cy"});
  OpenMenu();
  for (int i = 1; i < 5; ++i) {
    wchar_t a[16], b[16];
    std::swprintf(a, 16, L"LblName%d", i);
    std::swprintf(b, 16, L"LblName%d", i + 1);
    EXPECT_FLOAT_EQ(m_menu->GetChild(a)->GetPosition3D().z - m_menu->GetChild(b)->GetPosition3D().z, 46.0f);
  }
  EXPECT_EQ(m_menu->GetSelected(), 0) << "the current player's slot";
  EXPECT_FLOAT_EQ(m_menu->GetChild(L"BkgNameBack")->GetPosition3D().z, m_menu->GetChild(L"LblName1")->GetPosition3D().z);
  EXPECT_EQ(SlotText(2), L"(hidden)");

  // The name field: OK disabled while empty, at most 9 characters.
  Command(L"UMW_Create");
  Frames(20);
  zelgame::CGUIEditBox* field = m_new->GetNameField();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->GetTextLength(), 0);
  EXPECT_EQ(m_new->GetOkButton()->GetEnable(), 0);
  for (wchar_t ch : std::wstring(L"Annabellee")) field->AddChar(ch);
  EXPECT_EQ(std::wstring(field->GetText()), L"Annabelle");
  Frames(1);
  EXPECT_EQ(m_new->GetOkButton()->GetEnable(), 1);
  field->SetText(L"Cy");
  Command(L"UserNMOk");
  EXPECT_EQ(Notice(), L"t_exist_user_text");
  EXPECT_TRUE(CWindowStack::GetInstance()->Contains(m_new)) << "the window stays open";
  field->SetText(L"Ann");
  Command(L"UserNMOk");
  Frames(20);
  EXPECT_FALSE(CWindowStack::GetInstance()->Contains(m_new));
  EXPECT_EQ(SlotText(2), L"Ann");
  EXPECT_EQ(m_menu->GetSelected(), 2);
  EXPECT_TRUE(Files(L"Ann"));
  EXPECT_EQ(m_players->GetCurrentPlayerName(), L"Bo") << "not current until OK";

  Command(L"UMW_Ok");
  EXPECT_EQ(m_players->GetCurrentPlayerName(), L"Ann");
  EXPECT_TRUE(Entered());
  auto* name = dynamic_cast<zelgame::CGUILabel*>(Interface::CCentralMapPanel::Instance()->GetChild(L"LblUserName"));
  EXPECT_EQ(std::wstring(name->GetText()), L"Ann");
  Frames(20);

  // OK on the current player reloads nothing.
  CSceneManager::GetInstance()->StartScene(kParked);
  OpenMenu();
  EXPECT_EQ(m_menu->GetSelected(), 2);
  Command(L"UMW_Ok");
  EXPECT_FALSE(Entered());
  Frames(20);

  // Five players fill the list; a sixth is refused. An empty slot may be selected: OK then
  // changes nothing.
  OpenMenu();
  Create(L"Di");
  Create(L"Ed");
  EXPECT_EQ(m_menu->GetUserNames().size(), 5u);
  Command(L"UMW_Create");
  EXPECT_EQ(Notice(), L"t_many_users_text");
  EXPECT_FALSE(CWindowStack::GetInstance()->Contains(m_new));
}

TEST_F(ProfilesTest, DeletingPlayersTheirFilesAndTheEmptyList) {
  Start({L"Bo", L"Ann"});
  // A second save makes the backups.
  m_players->SelectPlayer(L"Ann");
  m_players->GetCurrentPlayer().tutorialDone = 1;
  m_players->SaveCurrentPlayer();
  m_players->SaveCurrentPlayer();
  m_players->SelectPlayer(L"Bo");
  OpenMenu();
  Command(L"UMW_Label2");
  Command(L"UMW_Delete");
  Interface::CMsgWindow* box = Interface::CMsgWindow::Instance();
  EXPECT_EQ(box->GetTextKey(), L"t_delete_user_text");
  EXPECT_EQ(box->GetButtonMode(), 1);
  box->OnLeft();
  Frames(20);
  EXPECT_FALSE(Files(L"Ann"));
  EXPECT_FALSE(m_players->PlayerExists(L"Ann"));
  EXPECT_EQ(m_menu->GetUserNames(), std::vector<std::wstring>{L"Bo"});
  EXPECT_EQ(m_menu->GetSelected(), 0);
  EXPECT_TRUE(m_menu->IsDeleted());
  // OK on the same player after a deletion enters the game again.
  Command(L"UMW_Ok");
  EXPECT_TRUE(Entered());
  EXPECT_FALSE(m_menu->IsDeleted());
  Frames(20);

  // The last player deleted: no highlight, no selection, and the three buttons say so.
  CSceneManager::GetInstance()->StartScene(kParked);
  OpenMenu();
  Command(L"UMW_Delete");
  box->OnLeft();
  Frames(20);
  EXPECT_TRUE(m_menu->GetUserNames().empty());
  EXPECT_EQ(m_menu->GetSelected(), -1);
  EXPECT_EQ(m_menu->GetChild(L"BkgNameBack")->GetVisible(), 0);
  EXPECT_EQ(SlotText(0), L"(hidden)");
  for (const wchar_t* command : {L"UMW_Ok", L"UMW_Cancel", L"UMW_Delete"}) {
    Command(command);
    EXPECT_EQ(Notice(), L"t_miss_users_text") << moru_test::Narrow(command);
    EXPECT_TRUE(CWindowStack::GetInstance()->Contains(m_menu));
  }
  EXPECT_EQ(m_players->GetPlayerCount(), 0) << "no player was made up on the way";
}

TEST_F(ProfilesTest, MendsRefusedNamesADeletedCurrentPlayerAndAReplacedQuestion) {
  Start({L"Bo", L"Cy"});
  OpenMenu();
  // Names the manager cannot store are listed nowhere and write nothing.
  for (const wchar_t* bad : {L"a/b", L"..\\x", L"../x"}) {
    Create(bad);
    EXPECT_EQ(Notice(), L"t_wrong_user_text") << moru_test::Narrow(bad);
    EXPECT_TRUE(CWindowStack::GetInstance()->Contains(m_new));
    Command(L"UserNMClose");
    Frames(20);
  }
  EXPECT_EQ(m_menu->GetUserNames().size(), 2u);
  EXPECT_EQ(m_players->GetPlayerCount(), 2);
  // Only the two players' files, all in the players' folder.
  const std::wstring players = m_players->GetPlayersFolder();
  const std::string folder = moru_test::DiskPath(players.substr(0, players.size() - 1)) + "/";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(m_saves->Path())) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().string();
    EXPECT_EQ(path.rfind(folder, 0), 0u) << path;
    const std::string file = entry.path().filename().string();
    EXPECT_TRUE(file.rfind("Bo.", 0) == 0 || file.rfind("Cy.", 0) == 0 || file.find("journal") != std::string::npos ||
                file.find('.') == std::string::npos || file[0] == '.')
        << path;
  }

  // A delete question replaced by another notice deletes nothing on a later yes.
  Command(L"UMW_Label2");
  Command(L"UMW_Delete");
  Command(L"UMW_Create");
  Frames(20);
  m_new->GetNameField()->SetText(L"Bo");
  Command(L"UserNMOk");
  Interface::CMsgWindow* box = Interface::CMsgWindow::Instance();
  EXPECT_EQ(box->GetTextKey(), L"t_exist_user_text");
  box->OnLeft();
  box->OnCentral();
  Frames(20);
  EXPECT_TRUE(m_players->PlayerExists(L"Cy"));
  Command(L"UserNMClose");
  Frames(20);

  // The current player deleted, then cancel: the first remaining player plays.
  Command(L"UMW_Label1");
  Command(L"UMW_Delete");
  box->OnLeft();
  Frames(20);
  EXPECT_FALSE(m_players->PlayerExists(L"Bo"));
  EXPECT_FALSE(Entered());
  Command(L"UMW_Cancel");
  EXPECT_TRUE(Entered());
  EXPECT_EQ(m_players->GetCurrentPlayerName(), L"Cy");
  EXPECT_TRUE(m_players->GetCurrentPlayer().selected);
}

}  // namespace
