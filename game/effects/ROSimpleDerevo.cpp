/*
 * Swings one owned model about its Y axis with a sine. Loading moves the model's placement onto
 * this object and keeps the model's rest direction; each Update then sets that direction again and
 * turns the model by the current swing. UpdateTempMatrix passes this object's matrix down as the
 * model's world matrix. A null model is a normal state, and the methods that use the model check
 * for it.
 */
#include "effects/ROSimpleDerevo.h"

#include <cmath>
#include <locale>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "core/DebugLog.h"
#include "core/Random.h"
#include "core/StringSplit.h"
#include "core/xml/XmlElement.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\ROSimpleDerevo";

namespace {

const float kPi = 3.1415927f;
const float kPi2 = 6.2831855f;
const size_t kMaxName = 49;

float Radians(float degrees) { return degrees * kPi / 180.0f; }

// The leading number of a text, read as decimal text whatever the locale; 0 when there is none.
double LeadingNumber(const std::wstring& text) {
  std::wistringstream in(text);
  in.imbue(std::locale::classic());
  double value = 0.0;
  if (!(in >> value)) return 0.0;
  return value;
}

}  // namespace

// The default swing is 1 degree, kept in radians. The random phase lies between 0 and pi, so
// objects made together need not swing in step.
CROSimpleDerevo::CROSimpleDerevo()
    : zelgame::CBaseGeometryObject(0),
      m_amplitude(Radians(1.0f)),
      m_phase(static_cast<float>(zel::Rand()) / 32767.0f * kPi2 / 2.0f) {}

CROSimpleDerevo::~CROSimpleDerevo() { CROSimpleDerevo::Release(0); }

zelmath::AABBox3<float> CROSimpleDerevo::GetAABBoxPr() {
  zelmath::AABBox3<float> box = zelgame::CBaseGeometryObject::GetAABBoxPr();
  if (m_model) zelmath::JoinAABBox(box, m_model->GetAABBox(2));
  return box;
}

int CROSimpleDerevo::Load(uint32_t flags) { return m_model ? m_model->Load(flags) : 1; }

int CROSimpleDerevo::UnLoad(uint32_t flags) { return m_model ? m_model->UnLoad(flags) : 1; }

HRESULT CROSimpleDerevo::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  // Returns before the reset below, so a null element leaves an earlier model in place.
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"CROSimpleDerevo::Load. Null xml element.");
  // A second load starts again from no model.
  m_model.reset();
  if (const wchar_t* name = element->AttributeUpper(L"NameModel")) {
    const std::wstring model = name;
    if (model.size() > kMaxName) {
      ZEL_LOG_WARNING("", kSource, L"CROSimpleDerevo::Load. Model name too long: %ls", name);
    } else {
      const wchar_t* file = element->AttributeUpper(L"FileModel");
      if (!file) file = path ? path : L"";
      m_model.reset(new (std::nothrow) zelgame::CStaticObject3D());
      // A model that fails to load is dropped, so a non-null m_model means a loaded one.
      if (m_model && !m_model->LoadModel(file, name, flags | 0x8)) m_model.reset();
    }
    if (m_model) {
      m_direction = m_model->GetDirection3D();
      m_model->SetRender2D(0);
      std::vector<std::wstring> parts;
      SplitString(model, L"_", parts);
      // A_B_7 has three parts and gives 7 degrees, about 0.122 radians; A_7 has two and keeps the
      // amplitude it had. A last part without a number, as in A_B_top, gives 0 and so no swing.
      if (parts.size() > 2) m_amplitude = Radians(static_cast<float>(LeadingNumber(parts.back())));
      // The placement must be copied before the model's own matrix is reset. Without the reset it
      // would count twice, once in this object's matrix and once in the model's.
      SetLocationMatrix3D(m_model->GetLocationMatrix3D());
      m_model->SetLocationMatrix3D(Mat4());
      SavePos();
    }
  }
  float value = 0.0f;
  // Overrides the amplitude taken from the name. It is in degrees, while Chastota (radians per
  // second) and dAlpha (radians) are used unconverted.
  if (element->QueryFloatAttributeUpper(L"Amplituda", &value) == zelxml::TIXML_SUCCESS) m_amplitude = Radians(value);
  element->QueryFloatAttributeUpper(L"Chastota", &m_frequency);
  element->QueryFloatAttributeUpper(L"dAlpha", &m_phase);
  return 0;
}

HRESULT CROSimpleDerevo::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  if (!IsUpdateForPriority()) return 0;
  m_angle += m_frequency * frameTime;
  // One subtraction is enough while a step stays below 2 pi, which at the default frequency of 2
  // means frames under about 3.1 s.
  if (m_angle > kPi2) m_angle -= kPi2;
  m_swing = m_amplitude * std::sin(m_phase + m_angle);
  if (m_model) {
    // The swing is an angle from rest, not a step, so the rest direction is restored first;
    // otherwise the turns would add up frame after frame.
    m_model->SetDirection3D(m_direction);
    m_model->RotateAxisY(m_swing);
  }
  return 0;
}

HRESULT CROSimpleDerevo::Render() {
  if (IsUpdateForPriority() && m_model) m_model->Render();
  return 0;
}

HRESULT CROSimpleDerevo::RenderModelEx(int a, int b, int c, int d, int e) {
  if (IsUpdateForPriority() && m_model) m_model->RenderEx(a, b, c, d, e, 1);
  return 0;
}

HRESULT CROSimpleDerevo::Release(int mode) {
  (void)mode;
  m_model.reset();
  return 0;
}

void CROSimpleDerevo::LoadTransformForMesh() {
  zelgame::CBaseGeometryObject::LoadTransformForMesh();
  if (m_model) m_model->LoadTransformForMesh();
  SavePos();
}

void CROSimpleDerevo::SetAlpha(float alpha) {
  if (m_model) m_model->GetMesh().SetAlphaAll(alpha);
}

int CROSimpleDerevo::GetModelsNames(zel_string* names, int count) {
  if (count < 1 || !m_model) return 0;
  const wchar_t* name = m_model->GetMesh().GetNameModel();
  // The first entry is written even when the name is empty, though the result is then 0.
  names[0] = name ? name : L"";
  return name && *name ? 1 : 0;
}

int CROSimpleDerevo::InRect(zelmath::Rect2<float> rect) { return m_model ? m_model->InRect(rect) : 0; }

void CROSimpleDerevo::UpdateTempMatrix() {
  zelgame::CBaseGeometryObject::UpdateTempMatrix();
  if (m_model) m_model->SetWorldMatrix3D(GetTempMatrix3D());
}

// The pointer stays owned here and dies with the next XML load or Release.
zelgame::CStaticObject3D* CROSimpleDerevo::GetModel() { return m_model.get(); }
