// The render system fixtures.
#include "render/RenderSystemFixture.h"

#include <SDL.h>

#include "core/DebugLog.h"
#include "platform/d3d9/D3D9Testing.h"
#include "platform/os/NativeWindow.h"
#include "scene/Camera.h"
#include "support/PngWriter.h"

namespace moru_test {

namespace {
// Names the protected slots through a derived class; only member pointers are taken.
struct CSlots : zelcore::CRenderSystemWinPC {
  using zelcore::CBaseRenderSystem::m_fonts;
  using zelcore::CBaseRenderSystem::m_lights;
  using zelcore::CBaseRenderSystem::m_renderSettings;
  using zelcore::CBaseRenderSystem::m_textures;
  using zelcore::CBaseRenderSystem::m_vertexBuffers;
  using zelcore::CBaseRenderSystem::m_meshes;
};
}  // namespace

// The vertex-blending shader: a key-frame blend by c0.z and c0.w, transformed by c1 to c4,
// in the colour c5. Streams 0 and 1 carry the two frames' positions and normals, stream 2 the
// texture coordinates.
const char kBlendingShader[] =
    "vs.1.1\n"
    "dcl_position v0\n"
    "dcl_normal v1\n"
    "dcl_position1 v2\n"
    "dcl_normal1 v3\n"
    "dcl_texcoord v4\n"
    "mul r0, v0, c0.z\n"
    "mad r0, v2, c0.w, r0\n"
    "m4x4 oPos, r0, c1\n"
    "mov oD0, c5\n"
    "mov oT0, v4\n";

// Naming a protected member through CSlots satisfies the access check, yet the using-declarations
// leave each pointer typed as a member of CBaseRenderSystem, so it applies to a base reference
// without a cast. The result is a reference to the slot itself: assigning through it swaps the
// manager pointer and does nothing to the previous manager, which the caller has to keep track of.
zelcore::CBaseLightManager*& LightSlot(zelcore::CBaseRenderSystem& r) { return r.*(&CSlots::m_lights); }
zelcore::CBaseVertexBufferManager*& VertexBufferSlot(zelcore::CBaseRenderSystem& r) {
  return r.*(&CSlots::m_vertexBuffers);
}
zelcore::CBaseTextureManager*& TextureSlot(zelcore::CBaseRenderSystem& r) { return r.*(&CSlots::m_textures); }
zelcore::CBaseRenderSettingsManager*& RenderSettingsSlot(zelcore::CBaseRenderSystem& r) {
  return r.*(&CSlots::m_renderSettings);
}
zelcore::CBaseFontManager*& FontSlot(zelcore::CBaseRenderSystem& r) { return r.*(&CSlots::m_fonts); }
zelcore::CBaseMeshManager*& MeshSlot(zelcore::CBaseRenderSystem& r) { return r.*(&CSlots::m_meshes); }

// The render system goes first, while the window it was started on still exists, and only then can
// the count of live device objects be expected to be zero. m_window is set only by InitOpenGL, so
// after a recording test the SDL part is skipped.
void CRenderSystemTest::TearDown() {
  zelcore::GlobalRenderSystemDestroy();
  m_render = nullptr;
  EXPECT_EQ(zeld3d9::LiveObjectCount(), 0) << "device objects outlived the render system";
  // The back-end choice is not held in the fixture, so it is put back here lest a recording test
  // decide it for the next one.
  zeld3d9::SelectBackEnd(zeld3d9::EBackEnd::OpenGL);
  if (m_window) {
    SDL_DestroyWindow(m_window);
    m_window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // Logging stops before the scratch folder object is released, since log.html lies in that
  // folder.
  zelcore::StopAllDebugLogs();
  m_logDir.reset();
}

// Must run inside a test: the folder is named after the current test, and gtest returns null for
// it elsewhere.
void CRenderSystemTest::CaptureLog() {
  m_logDir = std::make_unique<CScratchDir>(
      std::string("render_log_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  zelcore::InitDebugSystem("", Wide(m_logDir->Path()).c_str(), L"log.html");
}

// rfind with position 0 can match only at the start, so "Draw" counts "DrawPrimitive" but not
// "EndDraw". Without a render system or a recorded list the count is 0.
int CRenderSystemTest::CountCalls(const std::string& prefix) const {
  const std::vector<std::string>* calls = m_render ? zeld3d9::RecordedCalls(m_render->GetDevice()) : nullptr;
  int n = 0;
  if (calls) {
    for (const std::string& call : *calls) n += call.rfind(prefix, 0) == 0;
  }
  return n;
}

std::string CRenderSystemTest::Log() const { return m_logDir ? ReadFile(*m_logDir / "log.html") : ""; }

// Matches do not overlap, because the search resumes after the whole match: "aa" occurs once in
// "aaa". The text must not be empty, or the position would never advance.
int CRenderSystemTest::LogCount(const std::string& text) const {
  const std::string log = Log();
  int count = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++count;
  return count;
}

static zelcore::SDevInitParams Windowed(int width, int height) {
  zelcore::SDevInitParams params;
  params.Width = width;
  params.Height = height;
  params.Format = 1095;
  params.BackBufferCount = 1;
  return params;
}

// On failure this only fills m_why and returns false; MORU_REQUIRE_GL turns that into a failure or
// a skip. A window already created is left for TearDown.
bool CRenderSystemTest::InitOpenGL(int width, int height) {
  std::string why;
  zeld3d9::SelectBackEnd(zeld3d9::EBackEnd::OpenGL);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = std::string("SDL video: ") + SDL_GetError();
  } else {
    m_window = SDL_CreateWindow("render test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!m_window) {
      why = std::string("window: ") + SDL_GetError();
      // TearDown quits the video subsystem only when there is a window, so the successful init is
      // balanced here.
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
  }
  if (m_window) {
    m_render = zelcore::CGlobalRenderSystemGetInstance2();
    HWND hwnd = zelos::FromSdlWindow(m_window);
    zelcore::SDevInitParams params = Windowed(width, height);
    if (!m_render || FAILED(m_render->Init(&hwnd, params))) why = "the render system could not start a device";
  }
  // Every failure path meets here: without a window m_render is still null, and a failed start
  // shows as a missing device.
  if (!m_render || !m_render->GetDevice()) {
    m_why = "No GL context (" + why + "); run under Xvfb or SDL_VIDEODRIVER=offscreen";
    return false;
  }
  m_width = width;
  m_height = height;
  return true;
}

// The expectation is not fatal, so the caller must check the result before using the device.
bool CRenderSystemTest::InitRecording(int width, int height) {
  zeld3d9::SelectBackEnd(zeld3d9::EBackEnd::Recording);
  m_render = zelcore::CGlobalRenderSystemGetInstance2();
  // The recording device draws nowhere; any non-null window will do.
  HWND hwnd = reinterpret_cast<HWND>(this);
  zelcore::SDevInitParams params = Windowed(width, height);
  const bool ok = m_render && SUCCEEDED(m_render->Init(&hwnd, params)) && m_render->GetDevice();
  EXPECT_TRUE(ok) << "the recording device did not start";
  m_width = width;
  m_height = height;
  return ok;
}

// The size checks do not stop the test; the out parameters, each optional, receive the size
// actually reported.
std::vector<uint8_t> CRenderSystemTest::ReadBack(UINT* width, UINT* height) {
  std::vector<uint8_t> pixels;
  UINT w = 0, h = 0;
  EXPECT_EQ(m_render->CreateScreenShotPixels(pixels, w, h), 1);
  EXPECT_EQ(int(w), m_width);
  EXPECT_EQ(int(h), m_height);
  if (width) *width = w;
  if (height) *height = h;
  return pixels;
}

// Returns 0x00RRGGBB with the X byte dropped, so the out-of-range value 0xFFFFFFFF can't equal a
// real pixel. With m_width 64, pixel (2, 1) starts at byte (64 + 2) * 4 = 264.
uint32_t CRenderSystemTest::Pixel(const std::vector<uint8_t>& pixels, int x, int y) const {
  const size_t at = (size_t(y) * size_t(m_width) + size_t(x)) * 4;
  if (at + 3 >= pixels.size()) return 0xFFFFFFFFu;
  return uint32_t(pixels[at]) | uint32_t(pixels[at + 1]) << 8 | uint32_t(pixels[at + 2]) << 16;
}

// A buffer too short for the full picture writes no file, which keeps the PNG writer from reading
// past its end.
void CRenderSystemTest::SavePicture(const std::string& name, const std::vector<uint8_t>& pixels) {
  if (pixels.size() < size_t(m_width) * size_t(m_height) * 4) return;
  WritePngBgrx(TestOutDir() + "/" + name + ".png", m_width, m_height, pixels.data(), m_width * 4);
}

void CRenderSystemTest::LookDownOrthographic(float width, float height, uint32_t clear) {
  typedef zelmath::Vec3<float> V;
  zelgame::CCamera camera;
  camera.SetProjectionType(zelgame::PROJECTION_ORTHOGRAPHIC);
  // Under the orthographic projection these two setters are given the view's extents in world
  // units, not angles.
  camera.SetFovX(width);
  camera.SetFovY(height);
  // Up has to be z here, as the y axis is parallel to the view direction and could not orient the
  // picture.
  const V eye(0, 50, 0), look(0, -1, 0), up(0, 0, 1);
  camera.SetPosition(&eye);
  camera.SetDirection(&look, &up);
  camera.UpdateMatrix();
  m_render->SetTransform(zelcore::ZEL_TS_VIEW, camera.GetViewMatrix());
  m_render->SetTransform(zelcore::ZEL_TS_PROJECTION, camera.GetProjectionMatrix(1));
  m_render->SetGlobalAmbient(zelcore::SRGBColor(1, 1, 1, 1));
  m_render->SetColorClear(clear);
}

}  // namespace moru_test
