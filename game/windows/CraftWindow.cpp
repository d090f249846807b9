#include "windows/CraftWindow.h"

namespace Interface {

CCraftWindow::CCraftWindow() {
  m_layer = 4;
  m_states = {16, 32};
}

void CCraftWindow::SyncWithPlayer() {}

}  // namespace Interface
