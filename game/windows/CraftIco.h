// Interface::CCraftIco, the craft icon of the island map: the placed parts of the craft object
// over 5. A game window of layer 1 (takes the mouse only when its update says so), shown in the
// game state 32; a singleton loaded from its form file ("LblText", "BkgIco") with the other
// windows. While the player holds found parts not yet placed, the icon's background is drawn once
// more as an overlay that rises from 0 to 0.7 and back once a second. Main thread only.
#pragma once

#include <cstdint>

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CCraftIco : public CWSBase, public CWindowSingleton<CCraftIco> {
 public:
  // The window base's drawing, then the pulse overlay while a found part waits.
  HRESULT Render() override;
  // The pulse phase moves while a found part waits; then the window base's update.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  // "count/5" in the label "LblText" (nothing without it).
  void SetCounter(int32_t count);

  float GetPhase() const { return m_phase; }
  // The overlay's strength at the present phase while a part waits, else 0.
  float GetOverlayStrength() const;

 protected:
  friend class CWindowSingleton<CCraftIco>;
  explicit CCraftIco(zelgame::CGUIBaseObject* parent = nullptr);
  ~CCraftIco() override = default;

 private:
  float m_phase = 0.0f;
};

}  // namespace Interface
