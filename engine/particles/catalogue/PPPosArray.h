// An index value of the catalogue particle system: which start position, texture frame or
// model a particle takes, fixed, drawn at random or stepped through an array whose size the
// owner sets per instance. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "particles/catalogue/PPValue.h"

namespace zelgame {

class CPPPosArray {
 public:
  bool Varies() const { return m_rd != 0 || m_dt > 0; }
  void Resize(size_t count) {
    const size_t slots = Varies() ? count : (count > 0 ? 1 : 0);
    m_size.resize(slots, 0);
    m_accum.resize(slots, 0);
    m_index.resize(slots, 0);
  }
  size_t Slots() const { return m_index.size(); }
  void Reset(int i) {
    const int s = Slot(i);
    if (s < 0) return;
    m_size[s] = m_accum[s] = m_index[s] = 0;
  }
  void Release() {
    m_size.clear();
    m_accum.clear();
    m_index.clear();
  }
  void Restart(int i) {
    const int s = Slot(i);
    if (s >= 0 && m_dtzero) m_accum[s] = m_beg;
  }
  void SetSize(int i, int n) {
    const int s = Slot(i);
    if (s >= 0) m_size[s] = n;
  }
  int Generate(int i) {
    const int s = Slot(i);
    if (s < 0) return m_beg;
    const int n = m_size[s];
    if (n < 2) {
      m_index[s] = m_beg;
    } else if (m_rd) {
      int k = static_cast<int>(static_cast<float>(n) * PPRandom());
      m_index[s] = k >= n ? n - 1 : k;
    } else if (m_dt > 0) {
      m_index[s] = m_accum[s];
      // Widened so that a huge step cannot wrap.
      const long long next = static_cast<long long>(m_accum[s]) + m_dt;
      m_accum[s] = next >= n ? 0 : static_cast<int>(next);
    }
    return m_index[s];
  }
  // -1 without slots or for an invalid slot of a varying index.
  int Current(int i) const {
    const int s = Slot(i);
    return s < 0 ? -1 : m_index[s];
  }

  void Set(int random, int step, int dtzero, int first) {
    m_rd = random;
    m_dt = step;
    m_dtzero = dtzero;
    m_beg = first;
  }
  int Random() const { return m_rd; }
  int Step() const { return m_dt; }
  int DtZero() const { return m_dtzero; }
  int First() const { return m_beg; }

 private:
  int Slot(int i) const {
    if (m_index.empty() || i < 0) return -1;
    if (!Varies()) return 0;
    return static_cast<size_t>(i) < m_index.size() ? i : -1;
  }

  int m_rd = 0;
  int m_dt = 0;
  int m_dtzero = 1;
  int m_beg = 0;
  std::vector<int> m_size;
  std::vector<int> m_accum;
  std::vector<int> m_index;
};

}  // namespace zelgame
