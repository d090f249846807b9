/*
 * Places new particles on a line and can set their speed across it. The line is kept as a half
 * length plus the cosine and sine of its angle, which Length and Angle convert to and from, so
 * releasing a particle needs no trigonometry. Updating and drawing are passed on to the basic
 * emitter.
 */
#include "particles/LineEmitter.h"

#include <cmath>

#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "particles/ModifierSettings.h"
#include "particles/Particle.h"
#include "particles/ParticleRandom.h"

namespace ParticleEngine {

CLineEmitter::CLineEmitter(int poolSize) : CBasicEmitter(poolSize) { m_emitterType = EMITTER_LINE; }

int CLineEmitter::LoadContent(zelxml::TiXmlElement* element, uint32_t flags) {
  ReadSettings(element);
  // Starting from the current length keeps it when the element is absent; the angle below is read
  // the same way.
  float length = Length();
  ReadValue(element, "Length", length);
  Length(length);
  float angle = Angle();
  ReadValue(element, "Angle", angle);
  Angle(angle);
  ReadBoolValue(element, "Rectilinear", m_rectilinear);
  ReadBoolValue(element, "EmitBothWays", m_bothWays);
  m_emitterType = EMITTER_LINE;
  return InitializeParticlesBuffer(flags);
}

void CLineEmitter::NextParticleParameters(CParticle* particle) {
  if (!particle) return;
  const float t = RandomRange(-m_halfLength, m_halfLength);
  particle->position = m_emitterPosition;
  particle->position.x += t * m_cos;
  particle->position.z += t * m_sin;
  if (m_startOffset.x != 0.0f || m_startOffset.y != 0.0f || m_startOffset.z != 0.0f) {
    particle->position.x += RandomRange(-m_startOffset.x, m_startOffset.x);
    particle->position.z += RandomRange(-m_startOffset.z, m_startOffset.z);
  }
  if (!m_rectilinear) return;
  const float length = std::fabs(m_speed.length);
  // (sin, -cos) is at right angles to the line's direction (cos, sin): at angle 0 the line runs
  // along X and the speed is (0, -length). Because length is an absolute value, a negative release
  // speed does not switch sides.
  float x = length * m_sin, z = -length * m_cos;
  if (m_bothWays && RandomCoin()) {
    x = -x;
    z = -z;
  }
  particle->speed.x = x;
  particle->speed.z = z;
}

CBasicEmitter* CLineEmitter::Clone() {
  auto* copy = new CLineEmitter(m_pool->Count());
  CloneBaseSettings(copy);
  copy->m_halfLength = m_halfLength;
  copy->m_cos = m_cos;
  copy->m_sin = m_sin;
  copy->m_rectilinear = m_rectilinear;
  copy->m_bothWays = m_bothWays;
  return copy;
}

HRESULT CLineEmitter::Render() { return CBasicEmitter::Render(); }

void CLineEmitter::Length(float length) { m_halfLength = length / 2.0f; }

float CLineEmitter::Length() const { return m_halfLength * 2.0f; }

void CLineEmitter::Angle(float angle) {
  m_cos = std::cos(angle);
  m_sin = std::sin(angle);
}

// The result lies between -pi and pi, so an angle set to 3 pi / 2 reads back as about -pi / 2.
float CLineEmitter::Angle() const { return std::atan2(m_sin, m_cos); }

HRESULT CLineEmitter::Update(float dt, float& depth, zelgame::CMouseCursor* cursor) {
  return CBasicEmitter::Update(dt, depth, cursor, 1);
}

}  // namespace ParticleEngine
