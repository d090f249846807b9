#include "windows/NewPlayerWindow.h"

namespace Interface {

CNewPlayerWindow::CNewPlayerWindow() {
  m_layer = 4;
  m_states = {16, 32};
}

}  // namespace Interface
