/*
 * Shows a numbered set of models one at a time to play an animation. Load turns settings given in
 * seconds into a phase counted in cycles, Update moves the phase and wraps it after the cycle and
 * its pause, and rendering picks a frame from it. Pause lengths are multiplied by the direction,
 * so they share the sign of the phase. Frame slots can be empty, so code that uses one checks for
 * null. Rendering does not look at m_play, so a stopped or paused loop can still draw its current
 * frame.
 */
#include "effects/ROAnimModelLoop.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "core/DebugLog.h"
#include "core/Random.h"
#include "core/xml/XmlElement.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\ROAnimModelLoop";

namespace {

// Model and file names are held to 49 characters, as the model files hold them.
const size_t kMaxName = 49;
// A pause is drawn at random only when its maximum is above this many cycles.
const float kRandomPauseFrom = 0.1f;

float Random01() { return static_cast<float>(zel::Rand()) / 32767.0f; }

float Fraction(float value) { return value - std::floor(value); }

}  // namespace

CROAnimModelLoop::CROAnimModelLoop() : zelgame::CBaseGeometryObject(0) {}

CROAnimModelLoop::~CROAnimModelLoop() { CROAnimModelLoop::Release(0); }

zelmath::AABBox3<float> CROAnimModelLoop::GetAABBoxPr() {
  zelmath::AABBox3<float> box = zelmath::AABBox3<float>();
  for (int i = 0; i < m_frameCount; ++i) {
    if (m_frames[size_t(i)]) zelmath::JoinAABBox(box, m_frames[size_t(i)]->GetAABBox(2));
  }
  return box;
}

int CROAnimModelLoop::Load(uint32_t flags) {
  for (auto& frame : m_frames) {
    if (frame) frame->Load(flags);
  }
  return 1;
}

int CROAnimModelLoop::UnLoad(uint32_t flags) {
  for (auto& frame : m_frames) {
    if (frame) frame->UnLoad(flags);
  }
  return 1;
}

HRESULT CROAnimModelLoop::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"CROAnimModelLoop::Load. Null xml element.");
  // A second load starts from an empty flip-book.
  for (auto& frame : m_frames) frame.reset();
  std::wstring name, file = path ? path : L"";
  if (const wchar_t* value = element->AttributeUpper(L"NameModel")) name = value;
  if (const wchar_t* value = element->AttributeUpper(L"FileModel")) file = value;
  if (name.size() > kMaxName) {
    ZEL_LOG_WARNING("", kSource, L"CROAnimModelLoop::Load. Model name too long: %ls", name.c_str());
    name.clear();
  }
  int value = 0;
  float number = 0.0f;
  if (element->QueryIntAttributeUpper(L"CountKadr", &value) == zelxml::TIXML_SUCCESS) {
    m_frameCount = value < 0 ? 0 : (value > kMaxFrames ? kMaxFrames : value);
  }
  if (element->QueryFloatAttributeUpper(L"CountKadrSek", &number) == zelxml::TIXML_SUCCESS && m_frameCount > 0) {
    // Cycles per second: 24 frames a second over 12 frames gives 2. The count must be read first.
    m_rate = number / static_cast<float>(m_frameCount);
  }
  if (element->QueryIntAttributeUpper(L"Napr", &value) == zelxml::TIXML_SUCCESS) m_napr = value == -1 ? -1 : 1;
  if (element->QueryIntAttributeUpper(L"Play", &value) == zelxml::TIXML_SUCCESS) m_play = value;
  if (element->QueryIntAttributeUpper(L"Infinity", &value) == zelxml::TIXML_SUCCESS) {
    m_infinity = value;
    // Overrides whatever Play said, so this must stay after it; Update moves the phase only while
    // m_play is 1.
    if (value == 0) m_play = 2;
  }
  if (element->QueryIntAttributeUpper(L"Overlay", &value) == zelxml::TIXML_SUCCESS) m_overlay = value;
  // Turns seconds into signed cycles, so rate and direction must already be known: at 2 cycles a
  // second, a pause of 3 seconds is 6 forward and -6 backward.
  const float toPhase = m_rate * static_cast<float>(m_napr);
  if (element->QueryFloatAttributeUpper(L"TimeStop", &number) == zelxml::TIXML_SUCCESS) m_pauseLength = number * toPhase;
  if (element->QueryFloatAttributeUpper(L"TimeStop1", &number) == zelxml::TIXML_SUCCESS) m_pauseMin = number * toPhase;
  if (element->QueryFloatAttributeUpper(L"TimeStop2", &number) == zelxml::TIXML_SUCCESS) m_pauseMax = number * toPhase;
  element->QueryFloatAttributeUpper(L"Alpha", &m_alpha);
  if (element->QueryIntAttributeUpper(L"StopRender", &value) == zelxml::TIXML_SUCCESS) m_stopRender = value;
  int addZero = 1;
  element->QueryIntAttributeUpper(L"AddZero", &addZero);
  if (m_pauseMax > kRandomPauseFrom) DrawPause();

  for (int i = 1; i <= m_frameCount && !name.empty(); ++i) {
    wchar_t number2[8];
    std::swprintf(number2, 8, addZero == 0 && i >= 10 ? L"%.d" : L"%.2d", i);
    // A single frame uses the bare name; otherwise frame 3 of "Bird" is "Bird03".
    const std::wstring frameName = m_frameCount == 1 ? name : name + number2;
    std::unique_ptr<zelgame::CStaticObject3D> frame(new (std::nothrow) zelgame::CStaticObject3D());
    // A frame that fails keeps its number, so the others hold their places in the cycle and
    // nothing is drawn during its share.
    if (!frame || !frame->LoadModel(file.c_str(), frameName.c_str(), flags | 0x8)) continue;
    frame->SetRender2D(0);
    m_frames[size_t(i - 1)] = std::move(frame);
  }
  m_phase = 0.0f;
  SavePos();
  return 0;
}

void CROAnimModelLoop::DrawPause() { m_pauseLength = m_pauseMin + Random01() * (m_pauseMax - m_pauseMin); }

HRESULT CROAnimModelLoop::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  if (!IsUpdateForPriority() || m_play != 1 || m_frameCount < 1) return 0;
  m_phase += m_rate * frameTime * static_cast<float>(m_napr);
  if (m_napr == 1 && m_phase > m_pauseLength + 1.0f) {
    // With a pause of 0.5, phase 1.6 becomes 0.1: the overshoot carries into the next cycle, and
    // whole extra cycles are dropped. The next pause is drawn afterwards because this step needs
    // the length just used.
    m_phase = Fraction(m_phase - m_pauseLength);
    if (m_pauseMax > kRandomPauseFrom) DrawPause();
  } else if (m_napr == -1 && m_phase < m_pauseLength - 1.0f) {
    // The mirror case: pause -0.5 and phase -1.6 give -0.1.
    m_phase = -Fraction(m_pauseLength - m_phase);
    if (m_pauseMax > kRandomPauseFrom) DrawPause();
  }
  return 0;
}

int CROAnimModelLoop::FrameForPhase() {
  float phase = m_phase;
  if (phase > 1.0f || phase < -1.0f) {
    // m_currentFrame is left alone here, so InRect keeps testing the last frame picked.
    if (!m_stopRender) return -1;
    phase = phase > 1.0f ? 1.0f : -1.0f;
  }
  // The small cut keeps the index below the count when the phase is exactly 1: 12 frames give
  // 11.999, so index 11. Backward, phase 0 gives 11 and -1 gives 0, which plays from last to
  // first.
  const float count = static_cast<float>(m_frameCount) - 0.001f;
  const int index = m_napr == -1 ? static_cast<int>((phase + 1.0f) * count) : static_cast<int>(count * phase);
  m_currentFrame = index;
  return index;
}

HRESULT CROAnimModelLoop::Render() { return RenderFrameEx(-1, -1, -1, -1, -1); }

HRESULT CROAnimModelLoop::RenderFrameEx(int a, int b, int c, int d, int e) {
  if (!IsUpdateForPriority()) return 0;
  const int index = FrameForPhase();
  zelgame::CStaticObject3D* frame = GetFrame(index);
  if (!frame) return 0;
  // Only a selects the path; when it is -1 the other four are ignored.
  const bool plain = a == -1;
  if (m_overlay) {
    const float alpha = frame->GetAlpha() * m_alpha;
    for (int pass = 0; pass < 2; ++pass) {
      if (plain) {
        frame->RenderAsOverlay(alpha);
      } else {
        frame->RenderAsOverlayEx(alpha, a, b, c, d, e, 1);
      }
    }
  } else if (plain) {
    frame->Render();
  } else {
    frame->RenderEx(a, b, c, d, e, 1);
  }
  return 0;
}

HRESULT CROAnimModelLoop::Release(int mode) {
  (void)mode;
  for (auto& frame : m_frames) frame.reset();
  return 0;
}

// Empty slots and unnamed models are skipped, so a position in names is not a frame number.
int CROAnimModelLoop::GetModelsNames(zel_string* names, int count) {
  int written = 0;
  for (int i = 0; i < m_frameCount && written < count; ++i) {
    if (!m_frames[size_t(i)]) continue;
    const wchar_t* name = m_frames[size_t(i)]->GetMesh().GetNameModel();
    if (!name || !*name) continue;
    names[written++] = name;
  }
  return written;
}

int CROAnimModelLoop::InRect(zelmath::Rect2<float> rect) {
  zelgame::CStaticObject3D* frame = GetFrame(m_currentFrame);
  if (!frame) return 0;
  return frame->InRect(rect);
}

void CROAnimModelLoop::LoadTransformForMesh() {
  for (auto& frame : m_frames) {
    if (frame) frame->SetLocationMatrix3D(Mat4());
  }
  // The first frame's placement becomes that of the whole loop. Its own matrix is then reset, so
  // the placement is held in one place and shared by all frames.
  if (zelgame::CStaticObject3D* first = m_frames[0].get()) {
    first->LoadTransformForMesh();
    SetLocationMatrix3D(first->GetLocationMatrix3D());
    first->SetLocationMatrix3D(Mat4());
  }
  SavePos();
}

// Goes to the meshes and leaves m_alpha alone, which only scales overlay drawing.
void CROAnimModelLoop::SetAlpha(float alpha) {
  for (auto& frame : m_frames) {
    if (frame) frame->GetMesh().SetAlphaAll(alpha);
  }
}

// With m_infinity set, a mode other than 1 just rewinds, and a running loop plays on from the
// start. Pause, in contrast, keeps the phase.
void CROAnimModelLoop::Stop(int mode) {
  if (mode == 1) m_play = 2;
  m_phase = 0.0f;
  if (m_infinity == 0) m_play = 2;
}

void CROAnimModelLoop::Pause() { m_play = 0; }

void CROAnimModelLoop::UpdateTempMatrix() {
  zelgame::CBaseGeometryObject::UpdateTempMatrix();
  for (auto& frame : m_frames) {
    if (frame) frame->SetWorldMatrix3D(GetTempMatrix3D());
  }
}
