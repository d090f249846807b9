// ParticleEngine::CModifier: the base of the modifiers, which change one aspect of every live
// particle of their emitter once per frame within a window of the particle's age (StartTime to
// EndTime, or to the end of its life when EndTime is 0). Main thread only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "particles/Particle.h"
#include "particles/ParticleTypes.h"

namespace zelxml {
class TiXmlElement;
}

namespace ParticleEngine {

class CModifier {
 public:
  explicit CModifier(ModifierTypes type);
  virtual ~CModifier() = default;
  CModifier(const CModifier&) = delete;
  CModifier& operator=(const CModifier&) = delete;

  // The common settings, each only when present: "ModifierName", "Enabled", "StartTime",
  // "EndTime" (attribute "Value"). A class reads its own after calling this.
  virtual void LoadContent(zelxml::TiXmlElement* element);
  // The part of a frame step inside the window, the age within the window and the window's
  // length, for a particle whose age is its age at the start of the step; false when the step
  // misses the window or there is no particle.
  virtual bool CorrectTime(float& step, float& localTime, float& window, CParticle* particle) {
    if (!particle) return false;
    const float a = particle->age;
    if (a + step < m_startTime) return false;
    if (m_endTime > 0.0f && a > m_endTime) return false;
    const float end = m_endTime > 0.0f ? std::min(a + step, m_endTime) : a + step;
    step = end - std::max(a, m_startTime);
    localTime = std::max(a - m_startTime, 0.0f);
    window = m_endTime != 0.0f ? m_endTime - m_startTime : particle->life - m_startTime;
    return true;
  }
  virtual void Process(float dt, CParticle* particle) = 0;
  // Process on each of `count` particles in turn: a modifier runs over a frame's particles in
  // one pass.
  virtual void ProcessAll(float dt, CParticle* const* particles, size_t count) {
    for (size_t i = 0; i < count; ++i) Process(dt, particles[i]);
  }
  virtual CModifier* Clone() = 0;
  // Name, enabled, type number and window into the target.
  virtual void CloneBaseSettings(CModifier* target);
  virtual void UpdateTextureCadr(int frames);

  const std::wstring& GetName() const { return m_name; }
  bool IsEnabled() const { return m_enabled; }
  ModifierTypes GetType() const { return m_type; }
  float GetStartTime() const { return m_startTime; }
  float GetEndTime() const { return m_endTime; }

 protected:
  std::wstring m_name;
  bool m_enabled = true;
  ModifierTypes m_type;
  float m_startTime = 0.0f;
  float m_endTime = 0.0f;
};

// A final modifier class's ProcessAll: its own Process on each particle, bound at compile time so
// that the pass makes no call per particle.
template <class M>
inline void ProcessEach(M& modifier, float dt, CParticle* const* particles, size_t count) {
  for (size_t i = 0; i < count; ++i) modifier.M::Process(dt, particles[i]);
}

}  // namespace ParticleEngine
