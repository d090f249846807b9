// The text keys the game shows (data/Languages/TextKeys.txt) against the starter pack's English
// texts and its font: every key has a phrase, every character of it a glyph in the control's
// font, and the phrase fits the control's box (on one line, or wrapped within its lines); every
// text box of the pack's forms that names a key is in the list, with the box the form gives.
#include <gtest/gtest.h>

#include <dirent.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "font/Font.h"
#include "gui/TextManager.h"
#include "render/RenderSystemFixture.h"

namespace {

// One line of the key list: the phrase's group and key, the font it is drawn in, and the box it
// must fit, as a width and a number of lines. ReadKeys builds a map of these, which one test holds
// against the phrases and the other against the forms.
struct SKey {
  std::string group, key, font;
  float width = 0;
  int lines = 0;
};

// The list's lines, keyed by "GROUP KEY"; a line it cannot read fails the test.
std::map<std::string, SKey> ReadKeys(const std::string& text) {
  std::map<std::string, SKey> keys;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // A hash starts a comment anywhere in a line, so no field can contain one.
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    SKey k;
    // Blank lines and lines with only a comment have no first word and are skipped.
    if (!(words >> k.group)) continue;
    std::string rest;
    // Exactly five fields are accepted: "G K F 120 2" passes, while a sixth word, a missing field
    // or a width of 0 fails. The check does not stop the loop, so one run reports every bad line.
    EXPECT_TRUE(words >> k.key >> k.font >> k.width >> k.lines && !(words >> rest) && k.width > 0 && k.lines > 0)
        << "line " << number << ": " << line;
    // On a repeated key the map keeps the first entry, and the false result fails the test.
    EXPECT_TRUE(keys.emplace(k.group + " " + k.key, k).second) << "line " << number << " repeats " << k.key;
  }
  return keys;
}

// A text box of a form: its key, font and width.
struct SFormText {
  // The file name serves only the failure messages; group and key together form the lookup into
  // the list.
  std::string file, group, key, font;
  float width = 0;
};

// The text boxes below `element` that name a key and have a rectangle; `group` is the key
// group the nearest enclosing description gives.
void CollectTexts(const zelxml::TiXmlElement* element, std::string group, const std::string& file,
                  std::vector<SFormText>& out) {
  // Group and font are gathered in passes of their own, so a Text element may stand before the
  // BaseProperty or Font it depends on. The group is passed by value, so a change here reaches the
  // elements below but not the caller's other children.
  for (const zelxml::TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    if (std::string(child->Value()) == "BaseProperty" && child->Attribute("Default_Key_Text"))
      group = child->Attribute("Default_Key_Text");
  }
  // Unlike the group, the font is not inherited: it starts empty at each level and comes only from
  // a Font beside the Text.
  std::string font;
  for (const zelxml::TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    if (std::string(child->Value()) == "Font" && child->Attribute("Name")) font = child->Attribute("Name");
  }
  for (const zelxml::TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    const zelxml::TiXmlElement* rect = child->FirstChildElement("Rect");
    if (std::string(child->Value()) == "Text" && child->Attribute("NameText") && rect) {
      float left = 0, right = 0;
      rect->Attribute("left", &left);
      rect->Attribute("right", &right);
      // A KeyText on the box replaces the group for this box alone.
      const char* own = child->Attribute("KeyText");
      out.push_back({file, own ? own : group, child->Attribute("NameText"), font, right - left});
    }
    CollectTexts(child, group, file, out);
  }
}

class StarterTextKeysTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    CaptureLog();
    zelfile::GlobalFileSystemDestroy();
    zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
    fs->SetRootAppPath(moru_test::Wide(MORU_DATA_OUT).c_str());
    fs->SetRootDataPath(L"Data");
  }
  void TearDown() override {
    // The text manager goes before the renderer, and the file system after both.
    zelgame::GlobalTextManagerDestroy();
    CRenderSystemTest::TearDown();
    zelfile::GlobalFileSystemDestroy();
  }
};

TEST_F(StarterTextKeysTest, EveryKeyHasAnEnglishPhraseThatFitsItsControlInItsFont) {
  // No GL device is asked for, since this test measures text and draws nothing.
  ASSERT_TRUE(InitRecording(1366, 900));
  const std::map<std::string, SKey> keys =
      ReadKeys(moru_test::ReadFile(std::string(MORU_SOURCE_DIR) + "/data/Languages/TextKeys.txt"));
  // Without a lower bound, an empty or unread list would pass, as the loop below would check
  // nothing.
  ASSERT_GE(keys.size(), 20u);
  zelgame::CTextManager* texts = zelgame::CGlobalTextManagerGetInstance();
  ASSERT_EQ(texts->Load(L"Data/Languages/en/Texts/texts.xml"), 1) << Log();
  ASSERT_EQ(m_render->AddResourceFont(L"Data/Fonts/sans16.tga", L"Data/Fonts/sans16.xml", L"en", 1.0f, 0x10001), S_OK)
      << Log();
  std::map<std::string, zelcore::CFont> fonts;
  for (const auto& entry : keys) {
    const SKey& k = entry.second;
    SCOPED_TRACE(entry.first);
    // Each font is created once, on the first key that names it. The map entry is made by the same
    // call, and a failed creation ends the test, so an unfinished font is never measured.
    if (!fonts.count(k.font)) {
      ASSERT_EQ(m_render->CreateFontW(fonts[k.font], moru_test::Wide(k.font).c_str(), 0, 256, 1), S_OK)
          << "font " << k.font << Log();
    }
    zelcore::CFont& font = fonts[k.font];
    const wchar_t* found = texts->GetText(moru_test::Wide(k.group).c_str(), moru_test::Wide(k.key).c_str());
    // A null result becomes an empty phrase, so a missing key and a blank one fail at the same
    // assertion.
    const std::wstring phrase = found ? found : L"";
    ASSERT_FALSE(phrase.empty()) << "no English phrase";
    for (wchar_t c : phrase) EXPECT_EQ(font.IsChar(c), 1) << "no glyph for U+" << std::hex << int(c);
    // Starting with one empty line keeps back() valid and makes the count one more than the
    // breaks: two breaks give three lines.
    std::vector<std::wstring> lines(1);
    if (k.lines == 1) {
      lines[0] = phrase;
    } else {
      const wchar_t* broken = font.InsertPerenos(0, 2, phrase.c_str(), k.width, 1, L"", 0, 1.0f, 1.0f);
      ASSERT_NE(broken, nullptr);
      for (const wchar_t* c = broken; *c; ++c) {
        // Carriage returns are dropped, so a CR LF pair counts as one break.
        if (*c == L'\n') lines.emplace_back();
        else if (*c != L'\r') lines.back() += *c;
      }
      EXPECT_LE(int(lines.size()), k.lines) << moru_test::Narrow(broken);
    }
    // Wrapped lines are measured too, which catches a single word wider than the box.
    for (const std::wstring& line : lines) {
      float w = 0, h = 0;
      ASSERT_EQ(font.GetTextLength(0, 2, line.c_str(), w, h), 1);
      EXPECT_LE(w, k.width) << moru_test::Narrow(line);
    }
  }
}

TEST_F(StarterTextKeysTest, EveryKeyedTextBoxOfTheFormsIsListedWithItsBox) {
  const std::map<std::string, SKey> keys =
      ReadKeys(moru_test::ReadFile(std::string(MORU_SOURCE_DIR) + "/data/Languages/TextKeys.txt"));
  std::vector<SFormText> boxes;
  const std::string folder = std::string(MORU_DATA_OUT) + "/Data/Interface";
  DIR* dir = opendir(folder.c_str());
  ASSERT_NE(dir, nullptr) << folder;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    // The size check keeps size() - 4 from wrapping below zero and asks for at least one character
    // before the extension; it also passes over the "." and ".." entries.
    if (name.size() < 5 || name.compare(name.size() - 4, 4, ".xml") != 0) continue;
    zelxml::TiXmlDocument doc;
    doc.Parse(moru_test::ReadFile(folder + "/" + name).c_str());
    if (doc.RootElement()) CollectTexts(doc.RootElement(), "", name, boxes);
  }
  // Closed before the assertions below, which can leave the test early.
  closedir(dir);
  ASSERT_FALSE(boxes.empty());
  for (const SFormText& box : boxes) {
    SCOPED_TRACE(box.file + ": " + box.group + " " + box.key);
    const auto it = keys.find(box.group + " " + box.key);
    // Must stop the test here, because the iterator is dereferenced next.
    ASSERT_NE(it, keys.end()) << "not in data/Languages/TextKeys.txt";
    EXPECT_EQ(it->second.font, box.font);
    // The list may give a narrower box than the form, but not a wider one. With the other test
    // this bounds the phrase: a width of 90 within a listed 100 also fits a form's 120.
    EXPECT_LE(it->second.width, box.width);
  }
}

}  // namespace
