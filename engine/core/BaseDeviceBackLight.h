// zelcore::CBaseDeviceBackLight: keeps the display lit for a default time after the last
// input. The keyboard and the mouse call On when input arrives; the game calls Update once a
// frame. The platform form says how the display is kept lit.
#pragma once

#include "core/Timer.h"

namespace zelcore {

class CBaseDeviceBackLight {
 public:
  explicit CBaseDeviceBackLight(float defaultTime = 20.0f);
  virtual ~CBaseDeviceBackLight() = default;

  CBaseDeviceBackLight(const CBaseDeviceBackLight&) = delete;
  CBaseDeviceBackLight& operator=(const CBaseDeviceBackLight&) = delete;

  // Negative times are ignored.
  virtual void SetDefTimeLight(float seconds);
  virtual float GetDefTimeLight() const { return m_defaultTime; }
  // Adds the time since the last call to the idle time; keeps the display lit while the idle
  // time is at most the default time.
  virtual void Update();
  // Input arrived: idle time 0, timer restarted.
  virtual void On();

  float GetIdleTime() const { return m_idleTime; }

 protected:
  virtual void SetDeviceBackLightOn() = 0;

  CBaseTimer* m_timer = nullptr;  // owned by the platform form
  float m_defaultTime;
  float m_idleTime = 0.0f;
};

}  // namespace zelcore
