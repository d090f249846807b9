// Textures: level locks, texel centres (a point-sampled 4 x 4 texture over a 4 x 4 pixel quad
// gives each pixel its own texel), stage combining with the texture, and survival of a reset.
#include <cstring>

#include "platform/d3dx/D3DX9.h"
#include "render/DeviceFixture.h"

namespace moru_test {
namespace {

// Checks Direct3D 9 textures by drawing small pretransformed quads and reading the frame back.
// MakeTexture writes a different colour into each of 16 texels, DrawTexturedQuad clears the frame
// and draws with whatever sampler, stage and blend states the test has set on the device, and the
// test compares pixels with Texel. States stay on the device from one draw to the next, so a test
// sets them before the draw they are meant for. The textures belong to the test, which ends by
// checking that its Release was the last one.
struct STexturedVertex {  // POSITIONT + TEXCOORD0
  float x, y, z, rhw, u, v;
};

// The offsets follow STexturedVertex: four position floats fill bytes 0 to 15, the texture
// coordinates start at 16, and the stride is 24.
const D3DVERTEXELEMENT9 kTexturedElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITIONT, 0},
    {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END(),
};

// Texel (x, y) of the test texture as 0xAARRGGBB.
D3DCOLOR Texel(int x, int y) { return 0x80000000u | DWORD(x * 64) << 16 | DWORD(y * 64) << 8 | 0x11; }

class TextureTest : public CGLDeviceTest {
 protected:
  // Writes level 0 only, and levels 0 asks for the whole chain down to 1 x 1. The caller owns the
  // returned reference, and gets null if creation failed.
  IDirect3DTexture9* MakeTexture(UINT levels) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(m_device->CreateTexture(4, 4, levels, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                      nullptr),
              D3D_OK);
    if (!texture) return nullptr;
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < 4; ++y) {
      // Rows are found through Pitch, since a locked row may be longer than its 16 bytes of
      // texels.
      DWORD* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
      for (int x = 0; x < 4; ++x) row[x] = Texel(x, y);
    }
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    return texture;
  }

  // Direct3D 9 puts pixel centres at whole coordinates. A quad from 7.5 to 11.5 covers pixels 8 to
  // 11, and pixel 8 samples u = (8 - 7.5) / 4 = 0.125, the middle of the first of four texels. The
  // corners are in strip order: top left, top right, bottom left, bottom right.
  void DrawTexturedQuad(IDirect3DTexture9* texture, float x0, float y0, float size) {
    IDirect3DVertexDeclaration9* declaration = MakeDeclaration(kTexturedElements);
    ASSERT_NE(declaration, nullptr);
    const STexturedVertex quad[4] = {{x0, y0, 0.5f, 1, 0, 0},
                                     {x0 + size, y0, 0.5f, 1, 1, 0},
                                     {x0, y0 + size, 0.5f, 1, 0, 1},
                                     {x0 + size, y0 + size, 0.5f, 1, 1, 1}};
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0),
              D3D_OK);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    ASSERT_EQ(m_device->SetTexture(0, texture), D3D_OK);
    ASSERT_EQ(m_device->SetVertexDeclaration(declaration), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(STexturedVertex)),
              D3D_OK);
    // Unbinding drops the device's reference, so the tests can expect 0 from their own Release.
    ASSERT_EQ(m_device->SetTexture(0, nullptr), D3D_OK);
    ASSERT_EQ(m_device->EndScene(), D3D_OK);
    declaration->Release();
  }
};

TEST_F(TextureTest, EachPixelGetsItsTexelWithPointAndLinearFilters) {
  IDirect3DTexture9* texture = MakeTexture(1);
  ASSERT_NE(texture, nullptr);
  // At a texel's centre a linear filter gives that texel its full weight, so both filters must
  // produce the same picture.
  for (DWORD filter : {DWORD(D3DTEXF_POINT), DWORD(D3DTEXF_LINEAR)}) {
    ASSERT_EQ(m_device->SetSamplerState(0, D3DSAMP_MINFILTER, filter), D3D_OK);
    ASSERT_EQ(m_device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter), D3D_OK);
    ASSERT_EQ(m_device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP), D3D_OK);
    ASSERT_EQ(m_device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP), D3D_OK);
    DrawTexturedQuad(texture, 7.5f, 7.5f, 4);
    std::vector<uint32_t> pixels = ReadBack();
    ASSERT_FALSE(pixels.empty());
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(Pixel(pixels, 8 + x, 8 + y), Texel(x, y) & 0xFFFFFF)
            << "texel " << x << ", " << y << " filter " << filter;
      }
    }
    // The first pixels beyond the right and left edges keep the black of the clear, which shows
    // that the quad is exactly 4 wide.
    EXPECT_EQ(Pixel(pixels, 12, 8), 0u);
    EXPECT_EQ(Pixel(pixels, 7, 8), 0u);
  }
  SavePicture("d3d9_texture_texels");
  EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(TextureTest, ModulatesTheTextureAlphaAndSurvivesReset) {
  IDirect3DTexture9* texture = MakeTexture(0);
  ASSERT_NE(texture, nullptr);
  // 4 x 4, 2 x 2 and 1 x 1 make three levels.
  EXPECT_EQ(texture->GetLevelCount(), 3u);
  D3DSURFACE_DESC desc;
  ASSERT_EQ(texture->GetLevelDesc(2, &desc), D3D_OK);
  EXPECT_EQ(desc.Width, 1u);
  D3DPRESENT_PARAMETERS p = WindowedParameters(kWidth, kHeight);
  // The managed texture is kept across the reset, without a release. A reset also puts device
  // states back to their defaults, so the states for the draw are set after it.
  ASSERT_EQ(m_device->Reset(&p), D3D_OK);
  // Colour: the texture; alpha: texture alpha times the factor's, then blended over black.
  ASSERT_EQ(m_device->SetRenderState(D3DRS_TEXTUREFACTOR, 0x80FFFFFF), D3D_OK);
  ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
  ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE), D3D_OK);
  ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR), D3D_OK);
  ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE), D3D_OK);
  ASSERT_EQ(m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
  ASSERT_EQ(m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA), D3D_OK);
  DrawTexturedQuad(texture, 7.5f, 7.5f, 4);
  std::vector<uint32_t> pixels = ReadBack();
  ASSERT_FALSE(pixels.empty());
  // Texel (3, 2): red 192, green 128, blue 17, alpha 128/255 x 128/255 = 0.252.
  uint32_t p32 = Pixel(pixels, 11, 10);
  // 192 x 0.252 = 48.4, 128 x 0.252 = 32.3 and 17 x 0.252 = 4.3; the tolerance of 2 leaves room
  // for rounding in the blend.
  EXPECT_NEAR(Channel(p32, 2), 48, 2);
  EXPECT_NEAR(Channel(p32, 1), 32, 2);
  EXPECT_NEAR(Channel(p32, 0), 4, 2);
  EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(TextureTest, FiltersTheMipLevelsAndSamplesThem) {
  IDirect3DTexture9* texture = MakeTexture(0);
  ASSERT_NE(texture, nullptr);
  ASSERT_EQ(D3DXFilterTexture(texture, nullptr, 0, D3DX_DEFAULT), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(texture->LockRect(1, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // Level 1 texel (1, 0) averages texels (2..3, 0..1): red (128 + 192) / 2, green 32.
  const DWORD* row = static_cast<const DWORD*>(locked.pBits);
  EXPECT_EQ(row[1], 0x80A02011u);
  ASSERT_EQ(texture->UnlockRect(1), D3D_OK);
  ASSERT_EQ(texture->LockRect(2, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // The last level averages all 16 texels: red and green are (0 + 64 + 128 + 192) / 4 = 96, or
  // 0x60, while alpha and blue are the same everywhere.
  EXPECT_EQ(*static_cast<const DWORD*>(locked.pBits), 0x80606011u);
  ASSERT_EQ(texture->UnlockRect(2), D3D_OK);
  EXPECT_EQ(D3DXFilterTexture(texture, nullptr, 0, D3DX_FILTER_NONE), D3DERR_INVALIDCALL);
  // Drawn at a quarter of its size with a point mip filter, the texture shows its 1 x 1 level.
  ASSERT_EQ(m_device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT), D3D_OK);
  // Four texels fall on one pixel in each direction, and log2(4) = 2 selects level 2.
  DrawTexturedQuad(texture, 7.5f, 7.5f, 1);
  std::vector<uint32_t> pixels = ReadBack();
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(Pixel(pixels, 8, 8), 0x606011u);
  EXPECT_EQ(texture->Release(), 0u);
}

// What changes between two draws reaches the second one although the device sends only
// differences: a level rewritten through a lock (the texture went to the device at its first
// unlock), a second texture on the same stage, and sampler states on a texture drawn before.
TEST_F(TextureTest, ChangesBetweenDrawsReachTheNextDraw) {
  ASSERT_EQ(m_device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT), D3D_OK);
  ASSERT_EQ(m_device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT), D3D_OK);
  IDirect3DTexture9* first = MakeTexture(1);
  IDirect3DTexture9* second = MakeTexture(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(second->LockRect(0, &locked, nullptr, 0), D3D_OK);
  for (int i = 0; i < 16; ++i) static_cast<DWORD*>(locked.pBits)[i] = 0xFF00FF00;
  ASSERT_EQ(second->UnlockRect(0), D3D_OK);
  DrawTexturedQuad(first, 7.5f, 7.5f, 4);
  EXPECT_EQ(Pixel(ReadBack(), 9, 10), Texel(1, 2) & 0xFFFFFF);

  ASSERT_EQ(first->LockRect(0, &locked, nullptr, 0), D3D_OK);
  // Index 2 * 4 + 1 is texel (1, 2), which the quad shows at pixel (9, 10).
  static_cast<DWORD*>(locked.pBits)[2 * 4 + 1] = 0xFF0000FF;
  ASSERT_EQ(first->UnlockRect(0), D3D_OK);
  DrawTexturedQuad(first, 7.5f, 7.5f, 4);
  std::vector<uint32_t> pixels = ReadBack();
  EXPECT_EQ(Pixel(pixels, 9, 10), 0x0000FFu) << "the rewritten texel";
  EXPECT_EQ(Pixel(pixels, 8, 10), Texel(0, 2) & 0xFFFFFF);

  DrawTexturedQuad(second, 7.5f, 7.5f, 4);
  EXPECT_EQ(Pixel(ReadBack(), 9, 10), 0x00FF00u) << "the second texture";

  // Magnified 4 times, a linear filter blends texels where a point filter does not.
  ASSERT_EQ(m_device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR), D3D_OK);
  ASSERT_EQ(m_device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP), D3D_OK);
  ASSERT_EQ(m_device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP), D3D_OK);
  DrawTexturedQuad(first, 7.5f, 7.5f, 16);
  pixels = ReadBack();
  // Pixel 14 samples u = (14 - 7.5) / 16, which is 1.625 texels, an eighth of the way from the
  // centre of texel 1 to that of texel 2. Red is 64 x 0.875 + 128 x 0.125 = 72; a point filter
  // would give exactly 64, hence the strict comparison.
  const uint32_t between = Pixel(pixels, 8 + 6, 8 + 1);
  EXPECT_GT(Channel(between, 2), 64) << "red between texels 1 and 2 of the top row";
  EXPECT_LT(Channel(between, 2), 128);
  SavePicture("d3d9_texture_changes");
  EXPECT_EQ(first->Release(), 0u);
  EXPECT_EQ(second->Release(), 0u);
}

TEST_F(TextureTest, RefusesFormatsItDoesNotHave) {
  IDirect3DTexture9* texture = nullptr;
  EXPECT_EQ(m_device->CreateTexture(4, 4, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture, nullptr),
            D3DERR_INVALIDCALL);
  // A refused creation leaves the caller's pointer null, so there is nothing to release.
  EXPECT_EQ(texture, nullptr);
}

}  // namespace
}  // namespace moru_test
