/*
 * Runs an emitter whose particles are whole models instead of textured quads. Load creates the
 * mesh parameter type, LoadParam fills its model list, and Init copies that list into the emitter,
 * where a particle's frame is the index of its model. Emission and motion stay with the base
 * class; the overrides keep m_matrices matched by index to m_particles as particles are added,
 * updated, removed and cleared. RenderParticle then draws one particle from its model and matrix.
 */
#include "particles/catalogue/EmiterParticleMesh.h"

#include "core/DebugLog.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "particles/catalogue/ParamInitEmiterMesh.h"
#include "particles/catalogue/ParticleEmiterState.h"
#include "render/BaseRenderSystem.h"

namespace zelgame {

namespace {
const wchar_t kSource[] = L"..\\Game\\Source\\Particle\\ParticleEmiterMesh";
}  // namespace

// Once the base destructor runs, virtual calls no longer reach this class, so its own Release has
// to be called here.
CEmiterParticleMesh::~CEmiterParticleMesh() { CEmiterParticleMesh::Release(); }

int CEmiterParticleMesh::LoadParam(CBaseParamInitEmiter& params, const zelxml::TiXmlElement* element,
                                   CParticleSystem* system, const wchar_t* path) {
  if (!CBaseEmiterParticle::LoadParam(params, element, system, path)) return 0;
  const zelxml::TiXmlElement* models = element->FirstChildElementUpper("Models");
  if (!models) return 0;
  // Null when the caller passes plain base parameters; the loop then collects nothing, yet the
  // result is still 1.
  CParamInitEmiterMesh* meshParams = dynamic_cast<CParamInitEmiterMesh*>(&params);
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  for (const zelxml::TiXmlElement* model = models->IterateChildrenElementUpper("Model", nullptr); model;
       model = models->IterateChildrenElementUpper("Model", model)) {
    std::wstring file = path ? path : L"";
    if (const zelxml::TiXmlAttribute* a = model->FindAttributeUpper("File")) {
      const wchar_t* text = a->ValueUtf8();
      if (text && *text) file = text;
    }
    const zelxml::TiXmlAttribute* name = model->FindAttributeUpper("Name");
    const wchar_t* modelName = name ? name->ValueUtf8() : nullptr;
    if (!modelName || !*modelName || !render || !meshParams) continue;
    zelcore::CMesh mesh;
    // A model that fails to load is left out and later ones move down: if the second of three
    // fails, frames 0 and 1 are the first and third.
    if (render->LoadMesh(file.c_str(), mesh, modelName, 0x110009) >= 0 && !mesh.Empty()) meshParams->AddModel(mesh);
  }
  return 1;
}

int CEmiterParticleMesh::Load(const zelxml::TiXmlElement* element, CParticleSystem* system, const wchar_t* path) {
  CParamInitEmiterMesh params;
  params.classType = L"TEmiterMesh";
  if (!LoadParam(params, element, system, path)) return ZEL_FAIL(0, "", kSource, L"Load param init emiter mesh");
  return Init(&params, system, m_layer);
}

int CEmiterParticleMesh::Init(CBaseParamInitEmiter* params, CParticleSystem* system, float layer) {
  if (!CBaseEmiterParticle::Init(params, system, layer)) return ZEL_FAIL(0, "", kSource, L"Init base emiter perticle.");
  m_models.clear();
  // Copied because the parameters built by Load end with that call. Other parameter types leave
  // the list empty.
  if (CParamInitEmiterMesh* meshParams = dynamic_cast<CParamInitEmiterMesh*>(params)) m_models = meshParams->models;
  // Replaces the base's texture frame count. The state is told the same number, and this must
  // follow the base Init, since m_state is used unchecked.
  m_frameCount = static_cast<int>(m_models.size());
  m_state->SetMaxIndexAddIndex(m_instance, m_frameCount);
  m_drawnAlone = 1;
  m_matrices.ResetWorld();
  return 1;
}

void CEmiterParticleMesh::PushParticle(SParticle& particle) {
  if (m_maxCount < 1) return;
  // Runs before the base adds the particle, so the size passed is the count without it.
  m_matrices.Push(m_particles.size(), m_maxCount);
  CBaseEmiterParticle::PushParticle(particle);
}

void CEmiterParticleMesh::ClearParticles() {
  CBaseEmiterParticle::ClearParticles();
  m_matrices.Clear();
}

int CEmiterParticleMesh::CalculateParticles(float dt, int firstVertex, int capacity, SVertexParticle* vertices) {
  const int written = CBaseEmiterParticle::CalculateParticles(dt, firstVertex, capacity, vertices);
  // The size is read after the base pass, when particles removed in it no longer count.
  m_matrices.Resize(m_particles.size());
  return written;
}

void CEmiterParticleMesh::UpdateStateParticle(int i, SParticle& particle, float step, float spin) {
  // The base must move the particle first, so that its matrix is placed from this step's values.
  CBaseEmiterParticle::UpdateStateParticle(i, particle, step, spin);
  m_matrices.Place(i, particle);
}

void CEmiterParticleMesh::RenderParticle(int i, SParticle& p) {
  if (p.frame < 0 || static_cast<size_t>(p.frame) >= m_models.size() || !m_matrices.Has(i)) return;
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return;
  const Mat4 m = m_matrices.Draw(i, p);
  zelcore::CMesh& model = m_models[p.frame];
  // Particles with the same frame share one model, so its opacity is set again before each draw.
  // Emitter alpha 0.5 and particle alpha 0.5 give 0.25.
  model.SetAlphaAll(m_alpha * p.alpha);
  render->SetTransform(zelcore::ZEL_TS_WORLD, &m);
  render->RenderMesh(model, 0);
}

void CEmiterParticleMesh::Release() {
  CBaseEmiterParticle::Release();
  m_matrices.Clear();
  // With no models left, RenderParticle rejects any frame index.
  m_models.clear();
}

}  // namespace zelgame
