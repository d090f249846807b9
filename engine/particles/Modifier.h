// ParticleEngine::CModifier: the base of the modifiers, which change one aspect of every live
// particle of their emitter once per frame within a window of the particle's age (StartTime to
// EndTime, or to the end of its life when EndTime is 0). Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "particles/ParticleTypes.h"

namespace zelxml {
class TiXmlElement;
}

namespace ParticleEngine {

class CParticle;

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
  virtual bool CorrectTime(float& step, float& localTime, float& window, CParticle* particle);
  virtual void Process(float dt, CParticle* particle) = 0;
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

}  // namespace ParticleEngine
