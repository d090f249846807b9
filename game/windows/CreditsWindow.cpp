#include "windows/CreditsWindow.h"

namespace Interface {

CCreditsWindow::CCreditsWindow() {
  m_layer = 4;
  m_states = {16, 32, 8};
}

}  // namespace Interface
