// CLoadProgressWinPC: the loading screen's frame and message pump on this platform. A step
// that is not forced pumps the window messages (so the window procedure sees input and a close
// during loading), updates mouse and keyboard, keeps the default cursor and the window size,
// and draws a frame of its own; a forced step draws into the game's current frame.
#pragma once

#include "interface/BaseLoadProgress.h"

class CLoadProgressWinPC : public CBaseLoadProgress {
 public:
  explicit CLoadProgressWinPC(CLoadProgressHost& host) : CBaseLoadProgress(host) {}

  // Always true.
  bool PumpInput(bool force) override;
  // The logo while it runs, else the picture and the wide-screen back. False when the render
  // system is missing or gave up on a lost device.
  bool DrawFrame(float seconds, bool force) override;

 protected:
  void DrawPicture();
};
