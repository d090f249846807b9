// The starter data pack names the default player: its text file holds "default_player_name"
// in the group "default", and a new default player takes that name into its save file.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "core/XmlDocument.h"
#include "core/XmlElement.h"
#include "play/PlayerManager.h"

using namespace play_test;

namespace {

const char kPlayersTexts[] = "/data/DataUnpack/Localisation/English/Texts/players.xml";

// The phrase's text as a text file gives it: the first "group" under "texts" is the container,
// and its own phrases belong to the group "default".
std::wstring StarterText(const wchar_t* group, const wchar_t* key) {
  if (std::wstring(group) != L"default") return L"";
  zelxml::TiXmlDocument document;
  if (!document.LoadFile(moru_test::SourceDir() + kPlayersTexts)) return L"";
  const zelxml::TiXmlElement* texts = document.FirstChildElementUpper("texts");
  const zelxml::TiXmlElement* container = texts ? texts->FirstChildElementUpper("group") : nullptr;
  if (!container) container = texts;
  if (!container) return L"";
  for (const zelxml::TiXmlElement* phrase = container->FirstChildElementUpper("phrase"); phrase;
       phrase = phrase->NextSiblingElementUpper("phrase")) {
    const wchar_t* name = phrase->Attribute(L"Name");
    const wchar_t* text = phrase->Attribute(L"text");
    if (name && text && std::wstring(name) == key) return text;
  }
  return L"";
}

class StarterTextsTest : public PlayerFixture {};

TEST_F(StarterTextsTest, DefaultPlayerIsNamedByTheStarterTexts) {
  EXPECT_EQ(StarterText(L"default", L"default_player_name"), L"Player");
  CPlayerManager::SetTextLookup(StarterText);
  m_players->LoadPlayers();
  EXPECT_EQ(m_players->GetCurrentPlayerName(), L"Player");
  m_players->GetCurrentPlayer().tutorialDone = 1;
  m_players->SaveCurrentPlayer();
  EXPECT_EQ(SaveFiles(), (std::set<std::string>{"Player.dat", "Player.dat.olds"}));
}

}  // namespace
