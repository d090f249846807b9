// The starter pack's frame animation and blending shader, as the build made them: the shader
// assembles into the device's tween, and the animation file loads, plays and tweens without an
// error line.
#include <gtest/gtest.h>

#include "core/FileSystemWinPC.h"
#include "render/RenderSystemFixture.h"
#include "scene/ModelAnimation3D.h"
#include "scene/ModelAnimationManager.h"

namespace {

// Tears down in reverse order of use: the animation store goes while the render system still
// exists, and the file system goes last.
class ModelAnimationPackTest : public moru_test::CRenderSystemTest {
 protected:
  void TearDown() override {
    zelgame::GlobalModelAnimationManagerDestroy();
    CRenderSystemTest::TearDown();
    zelfile::GlobalFileSystemDestroy();
  }
};

TEST_F(ModelAnimationPackTest, TheStarterAnimationLoadsAndPlays) {
  CaptureLog();
  // Drops any file system left from before, so that only the paths set below are searched. They
  // are set before the device starts and before the files are loaded.
  zelfile::GlobalFileSystemDestroy();
  zelfile::CBaseFileSystem* files = zelfile::CGlobalFileSystemGetInstance();
  files->SetRootDataPath(moru_test::Wide(MORU_DATA_OUT).c_str());
  files->InsertResourcesPath(L"DataUnpack\\Shaders\\", zelfile::RESOURCE_SHADER);
  files->InsertResourcesPath(L"Data/Textures/", zelfile::RESOURCE_TEXTURE);
  ASSERT_TRUE(InitRecording(1366, 900));
  EXPECT_TRUE(m_render->IsHardwareTweenBlending()) << Log();
  // Success is 0 here, unlike the animation calls, which return 1.
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0) << Log();

  zelgame::CModelAnimationManager* store = zelgame::CGlobalModelAnimationManagerGetInstance();
  ASSERT_EQ(store->LoadAnimations(L"Data/Animation/Glow.xml"), 1) << Log();
  {
    // The inner scope destroys the player before the log is checked, so errors from its clean-up
    // are caught too.
    zelgame::CModelAnimation3D player;
    ASSERT_EQ(player.LoadAnimation(L"Glow", 0x10001), 1);
    EXPECT_EQ(player.GetCountCadr(L"Glow"), 4);
    player.PlayBlendLoop(L"Glow", true, false, 0.0f, nullptr, nullptr);
    ASSERT_EQ(m_render->BeginRender(), 1);
    for (int i = 0; i < 100; ++i) {
      player.Update(1.0f / 60.0f, nullptr);
      player.Render();
    }
    EXPECT_EQ(m_render->EndRender(), 1);
    EXPECT_EQ(player.IsState(), 0);
    // One hundred renders must give at least 100 draws, so on average no frame of the loop goes
    // undrawn.
    EXPECT_GT(CountCalls("DrawPrimitive"), 99);
  }
  EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

}  // namespace
