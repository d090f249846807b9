/*
 * Simulates drifting clouds, each a group of textured quads, and draws them from one shared vertex
 * buffer. Load reads the settings, takes the spawn rectangle from an emitter mesh, sizes the
 * buffer for the largest possible number of particles and creates the starting clouds. Update
 * moves the clouds, drops those that have left the rectangle and starts new ones at intervals,
 * while Render draws each cloud with its own matrix. Clouds lie packed in the buffer in list order
 * and store no offset, so Update and Render each find a cloud's place by adding up the particles
 * before it.
 */
#include "effects/Oblaka.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/DebugLog.h"
#include "core/Random.h"
#include "core/xml/XmlElement.h"
#include "effects/EffectModel.h"
#include "mesh/Mesh.h"
#include "render/BaseRenderSystem.h"
#include "widgets/InitInfoReaders.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\Oblaka";
static const SEffectModelTexts kModelTexts = {kSource, L"No find attribute NameModel", L"Load oblaka emiter model."};

namespace {

const float kPi = 3.1415927f;
// Bytes per vertex as Put lays them out: 12 for the position, 4 for the colour and 8 for u and v.
const unsigned kStride = 24;
const int kVerticesPerParticle = 6;
const DWORD kFvf = 0x142;
const uint32_t kTextureFlags = 0xFF0000;
const uint32_t kEmitterFlags = 0x10001;

float Random01() { return static_cast<float>(zel::Rand()) / 32767.0f; }

// With the flag at 0 the result is exactly `low`, and no random number is drawn.
float Range(float low, float high, int random) { return random ? low + (high - low) * Random01() : low; }

// A rectangle of width w and height h centred on the origin (z up).
zelmath::Rect2<float> Centred(float w, float h) { return zelmath::Rect2<float>(-w / 2, h / 2, w / 2, -h / 2); }

bool Read(const zelgame::TiXmlElement* element, const wchar_t* name, float& value) {
  return element && element->QueryFloatAttributeUpper(name, &value) == zelxml::TIXML_SUCCESS;
}

// Writes one vertex. With positionsOnly the colour and texture coordinates already in the buffer
// stay, so that slot must have had a full write for the same particle before.
void Put(uint8_t* at, const zelmath::Vec3<float>& p, uint32_t colour, float u, float v, bool positionsOnly) {
  std::memcpy(at, &p.x, 4);
  std::memcpy(at + 4, &p.y, 4);
  std::memcpy(at + 8, &p.z, 4);
  if (positionsOnly) return;
  std::memcpy(at + 12, &colour, 4);
  std::memcpy(at + 16, &u, 4);
  std::memcpy(at + 20, &v, 4);
}

}  // namespace

COblaka::COblaka() : zelgame::CBaseGeometryObject(0) {}

COblaka::~COblaka() { COblaka::Release(0); }

int COblaka::Load(uint32_t flags) {
  if (flags & kTextureFlags) m_texture.Load(flags);
  return 1;
}

int COblaka::UnLoad(uint32_t flags) {
  if (flags & kTextureFlags) m_texture.UnLoad(flags);
  return 1;
}

// Picks the wait before the next cloud. Load calls it once the limits are in order, and Update
// calls it again after each wait that runs out.
float COblaka::DrawInterval() const {
  return m_deltaRandom != 0.0f ? m_minDeltaTime + (m_maxDeltaTime - m_minDeltaTime) * Random01() : m_minDeltaTime;
}

HRESULT COblaka::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  // Puts the settings back to their defaults and empties the cloud list, so a second Load does not
  // build on values from the first.
  Release(0);
  HRESULT result = 0;
  SEffectModelNames names;
  {
    // The mesh is needed only for its place and box, so it lives in this block and is released
    // before the other settings are read. The rectangle is kept relative to m_emitterPos, which is
    // why later code adds the two together.
    zelcore::CMesh emitter;
    if (!LoadEffectModel(element, path, kEmitterFlags, kModelTexts, emitter, result, names)) return result;
    const Mat4& transform = emitter.GetTransform();
    m_emitterPos = Vec3(transform.m[3][0], transform.m[3][1], transform.m[3][2]);
    const zelmath::AABBox3<float> box = emitter.GetBox();
    m_emitterRect = zelmath::Rect2<float>(box.min.x, box.max.z, box.max.x, box.min.z);
    emitter.Release(0);
  }
  element->QueryIntAttributeUpper(L"MaxCountOblaka", &m_maxCountOblaka);
  element->QueryIntAttributeUpper(L"BeginCountOblaka", &m_beginCountOblaka);
  if (m_maxCountOblaka < 0) m_maxCountOblaka = 0;
  // The starting clouds must not outnumber the maximum, since the buffer is sized from the
  // maximum.
  m_beginCountOblaka = std::min(m_beginCountOblaka, m_maxCountOblaka);
  Read(element, L"MinDeltaTime", m_minDeltaTime);
  Read(element, L"MaxDeltaTime", m_maxDeltaTime);
  if (const wchar_t* settings = element->AttributeUpper(L"Render")) m_renderSettingsID = names.render->GetRenderSettingsID(settings);
  if (const wchar_t* texture = element->AttributeUpper(L"Texture")) {
    names.render->LoadTexture(texture, m_texture, flags, zelcore::ED3D_USAGE(0));
  }
  int frames = 0;
  if (element->QueryIntAttributeUpper(L"CountCadr", &frames) == zelxml::TIXML_SUCCESS) m_countCadr = float(frames);
  if (const zelgame::TiXmlElement* wind = element->FirstChildElementUpper("Veter")) {
    Read(wind, L"MinSila", m_minSila);
    Read(wind, L"MaxSila", m_maxSila);
    zelgame::LoadVec3FromElement(m_windDir, wind->FirstChildElementUpper("Dir"));
  }
  if (const zelgame::TiXmlElement* cloud = element->FirstChildElementUpper("Oblako")) {
    float w = 0.0f, h = 0.0f;
    Read(cloud, L"W", w);
    Read(cloud, L"H", h);
    m_oblakoRect = Centred(w, h);
    cloud->QueryIntAttributeUpper(L"MaxCountPart", &m_maxCountPart);
    if (m_maxCountPart < 0) m_maxCountPart = 0;
  }
  // Set ahead of the Particle element, so a scene without that element keeps pi. An angle of
  // exactly 0 makes CreateOblako leave the particles upright.
  m_begRotatePart = kPi;
  if (const zelgame::TiXmlElement* particle = element->FirstChildElementUpper("Particle")) {
    float w = 0.0f, h = 0.0f;
    Read(particle, L"W", w);
    Read(particle, L"H", h);
    m_particleRect = Centred(w, h);
    Read(particle, L"MinAlpha", m_minAlpha);
    Read(particle, L"MaxAlpha", m_maxAlpha);
    Read(particle, L"MinSpeedAngle", m_minSpeedAngle);
    Read(particle, L"MaxSpeedAngle", m_maxSpeedAngle);
    Read(particle, L"BegRotatePart", m_begRotatePart);
    if (const zelgame::TiXmlElement* scale = particle->FirstChildElementUpper("Scale")) {
      Read(scale, L"MinX", m_minX);
      Read(scale, L"MaxX", m_maxX);
      Read(scale, L"MinY", m_minY);
      Read(scale, L"MaxY", m_maxY);
    }
  }
  // The minimums are limited first and the maximums then raised to meet them, so no range is
  // reversed. MinAlpha 0.8 with MaxAlpha 0.5 ends as 0.8 for both, and its random flag below
  // becomes 0.
  m_minDeltaTime = std::max(m_minDeltaTime, 0.0f);
  m_minSila = std::max(m_minSila, 0.0f);
  m_minX = std::max(m_minX, 0.0f);
  m_minY = std::max(m_minY, 0.0f);
  m_minAlpha = std::min(std::max(m_minAlpha, 0.0f), 1.0f);
  m_maxAlpha = std::min(m_maxAlpha, 1.0f);
  m_maxDeltaTime = std::max(m_maxDeltaTime, m_minDeltaTime);
  m_maxSila = std::max(m_maxSila, m_minSila);
  m_maxX = std::max(m_maxX, m_minX);
  m_maxY = std::max(m_maxY, m_minY);
  m_maxAlpha = std::max(m_maxAlpha, m_minAlpha);
  m_deltaRandom = m_maxDeltaTime > m_minDeltaTime ? 1.0f : 0.0f;
  m_silaRandom = m_maxSila > m_minSila ? 1 : 0;
  m_scaleXRandom = m_maxX > m_minX ? 1 : 0;
  m_scaleYRandom = m_maxY > m_minY ? 1 : 0;
  m_alphaRandom = m_maxAlpha > m_minAlpha ? 1 : 0;
  // The spin limits are not put in order, because a spin may be negative and Range works in either
  // direction; the flag therefore tests for a difference.
  m_speedAngleRandom = m_maxSpeedAngle != m_minSpeedAngle ? 1 : 0;

  m_declarationID = names.render->GetDeclarationID(L"XYZDiffuseTex1");
  if (m_countCadr != 0.0f) m_frameStep = 1.0f / m_countCadr;
  m_interval = DrawInterval();
  m_clouds.reserve(size_t(m_maxCountOblaka));
  // Worked out in 64 bits because the product of two scene values could overflow an int. 20 clouds
  // of 50 particles need 20 * 50 * 6 * 24 = 144000 bytes. A zero size or one above the limit is
  // handled like a failed creation: it is logged and no starting clouds are made.
  const uint64_t bytes = uint64_t(m_maxCountPart) * uint64_t(m_maxCountOblaka) * kVerticesPerParticle * kStride;
  if (bytes == 0 || bytes > 0x3FFFFFFFull ||
      FAILED(names.render->CreateVertexBuffer(unsigned(bytes), kStride, zelcore::D3D_USAGE_SYSTEM_COPY, kFvf, nullptr,
                                        m_vertices))) {
    ZEL_LOG_ERROR("", kSource, L"Create vertex buffer for particle oblaka.");
    return 0;
  }
  CreateBeginOblaka();
  // CreateBeginOblaka leaves the buffer locked if it wrote anything, so the lock is closed here,
  // before drawing.
  if (m_lockedVertices) {
    m_vertices.Unlock();
    m_lockedVertices = nullptr;
  }
  return 0;
}

// Opens the lock on first need and reuses it for the rest of the pass, so a frame in which no
// vertices change never locks the buffer. A non-null m_lockedVertices marks the lock as open;
// whoever runs the pass must unlock and set it back to null.
bool COblaka::LockVertices() {
  if (m_lockedVertices) return true;
  void* bytes = nullptr;
  if (!m_vertices.Lock(&bytes, 0) || !bytes) {
    ZEL_LOG_ERROR("", kSource, L"Lock vertex buffer for particle oblaka.");
    return false;
  }
  m_lockedVertices = static_cast<uint8_t*>(bytes);
  return true;
}

// Writes one particle as two triangles, v0 v1 v2 and v1 v4 v2, starting at the given vertex.
// Positions are relative to the cloud, since the cloud's matrix places them at draw time. Without
// an open lock it does nothing.
void COblaka::WriteParticle(const SOblakoParticle& p, int vertex, bool positionsOnly) {
  if (!m_lockedVertices || vertex < 0) return;
  uint8_t* at = m_lockedVertices + size_t(vertex) * kStride;
  const float alpha = std::max(m_alpha * p.alpha, 0.0f);
  // The opacity goes in the top byte over white: 0.5 * 255 is cut to 127, giving 0x7FFFFFFF. The
  // limit of 1 keeps the value within that byte.
  const uint32_t colour = (uint32_t(std::min(alpha, 1.0f) * 255.0f) << 24) | 0xFFFFFFu;
  auto corner = [&](float sx, float sz) { return p.pos + p.side * (sx * p.scaleX) + p.dir * (sz * p.scaleY); };
  const Vec3 v0 = corner(m_particleRect.left, m_particleRect.top);
  const Vec3 v1 = corner(m_particleRect.right, m_particleRect.top);
  const Vec3 v2 = corner(m_particleRect.left, m_particleRect.bottom);
  const Vec3 v4 = corner(m_particleRect.right, m_particleRect.bottom);
  const float u0 = p.frameU, u1 = p.frameU + m_frameStep;
  Put(at + 0 * kStride, v0, colour, u0, 0.0f, positionsOnly);
  Put(at + 1 * kStride, v1, colour, u1, 0.0f, positionsOnly);
  Put(at + 2 * kStride, v2, colour, u0, 1.0f, positionsOnly);
  Put(at + 3 * kStride, v1, colour, u1, 0.0f, positionsOnly);
  Put(at + 4 * kStride, v4, colour, u1, 1.0f, positionsOnly);
  Put(at + 5 * kStride, v2, colour, u0, 1.0f, positionsOnly);
}

HRESULT COblaka::CreateOblako(SOblako& c, int firstVertex) {
  // Gives between half of the maximum and the maximum: a limit of 10 yields 5 to 10 particles. It
  // never exceeds the limit, so a cloud always fits its share of the buffer.
  const int count = m_maxCountPart / 2 + int(float(m_maxCountPart) * 0.5f * Random01());
  if (count <= 0) return 0;
  c.particles.assign(size_t(count), SOblakoParticle());
  c.extent = zelmath::AABBox3<float>();
  // The box starts inside out so that the first particle sets its x and z sides. The y sides stay
  // as they are, because UpdateOblako tests only x and z.
  c.extent.min = Vec3(1000.0f, 1000.0f, 1000.0f);
  c.extent.max = Vec3(-1000.0f, -1000.0f, -1000.0f);
  c.rotating = 0;
  if (!LockVertices()) return E_FAIL;
  for (int i = 0; i < count; ++i) {
    SOblakoParticle& p = c.particles[size_t(i)];
    const float rz = Random01(), rx = Random01();
    p.pos = Vec3(m_oblakoRect.width * (0.5f - rx), 0.0f, m_oblakoRect.height * (0.5f - rz));
    if (m_begRotatePart == 0.0f) {
      p.dir = Vec3(0.0f, 0.0f, 1.0f);
    } else {
      const float a = (1.0f - 2.0f * Random01()) * m_begRotatePart;
      p.dir = Vec3(std::sin(a), 0.0f, std::cos(m_begRotatePart * a));
      const float squared = p.dir.x * p.dir.x + p.dir.z * p.dir.z;
      // WriteParticle multiplies dir and side by the corner distances, so any length other than 1
      // would resize the quad as well as turn it.
      if (squared > 0.0f && squared != 1.0f) p.dir = p.dir * (1.0f / std::sqrt(squared));
    }
    // A quarter turn of dir in the x-z plane, with the same length. An upright dir of (0, 0, 1)
    // gives a side of (-1, 0, 0).
    p.side = Vec3(-p.dir.z, 0.0f, p.dir.x);
    const float halfW = m_particleRect.width / 2, halfH = m_particleRect.height / 2;
    c.extent.min.x = std::min(c.extent.min.x, p.pos.x - halfW);
    c.extent.max.x = std::max(c.extent.max.x, p.pos.x + halfW);
    c.extent.min.z = std::min(c.extent.min.z, p.pos.z - halfH);
    c.extent.max.z = std::max(c.extent.max.z, p.pos.z + halfH);
    p.scaleX = Range(m_minX, m_maxX, m_scaleXRandom);
    p.scaleY = Range(m_minY, m_maxY, m_scaleYRandom);
    p.alpha = Range(m_minAlpha, m_maxAlpha, m_alphaRandom);
    // Picks a whole frame from a strip laid out along u. With 4 frames the step is 0.25, and a
    // random 0.6 gives trunc(2.4) = 2, so u starts at 0.5.
    p.frameU = std::trunc(m_countCadr * Random01()) * m_frameStep;
    if (p.frameU > 1.0f) p.frameU -= m_frameStep;
    p.spinSpeed = Range(m_minSpeedAngle, m_maxSpeedAngle, m_speedAngleRandom);
    // One spinning particle is enough to make UpdateOblako visit this cloud's vertices every
    // frame.
    if (p.spinSpeed != 0.0f) c.rotating = 1;
    WriteParticle(p, firstVertex + kVerticesPerParticle * i, false);
  }
  return 1;
}

void COblaka::Launch(SOblako& c, bool atEmitterX) {
  if (m_silaRandom) c.velocity = m_windDir * (m_minSila + (m_maxSila - m_minSila) * Random01());
  // Clouds made during play start at the emitter's own x, while the starting clouds are spread
  // over the whole width so that the sky is already filled. The height is random in both cases.
  if (atEmitterX) {
    c.position = Vec3(m_emitterPos.x, m_emitterPos.y,
                      m_emitterRect.top + m_emitterPos.z + m_emitterRect.height * Random01());
  } else {
    const float x = m_emitterRect.left + m_emitterPos.x + m_emitterRect.width * Random01();
    const float z = m_emitterRect.top + m_emitterPos.z + m_emitterRect.height * Random01();
    c.position = Vec3(x, m_emitterPos.y, z);
  }
  c.spawnMatrix = Mat4();
  c.spawnMatrix.m[3][0] = c.position.x;
  c.spawnMatrix.m[3][1] = c.position.y;
  c.spawnMatrix.m[3][2] = c.position.z;
  c.drawMatrix = c.spawnMatrix * GetTempMatrix3D();
}

void COblaka::CreateBeginOblaka() {
  const int n = std::min(m_maxCountOblaka, m_beginCountOblaka);
  int firstVertex = 0;
  for (int i = 0; i < n; ++i) {
    SOblako cloud;
    // An empty cloud is not stored and takes no vertices, so firstVertex moves on only for clouds
    // that join the list.
    if (CreateOblako(cloud, firstVertex) == 0) continue;
    Launch(cloud, false);
    firstVertex += kVerticesPerParticle * int(cloud.particles.size());
    m_clouds.push_back(std::move(cloud));
  }
}

HRESULT COblaka::UpdateOblako(SOblako& c, float dt, int firstVertex, int rewriteAll) {
  c.position = c.position + c.velocity * dt;
  const float left = m_emitterRect.left + m_emitterPos.x, right = m_emitterRect.right + m_emitterPos.x;
  const float top = m_emitterRect.top + m_emitterPos.z, bottom = m_emitterRect.bottom + m_emitterPos.z;
  // Only the edge the cloud is moving towards is tested, and the whole cloud must be past it.
  // Moving right with the edge at 100 and an extent starting at -20, it goes once its x is above
  // 120. The 0 returned tells Update to erase it.
  if ((c.velocity.x > 0.0f && right < c.extent.min.x + c.position.x) ||
      (c.velocity.x < 0.0f && c.extent.max.x + c.position.x < left) ||
      (c.velocity.z > 0.0f && top < c.extent.min.z + c.position.z) ||
      (c.velocity.z < 0.0f && c.extent.max.z + c.position.z < bottom)) {
    return 0;
  }
  c.drawMatrix.m[3][0] = c.position.x;
  c.drawMatrix.m[3][2] = c.position.z;
  // Drift lives in the matrix alone, so a cloud without spin whose place in the buffer has not
  // changed needs no vertex writes.
  if (!rewriteAll && !c.rotating) return 1;
  if (!LockVertices()) return E_FAIL;
  for (size_t i = 0; i < c.particles.size(); ++i) {
    SOblakoParticle& p = c.particles[i];
    if (p.spinSpeed != 0.0f) {
      const float a = p.spinSpeed * dt, cs = std::cos(a), sn = std::sin(a);
      // Turning dir and side by the same angle keeps them at right angles, so the quad spins
      // without skewing.
      auto turn = [&](const Vec3& v) { return Vec3(v.x * cs - v.z * sn, v.y, v.x * sn + v.z * cs); };
      p.dir = turn(p.dir);
      p.side = turn(p.side);
    }
    const int vertex = firstVertex + kVerticesPerParticle * int(i);
    // After a shift the slot still holds another particle's colour and frame, so the whole vertex
    // is written. Spin alone changes only the corner positions.
    if (rewriteAll) {
      WriteParticle(p, vertex, false);
    } else if (p.spinSpeed != 0.0f) {
      WriteParticle(p, vertex, true);
    }
  }
  return 1;
}

HRESULT COblaka::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  if (!IsUpdateForPriority()) return 0;
  m_lockedVertices = nullptr;
  int firstVertex = 0;
  int rewriteAll = 0;
  for (size_t i = 0; i < m_clouds.size();) {
    if (UpdateOblako(m_clouds[i], frameTime, firstVertex, rewriteAll) == 0) {
      m_clouds.erase(m_clouds.begin() + std::ptrdiff_t(i));
      // Every cloud behind the erased one slides forward in the buffer and must be rewritten;
      // those in front keep their place. With 5, 8 and 6 particles the third cloud starts at
      // vertex 78, and once the second is gone it starts at 30. The index stays put because the
      // next cloud now sits at it.
      rewriteAll = 1;
      continue;
    }
    firstVertex += kVerticesPerParticle * int(m_clouds[i].particles.size());
    ++i;
  }
  m_elapsed += frameTime;
  // An interval of 0 turns spawning off. At most one cloud starts per call, and time goes on
  // adding up while the list is full.
  if (m_interval != 0.0f && m_interval <= m_elapsed && int(m_clouds.size()) < m_maxCountOblaka) {
    SOblako cloud;
    // firstVertex now stands just past the last remaining cloud, so the new one is added at the
    // end and the packing holds.
    if (CreateOblako(cloud, firstVertex) != 0) {
      Launch(cloud, true);
      m_clouds.push_back(std::move(cloud));
    }
    // Subtracting keeps the time left over: 2.1 elapsed against an interval of 2 leaves 0.1
    // towards the next cloud.
    m_elapsed -= m_interval;
    m_interval = DrawInterval();
  }
  // Closes the lock opened by any cloud in this pass, so that Render draws from an unlocked
  // buffer.
  if (m_lockedVertices) {
    m_vertices.Unlock();
    m_lockedVertices = nullptr;
  }
  return 0;
}

HRESULT COblaka::Render() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!IsUpdateForPriority() || !render || m_clouds.empty()) return 0;
  render->BindDeclaration(m_declarationID);
  render->BindRenderSettings(m_renderSettingsID, 0, 0, 1, false);
  render->BindTexture(0, m_texture);
  render->SetVertexBuffer(0, m_vertices, 0);
  DWORD first = 0;
  // Must go through the clouds in the same order as Update, since `first` is rebuilt from their
  // particle counts. It counts vertices while the draw count is in triangles: 5 particles are 10
  // triangles and move it on by 30.
  for (const SOblako& cloud : m_clouds) {
    render->SetTransform(256, &cloud.drawMatrix);
    const DWORD count = DWORD(cloud.particles.size());
    render->DrawPrimitive(zelcore::D3D_PT_TRIANGLELIST, first, 2 * count);
    first += DWORD(kVerticesPerParticle) * count;
  }
  return 0;
}

HRESULT COblaka::Release(int mode) {
  // An open lock is closed while the buffer still exists, ahead of its release below.
  if (m_lockedVertices) m_vertices.Unlock();
  m_lockedVertices = nullptr;
  m_declarationID = -1;
  m_renderSettingsID = -1;
  m_vertices.Release(mode);
  m_texture.Release(mode);
  m_clouds.clear();
  m_emitterPos = m_windDir = Vec3();
  m_minSila = m_maxSila = 0.0f;
  m_silaRandom = 0;
  m_countCadr = m_frameStep = 0.0f;
  m_maxCountOblaka = m_maxCountPart = 0;
  m_oblakoRect = m_particleRect = m_emitterRect = zelmath::Rect2<float>();
  m_minX = m_maxX = m_minY = m_maxY = 1.0f;
  m_scaleXRandom = m_scaleYRandom = 0;
  m_minAlpha = m_maxAlpha = 0.0f;
  m_alphaRandom = 0;
  m_minSpeedAngle = m_maxSpeedAngle = 0.0f;
  m_speedAngleRandom = 0;
  m_maxDeltaTime = m_minDeltaTime = m_deltaRandom = 0.0f;
  m_elapsed = m_interval = 0.0f;
  m_begRotatePart = 0.0f;
  m_beginCountOblaka = 0;
  m_alpha = 1.0f;
  return zelgame::CBaseGeometryObject::Release(mode);
}

void COblaka::SetAlpha(float alpha) {
  m_alpha = std::min(std::max(alpha, 0.0f), 1.0f);
  Update(0.0f, nullptr);
}

void COblaka::UpdateTempMatrix() {
  // The base class updates the object's matrix first. Each draw matrix is then rebuilt from
  // spawnMatrix rather than from its old value, so repeated calls do not pile up transforms.
  zelgame::CBaseGeometryObject::UpdateTempMatrix();
  for (SOblako& cloud : m_clouds) cloud.drawMatrix = cloud.spawnMatrix * GetTempMatrix3D();
}
