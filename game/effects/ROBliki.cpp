/*
 * Keeps a pool of short-lived glints and turns it into one textured triangle list. The XML Load
 * sizes the pool from the point list, writes the fixed texture coordinates and takes the texture
 * and half size from the model, so it has to run before the rest is useful. Update ages and
 * removes glints, spawns new ones at random points and ends in FillVertices; Render then draws
 * what that left in the buffer. Live glints fill the first m_activeCount records of m_glints, and
 * the vertices follow the same order.
 */
#include "effects/ROBliki.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "core/DebugLog.h"
#include "core/Random.h"
#include "core/xml/XmlElement.h"
#include "render/BaseRenderSystem.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\ROBliki";

namespace {

const size_t kMaxName = 49;
// Bytes per vertex: position at 0, colour at 12, u at 16, v at 20. The offsets written in Load and
// FillVertices depend on this layout.
const unsigned kStride = 24;
const DWORD kFvf = 0x142;
const uint32_t kPointFlags = 0x2100FF;
// A glint's six corners: X and Z offsets in half sizes, and u, v.
const float kCorners[6][4] = {{1, 1, 0, 0}, {1, -1, 0, 1}, {-1, -1, 1, 1}, {-1, -1, 1, 1}, {-1, 1, 1, 0}, {1, 1, 0, 0}};

}  // namespace

CROBliki::CROBliki() : zelgame::CBaseGeometryObject(0) {}

CROBliki::~CROBliki() { CROBliki::Release(0); }

// Glints already alive stay as they are; the timer goes back to 0 so that time gathered earlier
// does not release a burst.
int CROBliki::Load(uint32_t flags) {
  m_spawnTimer = 0.0f;
  if (m_model) {
    m_model->Load(flags);
    m_model->GetMesh().GetTexture(0, 0, m_texture);
  }
  return 1;
}

int CROBliki::UnLoad(uint32_t flags) { return m_model ? m_model->UnLoad(flags) : 1; }

HRESULT CROBliki::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"CROBliki::Load. Null xml element.");
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  const std::wstring scenePath = path ? path : L"";
  if (const wchar_t* name = element->AttributeUpper(L"NameModel")) {
    std::wstring model = name;
    // Without the override attributes the point list name comes from the model name: "Glint" looks
    // for "Plint".
    std::wstring pointFile = scenePath, pointName = model;
    if (const wchar_t* file = element->AttributeUpper(L"FileModelP")) pointFile = file;
    else if (!pointFile.empty()) pointFile.back() = L'P';
    if (const wchar_t* spline = element->AttributeUpper(L"NameSpline")) pointName = spline;
    else if (!pointName.empty()) pointName[0] = L'P';
    // A bad name skips both loads but not the rest of the method, so the settings are still read
    // and 0 is still returned.
    if (model.empty() || model.size() > kMaxName || pointName.size() > kMaxName) {
      ZEL_LOG_WARNING("", kSource, L"CROBliki::Load. Model or point list name empty or too long: %ls", name);
    } else {
      const wchar_t* file = element->AttributeUpper(L"FileModel");
      m_model.reset(new (std::nothrow) zelgame::CStaticObject3D());
      if (m_model && !m_model->LoadModel(file ? file : scenePath.c_str(), model.c_str(), flags | 0x8)) m_model.reset();
      m_points.reset(new (std::nothrow) zelcore::CMeshPoint());
      if (m_points && (!render || FAILED(render->LoadMesh(pointFile.c_str(), *m_points, pointName.c_str(), kPointFlags)))) {
        m_points.reset();
      }
    }
  }
  if (m_model) m_model->SetRender2D(0);
  element->QueryFloatAttributeUpper(L"T", &m_t);
  m_spawnSteps.SetSource(scenePath.c_str(), L"T");
  float percent = 0.0f;
  // The attribute is a percentage and the member a fraction: 50 becomes 0.5. When it is absent the
  // member keeps its value.
  if (element->QueryFloatAttributeUpper(L"ProcentVisible", &percent) == zelxml::TIXML_SUCCESS) {
    m_procentVisible = percent / 100.0f;
  }
  element->QueryFloatAttributeUpper(L"Alpha", &m_alpha);
  element->QueryFloatAttributeUpper(L"MinScale", &m_minScale);
  element->QueryFloatAttributeUpper(L"MaxScale", &m_maxScale);
  m_activeCount = 0;
  if (m_points) {
    const int count = m_points->GetCountPoint();
    // The fraction is cut, not rounded: 3 points at 0.5 give 1 glint. Without a point list
    // m_maximum keeps its earlier value, and Update then finds no point to spawn at.
    m_maximum = int32_t(float(count) * m_procentVisible);
    for (int i = 0; i < count; ++i) {
      // The first point sets both bounds, so neither the initial zeros nor an earlier load can
      // widen the range used for scaling.
      const float y = m_points->GetPoint(unsigned(i), false).y;
      if (i == 0 || y > m_highestY) m_highestY = y;
      if (i == 0 || y < m_lowestY) m_lowestY = y;
    }
  }
  if (m_maximum < 0) m_maximum = 0;
  // Update divides by m_maximum and m_procentVisible to get the interval, so all three values must
  // be above zero before spawning is allowed.
  m_spawns = m_t > 0.0f && m_maximum > 0 && m_procentVisible > 0.0f;
  if (!m_spawns) {
    ZEL_LOG_WARNING("", kSource, L"CROBliki::Load. Lifetime %f or %d glints: nothing spawns.", double(m_t), m_maximum);
  }
  // Allocates every record up front; spawning later just raises m_activeCount and never grows the
  // vector.
  m_glints.assign(size_t(m_maximum), SBlikiGlint());
  if (!render) return 0;
  m_declaration = render->GetDeclarationID(L"XYZDiffuseTex1");
  m_renderSettings = render->GetRenderSettingsID(L"MT_PARTICLE");
  if (m_model) {
    const zelmath::AABBox3<float> box = m_model->GetAABBox(1);
    // Half the model's Z extent serves for X as well, which makes the glint square. Without a
    // model it stays at its earlier value, 0 at first.
    m_halfSize = (box.max.z - box.min.z) * 0.5f;
  }
  // Room for six vertices per possible glint: 20 glints take 20 * 6 * 24 = 2880 bytes.
  if (m_maximum > 0 && SUCCEEDED(render->CreateVertexBuffer(unsigned(m_maximum) * 6 * kStride, kStride,
                                                           zelcore::D3D_USAGE_SYSTEM_COPY, kFvf, nullptr, m_vertices))) {
    void* bytes = nullptr;
    if (m_vertices.Lock(&bytes, 0) && bytes) {
      for (int i = 0; i < m_maximum * 6; ++i) {
        uint8_t* at = static_cast<uint8_t*>(bytes) + size_t(i) * kStride;
        // Texture coordinates are written this once. FillVertices touches just the first 16 bytes
        // of a vertex, so both loops must walk kCorners in the same order.
        std::memcpy(at + 16, &kCorners[i % 6][2], 4);
        std::memcpy(at + 20, &kCorners[i % 6][3], 4);
      }
      m_vertices.Unlock();
    }
  }
  if (m_model) {
    m_model->Load(flags);
    m_model->GetMesh().GetTexture(0, 0, m_texture);
  }
  return 0;
}

void CROBliki::AddGlint(const Vec3& position) {
  // A full pool drops the new glint without a word; this also keeps the vertex writes inside the
  // buffer.
  if (m_activeCount >= m_maximum) return;
  SBlikiGlint& glint = m_glints[size_t(m_activeCount++)];
  glint.x = position.x;
  glint.y = position.y;
  glint.z = position.z;
  glint.age = 0.0f;
}

void CROBliki::RemoveGlint(int index) {
  if (index < 0 || index >= m_activeCount) return;
  // The last live glint fills the gap, which keeps the live ones contiguous but changes their
  // order, so an index is not a lasting handle to a glint.
  std::swap(m_glints[size_t(index)], m_glints[size_t(m_activeCount - 1)]);
  --m_activeCount;
}

HRESULT CROBliki::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  if (!IsUpdateForPriority()) return 0;
  // Runs backward because RemoveGlint moves the last live glint into the gap. With 5 alive,
  // removing 1 brings in glint 4, which was already aged this frame; a forward loop would skip it.
  for (int i = m_activeCount - 1; i >= 0; --i) {
    m_glints[size_t(i)].age += frameTime;
    if (m_glints[size_t(i)].age > m_t) RemoveGlint(i);
  }
  if (m_spawns) {
    // With m_t 0.3, m_maximum 20 and a fraction of 0.5 this is 0.3 / 10 = 0.03 seconds, so about
    // 10 glints are alive at once.
    m_spawnInterval = m_t / (float(m_maximum) * m_procentVisible);
    m_spawnTimer += frameTime;
    m_spawnSteps.BeginFrame();
    // One pass per interval owed: a timer of 0.1 at an interval of 0.03 spawns 3 and carries about
    // 0.01 over. When m_spawnSteps refuses a step the rest of the debt is dropped, so a long frame
    // is not made up for in later ones.
    while (m_spawnTimer > m_spawnInterval) {
      if (!m_spawnSteps.Take()) {
        m_spawnTimer = 0.0f;
        break;
      }
      m_spawnTimer -= m_spawnInterval;
      if (m_points && m_points->GetCountPoint() > 0) {
        const unsigned index = unsigned(zel::Rand() % m_points->GetCountPoint());
        AddGlint(m_points->GetPoint(index, true));
      }
    }
  }
  // Comes after ageing and spawning so that the buffer matches m_activeCount, which Render uses
  // for its triangle count.
  FillVertices();
  return 0;
}

void CROBliki::FillVertices() {
  if (m_activeCount <= 0) return;
  void* bytes = nullptr;
  if (!m_vertices.Lock(&bytes, 0) || !bytes) return;
  const Mat4 world = GetWorldMatrix3D();
  // A flat point list or nearly equal scales use m_minScale throughout; this also keeps the
  // division by the height range away from zero.
  const bool graded = m_maxScale - m_minScale > 0.01f && std::fabs(m_highestY - m_lowestY) > 0.01f;
  for (int i = 0; i < m_activeCount; ++i) {
    const SBlikiGlint& g = m_glints[size_t(i)];
    const float a = g.age / m_t;
    float s = m_minScale;
    if (graded) {
      // Glints grow with height: for scales 0.5 to 1.5 and heights 0 to 100, a glint at 25 has k =
      // 0.25 and s = 0.75.
      const float k = std::min(1.0f, std::max(0.0f, (g.y - m_lowestY) / (m_highestY - m_lowestY)));
      s = m_minScale * (1.0f - k) + m_maxScale * k;
    }
    const float h = m_halfSize * s;
    // The parabola (1 - a) * a * 4 is 0 at birth and death and 1 at half the lifetime. With
    // m_alpha 0.25 and a factor of 1 the peak is 0.25, an alpha byte of 63.
    const float o = std::max(0.0f, m_alpha * (1.0f - a) * a * 4.0f * m_alphaFactor);
    // White light times the glint's picture, faded by the alpha byte (the particle material
    // multiplies the texture by this colour: a colour of black would draw dark glints).
    const uint32_t colour = ((uint32_t(int64_t(o * 255.0f) % 256) & 0xFFu) << 24) | 0x00FFFFFFu;
    for (int k = 0; k < 6; ++k) {
      uint8_t* at = static_cast<uint8_t*>(bytes) + size_t(i * 6 + k) * kStride;
      // The world matrix gives just its X and Z translation; its rotation and scale have no effect
      // on the square, and Y is the glint's own.
      const float x = g.x + world.m[3][0] + kCorners[k][0] * h;
      const float z = g.z + world.m[3][2] + kCorners[k][1] * h;
      std::memcpy(at, &x, 4);
      std::memcpy(at + 4, &g.y, 4);
      std::memcpy(at + 8, &z, 4);
      std::memcpy(at + 12, &colour, 4);
    }
  }
  m_vertices.Unlock();
}

HRESULT CROBliki::Render() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!IsUpdateForPriority() || m_activeCount <= 0 || !render) return 0;
  // The corners already contain the world translation, so the transform is set to identity to
  // avoid moving them a second time.
  render->SetTransformIdentity(256);
  render->BindDeclaration(m_declaration);
  render->BindRenderSettings(m_renderSettings, 0, 0, 1, false);
  render->SetVertexBuffer(0, m_vertices, 0);
  render->BindTexture(0, m_texture);
  // Two triangles per live glint, from the front of the buffer: 5 glints draw 10 triangles, and
  // stale vertices behind them are left out.
  render->DrawPrimitive(zelcore::D3D_PT_TRIANGLELIST, 0, DWORD(2 * m_activeCount));
  return 0;
}

HRESULT CROBliki::Release(int mode) {
  (void)mode;
  m_model.reset();
  m_points.reset();
  m_glints.clear();
  m_activeCount = 0;
  m_vertices.Release(0);
  m_texture.Release(1);
  return 0;
}

void CROBliki::UpdateTempMatrix() {
  zelgame::CBaseGeometryObject::UpdateTempMatrix();
  // Keeps the undrawn model in step with this object's matrix.
  if (m_model) m_model->SetWorldMatrix3D(GetTempMatrix3D());
}
