/*
 * Makes a model ripple by rewriting the x of its vertices, and keeps a second, unchanged copy for
 * when the object is not updated. Load saves the rest x of each vertex; Update advances the phase
 * and from time to time calls RewriteVertices, which works out each new x from the saved one. Both
 * copies get the same world matrix and alpha, so Shown can switch between them at any draw.
 */
#include "effects/ROOtragenie.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "core/DebugLog.h"
#include "core/xml/XmlElement.h"
#include "mesh/SubMesh.h"
#include "render/VertexBuffer.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\ROOtragenie";

namespace {

const float kPi = 3.1415927f;
const size_t kMaxName = 49;
// Bytes per vertex. The code below relies on x being the float at byte 0 and z the float at byte
// 8; another vertex layout would need all three changed.
const unsigned kStride = 24;
// The vertices are rewritten at most this often.
const float kRewriteStep = 0.033f;
// The still copy of the scene's own model file is loaded as a separate record.
const uint32_t kStillOwnFile = 0x209;
const uint32_t kCopyFlags = 0x9;

}  // namespace

CROOtragenie::CROOtragenie() : zelgame::CBaseGeometryObject(0) { SetPriority(zelgame::OBJECT_PRIORITY_VERY_LOW); }

CROOtragenie::~CROOtragenie() { CROOtragenie::Release(0); }

zelmath::AABBox3<float> CROOtragenie::GetAABBoxPr() {
  zelmath::AABBox3<float> box = zelgame::CBaseGeometryObject::GetAABBoxPr();
  if (m_wave) zelmath::JoinAABBox(box, m_wave->GetAABBox(2));
  if (m_still) zelmath::JoinAABBox(box, m_still->GetAABBox(2));
  return box;
}

int CROOtragenie::Load(uint32_t flags) {
  if (m_wave) m_wave->Load(flags);
  if (m_still) m_still->Load(flags);
  return 1;
}

int CROOtragenie::UnLoad(uint32_t flags) {
  if (m_wave) m_wave->UnLoad(flags);
  if (m_still) m_still->UnLoad(flags);
  return 1;
}

// Called for each copy in turn, so the last matrix taken is the one kept; both copies come from
// the same model name and file.
void CROOtragenie::TakePlacement(zelgame::CStaticObject3D& model) {
  SetLocationMatrix3D(model.GetLocationMatrix3D());
  model.SetLocationMatrix3D(Mat4());
  SavePos();
}

HRESULT CROOtragenie::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"CROOtragenie::Load. Null xml element.");
  // A second load starts again: no models, no rest positions.
  Release(0);
  m_restX.clear();
  m_vertexCount = 0;
  if (const wchar_t* name = element->AttributeUpper(L"NameModel")) {
    // A name of 49 characters passes and one of 50 does not. After a refusal the object has no
    // models, yet Load goes on and returns 0.
    if (std::wstring(name).size() > kMaxName) {
      ZEL_LOG_WARNING("", kSource, L"CROOtragenie::Load. Model name too long: %ls", name);
    } else {
      const wchar_t* named = element->AttributeUpper(L"FileModel");
      const wchar_t* file = named ? named : (path ? path : L"");
      m_wave.reset(new (std::nothrow) zelgame::CStaticObject3D());
      if (m_wave && !m_wave->LoadModel(file, name, flags | kCopyFlags)) m_wave.reset();
      if (m_wave) {
        // Tried only once the waving copy is there, so a still copy never exists without it.
        m_still.reset(new (std::nothrow) zelgame::CStaticObject3D());
        if (m_still && !m_still->LoadModel(file, name, flags | (named ? kCopyFlags : kStillOwnFile))) m_still.reset();
      }
    }
  }
  if (m_wave) {
    m_wave->SetRender2D(0);
    zelcore::CSubMesh sub;
    if (SUCCEEDED(m_wave->GetMesh().GetSubMesh(0, sub)) && !sub.VertexBuffers.empty()) {
      // Set before the lock is tried: if the lock fails, the count stands but m_restX stays empty,
      // and RewriteVertices then changes nothing.
      m_vertexCount = sub.CountVertexSub;
      void* bytes = nullptr;
      zelcore::CVertexBuffer& buffer = sub.VertexBuffers[0];
      if (buffer.Lock(&bytes, 0) && bytes) {
        m_restX.reserve(size_t(m_vertexCount));
        for (int32_t i = 0; i < m_vertexCount; ++i) {
          float x = 0.0f;
          // The rest x has to be saved now, because the wave overwrites it in the buffer.
          std::memcpy(&x, static_cast<const uint8_t*>(bytes) + size_t(i) * kStride, sizeof x);
          m_restX.push_back(x);
        }
        buffer.Unlock();
      }
    }
    TakePlacement(*m_wave);
  }
  if (m_still) {
    TakePlacement(*m_still);
    m_still->SetRender2D(1);
    SavePos();
  }
  // Without an Alpha attribute a loaded object gets 0.85, not the 1 of the field's initial value.
  m_alpha = 0.85f;
  element->QueryFloatAttributeUpper(L"Amplituda", &m_amplituda);
  float percent = 0.0f;
  if (element->QueryFloatAttributeUpper(L"StopProcent", &percent) == zelxml::TIXML_SUCCESS) {
    // Percent to fraction: 150 becomes 1.5. RewriteVertices uses it only above 1.
    m_stopProcent = percent / 100.0f;
  }
  element->QueryFloatAttributeUpper(L"Skorost", &m_skorost);
  element->QueryFloatAttributeUpper(L"KoefSdvigAmplituda", &m_koefSdvigAmplituda);
  element->QueryFloatAttributeUpper(L"Alpha", &m_alpha);
  SetAlpha(m_alpha);
  return 0;
}

HRESULT CROOtragenie::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  if (!IsUpdateForPriority() || !m_wave) return 0;
  m_wavePhase += m_skorost * frameTime;
  m_waveTimer += frameTime;
  // The phase moves on every update, so the wave's speed does not depend on the rewrite rate.
  // Taking off one step instead of zeroing keeps the remainder: two frames of 0.02 make 0.04,
  // which rewrites once and leaves 0.007.
  if (m_waveTimer > kRewriteStep) {
    m_waveTimer -= kRewriteStep;
    RewriteVertices();
  }
  return 0;
}

void CROOtragenie::RewriteVertices() {
  const zelmath::AABBox3<float> box = m_wave->GetMesh().GetBox();
  const float height = box.max.z - box.min.z;
  // Waves per unit of height follow the vertex count: height 10 with 42 vertices gives 10 / (7 +
  // 3) = 1, so k is pi times m_koefSdvigAmplituda, about 4.08 at 1.3. Only x is rewritten, so the
  // heights that feed the sine stay as loaded.
  const float k = kPi / (height / (static_cast<float>(m_vertexCount) / 6.0f + 3.0f)) * m_koefSdvigAmplituda;
  zelcore::CSubMesh sub;
  if (FAILED(m_wave->GetMesh().GetSubMesh(0, sub)) || sub.VertexBuffers.empty()) return;
  void* bytes = nullptr;
  zelcore::CVertexBuffer& buffer = sub.VertexBuffers[0];
  if (!buffer.Lock(&bytes, 0) || !bytes) return;
  // The smaller count keeps the loop inside the saved rest positions.
  const int32_t count = std::min<int32_t>(m_vertexCount, static_cast<int32_t>(m_restX.size()));
  for (int32_t i = 0; i < count; ++i) {
    uint8_t* vertex = static_cast<uint8_t*>(bytes) + size_t(i) * kStride;
    float z = 0.0f;
    std::memcpy(&z, vertex + 8, sizeof z);
    float f = 1.0f;
    if (m_stopProcent > 1.0f) {
      // The push grows with depth below z 0, where it is nil, and is capped at full strength: z
      // -5, height 10 and 1.5 give 0.33.
      f = -z / height / m_stopProcent;
      if (f > 1.0f) f = 1.0f;
    }
    // Starts from the rest x, not the x in the buffer, so pushes do not add up from one rewrite to
    // the next.
    const float x = m_restX[size_t(i)] + m_amplituda * f * std::sin(z * k + m_wavePhase);
    std::memcpy(vertex, &x, sizeof x);
  }
  buffer.Unlock();
}

zelgame::CStaticObject3D* CROOtragenie::Shown() const {
  // Update stops under the same condition, which would leave the waving copy frozen in its last
  // bent shape; the still copy shows the rest shape instead.
  if (IsUpdateForPriority()) return m_wave.get();
  if (m_still && GetPriority() != 0) return m_still.get();
  return nullptr;
}

HRESULT CROOtragenie::Render() {
  if (zelgame::CStaticObject3D* model = Shown()) model->Render();
  return 0;
}

HRESULT CROOtragenie::RenderModelEx(int a, int b, int c, int d, int e) {
  if (zelgame::CStaticObject3D* model = Shown()) model->RenderEx(a, b, c, d, e, 1);
  return 0;
}

HRESULT CROOtragenie::Release(int mode) {
  (void)mode;
  m_wave.reset();
  m_still.reset();
  return 0;
}

void CROOtragenie::LoadTransformForMesh() {
  for (zelgame::CStaticObject3D* model : {m_wave.get(), m_still.get()}) {
    if (!model) continue;
    model->LoadTransformForMesh();
    TakePlacement(*model);
  }
}

void CROOtragenie::SetAlpha(float alpha) {
  // Replaces the loaded alpha rather than scaling it, and is kept even without models, so GetAlpha
  // returns the last value set.
  m_alpha = alpha;
  if (m_wave) m_wave->GetMesh().SetAlphaAll(alpha);
  if (m_still) m_still->GetMesh().SetAlphaAll(alpha);
}

// The waving copy answers even while the still one is drawn.
int CROOtragenie::InRect(zelmath::Rect2<float> rect) { return m_wave ? m_wave->InRect(rect) : 0; }

void CROOtragenie::UpdateTempMatrix() {
  zelgame::CBaseGeometryObject::UpdateTempMatrix();
  // Both copies are placed, whichever is drawn, so a switch in Shown finds its model in position.
  if (m_wave) m_wave->SetWorldMatrix3D(GetTempMatrix3D());
  if (m_still) m_still->SetWorldMatrix3D(GetTempMatrix3D());
}

zelgame::CStaticObject3D* CROOtragenie::GetModel() { return m_wave.get(); }
