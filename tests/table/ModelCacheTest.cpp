// The card model cache: what it preloads, lookups that create nothing, failed models not tried
// again, card backs per island, the effect pool in turn; and the greeting pop-up.
#include <gtest/gtest.h>

#include "PlayFakes.h"
#include "table/GreetingAnim.h"
#include "table/ModelCache.h"
#include "support/TestSupport.h"

using play_test::CFakeEffect;
using play_test::CFakeModel;
using play_test::CPlayFakes;

namespace {

class ModelCacheTest : public ::testing::Test {
 protected:
  // The fakes member is built before this body runs and destroyed after the destructor's body, so
  // both calls drop the cache while the fake services are installed. Without them, models cached
  // by one test would still be there in the next and upset its load counts.
  ModelCacheTest() { CModelCache::DestroyInstance(); }
  ~ModelCacheTest() override { CModelCache::DestroyInstance(); }
  CPlayFakes fakes;
};

}  // namespace

TEST_F(ModelCacheTest, PreloadGivesOneSharedObjectPerModel) {
  fakes.AddModelFile(L"Card.ZELM");
  CModelCache* cache = CModelCache::GetInstance();
  cache->PreloadCardResources();
  const auto& models = cache->Models();
  ASSERT_EQ(models.size(), 2u);
  // 72 entries in all, each of which must have loaded, because the fake loader accepts any name of
  // a registered file.
  EXPECT_EQ(models.at(L"Card.ZELM").size(), 5u + 52u + 5u + 10u);
  ITableModel* ace = cache->FindModel(L"Card.ZELM", L"Card_Heart_1");
  ASSERT_NE(ace, nullptr);
  EXPECT_EQ(cache->FindModel(L"Card.ZELM", L"Card_Heart_1"), ace);
  EXPECT_EQ(static_cast<CFakeModel*>(ace)->render2D, 0);  // drawn in 3D
  for (const auto& entry : models.at(L"Card.ZELM")) EXPECT_NE(entry.second, nullptr) << moru_test::Narrow(entry.first);

  // A missing "Greatings.ZELM": thirteen null entries, never tried again.
  ASSERT_EQ(models.at(L"Greatings.ZELM").size(), 13u);
  for (const auto& entry : models.at(L"Greatings.ZELM")) EXPECT_EQ(entry.second, nullptr);
  const int loads = fakes.modelLoads;
  // With the file registered, a second try would now succeed and raise the counter. An unchanged
  // count and a null lookup therefore show that the null entry itself answers the request.
  fakes.AddModelFile(L"Greatings.ZELM");
  cache->GetOrLoadModel(L"Greatings.ZELM", L"Greatings_Wow_text");
  cache->GetOrLoadModel(L"Card.ZELM", L"Card_Heart_1");
  EXPECT_EQ(fakes.modelLoads, loads);
  EXPECT_EQ(cache->FindModel(L"Greatings.ZELM", L"Greatings_Wow_text"), nullptr);
}

TEST_F(ModelCacheTest, FindCreatesNoEntry) {
  CModelCache* cache = CModelCache::GetInstance();
  EXPECT_EQ(cache->FindModel(L"Never.ZELM", L"Model"), nullptr);
  // The lookup must not leave an empty entry for the file either, as a map's operator[] would.
  EXPECT_TRUE(cache->Models().empty());
  fakes.AddModelFile(L"Card.ZELM");
  cache->GetOrLoadModel(L"Card.ZELM", L"Card_key");
  EXPECT_EQ(cache->FindModel(L"Card.ZELM", L"card_key"), nullptr);  // names compare exactly
  // Still the one entry loaded above: the lookup that differed only in case added nothing.
  EXPECT_EQ(cache->Models().at(L"Card.ZELM").size(), 1u);
}

TEST_F(ModelCacheTest, CardBacksPerIsland) {
  fakes.AddModelFile(L"Sea_CardBack.ZELM");
  CModelCache* cache = CModelCache::GetInstance();
  cache->LoadCardBack(L"Sea");
  ITableModel* back = cache->FindModel(L"Sea_CardBack.ZELM", L"CardBack");
  ASSERT_NE(back, nullptr);
  EXPECT_NE(cache->FindModel(L"Sea_CardBack.ZELM", L"CardBack_Shadow"), nullptr);
  const int loads = fakes.modelLoads;
  cache->LoadCardBack(L"Sea");  // a second island of that name shares the back
  // The fake counts each attempt, even a failed one, so an equal count means the loader was not
  // called at all.
  EXPECT_EQ(fakes.modelLoads, loads);
  EXPECT_EQ(cache->FindModel(L"Sea_CardBack.ZELM", L"CardBack"), back);
  // No file is registered for this name, so its load fails and the lookup gives null.
  cache->LoadCardBack(L"Desert");
  EXPECT_EQ(cache->FindModel(L"Desert_CardBack.ZELM", L"CardBack"), nullptr);
}

TEST_F(ModelCacheTest, EffectsArePooledWarmedAndHandedOutInTurn) {
  CModelCache* cache = CModelCache::GetInstance();
  EXPECT_EQ(cache->GetNextCardTookEffect(), nullptr);  // empty pool
  fakes.effectsLoad = true;
  cache->PreloadCardResources();
  // Eight of the thirteen loads fill the pool that the calls below go round; the other five are
  // single effects.
  EXPECT_EQ(fakes.effectLoads, 5 + 8);
  auto* cardsTime = static_cast<CFakeEffect*>(cache->GetCardsTimeEffect());
  ASSERT_NE(cardsTime, nullptr);
  // Warming is a start, one long update and a stop, all done during the preload. The win effect is
  // left out of it, so its call list stays empty.
  EXPECT_EQ(cardsTime->calls, (std::vector<std::string>{"Start 1 0", "Update 10", "Stop 1"}));
  EXPECT_TRUE(static_cast<CFakeEffect*>(cache->GetWinEffect())->calls.empty());
  ITableEffect* first = cache->GetNextCardTookEffect();
  ASSERT_NE(first, nullptr);
  // Three calls are the warming alone: handing an effect out does not start it.
  EXPECT_EQ(static_cast<CFakeEffect*>(first)->calls.size(), 3u);
  // Calls 2 to 8 must give other effects and the ninth the first again, which fixes the length of
  // the round at eight.
  for (int call = 2; call <= 8; ++call) EXPECT_NE(cache->GetNextCardTookEffect(), first);
  EXPECT_EQ(cache->GetNextCardTookEffect(), first);  // the ninth call
}

// The fakes load no effects unless effectsLoad is set, so every load here fails.
TEST_F(ModelCacheTest, EffectsThatFailStayNull) {
  CModelCache* cache = CModelCache::GetInstance();
  cache->PreloadCardResources();
  EXPECT_EQ(cache->GetLevelLoaderEffect(), nullptr);
  EXPECT_EQ(cache->GetWinEffect2(), nullptr);
  // Nine calls pass the end of the eight slots once, so the wrap is tried with null entries too.
  for (int call = 0; call < 9; ++call) EXPECT_EQ(cache->GetNextCardTookEffect(), nullptr);
}

// A greeting grows 0.5 s, holds 0.25 s, fades 0.5 s and ends at most three frames later.
TEST(GreetingAnimTest, EndsOneAndAQuarterSecondsAfterStart) {
  CFakeModel model;
  CGreetingAnim greeting;
  greeting.SetModel(&model);
  greeting.Update(0.1f);
  greeting.Render();
  EXPECT_TRUE(model.calls.empty());  // never started, never drawn
  for (float dt : {1.0f / 60.0f, 1.0f / 30.0f, 0.05f}) {
    // The same greeting is used for each frame length, so Start must also clear the finished
    // state. If it did not, the loop would be skipped and elapsed would stay 0, below the lower
    // bound.
    greeting.Start();
    float elapsed = 0.0f;
    float peak = 0.0f;
    // The 3 s cap keeps a greeting that never finishes from hanging the test; the upper bound
    // below then fails instead.
    while (!greeting.IsFinished() && elapsed < 3.0f) {
      greeting.Update(dt);
      elapsed += dt;
      peak = std::max(peak, greeting.GetScale());
    }
    EXPECT_GE(elapsed, 1.25f - 1e-4f) << dt;
    // At 1/60 s a frame the end may fall between 1.25 and 1.30 s, at 0.05 s between 1.25 and 1.40
    // s. The extra 1e-4 absorbs the rounding from adding up dt.
    EXPECT_LE(elapsed, 1.25f + 3 * dt + 1e-4f) << dt;
    EXPECT_GE(peak, 1.0f);
    EXPECT_LT(greeting.GetAlpha(), 0.05f);
  }
  greeting.Start();
  // A quarter second is half of the 0.5 s growth, so scale and alpha are both 0.5.
  greeting.Update(0.25f);
  greeting.Render();
  // The whole list is compared, so it also shows that the updates in the loop above never touched
  // the model.
  EXPECT_EQ(model.calls, (std::vector<std::string>{"SetScaleX 0.5", "SetScaleZ 0.5", "SetAlpha 0.5", "Render"}));
  // A greeting with no model must still go through start, update and render; nothing is checked
  // beyond the calls returning.
  CGreetingAnim bare;
  bare.Start();
  bare.Update(0.1f);
  bare.Render();
}
