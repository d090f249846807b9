/*
 * Opens, removes, renames and replaces files by exact name. Paths pass through ResolveExactName,
 * and the steps of EFileStep ask StepAllowed first, so a hook can refuse them. A whole-file
 * replace never writes into the target itself: CFileReplace fills a temporary file and Commit
 * renames it into place, and CopyFileOver drives that same sequence. Abort is the shared clean-up
 * for a new Begin, a failed Commit and the destructor.
 */
#include "platform/os/FileReplaceOs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cwchar>
#include <vector>

#include "platform/os/PathCase.h"
#include "platform/os/Utf8.h"

namespace zelos {

const wchar_t kReplaceTempSuffix[] = L".tmp";

namespace {

std::atomic<FileStepHook> gHook{nullptr};

bool StepAllowed(int step, const std::string& diskPath) {
  FileStepHook hook = gHook.load();
  return !hook || hook(step, diskPath.c_str());
}

std::string Utf8(const wchar_t* text) {
  const size_t length = std::wcslen(text);
  std::vector<char> out(length * 3 + 1);
  zel::WideToUtf8(text, out.data(), static_cast<int>(out.size()));
  return out.data();
}

std::string FolderOf(const std::string& diskPath) {
  const size_t cut = diskPath.find_last_of('/');
  // For "/a" the slash is at 0 and the substring would be empty, so the root is named outright.
  return cut == 0 ? std::string("/") : diskPath.substr(0, cut);
}

bool SyncFolder(const std::string& diskPath) {
  const std::string folder = FolderOf(diskPath);
  if (!StepAllowed(FILE_STEP_SYNC_FOLDER, folder)) return false;
  // Syncing a file does not cover its entry in the folder, so the folder itself is opened and
  // synced to make a rename last.
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool synced = fsync(descriptor) == 0;
  close(descriptor);
  return synced;
}

FILE* OpenDisk(const std::string& diskPath, const char* mode) {
  if (!StepAllowed(FILE_STEP_OPEN, diskPath)) return nullptr;
  FILE* stream = std::fopen(diskPath.c_str(), mode);
  if (!stream) return nullptr;
  struct stat info;
  // fopen can open a folder for reading and fail only at the first read, so folders are refused
  // here.
  if (fstat(fileno(stream), &info) != 0 || S_ISDIR(info.st_mode)) {
    std::fclose(stream);
    return nullptr;
  }
  return stream;
}

}  // namespace

void SetFileStepHook(FileStepHook hook) { gHook.store(hook); }

bool ResolveExactName(const wchar_t* path, std::string& diskPath) {
  diskPath.clear();
  if (!path || !*path) return false;
  std::wstring given = path;
  const size_t cut = given.find_last_of(L"/\\");
  const std::wstring name = cut == std::wstring::npos ? given : given.substr(cut + 1);
  if (name.empty()) return false;
  std::wstring folder = cut == std::wstring::npos ? std::wstring(L".") : given.substr(0, cut + 1);
  std::string diskFolder;
  // Only an empty result counts as failure; a folder that does not exist can still yield a path,
  // and the later open then fails.
  ResolveDiskPath(folder.c_str(), diskFolder);
  if (diskFolder.empty()) return false;
  if (diskFolder.back() != '/') diskFolder += '/';
  diskPath = diskFolder + Utf8(name.c_str());
  return true;
}

FILE* OpenStreamExact(const wchar_t* path, const char* mode) {
  std::string diskPath;
  if (!mode || !ResolveExactName(path, diskPath)) return nullptr;
  return OpenDisk(diskPath, mode);
}

bool ExistsExact(const wchar_t* path) {
  std::string diskPath;
  struct stat info;
  return ResolveExactName(path, diskPath) && lstat(diskPath.c_str(), &info) == 0;
}

bool RemoveFileExact(const wchar_t* path) {
  std::string diskPath;
  if (!ResolveExactName(path, diskPath)) return false;
  struct stat info;
  if (lstat(diskPath.c_str(), &info) != 0) return errno == ENOENT;
  if (S_ISDIR(info.st_mode) || !StepAllowed(FILE_STEP_REMOVE, diskPath)) return false;
  // The file may vanish between lstat and unlink, which also counts as removed.
  return unlink(diskPath.c_str()) == 0 || errno == ENOENT;
}

bool RenameFileExact(const wchar_t* from, const wchar_t* to) {
  std::string fromDisk, toDisk;
  if (!ResolveExactName(from, fromDisk) || !ResolveExactName(to, toDisk)) return false;
  struct stat info;
  if (lstat(fromDisk.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  // rename would silently replace an existing file. Only ENOENT counts as a free name; if lstat
  // fails for another reason, the rename is refused.
  if (lstat(toDisk.c_str(), &info) == 0 || errno != ENOENT) return false;
  if (!StepAllowed(FILE_STEP_RENAME, fromDisk) || std::rename(fromDisk.c_str(), toDisk.c_str()) != 0) return false;
  SyncFolder(toDisk);
  return true;
}

bool CopyFileOver(const wchar_t* from, const wchar_t* to) {
  FILE* source = OpenStreamExact(from, "rb");
  if (!source) return false;
  CFileReplace replace;
  bool copied = replace.Begin(to);
  char buffer[16384];
  while (copied) {
    const size_t got = std::fread(buffer, 1, sizeof buffer, source);
    if (got > 0 && std::fwrite(buffer, 1, got, replace.Stream()) != got) copied = false;
    // A short read means the end or an error, and ferror tells them apart. An empty source passes
    // once without writing and still yields an empty target.
    if (got < sizeof buffer) {
      if (std::ferror(source)) copied = false;
      break;
    }
  }
  std::fclose(source);
  return copied && replace.Commit();
}

CFileReplace::~CFileReplace() { Abort(); }

bool CFileReplace::Begin(const wchar_t* target) {
  Abort();
  if (!ResolveExactName(target, m_target)) return false;
  m_temp = m_target + Utf8(kReplaceTempSuffix);
  m_stream = OpenDisk(m_temp, "w+b");
  if (!m_stream) {
    // Clearing the names keeps Abort from unlinking a temporary file that this object never
    // opened.
    m_target.clear();
    m_temp.clear();
    return false;
  }
  return true;
}

bool CFileReplace::Commit() {
  if (!m_stream) return false;
  // fflush hands the C library's buffer to the system and fsync sends it to the disk, so this
  // order matters. Renaming before both succeed could leave the target naming incomplete contents
  // after a power loss.
  bool done = StepAllowed(FILE_STEP_SYNC, m_temp) && std::fflush(m_stream) == 0 &&
              fsync(fileno(m_stream)) == 0;
  // fclose comes first in the expression so that the stream is closed even when an earlier step
  // failed.
  done = std::fclose(m_stream) == 0 && done;
  m_stream = nullptr;
  done = done && StepAllowed(FILE_STEP_RENAME, m_temp) &&
         std::rename(m_temp.c_str(), m_target.c_str()) == 0;
  if (!done) {
    Abort();
    return false;
  }
  // The temporary name is gone after the rename; clearing it keeps a later Abort from unlinking
  // another file that takes that name.
  m_temp.clear();
  // The rename is done: the new contents are the target's from here on, and a failed sync
  // only means the folder entry may not have reached the disk yet.
  const bool synced = SyncFolder(m_target);
  m_target.clear();
  return synced;
}

void CFileReplace::Abort() {
  if (m_stream) {
    std::fclose(m_stream);
    m_stream = nullptr;
  }
  if (!m_temp.empty()) unlink(m_temp.c_str());
  m_temp.clear();
  m_target.clear();
}

}  // namespace zelos
