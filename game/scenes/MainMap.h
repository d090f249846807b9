// CMainMap: the world map. For now the scene base's behaviour with what the scene manager calls.
#pragma once

#include <cstdint>

#include "scenes/MovableScene.h"

class CMainMap : public CMovableScene {
 public:
  CMainMap() = default;
  // -1 starts the final voyage, any other id that island's opening; kept until the world map
  // plays them.
  void OpenIsland(int32_t islandId) { m_openingIsland = islandId; }
  int32_t GetOpeningIsland() const { return m_openingIsland; }

 private:
  int32_t m_openingIsland = 0;
};
