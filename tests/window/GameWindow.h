// What the window tests share: a display check, a window procedure that forwards messages as
// the game program does (characters to the keyboard, pointer events to the mouse) and records
// them, and the message loop.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/os/MessagesOs.h"
#include "platform/os/WinTypes.h"

namespace zelcore {
class CBaseInputKeyboard;
class CBaseInputMouse;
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

}  // namespace moru_test

// Skips (outside CI) or fails (under CI) a test that has no display.
#define REQUIRE_DISPLAY()                                                    \
  do {                                                                       \
    if (!::moru_test::HaveDisplay()) {                                       \
      if (::moru_test::UnderCI()) FAIL() << "no display under CI";           \
      GTEST_SKIP() << "no display (set DISPLAY or run under xvfb-run)";      \
    }                                                                        \
  } while (0)
