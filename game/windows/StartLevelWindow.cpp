#include "windows/StartLevelWindow.h"

namespace Interface {

CStartLevelWindow::CStartLevelWindow() {
  m_layer = 4;
  m_states = {32, 16};
}

}  // namespace Interface
