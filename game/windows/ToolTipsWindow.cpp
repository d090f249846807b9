#include "windows/ToolTipsWindow.h"

namespace Interface {

CToolTipsWindow::CToolTipsWindow() {
  m_layer = 1;
  m_states = {8, 32};
}

}  // namespace Interface
