/*
 * Gives each test a live window with keyboard, mouse and render system, and removes them all
 * afterwards. SetUp creates the window first, because the render system is initialised on its
 * handle. A test then injects input, calls Frame to deliver it to the devices, and draws between
 * BeginDraw and EndDraw, whose pixels Pixel reads. The size 320 by 240 is repeated in SetUp,
 * EndDraw and Pixel and has to change in all of them together.
 */
#include "window/RenderWindowFixture.h"

#include "core/BaseFileSystem.h"
#include "core/DeviceBackLightWinPC.h"
#include "core/FileSystemWinPC.h"
#include "core/InputKeyboardWinPC.h"
#include "core/InputMouseWinPC.h"
#include "core/ScriptFunctions.h"
#include "core/WindowSystemWinPC.h"
#include "platform/os/CursorOs.h"
#include "platform/os/DisplayOs.h"
#include "platform/os/InputOs.h"
#include "platform/os/WindowOs.h"
#include "render/RenderSystemWinPC.h"
#include "sound/GameSoundSystem.h"
#include "sound/SoundSystemWinPC.h"
#include "support/PngWriter.h"
#include "support/RenderSettingsFixture.h"
#include "window/GameWindow.h"

using namespace zelcore;

namespace moru_test {

// The display check returns before anything is created. GoogleTest still calls TearDown after a
// skip or a fatal failure here.
void CRenderWindowTest::SetUp() {
  REQUIRE_DISPLAY();
  m_clock = std::make_unique<CFakeClock>();
  m_data = std::make_unique<CScratchDir>(std::string("window_") +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
  zelfile::GlobalFileSystemDestroy();
  zelfile::CGlobalFileSystemGetInstance()->SetRootAppPath(Wide(m_data->Path()).c_str());
  // The list is static and outlives a test; it is emptied before the window exists, so messages
  // from its creation are kept.
  SGameWindow::messages.clear();
  CWindowSystemWinPC* ws = CGlobalWindowSystemGetInstance2();
  ASSERT_NE(ws, nullptr);
  int w = 0, h = 0;
  RECT work;
  zelos::GetDesktopSize(&w, &h);
  zelos::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  ws->SetSizeDesktop(w, h, work);
  ASSERT_EQ(ws->Init(L"Window", 0, 320, 240, 0, &SGameWindow::Procedure, nullptr), S_OK);
  m_window = ws->GetHWND();
  m_mouse = CGlobalMouseGetInstance2();
  m_mouse->Init();
  m_keyboard = CGlobalKeyboardGetInstance2();
  m_keyboard->Init();
  // The window procedure gets the devices only once both are initialised; Pump then empties the
  // queue before the test starts.
  SGameWindow::mouse = m_mouse;
  SGameWindow::keyboard = m_keyboard;
  SGameWindow::Pump();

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
  // The relative path loaded next resolves against the scratch directory set as root above, so the
  // file has to be written first.
  ASSERT_FALSE(WriteRenderSettingsFixture(*m_data / "Data/XML").empty());
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0);
}

void CRenderWindowTest::TearDown() {
  GlobalRenderSystemDestroy();
  zelgame::GlobalScriptSystemDestroy();
  zelgame::GlobalGameSoundSystemDestroy();
  zelsound::GlobalSoundSystemDestroy();
  // Cleared before the devices and the window go, so the static pointers never outlast what they
  // point to.
  SGameWindow::mouse = nullptr;
  SGameWindow::keyboard = nullptr;
  GlobalMouseDestroy();
  GlobalKeyboardDestroy();
  GlobalWindowSystemDestroy();
  GlobalDeviceBackLightDestroy();
  zelfile::GlobalFileSystemDestroy();
}

// The clock moves first, so messages and device updates see the new time; pumping precedes the
// updates, so they work on this frame's input.
void CRenderWindowTest::Frame(double seconds) {
  m_clock->Advance(seconds);
  SGameWindow::Pump();
  m_keyboard->PreCallbacksUpdate();
  m_keyboard->Update();
  m_mouse->PreCallbacksUpdate();
  m_mouse->Update();
}

// The cursor is set in screen coordinates, the injected move in client coordinates.
void CRenderWindowTest::MoveMouse(int x, int y) {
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

// The screenshot is taken before EndRender closes the frame. An empty name writes no file.
std::vector<uint8_t> CRenderWindowTest::EndDraw(const std::string& picture) {
  std::vector<uint8_t> pixels;
  UINT w = 0, h = 0;
  EXPECT_EQ(m_render->CreateScreenShotPixels(pixels, w, h), 1);
  EXPECT_EQ(m_render->EndRender(), 1);
  if (!picture.empty()) WritePngBgrx(TestOutDir() + "/" + picture + ".png", 320, 240, pixels.data(), 320 * 4);
  return pixels;
}

// Packs blue, green and red into 0xRRGGBB. Beyond the buffer it returns 0xFFFFFFFF, which no pixel
// can equal since the top byte is otherwise 0. x must stay within 0 to 319: 320 on row 0 would
// address the first pixel of row 1.
uint32_t CRenderWindowTest::Pixel(const std::vector<uint8_t>& p, int x, int y) {
  const size_t at = (size_t(y) * 320 + size_t(x)) * 4;
  return at + 3 < p.size() ? uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 : 0xFFFFFFFFu;
}

}  // namespace moru_test
