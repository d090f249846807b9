/*
 * Looks up the memory query function by name, opens a handle to the own process and answers memory
 * questions through the two. InitManagerUseMemory has to succeed first; until then, and after
 * CloseManagerUseMemory, the readings come back as 0 or false.
 */
#include "core/UseMemoryWinPC.h"

#include "core/DebugLog.h"
#include "platform/os/MemoryOs.h"

namespace zel {

namespace {

const wchar_t* const kSource = L"..\\Core\\Source\\Util\\WinPC\\UseMemoryWinPC";

HMODULE g_library = nullptr;
GetProcessMemoryInfoProc g_getInfo = nullptr;
HANDLE g_process = nullptr;

bool Read(PROCESS_MEMORY_COUNTERS* counters) {
  if (!g_process || !g_getInfo) return false;
  return g_getInfo(g_process, counters, sizeof(PROCESS_MEMORY_COUNTERS)) != FALSE;
}

}  // namespace

bool InitManagerUseMemory() {
  // A repeated call closes the earlier handle first, so it does not leak; if the lookup then
  // fails, g_process stays null and Read refuses.
  if (g_process) {
    zelos::CloseHandle(g_process);
    g_process = nullptr;
  }
  g_library = zelos::LoadLibraryW(L"psapi.dll");
  g_getInfo = g_library ? reinterpret_cast<GetProcessMemoryInfoProc>(
                              zelos::GetProcAddress(g_library, "GetProcessMemoryInfo"))
                        : nullptr;
  if (!g_library)
    zelcore::LogMessage("", zelcore::LOG_ERROR, kSource, 29, L"Couldn't import library");
  // Also reached when the library did not load, so that case logs both messages.
  if (!g_getInfo) {
    zelcore::LogMessage("", zelcore::LOG_INFO, kSource, 30, L"Couldn't import function");
    return false;
  }
  g_process = zelos::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE,
                                 zelos::GetCurrentProcessId());
  return g_process != nullptr;
}

uint32_t GetUseMemory() {
  PROCESS_MEMORY_COUNTERS c;
  return Read(&c) ? c.WorkingSetSize : 0;
}

uint32_t GetMaxUseMemory() {
  PROCESS_MEMORY_COUNTERS c;
  return Read(&c) ? c.PeakWorkingSetSize : 0;
}

bool GetInfoUseMemory(SUseMemoryInfo& info) {
  info = SUseMemoryInfo();
  PROCESS_MEMORY_COUNTERS c;
  if (!Read(&c)) return false;
  info.useMemory = c.WorkingSetSize;
  info.maxUseMemory = c.PeakWorkingSetSize;
  return true;
}

bool CloseManagerUseMemory() {
  if (g_process) zelos::CloseHandle(g_process);
  // Cleared so that Read refuses from here on and a second close does nothing.
  g_process = nullptr;
  return true;
}

uint32_t GetFreeMemory() { return 0; }

}  // namespace zel
