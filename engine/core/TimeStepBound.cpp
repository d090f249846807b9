/*
 * Counts a loop's steps against the frame cap and reports the first refusal in the log.
 */
#include "core/TimeStepBound.h"

#include "core/DebugLog.h"

namespace zelcore {

namespace {
const wchar_t kSource[] = L"..\\Engine\\Core\\TimeStepBound";
}  // namespace

void CTimeStepBound::SetSource(const wchar_t* file, const wchar_t* attribute) {
  m_file = file ? file : L"";
  m_attribute = attribute ? attribute : L"";
}

bool CTimeStepBound::Take(int& steps) {
  // The 10000th call raises the count to 10000; the next is refused and leaves it there.
  if (steps < kMaxStepsPerFrame) {
    ++steps;
    return true;
  }
  if (!m_reached) {
    m_reached = true;
    ZEL_LOG_WARNING("", kSource, L"%ls: %ls is too short a time: more than %d steps in one frame, the rest of the frame's time dropped.",
                    m_file.c_str(), m_attribute.c_str(), kMaxStepsPerFrame);
  }
  return false;
}

}  // namespace zelcore
