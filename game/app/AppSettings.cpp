/*
 * Defines the process-wide settings and shared objects, with the code that creates, resets,
 * applies and deletes them. ResetAppSettings has to come before InitAppSettings, since it nulls
 * the pointers that InitAppSettings fills. The language functions carry a switch through the
 * config, render system, text manager and application, while the view, camera, light and cursor
 * functions turn the globals into render and input state. DeleteGlobalObjects and
 * DeleteObjectTypes undo CreateGlobalObjects.
 */
#include "app/AppSettings.h"

#include "app/AppConfig.h"
#include "app/BaseGameApp.h"
#include "app/EmptyCursor.h"
#include "app/PendingServices.h"
#include "app/SettingsFile.h"
#include "core/AverageFPS.h"
#include "core/DebugLog.h"
#include "core/DeviceBackLightWinPC.h"
#include "core/DevicePerformance.h"
#include "core/FileSystemWinPC.h"
#include "core/InputMouseWinPC.h"
#include "core/BaseFileSystem.h"
#include "platform/os/FileOs.h"
#include "render/BaseRenderSystem.h"
#include "render/DisplayModes.h"
#include "scene/BaseObject.h"
#include "scene/Camera.h"
#include "scene/FabrikObject.h"
#include "scene/GameLight.h"
#include "scene/StaticObject3D.h"

#include <cmath>

std::wstring gCurrentLanguage;
SSize2f gDesignSize;
SSize2f gMinWindowSize;
float gTestFrameHeight = 0.0f;
SSize2f gMinViewSize;
SSize2f gViewExtents;
SSize2f gLastViewExtents;
SSize2i gDesktopSize;
SSize2f gDpiScale;
RECT gWorkArea;
SSize2i gStartDesktopSize;
zelcore::SDisplayModes* gDisplayModes = nullptr;
zelcore::SDevInitParams gInitParams;
zelcore::SDevInitParams gRequestedParams;
zelcore::SDevInitParams gPreviousParams;
SAppDisplayMode gDesktopMode;
SAppDisplayMode gBestFullScreenMode;
SAppDisplayMode gBestWindowedMode;
SAppDisplayMode gFullScreenModeInUse;
std::wstring gAppRootPath;
std::wstring gSaveRootPath;
std::wstring gCommandString;
std::wstring gApplicationName;
zelgame::CCamera* gCamera = nullptr;
zelgame::CGameLight* gLight = nullptr;
zelgame::CMouseCursor* gMouseCursor = nullptr;
CEmptyCursor* gEmptyCursor = nullptr;
zelgame::CMouseCursor* gCurrentCursor = nullptr;
zelgame::CStaticObject3D* gWideScreenBack = nullptr;
zelgame::CStaticObject3D* gPauseBack = nullptr;
zelgame::CFabrikObject<zelgame::CBaseObject>* gObjectTypes = nullptr;
CLoadProgress* gLoadProgress = nullptr;

namespace {
const wchar_t* const kSource = L"..\\Engine\\App\\Source\\BaseAppSettings";
}

float Nearest(float x) {
  // The fraction keeps the sign of x, hence two tests: -2.6 gives t = -2 and f = -0.6, so -3; 2.5
  // gives f = 0.5, which is not above the limit, so 2.
  const float t = std::trunc(x);
  const float f = x - t;
  if (f > 0.5f) return t + 1.0f;
  if (f < -0.5f) return t - 1.0f;
  return t;
}

// Pointers are nulled without deleting, so the objects must not exist yet or must have been
// deleted first. The application name, work area, start desktop size and back models keep their
// values.
void ResetAppSettings() {
  gCurrentLanguage = L"en";
  gDesignSize = SSize2f{1024.0f, 768.0f};
  gMinWindowSize = SSize2f{1024.0f, 768.0f};
  gTestFrameHeight = 640.0f;
  gMinViewSize = SSize2f{1024.0f, 768.0f};
  gViewExtents = SSize2f{0.0f, 0.0f};
  // These extents match the zero offsets and margins below, as (1024 - 1024) * 0.5 = 0.
  // UpdateViewOffsets without force therefore has nothing to do until gViewExtents differs from
  // 1024 x 768.
  gLastViewExtents = SSize2f{1024.0f, 768.0f};
  gViewOffsetX = 0.0f;
  gViewOffsetY = 0.0f;
  gScreenMarginX = 0.0f;
  gScreenMarginY = 0.0f;
  gDesktopSize = SSize2i{0, 0};
  gDpiScale = SSize2f{1.0f, 1.0f};
  gDisplayModes = nullptr;
  gInitParams = zelcore::SDevInitParams();
  gRequestedParams = zelcore::SDevInitParams();
  gPreviousParams = zelcore::SDevInitParams();
  gDesktopMode = SAppDisplayMode();
  gBestFullScreenMode = SAppDisplayMode();
  gBestWindowedMode = SAppDisplayMode();
  gFullScreenModeInUse = SAppDisplayMode();
  gAppRootPath.clear();
  gSaveRootPath.clear();
  gCommandString.clear();
  gCamera = nullptr;
  gLight = nullptr;
  gMouseCursor = nullptr;
  gEmptyCursor = nullptr;
  gCurrentCursor = nullptr;
  gObjectTypes = nullptr;
  gLoadProgress = nullptr;
}

void PushOverlayFolderIfPresent(const wchar_t* folder) {
  const DWORD attributes = zelos::GetFileAttributes(folder);
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so it needs its own test
  // ahead of the mask.
  if (attributes == zelos::INVALID_FILE_ATTRIBUTES || !(attributes & zelos::FILE_ATTRIBUTE_DIRECTORY)) return;
  if (zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance()) fs->PushSubFolderDataResources(folder);
}

// Overwrites the pointers without deleting what they held, so a second call needs
// DeleteGlobalObjects and DeleteObjectTypes in between.
void CreateGlobalObjects() {
  gLight = new zelgame::CGameLight();
  gMouseCursor = new zelgame::CMouseCursor();
  gEmptyCursor = new CEmptyCursor();
  gCurrentCursor = gMouseCursor;
  gCamera = new zelgame::CCamera();
  gObjectTypes = new zelgame::CFabrikObject<zelgame::CBaseObject>();
  if (zelcore::CAverageFPS* fps = zelcore::CGlobalAverageFPSGetInstance()) fps->SetDefaultFPS(60);
  if (zelcore::CDevicePerformance* p = zelcore::CGlobalDevicePerformanceGetInstance())
    p->SetActiveDynamicDevicePerformance(true);
  PushOverlayFolderIfPresent(L"Ads\\WakeScreen\\DataCopy\\");
  PushOverlayFolderIfPresent(L"Ads\\FullscreenBanner\\DataCopy\\");
}

void InitAppSettings() {
  CreateGlobalObjects();
  if (zelcore::CBaseDeviceBackLight* light = zelcore::CGlobalDeviceBackLightGetInstance()) light->SetDefTimeLight(20.0f);
  // Without a config this replaces the "en" of ResetAppSettings with an empty name, so the config
  // has to be loaded beforehand.
  gCurrentLanguage = GetConfigDefaultLanguage();
  PushOverlayFolderIfPresent(L"PlatformData\\PCData\\DataCopy\\");
  PushOverlayFolderIfPresent(L"PlatformData\\PCData\\DataCopyTzr\\");
  PushOverlayFolderIfPresent(L"Engine\\EngineData\\PC\\DataCopy\\");
  PushOverlayFolderIfPresent(L"Engine\\EngineData\\Cheats\\");
}

std::wstring GetConfigDefaultLanguage() { return gAppConfig ? gAppConfig->GetDefaultLanguage() : std::wstring(); }

void SetApplicationName(const wchar_t* name) { gApplicationName = std::wstring(name ? name : L"").substr(0, 259); }

// Does nothing when a needed service is missing, the language is already current or the config
// does not know it. The old language's fonts go while gCurrentLanguage still names it; the new
// name then drives the file system, fonts and texts, and textures and application texts are
// reloaded once those are in place.
void ChangeLanguage(const wchar_t* name) {
  CBaseGameApp* app = CBaseGameApp::Current();
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!gAppConfig || !render || !pending::TextManagerExists() || !app || !name) return;
  if (gCurrentLanguage == name || !gAppConfig->HasLanguage(name)) return;
  render->DeleteLanguageFontAll(gCurrentLanguage.c_str());
  pending::TextManagerRelease();
  gCurrentLanguage = name;
  gAppConfig->InitFileSystemForLanguage(gCurrentLanguage.c_str());
  gAppConfig->InitFontsForLanguage(gCurrentLanguage.c_str());
  // A failure here is logged and the switch goes on, so the new language is still written to the
  // settings file.
  if (!gAppConfig->InitTextManager(gCurrentLanguage.c_str()))
    ZEL_LOG_ERROR("", kSource, L"Init TextManager from new language");
  render->ReLoadTexturesLanguage();
  app->ReLoadTexts();
  CSettingsFile settings;
  settings.SetString(L"Language", L"TempLanguage", gCurrentLanguage.c_str());
}

void SwitchToNextLanguage() {
  if (gAppConfig) ChangeLanguage(gAppConfig->GetNextLanguage(gCurrentLanguage.c_str()).c_str());
}

// Reads texts and textures again for the language in use. Unlike ChangeLanguage it leaves fonts
// and localisation paths alone, and it calls InitTextManagerForLanguage, which does not add the
// group roots.
void ReloadLanguageTexts() {
  CBaseGameApp* app = CBaseGameApp::Current();
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!gAppConfig || !render || !pending::TextManagerExists() || !app) return;
  pending::TextManagerRelease();
  if (!gAppConfig->InitTextManagerForLanguage(gCurrentLanguage.c_str()))
    ZEL_LOG_ERROR("", kSource, L"Init TextManager from new language");
  render->ReLoadTexturesLanguage();
  app->ReLoadTexts();
}

bool UpdateViewOffsets(bool force) {
  if (!force && gViewExtents.x == gLastViewExtents.x && gViewExtents.y == gLastViewExtents.y) return false;
  // Leaving before gLastViewExtents is stored keeps the change pending, so a later call with a
  // render system still computes the offsets.
  if (!zelcore::CGlobalRenderSystemGetInstance()) return true;
  gLastViewExtents = gViewExtents;
  // With extents 1366 x 768 and both sizes 1024 x 768, gViewOffsetX is (min(1366, 1024) - 1024) *
  // 0.5 = 0 and gScreenMarginX is (1366 - 1024) * 0.5 = 171. A view narrower than the design makes
  // the margin negative.
  gViewOffsetX = (std::min(gViewExtents.x, gDesignSize.x) - gMinWindowSize.x) * 0.5f;
  gViewOffsetY = (std::min(gViewExtents.y, gDesignSize.y) - gMinWindowSize.y) * 0.5f;
  gScreenMarginX = (gViewExtents.x - gDesignSize.x) * 0.5f;
  gScreenMarginY = (gViewExtents.y - gDesignSize.y) * 0.5f;
  return true;
}

void InitDefaultCamera() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!gCamera || !render) return;
  gCamera->SetProjectionType(zelgame::PROJECTION_ORTHOGRAPHIC);
  gCamera->SetFovX(render->GetOrthoFovX());
  gCamera->SetFovY(render->GetOrthoFovY());
  // Looking down from y = 1010, the far distance of 1110 reaches y = -100, so y = 0 lies inside
  // the range.
  gCamera->SetFarDist(1110.0f);
  gCamera->SetNearDist(0.1f);
  // Up is +Z because the view runs along Y, and an up vector parallel to the direction gives no
  // usable view matrix.
  const zelgame::CCamera::Vec3 position(0.0f, 1010.0f, 0.0f), direction(0.0f, -1.0f, 0.0f), up(0.0f, 0.0f, 1.0f);
  gCamera->SetPosition(&position);
  gCamera->SetDirection(&direction, &up);
  gCamera->Update(0.0f, nullptr);
  render->SetTransform(2, gCamera->GetViewMatrix());
  render->SetTransform(3, gCamera->GetProjectionMatrix(1));
}

void SetCameraTransforms() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return;
  if (gCamera) {
    render->SetTransform(2, gCamera->GetViewMatrix());
    render->SetTransform(3, gCamera->GetProjectionMatrix(1));
  }
  render->SetGlobalZEnable(0, false);
}

bool InitGlobalLight() {
  if (!gLight) return false;
  gLight->Init(L"Light");
  // With black colours the light itself adds nothing; brightness comes from the white ambient
  // below, which is skipped without a render system although the result is still true.
  const zelcore::SRGBColor black(0.0f, 0.0f, 0.0f, 0.0f);
  gLight->Light.SetType(zelcore::D3D_LIGHT_DIRECTIONAL);
  gLight->Light.SetDiffuse(black);
  gLight->Light.SetAmbient(black);
  gLight->Light.SetSpecular(black);
  gLight->Light.SetDirection(zelmath::Vec3<float>(0.0f, -1.0f, 0.0f));
  gLight->Enable(true);
  if (zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance())
    render->SetGlobalAmbient(zelcore::SRGBColor(1.0f, 1.0f, 1.0f, 1.0f));
  return true;
}

namespace {
// Visible, system look, at the centre of the display mode.
void PlaceLoadedCursor(zelgame::CMouseCursor& cursor, bool updateMouse) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  cursor.SetVisible(1);
  cursor.SetWindowsCursor(1);
  const float w = render ? float(render->GetModeWidth()) : 0.0f, h = render ? float(render->GetModeHeight()) : 0.0f;
  cursor.SetPosition2D(w * 0.5f, h * 0.5f, 1);
  if (updateMouse)
    if (zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance()) mouse->Update();
  cursor.Update(0.0f);
  cursor.UpdatePosition();
}
}  // namespace

// Stops at the first failure: if gEmptyCursor cannot load, gMouseCursor stays loaded and placed.
// The mouse device is shared, so it is updated for the first cursor and not again for the second.
bool LoadCursors(const wchar_t* file) {
  if (!gMouseCursor || gMouseCursor->Load(file) < 0)
    return ZEL_FAIL(false, "", kSource, L"Load info for mouse cursor.");
  PlaceLoadedCursor(*gMouseCursor, true);
  if (!gEmptyCursor || gEmptyCursor->Load(file) < 0)
    return ZEL_FAIL(false, "", kSource, L"Load info for empty mouse cursor.");
  PlaceLoadedCursor(*gEmptyCursor, false);
  return true;
}

void DeleteGlobalObjects() {
  delete gCamera;
  gCamera = nullptr;
  delete gLight;
  gLight = nullptr;
  delete gMouseCursor;
  gMouseCursor = nullptr;
  delete gEmptyCursor;
  gEmptyCursor = nullptr;
  // It aliases gMouseCursor, deleted above, so it is nulled and not deleted.
  gCurrentCursor = nullptr;
}

void DeleteObjectTypes() {
  delete gObjectTypes;
  gObjectTypes = nullptr;
}
