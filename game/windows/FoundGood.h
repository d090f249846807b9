// Interface::CFoundGood, one bonus item of the found items window: a floating (bobbing) object
// around its base position that draws one of the window's bonus icons there (not owned; goods of
// one bonus share an icon), and flies to the player's photo fading out. Main thread only.
#pragma once

#include "effects/ROPlavaet.h"

namespace zelgame {
class CStaticObject3D;
}

namespace Interface {

class CFoundGood : public CROPlavaet {
 public:
  CFoundGood() = default;
  // The icon is shared, so a copy or a move keeps pointing at the same one.
  CFoundGood(const CFoundGood& other) = default;
  CFoundGood& operator=(const CFoundGood& other) = default;
  CFoundGood(CFoundGood&& other) = default;
  CFoundGood& operator=(CFoundGood&& other) = default;
  ~CFoundGood() override = default;

  // The base position the good bobs around.
  void SetPosition3D(const Vec3& position) override;
  // The icon at the base position plus the bobbing offset, at alpha 1 - progress; 0.
  HRESULT Render() override;
  // The flight to the target in 1/3 s, bulging outward along X by twice the start's X.
  void UpdateFlight(float dt);

  zelgame::CStaticObject3D* icon = nullptr;
  Vec3 drawnPosition;
  Vec3 flightStart;
  Vec3 flightTarget;
  float progress = 0.0f;

  const Vec3& GetBasePosition() const { return m_basePos; }
};

}  // namespace Interface
