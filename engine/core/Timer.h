// The high-resolution timer pair: zelcore::CBaseTimer (abstract) and its platform form
// zelcore::CTimerWinPC, answering in seconds. Time comes from the platform counter, which
// tests replace with a clock of their own.
#pragma once

#include <cstdint>

namespace zelcore {

class CBaseTimer {
 public:
  CBaseTimer() = default;
  virtual ~CBaseTimer() = default;

  // Seconds since the previous GetElapsedTime (or the last restart); never negative.
  virtual double GetElapsedTime() = 0;
  // Seconds since construction or the last ZeroTimer; changes no reference.
  virtual double GetAbsoluteTime() = 0;
  // Restarts both readings from now.
  virtual void ZeroTimer() = 0;

 protected:
  int64_t m_elapsedReference = 0;
  int64_t m_startReference = 0;
};

class CTimerWinPC : public CBaseTimer {
 public:
  CTimerWinPC();

  double GetElapsedTime() override;
  double GetAbsoluteTime() override;
  void ZeroTimer() override;

 private:
  double m_secondsPerTick;
};

}  // namespace zelcore
