// Feeds arbitrary bytes to the balance data as Data/Info/Info.dat and to the balance list
// reader of zelbalance as its readable list. Faults it traps on: anything the sanitizers see, a
// load that reports a whole file for fewer than 112 bytes or a short one for 112 or more, a
// short file that changes a value past its end, prices other than the eleven, and a list the
// reader accepts whose balance file is not 112 bytes or does not load back whole. The target
// works in a scratch folder of its own (the file is found in the current folder).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BalanceText.h"
#include "core/DebugLog.h"
#include "progress/BalanceManager.h"

namespace {

bool WriteFile(const char* path, const void* data, size_t size) {
  FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  const bool whole = size == 0 || std::fwrite(data, 1, size, out) == size;
  return std::fclose(out) == 0 && whole;
}

void Prepare() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  char folder[] = "/tmp/fuzz_balanceXXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) std::abort();
  if (std::system("mkdir -p Data/Info") != 0) std::abort();
  // The log goes to a file of the scratch folder, not to the fuzzer's output.
  zelcore::InitDebugSystem("", L"", L"fuzz_log.html");
}

void LoadBalanceFile(const uint8_t* data, size_t size) {
  if (!WriteFile("Data/Info/Info.dat", data, size)) std::abort();
  CBalanceManager::DestroyInstance();
  CBalanceManager* balance = CBalanceManager::GetInstance();
  if (!balance) std::abort();
  const bool whole = balance->Load();
  if (whole != (size >= 112)) std::abort();
  if (balance->prices.size() != 11) std::abort();
  // Value 13 lies at offset 44: a file shorter than its end keeps the default.
  if (size < 48 && balance->value13 != 300) std::abort();
  if (size < 112 && balance->value18 != 0) std::abort();
  CBalanceManager::DestroyInstance();
}

void ReadBalanceList(const uint8_t* data, size_t size) {
  zelbalance::SBalanceText list;
  std::string error;
  if (!zelbalance::ReadBalanceText(std::string(reinterpret_cast<const char*>(data), size), list, error)) return;
  const std::string bytes = zelbalance::BalanceFileBytes(list);
  if (bytes.size() != zelbalance::kFileSize) std::abort();
  if (!WriteFile("Data/Info/Info.dat", bytes.data(), bytes.size())) std::abort();
  CBalanceManager::DestroyInstance();
  if (!CBalanceManager::GetInstance()->Load()) std::abort();
  int32_t first = 0;
  std::memcpy(&first, bytes.data(), sizeof first);
  if (CBalanceManager::GetInstance()->value2 != first) std::abort();
  CBalanceManager::DestroyInstance();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Prepare();
  LoadBalanceFile(data, size);
  ReadBalanceList(data, size);
  return 0;
}
