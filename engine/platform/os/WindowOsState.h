// What the os layer's window, message, input and cursor files share about the one top-level
// window. Only engine/platform/os includes this header.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/os/NativeWindow.h"
#include "platform/os/WindowOs.h"

namespace zelos {

struct SWindowState {
  SDL_Window* sdl = nullptr;
  WNDPROC proc = nullptr;
  UINT classStyle = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect;        // window rectangle, screen pixels
  RECT normalRect;  // the rectangle the window restores to
  bool visible = false;
  bool minimized = false;
  bool maximized = false;
  UINT placementFlags = 0;
};

// Starts SDL's video (once); false when there is no display.
bool EnsureVideo();
// The window behind a handle, or null.
SWindowState* FindWindowState(HWND window);
// The top-level window, or null.
SWindowState* TopWindowState();
HWND TopWindow();
// The frame that the style adds on each side of the client area.
void FrameOf(DWORD style, RECT* frame);
// The client area's origin in screen pixels.
POINT ClientOrigin(const SWindowState& window);
// A position reported by SDL for the client area: a window manager's move is taken over and
// answered with WM_MOVE; an echo of the layer's own placement is ignored.
void FollowSdlMove(SWindowState& window, int clientX, int clientY);
// SDL reported the keyboard focus gained or lost.
void SetActiveFromSdl(bool active);

// Input state. The queued state follows the key and button events as the pump turns them into
// messages; the key state (GetKeyState) follows the messages as they are taken off the queue.
int VirtualKeyFromScancode(int scancode);
int ScancodeFromVirtualKey(int virtualKey);
void SetKeyDown(int virtualKey, bool down);
bool IsKeyDown(int virtualKey);
void SetQueuedKeyDown(int virtualKey, bool down);
bool IsQueuedKeyDown(int virtualKey);
// MK_* flags of the buttons and modifier keys held as of the last queued message.
WPARAM MouseKeyFlags();
// The pointer's place in screen pixels as a motion or button event of our window, or a warp
// of ours, last gave it (GetCursorPos answers it while the pointer is over our window).
void NotePointerPosition(int screenX, int screenY);

// Queues a message behind those waiting (front: ahead of them). keyChange: the virtual key
// (sided) whose state the message changes when it is taken, plus 0x100 for down; 0 none.
void QueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool front,
                  int keyChange = 0);
// Drops every queued message of the window.
void DropMessagesOf(HWND window);

}  // namespace zelos
