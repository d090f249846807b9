// Whole-file replaces, copies and removals by exact name in a folder found without regard to
// case: a replace that fails at any step leaves the old file and no temporary file.
#include <gtest/gtest.h>

#include <string>

#include "platform/os/FileReplaceOs.h"
#include "support/TestSupport.h"

namespace {

// The step that FailStep() makes fail; -1 matches none of them, so every step goes through.
int gFailingStep = -1;

// Used as the step hook: false makes the step fail, true lets it go on.
bool FailStep(int step, const char*) { return step != gFailingStep; }

class FileReplaceOsTest : public ::testing::Test {
 protected:
  FileReplaceOsTest() : m_dir("filereplace") {}
  // The hook outlives the fixture, so it is taken out here, which also covers a test that stops at
  // an ASSERT.
  ~FileReplaceOsTest() override { zelos::SetFileStepHook(nullptr); }
  // An engine path (lower case, as the engine spells it) to a file in "Save" on disk.
  std::wstring Engine(const std::string& name) {
    // Only the folder part is lowered, the scratch path included. The name keeps its case, since
    // exact names are what the tests compare.
    std::string lower = m_dir.Path() + "/save/";
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return moru_test::Wide(lower + name);
  }
  bool Replace(const std::string& name, const std::string& bytes) {
    // The stream is written only after Begin() has succeeded; a failure in a later step comes back
    // from Commit().
    zelos::CFileReplace replace;
    if (!replace.Begin(Engine(name).c_str())) return false;
    std::fwrite(bytes.data(), 1, bytes.size(), replace.Stream());
    return replace.Commit();
  }
  moru_test::CScratchDir m_dir;
};

TEST_F(FileReplaceOsTest, AFailedStepLeavesTheOldFile) {
  ASSERT_TRUE(moru_test::WriteFile(m_dir / "Save/Kite.dat", "old"));
  // The rename decides which contents stay. A failure up to and including it keeps "old", while a
  // failed folder sync comes after it and returns false with "new" already in place.
  const struct {
    int step;
    bool result;
    const char* contents;
  } cases[] = {{zelos::FILE_STEP_OPEN, false, "old"},
               {zelos::FILE_STEP_SYNC, false, "old"},
               {zelos::FILE_STEP_RENAME, false, "old"},
               {zelos::FILE_STEP_SYNC_FOLDER, false, "new"},
               {-1, true, "new"}};
  zelos::SetFileStepHook(FailStep);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    gFailingStep = c.step;
    EXPECT_EQ(Replace("Kite.dat", "new"), c.result);
    EXPECT_EQ(moru_test::ReadFile(m_dir / "Save/Kite.dat"), c.contents);
    EXPECT_FALSE(moru_test::FileExists(m_dir / "Save/Kite.dat.tmp"));
    // Puts "old" back with no step failing, so that each case starts from the same contents.
    gFailingStep = -1;
    ASSERT_TRUE(Replace("Kite.dat", "old"));
  }
}

TEST_F(FileReplaceOsTest, NamesAreExactInAFolderFoundWithoutCase) {
  ASSERT_TRUE(moru_test::WriteFile(m_dir / "Save/Kite.dat", "upper"));
  EXPECT_TRUE(zelos::ExistsExact(Engine("Kite.dat").c_str()));
  EXPECT_FALSE(zelos::ExistsExact(Engine("kite.dat").c_str()));
  EXPECT_EQ(zelos::OpenStreamExact(Engine("kite.dat").c_str(), "rb"), nullptr);

  // The copy makes a second file whose name differs only in case, so this test needs a disk that
  // tells case apart.
  ASSERT_TRUE(zelos::CopyFileOver(Engine("Kite.dat").c_str(), Engine("kite.dat").c_str()));
  EXPECT_EQ(moru_test::ReadFile(m_dir / "Save/kite.dat"), "upper");
  ASSERT_TRUE(Replace("kite.dat", "lower"));
  EXPECT_EQ(moru_test::ReadFile(m_dir / "Save/Kite.dat"), "upper");
  // A missing source leaves the target as it was.
  EXPECT_FALSE(zelos::CopyFileOver(Engine("missing").c_str(), Engine("kite.dat").c_str()));
  EXPECT_EQ(moru_test::ReadFile(m_dir / "Save/kite.dat"), "lower");

  EXPECT_TRUE(zelos::RemoveFileExact(Engine("kite.dat").c_str()));
  // Removing a file that is already gone counts as success.
  EXPECT_TRUE(zelos::RemoveFileExact(Engine("kite.dat").c_str()));
  EXPECT_TRUE(moru_test::FileExists(m_dir / "Save/Kite.dat"));
  EXPECT_FALSE(moru_test::FileExists(m_dir / "save"));
  // With an empty name the path ends at the folder, which is not a file to remove.
  EXPECT_FALSE(zelos::RemoveFileExact(Engine("").c_str()));
}

}  // namespace
