// zelcore::CBaseAddapterInfo: the full-screen resolutions the display adapter offers, each
// with its refresh rates, and the largest one; answers searches over them. The platform class
// fills the list once, on the first search.
#pragma once

#include "render/DisplayModes.h"

namespace zelcore {

class CBaseAddapterInfo {
 public:
  CBaseAddapterInfo() = default;
  virtual ~CBaseAddapterInfo() { m_modes.Zero(); }

  CBaseAddapterInfo(const CBaseAddapterInfo&) = delete;
  CBaseAddapterInfo& operator=(const CBaseAddapterInfo&) = delete;

  // A new list owned by the caller, given back through ReleaseMode; never null unless out of
  // memory.
  virtual SDisplayModes* FindMode(const SFindModeParams& params);
  // Fills the list (platform).
  virtual void FindMode() = 0;
  virtual bool IsFindMode(const SDisplayMode& mode);
  virtual SBackBufferFormatInfo GetMaxMode();
  // Frees *modes and clears the pointer; nothing for null.
  virtual void ReleaseMode(SDisplayModes** modes);
  // Runs the enumeration again over the list as it is (platform).
  virtual void Reset() = 0;

  const SDisplayModes& GetModes() const { return m_modes; }

 protected:
  SDisplayModes m_modes;
  int32_t m_enumerated = 0;
};

}  // namespace zelcore
