/*
 * Moves a fixed set of leaves along closed-form paths and draws each with one of a few shared
 * models. Load reads the settings, then the models, then fills m_leaves through ResetLeaf, which
 * picks a model, a path and a lifetime at random. Update ages the leaves and restarts the expired
 * ones; Render poses the shared model anew for every leaf. The leaves hold plain pointers into
 * m_models, which owns the models, so the two must be emptied together.
 */
#include "effects/ROListopad.h"

#include <cmath>
#include <new>
#include <string>

#include "core/DebugLog.h"
#include "core/Random.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "scene/StaticObject3D.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\ROListopad";

namespace {

// Lies between 0 and 1 as long as zel::Rand stays between 0 and 32767.
float RandomFraction() { return static_cast<float>(zel::Rand()) / 32767.0f; }

// v turned by h about the Y axis.
zelmath::Vec3<float> TurnY(const zelmath::Vec3<float>& v, float h) {
  return zelmath::Vec3<float>(v.x * std::cos(h) - v.z * std::sin(h), v.y, v.z * std::cos(h) + v.x * std::sin(h));
}

}  // namespace

CROListopad::CROListopad() : zelgame::CBaseGeometryObject(0) { m_priority = zelgame::OBJECT_PRIORITY_VERY_LOW; }

CROListopad::~CROListopad() { CROListopad::Release(0); }

HRESULT CROListopad::Release(int mode) {
  (void)mode;
  // The first m_countModels entries are the loaded ones and other methods use them without a null
  // check, so the count has to fall to 0 with them. The leaves go too, since they point at these
  // models.
  for (std::unique_ptr<zelgame::CStaticObject3D>& model : m_models) model.reset();
  m_countModels = 0;
  m_leaves.clear();
  m_leaves.shrink_to_fit();
  return 0;
}

int CROListopad::Load(uint32_t flags) {
  for (int i = 0; i < m_countModels; ++i) m_models[i]->Load(flags);
  return 1;
}

int CROListopad::UnLoad(uint32_t flags) {
  for (int i = 0; i < m_countModels; ++i) m_models[i]->UnLoad(flags);
  return 1;
}

HRESULT CROListopad::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  Release(0);
  m_countModels = 0;
  if (!element) return ZEL_FAIL_WARNING(E_FAIL, "", kSource, L"ROListopad null xml element");
  const zelxml::TiXmlAttributeSet& attributes = element->Attributes();
  // The count returns to 100 at each load, whereas the float settings below keep their present
  // value when their attribute is absent.
  m_num = 100;
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("Num")) m_num = a->IntValue();
  if (m_num > kMaxLeaves) {
    ZEL_LOG_WARNING("", kSource, L"ROListopad Num %d cut to %d", m_num, kMaxLeaves);
    m_num = kMaxLeaves;
  }
  // Pairs an attribute name with the member it fills; a further float setting needs just another
  // row.
  struct SFloat {
    const char* name;
    float* value;
  };
  const SFloat floats[] = {{"Scale", &m_scaleMin}, {"AddScale", &m_addScale}, {"W", &m_w},
                           {"AddW", &m_addW},      {"R", &m_r},               {"AddR", &m_addR},
                           {"Margin", &m_margin},  {"Razmah", &m_razmah},     {"Rot3D", &m_rot3D},
                           {"Alpha", &m_alpha},    {"vx", &m_vx},             {"vy", &m_vy},
                           {"dAngle", &m_dAngle}};
  for (const SFloat& f : floats) {
    if (const zelxml::TiXmlAttribute* a = attributes.FindUpper(f.name)) *f.value = a->FloatValue();
  }
  // The attribute "vy" feeds the Z component, as the leaves move in the X-Z plane.
  m_velocityA = m_velocityB = Vec3(m_vx, 0.0f, m_vy);
  // The two velocities bound a fan of m_dAngle radians around the base direction. For (0, 0, -100)
  // and an angle of 1, B is about (47.9, 0, -87.8) and A its mirror in X.
  if (m_dAngle / 2.0f != 0.0f) {
    m_velocityB = TurnY(m_velocityB, m_dAngle / 2.0f);
    m_velocityA = TurnY(m_velocityA, -m_dAngle / 2.0f);
  }

  const wchar_t* file = element->AttributeUpper(L"File");
  if (!file) file = path ? path : L"";
  for (int n = 1; n <= kMaxModels; ++n) {
    const std::wstring attribute = L"M" + std::to_wstring(n);
    const wchar_t* name = element->AttributeUpper(attribute.c_str());
    // The first missing number ends the list: with M1, M2 and M4 present, two models are loaded.
    if (!name) break;
    std::unique_ptr<zelgame::CStaticObject3D> model(new (std::nothrow) zelgame::CStaticObject3D());
    if (!model || !model->LoadModel(file, name, flags | 0x8)) {
      // One failed model discards those already loaded, leaving the object empty but still valid
      // to update and render.
      Release(0);
      return ZEL_FAIL_WARNING(E_FAIL, "", kSource, L"ROListopad failed load model %ls", name);
    }
    model->SetRender2D(0);
    model->SetAlpha(m_alpha);
    m_models[m_countModels++] = std::move(model);
  }
  // Every leaf is drawn with one of the models: without "M1" there is nothing to draw them with.
  if (m_countModels == 0) return ZEL_FAIL_WARNING(E_FAIL, "", kSource, L"ROListopad no model M1");
  if (m_num > 0) m_leaves.resize(size_t(m_num));
  // Random ages spread the first leaves along their paths; otherwise they would all enter
  // together. A count of 0 or less leaves the list empty and is not an error.
  for (int i = 0; i < int(m_leaves.size()); ++i) ResetLeaf(i, true);
  return 0;
}

void CROListopad::ResetLeaf(int index, bool randomAge) {
  // The model count is checked because it is the divisor of the random choice below.
  if (index < 0 || index >= int(m_leaves.size()) || m_countModels == 0) return;
  SListopadLeaf& leaf = m_leaves[size_t(index)];
  const float s1 = RandomFraction();
  const float s2 = RandomFraction();
  // The product of two fractions favours small leaves: with both at 0.5 the defaults give 0.7 +
  // 0.3 * 0.25 = 0.775.
  leaf.Scale = m_scaleMin + m_addScale * s1 * s2;
  leaf.Model = m_models[zel::Rand() % m_countModels].get();
  leaf.SwingRadius = (m_r + m_addR * RandomFraction()) * leaf.Scale;
  leaf.SwingAngle = m_razmah + 0.2f * RandomFraction();
  leaf.TurnAngle = 0.5f + RandomFraction();
  leaf.Frequency = 2.0f * RandomFraction();
  // A negative frequency mirrors the motion, so about half the leaves swing the other way first.
  if (!(zel::Rand() & 1)) leaf.Frequency = -leaf.Frequency;
  const float r = RandomFraction();
  // A straight blend of the two velocities, not a rotation, so directions inside the fan are
  // slightly slower than those at its edges.
  leaf.Velocity = m_velocityA * r + m_velocityB * (1.0f - r);
  const float vx = std::fabs(leaf.Velocity.x), vz = std::fabs(leaf.Velocity.z);
  // The faster axis sets the lifetime. At (0, 0, -100) with a margin of 50 it is (100 + 768) / 100
  // = 8.68 seconds.
  leaf.LifeTime = vx > vz ? std::fabs((2.0f * m_margin + 1024.0f) / leaf.Velocity.x)
                          : std::fabs((2.0f * m_margin + 768.0f) / leaf.Velocity.z);
  // Picks the entry edge in proportion to speed: for (-30, 0, -70) the ratio is 0.3, so about 70%
  // of the leaves enter at the Z edge and the others at the X edge.
  if (RandomFraction() > vx / (vz + vx)) {
    leaf.Start.x = (0.5f - RandomFraction()) * 1024.0f;
    leaf.Start.z = m_margin + 384.0f + m_r;
  } else {
    leaf.Start.x = m_margin + 512.0f;
    leaf.Start.z = (0.5f - RandomFraction()) * 768.0f + m_r;
  }
  leaf.Start.y = 0.0f;
  // The start was chosen for movement toward negative X and Z; a positive component flips its
  // side. With margin 50 and m_r 100 a start at Z 534 becomes -534.
  if (leaf.Velocity.z > 0.0f) leaf.Start.z = -leaf.Start.z;
  if (leaf.Velocity.x > 0.0f) leaf.Start.x = -leaf.Start.x;
  leaf.Age = randomAge ? RandomFraction() * leaf.LifeTime : 0.0f;
  // Position stays at the start even with a random age, until the next UpdateLeaves places the
  // leaf.
  leaf.Position = leaf.Start;
  leaf.Turn = 0.0f;
}

void CROListopad::UpdateLeaves(float dt) {
  for (int i = 0; i < int(m_leaves.size()); ++i) {
    SListopadLeaf& leaf = m_leaves[size_t(i)];
    if (leaf.LifeTime > leaf.Age) {
      leaf.Age += dt;
      // Turn and swing use the same sine, so a leaf tilts in time with its pendulum.
      leaf.Turn = std::sin(leaf.Age * leaf.Frequency) * leaf.TurnAngle;
      const float w = std::sin(leaf.Frequency * leaf.Age) * leaf.SwingAngle;
      // Position is worked out from Start and Age each time, so no rounding error builds up over
      // frames. The last term is a pendulum, lowest at w = 0: with w 0.9 and radius 100 it adds
      // about 78.3 in X and 37.8 in Z.
      leaf.Position = leaf.Start + leaf.Velocity * leaf.Age +
                      Vec3(std::sin(w) * leaf.SwingRadius, 0.0f, (1.0f - std::cos(w)) * leaf.SwingRadius);
    } else {
      ResetLeaf(i, false);
    }
  }
}

void CROListopad::RenderLeaves() {
  // Just the translation of m_offset is used; a rotation or scale in it has no effect.
  const Vec3 offset(m_offset.m30, m_offset.m31, m_offset.m32);
  for (const SListopadLeaf& leaf : m_leaves) {
    // An expired leaf is hidden until the next UpdateLeaves restarts it.
    if (!(leaf.LifeTime > leaf.Age) || !leaf.Model) continue;
    // With m_rot3D at 0, phi is 0 and the matrix is a plain turn about Y; other values add a tilt
    // that follows the turn.
    const float theta = leaf.Turn, phi = m_rot3D * theta;
    Mat4 orientation;
    orientation.m00 = std::cos(theta);
    orientation.m01 = 0.0f;
    orientation.m02 = std::sin(theta);
    orientation.m10 = 0.0f;
    orientation.m11 = std::cos(phi);
    orientation.m12 = std::sin(phi);
    orientation.m20 = -std::sin(theta);
    orientation.m21 = 0.0f;
    orientation.m22 = std::cos(phi) * std::cos(theta);
    // Many leaves share a model, so orientation, scale and position must all be set again before
    // each Render, or a leaf would show the pose of the one before it.
    leaf.Model->SetOrientationMatrix3D(orientation);
    leaf.Model->SetScale(Vec3(leaf.Scale / 2.0f, 1.0f, leaf.Scale / 2.0f));
    leaf.Model->SetPosition3D(leaf.Position + offset);
    leaf.Model->Render();
  }
}

HRESULT CROListopad::Render() {
  if (IsUpdateForPriority()) RenderLeaves();
  return 0;
}

HRESULT CROListopad::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  if (IsUpdateForPriority()) UpdateLeaves(frameTime);
  return 0;
}

void CROListopad::SetAlpha(float alpha) {
  m_objectAlpha = alpha;
  // Starts from the loaded m_alpha rather than the model's present alpha, so repeated calls do not
  // multiply up.
  for (int i = 0; i < m_countModels; ++i) m_models[i]->SetAlpha(m_alpha * alpha);
}

void CROListopad::SetWorldMatrix3D(const Mat4& world) {
  for (int i = 0; i < m_countModels; ++i) m_models[i]->SetWorldMatrix3D(world);
}

void CROListopad::SetLocationMatrix3D(const Mat4& location) { m_offset = location; }
