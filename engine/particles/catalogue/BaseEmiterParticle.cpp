/*
 * Runs one particle emitter on the CPU and turns its particles into flat quads in the X-Z plane,
 * six vertices apiece. Init looks up a named state in the catalogue and takes an instance of it;
 * that state decides when particles are born and how their values change with age. Update starts
 * the state, passes time to it, adds the particles that fall due, then ages, moves and writes the
 * living ones. The emitter holds one instance and each stored particle another, and Release gives
 * them back, particles first.
 */
#include "particles/catalogue/BaseEmiterParticle.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/DebugLog.h"
#include "mesh/MeshPoint.h"
#include "mesh/MeshTri.h"
#include "particles/catalogue/BaseParamInitEmiter.h"
#include "particles/catalogue/ParticleEmiterState.h"
#include "particles/catalogue/ParticleEmiterStateManager.h"
#include "particles/catalogue/ParticleSystem.h"
#include "render/BaseRenderSystem.h"
#include "scene/MatrixRoutines.h"

namespace zelgame {

namespace {
const wchar_t kSource[] = L"..\\Game\\Source\\Particle\\BaseParticleEmiter";

zelmath::Vec3<float> Turn(const zelmath::Vec3<float>& v, float angle) {
  zelmath::Mat4<float> turn;
  zelmath::MatrixRotationY(turn, angle);
  return turn.TransformDirection(v);
}
}  // namespace

CBaseEmiterParticle::CBaseEmiterParticle() = default;

CBaseEmiterParticle::~CBaseEmiterParticle() { CBaseEmiterParticle::Release(); }

// Rows 0 to 2 hold right, up and direction, row 3 the position. The up row is worked out again
// from the other two, so it stands square to the direction even when the given up leans. Up (0, 1,
// 0) with direction (0, 0, 1) gives right (1, 0, 0), the identity at the origin. Up must not be
// parallel to direction, since the cross product is then zero.
CBaseEmiterParticle::Mat4 CBaseEmiterParticle::ParticleBasis(const Vec3& position, const Vec3& direction,
                                                             const Vec3& up) {
  Vec3 x = up.Cross(direction);
  Vec3 y = direction.Cross(x);
  x.Normalize();
  y.Normalize();
  Vec3 z = direction;
  z.Normalize();
  Mat4 m;
  m.m00 = x.x, m.m01 = x.y, m.m02 = x.z, m.m03 = 0;
  m.m10 = y.x, m.m11 = y.y, m.m12 = y.z, m.m13 = 0;
  m.m20 = z.x, m.m21 = z.y, m.m22 = z.z, m.m23 = 0;
  m.m30 = position.x, m.m31 = position.y, m.m32 = position.z, m.m33 = 1;
  return m;
}

void CBaseEmiterParticle::TakeTransform(const Mat4& t) {
  m_position = Vec3(t.m30, t.m31, t.m32);
  m_right = Vec3(t.m00, t.m01, t.m02);
  m_up = Vec3(t.m10, t.m11, t.m12);
  m_direction = Vec3(t.m20, t.m21, t.m22);
}

// Returns 1 when ready, 0 without parameters, system, catalogue or a state of the given name.
// Release comes first, so an emitter set up again gives its old instance back, and after a 0 it
// has no state and Update does nothing.
int CBaseEmiterParticle::Init(CBaseParamInitEmiter* params, CParticleSystem* system, float layer) {
  Release();
  if (!params || !system) return 0;
  CParticleEmiterStateManager* catalogue = CGlobalParticleEmiterStateManagerGetInstance();
  if (!catalogue) return 0;
  m_state = catalogue->GetState(params->stateName);
  if (!m_state) return ZEL_FAIL(0, "", kSource, L"No find emiter state %ls", params->stateName.c_str());

  m_layer = layer;
  m_finished = 0;
  m_mode = EMITER_START;
  m_maxCount = params->maxCount < 0 ? 0 : params->maxCount;
  m_colour = params->colour;
  m_frameCount = 0;
  m_frameWidth = 0;
  m_drawCount = params->drawCount;
  m_fZ = params->fZ;
  m_rect = params->rect;
  m_position = params->position;
  m_direction = params->direction;
  m_up = params->up;
  m_right = m_up.Cross(m_direction);
  m_infinite = params->infinite;
  m_keep = params->keep;

  // These run before the axes are normalised and before m_frameCount, zeroed above, is passed to
  // the state, so a frame count they set is the one used.
  InitExclusiveTexture(*params, system);
  InitExclusiveRenderSettings(*params, system);
  InitExclusiveMesh(*params, system);

  zelmath::Normalize(m_direction);
  zelmath::Normalize(m_right);
  zelmath::Normalize(m_up);
  m_orientation = ParticleBasis(Vec3(0, 0, 0), m_direction, m_up);

  m_instance = m_state->AddRef();
  m_state->SetMaxIndexAddIndex(m_instance, m_frameCount);

  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  // Positions given directly win over the file; with neither, or without a render system, the list
  // stays empty.
  auto points = [render](const std::vector<Vec3>& given, const std::wstring& file, const std::wstring& name,
                         std::vector<Vec3>& out) {
    out = given;
    if (!out.empty() || file.empty() || !render) return;
    zelcore::CMeshPoint list;
    // Flag 1: the loader reads the points themselves, not only the list's record.
    if (render->LoadMesh(file.c_str(), list, name.empty() ? nullptr : name.c_str(), 1) < 0) return;
    unsigned count = static_cast<unsigned>(list.GetCountPoint());
    // The list copies no more than the array holds.
    out.resize(count);
    list.GetListPoint(out, count, true);
    out.resize(count);
  };
  points(params->startPositions, params->startPosFile, params->startPosName, m_startPositions);
  m_state->SetMaxIndexPosArray(m_instance, static_cast<int>(m_startPositions.size()));
  points(params->addPositions, params->addPosFile, params->addPosName, m_addPositions);
  m_state->SetMaxIndexAddPosArray(m_instance, static_cast<int>(m_addPositions.size()));

  m_region = params->region;
  if (m_region.Empty() && !params->regionFile.empty() && render) {
    zelcore::CMeshTri triangles;
    const wchar_t* name = params->regionName.empty() ? nullptr : params->regionName.c_str();
    if (render->LoadMesh(params->regionFile.c_str(), triangles, name, 1) >= 0) m_region.CreateRegion(triangles);
  }
  m_alpha = system->GetAlpha();
  return 1;
}

// Returns the number of vertices written. Births come before CalculateParticles, so a new particle
// is already aged and moved in the step it is born in.
int CBaseEmiterParticle::Update(float dt, int firstVertex, int capacity, SVertexParticle* vertices) {
  if (m_finished || !m_state) return 0;
  if (m_mode == EMITER_START) {
    StartEmiter();
    m_mode = EMITER_RUN;
  }
  uint32_t word = 0;
  if (m_mode == EMITER_RUN) {
    m_state->PushTime(m_instance, dt);
    float consumed = 0;
    // Each burst word stands for a moment inside this step: the emitter's values are taken there
    // before its particles are added. The age handed on is negative while consumed is below dt and
    // marks a newborn: with dt 0.1 and consumed 0.03 it is -0.07, and CalculateParticles turns
    // that into 0.07 of life and movement.
    while ((word = m_state->Calculate(m_instance, consumed)) & PP_RESULT_BURST) {
      CalculateEmiter(word);
      CalculateAddParticles(consumed - dt);
    }
    CalculateEmiter(word);
  }
  const int written = CalculateParticles(dt, firstVertex, capacity, vertices);
  // The emitter ends only when its last particle is gone. A timeline that is over leads to
  // EMITER_STOP, where m_infinite or m_keep hold back m_finished; EMITER_FINISH sets it in spite
  // of both.
  if (m_particles.empty()) {
    if (m_mode == EMITER_RUN && (word & PP_RESULT_OVER)) {
      if (!m_infinite && !m_keep) m_finished = 1;
      m_mode = EMITER_STOP;
    } else if ((m_mode == EMITER_STOP && !m_infinite && !m_keep) || m_mode == EMITER_FINISH) {
      m_finished = 1;
    }
  }
  return written;
}

void CBaseEmiterParticle::StartEmiter() {
  if (m_state) m_state->Start(m_instance);
}

void CBaseEmiterParticle::CalculateEmiter(uint32_t) {
  if (!m_state) return;
  Vec3 v;
  if (m_state->GetPos(m_instance, v)) m_position = v;
  if (m_state->GetSila(m_instance, v)) m_force = v;
  float drag = 0;
  if (m_state->GetKoefSoprotiv(m_instance, drag)) m_drag = drag;
}

// IsAddParticle is asked again after each particle until it says no, so one burst can add several
// of the same age.
void CBaseEmiterParticle::CalculateAddParticles(float age) {
  while (m_state && m_state->IsAddParticle(m_instance)) AddParticle(age);
}

void CBaseEmiterParticle::AddParticle(float age) {
  SParticle particle;
  if (!InitParticle(particle)) return;
  particle.age = age;
  PushParticle(particle);
}

bool CBaseEmiterParticle::InitParticle(SParticle& p) {
  p.position = m_position;
  p.move = m_state->GetAddParticleIndexMove(m_instance);
  if (m_state->GetAddParticleRegion(m_instance) && !m_region.Empty()) {
    Vec3 point;
    if (!m_region.GenPoint(point)) return false;
    p.position += point;
  }
  int k = -1;
  // A position from the array replaces the emitter position and the region point, while the delta
  // is still added: emitter X 10, region 2, array 5 and delta 1 give 6.
  if (m_state->GetAddParticlePos(m_instance, k) && k >= 0 && static_cast<size_t>(k) < m_addPositions.size())
    p.position = m_addPositions[k];
  Vec3 v;
  if (m_state->GetAddParticleDeltaPos(m_instance, v)) p.position += v;
  if (m_state->GetAddParticleImpulse(m_instance, v)) p.velocity = m_orientation.TransformDirection(v);
  int frame = -1;
  p.frame = m_state->GetAddParticleIndex(m_instance, frame) && frame >= 0 && frame < m_frameCount ? frame : 0;
  return true;
}

void CBaseEmiterParticle::PushParticle(SParticle& p) {
  if (m_maxCount < 1) return;
  // At the limit the oldest particle makes way. It is the front one, as new ones go to the back
  // and the closing up in CalculateParticles keeps the order; its instance goes back before it is
  // erased.
  if (static_cast<int>(m_particles.size()) >= m_maxCount) {
    m_state->SubPartRef(m_particles.front().instance, m_particles.front().move);
    m_particles.erase(m_particles.begin());
  }
  p.instance = m_state->AddPartRef(p.move);
  m_state->SetPartMaxIndex(p.instance, p.move, m_frameCount);
  m_state->StartParticle(p.instance, p.move);
  m_particles.push_back(p);
}

void CBaseEmiterParticle::ClearParticles() {
  if (m_state)
    for (const SParticle& p : m_particles) m_state->SubPartRef(p.instance, p.move);
  m_particles.clear();
}

// Works in three passes: age and timeline, then the move's values, then motion and vertices.
// capacity counts particles, not vertices, and the result is the vertex count.
int CBaseEmiterParticle::CalculateParticles(float dt, int firstVertex, int capacity, SVertexParticle* vertices) {
  m_firstVertex = firstVertex;
  m_triangles = 0;
  if (!m_state) return 0;
  // An emitter of this class moves and writes its particles within this loop; a derived one has
  // its own operations called for each particle.
  const bool own = typeid(*this) == typeid(CBaseEmiterParticle);
  int room = capacity;
  size_t kept = 0;
  SParticle* particles = m_particles.data();
  const size_t count = m_particles.size();
  if (m_steps.size() < count) m_steps.resize(count);
  // First each particle's age and its move's timeline; the particles whose move is over are
  // given back, the others close up.
  SParticleMove* move = nullptr;
  int moveNumber = -1;
  for (size_t n = 0; n < count; ++n) {
    SParticle& p = particles[n];
    float step = dt;
    // A newborn takes the rest of the step it was born in as its age and its step, not the full
    // dt.
    if (p.age < 0) {
      p.age = -p.age;
      step = p.age;
    } else {
      p.age += dt;
    }
    if (p.move != moveNumber) {
      moveNumber = p.move;
      move = m_state->PartMove(moveNumber);
    }
    const uint32_t word = move ? m_state->SetPartTime(*move, p.instance, p.move, p.age) : 0;
    if (word & PP_RESULT_OVER) {
      m_state->SubPartRef(p.instance, p.move);
      continue;
    }
    // kept never passes n, so no unread particle is overwritten. If 1 of 0..3 is over, 2 moves to
    // slot 1 and 3 to slot 2, and m_steps follows the new slots.
    if (kept != n) particles[kept] = p;
    m_steps[kept] = SStep{step, 0.0f, word};
    ++kept;
  }
  // Then the move's values at the particles' ages, one track at a time over each run of
  // particles that follow the same move; a track that gives no value is not visited.
  for (size_t a = 0; a < kept;) {
    size_t b = a + 1;
    while (b < kept && particles[b].move == particles[a].move) ++b;
    if (SParticleMove* m = m_state->PartMove(particles[a].move)) TakeMoveValues(*m, a, b);
    a = b;
  }
  // Then the motion and the vertices, in one plain pass for an emitter of this class.
  if (own) {
    // With 10 particles and room for 6, six are moved and written, four only moved, and the result
    // is 12 triangles or 36 vertices. Motion thus does not depend on the buffer.
    const size_t drawn = vertices && room > 0 ? std::min(kept, static_cast<size_t>(room)) : 0;
    for (size_t i = 0; i < drawn; ++i) {
      MoveParticle(particles[i], m_steps[i].step, m_steps[i].spin);
      WriteQuad(particles[i], vertices + i * 6);
    }
    for (size_t i = drawn; i < kept; ++i) MoveParticle(particles[i], m_steps[i].step, m_steps[i].spin);
    m_triangles = static_cast<int>(drawn) * 2;
  } else {
    for (size_t n = 0; n < kept; ++n) {
      const int i = static_cast<int>(n);
      UpdateStateParticle(i, particles[n], m_steps[n].step, m_steps[n].spin);
      // The offset follows the triangles written so far, as a derived class may return another
      // number than 2, while room drops by one a particle.
      m_triangles += AddInfoParticleForBuffer(particles[n], i, m_triangles * 3, room, vertices);
      --room;
    }
  }
  m_particles.resize(kept);
  return m_triangles * 3;
}

// Handles the particles first to end - 1, which share one move. Where a track gives nothing, the
// value stored before stays.
void CBaseEmiterParticle::TakeMoveValues(SParticleMove& move, size_t first, size_t end) {
  SParticle* particles = m_particles.data();
  auto pass = [&](const CPPFloatTrack& track, auto store) {
    if (!track.CanGive()) return;
    for (size_t i = first; i < end; ++i) {
      SParticle& p = particles[i];
      float v = 0;
      if (track.Evaluate(p.instance, p.age, v)) store(p, m_steps[i], v);
    }
  };
  pass(move.tracks[PP_SCALEX], [](SParticle& p, SStep&, float v) { p.scaleX = v; });
  pass(move.tracks[PP_SCALEY], [](SParticle& p, SStep&, float v) { p.scaleY = v; });
  // The system's alpha read once: the particles' stores could not change it.
  const float alpha = m_alpha;
  pass(move.tracks[PP_ALPHA], [alpha](SParticle& p, SStep&, float v) { p.alpha = v * alpha; });
  pass(move.tracks[PP_ANGLE], [](SParticle& p, SStep&, float v) { p.angle = v; });
  // Spin is kept in the step record, which starts at 0, so it lasts for this step only.
  pass(move.tracks[PP_S_ANGLE], [](SParticle&, SStep& s, float v) { s.spin = v; });
  pass(move.tracks[PP_S_VANGLE], [](SParticle& p, SStep&, float v) { p.turn = v; });
  pass(move.tracks[PP_S_WANGLE], [](SParticle& p, SStep&, float v) { p.orbit = v; });
  // The frame: the index track's, then the frame-index timeline's while it runs.
  if (move.index.CanGive()) {
    for (size_t i = first; i < end; ++i) {
      SParticle& p = particles[i];
      int frame = 0;
      if (move.index.Evaluate(p.instance, p.age, frame) && frame >= 0 && frame < m_frameCount) p.frame = frame;
    }
  }
  if (move.indexTimeline.KeyCount() > 0) {
    for (size_t i = first; i < end; ++i) {
      if (!(m_steps[i].word & PP_RESULT_INDEX_RUNNING)) continue;
      SParticle& p = particles[i];
      const int frame = move.indexTimeline.Current(p.instance);
      if (frame > 0 && frame < m_frameCount) p.frame = frame;
    }
  }
}

void CBaseEmiterParticle::UpdateStateParticle(int, SParticle& p, float s, float spin) { MoveParticle(p, s, spin); }

// Velocity is changed first and the new one moves the particle. With force 10, drag 2, velocity 1
// and s 0.1 the velocity becomes 1 + (10 - 2) * 0.1 = 1.8 and the position moves by 0.18.
inline void CBaseEmiterParticle::MoveParticle(SParticle& p, float s, float spin) const {
  if (spin != 0) p.angle += s * spin;
  if (p.turn != 0) {
    p.velocity = Turn(p.velocity, p.turn * s);
    // Used up here, so the velocity turns again only when the track gives a new value; orbit is
    // not cleared and goes on.
    p.turn = 0;
  }
  p.velocity.x += (m_force.x - p.velocity.x * m_drag) * s;
  p.velocity.y += (m_force.y - p.velocity.y * m_drag) * s;
  p.velocity.z += (m_force.z - p.velocity.z * m_drag) * s;
  p.position.x += p.velocity.x * s;
  p.position.y += p.velocity.y * s;
  p.position.z += p.velocity.z * s;
  if (p.orbit != 0) p.position = Turn(p.position - m_position, p.orbit * s) + m_position;
}

int CBaseEmiterParticle::AddInfoParticleForBuffer(SParticle& p, int, int offset, int capacity,
                                                  SVertexParticle* vertices) {
  if (capacity < 1 || !vertices) return 0;
  WriteQuad(p, vertices + offset);
  return 2;
}

inline void CBaseEmiterParticle::WriteQuad(const SParticle& p, SVertexParticle* out) const {
  float rx = 1, rz = 0, ux = 0, uz = 1;
  // Angle 0 keeps the plain axes without sine and cosine; pi / 2 gives R = (0, 1) and U = (-1, 0)
  // in X and Z.
  if (p.angle != 0) {
    const float c = std::cos(p.angle), s = std::sin(p.angle);
    rx = c, rz = s;
    ux = -s, uz = c;
  }
  // Frames lie side by side across the texture: frame 2 at width 0.25 covers u 0.5 to 0.75.
  const float u0 = static_cast<float>(p.frame) * m_frameWidth;
  const float u1 = static_cast<float>(p.frame + 1) * m_frameWidth;
  // The alpha byte keeps the low 8 bits of alpha * 255 (over-bright tracks wrap, as stored
  // effects expect); a negative or invalid alpha gives 0.
  const double scaled = p.alpha > 0 ? static_cast<double>(p.alpha) * 255.0 : 0.0;
  // Alpha 0.5 gives 127; 1.5 gives 382, whose low byte is 126. The bound keeps huge values and
  // infinity out of the cast, where the result would be undefined.
  const long long byte = scaled < 1e15 ? static_cast<long long>(scaled) : 0;
  const uint32_t colour = (m_colour & 0x00FFFFFFu) | (static_cast<uint32_t>(byte & 0xFF) << 24);
  // Corner (h, k) = position + R * h * scale X + U * k * scale Y; R and U have no y part.
  const float l = m_rect.left * p.scaleX, r = m_rect.right * p.scaleX;
  const float t = m_rect.top * p.scaleY, b = m_rect.bottom * p.scaleY;
  const float x = p.position.x, y = p.position.y, z = p.position.z;
  const float ltx = x + rx * l + ux * t, ltz = z + rz * l + uz * t;
  const float rtx = x + rx * r + ux * t, rtz = z + rz * r + uz * t;
  const float lbx = x + rx * l + ux * b, lbz = z + rz * l + uz * b;
  const float rbx = x + rx * r + ux * b, rbz = z + rz * r + uz * b;
#if defined(__SSE2__)
  // The six vertices are 36 words side by side: written as nine 16-byte stores.
  float c;
  // The colour's bits are copied, not converted, so that they can travel between floats unchanged.
  std::memcpy(&c, &colour, sizeof c);
  // Relies on a vertex being six 4-byte words without padding: x, y, z, colour, u, v.
  float* o = &out[0].x;
  _mm_storeu_ps(o + 0, _mm_setr_ps(ltx, y, ltz, c));
  _mm_storeu_ps(o + 4, _mm_setr_ps(u0, 1, rtx, y));
  _mm_storeu_ps(o + 8, _mm_setr_ps(rtz, c, u1, 1));
  _mm_storeu_ps(o + 12, _mm_setr_ps(lbx, y, lbz, c));
  _mm_storeu_ps(o + 16, _mm_setr_ps(u0, 0, rtx, y));
  _mm_storeu_ps(o + 20, _mm_setr_ps(rtz, c, u1, 1));
  _mm_storeu_ps(o + 24, _mm_setr_ps(rbx, y, rbz, c));
  _mm_storeu_ps(o + 28, _mm_setr_ps(u1, 0, lbx, y));
  _mm_storeu_ps(o + 32, _mm_setr_ps(lbz, c, u0, 0));
#else
  out[0] = SVertexParticle{ltx, y, ltz, colour, u0, 1};
  out[1] = SVertexParticle{rtx, y, rtz, colour, u1, 1};
  out[2] = SVertexParticle{lbx, y, lbz, colour, u0, 0};
  out[3] = SVertexParticle{rtx, y, rtz, colour, u1, 1};
  out[4] = SVertexParticle{rbx, y, rbz, colour, u1, 0};
  out[5] = SVertexParticle{lbx, y, lbz, colour, u0, 0};
#endif
}

void CBaseEmiterParticle::RenderParticle(int, SParticle&) {}

void CBaseEmiterParticle::SetWorldMatrix(const Mat4&) {}

void CBaseEmiterParticle::SetPosition(const Vec3& position, int moveParticles) {
  if (moveParticles) {
    const Vec3 by = position - m_position;
    for (SParticle& p : m_particles) p.position += by;
  }
  m_position = position;
}

void CBaseEmiterParticle::SetQualYParticleEmiter() {
  for (SParticle& p : m_particles) p.position.y = m_position.y;
}

// Rebuilds the orientation, so later impulses follow the new direction; particles already released
// keep their velocity.
void CBaseEmiterParticle::SetDirection(const Vec3& direction) {
  m_direction = direction;
  m_right = m_up.Cross(m_direction);
  m_direction.Normalize();
  m_right.Normalize();
  m_orientation = ParticleBasis(Vec3(0, 0, 0), m_direction, m_up);
}

// Ignored once finished. EMITER_FINISH does not end the emitter at once: Update does so when no
// particles are left, and clear brings that forward.
void CBaseEmiterParticle::SetState(int mode, int clear) {
  if (m_finished) return;
  m_mode = mode;
  if (clear) ClearParticles();
}

int CBaseEmiterParticle::GetState() const { return m_mode; }

void CBaseEmiterParticle::SetRenderSettingsExclusive() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return;
  render->BindRenderSettings(m_renderSettings, 0, 0, 1, false);
  render->BindTexture(0, m_texture);
}

void CBaseEmiterParticle::RenderExclusive() {
  if (m_finished) return;
  for (size_t i = 0; i < m_particles.size(); ++i) RenderParticle(static_cast<int>(i), m_particles[i]);
}

int CBaseEmiterParticle::GetCountRenderPart() const { return m_drawCount; }

// Takes effect when the alpha track next gives a value; alpha already stored in particles is not
// changed here.
void CBaseEmiterParticle::SetAlpha(float alpha) { m_alpha = alpha; }

void CBaseEmiterParticle::Release() {
  // Has to come before m_state is cleared, as the particles' instances are given back through it.
  ClearParticles();
  if (m_state && m_instance >= 0) m_state->SubRef(m_instance);
  m_state = nullptr;
  m_instance = -1;
  m_renderSettings = -1;
  m_position = Vec3(0, 0, 0);
  m_right = Vec3(1, 0, 0);
  m_direction = Vec3(0, 0, 1);
  m_up = Vec3(0, 1, 0);
  m_force = Vec3(0, 0, 0);
  m_drag = 0;
  m_rect = zelmath::Rect2<float>();
  m_maxCount = 0;
  m_firstVertex = 0;
  m_triangles = 0;
  m_mode = EMITER_STOP;
  m_finished = 0;
  m_startPositions.clear();
  m_addPositions.clear();
  m_region = CGeometryRegion3D();
  m_texture.Release(0);
  m_frameCount = 0;
  m_frameWidth = 0;
  m_orientation.SetIdentity();
  m_modelFile.clear();
  m_modelName.clear();
  m_drawCount = 1;
  m_fZ = 0;
  m_alpha = 1;
}

}  // namespace zelgame
