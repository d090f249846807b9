// Controller curves of exported animations: how keys are sampled into frames with the
// out-of-range modes, and how the description's controllers are recognised and read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/EffectsFixture.h"
#include "effects/MaxAnim.h"
#include "effects/MaxAnimKeys.h"

namespace {

using V3 = zelmath::Vec3<float>;

// One curve with the modes used before its first key and after its last; a mode of 0 means none.
// Each key is a frame number and a value. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits or underscores.
struct SCurveCase {
  const char* name;
  std::vector<SMaxAnimCurveKey> keys;
  int32_t before, after;
  std::vector<float> expected;  // ten frames that start at 9
};

// No key in the cases has the value 9, so a 9 among the expected values shows a frame that was not
// written.
const float N9 = 9.0f;  // a frame the curve leaves alone

// Both base curves rise from 0 to 1 over four frames, 0.25 a frame. They differ in where they
// leave room: k26 has two free frames before and three after, k48 has four before and one after.
std::vector<SCurveCase> CurveCases() {
  const std::vector<SMaxAnimCurveKey> k26 = {{2, 0.0f}, {6, 1.0f}};
  const std::vector<SMaxAnimCurveKey> k48 = {{4, 0.0f}, {8, 1.0f}};
  // Loop gives the first key a frame of its own, so k26 repeats every five frames: 1 at frame 6, 0
  // at 7, 0.25 at 8. Oscillate turns on the key itself, with 0.75 at 7. Relative repeat after the
  // keys is the loop raised by the curve's rise of 1, hence 1, 1.25, 1.5. Before the keys it steps
  // by four frames instead: frame 0 of k48 takes frame 4's value less 1, which is -1, the same as
  // the linear mode gives here.
  return {
      {"ConstantBeforeLinearAfter", k26, MAX_ANIM_RANGE_CONSTANT, MAX_ANIM_RANGE_LINEAR,
       {0, 0, 0, 0.25f, 0.5f, 0.75f, 1, 1.25f, 1.5f, 1.75f}},
      {"LoopAfter", k26, 0, MAX_ANIM_RANGE_LOOP, {N9, N9, 0, 0.25f, 0.5f, 0.75f, 1, 0, 0.25f, 0.5f}},
      {"OscillateAfter", k26, 0, MAX_ANIM_RANGE_OSCILLATE, {N9, N9, 0, 0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f}},
      {"RelativeRepeatAfter", k26, 0, MAX_ANIM_RANGE_RELATIVE_REPEAT, {N9, N9, 0, 0.25f, 0.5f, 0.75f, 1, 1, 1.25f, 1.5f}},
      {"ConstantAfter", k26, 0, MAX_ANIM_RANGE_CONSTANT, {N9, N9, 0, 0.25f, 0.5f, 0.75f, 1, 1, 1, 1}},
      {"NoModesLeaveTheFrames", k26, 0, 0, {N9, N9, 0, 0.25f, 0.5f, 0.75f, 1, N9, N9, N9}},
      {"ConstantBefore", k48, MAX_ANIM_RANGE_CONSTANT, 0, {0, 0, 0, 0, 0, 0.25f, 0.5f, 0.75f, 1, N9}},
      {"OscillateBefore", k48, MAX_ANIM_RANGE_OSCILLATE, 0, {1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 1, N9}},
      {"LoopBefore", k48, MAX_ANIM_RANGE_LOOP, 0, {0.25f, 0.5f, 0.75f, 1, 0, 0.25f, 0.5f, 0.75f, 1, N9}},
      {"LinearBefore", k48, MAX_ANIM_RANGE_LINEAR, 0, {-1, -0.75f, -0.5f, -0.25f, 0, 0.25f, 0.5f, 0.75f, 1, N9}},
      {"RelativeRepeatBefore", k48, MAX_ANIM_RANGE_RELATIVE_REPEAT, 0,
       {-1, -0.75f, -0.5f, -0.25f, 0, 0.25f, 0.5f, 0.75f, 1, N9}},
      {"OneKeyChangesNothing", {{3, 5.0f}}, MAX_ANIM_RANGE_CONSTANT, MAX_ANIM_RANGE_CONSTANT,
       {N9, N9, N9, N9, N9, N9, N9, N9, N9, N9}},
      {"TwoKeysOnOneFrameTakeTheLater", {{3, 1.0f}, {3, 2.0f}, {5, 4.0f}}, 0, 0, {N9, N9, N9, 2, 3, 4, N9, N9, N9, N9}},
      // Every key on the last frame: the modes would read beyond it and take the key's value.
      {"ModesNeverReadOffTheFrames", {{9, 1.0f}, {9, 3.0f}}, MAX_ANIM_RANGE_LINEAR, MAX_ANIM_RANGE_OSCILLATE,
       {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
      {"OscillateOnOneFrameReadsTheNearestKey", {{0, 1.0f}, {0, 2.0f}}, 0, MAX_ANIM_RANGE_OSCILLATE,
       {2, 1, 2, 1, 2, 1, 2, 1, 2, 1}},
  };
}

class MaxAnimCurveTest : public ::testing::TestWithParam<SCurveCase> {};

TEST_P(MaxAnimCurveTest, FillsTheFrames) {
  const SCurveCase& c = GetParam();
  // The sampler writes into a field that already has its frames and must leave alone those that
  // neither the keys nor a mode reach, so the field starts out full of the marker value.
  std::vector<float> field(10, N9);
  SampleMaxAnimCurve(field, c.keys, c.before, c.after);
  for (size_t f = 0; f < field.size(); ++f) EXPECT_NEAR(field[f], c.expected[f], 1e-6f) << "frame " << f;
}

INSTANTIATE_TEST_SUITE_P(Curves, MaxAnimCurveTest, ::testing::ValuesIn(CurveCases()),
                         [](const ::testing::TestParamInfo<SCurveCase>& info) { return info.param.name; });

// Names are compared with their case, so "Linear" is no mode and gives 0, while "loop" and "cycle"
// share one. Number reading stops at the first word that is not a number: the 4 after x is not
// taken.
TEST(MaxAnimKeysTest, ModesAndNumbersReadAsWritten) {
  EXPECT_EQ(MaxAnimRangeMode(L"constant"), 1);
  EXPECT_EQ(MaxAnimRangeMode(L"oscillate"), 2);
  EXPECT_EQ(MaxAnimRangeMode(L"loop"), 3);
  EXPECT_EQ(MaxAnimRangeMode(L"cycle"), 3);
  EXPECT_EQ(MaxAnimRangeMode(L"linear"), 4);
  EXPECT_EQ(MaxAnimRangeMode(L"relativeRepeat"), 5);
  EXPECT_EQ(MaxAnimRangeMode(L"Linear"), 0);
  EXPECT_EQ(ParseMaxAnimNumbers(" 1.5  -2 +3e1 x 4"), (std::vector<float>{1.5f, -2.0f, 30.0f}));
  EXPECT_TRUE(ParseMaxAnimNumbers(nullptr).empty());
}

// A node of `frames` samples with one controller, read from a description.
class MaxAnimControllerTest : public effects_test::CEffectsTest {
 protected:
  // Writes a description whose samples are all alike, so a field that differs between frames can
  // only come from the controller. Each call writes Boat.xml anew, which lets one test load
  // several animations in turn.
  int Load(int frames, const std::string& controller, CMaxAnim& anim) {
    std::string xml = "<MaxAnimation><Node name=\"Boat01\"><Samples count=\"" + std::to_string(frames) + "\">";
    for (int f = 0; f < frames; ++f) xml += "<S v=\"0 0 0 0 0 1 0 1 0 0 0 0\"/>";
    xml += "</Samples>" + controller + "</Node></MaxAnimation>";
    // An ASSERT returns without a value and cannot stand in a function that returns int, hence
    // EXPECT here.
    EXPECT_TRUE(WriteData("Boat.xml", xml));
    return anim.LoadAnimation(L"Boat.xml", L"Boat01");
  }
};

TEST_F(MaxAnimControllerTest, KeyTimesAreTicksAndLandWithinTheFrames) {
  const std::string fade =
      "<Controller name=\"Visibility\" outOfRangeAfter=\"constant\"><Keys count=\"2\"><Key t=\"0\" v=\"1\"/>"
      "<Key t=\"4800\" v=\"0\"/></Keys></Controller>";
  CMaxAnim forty;
  ASSERT_EQ(Load(40, fade, forty), 1) << Log();
  // The keys lie at frames 0 and 30, so alpha drops by 1/30 a frame: 0.5 at frame 15 and 1/30 at
  // frame 29.
  EXPECT_NEAR(forty.GetFrames()[15].alpha, 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(forty.GetFrames()[30].alpha, 0.0f) << "4800 ticks at 160 a frame is frame 30";
  EXPECT_NEAR(forty.GetFrames()[29].alpha, 1.0f / 30.0f, 1e-6f);
  EXPECT_EQ(LogCount("AnimKeyAlpha out of range"), 0);

  CMaxAnim twenty;
  // With twenty frames the key meant for frame 30 is moved to frame 19, the last one, and logged
  // once.
  ASSERT_EQ(Load(20, fade, twenty), 1) << Log();
  EXPECT_FLOAT_EQ(twenty.GetFrames()[19].alpha, 0.0f) << "clamped onto the last frame";
  EXPECT_EQ(LogCount("AnimKeyAlpha out of range"), 1) << Log();

  CMaxAnim negative;
  // The key at -500 ticks is moved to frame 0 and logged. The other, 640 / 160 = 4, is exactly the
  // last of five frames and is not. The log is counted over the whole test, so the total rises
  // from 1 to 2.
  ASSERT_EQ(Load(5, "<Controller name=\"Visibility\"><Keys count=\"2\"><Key t=\"-500\" v=\"0\"/><Key t=\"640\" v=\"1\"/>"
                    "</Keys></Controller>", negative), 1);
  EXPECT_FLOAT_EQ(negative.GetFrames()[0].alpha, 0.0f);
  EXPECT_EQ(LogCount("AnimKeyAlpha out of range"), 2);
}

// What one controller must make of frame 1. Fields it does not feed keep alpha 1, offsets 0 and
// scale 1, so a case also shows that nothing else was touched.
struct SControllerCase {
  const char* name;
  const char* controller;
  // Frame 1 of three (keys at frames 0 and 2), all other fields the samples' defaults.
  float alpha, u, v;
  V3 scale;
  bool textureOffset;
};

std::vector<SControllerCase> ControllerCases() {
  // Tick 320 is frame 2, so frame 1 is halfway between the keys. For Object Scale the middle of 1
  // 2 3 and 3 4 5 is 2 3 4, which becomes (2, 4, 3) once the last two are swapped. Where a
  // controller or key must be ignored, reading it would change the result: the later Visibility
  // controller gives 0.5 where the first alone would give 0.
  return {
      {"VOffsetIsNegated",
       "<Controller name=\"Box01 V Offset\"><Keys count=\"2\"><Key t=\"0\" v=\"0.25\"/><Key t=\"320\" v=\"0.25\"/>"
       "</Keys></Controller>",
       1, 0, -0.25f, V3(1, 1, 1), true},
      {"UOffset",
       "<Controller name=\"U Offset\"><Keys count=\"2\"><Key t=\"0\" v=\"0\"/><Key t=\"320\" v=\"1\"/></Keys></Controller>",
       1, 0.5f, 0, V3(1, 1, 1), true},
      {"OffsetKeysWithoutACountStillReadNothing",
       "<Controller name=\"U Offset\"><Keys><Key t=\"0\" v=\"0\"/><Key t=\"320\" v=\"1\"/></Keys></Controller>", 1, 0,
       0, V3(1, 1, 1), false},
      {"ObjectScaleIsReadAsXZY",
       "<Controller name=\"Object Scale\"><Keys count=\"2\"><K t=\"0\" v=\"1 2 3\"/><K t=\"320\" v=\"3 4 5\"/></Keys>"
       "</Controller>",
       1, 0, 0, V3(2, 4, 3), false},
      {"OneAxisScaleIsIgnored",
       "<Controller name=\"Y Scale\"><Keys count=\"2\"><K t=\"0\" v=\"1 2 3\"/><K t=\"320\" v=\"3 4 5\"/></Keys>"
       "</Controller>",
       1, 0, 0, V3(1, 1, 1), false},
      {"UnknownAndNamelessControllersAreIgnored",
       "<Controller name=\"Position\"><Keys count=\"2\"><Key t=\"0\" v=\"0\"/><Key t=\"320\" v=\"0\"/></Keys>"
       "</Controller><Controller><Keys count=\"2\"><Key t=\"0\" v=\"0\"/><Key t=\"320\" v=\"0\"/></Keys></Controller>",
       1, 0, 0, V3(1, 1, 1), false},
      {"OneKeyChangesNothing",
       "<Controller name=\"Visibility\"><Keys count=\"1\"><Key t=\"0\" v=\"0\"/></Keys></Controller>", 1, 0, 0,
       V3(1, 1, 1), false},
      {"KeysPastTheCountAreIgnored",
       "<Controller name=\"Visibility\"><Keys count=\"2\"><Key t=\"0\" v=\"0\"/><Key t=\"320\" v=\"1\"/>"
       "<Key t=\"320\" v=\"5\"/></Keys></Controller>",
       0.5f, 0, 0, V3(1, 1, 1), false},
      {"AHugeCountTakesOnlyTheKeysThere",
       "<Controller name=\"Visibility\"><Keys count=\"2000000000\"><Key t=\"0\" v=\"0\"/><Key t=\"320\" v=\"1\"/>"
       "</Keys></Controller>",
       0.5f, 0, 0, V3(1, 1, 1), false},
      {"KeysWithoutTimeOrValueTakeNoKey",
       "<Controller name=\"Visibility\"><Keys count=\"4\"><Key v=\"7\"/><Key t=\"0\" v=\"0\"/><Key t=\"160\"/>"
       "<Key t=\"320\" v=\"1\"/></Keys></Controller>",
       0.5f, 0, 0, V3(1, 1, 1), false},
      {"ALaterControllerReplacesTheKeys",
       "<Controller name=\"Visibility\"><Keys count=\"2\"><Key t=\"0\" v=\"0\"/><Key t=\"320\" v=\"0\"/></Keys>"
       "</Controller><Controller name=\"Visibility\"><Keys count=\"2\"><Key t=\"0\" v=\"1\"/><Key t=\"320\" v=\"0\"/>"
       "</Keys></Controller>",
       0.5f, 0, 0, V3(1, 1, 1), false},
  };
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second test base
// beside the one the fixture already has.
class MaxAnimControllerCaseTest : public MaxAnimControllerTest,
                                  public ::testing::WithParamInterface<SControllerCase> {};

TEST_P(MaxAnimControllerCaseTest, FeedsItsFrameField) {
  const SControllerCase& c = GetParam();
  CMaxAnim anim;
  ASSERT_EQ(Load(3, c.controller, anim), 1) << Log();
  // With too few frames at() throws and the test fails, where a plain index would read past the
  // end.
  const SMaxAnimFrame& f = anim.GetFrames().at(1);
  EXPECT_NEAR(f.alpha, c.alpha, 1e-6f);
  EXPECT_NEAR(f.u, c.u, 1e-6f);
  EXPECT_NEAR(f.v, c.v, 1e-6f);
  EXPECT_EQ(f.scale, c.scale);
  EXPECT_EQ(anim.IsTextureOffsetAnimated(), c.textureOffset);
}

INSTANTIATE_TEST_SUITE_P(Controllers, MaxAnimControllerCaseTest, ::testing::ValuesIn(ControllerCases()),
                         [](const ::testing::TestParamInfo<SControllerCase>& info) { return info.param.name; });

TEST_F(MaxAnimControllerTest, ANodeWithoutFramesChangesNothing) {
  CMaxAnim anim;
  // Without samples there is no frame for the keys to land on. The load still succeeds, the vertex
  // controller must not mark the vertices as animated, and no key is reported as out of range.
  // Playing afterwards checks that an update copes with an empty list.
  ASSERT_EQ(Load(0, "<Controller name=\"Visibility\"><Keys count=\"2\"><Key t=\"0\" v=\"0\"/><Key t=\"320\" v=\"1\"/>"
                    "</Keys></Controller><Controller name=\"Box Vertex\"><Keys count=\"2\"><K t=\"0\" v=\"0 0 0\"/>"
                    "<K t=\"320\" v=\"1 1 1\"/></Keys></Controller>", anim), 1) << Log();
  EXPECT_TRUE(anim.GetFrames().empty());
  EXPECT_FALSE(anim.AreVerticesAnimated());
  anim.PlayLoop();
  anim.Update(0.5f, nullptr);
  EXPECT_EQ(LogCount("out of range"), 0) << Log();
}

}  // namespace
