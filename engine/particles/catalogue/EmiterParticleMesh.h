// zelgame::CEmiterParticleMesh ("TEmiterMesh"): an emitter of the catalogue particle system
// whose particles are models, one of its list per frame, each drawn on its own with a matrix
// of its own (the particle basis of its position and angle, then the system's matrix).
// Main thread only.
#pragma once

#include <vector>

#include "mesh/Mesh.h"
#include "particles/catalogue/BaseEmiterParticle.h"
#include "particles/catalogue/ModelParticleMatrices.h"

namespace zelgame {

class CEmiterParticleMesh : public CBaseEmiterParticle {
 public:
  ~CEmiterParticleMesh() override;

  // The base parameters and the required Models child (each Model of a File, else the path,
  // and a Name): 0 without Models.
  int LoadParam(CBaseParamInitEmiter& params, const zelxml::TiXmlElement* element, CParticleSystem* system,
                const wchar_t* path) override;
  void InitExclusiveTexture(zelcore::CMesh&) override {}
  void InitExclusiveTexture(CBaseParamInitEmiter&, CParticleSystem*) override {}
  void PushParticle(SParticle& particle) override;
  void ClearParticles() override;
  // The base pass, then the matrices kept in step with the particles that live on.
  int CalculateParticles(float dt, int firstVertex, int capacity, SVertexParticle* vertices) override;
  void UpdateStateParticle(int i, SParticle& particle, float step, float spin) override;
  int AddInfoParticleForBuffer(SParticle&, int, int, int, SVertexParticle*) override { return 0; }
  void RenderParticle(int i, SParticle& particle) override;
  int Load(const zelxml::TiXmlElement* element, CParticleSystem* system, const wchar_t* path) override;
  void SetWorldMatrix(const Mat4& matrix) override { m_matrices.SetWorld(matrix); }
  // The base Init, then the models of the parameters (a CParamInitEmiterMesh) as the frames.
  int Init(CBaseParamInitEmiter* params, CParticleSystem* system, float layer) override;
  void Release() override;

  const std::vector<Mat4>& Matrices() const { return m_matrices.All(); }
  size_t ModelCount() const { return m_models.size(); }

 private:
  std::vector<zelcore::CMesh> m_models;
  CModelParticleMatrices m_matrices;
};

}  // namespace zelgame
