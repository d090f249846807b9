// The save files: the layout against the test's own byte writer, and the load's recovery
// chain over damaged, missing and journal-named files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <set>

#include "PlayerTestSupport.h"
#include "core/DebugLog.h"
#include "progress/PlayerManager.h"
#include "progress/PlayerSaves.h"
#include "platform/os/FileReplaceOs.h"

using namespace play_test;
using moru_test::FileExists;
using moru_test::ReadFile;
using moru_test::WriteFile;

namespace {

// Tests of what lands on disk and what a load makes of it. They tell the copies of a profile apart
// by a marker number, which the writer puts in the field that loads as finishCount. A file written
// with marker 2 that ends up in the player shows up as finishCount 2.
class PlayerSavesTest : public PlayerFixture {
 protected:
  // Loads the folder with a fresh manager.
  void Load() {
    // Destroying the manager first means that whatever the checks see afterwards was read from the
    // files and not left over in memory.
    Restart();
    m_players->LoadAllPlayers();
  }
  // Null for no profile and also for two or more, so one ASSERT_TRUE on the result checks the
  // exact count. Load() replaces the manager, so fetch the pointer again after it.
  CPlayer* Only() { return m_players->GetPlayerCount() == 1 ? m_players->GetPlayer(0) : nullptr; }
};

// With no save files the load makes the default profile, whose name comes from the text the
// fixture loads. That is why the file is Player.dat.
TEST_F(PlayerSavesTest, DefaultProfileSavesTheWritersBytes) {
  m_players->LoadPlayers();
  CPlayer& player = m_players->GetCurrentPlayer();
  player.tutorialDone = 1;
  // Has to equal the creation time SFileFields starts with, because the comparison below leaves
  // out the save time and nothing else.
  player.createdTime = 12345;
  m_players->SaveCurrentPlayer();
  const std::string saved = ReadFile(SavePath("Player.dat"));
  // 257 bytes besides the level records plus 33 for one record. The 257 are 150 before the marker
  // and 107 from the marker to the end.
  ASSERT_EQ(saved.size(), 290u);
  int32_t size = 0;
  // The second field of the file, at offset 4, holds the length of the whole file.
  std::memcpy(&size, saved.data() + 4, 4);
  EXPECT_EQ(size, 290);
  // Equal to the writer's bytes but for the save time.
  SFileFields layout;
  // The saved player is the current one, so its selected byte is 1.
  layout.selected = 1;
  std::string expected = FileBytes(layout);
  std::string actual = saved;
  // Offset 24 holds the save time, taken from the clock on both sides. It is zeroed in both, as a
  // second may pass between the save and the writer's call.
  std::memset(&expected[24], 0, 4);
  std::memset(&actual[24], 0, 4);
  EXPECT_EQ(actual, expected);
  // Compared with the untouched bytes, save time included: the backup has to match the main file
  // exactly, not be a second save made a moment later.
  EXPECT_EQ(ReadFile(SavePath("Player.dat.olds")), saved);
  EXPECT_FALSE(FileExists(SavePath("Player.dat.oldr")));
}

// The save backup follows each save, while the read-back backup lags behind. After save 10 the
// first holds 10 and the second still holds the 0 from the load; save 11 brings both to 11.
TEST_F(PlayerSavesTest, ReadBackBackupOnEleventhSaveOnly) {
  WriteProfile("Kite", 0, 0, 0);
  Load();
  // The load itself refreshed the read-back backup from the main file.
  EXPECT_EQ(MarkerOf("Kite.dat.oldr"), 0);
  CPlayer* player = Only();
  ASSERT_TRUE(player);
  for (int save = 1; save <= 11; ++save) {
    player->finishCount = save;
    m_players->SavePlayer(*player);
    EXPECT_EQ(MarkerOf("Kite.dat.olds"), save);
    EXPECT_EQ(MarkerOf("Kite.dat.oldr"), save == 11 ? 11 : 0) << "save " << save;
  }
}

// One load case: the files before, and what the load must leave.
struct SLoadCase {
  // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
  // underscores, and it must be unique in the table.
  const char* name;
  // Writes the files into the players' folder (its path, with a trailing '/').
  std::function<void(const std::string&)> setup;
  // The marker of the loaded profile, -1: no profile.
  int loaded;
  // The markers of the three files afterwards (-1: missing).
  int main, save, readBack;
  // Further checks on the loaded player; null skips them.
  std::function<void(const CPlayer&)> check;
  // The files moved aside as unreadable, with their markers.
  std::vector<std::pair<std::string, int>> aside = {};
};

// The marker is set before the change runs, so a change may replace it. The stored size is worked
// out after the change and fits the result unless the change sets storedSize itself.
std::string Bytes(int marker, std::function<void(SFileFields&)> change = nullptr) {
  SFileFields layout;
  layout.marker = marker;
  if (change) change(layout);
  return FileBytes(layout);
}

// The profile "Kite": each marker writes that file, -1 leaves it out.
void Profile(const std::string& folder, int main, int save, int readBack) {
  // Leaving a file out does not remove one already there, so a case can write its own damaged
  // Kite.dat before or after this call.
  if (main >= 0) WriteFile(folder + "Kite.dat", Bytes(main));
  if (save >= 0) WriteFile(folder + "Kite.dat.olds", Bytes(save));
  if (readBack >= 0) WriteFile(folder + "Kite.dat.oldr", Bytes(readBack));
}

// The four numbers are the loaded marker, then those of the main file, save backup and read-back
// backup. Cases that write 1, 2 and 3 show which copy was taken: 2, 2, 2, 2 means the save backup
// was read and then written over the other two. A journal entry rules out the file it names and
// those tried before it, so naming the save backup leads to 3.
const SLoadCase kLoadCases[] = {
    {"AllThreeGood", [](const std::string& d) { Profile(d, 1, 2, 3); }, 1, 1, 1, 1, nullptr},
    {"VersionSix",
     [](const std::string& d) {
       // A version 6 file ends its fields earlier: it has no creation time, item flags, play time
       // or last flag byte. The checks below expect defaults for these, and the load rewrites all
       // three files.
       WriteFile(d + "Kite.dat", Bytes(6, [](SFileFields& s) { s.version = 6; }));
     },
     6, 6, 6, 6,
     [](const CPlayer& p) {
       EXPECT_NE(p.createdTime, 12345);
       EXPECT_FLOAT_EQ(p.playTime, 0.0f);
       EXPECT_EQ(p.extraFlag, 0);
       for (const auto& flag : p.itemFlags) EXPECT_FALSE(flag.second);
     }},
    {"SevenLevelRecords",
     [](const std::string& d) {
       // Records 0 to 6 are written, and the writer derives their values from the index: record 6
       // has 6 wins, 6 % 4 = 2 stars and a best score of 600. Levels past the last record stay
       // closed.
       WriteFile(d + "Kite.dat", Bytes(7, [](SFileFields& s) { s.levelCount = 7; }));
     },
     7, 7, 7, 7,
     [](const CPlayer& p) {
       for (int i = 0; i < LEVEL_COUNT; ++i) EXPECT_EQ(p.levels[i].open, i < 7) << i;
       EXPECT_EQ(p.levels[6].wins, 6);
       EXPECT_EQ(p.levels[6].stars, 2);
       EXPECT_EQ(p.levels[6].bestScore, 600);
     }},
    {"NoLevelRecords",
     [](const std::string& d) {
       // Even with no records the first level has to be open, or the player could not start.
       WriteFile(d + "Kite.dat", Bytes(4, [](SFileFields& s) { s.levelCount = 0; }));
     },
     4, 4, 4, 4,
     [](const CPlayer& p) {
       EXPECT_TRUE(p.levels[0].open);
       EXPECT_FALSE(p.levels[1].open);
     }},
    {"MainCutShort",
     [](const std::string& d) {
       Profile(d, -1, 2, 3);
       // The cut at 200 leaves the marker whole, as it sits at bytes 183 to 186. If the load kept
       // this file, MarkerOf would report 1; the expected 2 proves that it was replaced.
       WriteFile(d + "Kite.dat", Bytes(1).substr(0, 200));
     },
     2, 2, 2, 2, nullptr},
    {"MainEmpty",
     [](const std::string& d) {
       Profile(d, -1, 2, 3);
       WriteFile(d + "Kite.dat", "");
     },
     2, 2, 2, 2, nullptr},
    {"MainDeleted", [](const std::string& d) { Profile(d, -1, 2, 3); }, 2, 2, 2, 2, nullptr},
    {"MainAndSaveBackupDeleted", [](const std::string& d) { Profile(d, -1, -1, 3); }, 3, 3, 3, 3,
     nullptr},
    {"JournalNamesMain",
     [](const std::string& d) {
       Profile(d, 1, 2, 3);
       WriteFile(d + "last_operation.idat", JournalBytes(u"Kite.dat"));
     },
     2, 2, 2, 2, nullptr},
    {"JournalNamesSaveBackup",
     [](const std::string& d) {
       Profile(d, 1, 2, 3);
       WriteFile(d + "last_operation.idat", JournalBytes(u"Kite.dat.olds"));
     },
     3, 3, 3, 3, nullptr},
    {"JournalNamesReadBackBackup",
     [](const std::string& d) {
       Profile(d, 1, 2, 3);
       // The read-back backup is the last copy tried, so nothing is left to load. The three intact
       // files are moved aside with their markers 1, 2 and 3.
       WriteFile(d + "last_operation.idat", JournalBytes(u"Kite.dat.oldr"));
     },
     -1, -1, -1, -1, nullptr,
     {{"Kite.dat.damaged", 1}, {"Kite.dat.olds.damaged", 2}, {"Kite.dat.oldr.damaged", 3}}},
    {"JournalOfAnotherCase",
     [](const std::string& d) {
       Profile(d, 1, 2, 3);
       // Names are compared with their case, so this entry belongs to another profile and Kite
       // loads from its main file.
       WriteFile(d + "last_operation.idat", JournalBytes(u"kite.dat"));
     },
     1, 1, 1, 1, nullptr},
    {"TornJournal",
     [](const std::string& d) {
       Profile(d, 1, 2, 3);
       // The full journal is 20 bytes: a count of 8 and 16 bytes of text. Nine bytes end inside
       // the third unit, so no name can be read and the main file is used.
       WriteFile(d + "last_operation.idat", JournalBytes(u"Kite.dat").substr(0, 9));
     },
     1, 1, 1, 1, nullptr},
    {"SixtyOneLevelRecords",
     [](const std::string& d) {
       Profile(d, -1, 2, 3);
       SFileFields layout;
       layout.marker = 1;
       // All 61 records are present and the stored size is right, so the count alone, one above
       // the 60 allowed, makes the load turn to the save backup.
       WriteFile(d + "Kite.dat", FileBytesWithLevelField(layout, 61));
     },
     2, 2, 2, 2, nullptr},
    {"NegativeLevelRecords",
     [](const std::string& d) {
       Profile(d, -1, 2, 3);
       SFileFields layout;
       WriteFile(d + "Kite.dat", FileBytesWithLevelField(layout, -1));
     },
     2, 2, 2, 2, nullptr},
    {"NoGoodCopy",
     [](const std::string& d) {
       WriteFile(d + "Kite.dat", Bytes(1).substr(0, 100));
       // This copy has its full length and a readable marker, but its stored size of 5 does not
       // match. Hence marker 2 under the moved name, while the main file, cut at 100 bytes, ends
       // before its marker and gives -1.
       WriteFile(d + "Kite.dat.olds", Bytes(2, [](SFileFields& s) { s.storedSize = 5; }));
     },
     -1, -1, -1, -1, nullptr, {{"Kite.dat.damaged", -1}, {"Kite.dat.olds.damaged", 2}}},
    {"TwoHoursAway",
     [](const std::string& d) {
       WriteFile(d + "Kite.dat", Bytes(5, [](SFileFields& s) {
                   s.lives = 1;
                   s.lifeTimeLeft = 300.0f;
                   // 7200 s away with 300 s left on the timer: the first life comes after 300 s
                   // and eleven more in the remaining 6900 s at 600 s each. That passes the limit,
                   // so lives stop at 5 and the timer goes back to a full 600.
                   s.saveTime = static_cast<int64_t>(std::time(nullptr)) - 7200;
                 }));
     },
     5, 5, 5, 5,
     [](const CPlayer& p) {
       EXPECT_EQ(p.items.at(ITEM_LIVES), 5);
       EXPECT_FLOAT_EQ(p.lifeTimeLeft, 600.0f);
     }},
    {"LeftoverTemporaryFiles",
     [](const std::string& d) {
       Profile(d, 1, 1, 1);
       // Temporary files next to good ones are removed by the load and do not count as profiles;
       // the comparison of the whole folder checks this.
       WriteFile(d + "Kite.dat.tmp", "half");
       WriteFile(d + "Kite.dat.olds.tmp", "");
     },
     1, 1, 1, 1, nullptr},
};

class PlayerLoadTable : public PlayerSavesTest, public ::testing::WithParamInterface<SLoadCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, PlayerLoadTable, ::testing::ValuesIn(kLoadCases),
                         [](const ::testing::TestParamInfo<SLoadCase>& info) {
                           return std::string(info.param.name);
                         });

// Runs one row: write the files, load once, then check the player, the markers and the full list
// of files. The list catches leftovers that the markers alone would miss.
TEST_P(PlayerLoadTable, Loads) {
  const SLoadCase& c = GetParam();
  const std::string folder = m_saveRoot + "/save/";
  moru_test::MakeDirs(folder);
  c.setup(folder);
  Load();
  if (c.loaded < 0) {
    EXPECT_EQ(m_players->GetPlayerCount(), 0);
  } else {
    CPlayer* player = Only();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->name, L"Kite");
    EXPECT_EQ(player->finishCount, c.loaded);
    if (c.check) c.check(*player);
  }
  EXPECT_EQ(MarkerOf("Kite.dat"), c.main);
  EXPECT_EQ(MarkerOf("Kite.dat.olds"), c.save);
  EXPECT_EQ(MarkerOf("Kite.dat.oldr"), c.readBack);
  // Only the profile's files stay: no journal, no temporary file.
  std::set<std::string> expected;
  // A loaded profile ends with all three files, even if the case started with one, because the
  // load renews both backups.
  if (c.main >= 0) expected = {"Kite.dat", "Kite.dat.olds", "Kite.dat.oldr"};
  // A profile with no readable copy keeps its files under names the load does not list.
  for (const auto& file : c.aside) {
    expected.insert(file.first);
    EXPECT_EQ(MarkerOf(file.first), file.second) << file.first;
  }
  EXPECT_EQ(SaveFiles(), expected);
  if (!c.aside.empty()) {
    // A second load must find no profile and leave the moved files alone, without moving them
    // aside again under further names.
    Load();
    EXPECT_EQ(m_players->GetPlayerCount(), 0) << "what was moved aside is not a profile";
    EXPECT_EQ(SaveFiles(), expected);
  }
}

// A version this game cannot have written refuses the file (the load takes the save backup); an
// island or level position outside the game's is reset and the rest of the file kept. Each with
// its line.
TEST_F(PlayerSavesTest, FieldsOutsideTheirRangesAreRefusedOrReset) {
  // Each row changes fields of the main file only, while the backups stay good with markers 2 and
  // 3. A loaded value of 2 therefore means the main file was refused, and 1 that it was kept with
  // the field reset.
  struct SCase {
    std::function<void(SFileFields&)> change;
    int loaded;  // the marker of the file the profile came from
    int32_t islandId, maxIslandId, levelIndex;
    const char* line;
  };
  const SCase cases[] = {
      {[](SFileFields& f) { f.version = 0; }, 2, 1, 1, 0, "Player file: version 0 refused (1 to 10 are read)"},
      {[](SFileFields& f) { f.version = 11; }, 2, 1, 1, 0, "Player file: version 11 refused"},
      {[](SFileFields& f) { f.version = INT32_MIN; }, 2, 1, 1, 0, "Player file: version -2147483648 refused"},
      {[](SFileFields& f) { f.islandId = 0; }, 1, 1, 1, 0, "Player file: island 0 is outside 1 to 99: reset to 1"},
      {[](SFileFields& f) { f.islandId = 100; f.maxIslandId = 100; }, 1, 1, 1, 0,
       "Player file: highest island 100 is outside 1 to 99: reset to 1"},
      {[](SFileFields& f) { f.levelIndex = 60; }, 1, 1, 1, 0,
       "Player file: level position 60 is outside 0 to 59: reset to 0"},
      {[](SFileFields& f) { f.levelIndex = -1; f.islandId = 3; f.maxIslandId = 4; }, 1, 3, 4, 0,
       "Player file: level position -1 is outside"},
      {[](SFileFields& f) { f.levelIndex = INT32_MAX; f.islandId = 2; f.maxIslandId = 2; }, 1, 2, 2, 0,
       "level position 2147483647 is outside"},
  };
  const std::string folder = m_saveRoot + "/save/";
  moru_test::MakeDirs(folder);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.line);
    // A new folder and log for each row, so that the expected line cannot come from an earlier
    // one.
    moru_test::CScratchDir logs("player_fields_log");
    zelcore::InitDebugSystem("", moru_test::Wide(logs.Path()).c_str(), L"log.html");
    Profile(folder, -1, 2, 3);
    // Written after Profile, which leaves the main file out with its -1.
    WriteFile(folder + "Kite.dat", Bytes(1, c.change));
    Load();
    CPlayer* player = Only();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->finishCount, c.loaded);
    EXPECT_EQ(player->islandId, c.islandId);
    EXPECT_EQ(player->maxIslandId, c.maxIslandId);
    EXPECT_EQ(player->levelIndex, c.levelIndex);
    // The save backup now matches the copy that was loaded. When the main file was kept, its 1
    // replaced the old 2.
    EXPECT_EQ(MarkerOf("Kite.dat.olds"), c.loaded) << "no copy is lost";
    const std::string log = ReadFile(logs / "log.html");
    zelcore::StopAllDebugLogs();
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
  }
}

// Every float a save holds is read within its range: a lives timer, volume, level time or play
// time that is NaN, infinite or out of range is reset with a line naming it, and the rest of
// the file is kept.
TEST_F(PlayerSavesTest, FloatsOutsideTheirRangesAreReset) {
  const float inf = std::numeric_limits<float>::infinity();
  struct SCase {
    std::function<void(SFileFields&)> change;
    std::function<void(const CPlayer&)> check;
    const char* line;
  };
  // The row with 1087 s expects the timer to stay as it is, which logs nothing; its NaN sound
  // volume is there to give the row a line to look for.
  const SCase cases[] = {
      {[](SFileFields& f) { f.lifeTimeLeft = NAN; }, [](const CPlayer& p) { EXPECT_FLOAT_EQ(p.lifeTimeLeft, 600.0f); },
       "Player file: lives timer nan is outside 0 to 86400: reset to 600"},
      {[inf](SFileFields& f) { f.lifeTimeLeft = -inf; }, [](const CPlayer& p) { EXPECT_FLOAT_EQ(p.lifeTimeLeft, 600.0f); },
       "lives timer -inf is outside"},
      {[](SFileFields& f) { f.lifeTimeLeft = 3e38f; }, [](const CPlayer& p) { EXPECT_FLOAT_EQ(p.lifeTimeLeft, 600.0f); },
       "lives timer 3e+38 is outside"},
      // Above one period, as a clock set backwards leaves it, the timer is the game's own: kept.
      {[](SFileFields& f) { f.lifeTimeLeft = 1087.0f; f.soundVolume = NAN; },
       [](const CPlayer& p) { EXPECT_FLOAT_EQ(p.lifeTimeLeft, 1087.0f); }, "sound volume nan"},
      // Away for 700 s with 2 lives: one refills and the timer runs on from a full period.
      {[](SFileFields& f) {
         f.lifeTimeLeft = NAN;
         f.lives = 2;
         f.saveTime = static_cast<int64_t>(std::time(nullptr)) - 700;
       },
       [](const CPlayer& p) {
         EXPECT_EQ(p.items.at(ITEM_LIVES), 3);
         // The broken timer first becomes 600. Of the 700 s away, 600 earn the third life and 100
         // run off the next period, leaving 500. The tolerance covers whole-second clock values
         // and the time the test takes.
         EXPECT_NEAR(p.lifeTimeLeft, 500.0f, 5.0f);
       },
       "lives timer nan"},
      {[](SFileFields& f) { f.soundVolume = NAN; }, [](const CPlayer& p) { EXPECT_FLOAT_EQ(p.soundVolume, 1.0f); },
       "Player file: sound volume nan is outside 0 to 1: reset to 1"},
      {[inf](SFileFields& f) { f.ambienceVolume = inf; }, [](const CPlayer& p) { EXPECT_FLOAT_EQ(p.ambienceVolume, 1.0f); },
       "ambience volume inf is outside"},
      {[](SFileFields& f) { f.musicVolume = -0.5f; }, [](const CPlayer& p) { EXPECT_FLOAT_EQ(p.musicVolume, 1.0f); },
       "music volume -0.5 is outside"},
      {[](SFileFields& f) { f.averageSeconds = NAN; },
       [](const CPlayer& p) { EXPECT_FLOAT_EQ(p.levels[0].averageSeconds, 0.0f); }, "level average time nan"},
      {[inf](SFileFields& f) { f.playTime = inf; }, [](const CPlayer& p) { EXPECT_FLOAT_EQ(p.playTime, 0.0f); },
       "play time inf is outside"},
  };
  const std::string folder = m_saveRoot + "/save/";
  moru_test::MakeDirs(folder);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.line);
    moru_test::CScratchDir logs("player_floats_log");
    zelcore::InitDebugSystem("", moru_test::Wide(logs.Path()).c_str(), L"log.html");
    Profile(folder, -1, 2, 3);
    WriteFile(folder + "Kite.dat", Bytes(1, c.change));
    Load();
    CPlayer* player = Only();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->finishCount, 1) << "the file is kept";
    c.check(*player);
    const std::string log = ReadFile(logs / "log.html");
    zelcore::StopAllDebugLogs();
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
  }
}

// A profile with no readable copy is moved aside with a line naming each file, never deleted.
TEST_F(PlayerSavesTest, AProfileWithNoReadableCopyIsMovedAsideWithALine) {
  const std::string folder = m_saveRoot + "/save/";
  moru_test::MakeDirs(folder);
  moru_test::CScratchDir logs("player_aside_log");
  zelcore::InitDebugSystem("", moru_test::Wide(logs.Path()).c_str(), L"log.html");
  SFileFields layout;
  layout.marker = 7;
  // The bytes hold the time they were made: kept, to compare the moved file with.
  const std::string bytes = FileBytesWithLevelField(layout, -1);
  WriteFile(folder + "Kite.dat", bytes);
  // Takes the first name the load would use, so Kite.dat has to go to the numbered one instead of
  // replacing this file.
  WriteFile(folder + "Kite.dat.damaged", "an earlier one");
  Load();
  const std::string log = ReadFile(logs / "log.html");
  zelcore::StopAllDebugLogs();
  EXPECT_EQ(m_players->GetPlayerCount(), 0);
  EXPECT_EQ(SaveFiles(), (std::set<std::string>{"Kite.dat.damaged", "Kite.dat.2.damaged"}));
  EXPECT_EQ(ReadFile(folder + "Kite.dat.damaged"), "an earlier one") << "an earlier copy is kept too";
  EXPECT_EQ(ReadFile(folder + "Kite.dat.2.damaged"), bytes);
  EXPECT_NE(log.find("Kite.dat cannot be read and has no readable copy: moved aside as "), std::string::npos) << log;
  EXPECT_NE(log.find("Kite.dat.2.damaged"), std::string::npos) << log;
}

// Opening fails for the chosen file only (as root, file modes would not stop it).
std::string gRefusedOpen;
// Returning false makes the step fail. The chosen name is matched against the end of the path, and
// its leading '/' makes it a whole file name: "/Kite.dat" matches neither Kite.dat.olds nor
// OtherKite.dat. The length check comes first because the subtraction would wrap on a shorter
// path.
bool RefuseOpen(int step, const char* diskPath) {
  const std::string path = diskPath;
  return !(step == zelos::FILE_STEP_OPEN && path.size() >= gRefusedOpen.size() &&
           path.compare(path.size() - gRefusedOpen.size(), gRefusedOpen.size(), gRefusedOpen) == 0);
}

// A file that cannot be opened is treated differently from one that was read and found damaged:
// its content is unknown, so the load neither replaces it nor moves it aside.
TEST_F(PlayerSavesTest, MainFileThatCannotBeOpenedIsKept) {
  const std::string folder = m_saveRoot + "/save/";
  moru_test::MakeDirs(folder);
  const std::string damaged = Bytes(1).substr(0, 50);
  WriteFile(folder + "Kite.dat", damaged);
  Profile(folder, -1, 2, -1);
  gRefusedOpen = "/Kite.dat";
  zelos::SetFileStepHook(RefuseOpen);
  ::testing::internal::CaptureStdout();
  Load();
  const std::string log = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("Cannot open player file"), std::string::npos) << log;
  // Read from the save backup, the main file neither removed nor written over.
  ASSERT_TRUE(Only());
  EXPECT_EQ(Only()->finishCount, 2);
  EXPECT_EQ(ReadFile(folder + "Kite.dat"), damaged);
  // The read-back backup is still made from the copy that was loaded, although the main file is
  // left alone.
  EXPECT_EQ(MarkerOf("Kite.dat.oldr"), 2);

  // With no other copy the profile stays unloaded this time, its file untouched.
  zelos::SetFileStepHook(nullptr);
  // With both backups gone, the main file is the only copy and still cannot be opened.
  std::remove((folder + "Kite.dat.olds").c_str());
  std::remove((folder + "Kite.dat.oldr").c_str());
  zelos::SetFileStepHook(RefuseOpen);
  ::testing::internal::CaptureStdout();
  Load();
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(m_players->GetPlayerCount(), 0);
  EXPECT_EQ(ReadFile(folder + "Kite.dat"), damaged);
}

// A save writes to a .tmp file before touching the real ones. If that file cannot be made, the
// main file and its backup both keep marker 1, and neither the journal nor a temporary file stays
// behind.
TEST_F(PlayerSavesTest, SaveThatCannotMakeItsFileLeavesTheOldOnes) {
  const std::string folder = m_saveRoot + "/save/";
  moru_test::MakeDirs(folder);
  Profile(folder, 1, 1, 1);
  Load();
  ASSERT_TRUE(Only());
  Only()->finishCount = 9;
  gRefusedOpen = "/Kite.dat.tmp";
  zelos::SetFileStepHook(RefuseOpen);
  ::testing::internal::CaptureStdout();
  m_players->SavePlayer(*Only());
  const std::string log = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("Failed save player Kite"), std::string::npos) << log;
  EXPECT_EQ(MarkerOf("Kite.dat"), 1);
  EXPECT_EQ(MarkerOf("Kite.dat.olds"), 1);
  EXPECT_EQ(SaveFiles(), (std::set<std::string>{"Kite.dat", "Kite.dat.olds", "Kite.dat.oldr"}));
}

TEST(PlayerSavePieces, CountedStringsAndPathSplit) {
  moru_test::CScratchDir dir("players_pieces");
  const std::wstring journal = moru_test::Wide(dir / "j.idat");
  const std::wstring text = L"\x0418\x0433\x0440\x043e\x043a.dat";
  ASSERT_TRUE(WriteJournal(journal, text));
  EXPECT_EQ(ReadFile(dir / "j.idat"), JournalBytes(u"\u0418\u0433\u0440\u043e\u043a.dat"));
  FILE* stream = std::fopen((dir / "j.idat").c_str(), "rb");
  std::wstring name = L"old";
  // The result is the number of units read: five letters and the four of ".dat".
  EXPECT_EQ(ReadJournalName(stream, name), 9);
  EXPECT_EQ(name, text);
  std::fclose(stream);

  // A count past the buffer reads 199 units; a negative one and a torn one read nothing.
  const struct {
    std::string bytes;
    // The number of units read, or -1 when the count or the text is cut off or the count is
    // negative.
    int result;
  } journals[] = {{JournalBytes(std::u16string(250, u'a')), 199},
                  {JournalBytes(u"").substr(0, 4) + std::string("\xff\xff\xff\xff", 4), 0},
                  {std::string("\xff\xff\xff\xff", 4), -1},
                  {JournalBytes(u"abc").substr(0, 7), -1},
                  {"", -1}};
  for (const auto& j : journals) {
    WriteFile(dir / "j.idat", j.bytes);
    stream = std::fopen((dir / "j.idat").c_str(), "rb");
    name = L"old";
    EXPECT_EQ(ReadJournalName(stream, name), j.result);
    if (j.result < 0) {
      // A failed read leaves the caller's string as it was.
      EXPECT_EQ(name, L"old");
    }
    std::fclose(stream);
  }

  std::wstring drive, folder, title, extension;
  // The folder keeps its closing slash and the extension its dot. Only the last dot splits the
  // name, so "name.dat.olds" gives the title "name.dat".
  SplitPath(L"c:/a/b.c/name.dat.olds", &drive, &folder, &title, &extension);
  EXPECT_EQ(drive, L"c:");
  EXPECT_EQ(folder, L"/a/b.c/");
  EXPECT_EQ(title, L"name.dat");
  EXPECT_EQ(extension, L".olds");
  // A backslash ends a folder too, and the dot in "a.b" belongs to the folder, not to an
  // extension. The strings still hold the first call's results, so the extension must be emptied,
  // not left at ".olds".
  SplitPath(L"a.b\\noext", &drive, &folder, &title, &extension);
  EXPECT_EQ(folder, L"a.b\\");
  EXPECT_EQ(title, L"noext");
  EXPECT_EQ(extension, L"");
}

}  // namespace
