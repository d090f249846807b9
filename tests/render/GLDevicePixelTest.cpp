// Pixels drawn by the OpenGL back end, read back through the back-buffer copy: clear colour,
// Direct3D's pixel coverage with the half-pixel offset, blending, depth tests, fixed-function
// lighting and the texture-stage combiner. Each test writes its picture to build/test-out.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/d3d9/D3D9Testing.h"
#include "render/DeviceFixture.h"

namespace moru_test {
namespace {

// Checks a Direct3D 9 device by drawing a few flat-coloured quads and comparing single pixels with
// values worked out by hand. The usual path is Begin, some render state, a draw call, End, then
// ReadBack, whose vector must be non-empty before Pixel looks into it. Parameterised fixtures run
// one body over a table of cases that hold both the inputs and the expected colour. Pixel results
// are compared as 0xRRGGBB, exactly where no rounding arises and through Near where blending,
// lighting, fog or combining may round differently. The device and the screen-quad declaration are
// shared through the base fixture's members.
constexpr D3DCOLOR kBackground = 0xFF000000;

// Compares each colour channel on its own, so an error in one cannot be offset by another. Channel
// 2 is red, 1 green and 0 blue; alpha is ignored.
bool Near(uint32_t pixel, int r, int g, int b, int tolerance) {
  return std::abs(Channel(pixel, 2) - r) <= tolerance &&
         std::abs(Channel(pixel, 1) - g) <= tolerance &&
         std::abs(Channel(pixel, 0) - b) <= tolerance;
}

// Zeroes the whole matrix first, so callers need to set only the elements that differ from the
// identity.
D3DMATRIX Identity() {
  D3DMATRIX m;
  std::memset(&m, 0, sizeof(m));
  m._11 = m._22 = m._33 = m._44 = 1;
  return m;
}

// Brackets the drawing of a test. Both helpers return void because the ASSERT_ macros leave a
// function with a plain return; a failed one ends the helper, not the test that called it.
class GLDevicePixelTest : public CGLDeviceTest {
 protected:
  // Clears colour and depth together before the scene opens. With the default z of 1.0, quads
  // drawn at depth 0.5 are nearer than the cleared depth; DepthTest passes its own z to have
  // something to compare with.
  void Begin(D3DCOLOR clear, float z = 1.0f) {
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, z, 0),
              D3D_OK);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
  }
  void End() { ASSERT_EQ(m_device->EndScene(), D3D_OK); }
};

TEST_F(GLDevicePixelTest, ClearColourReadsBackAsBlueGreenRed) {
  ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0), D3D_OK);
  std::vector<uint32_t> pixels = ReadBack();
  ASSERT_FALSE(pixels.empty());
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
  // The value is 0xAARRGGBB, stored low byte first in memory, so blue 0x99 comes before green 0x66
  // and red 0x33.
  EXPECT_EQ(bytes[0], 0x99);
  EXPECT_EQ(bytes[1], 0x66);
  EXPECT_EQ(bytes[2], 0x33);
  // The last pixel of the last row shows that the clear reached the far corner, not just the start
  // of the buffer.
  EXPECT_EQ(Pixel(pixels, int(kWidth) - 1, int(kHeight) - 1), 0x336699u);
  SavePicture("d3d9_clear");
}

TEST_F(GLDevicePixelTest, PresentsIntoTheWindowAndEventQueriesComplete) {
  IDirect3DQuery9* query = nullptr;
  ASSERT_EQ(m_device->CreateQuery(D3DQUERYTYPE_EVENT, &query), D3D_OK);
  // A null result pointer only asks whether the query type is supported, so no object is made that
  // would need a release.
  ASSERT_EQ(m_device->CreateQuery(D3DQUERYTYPE(9), nullptr), D3DERR_NOTAVAILABLE);
  // One query object is reissued in each frame. Frame 0 presents the whole window and polls, frame
  // 1 presents into a 32 x 24 rectangle and polls, and frame 2 waits instead.
  for (int frame = 0; frame < 3; ++frame) {
    Begin(0xFF336699);
    End();
    // Issued after the frame's commands and before Present, so the event marks the end of this
    // frame's drawing.
    ASSERT_EQ(query->Issue(D3DISSUE_END), D3D_OK);
    RECT destination;
    destination.left = 8;
    destination.top = 4;
    destination.right = 40;
    destination.bottom = 28;
    EXPECT_EQ(m_device->Present(nullptr, frame == 1 ? &destination : nullptr, nullptr, nullptr),
              D3D_OK);
    HRESULT answer = S_FALSE;
    if (frame == 2) {
      // The waiting form sleeps until the frame is done.
      EXPECT_EQ(query->WaitData(5000), S_OK);
      answer = query->GetData(nullptr, 0, 0);
    }
    // The flush flag pushes queued commands out; without it the event could stay pending while the
    // loop spins. The limit turns a query that never completes into a failed test instead of a
    // hang. After a successful wait in frame 2 the answer is already S_OK and the loop does not
    // run.
    for (int poll = 0; poll < 1000000 && answer == S_FALSE; ++poll) {
      answer = query->GetData(nullptr, 0, D3DGETDATA_FLUSH);
    }
    EXPECT_EQ(answer, S_OK);
    EXPECT_EQ(query->WaitData(0), S_OK) << "a completed query";
  }
  EXPECT_EQ(m_device->BeginScene(), D3D_OK);
  // Present is refused between BeginScene and EndScene. The scene must survive the refusal, so the
  // EndScene that follows still succeeds.
  EXPECT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_device->EndScene(), D3D_OK);
  query->Release();
}

// A quad meant to cover the pixels [left, right) x [top, bottom), drawn the way the engine does
// it: either pre-transformed from (x - 0.5, y - 0.5), or through the 2D view and projection
// (y reflected about the centre, 2 / size scales) with the -0.5 pixel offsets in the world.
struct SCoverageCase {
  bool pretransformed;
  int left, top, right, bottom;
};

// Runs the same pixel check over both drawing paths, so pre-transformed and transformed vertices
// are held to the same coverage.
class QuadCoverageTest : public GLDevicePixelTest,
                         public ::testing::WithParamInterface<SCoverageCase> {};

TEST_P(QuadCoverageTest, CoversExactlyTheIntegerPixels) {
  const SCoverageCase& c = GetParam();
  const D3DCOLOR kWhite = 0xFFFFFFFF;
  Begin(kBackground);
  ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
  if (c.pretransformed) {
    // Direct3D 9 puts pixel centres at whole coordinates. For left 10 and right 30 the edges lie
    // at 9.5 and 29.5, so centres 10 to 29 are inside, and no edge passes through a centre where a
    // tie rule would decide.
    DrawScreenQuad(c.left - 0.5f, c.top - 0.5f, c.right - 0.5f, c.bottom - 0.5f, 0.5f, kWhite);
  } else {
    D3DMATRIX world = Identity(), view = Identity(), projection = Identity();
    // Vectors are rows, so translation sits in the fourth row. The offset has to come before the
    // reflection: applied after it, -0.5 in y would move the quad down the screen instead of up.
    world._41 = -0.5f;  // the engine's pixel offsets: x - 0.5, y - 0.5 before the y reflection
    world._42 = -0.5f;
    view._22 = -1;
    view._41 = -float(kWidth) / 2;
    view._42 = float(kHeight) / 2;
    // Takes the centred coordinates to the range -1 to 1. A vertex at y = 8 becomes 7.5 in the
    // world, height / 2 - 7.5 in the view and 1 - 15 / height here, which the viewport maps back
    // to screen row 7.5.
    projection._11 = 2.0f / float(kWidth);
    projection._22 = 2.0f / float(kHeight);
    ASSERT_EQ(m_device->SetTransform(D3DTS_WORLD, &world), D3D_OK);
    ASSERT_EQ(m_device->SetTransform(D3DTS_VIEW, &view), D3D_OK);
    ASSERT_EQ(m_device->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
        D3DDECL_END(),
    };
    IDirect3DVertexDeclaration9* declaration = MakeDeclaration(elements);
    ASSERT_NE(declaration, nullptr);
    float l = float(c.left), t = float(c.top), r = float(c.right), b = float(c.bottom);
    // y grows downwards in these coordinates, so this order is clockwise on screen.
    const SColorVertex quad[4] = {{l, t, 0.5f, kWhite}, {r, t, 0.5f, kWhite},
                                  {l, b, 0.5f, kWhite}, {r, b, 0.5f, kWhite}};
    ASSERT_EQ(m_device->SetVertexDeclaration(declaration), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SColorVertex)),
              D3D_OK);
    declaration->Release();
  }
  End();
  // The name holds only the path, left and top. A new case that shares all three with another
  // would overwrite its picture.
  SavePicture(std::string(c.pretransformed ? "d3d9_quad_screen_" : "d3d9_quad_2d_") +
              std::to_string(c.left) + "_" + std::to_string(c.top));
  std::vector<uint32_t> pixels = ReadBack();
  ASSERT_FALSE(pixels.empty());
  // The loops take in a border one pixel wide around the quad, so spilling over an edge fails as
  // well as falling short. Cases therefore need left and top of at least 1, and right and bottom
  // inside the target.
  for (int y = c.top - 1; y <= c.bottom; ++y) {
    for (int x = c.left - 1; x <= c.right; ++x) {
      bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
      EXPECT_EQ(Pixel(pixels, x, y), inside ? 0xFFFFFFu : 0u) << "pixel " << x << ", " << y;
    }
  }
}

// The second case is a single pixel, and the last a column one pixel wide and 17 high, where an
// error of one pixel would empty or double the width.
INSTANTIATE_TEST_SUITE_P(Quads, QuadCoverageTest,
                         ::testing::Values(SCoverageCase{true, 10, 8, 30, 20},
                                           SCoverageCase{true, 1, 1, 2, 2},
                                           SCoverageCase{false, 10, 8, 30, 20},
                                           SCoverageCase{false, 5, 30, 6, 47}));

// Direct3D's winding: D3DCULL_CCW (the default) drops triangles that run counter-clockwise on
// screen, D3DCULL_CW clockwise ones.
struct SCullCase {
  DWORD cull;
  bool clockwise;
  bool drawn;
};

// Draws the same area with either winding, so the cull mode alone decides whether the sampled
// pixel is white.
class CullTest : public GLDevicePixelTest, public ::testing::WithParamInterface<SCullCase> {};

TEST_P(CullTest, DropsTheFacesOfTheCullMode) {
  const SCullCase& c = GetParam();
  Begin(kBackground);
  ASSERT_EQ(m_device->SetRenderState(D3DRS_CULLMODE, c.cull), D3D_OK);
  if (c.clockwise) {
    DrawScreenQuad(-0.5f, -0.5f, 63.5f, 47.5f, 0.5f, 0xFFFFFFFF);
  } else {
    // Swapping left and right reverses the vertex order on screen without changing the pixels
    // covered.
    DrawScreenQuad(63.5f, -0.5f, -0.5f, 47.5f, 0.5f, 0xFFFFFFFF);
  }
  End();
  std::vector<uint32_t> pixels = ReadBack();
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(Pixel(pixels, 20, 20), c.drawn ? 0xFFFFFFu : 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, CullTest,
                         ::testing::Values(SCullCase{D3DCULL_CCW, true, true},
                                           SCullCase{D3DCULL_CCW, false, false},
                                           SCullCase{D3DCULL_CW, true, false},
                                           SCullCase{D3DCULL_CW, false, true},
                                           SCullCase{D3DCULL_NONE, false, true}));

TEST_F(GLDevicePixelTest, BlendsWithSourceAlphaAndItsInverse) {
  Begin(0xFF0000FF);
  ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE), D3D_OK);
  ASSERT_EQ(m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
  ASSERT_EQ(m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA), D3D_OK);
  DrawScreenQuad(-0.5f, -0.5f, 31.5f, 47.5f, 0.5f, 0x80FF0000);
  End();
  SavePicture("d3d9_blend");
  std::vector<uint32_t> pixels = ReadBack();
  ASSERT_FALSE(pixels.empty());
  // 128/255 of red over 127/255 of blue, within 2 steps.
  EXPECT_TRUE(Near(Pixel(pixels, 10, 10), 128, 0, 127, 2)) << std::hex << Pixel(pixels, 10, 10);
  // Column 40 lies to the right of the quad's edge at 31.5, so it must still hold the pure blue of
  // the clear.
  EXPECT_EQ(Pixel(pixels, 40, 10), 0x0000FFu);
}

struct SDepthCase {
  DWORD func;
  float z;
  bool drawn;
};

// Draws one quad at depth z over a buffer cleared to 0.5. The incoming depth is the left operand:
// D3DCMP_LESS draws 0.25 because 0.25 < 0.5, and drops 0.75.
class DepthTest : public GLDevicePixelTest, public ::testing::WithParamInterface<SDepthCase> {};

TEST_P(DepthTest, ComparesWithTheClearedDepth) {
  const SDepthCase& c = GetParam();
  Begin(kBackground, 0.5f);
  ASSERT_EQ(m_device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE), D3D_OK);
  ASSERT_EQ(m_device->SetRenderState(D3DRS_ZFUNC, c.func), D3D_OK);
  DrawScreenQuad(-0.5f, -0.5f, 63.5f, 47.5f, c.z, 0xFF00FF00);
  End();
  std::vector<uint32_t> pixels = ReadBack();
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(Pixel(pixels, 20, 20), c.drawn ? 0x00FF00u : 0u)
      << "func " << c.func << " z " << c.z;
}

// No case draws at exactly 0.5, so no result hangs on how the depth buffer rounds an equal value.
INSTANTIATE_TEST_SUITE_P(
    Functions, DepthTest,
    ::testing::Values(SDepthCase{D3DCMP_NEVER, 0.25f, false},
                      SDepthCase{D3DCMP_LESS, 0.25f, true}, SDepthCase{D3DCMP_LESS, 0.75f, false},
                      SDepthCase{D3DCMP_LESSEQUAL, 0.25f, true},
                      SDepthCase{D3DCMP_GREATER, 0.75f, true},
                      SDepthCase{D3DCMP_GREATER, 0.25f, false},
                      SDepthCase{D3DCMP_NOTEQUAL, 0.25f, true},
                      SDepthCase{D3DCMP_GREATEREQUAL, 0.25f, false},
                      SDepthCase{D3DCMP_ALWAYS, 0.75f, true}));

// A white quad facing the camera (normal -z, identity transforms, so its positions are clip
// coordinates), lit by Direct3D's rules: emissive + ambient * (global ambient + light ambients)
// + diffuse * light diffuse * max(N . L, 0).
class LightingTest : public GLDevicePixelTest {
 protected:
  void DrawLitQuad() {
    // There is no colour element, so the lighting takes its diffuse colour from the material.
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
        D3DDECL_END(),
    };
    IDirect3DVertexDeclaration9* declaration = MakeDeclaration(elements);
    ASSERT_NE(declaration, nullptr);
    const SNormalVertex quad[4] = {{-0.5f, 0.5f, 0.5f, 0, 0, -1},
                                   {0.5f, 0.5f, 0.5f, 0, 0, -1},
                                   {-0.5f, -0.5f, 0.5f, 0, 0, -1},
                                   {0.5f, -0.5f, 0.5f, 0, 0, -1}};
    ASSERT_EQ(m_device->SetVertexDeclaration(declaration), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SNormalVertex)),
              D3D_OK);
    declaration->Release();
  }
};

// One light over the quad with a diffuse material (1, 0.5, 0.25) and no ambient. The point and
// spot lights sit 2 in front of the quad's centre, so all four corners get the same light: at
// distance 2.1213 with N . L = 0.9428 and attenuation 1 / d, diffuse 0.4444.
struct SLightCase {
  const char* name;
  D3DLIGHTTYPE type;
  float theta, phi;  // degrees, spots only
  int r, g, b;
};

// Lights the quad with light 0 alone. Lighting itself is not switched on here; the test relies on
// Direct3D's default, where it starts enabled.
class LightTypeTest : public LightingTest, public ::testing::WithParamInterface<SLightCase> {};

TEST_P(LightTypeTest, LightsByDirect3DsEquations) {
  const SLightCase& c = GetParam();
  Begin(kBackground);
  D3DMATERIAL9 material;
  material.Diffuse = {1.0f, 0.5f, 0.25f, 1.0f};
  material.Ambient = {1, 1, 1, 1};
  ASSERT_EQ(m_device->SetMaterial(&material), D3D_OK);
  // With no global ambient the white ambient material adds nothing, and the result is the diffuse
  // term alone.
  ASSERT_EQ(m_device->SetRenderState(D3DRS_AMBIENT, 0), D3D_OK);
  D3DLIGHT9 light;
  light.Type = c.type;
  light.Diffuse = {1, 1, 1, 1};
  if (c.type == D3DLIGHT_DIRECTIONAL) {
    // 60 degrees off the normal: N . L = 0.5.
    light.Direction = {std::sin(1.0471976f), 0, std::cos(1.0471976f)};
  } else {
    light.Position = {0, 0, -1.5f};
    light.Direction = {0, 0, 1};
    light.Range = 10;
    light.Attenuation1 = 1;
    // Theta and Phi are full cone angles in radians, and the cosines compared use half of each.
    // The corners lie 19.47 degrees off the axis: inside the 30 degree inner half-angle of
    // spot_inside, between 10 and 30 for spot_edge, and beyond the 15 degree outer half-angle of
    // spot_outside.
    light.Theta = c.theta * 3.14159265f / 180;
    light.Phi = c.phi * 3.14159265f / 180;
    light.Falloff = 1;
  }
  ASSERT_EQ(m_device->SetLight(0, &light), D3D_OK);
  ASSERT_EQ(m_device->LightEnable(0, TRUE), D3D_OK);
  DrawLitQuad();
  End();
  SavePicture(std::string("d3d9_light_") + c.name);
  std::vector<uint32_t> pixels = ReadBack();
  ASSERT_FALSE(pixels.empty());
  // Lighting is worked out at the vertices and interpolated, so equal corners must give the same
  // colour in every row sampled. Evaluated per pixel, the point light would reach 0.5 at the
  // centre, about 128 in red instead of 113.
  for (int y : {12, 24, 35}) {
    uint32_t p = Pixel(pixels, 32, y);
    EXPECT_TRUE(Near(p, c.r, c.g, c.b, 2)) << c.name << " row " << y << std::hex << " " << p;
  }
  EXPECT_EQ(Pixel(pixels, 2, 2), 0u);
}

// The point light gives 0.4444 * 255 = 113 in red, then half and a quarter of that. For spot_edge
// the cone factor is 0.0768 / 0.1188 = 0.646, and 113 * 0.646 = 73.
INSTANTIATE_TEST_SUITE_P(
    Lights, LightTypeTest,
    ::testing::Values(SLightCase{"directional", D3DLIGHT_DIRECTIONAL, 0, 0, 128, 64, 32},
                      SLightCase{"point", D3DLIGHT_POINT, 0, 0, 113, 57, 28},
                      SLightCase{"spot_inside", D3DLIGHT_SPOT, 60, 90, 113, 57, 28},
                      // rho 0.9428 between cos 10 and cos 30 degrees: (rho - 0.8660) / 0.1188
                      SLightCase{"spot_edge", D3DLIGHT_SPOT, 20, 60, 73, 37, 18},
                      SLightCase{"spot_outside", D3DLIGHT_SPOT, 10, 30, 0, 0, 0}));

// No light is enabled, so the white diffuse must not show. Ambient 0x40 is 64, and the material's
// 0.5 halves green to 32.
TEST_F(LightingTest, GlobalAmbientAloneLightsTheAmbientMaterial) {
  Begin(kBackground);
  D3DMATERIAL9 material;
  material.Diffuse = {1, 1, 1, 1};
  material.Ambient = {1.0f, 0.5f, 1.0f, 1.0f};
  ASSERT_EQ(m_device->SetMaterial(&material), D3D_OK);
  ASSERT_EQ(m_device->SetRenderState(D3DRS_AMBIENT, 0xFF404040), D3D_OK);
  DrawLitQuad();
  End();
  std::vector<uint32_t> pixels = ReadBack();
  ASSERT_FALSE(pixels.empty());
  uint32_t p = Pixel(pixels, 32, 24);
  EXPECT_TRUE(Near(p, 64, 32, 64, 2)) << std::hex << p;
}

TEST_F(GLDevicePixelTest, LinearFogMixesTheFogColourByDepth) {
  Begin(kBackground);
  ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
  ASSERT_EQ(m_device->SetRenderState(D3DRS_FOGENABLE, TRUE), D3D_OK);
  ASSERT_EQ(m_device->SetRenderState(D3DRS_FOGCOLOR, 0xFFFF0000), D3D_OK);
  ASSERT_EQ(m_device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR), D3D_OK);
  const float start = 0.0f, end = 1.0f;
  DWORD bits;
  // Render states are DWORDs, so the float's bit pattern has to be copied. Converting the value
  // would store the integer 1 for 1.0f, which read back as a float is almost zero.
  std::memcpy(&bits, &start, 4);
  ASSERT_EQ(m_device->SetRenderState(D3DRS_FOGSTART, bits), D3D_OK);
  std::memcpy(&bits, &end, 4);
  ASSERT_EQ(m_device->SetRenderState(D3DRS_FOGEND, bits), D3D_OK);
  const D3DVERTEXELEMENT9 elements[] = {
      {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
      {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
      D3DDECL_END(),
  };
  IDirect3DVertexDeclaration9* declaration = MakeDeclaration(elements);
  ASSERT_NE(declaration, nullptr);
  // No transforms are set, so the positions act as clip coordinates with w = 1: the quad fills the
  // target at depth 0.5. The fog factor is (1 - 0.5) / (1 - 0).
  const SColorVertex quad[4] = {{-1, 1, 0.5f, 0xFFFFFFFF}, {1, 1, 0.5f, 0xFFFFFFFF},
                                {-1, -1, 0.5f, 0xFFFFFFFF}, {1, -1, 0.5f, 0xFFFFFFFF}};
  ASSERT_EQ(m_device->SetVertexDeclaration(declaration), D3D_OK);
  ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SColorVertex)),
            D3D_OK);
  declaration->Release();
  End();
  std::vector<uint32_t> pixels = ReadBack();
  ASSERT_FALSE(pixels.empty());
  // Half way from start to end: half fog, half white.
  EXPECT_TRUE(Near(Pixel(pixels, 30, 20), 255, 128, 128, 2)) << std::hex << Pixel(pixels, 30, 20);
}

TEST_F(GLDevicePixelTest, ARecreatedDeviceDrawsAgainOnTheSameWindow) {
  // The declaration belongs to the device and goes first; the device and then the Direct3D object
  // must each report a count of 0, which shows that nothing still holds them. Each member is
  // nulled on release, so it does not dangle if a later ASSERT ends the test.
  m_screenDeclaration->Release();
  m_screenDeclaration = nullptr;
  EXPECT_EQ(m_device->Release(), 0u);
  m_device = nullptr;
  EXPECT_EQ(m_d3d->Release(), 0u);
  m_d3d = Direct3DCreate9(31);
  ASSERT_NE(m_d3d, nullptr);
  D3DPRESENT_PARAMETERS p = WindowedParameters(kWidth, kHeight);
  // Without a device window in the parameters, the window passed to CreateDevice is the one
  // presented to.
  p.hDeviceWindow = nullptr;
  ASSERT_EQ(m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, WindowHandle(), 0, &p, &m_device), D3D_OK);
  const D3DVERTEXELEMENT9 elements[] = {
      {0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITIONT, 0},
      {0, 16, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
      D3DDECL_END(),
  };
  // The old declaration went with the old device, so the fixture's member is rebuilt before
  // DrawScreenQuad is used again.
  m_screenDeclaration = MakeDeclaration(elements);
  ASSERT_NE(m_screenDeclaration, nullptr);
  Begin(kBackground);
  DrawScreenQuad(-0.5f, -0.5f, 9.5f, 9.5f, 0.5f, 0xFF00FF00);
  End();
  std::vector<uint32_t> pixels = ReadBack();
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(Pixel(pixels, 9, 9), 0x00FF00u);
  EXPECT_EQ(Pixel(pixels, 10, 9), 0u);
}

// Stage 0 of the combiner over a diffuse 0x80C04020 and a texture factor 0x40808080.
struct SCombinerCase {
  DWORD colorOp, arg1, arg2;
  int r, g, b;
};

// Sets up stage 0 only and compares the quad's colour. The diffuse and the factor differ in every
// channel, so a mixed-up argument shows.
class CombinerTest : public GLDevicePixelTest,
                     public ::testing::WithParamInterface<SCombinerCase> {};

TEST_P(CombinerTest, CombinesDiffuseAndFactor) {
  const SCombinerCase& c = GetParam();
  Begin(kBackground);
  ASSERT_EQ(m_device->SetRenderState(D3DRS_TEXTUREFACTOR, 0x40808080), D3D_OK);
  ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, c.colorOp), D3D_OK);
  ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLORARG1, c.arg1), D3D_OK);
  ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLORARG2, c.arg2), D3D_OK);
  // Alpha is given its own operation, so that the stage is fully defined whatever the colour
  // operation under test.
  ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1), D3D_OK);
  ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE), D3D_OK);
  DrawScreenQuad(-0.5f, -0.5f, 63.5f, 47.5f, 0.5f, 0x80C04020);
  End();
  std::vector<uint32_t> pixels = ReadBack();
  ASSERT_FALSE(pixels.empty());
  uint32_t p = Pixel(pixels, 20, 20);
  EXPECT_TRUE(Near(p, c.r, c.g, c.b, 1)) << "op " << c.colorOp << std::hex << " got " << p;
}

// MODULATE multiplies as fractions of 255: 0xC0 * 0x80 / 255 is about 0x60. ADD saturates, as 0xC0
// + 0x80 = 0x140 becomes 0xFF. The complement is taken before the product: 0xC0 turns into 0x3F,
// and 63 * 128 / 255 rounds to 0x20.
INSTANTIATE_TEST_SUITE_P(
    Operations, CombinerTest,
    ::testing::Values(
        SCombinerCase{D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_TFACTOR, 0xC0, 0x40, 0x20},
        SCombinerCase{D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_DIFFUSE, 0x80, 0x80, 0x80},
        SCombinerCase{D3DTOP_SELECTARG2, D3DTA_DIFFUSE, D3DTA_TFACTOR, 0x80, 0x80, 0x80},
        SCombinerCase{D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_TFACTOR, 0x60, 0x20, 0x10},
        SCombinerCase{D3DTOP_ADD, D3DTA_DIFFUSE, D3DTA_TFACTOR, 0xFF, 0xC0, 0xA0},
        SCombinerCase{D3DTOP_MODULATE, D3DTA_DIFFUSE | D3DTA_COMPLEMENT, D3DTA_TFACTOR, 0x20,
                      0x60, 0x70},
        // A stage reading a texture it lacks ends the chain: stage 0 gives the diffuse.
        SCombinerCase{D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, 0xC0, 0x40, 0x20}));

}  // namespace
}  // namespace moru_test
