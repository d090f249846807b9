#include "windows/CentralMapPanel.h"

namespace Interface {

CCentralMapPanel::CCentralMapPanel() {
  m_layer = 1;
  m_states = {32, 16};
}

}  // namespace Interface
