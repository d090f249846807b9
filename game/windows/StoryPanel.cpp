#include "windows/StoryPanel.h"

namespace Interface {

CStoryPanel::CStoryPanel() {
  m_layer = 1;
  m_states = {33};
}

}  // namespace Interface
