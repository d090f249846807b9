/*
 * Wraps the POSIX calls that create, remove and test files by disk path. A null path is refused
 * before it reaches the system. The functions keep no state between calls, so testing a path and
 * then creating it are separate steps; CreateNewDiskFile joins them through O_EXCL.
 */
#include "platform/os/DiskFileOs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zelos {

FILE* CreateNewDiskFile(const char* diskPath, unsigned permissions, bool* occupied) {
  if (occupied) *occupied = false;
  if (!diskPath) {
    errno = EINVAL;
    return nullptr;
  }
  const int fd = ::open(diskPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(permissions));
  if (fd < 0) {
    if (occupied) *occupied = errno == EEXIST;
    return nullptr;
  }
  FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    // The clean-up calls may change errno, so the fdopen error is kept for the caller.
    const int error = errno;
    ::close(fd);
    ::unlink(diskPath);
    errno = error;
  }
  return file;
}

bool RemoveDiskFile(const char* diskPath) { return diskPath && ::unlink(diskPath) == 0; }

bool IsDiskPathTaken(const char* diskPath) {
  struct stat info;
  return diskPath && ::lstat(diskPath, &info) == 0;
}

bool IsDiskFolder(const char* diskPath) {
  struct stat info;
  return diskPath && ::stat(diskPath, &info) == 0 && S_ISDIR(info.st_mode);
}

bool MakeDiskFolder(const char* diskPath) {
  if (!diskPath) return false;
  struct stat info;
  // If another process makes the folder first, mkdir fails but the test below still answers true.
  if (::stat(diskPath, &info) != 0) ::mkdir(diskPath, 0755);
  return IsDiskFolder(diskPath);
}

int CurrentProcessId() { return static_cast<int>(::getpid()); }

}  // namespace zelos
