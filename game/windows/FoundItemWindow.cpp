#include "windows/FoundItemWindow.h"

namespace Interface {

CFoundItemWindow::CFoundItemWindow() {
  m_layer = 4;
  m_states = {16, 32};
}

}  // namespace Interface
