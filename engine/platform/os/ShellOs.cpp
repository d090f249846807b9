/*
 * Spawns xdg-open, found through PATH, on an address, or passes the address to the hook when one
 * is set.
 */
#include "platform/os/ShellOs.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

extern char** environ;

namespace zelos {

namespace {

void (*gHook)(const char*) = nullptr;
pid_t gLastOpener = 0;

}  // namespace

void SetWebPageHook(void (*hook)(const char* address)) { gHook = hook; }

bool OpenWebPage(const char* address) {
  if (!address || !*address) return false;
  if (gHook) {
    gHook(address);
    return true;
  }
  // WNOHANG returns 0 at once while that opener still runs, so the caller is never held up.
  if (gLastOpener > 0 && waitpid(gLastOpener, nullptr, WNOHANG) != 0) gLastOpener = 0;
  char program[] = "xdg-open";
  char* argv[] = {program, const_cast<char*>(address), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
  gLastOpener = pid;
  return true;
}

}  // namespace zelos
