#include "play/IslandsInfoManager.h"

#include <new>

namespace {

CIslandsInfoManager* gIslands = nullptr;

}  // namespace

CIslandsInfoManager* CIslandsInfoManager::GetInstance() {
  if (!gIslands) gIslands = new (std::nothrow) CIslandsInfoManager();
  return gIslands;
}

void CIslandsInfoManager::DestroyInstance() {
  delete gIslands;
  gIslands = nullptr;
}

int32_t CIslandsInfoManager::GetCurrentLevelId(int32_t) const { return -1; }

void CIslandsInfoManager::EnterGameForCurrentPlayer() {}
