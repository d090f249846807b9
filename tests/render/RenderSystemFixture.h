// Fixtures of the render system's tests: the singleton render system initialised on a hidden
// SDL window with the OpenGL back end (skipped outside CI when no context can be made, failed
// under CI), or on the recording back end, which needs no display; the main log captured in
// a scratch folder; and access to the managers the render system owns, so a test can put
// observing managers in their place.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "render/RenderSystemWinPC.h"
#include "support/TestSupport.h"

struct SDL_Window;

namespace moru_test {

class CRenderSystemTest : public ::testing::Test {
 protected:
  void TearDown() override;

  // Opens the main log in a scratch folder; Log() then reads it.
  void CaptureLog();
  std::string Log() const;
  // How often `text` occurs in the log.
  int LogCount(const std::string& text) const;
  // How many calls the recording device took that start with `prefix`.
  int CountCalls(const std::string& prefix) const;

  // Creates the singleton on the chosen back end and initialises it for a windowed device of
  // width x height. False (with a failure or skip recorded) when it cannot.
  bool InitOpenGL(int width, int height);
  bool InitRecording(int width, int height);
  // The back buffer as B, G, R, X bytes, rows top first.
  std::vector<uint8_t> ReadBack(UINT* width = nullptr, UINT* height = nullptr);
  uint32_t Pixel(const std::vector<uint8_t>& pixels, int x, int y) const;
  void SavePicture(const std::string& name, const std::vector<uint8_t>& pixels);
  // The game's view for the world's X/Z plane: an orthographic camera of width x height units
  // looking down from above (z up the screen), full ambient light, the back buffer cleared to
  // `clear`.
  void LookDownOrthographic(float width, float height, uint32_t clear);

  zelcore::CRenderSystemWinPC* m_render = nullptr;
  SDL_Window* m_window = nullptr;
  int m_width = 0;
  int m_height = 0;
  std::unique_ptr<CScratchDir> m_logDir;
  std::string m_why;  // why InitOpenGL failed
};

// Starts the OpenGL render system or ends the test: a failure under CI, a skip outside it.
#define MORU_REQUIRE_GL(width, height)          \
  if (!InitOpenGL(width, height)) {             \
    if (::moru_test::UnderCI()) FAIL() << m_why; \
    GTEST_SKIP() << m_why;                      \
  }

// The vertex-blending shader the blending tests put in their data folder as "vertexblending.vsh".
extern const char kBlendingShader[];

// Direct access to the manager slots of a render system (the slots are protected members).
zelcore::CBaseLightManager*& LightSlot(zelcore::CBaseRenderSystem& render);
zelcore::CBaseVertexBufferManager*& VertexBufferSlot(zelcore::CBaseRenderSystem& render);
zelcore::CBaseTextureManager*& TextureSlot(zelcore::CBaseRenderSystem& render);
zelcore::CBaseRenderSettingsManager*& RenderSettingsSlot(zelcore::CBaseRenderSystem& render);
zelcore::CBaseFontManager*& FontSlot(zelcore::CBaseRenderSystem& render);
zelcore::CBaseMeshManager*& MeshSlot(zelcore::CBaseRenderSystem& render);

}  // namespace moru_test
