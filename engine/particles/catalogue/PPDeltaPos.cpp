/*
 * Computes an offset per instance, along the linked impulse's result when the flag is set.
 */
#include "particles/catalogue/PPDeltaPos.h"

namespace zelgame {

void CPPDeltaPos::Calculate(int i) {
  if (m_dirFromImpulse && m_impulse) {
    // The impulse must already be calculated for i.
    Vec3 direction = m_impulse->Get(i);
    direction.Normalize();
    Store(i, direction);
    return;
  }
  Store(i, m_direction.Generate(i));
}

void CPPDeltaPos::Release() {
  CPPImpulse::Release();
  m_impulse = nullptr;
}

}  // namespace zelgame
