// The effect objects' test fixture: a render system (the recording device, or OpenGL when the
// test starts it), the main log captured, a data folder of its own as the file system's root
// with the test render settings loaded, and model files made there by the model tool from a
// text description. The device performance singleton is destroyed afterwards, so levels a
// test sets do not leak into the next one.
#pragma once

#include <memory>
#include <string>

#include "render/RenderSystemFixture.h"

namespace effects_test {

// "float.zelm": "Float", a 20 by 20 quad in one colour (orange when loaded with flag 0x4,
// which keeps the file's colours; white otherwise) lying in the ground plane (x across, z
// up, facing the camera above it), which the model file places with its lower left corner at
// (-40.5, 0, 10.5); "Cornered", the same quad kept in its own model space (x and y 0 to 20, no
// placement).
extern const char kFloatModelText[];

class CEffectsTest : public moru_test::CRenderSystemTest {
 protected:
  // false: the test starts the OpenGL device itself (MORU_REQUIRE_GL), then calls
  // LoadSettings.
  explicit CEffectsTest(bool recording = true) : m_recording(recording) {}
  void SetUp() override;
  void TearDown() override;

  // Loads the test render settings into the render system; false on failure.
  bool LoadSettings();
  // Runs the model tool on `text`, writing `name` into the data folder; its full path (empty,
  // with a failure recorded, when the tool failed).
  std::wstring MakeModel(const std::string& name, const std::string& text);
  // Writes the key file or description of zelanim's readable `text` at `path` in the data
  // folder; false (with a failure recorded) when the text does not read.
  bool WriteAnim(const std::string& path, const std::string& text);
  // Writes `bytes` at `path` in the data folder, making its folders.
  bool WriteData(const std::string& path, const std::string& bytes);

  std::unique_ptr<moru_test::CScratchDir> m_data;
  bool m_recording;
};

}  // namespace effects_test
