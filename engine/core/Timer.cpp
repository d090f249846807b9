/*
 * Turns differences of platform counter ticks into seconds, using a tick length read once at
 * construction. Two references are kept, so reading the elapsed time leaves the absolute time
 * alone.
 */
#include "core/Timer.h"

#include "platform/os/Counter.h"

namespace zelcore {

namespace {
int64_t Now() {
  LARGE_INTEGER c;
  zelos::QueryPerformanceCounter(&c);
  return c.QuadPart;
}
}  // namespace

CTimerWinPC::CTimerWinPC() {
  LARGE_INTEGER f;
  zelos::QueryPerformanceFrequency(&f);
  m_secondsPerTick = 1.0 / static_cast<double>(f.QuadPart);
  m_startReference = Now();
  m_elapsedReference = m_startReference;
}

double CTimerWinPC::GetElapsedTime() {
  const int64_t now = Now();
  const double seconds = static_cast<double>(now - m_elapsedReference) * m_secondsPerTick;
  // Moved even when the result is clamped to 0, so a backward step is not carried into the next
  // reading.
  m_elapsedReference = now;
  return seconds < 0.0 ? 0.0 : seconds;
}

double CTimerWinPC::GetAbsoluteTime() {
  return static_cast<double>(Now() - m_startReference) * m_secondsPerTick;
}

void CTimerWinPC::ZeroTimer() {
  m_startReference = Now();
  m_elapsedReference = m_startReference;
}

}  // namespace zelcore
