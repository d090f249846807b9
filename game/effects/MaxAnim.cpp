#include "effects/MaxAnim.h"

#include <new>

#include "scene/StaticObject3D.h"

CMaxAnim::CMaxAnim() : zelgame::CBaseGeometryObject(0) {}

CMaxAnim::~CMaxAnim() { CMaxAnim::Release(0); }

int CMaxAnim::LoadAnimation(const wchar_t*, const wchar_t*) { return 0; }

void CMaxAnim::SetModel(const zelgame::CStaticObject3D* model) {
  if (!model) return;
  std::unique_ptr<zelgame::CStaticObject3D> copy(new (std::nothrow) zelgame::CStaticObject3D());
  if (!copy) return;
  *copy = *model;
  copy->SetRender2D(0);
  m_model = std::move(copy);
  UpdateTempMatrix();
}

void CMaxAnim::SetSpeed(float speed) {
  if (speed >= 0.0f) m_speed = speed;
}

void CMaxAnim::Play() {
  m_state = STATE_PLAY_ONCE;
  m_time = 0.0f;
  Update(0.0f, nullptr);
}

void CMaxAnim::PlayLoop() {
  m_state = STATE_LOOP;
  m_time = 0.0f;
  Update(0.0f, nullptr);
}

void CMaxAnim::Stop() {
  if (m_alwaysVisible) {
    m_state = STATE_PLAY_ONCE;
    m_time = 0.0f;
    Update(0.0f, nullptr);
  }
  m_state = STATE_FINISHED;
}

int CMaxAnim::Load(uint32_t flags) { return m_model ? m_model->Load(flags) : 1; }

int CMaxAnim::UnLoad(uint32_t flags) { return m_model ? m_model->UnLoad(flags) : 1; }

HRESULT CMaxAnim::Render() {
  if (!IsUpdateForPriority() || (m_state == STATE_FINISHED && !m_alwaysVisible)) return 0;
  if (m_model) m_model->Render();
  return 0;
}

HRESULT CMaxAnim::Update(float frameTime, zelgame::CMouseCursor*) {
  if (!IsUpdateForPriority() || m_state == STATE_FINISHED) return 0;
  m_time += m_speed * frameTime;
  if (m_time >= m_duration) {
    if (m_state == STATE_PLAY_ONCE) {
      m_time = 0.0f;
      m_state = STATE_FINISHED;
    } else if (m_duration > 0.0f) {
      while (m_time >= m_duration) m_time -= m_duration;
    } else {
      m_time = 0.0f;
    }
  }
  // Without frames the model keeps its own pose.
  if (m_frameCount < 1) return 0;
  SetRender2D(0);
  return 0;
}

HRESULT CMaxAnim::Release(int) {
  m_model.reset();
  m_frameCount = 0;
  return 0;
}

void CMaxAnim::SetAlpha(float alpha) {
  m_alpha = alpha;
  if (m_model) m_model->SetAlpha(m_frameAlpha * alpha);
}

void CMaxAnim::SetRender2D(int render2D) {
  if (m_model) m_model->SetRender2D(render2D);
}

void CMaxAnim::UpdateTempMatrix() {
  zelgame::CBaseGeometryObject::UpdateTempMatrix();
  if (m_model) m_model->SetWorldMatrix3D(GetTempMatrix3D());
}
