// The display-mode records of the adapter-info object: one resolution with its refresh rates,
// a list of resolutions with the largest one, the parameters of a search, and a mode asked
// about.
#pragma once

#include <cstdint>
#include <vector>

namespace zelcore {

struct SBackBufferFormatInfo {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint32_t> Entries;  // refresh rates in hertz, ascending

  SBackBufferFormatInfo() { Entries.reserve(50); }
  SBackBufferFormatInfo(const SBackBufferFormatInfo&) = default;
  SBackBufferFormatInfo& operator=(const SBackBufferFormatInfo&) = default;
  ~SBackBufferFormatInfo() {
    Width = 0;
    Height = 0;
  }
};

struct SDisplayModes {
  std::vector<SBackBufferFormatInfo> Modes;  // by width, then height, ascending
  SBackBufferFormatInfo MaxMode;             // its entries stay empty

  SDisplayModes() { Modes.reserve(50); }
  void Zero() {
    Modes.clear();
    MaxMode = SBackBufferFormatInfo();
  }
};

struct SFindModeParams {
  // 0 all refresh rates, 1 the highest, 2 the highest two (or the only one), other: none.
  int32_t EntrySelection = 0;
  int32_t Unused = 0;
  int32_t MinWidth = 0;
  int32_t MaxWidth = 0;  // 0: no limit
  int32_t MinHeight = 0;
  int32_t MaxHeight = 0;  // 0: no limit
  int32_t Only4x3 = 0;
};

}  // namespace zelcore

struct SDisplayMode {
  uint32_t Width = 0;
  uint32_t Height = 0;
  uint32_t RefreshRate = 0;
};
