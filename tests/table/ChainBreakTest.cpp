// Chain breaks on the table, drawn on the OpenGL device with the pack's pictures: starter level
// 5 has three chained places; each gets a group of twelve chain-break animations. A broken
// chain's flight lands, the first idle group plays at the chained card (its pieces spread in a
// mid-break picture) and is gone when it ends; a second landing while it plays takes the next
// group. The pictures are written to build/test-out/play_chain_break_*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <vector>

#include "PlayFakes.h"
#include "TablePictureFixture.h"
#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "core/Random.h"
#include "effects/MaxAnim.h"
#include "render/RenderSystemFixture.h"
#include "scene/Camera.h"
#include "scene/StaticObject3D.h"
#include "support/RenderSettingsFixture.h"
#include "table/ModelCache.h"
#include "table/Zadezuved.h"

namespace {

using V = zelmath::Vec3<float>;

// The play fakes with the engine's own models and layouts, and the card models preloaded.
struct SEngineModels {
  play_test::CEngineModels fakes;
  SEngineModels() { CModelCache::GetInstance()->PreloadCardResources(); }
};

class ChainBreakTest : public play_test::CTablePictureTest {
 protected:
  ChainBreakTest() : CTablePictureTest("play_chain_break") {}
  // The frame drawn, saved as `name`; the number of the chain's grey pixels 110 to 220 pixels
  // from `at` and farther than 100 from each of `away`, where pieces flying off `at` show.
  int Draw(CZadezuved& table, zelgame::CCamera& camera, const V& at, const std::vector<V>& away, const char* name) {
    m_render->Clear();
    m_render->BeginRender();
    table.Render();
    const std::vector<uint8_t> frame = ReadBack();
    SavePicture(name, frame);
    m_render->EndRender();
    auto d2 = [](float x, float y, const zelmath::Vec2<float>& c) { return (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y); };
    const zelmath::Vec2<float> c = camera.WorldToScreen(at, 0);
    std::vector<zelmath::Vec2<float>> others;
    for (const V& v : away) others.push_back(camera.WorldToScreen(v, 0));
    int grey = 0;
    for (int y = 0; y < 900; ++y) {
      for (int x = 0; x < 1366; ++x) {
        const float r2 = d2(float(x), float(y), c);
        if (r2 < 110.0f * 110.0f || r2 > 220.0f * 220.0f) continue;
        bool near = false;
        for (const auto& o : others) near = near || d2(float(x), float(y), o) < 100.0f * 100.0f;
        const uint32_t p = Pixel(frame, x, y);
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (!near && std::abs(r - g) <= 3 && std::abs(g - b) <= 3 && r >= 10 && r <= 90) ++grey;
      }
    }
    return grey;
  }
};

}  // namespace

TEST_F(ChainBreakTest, ALandingPlaysTheFirstIdleGroupAtTheChainedCard) {
  MORU_REQUIRE_GL(1366, 900);
  zelgame::CCamera camera;
  LookDown(camera);

  const SEngineModels models;
  CModelCache* cache = CModelCache::GetInstance();
  cache->LoadCardBack(L"Sea");
  CZadezuved table;
  table.LoadResources(L"Sea");
  table.LoadLevel(12);
  const auto& groups = table.GetBlockerAnims();
  ASSERT_EQ(groups.size(), 3u);
  for (const auto& group : groups) {
    ASSERT_EQ(group.size(), 13u);
    for (size_t k = 0; k < 12; ++k) {
      ASSERT_NE(group[k], nullptr) << k << "\n" << Log();
      EXPECT_NE(group[k]->GetModel(), nullptr);
      EXPECT_EQ(group[k]->GetState(), CMaxAnim::STATE_FINISHED);
    }
    EXPECT_EQ(group[12], nullptr);
  }
  zel::SRand(4u);
  table.StartLevel(4, false, false);

  // The chained cards, turned up as jokers so that any open card takes them.
  std::list<CCard>& tableau = const_cast<std::list<CCard>&>(table.GetTableau());
  std::vector<CCard*> chained;
  for (CCard& card : tableau) {
    if (!card.IsChained()) continue;
    card.SetFaceUp(true);
    card.SetKind(5);
    card.SetValue(0);
    chained.push_back(&card);
  }
  ASSERT_EQ(chained.size(), 3u);
  const V first = chained[0]->GetPosition(), second = chained[1]->GetPosition();
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) table.Update(1.0f / 60.0f, nullptr);
  };

  const std::vector<V> others = {second, chained[2]->GetPosition()};
  const int before = Draw(table, camera, first, others, "play_chain_break_before");
  ASSERT_TRUE(table.PressCard(*chained[0]));
  frames(31);  // the flight of half a second has landed
  EXPECT_EQ(groups[0][0]->GetState(), CMaxAnim::STATE_PLAY_ONCE);
  EXPECT_EQ(groups[1][0]->GetState(), CMaxAnim::STATE_FINISHED);
  for (CMaxAnim* piece : groups[0]) {
    if (!piece) continue;
    EXPECT_NEAR(piece->GetPosition3D().x, first.x, 1e-3f);
    EXPECT_NEAR(piece->GetPosition3D().z, first.z, 1e-3f);
  }
  // A second chain broken now lands while the first group plays: it takes the next group.
  ASSERT_TRUE(table.PressCard(*chained[1]));
  frames(31);
  const int middle = Draw(table, camera, first, others, "play_chain_break_middle");
  EXPECT_EQ(groups[0][0]->GetState(), CMaxAnim::STATE_PLAY_ONCE);
  ASSERT_EQ(groups[1][0]->GetState(), CMaxAnim::STATE_PLAY_ONCE);
  EXPECT_NEAR(groups[1][5]->GetPosition3D().x, second.x, 1e-3f);
  EXPECT_EQ(groups[2][0]->GetState(), CMaxAnim::STATE_FINISHED);
  // Spread: most of the way through, the pieces lie beyond the card, fading.
  int spread = 0;
  for (CMaxAnim* piece : groups[0]) {
    if (!piece) continue;
    const V p = piece->GetModel()->GetPosition3D();
    spread += std::sqrt(p.x * p.x + p.z * p.z) > 80.0f;
  }
  EXPECT_EQ(spread, 12) << "every piece has flown off the chain";
  EXPECT_GT(middle, before + 40) << "pieces show beyond the card";
  frames(60);
  const int after = Draw(table, camera, first, others, "play_chain_break_after");
  for (const auto& group : groups) EXPECT_EQ(group[0]->GetState(), CMaxAnim::STATE_FINISHED);
  EXPECT_LE(after, before) << "the pieces are gone";
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
  table.DeletePlaces();
  table.ReleaseModels();
}

// The pieces are read once for every chained place of every level: two tables' groups are
// instances of the model cache's pieces, sharing their frames and meshes, each an object of
// its own that plays alone.
TEST_F(ChainBreakTest, EveryChainedPlacePlaysInstancesOfOneLoad) {
  MORU_REQUIRE_GL(1366, 900);
  const SEngineModels models;
  CModelCache* cache = CModelCache::GetInstance();
  CZadezuved first, second;
  first.LoadLevel(12);
  second.LoadLevel(12);
  ASSERT_EQ(first.GetBlockerAnims().size(), 3u);
  ASSERT_EQ(second.GetBlockerAnims().size(), 3u);
  for (int k = 2; k <= 13; ++k) {
    SCOPED_TRACE(k);
    const CMaxAnim* piece = cache->GetChainBreakPiece(k);
    ASSERT_NE(piece, nullptr) << Log();
    ASSERT_NE(piece->GetModel(), nullptr);
    EXPECT_EQ(cache->GetChainBreakPiece(k), piece);
    std::vector<const CMaxAnim*> seen;
    for (const CZadezuved* table : {&first, &second}) {
      for (const auto& group : table->GetBlockerAnims()) {
        const CMaxAnim* anim = group[k - 2];
        ASSERT_NE(anim, nullptr);
        EXPECT_NE(anim, piece);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), anim), 0);
        seen.push_back(anim);
        EXPECT_EQ(anim->GetFrames().data(), piece->GetFrames().data());
        ASSERT_NE(anim->GetModel(), nullptr);
        EXPECT_EQ(anim->GetModel()->GetMesh().ID_Mesh, piece->GetModel()->GetMesh().ID_Mesh);
      }
    }
  }
  CMaxAnim* played = first.GetBlockerAnims()[1][0];
  played->Play();
  played->Update(0.1f, nullptr);
  EXPECT_EQ(played->GetState(), CMaxAnim::STATE_PLAY_ONCE);
  EXPECT_EQ(first.GetBlockerAnims()[0][0]->GetState(), CMaxAnim::STATE_FINISHED);
  EXPECT_EQ(second.GetBlockerAnims()[1][0]->GetState(), CMaxAnim::STATE_FINISHED);
  EXPECT_EQ(cache->GetChainBreakPiece(2)->GetState(), CMaxAnim::STATE_FINISHED);
  // A table let go of its pieces leaves the others' whole.
  first.DeletePlaces();
  first.ReleaseModels();
  second.GetBlockerAnims()[0][0]->Play();
  second.GetBlockerAnims()[0][0]->Update(0.1f, nullptr);
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
  second.DeletePlaces();
  second.ReleaseModels();
}
