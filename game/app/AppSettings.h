// The application settings: the process-wide state of the game program that no one object
// owns (design and minimum sizes, desktop and display-mode facts, render start parameters,
// view extents and offsets, the current language, the root paths, the console command) and the
// global objects every part shares. Also the operations on them: start-up (ResetAppSettings,
// InitAppSettings), display choice (desktop size, best windowed and full-screen modes, render
// start parameters, view extents), the video settings in the settings file, view offsets and
// language changes. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os/WinTypes.h"
#include "interface/ViewOffsets.h"
#include "render/DevInitParams.h"

namespace zelcore {
struct SDisplayModes;
}
namespace zelgame {
class CBaseObject;
class CCamera;
class CGameLight;
class CMouseCursor;
class CStaticObject3D;
template <class Base>
class CFabrikObject;
}
class CEmptyCursor;
class CLoadProgress;

struct SSize2f {
  float x = 0.0f;
  float y = 0.0f;
};
struct SSize2i {
  int32_t x = 0;
  int32_t y = 0;
};

// One display mode: width, height, refresh rate (Hz) and the engine's format code (1095).
struct SAppDisplayMode {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t RefreshRate = 0;
  int32_t Format = 0;
};

// Orientation values and their kinds.
const int32_t kOrientLandscape = 1;
const int32_t kOrientPortrait = 2;
const int32_t kOrientLandscapeFlip = 4;
const int32_t kOrientPortraitFlip = 8;
inline bool IsLandscapeKind(int32_t o) { return (o & 5) != 0; }
inline bool IsPortraitKind(int32_t o) { return (o & 10) != 0; }

extern std::wstring gCurrentLanguage;
extern SSize2f gDesignSize;
extern SSize2f gMinWindowSize;
extern float gTestFrameHeight;
extern SSize2f gMinViewSize;
extern SSize2f gViewExtents;
extern SSize2f gLastViewExtents;
// gViewOffsetX, gViewOffsetY: interface/ViewOffsets.h.
extern SSize2i gDesktopSize;
extern SSize2f gDpiScale;
extern RECT gWorkArea;
extern SSize2i gStartDesktopSize;
extern zelcore::SDisplayModes* gDisplayModes;  // owned
extern zelcore::SDevInitParams gInitParams;
extern zelcore::SDevInitParams gRequestedParams;
extern zelcore::SDevInitParams gPreviousParams;
extern SAppDisplayMode gDesktopMode;
extern SAppDisplayMode gBestFullScreenMode;
extern SAppDisplayMode gBestWindowedMode;
extern SAppDisplayMode gFullScreenModeInUse;
extern std::wstring gAppRootPath;
extern std::wstring gSaveRootPath;
extern std::wstring gCommandString;
extern std::wstring gApplicationName;
extern zelgame::CCamera* gCamera;  // owned
extern zelgame::CGameLight* gLight;  // owned
extern zelgame::CMouseCursor* gMouseCursor;  // owned
extern CEmptyCursor* gEmptyCursor;  // owned; loaded, never made current
extern zelgame::CMouseCursor* gCurrentCursor;  // not owned: the cursor handed to GUI updates
// The wide-screen back and the pause back models (null when they could not be loaded).
extern zelgame::CStaticObject3D* gWideScreenBack;  // owned
extern zelgame::CStaticObject3D* gPauseBack;  // owned
// The scene-object type registry; the game controller registers the names.
extern zelgame::CFabrikObject<zelgame::CBaseObject>* gObjectTypes;  // owned
// The loading screen: made by the program's entry, started by the render start-up.
extern CLoadProgress* gLoadProgress;  // owned

// nearest(x): the whole number nearest to x, halves towards zero.
float Nearest(float x);

// Start-up and global objects.
void ResetAppSettings();
void CreateGlobalObjects();
void InitAppSettings();
std::wstring GetConfigDefaultLanguage();
void SetApplicationName(const wchar_t* name);
// Pushes the overlay data folder when it exists as a folder (relative to the current folder).
void PushOverlayFolderIfPresent(const wchar_t* folder);

// The global camera in the default top-down view, its transforms loaded into the render system;
// run after every render (re)initialisation and when the game resumes.
void InitDefaultCamera();
// The camera's view and projection to the render system, then the global depth test off; at
// the start of every frame.
void SetCameraTransforms();
// The global light: a directional light with black colours pointing down, switched on, and a
// white global ambient; false without the light object.
bool InitGlobalLight();
// Both cursors loaded from the cursor description, visible, system look, at the centre of the
// display mode; false (logged) when either cannot be loaded.
bool LoadCursors(const wchar_t* file);
// Deletes the global objects that exist (camera, light, cursors); the back models go later,
// after the load progress (the application's Release).
void DeleteGlobalObjects();
// Deletes the scene-object type registry.
void DeleteObjectTypes();

// Language.
void ChangeLanguage(const wchar_t* name);
void SwitchToNextLanguage();
void ReloadLanguageTexts();

// View offsets: false without force when the extents did not change.
bool UpdateViewOffsets(bool force);

// Desktop and display modes.
void GetSizeDesktop();
void RememberDesktopSize();
bool WindowExceedsWorkArea(int32_t width, int32_t height);
bool FindDisplayModes();
int32_t FindDisplayModeIndex(int32_t width, int32_t height);
void FindBestModeForDesktop();
void FindBestWindowedMode();
// The screen orientation of the render system (landscape without one).
int32_t GetScreenOrientationValue();

// Video settings.
void LoadVideoSettings();
void SaveVideoSettings();
// Fills `params` for the current desktop; `changed` tells whether any field changed. False
// when no full-screen mode could be found for a full-screen request.
bool InitRenderParams(zelcore::SDevInitParams& params, bool& changed);
void CalculateFovXFovY(float& fovX, float& fovY, const zelcore::SDevInitParams& params);
