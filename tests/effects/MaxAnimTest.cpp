// The exported-animation object's frame: its state machine and clock, the speed factor, when it
// draws its model, and the copy of the model it takes. The animation files are not read yet.
#include <gtest/gtest.h>

#include "effects/EffectsFixture.h"
#include "effects/MaxAnim.h"
#include "scene/StaticObject3D.h"

namespace {

class MaxAnimTest : public effects_test::CEffectsTest {};

TEST_F(MaxAnimTest, StartsFinishedAndCannotReadAnimationsYet) {
  CMaxAnim anim;
  EXPECT_EQ(anim.GetState(), CMaxAnim::STATE_FINISHED);
  EXPECT_FALSE(anim.IsPlaying());
  EXPECT_EQ(anim.LoadAnimation(L"Start_screen", L"A_Alfa"), 0);
  EXPECT_EQ(anim.GetModel(), nullptr);
  anim.SetModel(nullptr);
  EXPECT_EQ(anim.GetModel(), nullptr);
  EXPECT_EQ(anim.Render(), 0);
  anim.SetSpeed(-1.0f);
  EXPECT_FLOAT_EQ(anim.GetSpeed(), 1.0f) << "negative speeds are ignored";
  anim.SetSpeed(0.0f);
  EXPECT_FLOAT_EQ(anim.GetSpeed(), 0.0f);
}

TEST_F(MaxAnimTest, PlayingOnceEndsFinishedAndLoopingWraps) {
  CMaxAnim anim;
  anim.SetSpeed(2.0f);
  anim.Play();
  EXPECT_EQ(anim.GetState(), CMaxAnim::STATE_PLAY_ONCE);
  anim.Update(0.25f, nullptr);
  EXPECT_FLOAT_EQ(anim.GetTime(), 0.5f);
  anim.Update(0.25f, nullptr);  // duration 1 s at twice the speed
  EXPECT_EQ(anim.GetState(), CMaxAnim::STATE_FINISHED);
  EXPECT_FLOAT_EQ(anim.GetTime(), 0.0f);
  anim.Update(1.0f, nullptr);
  EXPECT_FLOAT_EQ(anim.GetTime(), 0.0f) << "a finished animation stands still";

  anim.SetSpeed(1.0f);
  anim.PlayLoop();
  anim.Update(2.5f, nullptr);
  EXPECT_EQ(anim.GetState(), CMaxAnim::STATE_LOOP);
  EXPECT_NEAR(anim.GetTime(), 0.5f, 1e-5f);
  anim.Stop();
  EXPECT_EQ(anim.GetState(), CMaxAnim::STATE_FINISHED);
  EXPECT_NEAR(anim.GetTime(), 0.5f, 1e-5f) << "stopping keeps the time";
  anim.SetAlwaysVisible(true);
  anim.PlayLoop();
  anim.Update(0.3f, nullptr);
  anim.Stop();
  EXPECT_FLOAT_EQ(anim.GetTime(), 0.0f) << "an always visible animation stops on its first frame";
}

TEST_F(MaxAnimTest, DrawsACopyOfItsModelWhilePlayingOrAlwaysVisible) {
  ASSERT_TRUE(LoadSettings());
  const std::wstring file = MakeModel("float.zelm", effects_test::kFloatModelText);
  ASSERT_FALSE(file.empty());
  CMaxAnim anim;
  {
    zelgame::CStaticObject3D model;
    ASSERT_EQ(model.LoadModel(file.c_str(), L"Float", 0x10009), 1) << Log();
    anim.SetModel(&model);
  }
  ASSERT_NE(anim.GetModel(), nullptr) << "the copy outlives the caller's model";
  EXPECT_EQ(anim.GetModel()->GetRender2D(), 0);
  anim.SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(anim.GetModel()->GetAlpha(), 0.5f);
  const int before = CountCalls("DrawPrimitive");
  anim.Render();
  EXPECT_EQ(CountCalls("DrawPrimitive"), before) << "finished: nothing drawn";
  anim.Play();
  anim.Render();
  EXPECT_EQ(CountCalls("DrawPrimitive"), before + 1);
  anim.Update(1.0f, nullptr);
  anim.SetAlwaysVisible(true);
  anim.Render();
  EXPECT_EQ(CountCalls("DrawPrimitive"), before + 2) << "finished but always visible";
}

}  // namespace
