// The build that checks OpenGL errors logs each failing call of the back end by name, and the
// back end's own error queries still see the error.
#include <gtest/gtest.h>

#include "platform/d3d9/GLFunctions.h"
#include "render/RenderSystemFixture.h"

namespace {

class GLErrorCheckTest : public moru_test::CRenderSystemTest {};

TEST_F(GLErrorCheckTest, AFailingCallIsLoggedByNameAndStillReported) {
#ifndef MORU_CHECK_GL
  GTEST_SKIP() << "built without MORU_CHECK_GL";
#endif
  CaptureLog();
  MORU_REQUIRE_GL(16, 16);
  // The render system's context is current: a table of its own calls into it.
  zeld3d9::SGLFunctions gl;
  const char* missing = nullptr;
  ASSERT_TRUE(gl.Load(&missing)) << missing;
  gl.Enable(0x7777);  // no such capability
  EXPECT_EQ(LogCount("OpenGL error 0x0500 after glEnable"), 1) << Log();
  EXPECT_EQ(gl.GetError(), GLenum(GL_INVALID_ENUM));
  EXPECT_EQ(gl.GetError(), GLenum(GL_NO_ERROR));
  gl.Disable(GL_BLEND);
  EXPECT_EQ(LogCount("OpenGL error"), 1) << "a good call logs nothing";
}

}  // namespace
