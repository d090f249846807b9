// Fixtures of the Direct3D 9 layer's tests: a real OpenGL device on a small hidden SDL window
// (skipped outside CI when no context can be made, failed under CI), pixel read-back through
// the back-buffer copy, and a few vertex layouts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3d9/D3D9.h"

struct SDL_Window;

namespace moru_test {

struct SScreenVertex {  // D3DDECLUSAGE_POSITIONT + COLOR
  float x, y, z, rhw;
  D3DCOLOR color;
};

struct SColorVertex {  // POSITION + COLOR
  float x, y, z;
  D3DCOLOR color;
};

struct SScreenTexturedVertex {  // POSITIONT + COLOR + TEXCOORD
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
};

struct SNormalVertex {  // POSITION + NORMAL
  float x, y, z;
  float nx, ny, nz;
};

// The parameters of a windowed X8R8G8B8 device with a D24S8 depth buffer.
D3DPRESENT_PARAMETERS WindowedParameters(UINT width, UINT height);

class CGLDeviceTest : public ::testing::Test {
 protected:
  static constexpr UINT kWidth = 64;
  static constexpr UINT kHeight = 48;

  void SetUp() override;
  void TearDown() override;

  // The back buffer as 0x00RRGGBB words (the B, G, R, X bytes of each pixel), rows top first.
  std::vector<uint32_t> ReadBack();
  // Writes the back buffer to build/test-out/<name>.png.
  void SavePicture(const std::string& name);
  uint32_t Pixel(const std::vector<uint32_t>& pixels, int x, int y) const {
    return pixels[size_t(y) * m_width + size_t(x)] & 0xFFFFFF;
  }

  // An XYZRHW quad covering screen x0..x1, y0..y1 (as given: callers add the -0.5).
  void DrawScreenQuad(float x0, float y0, float x1, float y1, float z, D3DCOLOR color);
  IDirect3DVertexDeclaration9* MakeDeclaration(const D3DVERTEXELEMENT9* elements);
  HWND WindowHandle() const;

  SDL_Window* m_window = nullptr;
  IDirect3D9* m_d3d = nullptr;
  IDirect3DDevice9* m_device = nullptr;
  IDirect3DVertexDeclaration9* m_screenDeclaration = nullptr;
  UINT m_width = kWidth;
  UINT m_height = kHeight;
};

// Channel n (0 blue, 1 green, 2 red) of a read-back pixel.
inline int Channel(uint32_t pixel, int n) { return int((pixel >> (8 * n)) & 0xFF); }

}  // namespace moru_test
