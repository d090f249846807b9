/*
 * Gives each model test its own data folder, named after the running test, and points the global
 * file system at it before any model is written. WriteModel saves into that folder and returns the
 * path to load; Triangles builds the geometry to put in such a file.
 */
#include "SceneModelFixture.h"

#include "core/FileSystemWinPC.h"
#include "support/TestSupport.h"

namespace scene_test {

void CSceneModelTest::SetUp() {
  CaptureLog();
  m_data = std::make_unique<moru_test::CScratchDir>(
      "scene_models_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  zelfile::GlobalFileSystemDestroy();
  zelfile::CGlobalFileSystemGetInstance()->SetRootDataPath(moru_test::Wide(m_data->Path()).c_str());
  if (m_recording) {
    ASSERT_TRUE(InitRecording(1366, 900));
  }
}

// The base fixture is torn down first, while the file system still exists.
void CSceneModelTest::TearDown() {
  moru_test::CRenderSystemTest::TearDown();
  zelfile::GlobalFileSystemDestroy();
}

std::wstring CSceneModelTest::WriteModel(const std::string& name, const zelmodelfile::SModelFile& file) {
  std::string error;
  EXPECT_TRUE(zelmodelfile::CModelFileWriter::Save(file, *m_data / name, error)) << error;
  return moru_test::Wide(*m_data / name);
}

zelmodelfile::SModel CSceneModelTest::Triangles(const std::string& name,
                                                const std::vector<zelmath::Vec3<float>>& corners) {
  zelmodelfile::SModel model;
  model.name = name;
  for (size_t i = 0; i < corners.size(); ++i) {
    model.points.push_back({corners[i].x, corners[i].y, corners[i].z});
    // Every third corner closes a triangle: i = 5 adds (3, 4, 5). Corners left over stay as points
    // that no triangle uses.
    if (i % 3 == 2) model.triangles.push_back({int32_t(i - 2), int32_t(i - 1), int32_t(i)});
  }
  return model;
}

}  // namespace scene_test
