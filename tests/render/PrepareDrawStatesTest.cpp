// Draw states prepared ahead through the back end's side channel: on the OpenGL device nothing
// shows, no stored state changes and the next draws come out as without it; the recording
// device logs nothing.
#include <gtest/gtest.h>

#include <vector>

#include "platform/d3d9/D3D9Prepare.h"
#include "platform/d3d9/D3D9Testing.h"
#include "render/DeviceFixture.h"

namespace moru_test {
namespace {

using zeld3d9::SDrawStates;

// Kinds of draw whose empty draws would show if they were not kept empty: points and lines of
// an arealess triangle at the centre of the viewport, blended, alpha-tested, lit, textured.
std::vector<SDrawStates> Draws() {
  std::vector<SDrawStates> draws(5);
  draws[0].render = {{D3DRS_FILLMODE, D3DFILL_POINT}, {D3DRS_LIGHTING, FALSE}};
  draws[1].render = {{D3DRS_FILLMODE, D3DFILL_WIREFRAME}, {D3DRS_LIGHTING, FALSE}};
  draws[2].render = {{D3DRS_ALPHABLENDENABLE, TRUE},
                     {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                     {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
                     {D3DRS_LIGHTING, FALSE}};
  draws[2].stages = {{0, D3DTSS_COLOROP, D3DTOP_MODULATE}, {0, D3DTSS_COLORARG1, D3DTA_TEXTURE}};
  draws[2].samplers = {{0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR}, {0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP}};
  draws[3].render = {{D3DRS_ALPHATESTENABLE, TRUE}, {D3DRS_ALPHAFUNC, D3DCMP_GREATER}, {D3DRS_ALPHAREF, 16}};
  draws[4].render = {{D3DRS_LIGHTING, TRUE}, {D3DRS_FILLMODE, 0xDEAD /* refused: stays as it is */}};
  draws[4].stages = {{1, D3DTSS_COLOROP, D3DTOP_ADD}, {1, D3DTSS_COLORARG1, D3DTA_TEXTURE}, {9, D3DTSS_COLOROP, 1}};
  return draws;
}

class PrepareDrawStatesTest : public CGLDeviceTest {};

TEST_F(PrepareDrawStatesTest, DrawsNothingAndLeavesStatesAndLaterDrawsAsTheyWere) {
  ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF204060, 1.0f, 0), D3D_OK);
  ASSERT_EQ(m_device->BeginScene(), D3D_OK);
  // A draw before sets the back end's own shadow of the GL state.
  DrawScreenQuad(-0.5f, -0.5f, 7.5f, 7.5f, 0.5f, 0xFFFF0000);
  ASSERT_TRUE(zeld3d9::PrepareDrawStates(m_device, Draws()));
  DWORD value = 0;
  ASSERT_EQ(m_device->GetRenderState(D3DRS_FILLMODE, &value), D3D_OK);
  EXPECT_EQ(value, DWORD(D3DFILL_SOLID));
  ASSERT_EQ(m_device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value), D3D_OK);
  EXPECT_EQ(value, DWORD(FALSE));
  ASSERT_EQ(m_device->GetTextureStageState(1, D3DTSS_COLOROP, &value), D3D_OK);
  EXPECT_EQ(value, DWORD(D3DTOP_DISABLE));
  DrawScreenQuad(15.5f, 15.5f, 23.5f, 23.5f, 0.5f, 0xFF00FF00);
  ASSERT_EQ(m_device->EndScene(), D3D_OK);

  const std::vector<uint32_t> pixels = ReadBack();
  ASSERT_EQ(pixels.size(), size_t(kWidth) * kHeight);
  for (int y = 0; y < int(kHeight); ++y) {
    for (int x = 0; x < int(kWidth); ++x) {
      const uint32_t wanted = x < 8 && y < 8                         ? 0xFF0000u
                              : x >= 16 && x < 24 && y >= 16 && y < 24 ? 0x00FF00u
                                                                       : 0x204060u;
      ASSERT_EQ(Pixel(pixels, x, y), wanted) << "at " << x << ", " << y;
    }
  }
  SavePicture("d3d9_prepared_states");
}

TEST(PrepareDrawStatesRecordingTest, LogsNoCall) {
  IDirect3D9* d3d = zeld3d9::CreateDirect3D9(zeld3d9::EBackEnd::Recording);
  ASSERT_NE(d3d, nullptr);
  D3DPRESENT_PARAMETERS p = WindowedParameters(320, 240);
  IDirect3DDevice9* device = nullptr;
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device), D3D_OK);
  zeld3d9::ClearRecordedCalls(device);
  EXPECT_TRUE(zeld3d9::PrepareDrawStates(device, Draws()));
  EXPECT_TRUE(zeld3d9::RecordedCalls(device)->empty());
  EXPECT_FALSE(zeld3d9::PrepareDrawStates(nullptr, Draws()));
  EXPECT_EQ(device->Release(), 0u);
  EXPECT_EQ(d3d->Release(), 0u);
}

}  // namespace
}  // namespace moru_test
