// Frames drawn only where they differ from the last frame presented, over the picture kept from
// it, against the same frames drawn whole: a run of frames with a moving and a blended quad,
// draws that come and go and change places, a texture rewritten between frames and within one,
// a vertex buffer rewritten between two draws of one frame, transformed, indexed and line draws,
// a read-back in the middle of a frame, a reset and frames equal to the one before; a picture
// whose texture is clear round its middle, moving, alone and as quads of one draw. Each frame's
// pixels must be the same both ways.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9Testing.h"
#include "render/DeviceFixture.h"
#include "support/PngWriter.h"
#include "support/TestSupport.h"

namespace moru_test {
namespace {

class GLDeviceFrameReplayTest : public CGLDeviceTest {
 protected:
  static constexpr int kFrames = 40;

  void SetUp() override {
    CGLDeviceTest::SetUp();
    if (!m_device) return;
    const D3DVERTEXELEMENT9 textured[] = {
        {0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITIONT, 0},
        {0, 16, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
        {0, 20, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END(),
    };
    const D3DVERTEXELEMENT9 world[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
        D3DDECL_END(),
    };
    m_textured = MakeDeclaration(textured);
    m_world = MakeDeclaration(world);
    ASSERT_NE(m_textured, nullptr);
    ASSERT_NE(m_world, nullptr);
    ASSERT_EQ(m_device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_texture, nullptr), D3D_OK);
    ASSERT_EQ(m_device->CreateVertexBuffer(4 * sizeof(SScreenVertex), 0, 0, D3DPOOL_MANAGED, &m_buffer, nullptr),
              D3D_OK);
  }

  void TearDown() override {
    if (m_textured) m_textured->Release();
    if (m_world) m_world->Release();
    if (m_texture) m_texture->Release();
    if (m_buffer) m_buffer->Release();
    CGLDeviceTest::TearDown();
  }

  void WriteTexture(int seed) {
    D3DLOCKED_RECT locked;
    ASSERT_EQ(m_texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < 8; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
      for (int x = 0; x < 8; ++x) row[x] = ((x + y + seed) & 1) ? 0xC0FF8020u : 0x8020A0FFu + uint32_t(seed * 0x101010);
    }
    ASSERT_EQ(m_texture->UnlockRect(0), D3D_OK);
  }

  void BufferQuad(float x0, float y0, float x1, float y1, D3DCOLOR color) {
    void* data = nullptr;
    ASSERT_EQ(m_buffer->Lock(0, 0, &data, 0), D3D_OK);
    const SScreenVertex quad[4] = {
        {x0, y0, 0, 1, color}, {x1, y0, 0, 1, color}, {x0, y1, 0, 1, color}, {x1, y1, 0, 1, color}};
    std::memcpy(data, quad, sizeof(quad));
    ASSERT_EQ(m_buffer->Unlock(), D3D_OK);
    ASSERT_EQ(m_device->SetVertexDeclaration(m_screenDeclaration), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSource(0, m_buffer, 0, sizeof(SScreenVertex)), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
  }

  void Blend(bool on) {
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, on), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA), D3D_OK);
  }

  // Frame `f` of the run; frames 30 to 33 are frame 29 again.
  void DrawFrame(int f, bool readBackInside) {
    if (f >= 30 && f <= 33) f = 29;
    if (f % 7 == 3) WriteTexture(f);
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, f < 20 ? 0xFF102030 : 0xFF203010,
                              1.0f, 0),
              D3D_OK);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
    Blend(false);
    // A textured quad, its texture rewritten every seventh frame.
    ASSERT_EQ(m_device->SetTexture(0, m_texture), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE), D3D_OK);
    const SScreenTexturedVertex textured[4] = {{3.5f, 3.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                                         {27.5f, 3.5f, 0, 1, 0xFFFFFFFF, 1, 0},
                                         {3.5f, 21.5f, 0, 1, 0xFFFFFFFF, 0, 1},
                                         {27.5f, 21.5f, 0, 1, 0xFFFFFFFF, 1, 1}};
    ASSERT_EQ(m_device->SetVertexDeclaration(m_textured), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, textured, sizeof(SScreenTexturedVertex)), D3D_OK);
    ASSERT_EQ(m_device->SetTexture(0, nullptr), D3D_OK);
    // Two overlapping blended quads that change places every fifth frame.
    Blend(true);
    const bool swapped = (f / 5) % 2 == 1;
    DrawScreenQuad(30.5f, 4.5f, 50.5f, 24.5f, 0, swapped ? 0x80FF0000 : 0x8000FF00);
    DrawScreenQuad(38.5f, 12.5f, 60.5f, 30.5f, 0, swapped ? 0x8000FF00 : 0x80FF0000);
    // One that comes and goes.
    if (f % 3 == 0) DrawScreenQuad(8.5f, 26.5f, 20.5f, 40.5f, 0, 0x60FFFF00);
    // One that moves over the others.
    const float x = float((f * 2) % 48);
    DrawScreenQuad(x - 0.5f, 18.5f, x + 9.5f, 30.5f, 0, 0xA00080FF);
    // The texture rewritten after it was drawn in this frame, and drawn again.
    if (f == 12) {
      WriteTexture(99);
      ASSERT_EQ(m_device->SetTexture(0, m_texture), D3D_OK);
      ASSERT_EQ(m_device->SetVertexDeclaration(m_textured), D3D_OK);
      SScreenTexturedVertex small[4];
      std::memcpy(small, textured, sizeof(small));
      for (SScreenTexturedVertex& v : small) v.x += 30, v.y += 20;
      ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, small, sizeof(SScreenTexturedVertex)), D3D_OK);
      ASSERT_EQ(m_device->SetTexture(0, nullptr), D3D_OK);
    }
    if (readBackInside) ReadBack();
    // One vertex buffer rewritten between two draws: the second's vertices do not change the
    // first's.
    Blend(false);
    BufferQuad(50.5f, 34.5f, 56.5f, 40.5f, 0xFF00FFFF);
    BufferQuad(f % 4 < 2 ? 56.5f : 57.5f, 40.5f, 62.5f, 46.5f, 0xFFFF00FF);
    // A quad turned by the transforms, turning every sixth frame.
    D3DMATRIX m;
    std::memset(&m, 0, sizeof(m));
    const float angle = float(f / 6) * 0.2f;
    m._11 = std::cos(angle) * 8, m._12 = std::sin(angle) * 8, m._21 = -std::sin(angle) * 8, m._22 = std::cos(angle) * 8;
    m._33 = m._44 = 1;
    m._41 = 16, m._42 = -34;
    D3DMATRIX projection;
    std::memset(&projection, 0, sizeof(projection));
    projection._11 = 2.0f / float(kWidth), projection._22 = 2.0f / float(kHeight), projection._33 = 1;
    projection._41 = -1, projection._42 = 1, projection._44 = 1;
    D3DMATRIX identity;
    std::memset(&identity, 0, sizeof(identity));
    identity._11 = identity._22 = identity._33 = identity._44 = 1;
    ASSERT_EQ(m_device->SetTransform(D3DTS_WORLD, &m), D3D_OK);
    ASSERT_EQ(m_device->SetTransform(D3DTS_VIEW, &identity), D3D_OK);
    ASSERT_EQ(m_device->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
    const SColorVertex turned[4] = {
        {-1, -1, 0.5f, 0xFFFFFFFF}, {1, -1, 0.5f, 0xFF8080FF}, {-1, 1, 0.5f, 0xFF80FF80}, {1, 1, 0.5f, 0xFFFF8080}};
    ASSERT_EQ(m_device->SetVertexDeclaration(m_world), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, turned, sizeof(SColorVertex)), D3D_OK);
    // Indexed lines that move every eighth frame.
    const float y = 42.5f + float((f / 8) % 4);
    const SScreenVertex line[3] = {{24, y, 0, 1, 0xFFFFFFFF}, {44, y, 0, 1, 0xFFFFFFFF}, {34, y - 6, 0, 1, 0xFFFFFFFF}};
    const uint16_t indices[6] = {0, 1, 1, 2, 2, 0};
    ASSERT_EQ(m_device->SetVertexDeclaration(m_screenDeclaration), D3D_OK);
    ASSERT_EQ(m_device->DrawIndexedPrimitiveUP(D3DPT_LINELIST, 0, 3, 3, indices, D3DFMT_INDEX16, line,
                                               sizeof(SScreenVertex)),
              D3D_OK);
    ASSERT_EQ(m_device->EndScene(), D3D_OK);
    ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  }

  // The frames' pixels, and the pixels drawn again over all of them.
  std::vector<std::vector<uint32_t>> Run(bool whole, long long* redrawn, std::vector<long long>* each) {
    EXPECT_TRUE(zeld3d9::DrawWholeFrames(m_device, whole));
    std::vector<std::vector<uint32_t>> frames;
    *redrawn = 0;
    WriteTexture(0);
    for (int f = 0; f < kFrames; ++f) {
      if (f == 24) {
        // A reset (as after a lost device) keeps no picture: the next frame is drawn whole.
        D3DPRESENT_PARAMETERS p = WindowedParameters(kWidth, kHeight);
        p.hDeviceWindow = WindowHandle();
        EXPECT_EQ(m_device->Reset(&p), D3D_OK);
      }
      DrawFrame(f, f == 16);
      const long long n = zeld3d9::RedrawnPixels(m_device);
      *redrawn += n;
      if (each) each->push_back(n);
      frames.push_back(ReadBack());
    }
    return frames;
  }

  // A frame of opaque pictures over others: a whole clear, an opaque backdrop over all of it,
  // a small quad whose colour changes every frame under a bigger one drawn in one of the ways
  // below (the frame's number chooses), and an opaque panel that swells with a blended quad on
  // it. Some of the ways fill their rectangle whole whatever lay under it, the others do not.
  void DrawCoveredFrame(int f) {
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF00, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    Blend(false);
    DrawScreenQuad(-0.5f, -0.5f, float(m_width) - 0.5f, float(m_height) - 0.5f, 0, 0xFF203040);
    // From frame 27 on the quad under the cover writes depth, which a quad drawn over the
    // cover tests: drawn where it lies nearer than that quad, the quad under the cover stays.
    const bool depthUnder = f >= 27;
    if (depthUnder) {
      ASSERT_EQ(m_device->SetRenderState(D3DRS_ZENABLE, TRUE), D3D_OK);
      ASSERT_EQ(m_device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE), D3D_OK);
      ASSERT_EQ(m_device->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS), D3D_OK);
    }
    DrawScreenQuad(11.5f, 11.5f, 25.5f, 25.5f, 0.2f, 0xFF000000u | uint32_t(f * 0x0A1420));
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
    const float l = 3.5f, t = 3.5f, r = 33.5f, b = 33.5f;
    const D3DCOLOR over = 0xFFE0C040;
    auto up = [&](const SScreenVertex* v, UINT triangles, D3DPRIMITIVETYPE type) {
      ASSERT_EQ(m_device->SetVertexDeclaration(m_screenDeclaration), D3D_OK);
      ASSERT_EQ(m_device->DrawPrimitiveUP(type, triangles, v, sizeof(SScreenVertex)), D3D_OK);
    };
    const SScreenVertex tl = {l, t, 0, 1, over}, tr = {r, t, 0, 1, over}, bl = {l, b, 0, 1, over},
                        br = {r, b, 0, 1, over};
    switch (f % 13) {
      case 0:  // a strip drawn whichever way it turns
        DrawScreenQuad(l, t, r, b, 0, over);
        break;
      case 1:  // clockwise on the screen, kept where the counter-clockwise are culled
        ASSERT_EQ(m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW), D3D_OK);
        DrawScreenQuad(l, t, r, b, 0, over);
        break;
      case 2: {  // counter-clockwise, culled
        ASSERT_EQ(m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW), D3D_OK);
        const SScreenVertex v[4] = {tl, bl, tr, br};
        up(v, 2, D3DPT_TRIANGLESTRIP);
        break;
      }
      case 3:  // clockwise, culled
        ASSERT_EQ(m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW), D3D_OK);
        DrawScreenQuad(l, t, r, b, 0, over);
        break;
      case 4:  // blended
        Blend(true);
        DrawScreenQuad(l, t, r, b, 0, 0x80E0C040);
        break;
      case 5:  // alpha-tested away
        ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHAREF, 0x80), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER), D3D_OK);
        DrawScreenQuad(l, t, r, b, 0, 0x40E0C040);
        break;
      case 6:  // red and green written, blue left
        ASSERT_EQ(m_device->SetRenderState(D3DRS_COLORWRITEENABLE, 0x3), D3D_OK);
        DrawScreenQuad(l, t, r, b, 0, over);
        break;
      case 7:  // beyond the far plane
        DrawScreenQuad(l, t, r, b, 1.5f, over);
        break;
      case 8: {  // turned a quarter: a diamond
        const SScreenVertex v[4] = {{18.5f, 0.5f, 0, 1, over}, {36.5f, 18.5f, 0, 1, over},
                                    {0.5f, 18.5f, 0, 1, over}, {18.5f, 36.5f, 0, 1, over}};
        up(v, 2, D3DPT_TRIANGLESTRIP);
        break;
      }
      case 9: {  // two triangles on the rectangle's corners that leave a wedge open
        const SScreenVertex v[6] = {tl, tr, bl, tl, tr, br};
        up(v, 2, D3DPT_TRIANGLELIST);
        break;
      }
      case 10: {  // indexed
        const SScreenVertex v[4] = {tl, tr, bl, br};
        const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        ASSERT_EQ(m_device->SetVertexDeclaration(m_screenDeclaration), D3D_OK);
        ASSERT_EQ(m_device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices, D3DFMT_INDEX16, v,
                                                   sizeof(SScreenVertex)),
                  D3D_OK);
        break;
      }
      case 11: {  // a fan
        const SScreenVertex v[4] = {tl, tr, br, bl};
        up(v, 2, D3DPT_TRIANGLEFAN);
        break;
      }
      case 12: {  // placed by the transforms, six vertices
        D3DMATRIX projection;
        std::memset(&projection, 0, sizeof(projection));
        projection._11 = 2.0f / float(m_width), projection._22 = -2.0f / float(m_height), projection._33 = 1;
        projection._41 = -1, projection._42 = 1, projection._44 = 1;
        D3DMATRIX identity;
        std::memset(&identity, 0, sizeof(identity));
        identity._11 = identity._22 = identity._33 = identity._44 = 1;
        ASSERT_EQ(m_device->SetTransform(D3DTS_WORLD, &identity), D3D_OK);
        ASSERT_EQ(m_device->SetTransform(D3DTS_VIEW, &identity), D3D_OK);
        ASSERT_EQ(m_device->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
        const SColorVertex a = {4, 4, 0.5f, over}, b = {34, 4, 0.5f, over}, c = {4, 34, 0.5f, over},
                           d = {34, 34, 0.5f, over};
        const SColorVertex v[6] = {a, b, c, c, b, d};
        ASSERT_EQ(m_device->SetVertexDeclaration(m_world), D3D_OK);
        ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(SColorVertex)), D3D_OK);
        break;
      }
    }
    ASSERT_EQ(m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF), D3D_OK);
    Blend(false);
    if (depthUnder) {
      ASSERT_EQ(m_device->SetRenderState(D3DRS_ZENABLE, TRUE), D3D_OK);
      ASSERT_EQ(m_device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE), D3D_OK);
      ASSERT_EQ(m_device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL), D3D_OK);
      DrawScreenQuad(7.5f, 7.5f, 29.5f, 29.5f, 0.5f, 0xFF80FF80);
      ASSERT_EQ(m_device->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
      ASSERT_EQ(m_device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE), D3D_OK);
    }
    const float swell = float(f % 4);
    DrawScreenQuad(102.5f - swell, 12.5f - swell, 138.5f + swell, 52.5f + swell, 0, 0xFF4060A0);
    Blend(true);
    DrawScreenQuad(110.5f, 22.5f, 130.5f, 42.5f, 0, 0x80FFFFFF);
    ASSERT_EQ(m_device->EndScene(), D3D_OK);
    ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  }

  // A frame with a picture 64 by 64 whose texture (32 by 32) has alpha only in its middle 8 by 8
  // texels, over an opaque backdrop, moving 3 pixels a frame; the frame's number chooses how it
  // is drawn (see the test).
  void DrawClearEdgedFrame(int f, IDirect3DTexture9* texture) {
    const int way = (f / 6) % 5;
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ZFUNC, way == 4 ? D3DCMP_LESSEQUAL : D3DCMP_ALWAYS), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHAREF, 0), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER), D3D_OK);
    Blend(false);
    DrawScreenQuad(-0.5f, -0.5f, float(m_width) - 0.5f, float(m_height) - 0.5f, 0, 0xFF305070);
    if (way == 3) {
      ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE), D3D_OK);
    } else {
      Blend(true);
    }
    if (way >= 1) {
      ASSERT_EQ(m_device->SetRenderState(D3DRS_ZENABLE, TRUE), D3D_OK);
    }
    ASSERT_EQ(m_device->SetTexture(0, texture), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE), D3D_OK);
    const float x = 20.5f + float(3 * (f % 6)), y = 20.5f;
    const SScreenTexturedVertex quad[4] = {{x, y, 0.2f, 1, 0xFFFFFFFF, 0, 0},
                                           {x + 64, y, 0.2f, 1, 0xFFFFFFFF, 1, 0},
                                           {x, y + 64, 0.2f, 1, 0xFFFFFFFF, 0, 1},
                                           {x + 64, y + 64, 0.2f, 1, 0xFFFFFFFF, 1, 1}};
    ASSERT_EQ(m_device->SetVertexDeclaration(m_textured), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SScreenTexturedVertex)), D3D_OK);
    ASSERT_EQ(m_device->SetTexture(0, nullptr), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE), D3D_OK);
    Blend(false);
    if (way == 2 || way == 4) {
      // Over the picture's clear edge, behind the depth it wrote there (left out there), or as
      // near (drawn whole).
      ASSERT_EQ(m_device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE), D3D_OK);
      ASSERT_EQ(m_device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL), D3D_OK);
      DrawScreenQuad(60.5f, 10.5f, 100.5f, 40.5f, way == 2 ? 0.5f : 0.2f, 0xFFE0E040);
    }
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE), D3D_OK);
    ASSERT_EQ(m_device->EndScene(), D3D_OK);
    ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  }

  // A texture 32 by 32 with alpha only in its middle 8 by 8 texels; the clear texels keep a
  // colour: only their alpha of 0 hides it.
  IDirect3DTexture9* ClearEdgedTexture() {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(m_device->CreateTexture(32, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    if (!texture) return nullptr;
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < 32; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
      for (int x = 0; x < 32; ++x) row[x] = x >= 12 && x < 20 && y >= 12 && y < 20 ? 0xFFFF8020u : 0x00FFFFFFu;
    }
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    return texture;
  }

  // The same frame size for both ways of drawing, large enough that the changing boxes are a
  // small part of it.
  void UseLargerBackBuffer() {
    m_width = 160, m_height = 120;
    D3DPRESENT_PARAMETERS p = WindowedParameters(m_width, m_height);
    p.hDeviceWindow = WindowHandle();
    ASSERT_EQ(m_device->Reset(&p), D3D_OK);
  }

  // How many pixels two runs' frame `f` differ in (writing both pictures when they do).
  size_t Differ(const std::vector<uint32_t>& whole, const std::vector<uint32_t>& kept, const std::string& name,
                size_t* first) {
    size_t differ = 0;
    *first = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
      if ((whole[i] & 0xFFFFFF) != (kept[i] & 0xFFFFFF) && differ++ == 0) *first = i;
    }
    if (differ) {
      WritePngBgrx(TestOutDir() + "/d3d9_" + name + "_whole.png", int(m_width), int(m_height),
                   reinterpret_cast<const uint8_t*>(whole.data()), int(m_width * 4));
      WritePngBgrx(TestOutDir() + "/d3d9_" + name + "_kept.png", int(m_width), int(m_height),
                   reinterpret_cast<const uint8_t*>(kept.data()), int(m_width * 4));
    }
    return differ;
  }

  IDirect3DVertexDeclaration9* m_textured = nullptr;
  IDirect3DVertexDeclaration9* m_world = nullptr;
  IDirect3DTexture9* m_texture = nullptr;
  IDirect3DVertexBuffer9* m_buffer = nullptr;
};

TEST_F(GLDeviceFrameReplayTest, FramesDrawnWhereTheyChangedEqualFramesDrawnWhole) {
  long long wholePixels = 0, keptPixels = 0;
  std::vector<long long> each;
  const std::vector<std::vector<uint32_t>> whole = Run(true, &wholePixels, nullptr);
  const std::vector<std::vector<uint32_t>> kept = Run(false, &keptPixels, &each);
  ASSERT_EQ(whole.size(), kept.size());
  for (size_t f = 0; f < whole.size(); ++f) {
    ASSERT_EQ(whole[f].size(), size_t(kWidth) * kHeight);
    ASSERT_EQ(kept[f].size(), whole[f].size());
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < whole[f].size(); ++i) {
      if ((whole[f][i] & 0xFFFFFF) != (kept[f][i] & 0xFFFFFF) && differ++ == 0) first = i;
    }
    EXPECT_EQ(differ, 0u) << "frame " << f << ": first at " << first % kWidth << ", " << first / kWidth;
    if (differ) {
      WritePngBgrx(TestOutDir() + "/d3d9_replay_whole_" + std::to_string(f) + ".png", int(kWidth), int(kHeight),
                   reinterpret_cast<const uint8_t*>(whole[f].data()), int(kWidth * 4));
      WritePngBgrx(TestOutDir() + "/d3d9_replay_kept_" + std::to_string(f) + ".png", int(kWidth), int(kHeight),
                   reinterpret_cast<const uint8_t*>(kept[f].data()), int(kWidth * 4));
    }
  }
  WritePngBgrx(TestOutDir() + "/d3d9_replay_frame_13.png", int(kWidth), int(kHeight),
               reinterpret_cast<const uint8_t*>(kept[13].data()), int(kWidth * 4));
  // Drawn whole every frame the one way; the other way much less, nothing for an equal frame,
  // and whole again after the read-back inside frame 16.
  const long long all = (long long)kWidth * kHeight;
  EXPECT_EQ(wholePixels, all * kFrames);
  EXPECT_LT(keptPixels, wholePixels * 3 / 4) << ::testing::PrintToString(each);
  int partial = 0;
  for (long long n : each) partial += n > 0 && n < all;
  EXPECT_GE(partial, kFrames / 3) << ::testing::PrintToString(each);
  EXPECT_EQ(each[0], all);
  EXPECT_EQ(each[31], 0);
  EXPECT_EQ(each[33], 0);
  EXPECT_EQ(each[17], all);
  EXPECT_EQ(each[12], all);
  EXPECT_EQ(each[24], all);
}

// What an opaque rectangle hides is left out of a frame's drawing (the whole clear under the
// backdrop, the quad under a cover, the backdrop under the swelling panel), and nothing else
// (not a draw that writes the depth a later draw tests): the frames equal those drawn whole
// with everything.
TEST_F(GLDeviceFrameReplayTest, WhatOpaqueRectanglesHideIsLeftOutAndFramesStayTheSame) {
  const int kCoveredFrames = 3 * 13 + 1;
  // A back buffer large enough that the changing boxes are a small part of it.
  m_width = 160, m_height = 120;
  D3DPRESENT_PARAMETERS p = WindowedParameters(m_width, m_height);
  p.hDeviceWindow = WindowHandle();
  ASSERT_EQ(m_device->Reset(&p), D3D_OK);
  std::vector<std::vector<uint32_t>> runs[2];
  std::vector<long long> filled[2];
  for (int kept = 0; kept < 2; ++kept) {
    ASSERT_TRUE(zeld3d9::DrawWholeFrames(m_device, kept == 0));
    for (int f = 0; f < kCoveredFrames; ++f) {
      DrawCoveredFrame(f);
      filled[kept].push_back(zeld3d9::FilledPixels(m_device));
      runs[kept].push_back(ReadBack());
    }
  }
  for (int f = 0; f < kCoveredFrames; ++f) {
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < runs[0][f].size(); ++i) {
      if ((runs[0][f][i] & 0xFFFFFF) != (runs[1][f][i] & 0xFFFFFF) && differ++ == 0) first = i;
    }
    EXPECT_EQ(differ, 0u) << "frame " << f << " (way " << f % 13 << "): first at " << first % m_width << ", "
                          << first / m_width;
    if (differ) {
      WritePngBgrx(TestOutDir() + "/d3d9_cover_whole_" + std::to_string(f) + ".png", int(m_width), int(m_height),
                   reinterpret_cast<const uint8_t*>(runs[0][f].data()), int(m_width * 4));
      WritePngBgrx(TestOutDir() + "/d3d9_cover_kept_" + std::to_string(f) + ".png", int(m_width), int(m_height),
                   reinterpret_cast<const uint8_t*>(runs[1][f].data()), int(m_width * 4));
    }
  }
  WritePngBgrx(TestOutDir() + "/d3d9_cover_frame_0.png", int(m_width), int(m_height),
               reinterpret_cast<const uint8_t*>(runs[1][0].data()), int(m_width * 4));
  // The first frame is drawn whole both ways: the clear under the backdrop is left out.
  const long long all = (long long)m_width * m_height;
  EXPECT_LE(filled[1][0], filled[0][0] - all) << filled[0][0];
  // Then only the boxes that changed. Frames four apart change the same boxes: with a cover
  // (ways 0, 1, 10 and 11) neither the backdrop within it nor the quad under it is drawn, as
  // they are under the blended quad (4), the one alpha-tested away (5), that with blue left (6)
  // and the one beyond the far plane (7).
  const int pairs[4][2] = {{13, 17}, {14, 18}, {23, 19}, {24, 20}};
  for (const auto& pair : pairs) {
    EXPECT_LE(filled[1][pair[0]] + 30 * 30 + 14 * 14, filled[1][pair[1]]) << "frames " << pair[0] << ", " << pair[1];
  }
  for (int f = 1; f < kCoveredFrames; ++f) EXPECT_LE(filled[1][f], filled[0][f]) << "frame " << f;
}

// A blended (or alpha-tested) picture changes nothing where its texture's alpha is 0: only the
// part where it shows is drawn again as it moves, unless it writes depth there that a later
// draw tests so that it may fail there. The ways, six frames each: blended; blended writing
// depth; the same with a quad over its clear edge that tests that depth, behind it; alpha-tested,
// writing depth; blended writing depth where it lies nearer, with the quad over its edge as near.
TEST_F(GLDeviceFrameReplayTest, APictureClearRoundItsMiddleIsDrawnAgainWhereItShows) {
  const int kWays = 5, kPerWay = 6;
  UseLargerBackBuffer();
  IDirect3DTexture9* texture = ClearEdgedTexture();
  ASSERT_NE(texture, nullptr);
  std::vector<std::vector<uint32_t>> runs[2];
  std::vector<long long> redrawn;
  for (int kept = 0; kept < 2; ++kept) {
    ASSERT_TRUE(zeld3d9::DrawWholeFrames(m_device, kept == 0));
    for (int f = 0; f < kWays * kPerWay; ++f) {
      DrawClearEdgedFrame(f, texture);
      if (kept) redrawn.push_back(zeld3d9::RedrawnPixels(m_device));
      runs[kept].push_back(ReadBack());
    }
  }
  texture->Release();
  for (int f = 0; f < kWays * kPerWay; ++f) {
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < runs[0][f].size(); ++i) {
      if ((runs[0][f][i] & 0xFFFFFF) != (runs[1][f][i] & 0xFFFFFF) && differ++ == 0) first = i;
    }
    EXPECT_EQ(differ, 0u) << "frame " << f << " (way " << f / kPerWay << "): first at " << first % m_width << ", "
                          << first / m_width;
    if (differ) {
      WritePngBgrx(TestOutDir() + "/d3d9_clear_edged_whole_" + std::to_string(f) + ".png", int(m_width),
                   int(m_height), reinterpret_cast<const uint8_t*>(runs[0][f].data()), int(m_width * 4));
      WritePngBgrx(TestOutDir() + "/d3d9_clear_edged_kept_" + std::to_string(f) + ".png", int(m_width),
                   int(m_height), reinterpret_cast<const uint8_t*>(runs[1][f].data()), int(m_width * 4));
    }
  }
  WritePngBgrx(TestOutDir() + "/d3d9_clear_edged_frame_13.png", int(m_width), int(m_height),
               reinterpret_cast<const uint8_t*>(runs[1][13].data()), int(m_width * 4));
  // The picture's own rectangle, old and new, is 73 by 69 pixels; where it shows, with the
  // margins for filtering, about a sixth of that. With the quad testing depth over its edge
  // (way 2) the whole of it is drawn again.
  const long long picture = 73 * 69;
  for (int f = 1; f < kWays * kPerWay; ++f) {
    if (f % kPerWay == 0) continue;
    if (f / kPerWay == 2) {
      EXPECT_GE(redrawn[f], picture / 2) << "frame " << f;
    } else {
      EXPECT_LE(redrawn[f], picture / 4) << "frame " << f << ": " << ::testing::PrintToString(redrawn);
    }
  }
}

// One draw of several quads over the same texture (as a line of glyphs is), each moving its
// own way: only where each quad shows is drawn again, not the whole rectangle round them. The
// first quad shows a clear part of the texture only, so a quad whose part were taken from the
// vertices of another one would be left out where it shows; a blended and an alpha-tested way.
TEST_F(GLDeviceFrameReplayTest, AListOfQuadsIsDrawnAgainWhereEachQuadShows) {
  const int kFrames = 16;
  UseLargerBackBuffer();
  IDirect3DTexture9* texture = ClearEdgedTexture();
  ASSERT_NE(texture, nullptr);
  // Each quad: its top left corner in frame 0, its movement a frame, its size, its texture's
  // part (u0, v0, u1, v1).
  struct SQuad {
    float x, y, dx, dy, w, h, u0, v0, u1, v1;
  };
  const SQuad quads[] = {
      {4, 4, 2, 0, 40, 40, 0.0f, 0.0f, 0.3f, 1.0f},
      {50, 10, 3, 1, 64, 64, 0.0f, 0.0f, 1.0f, 1.0f},
      {10, 70, 1, -1, 48, 32, 0.25f, 0.25f, 0.75f, 0.75f},
  };
  auto drawFrame = [&](int f) {
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
    Blend(false);
    DrawScreenQuad(-0.5f, -0.5f, float(m_width) - 0.5f, float(m_height) - 0.5f, 0, 0xFF305070);
    const bool tested = f >= kFrames / 2;
    if (tested) {
      ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE), D3D_OK);
      ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHAREF, 0), D3D_OK);
      ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER), D3D_OK);
    } else {
      Blend(true);
    }
    ASSERT_EQ(m_device->SetTexture(0, texture), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE), D3D_OK);
    std::vector<SScreenTexturedVertex> list;
    for (const SQuad& q : quads) {
      const float x = q.x + q.dx * float(f) + 0.5f, y = q.y + q.dy * float(f) + 0.5f;
      const SScreenTexturedVertex tl = {x, y, 0, 1, 0xFFFFFFFF, q.u0, q.v0},
                                  tr = {x + q.w, y, 0, 1, 0xFFFFFFFF, q.u1, q.v0},
                                  bl = {x, y + q.h, 0, 1, 0xFFFFFFFF, q.u0, q.v1},
                                  br = {x + q.w, y + q.h, 0, 1, 0xFFFFFFFF, q.u1, q.v1};
      for (const SScreenTexturedVertex& v : {tl, tr, bl, bl, tr, br}) list.push_back(v);
    }
    ASSERT_EQ(m_device->SetVertexDeclaration(m_textured), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(list.size() / 3), list.data(),
                                        sizeof(SScreenTexturedVertex)),
              D3D_OK);
    ASSERT_EQ(m_device->SetTexture(0, nullptr), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE), D3D_OK);
    Blend(false);
    ASSERT_EQ(m_device->EndScene(), D3D_OK);
    ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  };
  std::vector<std::vector<uint32_t>> runs[2];
  std::vector<long long> redrawn;
  for (int kept = 0; kept < 2; ++kept) {
    ASSERT_TRUE(zeld3d9::DrawWholeFrames(m_device, kept == 0));
    for (int f = 0; f < kFrames; ++f) {
      drawFrame(f);
      if (kept) redrawn.push_back(zeld3d9::RedrawnPixels(m_device));
      runs[kept].push_back(ReadBack());
    }
  }
  texture->Release();
  for (int f = 0; f < kFrames; ++f) {
    size_t first = 0;
    EXPECT_EQ(Differ(runs[0][f], runs[1][f], "quad_list_" + std::to_string(f), &first), 0u)
        << "frame " << f << ": first at " << first % m_width << ", " << first / m_width;
  }
  WritePngBgrx(TestOutDir() + "/d3d9_quad_list_frame_5.png", int(m_width), int(m_height),
               reinterpret_cast<const uint8_t*>(runs[1][5].data()), int(m_width * 4));
  // The rectangle round the three quads, old and new, is more than 140 by 90 pixels; that round
  // the parts that show (the middles of the second and third quads, with the margins for
  // filtering) about 80 by 80.
  for (int f = 1; f < kFrames; ++f) {
    if (f == kFrames / 2) continue;
    EXPECT_GT(redrawn[f], 0) << "frame " << f;
    EXPECT_LE(redrawn[f], 7000) << "frame " << f << ": " << ::testing::PrintToString(redrawn);
  }
}

}  // namespace
}  // namespace moru_test
