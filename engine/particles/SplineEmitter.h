// ParticleEngine::CSplineEmitter: a basic emitter that releases its particles at the points of a
// polyline read from a point model file (X and Z of a point drawn at random), or at random
// places on its segments, every segment as likely as any other; closed, the last point joins
// the first. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "particles/BasicEmitter.h"

namespace ParticleEngine {

class CSplineEmitter : public CBasicEmitter {
 public:
  explicit CSplineEmitter(int poolSize);

  // "SplineFileName", "SplineName", "FromPoints" and "ClosedSpline", then the basic settings,
  // which end with the points and the particles prepared.
  int LoadContent(zelxml::TiXmlElement* element, uint32_t flags) override;
  // The points of the named model of the point file (the first model without a name), then the
  // basic preparation. 0, logged, when the point model does not load.
  int InitializeParticlesBuffer(uint32_t flags) override;
  void NextParticleParameters(CParticle* particle) override;
  CBasicEmitter* Clone() override;

  const std::vector<Vec3>& GetPoints() const { return m_points; }
  bool IsFromPoints() const { return m_fromPoints; }
  bool IsClosed() const { return m_closed; }

 protected:
  std::vector<Vec3> m_points;
  std::wstring m_splineFile;
  std::wstring m_splineName;
  bool m_fromPoints = true;
  bool m_closed = false;
};

}  // namespace ParticleEngine
