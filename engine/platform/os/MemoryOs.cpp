/*
 * Offers the Win32 route to a process's memory use: load the library by name, look up the
 * function, open the own process and call the function on that handle. Modules and handles are
 * fixed marker values that are compared and never dereferenced, so freeing or closing them only
 * checks the value. The figures are read afresh from /proc on each query, and one global remembers
 * the highest peak reported so far.
 */
#include "platform/os/MemoryOs.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <cwctype>
#include <string>

static_assert(sizeof(PROCESS_MEMORY_COUNTERS) == 40, "the counters record is 40 bytes");

namespace zelos {

namespace {

bool g_libraryAvailable = true;
bool g_functionAvailable = true;
DWORD g_peakReported = 0;

HMODULE const kProcessStatus = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x70530000));
HANDLE const kOwnProcess = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x7FFF0001));

// VmRSS and VmHWM of /proc/self/status, in bytes; false when unreadable.
bool ReadStatus(uint64_t* current, uint64_t* peak) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return false;
  char line[256];
  bool haveCurrent = false, havePeak = false;
  while (std::fgets(line, sizeof(line), f)) {
    unsigned long long kb = 0;
    // A space in the format matches any run of blanks, including the tab and padding the kernel
    // writes. A value of 2048 kB is stored as 2097152 bytes.
    if (std::sscanf(line, "VmRSS: %llu kB", &kb) == 1) {
      *current = kb * 1024;
      haveCurrent = true;
    } else if (std::sscanf(line, "VmHWM: %llu kB", &kb) == 1) {
      *peak = kb * 1024;
      havePeak = true;
    }
  }
  std::fclose(f);
  // Both lines must have been found, so a partly filled pair is never reported as success.
  return haveCurrent && havePeak;
}

// Saturates instead of wrapping: 5 GiB becomes 0xFFFFFFFF, where a plain cast would give 1 GiB.
DWORD Clamp32(uint64_t v) { return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(v); }

}  // namespace

HMODULE LoadLibraryW(const wchar_t* fileName) {
  if (!fileName || !g_libraryAvailable) return nullptr;
  std::wstring name;
  for (; *fileName; ++fileName) name += static_cast<wchar_t>(std::towlower(*fileName));
  // The whole string is compared, so a name with a folder in front of it gives null.
  return name == L"psapi.dll" || name == L"psapi" ? kProcessStatus : nullptr;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  if (module != kProcessStatus || !name || !g_functionAvailable) return nullptr;
  if (std::strcmp(name, "GetProcessMemoryInfo") != 0) return nullptr;
  return reinterpret_cast<FARPROC>(&GetProcessMemoryInfo);
}

BOOL FreeLibrary(HMODULE module) { return module == kProcessStatus ? TRUE : FALSE; }

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

// The access rights and the inherit flag are ignored.
HANDLE OpenProcess(DWORD, BOOL, DWORD processId) {
  return processId == GetCurrentProcessId() ? kOwnProcess : nullptr;
}

BOOL CloseHandle(HANDLE handle) { return handle == kOwnProcess ? TRUE : FALSE; }

BOOL GetProcessMemoryInfo(HANDLE process, PROCESS_MEMORY_COUNTERS* counters, DWORD size) {
  // The record is left untouched on failure. On success the fields not set below are zero.
  if (process != kOwnProcess || !counters || size < sizeof(PROCESS_MEMORY_COUNTERS)) return FALSE;
  uint64_t current = 0, peak = 0;
  if (!ReadStatus(&current, &peak)) return FALSE;
  *counters = PROCESS_MEMORY_COUNTERS();
  counters->cb = sizeof(PROCESS_MEMORY_COUNTERS);
  counters->WorkingSetSize = Clamp32(current);
  // The kernel's high-water mark is updated lazily; keep the peak at or above every working
  // set this process has been told of.
  DWORD p = Clamp32(peak);
  if (p < counters->WorkingSetSize) p = counters->WorkingSetSize;
  // With a kernel peak of 90, a working set of 100 and an earlier report of 120, the result is
  // 120.
  if (p < g_peakReported) p = g_peakReported;
  g_peakReported = p;
  counters->PeakWorkingSetSize = p;
  return TRUE;
}

void SetProcessStatusAvailable(bool library, bool function) {
  g_libraryAvailable = library;
  g_functionAvailable = function;
}

}  // namespace zelos
