/*
 * Finds files through the case-insensitive lookup, then opens, inspects, maps or lists them with
 * POSIX calls. Reads and attribute queries go through WithDiskPath, which may start from a cached
 * spelling; writes and folder listings ask ResolveDiskPath directly. A mapping is built in the
 * order OpenFileForMapping, CreateFileMapping, MapViewOfFile. A folder search is read in full at
 * the start and then handed out entry by entry.
 */
#include "platform/os/FileOs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>


#include "platform/os/Utf8.h"
#include "platform/os/PathCase.h"
#include "platform/os/WideCase.h"

namespace zelos {

struct SOsFile {
  int descriptor = -1;
};

// Borrows the descriptor of its SOsFile and never closes it, so the file handle must stay open
// until MapViewOfFile has run.
struct SOsMapping {
  int descriptor = -1;
  uint64_t size = 0;
};

// A snapshot of the matches, with `next` the index of the entry to hand out; files created after
// FindFirstFile do not appear.
struct SFindSearch {
  std::vector<SFindData> entries;
  size_t next = 0;
};

namespace {

// Runs `use` on the disk spelling of `path` until it succeeds: first on a cached resolution,
// taken on trust, and when that fails once more on a fresh lookup. `use` gets the disk path
// and whether the path exists.
template <typename T, typename F>
T WithDiskPath(const wchar_t* path, T failed, F use) {
  std::string diskPath;
  bool exists = false;
  ResolveDiskPathForOpen(path, diskPath, &exists);
  if (diskPath.empty()) return failed;
  if (exists) {
    const T result = use(diskPath, true);
    if (result != failed) return result;
    // The cached spelling may be stale, for example after a rename outside the engine, so it is
    // dropped before the fresh lookup. `use` can therefore run twice and must be harmless to
    // repeat.
    ForgetDiskPath(path);
    exists = ResolveDiskPath(path, diskPath);
    if (diskPath.empty()) return failed;
  }
  return use(diskPath, exists);
}

}  // namespace

FILE* OpenStream(const wchar_t* path, const char* mode) {
  if (!mode) return nullptr;
  // Modes that begin with 'r', "r+" included, never create a file, so the cached lookup and its
  // retry fit them.
  if (mode[0] == 'r') {
    return WithDiskPath<FILE*>(path, nullptr, [&](const std::string& diskPath, bool) {
      return std::fopen(diskPath.c_str(), mode);
    });
  }
  // A write may create the file: the lookup asks the disk, and a new name joins its folder's
  // cached listing.
  std::string diskPath;
  const bool exists = ResolveDiskPath(path, diskPath);
  if (diskPath.empty()) return nullptr;
  // Asked before fopen adds the new name, so that NotePathCreated learns how the listing stood
  // before this change.
  const bool current = !exists && IsFolderListingCurrent(diskPath);
  FILE* stream = std::fopen(diskPath.c_str(), mode);
  if (stream && !exists) NotePathCreated(diskPath, current);
  return stream;
}

DWORD GetFileAttributes(const wchar_t* path) {
  return WithDiskPath<DWORD>(path, INVALID_FILE_ATTRIBUTES, [](const std::string& diskPath, bool exists) {
    struct stat info;
    if (!exists || stat(diskPath.c_str(), &info) != 0) return INVALID_FILE_ATTRIBUTES;
    return S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
  });
}

bool IsExistingFile(const wchar_t* path) {
  const DWORD attributes = GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

HOSFILE OpenFileForMapping(const wchar_t* path) {
  const int descriptor = WithDiskPath<int>(path, -1, [](const std::string& diskPath, bool exists) {
    return exists ? open(diskPath.c_str(), O_RDONLY | O_CLOEXEC) : -1;
  });
  if (descriptor < 0) return nullptr;
  struct stat info;
  // Opening a folder with O_RDONLY succeeds, so folders are turned away here; no handle owns the
  // descriptor yet, so it is closed by hand.
  if (fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(descriptor);
    return nullptr;
  }
  HOSFILE file = new SOsFile;
  file->descriptor = descriptor;
  return file;
}

uint64_t GetFileSize(HOSFILE file) {
  struct stat info;
  if (!file || fstat(file->descriptor, &info) != 0 || info.st_size < 0) return 0;
  return static_cast<uint64_t>(info.st_size);
}

HOSMAPPING CreateFileMapping(HOSFILE file) {
  const uint64_t size = GetFileSize(file);
  // A size of 0 covers a null handle, a failed query and an empty file alike; mmap refuses a
  // length of 0 anyway.
  if (size == 0) return nullptr;
  HOSMAPPING mapping = new SOsMapping;
  mapping->descriptor = file->descriptor;
  mapping->size = size;
  return mapping;
}

const void* MapViewOfFile(HOSMAPPING mapping) {
  if (!mapping) return nullptr;
  void* view = mmap(nullptr, static_cast<size_t>(mapping->size), PROT_READ, MAP_PRIVATE,
                    mapping->descriptor, 0);
  // mmap reports failure as MAP_FAILED, which is not null.
  return view == MAP_FAILED ? nullptr : view;
}

void UnmapViewOfFile(const void* view, uint64_t size) {
  if (view && size) munmap(const_cast<void*>(view), static_cast<size_t>(size));
}

void CloseMapping(HOSMAPPING mapping) { delete mapping; }

void CloseFile(HOSFILE file) {
  if (!file) return;
  if (file->descriptor >= 0) close(file->descriptor);
  delete file;
}

namespace {

wchar_t Lower(wchar_t c) { return LowerCase(c); }

// '*' any run, '?' any one character; case is ignored.
bool Matches(const wchar_t* pattern, const wchar_t* name) {
  // `star` is the latest '*' and `resume` the place in the name where its run ends. On a mismatch
  // the run takes one more character and matching restarts behind the star. For "*ab" and "aab",
  // 'b' fails against the second 'a', `resume` moves to 1 and "ab" then matches.
  const wchar_t* star = nullptr;
  const wchar_t* resume = nullptr;
  while (*name) {
    if (*pattern == L'*') {
      star = pattern++;
      resume = name;
    } else if (*pattern && (*pattern == L'?' || Lower(*pattern) == Lower(*name))) {
      ++pattern;
      ++name;
    } else if (star) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == L'*') ++pattern;
  // The name is used up, so only stars may be left over: "a*" matches "a", while "a?" does not.
  return *pattern == 0;
}

}  // namespace

HFINDSEARCH FindFirstFile(const wchar_t* pattern, SFindData* data) {
  if (!pattern || !*pattern || !data) return nullptr;
  std::wstring folder;
  std::wstring namePattern = pattern;
  const size_t cut = namePattern.find_last_of(L"/\\");
  if (cut != std::wstring::npos) {
    folder = namePattern.substr(0, cut + 1);
    namePattern.erase(0, cut + 1);
  }
  // Taken literally, "*.*" would demand a dot and miss names such as "readme".
  if (namePattern == L"*.*") namePattern = L"*";
  std::string diskFolder;
  if (!ResolveDiskPath(folder.empty() ? L"." : folder.c_str(), diskFolder)) return nullptr;
  DIR* dir = opendir(diskFolder.c_str());
  if (!dir) return nullptr;
  SFindSearch* search = new SFindSearch;
  while (dirent* entry = readdir(dir)) {
    SFindData found;
    zel::Utf8ToWide(entry->d_name, found.cFileName, MAX_PATH);
    if (!Matches(namePattern.c_str(), found.cFileName)) continue;
    struct stat info;
    const std::string entryPath = diskFolder + "/" + entry->d_name;
    // stat follows links, so a link to a folder is listed as a folder; an entry whose stat fails
    // is still listed, as a normal file.
    const bool isFolder = stat(entryPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    found.dwFileAttributes = isFolder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    search->entries.push_back(found);
  }
  closedir(dir);
  // With no match the search is freed here, so a null result leaves the caller nothing to close.
  if (!FindNextFile(search, data)) {
    delete search;
    return nullptr;
  }
  return search;
}

bool FindNextFile(HFINDSEARCH search, SFindData* data) {
  if (!search || !data || search->next >= search->entries.size()) return false;
  *data = search->entries[search->next++];
  return true;
}

void FindClose(HFINDSEARCH search) { delete search; }

std::vector<std::wstring> GetLogicalDrives() { return {L"/"}; }

}  // namespace zelos
