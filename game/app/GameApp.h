// CGameApp: the game program's application object over the Windows layer; it connects the
// framework to the game controller. Until the controller exists, its game slots draw nothing
// and answer 1, and closing is always allowed.
#pragma once

#include "app/GameAppWinPC.h"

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
  int Init(const wchar_t* settingsFile, const wchar_t* overlayFile) override;
  void Run() override;
  void Release() override;
  int Pause() override;
  int UnPause(bool unfreeze) override;
  int IsActive() override { return CGameAppWinPC::IsActive(); }
  int OnClose() override { return 1; }
  int UpdateGame(float) override { return 1; }
  int RenderGame(float) override { return 1; }
  int RenderCursor(float) override;
  bool ReInitChangeFov() override { return CGameAppWinPC::ReInitChangeFov(); }
  int ReInit() override { return CGameAppWinPC::ReInit(); }
  int ReLoadTexts() override { return 1; }
};
