/*
 * Moves a frame animation up the screen in pulses, waits, and starts again from the bottom. Load
 * or SetFrameAnim supplies the body and sets the counters; Update then picks a column when a rise
 * begins, follows changes of the display height and hands over to UpdateSwim. There m_pulseTime is
 * the progress of the current pulse, m_pulseIndex the pulses begun in this rise and m_start the
 * point the pulse leaves from. A pulse time of exactly 0 marks a new pulse, and a pulse index of 0
 * a new rise.
 */
#include "effects/Meduza.h"

#include <cmath>
#include <new>

#include "core/DebugLog.h"
#include "core/Random.h"
#include "core/xml/XmlElement.h"
#include "render/BaseRenderSystem.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\Meduza";

namespace {

const float kPi = 3.14159265f;
const int32_t kDefaultStep = 100;
// Pulses of a rise beyond the screen's height in steps.
const int kLoadExtraPulses = 5;
const int kSetExtraPulses = 1;
const float kSway = 5.0f;
// The column lies on the left half of the screen, this far in from the middle.
const float kColumnMargin = 100.0f;

// The result runs from 0 to 1 with both ends included, as long as zel::Rand stays within 0 to
// 32767.
float Random01() { return static_cast<float>(zel::Rand()) / 32767.0f; }

float ModeHeight() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  // Without a render system the height matches the initial value of m_screenHeight, so pulses can
  // still be counted.
  return render ? static_cast<float>(render->GetModeHeight()) : 768.0f;
}

}  // namespace

CMeduza::CMeduza() : zelgame::CBaseGeometryObject(0) {}

CMeduza::~CMeduza() = default;

int32_t CMeduza::CountPulses(int extra) const {
  // Whole steps only: height 768, step 100 and 5 extra give 7 + 5 = 12. The step is a divisor here
  // and must not be 0.
  return static_cast<int32_t>(m_screenHeight) / m_step + extra;
}

zelmath::AABBox3<float> CMeduza::GetAABBox(int space) {
  return m_body ? m_body->GetAABBox(space) : zelmath::AABBox3<float>();
}

zelmath::AABBox3<float> CMeduza::GetAABBoxPr() { return m_body ? m_body->GetAABBox(2) : zelmath::AABBox3<float>(); }

int CMeduza::Load(uint32_t flags) { return m_body ? m_body->Load(flags) : 1; }

int CMeduza::UnLoad(uint32_t flags) { return m_body ? m_body->UnLoad(flags) : 1; }

HRESULT CMeduza::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  (void)flags;
  m_body.reset(new (std::nothrow) CSimpleFrameAnim());
  if (!m_body || m_body->Load(element, path, 0) < 0) {
    // A body that failed to load is dropped, so the other methods find null and do nothing.
    m_body.reset();
    return 1;
  }
  if (zelgame::TiXmlElement* own = element ? element->FirstChildElementUpper("PropertiesCMeduza") : nullptr) {
    float scale = 0.0f;
    if (own->QueryFloatAttributeUpper(L"Scale", &scale) == zelxml::TIXML_SUCCESS) SetBodyScale(scale);
    int step = 0;
    if (own->QueryIntAttributeUpper(L"Step", &step) == zelxml::TIXML_SUCCESS) SetStep(step);
    own->QueryFloatAttributeUpper(L"PauseTime", &m_pauseTime);
    float left = 0.0f, right = 0.0f;
    const bool hasLeft = own->QueryFloatAttributeUpper(L"ColumnLeft", &left) == zelxml::TIXML_SUCCESS;
    const bool hasRight = own->QueryFloatAttributeUpper(L"ColumnRight", &right) == zelxml::TIXML_SUCCESS;
    // Cleared first, so that loading again without a valid range goes back to the left half.
    m_hasColumnRange = false;
    if (hasLeft && hasRight && left <= right) {
      m_hasColumnRange = true;
      m_columnLeft = left;
      m_columnRight = right;
    } else if (hasLeft || hasRight) {
      ZEL_LOG_WARNING("", kSource, L"CMeduza::Load. The column range needs ColumnLeft up to ColumnRight: the left half kept.");
    }
  }
  m_screenHeight = ModeHeight();
  m_pauseClock = 0.0f;
  // Together with the index set to the count below, this puts the object in the wait after a last
  // pulse, so the first rise begins only once PauseTime has passed.
  m_pulseTime = 2.0f;
  m_pulseCount = CountPulses(kLoadExtraPulses);
  m_pulseIndex = m_pulseCount;
  m_start.z = -m_screenHeight / 2.0f;
  return 0;
}

// Unlike Load, this starts without a wait: index and pulse time are 0, so the next active Update
// picks a column and begins the first pulse.
int CMeduza::SetFrameAnim(CSimpleFrameAnim* body, int unused) {
  (void)unused;
  m_body.reset(body);
  m_screenHeight = ModeHeight();
  m_pulseIndex = 0;
  m_pauseClock = 0.0f;
  m_pulseTime = 0.0f;
  m_pulseCount = CountPulses(kSetExtraPulses);
  m_start.z = -m_screenHeight / 2.0f;
  return m_pulseCount;
}

void CMeduza::SetBodyScale(float scale) {
  if (m_body) m_body->SetScaleFactor(scale);
}

void CMeduza::SetStep(int step) {
  if (step <= 0) {
    ZEL_LOG_WARNING("", kSource, L"CMeduza::SetStep. Step %d is not positive: %d kept.", step, kDefaultStep);
    // CountPulses divides by the step, so 0 must not get through.
    step = kDefaultStep;
  }
  m_step = step;
  m_pulseCount = CountPulses(kSetExtraPulses);
}

int CMeduza::GetStepIndex() { return m_pulseIndex; }

int CMeduza::GetStepCount() { return m_pulseCount; }

HRESULT CMeduza::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!IsUpdateForPriority() || !render) return 0;
  if (m_pulseIndex == 0) {
    const float r = Random01();
    // Without a range, a display 1024 wide gives columns from 0 down to (100 - 1024) / 2 = -462.
    m_columnX = m_hasColumnRange ? m_columnLeft + r * (m_columnRight - m_columnLeft)
                                 : r * (kColumnMargin - static_cast<float>(render->GetModeWidth())) * 0.5f;
  }
  const float height = static_cast<float>(render->GetModeHeight());
  // The display mode can change while the object lives; the pulses are then counted again for the
  // new height.
  if (height != m_screenHeight) {
    m_screenHeight = height;
    m_pulseCount = CountPulses(kLoadExtraPulses);
  }
  // Comes before the body's own update, so a Play begun here is already in effect when the body
  // advances.
  UpdateSwim(frameTime, m_columnX, m_pauseTime);
  if (m_body) m_body->Update(frameTime, cursor);
  return 0;
}

void CMeduza::UpdateSwim(float frameTime, float x, float pause) {
  if (!m_body) return;
  // The exact comparison works because the end of a pulse assigns 0 itself. Raising the index also
  // keeps Update from picking another column during this rise.
  if (m_pulseTime == 0.0f) {
    m_body->Play();
    ++m_pulseIndex;
  }
  // The speed falls from 1 at the start of a pulse to cos(pi / 3) = 0.5 at its end. During the
  // wait the pulse time drifts towards 1.5, where the cosine is 0, and so stays above 1 at
  // ordinary frame times.
  const float speed = std::cos(m_pulseTime * kPi / 3.0f);
  m_start.x = x;
  const Vec3 target(x, 0.0f, m_start.z + static_cast<float>(m_step));
  m_pulseTime += speed * frameTime;
  if (m_pulseTime < 1.0f) {
    // The sine is 0 at both ends of the pulse, so the body leaves and rejoins the column smoothly,
    // at most kSway to one side.
    const float s = m_swaySide != 0 ? std::sin(m_pulseTime * kPi) : std::sin(m_pulseTime * -kPi);
    m_body->SetPosition3D(Vec3(x + kSway * s, 0.0f, m_start.z + static_cast<float>(m_step) * m_pulseTime));
    return;
  }
  m_pauseClock += frameTime;
  // More pulses to come: snap to the exact end point, so overshoot does not add up, and begin the
  // next one on the other side.
  if (m_pulseIndex != m_pulseCount) {
    m_swaySide = m_swaySide ? 0 : 1;
    m_body->SetPosition3D(target);
    m_start = target;
    m_pulseTime = 0.0f;
    return;
  }
  if (!(m_pauseClock > pause)) return;
  // Makes the next Update choose a new column; the body stays at the top for this frame, while
  // m_start already lies at the bottom.
  m_pulseIndex = 0;
  m_swaySide = m_swaySide ? 0 : 1;
  m_body->SetPosition3D(target);
  m_start = target;
  m_start.z = -m_screenHeight / 2.0f;
  m_pauseClock = 0.0f;
  m_pulseTime = 0.0f;
}

HRESULT CMeduza::Render() {
  if (IsUpdateForPriority() && m_body) m_body->Render();
  return 0;
}

HRESULT CMeduza::Release(int mode) {
  (void)mode;
  if (m_body) m_body->Clear();
  return 0;
}

void CMeduza::UpdateTempMatrix() {
  if (m_body) m_body->UpdateTempMatrix();
}
