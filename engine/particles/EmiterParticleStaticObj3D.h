// zelgame::CEmiterParticleStaticObj3D ("TEmiterStaticObj3D"): a model-particle emitter whose
// particles show the models of existing static objects (one per frame; not owned, they must
// outlive the emitter). Particles may start at the object of their frame, and may follow the
// object at their own index among the live particles. It is made from
// CParamInitEmiterStaticObj3D through the particle system's AddEmiter, never from XML.
// Main thread only.
#pragma once

#include <vector>

#include "particles/EmiterParticleMesh.h"

namespace zelgame {

class CStaticObject3D;

class CEmiterParticleStaticObj3D : public CEmiterParticleMesh {
 public:
  ~CEmiterParticleStaticObj3D() override;

  // Not made from XML: 0.
  int LoadParam(CBaseParamInitEmiter&, const zelxml::TiXmlElement*, CParticleSystem*, const wchar_t*) override { return 0; }
  int Load(const zelxml::TiXmlElement*, CParticleSystem*, const wchar_t*) override { return 0; }
  bool InitParticle(SParticle& particle) override;
  void UpdateStateParticle(int i, SParticle& particle, float step, float spin) override;
  void RenderParticle(int i, SParticle& particle) override;
  // The base Init, then the objects of the parameters (a CParamInitEmiterStaticObj3D).
  int Init(CBaseParamInitEmiter* params, CParticleSystem* system, float layer) override;
  void Release() override;

 private:
  CStaticObject3D* Object(int i) const;

  std::vector<CStaticObject3D*> m_objects;
  int m_startAtObject = 0;
  int m_followObject = 0;
};

}  // namespace zelgame
