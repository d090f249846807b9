/*
 * Holds the one table of function pointers through which the table reaches the rest of the game,
 * and fills it with engine-backed defaults on first use. The wrappers read their hook anew on each
 * call, so a replaced hook takes effect from the next call on.
 */
#include "table/TableServices.h"

#include <cstdint>

#include "progress/PlayerManager.h"
#include "table/SceneAdapters.h"
#include "table/TableParticleEffect.h"
#include "render/BaseRenderSystem.h"

namespace {

std::vector<std::wstring> RenderSystemModels(const std::wstring& file) {
  std::vector<std::wstring> names;
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return names;
  uint32_t count = render->GetCountModel(file.c_str());
  names.resize(count);
  // The list was sized to the reported count beforehand. A result of zero or below sets count to
  // 0, so the trim below returns an empty list instead of blank names.
  if (render->GetListNameModel(file.c_str(), names, count) <= 0) count = 0;
  if (names.size() > count) names.resize(count);
  return names;
}

// The current player's record of the current level, as the players manager keeps it.
STableLevelRecord CurrentPlayerRecord(int levelId) {
  STableLevelRecord record;
  const CPlayerManager* players = CPlayerManager::GetInstance();
  // Without a manager the record keeps its defaults, and wins = -1 marks it as absent.
  if (!players) return record;
  record.wins = players->GetCurrentLevelWins();
  record.losses = players->GetCurrentLevelLosses();
  record.stars = players->GetLevelStars(levelId);
  return record;
}

CPlayer* ManagerCurrentPlayer() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  return players ? &players->GetCurrentPlayer() : nullptr;
}

STableServices MakeDefaults() {
  // Hooks not assigned here stay null, and the balance values keep the defaults of the struct.
  STableServices services;
  services.loadModel = LoadStaticTableModel;
  services.loadPlace = LoadTrianglePlace;
  services.loadEffect = LoadParticleTableEffect;
  services.listModels = RenderSystemModels;
  services.levelRecord = CurrentPlayerRecord;
  services.currentPlayer = ManagerCurrentPlayer;
  return services;
}

}  // namespace

STableServices& TableServices() {
  // Built once, on the first call, and returned by reference, so assignments made through it
  // change the services for all callers.
  static STableServices services = MakeDefaults();
  return services;
}

ITableModel* LoadTableModel(const std::wstring& file, const std::wstring& name, unsigned flags) {
  auto load = TableServices().loadModel;
  return load ? load(file, name, flags) : nullptr;
}

ITablePlace* LoadTablePlace(const std::wstring& file, const std::wstring& name, unsigned flags) {
  auto load = TableServices().loadPlace;
  return load ? load(file, name, flags) : nullptr;
}

ITableEffect* LoadTableEffect(const std::wstring& folder, unsigned flags) {
  auto load = TableServices().loadEffect;
  return load ? load(folder, flags) : nullptr;
}

std::vector<std::wstring> ListTableModels(const std::wstring& file) {
  auto list = TableServices().listModels;
  return list ? list(file) : std::vector<std::wstring>();
}

std::time_t TableWallClock() {
  auto clock = TableServices().wallClock;
  // Without a clock hook the system time is used, so a test can fix the time by setting wallClock.
  return clock ? clock() : std::time(nullptr);
}

CPlayer* TableCurrentPlayer() {
  auto current = TableServices().currentPlayer;
  return current ? current() : nullptr;
}
