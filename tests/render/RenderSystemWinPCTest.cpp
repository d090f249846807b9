// The render system on a real OpenGL device (frames, clears, screenshots, debug rectangles,
// triangle lists, a picture) and on the recording device (device parameters, lost-device
// recovery and the order of the managers' reset steps).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9Testing.h"
#include "render/BaseLightManager.h"
#include "render/BaseTextureManager.h"
#include "render/RenderSettingsManagerWinPC.h"
#include "render/RenderSystemFixture.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "render/VertexBufferManagerWinPC.h"
#include "core/BaseWindowSystem.h"
#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "font/BaseFontManager.h"

using moru_test::CRenderSystemTest;
using zelcore::CRenderSystemWinPC;
using zelcore::SColorMaterial;
using zelcore::SRGBColor;
// Arguments are left, top, right, bottom. With both interface factors at 2, Rect(10, 20, 110, 70)
// covers columns 20 to 219 and rows 40 to 139, since right and bottom are exclusive.
typedef zelmath::Rect2<float> Rect;

namespace {

// These take a pixel packed as 0xRRGGBB, with any top byte ignored by the masks. For 0x336699 they
// give 0x33, 0x66 and 0x99.
int R(uint32_t p) { return int((p >> 16) & 0xFF); }
int G(uint32_t p) { return int((p >> 8) & 0xFF); }
int B(uint32_t p) { return int(p & 0xFF); }

// Source-alpha blending, lighting from the global ambient, no culling: what the
// "MT_RENDER_RECT" set asks for, set straight on the device.
void RectStates(IDirect3DDevice9* device) {
  // With lighting on and no light set up, the colour comes from the material's ambient times the
  // global ambient. That is why the tests that draw set the global ambient to white first.
  device->SetRenderState(D3DRS_LIGHTING, TRUE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  // Source times its alpha plus target times the rest: red at alpha 0.4 over black gives 102, the
  // value the probes look for.
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

}  // namespace

// Adds nothing to the base fixture but gives the OpenGL tests a suite name. Each test opens the
// device itself, because each needs its own back buffer size.
class RenderSystemGLTest : public CRenderSystemTest {};

TEST_F(RenderSystemGLTest, InitLogsOkAndAClearedFrameReadsBackBeforePresent) {
  CaptureLog();
  MORU_REQUIRE_GL(64, 48);
  EXPECT_EQ(LogCount("CRenderSystemWinPC::Init. OK."), 1) << Log();
  EXPECT_EQ(m_render->GetModeWidth(), 64);
  EXPECT_EQ(m_render->GetModeHeight(), 48);

  // Three different channel values, so that a swap of red and blue in the read-back cannot pass
  // unnoticed: 0xFF336699 must come back as the bytes 0x99, 0x66, 0x33.
  m_render->SetColorClear(0xFF336699u);
  ASSERT_EQ(m_render->Clear(), 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  // Read between BeginRender and EndRender, since EndRender presents the frame and the back buffer
  // need not keep its contents after that.
  const std::vector<uint8_t> pixels = ReadBack();
  ASSERT_EQ(pixels.size(), size_t(64 * 48 * 4));
  // Pixel indices, not byte offsets: the first pixel, the end of the first row, the start of the
  // last row, one near the middle and the very last. A wrong row length or a clear of part of the
  // picture would miss at least one of them.
  for (const int at : {0, 63, 64 * 47, 64 * 24 + 31, 64 * 48 - 1}) {
    SCOPED_TRACE(at);
    EXPECT_EQ(pixels[size_t(at) * 4 + 0], 0x99);
    EXPECT_EQ(pixels[size_t(at) * 4 + 1], 0x66);
    EXPECT_EQ(pixels[size_t(at) * 4 + 2], 0x33);
  }
  // The same frame as a screenshot texture: B, G, R bytes in rows of 4 x width.
  zelcore::CTexture shot;
  ASSERT_EQ(m_render->CreateScreenShot(shot), 1);
  void* bits = nullptr;
  ASSERT_EQ(shot.Lock(&bits, 0), 1);
  ASSERT_NE(bits, nullptr);
  const uint8_t* texels = static_cast<const uint8_t*>(bits);
  // The index runs straight through the locked texels, so the last pixel is right only if rows are
  // 64 x 4 = 256 bytes apart with no padding.
  for (const int at : {0, 64 * 48 - 1}) {
    EXPECT_EQ(texels[size_t(at) * 4 + 0], 0x99);
    EXPECT_EQ(texels[size_t(at) * 4 + 1], 0x66);
    EXPECT_EQ(texels[size_t(at) * 4 + 2], 0x33);
  }
  shot.Unlock();
  shot.Release(1);
  EXPECT_EQ(m_render->EndRender(), 1);
  // The second frame waits for the first one's query and presents as well.
  ASSERT_EQ(m_render->Clear(), 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  EXPECT_EQ(m_render->EndRender(), 1);
}

// Direct3D 9's fill rule on the 2D mode: pixel centres on whole coordinates, top and left
// edges inside, right and bottom edges outside.
static void ExpectRectPixels(const std::vector<uint8_t>& pixels, int width,
                             const std::string& picture) {
  // Packs the three colour bytes and leaves out alpha. The outside probes can therefore compare
  // with 0, although the clear colour is 0xFF000000.
  auto at = [&](int x, int y) {
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return uint32_t(pixels[i]) | uint32_t(pixels[i + 1]) << 8 | uint32_t(pixels[i + 2]) << 16;
  };
  const int red = 102;  // 0.4 of full red over black
  // The four corner pixels that belong to the rectangle, and one near its middle. Left 10 and top
  // 20 times 2 give 20 and 40; right 110 and bottom 70 give 220 and 140, so the last pixels inside
  // are 219 and 139.
  for (const auto& inside : std::vector<std::pair<int, int>>{{20, 40}, {219, 40}, {20, 139}, {219, 139}, {120, 90}}) {
    SCOPED_TRACE(testing::Message() << "inside " << inside.first << "," << inside.second << " " << picture);
    const uint32_t p = at(inside.first, inside.second);
    EXPECT_NEAR(R(p), red, 2);
    EXPECT_EQ(G(p), 0);
    EXPECT_EQ(B(p), 0);
  }
  // Each probe is one pixel beyond a corner, across one edge at a time. A shift of half a pixel,
  // the usual mistake between the Direct3D 9 and OpenGL pixel rules, would colour one side of this
  // list.
  for (const auto& outside : std::vector<std::pair<int, int>>{
           {19, 40}, {20, 39}, {220, 40}, {219, 39}, {19, 139}, {20, 140}, {220, 139}, {219, 140}}) {
    SCOPED_TRACE(testing::Message() << "outside " << outside.first << "," << outside.second << " " << picture);
    EXPECT_EQ(at(outside.first, outside.second), 0u);
  }
}

TEST_F(RenderSystemGLTest, RenderRectInDesignSpaceCoversExactlyItsPixels) {
  MORU_REQUIRE_GL(1366, 900);
  // A design space of half the window in both directions: 1366 / 683 = 2 and 900 / 450 = 2. The
  // factors are whole, so rectangle edges fall on exact pixels and the fill rule can be tested
  // without rounding.
  m_render->Set2DOrthoInfo(683.0f, 450.0f);
  m_render->CalculateInterfaceKoef();
  ASSERT_FLOAT_EQ(m_render->GetKW(), 2.0f);
  ASSERT_FLOAT_EQ(m_render->GetKH(), 2.0f);
  m_render->SetGlobalAmbient(SRGBColor(1, 1, 1, 1));
  m_render->SetColorClear(0xFF000000u);
  ASSERT_EQ(m_render->Clear(), 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  // The rectangle below is drawn with its settings switch at 0, so nothing else sets blending,
  // lighting and culling.
  RectStates(m_render->GetDevice());
  const int level = m_render->Get2DCounter();
  // The first two arguments choose the 2D mode or the world, and design units or screen pixels.
  // The last two switch the settings bind and the red debug material.
  EXPECT_EQ(m_render->RenderRect(0, 1, Rect(10, 20, 110, 70), 0, 1), 1);
  // RenderRect enters the 2D mode for its draw and must leave it again; a counter that stayed
  // raised would put later 3D draws into the wrong mode.
  EXPECT_EQ(m_render->Get2DCounter(), level);
  const std::vector<uint8_t> pixels = ReadBack();
  ASSERT_EQ(pixels.size(), size_t(1366 * 900 * 4));
  ExpectRectPixels(pixels, 1366, "render_rect_exact.png");
  if (HasFailure()) SavePicture("render_rect_exact", pixels);
  EXPECT_EQ(m_render->EndRender(), 1);
}

TEST_F(RenderSystemGLTest, RenderRectInTheWorldLiesOnTheGroundPlane) {
  MORU_REQUIRE_GL(320, 240);
  m_render->Set2DOrthoInfo(160.0f, 120.0f);
  m_render->CalculateInterfaceKoef();  // KW = KH = 2
  m_render->SetGlobalAmbient(SRGBColor(1, 1, 1, 1));
  m_render->SetColorClear(0xFF000000u);
  ASSERT_EQ(m_render->Clear(), 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  RectStates(m_render->GetDevice());
  // Looking down the world's y axis: x to the right, z up the screen, one unit a pixel.
  const zelmath::Mat4<float> view(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1);
  // A scale of 2 / 320 takes x = 160 to the edge of clip space at 1, so one world unit is one
  // pixel and the origin lies at pixel (160, 120).
  const zelmath::Mat4<float> projection = zelmath::Mat4<float>::Scaling(2.0f / 320, 2.0f / 240, 1.0f);
  ASSERT_EQ(m_render->SetTransform(zelcore::ZEL_TS_VIEW, &view), 0);
  ASSERT_EQ(m_render->SetTransform(zelcore::ZEL_TS_PROJECTION, &projection), 0);
  ASSERT_EQ(m_render->SetTransformIdentity(zelcore::ZEL_TS_WORLD), 0);
  // Design units with y down become world x and -z: pixels (l + 160, t + 120) on.
  EXPECT_EQ(m_render->RenderRect(1, 1, Rect(-100, -60, -20, 40), 0, 1), 1);
  // Screen pixels are divided by the factors first.
  EXPECT_EQ(m_render->RenderRect(1, 0, Rect(40, -100, 200, 0), 0, 1), 1);
  const std::vector<uint8_t> pixels = ReadBack();
  ASSERT_EQ(pixels.size(), size_t(320 * 240 * 4));
  struct SProbe { int x, y; bool inside; };
  const SProbe probes[] = {{60, 60, true},   {139, 159, true},  {59, 60, false}, {140, 100, false},
                           {60, 160, false}, {180, 70, true},   {259, 119, true}, {260, 100, false},
                           {180, 120, false}, {180, 69, false}};
  for (const SProbe& probe : probes) {
    SCOPED_TRACE(testing::Message() << probe.x << "," << probe.y);
    // Inside is red at about 102 and outside is 0, so a threshold of 90 separates the two and
    // leaves room for rounding.
    EXPECT_EQ(R(Pixel(pixels, probe.x, probe.y)) > 90, probe.inside);
  }
  if (HasFailure()) SavePicture("render_rect_world", pixels);
  EXPECT_EQ(m_render->EndRender(), 1);
}

// The same rectangle with "MT_RENDER_RECT" read from a render-settings file.
TEST_F(RenderSystemGLTest, RenderRectWithTheRenderRectSettingsFromAFile) {
  MORU_REQUIRE_GL(1366, 900);
  moru_test::CScratchDir dir("render_rect_settings");
  ASSERT_TRUE(moru_test::WriteFile(dir / "settings.xml",
                                   "<Render>\n"
                                   "  <Material Name=\"MT_RENDER_RECT\">\n"
                                   "    <Depth><Enable>FALSE</Enable></Depth>\n"
                                   "    <Rasterezier><Lighting>TRUE</Lighting><Cull>NONE</Cull></Rasterezier>\n"
                                   "    <Blend><Enable>TRUE</Enable><SrcBlend>Src_Alpha</SrcBlend>"
                                   "<DestBlend>Inv_Src_Alpha</DestBlend></Blend>\n"
                                   "  </Material>\n"
                                   "</Render>\n"));
  // The set has to be loaded before the draw, because RenderRect looks it up by name when its
  // settings switch is on.
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(moru_test::Wide(dir / "settings.xml").c_str(), true), 0);
  m_render->Set2DOrthoInfo(683.0f, 450.0f);
  m_render->CalculateInterfaceKoef();
  m_render->SetGlobalAmbient(SRGBColor(1, 1, 1, 1));
  m_render->SetColorClear(0xFF000000u);
  ASSERT_EQ(m_render->Clear(), 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  // The settings switch is 1 and RectStates is not called in this test, so blending, lighting and
  // culling have to come from the file. The same probes then show that both ways give the same
  // pixels.
  EXPECT_EQ(m_render->RenderRect(0, 1, Rect(10, 20, 110, 70), 1, 1), 1);
  const std::vector<uint8_t> pixels = ReadBack();
  ASSERT_EQ(pixels.size(), size_t(1366 * 900 * 4));
  ExpectRectPixels(pixels, 1366, "render_rect_settings.png");
  if (HasFailure()) SavePicture("render_rect_settings", pixels);
  EXPECT_EQ(m_render->EndRender(), 1);
}

TEST_F(RenderSystemGLTest, RenderRectReportsAFailedSettingsBindAndDrawsNothing) {
  MORU_REQUIRE_GL(64, 48);
  m_render->SetColorClear(0xFF000000u);
  ASSERT_EQ(m_render->Clear(), 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  // Blending and lighting are set so that a rectangle drawn by mistake would show up as red.
  // Without them a black pixel would prove less about whether the draw was skipped.
  RectStates(m_render->GetDevice());
  // No set of that name exists: the bind fails, and so does the rectangle.
  EXPECT_EQ(m_render->RenderRect(0, 0, Rect(0, 0, 64, 48), 1, 1), 0);
  const std::vector<uint8_t> pixels = ReadBack();
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(Pixel(pixels, 32, 24), 0u);
  EXPECT_EQ(m_render->EndRender(), 1);
}

TEST_F(RenderSystemGLTest, AFrameOfRectanglesAndTriangleListsLooksRight) {
  MORU_REQUIRE_GL(320, 240);
  m_render->SetGlobalAmbient(SRGBColor(1, 1, 1, 1));
  // Not black, so that each translucent result below depends on what lies under it as well as on
  // the drawn colour.
  m_render->SetColorClear(0xFF203040u);
  ASSERT_EQ(m_render->Clear(), 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  IDirect3DDevice9* device = m_render->GetDevice();
  RectStates(device);

  // Triangle lists in the 3D world: a view of identity and a projection of one unit a pixel,
  // origin in the centre, y up.
  zelmath::Mat4<float> identity;
  const zelmath::Mat4<float> projection = zelmath::Mat4<float>::Scaling(2.0f / 320, 2.0f / 240, 1.0f);
  ASSERT_EQ(m_render->SetTransform(zelcore::ZEL_TS_VIEW, &identity), 0);
  ASSERT_EQ(m_render->SetTransform(zelcore::ZEL_TS_PROJECTION, &projection), 0);
  ASSERT_EQ(m_render->SetTransformIdentity(zelcore::ZEL_TS_WORLD), 0);
  {
    const float yellow[] = {-150, -110, 0, -10, -110, 0, -80, 10, 0};
    // Two triangles of three vertices each, written out in full as a list needs: the corners (10,
    // -110) and (150, -10) appear twice. Each vertex is three floats, which is the stride of 12
    // bytes passed below.
    const float magenta[] = {10, -110, 0, 150, -110, 0, 150, -10, 0, 10, -110, 0, 150, -10, 0, 10, -10, 0};
    zelcore::CVertexBuffer one, two;
    ASSERT_EQ(m_render->CreateVertexBuffer(sizeof(yellow), 12, zelcore::D3D_USAGE_DEFAULT, D3DFVF_XYZ, yellow, one), 0);
    ASSERT_EQ(m_render->CreateVertexBuffer(sizeof(magenta), 12, zelcore::D3D_USAGE_DEFAULT, D3DFVF_XYZ, magenta, two), 0);
    // The negative alpha does not scale the colour: the probe expects opaque yellow, so the
    // colour's own alpha of 1 counts. The second list uses 0.5 and blends.
    EXPECT_EQ(m_render->RenderColorTriangles(one, 1, -1.0f, SRGBColor(1, 1, 0, 1), 0), 0);
    EXPECT_EQ(m_render->RenderColorTriangles(two, 2, 0.5f, SRGBColor(1, 0, 1, 1), 0), 0);
  }

  // Translucent rectangles in pixels over both.
  EXPECT_EQ(m_render->RenderRect(0, 0, Rect(20, 20, 140, 120), 0, 1), 1);  // the red debug material
  SColorMaterial green;
  // Both colours are set because fixed-function lighting takes them for different things: with
  // just the global ambient the colour comes from Ambient, but the alpha used for blending comes
  // from Diffuse.
  green.Diffuse = green.Ambient = SRGBColor(0, 1, 0, 0.5f);
  m_render->SetMaterial(&green);
  // The last switch is 0 here, which keeps the material set just before; with 1 the rectangle
  // would come out in the debug red again.
  EXPECT_EQ(m_render->RenderRect(0, 0, Rect(100, 60, 220, 160), 0, 0), 1);
  SColorMaterial blue;
  blue.Diffuse = blue.Ambient = SRGBColor(0.2f, 0.4f, 1, 0.7f);
  m_render->SetMaterial(&blue);
  EXPECT_EQ(m_render->RenderRect(0, 0, Rect(200, 20, 300, 220), 0, 0), 1);

  const std::vector<uint8_t> pixels = ReadBack();
  ASSERT_EQ(pixels.size(), size_t(320 * 240 * 4));
  SavePicture("render_system_frame", pixels);
  const int tolerance = 2;
  struct SProbe { int x, y, r, g, b; const char* what; };
  // The values follow from the blend over the clear colour (32, 48, 64). Red at 0.4 gives 102 +
  // 0.6 x 32 = 121 for the red channel. Green at 0.5 over that result gives 61 red, and 127.5 +
  // 0.5 x 29 = 142 green. The draw order matters: the other way round would give other numbers.
  const SProbe probes[] = {
      {5, 5, 0x20, 0x30, 0x40, "clear colour"},
      {70, 200, 255, 255, 0, "opaque yellow triangle"},
      {160, 200, 0x20, 0x30, 0x40, "between the triangle lists"},
      {185, 200, 144, 24, 160, "half magenta over the clear colour"},
      {30, 30, 121, 29, 38, "0.4 red over the clear colour"},
      {120, 100, 61, 142, 19, "half green over 0.4 red"},
      {230, 40, 45, 86, 198, "0.7 blue over the clear colour"},
  };
  for (const SProbe& probe : probes) {
    SCOPED_TRACE(probe.what);
    const uint32_t p = Pixel(pixels, probe.x, probe.y);
    EXPECT_NEAR(R(p), probe.r, tolerance);
    EXPECT_NEAR(G(p), probe.g, tolerance);
    EXPECT_NEAR(B(p), probe.b, tolerance);
  }
  EXPECT_EQ(m_render->EndRender(), 1);
}

// ---- on the recording device ----

namespace {

// Managers that write their reset steps into one shared list.
typedef std::vector<std::string> CSteps;

// Records the four steps and does no work of its own: the int steps return 1 and the HRESULT steps
// 0, their success values, so the render system carries on to the next manager.
struct CLightSteps : zelcore::CBaseLightManager {
  explicit CLightSteps(CSteps* s) : steps(s) {}
  int PreReset() override { steps->push_back("light PreReset"); return 1; }
  int Reset() override { steps->push_back("light Reset"); return 1; }
  HRESULT PreReInit() override { steps->push_back("light PreReInit"); return 0; }
  HRESULT ReInit() override { steps->push_back("light ReInit"); return 0; }
  // Borrowed, not owned. The list has to outlive the manager, which is why the fixture keeps it as
  // a member and not a test as a local.
  CSteps* steps;
};

struct CTextureSteps : zelcore::CBaseTextureManager {
  explicit CTextureSteps(CSteps* s) : steps(s) {}
  int PreReset() override { steps->push_back("texture PreReset"); return 1; }
  int Reset() override { steps->push_back("texture Reset"); return 1; }
  HRESULT PreReInit() override { steps->push_back("texture PreReInit"); return 0; }
  HRESULT ReInit() override { steps->push_back("texture ReInit"); return 0; }
  CSteps* steps;
};

// Unlike the light and texture observers this one also runs the real steps, so the manager's own
// buffers still go through the reset and the new device as usual.
struct CVertexBufferSteps : zelcore::CVertexBufferManagerWinPC {
  explicit CVertexBufferSteps(CSteps* s) : steps(s) {}
  int PreReset() override { steps->push_back("vertex PreReset"); return CVertexBufferManagerWinPC::PreReset(); }
  int Reset() override { steps->push_back("vertex Reset"); return CVertexBufferManagerWinPC::Reset(); }
  HRESULT PreReInit() override { steps->push_back("vertex PreReInit"); return CVertexBufferManagerWinPC::PreReInit(); }
  HRESULT ReInit() override { steps->push_back("vertex ReInit"); return CVertexBufferManagerWinPC::ReInit(); }
  CSteps* steps;
};

// Records all four steps but forwards just Reset and ReInit to the real manager; the two preparing
// steps simply report success.
struct CSettingsSteps : zelcore::CRenderSettingsManagerWinPC {
  explicit CSettingsSteps(CSteps* s) : steps(s) {}
  int PreReset() override { steps->push_back("settings PreReset"); return 1; }
  int Reset() override { steps->push_back("settings Reset"); return CRenderSettingsManagerWinPC::Reset(); }
  HRESULT PreReInit() override { steps->push_back("settings PreReInit"); return 0; }
  HRESULT ReInit() override { steps->push_back("settings ReInit"); return CRenderSettingsManagerWinPC::ReInit(); }
  CSteps* steps;
};

// Has the two ReInit steps alone, since the expected list of a plain device reset holds no font
// entry.
struct CFontSteps : zelcore::CBaseFontManager {
  explicit CFontSteps(CSteps* s) : steps(s) {}
  HRESULT PreReInit() override { steps->push_back("font PreReInit"); return 0; }
  HRESULT ReInit() override { steps->push_back("font ReInit"); return 0; }
  CSteps* steps;
};

// T is deduced from both arguments and must come out the same, so callers cast the new observer to
// the slot's base type first. The previous manager is deleted here, and pointers to it taken
// earlier become invalid.
template <typename T>
void Replace(T*& slot, T* observer) {
  delete slot;
  slot = observer;
}

}  // namespace

class RenderSystemRecordingTest : public CRenderSystemTest {
 protected:
  void SetUp() override {
    CaptureLog();
    ASSERT_TRUE(InitRecording(64, 48));
  }
  IDirect3DDevice9* Device() { return m_render->GetDevice(); }
  // Called by a test after SetUp, so the managers made by the initialisation are already in their
  // slots and the list starts without any step from that phase.
  void ObserveManagers() {
    Replace(moru_test::LightSlot(*m_render), static_cast<zelcore::CBaseLightManager*>(new CLightSteps(&m_steps)));
    Replace(moru_test::TextureSlot(*m_render), static_cast<zelcore::CBaseTextureManager*>(new CTextureSteps(&m_steps)));
    Replace(moru_test::VertexBufferSlot(*m_render),
            static_cast<zelcore::CBaseVertexBufferManager*>(new CVertexBufferSteps(&m_steps)));
    Replace(moru_test::RenderSettingsSlot(*m_render),
            static_cast<zelcore::CBaseRenderSettingsManager*>(new CSettingsSteps(&m_steps)));
    Replace(moru_test::FontSlot(*m_render), static_cast<zelcore::CBaseFontManager*>(new CFontSteps(&m_steps)));
  }
  CSteps m_steps;
};

TEST_F(RenderSystemRecordingTest, ALostDeviceSkipsTheFrameAndLogsIt) {
  // The device reports itself lost for two frames, so both BeginRender calls see a loss and
  // neither goes on to try a reset.
  ASSERT_TRUE(zeld3d9::ForceDeviceLost(Device(), 2));
  EXPECT_EQ(m_render->BeginRender(), 0);
  EXPECT_TRUE(m_render->IsDeviceLost());
  EXPECT_EQ(m_render->BeginRender(), 0);
  EXPECT_EQ(LogCount("CRenderSystemWinPC::BeginRender: Device Lost!!!"), 2);
  // Clear and EndRender leave a lost device alone.
  EXPECT_EQ(m_render->Clear(), 1);
  EXPECT_EQ(m_render->EndRender(), 0);
}

TEST_F(RenderSystemRecordingTest, TwoHundredFailedResetsGiveUp) {
  ASSERT_TRUE(zeld3d9::ForceDeviceLost(Device(), 1));
  // Far more failures than the test uses up, so no reset succeeds by chance when the limit is
  // changed to a somewhat larger value.
  ASSERT_TRUE(zeld3d9::FailNextResets(Device(), 1000));
  EXPECT_EQ(m_render->BeginRender(), 0);  // lost
  // Starts at 1 and stops before the limit, so it makes kMaxFailedResets - 1 failing calls that
  // still return 0. The next call reaches the limit and is the first to return -1.
  for (int attempt = 1; attempt < CRenderSystemWinPC::kMaxFailedResets; ++attempt) {
    ASSERT_EQ(m_render->BeginRender(), 0) << "failed reset " << attempt;
  }
  EXPECT_EQ(m_render->GetFailedResetCount(), CRenderSystemWinPC::kMaxFailedResets - 1);
  EXPECT_EQ(m_render->BeginRender(), -1);
  EXPECT_EQ(m_render->BeginRender(), -1);
  EXPECT_EQ(LogCount("CRenderSystemWinPC::BeginRender: excess number of calls Reset!!!"), 2);
  // Each call still tries a reset, also after giving up.
  EXPECT_EQ(LogCount("CRenderSystemWinPC::Reset: D3DERR_DEVICELOST"), CRenderSystemWinPC::kMaxFailedResets + 1);
}

TEST_F(RenderSystemRecordingTest, ADeviceLossInBetweenRestartsTheResetCount) {
  ASSERT_TRUE(zeld3d9::ForceDeviceLost(Device(), 1));
  ASSERT_TRUE(zeld3d9::FailNextResets(Device(), 1000));
  EXPECT_EQ(m_render->BeginRender(), 0);
  for (int attempt = 0; attempt < 150; ++attempt) ASSERT_EQ(m_render->BeginRender(), 0);
  EXPECT_EQ(m_render->GetFailedResetCount(), 150);
  // A new loss while resets are failing. If the 150 earlier failures still counted, the loop below
  // would hit the limit after about 50 calls instead of passing through to its end.
  ASSERT_TRUE(zeld3d9::ForceDeviceLost(Device(), 1));
  EXPECT_EQ(m_render->BeginRender(), 0);
  EXPECT_EQ(m_render->GetFailedResetCount(), 0);
  for (int attempt = 1; attempt < CRenderSystemWinPC::kMaxFailedResets; ++attempt)
    ASSERT_EQ(m_render->BeginRender(), 0) << "failed reset " << attempt;
  EXPECT_EQ(m_render->BeginRender(), -1);
}

TEST_F(RenderSystemRecordingTest, AGoodResetSkipsItsFrameAndTheNextOneDraws) {
  ObserveManagers();
  ASSERT_TRUE(zeld3d9::ForceDeviceLost(Device(), 1));
  ASSERT_TRUE(zeld3d9::FailNextResets(Device(), 2));
  EXPECT_EQ(m_render->BeginRender(), 0);  // lost
  EXPECT_EQ(m_render->BeginRender(), 0);  // failed reset
  EXPECT_EQ(m_render->BeginRender(), 0);  // failed reset
  // A copy, because m_steps keeps growing; it fixes what the two failed resets alone have
  // recorded.
  const CSteps afterFailures = m_steps;
  // Even a good reset gives up its own frame: it returns 0 and the lost flag stays set until the
  // following BeginRender finds the device ready and clears it.
  EXPECT_EQ(m_render->BeginRender(), 0);  // the good reset
  EXPECT_TRUE(m_render->IsDeviceLost());
  EXPECT_EQ(m_render->BeginRender(), 1);
  EXPECT_FALSE(m_render->IsDeviceLost());
  EXPECT_EQ(m_render->EndRender(), 1);

  // A failed reset prepares the managers but never resets them.
  const CSteps pre = {"light PreReset", "vertex PreReset", "texture PreReset", "settings PreReset"};
  // Each of the two failed resets ran the four preparing steps and no Reset step, so the group
  // appears twice.
  CSteps expectFailures = pre;
  expectFailures.insert(expectFailures.end(), pre.begin(), pre.end());
  EXPECT_EQ(afterFailures, expectFailures);
  // The good reset prepares the managers a third time and then resets them in the same order: 3 x
  // 4 + 4 = 16 steps in all. A swapped pair or a step sent too early would change the list.
  CSteps expect = expectFailures;
  expect.insert(expect.end(), pre.begin(), pre.end());
  for (const char* step : {"light Reset", "vertex Reset", "texture Reset", "settings Reset"}) expect.push_back(step);
  EXPECT_EQ(m_steps, expect);
  EXPECT_EQ(LogCount("CRenderSystemWinPC::Reset: D3D_OK [OK]!"), 1);
}

TEST_F(RenderSystemRecordingTest, ReInitRecreatesTheDeviceWithTheManagersInOrder) {
  ObserveManagers();
  zelcore::SDevInitParams params;
  params.Width = 80;
  params.Height = 60;
  params.Format = 1095;
  ASSERT_EQ(m_render->ReInit(params), 0);
  ASSERT_NE(Device(), nullptr);
  EXPECT_EQ(m_render->GetModeWidth(), 80);
  // Every manager prepares before the first one is set up again, since the old device is replaced
  // between the two halves. The order differs from a reset, with the fonts first and the settings
  // before the buffers.
  const CSteps expect = {"font PreReInit", "light PreReInit", "settings PreReInit", "vertex PreReInit",
                         "texture PreReInit", "font ReInit", "light ReInit", "settings ReInit",
                         "vertex ReInit", "texture ReInit"};
  EXPECT_EQ(m_steps, expect);
  EXPECT_EQ(LogCount("CRenderSystemWinPC::ReInit. No delete device."), 0);
  EXPECT_EQ(LogCount("CRenderSystemWinPC::ReInit: [OK]!"), 1);
  // The new device got the declarations again.
  EXPECT_EQ(m_render->GetDeclarationID(L"XYZ"), 0);
  EXPECT_EQ(m_render->GetDeclarationID(L"XYZNormal_Tex1_Blend"), 23);
  EXPECT_EQ(m_render->BeginRender(), 1);
  EXPECT_EQ(m_render->EndRender(), 1);
}

TEST_F(RenderSystemRecordingTest, DeviceParametersFollowTheRequest) {
  struct SCase { int32_t count, format, vsync, fullScreen; UINT buffers; D3DFORMAT d3dFormat; UINT interval; BOOL windowed; };
  // Counts 0, 6 and -1 all become 2 buffers, while 1, 3 and 5 are kept. The format numbers 1094
  // and 1093 sit side by side but give different results: unknown and R8G8B8.
  const SCase cases[] = {
      {0, 1095, 0, 0, 2, D3DFMT_X8R8G8B8, D3DPRESENT_INTERVAL_IMMEDIATE, TRUE},
      {6, 1094, 0, 0, 2, D3DFMT_UNKNOWN, D3DPRESENT_INTERVAL_IMMEDIATE, TRUE},
      {-1, 1058, 1, 0, 2, D3DFMT_R5G6B5, D3DPRESENT_INTERVAL_DEFAULT, TRUE},
      {1, 1062, 0, 1, 1, D3DFMT_X1R5G5B5, D3DPRESENT_INTERVAL_IMMEDIATE, FALSE},
      {5, 2119, 0, 0, 5, D3DFMT_X8B8G8R8, D3DPRESENT_INTERVAL_IMMEDIATE, TRUE},
      {3, 1093, 0, 0, 3, D3DFMT_R8G8B8, D3DPRESENT_INTERVAL_IMMEDIATE, TRUE},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count << " format " << c.format);
    zelcore::SDevInitParams params;
    params.Width = 320;
    params.Height = 200;
    params.BackBufferCount = c.count;
    params.Format = c.format;
    params.VSync = c.vsync;
    params.FullScreen = c.fullScreen;
    // Left uninitialised on purpose of the check: each field read below must be written by
    // InitDeviceParameters, whatever the memory held before.
    D3DPRESENT_PARAMETERS out;
    // The test object's address serves as a window handle, a non-null value that is merely
    // compared again at the end of the loop body.
    m_render->InitDeviceParameters(out, reinterpret_cast<HWND>(this), params);
    EXPECT_EQ(out.BackBufferCount, c.buffers);
    EXPECT_EQ(out.BackBufferFormat, c.d3dFormat);
    EXPECT_EQ(out.PresentationInterval, c.interval);
    EXPECT_EQ(out.Windowed, c.windowed);
    EXPECT_EQ(out.BackBufferWidth, 320u);
    EXPECT_EQ(out.BackBufferHeight, 200u);
    EXPECT_EQ(out.EnableAutoDepthStencil, TRUE);
    EXPECT_EQ(out.AutoDepthStencilFormat, D3DFMT_D16);
    EXPECT_EQ(out.Flags, D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL);
    EXPECT_EQ(out.hDeviceWindow, reinterpret_cast<HWND>(this));
  }
}

TEST_F(RenderSystemRecordingTest, ColoursPackWithNegativeChannelsAsZero) {
  EXPECT_EQ(CRenderSystemWinPC::PackColor(SRGBColor(1, 0, 0, 1)), 0xFFFF0000u);
  // The scaled channels are cut and not rounded: 0.5 x 255 = 127.5 becomes 0x7F, and 0.2 x 255 =
  // 51 is 0x33. The red of -1 becomes 0 and does not spill into the alpha bits.
  EXPECT_EQ(CRenderSystemWinPC::PackColor(SRGBColor(-1, 0.5f, 0.2f, 0.5f)), 0x7F007F33u);
  m_render->SetColorClear(0x80FF0000u);
  const SRGBColor clear = m_render->GetColorClear();
  EXPECT_FLOAT_EQ(clear.r, 1.0f);
  EXPECT_FLOAT_EQ(clear.g, 0.0f);
  EXPECT_FLOAT_EQ(clear.b, 0.0f);
  EXPECT_FLOAT_EQ(clear.a, 128.0f / 255.0f);
  zeld3d9::ClearRecordedCalls(Device());
  EXPECT_EQ(m_render->Clear(), 1);
  // The flags 0x3 stand for target and depth, the colour goes out exactly as it was given, and
  // depth is cleared to 1.
  EXPECT_EQ(CountCalls("Clear(0, 0x3, 0x80FF0000, 1, 0)"), 1);
}

TEST_F(RenderSystemRecordingTest, DrawPrimitivePreparesOnlyWhatItDraws) {
  zeld3d9::ClearRecordedCalls(Device());
  EXPECT_EQ(m_render->DrawPrimitive(zelcore::D3D_PT_TRIANGLELIST, 0, 0), 0);
  // With no primitives the call succeeds without touching the device at all, so not even pending
  // matrices or the material are sent.
  EXPECT_TRUE(zeld3d9::RecordedCalls(Device())->empty());

  // A point list prepares the draw (transforms, material) and draws nothing.
  EXPECT_EQ(m_render->DrawPrimitive(zelcore::D3D_PT_POINTLIST, 0, 1), 0);
  EXPECT_EQ(CountCalls("SetMaterial("), 1);
  EXPECT_EQ(CountCalls("DrawPrimitive("), 0);

  // The material went out once; a null material makes it white and sends it again.
  zeld3d9::ClearRecordedCalls(Device());
  EXPECT_EQ(m_render->DrawPrimitive(zelcore::D3D_PT_TRIANGLEFAN, 0, 1), 0);
  EXPECT_EQ(CountCalls("SetMaterial("), 0);
  // Twice, because the second null finds the material already white. It must be marked as changed
  // all the same, so two sends are expected after the loop.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(m_render->SetMaterial(nullptr), 0);
    const SColorMaterial& white = m_render->GetCurrentMaterial();
    EXPECT_FLOAT_EQ(white.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(white.Specular.a, 1.0f);
    EXPECT_FLOAT_EQ(white.Emissive.a, 0.0f);
    EXPECT_EQ(m_render->DrawPrimitive(zelcore::D3D_PT_POINTLIST, 0, 1), 0);
  }
  EXPECT_EQ(CountCalls("SetMaterial(D 1 1 1 1, A 1 1 1 1, S 1 1 1 1, E 0 0 0 0, P 0)"), 2);
}

TEST_F(RenderSystemRecordingTest, GlobalAmbientIsSentAndSentAgainAfterAReset) {
  m_render->SetGlobalAmbient(SRGBColor(0.5f, 0.25f, 1.0f, 1.0f));
  // 0.5 x 255 is cut to 0x7F and 0.25 x 255 = 63.75 to 0x3F. The value goes to the device at once
  // and does not wait for a draw.
  EXPECT_EQ(CountCalls("SetRenderState(D3DRS_AMBIENT, 4286529535)"), 1);  // 0xFF7F3FFF
  ASSERT_TRUE(zeld3d9::ForceDeviceLost(Device(), 1));
  EXPECT_EQ(m_render->BeginRender(), 0);
  // Cleared after the loss and before the reset, so the single call counted below can just be the
  // repeat. A Direct3D 9 reset puts render states back to their defaults, and without the repeat
  // the ambient light would be gone.
  zeld3d9::ClearRecordedCalls(Device());
  EXPECT_EQ(m_render->BeginRender(), 0);  // resets
  EXPECT_EQ(CountCalls("SetRenderState(D3DRS_AMBIENT, 4286529535)"), 1);
}

TEST_F(RenderSystemRecordingTest, ClearFlagsKeepTheStencilBitOfTheDevice) {
  const DWORD stencil = m_render->GetDeviceClearFlags() & 4u;  // D24S8 depth buffers add it
  m_render->SetFlagClear(1);
  EXPECT_EQ(m_render->GetFlagClear(), 1u);
  // The requested flag is stored as it was given, and the device flags add the stencil bit on top.
  // With 7 that bit is part of the request already, so the result is the same with or without
  // stencil.
  EXPECT_EQ(m_render->GetDeviceClearFlags(), 1u | stencil);
  m_render->SetFlagClear(7);
  EXPECT_EQ(m_render->GetDeviceClearFlags(), 7u);
}

TEST_F(RenderSystemRecordingTest, ChangedMatricesAreSentOnceBeforeTheNextDraw) {
  const zelmath::Mat4<float> texture = zelmath::Mat4<float>::Scaling(2, 2, 1);
  ASSERT_EQ(m_render->SetTransform(zelcore::ZEL_TS_TEXTURE0 + 1, &texture), 0);
  ASSERT_EQ(m_render->Clear(), 1);  // each frame flags world, view and projection
  zeld3d9::ClearRecordedCalls(Device());
  EXPECT_EQ(m_render->DrawPrimitive(zelcore::D3D_PT_POINTLIST, 0, 1), 0);
  EXPECT_EQ(CountCalls("SetTransform(3,"), 1);    // projection
  EXPECT_EQ(CountCalls("SetTransform(2,"), 1);    // view
  EXPECT_EQ(CountCalls("SetTransform(256,"), 1);  // world
  // No texture slot is in use, so slot 1 sits on device stage 1.
  EXPECT_EQ(CountCalls("SetTransform(17, [2 0 0 0 | 0 2 0 0"), 1);
  EXPECT_EQ(CountCalls("SetTransform(16,"), 0);

  zeld3d9::ClearRecordedCalls(Device());
  EXPECT_EQ(m_render->DrawPrimitive(zelcore::D3D_PT_POINTLIST, 0, 1), 0);
  EXPECT_EQ(CountCalls("SetTransform("), 0) << "nothing changed since the last draw";

  // Turning a stage's transform off makes its matrix the identity and sends it.
  zeld3d9::ClearRecordedCalls(Device());
  m_render->SetEnableTransformTexture(1, 0);
  // The stage state is sent at once, while the identity matrix waits for the next draw like any
  // other changed matrix; a caller that reads the device in between still finds the old one.
  EXPECT_EQ(CountCalls("SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, 0)"), 1);
  EXPECT_EQ(m_render->DrawPrimitive(zelcore::D3D_PT_POINTLIST, 0, 1), 0);
  EXPECT_EQ(CountCalls("SetTransform(17, [1 0 0 0 | 0 1 0 0"), 1);
  m_render->SetEnableTransformTexture(2, 1);
  // The 2 is Direct3D's count of two texture coordinates, the form a flat texture transform needs.
  EXPECT_EQ(CountCalls("SetTextureStageState(2, D3DTSS_TEXTURETRANSFORMFLAGS, 2)"), 1);
}

TEST_F(RenderSystemRecordingTest, ANewWindowSizeResetsTheDeviceAndKeepsTheParameters) {
  EXPECT_EQ(m_render->GetStoredParams().Width, 64);
  EXPECT_EQ(m_render->GetStoredParams().Format, 1095);
  zelcore::SDevInitParams params;
  params.Width = 200;
  params.Height = 100;
  params.Format = 1095;
  params.RefreshRate = 75;
  HWND hwnd = reinterpret_cast<HWND>(this);
  ASSERT_EQ(m_render->ReInitChangeSizeWindow(&hwnd, params), 0);
  // Checked before the parameters, as they would look the same if the device had been made anew.
  EXPECT_EQ(CountCalls("Reset(200x100)"), 1) << "a plain reset, not a new device";
  EXPECT_EQ(m_render->GetModeWidth(), 200);
  EXPECT_EQ(m_render->GetModeHeight(), 100);
  EXPECT_EQ(m_render->GetPresentParameters().BackBufferWidth, 200u);
  EXPECT_EQ(m_render->GetStoredParams().Width, 200);
  EXPECT_EQ(m_render->GetStoredParams().RefreshRate, 75);
  EXPECT_EQ(m_render->BeginRender(), 1);
  EXPECT_EQ(m_render->EndRender(), 1);

  // A failing reset keeps the old parameters and reports it.
  ASSERT_TRUE(zeld3d9::FailNextResets(Device(), 1));
  // Just the width changes, so 200 in the check below can come from nothing but the earlier,
  // successful call. The present parameters must go on describing the device as it really is.
  params.Width = 300;
  EXPECT_EQ(m_render->ReInitChangeSizeWindow(&hwnd, params), E_FAIL);
  EXPECT_EQ(m_render->GetPresentParameters().BackBufferWidth, 200u);
  EXPECT_EQ(LogCount("CRenderSystemWinPC::ReInitChangeSizeWindow. Reset error!!!"), 1);
}

TEST(RenderSystemWithoutDeviceTest, ANewWindowSizeBeforeAnyDeviceStartsOne) {
  // No fixture chooses the back end here, so the test does it, before the first use of the render
  // system. The choice is global, which is why OpenGL is selected again at the end.
  zeld3d9::SelectBackEnd(zeld3d9::EBackEnd::Recording);
  CRenderSystemWinPC* render = zelcore::CGlobalRenderSystemGetInstance2();
  ASSERT_NE(render, nullptr);
  // Both getters must hand out the same object, or the code that draws and the code that set up
  // the device would work on different systems.
  EXPECT_EQ(zelcore::CGlobalRenderSystemGetInstance(), render);
  zelcore::SDevInitParams params;
  params.Width = 40;
  params.Height = 30;
  HWND hwnd = reinterpret_cast<HWND>(render);
  EXPECT_EQ(render->ReInitChangeSizeWindow(&hwnd, params), 0);
  EXPECT_NE(render->GetDevice(), nullptr);
  EXPECT_EQ(render->GetModeWidth(), 40);
  EXPECT_NE(render->GetVertexBufferManager(), nullptr);
  EXPECT_EQ(render->GetDeclarationID(L"XYZTex1"), 4);
  // Release drops the device, the managers and the mode size but keeps the object itself, so the
  // checks below may still call it. The pointer becomes invalid with the destroy call after them.
  EXPECT_EQ(render->Release(), 0);
  EXPECT_EQ(render->GetDevice(), nullptr);
  EXPECT_EQ(render->GetVertexBufferManager(), nullptr);
  EXPECT_EQ(render->GetModeWidth(), 0);
  zelcore::GlobalRenderSystemDestroy();
  zelcore::GlobalRenderSystemDestroy();  // nothing left to destroy
  // Asked after the destroy calls, since whatever the system holds until its end would otherwise
  // still be counted.
  EXPECT_EQ(zeld3d9::LiveObjectCount(), 0) << "every device object was released";
  zeld3d9::SelectBackEnd(zeld3d9::EBackEnd::OpenGL);
}

TEST_F(RenderSystemRecordingTest, InterfaceFactorsReachTheFontManager) {
  m_render->Set2DOrthoInfo(32.0f, 12.0f);
  m_render->CalculateInterfaceKoef();
  ASSERT_NE(m_render->GetFontManager(), nullptr);
  // 64 / 32 = 2 across and 48 / 12 = 4 down. Two different factors, so a swap of width and height
  // on the way to the fonts would show.
  EXPECT_FLOAT_EQ(m_render->GetFontManager()->GetKW(), 2.0f);
  EXPECT_FLOAT_EQ(m_render->GetFontManager()->GetKH(), 4.0f);
}

TEST(RenderSystemWithoutDeviceTest, InitWithoutAWindowFailsAndSaysWhy) {
  moru_test::CScratchDir dir("render_init_no_window");
  // The log goes to a scratch folder because the messages are what this test is about: E_FAIL
  // alone does not tell a missing window from other failures.
  zelcore::InitDebugSystem("", moru_test::Wide(dir.Path()).c_str(), L"log.html");
  zeld3d9::SelectBackEnd(zeld3d9::EBackEnd::Recording);
  CRenderSystemWinPC* render = zelcore::CGlobalRenderSystemGetInstance2();
  zelcore::SDevInitParams params;
  params.Width = 40;
  params.Height = 30;
  EXPECT_EQ(render->Init(nullptr, params), E_FAIL);  // the window system has no window
  EXPECT_EQ(render->GetDevice(), nullptr);
  // A frame asked for without a device is skipped with 0, the same answer as for a lost device,
  // and does not crash.
  EXPECT_EQ(render->BeginRender(), 0);
  const std::string log = moru_test::ReadFile(dir / "log.html");
  EXPECT_NE(log.find("CRenderSystemWinPC::CreateDevice. Null window HWND!!!"), std::string::npos) << log;
  EXPECT_NE(log.find("CRenderSystemWinPC::Init. Create d3d device."), std::string::npos);
  EXPECT_EQ(log.find("CRenderSystemWinPC::Init. OK."), std::string::npos);
  zelcore::GlobalRenderSystemDestroy();
  zelcore::GlobalWindowSystemDestroy();
  // The logs are stopped before the scratch folder's object leaves its scope, so the log file is
  // no longer in use by then.
  zelcore::StopAllDebugLogs();
  zeld3d9::SelectBackEnd(zeld3d9::EBackEnd::OpenGL);
}


// Gives each test its own data folder, with or without the shader file. The file system is
// destroyed after the base TearDown, so that the folder set here does not stay in force for the
// tests that follow.
class RenderSystemShaderTest : public CRenderSystemTest {
 protected:
  void TearDown() override {
    CRenderSystemTest::TearDown();
    zelfile::GlobalFileSystemDestroy();
  }
  // Has to run before InitRecording, because the shader is looked for while the device is created.
  // An empty text means a folder without the file, which is a case of its own and not an empty
  // shader.
  void DataFolderWith(const std::string& shaderText) {
    m_data = std::make_unique<moru_test::CScratchDir>("render_shader_data");
    if (!shaderText.empty()) {
      ASSERT_TRUE(moru_test::WriteFile(*m_data / "vertexblending.vsh", shaderText));
    }
    zelfile::CGlobalFileSystemGetInstance()->SetRootDataPath(moru_test::Wide(m_data->Path()).c_str());
  }
  std::unique_ptr<moru_test::CScratchDir> m_data;
};

TEST_F(RenderSystemShaderTest, TheBlendingShaderFileTurnsHardwareBlendingOn) {
  // Started before the device is made, as the message about the shader file is written during that
  // creation.
  CaptureLog();
  DataFolderWith(moru_test::kBlendingShader);
  ASSERT_TRUE(InitRecording(64, 48));
  EXPECT_TRUE(m_render->IsHardwareTweenBlending());
  EXPECT_EQ(LogCount("Not find shaders file vertexblending.vsh"), 0);
  // Released with the device, made again with a new one.
  ASSERT_EQ(m_render->Release(), 0);
  EXPECT_FALSE(m_render->IsHardwareTweenBlending());
}

TEST_F(RenderSystemShaderTest, AMissingOrBrokenShaderLeavesBlendingOff) {
  CaptureLog();
  DataFolderWith("");
  ASSERT_TRUE(InitRecording(64, 48));
  EXPECT_FALSE(m_render->IsHardwareTweenBlending());
  EXPECT_EQ(LogCount("CRenderSystemWinPC::CreateDevice. Not find shaders file vertexblending.vsh"), 1);
  // The render system is taken down completely, so the second InitRecording creates a new device
  // and looks for the shader again in the new folder.
  zelcore::GlobalRenderSystemDestroy();

  // The file is there this time, but its second line holds no valid instruction, so assembling it
  // fails.
  DataFolderWith("vs.1.1\nfrobnicate r0, v0\n");
  ASSERT_TRUE(InitRecording(64, 48));
  EXPECT_FALSE(m_render->IsHardwareTweenBlending());
  // Still the one line from the first half: a file that exists but is broken switches blending off
  // without being reported as not found.
  EXPECT_EQ(LogCount("CRenderSystemWinPC::CreateDevice. Not find shaders file vertexblending.vsh"), 1);
}
