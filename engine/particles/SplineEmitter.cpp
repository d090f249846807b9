/*
 * Reads a list of points from a model file and places newly released particles by them.
 * LoadContent takes the settings and then calls InitializeParticlesBuffer, which fills m_points;
 * NextParticleParameters later draws from that list for each new particle. The drawn place is
 * added to the position the basic emitter has given, so the base call has to come first.
 */
#include "particles/SplineEmitter.h"

#include <memory>

#include "core/DebugLog.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "particles/ModifierSettings.h"
#include "particles/Particle.h"
#include "particles/ParticleRandom.h"
#include "scene/PointObject3D.h"

namespace ParticleEngine {

namespace {

const wchar_t kSource[] = L"..\\Engine\\ParticleEngine\\source\\SplineEmitter";

// A missing child or Value attribute leaves out as it was, so the default or earlier text stays; a
// null text empties it.
void ReadText(const zelxml::TiXmlElement* element, const char* child, std::wstring& out) {
  const zelxml::TiXmlElement* setting = element ? element->FirstChildElementUpper(child) : nullptr;
  const zelxml::TiXmlAttribute* a = setting ? setting->FindAttributeUpper("Value") : nullptr;
  if (!a) return;
  const wchar_t* text = a->ValueUtf8();
  out = text ? text : L"";
}

}  // namespace

CSplineEmitter::CSplineEmitter(int poolSize) : CBasicEmitter(poolSize) { m_emitterType = EMITTER_SPLINE; }

int CSplineEmitter::LoadContent(zelxml::TiXmlElement* element, uint32_t flags) {
  ReadText(element, "SplineFileName", m_splineFile);
  ReadText(element, "SplineName", m_splineName);
  ReadBoolValue(element, "FromPoints", m_fromPoints);
  ReadBoolValue(element, "ClosedSpline", m_closed);
  ReadSettings(element);
  // Set again after ReadSettings, so the type ends as EMITTER_SPLINE whatever was read.
  m_emitterType = EMITTER_SPLINE;
  return InitializeParticlesBuffer(flags);
}

int CSplineEmitter::InitializeParticlesBuffer(uint32_t flags) {
  auto points = std::make_unique<zelgame::CPointObject3D>();
  const int loaded = m_splineName.empty() ? points->LoadModel(m_splineFile.c_str(), 0, 9)
                                          : points->LoadModel(m_splineFile.c_str(), m_splineName.c_str(), 9);
  if (loaded != 1)
    return ZEL_FAIL(0, "", kSource, L"SplineEmitter->InitializeSplineBuffer(), Error loading File: %ls, Model: %ls",
                    m_splineFile.c_str(), m_splineName.c_str());
  // Cleared only after a good load, so a failed one leaves the earlier points in place.
  m_points.clear();
  const int count = points->GetCountPoint();
  for (int i = 0; i < count; ++i) m_points.push_back(points->GetPoint(static_cast<uint32_t>(i), false));
  // Too few points to release from: the particles start at the emitter position.
  if (m_points.empty() || (!m_fromPoints && !m_closed && m_points.size() < 2))
    ZEL_LOG_WARNING("", kSource,
                    L"SplineEmitter->InitializeSplineBuffer(), %d points are too few in File: %ls, Model: %ls; "
                    L"particles start at the emitter position.",
                    static_cast<int>(m_points.size()), m_splineFile.c_str(), m_splineName.c_str());
  return CBasicEmitter::InitializeParticlesBuffer(flags);
}

void CSplineEmitter::NextParticleParameters(CParticle* particle) {
  if (!particle) return;
  CBasicEmitter::NextParticleParameters(particle);
  const int n = static_cast<int>(m_points.size());
  // Without points the position from the basic emitter stands.
  if (n == 0) return;
  if (m_fromPoints) {
    // X and Z only; the height stays the basic emitter's.
    const Vec3& p = m_points[static_cast<size_t>(RandomRangeInt(0, n))];
    particle->position.x += p.x;
    particle->position.z += p.z;
    return;
  }
  if (!m_closed && n < 2) return;
  // An open line of 4 points has 3 segments, i = 0..2; a closed one has a fourth, i = 3, between
  // the last point and the first.
  const int i = m_closed ? RandomRangeInt(0, n) : RandomRangeInt(0, n - 1);
  const float t = RandomUnit();
  // On the closing segment i + 1 would run past the list, so its two ends are named outright.
  const Vec3& from = (m_closed && i == n - 1) ? m_points[0] : m_points[static_cast<size_t>(i)];
  const Vec3& to = (m_closed && i == n - 1) ? m_points[static_cast<size_t>(n - 1)] : m_points[static_cast<size_t>(i + 1)];
  // From X 2 to X 6 with t = 0.25 the particle is moved by 3.
  particle->position.x += from.x + (to.x - from.x) * t;
  particle->position.y += from.y + (to.y - from.y) * t;
  particle->position.z += from.z + (to.z - from.z) * t;
}

CBasicEmitter* CSplineEmitter::Clone() {
  auto* copy = new CSplineEmitter(m_pool->Count());
  copy->m_splineFile = m_splineFile;
  copy->m_splineName = m_splineName;
  copy->m_fromPoints = m_fromPoints;
  copy->m_closed = m_closed;
  CloneBaseSettings(copy);
  return copy;
}

}  // namespace ParticleEngine
