#include "windows/LevelFinishMenu.h"

namespace Interface {

CLevelFinishMenu::CLevelFinishMenu() {
  m_layer = 1;
  m_states = {8};
}

}  // namespace Interface
