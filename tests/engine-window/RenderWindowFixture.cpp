/*
 * Brings up the engine's singletons on one 320 x 240 window for each test and takes them down
 * again. SetUp builds from the bottom up: clock, data folder, file system, window with its input
 * devices, then the renderer and its settings. A test then steps input with Frame and MoveMouse,
 * or draws between BeginDraw and EndDraw and checks the returned bytes with Pixel. The model
 * helpers turn window pixels into world units through the renderer, so they need a finished SetUp.
 */
#include "engine-window/RenderWindowFixture.h"

#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "core/InputKeyboardWinPC.h"
#include "core/InputMouseWinPC.h"
#include "core/ScriptFunctions.h"
#include "platform/os/CursorOs.h"
#include "platform/os/DisplayOs.h"
#include "platform/os/InputOs.h"
#include "platform/os/WindowOs.h"
#include "render/RenderSystemWinPC.h"
#include "scene/Camera.h"
#include "sound/GameSoundSystem.h"
#include "sound/SoundSystemWinPC.h"
#include "support/PngWriter.h"
#include "support/QuadModel.h"
#include "support/RenderSettingsFixture.h"
#include "engine-window/GameWindow.h"

using namespace zelcore;

namespace moru_test {

void CRenderWindowTest::SetUp() {
  REQUIRE_DISPLAY();
  m_clock = std::make_unique<CFakeClock>();
  m_data = std::make_unique<CScratchDir>(std::string("window_") +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Dropped first, so that the root path goes to a new file system and the relative settings path
  // below resolves inside the scratch folder.
  zelfile::GlobalFileSystemDestroy();
  zelfile::CGlobalFileSystemGetInstance()->SetRootAppPath(Wide(m_data->Path()).c_str());
  OpenInputWindow(L"Window", 320, 240, &m_window, &m_mouse, &m_keyboard);
  // A fatal assertion in a helper returns only from that helper, so SetUp has to stop here itself.
  if (HasFatalFailure()) return;

  m_render = CGlobalRenderSystemGetInstance2();
  ASSERT_NE(m_render, nullptr);
  SDevInitParams params;
  params.Width = 320;
  params.Height = 240;
  params.Format = 1095;
  params.BackBufferCount = 1;
  HWND hwnd = m_window;
  ASSERT_EQ(m_render->Init(&hwnd, params), S_OK);
  m_render->Set2DOrthoInfo(320, 240);
  m_render->Set2DSizeInfo(320, 240);
  m_render->SetSizeGraphicsInfo(320, 240);
  m_render->CalculateInterfaceKoef();
  ASSERT_FALSE(WriteRenderSettingsFixture(*m_data / "Data/XML").empty());
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0);
}

// GoogleTest calls this even when SetUp failed or skipped. The renderer goes before its window,
// while the clock and the scratch folder last until the fixture itself is destroyed.
void CRenderWindowTest::TearDown() {
  GlobalRenderSystemDestroy();
  zelgame::GlobalScriptSystemDestroy();
  zelgame::GlobalGameSoundSystemDestroy();
  zelsound::GlobalSoundSystemDestroy();
  CloseInputWindow();
  zelfile::GlobalFileSystemDestroy();
}

void CRenderWindowTest::Frame(double seconds) {
  InputFrame(*m_clock, seconds, m_mouse, m_keyboard);
}

void CRenderWindowTest::MoveMouse(int x, int y) {
  // The system pointer takes screen coordinates, the injected event the window's own.
  const POINT p = Screen(x, y);
  zelos::SetCursorPos(p.x, p.y);
  zelos::InjectMouseMove(x, y);
}

POINT CRenderWindowTest::Screen(int x, int y) {
  POINT p{x, y};
  zelos::ClientToScreen(m_window, &p);
  return p;
}

void CRenderWindowTest::BeginDraw() {
  m_render->SetColorClear(0xFF000000u);
  m_render->Clear();
  EXPECT_EQ(m_render->BeginRender(), 1);
}

std::vector<uint8_t> CRenderWindowTest::EndDraw(const std::string& picture) {
  std::vector<uint8_t> pixels;
  UINT w = 0, h = 0;
  // Read while the frame is still open, before EndRender.
  EXPECT_EQ(m_render->CreateScreenShotPixels(pixels, w, h), 1);
  EXPECT_EQ(m_render->EndRender(), 1);
  if (!picture.empty()) WritePngBgrx(TestOutDir() + "/" + picture + ".png", 320, 240, pixels.data(), 320 * 4);
  return pixels;
}

void CRenderWindowTest::LookDownOrtho() {
  zelgame::CCamera camera;
  camera.SetProjectionType(zelgame::PROJECTION_ORTHOGRAPHIC);
  camera.SetFovX(m_render->GetOrthoFovX());
  camera.SetFovY(m_render->GetOrthoFovY());
  // Looking straight down needs an up vector off the Y axis; +Z puts larger Z at the top of the
  // picture.
  const zelmath::Vec3<float> eye(0, 50, 0), look(0, -1, 0), up(0, 0, 1);
  camera.SetPosition(&eye);
  camera.SetDirection(&look, &up);
  camera.UpdateMatrix();
  m_render->SetTransform(ZEL_TS_VIEW, camera.GetViewMatrix());
  m_render->SetTransform(ZEL_TS_PROJECTION, camera.GetProjectionMatrix(1));
  m_render->SetGlobalAmbient(SRGBColor(1, 1, 1, 1));
}

zelmodelfile::SModel CRenderWindowTest::QuadModel(const std::string& name, const std::string& texture, int x0, int y0,
                                                  int x1, int y1) {
  const float left = m_render->Convert2DToX3D(float(x0), 0), right = m_render->Convert2DToX3D(float(x1), 0);
  const float top = m_render->Convert2DToZ3D(float(y0), 0), bottom = m_render->Convert2DToZ3D(float(y1), 0);
  return WorldQuadModel(name, texture, left, top, right, bottom);
}

zelmodelfile::SModel CRenderWindowTest::PickModel(const std::string& name, int x0, int y0, int x1, int y1) {
  const float left = m_render->Convert2DToX3D(float(x0), 0), right = m_render->Convert2DToX3D(float(x1), 0);
  const float top = m_render->Convert2DToZ3D(float(y0), 0), bottom = m_render->Convert2DToZ3D(float(y1), 0);
  zelmodelfile::SModel pick;
  pick.name = name;
  pick.points = {{left, 0, top}, {right, 0, top}, {right, 0, bottom}, {left, 0, bottom}};
  // Two triangles share the diagonal from left top to right bottom, flat at height 0.
  pick.triangles = {{0, 1, 2}, {0, 2, 3}};
  return pick;
}

uint32_t CRenderWindowTest::Pixel(const std::vector<uint8_t>& p, int x, int y) {
  // Pixel (10, 2) starts at byte (2 * 320 + 10) * 4 = 2600: blue, green, red. The fourth byte is
  // dropped, so results compare with Rgb(). Past the buffer's end the answer is 0xFFFFFFFF, which
  // no real pixel gives.
  const size_t at = (size_t(y) * 320 + size_t(x)) * 4;
  return at + 3 < p.size() ? uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 : 0xFFFFFFFFu;
}

}  // namespace moru_test
