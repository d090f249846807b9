#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/os/FileOs.h"
#include "platform/os/PathCase.h"
#include "support/TestSupport.h"

namespace {

class PathCaseTest : public ::testing::Test {
 protected:
  PathCaseTest() : m_dir("pathcase") {}

  // The disk spelling of the scratch-relative `path`; "" when it is not all there.
  std::string Resolve(const std::string& path) {
    std::string disk;
    if (!zelos::ResolveDiskPath(moru_test::Wide(m_dir / path).c_str(), disk)) return "";
    return disk.substr(m_dir.Path().size() + 1);
  }

  moru_test::CScratchDir m_dir;
};

TEST_F(PathCaseTest, FindsAuthoredNamesAndSeesChanges) {
  ASSERT_TRUE(moru_test::WriteFile(m_dir / "Data/Xml/Fps.xml", "x"));
  EXPECT_EQ(Resolve("data/xml/fps.xml"), "Data/Xml/Fps.xml");
  EXPECT_EQ(Resolve("DATA\\XML\\FPS.XML"), "Data/Xml/Fps.xml");
  EXPECT_EQ(Resolve("data/xml/"), "Data/Xml/");
  EXPECT_EQ(Resolve("data/./xml/../xml/fps.xml"), "Data/./Xml/../Xml/Fps.xml");
  EXPECT_EQ(Resolve("data/xml/other.xml"), "");

  // The missing part keeps the spelling it was given, so a new file is made under it.
  std::string disk;
  EXPECT_FALSE(zelos::ResolveDiskPath(moru_test::Wide(m_dir / "data/NEW/a.txt").c_str(), disk));
  EXPECT_EQ(disk, m_dir / "Data/NEW/a.txt");

  // Files made and removed after a folder was listed are seen at once.
  ASSERT_TRUE(moru_test::WriteFile(m_dir / "Data/Xml/Later.XML", "y"));
  EXPECT_EQ(Resolve("data/xml/later.xml"), "Data/Xml/Later.XML");
  ASSERT_EQ(std::remove((m_dir / "Data/Xml/Later.XML").c_str()), 0);
  EXPECT_EQ(Resolve("data/xml/later.xml"), "");

  // Names that differ only in case: the exact one, else the first in byte order.
  ASSERT_TRUE(moru_test::WriteFile(m_dir / "Dup/a.txt", "lower"));
  ASSERT_TRUE(moru_test::WriteFile(m_dir / "Dup/A.txt", "upper"));
  EXPECT_EQ(Resolve("dup/a.txt"), "Dup/a.txt");
  EXPECT_EQ(Resolve("dup/A.txt"), "Dup/A.txt");
  EXPECT_EQ(Resolve("dup/A.TXT"), "Dup/A.txt");

  EXPECT_FALSE(zelos::ResolveDiskPath(nullptr, disk));
  EXPECT_EQ(disk, "");
  EXPECT_FALSE(zelos::ResolveDiskPath(L"", disk));
}

TEST_F(PathCaseTest, AccentedAndCyrillicCapitalsFoldBothWays) {
  ASSERT_TRUE(moru_test::WriteFile(m_dir / "donn\u00e9es/\u00e9cole.txt", "lower"));
  ASSERT_TRUE(moru_test::WriteFile(m_dir / "\u00c9T\u00c9/\u041a\u041e\u0422.TXT", "upper"));
  EXPECT_EQ(Resolve("DONN\u00c9ES/\u00c9COLE.TXT"), "donn\u00e9es/\u00e9cole.txt");
  EXPECT_EQ(Resolve("\u00e9t\u00e9/\u043a\u043e\u0442.txt"), "\u00c9T\u00c9/\u041a\u041e\u0422.TXT");
  EXPECT_EQ(Resolve("\u00c9t\u00e9/\u041a\u043e\u0442.Txt"), "\u00c9T\u00c9/\u041a\u041e\u0422.TXT");
}

// Lookups are cached per path and per folder; what the engine makes joins the cached listing
// at once, and what another program makes or removes is seen at the first request after it.
TEST_F(PathCaseTest, CachedLookupsSeeEveryChange) {
  ASSERT_TRUE(moru_test::WriteFile(m_dir / "Data/Xml/Fps.xml", "x"));
  EXPECT_EQ(Resolve("data/xml/fps.xml"), "Data/Xml/Fps.xml");
  FILE* made = zelos::OpenStream(moru_test::Wide(m_dir / "data/xml/made.xml").c_str(), "wb");
  ASSERT_NE(made, nullptr);
  std::fclose(made);
  EXPECT_EQ(Resolve("data/xml/made.xml"), "Data/Xml/made.xml");
  EXPECT_EQ(Resolve("DATA/XML/MADE.XML"), "Data/Xml/made.xml");

  // Another program, right after the engine's own change.
  ASSERT_TRUE(moru_test::WriteFile(m_dir / "Data/Xml/Outside.XML", "y"));
  EXPECT_EQ(Resolve("data/xml/outside.xml"), "Data/Xml/Outside.XML");
  ASSERT_EQ(std::remove((m_dir / "Data/Xml/Outside.XML").c_str()), 0);
  EXPECT_EQ(Resolve("data/xml/outside.xml"), "");
  ASSERT_TRUE(moru_test::WriteFile(m_dir / "Data/Xml/OUTSIDE.xml", "z"));
  EXPECT_EQ(Resolve("data/xml/outside.xml"), "Data/Xml/OUTSIDE.xml");
  // A folder another program renames.
  ASSERT_EQ(std::rename((m_dir / "Data/Xml").c_str(), (m_dir / "Data/XML2").c_str()), 0);
  EXPECT_EQ(Resolve("data/xml/fps.xml"), "");
  EXPECT_EQ(Resolve("data/xml2/fps.xml"), "Data/XML2/Fps.xml");

  // A file the engine opens for reading that vanished since its lookup was cached.
  ASSERT_EQ(std::remove((m_dir / "Data/XML2/Fps.xml").c_str()), 0);
  EXPECT_EQ(zelos::OpenStream(moru_test::Wide(m_dir / "data/xml2/fps.xml").c_str(), "rb"), nullptr);
  ASSERT_TRUE(moru_test::WriteFile(m_dir / "Data/XML2/FPS.XML", "w"));
  FILE* again = zelos::OpenStream(moru_test::Wide(m_dir / "data/xml2/fps.xml").c_str(), "rb");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(std::fgetc(again), 'w');
  std::fclose(again);
}

TEST_F(PathCaseTest, FileCallsGoThroughTheLookup) {
  ASSERT_TRUE(moru_test::WriteFile(m_dir / "Folder/File.BIN", "abc"));
  const std::wstring lower = moru_test::Wide(m_dir / "folder/file.bin");
  EXPECT_TRUE(zelos::IsExistingFile(lower.c_str()));
  EXPECT_FALSE(zelos::IsExistingFile(moru_test::Wide(m_dir / "folder").c_str()));
  EXPECT_EQ(zelos::GetFileAttributes(moru_test::Wide(m_dir / "FOLDER").c_str()),
            zelos::FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(zelos::GetFileAttributes(moru_test::Wide(m_dir / "none").c_str()),
            zelos::INVALID_FILE_ATTRIBUTES);
  FILE* stream = zelos::OpenStream(lower.c_str(), "rb");
  ASSERT_NE(stream, nullptr);
  std::fclose(stream);

  zelos::HOSFILE file = zelos::OpenFileForMapping(lower.c_str());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(zelos::GetFileSize(file), 3u);
  zelos::HOSMAPPING mapping = zelos::CreateFileMapping(file);
  const void* view = zelos::MapViewOfFile(mapping);
  zelos::CloseMapping(mapping);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(view), 3), "abc");
  zelos::UnmapViewOfFile(view, 3);
  zelos::CloseFile(file);
  EXPECT_EQ(zelos::OpenFileForMapping(moru_test::Wide(m_dir / "folder").c_str()), nullptr);

  zelos::SFindData data;
  zelos::HFINDSEARCH search =
      zelos::FindFirstFile(moru_test::Wide(m_dir / "folder/*.bin").c_str(), &data);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(std::wstring(data.cFileName), L"File.BIN");
  EXPECT_FALSE(zelos::FindNextFile(search, &data));
  zelos::FindClose(search);
  EXPECT_EQ(zelos::FindFirstFile(moru_test::Wide(m_dir / "folder/?.bin").c_str(), &data), nullptr);
}

}  // namespace
