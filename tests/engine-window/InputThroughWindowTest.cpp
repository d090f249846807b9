// Keyboard and mouse fed by the os layer's message pump and polled state, with a real window:
// events are injected as SDL events and reach the classes the way the system's own do.
#include <gtest/gtest.h>

#include "core/DeviceBackLightWinPC.h"
#include "core/InputKeyboardWinPC.h"
#include "core/InputMouseWinPC.h"
#include "core/WindowSystemWinPC.h"
#include "platform/os/CursorOs.h"
#include "platform/os/DisplayOs.h"
#include "platform/os/InputOs.h"
#include "support/TestSupport.h"
#include "engine-window/GameWindow.h"
#include "engine-window/RenderWindowFixture.h"

using namespace zelcore;
using moru_test::SGameWindow;

namespace {

// Gives each test a fresh 640 x 480 window with both devices. Tests inject events, which reach the
// window procedure only at the next Frame or Pump, and then check the recorded messages or the
// device states.
class InputThroughWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip or failure here returns from SetUp before the window exists. The test body is then
    // not run, but TearDown still is.
    REQUIRE_DISPLAY();
    m_clock = std::make_unique<moru_test::CFakeClock>();
    moru_test::OpenInputWindow(L"Input", 640, 480, &m_window, &m_mouse, &m_keyboard);
  }
  void TearDown() override { moru_test::CloseInputWindow(); }
  void Frame() { moru_test::InputFrame(*m_clock, 0.1, m_mouse, m_keyboard); }
  // Press and release are both injected before any pump, so by the next update the key is already
  // up again.
  void Tap(int virtualKey) {
    zelos::InjectKey(virtualKey, true);
    zelos::InjectKey(virtualKey, false);
  }
  // Turns client coordinates into the screen coordinates that GetCursorPos and SetCursorPos work
  // in.
  POINT Screen(int x, int y) {
    POINT p{x, y};
    zelos::ClientToScreen(m_window, &p);
    return p;
  }
  bool CursorShowing() {
    CURSORINFO info;
    // The Windows API requires the size to be filled in before the call; the flags are read only
    // if it succeeds.
    info.cbSize = sizeof(CURSORINFO);
    return zelos::GetCursorInfo(&info) && (info.flags & CURSOR_SHOWING);
  }

  std::unique_ptr<moru_test::CFakeClock> m_clock;
  HWND m_window = nullptr;
  // Both devices belong to the engine's globals and are released by CloseInputWindow, so the
  // fixture must not delete them.
  CInputKeyboardWinPC* m_keyboard = nullptr;
  CInputMouseWinPC* m_mouse = nullptr;
};

TEST_F(InputThroughWindowTest, TypedTextAndEnterReachTheCharacterQueue) {
  zelos::InjectText("\xC3\xA9");  // é
  Tap(VK_RETURN);
  // 0x1F600 - 0x10000 = 0xF600. Its upper ten bits, 0x3D, give 0xD800 + 0x3D = 0xD83D, and its
  // lower ten, 0x200, give 0xDC00 + 0x200 = 0xDE00.
  zelos::InjectText("\xF0\x9F\x98\x80");  // U+1F600: two UTF-16 units
  Frame();
  EXPECT_EQ(m_keyboard->GetChar(), static_cast<wchar_t>(0x00E9));
  EXPECT_EQ(m_keyboard->GetChar(), static_cast<wchar_t>(13));
  EXPECT_EQ(m_keyboard->GetChar(), static_cast<wchar_t>(0xD83D));
  EXPECT_EQ(m_keyboard->GetChar(), static_cast<wchar_t>(0xDE00));
  // Zero means the queue is empty, so the four characters above are all that was typed.
  EXPECT_EQ(m_keyboard->GetChar(), 0);
  const auto* key = SGameWindow::Last(WM_KEYDOWN);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->wParam, static_cast<WPARAM>(VK_RETURN));
}

TEST_F(InputThroughWindowTest, BackspaceAndCtrlEnterAreCharactersAsWindowsSendsThem) {
  Tap(VK_BACK);
  zelos::InjectKey(VK_CONTROL, true);
  Tap(VK_RETURN);
  zelos::InjectKey(VK_CONTROL, false);
  // Only the messages are pumped here; the devices are updated by hand further down, once the
  // characters have been checked.
  SGameWindow::Pump();
  std::vector<WPARAM> chars;
  for (const auto& m : SGameWindow::messages)
    if (m.message == WM_CHAR) chars.push_back(m.wParam);
  // Backspace gives 8. Enter gives 10 rather than 13 because Ctrl is held, and Ctrl itself adds no
  // character.
  EXPECT_EQ(chars, (std::vector<WPARAM>{8, 10}));
  m_keyboard->PreCallbacksUpdate();
  m_keyboard->Update();
  // Both keys were released during the pump, so the pressed state cannot come from polling; it
  // comes from the characters still waiting in the keyboard.
  EXPECT_TRUE(m_keyboard->IsVKey(8, KEY_STATE_PRESSED));   // the pending backspace
  EXPECT_TRUE(m_keyboard->IsVKey(13, KEY_STATE_PRESSED));  // the pending enter (line feed)
}

TEST_F(InputThroughWindowTest, PolledKeyStateFollowsTheKeyMessages) {
  zelos::InjectKey('A', true);
  zelos::InjectKey(VK_SHIFT, true);
  Frame();
  EXPECT_TRUE(m_keyboard->IsVKey('A', KEY_STATE_PRESSED));
  EXPECT_TRUE(m_keyboard->IsVKey(VK_SHIFT, KEY_STATE_PRESSED));
  // The general Shift code was injected, yet the left Shift must read as pressed as well.
  EXPECT_TRUE(m_keyboard->IsVKey(VK_LSHIFT, KEY_STATE_PRESSED));
  EXPECT_TRUE(zelos::GetKeyState('A') & 0x80);
  // A second frame without new key events turns pressed into held.
  Frame();
  EXPECT_TRUE(m_keyboard->IsVKey('A', KEY_STATE_HELD));
  zelos::InjectKey('A', false);
  zelos::InjectKey(VK_SHIFT, false);
  Frame();
  EXPECT_TRUE(m_keyboard->IsVKey('A', KEY_STATE_RELEASED));
  EXPECT_FALSE(zelos::GetKeyState('A') & 0x80);
  const auto* up = SGameWindow::Last(WM_KEYUP);
  ASSERT_NE(up, nullptr);
  EXPECT_NE(static_cast<uint32_t>(up->lParam) & 0x80000000u, 0u);  // transition bit
}

TEST_F(InputThroughWindowTest, SetPositionMovesTheRealCursor) {
  m_mouse->SetPosition(zelmath::Vec2<float>(100.0f, 50.0f));
  POINT p;
  ASSERT_TRUE(zelos::GetCursorPos(&p));
  // SetPosition takes client coordinates while GetCursorPos reports screen ones, so the expected
  // point is converted first.
  const POINT expected = Screen(100, 50);
  EXPECT_EQ(p.x, expected.x);
  EXPECT_EQ(p.y, expected.y);
  Frame();  // the polled position comes back as the mouse pointer's move
  EXPECT_FLOAT_EQ(m_mouse->GetMousePosition().x, 100.0f);
  EXPECT_FLOAT_EQ(m_mouse->GetMousePosition().y, 50.0f);
  EXPECT_TRUE(m_mouse->IsCursorInWindow());
}

TEST_F(InputThroughWindowTest, VisibilityStackHidesAndShowsTheCursorInsideTheWindow) {
  m_mouse->SetPosition(zelmath::Vec2<float>(200.0f, 200.0f));
  Frame();
  ASSERT_TRUE(m_mouse->IsCursorInWindow());
  EXPECT_TRUE(CursorShowing());
  m_mouse->PushStackVisibleSystemCursor(false, true);
  // Checked without a frame in between: the push itself must hide the cursor, and the next frame
  // must not bring it back.
  EXPECT_FALSE(CursorShowing());
  Frame();
  EXPECT_FALSE(CursorShowing());
  // ShowCursor returns the counter after the change, so a result below 1 means it was below 0
  // before, for example -1 raised to 0. The call after it restores the counter.
  EXPECT_LT(zelos::ShowCursor(TRUE), 1);  // the display counter was below 0
  zelos::ShowCursor(FALSE);
  m_mouse->PopStackVisibleSystemCursor(true);
  EXPECT_TRUE(CursorShowing());

  // Outside the window the system cursor is always shown.
  m_mouse->PushStackVisibleSystemCursor(false, true);
  EXPECT_FALSE(CursorShowing());
  // Negative client coordinates lie left of and above the client area.
  const POINT outside = Screen(-40, -40);
  ASSERT_TRUE(zelos::SetCursorPos(outside.x, outside.y));
  // The cursor was moved past the mouse class, so it learns of the new position only when the
  // frame polls it.
  Frame();
  EXPECT_FALSE(m_mouse->IsCursorInWindow());
  EXPECT_TRUE(CursorShowing());
  m_mouse->ClearStackVisibleSystemCursor();
}

TEST_F(InputThroughWindowTest, ButtonsWheelAndAReleaseOutsideTheWindow) {
  m_mouse->SetPosition(zelmath::Vec2<float>(120.0f, 80.0f));
  zelos::InjectMouseButton(0, true, 120, 80, 1);
  Frame();
  EXPECT_TRUE(m_mouse->IsButton(0, BUTTON_STATE_PRESSED));
  EXPECT_TRUE(SGameWindow::Received(WM_LBUTTONDOWN));
  Frame();
  EXPECT_TRUE(m_mouse->IsButton(0, BUTTON_STATE_HELD));
  zelos::InjectGlobalButtonRelease(0);  // let go outside: no message comes
  Frame();
  // With no WM_LBUTTONUP recorded, the release can only have been found by polling the button
  // state.
  EXPECT_TRUE(m_mouse->IsButton(0, BUTTON_STATE_RELEASED));
  EXPECT_FALSE(SGameWindow::Received(WM_LBUTTONUP));

  zelos::InjectMouseWheel(1);
  Frame();
  const auto* wheel = SGameWindow::Last(WM_MOUSEWHEEL);
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel->wParam), 120);
  // The delta of 120 that the procedure passed as x of pointer 7 comes out as the z of the mouse
  // move.
  EXPECT_FLOAT_EQ(m_mouse->GetDeltaMouseMove().z, 120.0f);

  zelos::InjectMouseButton(1, true, 120, 80, 1);
  zelos::InjectMouseButton(1, false, 120, 80, 1);
  // The last argument is the click count; with 2 the press arrives as WM_RBUTTONDBLCLK, so the
  // last WM_RBUTTONDOWN looked up below is still the first press.
  zelos::InjectMouseButton(1, true, 120, 80, 2);  // the class takes double clicks
  zelos::InjectMouseButton(1, false, 120, 80, 2);
  SGameWindow::Pump();
  EXPECT_TRUE(SGameWindow::Received(WM_RBUTTONDBLCLK));
  const auto* move = SGameWindow::Last(WM_RBUTTONDOWN);
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(GET_X_LPARAM(move->lParam), 120);
  EXPECT_EQ(GET_Y_LPARAM(move->lParam), 80);
}

}  // namespace

namespace {

// With Alt down a key yields WM_SYSCHAR, which the procedure hands to DefWindowProcW. That answers
// with WM_SYSCOMMAND, sent back through the same procedure and so recorded as well.
TEST_F(InputThroughWindowTest, AltKeysBecomeTheKeyboardMenuCommandAsOnWindows) {
  zelos::InjectKey(VK_MENU, true);
  Tap(VK_RETURN);
  Tap('R');
  zelos::InjectKey(VK_MENU, false);
  SGameWindow::Pump();
  std::vector<LPARAM> commands;
  std::vector<WPARAM> chars;
  for (const auto& m : SGameWindow::messages) {
    if (m.message == WM_SYSCOMMAND && m.wParam == SC_KEYMENU) commands.push_back(m.lParam);
    if (m.message == WM_SYSCHAR) chars.push_back(m.wParam);
    EXPECT_NE(m.message, static_cast<UINT>(WM_CHAR)) << "no WM_CHAR for a key typed with Alt";
  }
  // The key was injected as 'R', but without Shift its character is the lower-case 'r'.
  EXPECT_EQ(chars, (std::vector<WPARAM>{13, 'r'}));
  // Exactly two commands are expected, so letting go of Alt after other keys were typed must not
  // add a third.
  EXPECT_EQ(commands, (std::vector<LPARAM>{13, 'r'})) << "Alt+Enter carries 13";
}

}  // namespace
