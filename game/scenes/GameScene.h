// CGameScene: a level scene. For now the scene base's behaviour with what the scene manager calls.
#pragma once

#include <cstdint>

#include "scenes/MovableScene.h"

class CGameScene : public CMovableScene {
 public:
  CGameScene() = default;
  void SetIslandId(int32_t islandId) { m_islandId = islandId; }
  int32_t GetIslandId() const { return m_islandId; }
  // The level scene starts the ambience of its background itself.
  void PlayAmbientSounds() override {}

 private:
  int32_t m_islandId = -1;
};
