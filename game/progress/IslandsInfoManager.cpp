/*
 * Fills a map of islands, keyed by Id, from an XML file and answers questions about them by that
 * Id. Load has to run before a lookup can find an island; it also loads the level tables and links
 * and locks the scenes. The current level id selects the table that GetCurrentTable hands out, and
 * the deck index is drawn for that table. Which levels are open comes from the players manager,
 * and the resulting map locks go to the scene manager.
 */
#include "progress/IslandsInfoManager.h"

#include <new>

#include "core/DebugLog.h"
#include "core/Random.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "table/ModelCache.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "table/TableServices.h"
#include "scenes/SceneManager.h"
#include "windows/CraftWindow.h"

namespace {

const wchar_t kSource[] = L"..\\Source\\Game\\IslandsInfoManager";

CIslandsInfoManager* gIslands = nullptr;

// A repeated deck choice is drawn again this many times before it is taken.
const int32_t kMaxRetries = 3;
// A new player deals this deck of every level until the tutorial is done.
const int32_t kTutorialDeck = 4;
// The opening story and the world map.
const int32_t kOpeningStory = 1001;
const int32_t kWorldMap = 0;

// The fallback stands in for an attribute that is missing or cannot be read as a number, whatever
// the failed read left in value.
int32_t IntOf(const zelxml::TiXmlElement* element, const char* name, int32_t fallback) {
  int value = fallback;
  if (!element->AttributeUpper(name, &value)) return fallback;
  return value;
}

// Leaves out untouched when the attribute is missing, so a caller's default text survives.
bool TextOf(const zelxml::TiXmlElement* element, const wchar_t* name, std::wstring& out) {
  const wchar_t* text = element->AttributeUpper(name);
  if (!text) return false;
  out = text;
  return true;
}

// A return inside visit ends only that child; the walk goes on with the next one. A null parent
// counts as having no children, which lets callers pass an optional element straight in.
template <typename Visit>
void EachChild(const zelxml::TiXmlElement* parent, const char* tag, Visit visit) {
  if (!parent) return;
  for (const zelxml::TiXmlElement* child = parent->FirstChildElementUpper(tag); child;
       child = child->NextSiblingElementUpper(tag)) {
    visit(child);
  }
}

// The island's tables give back their models and places (they own the places).
void ReleaseTables(SIslandInfo& island) {
  for (auto& table : island.tables) {
    table.second.ReleaseModels();
    table.second.DeletePlaces();
  }
}

}  // namespace

// After a failed allocation the pointer stays null, so the next call tries again.
CIslandsInfoManager* CIslandsInfoManager::GetInstance() {
  if (!gIslands) gIslands = new (std::nothrow) CIslandsInfoManager();
  return gIslands;
}

void CIslandsInfoManager::DestroyInstance() {
  if (!gIslands) return;
  // The tables give back their models before the model cache is destroyed on the next line; keep
  // this order.
  for (auto& island : gIslands->m_islands) ReleaseTables(island.second);
  CModelCache::DestroyInstance();
  delete gIslands;
  gIslands = nullptr;
}

CIslandsInfoManager::~CIslandsInfoManager() = default;

const SIslandInfo* CIslandsInfoManager::Find(int32_t islandId) const {
  const auto found = m_islands.find(islandId);
  return found == m_islands.end() ? nullptr : &found->second;
}

SIslandInfo* CIslandsInfoManager::Find(int32_t islandId) {
  const auto found = m_islands.find(islandId);
  return found == m_islands.end() ? nullptr : &found->second;
}

// An island without levels counts as not open, and so does every island while there is no players
// manager.
bool CIslandsInfoManager::FirstLevelOpen(const SIslandInfo& island) const {
  const CPlayerManager* players = CPlayerManager::GetInstance();
  return !island.levelIds.empty() && players && players->IsLevelOpen(island.levelIds.front());
}

bool CIslandsInfoManager::IsLocalMapLocked(int32_t islandId) const {
  const SIslandInfo* island = Find(islandId);
  return !island || !FirstLevelOpen(*island);
}

// The old islands go before the file is opened, so a failed load leaves the manager empty. A file
// without the MapIslands root still counts as read and gives no islands.
bool CIslandsInfoManager::Load() {
  for (auto& island : m_islands) ReleaseTables(island.second);
  m_islands.clear();
  zelxml::TiXmlDocument document;
  if (!document.LoadFile(std::wstring(L"Data\\Info\\IslandsInfo.xml"))) return false;
  const zelxml::TiXmlElement* root = document.FirstChildElementUpper("MapIslands");
  if (!root) return true;
  CPlayerManager* players = CPlayerManager::GetInstance();
  EachChild(root, "Island", [&](const zelxml::TiXmlElement* element) {
    // Islands without an Id all share the key -1, so the last of them in the file is the one kept.
    const int32_t id = IntOf(element, "Id", -1);
    // This finds the existing entry or adds an empty one. Entries of a std::map do not move, so
    // the reference holds while the rest of the element is read.
    SIslandInfo& island = m_islands[id];
    // A second island of the same id replaces the first, tables and all.
    ReleaseTables(island);
    island = SIslandInfo();
    island.id = id;
    island.gameSceneId = IntOf(element, "GameSceneId", island.gameSceneId);
    island.localMapId = IntOf(element, "LocalMapId", island.localMapId);
    TextOf(element, L"Name", island.name);
    // The card back is looked up by the island's name, so the name must be read first.
    if (CModelCache* cache = CModelCache::GetInstance()) cache->LoadCardBack(island.name);

    if (const zelxml::TiXmlElement* craft = element->FirstChildElementUpper("Craft")) {
      if (const zelxml::TiXmlElement* start = craft->FirstChildElementUpper("OnStart")) {
        EachChild(start->FirstChildElementUpper("OnLocalMapChanges"), "Model",
                  [&](const zelxml::TiXmlElement* model) {
                    std::wstring name;
                    // A model without a name is skipped; one without Visible is stored as 0,
                    // hidden at the start. A repeated name keeps its last value.
                    if (TextOf(model, L"Name", name)) island.startModels[name] = IntOf(model, "Visible", 0);
                  });
      }
      EachChild(craft, "Step", [&](const zelxml::TiXmlElement* stepElement) {
        // Steps keep their order in the file. GetStepModelNames and GetStepSoundName pick them by
        // that order, while GetStepIndexByLevel returns the Id attribute, so the two agree only if
        // the file numbers its steps in order.
        island.steps.emplace_back();
        SIslandStep& step = island.steps.back();
        step.levelId = IntOf(stepElement, "LevelId", step.levelId);
        step.id = IntOf(stepElement, "Id", step.id);
        EachChild(stepElement->FirstChildElementUpper("OnLocalMapChanges"), "Model",
                  [&](const zelxml::TiXmlElement* model) {
                    std::wstring name;
                    if (TextOf(model, L"Name", name)) step.modelNames.push_back(name);
                  });
        if (const zelxml::TiXmlElement* sound = stepElement->FirstChildElementUpper("Sound")) {
          TextOf(sound, L"Name", step.soundName);
        }
      });
    }

    EachChild(element->FirstChildElementUpper("Levels"), "ZadezuvedLevel",
              [&](const zelxml::TiXmlElement* levelElement) {
                int levelId = 0;
                if (!levelElement->AttributeUpper("Id", &levelId)) return;
                island.levelIds.push_back(levelId);
                // The last open level in file order wins: with levels 11, 12 and 13 listed and 11
                // and 12 open, 12 becomes current.
                if (players && players->IsLevelOpen(levelId)) island.currentLevelId = levelId;
                // The table is inserted empty and loaded in place. A level id listed twice appears
                // twice in levelIds but has one table, loaded once.
                const auto inserted = island.tables.emplace(levelId, CZadezuved());
                if (inserted.second) {
                  inserted.first->second.LoadResources(island.name);
                  inserted.first->second.LoadLevel(levelId);
                }
              });
    // With no level open the first one is current; an island without levels keeps -1.
    if (island.currentLevelId == -1 && !island.levelIds.empty()) island.currentLevelId = island.levelIds.front();
    if (CSceneManager* scenes = CSceneManager::Instance()) {
      scenes->LinkIslandScenes(island.id, island.localMapId, island.gameSceneId);
      scenes->SetSceneLocked(island.localMapId, !FirstLevelOpen(island));
    }
  });
  // This runs after all islands are read, because the player's island may stand anywhere in the
  // file.
  if (players) {
    const CPlayer& player = players->GetCurrentPlayer();
    SIslandInfo* island = Find(player.islandId);
    if (island && !island->levelIds.empty()) {
      // The saved position counts from the island's first level; one that names no level of
      // this island keeps the current level chosen above.
      const int64_t levelId = int64_t(island->levelIds.front()) + player.levelIndex;
      if (levelId == int32_t(levelId) && island->tables.count(int32_t(levelId))) {
        island->currentLevelId = int32_t(levelId);
      } else {
        ZEL_LOG_WARNING("", kSource, L"Player's level position %d names no level of island %d: level %d kept",
                        player.levelIndex, island->id, island->currentLevelId);
      }
    }
  }
  return true;
}

// The level is set before the draw, since the draw takes its deck count from the current level's
// table.
void CIslandsInfoManager::SetCurrentLevel(int32_t islandId, int32_t levelId) {
  SIslandInfo* island = Find(islandId);
  if (!island) return;
  island->currentLevelId = levelId;
  ChooseRandomDeck(islandId);
}

// Draws a deck for the island's current level and calls itself again while the draw repeats the
// last pick. The last pick and the retry count are shared by all islands, so the same level
// position and deck on another island also count as a repeat.
void CIslandsInfoManager::ChooseRandomDeck(int32_t islandId) {
  const CZadezuved* table = GetCurrentTable(islandId);
  if (!table) return;
  const int32_t n = static_cast<int32_t>(table->GetDecks().size());
  // The draw is scaled to the deck count: with 5 decks, 16000 gives 2.44 and so deck 2. A draw of
  // 32767 gives exactly 5, which the next line brings down to 4.
  int32_t d = static_cast<int32_t>(zel::Rand() / 32767.0 * n);
  if (d >= n) d = n - 1;
  SIslandInfo* island = Find(islandId);
  if (!island) return;
  island->deckIndex = d;
  // The position stays 0 when the current level is not in the island's list.
  int32_t p = 0;
  for (size_t i = 0; i < island->levelIds.size(); ++i) {
    if (island->levelIds[i] == island->currentLevelId) {
      p = static_cast<int32_t>(i);
      break;
    }
  }
  // The count rests at -1, so redraws happen at -1, 0, 1 and 2; at 3 the repeated deck is accepted
  // and the count goes back to -1.
  if (p == m_lastPickPosition && d == m_lastPickDeck && m_retryCount < kMaxRetries) {
    ++m_retryCount;
    ChooseRandomDeck(islandId);
  } else {
    m_lastPickPosition = p;
    m_lastPickDeck = island->deckIndex;
    m_retryCount = -1;
  }
  CPlayerManager* players = CPlayerManager::GetInstance();
  // The override comes after the pick is remembered, so the next comparison is made with the drawn
  // deck, not with the tutorial one.
  if (players && !players->GetCurrentPlayer().tutorialDone) island->deckIndex = kTutorialDeck;
}

void CIslandsInfoManager::EnterGameForCurrentPlayer() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  CSceneManager* scenes = CSceneManager::Instance();
  if (players) {
    CPlayer& player = players->GetCurrentPlayer();
    const SIslandInfo* island = Find(player.islandId);
    if (scenes) {
      // A nonzero last scene only tells that the player has been in the game before; the scene
      // opened is the map of the player's island, not that last scene.
      if (island && player.lastSceneId != 0) {
        scenes->ChangeScene(island->localMapId);
      } else if (!player.introSeen) {
        scenes->ChangeScene(kOpeningStory);
        // Marked as soon as the story is started, so that the next entry goes to the world map
        // instead.
        player.introSeen = 1;
      } else {
        scenes->ChangeScene(kWorldMap);
      }
    }
    if (!player.tutorialDone) {
      const STableServices& services = TableServices();
      // Either callback may be unset, so each is tested before the call.
      if (services.disableMapPanelButtons) services.disableMapPanelButtons();
      if (services.enablePanelButtons) services.enablePanelButtons(true);
    }
  }
  if (Interface::CCraftWindow* craft = Interface::CCraftWindow::Instance()) craft->SyncWithPlayer();
  UpdateLocalMapLocks();
  if (scenes) {
    scenes->UpdateScenesFromProgress();
    scenes->InitScenesFromProgress();
  }
}

// Locks depend on the current player's open levels, so they are worked out again here for whoever
// is selected now. Current levels chosen earlier are dropped, while the deck indexes stay as they
// were.
void CIslandsInfoManager::UpdateLocalMapLocks() {
  CSceneManager* scenes = CSceneManager::Instance();
  for (auto& entry : m_islands) {
    SIslandInfo& island = entry.second;
    if (!island.levelIds.empty()) island.currentLevelId = island.levelIds.front();
    if (scenes) scenes->SetSceneLocked(island.localMapId, !FirstLevelOpen(island));
  }
}

void CIslandsInfoManager::ReInitCurrentTable() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  if (!players) return;
  SIslandInfo* island = Find(players->GetCurrentPlayer().islandId);
  if (!island) return;
  // Uses find, so a level without a table is passed over and no empty table is added.
  const auto table = island->tables.find(island->currentLevelId);
  if (table != island->tables.end()) table->second.FitToScreen();
}

void CIslandsInfoManager::OpenAllIslandLevels() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  if (!players) return;
  CPlayer& player = players->GetCurrentPlayer();
  const SIslandInfo* island = Find(player.islandId);
  if (!island) return;
  for (int32_t levelId : island->levelIds) {
    players->SetLevelOpen(levelId, true);
    // Set inside the loop, so an island without levels leaves the count of found parts alone.
    player.craftPartsFound = 5;
  }
}

CZadezuved* CIslandsInfoManager::GetCurrentTable(int32_t islandId) {
  SIslandInfo* island = Find(islandId);
  if (!island) return nullptr;
  // The index operator adds an empty table if the current level has none, so the result is null
  // only for an unknown island. This is also why the method is not const.
  return &island->tables[island->currentLevelId];
}

int32_t CIslandsInfoManager::GetCurrentLevelId(int32_t islandId) const {
  const SIslandInfo* island = Find(islandId);
  return island ? island->currentLevelId : -1;
}

int32_t CIslandsInfoManager::GetCurrentDeckIndex(int32_t islandId) const {
  const SIslandInfo* island = Find(islandId);
  return island ? island->deckIndex : -1;
}

int32_t CIslandsInfoManager::GetCurrentDeckWinProbability(int32_t islandId) {
  const SIslandInfo* island = Find(islandId);
  if (!island) return -1;
  // No null test is needed: the island was found above, and GetCurrentTable returns null only for
  // an unknown one.
  return GetCurrentTable(islandId)->GetDeckWinProbability(island->deckIndex);
}

// Here n is a position counted from 0 in the island's level list; a position outside it gives -1.
int32_t CIslandsInfoManager::GetLevelId(int32_t islandId, int32_t n) const {
  const SIslandInfo* island = Find(islandId);
  if (!island || n < 0 || n >= static_cast<int32_t>(island->levelIds.size())) return -1;
  return island->levelIds[n];
}

int32_t CIslandsInfoManager::GetLevelCount(int32_t islandId) const {
  const SIslandInfo* island = Find(islandId);
  return island ? static_cast<int32_t>(island->levelIds.size()) : 0;
}

int32_t CIslandsInfoManager::GetGameSceneId(int32_t islandId) const {
  const SIslandInfo* island = Find(islandId);
  return island ? island->gameSceneId : -1;
}

int32_t CIslandsInfoManager::GetLocalMapId(int32_t islandId) const {
  const SIslandInfo* island = Find(islandId);
  return island ? island->localMapId : -1;
}

std::wstring CIslandsInfoManager::GetIslandName(int32_t islandId) const {
  const SIslandInfo* island = Find(islandId);
  return island ? island->name : std::wstring();
}

void CIslandsInfoManager::FillModelVisibility(std::map<std::wstring, int32_t>& out, int32_t islandId) const {
  // A known island replaces the whole map in out; an unknown one leaves it as it was.
  if (const SIslandInfo* island = Find(islandId)) out = island->startModels;
}

// An unknown island leaves out untouched, while a step number past the last one empties it. Step
// numbers start at 1, so n = 1 reads steps[0]; GetStepSoundName takes n = 0 for that same step.
void CIslandsInfoManager::GetStepModelNames(std::vector<std::wstring>& out, int32_t islandId, int32_t n) const {
  const SIslandInfo* island = Find(islandId);
  if (!island) return;
  out.clear();
  if (n < 1) {
    for (const auto& model : island->startModels) {
      if (model.second != 0) out.push_back(model.first);
    }
  } else if (n <= static_cast<int32_t>(island->steps.size())) {
    out = island->steps[n - 1].modelNames;
  }
}

std::wstring CIslandsInfoManager::GetStepSoundName(int32_t islandId, int32_t n) const {
  const SIslandInfo* island = Find(islandId);
  if (!island || n < 0 || n >= static_cast<int32_t>(island->steps.size())) return std::wstring();
  return island->steps[n].soundName;
}

// Returns the step's Id attribute, not its position in the list; if several steps name the level,
// the first in file order is taken.
int32_t CIslandsInfoManager::GetStepIndexByLevel(int32_t islandId, int32_t levelId) const {
  const SIslandInfo* island = Find(islandId);
  if (!island) return -1;
  for (const SIslandStep& step : island->steps) {
    if (step.levelId == levelId) return step.id;
  }
  return -1;
}
