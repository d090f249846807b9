// Files and folders by disk path: a new file never opens what is already there, and the
// folder test and creation tell a folder from a file or a link that leads nowhere.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/os/DiskFileOs.h"
#include "support/TestSupport.h"

namespace {

// Each test starts with one of each kind of taken name: a file with known contents, a folder, and
// a link whose target does not exist.
class DiskFileOsTest : public ::testing::Test {
 protected:
  DiskFileOsTest() : m_dir("diskfileos") {
    moru_test::WriteFile(m_dir / "kept.txt", "kept");
    moru_test::MakeDirs(m_dir / "folder");
    std::filesystem::create_symlink(m_dir / "nowhere", m_dir / "dangling");
  }
  moru_test::CScratchDir m_dir;
};

TEST_F(DiskFileOsTest, ANewFileIsMadeOnlyWhereNothingIs) {
  // The flag starts as the opposite of the expected answer, here and below, so the check proves
  // that the call wrote it.
  bool occupied = true;
  FILE* file = zelos::CreateNewDiskFile((m_dir / "new.txt").c_str(), 0600, &occupied);
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(occupied);
  std::fputs("new", file);
  std::fclose(file);
  EXPECT_EQ(moru_test::ReadFile(m_dir / "new.txt"), "new");
  // Mode 0600 is read and write for the owner, bits that a usual umask leaves alone, so they can
  // be compared exactly.
  EXPECT_EQ(std::filesystem::status(m_dir / "new.txt").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // The dangling link counts as occupied. Following it would create "nowhere", which the check
  // after the loop rules out.
  for (const char* taken : {"kept.txt", "folder", "dangling"}) {
    SCOPED_TRACE(taken);
    occupied = false;
    EXPECT_EQ(zelos::CreateNewDiskFile((m_dir / taken).c_str(), 0644, &occupied), nullptr);
    EXPECT_TRUE(occupied);
  }
  EXPECT_EQ(moru_test::ReadFile(m_dir / "kept.txt"), "kept");
  EXPECT_FALSE(moru_test::FileExists(m_dir / "nowhere"));

  // A missing parent folder gives null as well, but with occupied false, so a caller can tell the
  // two failures apart.
  occupied = true;
  EXPECT_EQ(zelos::CreateNewDiskFile((m_dir / "missing/new.txt").c_str(), 0644, &occupied), nullptr);
  EXPECT_FALSE(occupied);
  EXPECT_EQ(zelos::CreateNewDiskFile(nullptr, 0644, &occupied), nullptr);

  EXPECT_TRUE(zelos::RemoveDiskFile((m_dir / "new.txt").c_str()));
  EXPECT_FALSE(zelos::RemoveDiskFile((m_dir / "new.txt").c_str()));
}

TEST_F(DiskFileOsTest, FoldersAreToldFromFilesAndLinks) {
  // The first two answers hold before MakeDiskFolder() runs, so it has to be the last call in the
  // loop: "fresh" is free until then. A folder that already exists counts as made, and missing
  // parents are not created.
  const struct {
    const char* name;
    bool taken, folder, madeFolder;
  } cases[] = {
      {"kept.txt", true, false, false},
      {"folder", true, true, true},
      {"dangling", true, false, false},
      {"fresh", false, false, true},
      {"missing/deeper", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = m_dir / c.name;
    EXPECT_EQ(zelos::IsDiskPathTaken(path.c_str()), c.taken);
    EXPECT_EQ(zelos::IsDiskFolder(path.c_str()), c.folder);
    EXPECT_EQ(zelos::MakeDiskFolder(path.c_str()), c.madeFolder);
  }
  EXPECT_EQ(moru_test::ReadFile(m_dir / "kept.txt"), "kept");
  EXPECT_GT(zelos::CurrentProcessId(), 0);
}

}  // namespace
