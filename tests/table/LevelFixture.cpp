/*
 * Builds the bytes of binary deck files and gives each level test its own folder to load them
 * from. DatBytes and FieldBytes both append through Put, so a number in either takes four bytes,
 * lowest first. The constructor moves the process into the scratch folder and the destructor moves
 * it back, with the model cache and the file system dropped at both ends.
 */
#include "LevelFixture.h"

#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "table/ModelCache.h"

namespace play_test {

namespace {
void Put(std::string& out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}
}  // namespace

std::string DatBytes(const std::vector<SDatDeck>& decks) {
  std::string out;
  // The header is the highest index, not the count: two decks write 1, and an empty list writes
  // -1.
  Put(out, static_cast<int32_t>(decks.size()) - 1);
  for (const SDatDeck& deck : decks) {
    Put(out, deck.deckId);
    Put(out, deck.winProbability);
    Put(out, static_cast<int32_t>(deck.cards.size()));
    for (const SDatCard& c : deck.cards) {
      Put(out, c.suit);
      Put(out, c.value);
      Put(out, c.additionalSuit);
      Put(out, c.additionalValue);
    }
  }
  return out;
}

std::string FieldBytes(const std::vector<int32_t>& fields) {
  std::string out;
  for (int32_t v : fields) Put(out, v);
  return out;
}

CLevelTest::CLevelTest() : m_dir("play_" + moru_test::CurrentTestName()), m_startFolder(zel::GetCurrentDirectoryW()) {
  zelcore::InitDebugSystem("", moru_test::Wide(m_dir.Path()).c_str(), L"log.html");
  zelfile::GlobalFileSystemDestroy();
  moru_test::MakeDirs(m_dir / "Data/GameLevels");
  zel::SetCurrentDirectoryW(moru_test::Wide(m_dir.Path()).c_str(), false);
  CModelCache::DestroyInstance();
}

// The body runs before m_dir is destroyed, so by then logging has stopped and the process has left
// the folder.
CLevelTest::~CLevelTest() {
  CModelCache::DestroyInstance();
  zelfile::GlobalFileSystemDestroy();
  zelcore::GetDebugSystem("").StopLogging();
  zel::SetCurrentDirectoryW(m_startFolder.c_str(), false);
}

void CLevelTest::WriteDat(int level, const std::string& bytes) {
  EXPECT_TRUE(moru_test::WriteFile(m_dir / ("Data/GameLevels/Level_" + std::to_string(level) + ".dat"), bytes));
}

void CLevelTest::WriteXml(int level, const std::string& text) {
  EXPECT_TRUE(moru_test::WriteFile(m_dir / ("Data/GameLevels/Level_" + std::to_string(level) + ".xml"), text));
}

std::string CLevelTest::Log() const { return moru_test::ReadFile(m_dir / "log.html"); }

}  // namespace play_test
