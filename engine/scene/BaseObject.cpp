/*
 * Supplies the defaults that scene objects fall back on: name and visibility, property loading,
 * empty bounds and the update gate. The element loads run down one chain, from the short form to
 * the one with a path and then to LoadProperty, with each step a virtual call, so an override at
 * any step catches the loads that start above it. The gate joins the object's priority with the
 * level that the device-performance service reports for its slot.
 */
#include "scene/BaseObject.h"

#include "core/DebugLog.h"
#include "core/DevicePerformance.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"

namespace zelgame {

static const wchar_t* const kSource = L"..\\Game\\Source\\GameObjects\\BaseObject";

CBaseObject::CBaseObject(const CBaseObject& other)
    : m_name(other.m_name), m_priority(other.m_priority), m_visible(other.m_visible) {}

CBaseObject& CBaseObject::operator=(const CBaseObject& other) {
  if (this != &other) m_name = other.m_name;
  m_priority = other.m_priority;
  m_visible = other.m_visible;
  return *this;
}

HRESULT CBaseObject::LoadProperty(TiXmlElement* element, uint32_t flags) {
  (void)flags;
  if (!element) {
    zelcore::LogMessage("", zelcore::LOG_ERROR, kSource, 62, L"Null xml element.");
    return E_FAIL;
  }
  if (const zelxml::TiXmlAttribute* name = element->Attributes().FindUpper("Name")) {
    // An attribute without a value empties the name, while a missing attribute keeps the old one.
    const wchar_t* value = name->ValueUtf8();
    m_name = value ? value : L"";
  }
  if (const zelxml::TiXmlAttribute* visible = element->Attributes().FindUpper("Visible"))
    m_visible = visible->IntValue();
  return 0;
}

zelmath::AABBox3<float> CBaseObject::GetAABBoxPr() { return zelmath::AABBox3<float>(); }

// Success is 1 here but 0 in the HRESULT forms, so a caller must not test both alike.
int CBaseObject::Load(uint32_t flags) {
  (void)flags;
  return 1;
}

HRESULT CBaseObject::Load(TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  (void)path;
  return LoadProperty(element, flags);
}

HRESULT CBaseObject::Load(TiXmlElement* element, uint32_t flags) { return Load(element, L"", flags); }

HRESULT CBaseObject::RenderEx(int, int, int, int, int, int) { return Render(); }

HRESULT CBaseObject::ReInit() { return 0; }

int CBaseObject::ReInitChangeFov() { return 1; }

void CBaseObject::SetVisible(int visible) { m_visible = visible; }

int CBaseObject::GetVisible() const { return m_visible; }

// The pointer leads into m_name, so SetName, an assignment or a LoadProperty that finds "Name" can
// leave it dangling.
const wchar_t* CBaseObject::GetName() const { return m_name.c_str(); }

// A null text is outside the contract; it gives the empty name rather than a crash.
void CBaseObject::SetName(const wchar_t* name) { m_name = name ? name : L""; }

int CBaseObject::UnLoad(uint32_t flags) {
  (void)flags;
  return 1;
}

void CBaseObject::LoadTransformForMesh() {}

void CBaseObject::SetAlpha(float alpha) { (void)alpha; }

float CBaseObject::GetAlpha() const { return 1.0f; }

void CBaseObject::Stop(int mode) { (void)mode; }

void CBaseObject::Pause() {}

void CBaseObject::UnPause() {}

void CBaseObject::OnEvent(uint32_t code, void* data) {
  (void)code;
  (void)data;
}

void CBaseObject::SetPriority(EObjectPriority priority) { m_priority = priority; }

// The default priority 3 passes at levels 1 and 2, priority 2 passes at level 2 but not at 1, and
// priority 1 is held back at both.
bool CBaseObject::IsUpdateForPriority() const {
  zelcore::CDevicePerformance* performance = zelcore::CGlobalDevicePerformanceGetInstance();
  // Without the service nothing holds an object back, as on the highest level.
  const int32_t level = performance ? performance->GetPerformance(m_typePerformance) : 5;
  const int32_t priority = m_priority;
  if (level == 2) return priority >= OBJECT_PRIORITY_LOW;
  if (level == 1) return priority >= OBJECT_PRIORITY_NORMAL;
  return true;
}

// The slot is stored unchecked and first used when IsUpdateForPriority hands it to GetPerformance.
void CBaseObject::SetTypePerformance(int slot) { m_typePerformance = slot; }

int CBaseObject::GetTypePerformance() const { return m_typePerformance; }

int CBaseObject::GetModelsNames(zel_string* names, int count) {
  (void)names;
  (void)count;
  return 0;
}

int CBaseObject::InRect(zelmath::Rect2<float> rect) {
  (void)rect;
  return 1;
}

zelmath::AABBox3<float> CBaseObject::GetAABBox(int frame) {
  (void)frame;
  return GetAABBoxPr();
}

zelmath::Rect2<float> CBaseObject::GetRect(int space, int frame) {
  (void)space;
  (void)frame;
  return zelmath::Rect2<float>();
}

}  // namespace zelgame
