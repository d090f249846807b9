// Win32-style process-status stand-in: the process-status library loaded by name, its
// GetProcessMemoryInfo, process handles of the own process, read from /proc/self/status
// (VmRSS the working set, VmHWM its peak). Sizes are 32-bit, as the engine's record keeps them.
#pragma once

#include "platform/os/WindowOs.h"
#include "platform/os/WinTypes.h"

typedef void* HANDLE;
typedef void* FARPROC;

// The 40-byte counters record (32-bit sizes).
struct PROCESS_MEMORY_COUNTERS {
  DWORD cb = 0;
  DWORD PageFaultCount = 0;
  DWORD PeakWorkingSetSize = 0;
  DWORD WorkingSetSize = 0;
  DWORD QuotaPeakPagedPoolUsage = 0;
  DWORD QuotaPagedPoolUsage = 0;
  DWORD QuotaPeakNonPagedPoolUsage = 0;
  DWORD QuotaNonPagedPoolUsage = 0;
  DWORD PagefileUsage = 0;
  DWORD PeakPagefileUsage = 0;
};

#define PROCESS_QUERY_INFORMATION 0x0400
#define PROCESS_VM_READ 0x0010

typedef BOOL (*GetProcessMemoryInfoProc)(HANDLE process, PROCESS_MEMORY_COUNTERS* counters,
                                         DWORD size);

namespace zelos {

// "psapi.dll" (any case) gives the process-status module; null for any other name.
HMODULE LoadLibraryW(const wchar_t* fileName);
// "GetProcessMemoryInfo" of the process-status module; null otherwise.
FARPROC GetProcAddress(HMODULE module, const char* name);
BOOL FreeLibrary(HMODULE module);
DWORD GetCurrentProcessId();
// A handle of the own process (the only one that can be opened here); null for another id.
HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD processId);
BOOL CloseHandle(HANDLE handle);
// Fills the working set and its peak (the peak is never below any working set reported
// before); FALSE for a foreign handle, a record smaller than 40 bytes or an unreadable /proc.
BOOL GetProcessMemoryInfo(HANDLE process, PROCESS_MEMORY_COUNTERS* counters, DWORD size);

// For tests: makes LoadLibraryW fail (no library) or GetProcAddress fail (no function).
void SetProcessStatusAvailable(bool library, bool function);

}  // namespace zelos
