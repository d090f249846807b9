#include "windows/FinishLevelWindow.h"

namespace Interface {

CFinishLevelWindow::CFinishLevelWindow() {
  m_layer = 4;
  m_states = {8};
}

void CFinishLevelWindow::SetResult(int32_t stars, bool won, bool showResult) {
  m_result.stars = stars;
  m_result.won = won;
  m_result.showResult = showResult;
  ++m_resultCount;
}

void CFinishLevelWindow::SetLevelInfo(int32_t score, int32_t bestScore, int32_t islandId) {
  m_result.score = score;
  m_result.bestScore = bestScore;
  m_result.islandId = islandId;
}

}  // namespace Interface
