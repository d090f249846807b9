// The values of the catalogue particle system's emitter states: a number that is fixed, drawn
// in a range or stepped each time it is asked. One value serves many users at once (every
// emitter of a state, every particle of a move), so it keeps a slot per instance; a value that
// neither steps nor draws keeps one shared slot, slot 0, whatever the number of instances.
// CPPValue<float> is a float value, CPPValue<int> the particle count of a generator.
// r = Rand() / 32767 throughout. Main thread only.
#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

#include "core/Random.h"

namespace zelgame {

// r in 0..1 from the engine's generator.
inline float PPRandom() { return static_cast<float>(zel::Rand()) / 32767.0f; }

// The per-instance slots of a catalogue value: each instance's last value and the accumulator
// of its step. A value that varies keeps a slot per instance, one that does not one shared
// slot. `Value` is the value's type and `Step` its accumulator's; the value V supplies
// Varies(), Rest() (the value of a slot that never stepped), DtZero() and Next(Step&), the
// next value from a slot's accumulator.
template <class V, class Value, class Step>
class CPPValueSlots {
 public:
  // Slots for `count` instances: `count` when varying, else one (none for 0).
  void Resize(size_t count) {
    const size_t slots = Self().Varies() ? count : (count > 0 ? 1 : 0);
    m_values.resize(slots, Self().Rest());
    m_accum.resize(slots, Step(0));
  }
  size_t Slots() const { return m_values.size(); }
  // Clears the step of slot i for a reused instance.
  void Reset(int i) {
    const int s = Slot(i);
    if (s < 0) return;
    m_accum[s] = Step(0);
    m_values[s] = Self().Rest();
  }
  void Release() {
    m_values.clear();
    m_accum.clear();
  }
  void Restart(int i) {
    const int s = Slot(i);
    if (s >= 0 && Self().DtZero()) m_accum[s] = Step(0);
  }
  // A new value for instance i (kept in its slot when it has one).
  Value Generate(int i) {
    const int s = Slot(i);
    Value value = Self().Rest();
    if (Self().Varies() && s >= 0) value = Self().Next(m_accum[s]);
    if (s >= 0) m_values[s] = value;
    return value;
  }
  // Slot i's value when varying and valid, else the rest value.
  Value Current(int i) const {
    const int s = Slot(i);
    return (Self().Varies() && s >= 0) ? m_values[s] : Self().Rest();
  }

 private:
  V& Self() { return static_cast<V&>(*this); }
  const V& Self() const { return static_cast<const V&>(*this); }
  int Slot(int i) const {
    if (m_values.empty() || i < 0) return -1;
    if (!Self().Varies()) return 0;
    return static_cast<size_t>(i) < m_values.size() ? i : -1;
  }

  std::vector<Value> m_values;
  std::vector<Step> m_accum;
};

template <class T>
class CPPValue : public CPPValueSlots<CPPValue<T>, T, T> {
 public:
  bool Varies() const { return m_dt != 0 || m_ranged != 0; }

  // Settings (read from the catalogue file).
  void Set(T minimum, T maximum, T step, int dtzero) {
    m_min = minimum;
    m_max = maximum;
    m_dt = step;
    m_ranged = minimum != maximum ? 1 : 0;
    m_dtzero = dtzero;
  }
  T Min() const { return m_min; }
  T Rest() const { return m_min; }
  T Max() const { return m_max; }
  T Step() const { return m_dt; }
  int Ranged() const { return m_ranged; }
  int DtZero() const { return m_dtzero; }

 private:
  friend class CPPValueSlots<CPPValue<T>, T, T>;

  T Next(T& u) {
    if constexpr (std::is_floating_point<T>::value) {
      if (m_dt == 0) return m_min + (m_max - m_min) * PPRandom();
      if (m_ranged) {
        const T value = (1 - u) * m_min + u * m_max;
        u += m_dt;
        if (u > 1) u = 0;
        return value;
      }
      const T value = m_min + u;
      u += m_dt;
      return value;
    } else {
      // Counts come from outside files: sums are taken wide and kept in range, never wrapped.
      if (m_dt != 0 && m_ranged) {
        const long long value = static_cast<long long>(m_min) + u;
        if (value < m_max) {
          u = Clamp(static_cast<long long>(u) + m_dt);
          return Clamp(value);
        }
        u = 0;
        return m_max;
      }
      if (m_dt != 0) {
        u = Clamp(static_cast<long long>(u) + m_dt);
        return Clamp(static_cast<long long>(m_min) + u);
      }
      const double span = static_cast<double>(m_max) - static_cast<double>(m_min);
      return Clamp(static_cast<long long>(m_min) + static_cast<long long>(span * PPRandom()));
    }
  }

  static T Clamp(long long v) {
    if (v > 0x7FFFFFFFLL) return static_cast<T>(0x7FFFFFFF);
    if (v < -0x7FFFFFFFLL) return static_cast<T>(-0x7FFFFFFF);
    return static_cast<T>(v);
  }

  T m_min = 0;
  T m_max = 0;
  T m_dt = 0;
  int m_ranged = 0;
  int m_dtzero = 1;
};

}  // namespace zelgame
