// CModelCache: the card faces, decorations, digits, greeting texts and card backs that every
// table and window draws, each loaded once and keyed by model file and model name, the pieces
// of a breaking chain, and the few particle effects the tables share. Users never delete what it returns; DestroyInstance
// deletes everything. A model or effect that failed to load stays a null entry and is not
// tried again.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "table/TableObjects.h"

class CMaxAnim;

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
  // Piece k (2 to 13) of a breaking chain: the animation "A_DetalBlocker_%.2d" of
  // "CardsBlocker" on the model of that name in "Card.ZELM" (none when the model does not
  // load), loaded on the first ask and kept for every chained place of every level, which plays
  // instances of it (CMaxAnim::Instance). Null when the animation did not load; it is not
  // tried again.
  const CMaxAnim* GetChainBreakPiece(int k);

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
  std::map<int, CMaxAnim*> m_chainBreakPieces;
  std::vector<ITableEffect*> m_cardTookPool;
  ITableEffect* m_levelLoaderEffect = nullptr;
  ITableEffect* m_cardsTimeEffect = nullptr;
  ITableEffect* m_mapFlagEffect = nullptr;
  ITableEffect* m_winEffect = nullptr;
  ITableEffect* m_winEffect2 = nullptr;
  int m_nextCardTook = 0;
};
