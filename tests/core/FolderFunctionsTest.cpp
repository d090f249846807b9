/*
 * Tests folder listings and the stack of current folders against a real scratch tree. The two are
 * linked: a listing enters its folder and has to leave the current folder and the stack as they
 * were, which is checked with a pop that must fail. The current folder belongs to the whole
 * process, so each push that succeeds is matched by a pop, and the base fixture goes back to the
 * start folder even when a test stops early.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/FolderFunctions.h"
#include "FileTestSupport.h"

namespace {

class FolderFunctionsTest : public CFileTestBase {
 protected:
  FolderFunctionsTest() : CFileTestBase("folders") {}

  // Names and folder flags of a listing, sorted (the system's order is its own).
  std::vector<std::pair<std::wstring, int>> Names(zel::SFileList* list, int size = 100) {
    // Reads the list to its end and closes it, so the caller must not use it again. The folder
    // flag is asked for after each FileListNext() because it describes the entry just returned.
    std::vector<std::pair<std::wstring, int>> names;
    std::vector<wchar_t> buffer(size);
    while (zel::FileListNext(list, buffer.data(), size)) {
      names.push_back({buffer.data(), zel::IsDirectoryTempFileList(list)});
    }
    zel::FileListClose(list);
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(FolderFunctionsTest, Listings) {
  Write("Saves/One.olds", "1");
  Write("Saves/two.OLDS", "2");
  Write("Saves/three.txt", "3");
  Write("Saves/Sub/inner.olds", "4");
  const std::wstring saves = WPath("saves");  // found without regard to case
  const std::wstring before = zel::GetCurrentDirectoryW();

  using Names_t = std::vector<std::pair<std::wstring, int>>;
  // The last argument chooses what is listed: 1 files, 2 folders, 3 both. The pattern ignores
  // case, so "two.OLDS" matches, and subfolders are not searched, so "inner.olds" is absent.
  EXPECT_EQ(Names(zel::GetFileListDirectory(saves.c_str(), L"*.olds", 1)),
            (Names_t{{L"One.olds", 0}, {L"two.OLDS", 0}}));
  EXPECT_EQ(Names(zel::GetFileListDirectory(saves.c_str(), nullptr, 2)),
            (Names_t{{L".", 1}, {L"..", 1}, {L"Sub", 1}}));
  // Six entries: three files, "Sub", "." and "..". An empty pattern matches everything, as a null
  // one does.
  EXPECT_EQ(Names(zel::GetFileListDirectory(saves.c_str(), L"", 3)).size(), 6u);
  // Where there is nothing to list the result is null, not an empty list.
  EXPECT_EQ(zel::GetFileListDirectory(saves.c_str(), L"*.*", 0), nullptr);
  EXPECT_EQ(zel::GetFileListDirectory(WPath("missing").c_str(), L"*.*", 3), nullptr);
  EXPECT_EQ(std::wstring(zel::GetCurrentDirectoryW()), before);  // entered and left again
  EXPECT_FALSE(zel::PopCurrentDirectory());                      // and nothing left pushed

  // A folder holding only folders lists no files.
  ASSERT_TRUE(moru_test::MakeDirs(Path("OnlyFolders/a")));
  EXPECT_EQ(zel::GetFileListDirectory(WPath("OnlyFolders").c_str(), L"*.*", 1), nullptr);

  // The empty folder is the current one; the null folder lists the drives.
  ASSERT_TRUE(zel::SetCurrentDirectoryW(saves.c_str(), true));
  EXPECT_EQ(Names(zel::GetFileListDirectory(L"", L"*.txt", 1)), (Names_t{{L"three.txt", 0}}));
  EXPECT_TRUE(zel::PopCurrentDirectory());
  EXPECT_EQ(Names(zel::GetFileListDirectory(nullptr, nullptr, 3)), (Names_t{{L"/", 1}}));
  EXPECT_EQ(zel::GetFileListDirectory(nullptr, nullptr, 1), nullptr);

  // Names are cut to the buffer; the calls refuse null arguments.
  Write("Long/abcdefghij", "x");
  zel::SFileList* list = zel::GetFileListDirectory(WPath("Long").c_str(), L"abc*", 1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(zel::IsDirectoryTempFileList(list), 0);
  // The refused calls do not use up the entry: the first valid call still returns it.
  EXPECT_EQ(zel::FileListNext(list, nullptr, 10), 0);
  wchar_t buffer[10];
  EXPECT_EQ(zel::FileListNext(list, buffer, 0), 0);
  EXPECT_EQ(zel::FileListNext(list, buffer, 10), 1);
  // Ten characters of room hold nine letters and the closing zero, so the "j" is lost; the next
  // call does not deliver the rest.
  EXPECT_EQ(std::wstring(buffer), L"abcdefghi");
  EXPECT_EQ(zel::FileListNext(list, buffer, 10), 0);
  zel::FileListClose(list);
  zel::FileListClose(nullptr);
  EXPECT_EQ(zel::FileListNext(nullptr, buffer, 10), 0);
  EXPECT_EQ(zel::IsDirectoryTempFileList(nullptr), 0);
}

TEST_F(FolderFunctionsTest, CurrentFolderStack) {
  const std::wstring start = zel::GetCurrentDirectoryW();
  EXPECT_FALSE(zel::PopCurrentDirectory());
  EXPECT_EQ(std::wstring(zel::GetCurrentDirectoryW()), start);

  // a/b where a does not exist: nothing created, nothing pushed.
  EXPECT_FALSE(zel::SetCurrentDirectoryOrCreate(WPath("a/b").c_str(), true));
  EXPECT_FALSE(moru_test::FileExists(Path("a")));
  EXPECT_FALSE(zel::PopCurrentDirectory());

  ASSERT_TRUE(zel::SetCurrentDirectoryOrCreate(WPath("root").c_str(), true));
  // A relative name is taken from the current folder, so this makes and enters root/save.
  ASSERT_TRUE(zel::SetCurrentDirectoryOrCreate(L"save", true));
  EXPECT_TRUE(moru_test::FileExists(Path("root/save")));
  EXPECT_EQ(std::wstring(zel::GetCurrentDirectoryW()), WPath("root/save"));
  // Both kinds of slash are accepted. From root/save, ".." leads to root, "x" is added, "." is
  // dropped and "y" is added. The path need not exist.
  EXPECT_EQ(std::wstring(zel::GetFullPath(L"..\\x/./y")), WPath("root/x/y"));
  EXPECT_EQ(std::string(zel::GetFullPath("z")), Path("root/save/z"));
  // A change that fails pushes nothing, so the next pop leads to root and not to root/save.
  EXPECT_FALSE(zel::SetCurrentDirectoryW(L"missing", true));
  EXPECT_TRUE(zel::PopCurrentDirectory());
  EXPECT_EQ(std::wstring(zel::GetCurrentDirectoryW()), WPath("root"));
  EXPECT_TRUE(zel::PopCurrentDirectory());
  EXPECT_EQ(std::wstring(zel::GetCurrentDirectoryW()), start);
  EXPECT_FALSE(zel::PopCurrentDirectory());
  // An empty path stays empty and does not turn into the current folder.
  EXPECT_EQ(std::wstring(zel::GetFullPath(L"")), L"");
}

}  // namespace
