// A start offset of the catalogue particle system: an impulse whose direction may be taken
// from the impulse of the same generator. Main thread only.
#pragma once

#include "particles/catalogue/PPImpulse.h"

namespace zelgame {

class CPPDeltaPos : public CPPImpulse {
 public:
  bool Varies() const override { return CPPImpulse::Varies() || m_dirFromImpulse != 0; }
  void Calculate(int i) override;
  void Release() override;

  void SetDirFromImpulse(int on) { m_dirFromImpulse = on; }
  int DirFromImpulse() const { return m_dirFromImpulse; }
  // Not owned; the impulse of the same generator.
  void LinkImpulse(const CPPImpulse* impulse) { m_impulse = impulse; }

 private:
  int m_dirFromImpulse = 0;
  const CPPImpulse* m_impulse = nullptr;
};

}  // namespace zelgame
