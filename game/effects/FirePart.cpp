/*
 * Combines a fire rectangle with two pools of sprites that are fed at random around one emit
 * point. Load builds the children from XML and settles the emit point, then hands them the
 * object's matrix and runs one Update of zero length. Each Update stores this object's scale for
 * the static size functions, adds frame time to the static clocks and lets Emit turn that time
 * into particles before the pools move. Render draws flames, fire and glow in that order. Any
 * child may be null, so each use is guarded.
 */
#include "effects/FirePart.h"

#include <cmath>
#include <new>

#include "core/DebugLog.h"
#include "core/Random.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "effects/Fire.h"
#include "render/BaseRenderSystem.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\FirePart";

// Static because FireSize and OverlaySize are handed to the pools as plain function pointers,
// which carry no object; Update stores the current object's scale here first.
float CFirePart::CurrentScale = 1.0f;
float CFirePart::FireEmitTime = 0.0f;
float CFirePart::OverlayEmitTime = 0.0f;

namespace {

const float kPi = 3.14159265f;

// Both ends are included: a Rand of 0 gives 0 and one of 32767 gives 1.
float RandomFraction() { return static_cast<float>(zel::Rand()) / 32767.0f; }

// A colour byte: the truncation of value x 255, negative values 0.
uint32_t Byte(float value) {
  // The negated test also sends a NaN to 0, which a plain "value <= 0" would let through to the
  // integer conversion.
  if (!(value > 0.0f)) return 0;
  const float scaled = value * 255.0f;
  // Clamped before the conversion: a larger number would spill into the neighbouring channel once
  // FireColor shifts it.
  return scaled >= 255.0f ? 255u : uint32_t(scaled);
}

}  // namespace

// A relative age kept within 0 to 1 (a NaN as 0), so the integer steps below stay defined.
static float Within01(float t) { return t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f; }

// Opacity follows half a sine wave, while green falls through four keys a third of the life apart,
// turning orange into red. For t = 0.5, k is 1 and f about 0.515, so green is about 0.366, byte
// 93, at full opacity. At t = 1, f slightly exceeds 1 and green dips below 0, which Byte turns
// into 0.
uint32_t CFirePart::FireColor(float t) {
  static const float kGreen[4] = {0.7f, 0.5f, 0.24f, 0.0f};
  t = Within01(t);
  const float alpha = std::sin(kPi * t);
  int k = int(t / 0.334f - 0.01f);
  if (k < 0) k = 0;
  if (k > 2) k = 2;
  const float f = (t - 0.33f * float(k)) / 0.33f;
  const float green = kGreen[k] * (1.0f - f) + kGreen[k + 1] * f;
  return (Byte(alpha) << 24) | (Byte(1.0f) << 16) | (Byte(green) << 8);
}

// Shrinks from 40 at birth to 20 at the end of life, times the scale.
float CFirePart::FireSize(float t) { return (40.0f - 20.0f * t) * CurrentScale; }

// The cast truncates toward zero, so the frame climbs from 6 at t = 0 through 15 at t = 0.5 to 25
// at t = 1, inside the 32 frames Load declares.
int CFirePart::FireFrame(float t) { return 6 - int(0.001f - 20.0f * Within01(t)); }

// White throughout; only opacity changes. It rises over the first tenth of the life to a peak of
// 0.2 (byte 51), then falls evenly to 0; t = 0.55 gives half the peak, byte 25.
uint32_t CFirePart::OverlayColor(float t) {
  const float ramp = t < 0.1f ? t / 0.1f : 1.0f - (t - 0.1f) / 0.9f;
  return (Byte(0.2f * ramp) << 24) | 0x00FFFFFFu;
}

float CFirePart::OverlaySize(float t) { return (10.0f - 10.0f * t) * 4.0f * CurrentScale; }

CFirePart::CFirePart() : zelgame::CBaseGeometryObject(0) {}

CFirePart::~CFirePart() { CFirePart::Release(0); }

int CFirePart::Load(uint32_t flags) {
  (void)flags;
  return 1;
}

// An attribute that is absent leaves the layer's present value, so the member initialisers in the
// header serve as defaults.
void CFirePart::ReadLayer(zelgame::TiXmlElement* element, std::wstring& texture, SLayer& layer) {
  if (!element) return;
  if (const wchar_t* name = element->AttributeUpper(L"Texture")) texture = name;
  const zelxml::TiXmlAttributeSet& attributes = element->Attributes();
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("Dx")) layer.Dx = a->FloatValue();
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("Dz")) layer.Dz = a->FloatValue();
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("DVx")) layer.DVx = a->FloatValue();
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("DVz")) layer.DVz = a->FloatValue();
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("DTime")) layer.DTime = a->FloatValue();
}

HRESULT CFirePart::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  // Drops the children of an earlier Load, whose pointers would otherwise be overwritten and
  // leaked.
  Release(0);
  if (!element) return ZEL_FAIL(0, "", kSource, L"Null xml element.");
  if (const zelxml::TiXmlAttribute* a = element->Attributes().FindUpper("Scale")) m_scaleValue = a->FloatValue();

  if (zelgame::TiXmlElement* fire = element->FirstChildElementUpper("Fire")) {
    m_fire = new (std::nothrow) CFire();
    if (m_fire && m_fire->Load(fire, path, flags) < 0) {
      delete m_fire;
      m_fire = nullptr;
    }
    // First choice of emit point, which a usable "Pos" element further down replaces.
    if (m_fire) m_emitPoint = m_fire->GetFireBase();
  }

  if (zelgame::TiXmlElement* part = element->FirstChildElementUpper("FirePart")) {
    // Read ahead of both layers, since each copies m_force and m_ks into its pool's settings.
    if (zelgame::TiXmlElement* force = part->FirstChildElementUpper("F")) {
      const zelxml::TiXmlAttributeSet& attributes = force->Attributes();
      if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("x")) m_force.x = a->FloatValue();
      if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("y")) m_force.y = a->FloatValue();
      if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("z")) m_force.z = a->FloatValue();
      if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("Ks")) m_ks = a->FloatValue();
    }
    if (zelgame::TiXmlElement* flames = part->FirstChildElementUpper("Fire")) {
      ReadLayer(flames, m_fireTexture, m_fireLayer);
      // This is a member, so it is reset to keep values of an earlier Load out of the new pool.
      m_fireInfo = SPointsSystemInfo();
      m_fireInfo.MaxCount = 200;
      m_fireInfo.LifeTime = 2.0f;
      m_fireInfo.Gravity = m_force;
      m_fireInfo.Drag = m_ks;
      m_fireInfo.CountFrames = 32;
      m_fireInfo.SizeFunc = &CFirePart::FireSize;
      m_fireInfo.ColorFunc = &CFirePart::FireColor;
      m_fireInfo.FrameFunc = &CFirePart::FireFrame;
      m_fireInfo.SetTexture(m_fireTexture.c_str());
      m_fireSystem = new (std::nothrow) PointsSystem();
      if (m_fireSystem && !m_fireSystem->Init(m_fireInfo)) {
        delete m_fireSystem;
        m_fireSystem = nullptr;
      }
    }
    if (zelgame::TiXmlElement* glow = part->FirstChildElementUpper("Overlay")) {
      ReadLayer(glow, m_overlayTexture, m_overlayLayer);
      SPointsSystemInfo info;
      info.MaxCount = 50;
      info.LifeTime = 1.0f;
      info.Gravity = m_force;
      info.Drag = m_ks;
      info.SizeFunc = &CFirePart::OverlaySize;
      info.ColorFunc = &CFirePart::OverlayColor;
      info.SetTexture(m_overlayTexture.c_str());
      m_overlaySystem = new (std::nothrow) PointsSystem();
      if (m_overlaySystem && !m_overlaySystem->Init(info)) {
        delete m_overlaySystem;
        m_overlaySystem = nullptr;
      }
      zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
      if (m_overlaySystem && render) {
        m_overlaySystem->SetRenderSettingsID(render->GetRenderSettingsID(L"MT_PARTICLE_OVERLAY"));
      }
    }
    if (zelgame::TiXmlElement* pos = part->FirstChildElementUpper("Pos")) {
      const wchar_t* name = pos->AttributeUpper(L"NameModel");
      zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
      Mat4 transform;
      zelmath::AABBox3<float> box;
      // All conditions must hold; otherwise the emit point stays at the fire's base, or at its
      // previous value without a fire.
      if (name && render && path && render->GetMatrixTransform(transform, path, name) &&
          render->GetAABBox(box, path, name)) {
        // Middle of the box in x, the model's origin in y, the box's bottom in z. Only the
        // translation of the matrix is used: with m30 = 100 and a box from -10 to 30 in x, the
        // point's x is 110.
        m_emitPoint = Vec3(transform.m30 + box.min.x + (box.max.x - box.min.x) / 2.0f, transform.m31,
                           transform.m32 + box.min.z);
      }
    }
    // A period of 0 or less would never let the emission loop end: that layer emits nothing.
    if (m_fireSystem && !(m_fireLayer.DTime > 0.0f)) {
      ZEL_LOG_WARNING("", kSource, L"FirePart. Fire DTime %g is not positive: no flames.", double(m_fireLayer.DTime));
    }
    if (m_overlaySystem && !(m_overlayLayer.DTime > 0.0f)) {
      ZEL_LOG_WARNING("", kSource, L"FirePart. Overlay DTime %g is not positive: no glow.",
                      double(m_overlayLayer.DTime));
    }
  }
  // The new children have not had this object's matrix yet, so it is passed on before the first
  // Update.
  UpdateTempMatrix();
  Update(0.0f, nullptr);
  return 0;
}

// Particles start in a rectangle in x and z around the emit point, with every range multiplied by
// the scale. The z range is 2 x Dz long and begins lowZ x Dz below the point: flames with Dz 10,
// lowZ 0.3 and scale 1 start between -3 and +17, while the glow's lowZ of 1 centres it.
void CFirePart::Emit(PointsSystem& system, float& clock, const SLayer& layer, float lowZ) {
  if (!(layer.DTime > 0.0f)) {
    clock = 0.0f;
    return;
  }
  const float s = m_scaleValue;
  const Vec3& p = m_emitPoint;
  // More than the pool in one frame would only overwrite the newest particle again.
  const int limit = system.GetMaxCount() + 16;
  int taken = 0;
  while (PointsSystem::TakeEmission(clock, layer.DTime, taken, limit)) {
    const float r1 = RandomFraction();
    const float x = p.x - layer.Dx * s + 2.0f * layer.Dx * s * r1;
    const float r2 = RandomFraction();
    const float z = p.z - lowZ * layer.Dz * s + 2.0f * layer.Dz * s * r2;
    const float r3 = RandomFraction();
    // Sideways speed is spread evenly over both directions, whereas vz below runs from 0 to DVz.
    const float vx = s * (2.0f * layer.DVx * r3 - layer.DVx);
    const float r4 = RandomFraction();
    const float vz = s * r4 * layer.DVz;
    const float r5 = RandomFraction();
    // Spin has a size of 0.4 to 0.8 and either sign.
    float spin = 0.8f - 0.4f * r5;
    if (zel::Rand() & 1) spin = -spin;
    system.AddParticle(Vec3(x, p.y, z), Vec3(vx, 0.0f, vz), 0.0f, spin);
    const float a = RandomFraction() * 2.0f * kPi;
    // AddParticle takes no direction, so a random unit vector in the x-z plane is written into the
    // particle just added.
    if (SPointParticle* last = system.GetLastParticle()) last->Dir = Vec3(std::cos(a), 0.0f, std::sin(a));
  }
}

// An object that is skipped here adds nothing to the shared clocks.
HRESULT CFirePart::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  if (!IsUpdateForPriority()) return 0;
  CurrentScale = m_scaleValue;
  if (m_fire) m_fire->Update(frameTime * 1.32f, cursor);
  if (m_fireSystem) {
    // Clocks run at twice frame time, so the default DTime of 0.1 asks for about 20 flames per
    // unit of frame time.
    FireEmitTime += 2.0f * frameTime;
    Emit(*m_fireSystem, FireEmitTime, m_fireLayer, 0.3f);
    // Flames move on a clock 4.42 times as fast as the frame's, separate from the emission rate.
    m_fireSystem->UpdateParticles(frameTime * 4.42f);
  }
  if (m_overlaySystem) {
    OverlayEmitTime += 2.0f * frameTime;
    Emit(*m_overlaySystem, OverlayEmitTime, m_overlayLayer, 1.0f);
    m_overlaySystem->UpdateParticles(2.0f * frameTime);
  }
  return 0;
}

HRESULT CFirePart::Render() {
  if (!IsUpdateForPriority()) return 0;
  if (m_fireSystem) m_fireSystem->Render();
  if (m_fire) m_fire->Render();
  if (m_overlaySystem) m_overlaySystem->Render();
  return 0;
}

// Pointers are cleared so that a repeated call, such as the destructor's after an explicit
// Release, deletes nothing twice. Settings read from XML are kept.
HRESULT CFirePart::Release(int mode) {
  (void)mode;
  delete m_fire;
  m_fire = nullptr;
  delete m_overlaySystem;
  m_overlaySystem = nullptr;
  delete m_fireSystem;
  m_fireSystem = nullptr;
  return 0;
}

int CFirePart::UnLoad(uint32_t flags) { return m_fire ? m_fire->UnLoad(flags) : 1; }

// The emit point is not recomputed here; it stays as Load set it.
void CFirePart::LoadTransformForMesh() {
  zelgame::CBaseGeometryObject::LoadTransformForMesh();
  if (m_fire) m_fire->LoadTransformForMesh();
}

// Reaches only children that exist now, so a value set before Load is not passed to the ones Load
// makes.
void CFirePart::SetAlpha(float alpha) {
  if (m_fire) m_fire->SetAlpha(alpha);
  if (m_fireSystem) m_fireSystem->SetAlpha(alpha);
  if (m_overlaySystem) m_overlaySystem->SetAlpha(alpha);
}

void CFirePart::UpdateTempMatrix() {
  zelgame::CBaseGeometryObject::UpdateTempMatrix();
  // Taken after the base has refreshed it; the children would otherwise lag behind the object.
  const Mat4 temp = GetTempMatrix3D();
  if (m_fire) m_fire->SetWorldMatrix3D(temp);
  if (m_fireSystem) m_fireSystem->SetWorldMatrix3D(temp);
  if (m_overlaySystem) m_overlaySystem->SetWorldMatrix3D(temp);
}
