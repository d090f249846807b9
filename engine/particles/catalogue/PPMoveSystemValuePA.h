// The emitter's position-index track: an index track that also answers which two start
// positions an emitter lies between, and how far. Main thread only.
#pragma once

#include "particles/catalogue/PPMoveSystemValue.h"
#include "particles/catalogue/PPPosArray.h"

namespace zelgame {

class CPPMoveSystemValuePA : public CPPMoveSystemValue<CPPPosArray, int> {
 public:
  // False without keys, for an invalid i or an inactive instance.
  virtual bool GetPosArray(int i, float x, int& first, int& second, float& weight) const {
    if (m_keys.empty() || !Valid(i)) return false;
    const SInstance& in = m_instances[i];
    if (in.k < 0) return false;
    first = in.y0;
    if (x <= in.t0) {
      second = in.y0;
      weight = 0;
    } else if (x >= in.t1) {
      second = in.y1;
      weight = 1;
    } else if (m_keys[in.k].inter && in.t1 - in.t0 > 0) {
      second = in.y1;
      weight = (x - in.t0) / (in.t1 - in.t0);
    } else {
      second = in.y0;
      weight = 0;
    }
    return true;
  }
  // Sets the array size of slot i of every key.
  void SetMaxIndex(int i, int n) {
    for (SKey& key : m_keys) key.value.SetSize(i, n);
  }
};

}  // namespace zelgame
