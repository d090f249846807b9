// The recording back end and what every back end shares: the call log, state checks and
// defaults, the forced lost-device sequence, and objects that really go when released.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3d9/D3D9Testing.h"
#include "render/DeviceFixture.h"

namespace moru_test {
namespace {

// Drives the recording back end through the Direct3D 9 interfaces and checks what it logs, which
// values it stores or refuses, how it plays a lost device and when its objects go. SetUp creates
// the Direct3D object, then the device, and empties the call log, so a test's log starts with its
// own first call. Results are read from the log or from getters and return codes. TearDown
// releases in reverse order and compares the live object count with the one taken before creation,
// so a test must release what it created or asked for.
class RecordingDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before anything is created: the tests compare differences from it, so objects that
    // were alive earlier do not disturb the counts.
    m_baseline = zeld3d9::LiveObjectCount();
    m_d3d = zeld3d9::CreateDirect3D9(zeld3d9::EBackEnd::Recording);
    ASSERT_NE(m_d3d, nullptr);
    D3DPRESENT_PARAMETERS p = WindowedParameters(320, 240);
    ASSERT_EQ(m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                  &p, &m_device),
              D3D_OK);
    zeld3d9::ClearRecordedCalls(m_device);
  }
  void TearDown() override {
    // Null when SetUp stopped at a failed assertion, or when a test let the device go itself and
    // cleared the pointer. A count other than 0 means that something still holds the device, such
    // as a buffer not yet released.
    if (m_device) {
    EXPECT_EQ(m_device->Release(), 0u);
  }
    if (m_d3d) {
    EXPECT_EQ(m_d3d->Release(), 0u);
  }
    EXPECT_EQ(zeld3d9::LiveObjectCount(), m_baseline);
  }
  std::vector<std::string> Calls() { return *zeld3d9::RecordedCalls(m_device); }

  int m_baseline = 0;
  IDirect3D9* m_d3d = nullptr;
  IDirect3DDevice9* m_device = nullptr;
};

TEST_F(RecordingDeviceTest, RecordsEachCallWithItsArguments) {
  EXPECT_EQ(m_device->SetRenderState(D3DRS_ZENABLE, TRUE), D3D_OK);
  EXPECT_EQ(m_device->SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_LINEAR), D3D_OK);
  EXPECT_EQ(m_device->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE), D3D_OK);
  EXPECT_EQ(m_device->LightEnable(1, FALSE), D3D_OK);
  EXPECT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0), D3D_OK);
  // States are logged by name but their values as numbers: D3DTEXF_LINEAR shows as 2 and
  // D3DTOP_DISABLE as 1. Clear is logged without its rectangle pointer, so six arguments give five
  // values.
  const std::vector<std::string> expected = {
      "SetRenderState(D3DRS_ZENABLE, 1)",
      "SetSamplerState(1, D3DSAMP_MINFILTER, 2)",
      "SetTextureStageState(2, D3DTSS_COLOROP, 1)",
      "LightEnable(1, 0)",
      "Clear(0, 0x1, 0xFF336699, 1, 0)",
  };
  EXPECT_EQ(Calls(), expected);
  EXPECT_TRUE(zeld3d9::ClearRecordedCalls(m_device));
  EXPECT_TRUE(Calls().empty());
}

// Values the render settings store and send, and ones the layer refuses.
struct SStateCase {
  D3DRENDERSTATETYPE state;
  DWORD value;
  HRESULT result;
};

class RenderStateValueTest : public RecordingDeviceTest,
                             public ::testing::WithParamInterface<SStateCase> {};

// Compares the stored value before and after the call. A refused value must leave no trace:
// D3DRS_ZFUNC starts at D3DCMP_LESSEQUAL (4), so after the refused 9 it still reads 4, while the
// accepted D3DCMP_NEVER reads back as 1.
TEST_P(RenderStateValueTest, AcceptsOrRefusesAndKeepsTheOldValue) {
  const SStateCase& c = GetParam();
  DWORD before = 0, after = 0;
  ASSERT_EQ(m_device->GetRenderState(c.state, &before), D3D_OK);
  EXPECT_EQ(m_device->SetRenderState(c.state, c.value), c.result);
  ASSERT_EQ(m_device->GetRenderState(c.state, &after), D3D_OK);
  EXPECT_EQ(after, c.result == D3D_OK ? c.value : before);
}

// Refused numbers lie just outside the named values used here: 9 is above D3DCMP_ALWAYS (8), 4
// above D3DCULL_CCW (3), 12 above D3DBLEND_SRCALPHASAT (11), 0 below D3DBLENDOP_ADD (1). Phong
// shading and the stencil test have valid Direct3D names, yet the layer refuses them too.
INSTANTIATE_TEST_SUITE_P(
    Values, RenderStateValueTest,
    ::testing::Values(SStateCase{D3DRS_ZFUNC, D3DCMP_NEVER, D3D_OK},
                      SStateCase{D3DRS_ZFUNC, D3DCMP_ALWAYS, D3D_OK},
                      SStateCase{D3DRS_ZFUNC, 9, D3DERR_INVALIDCALL},
                      SStateCase{D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL, D3D_OK},
                      SStateCase{D3DRS_CULLMODE, D3DCULL_NONE, D3D_OK},
                      SStateCase{D3DRS_CULLMODE, 4, D3DERR_INVALIDCALL},
                      SStateCase{D3DRS_SRCBLEND, D3DBLEND_ZERO, D3D_OK},
                      SStateCase{D3DRS_DESTBLEND, D3DBLEND_SRCALPHASAT, D3D_OK},
                      SStateCase{D3DRS_SRCBLEND, 12, D3DERR_INVALIDCALL},
                      SStateCase{D3DRS_BLENDOP, D3DBLENDOP_MAX, D3D_OK},
                      SStateCase{D3DRS_BLENDOP, 0, D3DERR_INVALIDCALL},
                      SStateCase{D3DRS_SHADEMODE, D3DSHADE_PHONG, D3DERR_INVALIDCALL},
                      SStateCase{D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1, D3D_OK},
                      SStateCase{D3DRS_STENCILENABLE, TRUE, D3DERR_INVALIDCALL},
                      SStateCase{D3DRS_FOGENABLE, TRUE, D3D_OK}));

TEST_F(RecordingDeviceTest, UnknownStatesAreRefused) {
  EXPECT_EQ(m_device->SetRenderState(D3DRENDERSTATETYPE(99), 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_device->SetTextureStageState(0, D3DTEXTURESTAGESTATETYPE(7), 1),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(m_device->SetSamplerState(8, D3DSAMP_MINFILTER, D3DTEXF_POINT), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_ANISOTROPIC),
            D3DERR_INVALIDCALL);
  // A refused call is logged as well, and a state without a known name is written by its number.
  EXPECT_EQ(Calls().front(), "SetRenderState(render state 99, 1)");
}

TEST_F(RecordingDeviceTest, StartsWithDirect3DDefaults) {
  DWORD v = 0;
  struct {
    D3DRENDERSTATETYPE state;
    DWORD value;
  } renderDefaults[] = {{D3DRS_ZENABLE, D3DZB_TRUE},  {D3DRS_CULLMODE, D3DCULL_CCW},
                        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL}, {D3DRS_LIGHTING, TRUE},
                        {D3DRS_SRCBLEND, D3DBLEND_ONE}, {D3DRS_DESTBLEND, D3DBLEND_ZERO},
                        {D3DRS_BLENDOP, D3DBLENDOP_ADD}, {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF}};
  for (const auto& d : renderDefaults) {
    ASSERT_EQ(m_device->GetRenderState(d.state, &v), D3D_OK);
    EXPECT_EQ(v, d.value) << d.state;
  }
  // Stage 0 starts modulating and stage 1 disabled. The coordinate index starts as the stage's own
  // number, hence 3 for stage 3.
  ASSERT_EQ(m_device->GetTextureStageState(0, D3DTSS_COLOROP, &v), D3D_OK);
  EXPECT_EQ(v, DWORD(D3DTOP_MODULATE));
  ASSERT_EQ(m_device->GetTextureStageState(1, D3DTSS_COLOROP, &v), D3D_OK);
  EXPECT_EQ(v, DWORD(D3DTOP_DISABLE));
  ASSERT_EQ(m_device->GetTextureStageState(3, D3DTSS_TEXCOORDINDEX, &v), D3D_OK);
  EXPECT_EQ(v, 3u);
}

TEST_F(RecordingDeviceTest, ForcedLostDeviceGoesThroughLostNotResetAndBack) {
  // The 2 counts queries that answer D3DERR_DEVICELOST: the first and second TestCooperativeLevel
  // say lost, the third says D3DERR_DEVICENOTRESET. The refused Reset in between does not use one
  // up.
  ASSERT_TRUE(zeld3d9::ForceDeviceLost(m_device, 2));
  EXPECT_EQ(m_device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  D3DPRESENT_PARAMETERS p = WindowedParameters(320, 240);
  EXPECT_EQ(m_device->Reset(&p), D3DERR_DEVICELOST);  // still lost: no reset yet
  EXPECT_EQ(m_device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(m_device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  // While lost, drawing calls succeed and do nothing; Present reports the loss.
  EXPECT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0), D3D_OK);
  EXPECT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);

  // Makes the next two resets fail although the device is ready for one. The state stays
  // D3DERR_DEVICENOTRESET meanwhile, and the third Reset brings the device back.
  ASSERT_TRUE(zeld3d9::FailNextResets(m_device, 2));
  EXPECT_EQ(m_device->Reset(&p), D3DERR_DEVICELOST);
  EXPECT_EQ(m_device->Reset(&p), D3DERR_DEVICELOST);
  EXPECT_EQ(m_device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(m_device->Reset(&p), D3D_OK);
  EXPECT_EQ(m_device->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

  // The loss waits for the next Present: the query before it still answers D3D_OK. With 0 the
  // first query afterwards already says D3DERR_DEVICENOTRESET, with none answering lost in
  // between.
  ASSERT_TRUE(zeld3d9::ForceLostAtPresent(m_device, 0));
  EXPECT_EQ(m_device->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(m_device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(m_device->Reset(&p), D3D_OK);
  EXPECT_EQ(m_device->TestCooperativeLevel(), D3D_OK);
}

TEST_F(RecordingDeviceTest, ResetRestoresDefaultsAndKeepsManagedBuffers) {
  IDirect3DVertexBuffer9* buffer = nullptr;
  ASSERT_EQ(m_device->CreateVertexBuffer(16, 0, 0, D3DPOOL_MANAGED, &buffer, nullptr), D3D_OK);
  void* data = nullptr;
  ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
  static_cast<BYTE*>(data)[5] = 0xAB;
  ASSERT_EQ(buffer->Unlock(), D3D_OK);
  // Differs from the default D3DCULL_CCW, so the value read after Reset shows that the states were
  // really restored.
  ASSERT_EQ(m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
  D3DPRESENT_PARAMETERS p = WindowedParameters(100, 50);
  ASSERT_EQ(m_device->Reset(&p), D3D_OK);
  DWORD cull = 0;
  ASSERT_EQ(m_device->GetRenderState(D3DRS_CULLMODE, &cull), D3D_OK);
  EXPECT_EQ(cull, DWORD(D3DCULL_CCW));
  ASSERT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(static_cast<BYTE*>(data)[5], 0xAB);
  ASSERT_EQ(buffer->Unlock(), D3D_OK);
  EXPECT_EQ(buffer->Release(), 0u);
}

// What a vertex buffer's back end is sent again after locks: the hull of the ranges locked for
// writing, never what a read-only lock or the open whole-buffer lock of a caller that marks its
// own ranges (D3DLOCK_NO_DIRTY_UPDATE) touched.
TEST_F(RecordingDeviceTest, AVertexBufferSendsAgainOnlyTheRangesLockedForWriting) {
  struct SLock {
    UINT offset, size;
    DWORD flags;
  };
  const struct {
    const char* name;
    std::vector<SLock> locks;  // the last ones are opened inside the earlier ones
    // Expected hull as first byte and one past the last: offset 10 with size 20 gives 10 to 30.
    // For {60, 8} and {10, 20} it runs from 10 to 68, gap included; an empty hull reads 0 and 0.
    UINT begin, end;
  } cases[] = {
      {"nothing locked", {}, 0, 0},
      {"the whole buffer", {{0, 0, 0}}, 0, 100},
      {"a range", {{10, 20, 0}}, 10, 30},
      {"two ranges: their hull", {{60, 8, 0}, {10, 20, 0}}, 10, 68},
      {"size 0 runs to the end", {{40, 0, 0}}, 40, 100},
      {"read only", {{0, 0, D3DLOCK_READONLY}}, 0, 0},
      {"a marked range inside an unmarking whole lock", {{0, 0, D3DLOCK_NO_DIRTY_UPDATE}, {24, 12, 0}}, 24, 36},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(m_device->CreateVertexBuffer(100, 0, 0, D3DPOOL_MANAGED, &buffer, nullptr), D3D_OK);
    // All locks are opened before the first Unlock, so a later range really lies inside a lock
    // that is still open. The loop after this one then closes as many as were opened.
    for (const SLock& lock : c.locks) {
      void* data = nullptr;
      ASSERT_EQ(buffer->Lock(lock.offset, lock.size, &data, lock.flags), D3D_OK);
    }
    for (size_t i = 0; i < c.locks.size(); ++i) ASSERT_EQ(buffer->Unlock(), D3D_OK);
    // Start values that no case expects, so outputs left untouched cannot pass for the empty
    // range.
    UINT begin = 1, end = 1;
    ASSERT_TRUE(zeld3d9::PendingWrittenRange(buffer, &begin, &end));
    EXPECT_EQ(begin, c.begin);
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(buffer->Release(), 0u);
  }
}

TEST_F(RecordingDeviceTest, ReleasingEverythingDropsEveryObject) {
  IDirect3DVertexBuffer9* buffer = nullptr;
  IDirect3DVertexDeclaration9* declaration = nullptr;
  IDirect3DQuery9* query = nullptr;
  const D3DVERTEXELEMENT9 elements[] = {
      {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END()};
  ASSERT_EQ(m_device->CreateVertexBuffer(64, 0, 0x2, D3DPOOL_MANAGED, &buffer, nullptr), D3D_OK);
  ASSERT_EQ(m_device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
  ASSERT_EQ(m_device->CreateQuery(D3DQUERYTYPE_EVENT, &query), D3D_OK);
  ASSERT_EQ(m_device->SetStreamSource(0, buffer, 0, 12), D3D_OK);
  ASSERT_EQ(m_device->SetVertexDeclaration(declaration), D3D_OK);
  ASSERT_EQ(query->Issue(D3DISSUE_END), D3D_OK);
  EXPECT_EQ(query->GetData(nullptr, 0, D3DGETDATA_FLUSH), S_OK);
  EXPECT_EQ(zeld3d9::LiveObjectCount(), m_baseline + 5);
  // The device stays while its objects do: a release of the application's reference says so.
  EXPECT_EQ(m_device->Release(), 3u);
  // The remaining 3 device references belong to the query, the declaration and the buffer, and the
  // last of these to go takes the device with it. The buffer's count reaches 0 although it was set
  // as a stream source, so that binding adds nothing to the returned count.
  query->Release();
  declaration->Release();
  EXPECT_EQ(buffer->Release(), 0u);
  // The device went with its last object, so TearDown must not release it again.
  m_device = nullptr;
  EXPECT_EQ(zeld3d9::LiveObjectCount(), m_baseline + 1);  // the Direct3D object
  // Re-creation: a new Direct3D object and device start afresh.
  EXPECT_EQ(m_d3d->Release(), 0u);
  // Takes the place of the released object, so TearDown has one to release. The refused version 30
  // must leave nothing alive, or the final count would be off.
  m_d3d = Direct3DCreate9(31);
  ASSERT_NE(m_d3d, nullptr);
  EXPECT_EQ(Direct3DCreate9(30), nullptr);
}

TEST_F(RecordingDeviceTest, EnumeratesAdapterModesAndChecksFormats) {
  UINT count = m_d3d->GetAdapterModeCount(0, D3DFMT_X8R8G8B8);
  ASSERT_GT(count, 0u);
  D3DDISPLAYMODE mode;
  EXPECT_EQ(m_d3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 0, &mode), D3D_OK);
  EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(m_d3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, count, &mode), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_d3d->GetAdapterModeCount(0, D3DFMT_R5G6B5), 0u);
  EXPECT_EQ(m_d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE),
            D3D_OK);
  EXPECT_EQ(m_d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8,
                                          D3DFMT_D16),
            D3D_OK);
  D3DCAPS9 caps;
  ASSERT_EQ(m_device->GetDeviceCaps(&caps), D3D_OK);
  EXPECT_GE(caps.VertexShaderVersion, D3DVS_VERSION(1, 1));
  EXPECT_TRUE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
  IDirect3DSurface9* depth = nullptr;
  ASSERT_EQ(m_device->GetDepthStencilSurface(&depth), D3D_OK);
  D3DSURFACE_DESC desc;
  ASSERT_EQ(depth->GetDesc(&desc), D3D_OK);
  EXPECT_EQ(desc.Format, D3DFMT_D24S8);
  // The getter handed out a reference; keeping it would hold the device and make its Release in
  // TearDown return more than 0.
  depth->Release();
}

}  // namespace
}  // namespace moru_test
