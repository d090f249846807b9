// ProgressTracker: the load-timing record behind the loading bar. Each GetProgress notes the
// seconds since Load and answers which share of the previous load had passed at the same step
// (read from "progressInfo", a headerless run of little-endian 32-bit floats), or, without a
// previous record, a share that grows with time alone. Save writes this run's times for the
// next start. The file is read from the save root, else from the application root, and written
// to the save root. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Timer.h"

class ProgressTracker {
 public:
  // The two folders in which "progressInfo" is looked for; the first is also where it is written.
  ProgressTracker(const std::wstring& saveRoot, const std::wstring& appRoot);
  virtual ~ProgressTracker() = default;

  // Reads the previous times and starts this run's clock. A file that cannot be read in either
  // place leaves no previous times; one with values that are no times at all (negative, not a
  // number) is logged and dropped alike.
  virtual void Load();
  // The percentage of the load passed at this step, or -100 when this step comes within 0.01 s
  // of the last one that gave a value (it is recorded all the same).
  virtual float GetProgress();
  // Writes this run's times to the save root; nothing before the first GetProgress. Failures
  // are logged as warnings and leave the old file or a part of the new one.
  virtual void Save();

  // "progressInfo" in `folder`, with one separator between them.
  static std::wstring FilePath(const std::wstring& folder);

  const std::vector<float>& GetPreviousTimes() const { return m_previousTimes; }
  const std::vector<float>& GetCurrentTimes() const { return m_currentTimes; }
  bool HasPrevious() const { return m_hasPrevious; }
  int32_t GetPointIndex() const { return m_pointIndex; }
  float GetPreviousTotal() const { return m_previousTotal; }

 private:
  bool ReadFrom(const std::wstring& folder);

  zelcore::CTimerWinPC m_timer;
  std::vector<float> m_previousTimes;
  std::vector<float> m_currentTimes;
  bool m_hasPrevious = false;
  bool m_measured = false;
  int32_t m_pointIndex = 0;
  float m_previousTotal = 5.0f;
  float m_startTime = 0.0f;
  float m_lastTime = 0.0f;
  std::wstring m_saveRoot;
  std::wstring m_appRoot;
};
