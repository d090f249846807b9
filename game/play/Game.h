// CGame: the game controller, the one object through which the application drives the game. It
// registers the scene object types, loads the game data in a fixed order while the loading
// screen advances, runs the game-state machine (the window stack first, then the scene manager),
// answers the developer's speed keys and text commands, passes render-device and language
// changes on to the game windows, and tears the game down in a fixed order. Main thread only.
//
// Game states: 30 loading, 0 start screen, 8 level, 32 maps, 33 stories, 16 a scene state no one
// requests, 9 quit, 19 render re-initialisation asked for (becomes 11), 11 render
// re-initialisation. A state asked for during a frame takes effect at the end of its Render.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBaseLoadProgress;
namespace zelgame {
class CBaseObject;
class CCamera;
class CMouseCursor;
template <class Base>
class CFabrikObject;
}  // namespace zelgame

// What the controller takes from the application, which fills it in before Init. A hook left
// null is a service that does not exist.
struct SGameHost {
  // The configuration's developer mode.
  bool (*cheatOn)() = nullptr;
  // The console command string of this frame (may be null).
  const std::wstring* (*commandString)() = nullptr;
  zelgame::CCamera* (*camera)() = nullptr;
  zelgame::CMouseCursor* (*cursor)() = nullptr;
  zelgame::CFabrikObject<zelgame::CBaseObject>* (*objectTypes)() = nullptr;
  // Completes the requested render start parameters and re-initialises the render device with
  // them (re-create window, desktop changed, retry with the current parameters, no save).
  bool (*reInitRender)() = nullptr;
  // The global camera back to its default view.
  void (*initDefaultCamera)() = nullptr;
  // The loading screen (it exists from program entry to release).
  CBaseLoadProgress* (*loadProgress)() = nullptr;
  // The video player's group volume.
  void (*setVideoVolume)(int group, float volume) = nullptr;
  // Told after each step of Release: 1 windows destroyed, 2 current player saved, 3 players,
  // 4 scenes, 5 islands (with the card model cache), 6 balance data destroyed.
  void (*releaseStep)(int32_t step) = nullptr;
};

// The process-wide game state numbers (main thread only).
extern int32_t gRequestedGameState;
extern int32_t gCurrentGameState;
extern int32_t gSavedGameState;
extern float gGameSpeed;

const int32_t kGameStateStartScreen = 0;
const int32_t kGameStateLevel = 8;
const int32_t kGameStateQuit = 9;
const int32_t kGameStateReInitRender = 11;
const int32_t kGameStateSceneSpare = 16;
const int32_t kGameStateReInitRenderAsked = 19;
const int32_t kGameStateLoading = 30;
const int32_t kGameStateMaps = 32;
const int32_t kGameStateStory = 33;

class CGame {
 public:
  CGame();
  ~CGame() = default;
  CGame(const CGame&) = delete;
  CGame& operator=(const CGame&) = delete;

  // The hooks in use (never null).
  static SGameHost& Host();

  bool Init();
  bool StartGame();
  bool LoadInterface();
  bool LoadSounds();
  bool LoadParticleEmitters();
  bool Update(float dt);
  void ProcessDebugCommands();
  int32_t Render();
  void ApplyRequestedState();
  void UpdateMouseCursor();
  void ResetCursor();
  void UpdateCursor(float dt);
  bool ReInit();
  bool ReInitChangeFov();
  void ReLoadTexts();
  void OnPause();
  void OnUnPause();
  bool OnClose() { return true; }
  bool AllowAppAction(int32_t) { return false; }
  bool Release();

  // The game sound system's per-sound callback of the sound table load.
  static void OnSoundLoaded();
  // The console command as the scenes receive it: split at spaces, runs of spaces skipped, a
  // trailing space adding one empty last word (at least one word).
  static std::vector<std::wstring> SplitCommand(const std::wstring& text);

  bool IsInterfaceVisible() const { return m_interfaceVisible; }
  // The game is in its quit state because the player asked for it (the menu's quit, the
  // window's close): Update's false then ends the loop as a success, not as a failure.
  bool IsNormalQuit() const;

 private:
  void LogMemory(const wchar_t* comment);
  void SetCameraTransforms();
  void RenderScenes();
  void ReInitRender();

  bool m_interfaceVisible = true;
  // The quit state was asked for by a failure (a render re-initialisation that failed).
  bool m_quitOnFailure = false;
};
