#include "windows/CraftIco.h"

namespace Interface {

CCraftIco::CCraftIco() {
  m_layer = 1;
  m_states = {32};
}

}  // namespace Interface
