#include <gtest/gtest.h>

#include <string>

#include "core/FileWinPC.h"
#include "core/PathRules.h"
#include "FileTestSupport.h"

namespace {

const std::string kStored = "stored entry: kept as it is, byte for byte";

std::string Deflatable() {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "deflated line " + std::to_string(i % 7) + "\n";
  return text;
}

class ZipPackTest : public CFileTestBase {
 protected:
  ZipPackTest() : CFileTestBase("zippack") {}

  void SetUp() override {
    // Mixed-case names, a folder entry, one stored and one deflated entry.
    Write("Src/Textures/Stone.PNG", kStored);
    Write("Src/Xml/Level.Xml", Deflatable());
    ASSERT_TRUE(moru_test::MakeDirs(Path("Game/Data/Packs")));
    const std::string zip = Path("Game/Data/Packs/Main.zip");
    ASSERT_EQ(moru_test::RunTool("cd '" + Path("Src") + "' && zip -q -0 '" + zip +
                                 "' Textures/Stone.PNG && zip -q -r '" + zip + "' Xml"),
              0);
    m_zip = moru_test::ReadFile(zip);
    ASSERT_NE(m_zip.find("Xml/"), std::string::npos);
  }

  zelfile::CBaseFileSystem* Configure(const wchar_t* pack = L"Packs\\Main.zip") {
    zelfile::CBaseFileSystem* fs = FreshFileSystem();
    fs->SetRootAppPath(WPath("Game").c_str());
    fs->SetRootDataPath(L"Data");
    fs->InsertResourcesPath(L"packs/textures", zelfile::RESOURCE_TEXTURE);
    fs->InsertResourcesPath(L"packs/xml", zelfile::RESOURCE_XML);
    fs->InsertResourcesPack(pack);
    return fs;
  }

  std::string Contents(zelfile::CFileWinPC& file) {
    if (!file.GetBuffer()) return std::string();
    return std::string(reinterpret_cast<const char*>(file.GetBuffer()), file.Size());
  }

  // Rewrites the archive with one byte changed.
  void Damage(size_t at, char value) {
    std::string bytes = m_zip;
    ASSERT_LT(at, bytes.size());
    bytes[at] = value;
    Write("Game/Data/Packs/Main.zip", bytes);
  }

  std::string m_zip;
};

TEST_F(ZipPackTest, EntriesOpenByFullAndRelativeKeys) {
  Configure();
  const std::wstring packFolder = Normal("game/data/packs/");
  struct SCase {
    std::wstring name;
    DWORD typeMask;
    std::string bytes;
    std::wstring fullName;
  };
  const SCase cases[] = {
      // Through the resource folder, by the relative key, by the full key.
      {L"Stone.png", zelfile::RESOURCE_TEXTURE, kStored, packFolder + L"textures/stone.png"},
      {L"packs/textures/stone.png", zelfile::RESOURCE_ANY, kStored,
       packFolder + L"textures/stone.png"},
      {packFolder + L"textures/stone.png", zelfile::RESOURCE_TEXTURE, kStored,
       packFolder + L"textures/stone.png"},
      {L"level.xml", zelfile::RESOURCE_XML, Deflatable(), packFolder + L"xml/level.xml"},
      {L"Packs\\Xml\\LEVEL.XML", zelfile::RESOURCE_XML, Deflatable(),
       packFolder + L"xml/level.xml"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(moru_test::Narrow(c.name));
    zelfile::CFileWinPC file;
    ASSERT_TRUE(file.OpenFS(c.name.c_str(), 1, true, c.typeMask));
    EXPECT_TRUE(file.IsPack());
    EXPECT_EQ(Contents(file), c.bytes);
    EXPECT_EQ(file.Size(), c.bytes.size());
    EXPECT_EQ(std::wstring(file.GetFullName()), c.fullName);

    // A byte stream over the entry reads the same bytes.
    zelfile::CFileWinPC stream;
    ASSERT_TRUE(stream.OpenFS(c.name.c_str(), 0, true, c.typeMask));
    EXPECT_TRUE(stream.IsPack());
    EXPECT_EQ(stream.GetBuffer(), nullptr);
    std::string read(c.bytes.size() + 8, '\0');
    EXPECT_EQ(stream.Read(&read[0], 1, static_cast<DWORD>(read.size())), c.bytes.size());
    read.resize(c.bytes.size());
    EXPECT_EQ(read, c.bytes);
    EXPECT_TRUE(stream.Eof());
    EXPECT_EQ(stream.Write("x", 1, 1), 0u);
  }

  // Sounds never come from packs (asked of a fresh file system: the cache would serve the
  // earlier search for any type); an entry cannot be written.
  Configure();
  zelfile::CFileWinPC file;
  EXPECT_FALSE(file.OpenFS(L"packs/textures/stone.png", 0, true, zelfile::RESOURCE_SOUND));
  EXPECT_FALSE(file.OpenFS(L"packs/textures/stone.png", 3, true, zelfile::RESOURCE_ANY));
  // The folder entry is indexed but does not open.
  zelfile::CBaseFileSystem* fs = FileSystem();
  ASSERT_TRUE(fs->FileExist(L"packs/xml/", false, zelfile::RESOURCE_ANY, true));
  EXPECT_TRUE(fs->IsTempFilePack());
  EXPECT_EQ(fs->GetSizeTempPackFile(), 0u);
  EXPECT_FALSE(file.OpenFS(L"packs/xml/", 1, false, zelfile::RESOURCE_ANY));

  // Unpacking reopens the archive after CloseOpenFiles.
  fs->CloseOpenFiles();
  EXPECT_TRUE(file.OpenFS(L"level.xml", 1, true, zelfile::RESOURCE_XML));
  EXPECT_EQ(Contents(file), Deflatable());
}

TEST_F(ZipPackTest, ListingShowsDirectEntries) {
  zelfile::CBaseFileSystem* fs = Configure();
  fs->InsertResourcesPack(L"packs/main.zip");  // the same pack again: indexed once
  zel::SFileList* list = fs->GetFileListDirectory(WPath("Game/Data/Packs").c_str(), L"*.zip", 3);
  ASSERT_NE(list, nullptr);
  std::vector<std::pair<std::wstring, int>> names;
  wchar_t name[100];
  while (fs->FileListNext(list, name, 100)) names.push_back({name, fs->IsDirectoryTempFileList(list)});
  fs->FileListClose(list);
  // The disk entry (the pack itself, matching the filter), then the pack's direct entries
  // whatever the filter: "xml/" is a folder entry; "textures/stone.png" lies deeper.
  const std::vector<std::pair<std::wstring, int>> expected = {{L"Main.zip", 0}, {L"xml", 1}};
  EXPECT_EQ(names, expected);

  // A folder that exists only inside the pack.
  list = fs->GetFileListDirectory(WPath("Game/Data/Packs/xml").c_str(), nullptr, 1);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(fs->FileListNext(list, name, 100), 1);
  EXPECT_EQ(std::wstring(name), L"level.xml");
  EXPECT_EQ(fs->IsDirectoryTempFileList(list), 0);
  EXPECT_EQ(fs->FileListNext(list, name, 100), 0);
  fs->FileListClose(list);
}

TEST_F(ZipPackTest, FlippedStoredByteFailsOnItsCrc) {
  const size_t at = m_zip.find(kStored);
  ASSERT_NE(at, std::string::npos);
  Damage(at + 3, static_cast<char>(m_zip[at + 3] ^ 0x20));
  Configure();
  zelfile::CFileWinPC file;
  EXPECT_FALSE(file.OpenFS(L"stone.png", 1, true, zelfile::RESOURCE_TEXTURE));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(std::wstring(file.GetFullName()), L"");
  const std::string packPath = moru_test::Narrow(Normal("game/data/packs/main.zip"));
  const std::string entryPath = moru_test::Narrow(Normal("game/data/packs/textures/stone.png"));
  EXPECT_TRUE(LogHas("CBaseFileSystem::GetBufferTempPackFile. unzCloseCurrentFile zipFile : " +
                     packPath + " file : " + entryPath));
  // The deflated entry of the same pack is unharmed.
  EXPECT_TRUE(file.OpenFS(L"level.xml", 1, true, zelfile::RESOURCE_XML));
  EXPECT_EQ(Contents(file), Deflatable());
}

// Raises the stored size of an entry in its local and its central header, so that the entry
// holds fewer bytes than it claims.
TEST_F(ZipPackTest, ShortEntryReadIsAFailure) {
  std::string bytes = m_zip;
  const std::string name = "Textures/Stone.PNG";
  auto raise = [&](const std::string& signature, size_t sizeOffset, size_t nameOffset) {
    for (size_t at = bytes.find(signature); at != std::string::npos;
         at = bytes.find(signature, at + 1)) {
      if (bytes.compare(at + nameOffset, name.size(), name) == 0) {
        bytes[at + sizeOffset] = static_cast<char>(bytes[at + sizeOffset] + 10);
        return true;
      }
    }
    return false;
  };
  ASSERT_TRUE(raise(std::string("PK\x03\x04", 4), 22, 30));
  ASSERT_TRUE(raise(std::string("PK\x01\x02", 4), 24, 46));
  Write("Game/Data/Packs/Main.zip", bytes);
  zelfile::CBaseFileSystem* fs = Configure();
  ASSERT_TRUE(fs->FileExist(L"stone.png", true, zelfile::RESOURCE_TEXTURE, true));
  EXPECT_EQ(fs->GetSizeTempPackFile(), kStored.size() + 10);
  zelfile::CFileWinPC file;
  EXPECT_FALSE(file.OpenFS(L"stone.png", 1, true, zelfile::RESOURCE_TEXTURE));
  EXPECT_FALSE(file.OpenFS(L"stone.png", 0, true, zelfile::RESOURCE_TEXTURE));
  EXPECT_TRUE(LogHas("CBaseFileSystem::GetBufferTempPackFile. unzReadCurrentFile zipFile : "));
}

// Entries spelled with accented or Cyrillic capitals, and entries stored in lower case, are
// found whatever case the request uses.
TEST_F(ZipPackTest, AccentedAndCyrillicCapitalsFindTheirEntriesBothWays) {
  Write("Accents/Textures/\u00c9T\u00c9.PNG", kStored);
  Write("Accents/Xml/\u043a\u043e\u0442.xml", Deflatable());
  ASSERT_EQ(moru_test::RunTool("cd '" + Path("Accents") + "' && LC_ALL=C.UTF-8 zip -q -r '" +
                               Path("Game/Data/Packs/Main.zip") + "' Textures Xml"),
            0);
  zelfile::CBaseFileSystem* fs = Configure();
  zelfile::CFileWinPC file;
  ASSERT_TRUE(file.OpenFS(L"packs/textures/\u00e9t\u00e9.png", 1, true, zelfile::RESOURCE_ANY)) << Log();
  EXPECT_EQ(Contents(file), kStored);
  ASSERT_TRUE(file.OpenFS(L"\u00c9t\u00e9.Png", 1, true, zelfile::RESOURCE_TEXTURE));
  EXPECT_EQ(Contents(file), kStored);
  ASSERT_TRUE(file.OpenFS(L"PACKS\\XML\\\u041a\u041e\u0422.XML", 1, true, zelfile::RESOURCE_XML));
  EXPECT_EQ(Contents(file), Deflatable());
  EXPECT_TRUE(fs->FileExist(L"\u041a\u043e\u0422.xml", true, zelfile::RESOURCE_XML, true));
}

// Info-ZIP's -fz writes every size in the zip64 fields, as any archiver does past 4 GiB or
// 65,535 entries: the entries open as in any other pack. One whose size does not fit the 32
// bits the file system hands out is refused with its line.
TEST_F(ZipPackTest, Zip64SizeFieldsAreRead) {
  const std::string zip = Path("Game/Data/Packs/Main.zip");
  ASSERT_EQ(moru_test::RunTool("rm -f '" + zip + "' && cd '" + Path("Src") + "' && zip -q -fz -0 '" + zip +
                               "' Textures/Stone.PNG && zip -q -fz -r '" + zip + "' Xml"),
            0);
  Configure();
  zelfile::CFileWinPC file;
  ASSERT_TRUE(file.OpenFS(L"stone.png", 1, true, zelfile::RESOURCE_TEXTURE)) << Log();
  EXPECT_EQ(Contents(file), kStored);
  ASSERT_TRUE(file.OpenFS(L"level.xml", 1, true, zelfile::RESOURCE_XML)) << Log();
  EXPECT_EQ(Contents(file), Deflatable());

  // The central record's zip64 field (tag 1: uncompressed size, then compressed size) of the
  // stored entry now claims 4 GiB and more.
  std::string bytes = moru_test::ReadFile(zip);
  const size_t central = bytes.find("PK\x01\x02");
  ASSERT_NE(central, std::string::npos);
  const size_t extra = bytes.find(std::string("\x01\x00", 2), central + 46);
  ASSERT_NE(extra, std::string::npos);
  bytes[extra + 4 + 4] = 1;  // the high word of the uncompressed size
  Write("Game/Data/Packs/Main.zip", bytes);
  zelfile::CBaseFileSystem* fs = Configure();
  EXPECT_FALSE(fs->FileExist(L"stone.png", false, zelfile::RESOURCE_TEXTURE, true));
  EXPECT_TRUE(LogHas("too large")) << Log();
  EXPECT_TRUE(fs->FileExist(L"level.xml", false, zelfile::RESOURCE_XML, true));
}

TEST_F(ZipPackTest, DamagedArchivesAreRefused) {
  struct SCase {
    const char* what;
    std::string bytes;
    const char* logLine;
  };
  const SCase cases[] = {
      {"empty file", "", "CBaseFileSystem::InsertPack. Open zip file : "},
      {"truncated", m_zip.substr(0, m_zip.size() / 2), "CBaseFileSystem::InsertPack. Open zip file : "},
      // The zip reader refuses an archive without entries when it opens it.
      {"no entries", std::string("PK\x05\x06", 4) + std::string(18, '\0'),
       "CBaseFileSystem::InsertPack. Open zip file : "},
      {"not a zip", std::string(300, 'z'), "CBaseFileSystem::InsertPack. Open zip file : "},
  };
  const std::string packPath = moru_test::Narrow(Normal("game/data/packs/main.zip"));
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    Write("Game/Data/Packs/Main.zip", c.bytes);
    const int before = LogCount(std::string(c.logLine) + packPath);
    zelfile::CBaseFileSystem* fs = Configure();
    EXPECT_EQ(LogCount(std::string(c.logLine) + packPath), before + 1);
    EXPECT_FALSE(fs->FileExist(L"stone.png", true, zelfile::RESOURCE_TEXTURE, true));
    EXPECT_FALSE(fs->FileExist(L"packs/textures/stone.png", true, zelfile::RESOURCE_ANY, true));
  }
  // A path whose UTF-8 form decodes to more than 999 characters cannot be opened.
  EXPECT_EQ(zelfile::ZipOpen(std::string(1000, 'a').c_str()), nullptr);
}

}  // namespace
