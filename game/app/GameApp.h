// CGameApp: the game program's application object over the Windows layer. It creates the game
// controller (CGame) and forwards Init, start, update, render, cursor drawing, pause and resume,
// re-initialisation, text reloading, close requests and release to it; it loads the game's part
// of the render start-up (vertex-buffer pools, the wide-screen and pause back models, the
// cursors, the loading screen) and adds the level lines of the developer information label.
#pragma once

#include "app/GameAppWinPC.h"

class CGame;

class CGameApp : public CGameAppWinPC {
 public:
  // The one application object, made on the first call; also recorded as the current
  // CBaseGameApp and CGameAppWinPC where those are still empty.
  static CGameApp* GetInstance();
  // Deletes it and clears the three pointers.
  static void DestroyInstance();

  CGameApp();
  ~CGameApp() override;

  int InitRender() override;
  int LoadInfoLabel(const wchar_t* file) override;
  void UpdateInfoLabel() override;
  bool ExecuteCommand() override { return CGameAppWinPC::ExecuteCommand(); }
  int UpdateGame(float dt) override;
  int RenderGame(float dt) override;
  int RenderCursor(float dt) override;
  int Init(const wchar_t* settingsFile, const wchar_t* overlayFile) override;
  void Run() override;
  void Release() override;
  int Pause() override;
  int UnPause(bool unfreeze) override;
  int IsActive() override;
  int OnClose() override;
  bool ReInitChangeFov() override;
  int ReInit() override;
  int ReLoadTexts() override;
  int ChangeScreenModeSwapWindowedFullscreen() override {
    return CGameAppWinPC::ChangeScreenModeSwapWindowedFullscreen();
  }
  bool AllowAppAction() override;

  // Gives the render system the vertex-buffer pool sizes the game's drawing needs.
  static void AddVertexPools();

  // The game controller, or null before it is made and after Release.
  CGame* GetGame() const { return m_game; }

 protected:
  // The first logo's frame, from the loading screen.
  void ShowFirstPicture() override;

 private:
  // The scene manager's keep-running flag with a windowed display.
  bool KeepsRunningWindowed();

  CGame* m_game = nullptr;
};
