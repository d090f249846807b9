// Managed vertex buffers: a lock hands out the buffer's bytes until the unlock, nested locks
// work, a draw reads what was written, and the contents survive a device reset.
#include <cstring>

#include "render/DeviceFixture.h"

namespace moru_test {
namespace {

class VertexBufferTest : public CGLDeviceTest {
 protected:
  void DrawBuffer(IDirect3DVertexBuffer9* buffer) {
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0), D3D_OK);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    ASSERT_EQ(m_device->SetVertexDeclaration(m_screenDeclaration), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSource(0, buffer, 0, sizeof(SScreenVertex)), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    ASSERT_EQ(m_device->EndScene(), D3D_OK);
  }
};

const SScreenVertex kQuad[4] = {{3.5f, 3.5f, 0.5f, 1, 0xFF20A0E0},
                                {13.5f, 3.5f, 0.5f, 1, 0xFF20A0E0},
                                {3.5f, 9.5f, 0.5f, 1, 0xFF20A0E0},
                                {13.5f, 9.5f, 0.5f, 1, 0xFF20A0E0}};

TEST_F(VertexBufferTest, LockedBytesAreDrawnAndSurviveReset) {
  IDirect3DVertexBuffer9* buffer = nullptr;
  ASSERT_EQ(m_device->CreateVertexBuffer(sizeof(kQuad), 0, 0x44, D3DPOOL_MANAGED, &buffer,
                                         nullptr),
            D3D_OK);
  void* first = nullptr;
  void* second = nullptr;
  ASSERT_EQ(buffer->Lock(0, 0, &first, 0), D3D_OK);
  ASSERT_EQ(buffer->Lock(sizeof(SScreenVertex), 0, &second, 0), D3D_OK);
  EXPECT_EQ(static_cast<char*>(second), static_cast<char*>(first) + sizeof(SScreenVertex));
  std::memcpy(first, kQuad, sizeof(kQuad));
  EXPECT_EQ(buffer->Unlock(), D3D_OK);
  EXPECT_EQ(buffer->Unlock(), D3D_OK);
  EXPECT_EQ(buffer->Unlock(), D3DERR_INVALIDCALL);
  void* beyond = nullptr;
  EXPECT_EQ(buffer->Lock(sizeof(kQuad), 4, &beyond, 0), D3DERR_INVALIDCALL);

  DrawBuffer(buffer);
  std::vector<uint32_t> pixels = ReadBack();
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(Pixel(pixels, 4, 4), 0x20A0E0u);
  EXPECT_EQ(Pixel(pixels, 13, 9), 0x20A0E0u);
  EXPECT_EQ(Pixel(pixels, 14, 4), 0u);

  D3DPRESENT_PARAMETERS p = WindowedParameters(40, 32);
  ASSERT_EQ(m_device->Reset(&p), D3D_OK);
  m_width = 40;
  m_height = 32;
  void* again = nullptr;
  ASSERT_EQ(buffer->Lock(0, 0, &again, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(std::memcmp(again, kQuad, sizeof(kQuad)), 0);
  ASSERT_EQ(buffer->Unlock(), D3D_OK);

  DrawBuffer(buffer);
  SavePicture("d3d9_vertex_buffer_after_reset");
  pixels = ReadBack();
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(Pixel(pixels, 4, 4), 0x20A0E0u);
  EXPECT_EQ(Pixel(pixels, 2, 2), 0u);
  EXPECT_EQ(buffer->Release(), 0u);
}

TEST_F(VertexBufferTest, DrawingWithoutABoundStreamFails) {
  ASSERT_EQ(m_device->BeginScene(), D3D_OK);
  ASSERT_EQ(m_device->SetVertexDeclaration(m_screenDeclaration), D3D_OK);
  EXPECT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3DERR_INVALIDCALL);
  ASSERT_EQ(m_device->EndScene(), D3D_OK);
}

}  // namespace
}  // namespace moru_test
