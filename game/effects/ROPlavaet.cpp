/*
 * Sways a model around a base position with two independent sine waves, one along x and one along
 * z; y does not move. Load moves the model's placement onto this object and notes the base
 * position, Update turns the angles into an offset, and PlaceModel sets the model to base plus
 * offset, after each update and again before each draw. Each object owns its model: copying
 * duplicates it, moving hands it over.
 */
#include "effects/ROPlavaet.h"

#include <cmath>
#include <new>
#include <utility>

#include "core/DebugLog.h"
#include "core/Random.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "scene/StaticObject3D.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\ROPlavaet";

namespace {

const float kPi2 = 6.2831855f;

// r of the phases: 0 to 1.
float RandomFraction() { return static_cast<float>(zel::Rand()) / 32767.0f; }

// A phase drawn over one period of the frequency. A frequency of 0 has no period: its phase is
// drawn over one turn, so the offset stays a number.
float DrawPhase(float frequency) {
  const float r = RandomFraction();
  // With a frequency of 2 the phase falls between 0 and pi; r of 0.5 gives about 1.57.
  return frequency != 0.0f ? r * kPi2 / frequency : r * kPi2;
}

// Amplitude, frequency (which draws the phase again) and phase of one axis from its element.
void ReadAxis(zelgame::TiXmlElement* element, float& amplitude, float& frequency, float& phase) {
  // Without the element the axis keeps its amplitude and frequency, and the phase it already had.
  if (!element) return;
  const zelxml::TiXmlAttributeSet& attributes = element->Attributes();
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("Amplituda")) amplitude = a->FloatValue();
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("Chastota")) {
    frequency = a->FloatValue();
    phase = DrawPhase(frequency);
  }
  // Read last, so a given phase wins over the one just drawn at random.
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("dAlpha")) phase = a->FloatValue();
}

// One step of an angle: once above 2 pi it loses one 2 pi.
float Advance(float angle, float frequency, float frameTime) {
  angle += frequency * frameTime;
  // A full turn does not change the sine, so the wrap is invisible and keeps the float small: 6.2
  // plus 0.2 becomes about 0.117.
  if (angle > kPi2) angle -= kPi2;
  return angle;
}

}  // namespace

CROPlavaet::CROPlavaet() : zelgame::CBaseGeometryObject(0) {
  // Draws phases for the default frequencies, so an object whose element sets no frequency still
  // starts at a random point of its sway.
  m_phase.x = DrawPhase(m_frequency.x);
  m_phase.z = DrawPhase(m_frequency.z);
}

// Leaves out m_model, because the callers treat it differently: the copies duplicate it and the
// moves take it over.
void CROPlavaet::CopyMotion(const CROPlavaet& other) {
  m_amplitude = other.m_amplitude;
  m_frequency = other.m_frequency;
  m_phase = other.m_phase;
  m_angle = other.m_angle;
  m_basePos = other.m_basePos;
  m_offset = other.m_offset;
}

CROPlavaet::CROPlavaet(const CROPlavaet& other) : zelgame::CBaseGeometryObject(other) {
  CopyMotion(other);
  if (!other.m_model) return;
  // The copy needs a model of its own, since each object places and frees its model separately. If
  // the allocation fails, the copy has the motion but no model.
  m_model.reset(new (std::nothrow) zelgame::CStaticObject3D());
  if (m_model) *m_model = *other.m_model;
}

CROPlavaet& CROPlavaet::operator=(const CROPlavaet& other) {
  if (this == &other) return *this;
  zelgame::CBaseGeometryObject::operator=(other);
  CopyMotion(other);
  if (!other.m_model) {
    m_model.reset();
    return *this;
  }
  // A model already held is reused and overwritten; a new one is made only when there is none.
  if (!m_model) m_model.reset(new (std::nothrow) zelgame::CStaticObject3D());
  if (m_model) *m_model = *other.m_model;
  return *this;
}

// Only the model is really moved. The geometry and motion are copied, so the source keeps its
// placement but has nothing left to draw.
CROPlavaet::CROPlavaet(CROPlavaet&& other)
    : zelgame::CBaseGeometryObject(other), m_model(std::move(other.m_model)) {
  CopyMotion(other);
}

CROPlavaet& CROPlavaet::operator=(CROPlavaet&& other) {
  if (this == &other) return *this;
  m_model = std::move(other.m_model);
  // The model already holds the other's temp matrix, which the geometry's copy makes ours.
  zelgame::CBaseGeometryObject::operator=(other);
  CopyMotion(other);
  return *this;
}

CROPlavaet::~CROPlavaet() { CROPlavaet::Release(0); }

zelmath::AABBox3<float> CROPlavaet::GetAABBoxPr() {
  zelmath::AABBox3<float> box = zelgame::CBaseGeometryObject::GetAABBoxPr();
  if (m_model) zelmath::JoinAABBox(box, m_model->GetAABBox(2));
  return box;
}

int CROPlavaet::Load(uint32_t flags) { return m_model ? m_model->Load(flags) : 1; }

int CROPlavaet::UnLoad(uint32_t flags) { return m_model ? m_model->UnLoad(flags) : 1; }

HRESULT CROPlavaet::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"CROPlavaet::Load. Null xml element.");
  Release(0);

  if (const wchar_t* name = element->AttributeUpper(L"NameModel")) {
    const wchar_t* file = element->AttributeUpper(L"FileModel");
    if (!file) file = path ? path : L"";
    // Flag 8: the model takes its placement in the model file as its location matrix. The name
    // goes on whole, however long: a cut name could find another model of the file.
    m_model.reset(new (std::nothrow) zelgame::CStaticObject3D());
    if (!m_model) {
      ZEL_LOG_ERROR("", kSource, L"CROPlavaet::Load. Null memory for model %ls.", name);
    } else if (!m_model->LoadModel(file, name, flags | 0x8)) {
      m_model.reset();
    }
  }
  if (m_model) {
    SetLocationMatrix3D(m_model->GetLocationMatrix3D());
    m_model->SetLocationMatrix3D(Mat4());
    SavePos();
    // Read after the model's matrix is reset, so this is its position within this object, not its
    // place in the scene.
    m_basePos = m_model->GetPosition3D();
    m_model->SetRender2D(0);
  }
  ReadAxis(element->FirstChildElementUpper("PropertiesX"), m_amplitude.x, m_frequency.x, m_phase.x);
  ReadAxis(element->FirstChildElementUpper("PropertiesZ"), m_amplitude.z, m_frequency.z, m_phase.z);
  return 0;
}

void CROPlavaet::PlaceModel() {
  // Sets an absolute position instead of adding to the current one, so calling it twice in a frame
  // does no harm and the model cannot drift.
  if (m_model) m_model->SetPosition3D(m_basePos + m_offset);
}

HRESULT CROPlavaet::Render() {
  if (!IsUpdateForPriority() || !m_model) return 0;
  // LoadTransformForMesh resets the model's matrix, so the sway is put back before the draw
  // instead of relying on the last Update.
  PlaceModel();
  m_model->Render();
  return 0;
}

HRESULT CROPlavaet::RenderModelEx(int a, int b, int c, int d, int e) {
  if (!IsUpdateForPriority() || !m_model) return 0;
  PlaceModel();
  m_model->RenderEx(a, b, c, d, e, 1);
  return 0;
}

HRESULT CROPlavaet::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  // A skipped object keeps its angles and resumes from the same point without a jump.
  if (!IsUpdateForPriority()) return 0;
  m_angle.x = Advance(m_angle.x, m_frequency.x, frameTime);
  m_angle.z = Advance(m_angle.z, m_frequency.z, frameTime);
  // Each offset stays within plus or minus its amplitude: amplitude 3 gives 3 when phase and angle
  // together make a quarter turn.
  m_offset = Vec3(m_amplitude.x * std::sin(m_phase.x + m_angle.x), 0.0f,
                  m_amplitude.z * std::sin(m_phase.z + m_angle.z));
  PlaceModel();
  return 0;
}

HRESULT CROPlavaet::Release(int mode) {
  (void)mode;
  m_model.reset();
  return 0;
}

void CROPlavaet::LoadTransformForMesh() {
  if (!m_model) return;
  // Cleared first so that the current sway is not in the matrix when the mesh transform is loaded;
  // the second reset below follows once this object has taken the result.
  m_model->SetLocationMatrix3D(Mat4());
  m_model->LoadTransformForMesh();
  SetLocationMatrix3D(m_model->GetLocationMatrix3D());
  m_model->SetLocationMatrix3D(Mat4());
  SavePos();
}

void CROPlavaet::SetAlpha(float alpha) {
  // The value is not stored here, so a call without a model has no effect on one loaded later.
  if (m_model) m_model->GetMesh().SetAlphaAll(alpha);
}

int CROPlavaet::InRect(zelmath::Rect2<float> rect) { return m_model ? m_model->InRect(rect) : 0; }

void CROPlavaet::UpdateTempMatrix() {
  // The base goes first, because the matrix handed to the model is the one it updates.
  zelgame::CBaseGeometryObject::UpdateTempMatrix();
  if (m_model) m_model->SetWorldMatrix3D(GetTempMatrix3D());
}

zelgame::CStaticObject3D* CROPlavaet::GetModel() { return m_model.get(); }
