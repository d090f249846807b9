/*
 * Checks how a resource name becomes a file: which folders, pack and current directory are tried
 * and in what order, what the search remembers, and what the open modes do with the result. The
 * tests write small files, set up a new file system over them with Configure or FreshFileSystem,
 * and tell which copy won by its contents or its full name. The current directory is kept apart
 * from the file system object and survives its renewal, so a test that sets one pops it at its
 * end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/FileWinPC.h"
#include "core/PathRules.h"
#include "FileTestSupport.h"

namespace {

class BaseFileSystemTest : public CFileTestBase {
 protected:
  BaseFileSystemTest() : CFileTestBase("filesystem") {}

  // Application root Game/, data root Data/, type-2 folder Textures/, overlay Overlay/.
  zelfile::CBaseFileSystem* Configure(bool withPack) {
    // Starting from a fresh object drops the cache and folder lists of an earlier call, so a test
    // can call this again after changing the disk. It must then use the newly returned pointer,
    // not the old one.
    zelfile::CBaseFileSystem* fs = FreshFileSystem();
    fs->SetRootAppPath(WPath("Game").c_str());
    // A relative data root lies under the application root, here Game/Data.
    fs->SetRootDataPath(L"Data");
    fs->SetRootSavePath(WPath("Save").c_str());
    fs->InsertResourcesPath(L"Textures", zelfile::RESOURCE_TEXTURE);
    // The leading backslash does not make the overlay absolute: it is still looked up under the
    // application root, as Game/Overlay.
    fs->PushSubFolderDataResources(L"\\Overlay");
    if (withPack) fs->InsertResourcesPack(L"pack.zip");
    return fs;
  }

  // Opens `name` in mode 1 and returns its bytes ("" when it does not open).
  std::string Contents(const wchar_t* name, DWORD typeMask, zelfile::CFileWinPC& file) {
    // The caller owns the file object, which stays open so that its full name and its pack and
    // language flags can be checked afterwards. The bytes are copied by size, since file data need
    // not end in a null.
    if (!file.OpenFS(name, 1, true, typeMask) || !file.GetBuffer()) return std::string();
    return std::string(reinterpret_cast<const char*>(file.GetBuffer()), file.Size());
  }
};

// All candidates exist at the start and are listed in the order in which they must win. Each round
// opens the same name, checks that the best one left is found, and then takes it away to expose
// the next.
TEST_F(BaseFileSystemTest, SearchOrderOfAResourceName) {
  struct SCandidate {
    std::string disk;    // where the file lies ("" for the pack)
    std::wstring found;  // the full name the search gives
  };
  // The spellings differ in case from the requested name on purpose. The last entry is not passed
  // through Normal: for a hit in the current directory the folder keeps the spelling it was set
  // with, and only the file name comes out in lower case.
  const std::vector<SCandidate> order = {
      {"Game/Overlay/Textures/Stone.png", Normal("game/overlay/textures/stone.png")},
      {"", Normal("game/data/textures/stone.png")},
      {"Game/Data/Textures/stone.PNG", Normal("game/data/textures/stone.png")},
      {"Game/Overlay/Stone.png", Normal("game/overlay/stone.png")},
      {"Game/stone.png", Normal("game/stone.png")},
      {"Game/Data/Stone.png", Normal("game/data/stone.png")},
      {"Cwd/stone.png", WPath("Cwd") + L"/stone.png"},
  };
  for (size_t i = 0; i < order.size(); ++i) {
    if (!order[i].disk.empty()) Write(order[i].disk, "candidate " + std::to_string(i));
  }
  // Source for the archive. Its text carries index 1, the place of the pack in the list above, and
  // the Packed folder itself is on no search path.
  Write("Packed/textures/stone.png", "candidate 1");
  ASSERT_TRUE(moru_test::MakeDirs(Path("Game/Data")));
  // zip runs inside Packed so that the entry is stored as textures/stone.png, without the folder
  // in front; that is the path looked for below the data root.
  ASSERT_EQ(moru_test::RunTool("cd '" + Path("Packed") + "' && zip -q -r '" +
                               Path("Game/Data/pack.zip") + "' textures"),
            0);
  ASSERT_TRUE(zel::SetCurrentDirectoryW(WPath("Cwd").c_str(), true));

  // Files are withdrawn by deleting them, but candidate 1 lies in the archive, so from round 2 on
  // the setup simply leaves the pack out.
  for (size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(i);
    // Each step lacks every candidate found before it.
    Configure(i <= 1);
    zelfile::CFileWinPC file;
    EXPECT_EQ(Contents(L"Stone.png", zelfile::RESOURCE_TEXTURE, file),
              "candidate " + std::to_string(i));
    EXPECT_EQ(std::wstring(file.GetFullName()), order[i].found);
    EXPECT_EQ(file.IsPack(), order[i].disk.empty());
    file.Close();
    if (!order[i].disk.empty()) {
      ASSERT_EQ(std::remove(Path(order[i].disk).c_str()), 0);
    }
  }
  // The archive still lies in Game/Data at this point, but a pack that was not inserted is not
  // searched, so nothing is left to find.
  Configure(false);
  EXPECT_FALSE(FileSystem()->FileExist(L"stone.png", true, zelfile::RESOURCE_TEXTURE, true));
  EXPECT_TRUE(zel::PopCurrentDirectory());
}

TEST_F(BaseFileSystemTest, CacheServesARepeatedSearch) {
  Write("Game/Data/Textures/Cached.png", "c");
  Write("Cwd/here.png", "h");
  ASSERT_TRUE(zel::SetCurrentDirectoryW(WPath("Cwd").c_str(), true));
  zelfile::CBaseFileSystem* fs = Configure(false);
  // These two searches come before the deletion so that the results can be remembered; a hit after
  // it cannot come from the disk.
  ASSERT_TRUE(fs->FileExist(L"cached.png", true, zelfile::RESOURCE_TEXTURE, true));
  ASSERT_TRUE(fs->FileExist(L"here.png", true, zelfile::RESOURCE_TEXTURE, true));
  ASSERT_EQ(std::remove(Path("Game/Data/Textures/Cached.png").c_str()), 0);
  ASSERT_EQ(std::remove(Path("Cwd/here.png").c_str()), 0);

  // Found under a resource folder: served from the cache although the file is gone.
  EXPECT_TRUE(fs->FileExist(L"cached.png", true, zelfile::RESOURCE_TEXTURE, true));
  std::wstring found;
  fs->GetFullPathTempFile(found);
  EXPECT_EQ(found, Normal("game/data/textures/cached.png"));
  // Another spelling is another name for the cache.
  EXPECT_FALSE(fs->FileExist(L"CACHED.png", true, zelfile::RESOURCE_TEXTURE, true));
  // Found in the current folder: searched again every time.
  EXPECT_FALSE(fs->FileExist(L"here.png", true, zelfile::RESOURCE_TEXTURE, true));
  // A failed search also resets the last result: the path becomes empty instead of keeping the one
  // found before.
  EXPECT_FALSE(fs->IsTempFilePack());
  fs->GetFullPathTempFile(found);
  EXPECT_EQ(found, L"");

  // The accessor's destroy really forgets: a fresh file system has no cache and no roots.
  zelfile::CBaseFileSystem* fresh = FreshFileSystem();
  EXPECT_EQ(fresh->GetRootAppPath(), L"");
  EXPECT_EQ(fresh->GetFindType(), 1);
  EXPECT_FALSE(fresh->FileExist(L"cached.png", true, zelfile::RESOURCE_TEXTURE, true));
  EXPECT_TRUE(zel::PopCurrentDirectory());
}

// Two threads searching at once (the sound thread reopens a looping stream while the main thread
// loads a texture): each reads back the file it found itself, and the small cache that both
// churn never hands out a dropped record.
TEST_F(BaseFileSystemTest, TwoThreadsSearchingAtOnceEachReadTheirOwnResult) {
  const int kFiles = 12;
  for (int i = 0; i < kFiles; ++i) Write("Game/Data/Textures/t" + std::to_string(i) + ".png", "x");
  zelfile::CBaseFileSystem* fs = Configure(false);
  std::atomic<int> wrong{0};
  // The threads start at 0 and 5 and so ask for different names in each round: in round 8 one
  // wants t8 and the other t1, as (5 + 8) % 12 is 1. The path is fetched by a second call after
  // FileExist, so it is right only if one thread's search cannot replace the other's result in
  // between.
  auto search = [&](int first) {
    for (int round = 0; round < 400; ++round) {
      const int i = (first + round) % kFiles;
      const std::wstring name = L"t" + std::to_wstring(i) + L".png";
      if (!fs->FileExist(name.c_str(), true, zelfile::RESOURCE_TEXTURE, true)) ++wrong;
      std::wstring found;
      fs->GetFullPathTempFile(found);
      if (found != Normal("game/data/textures/t" + std::to_string(i) + ".png")) ++wrong;
    }
  };
  std::thread other(search, 5);
  search(0);
  // Joined before the counter is checked, because the other thread may still be adding to it and
  // uses locals of this test by reference.
  other.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST_F(BaseFileSystemTest, DataFileFoundWithoutRegardToCase) {
  Write("Game/Data/Xml/Fps.xml", "<fps/>");
  Configure(false);
  // No folder is registered for this type, so the names bring their own data folder. Case and kind
  // of slash make no difference to the file found.
  for (const wchar_t* name : {L"data/xml/fps.xml", L"DATA\\XML\\FPS.XML", L"Data/Xml/Fps.xml"}) {
    SCOPED_TRACE(moru_test::Narrow(name));
    zelfile::CFileWinPC file;
    EXPECT_EQ(Contents(name, zelfile::RESOURCE_XML, file), "<fps/>");
    EXPECT_EQ(std::wstring(file.GetFullName()), Normal("game/data/xml/fps.xml"));
    EXPECT_FALSE(file.IsLanguage());
  }
  // By its full path, in any case.
  zelfile::CFileWinPC file;
  EXPECT_EQ(Contents(Normal("GAME/DATA/XML/FPS.XML").c_str(), zelfile::RESOURCE_XML, file),
            "<fps/>");
}

TEST_F(BaseFileSystemTest, LocalisedFilesAndStreamRoot) {
  Write("Game/Data/Loc/En/Textures/Button.png", "en");
  Write("Game/Music/Theme.ogg", "ogg");
  // A decoy in the data root: the sound must come from the stream root, and the size of 3 read
  // below tells the two apart.
  Write("Game/Data/Theme.ogg", "not here");
  zelfile::CBaseFileSystem* fs = Configure(false);
  fs->SetRootStreamFilesPath(L"Music");
  fs->InsertResourcesPath(L"", zelfile::RESOURCE_SOUND);
  // The path is put together from the data root, this folder, the current language, the subfolder
  // and the name, which gives game/data/loc/en/textures/button.png. The language is set only
  // afterwards, so it cannot be fixed at this call.
  fs->InsertLocalisationFile(L"Loc", L"Textures", L"Button.PNG", zelfile::RESOURCE_TEXTURE);
  fs->InsertLocalisationFile(L"Loc", L"Textures", L"ignored.png", zelfile::RESOURCE_VIDEO);
  fs->AddRootLocalisationPath(L"loc");
  fs->SetTempLanguage(L"en");

  zelfile::CFileWinPC button;
  EXPECT_EQ(Contents(L"button.png", zelfile::RESOURCE_TEXTURE, button), "en");
  EXPECT_EQ(std::wstring(button.GetFullName()), Normal("game/data/loc/en/textures/button.png"));
  EXPECT_TRUE(button.IsLanguage());

  zelfile::CFileWinPC theme;
  ASSERT_TRUE(theme.OpenFS(L"Theme.ogg", 0, true, zelfile::RESOURCE_SOUND));
  EXPECT_EQ(std::wstring(theme.GetFullName()), Normal("game/music/theme.ogg"));
  char out[8] = {0};
  // Eight bytes are asked for and three exist. The zeroed array supplies the terminator that the
  // comparison in the next line relies on.
  EXPECT_EQ(theme.Read(out, 1, 8), 3u);
  EXPECT_EQ(std::string(out), "ogg");

  // An unknown type is stored as 0; it neither stays 7 nor returns to the 1 that a fresh file
  // system starts with.
  fs->SetFindType(7);
  EXPECT_EQ(fs->GetFindType(), 0);
}

TEST_F(BaseFileSystemTest, AbsoluteOverlayIsUsedAsItIs) {
  Write("Extra/Textures/Extra.png", "extra");
  Write("Game/Data/Textures/Extra.png", "data");
  zelfile::CBaseFileSystem* fs = Configure(false);
  // The absolute overlay is not put under the application root, and it wins over the copy in the
  // data folder.
  fs->PushSubFolderDataResources(WPath("Extra").c_str());
  zelfile::CFileWinPC file;
  EXPECT_EQ(Contents(L"extra.png", zelfile::RESOURCE_TEXTURE, file), "extra");
  EXPECT_EQ(std::wstring(file.GetFullName()), Normal("extra/textures/extra.png"));
  file.Close();
  fs = Configure(false);
  fs->PushSubFolderDataResources(WPath("Extra").c_str());
  // Erasing matches the entry despite other case and a trailing backslash, so the same name now
  // falls through to the data copy.
  fs->EraseSubFolderDataResources(WPath("EXTRA\\").c_str());
  EXPECT_EQ(Contents(L"extra.png", zelfile::RESOURCE_TEXTURE, file), "data");
}

TEST_F(BaseFileSystemTest, WriteModes) {
  Write("Game/Data/Textures/old.png", "old");
  ASSERT_TRUE(moru_test::MakeDirs(Path("Cwd")));
  ASSERT_TRUE(zel::SetCurrentDirectoryW(WPath("Cwd").c_str(), true));
  Configure(false);
  {
    // The scope closes the writer before the file is read back, so that its bytes have reached the
    // disk.
    zelfile::CFileWinPC file;
    ASSERT_TRUE(file.OpenFS(L"old.png", 3, true, zelfile::RESOURCE_TEXTURE));
    EXPECT_EQ(file.Write("new", 1, 3), 3u);
  }
  EXPECT_EQ(moru_test::ReadFile(Path("Game/Data/Textures/old.png")), "new");
  {
    // Found nowhere: created in the current folder, under its lower-case name.
    zelfile::CFileWinPC file;
    // Opening for writing does not create folders, so this fails until Brand exists. The folder
    // part keeps its case; only the file name is lowered, giving Brand/new.txt.
    EXPECT_FALSE(file.OpenFS(L"Brand\\NEW.txt", 3, true, zelfile::RESOURCE_XML));
    ASSERT_TRUE(moru_test::MakeDirs(Path("Cwd/Brand")));
    ASSERT_TRUE(file.OpenFS(L"Brand\\NEW.txt", 3, true, zelfile::RESOURCE_XML));
    EXPECT_EQ(file.Write("n", 1, 1), 1u);
  }
  EXPECT_EQ(moru_test::ReadFile(Path("Cwd/Brand/new.txt")), "n");
  {
    // Text writing never searches: the file is made here although the data has one.
    zelfile::CFileWinPC file;
    ASSERT_TRUE(file.OpenFS(L"Old.PNG", 4, true, zelfile::RESOURCE_ANY));
    EXPECT_TRUE(file.Print(L"%d", 42));
  }
  EXPECT_EQ(moru_test::ReadFile(Path("Cwd/old.png")), "42");
  EXPECT_EQ(moru_test::ReadFile(Path("Game/Data/Textures/old.png")), "new");
  EXPECT_TRUE(zel::PopCurrentDirectory());
}

TEST_F(BaseFileSystemTest, ConfigurationLists) {
  Write("Models/a.x", "m");
  Write("Textures/a.x", "t");
  // This test sets no roots, so the resource folders are resolved against the current directory,
  // which has to be the test's own root.
  ASSERT_TRUE(zel::SetCurrentDirectoryW(WPath("").c_str(), true));
  zelfile::CBaseFileSystem* fs = FreshFileSystem();
  // A mask of two types puts the folder in both entries.
  fs->InsertResourcesPath(L"\\Models", 6);
  zelfile::CFileWinPC file;
  EXPECT_EQ(Contents(L"a.x", zelfile::RESOURCE_MODEL, file), "m");
  EXPECT_EQ(Contents(L"a.x", zelfile::RESOURCE_TEXTURE, file), "m");
  file.Close();
  fs = FreshFileSystem();
  fs->InsertResourcesPath(L"Models", 6);
  // Only the texture entry loses the folder; the model entry keeps it. Without this the texture
  // search would still return the copy in Models, as it did above.
  fs->EraseResourcesPath(L"MODELS/", zelfile::RESOURCE_TEXTURE);
  fs->InsertResourcesPath(L"Textures", zelfile::RESOURCE_TEXTURE);
  EXPECT_EQ(Contents(L"a.x", zelfile::RESOURCE_TEXTURE, file), "t");
  file.Close();
  // After clearing every type the file still exists in both subfolders, but the search no longer
  // enters them.
  fs->ClearResourcesPathes(zelfile::RESOURCE_ANY);
  EXPECT_FALSE(fs->FileExist(L"a.x", true, zelfile::RESOURCE_MODEL, true));
  EXPECT_TRUE(zel::PopCurrentDirectory());
}

}  // namespace
