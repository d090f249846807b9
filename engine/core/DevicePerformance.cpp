/*
 * Adjusts the dynamic level from the ratio of the average frame rate to its target. Update first
 * handles slow upward probing, driven by m_probeCounter and m_probeTimer, then takes a reading
 * each time m_stepTimer passes 0.3 s. Both paths share m_lastStep, so a recent step holds probing
 * back.
 */
#include "core/DevicePerformance.h"

#include "core/AverageFPS.h"
#include "core/GlobalInstance.h"

namespace zelcore {

namespace {
CDevicePerformance* g_devicePerformance = nullptr;
}

CDevicePerformance::CDevicePerformance() {
  m_stepTimer.ZeroTimer();
  m_probeTimer.ZeroTimer();
}

EPerformanceOfTheDevice CDevicePerformance::GetPerformance(int32_t slot) const {
  if (slot == 3) return m_dynamicActive ? m_saved : m_configured;
  if (slot == 2) return InRange(m_dynamic) ? m_dynamic : 0;
  return m_configured;
}

void CDevicePerformance::SetPerformance(int32_t slot, EPerformanceOfTheDevice level) {
  if (slot == 1) m_configured = level;
  else if (slot == 3) m_saved = level;
  else if (slot == 2) m_dynamic = level;
}

void CDevicePerformance::SaveLastPerformanceDynamic() { m_saved = InRange(m_dynamic) ? m_dynamic : 0; }

bool CDevicePerformance::IsEventDownPerformanceParticle() const {
  return m_veryLowParticle ? true : m_particleDownEvent;
}

void CDevicePerformance::StepUp() {
  if (m_dynamic >= 5) return;
  ++m_dynamic;
  m_lastStep = 1;
  ++m_upSteps;
}

void CDevicePerformance::Update() {
  CAverageFPS* fps = CGlobalAverageFPSGetInstance();
  const float ratio = fps ? fps->GetDeltaAverageFromDefault() : 1.0f;

  // Five on-target frames raise the counter from 0 to 5; the next call steps up and sets -1. A
  // step down then gives -2, so the 15 s branch must run twice before counting resumes. After five
  // upward steps of either kind, probing ends.
  if (m_upSteps < 5) {
    if (m_probeCounter >= 5) {
      m_probeCounter = -1;
      if (m_dynamic < 5) {
        StepUp();
        // Gives the new level a full 0.3 s before it is judged.
        m_stepTimer.ZeroTimer();
      }
    } else if (m_probeCounter >= 0) {
      if (m_lastStep != 0) {
        if (m_probeCounter > 0) m_probeCounter = 0;
      } else if (m_probeTimer.GetAbsoluteTime() > 1.0 && ratio > 0.95f && ratio < 1.05f) {
        ++m_probeCounter;
      }
    } else if (m_probeTimer.GetAbsoluteTime() > 15.0) {
      m_probeTimer.ZeroTimer();
      ++m_probeCounter;
    }
  }

  if (m_stepTimer.GetAbsoluteTime() > 0.3) {
    m_stepTimer.ZeroTimer();
    if (ratio < 0.85f) {
      ++m_lowReadings;
      // Low readings add up without having to be consecutive. With configured 2 and dynamic 5, the
      // first three lower the level to 2 and the fourth sets the event.
      if (!m_particleDownEvent && m_dynamic <= m_configured && m_lowReadings >= 3)
        m_particleDownEvent = true;
      if (m_lowReadings > 3) m_lowReadings = 3;
      if (m_dynamic > 1) {
        m_lastStep = -1;
        --m_probeCounter;
        --m_dynamic;
      }
    } else if (ratio > 1.5f) {
      StepUp();
    } else {
      m_lastStep = 0;
    }
  }
}

CDevicePerformance* CGlobalDevicePerformanceGetInstance() { return GetOrCreateGlobal(g_devicePerformance); }

bool GlobalDevicePerformanceExists() { return g_devicePerformance != nullptr; }

void GlobalDevicePerformanceDestroy() { DestroyGlobal(g_devicePerformance); }

}  // namespace zelcore
