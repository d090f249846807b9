// The render system's screen metrics, coordinate conversions, 2D mode and transforms, on a
// render system without a device (only the mode size is set).
#include <gtest/gtest.h>

#include "platform/d3d9/D3D9Testing.h"
#include "render/RenderSystemWinPC.h"

using zelcore::ZEL_TS_PROJECTION;
using zelcore::ZEL_TS_TEXTURE0;
using zelcore::ZEL_TS_VIEW;
using zelcore::ZEL_TS_WORLD;
typedef zelmath::Mat4<float> Mat4;
typedef zelmath::Vec3<float> Vec3;

namespace {

// Sets the protected mode size directly, so the conversions can be tested without creating a
// device, and exposes the flags that mark a changed transform.
class CMetricsRenderSystem : public zelcore::CRenderSystemWinPC {
 public:
  void SetMode(int width, int height) {
    m_modeWidth = width;
    m_modeHeight = height;
    // Comes after the sizes because the 2D matrices depend on them: a 200x100 mode gives
    // projection scales of 2/200 and 2/100.
    InitDefaultMatrix();
  }
  int WorldChanged() const { return m_worldChanged; }
  int ViewChanged() const { return m_viewChanged; }
  void ClearChangedFlags() { m_worldChanged = m_viewChanged = m_projectionChanged = 0; }
};

class BaseRenderSystemTest : public ::testing::Test {
 protected:
  // The choice of back end is global and outlives the fixture, so TearDown has to put OpenGL back
  // for the tests that follow.
  void SetUp() override { zeld3d9::SelectBackEnd(zeld3d9::EBackEnd::Recording); }
  void TearDown() override { zeld3d9::SelectBackEnd(zeld3d9::EBackEnd::OpenGL); }
  CMetricsRenderSystem m_render;
};

Mat4 Translated(float x, float y, float z) { return Mat4::Translation(x, y, z); }

}  // namespace

TEST_F(BaseRenderSystemTest, DefaultsBeforeTheFactorsAreCalculated) {
  EXPECT_FLOAT_EQ(m_render.GetKW(), 1.0f);
  EXPECT_FLOAT_EQ(m_render.GetKH(), 1.0f);
  EXPECT_FLOAT_EQ(m_render.GetOrthoFovX(), 1024.0f);
  EXPECT_FLOAT_EQ(m_render.GetSize2DY(), 768.0f);
  EXPECT_FLOAT_EQ(m_render.GetSizeGraphicsX(), 1024.0f);
  EXPECT_FLOAT_EQ(m_render.GetPixelAddX(), -0.5f);
  EXPECT_FLOAT_EQ(m_render.GetPixelAddY(), 0.5f);
  // With factors of 1 and equal sizes, pixels and design units coincide.
  m_render.SetMode(1024, 768);
  // Pixel 300 lies 212 left of the centre at 512, giving -212, and the way back adds 512 again.
  // Going out in space 0 and back in space 1 works only because the two spaces coincide here.
  EXPECT_FLOAT_EQ(m_render.Convert3DToX2D(m_render.Convert2DToX3D(300, 0), 1), 300.0f);
  EXPECT_FLOAT_EQ(m_render.Convert3DToY2D(m_render.Convert2DToZ3D(200, 0), 1), 200.0f);
}

// One conversion with its whole setup. space tells which 2D units are meant: 0 is pixels of the
// mode, while 1 and 2 are used here for design units.
struct SConversionCase {
  const char* name;
  float orthoX, orthoY, size2DX, size2DY;
  int modeW, modeH;
  enum { X3D, Z3D, X2D, Y2D } op;
  float in;
  int space;
  float out;
};

class ConversionTest : public BaseRenderSystemTest, public ::testing::WithParamInterface<SConversionCase> {};

TEST_P(ConversionTest, GivesTheDesignNumbers) {
  const SConversionCase& c = GetParam();
  // The mode, ortho and 2D sizes all have to be in place before CalculateInterfaceKoef, which
  // derives the scale factors from them.
  m_render.SetMode(c.modeW, c.modeH);
  m_render.Set2DOrthoInfo(c.orthoX, c.orthoY);
  m_render.Set2DSizeInfo(c.size2DX, c.size2DY);
  m_render.CalculateInterfaceKoef();
  float got = 0;
  switch (c.op) {
    case SConversionCase::X3D: got = m_render.Convert2DToX3D(c.in, c.space); break;
    case SConversionCase::Z3D: got = m_render.Convert2DToZ3D(c.in, c.space); break;
    case SConversionCase::X2D: got = m_render.Convert3DToX2D(c.in, c.space); break;
    case SConversionCase::Y2D: got = m_render.Convert3DToY2D(c.in, c.space); break;
  }
  EXPECT_NEAR(got, c.out, 1e-3f);
}

// The world origin is the screen centre and world z points up. Pixel row 768 of 768 scales to 900
// ortho units, and 450 - 900 gives -450. With a 1600 wide ortho size, pixel 0 is at -800 but
// design x 0 is at -683, half of 1366, which leaves a margin at the side. The function at the end
// supplies the test names, so each case name must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Metrics, ConversionTest,
    ::testing::Values(
        SConversionCase{"centre_is_origin", 1366, 900, 1366, 900, 1366, 768, SConversionCase::X3D, 683, 0, 0},
        SConversionCase{"top_pixel_row", 1366, 900, 1366, 900, 1366, 768, SConversionCase::Z3D, 0, 0, 450},
        SConversionCase{"bottom_pixel_row", 1366, 900, 1366, 900, 1366, 768, SConversionCase::Z3D, 768, 0, -450},
        SConversionCase{"world_bottom_to_pixels", 1366, 900, 1366, 900, 1366, 768, SConversionCase::Y2D, -450, 0, 768},
        SConversionCase{"wide_screen_margin", 1600, 900, 1366, 900, 1600, 900, SConversionCase::X3D, 0, 0, -800},
        SConversionCase{"wide_screen_back", 1600, 900, 1366, 900, 1600, 900, SConversionCase::X2D, -800, 0, 0},
        SConversionCase{"design_x", 1600, 900, 1366, 900, 1600, 900, SConversionCase::X3D, 0, 1, -683},
        SConversionCase{"design_y", 1600, 900, 1366, 900, 1600, 900, SConversionCase::Y2D, 450, 2, 0},
        SConversionCase{"double_scale", 683, 450, 683, 450, 1366, 900, SConversionCase::X2D, 0, 0, 683}),
    [](const ::testing::TestParamInfo<SConversionCase>& info) { return std::string(info.param.name); });

TEST_F(BaseRenderSystemTest, FactorsAndPointConversions) {
  m_render.SetMode(1366, 768);
  m_render.Set2DOrthoInfo(1366, 900);
  m_render.Set2DSizeInfo(1366, 900);
  m_render.CalculateInterfaceKoef();
  EXPECT_FLOAT_EQ(m_render.GetKW(), 1.0f);
  // The factors are mode size over 2D size: 1366/1366 across and 768/900 down, so the vertical
  // scale alone differs from 1.
  EXPECT_FLOAT_EQ(m_render.GetKH(), 768.0f / 900.0f);
  // The 2D point lies in the world's x-z plane: x is 100 - 683 = -583, z is 450 - 200 = 250, and
  // the 2D depth of 5 becomes world y. The way back must swap the axes again.
  const Vec3 world = m_render.Convert2DTo3D(Vec3(100, 200, 5), 1);
  EXPECT_FLOAT_EQ(world.x, -583.0f);
  EXPECT_FLOAT_EQ(world.y, 5.0f);
  EXPECT_FLOAT_EQ(world.z, 250.0f);
  const Vec3 back = m_render.Convert3DTo2D(world, 1);
  EXPECT_FLOAT_EQ(back.x, 100.0f);
  EXPECT_FLOAT_EQ(back.y, 200.0f);
  EXPECT_FLOAT_EQ(back.z, 5.0f);
}

TEST_F(BaseRenderSystemTest, TwoDModeNestsAndRestoresThe3DPair) {
  m_render.SetMode(200, 100);
  const Mat4 view3D = Translated(1, 2, 3);
  const Mat4 projection3D = Mat4::Scaling(2, 2, 2);
  ASSERT_EQ(m_render.SetTransform(ZEL_TS_VIEW, &view3D), 0);
  ASSERT_EQ(m_render.SetTransform(ZEL_TS_PROJECTION, &projection3D), 0);
  Mat4 got;

  m_render.Begin2DDraw(false);
  m_render.Begin2DDraw(false);
  // Two begins and one end leave the counter at 1, so the 2D pair has to be current still.
  m_render.End2DDraw(false);
  EXPECT_EQ(m_render.Get2DCounter(), 1);
  ASSERT_EQ(m_render.GetTransform(ZEL_TS_VIEW, &got), 0);
  // The 2D view turns y over and moves the origin to the top left corner.
  EXPECT_FLOAT_EQ(got.m[1][1], -1.0f);
  // The offsets are half the mode size, -200/2 and 100/2. Pixel 0 moves to -100, and the
  // projection scale of 2/200 takes it to -1, the left edge.
  EXPECT_FLOAT_EQ(got.m[3][0], -100.0f);
  EXPECT_FLOAT_EQ(got.m[3][1], 50.0f);
  ASSERT_EQ(m_render.GetTransform(ZEL_TS_PROJECTION, &got), 0);
  EXPECT_FLOAT_EQ(got.m[0][0], 2.0f / 200);
  EXPECT_FLOAT_EQ(got.m[1][1], 2.0f / 100);

  m_render.End2DDraw(false);
  EXPECT_EQ(m_render.Get2DCounter(), 0);
  // The end that brings the counter to 0 puts back the 3D view and projection that were set before
  // the first begin.
  ASSERT_EQ(m_render.GetTransform(ZEL_TS_VIEW, &got), 0);
  EXPECT_EQ(got, view3D);
  // An end without a matching begin must not take the counter below 0 or disturb the restored
  // matrices.
  m_render.End2DDraw(false);
  EXPECT_EQ(m_render.Get2DCounter(), 0);
  ASSERT_EQ(m_render.GetTransform(ZEL_TS_PROJECTION, &got), 0);
  EXPECT_EQ(got, projection3D);

  // A new view while in 2D mode leaves it by one level and becomes current.
  m_render.Begin2DDraw(false);
  m_render.Begin2DDraw(false);
  const Mat4 other = Translated(7, 8, 9);
  ASSERT_EQ(m_render.SetTransform(ZEL_TS_VIEW, &other), 0);
  EXPECT_EQ(m_render.Get2DCounter(), 1);
  ASSERT_EQ(m_render.GetTransform(ZEL_TS_VIEW, &got), 0);
  EXPECT_EQ(got, other);
  // Drops the level that is left without a matching End2DDraw.
  m_render.Clear2DDraw();
  EXPECT_EQ(m_render.Get2DCounter(), 0);
}

TEST_F(BaseRenderSystemTest, TransformsRefuseNullAndFlagChanges) {
  Mat4 m;
  EXPECT_EQ(m_render.SetTransform(ZEL_TS_WORLD, nullptr), E_FAIL);
  EXPECT_EQ(m_render.GetTransform(ZEL_TS_WORLD, nullptr), E_FAIL);
  // An unknown transform number is refused like a null matrix, with E_FAIL, while a successful
  // call returns 0.
  EXPECT_EQ(m_render.SetTransform(99, &m), E_FAIL);

  m_render.ClearChangedFlags();
  EXPECT_EQ(m_render.SetTransformIdentity(ZEL_TS_WORLD), 0);
  EXPECT_EQ(m_render.WorldChanged(), 1);
  // The flag is cleared between the two calls, so a 1 afterwards could come only from the second
  // one. Setting identity over identity must leave it at 0.
  m_render.ClearChangedFlags();
  EXPECT_EQ(m_render.SetTransformIdentity(ZEL_TS_WORLD), 0);
  EXPECT_EQ(m_render.WorldChanged(), 0) << "an identity world is flagged once";

  const Mat4 texture = Mat4::Scaling(3, 3, 1);
  // Texture transforms are addressed by adding the stage to ZEL_TS_TEXTURE0; stage 7 must keep its
  // own matrix.
  ASSERT_EQ(m_render.SetTransform(ZEL_TS_TEXTURE0 + 7, &texture), 0);
  ASSERT_EQ(m_render.GetTransform(ZEL_TS_TEXTURE0 + 7, &m), 0);
  EXPECT_EQ(m, texture);
}

TEST_F(BaseRenderSystemTest, WorldSnappingToPixels) {
  m_render.SetMode(1366, 768);
  m_render.Set2DOrthoInfo(1366, 768);
  Mat4 got;
  struct SCase { float x, y; int add; float wantX, wantY; };
  // With add at 0 the position is rounded to a whole pixel; with 1, half a pixel is then taken
  // off, so 20.6 becomes 21 and then 20.5. The halves matter: 10.5 gives 10 and -2.5 gives -2,
  // which neither std::round (11 and -3) nor floor(x + 0.5) (11 for the first) would produce.
  const SCase cases[] = {
      {10.5f, 20.6f, 1, 9.5f, 20.5f}, {10.5f, 20.6f, 0, 10.0f, 21.0f},
      {-2.5f, -2.6f, 0, -2.0f, -3.0f}, {2.4f, -0.4f, 0, 2.0f, 0.0f},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " add " << c.add);
    const Mat4 m = Translated(c.x, c.y, 4);
    ASSERT_EQ(m_render.SetTransform2DWorld2D(&m, c.add), 0);
    ASSERT_EQ(m_render.GetTransform(ZEL_TS_WORLD, &got), 0);
    EXPECT_FLOAT_EQ(got.m[3][0], c.wantX);
    EXPECT_FLOAT_EQ(got.m[3][1], c.wantY);
    // The depth is passed through without rounding.
    EXPECT_FLOAT_EQ(got.m[3][2], 4.0f);
  }
  // In design units with an ortho size equal to the mode: whole units, plus the offset.
  const Mat4 m = Translated(10.4f, 3.0f, 20.6f);
  // In the 3D form x and z are the screen axes, so 10.4 and 20.6 snap to 10 and 21 while y, the
  // depth, stays at 3. World z grows upwards, which is why the offset adds half a unit to z but
  // takes it from x.
  ASSERT_EQ(m_render.SetTransform3DWorld2D(&m, 0), 0);
  ASSERT_EQ(m_render.GetTransform(ZEL_TS_WORLD, &got), 0);
  EXPECT_NEAR(got.m[3][0], 10.0f, 1e-3f);
  EXPECT_NEAR(got.m[3][1], 3.0f, 1e-6f);
  EXPECT_NEAR(got.m[3][2], 21.0f, 1e-3f);
  ASSERT_EQ(m_render.SetTransform3DWorld2D(&m, 1), 0);
  ASSERT_EQ(m_render.GetTransform(ZEL_TS_WORLD, &got), 0);
  EXPECT_NEAR(got.m[3][0], 9.5f, 1e-3f);
  EXPECT_NEAR(got.m[3][2], 21.5f, 1e-3f);  // half a pixel up, as the 2D form moves it
}

// A render system without managers or a device must answer and not crash. The failure value
// depends on the call: -1 for an ID lookup, E_FAIL for binding, loading and drawing, 0 for the
// global state getters.
TEST_F(BaseRenderSystemTest, ForwardingWithoutManagersGivesFailureValues) {
  EXPECT_EQ(m_render.GetRenderSettingsID(L"MT_RENDER_RECT"), -1);
  EXPECT_EQ(m_render.GetDeclarationID(L"XYZ"), -1);
  EXPECT_EQ(m_render.BindRenderSettings(0, 0, 0, 0, false), E_FAIL);
  EXPECT_EQ(m_render.BindDeclaration(0), E_FAIL);
  EXPECT_EQ(m_render.LoadRenderSettingsFromXml(L"none.xml", true), E_FAIL);
  EXPECT_FALSE(m_render.IsExistRenderSettings(L"MT_RENDER_RECT"));
  EXPECT_EQ(m_render.GetGlobalZEnable(), 0);
  EXPECT_EQ(m_render.PopGlobalBlendEnable(), 0);
  EXPECT_EQ(m_render.GetCountBindTexturesForFrame(), 0);
  // No device: a draw fails, a rectangle cannot get its buffer.
  EXPECT_EQ(m_render.DrawPrimitive(zelcore::D3D_PT_TRIANGLELIST, 0, 1), E_FAIL);
  // Here 0 means failure, whereas SetTransform returns 0 for success, so results cannot be tested
  // in one common way.
  EXPECT_EQ(m_render.RenderRect(0, 0, zelmath::Rect2<float>(0, 0, 1, 1), 0, 1), 0);
  // Clear reports 1 even without a device, so its result does not show that anything was cleared;
  // BeginRender and EndRender do return 0.
  EXPECT_EQ(m_render.Clear(), 1);
  EXPECT_EQ(m_render.BeginRender(), 0);
  EXPECT_EQ(m_render.EndRender(), 0);
  std::vector<uint8_t> pixels;
  UINT w = 0, h = 0;
  EXPECT_EQ(m_render.CreateScreenShotPixels(pixels, w, h), 0);
  EXPECT_EQ(m_render.Reset(), E_FAIL);
}
