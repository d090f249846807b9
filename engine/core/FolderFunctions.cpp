/*
 * Changes the current folder, keeps a stack of folders to return to, resolves paths and lists
 * folder contents. GetFileListDirectory reads a listing whole; FileListNext then walks it and
 * FileListClose frees it. Path results live in shared buffers, so a returned pointer holds its
 * text only until the next call that fills the same buffer.
 */
#include "core/FolderFunctions.h"

#include "core/PathRules.h"
#include "platform/os/Utf8.h"
#include "platform/os/FileOs.h"
#include "platform/os/FolderOs.h"

namespace zel {

namespace {

const int kSharedBufferSize = 500;

std::vector<std::wstring> g_folderStack;
wchar_t g_currentFolder[kSharedBufferSize];
wchar_t g_fullPathW[kSharedBufferSize];
char g_fullPathA[kSharedBufferSize];

bool EnterFolder(const wchar_t* folder, bool push, bool create) {
  if (!folder) return false;
  // Saved before the change, since afterwards the old folder could no longer be read.
  if (push) g_folderStack.push_back(GetCurrentDirectoryW());
  bool entered = zelos::SetCurrentDirectory(folder);
  if (!entered && create && *folder) {
    entered = zelos::CreateDirectory(folder) && zelos::SetCurrentDirectory(folder);
  }
  // A failed change removes its own entry, so callers pop only after success.
  if (!entered && push) g_folderStack.pop_back();
  return entered;
}

}  // namespace

const wchar_t* GetCurrentDirectoryW() {
  std::wstring folder;
  zelos::GetCurrentDirectory(folder);
  CopyWideString(g_currentFolder, kSharedBufferSize, folder.c_str());
  return g_currentFolder;
}

bool SetCurrentDirectoryW(const wchar_t* folder, bool push) {
  return EnterFolder(folder, push, false);
}

bool SetCurrentDirectoryOrCreate(const wchar_t* folder, bool push) {
  return EnterFolder(folder, push, true);
}

bool PopCurrentDirectory() {
  if (g_folderStack.empty()) return false;
  // Copied because pop_back destroys the element. The entry is gone even if returning to that
  // folder fails.
  const std::wstring folder = g_folderStack.back();
  g_folderStack.pop_back();
  return zelos::SetCurrentDirectory(folder.c_str());
}

const wchar_t* GetFullPath(const wchar_t* path) {
  std::wstring full;
  zelos::GetFullPathName(path, full);
  CopyWideString(g_fullPathW, kSharedBufferSize, full.c_str());
  return g_fullPathW;
}

const char* GetFullPath(const char* path) {
  g_fullPathA[0] = 0;
  if (!path) return g_fullPathA;
  std::vector<wchar_t> wide(kSharedBufferSize);
  Utf8ToWide(path, wide.data(), kSharedBufferSize);
  // Goes through the wide overload, so this call also overwrites g_fullPathW.
  WideToUtf8(GetFullPath(wide.data()), g_fullPathA, kSharedBufferSize);
  return g_fullPathA;
}

SFileList* GetFileListDirectory(const wchar_t* folder, const wchar_t* filter, int flags) {
  SFileList* list = new SFileList;
  if (!folder) {
    for (const std::wstring& drive : zelos::GetLogicalDrives()) {
      if (flags & FILE_LIST_FOLDERS) list->entries.push_back({drive, false});
    }
  } else {
    const wchar_t* pattern = filter && *filter ? filter : L"*.*";
    // An empty folder name lists the current folder without pushing, which is why the pop below is
    // skipped for it.
    const bool entered = !*folder || SetCurrentDirectoryW(folder, true);
    if (entered) {
      zelos::SFindData data;
      zelos::HFINDSEARCH search = zelos::FindFirstFile(pattern, &data);
      for (bool more = search != nullptr; more; more = zelos::FindNextFile(search, &data)) {
        const bool isFolder = (data.dwFileAttributes & zelos::FILE_ATTRIBUTE_DIRECTORY) != 0;
        if ((isFolder && (flags & FILE_LIST_FOLDERS)) || (!isFolder && (flags & FILE_LIST_FILES))) {
          list->entries.push_back({data.cFileName, !isFolder});
        }
      }
      zelos::FindClose(search);
      if (*folder) PopCurrentDirectory();
    }
  }
  // An empty listing and a folder that cannot be entered both give null; otherwise the caller owns
  // the list.
  if (list->entries.empty()) {
    delete list;
    return nullptr;
  }
  return list;
}

int FileListNext(SFileList* list, wchar_t* buffer, int size) {
  if (!list || !buffer || size <= 0 || list->next >= list->entries.size()) return 0;
  const std::wstring& name = list->entries[list->next].name;
  // A one-character buffer has room only for the terminator, yet the entry still counts as read.
  if (size == 1) {
    buffer[0] = 0;
  } else {
    CopyWideString(buffer, size, name.c_str());
  }
  ++list->next;
  return 1;
}

int IsDirectoryTempFileList(const SFileList* list) {
  if (!list || list->next == 0 || list->next > list->entries.size()) return 0;
  // Describes the entry FileListNext returned last: after three calls next is 3, so entry 2 is
  // tested.
  return list->entries[list->next - 1].isFile ? 0 : 1;
}

void FileListClose(SFileList* list) { delete list; }

}  // namespace zel
