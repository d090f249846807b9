// zelcore::CDevicePerformance: the device performance level (0 lowest to 5 highest) in three
// slots (configured, dynamic, saved). Update, once per frame, steps the dynamic level down
// when the average frame rate is clearly below its target, up when it is clearly above, and
// probes upwards now and then while the rate is on target. Main thread only.
#pragma once

#include <cstdint>

#include "core/Timer.h"

namespace zelcore {

typedef int32_t EPerformanceOfTheDevice;

class CDevicePerformance {
 public:
  CDevicePerformance();

  // Slot 3: the saved level while the dynamic-active flag is set, else the configured one;
  // slot 2: the dynamic level when it is 1 to 5, else 0; anything else: the configured one.
  EPerformanceOfTheDevice GetPerformance(int32_t slot) const;
  // Slot 1 configured, 2 dynamic, 3 saved; other slots change nothing.
  void SetPerformance(int32_t slot, EPerformanceOfTheDevice level);
  void SaveLastPerformanceDynamic();
  void SetActiveDynamicDevicePerformance(bool active) { m_dynamicActive = active; }
  bool GetActiveDynamicDevicePerformance() const { return m_dynamicActive; }
  void SetActiveVeryLowPerformanceParticle(bool active) { m_veryLowParticle = active; }
  bool IsEventDownPerformanceParticle() const;
  // Reads the average frame rate singleton.
  void Update();

 private:
  static bool InRange(EPerformanceOfTheDevice level) { return level >= 1 && level <= 5; }
  void StepUp();

  EPerformanceOfTheDevice m_configured = 5;
  EPerformanceOfTheDevice m_saved = 5;
  EPerformanceOfTheDevice m_dynamic = 5;
  int32_t m_lastStep = 0;
  CTimerWinPC m_stepTimer;
  CTimerWinPC m_probeTimer;
  int32_t m_probeCounter = 0;
  int32_t m_upSteps = 0;
  bool m_particleDownEvent = false;
  int32_t m_lowReadings = 0;
  bool m_veryLowParticle = false;
  bool m_dynamicActive = false;
};

CDevicePerformance* CGlobalDevicePerformanceGetInstance();
void GlobalDevicePerformanceDestroy();
// Whether the singleton exists, without making it.
bool GlobalDevicePerformanceExists();

}  // namespace zelcore
