// One control in the real window, updated each frame with the mouse cursor as the main loop
// updates it, and clicked, keyed and typed into through the os layer. The fixture of the edit
// box, memo and rich text tests. One at a time: they move the real pointer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/MouseCursor.h"
#include "engine-window/RenderWindowFixture.h"

namespace zelgame {
class CBaseObject;
}

namespace moru_test {

class CControlWindowTest : public CRenderWindowTest {
 protected:
  void SetUp() override;
  // The cursor and the text manager go before the window; a test drops its control first.
  void TearDown() override;

  // The control Step updates.
  virtual zelgame::CBaseObject* Control() = 0;

  float X3D(int x) const;
  float Z3D(int y) const;
  // The starter pack's font "Sans16" copied into the scratch data folder and loaded, with
  // "Data" as the data root and its texture folder known.
  void LoadPackFont();
  // A control's background over the pixels (x0, y0) to (x1, y1): the texture Ui/<file>.tga of
  // one colour, the mesh file Data/<file>.zelmodel with the quad "<name>_def" on it and the
  // triangle file Data/<file>.ZELT with the pick volume "<name>_T".
  void WriteBackground(const std::string& file, const std::string& name, uint32_t colour, int x0, int y0, int x1,
                       int y1);

  // One frame of the main loop: messages, input, then the control's update.
  void Step(float seconds = 0.05f);
  // The pointer moved to the pixel, the left button pressed and released there.
  void Click(int x, int y);
  // A key pressed and released, by its virtual-key code.
  void Key(int key);
  // Text typed in one frame.
  void Type(const char* utf8);

  std::unique_ptr<zelgame::CMouseCursor> m_cursor;
};

}  // namespace moru_test
