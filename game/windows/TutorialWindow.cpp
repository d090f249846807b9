#include "windows/TutorialWindow.h"

namespace Interface {

CTutorialWindow::CTutorialWindow() {
  m_layer = 4;
  m_states = {16, 32, 8};
}

}  // namespace Interface
