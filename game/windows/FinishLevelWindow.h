// Interface::CFinishLevelWindow, the result window of a level. A game window of layer 4 (takes the
// mouse from all below it), shown in the game states 8; a singleton loaded from its form file with
// the other windows. So far it keeps the result and the level information it was given; the
// result's display and its commands come later.
#pragma once

#include <cstdint>

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CFinishLevelWindow : public CWSBase, public CWindowSingleton<CFinishLevelWindow> {
 public:
  struct SResult {
    int32_t stars = 0;
    bool won = false;
    bool showResult = false;
    int32_t score = 0;
    int32_t bestScore = 0;
    int32_t islandId = -1;
  };

  void SetResult(int32_t stars, bool won, bool showResult);
  void SetLevelInfo(int32_t score, int32_t bestScore, int32_t islandId);
  // The island whose level ended; its level scene is the scene the window's next level enters.
  void SetIslandId(int32_t islandId) { m_result.islandId = islandId; }
  void SetNextSceneId(int32_t sceneId) { m_nextSceneId = sceneId; }

  const SResult& GetResult() const { return m_result; }
  int32_t GetNextSceneId() const { return m_nextSceneId; }
  // How often SetResult ran.
  int GetResultCount() const { return m_resultCount; }

 protected:
  friend class CWindowSingleton<CFinishLevelWindow>;
  CFinishLevelWindow();
  ~CFinishLevelWindow() override = default;

 private:
  SResult m_result;
  int32_t m_nextSceneId = -1;
  int m_resultCount = 0;
};

}  // namespace Interface
