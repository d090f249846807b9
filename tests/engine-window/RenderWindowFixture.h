// A real 320 x 240 window with the mouse, the keyboard and a render system on it, time from the
// fake clock and a scratch data folder as the application's root (with the render settings
// fixture loaded). Frame runs the main loop's input part; MoveMouse moves the pointer as a real
// mouse does. One at a time: these tests move the real pointer.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ModelDescription.h"
#include "platform/os/WinTypes.h"
#include "support/TestSupport.h"
#include "engine-window/GameWindow.h"

namespace zelcore {
class CInputMouseWinPC;
class CInputKeyboardWinPC;
class CRenderSystemWinPC;
}  // namespace zelcore

namespace moru_test {

class CRenderWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // One frame of the main loop's input part: messages, then the keyboard's and mouse's update.
  void Frame(double seconds = 0.1);
  // As a real mouse moves: the system pointer moves and a motion event reaches the window (the
  // mouse polls the pointer once a frame, so an event alone would be overridden).
  void MoveMouse(int x, int y);
  POINT Screen(int x, int y);
  // The back buffer read back (B, G, R, X rows top first) after `draw`, saved as `picture`.png
  // in the test output folder unless the name is empty.
  template <typename Draw>
  std::vector<uint8_t> DrawAndRead(const std::string& picture, Draw draw) {
    BeginDraw();
    draw();
    return EndDraw(picture);
  }
  // An orthographic camera looking down on the X/Z plane over the whole view, with white ambient
  // light: what GUI elements need to draw here.
  void LookDownOrtho();
  // A textured rectangle over the pixels (x0, y0) to (x1, y1) for a mesh file, drawn with the
  // picture `texture` (under the texture folder).
  zelmodelfile::SModel QuadModel(const std::string& name, const std::string& texture, int x0, int y0, int x1, int y1);
  // A pick volume over the pixels (x0, y0) to (x1, y1), for a triangle model file.
  zelmodelfile::SModel PickModel(const std::string& name, int x0, int y0, int x1, int y1);
  static uint32_t Pixel(const std::vector<uint8_t>& p, int x, int y);
  static uint32_t Rgb(uint32_t argb) { return argb & 0xFFFFFFu; }

  std::unique_ptr<CFakeClock> m_clock;
  std::unique_ptr<CScratchDir> m_data;
  HWND m_window = nullptr;
  zelcore::CInputMouseWinPC* m_mouse = nullptr;
  zelcore::CInputKeyboardWinPC* m_keyboard = nullptr;
  zelcore::CRenderSystemWinPC* m_render = nullptr;

 private:
  void BeginDraw();
  std::vector<uint8_t> EndDraw(const std::string& picture);
};

}  // namespace moru_test
