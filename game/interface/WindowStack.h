// CWindowStack: the one ordered list of open game windows. Every window is opened through it;
// once a frame the game controller updates the windows of the current game state from the top
// down, which decides which window gets the mouse, and draws them from the bottom up. The list
// is sorted by layer, then by the order number the stack gives each window within its layer;
// index 0 is the bottom. Windows of layer 16 are exclusive: one at a time is in the list, later
// ones wait in a queue (first in, first out) until the pass that finds the open one invisible.
//
// What the layers mean (the same number selects the row in both passes):
//   0                 updated in every state (no cursor outside its states); takes the mouse when
//                     shown in the state; drawn in its states
//   1, 2, 64, 256     updated in its states; takes the mouse only when its Update answers 3
//   4, 8, 32, 128     updated in its states; always takes the mouse
//   16                only the topmost one in its states is updated, and takes the mouse; only
//                     the topmost is drawn
//   other numbers     never updated, drawn in their states
// Taking the mouse: the pass answers 3 and every window below it is updated with no cursor.
//
// The stack never owns a window: windows belong to their singletons. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace zelgame {
class CMouseCursor;
}

namespace Interface {
class CWSBase;
}

class CWindowStack {
 public:
  // How Insert gives a window its order: from the orders held in its layer.
  typedef int32_t (*OrderRule)(int32_t accumulated, int32_t order);

  static CWindowStack* GetInstance();

  // Opens the window above the others of its layer (order at least 1).
  void PushTop(Interface::CWSBase* window);
  // Opens the window below the others of its layer (order at most -1).
  void PushBottom(Interface::CWSBase* window);
  // Takes the window out when it is in the list, gives it its order by the rule, queues a second
  // layer-16 window, or appends, sorts, places every window at depth 75 x index and shows the
  // window (with the window that was on top before). Nothing for a missing window or rule.
  void Insert(Interface::CWSBase* window, OrderRule rule);
  // Hides the window and takes it out when it is in the list; the queue is not touched.
  void Remove(Interface::CWSBase* window);
  // The windows of the state from the top down; 3 when one took the mouse, else 0. Drops the
  // windows visited that became invisible (promoting a queued layer-16 window when the last one
  // left) and hands the close key (0xD2 just pressed) to the topmost window that answers it.
  int32_t Update(int32_t state, float seconds, zelgame::CMouseCursor* cursor);
  // Draws the visible windows of the state from the bottom up; the status of the last window
  // drawn, 0 when none was.
  int32_t Render(int32_t state);
  // By layer (signed), then by order.
  static bool LessByLayer(const Interface::CWSBase* a, const Interface::CWSBase* b);
  // Empties both lists.
  void Clear();

  const std::vector<Interface::CWSBase*>& GetWindows() const { return m_windows; }
  const std::vector<Interface::CWSBase*>& GetQueue() const { return m_queue; }
  bool Contains(const Interface::CWSBase* window) const;

  // The key that asks the topmost window to close.
  static const uint8_t kCloseKey = 0xD2;

 private:
  CWindowStack() = default;
  // Sorts the list and places every window at depth 75 x index.
  void SortAndPlace();
  bool HasLayer16() const;

  std::vector<Interface::CWSBase*> m_windows;
  std::vector<Interface::CWSBase*> m_queue;
};
