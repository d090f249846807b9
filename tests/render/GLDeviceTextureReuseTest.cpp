// Textures of the OpenGL back end made one after another in the same shape, as a level's
// pictures are loaded after the last level's were released: each draws its own pixels, never
// those of a texture released before it; a level never written draws black, a level locked to
// be replaced whole draws what was written into it.
#include <cstring>

#include "platform/d3d9/D3D9Testing.h"
#include "render/DeviceFixture.h"

namespace moru_test {
namespace {

class GLDeviceTextureReuseTest : public CGLDeviceTest {
 protected:
  void SetUp() override {
    CGLDeviceTest::SetUp();
    if (!m_device) return;
    const D3DVERTEXELEMENT9 textured[] = {
        {0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITIONT, 0},
        {0, 16, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
        {0, 20, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END(),
    };
    m_textured = MakeDeclaration(textured);
    ASSERT_NE(m_textured, nullptr);
  }
  void TearDown() override {
    if (m_textured) m_textured->Release();
    CGLDeviceTest::TearDown();
  }

  IDirect3DTexture9* Make(D3DFORMAT format = D3DFMT_X8R8G8B8, UINT side = 8) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(m_device->CreateTexture(side, side, 1, 0, format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    return texture;
  }
  void Fill(IDirect3DTexture9* texture, uint32_t colour, DWORD flags) {
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, flags), D3D_OK);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    for (UINT y = 0; y < desc.Height; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * UINT(locked.Pitch));
      for (UINT x = 0; x < desc.Width; ++x) row[x] = colour;
    }
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
  }
  // The texture drawn over the whole back buffer in its own frame; the pixel in the middle.
  uint32_t Drawn(IDirect3DTexture9* texture, const char* picture) {
    EXPECT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF808080, 1.0f, 0), D3D_OK);
    EXPECT_EQ(m_device->BeginScene(), D3D_OK);
    m_device->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_device->SetRenderState(D3DRS_ZENABLE, FALSE);
    m_device->SetTexture(0, texture);
    m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    const float w = float(kWidth) - 0.5f, h = float(kHeight) - 0.5f;
    const SScreenTexturedVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                                     {w, -0.5f, 0, 1, 0xFFFFFFFF, 1, 0},
                                     {-0.5f, h, 0, 1, 0xFFFFFFFF, 0, 1},
                                     {w, h, 0, 1, 0xFFFFFFFF, 1, 1}};
    m_device->SetVertexDeclaration(m_textured);
    EXPECT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SScreenTexturedVertex)), D3D_OK);
    m_device->SetTexture(0, nullptr);
    EXPECT_EQ(m_device->EndScene(), D3D_OK);
    const std::vector<uint32_t> pixels = ReadBack();
    SavePicture(picture);
    return pixels.empty() ? 0xDEADBEEF : Pixel(pixels, int(kWidth) / 2, int(kHeight) / 2);
  }

  IDirect3DVertexDeclaration9* m_textured = nullptr;
};

TEST_F(GLDeviceTextureReuseTest, ATextureOfAReleasedOnesShapeDrawsOnlyItsOwnPixels) {
  if (!m_device) return;
  // Red, drawn and released: the next texture of its shape draws black until it is written.
  IDirect3DTexture9* red = Make();
  ASSERT_NE(red, nullptr);
  Fill(red, 0xFFFF0000, 0);
  EXPECT_EQ(Drawn(red, "texture_reuse_red"), 0xFF0000u);
  red->Release();

  IDirect3DTexture9* untouched = Make();
  ASSERT_NE(untouched, nullptr);
  EXPECT_EQ(Drawn(untouched, "texture_reuse_untouched"), 0x000000u);
  untouched->Release();

  // A lock that replaces the level whole, then a rewrite through an ordinary lock.
  IDirect3DTexture9* green = Make();
  ASSERT_NE(green, nullptr);
  Fill(green, 0xFF00FF00, D3DLOCK_DISCARD);
  EXPECT_EQ(Drawn(green, "texture_reuse_green"), 0x00FF00u);
  Fill(green, 0xFF0000FF, 0);
  EXPECT_EQ(Drawn(green, "texture_reuse_blue"), 0x0000FFu);

  // Textures of other shapes alongside: another size, and the format with alpha.
  IDirect3DTexture9* wide = Make(D3DFMT_X8R8G8B8, 16);
  IDirect3DTexture9* alpha = Make(D3DFMT_A8R8G8B8);
  ASSERT_NE(wide, nullptr);
  ASSERT_NE(alpha, nullptr);
  Fill(wide, 0xFFFFFF00, 0);
  Fill(alpha, 0xFF00FFFF, 0);
  green->Release();
  EXPECT_EQ(Drawn(wide, "texture_reuse_wide"), 0xFFFF00u);
  EXPECT_EQ(Drawn(alpha, "texture_reuse_alpha"), 0x00FFFFu);
  wide->Release();
  alpha->Release();

  // Many released in a row, then as many made again: each shows its own colour.
  IDirect3DTexture9* batch[12] = {};
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 12; ++i) {
      batch[i] = Make();
      ASSERT_NE(batch[i], nullptr);
      Fill(batch[i], 0xFF000000u | uint32_t(round * 12 + i + 1) * 0x0A0A0Au, 0);
    }
    for (int i = 0; i < 12; ++i) {
      EXPECT_EQ(Drawn(batch[i], "texture_reuse_batch"), uint32_t(round * 12 + i + 1) * 0x0A0A0Au) << round << " " << i;
      batch[i]->Release();
    }
  }
}

}  // namespace
}  // namespace moru_test
