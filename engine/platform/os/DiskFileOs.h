// Files and folders by the disk's own path (UTF-8, already found on disk, see PathCase.h), for
// the engine's few callers that make a file or a folder of their own: a new file that never
// opens an existing one, removal, the folder test and one level of folder creation, and the
// process id that keeps a scratch name apart from another running game's.
#pragma once

#include <cstdio>

namespace zelos {

// A C stream writing a new file at `diskPath` with the permission bits `permissions` (0644,
// ...), made only where nothing is; the caller closes it. Null when it cannot be made: errno
// says why, and `occupied` (when given) is set when something was already there.
FILE* CreateNewDiskFile(const char* diskPath, unsigned permissions, bool* occupied = nullptr);
// Removes the file at `diskPath`; false when it could not.
bool RemoveDiskFile(const char* diskPath);
// True when anything is at `diskPath`, a link that leads nowhere included.
bool IsDiskPathTaken(const char* diskPath);
// True when a folder is at `diskPath`.
bool IsDiskFolder(const char* diskPath);
// Makes the folder at `diskPath` (its parent must exist) when nothing is there; true when a
// folder is there afterwards.
bool MakeDiskFolder(const char* diskPath);
// The running process's id.
int CurrentProcessId();

}  // namespace zelos
