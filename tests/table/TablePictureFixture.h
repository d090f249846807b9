// Tables drawn on the OpenGL device from the starter pack: the pack as the file system, the test
// render settings, and a camera looking down on the table with the picture cleared black.
#pragma once

#include <string>

#include "render/RenderSystemFixture.h"
#include "support/TestSupport.h"

namespace zelgame {
class CCamera;
}

namespace play_test {

class CTablePictureTest : public moru_test::CRenderSystemTest {
 protected:
  // `scratch` names the folder the render settings are written into.
  explicit CTablePictureTest(const char* scratch) : m_settings(scratch) {}
  void SetUp() override;
  void TearDown() override;
  // The test render settings and an orthographic camera of the design size looking down on the
  // table, white ambient light, the picture cleared black.
  void LookDown(zelgame::CCamera& camera);

 private:
  std::wstring m_start;
  moru_test::CScratchDir m_settings;
};

}  // namespace play_test
