/*
 * Loads a model of light shafts with its dust layers from XML, then animates and draws it. Load
 * fills the object, and Update moves two things from there: the scroll offset of each layer, held
 * in its texture matrix, and the flicker alpha, which walks toward a random target. ApplyAlpha
 * multiplies the flicker alpha by the object's alpha and writes the product into the model's
 * material, so Render handles no alpha itself. Load begins with Release, so an object can be
 * loaded again.
 */
#include "effects/LuchiPil.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "core/Random.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "effects/EffectModel.h"
#include "render/BaseRenderSystem.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\LuchiPil";
static const SEffectModelTexts kModelTexts = {kSource, L"No find attribute  NameModel", L"Load luchi model."};

namespace {

float RandomFraction() { return static_cast<float>(zel::Rand()) / 32767.0f; }

// A range read by the rules of the shafts: a negative minimum gives 0, a maximum below 0 or
// below the minimum gives the minimum; 1 when the two differ.
int ReadRange(const zelxml::TiXmlAttributeSet& attributes, const char* minName, const char* maxName, float& minimum,
              float& maximum) {
  // An attribute that is absent leaves the caller's value, which is 0 here because Load has just
  // run Release. A minimum of 0.4 with a maximum of 0.1 ends as 0.4 and 0.4 and returns 0, which
  // turns the flicker off.
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper(minName)) minimum = a->FloatValue();
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper(maxName)) maximum = a->FloatValue();
  if (minimum < 0.0f) minimum = 0.0f;
  if (maximum < 0.0f || maximum < minimum) maximum = minimum;
  return minimum != maximum ? 1 : 0;
}

}  // namespace

CLuchiPil::CLuchiPil() : zelgame::CBaseGeometryObject(0) { m_priority = zelgame::OBJECT_PRIORITY_VERY_LOW; }

CLuchiPil::~CLuchiPil() { CLuchiPil::Release(0); }

zelmath::AABBox3<float> CLuchiPil::GetAABBoxPr() { return m_mesh.GetBox(); }

int CLuchiPil::Load(uint32_t flags) {
  m_mesh.Load(flags);
  if (flags & 0xFF0000) m_pilTexture.Load(flags);
  return 1;
}

int CLuchiPil::UnLoad(uint32_t flags) {
  m_mesh.UnLoad(flags);
  if (flags & 0xFF0000) m_pilTexture.UnLoad(flags);
  return 1;
}

HRESULT CLuchiPil::Release(int mode) {
  m_layers.clear();
  m_mesh.Release(mode);
  m_pilTexture.Release(mode);
  m_minDTime = m_maxDTime = 0;
  m_randDTime = 0;
  m_minAlpha = m_maxAlpha = 0;
  m_randAlpha = 0;
  // Timer and interval both at 0 make the first Update with an active flicker pick a target at
  // once.
  m_timer = m_interval = 0;
  m_direction = 0;
  m_speed = 1.0f;
  return zelgame::CBaseGeometryObject::Release(mode);
}

HRESULT CLuchiPil::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  Release(0);
  HRESULT result = 0;
  SEffectModelNames names;
  // On false the load ends with the result the helper has set; names.render is used only after it
  // succeeds.
  if (!LoadEffectModel(element, path, flags, kModelTexts, m_mesh, result, names)) return result;
  if (const wchar_t* texture = element->AttributeUpper(L"TexturePil")) {
    names.render->LoadTexture(texture, m_pilTexture, flags, zelcore::D3D_USAGE_DEFAULT);
  }
  for (zelgame::TiXmlElement* pil = element->FirstChildElementUpper("Pil"); pil;
       pil = pil->NextSiblingElementUpper("Pil")) {
    SLuchiPilLayer layer;
    const zelxml::TiXmlAttributeSet& attributes = pil->Attributes();
    if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("du")) layer.Du = a->FloatValue();
    if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("su")) layer.Su = a->FloatValue();
    if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("sv")) layer.Sv = a->FloatValue();
    if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("Speed")) layer.Speed = a->FloatValue();
    layer.TextureMatrix.m00 = layer.Su;
    layer.TextureMatrix.m11 = layer.Sv;
    layer.TextureMatrix.m20 = layer.Du;
    layer.TextureMatrix.m21 = layer.Offset;
    m_layers.push_back(layer);
  }
  if (zelgame::TiXmlElement* luchi = element->FirstChildElementUpper("Luchi")) {
    const zelxml::TiXmlAttributeSet& attributes = luchi->Attributes();
    m_randDTime = ReadRange(attributes, "MinDTime", "MaxDTime", m_minDTime, m_maxDTime);
    m_randAlpha = ReadRange(attributes, "MinAlpha", "MaxAlpha", m_minAlpha, m_maxAlpha);
    if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("Speed")) m_speed = a->FloatValue();
  }
  m_renderSettingsID = names.render->GetRenderSettingsID(L"MT_LUCHI_PIL");
  SetLocationMatrix3D(m_mesh.GetTransform());
  m_material = m_mesh.GetD3DMaterial(0);
  // The flicker starts from the model's own diffuse alpha, so nothing jumps before the first
  // target is picked.
  m_curAlpha = m_targetAlpha = m_material.Diffuse.a;
  m_direction = 0;
  m_objectAlpha = 1.0f;
  SavePos();
  return 0;
}

void CLuchiPil::ApplyAlpha() {
  // With an object alpha of 0.5 and a flicker alpha of 0.6 the material gets 0.3.
  m_material.Diffuse.a = m_material.Ambient.a = m_objectAlpha * m_curAlpha;
  if (!m_mesh.Empty()) m_mesh.SetD3DMaterial(0, m_material);
}

HRESULT CLuchiPil::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  if (!IsUpdateForPriority()) return 0;
  for (SLuchiPilLayer& layer : m_layers) {
    layer.Offset -= layer.Speed * frameTime;
    // Shifts the offset by one whole texture unit: -0.95 at speed 0.5 over 0.2 seconds becomes
    // -1.05, then -0.05.
    if (layer.Offset < -1.0f) layer.Offset += 1.0f;
    layer.TextureMatrix.m20 = layer.Du;
    layer.TextureMatrix.m21 = layer.Offset;
  }
  // Both ranges must have a real width. With a fixed time or a fixed alpha no target is ever
  // picked and the alpha stays as loaded.
  if (m_randDTime == 1 && m_randAlpha == 1) {
    m_timer += frameTime;
    if (m_timer >= m_interval) {
      m_targetAlpha = m_minAlpha + RandomFraction() * (m_maxAlpha - m_minAlpha);
      // The direction is taken from the current alpha, so a new target may arrive while the walk
      // to the last one is unfinished.
      m_direction = m_curAlpha > m_targetAlpha ? -1.0f : (m_curAlpha < m_targetAlpha ? 1.0f : 0.0f);
      m_timer = 0;
      m_interval = m_minDTime + RandomFraction() * (m_maxDTime - m_minDTime);
    }
  }
  if (m_direction != 0.0f) {
    m_curAlpha += m_direction * frameTime * m_speed;
    // The test depends on the sign of the walk, so an overshoot lands exactly on the target: from
    // 0.45 up to 0.5 a step of 0.1 gives 0.5 and stops.
    if ((m_direction > 0.0f && m_curAlpha >= m_targetAlpha) || (m_direction < 0.0f && m_curAlpha <= m_targetAlpha)) {
      m_curAlpha = m_targetAlpha;
      m_direction = 0.0f;
    }
  }
  ApplyAlpha();
  return 0;
}

HRESULT CLuchiPil::Render() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  // Without a model there is nothing to draw (and nothing to complain about every frame).
  if (!IsUpdateForPriority() || !render || m_mesh.Empty()) return 0;
  render->SetTransform(256, &GetDrawMatrix());
  render->RenderMesh(m_mesh, 0);
  // Bound once, since the layers share one dust texture and differ only in their matrices.
  render->BindTexture(1, m_pilTexture);
  for (SLuchiPilLayer& layer : m_layers) {
    render->SetTransform(17, &layer.TextureMatrix);
    render->SetEnableTransformTexture(1, 1);
    render->BindRenderSettings(m_renderSettingsID, 0, 0, 1, false);
    render->RenderMeshEx(m_mesh, 0, 1, 1, 1, 1);
  }
  render->SetEnableTransformTexture(1, 0);
  // Stage 1 is given back, so the next draws do not take the dust along.
  render->BindEmptyTexture(1);
  return 0;
}

void CLuchiPil::LoadTransformForMesh() {
  zelgame::CBaseGeometryObject::LoadTransformForMesh();
  if (m_mesh.Empty()) return;
  SetLocationMatrix3D(m_mesh.GetTransform());
  SavePos();
}

void CLuchiPil::SetAlpha(float alpha) {
  m_objectAlpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
  // A NaN fails both comparisons above and comes through the clamp; it is the one value unequal to
  // itself, and becomes 1 here.
  if (!(m_objectAlpha == m_objectAlpha)) m_objectAlpha = 1.0f;
  ApplyAlpha();
}

float CLuchiPil::GetAlpha() const { return m_objectAlpha; }
