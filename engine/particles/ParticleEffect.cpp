// The effect's life cycle, its per-frame update and draw, its place and its copy.
#include "particles/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "particles/BasicEmitter.h"
#include "render/BaseRenderSystem.h"
#include "scene/MatrixRoutines.h"
#include "scene/StaticObject3D.h"

namespace ParticleEngine {

namespace {
const DWORD kWorld = 256;
}  // namespace

CParticleEffect::CParticleEffect() {
  // Initialize does not touch these two matrices, so they get their starting value here.
  m_startMatrix.SetZero();
  m_renderMatrix.SetZero();
  Initialize();
}

// The multiplier is stored after the delegated constructor, whose Initialize sets it to 1.
CParticleEffect::CParticleEffect(int multiplier) : CParticleEffect() { m_multiplier = multiplier; }

CParticleEffect::~CParticleEffect() = default;

// Resets playing state, clock, speed, infinity, multiplier, location and box. Emitters, camera,
// names and the start matrix stay as they are.
void CParticleEffect::Initialize() {
  m_alpha = 1.0f;
  m_run = true;
  m_ended = m_paused = false;
  m_infinity = 0;
  m_elapsed = 0.0f;
  m_speed = 1.0f;
  m_multiplier = 1;
  m_location.SetIdentity();
  m_synchronise = false;
  m_alphaChanged = false;
  m_box = zelmath::AABBox3<float>();
}

HRESULT CParticleEffect::Update(float frameTime, zelgame::CMouseCursor* cursor) { return Update(frameTime, cursor, 1); }

HRESULT CParticleEffect::Update(float frameTime, zelgame::CMouseCursor* cursor, int process) {
  // While ended or paused the clock stands still as well, so a resumed effect does not jump ahead.
  if (m_ended || m_paused) return 1;
  m_alphaChanged = false;
  const float s = frameTime * m_speed;
  m_elapsed += s;
  float depth = 0.0f;
  // Without emitters this block is skipped, so an empty effect never ends by itself; CanEnd
  // answers false for the same case.
  if (!m_emitters.empty()) {
    m_box = zelmath::AABBox3<float>();
    bool first = true;
    bool done = true;
    for (CBasicEmitter* emitter : m_emitters) {
      if (!emitter) continue;
      // Run flag, alpha, position and clock are handed over before the emitter's own update, so
      // that it works with this frame's values.
      emitter->SetRun(m_run);
      emitter->SetEffectAlpha(m_alpha);
      emitter->SetPosition3D(GetPosition3D());
      emitter->SetClock(m_elapsed);
      emitter->Update(s, depth, cursor, process);
      const zelmath::AABBox3<float> box = emitter->GetAABBox(0);
      // The first emitter's box replaces the default one, which would otherwise be included in the
      // union.
      if (first) {
        m_box = box;
        first = false;
      } else {
        m_box.min = Vec3(std::min(m_box.min.x, box.min.x), std::min(m_box.min.y, box.min.y), std::min(m_box.min.z, box.min.z));
        m_box.max = Vec3(std::max(m_box.max.x, box.max.x), std::max(m_box.max.y, box.max.y), std::max(m_box.max.z, box.max.z));
      }
      // One emitter that still works or still has a live particle keeps the whole effect going.
      if (!emitter->GetIsWorkEnd() || emitter->GetLiveCount() > 0) done = false;
    }
    m_ended = m_paused = done;
  }
  // In this mode the draw matrix is taken at the update, and Render uses it even if the effect has
  // moved since.
  if (m_synchronise) m_renderMatrix = GetDrawMatrix();
  return 0;
}

HRESULT CParticleEffect::Render() {
  if (m_ended || m_paused) return 1;
  // An update of zero seconds carries the new alpha to the emitters without moving the clock.
  if (m_alphaChanged) {
    Update(0.0f, nullptr);
    m_alphaChanged = false;
  }
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return 0;
  const Mat4 world = m_synchronise ? m_renderMatrix : GetDrawMatrix();
  for (CBasicEmitter* emitter : m_emitters) {
    if (!emitter) continue;
    // Set before each emitter; one the last emitter left in force is not sent again.
    Mat4 current;
    // The matrix is also set when the current one cannot be read.
    if (render->GetTransform(kWorld, &current) < 0 || !(current == world)) render->SetTransform(kWorld, &world);
    emitter->Render();
  }
  return 0;
}

int CParticleEffect::Load(uint32_t flags) {
  float longest = 0.0f;
  for (CBasicEmitter* emitter : m_emitters) {
    if (!emitter) continue;
    emitter->Load(flags);
    longest = std::max(longest, emitter->GetMaxLifeParticle());
  }
  // The small amount taken off before rounding up keeps a float product just above a whole number
  // from adding a step. A life of 0.25 s gives 2.499 and so 3 steps; 12 s is cut to 10 and gives
  // 100.
  if (m_infinity && longest > 0.0f) {
    // Steps of 0.1 s over the longest life, ten seconds at most: a life of 2 s takes 20.
    const int steps = static_cast<int>(std::ceil(std::min(longest, 10.0f) * 10.0f - 1e-3f));
    for (int i = 0; i < steps; ++i) Update(0.1f, nullptr);
  }
  return 1;
}

int CParticleEffect::UnLoad(uint32_t flags) {
  for (CBasicEmitter* emitter : m_emitters) {
    if (emitter) emitter->UnLoad(flags);
  }
  return 1;
}

void CParticleEffect::LoadTransformForMesh() {
  CEmitterCollection::LoadTransformForMesh();
  SetLocationMatrix3D(m_location);
}

void CParticleEffect::SetAlpha(float alpha) {
  m_alpha = alpha;
  m_alphaChanged = true;
}

float CParticleEffect::GetAlpha() const { return m_alpha; }

// This also lifts a pause and clears the ended state. The clock is reset before the pre-run, so
// afterwards it stands at preRun times the speed factor.
void CParticleEffect::Start(int type, float preRun) {
  m_run = true;
  m_elapsed = 0.0f;
  m_ended = m_paused = false;
  for (CBasicEmitter* emitter : m_emitters) {
    if (emitter) emitter->Start(type);
  }
  if (preRun > 0.0f) Update(preRun, nullptr, 0);
}

// For an infinite effect types 0 and 2 return before any emitter is reached. The effect is not
// marked as ended here; a later Update does that once the emitters have finished and no particle
// is left.
void CParticleEffect::Stop(int type) {
  const bool remove = type != 2 && type != 3;
  const bool stopsInfinite = type == 1 || type == 3;
  if (m_infinity && !stopsInfinite) return;
  for (CBasicEmitter* emitter : m_emitters) {
    if (emitter) emitter->Stop(remove ? 1 : 0);
  }
}

// m_ended stays as it is, so a merely paused effect is not reported as finished. Start and Clear
// lift the pause.
void CParticleEffect::SetPause() { m_paused = true; }

bool CParticleEffect::IsEffectWorkEnd() const { return m_ended; }

void CParticleEffect::Clear() {
  m_elapsed = 0.0f;
  m_ended = m_paused = false;
  for (CBasicEmitter* emitter : m_emitters) {
    if (emitter) emitter->Clear();
  }
}

void CParticleEffect::SetStartMatrix(Mat4 matrix) { m_startMatrix = matrix; }
CParticleEffect::Mat4 CParticleEffect::GetStartMatrix() const { return m_startMatrix; }

void CParticleEffect::SetCamera(zelgame::CCamera* camera) {
  // The camera is kept as well as passed on, because AddEmitter gives it to emitters that join
  // later.
  m_camera = camera;
  for (CBasicEmitter* emitter : m_emitters) {
    if (emitter) emitter->SetCamera(camera);
  }
}

zelgame::CCamera* CParticleEffect::GetCamera() const { return m_camera; }

void CParticleEffect::SetPriority(zelgame::EObjectPriority priority) { CEmitterCollection::SetPriority(priority); }

void CParticleEffect::AddEmitter(CBasicEmitter* emitter) {
  if (!emitter) return;
  emitter->SetCamera(m_camera);
  emitter->SetPriority(GetPriority());
  CEmitterCollection::AddEmitter(emitter);
}

void CParticleEffect::SetSinhronizeUpdateRender(bool on) {
  m_synchronise = on;
  // Taking the matrix at once gives a Render before the next Update a valid one; the constructor
  // leaves it zero.
  if (on) m_renderMatrix = GetDrawMatrix();
}

void CParticleEffect::ShiftParticles(const Vec3& offset) {
  for (CBasicEmitter* emitter : m_emitters) {
    if (emitter) emitter->AddPosition3DParticle(offset);
  }
}

void CParticleEffect::SetPosition3D(const Vec3& position) {
  const Vec3 old = GetPosition3D();
  CEmitterCollection::SetPosition3D(position);
  // The particles are shifted by the opposite of the move: going from x = 2 to x = 5 shifts them
  // by -3, which keeps them in place in the world. The old position must be read before the base
  // class changes it.
  ShiftParticles(old - position);
}

void CParticleEffect::SetPositionX3D(float x) {
  const float old = GetPosition3D().x;
  CEmitterCollection::SetPositionX3D(x);
  ShiftParticles(Vec3(old - x, 0.0f, 0.0f));
}

void CParticleEffect::SetPositionY3D(float y) {
  const float old = GetPosition3D().y;
  CEmitterCollection::SetPositionY3D(y);
  ShiftParticles(Vec3(0.0f, old - y, 0.0f));
}

void CParticleEffect::SetPositionZ3D(float z) {
  const float old = GetPosition3D().z;
  CEmitterCollection::SetPositionZ3D(z);
  ShiftParticles(Vec3(0.0f, 0.0f, old - z));
}

// There is no counter-shift here, so the live particles travel with the effect.
void CParticleEffect::SetPosition3DWithParticles(const Vec3& position) { CEmitterCollection::SetPosition3D(position); }

void CParticleEffect::UpdateTempMatrix() {
  CEmitterCollection::UpdateTempMatrix();
  // Read after the base class has refreshed it, then given to each emitter's model template, which
  // its model particles share.
  const Mat4 temp = GetTempMatrix3D();
  for (CBasicEmitter* emitter : m_emitters) {
    if (emitter && emitter->GetModelTemplate()) emitter->GetModelTemplate()->SetWorldMatrix3D(temp);
  }
}

int CParticleEffect::InRect(zelmath::Rect2<float> rect) {
  zelmath::AABBox3<float> box;
  zelmath::TransformAABBox(box, m_box, GetTempMatrix3D());
  // Two ranges overlap when either one's start lies inside the other. For a rect of 0..10 and a
  // box of -5..3 the second test holds, as 0 lies within -5..3. Touching edges count, y is
  // ignored, and bottom must not be above top.
  const bool inX = (rect.left <= box.min.x && box.min.x <= rect.right) || (box.min.x <= rect.left && rect.left <= box.max.x);
  const bool inZ = (rect.bottom <= box.min.z && box.min.z <= rect.top) || (box.min.z <= rect.bottom && rect.bottom <= box.max.z);
  return inX && inZ ? 1 : 0;
}

int CParticleEffect::GetLiveCount() const {
  int live = 0;
  for (const CBasicEmitter* emitter : m_emitters) {
    if (emitter) live += emitter->GetLiveCount();
  }
  return live;
}

bool CParticleEffect::CanEnd() const {
  if (m_emitters.empty()) return false;
  for (const CBasicEmitter* emitter : m_emitters) {
    if (emitter && !emitter->CanFinish()) return false;
  }
  return true;
}

CParticleEffect* CParticleEffect::Clone() {
  // A failed allocation of the effect object itself gives null instead of an exception.
  CParticleEffect* copy = new (std::nothrow) CParticleEffect();
  if (!copy) return nullptr;
  copy->m_run = m_run;
  copy->m_folder = m_folder;
  copy->m_effectName = m_effectName;
  copy->m_author = m_author;
  copy->m_description = m_description;
  copy->m_elapsed = m_elapsed;
  for (CBasicEmitter* emitter : m_emitters) {
    if (emitter) copy->AddEmitter(emitter->Clone());
  }
  // Going through the setters matters: SetAlpha raises the flag that makes the next draw pass the
  // alpha on, and SetCamera reaches the emitters just added, which got the copy's still empty
  // camera from AddEmitter.
  copy->SetAlpha(GetAlpha());
  copy->SetStartMatrix(GetStartMatrix());
  copy->SetCamera(m_camera);
  copy->m_synchronise = false;
  return copy;
}

}  // namespace ParticleEngine
