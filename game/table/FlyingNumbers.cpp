/*
 * Shows point values as rows of digit models that fade in, settle and drift to a target, each
 * driven by its own clock, with a delay held as negative time. The score effect reuses these
 * numbers: as one finishes, its value passes through the last-value field into a running count.
 * When no numbers are left, the count swells once and flies to the position given to Start. Digits
 * have to be loaded before anything can be drawn, and Start has to precede Add, because it clears
 * the count and its pulse period.
 */
#include "table/FlyingNumbers.h"

#include <cmath>
#include <string>

#include "table/ModelCache.h"
#include "table/TableMath.h"
#include "table/TableSound.h"

void SFlyingNumber::Init(int value, const zelmath::Vec3<float>& position) {
  m_digits.clear();
  if (value >= 1) {
    for (char c : std::to_string(value)) m_digits.push_back(c - '0');
  }
  m_position = m_start = position;
  m_target = position + zelmath::Vec3<float>(0.0f, 0.0f, 100.0f);
  m_alpha = 1.0f;
  m_time = 0.0f;
  m_active = true;
  m_value = value;
  m_scale = 0.4f;
}

// After the delay the clock runs through three stages at different rates: about 0.3 s fading in,
// 0.15 s settling from scale 0.52 to 0.4, and 0.67 s drifting and fading out. The clamps at 1 and
// 2 make each stage begin at its exact first value. With m_skipIntro the clock jumps straight to
// 2.
void SFlyingNumber::Update(float dt) {
  if (!m_active) return;
  if (m_time < 0.0f) m_time += dt;
  if (m_time < 0.0f) return;
  float t = m_time;
  if (m_skipIntro && t < 2.0f) t = 2.0f;
  if (t < 1.0f) {
    m_time = t + 3.3f * dt;
    m_alpha = m_time;
    m_scale = 0.4f * 0.6f * m_time + 0.28f;
    m_position.z = m_start.z + 70.0f;
    if (m_time >= 1.0f) {
      m_time = 1.0f;
      m_alpha = 1.0f;
      m_scale = 0.52f;
    }
  } else if (t < 2.0f) {
    m_time = t + 6.7f * dt;
    m_position.z = m_start.z + 70.0f;
    m_scale = (1.3f - (m_time - 1.0f) * 0.3f) * 0.4f;
    if (m_time >= 2.0f) {
      m_time = 2.0f;
      m_scale = 0.4f;
    }
  } else if (t < 3.0f) {
    m_time = t + 1.5f * dt;
    const float u = m_time - 2.0f;
    m_position = m_start + (m_target - m_start) * u;
    // Continues the height held in the first two stages; a number without an intro never had it
    // and starts at m_start itself.
    if (!m_skipIntro) m_position.z += 70.0f;
    m_alpha = 1.0f - u;
    m_colour.r = m_startColour.r + (m_endColour.r - m_startColour.r) * u;
    m_colour.g = m_startColour.g + (m_endColour.g - m_startColour.g) * u;
    m_colour.b = m_startColour.b + (m_endColour.b - m_startColour.b) * u;
    m_scale = 0.4f * (std::sin(kTablePi * u) * m_scaleSwing + m_baseScale);
  } else {
    m_position = m_target;
    m_alpha = 0.0f;
    m_active = false;
  }
}

CFlyingNumbers::CFlyingNumbers() : m_digitSpacing(0.0f), m_lastValue(-1) {}

void CFlyingNumbers::LoadDigits() {
  m_digitModels.assign(10, nullptr);
  CModelCache* cache = CModelCache::GetInstance();
  for (int d = 0; d < 10; ++d) {
    m_digitModels[d] = cache->FindModel(L"Card.ZELM", L"digit_" + std::to_wstring(d));
  }
  m_digitSpacing = 55.0f;
}

void CFlyingNumbers::Add(int value, const zelmath::Vec3<float>& position, float delay) {
  // Maps 70 points to 0 and 250 to 1. A value of 160 gives 0.5, hence a starting red of 0.125,
  // green of 0.5 and an extra swing of 0.1.
  const float f = (value - 70) / 180.0f;
  SFlyingNumber number;
  number.Init(value, position);
  // Has to follow Init, which sets the clock to 0.
  number.m_time = -delay;
  number.m_startColour.r = (1.0f - 0.75f) * f;
  number.m_startColour.g = (1.0f - f) * 1.0f;
  number.m_scaleSwing = 0.2f * f;
  m_numbers.push_back(number);
}

void CFlyingNumbers::Update(float dt) {
  for (auto it = m_numbers.begin(); it != m_numbers.end();) {
    it->Update(dt);
    if (!it->m_active) {
      m_lastValue = it->m_value;
      it = m_numbers.erase(it);
    } else {
      ++it;
    }
  }
}

void CFlyingNumbers::RenderNumber(const SFlyingNumber& number, bool switchRender2D) {
  const int n = static_cast<int>(number.m_digits.size());
  const float s = number.m_scale;
  for (int j = 0; j < n; ++j) {
    const int digit = number.m_digits[j];
    // Before LoadDigits the model list is empty, and this size test then skips the digit.
    if (digit < 0 || digit > 9 || static_cast<size_t>(digit) >= m_digitModels.size()) continue;
    ITableModel* model = m_digitModels[digit];
    if (!model) continue;
    if (switchRender2D) model->SetRender2D(0);
    // The row begins half its width to the left: three digits at scale 0.4 are 22 units apart and
    // lie at -33, -11 and 11.
    model->SetPosition3D(zelmath::Vec3<float>(
        number.m_position.x + m_digitSpacing * s * (j - n / 2.0f), number.m_position.y,
        number.m_position.z));
    model->SetScaleX(s);
    model->SetScaleZ(s);
    model->RenderColor(number.m_alpha, number.m_colour);
    model->RenderAsOverlay(0.8f * std::sin(kTablePi * number.m_time));
    // The count and the flying numbers share these models, so the flag is set back after each
    // digit.
    if (switchRender2D) model->SetRender2D(1);
  }
}

void CFlyingNumbers::Render() {
  for (const SFlyingNumber& number : m_numbers) {
    if (number.m_time >= 0.0f) RenderNumber(number, false);
  }
}

void CFlyingNumbers::SetWorldMatrix(const zelmath::Mat4<float>& matrix) {
  for (ITableModel* model : m_digitModels) {
    if (model) model->SetWorldMatrix3D(matrix);
  }
}

void CScoreEffect::Start(const zelmath::Vec3<float>& position, float delay) {
  m_count.m_period = 0.0f;
  m_count.m_value = 0;
  m_count.m_scale = 0.0f;
  m_count.m_baseScale = 1.1f;
  m_count.m_scaleSwing = 2.5f;
  m_finished = false;
  m_pulseArmed = true;
  m_flying = false;
  m_running = true;
  m_flightTo = position;
  // One clock serves the whole effect: below -1 it waits, from -1 to 0 the count swells, and from
  // 0 to 1 it flies.
  m_time = -1.0f - delay;
}

void CScoreEffect::Add(int value, const zelmath::Vec3<float>& position, float delay) {
  m_numbers.Add(value, position, delay);
  // Bonus numbers head for the origin, where the count stands, growing from nothing to scale 0.8
  // midway and shrinking again.
  for (SFlyingNumber& number : m_numbers.Numbers()) {
    number.m_target = zelmath::Vec3<float>();
    number.m_baseScale = 0.0f;
    number.m_scaleSwing = 2.0f;
    number.m_skipIntro = true;
  }
  // The first delay above 1 sets the pulse period, so 1.75 gives 0.75 s; with no such delay Update
  // falls back to 0.75.
  if (m_count.m_period <= 0.0f) m_count.m_period = delay - 1.0f;
}

void CScoreEffect::Update(float dt) {
  // The numbers are not advanced during this wait, so their own delays begin after it.
  if (m_time < -1.0f) {
    m_time += dt;
    return;
  }
  if (!m_flying) {
    m_numbers.Update(dt);
    if (m_numbers.GetLastValue() > 0) {
      const float time = m_count.m_time;
      const float period = m_count.m_period;
      const float base = m_count.m_baseScale;
      const float swing = m_count.m_scaleSwing;
      // Init rebuilds the digits for the new sum but also resets the clock, which is put back so
      // that the pulse runs on unbroken.
      m_count.Init(m_count.m_value + m_numbers.GetLastValue(), zelmath::Vec3<float>());
      m_count.m_time = time;
      m_count.m_period = period;
      m_count.m_baseScale = base;
      m_count.m_scaleSwing = swing;
      PlayTableSound(L"Chislo");
      m_numbers.SetLastValue(0);
    }
    const int v = m_count.m_value;
    if (v > 0) {
      const float period = m_count.m_period > 0.0f ? m_count.m_period : 0.75f;
      m_count.m_time += dt / period;
      // Here m_scaleSwing is the peak itself, not an addition to the base. The base changes near
      // the peak, where it cancels out, and the swing changes near the pulse's end, where the sine
      // is about zero, so neither makes a visible jump. A count of 420 gives a base of 1.1 and a
      // swing of 1.7.
      if (m_pulseArmed && m_count.m_time > 0.5f) {
        m_pulseArmed = false;
        m_count.m_baseScale = v / 4200.0f + 1.0f;
      }
      if (m_numbers.Numbers().empty()) {
        m_count.m_time = 0.0f;
        m_flying = true;
        m_flightFrom = m_count.m_position;
      }
      if (m_count.m_time > 1.0f) {
        m_pulseArmed = true;
        m_count.m_time -= 1.0f;
        m_count.m_scaleSwing = m_count.m_baseScale + 0.5f + v / 4200.0f;
      }
      m_count.m_scale =
          0.4f * (std::sin(kTablePi * m_count.m_time) * (m_count.m_scaleSwing - m_count.m_baseScale) +
                  m_count.m_baseScale);
    } else if (m_numbers.Numbers().empty()) {
      // No points were gathered, so the effect ends without a flight.
      m_finished = true;
      m_running = false;
    }
    return;
  }
  if (m_finished) return;
  const float base = m_count.m_baseScale;
  if (m_time < 0.0f) {
    m_time += dt / m_riseDuration;
    m_count.m_scale = 0.4f * (0.3f * std::sin((m_time + 1.0f) * kTablePi) + base);
    if (m_time >= 0.0f) {
      m_time = 0.0f;
      m_count.m_scale = 0.4f * base;
    }
    return;
  }
  m_time += dt / m_flightDuration;
  if (m_time < 1.0f) {
    zelmath::Vec3<float> d = m_flightTo - m_flightFrom;
    // The height difference is left out so that the sideways bow, 200 units at midway, stays
    // level.
    d.y = 0.0f;
    d = NormalizedOrZero(d);
    const zelmath::Vec3<float> p = TurnAboutY(d, kTablePi * 0.5f);
    m_count.m_position = m_flightFrom +
                         (m_flightTo - m_flightFrom) * (1.0f - std::cos(kTablePi * 0.5f * m_time)) +
                         zelmath::Vec3<float>(p.x, 0.0f, p.z) * (200.0f * std::sin(kTablePi * m_time));
    m_count.m_scale = std::cos(kTablePi * 0.5f * m_time) * base * 0.4f;
  } else {
    m_count.m_position = m_flightTo;
    m_count.m_scale = 0.0f;
    m_finished = true;
    m_running = false;
  }
}

void CScoreEffect::Render() {
  m_numbers.Render();
  // The count appears once the first bonus number has landed.
  if (m_count.m_value > 0) m_numbers.RenderNumber(m_count, true);
}

bool& FlyingPointsSwitch() {
  static bool on = true;
  return on;
}
