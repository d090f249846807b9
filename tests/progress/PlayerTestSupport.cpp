/*
 * Builds save files and journals byte by byte, independently of the game's own writer, and gives
 * the tests a scratch save folder with a fresh player manager. Build lays out the fields in file
 * order and fills in the size last; the other file builders go through it. The marker is the link
 * between writing and checking: it is stored at a place that depends on the level count, and
 * MarkerOf finds it again there. A change to the layout in Build therefore has to be made in
 * MarkerOffset as well.
 */
#include "PlayerTestSupport.h"

#include <ctime>
#include <cstring>
#include <filesystem>

#include "core/FileSystemWinPC.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/TextManager.h"
#include "progress/PlayerManager.h"
#include "platform/os/FileReplaceOs.h"

namespace play_test {
namespace {

struct SBytes {
  std::string data;
  // Writes the low 32 bits, lowest byte first. It takes 64 bits so that times can be passed
  // directly; -1 becomes four 0xFF bytes.
  void I32(int64_t v) {
    const uint32_t bits = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
  }
  void F32(float v) {
    uint32_t bits;
    // Copies the bits unchanged, so NaN and infinity reach the file as given.
    std::memcpy(&bits, &v, 4);
    I32(bits);
  }
  void U8(uint8_t v) { data.push_back(static_cast<char>(v)); }
};

// The text manager holds the default player's name, as the starter texts give it.
void LoadPlayerTexts() {
  zelgame::CTextManager* texts = zelgame::CGlobalTextManagerGetInstance();
  texts->Release();
  zelxml::TiXmlDocument document;
  document.Parse("<group><phrase Name=\"default_player_name\" text=\"Player\"/></group>");
  texts->Load(document.RootElement());
}

// The level count is passed separately so that a test can write one that is out of range.
std::string Build(const SFileFields& layout, int32_t levelField) {
  SBytes b;
  b.I32(layout.version);
  // Holds the place of the file size, which is known only at the end.
  b.I32(0);
  b.I32(layout.islandId);
  b.I32(0);  // last scene
  b.I32(layout.maxIslandId);
  b.I32(layout.levelIndex);
  // A save time of 0 stands for now, so that no lives refill for time spent away.
  b.I32(layout.saveTime ? layout.saveTime : static_cast<int64_t>(std::time(nullptr)));
  b.F32(layout.lifeTimeLeft);
  b.I32(levelField);
  // Negative counts write no records. Up to 61 are written, one more than a load accepts, so that
  // a file with 61 is otherwise complete.
  const int32_t records = levelField < 0 ? 0 : levelField > 61 ? 61 : levelField;
  for (int32_t i = 0; i < records; ++i) {
    b.I32(0);  // stars, first copy
    b.I32(i);  // wins
    b.I32(0);
    b.I32(0);
    b.I32(i % 4);  // stars
    b.I32(100 * i);
    b.U8(0);
    b.I32(0);
    b.F32(layout.averageSeconds);
  }
  const auto items = layout.Items();
  b.I32(static_cast<int32_t>(items.size()));
  for (const auto& item : items) {
    b.I32(item.first);
    b.I32(item.second);
  }
  b.U8(0);     // cursor
  b.U8(1);     // full screen
  b.I32(0);    // width
  b.I32(0);    // height
  b.F32(layout.soundVolume);
  b.F32(layout.ambienceVolume);
  b.F32(layout.musicVolume);
  b.I32(layout.marker);
  b.U8(layout.selected);
  b.I32(0);
  b.I32(0);
  b.U8(0);  // intro
  b.U8(layout.tutorialDone);
  b.I32(0);
  // Later versions add fields, each at its own place: a version 6 file has none of these, a
  // version 10 file all of them.
  if (layout.version > 6) b.I32(layout.createdTime);
  if (layout.version > 7) {
    for (const auto& item : items) {
      b.I32(item.first);
      b.U8(0);
    }
  }
  b.I32(4);
  for (int32_t kind = 1; kind <= 4; ++kind) {
    b.I32(kind);
    b.U8(0);
  }
  if (layout.version > 8) b.F32(layout.playTime);
  if (layout.version > 9) b.U8(0);
  // A negative storedSize means the real length; other values are written as they are, to make a
  // file whose size does not match.
  const uint32_t size = layout.storedSize < 0 ? static_cast<uint32_t>(b.data.size())
                                            : static_cast<uint32_t>(layout.storedSize);
  for (int i = 0; i < 4; ++i) b.data[4 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  return b.data;
}

}  // namespace

std::vector<std::pair<int32_t, int32_t>> SFileFields::Items() const {
  // The eleven pairs take the 88 bytes that MarkerOffset counts, so adding one moves the marker.
  return {{1, 0},   {2, lives}, {3, 0},   {101, 2}, {102, 2}, {103, 2},
          {104, 2}, {105, 2},   {201, 2}, {202, 2}, {203, 2}};
}

std::string FileBytes(const SFileFields& layout, size_t cutTo) {
  std::string bytes = Build(layout, layout.levelCount);
  // Cut after the size was stored, so a shortened file still claims its full length.
  if (cutTo < bytes.size()) bytes.resize(cutTo);
  return bytes;
}

std::string FileBytesWithLevelField(const SFileFields& layout, int32_t levelField) {
  return Build(layout, levelField);
}

std::string JournalBytes(const std::u16string& text) {
  SBytes b;
  b.I32(static_cast<int32_t>(text.size()));
  for (char16_t unit : text) {
    b.U8(static_cast<uint8_t>(unit & 0xFF));
    b.U8(static_cast<uint8_t>(unit >> 8));
  }
  return b.data;
}

// A 36-byte header, 33 bytes per level, the item count and items, two flag bytes and five 4-byte
// values. One level gives 183.
size_t MarkerOffset(int levelCount) { return 36 + 33 * levelCount + 4 + 88 + 1 + 1 + 4 * 5; }

void PlayerFixture::SetUp() {
  m_root = std::make_unique<moru_test::CScratchDir>("players_" + moru_test::CurrentTestName());
  m_saveRoot = m_root->Path();
  zelfile::CGlobalFileSystemGetInstance()->SetRootSavePath(moru_test::Wide(m_saveRoot).c_str());
  LoadPlayerTexts();
  Restart();
}

void PlayerFixture::TearDown() {
  // The hook is global, so it must be cleared here, even after a failed test, or it would refuse
  // files in the next one.
  zelos::SetFileStepHook(nullptr);
  CPlayerManager::DestroyInstance();
  zelgame::GlobalTextManagerDestroy();
  m_players = nullptr;
}

void PlayerFixture::Restart() {
  CPlayerManager::DestroyInstance();
  m_players = CPlayerManager::GetInstance();
}

std::string PlayerFixture::SavePath(const std::string& name) const {
  return m_saveRoot + "/save/" + name;
}

std::set<std::string> PlayerFixture::SaveFiles() const {
  std::set<std::string> names;
  std::error_code ec;
  // With the error code, a folder that does not exist gives an empty set instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(m_saveRoot + "/save", ec)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

void PlayerFixture::WriteProfile(const std::string& name, int mainMarker, int saveMarker,
                                 int readBackMarker) {
  moru_test::MakeDirs(m_saveRoot + "/save");
  const std::pair<int, const char*> files[] = {
      {mainMarker, ".dat"}, {saveMarker, ".dat.olds"}, {readBackMarker, ".dat.oldr"}};
  for (const auto& file : files) {
    if (file.first < 0) continue;
    SFileFields layout;
    layout.marker = file.first;
    moru_test::WriteFile(SavePath(name + file.second), FileBytes(layout));
  }
}

// Returns -1 for a file that is absent, too short to reach its marker, or has a level count
// outside 0 to 60. The version and stored size are not checked, so a file that the load refuses
// can still show its marker.
int PlayerFixture::MarkerOf(const std::string& name) const {
  if (!moru_test::FileExists(SavePath(name))) return -1;
  const std::string bytes = moru_test::ReadFile(SavePath(name));
  if (bytes.size() < 36) return -1;
  int32_t levels = 0;
  std::memcpy(&levels, bytes.data() + 32, 4);
  const size_t at = MarkerOffset(levels);
  if (levels < 0 || levels > 60 || bytes.size() < at + 4) return -1;
  int32_t marker = 0;
  std::memcpy(&marker, bytes.data() + at, 4);
  return marker;
}

}  // namespace play_test
