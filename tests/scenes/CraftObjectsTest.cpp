// The starter pack's three craft objects, one an island ("Sea", "Coral", "Storm"), as the
// crafting window finds them by the island's name: each model file and pick-area file holds the
// same named parts as the first island's, each part a drawn model, the pick areas where their
// parts lie.
#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "render/RenderSystemFixture.h"
#include "scene/StaticObject3D.h"
#include "scene/TriangleObject3D.h"

namespace {

class CraftObjectsTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    m_start = zel::GetCurrentDirectoryW();
    CaptureLog();
    ASSERT_TRUE(moru_test::UseStarterPack());
    ASSERT_TRUE(InitRecording(1366, 900));
  }
  void TearDown() override {
    moru_test::CRenderSystemTest::TearDown();
    zelfile::GlobalFileSystemDestroy();
    zel::SetCurrentDirectoryW(m_start.c_str(), false);
  }
  std::vector<std::wstring> Names(const std::wstring& file) {
    std::vector<std::wstring> names(m_render->GetCountModel(file.c_str()));
    uint32_t count = 0;
    m_render->GetListNameModel(file.c_str(), names, count);
    names.resize(count);
    std::sort(names.begin(), names.end());
    return names;
  }
  std::wstring m_start;
};

TEST_F(CraftObjectsTest, EachIslandsCraftHasTheFirstIslandsParts) {
  const std::vector<std::wstring> models = Names(L"Sea_Craft.ZELM");
  const std::vector<std::wstring> picks = Names(L"Sea_Craft.ZELT");
  // The base, and per step its piece, highlight, broken piece and its highlight; the drop area
  // and the broken pieces' click areas.
  ASSERT_EQ(models.size(), 21u);
  ASSERT_EQ(picks.size(), 6u);
  for (const wchar_t* island : {L"Coral", L"Storm"}) {
    SCOPED_TRACE(std::string(island, island + std::wcslen(island)));
    const std::wstring stem = std::wstring(island) + L"_Craft";
    EXPECT_EQ(Names(stem + L".ZELM"), models);
    EXPECT_EQ(Names(stem + L".ZELT"), picks);
    for (int k = 1; k <= 5; ++k) {
      const std::wstring step = L"0" + std::to_wstring(k);
      zelgame::CStaticObject3D broken;
      ASSERT_TRUE(broken.LoadModel((stem + L".ZELM").c_str(), (L"S_Step_" + step + L"_broken").c_str(), zelgame::MODEL_LOAD_PLACED));
      zelgame::CTriangleObject3D area;
      ASSERT_EQ(area.LoadModel((stem + L".ZELT").c_str(), (L"T_Step_" + step).c_str(), zelgame::MODEL_LOAD_PLACED), 1);
      // The click area lies on its broken piece.
      EXPECT_NEAR(area.GetPosition3D().x, broken.GetPosition3D().x, 1e-3) << k;
      EXPECT_NEAR(area.GetPosition3D().z, broken.GetPosition3D().z, 1e-3) << k;
    }
  }
  EXPECT_EQ(LogCount("#FF0000"), 0) << Log();
}

}  // namespace
