#include "play/GameWindowCalls.h"

namespace gamecalls {

namespace {
const wchar_t* const kFormFiles[kGameWindowCount] = {
    L"Data/Interface/MapPanel.xml",        L"Data/Interface/PlayerMapPanel.xml",
    L"Data/Interface/GamePanel.xml",       L"Data/Interface/LevelStart.xml",
    L"Data/Interface/LevelFinish.xml",     L"Data/Interface/OptionsMenu.xml",
    L"Data/Interface/MessageWindow.xml",   L"Data/Interface/TutorialWindow.xml",
    L"Data/Interface/UserMenuWindow.xml",  L"Data/Interface/UserNameMenu.xml",
    L"Data/Interface/CraftWindow.xml",     L"Data/Interface/FoundItemWindow.xml",
    L"Data/Interface/Tutorial.xml",        L"Data/Interface/StoryPanel.xml",
    L"Data/Interface/CraftIco.xml",        L"Data/Interface/AfterLoadProgress.xml",
    L"Data/Interface/ToolTipsWindow.xml",  L"Data/Interface/LevelFinishMenu.xml",
    L"Data/Interface/ShopWindow.xml",      L"Data/Interface/CreditsWindow.xml",
};
}  // namespace

const wchar_t* FormFile(EGameWindow window) {
  return window >= 0 && window < kGameWindowCount ? kFormFiles[window] : L"";
}

// The window base, the window stack and the loading screen join here with their classes.
HRESULT LoadWindow(EGameWindow, uint32_t) { return S_OK; }
int32_t ReInitWindow(EGameWindow) { return 1; }
int32_t ReInitChangeFovWindow(EGameWindow) { return 1; }
void ReLoadWindowTexts(EGameWindow) {}
void DestroyWindow(EGameWindow) {}
void PushTop(EGameWindow) {}
int32_t StackUpdate(int32_t, float, zelgame::CMouseCursor*) { return 0; }
int32_t StackRender(int32_t) { return 0; }
bool LoadProgressExists() { return false; }
bool LoadProgressStep(bool) { return true; }
void LoadProgressFinish() {}
int32_t LoadProgressGetState() { return 1; }
void LoadProgressRequestNotice() {}
void LoadProgressReposition() {}

}  // namespace gamecalls
