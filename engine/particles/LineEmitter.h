// ParticleEngine::CLineEmitter: a basic emitter that releases its particles at random points of
// a line segment through the emitter position (in the X-Z plane, at an angle from +X), and,
// when rectilinear, shoots them out at right angles to the line with the length of the release
// speed, to one side or, with both ways, to either side at random. Main thread only.
#pragma once

#include "particles/BasicEmitter.h"

namespace ParticleEngine {

class CLineEmitter : public CBasicEmitter {
 public:
  explicit CLineEmitter(int poolSize);

  using CBasicEmitter::Update;

  // The basic settings, then "Length" (the whole length), "Angle" (radians), "Rectilinear" and
  // "EmitBothWays", then the particles prepared from the complete settings.
  int LoadContent(zelxml::TiXmlElement* element, uint32_t flags) override;
  void NextParticleParameters(CParticle* particle) override;
  CBasicEmitter* Clone() override;
  HRESULT Render() override;

  // The whole length of the line (half of it lies on each side of the emitter position).
  virtual void Length(float length);
  virtual float Length() const;
  virtual void Angle(float angle);
  virtual float Angle() const;
  // The basic update with the particles processed.
  virtual HRESULT Update(float dt, float& depth, zelgame::CMouseCursor* cursor);

  bool IsRectilinear() const { return m_rectilinear; }
  bool IsEmitBothWays() const { return m_bothWays; }

 protected:
  float m_halfLength = 100.0f;
  float m_cos = 1.0f, m_sin = 0.0f;
  bool m_rectilinear = false;
  bool m_bothWays = false;
};

}  // namespace ParticleEngine
