// What the window tests share: a display check, a window procedure that forwards messages as
// the game program does (characters to the keyboard, pointer events to the mouse) and records
// them, the message loop, and a top-level window with the engine's mouse and keyboard on it.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/os/MessagesOs.h"
#include "platform/os/WinTypes.h"

namespace zelcore {
class CBaseInputKeyboard;
class CBaseInputMouse;
class CInputKeyboardWinPC;
class CInputMouseWinPC;
}  // namespace zelcore

namespace moru_test {

struct SRecordedMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

struct SGameWindow {
  static std::vector<SRecordedMessage> messages;
  static zelcore::CBaseInputKeyboard* keyboard;
  static zelcore::CBaseInputMouse* mouse;

  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Runs the message loop until the queue is empty.
  static void Pump();
  static bool Received(UINT message);
  // The last recorded message with that code (null when none).
  static const SRecordedMessage* Last(UINT message);
};

// True when there is a display; false (a failure under CI) otherwise.
bool HaveDisplay();

class CFakeClock;

// The top-level window of `width` x `height` with the mouse and the keyboard on it, their
// messages from the window tests' procedure; CloseInputWindow releases them again. InputFrame
// is one frame of the main loop's input part: messages, then the keyboard's and mouse's update.
void OpenInputWindow(const wchar_t* title, int width, int height, HWND* window, zelcore::CInputMouseWinPC** mouse,
                     zelcore::CInputKeyboardWinPC** keyboard);
void CloseInputWindow();
void InputFrame(CFakeClock& clock, double seconds, zelcore::CInputMouseWinPC* mouse,
                zelcore::CInputKeyboardWinPC* keyboard);

}  // namespace moru_test

// Skips (outside CI) or fails (under CI) a test that has no display.
#define REQUIRE_DISPLAY()                                                    \
  do {                                                                       \
    if (!::moru_test::HaveDisplay()) {                                       \
      if (::moru_test::UnderCI()) FAIL() << "no display under CI";           \
      GTEST_SKIP() << "no display (set DISPLAY or run under xvfb-run)";      \
    }                                                                        \
  } while (0)
