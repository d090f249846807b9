/*
 * Draws live particles as the meshes of existing scene objects. Init copies the object pointers
 * from the parameters, InitParticle picks a frame, which is an index into that list, and
 * RenderParticle draws that object's mesh. The matrices run parallel to the base's particle list,
 * so pushing, clearing and the update pass change both together. UpdateStateParticle fills matrix
 * i, and RenderParticle later reads it.
 */
#include "particles/catalogue/EmiterParticleStaticObj3D.h"

#include "core/DebugLog.h"
#include "particles/catalogue/ParamInitEmiterStaticObj3D.h"
#include "particles/catalogue/ParticleEmiterState.h"
#include "render/BaseRenderSystem.h"
#include "scene/MatrixRoutines.h"
#include "scene/StaticObject3D.h"

namespace zelgame {

namespace {
const wchar_t kSource[] = L"..\\Game\\Source\\Particle\\ParticleEmiterStaticObj3D";
}  // namespace

CEmiterParticleStaticObj3D::~CEmiterParticleStaticObj3D() { CEmiterParticleStaticObj3D::Release(); }

CStaticObject3D* CEmiterParticleStaticObj3D::Object(int i) const {
  // Null for an index outside the list; the callers test for it instead of checking the range.
  return i >= 0 && static_cast<size_t>(i) < m_objects.size() ? m_objects[i] : nullptr;
}

int CEmiterParticleStaticObj3D::Init(CBaseParamInitEmiter* params, CParticleSystem* system, float layer) {
  if (!CBaseEmiterParticle::Init(params, system, layer)) return ZEL_FAIL(0, "", kSource, L"Init base emiter perticle.");
  // Parameters of another type fail the cast below and leave an emitter with no objects and a
  // frame count of 0.
  m_objects.clear();
  if (CParamInitEmiterStaticObj3D* own = dynamic_cast<CParamInitEmiterStaticObj3D*>(params)) {
    m_objects = own->objects;
    m_startAtObject = own->startAtObject;
    m_followObject = own->followObject;
  }
  m_frameCount = static_cast<int>(m_objects.size());
  m_state->SetMaxIndexAddIndex(m_instance, m_frameCount);
  m_drawnAlone = 1;
  m_matrices.ResetWorld();
  return 1;
}

bool CEmiterParticleStaticObj3D::InitParticle(SParticle& p) {
  p.move = m_state->GetAddParticleIndexMove(m_instance);
  int k = -1;
  // An index outside the list falls back to 0: with 3 objects, k = 3 gives frame 0. If the state
  // names no index, the frame stays as it came in.
  if (m_state->GetAddParticleIndex(m_instance, k)) p.frame = k >= 0 && k < m_frameCount ? k : 0;
  if (m_startAtObject) {
    CStaticObject3D* object = Object(p.frame);
    p.position = object ? object->GetPosition3D() : Vec3(0, 0, 0);
  } else {
    p.position = m_position;
    // Here k is reused as an index into the added positions; a bad one leaves the particle at the
    // emitter.
    if (m_state->GetAddParticlePos(m_instance, k) && k >= 0 && static_cast<size_t>(k) < m_addPositions.size())
      p.position = m_addPositions[k];
  }
  Vec3 v;
  if (m_state->GetAddParticleDeltaPos(m_instance, v)) p.position += v;
  // The impulse is turned by the emitter's orientation, while the offset above is added unturned.
  if (m_state->GetAddParticleImpulse(m_instance, v)) p.velocity = m_orientation.TransformDirection(v);
  return true;
}

void CEmiterParticleStaticObj3D::PushParticle(SParticle& particle) {
  if (m_maxCount < 1) return;
  // Must precede the base call, since Push expects the count without the new particle. With a
  // maximum of 5 and 4 live, calling it afterwards would pass 5 and drop a matrix too early.
  m_matrices.Push(m_particles.size(), m_maxCount);
  CBaseEmiterParticle::PushParticle(particle);
}

void CEmiterParticleStaticObj3D::ClearParticles() {
  CBaseEmiterParticle::ClearParticles();
  m_matrices.Clear();
}

int CEmiterParticleStaticObj3D::CalculateParticles(float dt, int firstVertex, int capacity, SVertexParticle* vertices) {
  const int written = CBaseEmiterParticle::CalculateParticles(dt, firstVertex, capacity, vertices);
  m_matrices.Resize(m_particles.size());
  return written;
}

void CEmiterParticleStaticObj3D::UpdateStateParticle(int i, SParticle& particle, float step, float spin) {
  CBaseEmiterParticle::UpdateStateParticle(i, particle, step, spin);
  // Place overwrites matrix i, so the followed object's matrix can only be multiplied in
  // afterwards.
  m_matrices.Place(i, particle);
  // Followed by the object at the particle's index among the live ones, not at its frame.
  CStaticObject3D* object = m_followObject ? Object(i) : nullptr;
  if (!object || !m_matrices.Has(i)) return;
  zelmath::MatrixMultiply(m_matrices.At(i), m_matrices.At(i), object->GetWorldMatrix3D());
}

void CEmiterParticleStaticObj3D::RenderParticle(int i, SParticle& p) {
  CStaticObject3D* object = Object(p.frame);
  if (!object || !m_matrices.Has(i)) return;
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return;
  // A scaled copy, so the scales do not build up in the stored matrix from one draw to the next.
  const Mat4 m = m_matrices.Draw(i, p);
  zelcore::CMesh& model = object->GetMesh();
  // The mesh belongs to the object and is shared by particles of the same frame, so alpha is set
  // before each draw.
  model.SetAlphaAll(m_alpha * p.alpha);
  render->SetTransform(zelcore::ZEL_TS_WORLD, &m);
  render->RenderMesh(model, 0);
}

void CEmiterParticleStaticObj3D::Release() {
  CBaseEmiterParticle::Release();
  m_matrices.Clear();
  m_objects.clear();
  m_startAtObject = 0;
  m_followObject = 0;
}

}  // namespace zelgame
