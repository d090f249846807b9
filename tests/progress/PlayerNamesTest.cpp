// Player names are file names: any UTF-16 text round-trips through the files and the journal,
// names differing in case are two profiles, and names that would leave the players' folder or
// outgrow a file name are refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "PlayerTestSupport.h"
#include "core/FileSystemWinPC.h"
#include "progress/PlayerManager.h"
#include "progress/PlayerSaves.h"
#include "platform/os/FileReplaceOs.h"

using namespace play_test;

namespace {

class PlayerNamesTest : public PlayerFixture {
 protected:
  // Every file under the scratch folder, relative to it.
  std::set<std::string> AllFiles() const {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root->Path())) {
      if (entry.is_regular_file()) {
        files.insert(std::filesystem::relative(entry.path(), m_root->Path()).string());
      }
    }
    return files;
  }
};

const std::wstring kCyrillic = L"\x0418\x0433\x0440\x043e\x043a";
// "Kite" and a kite emoji, two UTF-16 units.
const std::wstring kEmoji = std::wstring(L"Kite") + wchar_t(0xD83E) + wchar_t(0xDE81);

TEST_F(PlayerNamesTest, AnyTextRoundTripsThroughFilesAndJournal) {
  for (const std::wstring& name : {kCyrillic, kEmoji}) {
    m_players->CreatePlayer(name);
  }
  Restart();
  m_players->LoadPlayers();
  ASSERT_EQ(m_players->GetPlayerCount(), 2);
  EXPECT_EQ(m_players->GetPlayer(0)->name, kEmoji);
  EXPECT_EQ(m_players->GetPlayer(1)->name, kCyrillic);

  // A journal naming a main file in those units sends the load to its save backup.
  for (const std::wstring& name : {kCyrillic, kEmoji}) {
    CPlayer* player = m_players->GetPlayer(name == kEmoji ? 0 : 1);
    player->finishCount = 4;
    m_players->SavePlayer(*player);  // main and save backup hold 4
    player->finishCount = 5;
    // Only the main file gets 5.
    const std::wstring folder = m_players->GetPlayersFolder();
    CPlayer copy = *player;
    FILE* stream = zelos::OpenStreamExact((folder + name + L".dat").c_str(), "r+b");
    ASSERT_TRUE(stream) << "the file is there under the name's units";
    ASSERT_TRUE(copy.Write(stream));
    std::fclose(stream);
    ASSERT_TRUE(WriteJournal(folder + kJournalName, name + L".dat"));
    Restart();
    m_players->LoadAllPlayers();
    ASSERT_EQ(m_players->GetPlayerCount(), 2);
    EXPECT_EQ(m_players->GetPlayer(name == kEmoji ? 0 : 1)->finishCount, 4);
  }
}

TEST_F(PlayerNamesTest, NamesDifferingInCaseAreTwoProfiles) {
  m_players->CreatePlayer(L"Kite");
  m_players->CreatePlayer(L"kite");
  EXPECT_TRUE(m_players->PlayerExists(L"kite"));
  EXPECT_FALSE(m_players->PlayerExists(L"KITE"));
  m_players->GetPlayer(0)->finishCount = 1;
  m_players->GetPlayer(1)->finishCount = 2;
  m_players->SavePlayer(*m_players->GetPlayer(0));
  m_players->SavePlayer(*m_players->GetPlayer(1));
  EXPECT_EQ(SaveFiles(),
            (std::set<std::string>{"Kite.dat", "Kite.dat.olds", "kite.dat", "kite.dat.olds"}));
  Restart();
  m_players->LoadPlayers();
  ASSERT_EQ(m_players->GetPlayerCount(), 2);
  EXPECT_EQ(m_players->GetPlayer(0)->name, L"Kite");
  EXPECT_EQ(m_players->GetPlayer(0)->finishCount, 1);
  EXPECT_EQ(m_players->GetPlayer(1)->name, L"kite");
  EXPECT_EQ(m_players->GetPlayer(1)->finishCount, 2);
  m_players->DeletePlayer(L"kite");
  EXPECT_EQ(SaveFiles(), (std::set<std::string>{"Kite.dat", "Kite.dat.olds", "Kite.dat.oldr"}));
}

TEST_F(PlayerNamesTest, NamesThatAreNoFileNamesAreRefused) {
  // 80 three-byte units fill a file name to 253 bytes; 81 pass 255. 190 ASCII units are the
  // most the journal holds with ".dat.oldr".
  const struct {
    std::wstring name;
    bool valid;
  } cases[] = {{L"../x", false},
               {L"a/b", false},
               {L"a\\b", false},
               {L"", false},
               {std::wstring(L"a\0b", 3), false},
               {std::wstring(300, L'a'), false},
               {std::wstring(80, wchar_t(0x4E00)), true},
               {std::wstring(81, wchar_t(0x4E00)), false},
               {std::wstring(190, L'a'), true},
               {std::wstring(191, L'a'), false},
               {L"..", true},
               {L"a.b c", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.size());
    EXPECT_EQ(CPlayerManager::IsValidPlayerName(c.name), c.valid);
  }
  for (const auto& c : cases) {
    if (c.valid) continue;
    CPlayer player;
    player.name = c.name;
    player.tutorialDone = 1;
    m_players->CreatePlayer(c.name);
    m_players->SavePlayer(player);
    m_players->DeletePlayerFiles(c.name);
  }
  EXPECT_EQ(m_players->GetPlayerCount(), 0);
  EXPECT_TRUE(AllFiles().empty());

  // A refused name never removes a file: "../x" would have reached the save root.
  moru_test::WriteFile(m_root->Path() + "/x.dat", "keep");
  moru_test::MakeDirs(m_root->Path() + "/save");
  m_players->DeletePlayerFiles(L"../x");
  EXPECT_TRUE(moru_test::FileExists(m_root->Path() + "/x.dat"));
}

TEST_F(PlayerNamesTest, SaveRootWithCapitalsOnDiskGetsTheFiles) {
  moru_test::MakeDirs(m_root->Path() + "/Orvelle Games/Lanternfall");
  zelfile::CGlobalFileSystemGetInstance()->SetRootSavePath(
      moru_test::Wide(m_root->Path() + "/Orvelle Games/Lanternfall").c_str());
  m_players->CreatePlayer(L"Kite");
  EXPECT_EQ(AllFiles(), (std::set<std::string>{"Orvelle Games/Lanternfall/save/Kite.dat",
                                               "Orvelle Games/Lanternfall/save/Kite.dat.olds"}));
  Restart();
  m_players->LoadPlayers();
  EXPECT_EQ(m_players->GetCurrentPlayerName(), L"Kite");
}

}  // namespace
