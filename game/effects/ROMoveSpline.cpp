/*
 * Moves an animated model along the points of a spline. Load reads the settings, frames and
 * spline, then puts the mover at a random place in its cycle. Update first runs out any pause,
 * then advances two fractions: m_phase picks the animation frame, and m_progress is the share of
 * the current segment covered, from which position, heading and scale follow. The draw methods all
 * end in Draw, which uses the state Update left behind. A segment nominally takes TimeMove
 * whatever its length, so speed changes from segment to segment, and Update eases that change.
 */
#include "effects/ROMoveSpline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "core/DebugLog.h"
#include "core/Random.h"
#include "core/xml/XmlElement.h"
#include "render/BaseRenderSystem.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\ROMoveSpline";

namespace {

const size_t kMaxName = 69;
const uint32_t kTextureFlags = 0xFF0000;
const wchar_t* const kSettings = L"MT_TEXTURE_ALPHA_CULL_NONE";
// At a segment's start the mover keeps the previous ground speed and eases to its own over this
// share of the segment.
const float kEase = 0.4f;

float Random01() { return static_cast<float>(zel::Rand()) / 32767.0f; }

// A zero vector comes back unchanged, which avoids dividing by zero when two points coincide.
zelmath::Vec3<float> Normalised(zelmath::Vec3<float> v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0.0f ? v * (1.0f / length) : v;
}

// Warns as well as tests: 69 characters pass, 70 do not.
bool TooLong(const std::wstring& name, const char* what) {
  if (name.size() <= kMaxName) return false;
  ZEL_LOG_WARNING("", kSource, L"CROMoveSpline::Load. %hs name too long: %ls", what, name.c_str());
  return true;
}

}  // namespace

CROMoveSpline::CROMoveSpline() : zelgame::CBaseGeometryObject(0) {
  if (zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance()) {
    m_renderSettings = render->GetRenderSettingsID(kSettings);
  }
}

CROMoveSpline::~CROMoveSpline() { CROMoveSpline::Release(0); }

zelmath::AABBox3<float> CROMoveSpline::GetAABBoxPr() {
  zelmath::AABBox3<float> box = zelgame::CBaseGeometryObject::GetAABBoxPr();
  for (auto& frame : m_frames) {
    if (frame) zelmath::JoinAABBox(box, frame->GetAABBox(2));
  }
  return box;
}

int CROMoveSpline::Load(uint32_t flags) {
  for (auto& frame : m_frames) {
    if (frame) frame->Load(flags);
  }
  // Textures follow only when the flags carry a bit of kTextureFlags; the frames get every call.
  if (m_textureMode && (flags & kTextureFlags)) {
    for (int i = 0; i < m_countKadr; ++i) m_textures[size_t(i)].Load(flags);
  }
  return 1;
}

int CROMoveSpline::UnLoad(uint32_t flags) {
  for (auto& frame : m_frames) {
    if (frame) frame->UnLoad(flags);
  }
  if (m_textureMode && (flags & kTextureFlags)) {
    for (int i = 0; i < m_countKadr; ++i) m_textures[size_t(i)].UnLoad(flags);
  }
  return 1;
}

// Sets the start to match the direction: point 0 going forward, the last point going back, so 4 of
// 5 points. Without a spline the index stays 0.
void CROMoveSpline::DrawDirection() {
  m_direction = (zel::Rand() % 2) != 0 ? 1 : -1;
  m_pointIndex = m_direction == 1 ? 0 : std::max(PointCount() - 1, 0);
}

// With stops of 2 and 4, a draw of 0.5 gives a pause of 3.
float CROMoveSpline::DrawStop() { return m_timeStop1 + Random01() * (m_timeStop2 - m_timeStop1); }

int32_t CROMoveSpline::PointCount() { return m_spline ? m_spline->GetCountPoint() : 0; }

// Returns 1 when the spline fails to load, in which case the start position is not drawn, and 0 on
// success.
HRESULT CROMoveSpline::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"CROMoveSpline::Load. Null xml element.");
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  // Repeats the constructor's lookup, which is skipped if no render system exists at that point.
  if (render) m_renderSettings = render->GetRenderSettingsID(kSettings);
  m_modelFile = path ? path : L"";
  m_animSteps.SetSource(m_modelFile.c_str(), L"TimeAnim");
  m_moveSteps.SetSource(m_modelFile.c_str(), L"TimeMove");
  if (const zelgame::TiXmlElement* model = element->FirstChildElementUpper("Model")) {
    if (const wchar_t* name = model->AttributeUpper(L"Model")) m_modelName = name;
    if (const wchar_t* file = model->AttributeUpper(L"FileModel")) m_modelFile = file;
    m_splineName = m_modelName;
    m_splineFile = m_modelFile;
    // Unless "FileSpline" says otherwise, the spline file is the model file with its last letter
    // changed to P. The copy is made after "FileModel" is read so that it follows that choice.
    if (!m_splineFile.empty()) m_splineFile.back() = L'P';
    if (const wchar_t* spline = model->AttributeUpper(L"Spline")) m_splineName = spline;
    if (const wchar_t* file = model->AttributeUpper(L"FileSpline")) m_splineFile = file;
    for (std::wstring* name : {&m_modelName, &m_splineName}) {
      if (TooLong(*name, "Model or spline")) name->clear();
    }
    model->QueryIntAttributeUpper(L"CountKadr", &m_countKadr);
    // Bounds the later loops that index the frame and texture arrays by m_countKadr.
    if (m_countKadr > kMaxFrames) {
      ZEL_LOG_WARNING("", kSource, L"CROMoveSpline::Load. CountKadr %d cut to %d.", m_countKadr, kMaxFrames);
      m_countKadr = kMaxFrames;
    }
    if (m_countKadr < 0) m_countKadr = 0;
    float time = 0.0f;
    if (model->QueryFloatAttributeUpper(L"TimeAnim", &time) == zelxml::TIXML_SUCCESS) {
      // The rate is the reciprocal, so zero cannot be accepted; a time of 0.5 gives a rate of 2
      // cycles per time unit.
      if (time > 0.0f) {
        m_timeAnim = time;
        m_animRate = 1.0f / time;
      } else {
        ZEL_LOG_WARNING("", kSource, L"CROMoveSpline::Load. TimeAnim %f kept at %f.", double(time), double(m_timeAnim));
      }
    }
    model->QueryFloatAttributeUpper(L"Alpha", &m_alpha);
    model->QueryIntAttributeUpper(L"zEnable", &m_zEnable);
    if (const wchar_t* texture = model->AttributeUpper(L"Texture")) {
      // One model is drawn with changing textures, numbered from 1 without padding: "fly" and a
      // count of 3 load fly1.tga to fly3.tga.
      m_textureMode = 1;
      for (int i = 1; i <= m_countKadr && render; ++i) {
        wchar_t number[16];
        std::swprintf(number, 16, L"%d", i);
        render->LoadTexture((std::wstring(texture) + number + L".tga").c_str(), m_textures[size_t(i - 1)], flags,
                            zelcore::ED3D_USAGE(0));
      }
    }
  }
  if (const zelgame::TiXmlElement* move = element->FirstChildElementUpper("Move")) {
    float time = 0.0f;
    if (move->QueryFloatAttributeUpper(L"TimeMove", &time) == zelxml::TIXML_SUCCESS) {
      if (time > 0.0f) {
        m_timeMove = time;
        m_moveRate = 1.0f / time;
      } else {
        ZEL_LOG_WARNING("", kSource, L"CROMoveSpline::Load. TimeMove %f kept at %f.", double(time), double(m_timeMove));
      }
    }
    move->QueryIntAttributeUpper(L"Loop", &m_loop);
    move->QueryIntAttributeUpper(L"Rand", &m_rand);
    move->QueryFloatAttributeUpper(L"MaxScale", &m_maxScale);
    move->QueryFloatAttributeUpper(L"MinScale", &m_minScale);
    move->QueryFloatAttributeUpper(L"TimeStop1", &m_timeStop1);
    move->QueryFloatAttributeUpper(L"TimeStop2", &m_timeStop2);
    move->QueryIntAttributeUpper(L"SmoothDir", &m_smoothDir);
    move->QueryIntAttributeUpper(L"UpKoef", &m_upKoef);
    if (move->QueryIntAttributeUpper(L"Infinity", &m_infinity) == zelxml::TIXML_SUCCESS && m_infinity == 0) {
      // Any nonzero value keeps Update going; with m_infinity at 0, Stop then works in every mode.
      m_running = 2;
    }
  }
  // Run after the attributes are read, because it uses the file name and m_alpha. A failed load
  // leaves the slot null.
  auto loadFrame = [&](size_t slot, const std::wstring& name) {
    m_frames[slot].reset(new (std::nothrow) zelgame::CStaticObject3D());
    if (m_frames[slot] && !m_frames[slot]->LoadModel(m_modelFile.c_str(), name.c_str(), flags | 0x8)) {
      m_frames[slot].reset();
    }
    if (!m_frames[slot]) return;
    m_frames[slot]->SetRender2D(0);
    m_frames[slot]->GetMesh().SetAlphaAll(m_alpha);
  };
  if (!m_modelName.empty()) {
    if (m_textureMode) {
      loadFrame(0, m_modelName);
    } else {
      for (int i = 1; i <= m_countKadr; ++i) {
        wchar_t number[16];
        std::swprintf(number, 16, L"%.2d", i);
        // Frame names get two digits, such as "bird01", except that a single frame uses the name
        // as it stands.
        loadFrame(size_t(i - 1), m_countKadr == 1 ? m_modelName : m_modelName + number);
      }
    }
  }
  m_spline.reset(new (std::nothrow) zelgame::CPointObject3D());
  if (m_spline && m_spline->LoadModel(m_splineFile.c_str(), m_splineName.c_str(), flags | 0x9) != 1) m_spline.reset();
  if (!m_spline) return 1;
  const int32_t count = PointCount();
  for (int32_t i = 0; i < count; ++i) {
    const float y = m_spline->GetPoint(uint32_t(i), true).y;
    // The first point sets both extremes, whatever they held before; Update scales the model by
    // its height between them.
    if (i == 0 || y > m_highestY) m_highestY = y;
    if (i == 0 || y < m_lowestY) m_lowestY = y;
  }
  m_phase = 0.0f;
  m_currentFrame = 0;
  m_progress = 0.0f;
  m_pointIndex = 0;
  m_direction = 1;
  if (m_rand) DrawDirection();
  // Zero bounds make DrawStop return 0, so a looping mover has no pauses.
  if (m_loop) m_timeStop1 = m_timeStop2 = 0.0f;
  m_stopTime = DrawStop();
  m_stopTimer = 0.0f;
  // Start is drawn over a full cycle of pause and travel. With 5 points, TimeMove 2 and a pause of
  // 3 the total is 13; a draw landing on 8 ends the pause and gives index int((8 - 3) / 2) = 2.
  const float total = float(count) * m_timeMove + m_stopTime;
  const float x = Random01() * total;
  if (x > m_stopTime) m_stopTimer = m_stopTime;
  int32_t index = int32_t((x - m_stopTime) / m_timeMove);
  index = std::max(0, std::min(index, count - 1));
  if (index < 1 && m_direction == -1) index = 1;
  // Leaves a whole segment ahead when going forward: with 5 points the highest start is 3.
  if (index >= count - 1 && m_direction == 1) index = count - 2;
  m_pointIndex = std::max(0, index);
  // Negative lengths mean there is no earlier segment, so the first one runs without easing.
  m_previousLength = m_currentLength = -1.0f;
  // A zero step puts the model in place before the first real frame, provided no pause is pending.
  Update(0.0f, nullptr);
  return 0;
}

CROMoveSpline::Vec3 CROMoveSpline::CurrentPoint() {
  return m_spline ? m_spline->GetPoint(uint32_t(std::max(m_pointIndex, 0)), true) : Vec3();
}

// Past the end a loop wraps round: with 5 points, index 4 going forward leads to 0, and index 0
// going back leads to 4. Without a loop the path is extended by the heading.
CROMoveSpline::Vec3 CROMoveSpline::NextPoint() {
  const int32_t count = PointCount();
  const int32_t n = m_pointIndex + m_direction;
  if (n >= 0 && n < count) return m_spline->GetPoint(uint32_t(n), true);
  if (!m_loop) return CurrentPoint() + m_heading;
  return m_spline ? m_spline->GetPoint(n < 0 ? uint32_t(std::max(count - 1, 0)) : 0u, true) : Vec3();
}

HRESULT CROMoveSpline::Update(float dt, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  if (!IsUpdateForPriority() || m_running == 0) return 0;
  if (m_loop == 0 && m_stopTime > m_stopTimer) {
    m_stopTimer += dt;
    // The pause halts animation as well as movement, because nothing below has run yet.
    if (m_stopTime > m_stopTimer) return 0;
  }
  m_phase += dt * m_animRate;
  m_animSteps.BeginFrame();
  // A long frame may span several cycles: 2.3 becomes 0.3 after two steps. When a step is refused,
  // the remainder is dropped.
  while (m_phase > 1.0f) {
    if (!m_animSteps.Take()) {
      m_phase = 0.0f;
      break;
    }
    m_phase -= 1.0f;
  }
  // The small subtraction keeps a phase of exactly 1 inside the range: 8 frames give int(7.999) =
  // 7. At phase 0 the value -0.001 truncates to 0.
  m_currentFrame = std::max(0, int32_t(float(m_countKadr) * m_phase - 0.001f));
  if (m_textureMode) {
    if (m_currentFrame < kMaxFrames) {
      zelcore::CTexture& texture = m_textures[size_t(m_currentFrame)];
      texture.Load(0x10000);
      if (m_frames[0]) m_frames[0]->GetMesh().SetTexture(0, 0, texture);
    }
    // In this mode slot 0 holds the only model, so the frame number is put back once its texture
    // is set.
    m_currentFrame = 0;
  }
  const int32_t count = PointCount();
  if (m_spline && count > 0) {
    const float v = m_moveRate;
    if (m_previousLength > 0.1f) {
      float w = v;
      // The rate that would keep the previous ground speed, at most twice the normal one. With v
      // 0.5 and lengths 3 then 2 it is 0.75; at progress 0.2 the blend k is 0.5, giving a rate of
      // 0.625.
      if (m_currentLength > 0.1f) w = std::min(v * m_previousLength / m_currentLength, 2.0f * v);
      const float k = std::min(m_progress / kEase, 1.0f);
      m_progress += ((1.0f - k) * w + k * v) * dt;
    } else {
      m_progress += v * dt;
    }
    m_moveSteps.BeginFrame();
    while (m_progress > 1.0f) {
      if (!m_moveSteps.Take()) {
        m_progress = 0.0f;
        break;
      }
      // Saved before the index moves on, while length and heading still belong to the segment just
      // finished.
      m_previousLength = m_currentLength;
      m_previousHeading = m_heading;
      m_pointIndex += m_direction;
      m_progress -= 1.0f;
      if (!m_loop) {
        if (m_pointIndex <= 0 || m_pointIndex >= count - 1) {
          // Zero lengths switch the easing off, so the new run does not inherit the speed of the
          // last one.
          m_currentLength = m_previousLength = 0.0f;
          m_pointIndex = 0;
          if (m_rand) DrawDirection();
          m_stopTime = DrawStop();
          m_stopTimer = 0.0f;
          // Taken after the new start and direction are set, so the mover faces its first segment
          // instead of turning out of its old heading.
          m_previousHeading = Normalised(NextPoint() - CurrentPoint());
        }
      } else {
        // Wraps only beyond the last point, because a loop also travels the segment from the last
        // point back to the first.
        if (m_pointIndex > count - 1 && m_direction == 1) m_pointIndex = 0;
        if (m_pointIndex < 0 && m_direction == -1) m_pointIndex = count - 1;
      }
    }
    const Vec3 c = CurrentPoint(), p = NextPoint();
    const float t = m_progress;
    m_position = c * (1.0f - t) + p * t;
    Vec3 d = p - c;
    // Drops the height difference so that the model stays level while climbing or descending.
    d.y = 0.0f;
    d = Normalised(d);
    const float t2 = std::min(t, 1.0f);
    // Turns gradually over the whole segment: halfway through, both headings weigh the same.
    m_heading = m_previousHeading * (1.0f - t2) + d * t2;
    // Measured on the ground, without height; the next Update uses it for easing.
    m_currentLength = std::sqrt((p.x - c.x) * (p.x - c.x) + (p.z - c.z) * (p.z - c.z));
    float s = (m_maxScale + m_minScale) * 0.5f;
    // A nearly flat spline keeps the average scale, which avoids dividing by a tiny height.
    // Otherwise higher means closer to MaxScale: a quarter of the way up between 1 and 2 gives
    // 1.25.
    if (m_highestY - m_lowestY > 0.01f) {
      const float k = std::min(1.0f, std::max(0.0f, (m_position.y - m_lowestY) / (m_highestY - m_lowestY)));
      s = m_maxScale * k + m_minScale * (1.0f - k);
    }
    if (zelgame::CStaticObject3D* model = CurrentModel()) model->SetScale(s, 1.0f, s);
  }
  // Outside the spline block, so a model without a spline is still placed, at the last m_position.
  if (zelgame::CStaticObject3D* model = CurrentModel()) {
    model->SetPosition3D(m_position);
    if (m_smoothDir) model->SetDirection3D(m_heading);
    // Travelling backwards flips the sign, so UpKoef 1 gives an up vector of (0, -1, 0).
    const float u = float(m_direction == -1 ? -m_upKoef : m_upKoef);
    model->SetUp3D(Vec3(0.0f, u, 0.0f));
  }
  return 0;
}

// False hides the mover during a pause. True guarantees a current model, which Draw relies on.
bool CROMoveSpline::PrepareDraw(bool checkPause) {
  zelgame::CStaticObject3D* model = CurrentModel();
  if (checkPause && m_loop == 0 && m_stopTimer < m_stopTime) return false;
  if (!model) return false;
  model->SetPosition3D(m_position);
  return true;
}

HRESULT CROMoveSpline::Draw(EDraw kind, float alpha, const zelcore::SRGBColor& colour, int b, int c, int d, int e) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return 0;
  zelgame::CStaticObject3D* model = CurrentModel();
  if (kind == kColour) {
    // The colour draw checks neither the priority nor the running flag.
    if (!PrepareDraw(true)) return 0;
  } else if (!IsUpdateForPriority()) {
    return 0;
  } else if (m_running == 0) {
    // A stopped mover is drawn where it was last placed.
    if (!model) return 0;
  } else if (!PrepareDraw(true)) {
    return 0;
  }
  // The push must be matched by the pop below, so no return may be added between them.
  if (m_zEnable) render->SetGlobalZEnable(1, true);
  const Mat4 world = model->GetTempMatrix3D();
  render->SetTransform(256, &world);
  render->BindRenderSettings(m_renderSettings, 0, 0, 1, false);
  if (kind == kColour) {
    render->RenderColorEx(model->GetMesh(), alpha, colour, 0, 1, 1, 1, 1);
  } else {
    render->RenderMeshEx(model->GetMesh(), 0, b, c, d, e);
  }
  if (m_zEnable) render->PopGlobalZEnable();
  return 0;
}

HRESULT CROMoveSpline::Render() { return Draw(kPlain, 0.0f, zelcore::SRGBColor(), 1, 1, 1, 1); }

HRESULT CROMoveSpline::RenderModelEx(int a, int b, int c, int d, int e) {
  (void)a;
  return Draw(kPlain, 0.0f, zelcore::SRGBColor(), b, c, d, e);
}

HRESULT CROMoveSpline::RenderColor(float alpha, const zelcore::SRGBColor& colour) {
  // Recorded before Draw decides, so requests that draw nothing are counted too.
  ++m_colorDraws;
  m_lastAlpha = alpha;
  m_lastColour = colour;
  return Draw(kColour, alpha, colour, 1, 1, 1, 1);
}

HRESULT CROMoveSpline::Release(int mode) {
  (void)mode;
  for (auto& frame : m_frames) frame.reset();
  m_spline.reset();
  return 0;
}

void CROMoveSpline::SetAlpha(float alpha) {
  for (int i = 0; i < m_countKadr && i < kMaxFrames; ++i) {
    // Multiplies the loaded alpha each time rather than the last result, so calls do not compound:
    // 0.8 and 0.5 give 0.4 however often it is called.
    if (m_frames[size_t(i)]) m_frames[size_t(i)]->GetMesh().SetAlphaAll(m_alpha * alpha);
  }
}

void CROMoveSpline::Stop(int mode) {
  // Mode 1 stops any mover; other modes stop only one whose m_infinity is 0.
  if (mode == 1 || m_infinity == 0) m_running = 0;
}

int CROMoveSpline::InRect(zelmath::Rect2<float> rect) {
  zelgame::CStaticObject3D* model = CurrentModel();
  return model ? model->InRect(rect) : 0;
}

int CROMoveSpline::GetModelsNames(zel_string* names, int count) {
  int written = 0;
  for (int i = 0; i < m_countKadr && i < kMaxFrames && written < count; ++i) {
    // In texture mode only slot 0 can hold a model, so at most one name is written.
    if (!m_frames[size_t(i)]) continue;
    const wchar_t* name = m_frames[size_t(i)]->GetMesh().GetNameModel();
    if (name && *name) names[written++] = name;
  }
  return written;
}

void CROMoveSpline::UpdateTempMatrix() {
  zelgame::CBaseGeometryObject::UpdateTempMatrix();
  for (auto& frame : m_frames) {
    // Every frame gets the matrix, so a change of frame does not show an outdated placement.
    if (frame) frame->SetWorldMatrix3D(GetTempMatrix3D());
  }
}
