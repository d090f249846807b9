/*
 * Drives the Windows side of the game: start-up of window, renderer, sound and input, the message
 * loop, and changes of screen mode. Window messages mostly just set flags and counters, which Run
 * and RunActivePass read between messages to decide whether to draw a frame, sleep, correct the
 * display or leave. Mode changes edit the shared gInitParams, have InitRenderParams settle it and
 * then go through ReInitRender, which rebuilds window and device. InitVideoParams has to come
 * before InitWindow and InitRender, because both read the sizes and the full-screen flag it leaves
 * in gInitParams.
 */
#include "app/GameAppWinPC.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <cstdio>
#include <string>

#include "app/DwmScreenShotWinPC.h"
#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "platform/os/DiskFileOs.h"
#include "platform/os/PathCase.h"
#include "platform/os/Utf8.h"
#include "render/Texture.h"

#include "app/AppConfig.h"
#include "app/AppSettings.h"
#include "app/FrameLimiter.h"
#include "app/PendingServices.h"
#include "core/AverageFPS.h"
#include "core/BaseFileSystem.h"
#include "core/BaseWindowSystem.h"
#include "core/DebugLog.h"
#include "core/DeviceBackLightWinPC.h"
#include "core/DevicePerformance.h"
#include "core/FileSystemWinPC.h"
#include "core/InputKeyboardWinPC.h"
#include "core/InputMouseWinPC.h"
#include "core/UseMemoryWinPC.h"
#include "core/WindowSystemWinPC.h"
#include "interface/LoadProgress.h"
#include "platform/os/Counter.h"
#include "platform/os/InputOs.h"
#include "platform/os/ProcessOs.h"
#include "render/BaseTextureManager.h"
#include "render/BaseVertexBufferManager.h"
#include "render/RenderSettingsManagerWinPC.h"
#include "render/RenderSystemWinPC.h"
#include "sound/GameSoundSystem.h"

#include <cwchar>

namespace {

const wchar_t* const kSource = L"..\\Engine\\App\\Source\\WinPC\\GameAppWinPC";
CGameAppWinPC* g_currentWinApp = nullptr;

#define WIN_INFO(...) ZEL_LOG_INFO("", kSource, __VA_ARGS__)
#define WIN_ERROR(...) ZEL_LOG_ERROR("", kSource, __VA_ARGS__)

// The four Existing helpers ask whether the object exists before fetching it. Messages can arrive
// during start-up or release, and callers then get null and skip the step rather than call the
// instance getter.
zelcore::CBaseInputMouse* ExistingMouse() {
  return zelcore::GlobalMouseExists() ? zelcore::CGlobalMouseGetInstance() : nullptr;
}
zelcore::CBaseInputKeyboard* ExistingKeyboard() {
  return zelcore::GlobalKeyboardExists() ? zelcore::CGlobalKeyboardGetInstance() : nullptr;
}
zelcore::CRenderSystemWinPC* ExistingRender() {
  return zelcore::GlobalRenderSystemExists() ? zelcore::CGlobalRenderSystemGetInstance2() : nullptr;
}
zelcore::CWindowSystemWinPC* ExistingWindow() {
  return zelcore::GlobalWindowSystemExists() ? zelcore::CGlobalWindowSystemGetInstance2() : nullptr;
}
// With no render system the answer is false, so callers treat that state as windowed.
bool RenderFullScreen() {
  zelcore::CRenderSystemWinPC* render = ExistingRender();
  return render && render->GetFullScreen();
}

}  // namespace

// The limiter starts switched on at 60 frames a second; ExecuteCommand can switch it off later.
// The desktop size is read before it is remembered.
CGameAppWinPC::CGameAppWinPC() {
  GetSizeDesktop();
  RememberDesktopSize();
  m_frameLimiterOn = true;
  TheFrameLimiter().SetFPS(60);
  m_taskbarImageMode = false;
  m_nonClientClick = 0;
}

// The qualified name makes plain that only this class's Release runs: in a destructor the derived
// part is already gone, so a derived class has to release its own objects in its own destructor.
// The limiter stops last.
CGameAppWinPC::~CGameAppWinPC() {
  CGameAppWinPC::Release();
  TheFrameLimiter().Stop();
}

CGameAppWinPC* CGameAppWinPC::Current() { return g_currentWinApp; }
void CGameAppWinPC::SetCurrent(CGameAppWinPC* app) { g_currentWinApp = app; }

// Windows needs a plain function, so this one forwards to the current application object. The
// value -1 means "not finished here" and hands the message to the default procedure; any other
// value is the final answer. Messages that come before SetCurrent or after it is cleared go
// straight to the default.
LRESULT CGameAppWinPC::StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_currentWinApp) {
    const LRESULT result = g_currentWinApp->WindowProc(window, message, wParam, lParam);
    if (result != -1) return result;
  }
  return zelos::DefWindowProcW(window, message, wParam, lParam);
}

// The saved settings are loaded first, then the display modes are searched, and only then is
// gInitParams settled. Saving comes last, so the file holds the values the start-up really uses. A
// failed mode search or failed settling returns 0 before anything is saved.
int CGameAppWinPC::InitVideoParams() {
  if (zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance())
    fs->InsertResourcesPath(L"DataUnpack\\Shaders\\", 0x80);
  LoadVideoSettings();
  if (!FindDisplayModes()) {
    WIN_ERROR(L"Find global mode.");
    return 0;
  }
  FindBestWindowedMode();
  FindBestModeForDesktop();
  bool changed = false;
  if (!InitRenderParams(gInitParams, changed)) {
    WIN_ERROR(L"No init render params.");
    return 0;
  }
  SaveVideoSettings();
  return 1;
}

// The old manager is released before the configuration builds one for gCurrentLanguage, so the
// language has to be chosen beforehand. With no manager or no configuration nothing is done and
// the result is still success.
int CGameAppWinPC::InitTextManager() {
  if (pending::TextManagerExists() && gAppConfig) {
    pending::TextManagerRelease();
    if (!gAppConfig->InitTextManager(gCurrentLanguage.c_str())) {
      WIN_ERROR(L"Init TextManager from ConfigApp");
      return 0;
    }
  }
  return 1;
}

// The title is looked up in the text manager, so texts have to be loaded before the window is
// made. The desktop size and work area are handed over before Init creates the window.
int CGameAppWinPC::InitWindow() {
  const std::wstring title = pending::TextManagerGetText(L"", L"window_app_name");
  zelcore::CWindowSystemWinPC* window = zelcore::CGlobalWindowSystemGetInstance2();
  if (!window) {
    WIN_ERROR(L"Init window.");
    return 0;
  }
  window->SetSizeDesktop(gDesktopSize.x, gDesktopSize.y, gWorkArea);
  if (FAILED(window->Init(title.c_str(), 101, gInitParams.Width, gInitParams.Height, gInitParams.FullScreen,
                          &CGameAppWinPC::StaticWindowProc, nullptr))) {
    WIN_ERROR(L"Init window.");
    return 0;
  }
  WIN_INFO(L"Init window [OK].");
  return 1;
}

// A missing mouse or keyboard object is skipped and does not stop the start: the result is 1 in
// either case.
int CGameAppWinPC::InitInput() {
  if (zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance()) {
    mouse->Init();
    mouse->SetVisibleSystemCursor(true, true);
    mouse->SetArrowSystemCursor();
  }
  if (zelcore::CBaseInputKeyboard* keyboard = zelcore::CGlobalKeyboardGetInstance()) keyboard->Init();
  WIN_INFO(L"Init input [OK].");
  return 1;
}

int CGameAppWinPC::InitRender() {
  zelcore::CRenderSystemWinPC* render = zelcore::CGlobalRenderSystemGetInstance2();
  if (!render) {
    WIN_ERROR(L"Init render.");
    return 0;
  }
  // Full-screen taskbar images and the print-screen hot key do not exist on this platform.
  if (ExistingWindow() && gInitParams.FullScreen) m_taskbarImageMode = true;
  // The design size, the view extents and the desktop size go to the renderer before its Init.
  // CalculateFovXFovY fills gViewExtents from gInitParams, so it has to run before the two 2D
  // calls that read them.
  render->SetSizeGraphicsInfo(gDesignSize.x, gDesignSize.y);
  CalculateFovXFovY(gViewExtents.x, gViewExtents.y, gInitParams);
  render->Set2DSizeInfo(gViewExtents.x, gViewExtents.y);
  render->Set2DOrthoInfo(gViewExtents.x, gViewExtents.y);
  render->SetSizeDesktop(gDesktopSize.x, gDesktopSize.y);
  if (FAILED(render->Init(nullptr, gInitParams))) {
    WIN_ERROR(L"Init render.");
    return 0;
  }
  // The renderer's threads start in the os layer's unpinned scopes; any thread a library started
  // from the pinned main thread all the same gets the process's mask.
  zelos::ReleaseOtherThreadsAffinity();
  // Remembers the full-screen mode actually started with, so that a later change to a window and
  // back returns to this mode and not to the best one found.
  if (gInitParams.FullScreen)
    gFullScreenModeInUse = SAppDisplayMode{gInitParams.Width, gInitParams.Height, gInitParams.RefreshRate, gInitParams.Format};
  UpdateViewOffsets(true);
  if (zelcore::CBaseTextureManager* textures = render->GetTextureManager()) {
    textures->SetTypeFreeMemory(0x1000);
    textures->SetTimeFreeMemory(5.0f);
  }
  if (zelcore::CBaseVertexBufferManager* buffers = render->GetVertexBufferManager()) buffers->SetTypeFreeMemory(1);
  SaveVideoSettings();
  render->SetGlobalZEnable(0, false);
  // The first picture comes before the device prepares the draws of every render setting.
  auto* settings = dynamic_cast<zelcore::CRenderSettingsManagerWinPC*>(render->GetRenderSettingsManager());
  // The hold has to be lifted on every way out: once on the failure path below and once after the
  // first picture. The cast gives null for another kind of settings manager, and then no hold is
  // used.
  if (settings) settings->HoldPreparation(true);
  if (FAILED(render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true))) {
    if (settings) settings->HoldPreparation(false);
    WIN_ERROR(L"Init render setings.");
    return 0;
  }
  ShowFirstPicture();
  if (settings) settings->HoldPreparation(false);
  render->CalculateInterfaceKoef();
  // The configuration's render start-up needs the render settings loaded above. Without a
  // configuration object the step is skipped and start-up goes on.
  if (gAppConfig && !gAppConfig->InitRenderSystem(gCurrentLanguage.c_str())) {
    WIN_ERROR(L"Init RenderSystem from ConfigApp");
    return 0;
  }
  if (!InitGlobalLight()) {
    WIN_ERROR(L"Init light.");
    return 0;
  }
  InitDefaultCamera();
  dwmimages::LoadTaskbarIconBig(L"DataUnpack/dwm_icon_big.jpg");
  dwmimages::LoadTaskbarIconSmall(L"DataUnpack/dwm_icon_small.jpg");
  SetIconFromTaskbarImage();
  WIN_INFO(L"Init render [OK].");
  return 1;
}

// The window's icon: the taskbar picture of 256 by 256 made before any screenshot, rows turned
// top-down.
void CGameAppWinPC::SetIconFromTaskbarImage() {
  zelcore::CWindowSystemWinPC* window = ExistingWindow();
  std::unique_ptr<dwmimages::SBitmap> bitmap = dwmimages::MakeTaskbarBitmap(256, 256);
  if (!window || !bitmap) return;
  // The taskbar bitmap is stored bottom row first, while the icon call gets the top row first.
  // Output row y is copied from row height - 1 - y: with a height of 256, row 0 comes from row 255
  // and row 255 from row 0.
  std::vector<uint32_t> rows(bitmap->pixels.size());
  for (int32_t y = 0; y < bitmap->height; ++y)
    std::copy_n(&bitmap->pixels[size_t(bitmap->height - 1 - y) * size_t(bitmap->width)], size_t(bitmap->width),
                &rows[size_t(y) * size_t(bitmap->width)]);
  zelos::SetWindowIconPixels(window->GetHWND(), rows.data(), bitmap->width, bitmap->height);
}

// Sound is optional: a missing or failed sound system is logged, yet the result is 1 and the game
// starts without it. The null test in the loop condition covers the missing object. Volume groups
// 0 to 4 all start at full volume.
int CGameAppWinPC::InitSound() {
  zelgame::CGameSoundSystem* sound = zelgame::CGlobalGameSoundSystemGetInstance();
  if (!sound || !sound->Init(5, nullptr)) WIN_ERROR(L"Init sound.");
  for (int group = 0; sound && group < 5; ++group) sound->SetVolume(group, 1.0f);
  zelos::ReleaseOtherThreadsAffinity();
  WIN_INFO(L"Init sound [OK].");
  return 1;
}

int CGameAppWinPC::InitVideo() {
  pending::VideoPlayerInit();
  pending::VideoPlayerSetDefaultVolumeIndex(0);
  for (int group : {0, 2, 1, 3}) pending::VideoPlayerSetVolume(group, 1.0f);
  WIN_INFO(L"Init video [OK].");
  return 1;
}

// The configuration's default language is put in gCurrentLanguage before the base class does its
// part. The old value is cleared first, so without a configuration the base class starts from an
// empty name.
int CGameAppWinPC::InitLanguage() {
  gCurrentLanguage.clear();
  if (gAppConfig) gCurrentLanguage = gAppConfig->GetDefaultLanguage();
  return CBaseGameApp::InitLanguage();
}

// The common route for display changes. recreate rebuilds the window and the device;
// desktopChanged asks for ReInit even without a rebuild; retry allows one more attempt with
// gInitParams after a device failure; save writes the settings file. With recreate and
// desktopChanged both 0, only the view sizes, camera and field of view are refreshed.
int CGameAppWinPC::ReInitRender(zelcore::SDevInitParams* params, int recreate, int desktopChanged, int retry,
                                int save) {
  zelcore::CRenderSystemWinPC* render = ExistingRender();
  if (!render || !params) return 0;
  // The record may be the current parameters themselves.
  const zelcore::SDevInitParams wanted = *params;
  // Read now because a rebuild clears both flags below. The value keeps the size of a test window
  // out of the settings file.
  const bool testModeWasOn = m_testFrameMode || m_testFrameMinMode;
  CalculateFovXFovY(gViewExtents.x, gViewExtents.y, wanted);
  render->Set2DSizeInfo(gViewExtents.x, gViewExtents.y);
  render->Set2DOrthoInfo(gViewExtents.x, gViewExtents.y);
  if (recreate) {
    zelcore::CWindowSystemWinPC* window = ExistingWindow();
    if (!window) return 0;
    // Taskbar images and the print-screen hot key do not exist on this platform: the mode only
    // follows full screen.
    if (!wanted.FullScreen && m_taskbarImageMode) m_taskbarImageMode = false;
    m_testFrameMode = false;
    m_testFrameMinMode = false;
    // The window takes its new size before the device is rebuilt. If this fails the function
    // returns with the device untouched.
    if (FAILED(window->ReInit(wanted.Width, wanted.Height, wanted.FullScreen, 1, nullptr))) {
      WIN_ERROR(L"CGameAppWinPC::ReInitRender. Re init window system.");
      return 0;
    }
    zelcore::SDevInitParams device = wanted;
    const HRESULT made = render->ReInitChangeSizeWindow(nullptr, device);
    // As at the first start: any thread the new device started from the pinned thread.
    zelos::ReleaseOtherThreadsAffinity();
    if (FAILED(made)) {
      WIN_ERROR(L"CGameAppWinPC::ReInitRender. Re init render system.");
      // The second attempt passes 0 for retry, so it cannot call itself again. The result stays 0
      // even if that attempt works, because the requested parameters were not reached.
      if (retry) ReInitRender(&gInitParams, 1, desktopChanged, 0, 1);
      m_taskbarImageMode = gInitParams.FullScreen != 0;
      return 0;
    }
    if (wanted.FullScreen && !m_taskbarImageMode) m_taskbarImageMode = true;
  }
  // For a caller with a record of its own, the current parameters change only here, after window
  // and device have accepted the new ones. The callers in this class pass gInitParams itself,
  // already edited, so for them this changes nothing.
  gInitParams = wanted;
  if (gInitParams.FullScreen)
    gFullScreenModeInUse = SAppDisplayMode{gInitParams.Width, gInitParams.Height, gInitParams.RefreshRate, gInitParams.Format};
  if (save && !testModeWasOn) SaveVideoSettings();
  InitDefaultCamera();
  // ReInit is needed when the device or the desktop changed. The field of view and ambient light
  // below are refreshed on each successful call, since the view extents were recalculated above in
  // any case.
  if ((recreate || desktopChanged) && !ReInit()) {
    WIN_ERROR(L"CGameAppWinPC::ReInitRender. ReInit.");
    return 0;
  }
  ReInitChangeFov();
  render->ReInitGlobalAmbient();
  return 1;
}

// Settles gInitParams again and forces a full rebuild that is saved, with no second attempt on
// failure.
int CGameAppWinPC::ReInitRenderForChangeSize() {
  bool changed = false;
  InitRenderParams(gInitParams, changed);
  if (!ReInitRender(&gInitParams, 1, 1, 0, 1)) {
    WIN_ERROR(L"CGameAppWinPC::ReInitRenderForChangeSize. ReInitRender.");
    return 0;
  }
  return 1;
}

// Returns 1 when done, 0 when the rebuild failed and -1 when no mode was found for the other side;
// on -1 gInitParams has not been edited. Without a render system nothing happens and the result is
// 1.
int CGameAppWinPC::ChangeScreenModeSwapWindowedFullscreen() {
  WIN_INFO(L"CGameAppWinPC::ChangeScreenModeSwapWindowedFullscreen. Begin.");
  if (ExistingRender()) {
    if (!gInitParams.FullScreen) {
      // A width of 0 means no full-screen mode has been used yet, as after a windowed start; the
      // best mode found then takes its place.
      if (gFullScreenModeInUse.Width == 0) gFullScreenModeInUse = gBestFullScreenMode;
      const SAppDisplayMode mode = gFullScreenModeInUse;
      if (mode.Width == 0) {
        WIN_ERROR(L"CGameAppWinPC::ChangeScreenModeSwapWindowedFullscreen: Can not run in fullscreen mode");
        return -1;
      }
      gInitParams.FullScreen = 1;
      gInitParams.Width = mode.Width;
      gInitParams.Height = mode.Height;
      gInitParams.RefreshRate = mode.RefreshRate;
      gInitParams.Format = mode.Format;
    } else {
      FindBestWindowedMode();
      if (gBestWindowedMode.Width == 0) {
        WIN_ERROR(L"CGameAppWinPC::ChangeScreenModeSwapWindowedFullscreen: Can not run in window mode");
        return -1;
      }
      // Only the flag is cleared. Width and height still hold the full-screen size when
      // InitRenderParams receives the record.
      gInitParams.FullScreen = 0;
    }
    bool changed = false;
    InitRenderParams(gInitParams, changed);
    if (!ReInitRender(&gInitParams, 1, 1, 0, 1)) {
      WIN_ERROR(L"CGameAppWinPC::ChangeScreenModeSwapWindowedFullscreen. ReInitRender.");
      return 0;
    }
  }
  WIN_INFO(L"CGameAppWinPC::ChangeScreenModeSwapWindowedFullscreen. [OK]!");
  return 1;
}

// Brings the window and device in line after desktop changes. The active pass calls it while
// m_displayCheckCount is not 0, and Render calls it while display messages are pending, so a
// repaint of an inactive window gets there too.
int CGameAppWinPC::CorrectDisplaySettings() {
  bool desktopChanged = false;
  // Several change messages are handled by one reading of the desktop. The window and the renderer
  // both get the new size before any comparison below uses it.
  if (m_displayChangeMessages > 0) {
    WIN_INFO(L"CorrectDisplaySettings. iMessageChangeDisplaySetting > 0");
    GetSizeDesktop();
    RememberDesktopSize();
    if (zelcore::CWindowSystemWinPC* window = ExistingWindow())
      window->SetSizeDesktop(gDesktopSize.x, gDesktopSize.y, gWorkArea);
    if (zelcore::CRenderSystemWinPC* render = ExistingRender()) render->SetSizeDesktop(gDesktopSize.x, gDesktopSize.y);
    m_displayChangeMessages = 0;
    desktopChanged = true;
  }
  // A test window has a chosen size that would fail the comparison below, so in these modes only
  // the desktop size is refreshed.
  if (m_testFrameMode || m_testFrameMinMode) return 1;
  WIN_INFO(L"CGameAppWinPC::CorrectDisplaySettings. Begin.");
  WIN_INFO(L"CorrectDisplaySettings. wDesktop = %i hDesktop = %i", gDesktopSize.x, gDesktopSize.y);
  bool mismatch = false;
  zelcore::CRenderSystemWinPC* render = ExistingRender();
  if (render) {
    FindBestWindowedMode();
    // Only a windowed display is compared. For example, if gInitParams holds 1280 by 720 and the
    // best windowed mode is now 1024 by 576, mismatch is set and the window and device are
    // rebuilt.
    if (!render->GetFullScreen() && (gBestWindowedMode.Width == 0 || gBestWindowedMode.Width != gInitParams.Width ||
                                     gBestWindowedMode.Height != gInitParams.Height))
      mismatch = true;
  }
  // A count of 100 or more settles the parameters again even when the size still fits; a rebuild
  // follows only if InitRenderParams reports a change.
  bool refill = mismatch || m_displayCheckCount >= 100;
  if (render && gInitParams.Orientation != static_cast<int32_t>(render->GetScreenOrientation())) {
    mismatch = true;
    refill = true;
  }
  if (refill) {
    // Cleared before the attempt, so that a failure here is not repeated on each following pass.
    m_displayCheckCount = 0;
    bool changed = false;
    if (!InitRenderParams(gInitParams, changed)) {
      WIN_ERROR(L"CGameAppWinPC::CorrectDisplaySettings. InitRenderParams.");
      return 0;
    }
    if (changed) mismatch = true;
  }
  m_displayCheckCount = 0;
  // mismatch serves as both recreate and save. If only the desktop changed and the size still
  // fits, the device stays, ReInit runs and no settings are written.
  if (!ReInitRender(&gInitParams, mismatch, desktopChanged, 0, mismatch)) {
    WIN_ERROR(L"CGameAppWinPC::CorrectDisplaySettings. ReInitRender.");
    return 0;
  }
  WIN_INFO(L"CGameAppWinPC::CorrectDisplaySettings. OK!");
  return 1;
}

// Switches one test window mode on or off. mode refers to the caller's flag: false means enter,
// true means go back to the saved settings. The four texts let both callers share the code while
// logging under their own names.
int CGameAppWinPC::ChangeScreenModeForTest(bool& mode, float height, bool lowerViewHeight, const wchar_t* begin,
                                           const wchar_t* noWindow, const wchar_t* failed, const wchar_t* done) {
  WIN_INFO(L"%ls", begin);
  if (ExistingRender()) {
    bool changed = false;
    if (!mode) {
      FindBestWindowedMode();
      if (gBestWindowedMode.Width == 0) return ZEL_FAIL(0, "", kSource, L"%ls", noWindow);
      // The best windowed mode is overwritten with the test size while InitRenderParams runs, then
      // searched again after the rebuild so that the global holds a real result. A test size
      // larger than the work area ends the attempt before gInitParams is touched.
      gBestWindowedMode.Width = static_cast<int32_t>(gMinWindowSize.x);
      gBestWindowedMode.Height = static_cast<int32_t>(height);
      if (WindowExceedsWorkArea(gBestWindowedMode.Width, gBestWindowedMode.Height)) {
        FindBestWindowedMode();
        return 0;
      }
      if (lowerViewHeight) {
        // The normal minimum height is kept here because the way back restores it from this field.
        m_savedMinViewHeight = gMinViewSize.y;
        gMinViewSize.y = gTestFrameHeight;
      }
      gInitParams.FullScreen = 0;
      InitRenderParams(gInitParams, changed);
      // Saving is off, so the settings file keeps the player's own mode. That is what makes
      // LoadVideoSettings enough to leave the test mode.
      const int made = ReInitRender(&gInitParams, 1, 1, 0, 0);
      FindBestWindowedMode();
      if (!made) return ZEL_FAIL(0, "", kSource, L"%ls", failed);
      // Set only after the rebuild, because ReInitRender clears both test flags; set earlier, it
      // would be lost. On the way out that same clearing switches the mode off.
      mode = true;
    } else {
      LoadVideoSettings();
      if (lowerViewHeight) gMinViewSize.y = m_savedMinViewHeight;
      InitRenderParams(gInitParams, changed);
      if (!ReInitRender(&gInitParams, 1, 1, 0, 1)) return ZEL_FAIL(0, "", kSource, L"%ls", failed);
    }
  }
  WIN_INFO(L"%ls", done);
  return 1;
}

// Uses the minimum window size for both width and height and leaves the minimum view height alone.
int CGameAppWinPC::ChangeScreenModeForTestRamka() {
  return ChangeScreenModeForTest(m_testFrameMode, gMinWindowSize.y, false,
                                 L"CGameAppWinPC::ChangeScreenModeForTestRamka. Begin.",
                                 L"CGameAppWinPC::ChangeScreenModeForTestRamka: Can not run in window mode",
                                 L"CGameAppWinPC::ChangeScreenModeForTestRamka. ReInitRender.",
                                 L"CGameAppWinPC::ChangeScreenModeForTestRamka. [OK]!");
}

// Uses the lower test height, and lowers the minimum view height to the same value for as long as
// the mode lasts.
int CGameAppWinPC::ChangeScreenModeForTestRamkaMin() {
  return ChangeScreenModeForTest(m_testFrameMinMode, gTestFrameHeight, true,
                                 L"CGameAppWinPC::ChangeScreenModeForTestRamkaMin. Begin.",
                                 L"CGameAppWinPC::ChangeScreenModeForTestRamkaMin: Can not run in window mode",
                                 L"CGameAppWinPC::ChangeScreenModeForTestRamkaMin. ReInitRender.",
                                 L"CGameAppWinPC::ChangeScreenModeForTestRamkaMin. [OK]!");
}

void CGameAppWinPC::SendPointer(const zelcore::SUpdatePointerInfo& info) {
  if (zelcore::CBaseInputMouse* mouse = ExistingMouse()) mouse->OnPointer(&info);
}

// code tells the source: 8 for the left button and plain movement, 1 for right, 2 for middle, 7
// for the wheel. action is 0 for a move, 1 for a press and 2 for a release. For the wheel, x
// carries the signed turn instead of a position: one notch forward is 120.
void CGameAppWinPC::PointerEvent(uint32_t code, int32_t x, int32_t y, uint8_t action) {
  zelcore::SUpdatePointerInfo info;
  info.id = code;
  info.x = x;
  info.y = y;
  info.flags = action;
  SendPointer(info);
}

// Runs inside the dispatch of a message, so most cases only record state and leave the work to the
// loop. Cases that return -1 still get the default Windows handling; 0 or 1 suppresses it.
LRESULT CGameAppWinPC::WindowProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  // Decoded for every message but meaningful only for mouse ones. The macros keep the sign, so
  // positions left of or above the origin stay negative.
  const int32_t x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  switch (message) {
    case WM_SIZE:
      m_minimized = wParam == SIZE_MINIMIZED ? 1 : 0;
      Activate();
      return -1;
    case WM_PAINT:
    case WM_NCPAINT:
      // Run draws no frames while the application is inactive, so a repaint draws one here with a
      // zero time step. During loading and after the loop has ended nothing is drawn.
      if (!m_starting && !IsActive() && !m_loopEnded) Render(0.0f);
      return -1;
    case WM_CLOSE:
      // While loading, only the loading screen stops.
      if (m_starting) {
        if (gLoadProgress) gLoadProgress->Stop();
        return 0;
      }
      // A 0 from OnClose refuses the close, and returning 1 keeps the default procedure from
      // destroying the window. Once the loop has ended the question is not asked again. Otherwise
      // the exit flag is set and -1 lets the window be destroyed.
      if (!m_loopEnded && OnClose() == 0) return 1;
      m_exitRequested = 1;
      return -1;
    case WM_ACTIVATEAPP:
      m_windowActive = wParam != 0 ? 1 : 0;
      Activate();
      return -1;
    case WM_DISPLAYCHANGE: {
      zelcore::CRenderSystemWinPC* render = ExistingRender();
      const int32_t w = LOWORD(lParam), h = HIWORD(lParam);
      // Changes that come while the renderer is rebuilding itself, or that repeat the known
      // desktop size, are ignored. Others raise two counters: one makes CorrectDisplaySettings
      // read the desktop again, the other makes the active pass call it.
      if ((!render || !render->IsActiveReInitRender()) && (w != gDesktopSize.x || h != gDesktopSize.y)) {
        ++m_displayChangeMessages;
        WIN_INFO(L"WM_DISPLAYCHANGE w = %i h = %i", w, h);
        ++m_displayCheckCount;
      }
      return -1;
    }
    case WM_NCLBUTTONDOWN:
      // Pressing a caption button puts Windows into its own tracking loop, so the game is marked
      // inactive. The mark 1 becomes 2 when the mouse capture changes, and Run then makes the
      // application active again if nothing else has.
      if (wParam == HTMINBUTTON || wParam == HTMAXBUTTON || wParam == HTCLOSE) {
        m_windowActive = 0;
        m_nonClientClick = 1;
        Activate();
      }
      return -1;
    case WM_KEYDOWN:
      return -1;
    case WM_CHAR:
      if (zelcore::CBaseInputKeyboard* keyboard = ExistingKeyboard()) keyboard->OnChar(static_cast<wchar_t>(wParam));
      return -1;
    case WM_SYSKEYDOWN:
      // Answering 0 in a window keeps a lone Alt from opening the window menu and taking the
      // keyboard; F10 is stopped in the same way in both display modes.
      if (wParam == VK_MENU) return RenderFullScreen() ? -1 : 0;
      if (wParam == VK_F10) return 0;
      return -1;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of the command itself, so they are masked off before
      // comparing. For a menu key, lParam holds the typed character: 13 is Alt+Enter. Every such
      // key ends with 0, so no menu opens, even when cheats are off and the test modes do not
      // answer.
      if ((wParam & 0xFFF0) != SC_KEYMENU) return -1;
      if (lParam == 13) {
        ChangeScreenModeSwapWindowedFullscreen();
      } else if (lParam == 'r' || lParam == 'R' || lParam == 0x43A || lParam == 0x41A) {
        if (gAppConfig && gAppConfig->IsCheatOn()) ChangeScreenModeForTestRamka();
      } else if (lParam == 'm' || lParam == 'M' || lParam == 0x44C || lParam == 0x42C) {
        if (gAppConfig && gAppConfig->IsCheatOn()) ChangeScreenModeForTestRamkaMin();
      }
      return 0;
    case WM_MOUSEMOVE:
      PointerEvent(8, x, y, 0);
      return -1;
    // The window class asks for double clicks, so the second press of a quick pair comes as a
    // DBLCLK message instead of a DOWN one: it is a press like any other (the mouse object finds
    // double clicks itself), else every second card of a quick pair of clicks went unplayed.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      PointerEvent(8, x, y, 1);
      return -1;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      PointerEvent(1, x, y, 1);
      return -1;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      PointerEvent(2, x, y, 1);
      return -1;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONUP: {
      const uint32_t code = (message == WM_LBUTTONUP || message == WM_NCLBUTTONUP) ? 8
                            : (message == WM_RBUTTONUP || message == WM_NCRBUTTONUP) ? 1 : 2;
      PointerEvent(code, x, y, 2);
      // A button release that arrives while marked inactive shows the user is back at the window,
      // so the application is made active again.
      if (!m_windowActive) {
        m_windowActive = 1;
        Activate();
      }
      return -1;
    }
    case WM_MOUSEWHEEL:
      PointerEvent(7, GET_WHEEL_DELTA_WPARAM(wParam), 0, 1);
      return -1;
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
      // Windows runs its own loop while a menu is open or the window is dragged, and Run gets no
      // turn. The game counts as inactive until the matching exit message.
      m_windowActive = 0;
      Activate();
      return -1;
    case WM_EXITMENULOOP:
    case WM_EXITSIZEMOVE:
      m_windowActive = 1;
      Activate();
      return -1;
    case WM_CAPTURECHANGED:
      if (m_nonClientClick == 1) m_nonClientClick = 2;
      return -1;
    case WM_HOTKEY:
    case WM_DWMSENDICONICTHUMBNAIL:
    case WM_DWMSENDICONICLIVEPREVIEWBITMAP:
      return 0;
    default:
      return -1;
  }
}

// One frame: wait, measure, update devices, update the game, draw. Run calls it only when the
// queue is empty and the application is active. A 0 ends the loop.
int CGameAppWinPC::RunActivePass() {
  // The first pass marks the end of loading. From here on WM_CLOSE asks OnClose instead of
  // stopping the loading screen.
  m_starting = 0;
  if (m_frameLimiterOn) TheFrameLimiter().Wait(m_framesThisSecond, m_secondsThisSecond);
  if (m_displayCheckCount != 0) CorrectDisplaySettings();
  // Measured after the limiter's wait, so dt covers the whole frame, waiting included.
  const float dt = static_cast<float>(m_frameTimer.GetElapsedTime());
  m_secondsThisSecond += dt;
  if (zelcore::GlobalAverageFPSExists()) zelcore::CGlobalAverageFPSGetInstance()->PushTimeFrame(dt);
  // The game never advances more than 0.05 seconds at once: after a stall of 0.2 seconds the step
  // is 0.05, while the frame statistics still receive 0.2.
  const float step = dt > 0.05f ? 0.05f : dt;
  m_lastFrameTime = dt;
  m_lastStepTime = step;
  ++m_framesThisSecond;
  if (m_secondsThisSecond >= 1.0f) {
    if (m_frameLimiterOn) TheFrameLimiter().UpdateCorrection(m_framesThisSecond);
    // Keeps only the fraction, so 1.3 becomes 0.3 and counts towards the next second. The frame
    // count is cleared after the limiter and the label have used it.
    m_secondsThisSecond -= static_cast<float>(static_cast<int>(m_secondsThisSecond));
    UpdateInfoLabel();
    m_framesThisSecond = 0;
  }
  if (zelcore::GlobalDevicePerformanceExists()) zelcore::CGlobalDevicePerformanceGetInstance()->Update();
  // Mouse and keyboard are updated before the game, so Update works with this frame's input.
  if (zelcore::CBaseInputMouse* mouse = ExistingMouse()) mouse->Update();
  if (zelcore::CBaseInputKeyboard* keyboard = ExistingKeyboard()) keyboard->Update();
  if (zelcore::GlobalDeviceBackLightExists()) zelcore::CGlobalDeviceBackLightGetInstance()->Update();
  pending::VideoPlayerUpdate(step);
  if (zelgame::GlobalGameSoundSystemExists()) zelgame::CGlobalGameSoundSystemGetInstance()->Update();
  if (zelcore::CWindowSystemWinPC* window = ExistingWindow())
    window->CorrectSizeWindow(gInitParams.Width, gInitParams.Height, gInitParams.FullScreen != 0);
  if (zelcore::CRenderSystemWinPC* render = ExistingRender()) render->Update(step);
  if (!Update(step)) return 0;
  if (!Render(step)) return 0;
  return 1;
}

// Each turn takes one message; a frame is made only once the queue is empty. The loop ends on an
// exit request, on WM_QUIT or when a pass returns 0, and the last two are closed down after the
// loop.
void CGameAppWinPC::Run() {
  if (m_exitRequested) m_loopEnded = 1;
  while (!m_loopEnded) {
    if (m_lastMessage.message == WM_QUIT) break;
    if (zelos::PeekMessageW(&m_lastMessage, nullptr, 0, 0, PM_REMOVE)) {
      zelos::TranslateMessage(&m_lastMessage);
      zelos::DispatchMessageW(&m_lastMessage);
      continue;
    }
    if (m_exitRequested) {
      m_loopEnded = 1;
      break;
    }
    if (zelcore::CBaseInputMouse* mouse = ExistingMouse()) mouse->PreCallbacksUpdate();
    if (zelcore::CBaseInputKeyboard* keyboard = ExistingKeyboard()) keyboard->PreCallbacksUpdate();
    if (!IsActive()) {
      // Completes the caption button sequence begun in WindowProc: the capture is gone, so the
      // application becomes active again unless another message already did that.
      if (m_nonClientClick == 2) {
        m_nonClientClick = 0;
        if (m_windowActive == 0) {
          m_windowActive = 1;
          Activate();
        }
      }
      // Restarting the timer keeps the inactive time out of the first dt after the return. The
      // short sleep stops the waiting loop from using a whole processor core.
      m_frameTimer.ZeroTimer();
      zelos::Sleep(10);
      continue;
    }
    if (!RunActivePass()) break;
  }
  if (!m_loopEnded) {
    // Set before WM_CLOSE is sent, so that WindowProc skips OnClose and the window cannot refuse.
    // After WM_QUIT no close message is sent.
    m_loopEnded = 1;
    zelcore::CWindowSystemWinPC* window = ExistingWindow();
    if (m_lastMessage.message != WM_QUIT && window && window->GetHWND()) {
      zelos::SendMessageW(window->GetHWND(), WM_CLOSE, 0, 0);
      zelos::PeekMessageW(&m_lastMessage, nullptr, 0, 0, PM_REMOVE);
    }
  }
}

int CGameAppWinPC::Render(float dt) {
  // Done before drawing, so the frame is made for the new desktop. This also serves frames drawn
  // from WM_PAINT, which do not pass through RunActivePass.
  if (m_displayChangeMessages) CorrectDisplaySettings();
  const int result = CBaseGameApp::Render(dt);
  zelcore::CBaseInputKeyboard* keyboard = ExistingKeyboard();
  // Tested after a successful draw, because the screenshot captures the frame just made.
  if (result && keyboard && keyboard->IsVKey(VK_SNAPSHOT, zelcore::KEY_STATE_PRESSED)) WriteScreenshot();
  return result;
}

// Print Screen: the frame just drawn to "Screenshots/Lanternfall_NNNN.png" in the save root,
// the first free number; an existing file is never written over. A failure is logged and play
// goes on.
bool CGameAppWinPC::WriteScreenshot() {
  zelcore::CRenderSystemWinPC* render = ExistingRender();
  zelfile::CBaseFileSystem* files = zelfile::GlobalFileSystemExists() ? zelfile::CGlobalFileSystemGetInstance() : nullptr;
  if (!render || !files || files->GetRootSavePath().empty()) {
    WIN_ERROR(L"Screenshot: no save root.");
    return false;
  }
  std::string root;
  zelos::ResolveDiskPath(files->GetRootSavePath().c_str(), root);
  // An empty result means the current folder. The slash is added only when absent, so "save" and
  // "save/" both give "save/Screenshots".
  if (root.empty()) root = ".";
  if (root.back() != '/') root += '/';
  const std::string folder = root + "Screenshots";
  if (!zelos::MakeDiskFolder(folder.c_str())) {
    WIN_ERROR(L"Screenshot: the folder %hs cannot be made.", folder.c_str());
    return false;
  }
  zelcore::CTexture shot;
  if (!render->CreateScreenShot(shot)) {
    WIN_ERROR(L"Screenshot: the frame was not captured.");
    return false;
  }
  bool written = false;
  // If 0001 and 0002 are taken, 0003 is written and the loop ends. A failed save also ends it,
  // since another number would not help. With all 9999 names taken nothing is written and the
  // error below is logged.
  for (int number = 1; number <= 9999 && !written; ++number) {
    char name[64];
    std::snprintf(name, sizeof name, "/Lanternfall_%04d.png", number);
    const std::string path = folder + name;
    if (zelos::IsDiskPathTaken(path.c_str())) continue;
    // One wide character per byte plus the terminator is enough, because UTF-8 never needs fewer
    // bytes than the wide form needs characters.
    std::vector<wchar_t> wide(path.size() + 1, 0);
    zel::Utf8ToWide(path.c_str(), wide.data(), int(wide.size()));
    written = shot.Save(wide.data(), 100) == 1;
    if (written) WIN_INFO(L"Screenshot %hs.", path.c_str());
    else break;
  }
  shot.Release(0);
  if (!written) WIN_ERROR(L"Screenshot: no file written in %hs.", folder.c_str());
  return written;
}

int CGameAppWinPC::Pause() {
  // Draws a last frame with a zero step before the base class pauses, so the picture left on
  // screen is current. The system cursor is shown once the pause is in place, and UnPause hides it
  // again.
  Render(0.0f);
  const int result = CBaseGameApp::Pause();
  if (zelcore::CBaseInputMouse* mouse = ExistingMouse()) mouse->ShowSystemCursor(true);
  return result;
}

int CGameAppWinPC::UnPause(bool unfreeze) {
  const int result = CBaseGameApp::UnPause(unfreeze);
  if (zelcore::CBaseInputMouse* mouse = ExistingMouse()) mouse->ShowSystemCursor(false);
  return result;
}

void CGameAppWinPC::Release() {
  // The settings file is read through the file system; once the release destroyed it, the
  // settings were saved already and the later runs of Release must not make it again.
  if (zelfile::GlobalFileSystemExists()) SaveVideoSettings();
  dwmimages::ReleaseTaskbarImages();
  CBaseGameApp::Release();
}

void CGameAppWinPC::UpdateInfoLabel() {
  CBaseGameApp::UpdateInfoLabel();
  // The process's memory is read from the system only for a label on view.
  if (!m_infoShown) return;
  zel::SUseMemoryInfo memory;
  zel::GetInfoUseMemory(memory);
  zelcore::CRenderSystemWinPC* render = ExistingRender();
  wchar_t text[200];
  // Byte counts are divided by 1048576 to show mebibytes: 157286400 is printed as 150.00. A
  // missing render system shows 0 for textures. The text goes after what the base class has put in
  // the label.
  std::swprintf(text, 200, L"full %.2f\nmax %.2f\ntexture %.2f\nTextures %i\n", memory.useMemory / 1048576.0,
                memory.maxUseMemory / 1048576.0, (render ? render->GetUseTextureMemory() : 0) / 1048576.0,
                m_texturesLastFrame);
  m_labelText += text;
}

void CGameAppWinPC::CheckInfoCodeKey() {
  zelcore::CBaseInputKeyboard* keyboard = ExistingKeyboard();
  if (keyboard && keyboard->IsVKey(VK_F1, 1)) ShowInfoCode();
}

// The base class handles the command first, and its answer stands unless the text is one of the
// two limiter commands. With the limiter off, RunActivePass skips both the wait and the
// correction.
bool CGameAppWinPC::ExecuteCommand() {
  const bool answer = CBaseGameApp::ExecuteCommand();
  if (gCommandString.empty()) return answer;
  if (gCommandString == L"fpslimit off") return m_frameLimiterOn = false, true;
  if (gCommandString == L"fpslimit on") return m_frameLimiterOn = true, true;
  return answer;
}

bool CGameAppWinPC::UpdateDebugKeys() {
  const bool answer = CBaseGameApp::UpdateDebugKeys();
  zelcore::CBaseInputKeyboard* keyboard = ExistingKeyboard();
  if (keyboard && keyboard->IsVKey(VK_F1, 2) && keyboard->IsVKey('P', 1)) {
    // The key pair only writes a command that reverses the current state; the switch itself
    // happens when ExecuteCommand reads gCommandString.
    gCommandString = m_frameLimiterOn ? L"fpslimit off" : L"fpslimit on";
    return true;
  }
  return answer;
}

// Without a configuration object cheats count as off.
bool CGameAppWinPC::IsCheatOn() { return gAppConfig && gAppConfig->IsCheatOn(); }
