// Searches over the adapter's resolution list.
#include "render/BaseAddapterInfo.h"

#include <cstddef>
#include <new>

namespace zelcore {

// Answers searches over m_modes, which the platform's FindMode() fills on the first search. A
// search copies the modes that pass the size and 4:3 filters into a new list for the caller, and
// ReleaseMode deletes it. A maximum of 0 means no upper limit. The 4:3 test divides as integers,
// so 1024x768 gives 256 on both sides and passes, while 1280x1024 gives 320 against 341 and fails.
static bool PassesFilters(const SBackBufferFormatInfo& mode, const SFindModeParams& params) {
  if (mode.Width < params.MinWidth || (params.MaxWidth && mode.Width > params.MaxWidth)) return false;
  if (mode.Height < params.MinHeight || (params.MaxHeight && mode.Height > params.MaxHeight))
    return false;
  if (params.Only4x3) {
    if (mode.Height >= mode.Width) return mode.Width / 3 == mode.Height / 4;
    return mode.Width / 4 == mode.Height / 3;
  }
  return true;
}

SDisplayModes* CBaseAddapterInfo::FindMode(const SFindModeParams& params) {
  if (!m_enumerated) {
    // The flag goes up before the call, so this path enumerates once even when nothing is found.
    m_enumerated = 1;
    FindMode();
  }
  SDisplayModes* result = new (std::nothrow) SDisplayModes();
  if (!result) return nullptr;
  for (const SBackBufferFormatInfo& mode : m_modes.Modes) {
    if (!PassesFilters(mode, params)) continue;
    SBackBufferFormatInfo copy;
    copy.Width = mode.Width;
    copy.Height = mode.Height;
    const size_t count = mode.Entries.size();
    size_t first = count;  // no entries unless a selection says otherwise
    // Selection 0 keeps the full rate list, 1 the last rate and 2 the last two: with {60, 75, 85},
    // first becomes 0, 2 or 1.
    if (params.EntrySelection == 0) first = 0;
    else if (params.EntrySelection == 1) first = count ? count - 1 : 0;
    else if (params.EntrySelection == 2) first = count >= 2 ? count - 2 : 0;
    copy.Entries.assign(mode.Entries.begin() + long(first), mode.Entries.end());
    result->Modes.push_back(copy);
  }
  return result;
}

bool CBaseAddapterInfo::IsFindMode(const SDisplayMode& mode) {
  for (const SBackBufferFormatInfo& known : m_modes.Modes) {
    if (uint32_t(known.Width) != mode.Width || uint32_t(known.Height) != mode.Height) continue;
    for (uint32_t rate : known.Entries) {
      if (rate == mode.RefreshRate) return true;
    }
  }
  return false;
}

SBackBufferFormatInfo CBaseAddapterInfo::GetMaxMode() {
  SBackBufferFormatInfo copy;
  copy.Width = m_modes.MaxMode.Width;
  copy.Height = m_modes.MaxMode.Height;
  return copy;
}

void CBaseAddapterInfo::ReleaseMode(SDisplayModes** modes) {
  if (!modes || !*modes) return;
  delete *modes;
  *modes = nullptr;
}

}  // namespace zelcore
