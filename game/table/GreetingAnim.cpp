/*
 * Runs a greeting on one clock, m_time, whose spans 0 to 1, 1 to 2 and 2 to 3 are growth, hold and
 * fade; a phase's speed factor sets its real length. Start has to come first, because a new record
 * counts as finished.
 */
#include "table/GreetingAnim.h"

#include <cmath>

#include "table/TableMath.h"

void CGreetingAnim::Start() {
  m_scale = 0.0f;
  m_alpha = 0.0f;
  m_time = 0.0f;
  m_finished = false;
}

void CGreetingAnim::Update(float dt) {
  if (m_finished) return;
  if (m_time < 1.0f) {
    m_time += 2.0f * dt;
    m_scale = m_alpha = m_time;
  } else if (m_time < 2.0f) {
    m_time += 4.0f * dt;
  } else if (m_time < 3.0f) {
    m_time += 2.0f * dt;
    // The sine falls from sin(pi/2) = 1 at time 2 to sin(pi) = 0 at time 3.
    m_alpha = std::sin(kTablePi * ((m_time - 2.0f) * 0.5f + 0.5f));
  } else {
    m_time = 0.0f;
    m_finished = true;
  }
}

int CGreetingAnim::UpdateLevelCompleted(float dt) {
  if (m_finished) return 0;
  if (m_time < 1.0f) {
    m_time += 2.0f * dt;
    m_scale = m_alpha = m_time;
    return m_time >= 1.0f ? 1 : 0;
  }
  if (m_time < 2.0f) {
    m_time += dt;
    return m_time >= 2.0f ? 2 : 0;
  }
  if (m_time < 3.0f) {
    m_time += 2.0f * dt;
    m_alpha = std::sin(kTablePi * ((m_time - 2.0f) * 0.5f + 0.5f));
    return 0;
  }
  m_time = 0.0f;
  m_finished = true;
  return 0;
}

void CGreetingAnim::Render() {
  if (m_finished || !m_model) return;
  m_model->SetScaleX(m_scale);
  m_model->SetScaleZ(m_scale);
  m_model->SetAlpha(m_alpha);
  m_model->Render();
}
