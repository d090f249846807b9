// zelcore::CBaseWindowSystem: the platform-neutral face of the window system that owns the
// game's one top-level window.
#pragma once

#include "platform/os/WinTypes.h"

namespace zelcore {

class CBaseWindowSystem {
 public:
  CBaseWindowSystem() = default;
  virtual ~CBaseWindowSystem() = default;

  CBaseWindowSystem(const CBaseWindowSystem&) = delete;
  CBaseWindowSystem& operator=(const CBaseWindowSystem&) = delete;

  // The client rectangle (0, 0, width, height); all zero while no window exists.
  virtual RECT GetClientRect() = 0;
};

// The window system, created as a CWindowSystemWinPC on the first call; null when allocation
// fails. Main thread only.
CBaseWindowSystem* CGlobalWindowSystemGetInstance();
// Deletes it and clears the pointer; nothing when none exists.
void GlobalWindowSystemDestroy();
// Whether the singleton exists, without making it.
bool GlobalWindowSystemExists();

}  // namespace zelcore
