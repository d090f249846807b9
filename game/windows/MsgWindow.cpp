#include "windows/MsgWindow.h"

namespace Interface {

CMsgWindow::CMsgWindow() {
  m_layer = 4;
  m_states = {16, 32, 8};
}

}  // namespace Interface
