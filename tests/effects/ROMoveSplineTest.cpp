// The spline mover on the recording device, scripted random: frame and texture names, the point
// list beside the model file, pauses and loops, size by height, the mirrored backward run,
// stopping, the speed easing between segments of different lengths, the colour draw outside
// pauses, and the mended limits.
#include <gtest/gtest.h>

#include <string>

#include "EffectsFixture.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/ROMoveSpline.h"
#include "support/TgaWriter.h"

namespace {

std::string Models() {
  std::string text = "kind ZELM\n";
  for (const char* name : {"Fish", "Fish01", "Fish02", "Fish03"}) {
    text += std::string("model ") + name + "\nsubmesh\n  quad 0 4 4 0 0\n";
  }
  return text;
}

// A path of a short segment (10) then a long one (40), all at one height; and one that climbs.
const char kPoints[] =
    "kind ZELP\nmodel Fish\npoint 0 0 0\npoint 10 0 0\npoint 50 0 0\npoint 60 0 0\n"
    "model Climb\npoint 0 0 0\npoint 10 10 0\npoint 20 20 0\n";

class ROMoveSplineTest : public effects_test::CEffectsTest {
 protected:
  void SetUp() override {
    effects_test::CEffectsTest::SetUp();
    m_file = MakeModel("map.zelm", Models());
    MakeModel("map.zelp", kPoints);
  }
  HRESULT LoadFrom(CROMoveSpline& mover, const std::string& model, const std::string& move) {
    zelxml::TiXmlDocument document;
    document.Parse(("<P><Model " + model + "/><Move " + move + "/></P>").c_str());
    // The scene hands its model file with the upper-case extension.
    std::wstring path = m_file.substr(0, m_file.size() - 4) + L"ZELM";
    return mover.Load(document.FirstChildElement(), path.c_str(), 0x10001);
  }
  std::wstring m_file;
};

TEST_F(ROMoveSplineTest, FramesTexturesAndThePointListBesideTheModelFile) {
  moru_test::CScriptedRandom random({1, 0});
  CROMoveSpline fish;
  ASSERT_EQ(LoadFrom(fish, "Model='Fish' CountKadr='3'", "Rand='0'"), 0) << Log();
  for (int i = 0; i < 3; ++i) ASSERT_NE(fish.GetFrame(i), nullptr) << i;
  EXPECT_STREQ(fish.GetFrame(2)->GetMesh().GetNameModel(), L"Fish03");
  ASSERT_NE(fish.GetSpline(), nullptr) << "map.ZELP names map.zelp on disk";
  EXPECT_EQ(fish.GetSplineFile().back(), L'P');
  EXPECT_EQ(fish.GetSplineName(), L"Fish");
  CROMoveSpline one;
  ASSERT_EQ(LoadFrom(one, "Model='Fish' CountKadr='1'", ""), 0);
  EXPECT_STREQ(one.GetFrame(0)->GetMesh().GetNameModel(), L"Fish");

  for (int i = 1; i <= 2; ++i) {
    ASSERT_TRUE(moru_test::WriteTgaFile(m_data->Path() + "/wave" + std::to_string(i) + ".tga", 4, 4,
                                        [](int, int) { return 0xFF00FF00u; }));
  }
  CROMoveSpline waves;
  ASSERT_EQ(LoadFrom(waves, "Model='Fish' CountKadr='2' Texture='wave'", ""), 0);
  EXPECT_TRUE(waves.IsTextureMode());
  EXPECT_FALSE(waves.GetFrameTexture(0).Empty());
  EXPECT_FALSE(waves.GetFrameTexture(1).Empty());
  EXPECT_NE(waves.GetFrame(0), nullptr);
  EXPECT_EQ(waves.GetFrame(1), nullptr) << "one model named exactly";

  CROMoveSpline many;
  ASSERT_EQ(LoadFrom(many, "Model='Fish' CountKadr='45' TimeAnim='0'", "TimeMove='-1'"), 0);
  EXPECT_EQ(many.GetFrameCount(), 40);
  EXPECT_FLOAT_EQ(many.GetMoveRate(), 1.0f) << "TimeMove kept";
  EXPECT_EQ(LogCount("CountKadr 45 cut to 40"), 1);
  EXPECT_EQ(LogCount("TimeAnim"), 1);
  EXPECT_EQ(LogCount("TimeMove"), 1);
}

TEST_F(ROMoveSplineTest, LoopsHaveNoPausesSizesFollowHeightAndABackwardRunIsMirrored) {
  moru_test::CScriptedRandom random({0});
  CROMoveSpline loop;
  ASSERT_EQ(LoadFrom(loop, "Model='Fish'", "Loop='1' TimeStop1='5' TimeStop2='9' MinScale='1' MaxScale='3'"), 0);
  EXPECT_EQ(loop.GetStopTime(), 0.0f);
  loop.Update(0.1f, nullptr);
  EXPECT_FLOAT_EQ(loop.GetFrame(0)->GetScaleX(), 2.0f) << "equal heights: the mean";
  EXPECT_FLOAT_EQ(loop.GetFrame(0)->GetUp3D().y, -1.0f) << "rand 0 is even: backwards, mirrored";

  CROMoveSpline climb;
  ASSERT_EQ(LoadFrom(climb, "Model='Fish' Spline='Climb'", "Loop='1' Rand='0' MinScale='1' MaxScale='3' TimeMove='1'"),
            0);
  climb.SetPointIndex(1);
  climb.SetProgress(0.0f);
  climb.Update(0.0f, nullptr);
  EXPECT_FLOAT_EQ(climb.GetFrame(0)->GetScaleX(), 2.0f) << "half way up";
  EXPECT_FLOAT_EQ(climb.GetFrame(0)->GetUp3D().y, 1.0f);

  climb.Stop(0);
  EXPECT_EQ(climb.IsRunning(), 2) << "Infinity 1: Stop(0) keeps moving";
  climb.Stop(1);
  EXPECT_EQ(climb.IsRunning(), 0);
  const float progress = climb.GetProgress();
  climb.Update(0.5f, nullptr);
  EXPECT_EQ(climb.GetProgress(), progress);
}

TEST_F(ROMoveSplineTest, TheSpeedEasesFromTheShortSegmentIntoTheLongOne) {
  moru_test::CScriptedRandom random({1, 0});
  CROMoveSpline mover;
  ASSERT_EQ(LoadFrom(mover, "Model='Fish'", "Loop='1' Rand='0' TimeMove='1'"), 0);
  mover.SetPointIndex(0);
  mover.SetProgress(0.0f);
  // Cross from the 10-long segment into the 40-long one.
  mover.Update(0.0f, nullptr);
  mover.SetProgress(0.999f);
  mover.Update(0.002f, nullptr);
  ASSERT_EQ(mover.GetPointIndex(), 1);
  // At the start of the long segment the mover keeps the ground speed of the short one: a
  // quarter of the long segment's own rate.
  const float before = mover.GetProgress();
  mover.Update(0.01f, nullptr);
  EXPECT_NEAR((mover.GetProgress() - before) / 0.01f, 0.25f, 0.02f);
}

TEST_F(ROMoveSplineTest, TheColourDrawWaitsOutThePause) {
  moru_test::CScriptedRandom random({1, 0});
  CROMoveSpline mover;
  ASSERT_EQ(LoadFrom(mover, "Model='Fish'", "Rand='0' TimeStop1='2' TimeStop2='2'"), 0) << Log();
  ASSERT_LT(mover.GetStopTimer(), mover.GetStopTime()) << "a start in the pause";
  int draws = CountCalls("DrawPrimitive");
  mover.RenderColor(0.3f, zelcore::SRGBColor(1, 0, 0, 1));
  mover.Render();
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws) << "nothing in a pause";
  mover.Update(2.5f, nullptr);
  draws = CountCalls("DrawPrimitive");
  mover.RenderColor(0.3f, zelcore::SRGBColor(1, 0, 0, 1));
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws + 1);
}

}  // namespace
