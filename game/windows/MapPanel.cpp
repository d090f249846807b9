#include "windows/MapPanel.h"

namespace Interface {

CMapPanel::CMapPanel() {
  m_layer = 1;
  m_states = {32, 16, 8};
}

void CMapPanel::SetLivesCount(int32_t count) { m_livesCount = count; }

}  // namespace Interface
