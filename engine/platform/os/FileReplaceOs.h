// Files that must survive the program being killed at any moment: opening, testing, copying
// and removing a file by its exact name, and replacing a whole file so that the old contents
// stay until the new ones are complete on disk.
//
// The folder part of every path is found on disk without regard to case (PathCase.h); the last
// component is taken exactly as given, so "Kite.dat" and "kite.dat" are two files here.
//
// A whole-file replace writes a temporary file beside the target (the target's name followed
// by kReplaceTempSuffix), flushes it, syncs it to the disk, renames it over the target and
// syncs the folder. A replace cut short leaves the target as it was and, at worst, the
// temporary file, which the caller may remove later.
#pragma once

#include <cstdio>
#include <string>

namespace zelos {

// The suffix of a replace's temporary file.
extern const wchar_t kReplaceTempSuffix[];

// The steps the functions here take on the disk, in the order a replace takes them.
enum EFileStep {
  FILE_STEP_OPEN = 0,     // a file is opened (for reading, for writing, or a temporary file)
  FILE_STEP_SYNC,         // a written file is flushed and synced
  FILE_STEP_RENAME,       // a temporary file is renamed over its target
  FILE_STEP_SYNC_FOLDER,  // the folder of a renamed file is synced
  FILE_STEP_REMOVE,       // a file is removed
};

// Called before every step with the step and the disk path it works on; a false answer makes
// the step fail as if the system had refused it. For tests that stop or fail a program at a
// chosen step; null (the default) lets every step run.
using FileStepHook = bool (*)(int step, const char* diskPath);
void SetFileStepHook(FileStepHook hook);

// The disk path of `path` with its folder found without regard to case and its last
// component kept as given. False for a null or empty path or one that ends in a separator.
bool ResolveExactName(const wchar_t* path, std::string& diskPath);

// A C stream on the exact file (`mode` is the C library's). Null on failure.
FILE* OpenStreamExact(const wchar_t* path, const char* mode);
// True when something (a file or a folder) of exactly that name is there.
bool ExistsExact(const wchar_t* path);
// Removes the exact file; true when it is gone (also when it was never there).
bool RemoveFileExact(const wchar_t* path);
// Renames the exact file `from` to `to`, which must not exist yet (nothing is ever renamed
// over); true when done, with the folder synced.
bool RenameFileExact(const wchar_t* from, const wchar_t* to);
// Replaces `to` with a copy of `from` (a whole-file replace); false when `from` cannot be
// read or the replace fails, and `to` is then unchanged.
bool CopyFileOver(const wchar_t* from, const wchar_t* to);

// One whole-file replace: Begin opens the temporary file, the caller writes the new contents
// through Stream (seeking is allowed), Commit puts them in place. Destroying the object
// without a successful Commit removes the temporary file and leaves the target as it was.
class CFileReplace {
 public:
  CFileReplace() = default;
  ~CFileReplace();
  CFileReplace(const CFileReplace&) = delete;
  CFileReplace& operator=(const CFileReplace&) = delete;

  // Creates (or truncates) the temporary file beside `target`; false when it cannot be made.
  bool Begin(const wchar_t* target);
  // The temporary file's stream, open for writing; null before Begin or after Commit.
  FILE* Stream() const { return m_stream; }
  // Flushes, syncs, closes and renames the temporary file over the target, then syncs the
  // folder. False when any step fails; the target then holds either its old or (when only the
  // folder sync failed) its new contents, never a mixture.
  bool Commit();

 private:
  void Abort();

  FILE* m_stream = nullptr;
  std::string m_target;
  std::string m_temp;
};

}  // namespace zelos
