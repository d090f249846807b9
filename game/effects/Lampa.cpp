/*
 * Drives one model's opacity through timed phases. Load reads the model and settings and enters
 * the first phase; Update adds frame time to m_tempTime, calls NextState for each phase that has
 * run out, then blends between m_alphaFrom and m_alphaTo. ApplyAlpha pushes the result, multiplied
 * by the object's own alpha, to the mesh that Render draws. NextState sets the length and alphas
 * of the phase it enters but leaves m_tempTime alone, so surplus time carries over into the next
 * phase.
 */
#include "effects/Lampa.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "core/Random.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "effects/EffectModel.h"
#include "render/BaseRenderSystem.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\Lampa";
static const SEffectModelTexts kModelTexts = {kSource, L"No find attribute  NameModel", L"Load lampa model."};

namespace {

float RandomFraction() { return static_cast<float>(zel::Rand()) / 32767.0f; }

}  // namespace

CLampa::CLampa() : zelgame::CBaseGeometryObject(0) { m_visible = 0; }

CLampa::~CLampa() { CLampa::Release(0); }

zelmath::AABBox3<float> CLampa::GetAABBoxPr() { return m_mesh.GetBox(); }

// Returns 1 whatever the mesh reports.
int CLampa::Load(uint32_t flags) {
  m_mesh.Load(flags);
  return 1;
}

int CLampa::UnLoad(uint32_t flags) {
  m_mesh.UnLoad(flags);
  return 1;
}

// Load depends on these zeros: attributes that are absent leave them in place, and the random ramp
// flags are only ever raised there, not lowered. The object's alpha returns to 1, so a SetAlpha
// made before Load is lost.
void CLampa::Clear() {
  m_timeVis = m_timeUnVis = 0;
  m_minAlpha = m_maxAlpha = 0;
  m_randTVis = m_randTUnVis = m_randAlphaVis = m_randAlphaUnVis = 0;
  m_timeAddAlpha = m_timeSubAlpha = 0;
  m_fadeInTimer = m_fadeOutTimer = m_fadeInTime = m_fadeOutTime = 0;
  m_minTimeVis = m_maxTimeVis = m_minTimeUnVis = m_maxTimeUnVis = 0;
  m_randTimeVis = m_randTimeUnVis = 0;
  m_state = UNLIT;
  m_phaseTime = m_tempTime = m_curAlpha = 0;
  m_objectAlpha = 1.0f;
  m_visible = 0;
}

HRESULT CLampa::Release(int mode) {
  m_mesh.Release(mode);
  Clear();
  return zelgame::CBaseGeometryObject::Release(mode);
}

HRESULT CLampa::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  Release(0);
  HRESULT result = 0;
  SEffectModelNames names;
  // On false, Load ends with the result the helper filled in, and the settings stay cleared.
  if (!LoadEffectModel(element, path, flags, kModelTexts, m_mesh, result, names)) return result;

  const zelxml::TiXmlAttributeSet& attributes = element->Attributes();
  m_phaseSteps.SetSource(path, L"TimeVis, TimeUnVis or a phase time range");
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("TVisible")) {
    const int visible = a->IntValue();
    // 1 starts lit; the other states are taken as they are, anything else starts unlit.
    m_state = visible == 1 ? LIT : (visible >= UNLIT && visible <= TURNING_OFF ? visible : UNLIT);
  }
  struct SFloat {
    const char* name;
    float* value;
  };
  const SFloat floats[] = {{"TimeVis", &m_timeVis}, {"TimeUnVis", &m_timeUnVis}, {"MinAlpha", &m_minAlpha},
                           {"MaxAlpha", &m_maxAlpha}, {"TempTime", &m_tempTime}};
  for (const SFloat& f : floats) {
    if (const zelxml::TiXmlAttribute* a = attributes.FindUpper(f.name)) *f.value = a->FloatValue();
  }
  struct SInt {
    const char* name;
    int* value;
  };
  const SInt ints[] = {{"fRandTVis", &m_randTVis},
                       {"fRandTUnVis", &m_randTUnVis},
                       {"fRandAlphaV", &m_randAlphaVis},
                       {"fRandAlphaUnV", &m_randAlphaUnVis}};
  for (const SInt& f : ints) {
    if (const zelxml::TiXmlAttribute* a = attributes.FindUpper(f.name)) *f.value = a->IntValue();
  }
  // Negative lengths become 0; a negative ramp would hand time back to the loop in Update instead
  // of using it up.
  auto nonNegative = [&](const char* name, float& value) {
    if (const zelxml::TiXmlAttribute* a = attributes.FindUpper(name)) value = std::max(a->FloatValue(), 0.0f);
  };
  // The minimum must be read first because the maximum is compared with it. 0.2 and 0.5 give a
  // random ramp; 0.5 and 0.3 raise the maximum to 0.5 and give a fixed ramp of 0.5. With no
  // maximum the ramp is fixed at the minimum, and if that is 0 too, the lamp switches directly.
  nonNegative("MinTimeVis", m_minTimeVis);
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("MaxTimeVis")) {
    m_maxTimeVis = std::max(a->FloatValue(), 0.0f);
    if (m_minTimeVis < m_maxTimeVis) {
      m_randTimeVis = 1;
    } else {
      m_maxTimeVis = m_minTimeVis;
    }
  }
  nonNegative("MinTimeUnVis", m_minTimeUnVis);
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("MaxTimeUnVis")) {
    m_maxTimeUnVis = std::max(a->FloatValue(), 0.0f);
    if (m_minTimeUnVis < m_maxTimeUnVis) {
      m_randTimeUnVis = 1;
    } else {
      m_maxTimeUnVis = m_minTimeUnVis;
    }
  }
  nonNegative("TimeAddAlpha", m_timeAddAlpha);
  nonNegative("TimeSubAlpha", m_timeSubAlpha);
  if (const wchar_t* settings = element->AttributeUpper(L"RenderName")) {
    m_mesh.SetRenderSettings(0, names.render->GetRenderSettingsID(settings));
  }

  // The first phase uses the plain settings, without the random options. TempTime counts as time
  // already spent in it: TimeVis 2 with TempTime 1.5 leaves 0.5 before a lit lamp changes, which
  // can put equal lamps out of step.
  if (m_state == LIT) {
    m_curAlpha = m_maxAlpha;
    m_phaseTime = m_timeVis;
  } else {
    m_curAlpha = m_minAlpha;
    m_phaseTime = m_timeUnVis;
  }
  ApplyAlpha();
  SetLocationMatrix3D(m_mesh.GetTransform());
  SavePos();
  return 0;
}

float CLampa::LitAlpha() {
  return m_randAlphaVis ? m_maxAlpha - RandomFraction() * (m_maxAlpha - m_minAlpha) : m_maxAlpha;
}

// Measured up from the minimum, so the same numbers give 0.4. Both functions span the full range,
// hence a random lit phase can come out darker than a random unlit one.
float CLampa::UnlitAlpha() {
  return m_randAlphaUnVis ? m_minAlpha + RandomFraction() * (m_maxAlpha - m_minAlpha) : m_minAlpha;
}

void CLampa::ApplyAlpha() { m_mesh.SetAlphaAll(m_objectAlpha * m_curAlpha); }

// Each direction either switches directly or passes through a TURNING state, chosen by ramp
// settings that only Load and Clear change. With a TURNING state in use, the matching fade time
// therefore stays 0 and the phase after it holds a steady alpha.
void CLampa::NextState() {
  switch (m_state) {
    case UNLIT:
      if (m_minTimeVis == 0.0f && m_randTimeVis == 0) {
        m_state = LIT;
        m_phaseTime = m_randTVis ? RandomFraction() * m_timeVis : m_timeVis;
        // Saved before m_curAlpha is overwritten, as the fade in Update starts from it.
        m_alphaFrom = m_curAlpha;
        m_curAlpha = LitAlpha();
        m_alphaTo = m_curAlpha;
        if (m_timeAddAlpha > 0.0f) {
          // Capped at the phase's length so the fade can finish within it; a phase of length 0
          // gets no fade.
          m_fadeInTime = std::min(m_timeAddAlpha, m_phaseTime);
          m_fadeInTimer = 0.0f;
        }
      } else {
        m_state = TURNING_ON;
        m_alphaFrom = m_curAlpha;
        m_alphaTo = LitAlpha();
        m_phaseTime = m_randTimeVis ? m_minTimeVis + RandomFraction() * (m_maxTimeVis - m_minTimeVis) : m_minTimeVis;
      }
      break;
    case TURNING_ON:
      // Lands exactly on the target, since the last blended frame usually stops short of it.
      m_curAlpha = m_alphaTo;
      m_state = LIT;
      m_phaseTime = m_randTVis ? RandomFraction() * m_timeVis : m_timeVis;
      break;
    case LIT:
      // Mirrors the way on, with the UnVis ramp settings and TimeSubAlpha.
      if (m_minTimeUnVis == 0.0f && m_randTimeUnVis == 0) {
        m_state = UNLIT;
        m_alphaFrom = m_curAlpha;
        m_phaseTime = m_randTUnVis ? RandomFraction() * m_timeUnVis : m_timeUnVis;
        m_curAlpha = UnlitAlpha();
        m_alphaTo = m_curAlpha;
        if (m_timeSubAlpha > 0.0f) {
          m_fadeOutTime = std::min(m_timeSubAlpha, m_phaseTime);
          m_fadeOutTimer = 0.0f;
        }
      } else {
        m_state = TURNING_OFF;
        m_alphaFrom = m_curAlpha;
        m_alphaTo = UnlitAlpha();
        m_phaseTime =
            m_randTimeUnVis ? m_minTimeUnVis + RandomFraction() * (m_maxTimeUnVis - m_minTimeUnVis) : m_minTimeUnVis;
      }
      break;
    default:  // TURNING_OFF
      m_curAlpha = m_alphaTo;
      m_phaseTime = m_randTUnVis ? RandomFraction() * m_timeUnVis : m_timeUnVis;
      m_state = UNLIT;
      break;
  }
  ApplyAlpha();
}

HRESULT CLampa::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  // With both times 0 there is no cycle, and the lamp keeps the alpha Load gave it.
  if (!IsUpdateForPriority() || (m_timeVis == 0.0f && m_timeUnVis == 0.0f)) return 0;
  // Both fade timers run in every state; NextState restarts the one it needs when a fade begins.
  m_fadeInTimer += frameTime;
  m_tempTime += frameTime;
  m_fadeOutTimer += frameTime;

  // A cycle whose phases all came out 0 long would never let the loop end: once a whole cycle
  // consumed no time the frame stops there.
  const int cycleStart = m_state;
  float consumed = 0.0f;
  m_phaseSteps.BeginFrame();
  // One long frame can pass through several phases. With direct switching, TimeVis 0.3 and
  // TimeUnVis 0.1, a lit lamp at 0.45 goes unlit with 0.15 left, then lit again with 0.05, and
  // stops there.
  while (m_tempTime >= m_phaseTime) {
    if (!m_phaseSteps.Take()) {
      m_tempTime = 0.0f;
      break;
    }
    m_tempTime -= m_phaseTime;
    consumed += m_phaseTime;
    NextState();
    // Back in the starting state, a full cycle is complete; if it used time, counting restarts for
    // the next one.
    if (m_state == cycleStart) {
      if (consumed == 0.0f) break;
      consumed = 0.0f;
    }
  }

  switch (m_state) {
    case TURNING_ON:
    case TURNING_OFF: {
      // A ramp of length 0 counts as finished, which also avoids dividing by zero. A ramp of 0.4
      // from alpha 0.2 to 1.0 gives f = 0.25 and alpha 0.4 after 0.1.
      const float f = m_phaseTime > 0.0f ? m_tempTime / m_phaseTime : 1.0f;
      m_curAlpha = (1.0f - f) * m_alphaFrom + f * m_alphaTo;
      break;
    }
    case LIT:
      // Without a fade, m_curAlpha already holds the target from NextState. With one, f stops at 1
      // and the target is held for the rest of the phase.
      if (m_fadeInTime > 0.0f) {
        const float f = std::min(m_fadeInTimer / m_fadeInTime, 1.0f);
        m_curAlpha = (1.0f - f) * m_alphaFrom + f * m_alphaTo;
      }
      break;
    default:
      if (m_fadeOutTime > 0.0f) {
        const float f = std::min(m_fadeOutTimer / m_fadeOutTime, 1.0f);
        m_curAlpha = (1.0f - f) * m_alphaFrom + f * m_alphaTo;
      }
      break;
  }
  ApplyAlpha();
  return 0;
}

HRESULT CLampa::Render() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  // Without a model there is nothing to draw (and nothing to complain about every frame).
  if (!IsUpdateForPriority() || !render || m_mesh.Empty()) return 0;
  if (m_render2D) {
    render->SetTransform3DWorld2D(&GetDrawMatrix(), 1);
  } else {
    render->SetTransform(256, &GetDrawMatrix());
  }
  render->RenderMesh(m_mesh, 0);
  return 0;
}

void CLampa::LoadTransformForMesh() {
  zelgame::CBaseGeometryObject::LoadTransformForMesh();
  // An empty mesh has no transform to take, so the object's own location is left as it is.
  if (m_mesh.Empty()) return;
  SetLocationMatrix3D(m_mesh.GetTransform());
  SavePos();
}

void CLampa::SetAlpha(float alpha) {
  // Kept apart from m_curAlpha so the cycle runs on undisturbed; Update reapplies the product, and
  // Release resets this factor.
  m_objectAlpha = alpha;
  ApplyAlpha();
}

float CLampa::GetAlpha() const { return m_objectAlpha; }

// The flag also decides which transform call Render makes, so the mesh's smoothing is switched
// together with it.
void CLampa::SetRender2D(int render2D) {
  m_render2D = render2D;
  m_mesh.SetAllTypeSmooth(render2D ? 0 : 4);
}
