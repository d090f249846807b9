// The display part of the application settings: desktop size, the display modes, the best
// windowed and full-screen modes for the desktop, the video settings in the settings file, the
// render start parameters and the view extents.
#include <algorithm>
#include <cmath>
#include <cwctype>

#include "app/AppConfig.h"
#include "app/AppSettings.h"
#include "app/SettingsFile.h"
#include "core/DebugLog.h"
#include "platform/os/DisplayOs.h"
#include "render/BaseRenderSystem.h"
#include "render/DisplayModes.h"

namespace {

const wchar_t* const kSource = L"..\\Engine\\App\\Source\\WinPC\\AppSettingsWinPC";
const int32_t kFormatXrgb = 1095;

// If lo is above hi, lo wins, because the lower bound is applied last.
int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return std::max(lo, std::min(v, hi)); }
int32_t NearestInt(float x) { return static_cast<int32_t>(Nearest(x)); }

// A mode's size as seen on the screen.
void TurnedSize(const zelcore::SBackBufferFormatInfo& mode, int32_t& w, int32_t& h) {
  w = mode.Width;
  h = mode.Height;
  // On a portrait screen a 1920 x 1080 mode becomes 1080 x 1920, so it can be compared with the
  // desktop size.
  if (IsPortraitKind(GetScreenOrientationValue())) std::swap(w, h);
}

// The last entry serves as the refresh rate; a mode without entries gives 0, which is why the
// searches below skip such modes.
int32_t RateOf(const zelcore::SBackBufferFormatInfo& mode) {
  return mode.Entries.empty() ? 0 : static_cast<int32_t>(mode.Entries.back());
}

}  // namespace

int32_t GetScreenOrientationValue() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  // Landscape is the answer while there is no render system, so the settings can be loaded before
  // it exists.
  return render ? static_cast<int32_t>(render->GetScreenOrientation()) : kOrientLandscape;
}

void GetSizeDesktop() {
  HDC dc = zelos::GetDC(zelos::GetDesktopWindow());
  gDesktopSize.x = zelos::GetDeviceCaps(dc, HORZRES);
  gDesktopSize.y = zelos::GetDeviceCaps(dc, VERTRES);
  // 96 dots per inch is scale 1, so 144 gives 1.5. A result of zero or less is replaced by 1
  // below, or the window frame in WindowExceedsWorkArea would vanish from the sum.
  gDpiScale.x = zelos::GetDeviceCaps(dc, LOGPIXELSX) / 96.0f;
  gDpiScale.y = zelos::GetDeviceCaps(dc, LOGPIXELSY) / 96.0f;
  if (gDpiScale.x <= 0.0f) gDpiScale.x = 1.0f;
  if (gDpiScale.y <= 0.0f) gDpiScale.y = 1.0f;
  zelos::ReleaseDC(zelos::GetDesktopWindow(), dc);
  zelos::SystemParametersInfoW(SPI_GETWORKAREA, 0, &gWorkArea, 0);
  ZEL_LOG_INFO("", kSource, L"GetSizeDesktop. rect Desktop left = %i top = %i right = %i bottom = %i",
               static_cast<int>(gWorkArea.left), static_cast<int>(gWorkArea.top), static_cast<int>(gWorkArea.right),
               static_cast<int>(gWorkArea.bottom));
}

void RememberDesktopSize() { gStartDesktopSize = gDesktopSize; }

// Takes the size of the window's inside and adds the frame: borders on both sides, the caption
// once. With edge 2, border 4, caption 23 and scale 1 the frame adds 12 by 35, so a height of 1005
// just fits a work area 1040 high; equality counts as fitting. GetSizeDesktop must have filled
// gWorkArea and gDpiScale before.
bool WindowExceedsWorkArea(int32_t width, int32_t height) {
  const float frameX = 2.0f * (zelos::GetSystemMetrics(SM_CXEDGE) + zelos::GetSystemMetrics(SM_CXFRAME)) * gDpiScale.x;
  const float frameY = (zelos::GetSystemMetrics(SM_CYCAPTION) +
                        2.0f * (zelos::GetSystemMetrics(SM_CYEDGE) + zelos::GetSystemMetrics(SM_CYFRAME))) *
                       gDpiScale.y;
  const float workW = static_cast<float>(gWorkArea.right - gWorkArea.left);
  const float workH = static_cast<float>(gWorkArea.bottom - gWorkArea.top);
  return width + frameX > workW || height + frameY > workH;
}

bool FindDisplayModes() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return false;
  zelcore::SFindModeParams params;
  params.EntrySelection = 1;
  params.Unused = kFormatXrgb;
  params.MinWidth = 800;
  params.MinHeight = 600;
  // The global owns the list, so references to modes of the old one end here. Without a render
  // system the function has already returned and the old list stays.
  delete gDisplayModes;
  gDisplayModes = render->FindMode(params);
  return gDisplayModes != nullptr;
}

// Compares the sizes as listed, not turned, so a caller on a portrait screen must pass width and
// height swapped. The first match wins; -1 also stands for a missing list.
int32_t FindDisplayModeIndex(int32_t width, int32_t height) {
  if (!gDisplayModes) return -1;
  for (size_t i = 0; i < gDisplayModes->Modes.size(); ++i) {
    if (gDisplayModes->Modes[i].Width == width && gDisplayModes->Modes[i].Height == height) return static_cast<int32_t>(i);
  }
  return -1;
}

// Searches in three steps: the desktop's exact size, then its aspect ratio, then the nearest size.
// A Width of 0 in either result means nothing was found, and InitRenderParams relies on that.
// GetSizeDesktop and FindDisplayModes have to run first.
void FindBestModeForDesktop() {
  gDesktopMode = SAppDisplayMode();
  gBestFullScreenMode = SAppDisplayMode();
  if (!gDisplayModes) return;
  for (const auto& mode : gDisplayModes->Modes) {
    int32_t w, h;
    TurnedSize(mode, w, h);
    if (mode.Entries.empty() || w != gDesktopSize.x || h != gDesktopSize.y) continue;
    // The loop goes on after a match, so the last fitting mode in the list is kept; the aspect
    // search below does the same.
    gDesktopMode = SAppDisplayMode{w, h, RateOf(mode), kFormatXrgb};
    gBestFullScreenMode = gDesktopMode;
  }
  if (gDesktopMode.Width) return;
  ZEL_LOG_ERROR("", kSource, L"No find display mode desktop.");
  // Guards the division below and leaves both modes empty.
  if (gDesktopSize.x == 0 || gDesktopSize.y == 0) return;
  const float aspect = static_cast<float>(gDesktopSize.x) / gDesktopSize.y;
  for (const auto& mode : gDisplayModes->Modes) {
    int32_t w, h;
    TurnedSize(mode, w, h);
    if (mode.Entries.empty() || h == 0) continue;
    // The tolerance is tight: for a 1366 x 768 desktop (1.7786) a 1280 x 720 mode (1.7778) is
    // refused and left to the nearest-size search.
    if (std::fabs(static_cast<float>(w) / h - aspect) <= 0.0001f)
      gBestFullScreenMode = SAppDisplayMode{w, h, RateOf(mode), kFormatXrgb};
  }
  if (!gBestFullScreenMode.Width) {
    int32_t best = -1;
    for (const auto& mode : gDisplayModes->Modes) {
      int32_t w, h;
      TurnedSize(mode, w, h);
      if (mode.Entries.empty()) continue;
      // Nearness is the difference of width plus height. For a 1366 x 768 desktop (2134), 1360 x
      // 768 is 6 away and 1280 x 720 is 134 away. Of equal distances the first in the list stays.
      const int32_t distance = std::abs(gDesktopSize.x + gDesktopSize.y - w - h);
      if (best < 0 || distance < best) {
        best = distance;
        gBestFullScreenMode = SAppDisplayMode{w, h, RateOf(mode), kFormatXrgb};
      }
    }
  }
  if (!gBestFullScreenMode.Width) {
    ZEL_LOG_ERROR("", kSource, L"Not found best mode for display mode desktop.");
    return;
  }
  ZEL_LOG_INFO("", kSource, L"Found best mode. w = %i h = %i", gBestFullScreenMode.Width, gBestFullScreenMode.Height);
}

// Tries window sizes in a fixed order and keeps the first that fits the work area with its frame:
// the design size, 80 % of the desktop, then ever looser compromises down to 800 x 600. The order
// is the preference, so moving a step changes which size is chosen.
void FindBestWindowedMode() {
  const int32_t designW = static_cast<int32_t>(gDesignSize.x), designH = static_cast<int32_t>(gDesignSize.y);
  const int32_t minW = static_cast<int32_t>(gMinWindowSize.x), minH = static_cast<int32_t>(gMinWindowSize.y);
  const float k = gDesktopSize.y ? static_cast<float>(gDesktopSize.x) / gDesktopSize.y : 1.0f;
  ZEL_LOG_INFO("", kSource, L"FindBestWindowedMode. KoefDesktop = %f", static_cast<double>(k));
  auto fits = [](int32_t w, int32_t h) { return !WindowExceedsWorkArea(w, h); };
  int32_t w = 0, h = 0;
  auto choose = [&]() -> bool {
    if (fits(designW, designH)) return w = designW, h = designH, true;
    // A 1600 x 900 desktop gives 1280 x 720. If a side passes the design size it is cut and the
    // other follows from the desktop's aspect k: with a design of 1024 x 768, a 1920 x 1080
    // desktop gives 1536 x 864, then 1024 x 576.
    w = NearestInt(gDesktopSize.x * 0.8f);
    h = NearestInt(gDesktopSize.y * 0.8f);
    if (w > designW) w = designW, h = NearestInt(w / k);
    if (h > designH) h = designH, w = NearestInt(h * k);
    if (w >= minW && w <= designW && h >= minH && h <= designH && fits(w, h)) return true;
    // From here the sides are clamped separately, so the desktop's aspect may be lost in favour of
    // the allowed range.
    w = Clamp(w, minW, designW);
    h = Clamp(h, minH, designH);
    if (fits(w, h)) return true;
    h = minH;
    w = Clamp(NearestInt(minH * k), minW, designW);
    if (fits(w, h)) return true;
    w = minW;
    h = Clamp(NearestInt(minW / k), minH, designH);
    if (fits(w, h)) return true;
    if (fits(1024, 768)) return w = 1024, h = 768, true;
    // These last tries use 800 and 600 as lower bounds in place of the minimum window size.
    w = Clamp(NearestInt(k * 600.0f), 800, designW);
    h = 600;
    if (fits(w, h)) return true;
    w = 800;
    h = Clamp(NearestInt(800.0f / k), 600, designH);
    if (fits(w, h)) return true;
    h = 600;
    if (fits(w, h)) return true;
    // Zeros tell InitRenderParams that no window fits, and it then goes full-screen.
    return w = 0, h = 0, false;
  };
  choose();
  // The fixed sizes above may exceed a smaller design size, so the result is cut to it.
  gBestWindowedMode = SAppDisplayMode{std::min(w, designW), std::min(h, designH), 60, kFormatXrgb};
}

void LoadVideoSettings() {
  CSettingsFile settings;
  // Starting from fresh defaults keeps old values out of the fields that are not read here.
  gInitParams = zelcore::SDevInitParams();
  gInitParams.FullScreen = settings.GetInt(L"Video", L"FullScreen", 1);
  const bool portrait = IsPortraitKind(GetScreenOrientationValue());
  // The default sides are swapped on a portrait screen to match the default Landscape orientation:
  // a 1080 x 1920 desktop gives 1920 x 1080, which InitRenderParams turns back for full screen.
  gInitParams.Width = settings.GetInt(L"Video", L"Width", portrait ? gDesktopSize.y : gDesktopSize.x);
  gInitParams.Height = settings.GetInt(L"Video", L"Height", portrait ? gDesktopSize.x : gDesktopSize.y);
  gInitParams.Format = kFormatXrgb;
  std::wstring orientation;
  settings.GetString(L"Video", L"Orientation", orientation, L"Landscape");
  std::wstring lower;
  // Lower-casing makes the comparison ignore case; an unknown name falls back to landscape.
  for (wchar_t c : orientation) lower.push_back(static_cast<wchar_t>(std::towlower(c)));
  if (lower == L"landscape_flip") gInitParams.Orientation = kOrientLandscapeFlip;
  else if (lower == L"portrait") gInitParams.Orientation = kOrientPortrait;
  else if (lower == L"portrait_flip") gInitParams.Orientation = kOrientPortraitFlip;
  else gInitParams.Orientation = kOrientLandscape;
}

void SaveVideoSettings() {
  CSettingsFile settings;
  settings.SetInt(L"Video", L"FullScreen", gInitParams.FullScreen);
  settings.SetInt(L"Video", L"Width", gInitParams.Width);
  settings.SetInt(L"Video", L"Height", gInitParams.Height);
  settings.SetInt(L"Video", L"RefreshRate", gInitParams.RefreshRate);
  const wchar_t* name = L"Landscape";
  // These spellings must match, apart from case, the names LoadVideoSettings compares with, or the
  // orientation is lost on the next load.
  if (gInitParams.Orientation == kOrientLandscapeFlip) name = L"Landscape_flip";
  else if (gInitParams.Orientation == kOrientPortrait) name = L"Portrait";
  else if (gInitParams.Orientation == kOrientPortraitFlip) name = L"Portrait_flip";
  settings.SetString(L"Video", L"Orientation", name);
}

// Fits the parameters to the windowed or full-screen mode found earlier, so both best-mode
// searches must have run. It returns false when full screen is needed and no mode is known;
// changed is then still false, even if p was altered.
bool InitRenderParams(zelcore::SDevInitParams& p, bool& changed) {
  changed = false;
  const zelcore::SDevInitParams before = p;
  auto differs = [&]() {
    return before.FullScreen != p.FullScreen || before.Width != p.Width || before.Height != p.Height ||
           before.RefreshRate != p.RefreshRate || before.Format != p.Format || before.Orientation != p.Orientation ||
           before.VSync != p.VSync;
  };
  if (!gAppConfig || !gAppConfig->IsCheatOn()) p.VSync = 1;
  if (!gDesktopMode.Width) {
    CSettingsFile settings;
    // The default -1 shows that no choice is stored: with no mode of the desktop's size the game
    // then starts in a window, while a stored choice is respected.
    if (settings.GetInt(L"Video", L"FullScreen", -1) == -1) p.FullScreen = 0;
  }
  const int32_t screen = GetScreenOrientationValue();
  if (p.FullScreen == 0) {
    if (!gBestWindowedMode.Width) {
      // With no window possible, the desktop size goes on to the full-screen lookup below. Its
      // orientation is set to the screen's first, so the swap there does not turn a size that is
      // already right.
      p.FullScreen = 1;
      p.Width = gDesktopSize.x;
      p.Height = gDesktopSize.y;
    } else {
      p.Width = gBestWindowedMode.Width;
      p.Height = gBestWindowedMode.Height;
      p.RefreshRate = gBestWindowedMode.RefreshRate;
      p.Format = gBestWindowedMode.Format;
      p.RefreshRate = gBestFullScreenMode.RefreshRate;
    }
    p.Orientation = screen;
    if (p.FullScreen == 0) {
      changed = differs();
      return true;
    }
  }
  ZEL_LOG_INFO("", kSource, L"InitRenderParams  orient_par = %i, orietn_screen = %i", p.Orientation, screen);
  if ((IsLandscapeKind(p.Orientation) && IsPortraitKind(screen)) ||
      (IsPortraitKind(p.Orientation) && IsLandscapeKind(screen)))
    std::swap(p.Width, p.Height);
  p.Orientation = screen;
  const bool portrait = IsPortraitKind(screen);
  // The list holds unturned sizes, so a portrait size is looked up swapped, and the found mode is
  // swapped back afterwards.
  const int32_t index = portrait ? FindDisplayModeIndex(p.Height, p.Width) : FindDisplayModeIndex(p.Width, p.Height);
  if (index >= 0) {
    const auto& mode = gDisplayModes->Modes[static_cast<size_t>(index)];
    p.Width = mode.Width;
    p.Height = mode.Height;
    p.RefreshRate = mode.Entries.empty() ? 60 : RateOf(mode);
    if (portrait) std::swap(p.Width, p.Height);
  } else {
    ZEL_LOG_ERROR("", kSource, L"Init Render Params. Not found input video mode.");
    if (!gBestFullScreenMode.Width) {
      ZEL_LOG_ERROR("", kSource, L"Init Render Params. Not found video mode.");
      return false;
    }
    // No swap is needed here: FindBestModeForDesktop stored this size already turned.
    p.Width = gBestFullScreenMode.Width;
    p.Height = gBestFullScreenMode.Height;
    p.RefreshRate = gBestFullScreenMode.RefreshRate;
    p.Format = gBestFullScreenMode.Format;
    ZEL_LOG_INFO("", kSource, L"Init Render Params. Init best mode. w = %i h = %i", p.Width, p.Height);
  }
  changed = differs();
  return true;
}

// Computes the extents of the view, not angles, held between the minimum view size and the design
// size where the aspect allows. A window uses its own aspect a; full screen uses the desktop's
// aspect d, since the mode is stretched over the desktop.
void CalculateFovXFovY(float& fovX, float& fovY, const zelcore::SDevInitParams& p) {
  const float minW = gMinViewSize.x, minH = gMinViewSize.y, maxW = gDesignSize.x, maxH = gDesignSize.y;
  const float W = static_cast<float>(p.Width), H = static_cast<float>(p.Height);
  const float a = H != 0.0f ? W / H : 1.0f;
  const float d = gDesktopSize.y ? static_cast<float>(gDesktopSize.x) / gDesktopSize.y : a;
  auto log = [&]() {
    ZEL_LOG_INFO("", kSource, L"CalculateFovXFovY. FovX = %i FovY = %i", static_cast<int>(fovX), static_cast<int>(fovY));
  };
  if (p.FullScreen == 0) {
    fovX = W;
    fovY = H;
    // A window within the limits keeps its own size as the view. One too low is raised to the
    // minimum height and widened by its aspect; cutting the width to the design size afterwards
    // leaves the height as it is.
    if (fovX >= minW) {
      if (fovY < minH) fovX = Nearest(minH * a), fovY = minH;
      if (fovX > maxW) fovX = maxW;
      else if (fovX < minW) fovX = minW, fovY = Nearest(minW / a);
    } else {
      fovX = minW;
      fovY = Nearest(minW / a);
      if (fovY > maxH) fovY = maxH;
      else if (fovY < minH) fovX = Nearest(minH * a), fovY = minH;
    }
    log();
    return;
  }
  const int32_t iW = p.Width, iH = p.Height;
  if (iW > static_cast<int32_t>(maxW) && iH > static_cast<int32_t>(maxH)) {
    // Both sides exceed the design size, so the largest view of the desktop's shape inside it is
    // taken: for a 1280 x 1024 design, a 16:9 desktop gives 1280 x 720 and a 4:3 one 1280 x 960,
    // unless a minimum raises it.
    if (Nearest(maxW / d) > maxH) {
      fovX = Nearest(maxH * d), fovY = maxH;
      if (fovX < minW) fovX = minW, fovY = Nearest(minW / d);
    } else {
      fovX = maxW, fovY = Nearest(maxW / d);
      if (fovY < minH) fovX = Nearest(minH * d), fovY = minH;
    }
  } else if (iW > static_cast<int32_t>(minW) && iH > static_cast<int32_t>(minH)) {
    // The mode is wider in shape than the desktop, so its height is kept: 1280 x 720 on a 1280 x
    // 1024 desktop gives 900 x 720. Otherwise the width is kept: 1024 x 768 on a 16:9 desktop
    // gives 1024 x 576, before the limits.
    if (d < a) {
      fovX = Nearest(H * d), fovY = H;
      if (fovX < minW) {
        fovX = minW, fovY = Nearest(minW / d);
      } else if (fovX <= maxW) {
        log();
        return;
      } else {
        fovX = maxW, fovY = Nearest(maxW / d);
        if (fovY < minH) fovX = Nearest(minH * d), fovY = minH;
      }
    } else {
      fovX = W, fovY = Nearest(W / d);
      if (fovY < minH) {
        fovX = Nearest(minH * d), fovY = minH;
      } else if (fovY > maxH) {
        fovX = Nearest(maxH * d), fovY = maxH;
        if (fovX < minW) fovX = minW, fovY = Nearest(minW / d);
      }
    }
  } else {
    // Picks the side to hold at its minimum so that the other does not fall below its own. With a
    // minimum of 1024 x 768, an aspect of 1.25 gives 1024 x 819, and 16:9 gives about 1365 x 768.
    if (Nearest(minW / d) > minH) fovX = minW, fovY = Nearest(minW / d);
    else fovX = Nearest(minH * d), fovY = minH;
  }
  // A minimum may have pushed the width past the design size. It is pulled back only if the
  // matching height stays in range: at 16:9 with a design width of 1280 that height is 720, so a
  // minimum of 768 leaves the wider view.
  if (fovX > maxW && minW <= maxW) {
    const float t = Nearest(maxW / d);
    if (t >= minH && t <= maxH) fovX = maxW, fovY = t;
  }
  log();
}
