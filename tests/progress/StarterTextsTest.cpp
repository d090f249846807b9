// The starter data pack names the default player: its text file holds "default_player_name"
// in the group "default", and a new default player takes that name into its save file.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "gui/TextManager.h"
#include "progress/PlayerManager.h"

using namespace play_test;

namespace {

const char kPlayersTexts[] = "/data/Data/Languages/en/Texts/texts.xml";

class StarterTextsTest : public PlayerFixture {};

TEST_F(StarterTextsTest, DefaultPlayerIsNamedByTheStarterTexts) {
  zelgame::CTextManager* texts = zelgame::CGlobalTextManagerGetInstance();
  texts->Release();
  ASSERT_EQ(texts->Load(moru_test::Wide(moru_test::SourceDir() + kPlayersTexts).c_str()), 1);
  EXPECT_EQ(CPlayerManager::GetDefaultPlayerName(), L"Player");
  m_players->LoadPlayers();
  EXPECT_EQ(m_players->GetCurrentPlayerName(), L"Player");
  m_players->GetCurrentPlayer().tutorialDone = 1;
  m_players->SaveCurrentPlayer();
  EXPECT_EQ(SaveFiles(), (std::set<std::string>{"Player.dat", "Player.dat.olds"}));
}

}  // namespace
