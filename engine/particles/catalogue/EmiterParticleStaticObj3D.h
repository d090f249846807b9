// zelgame::CEmiterParticleStaticObj3D ("TEmiterStaticObj3D"): a model-particle emitter whose
// particles show the models of existing static objects (one per frame; not owned, they must
// outlive the emitter). Particles may start at the object of their frame, and may follow the
// object at their own index among the live particles. It is made from
// CParamInitEmiterStaticObj3D through the particle system's AddEmiter, never from XML.
// Main thread only.
#pragma once

#include <vector>

#include "particles/catalogue/BaseEmiterParticle.h"
#include "particles/catalogue/ModelParticleMatrices.h"

namespace zelgame {

class CStaticObject3D;

class CEmiterParticleStaticObj3D : public CBaseEmiterParticle {
 public:
  ~CEmiterParticleStaticObj3D() override;

  // Not made from XML: 0.
  int LoadParam(CBaseParamInitEmiter&, const zelxml::TiXmlElement*, CParticleSystem*, const wchar_t*) override { return 0; }
  int Load(const zelxml::TiXmlElement*, CParticleSystem*, const wchar_t*) override { return 0; }
  void InitExclusiveTexture(zelcore::CMesh&) override {}
  void InitExclusiveTexture(CBaseParamInitEmiter&, CParticleSystem*) override {}
  bool InitParticle(SParticle& particle) override;
  void PushParticle(SParticle& particle) override;
  void ClearParticles() override;
  // The base pass, then the matrices kept in step with the particles that live on.
  int CalculateParticles(float dt, int firstVertex, int capacity, SVertexParticle* vertices) override;
  void UpdateStateParticle(int i, SParticle& particle, float step, float spin) override;
  int AddInfoParticleForBuffer(SParticle&, int, int, int, SVertexParticle*) override { return 0; }
  void RenderParticle(int i, SParticle& particle) override;
  void SetWorldMatrix(const Mat4& matrix) override { m_matrices.SetWorld(matrix); }
  // The base Init, then the objects of the parameters (a CParamInitEmiterStaticObj3D).
  int Init(CBaseParamInitEmiter* params, CParticleSystem* system, float layer) override;
  void Release() override;

  const std::vector<Mat4>& Matrices() const { return m_matrices.All(); }

 private:
  CStaticObject3D* Object(int i) const;

  std::vector<CStaticObject3D*> m_objects;
  int m_startAtObject = 0;
  int m_followObject = 0;
  CModelParticleMatrices m_matrices;
};

}  // namespace zelgame
