// CLocalMapScene: an island map. For now the scene base's behaviour with what the scene manager calls.
#pragma once

#include <cstdint>

#include "scenes/MovableScene.h"

class CLocalMapScene : public CMovableScene {
 public:
  CLocalMapScene() = default;
  void SetIslandId(int32_t islandId) { m_islandId = islandId; }
  int32_t GetIslandId() const { return m_islandId; }
  // Shows the craft models of the player's craft stage; the craft models come with the map.
  void UpdateCraftModels() {}

 private:
  int32_t m_islandId = -1;
};
