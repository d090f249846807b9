/*
 * Estimates load progress by comparing this run's steps with the times recorded by the previous
 * one. Load reads the old record and starts the clock, each GetProgress call notes a time and
 * looks up the old one at the same index, and Save writes the new times for the next start. The
 * estimate therefore depends on the steps coming in a similar order and number from run to run.
 */
#include "interface/ProgressTracker.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/DebugLog.h"
#include "platform/os/FileOs.h"

namespace {

const wchar_t* const kSource = L"..\\Engine\\App\\Source\\BaseProgressTracker";
const float kMinStep = 0.01f;

// Shifts fix the byte order whatever the machine uses, and memcpy reinterprets the bits without
// breaking aliasing rules: 00 00 80 3F becomes 0x3F800000, which is 1.0.
float FloatFromBytes(const unsigned char* b) {
  const uint32_t bits = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void FloatToBytes(float value, unsigned char* b) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(bits >> (8 * i));
}

}  // namespace

ProgressTracker::ProgressTracker(const std::wstring& saveRoot, const std::wstring& appRoot)
    : m_saveRoot(saveRoot), m_appRoot(appRoot) {}

std::wstring ProgressTracker::FilePath(const std::wstring& folder) {
  std::wstring path = folder;
  if (!path.empty() && path.back() != L'/' && path.back() != L'\\') path.push_back(L'/');
  return path + L"progressInfo";
}

bool ProgressTracker::ReadFrom(const std::wstring& folder) {
  FILE* file = zelos::OpenStream(FilePath(folder).c_str(), "rb");
  if (!file) return false;
  // A tail shorter than four bytes is dropped. An empty file still returns true and counts as a
  // record without steps.
  unsigned char bytes[4];
  while (std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes) m_previousTimes.push_back(FloatFromBytes(bytes));
  std::fclose(file);
  return true;
}

void ProgressTracker::Load() {
  m_previousTimes.clear();
  // The application root is tried only when the file in the save root cannot be opened.
  m_hasPrevious = ReadFrom(m_saveRoot) || ReadFrom(m_appRoot);
  // One bad value discards the whole record, since the steps are matched by index and divided by
  // the last time.
  for (float t : m_previousTimes) {
    if (!std::isfinite(t) || t < 0.0f) {
      ZEL_LOG_WARNING("", kSource, L"ProgressTracker. Damaged load progress file, the times are not used.");
      m_previousTimes.clear();
      m_hasPrevious = false;
      break;
    }
  }
  m_timer.ZeroTimer();
  m_startTime = static_cast<float>(m_timer.GetAbsoluteTime());
  // Set one minimum step back so that the first GetProgress gives a value even at time 0.
  m_lastTime = -kMinStep;
  if (m_hasPrevious) m_previousTotal = m_previousTimes.empty() ? 0.0f : m_previousTimes.back();
  m_pointIndex = 0;
}

float ProgressTracker::GetProgress() {
  m_measured = true;
  const float t = static_cast<float>(m_timer.GetAbsoluteTime()) - m_startTime;
  m_currentTimes.push_back(t);
  float share;
  if (m_hasPrevious) {
    const int32_t count = static_cast<int32_t>(m_previousTimes.size());
    if (m_pointIndex == count) {
      ZEL_LOG_INFO("", kSource, L"more load progress points detected!");
      share = 0.99f;
    } else if (m_pointIndex < count && m_previousTotal > 0.0f) {
      // For recorded times 1, 2 and 4 the second step gives 2 / 4, so 50 percent.
      share = m_previousTimes[size_t(m_pointIndex)] / m_previousTotal;
    } else {
      // Past the record, or a record whose last step lay at its start.
      share = 0.99f;
    }
  } else {
    // Without a record the share nears 1 but slows down: 5 s gives 0.5 and 15 s gives 0.75.
    share = 1.0f - 1.0f / (t / 5.0f + 1.0f);
  }
  // Advances even when the step returns -100, which keeps the index in line with the recorded
  // times.
  ++m_pointIndex;
  if (t - m_lastTime >= kMinStep) {
    m_lastTime = t;
    return share * 100.0f;
  }
  return -100.0f;
}

void ProgressTracker::Save() {
  if (!m_measured) return;
  const std::wstring path = FilePath(m_saveRoot);
  FILE* file = zelos::OpenStream(path.c_str(), "wb");
  if (!file) return ZEL_LOG_WARNING("", kSource, L"can't open file %ls for save load progress", path.c_str());
  // A long record is only warned about; every time is still written.
  if (m_currentTimes.size() > 200) {
    ZEL_LOG_WARNING("", kSource, L"ProgressTracker. A lot of load progress points! (%i)",
                    static_cast<int>(m_currentTimes.size()));
  }
  for (size_t i = 0; i < m_currentTimes.size(); ++i) {
    unsigned char bytes[4];
    FloatToBytes(m_currentTimes[i], bytes);
    if (std::fwrite(bytes, 1, sizeof bytes, file) != sizeof bytes) {
      ZEL_LOG_WARNING("", kSource, L"write load progress file error (at %i)", static_cast<int>(i));
      break;
    }
  }
  std::fclose(file);
}
