// CModelCache: the card faces, decorations, digits, greeting texts and card backs that every
// table and window draws, each loaded once and keyed by model file and model name, and the few
// particle effects the tables share. Users never delete what it returns; DestroyInstance
// deletes everything. A model or effect that failed to load stays a null entry and is not
// tried again.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "table/TableObjects.h"

class CModelCache {
 public:
  // The cache, created empty on first call.
  static CModelCache* GetInstance();
  static void DestroyInstance();

  void GetOrLoadModel(const std::wstring& file, const std::wstring& name);
  // Null when the file or the name was never asked for, or when the load failed. Creates no
  // entry. File and name are compared exactly.
  ITableModel* FindModel(const std::wstring& file, const std::wstring& name) const;
  void PreloadCardResources();
  // "CardBack_Shadow" and "CardBack" of the island's own card back file.
  void LoadCardBack(const std::wstring& islandName);

  ITableEffect* GetLevelLoaderEffect() const { return m_levelLoaderEffect; }
  ITableEffect* GetCardsTimeEffect() const { return m_cardsTimeEffect; }
  ITableEffect* GetMapFlagEffect() const { return m_mapFlagEffect; }
  ITableEffect* GetWinEffect() const { return m_winEffect; }
  ITableEffect* GetWinEffect2() const { return m_winEffect2; }
  // The card-taken effects in turn, back to the first after the last; null with an empty pool.
  ITableEffect* GetNextCardTookEffect();

  // Model names asked for, per file (for checks and tests).
  const std::map<std::wstring, std::map<std::wstring, ITableModel*>>& Models() const {
    return m_models;
  }

 private:
  CModelCache() = default;
  ~CModelCache();
  CModelCache(const CModelCache&) = delete;
  CModelCache& operator=(const CModelCache&) = delete;

  ITableEffect* LoadEffect(const wchar_t* folder, bool warmUp);

  std::map<std::wstring, std::map<std::wstring, ITableModel*>> m_models;
  std::vector<ITableEffect*> m_cardTookPool;
  ITableEffect* m_levelLoaderEffect = nullptr;
  ITableEffect* m_cardsTimeEffect = nullptr;
  ITableEffect* m_mapFlagEffect = nullptr;
  ITableEffect* m_winEffect = nullptr;
  ITableEffect* m_winEffect2 = nullptr;
  int m_nextCardTook = 0;
};
