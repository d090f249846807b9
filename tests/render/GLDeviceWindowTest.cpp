// Frames drawn straight into the window against frames drawn through the device's own back
// buffer: on a window made as the game's is (8-bit colour, 24-bit depth, 8-bit stencil), a back
// buffer of the window's size is drawn into the window; one of another size, or a frame shown in
// a part of the window, goes through the back buffer object. Both give the same pixels: clears
// of rectangles, viewports, Direct3D's rule for pixels on an edge, depth and culling.
#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9Testing.h"
#include "platform/os/NativeWindow.h"
#include "render/DeviceFixture.h"
#include "support/PngWriter.h"
#include "support/TestSupport.h"

namespace moru_test {
namespace {

constexpr int kW = 64, kH = 48;

class GLDeviceWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      why = std::string("SDL video: ") + SDL_GetError();
    } else {
      SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
      SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
      SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
      SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
      SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
      m_window = SDL_CreateWindow("window test", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      SDL_GL_ResetAttributes();
      if (!m_window) why = std::string("window: ") + SDL_GetError();
    }
    if (m_window) {
      m_d3d = Direct3DCreate9(31);
      D3DPRESENT_PARAMETERS p = WindowedParameters(kW, kH);
      p.hDeviceWindow = zelos::FromSdlWindow(m_window);
      if (!m_d3d || FAILED(m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, p.hDeviceWindow, 0, &p, &m_device))) {
        why = "no OpenGL device could be made";
      }
    }
    if (!m_device) {
      if (UnderCI()) {
        FAIL() << "No GL context: " << why;
      }
      GTEST_SKIP() << "No GL context (" << why << ")";
    }
    const D3DVERTEXELEMENT9 screen[] = {
        {0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITIONT, 0},
        {0, 16, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
        D3DDECL_END(),
    };
    const D3DVERTEXELEMENT9 world[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
        D3DDECL_END(),
    };
    ASSERT_EQ(m_device->CreateVertexDeclaration(screen, &m_screen), D3D_OK);
    ASSERT_EQ(m_device->CreateVertexDeclaration(world, &m_world), D3D_OK);
  }

  void TearDown() override {
    if (m_screen) m_screen->Release();
    if (m_world) m_world->Release();
    if (m_device) {
      EXPECT_EQ(m_device->Release(), 0u);
    }
    if (m_d3d) m_d3d->Release();
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Quad(float x0, float y0, float x1, float y1, float z, D3DCOLOR color) {
    const SScreenVertex quad[4] = {
        {x0, y0, z, 1, color}, {x1, y0, z, 1, color}, {x0, y1, z, 1, color}, {x1, y1, z, 1, color}};
    ASSERT_EQ(m_device->SetVertexDeclaration(m_screen), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SScreenVertex)), D3D_OK);
  }

  // The same frame each time (its picture is described at the checks below).
  void Scene() {
    D3DVIEWPORT9 full = {0, 0, 0, 0, 0.0f, 1.0f};
    IDirect3DSurface9* back = nullptr;
    D3DSURFACE_DESC desc;
    ASSERT_EQ(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    back->GetDesc(&desc);
    back->Release();
    full.Width = desc.Width;
    full.Height = desc.Height;
    ASSERT_EQ(m_device->SetViewport(&full), D3D_OK);
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0), D3D_OK);
    const RECT red = {4, 2, 20, 9};
    ASSERT_EQ(m_device->Clear(1, &red, D3DCLEAR_TARGET, 0xFFC00000, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ZENABLE, TRUE), D3D_OK);
    // Edges through pixel centres: the left and top rows are in, the right and bottom ones out.
    Quad(24, 2, 40, 12, 0.5f, 0xFF00C000);
    // The nearer blue stays in front of the yellow drawn after it.
    Quad(3.5f, 13.5f, 19.5f, 25.5f, 0.3f, 0xFF0000FF);
    Quad(11.5f, 19.5f, 27.5f, 31.5f, 0.6f, 0xFFFFFF00);
    // A viewport at the lower right: a clear clipped to it, a clockwise triangle in it and a
    // counter-clockwise one over it that the default culling drops.
    D3DVIEWPORT9 viewport = {36, 16, 24, 24, 0.0f, 1.0f};
    ASSERT_EQ(m_device->SetViewport(&viewport), D3D_OK);
    const RECT cyan = {30, 36, 50, 46};
    ASSERT_EQ(m_device->Clear(1, &cyan, D3DCLEAR_TARGET, 0xFF00FFFF, 1.0f, 0), D3D_OK);
    const D3DMATRIX identity = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
    for (D3DTRANSFORMSTATETYPE t : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION})
      ASSERT_EQ(m_device->SetTransform(t, &identity), D3D_OK);
    const SColorVertex clockwise[3] = {
        {-0.8f, 0.8f, 0.5f, 0xFFFF8000}, {0.8f, 0.8f, 0.5f, 0xFFFF8000}, {0.0f, -0.8f, 0.5f, 0xFFFF8000}};
    const SColorVertex counter[3] = {
        {-0.8f, 0.8f, 0.1f, 0xFFFF00FF}, {0.0f, -0.8f, 0.1f, 0xFFFF00FF}, {0.8f, 0.8f, 0.1f, 0xFFFF00FF}};
    ASSERT_EQ(m_device->SetVertexDeclaration(m_world), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, sizeof(SColorVertex)), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, counter, sizeof(SColorVertex)), D3D_OK);
    ASSERT_EQ(m_device->EndScene(), D3D_OK);
  }

  std::vector<uint32_t> ReadBack(UINT width, UINT height) {
    std::vector<uint32_t> pixels;
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* copy = nullptr;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)) &&
        SUCCEEDED(m_device->CreateOffscreenPlainSurface(width, height, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                        &copy, nullptr)) &&
        SUCCEEDED(m_device->GetRenderTargetData(back, copy)) &&
        SUCCEEDED(copy->LockRect(&locked, nullptr, 0))) {
      pixels.resize(size_t(width) * height);
      for (UINT y = 0; y < height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                                size_t(y) * size_t(locked.Pitch));
        for (UINT x = 0; x < width; ++x) pixels[size_t(y) * width + x] = row[x] & 0xFFFFFF;
      }
      copy->UnlockRect();
    }
    if (copy) copy->Release();
    if (back) back->Release();
    EXPECT_EQ(pixels.size(), size_t(width) * height) << "back-buffer copy failed";
    return pixels;
  }
  std::vector<uint32_t> ReadBack() { return ReadBack(kW, kH); }

  void Save(const std::string& name, const std::vector<uint32_t>& pixels, int width = kW, int height = kH) {
    if (pixels.empty()) return;
    WritePngBgrx(TestOutDir() + "/" + name + ".png", width, height,
                 reinterpret_cast<const uint8_t*>(pixels.data()), width * 4);
  }

  HRESULT Present(const RECT* destination = nullptr) {
    return m_device->Present(nullptr, destination, nullptr, nullptr);
  }

  SDL_Window* m_window = nullptr;
  IDirect3D9* m_d3d = nullptr;
  IDirect3DDevice9* m_device = nullptr;
  IDirect3DVertexDeclaration9* m_screen = nullptr;
  IDirect3DVertexDeclaration9* m_world = nullptr;
};

TEST_F(GLDeviceWindowTest, TheWindowsOwnBackBufferGivesTheBackBufferObjectsPixels) {
  if (!zeld3d9::DrawsIntoWindow(m_device)) {
    if (UnderCI()) {
      FAIL() << "the device does not draw into a window that holds its back buffer";
    }
    GTEST_SKIP() << "this display's windows cannot hold the back buffer";
  }
  Scene();
  ASSERT_TRUE(zeld3d9::DrawsIntoWindow(m_device));
  const std::vector<uint32_t> window = ReadBack();
  ASSERT_FALSE(window.empty());
  Save("d3d9_window_direct", window);
  struct SPixel {
    int x, y;
    uint32_t rgb;
  };
  const SPixel expected[] = {
      {4, 2, 0xC00000},  {19, 8, 0xC00000}, {20, 8, 0x102030},  {4, 9, 0x102030},   // cleared rectangle
      {24, 2, 0x00C000}, {39, 11, 0x00C000}, {40, 5, 0x102030}, {30, 12, 0x102030},  // edge rule
      {23, 2, 0x102030},
      {8, 18, 0x0000FF}, {14, 22, 0x0000FF}, {24, 28, 0xFFFF00},                   // depth
      {48, 24, 0xFF8000}, {36, 20, 0x102030},                                     // culling
      {40, 37, 0x00FFFF}, {49, 39, 0x00FFFF}, {32, 37, 0x102030}, {40, 41, 0x102030},  // clipped clear
  };
  for (const SPixel& p : expected) {
    EXPECT_EQ(window[size_t(p.y) * kW + size_t(p.x)], p.rgb) << "at " << p.x << "," << p.y;
  }

  // Presented, the window still holds the frame for a read-back.
  ASSERT_EQ(Present(), D3D_OK);
  EXPECT_EQ(ReadBack(), window);
  EXPECT_TRUE(zeld3d9::DrawsIntoWindow(m_device));

  // A window made larger under the device: the frames go through a back buffer object, made
  // then, and are stretched into the window; back at its size, the window takes them again.
  SDL_SetWindowSize(m_window, kW + 16, kH + 12);
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(m_window, &width, &height);
  if (width == kW + 16 && height == kH + 12) {
    EXPECT_FALSE(zeld3d9::DrawsIntoWindow(m_device));
    Scene();
    EXPECT_EQ(ReadBack(), window);
    ASSERT_EQ(Present(), D3D_OK);
    EXPECT_EQ(ReadBack(), window);
    SDL_SetWindowSize(m_window, kW, kH);
    EXPECT_TRUE(zeld3d9::DrawsIntoWindow(m_device));
    Scene();
    EXPECT_EQ(ReadBack(), window);
    ASSERT_EQ(Present(), D3D_OK);
  } else {
    ADD_FAILURE() << "the window did not take its new size: " << width << " x " << height;
  }

  // A frame shown in a part of the window: copied into the back buffer object, which reads back
  // the whole frame; the frames after it are drawn there until one is shown whole.
  Scene();
  const RECT part = {0, 0, kW / 2, kH / 2};
  ASSERT_EQ(Present(&part), D3D_OK);
  EXPECT_EQ(ReadBack(), window);
  EXPECT_FALSE(zeld3d9::DrawsIntoWindow(m_device));
  Scene();
  EXPECT_FALSE(zeld3d9::DrawsIntoWindow(m_device));
  const std::vector<uint32_t> object = ReadBack();
  Save("d3d9_window_through_back_buffer", object);
  EXPECT_EQ(object, window);
  ASSERT_EQ(Present(), D3D_OK);
  EXPECT_EQ(ReadBack(), window);
  EXPECT_TRUE(zeld3d9::DrawsIntoWindow(m_device));

  // A back buffer smaller than the window goes through the object; its pixels are the top left
  // of the same frame. Reset to the window's size, frames go to the window again.
  D3DPRESENT_PARAMETERS small = WindowedParameters(kW - 4, kH - 6);
  ASSERT_EQ(m_device->Reset(&small), D3D_OK);
  EXPECT_FALSE(zeld3d9::DrawsIntoWindow(m_device));
  Scene();
  const std::vector<uint32_t> cropped = ReadBack(kW - 4, kH - 6);
  ASSERT_FALSE(cropped.empty());
  for (int y = 0; y < kH - 6; ++y) {
    for (int x = 0; x < kW - 4; ++x) {
      if (cropped[size_t(y) * (kW - 4) + x] != window[size_t(y) * kW + x]) {
        ADD_FAILURE() << "the smaller back buffer differs at " << x << "," << y;
        y = kH;
        break;
      }
    }
  }
  ASSERT_EQ(Present(), D3D_OK);
  D3DPRESENT_PARAMETERS whole = WindowedParameters(kW, kH);
  ASSERT_EQ(m_device->Reset(&whole), D3D_OK);
  EXPECT_TRUE(zeld3d9::DrawsIntoWindow(m_device));
  Scene();
  EXPECT_EQ(ReadBack(), window);
  ASSERT_EQ(Present(), D3D_OK);

  // A 16-bit depth buffer (the game's) in the window's deeper one, which has a stencil too.
  D3DPRESENT_PARAMETERS shallow = WindowedParameters(kW, kH);
  shallow.AutoDepthStencilFormat = D3DFMT_D16;
  ASSERT_EQ(m_device->Reset(&shallow), D3D_OK);
  EXPECT_TRUE(zeld3d9::DrawsIntoWindow(m_device));
  for (int frame = 0; frame < 2; ++frame) {
    // A frame that leaves its depth nearer than the scene's: the scene's clear must undo it.
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    Quad(-0.5f, -0.5f, kW - 0.5f, kH - 0.5f, 0.05f, 0xFF808080);
    ASSERT_EQ(m_device->EndScene(), D3D_OK);
    ASSERT_EQ(Present(), D3D_OK);
    Scene();
    EXPECT_EQ(ReadBack(), window) << "frame " << frame;
    ASSERT_EQ(Present(), D3D_OK);
  }
}

}  // namespace
}  // namespace moru_test
