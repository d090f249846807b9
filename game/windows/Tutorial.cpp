#include "windows/Tutorial.h"

namespace Interface {

CTutorial::CTutorial() {
  m_layer = 256;
  m_states = {8, 16, 32};
}

}  // namespace Interface
