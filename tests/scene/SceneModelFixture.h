// A render system (on the recording device unless the test starts OpenGL) with a data folder of its own, and model files
// written into it by the model file writer: what the model, point and triangle object tests
// load.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ModelFileWriter.h"
#include "render/RenderSystemFixture.h"

namespace scene_test {

class CSceneModelTest : public moru_test::CRenderSystemTest {
 protected:
  // false: the test starts the OpenGL device itself (MORU_REQUIRE_GL).
  explicit CSceneModelTest(bool recording = true) : m_recording(recording) {}
  void SetUp() override;
  void TearDown() override;

  // Writes the file into the data folder; its full path.
  std::wstring WriteModel(const std::string& name, const zelmodelfile::SModelFile& file);
  // A triangle-list model of the given corners, three points a triangle.
  static zelmodelfile::SModel Triangles(const std::string& name, const std::vector<zelmath::Vec3<float>>& corners);

  std::unique_ptr<moru_test::CScratchDir> m_data;
  bool m_recording;
};

}  // namespace scene_test
