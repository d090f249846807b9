#include "progress/BalanceManager.h"

#include <cstring>
#include <new>

#include "core/DebugLog.h"
#include "core/FileWinPC.h"
#include "core/PathRules.h"

namespace {

CBalanceManager* gBalance = nullptr;
const wchar_t* const kSource = L"..\\Source\\Game\\BalanceManager";
const int32_t kItemIds[] = {1, 2, 3, 101, 102, 103, 104, 105, 201, 202, 203};
const wchar_t* const kFileName = L"Data\\Info\\Info.dat";

// The file object, able to say which full name a file it could not find would have had.
class CBalanceFile : public zelfile::CFileWinPC {
 public:
  std::wstring NameForLog() {
    if (GetFullName() && *GetFullName()) return GetFullName();
    std::wstring name = kFileName, full;
    zel::NormalizePath(name);
    GetCoorectFullName(name, full);
    return full;
  }
};

// One little-endian 32-bit slot of the file; false (slot unchanged) when fewer than four bytes
// were left.
bool ReadSlot(zelfile::CBaseFile& file, uint32_t& bits) {
  uint8_t bytes[4];
  if (file.Read(bytes, 4, 1) != 1) return false;
  bits = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return true;
}

bool ReadValue(zelfile::CBaseFile& file, int32_t& value) {
  uint32_t bits = 0;
  if (!ReadSlot(file, bits)) return false;
  value = static_cast<int32_t>(bits);
  return true;
}

bool ReadValue(zelfile::CBaseFile& file, float& value) {
  uint32_t bits = 0;
  if (!ReadSlot(file, bits)) return false;
  std::memcpy(&value, &bits, sizeof value);
  return true;
}

}  // namespace

CBalanceManager::CBalanceManager() {
  const int32_t defaults[] = {-1, -1, -1, 6, 3, 9, 12, 5, -1, -1, -1};
  for (size_t i = 0; i < sizeof kItemIds / sizeof kItemIds[0]; ++i) prices[kItemIds[i]] = defaults[i];
}

CBalanceManager* CBalanceManager::GetInstance() {
  if (!gBalance) gBalance = new (std::nothrow) CBalanceManager();
  return gBalance;
}

void CBalanceManager::DestroyInstance() {
  delete gBalance;
  gBalance = nullptr;
}

bool CBalanceManager::Load() {
  CBalanceFile file;
  if (!file.OpenFS(kFileName, 0, true, 0)) {
    // The search reports no name for a file it did not find: the log names where it was looked
    // for in the working folder.
    const std::wstring name = file.NameForLog();
    file.Close();
    ZEL_LOG_ERROR("", kSource, L"Reading %ls", name.c_str());
    return false;
  }
  bool whole = ReadValue(file, value2) && ReadValue(file, value3) && ReadValue(file, value4) &&
               ReadValue(file, value5) && ReadValue(file, value6) && ReadValue(file, value7) &&
               ReadValue(file, value8) && ReadValue(file, value9) && ReadValue(file, value10) &&
               ReadValue(file, value11) && ReadValue(file, value12) && ReadValue(file, value13) &&
               ReadValue(file, value14) && ReadValue(file, value15) && ReadValue(file, value16) &&
               ReadValue(file, value17);
  for (size_t i = 0; whole && i < sizeof kItemIds / sizeof kItemIds[0]; ++i) {
    int32_t price = 0;
    whole = ReadValue(file, price);
    if (whole) prices[kItemIds[i]] = price;
  }
  whole = whole && ReadValue(file, value18);
  file.Close();
  return whole;
}

int32_t CBalanceManager::GetItemPrice(int32_t itemId) const {
  const auto found = prices.find(itemId);
  return found == prices.end() ? -1 : found->second;
}
