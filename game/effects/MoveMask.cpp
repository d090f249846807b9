/*
 * Moves a single mask model after the mouse cursor. Load creates the model and records its
 * starting place as the base. Each Update then eases an offset towards a fraction of the cursor
 * position, clamps it in x and z, and places the model at base plus offset. The model is optional:
 * without one, the other methods do nothing or return a plain success value.
 */
#include "effects/MoveMask.h"

#include <cmath>
#include <new>

#include "core/DebugLog.h"
#include "core/xml/XmlElement.h"
#include "gui/MouseCursor.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\MoveMask";

namespace {

// The offset follows one twentieth of the cursor, at most this many units a second times 20.
const float kFollow = 20.0f;
// Applied before the division by kFollow: 5000 / 20 gives 250 units a second for the offset
// itself.
const float kMaxStep = 5000.0f;
const float kRegDrop = 50.0f;

float Clamp(float value, float low, float high) {
  if (value > high) return high;
  if (value < low) return low;
  return value;
}

}  // namespace

// The static inside the function is one object for the whole program, and the returned reference
// lets Update write through it.
CMoveMask::Vec3& CMoveMask::LastCursor() {
  static Vec3 last;
  return last;
}

CMoveMask::CMoveMask() : zelgame::CBaseGeometryObject(0) {}

CMoveMask::~CMoveMask() { CMoveMask::Release(0); }

int CMoveMask::Load(uint32_t flags) { return m_model ? m_model->Load(flags) : 1; }

int CMoveMask::UnLoad(uint32_t flags) { return m_model ? m_model->UnLoad(flags) : 1; }

HRESULT CMoveMask::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"CMoveMask::Load. Null xml element.");
  Release(0);
  if (const wchar_t* name = element->AttributeUpper(L"NameModel")) {
    const wchar_t* file = element->AttributeUpper(L"FileModel");
    if (!file) file = path ? path : L"";
    m_model.reset(new (std::nothrow) zelgame::CStaticObject3D());
    // A model that fails to load is dropped at once, so the null checks elsewhere also cover that
    // case.
    if (m_model && !m_model->LoadModel(file, name, flags | 0x8)) m_model.reset();
    if (m_model) m_model->SetRender2D(0);
  }
  int reg = 0;
  m_isReg = element->QueryIntAttributeUpper(L"IsReg", &reg) == zelxml::TIXML_SUCCESS && reg == 1;
  // The base is taken once, before Update moves the model; reading it back later would add the
  // offset twice.
  m_base = m_model ? m_model->GetPosition3D() : Vec3();
  if (m_isReg) m_base.z -= kRegDrop;
  m_offset = Vec3();
  element->QueryFloatAttributeUpper(L"MaxX", &m_maxX);
  element->QueryFloatAttributeUpper(L"MinX", &m_minX);
  element->QueryFloatAttributeUpper(L"MaxZ", &m_maxZ);
  element->QueryFloatAttributeUpper(L"MinZ", &m_minZ);
  return 0;
}

HRESULT CMoveMask::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  if (!m_model) return 0;
  if (cursor) LastCursor() = cursor->GetPosition3D(1);
  // The gap is measured at cursor scale and divided by kFollow below. With the cursor at x = 400,
  // offset 0 and a 0.02 s frame, the gap of 400 is cut to 100 and the offset moves 5 of the 20
  // units it needs.
  Vec3 d = LastCursor() - m_offset * kFollow;
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  const float limit = kMaxStep * frameTime;
  // Scaling the whole vector keeps its direction; the test for a positive length avoids dividing
  // by zero.
  if (length > limit && length > 0.0f) d = d * (limit / length);
  m_offset = m_offset + d * (1.0f / kFollow);
  m_offset.x = Clamp(m_offset.x, m_minX, m_maxX);
  m_offset.z = Clamp(m_offset.z, m_minZ, m_maxZ);
  m_model->SetPosition3D(m_base + m_offset);
  return 0;
}

HRESULT CMoveMask::Render() {
  if (IsUpdateForPriority() && m_model) m_model->Render();
  return 0;
}

HRESULT CMoveMask::Release(int mode) {
  (void)mode;
  m_model.reset();
  return 0;
}

void CMoveMask::SetAlpha(float alpha) {
  if (m_model) m_model->SetAlpha(alpha);
}

void CMoveMask::UpdateTempMatrix() {
  // The base class goes first because the model is handed the matrix that GetTempMatrix3D returns
  // afterwards.
  zelgame::CBaseGeometryObject::UpdateTempMatrix();
  if (m_model) m_model->SetWorldMatrix3D(GetTempMatrix3D());
}
