// CLocalMapScene: an island map. For now the scene base's behaviour with what the scene manager
// and the world map call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scenes/MovableScene.h"
#include "scenes/SurfRecord.h"

class CLocalMapScene : public CMovableScene {
 public:
  CLocalMapScene() = default;
  void SetIslandId(int32_t islandId) { m_islandId = islandId; }
  int32_t GetIslandId() const { return m_islandId; }
  // Shows the craft models of the player's craft stage; the craft models come with the map.
  void UpdateCraftModels() {}
  // Takes the craft model list from the islands information's model visibility of the island,
  // in render-list order.
  bool InitFromProgress() override;
  // The scene objects of the craft model list, in order (null where absent).
  void GetCraftModels(std::vector<zelgame::CBaseObject*>& out);
  // Pointers to the surf records, in order.
  void GetSurfRecords(std::vector<SSurfRecord*>& out);

 protected:
  std::vector<SSurfRecord> m_surfRecords;
  std::vector<std::wstring> m_craftModels;

 private:
  int32_t m_islandId = -1;
};
