/*
 * Keeps a fixed pool of particle records, moves the live ones and turns each into a textured quad
 * of six vertices. Live records fill slots 0 to m_countLive - 1 of the pointer array and spare
 * ones sit behind them, so adding takes the next slot and removing is a swap. AddParticle ignores
 * calls until Init has set m_ready. After that UpdateParticles integrates the particles and
 * rewrites their vertices, and Render draws what was last written. Render counts a new particle at
 * once, so its vertices must be filled by an update first.
 */
#include "effects/PointsSystem.h"

#include <cmath>
#include <cwchar>
#include <new>

#include "core/DebugLog.h"
#include "render/BaseRenderSystem.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\Points";

namespace {

const DWORD kParticleFvf = 0x142;  // position, diffuse colour, one texture coordinate pair
const unsigned kVertexBytes = 24;
const int kVerticesPerParticle = 6;

// Corner signs of the six vertices: +w on vertices 0, 1, 5; +h on vertices 0, 4, 5.
bool RightSide(int j) { return j == 0 || j == 1 || j == 5; }
bool TopSide(int j) { return j == 0 || j == 4 || j == 5; }

}  // namespace

bool SPointsSystemInfo::SetTexture(const wchar_t* name) {
  const size_t length = name ? std::wcslen(name) : 0;
  if (length >= sizeof(Texture) / sizeof(Texture[0])) {
    Texture[0] = 0;
    TextureTooLong = true;
    return false;
  }
  for (size_t i = 0; i < length; ++i) Texture[i] = name[i];
  Texture[length] = 0;
  TextureTooLong = false;
  return true;
}

// Meant for a loop in which taken starts at 0. With clock 0.25, period 0.1 and a high limit it
// returns true twice, leaving 0.15 and then 0.05, and then false. A clock exactly equal to the
// period does not emit yet.
bool PointsSystem::TakeEmission(float& clock, float period, int& taken, int limit) {
  if (!(period > 0.0f)) {
    clock = 0.0f;
    return false;
  }
  if (!(clock > period)) return false;
  if (taken >= limit) {
    clock = std::fmod(clock, period);
    return false;
  }
  clock -= period;
  ++taken;
  return true;
}

PointsSystem::PointsSystem() : zelgame::CBaseGeometryObject(0) {}

PointsSystem::~PointsSystem() { FreeResources(); }

void PointsSystem::FreeResources() {
  if (m_particles) {
    for (int i = 0; i < m_maxCount; ++i) delete m_particles[i];
    delete[] m_particles;
    m_particles = nullptr;
  }
  m_countLive = 0;
  m_maxCount = 0;
  m_vertexBuffer.Release(0);
  m_texture.Release(0);
}

int PointsSystem::Init(SPointsSystemInfo& info) {
  FreeResources();
  m_ready = false;
  m_lifeTime = info.LifeTime;
  m_gravity = info.Gravity;
  m_drag = info.Drag;
  m_countFrames = info.CountFrames;
  m_sizeFunc = info.SizeFunc;
  m_colorFunc = info.ColorFunc;
  m_frameFunc = info.FrameFunc;
  m_countLive = 0;

  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return ZEL_FAIL(0, "", kSource, L"Null render system");
  const int count = info.MaxCount > 0 ? info.MaxCount : 0;
  // The extra slot keeps the array non-empty for a count of 0; no loop here touches it.
  m_particles = new (std::nothrow) SPointParticle*[size_t(count) + 1];
  if (!m_particles) return ZEL_FAIL(0, "", kSource, L"Null memory for particles.");
  for (int i = 0; i < count; ++i) {
    m_particles[i] = new (std::nothrow) SPointParticle();
    if (m_particles[i]) {
      m_particles[i]->Dir = Vec3();
    } else {
      // m_maxCount is still 0 at this point, so FreeResources would delete no records; the ones
      // made so far must go here.
      for (int k = 0; k < i; ++k) delete m_particles[k];
      delete[] m_particles;
      m_particles = nullptr;
      return ZEL_FAIL(0, "", kSource, L"Null memory for particles.");
    }
  }
  m_maxCount = count;

  // A name too long for the record was never kept: there is no texture to look for.
  if (info.TextureTooLong || info.Texture[0] == 0 ||
      FAILED(render->LoadTexture(info.Texture, m_texture, 0x10000, zelcore::D3D_USAGE_DEFAULT))) {
    // This and the later failures keep the pool allocated but leave m_ready false, so no particle
    // is accepted; the next Init or the destructor frees it.
    return ZEL_FAIL(0, "", kSource, L"No find texture for PointsSystem");
  }
  m_declarationID = render->GetDeclarationID(L"XYZDiffuseTex1");
  if (m_declarationID == -1) return ZEL_FAIL(0, "", kSource, L"No find declaration XYZDiffuseTex1");
  m_renderSettingsID = render->GetRenderSettingsID(L"MT_PARTICLE");
  if (m_renderSettingsID == -1) return ZEL_FAIL(0, "", kSource, L"No find render seting MT_PARTICLE");
  const unsigned bytes = unsigned(m_maxCount) * kVertexBytes * kVerticesPerParticle;
  if (FAILED(render->CreateVertexBuffer(bytes, kVertexBytes, zelcore::D3D_USAGE_SYSTEM_COPY, kParticleFvf, nullptr,
                                        m_vertexBuffer))) {
    return ZEL_FAIL(0, "", kSource, L"reate vertex buffer for particle.");
  }
  void* bits = nullptr;
  m_ready = true;
  if (!m_vertexBuffer.Lock(&bits, 0) || !bits) {
    ZEL_LOG_ERROR("", kSource, L"Lock vertex buffer particle.");
    return 1;
  }
  SPointVertex* vertex = static_cast<SPointVertex*>(bits);
  // These texture coordinates have to last: FillVertexBuffer never writes v, and writes u only
  // when there is a frame function and a positive frame count. Position and colour are
  // placeholders until the first fill.
  for (int k = 0; k < m_maxCount * kVerticesPerParticle; ++k) {
    const int j = k % kVerticesPerParticle;
    vertex[k] = SPointVertex{0.0f, 0.0f, 0.0f, 0x88888888u, RightSide(j) ? 0.0f : 1.0f, TopSide(j) ? 0.0f : 1.0f};
  }
  if (!m_vertexBuffer.Unlock()) ZEL_LOG_ERROR("", kSource, L"Unlock vertex buffer particle.");
  return 1;
}

void PointsSystem::AddParticle(const Vec3& position, const Vec3& velocity, float age, float spin) {
  if (!m_ready || m_countLive >= m_maxCount) return;
  SPointParticle& p = *m_particles[m_countLive];
  p.Position = position;
  p.Dir = Vec3(0.0f, 0.0f, 1.0f);
  p.Velocity = velocity;
  p.Spin = spin;
  p.Age = age;
  p.Size = 5.0f;
  p.Width = -5.0f;
  p.Height = -5.0f;
  p.Color = 0x55FFFFFF;
  p.LifeTime = m_lifeTime;
  ++m_countLive;
}

SPointParticle* PointsSystem::GetLastParticle() {
  return m_countLive > 0 ? m_particles[m_countLive - 1] : nullptr;
}

// The removed record stays allocated behind the live range for AddParticle to reuse. The order of
// live particles changes, so an index is not a lasting handle.
void PointsSystem::RemoveParticle(int index) {
  if (index < 0 || index >= m_countLive) return;
  SPointParticle* removed = m_particles[index];
  m_particles[index] = m_particles[m_countLive - 1];
  m_particles[m_countLive - 1] = removed;
  --m_countLive;
}

void PointsSystem::UpdateParticles(float dt) {
  if (m_countLive == 0) return;
  // Runs from the end because RemoveParticle swaps the last live record into slot i. With five
  // live and slot 2 retired, the record from slot 4 arrives, already moved in this step; a forward
  // loop would skip it.
  for (int i = m_countLive - 1; i >= 0; --i) {
    SPointParticle& p = *m_particles[i];
    p.Velocity += m_gravity * dt;
    if (m_drag > 0.0f) {
      const float length = p.Velocity.Length();
      // The loss grows with the square of speed: drag 0.1, speed 10 and dt 0.02 give a factor of
      // 0.02, so 9.8 remains.
      p.Velocity -= p.Velocity * (m_drag * length * dt);
    }
    p.Position += p.Velocity * dt;
    if (std::fabs(p.Spin) > 0.00001f) {
      const float a = p.Spin * dt;
      const float c = std::cos(a), s = std::sin(a);
      const float x = p.Dir.x * c + p.Dir.z * s;
      const float z = -p.Dir.x * s + p.Dir.z * c;
      p.Dir.x = x;
      p.Dir.z = z;
    }
    // With a lifetime of 0 or less, particles neither age nor expire here.
    if (m_lifeTime > 0.0f) {
      p.Age += dt;
      if (p.Age > p.LifeTime) RemoveParticle(i);
    }
  }
  FillVertexBuffer();
}

void PointsSystem::FillVertexBuffer() {
  if (m_countLive == 0) return;
  void* bits = nullptr;
  if (!m_vertexBuffer.Lock(&bits, 0) || !bits) {
    // Nothing can be written without the buffer's memory.
    ZEL_LOG_ERROR("", kSource, L"Lock vertex buffer particle.");
    return;
  }
  SPointVertex* vertices = static_cast<SPointVertex*>(bits);
  const float alphaFactor = m_alpha > 0.0f ? m_alpha : 0.0f;
  for (int i = 0; i < m_countLive; ++i) {
    const SPointParticle& p = *m_particles[i];
    const float t = p.LifeTime != 0.0f ? p.Age / p.LifeTime : 0.0f;
    float w, h;
    if (m_sizeFunc) {
      w = h = m_sizeFunc(t);
    } else {
      w = h = p.Size;
      if (p.Width > 0.0f) w = p.Width;
      if (p.Height > 0.0f) h = p.Height;
    }
    const uint32_t color = m_colorFunc ? m_colorFunc(t) : p.Color;
    // The default alpha 0x55 is 85; a factor of 0.5 gives 42.5, stored as 42 in the top byte,
    // while the colour bits stay as they are.
    const uint32_t alpha = LowByteOf(float(color >> 24) * alphaFactor);
    const uint32_t packed = (alpha << 24) | (color & 0x00FFFFFFu);
    SPointVertex* v = vertices + i * kVerticesPerParticle;
    if (m_frameFunc && m_countFrames > 0) {
      const int f = m_frameFunc(t);
      const float n = float(m_countFrames);
      // Picks one column of a horizontal strip: frame 1 of 4 spans u from 0.25 to 0.5. The +w
      // corners take the lower value, matching the 0 that Init gave them.
      const float uRight = float(f + 1) / n;
      const float uLeft = uRight - 1.0f / n;
      for (int j = 0; j < kVerticesPerParticle; ++j) v[j].u = RightSide(j) ? uLeft : uRight;
    }
    // For the starting Dir (0, 0, 1) this is (-1, 0, 0), so the quad lies in the XZ plane. w and h
    // are half-sizes: Size 5 gives a quad 10 units on a side.
    const Vec3 right(-p.Dir.z, 0.0f, p.Dir.x);
    for (int j = 0; j < kVerticesPerParticle; ++j) {
      const float a = RightSide(j) ? w : -w;
      const float b = TopSide(j) ? h : -h;
      const Vec3 position = p.Position + p.Dir * b + right * a;
      v[j].x = position.x;
      v[j].y = position.y;
      v[j].z = position.z;
      v[j].color = packed;
    }
  }
  if (!m_vertexBuffer.Unlock()) ZEL_LOG_ERROR("", kSource, L"Unlock vertex buffer particle.");
}

int PointsSystem::Load(uint32_t flags) {
  (void)flags;
  return 1;
}

int PointsSystem::UnLoad(uint32_t flags) {
  (void)flags;
  return 1;
}

HRESULT PointsSystem::Render() {
  if (m_countLive == 0) return 0;
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return 0;
  render->BindTexture(0, m_texture);
  render->SetTransform(256, &m_world);
  render->BindDeclaration(m_declarationID);
  render->BindRenderSettings(m_renderSettingsID, 0, 0, 1, false);
  render->SetVertexBuffer(0, m_vertexBuffer, 0);
  if (FAILED(render->DrawPrimitive(zelcore::D3D_PT_TRIANGLELIST, 0, DWORD(m_countLive) * 2))) {
    ZEL_LOG_ERROR("", kSource, L"Render particle.");
  }
  return 0;
}

HRESULT PointsSystem::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  UpdateParticles(frameTime);
  return 0;
}

void PointsSystem::SetAlpha(float alpha) { m_alpha = alpha; }

void PointsSystem::SetWorldMatrix3D(const Mat4& world) { m_world = world; }
