#include "app/WinMain.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "app/AppConfig.h"
#include "app/AppLoadProgressHost.h"
#include "app/AppSettings.h"
#include "app/GameApp.h"
#include "app/PathText.h"
#include "core/BaseFileSystem.h"
#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "core/Random.h"
#include "interface/LoadProgress.h"
#include "platform/os/DisplayOs.h"
#include "platform/os/FileOs.h"
#include "platform/os/ProcessOs.h"
#include "sound/SoundLibraryLog.h"

namespace {

const wchar_t* const kSource = L"..\\Source\\MainFiles\\WinPC\\GameApp";

bool Exists(const wchar_t* path) { return zelos::GetFileAttributes(path) != zelos::INVALID_FILE_ATTRIBUTES; }

}  // namespace

void SplitPath(const std::wstring& path, std::wstring& folder, std::wstring& fileName) {
  const size_t cut = path.find_last_of(L"/\\");
  if (cut == std::wstring::npos) {
    folder.clear();
    fileName = path;
    return;
  }
  folder = path.substr(0, cut + 1);
  fileName = path.substr(cut + 1);
}

void ChooseWorkingFolder() {
  if (!Exists(L"DataUnpack/config.xml")) {
    if (Exists(L"bin/release/libmoruEngine.so")) {
      zel::SetCurrentDirectoryW(L"..", false);
    } else {
      std::wstring program, folder, name;
      if (zelos::GetProgramPath(program)) SplitPath(program, folder, name);
      if (!folder.empty()) {
        if (folder.back() != L'/' && folder.back() != L'\\') folder.push_back(L'/');
        zel::SetCurrentDirectoryW(folder.c_str(), false);
      }
    }
  }
  gAppRootPath = zel::GetCurrentDirectoryW();
  if (zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance()) fs->SetRootAppPath(gAppRootPath.c_str());
}

void InitSaveRoot() {
  std::wstring appData;
  zelos::GetAppDataFolder(appData, true);
  gSaveRootPath = appData;
  zel::SetCurrentDirectoryW(gSaveRootPath.c_str(), false);
  zel::SetCurrentDirectoryOrCreate(L"Orvelle Games", false);
  AppendPath(gSaveRootPath, L"Orvelle Games", L'\\', L'/');
  zel::SetCurrentDirectoryW(gSaveRootPath.c_str(), false);
  if (gAppConfig && !gAppConfig->IsSaveDirEmpty()) {
    const std::wstring saveDir = gAppConfig->GetSaveDir();
    zel::SetCurrentDirectoryOrCreate(saveDir.c_str(), false);
    AppendPath(gSaveRootPath, saveDir.c_str(), L'\\', L'/');
  }
  zel::SetCurrentDirectoryW(gAppRootPath.c_str(), false);
  if (zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance()) fs->SetRootSavePath(gSaveRootPath.c_str());
}

void RestoredDesktopSize(int currentWidth, int currentHeight, int& width, int& height) {
  const int small = std::min(gStartDesktopSize.x, gStartDesktopSize.y);
  const int large = std::max(gStartDesktopSize.x, gStartDesktopSize.y);
  if (currentHeight >= currentWidth) width = small, height = large;
  else width = large, height = small;
}

bool RestoreDesktopSize() {
  int w = 0, h = 0;
  if (!zelos::GetDesktopSize(&w, &h)) return false;
  if (w == gStartDesktopSize.x && h == gStartDesktopSize.y) return false;
  int nw = 0, nh = 0;
  RestoredDesktopSize(w, h, nw, nh);
  // The display mode of the X server is the user's: it is never changed from here.
  return true;
}

void PrepareProcess() {
  // Before any window or GL context exists (the driver reads its options once a process): Mesa's
  // threaded dispatch takes a frame's GL calls to a thread of its own, made with the device and so
  // on every processor, and the pinned main thread only queues them. A value the user set is
  // kept; other drivers ignore the variable.
  setenv("mesa_glthread", "true", 0);
  // The software renderer starts a drawing thread for every processor, and each frame wakes them
  // all however little it draws: most frames here redraw a small part of the screen, and four
  // threads draw them, and a whole 1920 by 1080 frame, for less CPU than fifteen do. A value the
  // user set is kept; GPU drivers ignore the variable.
  const unsigned processors = std::thread::hardware_concurrency();
  const std::string drawingThreads = std::to_string(std::clamp(processors, 1u, 4u));
  setenv("LP_NUM_THREADS", drawingThreads.c_str(), 0);
  // The libraries' own messages stay off the player's terminal, unless the user asks for them:
  // Mesa's notice that the option above came from the environment (MESA_DEBUG), the OpenAL
  // library's attempts at each sound back end (ALSOFT_LOGLEVEL), and ALSA's, which go to the
  // sound log.
  setenv("MESA_DEBUG", "silent", 0);
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  zelsound::RouteSoundLibraryMessages();
  zelos::PinMainThreadToFirstProcessor();
  ResetAppSettings();
  gDesignSize = SSize2f{1366.0f, 900.0f};
  ChooseWorkingFolder();
  InitAppSettings();
  // Only made here: the render start-up starts it.
  gLoadProgress = new CLoadProgress(AppLoadProgressHost());
  CAppConfig* config = CAppConfig::GetInstance();
  SetApplicationName(L"Zadezuved");
  if (config) {
    if (!config->LoadConfigFile(L"dataunpack\\config.xml", true))
      ZEL_LOG_ERROR("", kSource, L"No load config app!!!");
    if (!config->LoadConfigFile(L"dataunpack\\config_pc.xml", false))
      ZEL_LOG_ERROR("", kSource, L"No load config app for windows!!!");
  }
  InitSaveRoot();
  if (zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance()) {
    fs->SetRootDataPath(L"");
    fs->SetRootStreamFilesPath(L"");
  }
  zelcore::InitDebugSystem("", gSaveRootPath.c_str(), L"log.html");
  zelcore::InitDebugSystem("S", gSaveRootPath.c_str(), L"soundlog.html");
  zelcore::InitDebugSystem("V", gSaveRootPath.c_str(), L"videolog.html");
  ZEL_LOG_INFO("", kSource, L"WinMain. Beg.");
  zel::SRand(static_cast<uint32_t>(std::time(nullptr)));
  ZEL_LOG_INFO("", kSource, L"New App. OK.");
}

int WinMain(void*, void*, const char*, int) {
  PrepareProcess();
  CGameApp* app = CGameApp::GetInstance();
  if (app->Init(L"gameini.xml", L"Data/Xml/fps.xml")) app->Run();
  else ZEL_LOG_ERROR("", kSource, L"Init game app!!!");
  CGameApp::DestroyInstance();
  ZEL_LOG_INFO("", kSource, L"WinApp. OK.");
  RestoreDesktopSize();
  return 0;
}
