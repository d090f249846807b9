/*
 * Drives the window system singleton through its life against the real windowing layer: creation,
 * full screen and back, re-centring, closing, and a second start. The fixture makes the singleton
 * and hands it the desktop size and work area before any test calls Init, since the expected
 * positions are worked out from that same work area. Results are read from three sides: the
 * system's own rectangles, the styles and positions the zelos layer reports, and the messages the
 * test window procedure has recorded.
 */
#include <gtest/gtest.h>

#include "core/WindowSystemWinPC.h"
#include "platform/os/DisplayOs.h"
#include "platform/os/WindowOs.h"
#include "support/TestSupport.h"
#include "engine-window/GameWindow.h"

using namespace zelcore;
using moru_test::SGameWindow;

namespace {

class WindowSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    // The message record is static and outlives a test, so without this a Received check could
    // pass on a message from an earlier one.
    SGameWindow::messages.clear();
    m_ws = CGlobalWindowSystemGetInstance2();
    ASSERT_NE(m_ws, nullptr);
    ASSERT_TRUE(zelos::GetDesktopSize(&m_desktopWidth, &m_desktopHeight));
    ASSERT_TRUE(zelos::SystemParametersInfoW(SPI_GETWORKAREA, 0, &m_work, 0));
    m_ws->SetSizeDesktop(m_desktopWidth, m_desktopHeight, m_work);
  }
  // GoogleTest calls this even when an ASSERT in SetUp has failed, so it can run with no window
  // made.
  void TearDown() override { GlobalWindowSystemDestroy(); }

  DWORD Style() { return static_cast<DWORD>(zelos::GetWindowLongW(m_ws->GetHWND(), GWL_STYLE)); }
  bool TopMost() {
    return (static_cast<DWORD>(zelos::GetWindowLongW(m_ws->GetHWND(), GWL_EXSTYLE)) &
            WS_EX_TOPMOST) != 0;
  }
  POINT ClientOrigin() {
    POINT p;
    zelos::ClientToScreen(m_ws->GetHWND(), &p);
    return p;
  }

  CWindowSystemWinPC* m_ws = nullptr;
  int m_desktopWidth = 0, m_desktopHeight = 0;
  RECT m_work;
};

TEST_F(WindowSystemTest, WindowedClientAreaIsCentredInTheWorkArea) {
  EXPECT_FALSE(m_ws->IsActive());
  EXPECT_FALSE(m_ws->IsFocus());
  ASSERT_EQ(m_ws->Init(L"Lanternfall", 0, 1366, 900, 0, &SGameWindow::Procedure, nullptr), S_OK);
  const HWND window = m_ws->GetHWND();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(m_ws->IsFullScreen());

  const RECT client = m_ws->GetClientRect();
  EXPECT_EQ(client.right - client.left, 1366);
  EXPECT_EQ(client.bottom - client.top, 900);
  // The expected client origin is the work area's centre less half the client size. With a work
  // area of 1920 by 1040 at 0,0 the centre is 960,520 and the origin 277,70.
  const int cx = m_work.left + (m_work.right - m_work.left) / 2;
  const int cy = m_work.top + (m_work.bottom - m_work.top) / 2;
  const POINT origin = ClientOrigin();
  EXPECT_EQ(origin.x, cx - 683);
  EXPECT_EQ(origin.y, cy - 450);

  // The frame: border 1 and edge 2 on every side, the caption's 23 split 12 above, 11 below.
  const RECT r = m_ws->GetWindowRect();
  EXPECT_EQ(r.left, cx - 683 - 3);
  EXPECT_EQ(r.right, cx + 683 + 3);
  // The caption's 23 is odd, so the halves differ by one. With the centre at 520 the top is 55 and
  // the bottom 984, a height of 929: 900 of client, 23 of caption and 6 of frame.
  EXPECT_EQ(r.top, cy - 450 - 12 - 3);
  EXPECT_EQ(r.bottom, cy + 450 + 11 + 3);
  EXPECT_EQ(Style(), 0x00CA0000u | WS_VISIBLE);

  // The real window: SDL's client area is where the layer says it is.
  RECT native;
  ASSERT_TRUE(zelos::GetNativeClientRect(window, &native));
  EXPECT_EQ(native.right - native.left, 1366);
  EXPECT_EQ(native.bottom - native.top, 900);

  EXPECT_TRUE(SGameWindow::Received(WM_CREATE));
  EXPECT_TRUE(SGameWindow::Received(WM_SHOWWINDOW));
  EXPECT_TRUE(m_ws->IsActive());  // shown windows are activated
  EXPECT_EQ(m_ws->ShowWindow(), S_OK);
}

TEST_F(WindowSystemTest, FullScreenAndBackRestoresStylePlacementAndTopMost) {
  ASSERT_EQ(m_ws->Init(L"Lanternfall", 0, 1366, 900, 0, &SGameWindow::Procedure, nullptr), S_OK);
  const HWND window = m_ws->GetHWND();
  // The zero position and size are ignored because of the two flags; only the topmost state
  // changes, giving the switch to full screen something to save.
  ASSERT_TRUE(zelos::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  const DWORD windowedStyle = Style();
  const RECT windowedRect = m_ws->GetWindowRect();

  ASSERT_EQ(m_ws->ReInit(1366, 900, 1, 1, nullptr), S_OK);
  m_ws->CorrectSizeWindow(1366, 900, true);  // the next frame moves it to the new mode's place
  EXPECT_TRUE(m_ws->IsFullScreen());
  EXPECT_EQ(Style(), WS_POPUP | WS_VISIBLE);
  const RECT full = m_ws->GetWindowRect();
  EXPECT_EQ(full.left, 0);
  EXPECT_EQ(full.top, 0);
  EXPECT_EQ(full.right, 1366);
  EXPECT_EQ(full.bottom, 900);
  const RECT fullClient = m_ws->GetClientRect();
  EXPECT_EQ(fullClient.right, 1366);
  EXPECT_EQ(fullClient.bottom, 900);
  EXPECT_TRUE(TopMost());

  // Topmost is dropped while in full screen, so finding it set after the return proves it was
  // restored and not merely left alone.
  ASSERT_TRUE(zelos::SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  ASSERT_EQ(m_ws->ReInit(1366, 900, 0, 1, nullptr), S_OK);
  EXPECT_FALSE(m_ws->IsFullScreen());
  EXPECT_EQ(Style(), windowedStyle);
  EXPECT_TRUE(TopMost());  // the state saved when full screen was entered
  // Only the corner is compared here; the right and bottom edges are checked after
  // CorrectSizeWindow has run.
  RECT r = m_ws->GetWindowRect();
  EXPECT_EQ(r.left, windowedRect.left);
  EXPECT_EQ(r.top, windowedRect.top);
  m_ws->CorrectSizeWindow(1366, 900, false);
  r = m_ws->GetWindowRect();
  EXPECT_EQ(r.left, windowedRect.left);
  EXPECT_EQ(r.top, windowedRect.top);
  EXPECT_EQ(r.right, windowedRect.right);
  EXPECT_EQ(r.bottom, windowedRect.bottom);
  const RECT client = m_ws->GetClientRect();
  EXPECT_EQ(client.right, 1366);
  EXPECT_EQ(client.bottom, 900);
  EXPECT_TRUE(SGameWindow::Received(WM_SIZE));
  EXPECT_TRUE(SGameWindow::Received(WM_MOVE));
}

TEST_F(WindowSystemTest, CorrectSizeWindowMovesOnlyWhenTold) {
  ASSERT_EQ(m_ws->Init(L"Lanternfall", 0, 800, 600, 0, &SGameWindow::Procedure, nullptr), S_OK);
  const HWND window = m_ws->GetHWND();
  m_ws->CorrectSizeWindow(800, 600, false);  // clears the placed-after-reinit flag
  const RECT placed = m_ws->GetWindowRect();
  // Moves the window 40 right and 30 down with its size kept, so a later call that places it again
  // is visible as a changed position.
  ASSERT_TRUE(zelos::SetWindowPos(window, nullptr, placed.left + 40, placed.top + 30, 0, 0,
                                  SWP_NOSIZE | SWP_NOZORDER));
  m_ws->CorrectSizeWindow(800, 600, false);  // size matches, no flag: nothing
  EXPECT_EQ(m_ws->GetWindowRect().left, placed.left + 40);
  // The values are the same as in SetUp, yet handing them over again is enough to make the next
  // CorrectSizeWindow place the window.
  m_ws->SetSizeDesktop(m_desktopWidth, m_desktopHeight, m_work);
  m_ws->CorrectSizeWindow(800, 600, false);  // the desktop changed: placed once
  EXPECT_EQ(m_ws->GetWindowRect().left, placed.left);
  EXPECT_EQ(m_ws->GetWindowRect().top, placed.top);
}

TEST_F(WindowSystemTest, CloseDestroysTheWindowAndClearsTheHandle) {
  ASSERT_EQ(m_ws->Init(L"Lanternfall", 0, 640, 480, 0, &SGameWindow::Procedure, nullptr), S_OK);
  ASSERT_NE(m_ws->GetHWND(), nullptr);
  // The close is only injected here; the pump on the next line delivers it, so the checks must
  // follow the pump.
  zelos::InjectWindowClose();
  SGameWindow::Pump();
  EXPECT_TRUE(SGameWindow::Received(WM_CLOSE));
  EXPECT_TRUE(SGameWindow::Received(WM_DESTROY));
  EXPECT_EQ(m_ws->GetHWND(), nullptr);
  EXPECT_EQ(CWindowSystemWinPC::bRegClass, 0);
  EXPECT_FALSE(m_ws->IsActive());
}

// The class outlives a destroyed window (WM_DESTROY clears bRegClass); the destructor must
// still unregister it, or a second window system cannot register it again.
TEST_F(WindowSystemTest, ASecondWindowSystemCanStartAgain) {
  ASSERT_EQ(m_ws->Init(L"First", 0, 640, 480, 0, &SGameWindow::Procedure, nullptr), S_OK);
  GlobalWindowSystemDestroy();
  // The old pointer is dead after the destroy, so it is fetched anew, and the new instance needs
  // its desktop size before Init just as the first did.
  m_ws = CGlobalWindowSystemGetInstance2();
  m_ws->SetSizeDesktop(m_desktopWidth, m_desktopHeight, m_work);
  // The fifth argument is 1 here, so the window starts in full screen directly, without passing
  // through ReInit.
  ASSERT_EQ(m_ws->Init(L"Second", 0, 640, 480, 1, &SGameWindow::Procedure, nullptr), S_OK);
  EXPECT_TRUE(m_ws->IsFullScreen());
  const RECT r = m_ws->GetWindowRect();
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 640);
}

}  // namespace
