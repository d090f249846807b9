#include "windows/FinishLevelWindow.h"

namespace Interface {

CFinishLevelWindow::CFinishLevelWindow() {
  m_layer = 4;
  m_states = {8};
}

}  // namespace Interface
