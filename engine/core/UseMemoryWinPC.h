// Memory use of the process (namespace zel): the working set and its peak, read through the
// process-status library, which is loaded by name at run time; the library, the looked-up
// function and the process handle are kept in globals. Main thread only.
#pragma once

#include <cstdint>

namespace zel {

struct SUseMemoryInfo {
  uint32_t useMemory = 0;     // current working set, bytes
  uint32_t maxUseMemory = 0;  // peak working set, bytes
  uint32_t reserved = 0;      // always 0
};

// Loads the library and opens the own process; true when a process handle is held.
bool InitManagerUseMemory();
// 0 when unavailable.
uint32_t GetUseMemory();
uint32_t GetMaxUseMemory();
// Zeroes the record, then fills it; false when unavailable.
bool GetInfoUseMemory(SUseMemoryInfo& info);
// Closes the process handle (the library stays loaded); true.
bool CloseManagerUseMemory();
// Always 0 on this platform.
uint32_t GetFreeMemory();

}  // namespace zel
