/*
 * Serves item prices from a table of built-in defaults through one instance made on first use;
 * after DestroyInstance the next GetInstance builds the defaults again.
 */
#include "play/BalanceManager.h"

#include <new>

namespace {

CBalanceManager* gBalance = nullptr;

}  // namespace

CBalanceManager::CBalanceManager() {
  const int32_t defaults[][2] = {{1, -1},   {2, -1},   {3, -1},   {101, 6},  {102, 3},  {103, 9},
                                 {104, 12}, {105, 5},  {201, -1}, {202, -1}, {203, -1}};
  for (const auto& entry : defaults) prices[entry[0]] = entry[1];
}

CBalanceManager* CBalanceManager::GetInstance() {
  if (!gBalance) gBalance = new (std::nothrow) CBalanceManager();
  return gBalance;
}

void CBalanceManager::DestroyInstance() {
  delete gBalance;
  gBalance = nullptr;
}

int32_t CBalanceManager::GetItemPrice(int32_t itemId) const {
  // Items 1 to 3 and 201 to 203 store -1 themselves, so they answer like an unlisted item.
  const auto found = prices.find(itemId);
  return found == prices.end() ? -1 : found->second;
}
