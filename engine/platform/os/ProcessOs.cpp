/*
 * Reads process facts from /proc and the environment, moves threads between a single processor and
 * the mask saved at the first pin, and turns signals into a flag. The affinity functions share the
 * saved mask, the pinned thread's id and the unpin depth, all guarded by g_affinityLock. Until a
 * pin has saved the mask, the functions that hand it out change nothing. The signal handler does
 * no more than set an atomic flag, which the pump later takes.
 */
#include "platform/os/ProcessOs.h"

#include <dirent.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "platform/os/Utf8.h"

namespace zelos {

namespace {

std::mutex g_affinityLock;
// Stays set after the first read, so a later pin cannot save the already narrowed mask as the
// process's own.
bool g_haveSavedMask = false;
cpu_set_t g_savedMask;
int g_pinnedThread = 0;
int g_firstProcessor = -1;
int g_unpinDepth = 0;

std::atomic<bool> g_terminationSignal{false};

int OwnThreadId() { return static_cast<int>(syscall(SYS_gettid)); }

std::wstring Widen(const std::string& utf8) {
  // One unit per byte is always enough, since no UTF-8 sequence yields more units than it has
  // bytes; the extra one holds the terminator.
  std::wstring out(utf8.size() + 1, L'\0');
  const int n = zel::Utf8ToWide(utf8.c_str(), &out[0], static_cast<int>(out.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

// Makes every missing folder of an absolute path.
bool MakeFolders(const std::string& path) {
  // Starts at 1 to pass over the leading '/': for /a/b the prefixes tried are /a, then /a/b.
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i != path.size() && path[i] != '/') continue;
    const std::string part = path.substr(0, i);
    struct stat st;
    if (stat(part.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return false;
      continue;
    }
    // EEXIST counts as success, because another process may make the folder between the stat and
    // the mkdir.
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

void OnTerminationSignal(int) { g_terminationSignal.store(true); }

}  // namespace

bool GetProgramPath(std::wstring& path) {
  std::string buffer(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", &buffer[0], buffer.size() - 1);
  if (n <= 0) return false;
  // readlink writes no terminator, so its byte count sets the length.
  buffer.resize(static_cast<size_t>(n));
  path = Widen(buffer);
  return true;
}

bool GetAppDataFolder(std::wstring& folder, bool create) {
  std::string base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return false;
    base = std::string(home) + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (create && !MakeFolders(base)) return false;
  folder = Widen(base);
  return true;
}

bool PinMainThreadToFirstProcessor() {
  std::lock_guard<std::mutex> lock(g_affinityLock);
  if (!g_haveSavedMask) {
    CPU_ZERO(&g_savedMask);
    if (sched_getaffinity(0, sizeof(g_savedMask), &g_savedMask) != 0) return false;
    g_haveSavedMask = true;
  }
  int first = -1;
  for (int i = 0; i < CPU_SETSIZE; ++i) {
    if (CPU_ISSET(i, &g_savedMask)) {
      first = i;
      break;
    }
  }
  if (first < 0) return false;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  const int self = OwnThreadId();
  if (sched_setaffinity(self, sizeof(one), &one) != 0) return false;
  g_pinnedThread = self;
  g_firstProcessor = first;
  return true;
}

bool UnpinPinnedThread() {
  std::lock_guard<std::mutex> lock(g_affinityLock);
  const int self = OwnThreadId();
  if (!g_haveSavedMask || g_pinnedThread == 0 || self != g_pinnedThread) return false;
  // Tests the depth before the increment: two nested calls take it from 0 to 2, and only the first
  // widens the mask. RepinPinnedThread narrows it again when the depth is back at 0.
  if (g_unpinDepth++ == 0) sched_setaffinity(self, sizeof(g_savedMask), &g_savedMask);
  return true;
}

void RepinPinnedThread() {
  std::lock_guard<std::mutex> lock(g_affinityLock);
  const int self = OwnThreadId();
  if (g_unpinDepth == 0 || self != g_pinnedThread) return;
  if (--g_unpinDepth > 0) return;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(g_firstProcessor, &one);
  sched_setaffinity(self, sizeof(one), &one);
}

void ApplySavedAffinityToThisThread() {
  std::lock_guard<std::mutex> lock(g_affinityLock);
  const int self = OwnThreadId();
  if (!g_haveSavedMask || self == g_pinnedThread) return;
  sched_setaffinity(self, sizeof(g_savedMask), &g_savedMask);
}

void ReleaseOtherThreadsAffinity() {
  const std::vector<int> threads = GetProcessThreadIds();
  std::lock_guard<std::mutex> lock(g_affinityLock);
  if (!g_haveSavedMask) return;
  for (int id : threads) {
    // A thread that ended since the ids were listed makes this call fail, which is harmless and
    // ignored.
    if (id != g_pinnedThread) sched_setaffinity(id, sizeof(g_savedMask), &g_savedMask);
  }
}

uint64_t GetThreadProcessorMask(int threadId) {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(threadId, sizeof(set), &set) != 0) return 0;
  uint64_t mask = 0;
  for (int i = 0; i < 64; ++i) {
    if (CPU_ISSET(i, &set)) mask |= uint64_t(1) << i;
  }
  return mask;
}

std::vector<int> GetProcessThreadIds() {
  std::vector<int> ids;
  DIR* dir = opendir("/proc/self/task");
  if (!dir) return ids;
  while (dirent* entry = readdir(dir)) {
    const int id = std::atoi(entry->d_name);
    // The entries "." and ".." convert to 0 and drop out here.
    if (id > 0) ids.push_back(id);
  }
  closedir(dir);
  return ids;
}

int GetPinnedThreadId() {
  std::lock_guard<std::mutex> lock(g_affinityLock);
  return g_pinnedThread;
}

void DeliverTerminationSignalsAsClose() {
  struct sigaction action = {};
  action.sa_handler = &OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART lets restartable system calls resume after the handler instead of failing with
  // EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// Reading and clearing are one atomic step, so a signal arriving in between is not lost; several
// signals before a call count as one.
bool TakeTerminationSignal() { return g_terminationSignal.exchange(false); }

}  // namespace zelos
