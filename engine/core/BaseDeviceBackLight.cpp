/*
 * Sums idle time frame by frame and has the platform form light the display while the sum is
 * within the limit.
 */
#include "core/BaseDeviceBackLight.h"

namespace zelcore {

CBaseDeviceBackLight::CBaseDeviceBackLight(float defaultTime) : m_defaultTime(defaultTime) {}

void CBaseDeviceBackLight::SetDefTimeLight(float seconds) {
  if (seconds >= 0.0f) m_defaultTime = seconds;
}

void CBaseDeviceBackLight::Update() {
  // Without a timer nothing is added.
  m_idleTime += m_timer ? static_cast<float>(m_timer->GetElapsedTime()) : 0.0f;
  if (m_idleTime <= m_defaultTime) SetDeviceBackLightOn();
}

void CBaseDeviceBackLight::On() {
  m_idleTime = 0.0f;
  if (m_timer) m_timer->ZeroTimer();
}

}  // namespace zelcore
