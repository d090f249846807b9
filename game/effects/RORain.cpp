/*
 * Runs a rain emitter on a particle pool that it owns through a raw pointer. The XML load only
 * reads settings and works out the pool size; the resource load builds the pool from them, so
 * settings must come first. Update then turns elapsed time into new streaks, sets each one's size,
 * colour and direction right after adding it, and advances the pool, which Render draws. The pool
 * may be absent at any moment, so its users test the pointer first.
 */
#include "effects/RORain.h"

#include <cmath>
#include <new>

#include "core/DebugLog.h"
#include "core/Random.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\RORain";

namespace {

const float kPi2 = 6.2831855f;
// Larger pools than this are not rain but a mistake in the settings.
const float kMaxPool = 10000.0f;

// Spans 0 to 1 as long as zel::Rand stays within 0 to 32767.
float RandomFraction() { return static_cast<float>(zel::Rand()) / 32767.0f; }

}  // namespace

CRORain::CRORain() : zelgame::CBaseGeometryObject(0) {}

CRORain::~CRORain() { CRORain::Release(0); }

HRESULT CRORain::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  (void)path;
  if (!element) return 0;
  if (const wchar_t* texture = element->AttributeUpper(L"Texture")) {
    if (!m_info.SetTexture(texture)) {
      ZEL_LOG_WARNING("", kSource, L"CRORain::Load. Texture name of 100 units or more.");
    }
  }
  // A missing attribute leaves its field alone, so a second load keeps values from the first.
  const zelxml::TiXmlAttributeSet& attributes = element->Attributes();
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("T")) m_info.LifeTime = a->FloatValue();
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("dt")) m_dt = a->FloatValue();
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("VzMin")) m_vzMin = a->FloatValue();
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("VzMax")) m_vzMax = a->FloatValue();
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("VxMin")) m_vxMin = a->FloatValue();
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("VxMax")) m_vxMax = a->FloatValue();
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("Size")) m_size = a->FloatValue();
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("Alpha")) m_alpha = a->FloatValue();
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("Xmax")) m_xMax = a->FloatValue();
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("Xmin")) m_xMin = a->FloatValue();

  // With a period or a life time of 0 or less the emission loop would never end and the pool
  // size would mean nothing: such rain emits nothing.
  m_timesValid = m_dt > 0.0f && m_info.LifeTime > 0.0f;
  if (!m_timesValid) {
    ZEL_LOG_WARNING("", kSource, L"CRORain::Load. dt %g and T %g must be positive: no rain.", double(m_dt),
                    double(m_info.LifeTime));
    m_info.MaxCount = 0;
  } else {
    // The pool holds a life time's worth of emissions plus a tenth: T 1.5 and dt 0.1 give 16.5,
    // cut to 16.
    const float count = m_info.LifeTime / m_dt * 1.1f;
    m_info.MaxCount = count < kMaxPool ? int(count) : int(kMaxPool);
    // Written as a negated test so that a NaN count also ends up at the limit.
    if (!(count < kMaxPool)) {
      ZEL_LOG_WARNING("", kSource, L"CRORain::Load. A pool of %g streaks cut to %d.", double(count), int(kMaxPool));
    }
  }
  if (flags & 0x10000) Load(flags);
  return 0;
}

int CRORain::Load(uint32_t flags) {
  (void)flags;
  delete m_system;
  m_system = nullptr;
  if (!m_timesValid) return 1;
  m_system = new (std::nothrow) PointsSystem();
  if (m_system && !m_system->Init(m_info)) {
    delete m_system;
    m_system = nullptr;
  }
  // A new pool has missed earlier UpdateTempMatrix calls, so it gets the current matrix here.
  if (m_system) m_system->SetWorldMatrix3D(GetTempMatrix3D());
  return 1;
}

HRESULT CRORain::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  if (!IsUpdateForPriority()) return 0;
  // The drift keeps swinging even while there is no pool.
  m_phase += 0.1f * frameTime;
  if (m_phase > 1.0f) m_phase -= 1.0f;
  if (!m_system) return 0;
  m_emitTime += frameTime;
  const int limit = m_system->GetMaxCount() + 16;
  int taken = 0;
  while (PointsSystem::TakeEmission(m_emitTime, m_dt, taken, limit)) {
    const float x = m_xMin + RandomFraction() * (m_xMax - m_xMin);
    const float vz = m_vzMin + RandomFraction() * (m_vzMax - m_vzMin);
    const float s = std::sin(kPi2 * m_phase);
    // The sine is mapped from -1..1 to the range VxMin..VxMax, then pulled towards x = 0. With the
    // defaults and a sine of 0 the base is 125: x = 650 gives 40.5 and x = -650 gives 209.5.
    const float vx = m_vxMin + (m_vxMax - m_vxMin) * (s + 1.0f) * 0.5f - 0.13f * x;
    m_system->AddParticle(Vec3(x, 0.0f, 512.0f), Vec3(vx, 0.0f, vz), 0.0f, 0.0f);
    SPointParticle* last = m_system->GetLastParticle();
    if (!last) continue;
    last->Width = m_size;
    last->Height = 2.0f * m_size;
    const float alpha = m_alpha * m_objectAlpha;
    // White light times the streak's picture, faded by the alpha byte (the particle material
    // multiplies the texture by this colour: black would draw dark streaks).
    last->Color = (LowByteOf(alpha * 255.0f) << 24) | 0x00FFFFFFu;
    // A streak without velocity gets a zero direction, which avoids dividing by zero; (30, 0, 40)
    // becomes (0.6, 0, 0.8).
    if (vx != 0.0f || vz != 0.0f) {
      const float length = std::sqrt(vx * vx + vz * vz);
      last->Dir = Vec3(vx / length, 0.0f, vz / length);
    } else {
      last->Dir = Vec3();
    }
  }
  m_system->UpdateParticles(frameTime);
  return 0;
}

HRESULT CRORain::Render() {
  if (IsUpdateForPriority() && m_system) m_system->Render();
  return 0;
}

HRESULT CRORain::Release(int mode) {
  (void)mode;
  // Nulling the pointer lets Release, UnLoad and the destructor follow each other in any order.
  delete m_system;
  m_system = nullptr;
  return 0;
}

int CRORain::UnLoad(uint32_t flags) {
  (void)flags;
  delete m_system;
  m_system = nullptr;
  return 1;
}

// An alpha of 0.5 on the default XML alpha of 0.15 gives new streaks 0.075.
void CRORain::SetAlpha(float alpha) { m_objectAlpha = alpha; }

float CRORain::GetAlpha() const { return m_alpha; }

void CRORain::UpdateTempMatrix() {
  zelgame::CBaseGeometryObject::UpdateTempMatrix();
  if (m_system) m_system->SetWorldMatrix3D(GetTempMatrix3D());
}
