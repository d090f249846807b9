/*
 * Loads card pictures and effects through the table services and keeps them for the life of one
 * shared instance. PreloadCardResources and LoadCardBack fill the model map by way of
 * GetOrLoadModel, and FindModel then reads it without loading. Chain pieces are instead loaded on
 * demand. The cache owns what it hands out, so pointers taken from it end with DestroyInstance.
 */
#include "table/ModelCache.h"

#include <cwchar>
#include <memory>
#include <new>

#include "effects/MaxAnim.h"
#include "table/TableServices.h"
#include "scene/StaticObject3D.h"

namespace {

CModelCache* gCache = nullptr;
const unsigned kModelFlags = zelgame::MODEL_LOAD_PLACED_TEXTURED;
const wchar_t kCardFile[] = L"Card.ZELM";
const wchar_t kGreetingsFile[] = L"Greatings.ZELM";

}  // namespace

CModelCache* CModelCache::GetInstance() {
  if (!gCache) gCache = new CModelCache();
  return gCache;
}

// Clearing the pointer lets a later GetInstance build a new, empty cache instead of returning the
// deleted one.
void CModelCache::DestroyInstance() {
  delete gCache;
  gCache = nullptr;
}

CModelCache::~CModelCache() {
  for (auto& file : m_models) {
    for (auto& entry : file.second) delete entry.second;
    file.second.clear();
  }
  for (ITableEffect* effect :
       {m_levelLoaderEffect, m_mapFlagEffect, m_cardsTimeEffect, m_winEffect, m_winEffect2}) {
    delete effect;
  }
  // Slots whose load failed hold null, which delete ignores.
  for (ITableEffect* effect : m_cardTookPool) delete effect;
  for (auto& piece : m_chainBreakPieces) delete piece.second;
}

void CModelCache::GetOrLoadModel(const std::wstring& file, const std::wstring& name) {
  std::map<std::wstring, ITableModel*>& models = m_models[file];
  // The test is on the key, not the pointer, so a name stored with null after a failed load also
  // returns here.
  if (models.count(name)) return;
  ITableModel* model = LoadTableModel(file, name, kModelFlags);
  if (model) model->SetRender2D(0);
  models[name] = model;
}

ITableModel* CModelCache::FindModel(const std::wstring& file, const std::wstring& name) const {
  const auto inFile = m_models.find(file);
  if (inFile == m_models.end()) return nullptr;
  const auto found = inFile->second.find(name);
  return found == inFile->second.end() ? nullptr : found->second;
}

const CMaxAnim* CModelCache::GetChainBreakPiece(int k) {
  const auto known = m_chainBreakPieces.find(k);
  if (known != m_chainBreakPieces.end()) return known->second;
  // The entry is made, as null, before loading starts. An early return below therefore leaves a
  // null that the lookup above finds on the next ask.
  CMaxAnim*& entry = m_chainBreakPieces[k];
  wchar_t name[32];
  // Two digits with a leading zero: k = 2 gives "A_DetalBlocker_02" and k = 13 gives
  // "A_DetalBlocker_13".
  std::swprintf(name, 32, L"A_DetalBlocker_%.2d", k);
  // Until release() hands the animation to the map, the smart pointer frees it on the failure
  // return.
  std::unique_ptr<CMaxAnim> anim(new (std::nothrow) CMaxAnim());
  if (!anim || !anim->LoadAnimation(L"CardsBlocker", name)) return nullptr;
  zelgame::CStaticObject3D piece;
  if (piece.LoadModel(kCardFile, name, 0x10009)) anim->SetModel(&piece);
  anim->Stop();
  entry = anim.release();
  return entry;
}

ITableEffect* CModelCache::LoadEffect(const wchar_t* folder, bool warmUp) {
  ITableEffect* effect = LoadTableEffect(folder, kModelFlags);
  if (effect && warmUp) {
    // Ten seconds of particle time before it is first shown, then it stands stopped.
    effect->Start(1, 0.0f);
    effect->Update(10.0f);
    effect->Stop(1);
  }
  return effect;
}

void CModelCache::PreloadCardResources() {
  for (const wchar_t* name :
       {L"Card_bomb", L"Podlojka_loader", L"Loader_bomb_01", L"Loader_bomb_02", L"Loader_bomb_03"}) {
    GetOrLoadModel(kCardFile, name);
  }
  // Four suits of 13 values make 52 faces, named from "Card_Heart_1" to "Card_Spade_13".
  for (int v = 1; v <= 13; ++v) {
    for (const wchar_t* suit : {L"Heart", L"Diamond", L"Club", L"Spade"}) {
      GetOrLoadModel(kCardFile, std::wstring(L"Card_") + suit + L"_" + std::to_wstring(v));
    }
  }
  for (const wchar_t* name : {L"Card_Joker_Red", L"Blocker", L"Card_lock", L"Card_key", L"Turnover"}) {
    GetOrLoadModel(kCardFile, name);
  }
  for (int d = 0; d <= 9; ++d) GetOrLoadModel(kCardFile, L"digit_" + std::to_wstring(d));

  if (!m_levelLoaderEffect) m_levelLoaderEffect = LoadEffect(L"Data/Particles/SLOTS_LevelLoader", false);
  if (!m_mapFlagEffect) m_mapFlagEffect = LoadEffect(L"Data/Particles/Zadezuved_Map_Flag", false);
  if (!m_cardsTimeEffect) m_cardsTimeEffect = LoadEffect(L"Data/Particles/Zadezuved_CardsTime", true);
  // Unlike the single effects, the pool is rebuilt on each call, so pointers got earlier from
  // GetNextCardTookEffect don't outlive another preload.
  for (ITableEffect* effect : m_cardTookPool) delete effect;
  m_cardTookPool.assign(8, nullptr);
  for (ITableEffect*& effect : m_cardTookPool) {
    effect = LoadEffect(L"Data/Particles/Zadezuved_CardTook", true);
  }
  if (!m_winEffect) m_winEffect = LoadEffect(L"Data/Particles/Zadezuved_WIN", false);
  if (!m_winEffect2) m_winEffect2 = LoadEffect(L"Data/Particles/Zadezuved_WIN2", false);

  for (const wchar_t* name :
       {L"Greatings_Awesome_text", L"Greatings_Fantastic_text", L"Greatings_Godlike_text",
        L"Greatings_GoodJob_text", L"Greatings_Great_text", L"Greatings_Incredible_text",
        L"Greatings_Phenomenal_text", L"Greatings_Supernatural_text", L"Greatings_WellDone_text",
        L"Greatings_Wow_text", L"Greatings_LevelCompleted_text", L"Greatings_NoPossibleMoves_text",
        L"Greatings_TimeIsOver_text"}) {
    GetOrLoadModel(kGreetingsFile, name);
  }
}

void CModelCache::LoadCardBack(const std::wstring& islandName) {
  // The island name is used exactly as given, so FindModel needs the same spelling with the
  // "_CardBack.ZELM" ending.
  const std::wstring file = islandName + L"_CardBack.ZELM";
  GetOrLoadModel(file, L"CardBack_Shadow");
  GetOrLoadModel(file, L"CardBack");
}

ITableEffect* CModelCache::GetNextCardTookEffect() {
  if (m_cardTookPool.empty()) return nullptr;
  if (m_nextCardTook >= static_cast<int>(m_cardTookPool.size())) m_nextCardTook = 0;
  ITableEffect* effect = m_cardTookPool[m_nextCardTook];
  // With 8 slots, index 7 is followed by (7 + 1) % 8 = 0. The ninth ask thus returns the first
  // effect again, even if it is still playing, and a slot that failed to load returns null.
  m_nextCardTook = (m_nextCardTook + 1) % static_cast<int>(m_cardTookPool.size());
  return effect;
}
