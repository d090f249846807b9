/*
 * Moves a model out from the counter and back, with distance, scale and alpha all following half a
 * sine wave over kDuration.
 */
#include "windows/FlyingIcon.h"

#include <cmath>

#include "table/TableObjects.h"
#include "windows/GamePanel.h"

namespace {
const float kPi = 3.14159265358979f;
const float kDuration = 1.5f;
}  // namespace

void CFlyingIcon::Start() {
  Interface::CGamePanel* panel = Interface::CGamePanel::Instance();
  StartFrom(panel ? panel->GetComboLabelPosition() : Vec3(0.0f, 0.0f, 0.0f));
}

void CFlyingIcon::StartFrom(const Vec3& counter) {
  m_finished = false;
  m_progress = 0.0f;
  m_position = m_endPoint;
  m_scale.x = 0.0f;
  m_scale.z = 0.0f;
  m_alpha = 1.0f;
  m_endPoint = counter;
  m_mirrorPoint = Vec3(-counter.x, counter.y, counter.z);
}

void CFlyingIcon::Update(float dt, zelgame::CMouseCursor*) {
  if (m_finished) return;
  m_progress += dt / kDuration;
  if (m_progress >= 1.0f) {
    m_progress = 0.0f;
    m_finished = true;
    return;
  }
  Vec3 d = m_mirrorPoint - m_endPoint;
  const float length = d.Length();
  if (length > 0.0f) d = d * (1.0f / length);
  // d points from the counter to its mirror image across X = 0. For a counter at X 300 it is (-1,
  // 0, 0), so the farthest point is the counter plus (200, 0, 150); at X 0 it is zero and the
  // offset is (200, 0, 0).
  const Vec3 offset(200.0f + 150.0f * d.z, -150.0f * d.y, -150.0f * d.x);
  const float s = std::sin(kPi * m_progress);
  m_position = m_endPoint + offset * s;
  m_alpha = s;
  m_scale.x = m_scale.z = 0.8f * s;
}

void CFlyingIcon::Render() {
  if (!m_model) return;
  m_model->SetPosition3D(m_position);
  m_model->SetScaleX(m_scale.x);
  m_model->SetScaleZ(m_scale.z);
  m_model->SetAlpha(m_alpha);
  m_model->Render();
}
