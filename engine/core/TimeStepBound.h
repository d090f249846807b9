// The bound of a loop that steps a clock by a period read from a data file. A period that is
// positive but tiny (1e-30 seconds, say) would take more steps than any frame can afford, or
// never move a clock of ordinary size at all, so such a loop takes at most kMaxStepsPerFrame
// steps in one frame; its owner then drops the rest of the frame's time. The first frame that
// reaches the bound logs one warning naming the file and the attribute the period came from.
// Main thread only (each owner keeps its own bound).
#pragma once

#include <string>

namespace zelcore {

class CTimeStepBound {
 public:
  static const int kMaxStepsPerFrame = 10000;

  // Where the period comes from: a file and an attribute, named by the warning.
  void SetSource(const wchar_t* file, const wchar_t* attribute);
  // A new frame: its steps count from zero again.
  void BeginFrame() { m_steps = 0; }
  // Counts one step of this frame: true while the frame has steps left; false once the bound
  // is reached (the step is not to be taken), with the warning logged the first time only.
  bool Take() { return Take(m_steps); }
  // The same with the frame's count kept by the caller (one for each of several instances
  // stepped through one period); the caller sets `steps` to 0 at each new frame.
  bool Take(int& steps);
  // Whether the bound was ever reached.
  bool Reached() const { return m_reached; }

 private:
  std::wstring m_file;
  std::wstring m_attribute;
  int m_steps = 0;
  bool m_reached = false;
};

}  // namespace zelcore
