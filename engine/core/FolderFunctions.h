// Folder functions: the current folder with a process-wide stack of saved folders, full paths,
// and folder listings. The results of GetCurrentDirectoryW and GetFullPath live in shared
// buffers that the next call of the same function overwrites; nothing here takes a lock, so
// these functions are used from one thread at a time.
#pragma once

#include <string>
#include <vector>

namespace zel {

// A folder listing, owned by the caller and freed with FileListClose.
struct SFileListEntry {
  std::wstring name;  // bare name, no folder
  bool isFile = true;
};
struct SFileList {
  std::vector<SFileListEntry> entries;  // in the order the system listed them
  size_t next = 0;                      // index of the entry FileListNext returns next
};

// Listing flags.
const int FILE_LIST_FILES = 1;
const int FILE_LIST_FOLDERS = 2;

// The current folder as the system spells it (shared buffer of 500 characters).
const wchar_t* GetCurrentDirectoryW();
// Enters the folder; with `push` the previous current folder is saved on the stack first (and
// dropped again when the folder cannot be entered).
bool SetCurrentDirectoryW(const wchar_t* folder, bool push);
// As SetCurrentDirectoryW, creating the folder (one level) when it cannot be entered.
bool SetCurrentDirectoryOrCreate(const wchar_t* folder, bool push);
// Re-enters the folder on top of the stack and removes it; false for an empty stack or when the
// folder cannot be entered.
bool PopCurrentDirectory();

// The absolute form of `path` (shared buffers of 500 characters, one per width); "" when it
// cannot be formed.
const char* GetFullPath(const char* path);
const wchar_t* GetFullPath(const wchar_t* path);

// Lists `folder` ("": the current folder) with `filter` (null or "": "*.*")
// and FILE_LIST_* flags. A null folder lists the logical drives as folders. Null when nothing
// was listed.
SFileList* GetFileListDirectory(const wchar_t* folder, const wchar_t* filter, int flags);
// Copies the next name (cut to size - 1 characters); 1 when a name was returned, 0 at the end
// or for a null listing, null buffer or size 0.
int FileListNext(SFileList* list, wchar_t* buffer, int size);
// 1 when the entry last returned by FileListNext is a folder.
int IsDirectoryTempFileList(const SFileList* list);
// Frees the listing; null is ignored.
void FileListClose(SFileList* list);

}  // namespace zel
