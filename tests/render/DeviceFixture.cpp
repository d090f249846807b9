// The OpenGL device fixture.
#include "render/DeviceFixture.h"

#include <SDL.h>

#include <cstring>

#include "platform/os/NativeWindow.h"
#include "support/PngWriter.h"
#include "support/TestSupport.h"

namespace moru_test {

namespace {
// Must match SScreenVertex: four floats fill bytes 0 to 15, so the colour starts at 16 and a
// vertex takes 20 bytes. POSITIONT positions are already in screen space and skip the transforms.
const D3DVERTEXELEMENT9 kScreenElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITIONT, 0},
    {0, 16, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
    D3DDECL_END(),
};
}  // namespace

// Does not set hDeviceWindow; the caller fills it in before creating or resetting a device.
D3DPRESENT_PARAMETERS WindowedParameters(UINT width, UINT height) {
  D3DPRESENT_PARAMETERS p;
  p.BackBufferWidth = width;
  p.BackBufferHeight = height;
  p.BackBufferFormat = D3DFMT_X8R8G8B8;
  p.BackBufferCount = 1;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.Windowed = TRUE;
  p.EnableAutoDepthStencil = TRUE;
  p.AutoDepthStencilFormat = D3DFMT_D24S8;
  p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  return p;
}

void CGLDeviceTest::SetUp() {
  std::string why;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = std::string("SDL video: ") + SDL_GetError();
  } else {
    m_window = SDL_CreateWindow("d3d9 test", 0, 0, int(kWidth), int(kHeight),
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!m_window) why = std::string("window: ") + SDL_GetError();
  }
  if (m_window) {
    m_d3d = Direct3DCreate9(31);
    D3DPRESENT_PARAMETERS p = WindowedParameters(kWidth, kHeight);
    p.hDeviceWindow = zelos::FromSdlWindow(m_window);
    if (!m_d3d || FAILED(m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, p.hDeviceWindow,
                                             D3DCREATE_HARDWARE_VERTEXPROCESSING, &p,
                                             &m_device))) {
      why = "no OpenGL device could be made";
    }
  }
  // A failure in any step above leaves m_device null, so this one check covers them all, with the
  // cause in `why`.
  if (!m_device) {
    // FAIL and GTEST_SKIP return only from this function. A derived SetUp goes on after calling it
    // and must test m_device itself before using it.
    if (UnderCI()) {
      FAIL() << "No GL context: " << why;
    }
    GTEST_SKIP() << "No GL context (" << why << "); run under Xvfb or SDL_VIDEODRIVER=offscreen";
  }
  m_screenDeclaration = MakeDeclaration(kScreenElements);  // the fixture's, re-made by tests
  ASSERT_NE(m_screenDeclaration, nullptr);
}

// Also runs after a skipped or failed SetUp, hence the null checks. The device's last Release must
// return 0, so whatever holds a reference to it has to go first: the declaration here, and a
// derived fixture's own objects before it calls this.
void CGLDeviceTest::TearDown() {
  if (m_screenDeclaration) m_screenDeclaration->Release();
  if (m_device) {
    EXPECT_EQ(m_device->Release(), 0u);
  }
  if (m_d3d) m_d3d->Release();
  if (m_window) SDL_DestroyWindow(m_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

HWND CGLDeviceTest::WindowHandle() const { return zelos::FromSdlWindow(m_window); }

IDirect3DVertexDeclaration9* CGLDeviceTest::MakeDeclaration(const D3DVERTEXELEMENT9* elements) {
  IDirect3DVertexDeclaration9* declaration = nullptr;
  if (FAILED(m_device->CreateVertexDeclaration(elements, &declaration))) return nullptr;
  return declaration;
}

std::vector<uint32_t> CGLDeviceTest::ReadBack() {
  std::vector<uint32_t> pixels;
  IDirect3DSurface9* back = nullptr;
  IDirect3DSurface9* copy = nullptr;
  D3DSURFACE_DESC desc;
  D3DLOCKED_RECT locked;
  // The first call that fails ends the chain, and the releases below deal with whichever surfaces
  // were made by then.
  if (SUCCEEDED(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)) &&
      SUCCEEDED(back->GetDesc(&desc)) &&
      SUCCEEDED(m_device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                      D3DPOOL_SYSTEMMEM, &copy, nullptr)) &&
      SUCCEEDED(m_device->GetRenderTargetData(back, copy)) &&
      SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_NOSYSLOCK))) {
    pixels.resize(size_t(desc.Width) * desc.Height);
    // Row by row, because the locked pitch may be larger than the width * 4 bytes of pixels.
    for (UINT y = 0; y < desc.Height; ++y) {
      std::memcpy(&pixels[size_t(y) * desc.Width],
                  static_cast<const uint8_t*>(locked.pBits) + size_t(y) * size_t(locked.Pitch),
                  desc.Width * 4);
    }
    copy->UnlockRect();
  }
  if (copy) copy->Release();
  if (back) back->Release();
  // Compared with the members and not the constants: a test that resets the device to 160 by 120
  // must set both first, and 19200 pixels are then expected.
  EXPECT_EQ(pixels.size(), size_t(m_width) * m_height) << "back-buffer copy failed";
  return pixels;
}

void CGLDeviceTest::SavePicture(const std::string& name) {
  std::vector<uint32_t> pixels = ReadBack();
  if (pixels.empty()) return;
  WritePngBgrx(TestOutDir() + "/" + name + ".png", int(m_width), int(m_height),
               reinterpret_cast<const uint8_t*>(pixels.data()), int(m_width * 4));
}

void CGLDeviceTest::DrawScreenQuad(float x0, float y0, float x1, float y1, float z,
                                   D3DCOLOR color) {
  // Top left, top right, bottom left, bottom right: in this order a strip's two triangles share
  // the diagonal and fill the rectangle.
  const SScreenVertex quad[4] = {
      {x0, y0, z, 1, color}, {x1, y0, z, 1, color}, {x0, y1, z, 1, color}, {x1, y1, z, 1, color}};
  ASSERT_EQ(m_device->SetVertexDeclaration(m_screenDeclaration), D3D_OK);
  ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SScreenVertex)),
            D3D_OK);
}

}  // namespace moru_test
