// The emitter's life cycle, its per-frame update, the release of particles and the thinning.
#include "particles/BasicEmitter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/AverageFPS.h"
#include "core/DevicePerformance.h"
#include "particles/Modifier.h"
#include "particles/Particle.h"
#include "particles/ParticleRandom.h"
#include "particles/RenderParticleCount.h"
#include "scene/StaticObject3D.h"

namespace ParticleEngine {

namespace {

// A float as an int, saturated at the ends of the int range (0 for a value that is no number).
int SaturatedInt(double value) {
  // Only a NaN differs from itself. It has to leave here: both range tests below are false for it,
  // and casting it to int would be undefined.
  if (!(value == value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// -v, saturated: the negation of the smallest int is the largest.
int Negated(int v) { return v == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -v; }

// A rate that is zero, negative, infinite or NaN never ticks. Update asks this before it divides
// by the rate.
bool RateTicks(float ticksPerSecond) { return std::isfinite(ticksPerSecond) && ticksPerSecond > 0.0f; }

}  // namespace

CBasicEmitter::CBasicEmitter(int poolSize)
    : CBaseGeometryObject(0), m_pool(new ParticleCollection(poolSize)) {
  SetScale(1.0f, 1.0f, 1.0f);
  SetPosition3D(Vec3(0.0f, 0.0f, 0.0f));
  SetAngleAxisX(0.0f);
  SetAngleAxisY(0.0f);
  SetAngleAxisZ(0.0f);
}

CBasicEmitter::~CBasicEmitter() {
  // The live list holds plain pointers that came out of the pool, so it is emptied before the pool
  // goes.
  m_live.clear();
  m_pool.reset();
  m_model.reset();
  ReleaseBuffers();
  m_texture.Release(0);
}

HRESULT CBasicEmitter::Update(float, zelgame::CMouseCursor*) { return E_FAIL; }

// Makes the present place the base of the next velocity sample, so a jump made before a restart
// does not count as movement.
void CBasicEmitter::ResetWorldPosition() { m_lastWorldPosition = GetPosition3D() + m_emitterPosition; }

void CBasicEmitter::Start(int type) {
  m_finished = false;
  m_skipCounter = 0;
  m_clock = 0.0f;
  m_tickTimer = 0.0f;
  m_enabled = true;
  m_rotation.ZeroSteps();
  m_velocity = Vec3();
  m_velocityTimer = 0.0f;
  ResetWorldPosition();
  if (type != 0) ClearParticle();
}

void CBasicEmitter::Stop(int remove) {
  m_finished = true;
  if (remove) ClearParticle();
}

// Unlike Start, this leaves m_enabled, the tick timer, the skip counter and the rotation steps as
// they are.
void CBasicEmitter::Clear() {
  ClearParticle();
  m_finished = false;
  m_clock = 0.0f;
  m_velocity = Vec3();
  m_velocityTimer = 0.0f;
  ResetWorldPosition();
}

void CBasicEmitter::ClearParticle() {
  for (CParticle* particle : m_live) {
    // Each particle is marked dead before it returns to the pool. The list and both counters
    // follow, so that a draw before the next update finds no quads to show.
    particle->alive = false;
    m_pool->PushFreeParticle(particle);
  }
  m_live.clear();
  m_liveCount = 0;
  m_quadsWritten = 0;
}

void CBasicEmitter::SetIsWorkEnd(bool finished) { m_finished = finished; }
bool CBasicEmitter::GetIsWorkEnd() const { return m_finished; }

// A length of 0 means an endless window, which cannot close by itself. Such an emitter can finish
// only once m_finished has been set.
bool CBasicEmitter::CanFinish() const { return m_finished || (m_enabled && m_run && m_emitLength > 0.0f); }

int CBasicEmitter::ParticlesCount() const { return m_pool->Count(); }

float CBasicEmitter::GetMaxLifeParticle() const { return m_life.value + m_life.variation; }

int CBasicEmitter::GetCalculateMaxCountParticles() {
  const double perTick = static_cast<double>(m_perTick.value) + static_cast<double>(m_perTick.variation);
  // The most particles alive at once: largest release per tick, times ticks a second, times
  // longest life. With 1 a tick, 20 ticks a second, a life of 3 s and no variations this is 60,
  // and the 2 spare ones make 62. The sum is taken in 64 bits because a saturated count plus 2
  // would overflow an int.
  const double count = perTick * m_ticksPerSecond * (static_cast<double>(m_life.value) + m_life.variation);
  return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(SaturatedInt(static_cast<float>(count))) + 2,
                                            std::numeric_limits<int>::max()));
}

void CBasicEmitter::ReCalculateNewCountParticles() { SetNewParticlesCount(GetCalculateMaxCountParticles()); }

void CBasicEmitter::SetNewParticlesCount(int count) {
  // The live particles go back first, so that no pointer in m_live is carried across the resize.
  // The count is held within 0 and kMaxPool.
  ClearParticle();
  m_pool->ResizeCollection(std::min(std::max(count, 0), kMaxPool));
  InitializeParticlesBuffer(0x10009);
}

void CBasicEmitter::SetParticleType(ParticleTypes type) { InitParticleType(type); }

void CBasicEmitter::InitParticleType(ParticleTypes type) {
  m_particleType = type;
  // Clear empties the live list before the pool is unloaded; the buffers are then prepared with
  // the new type already set.
  Clear();
  m_pool->UnLoad();
  InitializeParticlesBuffer(0x10009);
}

void CBasicEmitter::SetCamera(zelgame::CCamera* camera) { m_camera = camera; }

void CBasicEmitter::AddPosition3DParticle(const Vec3& offset) {
  // Shifts only particles already released. The emitter's own position stays, so later ones start
  // where they would have anyway.
  for (CParticle* particle : m_live) {
    if (particle->alive) particle->position = particle->position + offset;
  }
}
void CBasicEmitter::AddPositionX3DParticle(float x) { AddPosition3DParticle(Vec3(x, 0.0f, 0.0f)); }
void CBasicEmitter::AddPositionY3DParticle(float y) { AddPosition3DParticle(Vec3(0.0f, y, 0.0f)); }
void CBasicEmitter::AddPositionZ3DParticle(float z) { AddPosition3DParticle(Vec3(0.0f, 0.0f, z)); }

zelmath::AABBox3<float> CBasicEmitter::GetAABBox(int) { return m_box; }

void CBasicEmitter::InitParticlePreUpdate(CParticle* particle) {
  if (particle) ResetParticle(*particle);
}

void CBasicEmitter::NextParticleParameters(CParticle* particle) {
  particle->position = m_emitterPosition;
  // The offset is a half-width around the emitter: an x of 10 places the particle between 10 to
  // the left and 10 to the right. Y, the depth, is not spread.
  if (m_startOffset.x != 0.0f || m_startOffset.y != 0.0f || m_startOffset.z != 0.0f) {
    particle->position.x += RandomRange(-m_startOffset.x, m_startOffset.x);
    particle->position.z += RandomRange(-m_startOffset.z, m_startOffset.z);
  }
}

void CBasicEmitter::TickEmitter(float age) {
  // Summed in 64 bits, so a large value plus a large variation cannot overflow. A variation above
  // the value can make the sum zero or negative, and then the tick releases nothing.
  const int64_t n =
      static_cast<int64_t>(m_perTick.value) + RandomRangeInt(Negated(m_perTick.variation), m_perTick.variation);
  for (int64_t i = 0; i < n; ++i) {
    CParticle* particle = m_pool->PopFreeParticle();
    // With the pool empty the rest of this tick's particles are given up, not carried over to a
    // later tick.
    if (!particle) break;
    ReleaseParticle(particle, age);
  }
}

void CBasicEmitter::ReleaseParticle(CParticle* particle, float age) {
  if (!particle) return;
  // 1. Rotation.
  const float rotation = m_rotation.step != 0.0f ? m_rotation.GetStepsValue()
                                                 : RandomRange(-m_rotation.variation, m_rotation.variation);
  // The emitter's own Y angle is included, so new particles turn with the emitter while those
  // already released keep their angle.
  particle->rotation = rotation + GetAngleAxisY() + m_rotation.value;
  // 2. Spin.
  particle->rotationRate = m_rotationRate.value + RandomRange(-m_rotationRate.variation, m_rotationRate.variation);
  if (m_bilateral) particle->rotationRate *= RandomCoin() ? 1.0f : -1.0f;
  // 3. Scale: one factor for X and Z when their variations are equal.
  m_scaleSetting.y = 1.0f;
  m_scaleSetting.variationY = 1.0f;
  float rX, rZ;
  if (m_scaleSetting.variationX == m_scaleSetting.variationZ) {
    // One shared draw keeps a square particle square: with x and z at 1 and both variations 0.5, a
    // draw of 0.2 gives 1.2 by 1.2.
    rX = rZ = RandomRange(-m_scaleSetting.variationX, m_scaleSetting.variationX);
  } else {
    rX = RandomRange(-m_scaleSetting.variationX, m_scaleSetting.variationX);
    rZ = RandomRange(-m_scaleSetting.variationZ, m_scaleSetting.variationZ);
  }
  particle->scale = Vec3(m_scaleSetting.x + rX, 1.0f, m_scaleSetting.z + rZ);
  particle->startScale = particle->scale;
  // 4 and 5. Speed (with the emitter's inertia) and impulse.
  auto release = [](const CVariableFloat3Extend& v, float inertiaX, float inertiaZ) {
    const float length = v.length + (v.lengthVariation != 0.0f ? RandomRange(-v.lengthVariation, v.lengthVariation) : 0.0f);
    const float angle = v.angle + (v.angleVariation != 0.0f ? RandomRange(-v.angleVariation, v.angleVariation) : 0.0f);
    Vec3 out(0.0f, 0.0f, length);
    // The angle is in radians, measured from +Z towards +X: length 2 at a quarter turn gives about
    // (2, 0, 0). The spread along X and Z is added afterwards and is not turned.
    if (angle != 0.0f) out = Vec3(length * std::sin(angle), 0.0f, length * std::cos(angle));
    out.x += RandomRange(-v.x, v.x) + inertiaX;
    out.z += RandomRange(-v.z, v.z) + inertiaZ;
    return out;
  };
  // The inertia is a percentage of the emitter's velocity: 50 with a velocity of 10 along X adds 5
  // to the particle's X speed. The impulse takes none.
  particle->speed = release(m_speed, m_inertia * m_velocity.x / 100.0f, m_inertia * m_velocity.z / 100.0f);
  particle->impulse = release(m_impulse, 0.0f, 0.0f);
  // 6. Drag.
  particle->resistance = m_resistance.value + RandomRange(-m_resistance.variation, m_resistance.variation);
  // 7. Opacities.
  particle->opacity = 1.0f;
  particle->overlayOpacity = 1.0f;
  particle->startOpacity = m_opacityNormal.value + RandomRange(-m_opacityNormal.variation, m_opacityNormal.variation);
  particle->startOverlayOpacity =
      m_opacityOverlay.value + RandomRange(-m_opacityOverlay.variation, m_opacityOverlay.variation);
  // 8. Colour.
  particle->red = m_maskColour.value.red + RandomRange(-m_maskColour.variation.red, m_maskColour.variation.red);
  particle->green = m_maskColour.value.green + RandomRange(-m_maskColour.variation.green, m_maskColour.variation.green);
  particle->blue = m_maskColour.value.blue + RandomRange(-m_maskColour.variation.blue, m_maskColour.variation.blue);
  // 9. Life.
  particle->smoothing = m_smoothing;
  particle->age = age;
  // A variation larger than the value could draw a negative life, so it is cut off at 0.
  particle->life = std::max(m_life.value + RandomRange(-m_life.variation, m_life.variation), 0.0f);
  // 10. Direction and frame.
  particle->direction = Vec3(0.0f, 0.0f, 1.0f);
  int64_t frame = static_cast<int64_t>(m_particleFrame.value) + RandomRangeInt(0, m_particleFrame.variation);
  // The upper bound is applied first and the lower one last, so the frame is 0 even when
  // m_textureFrames is 0.
  frame = std::max<int64_t>(std::min<int64_t>(frame, m_textureFrames - 1), 0);
  particle->textureFrame = static_cast<int32_t>(frame);
  particle->frameOffset = 0;
  particle->alive = true;
  // 11. Place.
  NextParticleParameters(particle);
  // 12. Thinning.
  if (DropByThinning()) {
    // The particle has not entered m_live yet, so handing it straight back to the pool is enough.
    // Its random numbers have been drawn all the same.
    particle->alive = false;
    m_pool->PushFreeParticle(particle);
    return;
  }
  // 13. Live.
  m_live.push_back(particle);
  ++m_liveCount;
  // Each release starts a new run of drops. With 2 drops allowed, two particles are dropped and
  // the third is released, so one in three survives.
  m_skipCounter = 0;
}

bool CBasicEmitter::DropByThinning() {
  zelcore::CDevicePerformance* performance = zelcore::CGlobalDevicePerformanceGetInstance();
  // The weaker the device level, the more particles may be dropped between two releases: 4 at
  // level 1 down to none at level 5. Without a performance object level 5 is assumed, which drops
  // nothing.
  const int level = performance ? static_cast<int>(performance->GetPerformance(2)) : 5;
  int budget = 1;
  switch (level) {
    case 1: budget = 4; break;
    case 2: budget = 3; break;
    case 3: budget = 2; break;
    case 4: budget = 1; break;
    case 5: budget = 0; break;
    default: budget = 1; break;
  }
  // The lowered priority is stored in the member, so it stays lowered for later particles too.
  if (m_priority == 5 && performance && performance->IsEventDownPerformanceParticle())
    m_priority = zelgame::OBJECT_PRIORITY_NORMAL;
  if (m_skipCounter >= budget || m_priority > 3) return false;

  const double perTickMost = static_cast<double>(m_perTick.value) + m_perTick.variation;
  // In single precision, as the ticks are counted: a life of 3 s at 20 a second is 60 ticks.
  const float lifeTicks = (m_life.value + m_life.variation) / (1.0f / m_ticksPerSecond);
  // An estimate of how many particles would be alive without thinning. A life of 1 s at 20 ticks a
  // second and 1 a tick gives 20 + 1 = 21.
  const int64_t n = (static_cast<int64_t>(SaturatedInt(lifeTicks)) + 1) * static_cast<int64_t>(SaturatedInt(perTickMost));
  const int previous = GetGlobalCountRenderParticlesLastFrame();
  // This emitter's share of the particles counted last frame. Below a fifth, fewer have to be
  // kept; with nothing counted the share is taken as 1, which also avoids dividing by zero.
  const float f = previous < 1 ? 1.0f : static_cast<float>(m_liveCount) / static_cast<float>(previous);
  int64_t keep = f < 0.2f ? 8 : 10;
  zelcore::CAverageFPS* fps = zelcore::CGlobalAverageFPSGetInstance();
  if (fps && fps->GetAverageFPS() < 24) keep = 5;
  int64_t allowed = budget;
  // Lowers the budget where it would leave too few alive. With n = 21, budget 2 and keep 10, 21 /
  // 3 = 7 is too few, so 21 / 10 - 1 = 1 drop is allowed and about half survive. An n below keep
  // allows no drops.
  if (n / (budget + 1) < keep) allowed = std::max<int64_t>(0, n / keep - 1);
  if (m_skipCounter < allowed) {
    ++m_skipCounter;
    return true;
  }
  return false;
}

HRESULT CBasicEmitter::Update(float dt, float& depth, zelgame::CMouseCursor*, int process) {
  // 1.
  m_box = zelmath::AABBox3<float>();
  m_boxStarted = false;
  m_emittingNow = false;
  // 2 to 4. The emission window and the ticks.
  if (m_run && m_enabled && !m_finished) {
    const float s = m_emitStart, l = m_emitLength, c = m_clock;
    // The window runs from the start up to, but not including, start plus length. Start 2 and
    // length 3 emit from 2 s until just before 5 s, then set m_finished. A length of 0 or less
    // never closes it.
    if (s <= 0.0f) {
      if (l <= 0.0f || c < s + l)
        m_emittingNow = true;
      else
        m_finished = true;
    } else if (l <= 0.0f) {
      m_emittingNow = s <= c;
    } else {
      m_emittingNow = s <= c && c < s + l;
      if (c >= s + l) m_finished = true;
    }
    m_tickTimer -= dt;
    // No time debt builds up outside the window; otherwise the first update inside it would
    // release a burst for all the waiting time.
    if (!m_emittingNow || !RateTicks(m_ticksPerSecond)) m_tickTimer = 0.0f;
    if (m_emittingNow && RateTicks(m_ticksPerSecond)) {
      const float period = 1.0f / m_ticksPerSecond;
      const int64_t mostPerTick = static_cast<int64_t>(m_perTick.value) + std::abs(static_cast<int64_t>(m_perTick.variation));
      // Beyond this many ticks in one update the rest can release nothing the pool could hold.
      const int64_t tickLimit = static_cast<int64_t>(m_pool->Count()) * 8 + 256;
      int64_t ticks = 0;
      // A timer short of zero by rounding alone (a microsecond, or a ten-thousandth of a
      // shorter tick) has no tick due.
      const float due = -std::min(period * 1e-4f, 1e-6f);
      while (m_tickTimer < due) {
        // These cases end the loop early, so a long frame or a very high rate cannot keep it
        // spinning without releasing anything.
        if (!m_pool->HasFreeParticle() || mostPerTick <= 0 || ticks >= tickLimit) {
          // Nothing can be released: the remaining ticks of this frame are counted off at once.
          const double remaining = std::ceil(-static_cast<double>(m_tickTimer) / period);
          // Keeps the phase that single ticks would have left: at -0.12 with a period of 0.05,
          // three ticks are counted off and the timer stands at 0.03.
          m_tickTimer = static_cast<float>(m_tickTimer + remaining * period);
          if (m_tickTimer < 0.0f) m_tickTimer = 0.0f;
          break;
        }
        // The age is the time since the tick was due, less dt, because step 7 adds dt to new
        // particles as well. With dt 0.12, period 0.05 and a timer starting at 0, the ages are 0,
        // -0.05 and -0.10, which become 0.12, 0.07 and 0.02.
        TickEmitter(-m_tickTimer - dt);
        m_tickTimer += period;
        ++ticks;
      }
    }
  } else {
    m_tickTimer = 0.0f;
  }
  // 5. The emitter's own velocity, for the inertia of new particles.
  m_velocityTimer += dt;
  // The velocity is averaged over more than 0.1 s: 3 units in 0.12 s give 25 a second. The ticks
  // above have already run, so they used the previous sample.
  if (m_velocityTimer > 0.1f) {
    const Vec3 now = GetPosition3D() + m_emitterPosition;
    m_velocity = (now - m_lastWorldPosition) / m_velocityTimer;
    m_velocityTimer = 0.0f;
    m_lastWorldPosition = now;
  }
  // 6.
  if (m_live.empty()) {
    // Without processing, nothing is written to the buffers, so the count of what they hold is
    // left alone.
    if (process) m_quadsWritten = 0;
    return 0;
  }
  // Emission has run by now, so particles released in such an update stay in the list unaged and
  // without quads until one that processes them.
  if (!process) return 0;
  // 7 and 8. Age, modify, move and write; the dead leave the list in one pass, keeping order.
  const bool textured = m_particleType == PARTICLE_TEXTURE;
  if (textured) LockBuffers();
  // Needed for the overlay's share. If 10 quads raise depth by 0.1, an overlay pass adds another
  // 0.2, so the next emitter starts 0.3 further along.
  const float depthBefore = depth;
  const int quad = ProcessParticles(dt, depth);
  m_quadsWritten = textured ? quad : 0;
  // 9. Room along Y for the overlay pass.
  if (NeedOpacityOverlayToRender()) depth += 2.0f * (depth - depthBefore);
  // 10.
  if (textured) UnlockBuffers();
  return 0;
}

CBasicEmitter* CBasicEmitter::Clone() {
  // The copy gets a pool of the same size and the settings, but no live particles. The caller
  // takes over the new object.
  auto* copy = new CBasicEmitter(m_pool->Count());
  CloneBaseSettings(copy);
  return copy;
}

void CBasicEmitter::CloneBaseSettings(CBasicEmitter* target) {
  if (!target) return;
  target->m_finished = m_finished;
  target->m_emitterName = m_emitterName;
  target->m_author = m_author;
  target->m_description = m_description;
  target->m_emitterPosition = m_emitterPosition;
  target->m_lastWorldPosition = m_lastWorldPosition;
  target->m_inertia = m_inertia;
  target->m_emitterType = m_emitterType;
  target->m_particleType = m_particleType;
  target->m_enabled = m_enabled;
  target->m_life = m_life;
  target->m_startOffset = m_startOffset;
  target->m_emitStart = m_emitStart;
  target->m_emitLength = m_emitLength;
  target->m_clock = m_clock;
  target->m_speedDirection = m_speedDirection;
  target->m_opacityNormal = m_opacityNormal;
  target->m_opacityOverlay = m_opacityOverlay;
  target->m_maskColour = m_maskColour;
  target->m_smoothing = m_smoothing;
  target->m_impulse = m_impulse;
  target->m_speed = m_speed;
  target->m_resistance = m_resistance;
  target->m_rotation = m_rotation;
  target->m_rotationRate = m_rotationRate;
  target->m_bilateral = m_bilateral;
  target->m_scaleSetting = m_scaleSetting;
  target->m_fileName = m_fileName;
  target->m_modelName = m_modelName;
  target->m_folder = m_folder;
  target->m_perTick = m_perTick;
  target->m_ticksPerSecond = m_ticksPerSecond;
  target->m_pivotX = m_pivotX;
  target->m_pivotY = m_pivotY;
  target->m_frameWidth = m_frameWidth;
  target->m_frameHeight = m_frameHeight;
  target->m_textureFrames = m_textureFrames;
  target->m_particleFrame = m_particleFrame;
  target->m_flip = m_flip;
  target->m_liveCount = 0;
  target->m_tickTimer = 0.0f;
  for (int i = 0; i < m_modifiers.Count(); ++i) {
    // Modifiers are cloned, not shared, and are added to those the target already has. Empty
    // entries are passed over.
    if (CModifier* modifier = m_modifiers[i]) target->m_modifiers.Add(modifier->Clone());
  }
  target->InitializeParticlesBuffer(1);
  // Set again after the buffers are prepared, so that the copy ends with the source's frame values
  // whatever that step did to them.
  target->m_textureFrames = m_textureFrames;
  target->m_particleFrame = m_particleFrame;
}

}  // namespace ParticleEngine
