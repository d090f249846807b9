// The starter pack's island map of island 1 against the tree's list of the names an island map
// looks up (data/IslandMaps/Names.txt): loaded on the OpenGL render system, every model, number
// model, pick area and the flag is bound by the scene, every sound is in the sound table and
// every effect folder is in the pack.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "effects/ObjectTypes.h"
#include "progress/PlayerManager.h"
#include "render/RenderSystemFixture.h"
#include "scene/StaticObject3D.h"
#include "scenes/LocalMapScene.h"
#include "scenes/SceneManager.h"
#include "video/VideoPlayer.h"

namespace {

struct SName {
  std::string kind;
  std::string name;
};

// The list with "%.2d" expanded for the twenty points.
std::vector<SName> ReadNames() {
  std::ifstream in(std::string(MORU_SOURCE_DIR) + "/data/IslandMaps/Names.txt");
  std::vector<SName> names;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    SName n;
    words >> n.kind >> n.name;
    const size_t at = n.name.find("%.2d");
    if (at == std::string::npos) {
      names.push_back(n);
      continue;
    }
    for (int i = 1; i <= 20; ++i) {
      SName each = n;
      each.name.replace(at, 4, (i < 10 ? "0" : "") + std::to_string(i));
      names.push_back(each);
    }
  }
  return names;
}

class IslandMapPackTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    m_start = zel::GetCurrentDirectoryW();
    CaptureLog();
    ASSERT_TRUE(moru_test::UseStarterPack());
    RegisterSceneObjectTypes(&m_types);
    CMovableScene::SetObjectTypes(&m_types);
    zelvideo::CGlobalVideoSystemGetInstance()->Init();
    CSceneManager::DestroyInstance();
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
  CMovableScene::ObjectTypes m_types;
  std::wstring m_start;
};

TEST_F(IslandMapPackTest, IslandOneHoldsEveryNameTheMapLooksUp) {
  MORU_REQUIRE_GL(1366, 900);
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0);
  const std::vector<SName> names = ReadNames();
  ASSERT_GT(names.size(), 50u);
  CSceneManager& manager = *CSceneManager::GetInstance();
  ASSERT_TRUE(manager.LoadScenes(1));
  auto* map = dynamic_cast<CLocalMapScene*>(manager.GetScene(1));
  ASSERT_NE(map, nullptr);
  const std::string sounds = moru_test::ReadFile("DataUnpack/Sounds/Sounds.xml");
  for (const SName& n : names) {
    const std::wstring name(n.name.begin(), n.name.end());
    if (n.kind == "model" || n.kind == "point") {
      EXPECT_NE(dynamic_cast<zelgame::CStaticObject3D*>(map->GetObject(name)), nullptr) << n.name;
    } else if (n.kind == "pick") {
      EXPECT_NE(map->GetRenderObject(name), nullptr) << n.name;
    } else if (n.kind == "object") {
      EXPECT_NE(map->GetObject(name), nullptr) << n.name;
    } else if (n.kind == "sound") {
      EXPECT_NE(sounds.find("Name=\"" + n.name + "\""), std::string::npos) << n.name;
      EXPECT_FALSE(moru_test::ReadFile("DataUnpack/Sounds/" + n.name + ".ogg").empty()) << n.name;
    } else if (n.kind == "effect") {
      EXPECT_FALSE(moru_test::ReadFile(n.name + "/SettingsParticleEffect.xml").empty()) << n.name;
    } else {
      ADD_FAILURE() << "unknown kind " << n.kind;
    }
  }
  // The map bound them: every point its number model and pick area, the flag and the effect.
  for (const SLevelPoint& point : map->GetPoints()) {
    EXPECT_NE(point.numberModel, nullptr);
    EXPECT_NE(point.pickArea, nullptr);
    EXPECT_NE(point.baseModel, nullptr);
  }
  EXPECT_NE(map->GetFlag(), nullptr);
  EXPECT_NE(map->GetLevelEffect(), nullptr);
  // The test loads no sound table, so the other scenes' effects that play a sound while the
  // loader warms them up name sounds it cannot find; nothing else may fail.
  EXPECT_EQ(LogCount("ERROR"), LogCount("No find sound")) << Log();
}

}  // namespace
