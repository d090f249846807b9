/*
 * Prepares the ground for each interface test and builds the input the tests feed in. SetUp gives
 * two scratch folders to the host and makes the third the data root, so pictures and descriptions
 * written there are found by relative path. The recording device is started separately, by the
 * tests that need it.
 */
#include "InterfaceFixture.h"

#include <cstring>

#include "core/DevicePerformance.h"
#include "core/FileSystemWinPC.h"
#include "core/InputMouseWinPC.h"
#include "scene/Camera.h"

namespace interface_test {

std::string FloatBytes(const std::vector<float>& values) {
  std::string bytes;
  for (float v : values) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    // Shifting takes the lowest byte first whatever the machine's byte order: 1.0f is 0x3F800000
    // and gives 00 00 80 3F.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(bits >> (8 * i)));
  }
  return bytes;
}

void CTestHost::InitDefaultCamera() {
  ++cameras;
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  zelgame::CCamera camera;
  camera.SetProjectionType(zelgame::PROJECTION_ORTHOGRAPHIC);
  camera.SetFovX(static_cast<float>(cameraWidth));
  camera.SetFovY(static_cast<float>(cameraHeight));
  camera.SetNearDist(0.1f);
  camera.SetFarDist(1110.0f);
  // Looking along -Y, up must be another axis; with +Z, greater z is higher on screen. The far
  // distance reaches y = 1010 - 1110 = -100.
  const zelmath::Vec3<float> eye(0, 1010, 0), look(0, -1, 0), up(0, 0, 1);
  camera.SetPosition(&eye);
  camera.SetDirection(&look, &up);
  camera.UpdateMatrix();
  render->SetTransform(zelcore::ZEL_TS_VIEW, camera.GetViewMatrix());
  render->SetTransform(zelcore::ZEL_TS_PROJECTION, camera.GetProjectionMatrix(1));
}

void CInterfaceTest::SetUp() {
  CaptureLog();
  const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  m_save = std::make_unique<moru_test::CScratchDir>("interface_save_" + name);
  m_app = std::make_unique<moru_test::CScratchDir>("interface_app_" + name);
  m_pictures = std::make_unique<moru_test::CScratchDir>("interface_pictures_" + name);
  m_host.saveRoot = moru_test::Wide(m_save->Path());
  m_host.appRoot = moru_test::Wide(m_app->Path());
  // Dropped first so that the root path goes to a new instance, not one an earlier test used.
  zelfile::GlobalFileSystemDestroy();
  zelfile::CGlobalFileSystemGetInstance()->SetRootDataPath(moru_test::Wide(m_pictures->Path()).c_str());
}

void CInterfaceTest::TearDown() {
  zelcore::GlobalMouseDestroy();
  zelcore::GlobalDevicePerformanceDestroy();
  CRenderSystemTest::TearDown();
  zelfile::GlobalFileSystemDestroy();
}

bool CInterfaceTest::LoadPackSettings() {
  const std::wstring settings = moru_test::Wide(moru_test::SourceDir() + "/data/Data/XML/BaseSettings_WinPC.xml");
  const bool ok = m_render && SUCCEEDED(m_render->LoadRenderSettingsFromXml(settings.c_str(), true));
  // EXPECT, since a fatal assertion cannot return from a bool function; callers check the result.
  EXPECT_TRUE(ok) << Log();
  return ok;
}

bool CInterfaceTest::StartRecording() { return InitRecording(640, 480) && LoadPackSettings(); }

std::string CInterfaceTest::MakePicture(const std::string& path, const std::string& drawing) {
  const std::string full = *m_pictures / path;
  moru_test::MakeDirs(full.substr(0, full.rfind('/')));
  // `drawing` stays unquoted so the shell splits it into arguments. A failure is recorded, yet the
  // path is still returned.
  EXPECT_EQ(moru_test::RunTool("convert " + drawing + " '" + full + "'"), 0) << drawing;
  return full;
}

}  // namespace interface_test
