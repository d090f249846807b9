// The starter pack's scenes on the OpenGL render system, 1366 by 900: every scene of the list
// loads with its background, and a switch from the island map to the world map fades through
// black, each picture checked against the scenes' own colours and saved in build/test-out.
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "effects/ObjectTypes.h"
#include "progress/PlayerManager.h"
#include "render/RenderSystemFixture.h"
#include "scene/Camera.h"
#include "scenes/MovableScene.h"
#include "scenes/SceneManager.h"
#include "video/VideoPlayer.h"

namespace {

typedef zelmath::Vec3<float> V;

class StarterScenesTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    m_start = zel::GetCurrentDirectoryW();
    CaptureLog();
    ASSERT_TRUE(moru_test::UseStarterPack());
    RegisterSceneObjectTypes(&m_types);
    CMovableScene::SetObjectTypes(&m_types);
    // The island maps' flags are videos, as the game has them.
    zelvideo::CGlobalVideoSystemGetInstance()->Init();
    CSceneManager::DestroyInstance();
    CPlayerManager::DestroyInstance();
  }
  void TearDown() override {
    CSceneManager::DestroyInstance();
    CPlayerManager::DestroyInstance();
    CMovableScene::SetObjectTypes(nullptr);
    zelvideo::GlobalVideoSystemDestroy();
    moru_test::CRenderSystemTest::TearDown();
    zelfile::GlobalFileSystemDestroy();
    zel::SetCurrentDirectoryW(m_start.c_str(), false);
  }
  void Camera() {
    m_camera.SetProjectionType(zelgame::PROJECTION_ORTHOGRAPHIC);
    m_camera.SetFovX(1366);
    m_camera.SetFovY(900);
    const V eye(0, 50, 0), look(0, -1, 0), up(0, 0, 1);
    m_camera.SetPosition(&eye);
    m_camera.SetDirection(&look, &up);
    m_camera.UpdateMatrix();
    m_render->SetTransform(zelcore::ZEL_TS_VIEW, m_camera.GetViewMatrix());
    m_render->SetTransform(zelcore::ZEL_TS_PROJECTION, m_camera.GetProjectionMatrix(1));
    m_render->SetGlobalAmbient(zelcore::SRGBColor(1, 1, 1, 1));
    m_render->SetColorClear(0xFF808080u);
  }
  // One frame as the game draws it: the scene, then the fade; the picture read back.
  std::vector<uint8_t> Frame(const std::string& name) {
    CSceneManager& manager = *CSceneManager::GetInstance();
    m_render->Clear();
    m_render->BeginRender();
    manager.Render();
    manager.RenderTransition();
    std::vector<uint8_t> frame = ReadBack();
    m_render->EndRender();
    if (!name.empty()) SavePicture(name, frame);
    return frame;
  }
  std::wstring m_start;
  zelgame::CCamera m_camera;
  CSceneObjectTypes m_types;
};

::testing::AssertionResult Near(uint32_t pixel, float r, float g, float b, int tolerance) {
  const int pr = (pixel >> 16) & 0xFF, pg = (pixel >> 8) & 0xFF, pb = pixel & 0xFF;
  if (std::abs(pr - int(std::lround(r))) <= tolerance && std::abs(pg - int(std::lround(g))) <= tolerance &&
      std::abs(pb - int(std::lround(b))) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel " << pr << "," << pg << "," << pb << " expected " << r << ","
                                       << g << "," << b;
}

TEST_F(StarterScenesTest, TheSwitchToTheWorldMapFadesThroughBlack) {
  MORU_REQUIRE_GL(1366, 900);
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0);
  Camera();
  m_render->Set2DOrthoInfo(1366, 900);
  CSceneManager& manager = *CSceneManager::GetInstance();
  // The game's flags: vertex buffers; the models' textures load when first drawn.
  ASSERT_TRUE(manager.LoadScenes(1));
  for (int32_t id : {0, 1, 2, 3, 101, 102, 103, 1001, 1002}) {
    ASSERT_NE(manager.GetScene(id), nullptr) << id;
    // The story scenes read no scene file: their film is all they show.
    if (id >= 1000) {
      EXPECT_TRUE(manager.GetScene(id)->GetObjects().empty()) << id;
      continue;
    }
    EXPECT_NE(manager.GetScene(id)->GetObject(L"Background"), nullptr) << id;
  }
  ASSERT_NE(manager.GetUnderlay(), nullptr);
  EXPECT_NE(manager.GetScene(0)->GetObject(L"Buoy"), nullptr);
  // Scene 1 is 300 units wider than the view each side.
  EXPECT_FLOAT_EQ(manager.GetScene(1)->GetView().upperLimits.m30, 300.0f);
  EXPECT_FLOAT_EQ(manager.GetScene(1)->GetView().lowerLimits.m30, -300.0f);

  // The island's plain ground; the map's sea at the view's two corners read, darkened towards
  // the map's edges.
  const float island[3] = {192, 128, 48}, map[2][3] = {{10, 24, 46}, {15, 35, 68}};
  manager.StartScene(1);
  EXPECT_TRUE(Near(Pixel(Frame("scenes_fade_start"), 10, 10), island[0], island[1], island[2], 3));
  manager.DebugCommand({L"map"});
  ASSERT_TRUE(manager.IsSwitching());
  const float marks[] = {0.25f, 0.5f, 0.75f};
  int step = 0;
  for (float mark : marks) {
    while (manager.GetSwitchTime() < mark - 1e-4f && step < 200) {
      manager.Update(1.0f / 60.0f, nullptr);
      ++step;
    }
    const float t = manager.GetSwitchTime();
    const float keep = 1.0f - std::sin(3.14159265f * t);
    const float* corner = t <= 0.5f ? island : map[0];
    const float* opposite = t <= 0.5f ? island : map[1];
    const std::vector<uint8_t> frame = Frame("scenes_fade_" + std::to_string(int(mark * 100)));
    EXPECT_TRUE(Near(Pixel(frame, 10, 10), corner[0] * keep, corner[1] * keep, corner[2] * keep, 3)) << "t " << t;
    EXPECT_TRUE(Near(Pixel(frame, 1300, 850), opposite[0] * keep, opposite[1] * keep, opposite[2] * keep, 3)) << "t " << t;
  }
  while (manager.IsSwitching() && step < 200) {
    manager.Update(1.0f / 60.0f, nullptr);
    ++step;
  }
  EXPECT_EQ(manager.GetCurrentId(), 0);
  const std::vector<uint8_t> after = Frame("scenes_fade_after");
  EXPECT_TRUE(Near(Pixel(after, 10, 10), map[0][0], map[0][1], map[0][2], 3));
  EXPECT_TRUE(Near(Pixel(after, 1300, 850), map[1][0], map[1][1], map[1][2], 3));
  // The sound table is not loaded here: only the drawing's errors count.
  EXPECT_EQ(LogCount("ERROR: LoadTexture"), 0);
  EXPECT_EQ(LogCount("Load object"), 0);
  EXPECT_EQ(LogCount("Not find render settings"), 0);
}

}  // namespace
