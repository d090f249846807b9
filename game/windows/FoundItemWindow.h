// Interface::CFoundItemWindow, the window announcing a found craft part and its bonus items. A game
// window of layer 4 (takes the mouse from all below it), shown in the game states 16, 32; a
// singleton loaded from its form file with the other windows. So far it keeps the
// bonus slots it was given.
#pragma once

#include <cstdint>

#include "interface/WSBase.h"
#include "scene/BaseGeometryObject.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CFoundItemWindow : public CWSBase, public CWindowSingleton<CFoundItemWindow> {
 public:
  // The three bonus slots of a found part (an item id, or -1 for an empty slot).
  void SetFoundItems(const int32_t items[3]) {
    for (int i = 0; i < 3; ++i) m_items[i] = items[i];
    ++m_setCount;
  }
  const int32_t* GetFoundItems() const { return m_items; }
  int GetSetCount() const { return m_setCount; }
  // Starts the announcement of the found part (may be null; not owned). For now it only keeps
  // the part and counts the calls.
  void ArrangeItems(zelgame::CBaseGeometryObject* part) {
    m_part = part;
    ++m_arrangeCount;
  }
  int GetArrangeCount() const { return m_arrangeCount; }

 protected:
  friend class CWindowSingleton<CFoundItemWindow>;
  CFoundItemWindow();
  ~CFoundItemWindow() override = default;

 private:
  int32_t m_items[3] = {-1, -1, -1};
  int m_setCount = 0;
  zelgame::CBaseGeometryObject* m_part = nullptr;
  int m_arrangeCount = 0;
};

}  // namespace Interface
