#include "windows/OptionsMenu.h"

namespace Interface {

COptionsMenu::COptionsMenu() {
  m_layer = 4;
  m_states = {32, 16, 8};
}

}  // namespace Interface
