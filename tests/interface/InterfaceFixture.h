// The loading screen's and the logo's test fixture: a fake clock, the main log captured, a
// render system (the recording device, or OpenGL when the test starts it), the starter pack's
// render settings, scratch folders for the save root, the application root and pictures, and a
// host whose answers the test sets.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "interface/LoadProgressHost.h"
#include "render/RenderSystemFixture.h"

namespace interface_test {

// The bytes of a load-timing record: each value as a little-endian 32-bit float.
std::string FloatBytes(const std::vector<float>& values);

class CTestHost : public CLoadProgressHost {
 public:
  bool IsApplicationActive() override { return active; }
  zelgame::CMouseCursor* GetCurrentCursor() override { return nullptr; }
  zelcore::SDevInitParams GetInitParams() override { return zelcore::SDevInitParams(); }
  zelgame::CStaticObject3D* GetWideScreenBack() override { return nullptr; }
  std::wstring GetSaveRoot() override { return saveRoot; }
  std::wstring GetAppRoot() override { return appRoot; }
  float GetViewOffsetX() override { return offsetX; }
  float GetViewOffsetY() override { return offsetY; }
  // An orthographic camera over the whole back buffer, one world unit a pixel, looking down.
  void InitDefaultCamera() override;

  bool active = true;
  std::wstring saveRoot;
  std::wstring appRoot;
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  int cameraWidth = 0;
  int cameraHeight = 0;
  int cameras = 0;
};

class CInterfaceTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The recording device with the pack's render settings; false (with a failure) when it fails.
  bool StartRecording();
  // The pack's render settings into the running render system.
  bool LoadPackSettings();
  // A picture made by ImageMagick: `drawing` holds the arguments convert draws from, `path` is
  // under the pictures folder.
  std::string MakePicture(const std::string& path, const std::string& drawing);

  moru_test::CFakeClock m_clock;
  std::unique_ptr<moru_test::CScratchDir> m_save;
  std::unique_ptr<moru_test::CScratchDir> m_app;
  std::unique_ptr<moru_test::CScratchDir> m_pictures;
  CTestHost m_host;
};

}  // namespace interface_test
