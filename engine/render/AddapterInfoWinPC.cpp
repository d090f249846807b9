// Enumeration of the adapter's display modes over Direct3D 9.
#include "render/AddapterInfoWinPC.h"

#include <utility>

#include "core/DebugLog.h"
#include "platform/d3d9/D3D9.h"
#include "platform/os/DisplayOs.h"
#include "render/RenderSystemWinPC.h"

namespace zelcore {

static const wchar_t* const kSource = L"..\\Core\\Source\\Render\\WinPC\\AddapterInfoWinPC";

// Null while there is no render system; FindMode then leaves the stored modes untouched.
IDirect3D9* CAddapterInfoWinPC::GetD3D() {
  CRenderSystemWinPC* render = CGlobalRenderSystemGetInstance2();
  return render ? render->GetD3D() : nullptr;
}

// Width decides and height breaks ties, so 1280 by 1024 ranks above 1280 by 720.
static bool Greater(const SBackBufferFormatInfo& a, const SBackBufferFormatInfo& b) {
  return a.Width > b.Width || (a.Width == b.Width && a.Height > b.Height);
}

// Keeps the list ascending and free of duplicate sizes. A size already known keeps its first
// record, including its refresh rates.
void CAddapterInfoWinPC::InsertResolution(const SBackBufferFormatInfo& resolution) {
  std::vector<SBackBufferFormatInfo>& list = m_modes.Modes;
  if (list.empty()) {
    list.push_back(resolution);
    return;
  }
  // A second enumeration (Reset) meets every resolution again: keep one record of each.
  for (const SBackBufferFormatInfo& known : list) {
    if (known.Width == resolution.Width && known.Height == resolution.Height) return;
  }
  if (Greater(resolution, list.back())) {
    list.push_back(resolution);
  } else {
    // Finds the first larger entry and inserts before it: 1024 by 768 goes between 800 by 600 and
    // 1280 by 720.
    size_t at = 0;
    while (at < list.size() && !Greater(list[at], resolution)) ++at;
    list.insert(list.begin() + long(at), resolution);
  }
  ZEL_LOG_INFO("", kSource, L"Screen resolution w = %i h = %i", resolution.Width, resolution.Height);
}

void CAddapterInfoWinPC::FindMode() {
  IDirect3D9* d3d = GetD3D();
  if (!d3d) return;
  if (FAILED(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE)))
    return;
  const DWORD orientation = zelos::GetDisplayOrientation();
  // On a display turned by a quarter, each mode's sides are exchanged, so 1920 by 1080 is listed
  // as 1080 by 1920.
  const bool swap = orientation == DMDO_90 || orientation == DMDO_270;

  std::vector<D3DDISPLAYMODE> remaining;
  const UINT count = d3d->GetAdapterModeCount(0, D3DFMT_X8R8G8B8);
  for (UINT i = 0; i < count; ++i) {
    D3DDISPLAYMODE mode{};
    if (FAILED(d3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, i, &mode))) continue;
    ZEL_LOG_INFO("", kSource, L"D3D Screen mode w = %i h = %i", int(mode.Width), int(mode.Height));
    if (swap) std::swap(mode.Width, mode.Height);
    remaining.push_back(mode);
  }

  UINT maxWidth = 0, maxHeight = 0;
  size_t front = 0;
  std::vector<bool> taken(remaining.size(), false);
  // Each pass takes the first unused mode and gathers all later ones of the same size into one
  // record, marking them taken so that they do not start a record of their own.
  while (front < remaining.size()) {
    if (taken[front]) {
      ++front;
      continue;
    }
    const D3DDISPLAYMODE first = remaining[front];
    taken[front] = true;
    ++front;
    if (first.Width > maxWidth || (first.Width == maxWidth && first.Height > maxHeight)) {
      maxWidth = first.Width;
      maxHeight = first.Height;
    }
    if (first.Width == 0 || first.Height == 0) continue;
    SBackBufferFormatInfo resolution;
    resolution.Width = int32_t(first.Width);
    resolution.Height = int32_t(first.Height);
    // Direct3D reports 0 for the adapter's default rate; it is stored as 60. The entry also
    // guarantees that back() below has something to read.
    resolution.Entries.push_back(first.RefreshRate ? first.RefreshRate : 60);
    for (size_t i = front; i < remaining.size(); ++i) {
      if (taken[i] || remaining[i].Width != first.Width || remaining[i].Height != first.Height)
        continue;
      taken[i] = true;
      const UINT rate = remaining[i].RefreshRate;
      std::vector<uint32_t>& entries = resolution.Entries;
      // Keeps the rates ascending: 60, 75 and 59 arriving in that order end as 59, 60, 75.
      if (rate > entries.back()) {
        entries.push_back(rate);
      } else {
        size_t at = 0;
        while (at < entries.size() && entries[at] < rate) ++at;
        entries.insert(entries.begin() + long(at), rate);
      }
    }
    InsertResolution(resolution);
  }
  // Replaced on each enumeration, unlike the list, which only grows; with no modes found both
  // become 0.
  m_modes.MaxMode.Width = int32_t(maxWidth);
  m_modes.MaxMode.Height = int32_t(maxHeight);
}

void CAddapterInfoWinPC::Reset() { FindMode(); }

}  // namespace zelcore
