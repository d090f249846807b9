#include "windows/GamePanel.h"

namespace Interface {

CGamePanel::CGamePanel() {
  m_layer = 1;
  m_states = {8};
}

}  // namespace Interface
