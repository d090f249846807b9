// Conversions between the engine's window handle and the SDL window behind it. Only the
// platform layers (os, d3d9) include this header.
#pragma once

#include <SDL.h>

#include "platform/os/WinTypes.h"

namespace zelos {

inline SDL_Window* ToSdlWindow(HWND window) { return reinterpret_cast<SDL_Window*>(window); }
inline HWND FromSdlWindow(SDL_Window* window) { return reinterpret_cast<HWND>(window); }

}  // namespace zelos
