/*
 * Tables are drawn with the starter pack's pictures, and the working directory is put back
 * afterwards. SetUp notes that directory before switching to the pack, and TearDown restores it
 * last. LookDown needs a live m_render, since it passes the settings, matrices, light and clear
 * colour to it.
 */
#include "TablePictureFixture.h"

#include <gtest/gtest.h>

#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "scene/Camera.h"
#include "support/RenderSettingsFixture.h"
#include "table/ModelCache.h"

namespace play_test {

void CTablePictureTest::SetUp() {
  m_start = zel::GetCurrentDirectoryW();
  CaptureLog();
  ASSERT_TRUE(moru_test::UseStarterPack());
}

void CTablePictureTest::TearDown() {
  // The cached models go first, while the renderer and the file system have not yet been torn
  // down.
  CModelCache::DestroyInstance();
  moru_test::CRenderSystemTest::TearDown();
  zelfile::GlobalFileSystemDestroy();
  zel::SetCurrentDirectoryW(m_start.c_str(), false);
}

void CTablePictureTest::LookDown(zelgame::CCamera& camera) {
  const std::string settings = moru_test::WriteRenderSettingsFixture(m_settings.Path());
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(moru_test::Wide(settings).c_str(), true), 0);
  camera.SetProjectionType(zelgame::PROJECTION_ORTHOGRAPHIC);
  camera.SetFovX(1366);
  camera.SetFovY(900);
  // The view runs straight down y, so up must be another axis; with z, larger z lies higher in the
  // picture.
  const zelmath::Vec3<float> eye(0, 50, 0), look(0, -1, 0), up(0, 0, 1);
  camera.SetPosition(&eye);
  camera.SetDirection(&look, &up);
  camera.UpdateMatrix();
  m_render->SetTransform(zelcore::ZEL_TS_VIEW, camera.GetViewMatrix());
  m_render->SetTransform(zelcore::ZEL_TS_PROJECTION, camera.GetProjectionMatrix(1));
  m_render->SetGlobalAmbient(zelcore::SRGBColor(1, 1, 1, 1));
  m_render->SetColorClear(0xFF000000u);
}

}  // namespace play_test
