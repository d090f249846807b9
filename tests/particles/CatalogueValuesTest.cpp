// The catalogue particle system's value kit, tracks and timelines: what successive draws of
// each kind of value give, how a track holds and jumps, and how the two timelines report frame
// ends, next changes and looping frames that take no time, on a manual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "particles/catalogue/PPDeltaPos.h"
#include "particles/catalogue/PPImpulse.h"
#include "particles/catalogue/PPMoveSystemTime.h"
#include "particles/catalogue/PPMoveSystemTimeOld.h"
#include "particles/catalogue/PPMoveSystemValue.h"
#include "particles/catalogue/PPPosArray.h"
#include "particles/catalogue/PPValue.h"
#include "particles/catalogue/PPValueReader.h"
#include "particles/catalogue/PPVec3.h"
#include "support/TestSupport.h"

namespace {

using namespace zelgame;

enum EKind { FLOAT, COUNT, VECTOR, INDEX, IMPULSE };

// The length of `expected` sets how many draws are made: six numbers are six draws of a float but
// only two of a vector.
struct SValueCase {
  const char* what;
  EKind kind;
  const char* xml;
  int arraySize;   // index values: the array size of the instance
  int restartAt;   // restart (with dtzero) before this draw; -1 never
  std::vector<float> expected;  // per draw: one number, or x, y, z
};

// Just under one half, so that cutting to an integer shows: a count from 0 to 10 draws about
// 4.9998 and gives 4, and a random index into 4 entries gives 1, not 2.
const float kR = 16383.0f / 32767.0f;  // the scripted draw

const SValueCase kValueCases[] = {
    {"float 1..3 step 0.5 wraps, a restart starts over", FLOAT, "<V mi='1' ma='3' dt='0.5' dtzero='1'/>", 0, 4,
     {1, 2, 3, 1, 1}},
    {"float from 2 stepping by 1 ramps without end", FLOAT, "<V b='2' dt='1'/>", 0, -1, {2, 3, 4, 5}},
    {"float range without step draws", FLOAT, "<V mi='0' ma='10'/>", 0, -1, {10 * kR}},
    {"count 1..3 step 1", COUNT, "<Add mi='1' ma='3' dt='1'/>", 0, -1, {1, 2, 3, 1, 2, 3}},
    {"count range without step truncates", COUNT, "<Add mi='0' ma='10'/>", 0, -1, {4}},
    {"vector on a segment", VECTOR, "<Pos><Beg x='0' y='0' z='0'/><End x='0' y='10' z='0'/></Pos>", 0, -1,
     {0, 10 * kR, 0}},
    {"vector stepping along a direction", VECTOR, "<Pos dt='1'><Beg x='1'/><Dir x='0' y='2' z='0'/></Pos>", 0, -1,
     {1, 0, 0, 1, 1, 0, 1, 2, 0}},
    {"index of 5 stepping by 2", INDEX, "<PosArray dt='2'/>", 5, -1, {0, 2, 4, 0}},
    {"index of 1 gives beg", INDEX, "<PosArray dt='2' rd='1' beg='3'/>", 1, -1, {3, 3}},
    {"index at random", INDEX, "<PosArray rd='1'/>", 4, -1, {1}},
    {"impulse fixed direction times magnitude", IMPULSE, "<Impulse z='2' b='3'/>", 0, -1, {0, 0, 6}},
    {"impulse toward an end point is a unit direction", IMPULSE,
     "<Impulse b='3'><Beg/><End x='0' y='10' z='0'/></Impulse>", 0, -1, {0, 3, 0}},
    {"impulse turned a quarter about the vertical", IMPULSE, "<Impulse x='1' b='2' ab='1.5707964'/>", 0, -1,
     {0, 0, 2}},
};

class CatalogueValueTest : public ::testing::TestWithParam<SValueCase> {};

// The element belongs to `doc`, which must live as long as the element is used.
const zelxml::TiXmlElement* Parse(zelxml::TiXmlDocument& doc, const char* xml) {
  doc.Parse(xml);
  return doc.RootElement();
}

TEST_P(CatalogueValueTest, SuccessiveDrawsFollowTheSettings) {
  const SValueCase& c = GetParam();
  moru_test::CScriptedRandom random({16383});
  zelxml::TiXmlDocument doc;
  const zelxml::TiXmlElement* element = Parse(doc, c.xml);
  ASSERT_NE(element, nullptr);
  CPPValue<float> f;
  CPPValue<int> n;
  CPPVec3 v;
  CPPPosArray index;
  CPPImpulse impulse;
  ReadPPValue(element, "", f);
  ReadPPCount(element, n);
  ReadPPVec3(element, v);
  ReadPPPosArray(element, index);
  ReadPPImpulse(element, impulse);
  // Resize comes after reading because the settings decide how many slots a value keeps: a fixed
  // value has one for all instances.
  f.Resize(1);
  n.Resize(1);
  v.Resize(1);
  index.Resize(1);
  impulse.Resize(1);
  index.SetSize(0, c.arraySize);
  std::vector<float> got;
  const size_t width = (c.kind == VECTOR || c.kind == IMPULSE) ? 3 : 1;
  for (size_t draw = 0; got.size() < c.expected.size(); ++draw) {
    if (static_cast<int>(draw) == c.restartAt) {
      f.Restart(0);
      n.Restart(0);
    }
    zelmath::Vec3<float> p;
    switch (c.kind) {
      case FLOAT: got.push_back(f.Generate(0)); break;
      case COUNT: got.push_back(static_cast<float>(n.Generate(0))); break;
      case INDEX: got.push_back(static_cast<float>(index.Generate(0))); break;
      case VECTOR: p = v.Generate(0); break;
      case IMPULSE:
        // An impulse takes two steps: Calculate() works it out for the instance, then Get() reads
        // it.
        impulse.Calculate(0);
        p = impulse.Get(0);
        break;
    }
    if (width == 3) got.insert(got.end(), {p.x, p.y, p.z});
  }
  ASSERT_EQ(got.size(), c.expected.size());
  for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.expected[k], 1e-4f) << c.what << " value " << k;
}

INSTANTIATE_TEST_SUITE_P(Kinds, CatalogueValueTest, ::testing::ValuesIn(kValueCases));

TEST(CatalogueValueReadTest, DtzeroDefaultsAndFixedValuesShareOneSlot) {
  struct {
    const char* xml;
    // With dtzero left out, a float that steps through a range reads 0, while a fixed float and a
    // count read 1.
    int floatDtzero, countDtzero;
  } cases[] = {{"<V mi='1' ma='3' dt='0.5'/>", 0, 1}, {"<V b='2'/>", 1, 1}, {"<V b='2' dt='1' dtzero='1'/>", 1, 1}};
  for (const auto& c : cases) {
    zelxml::TiXmlDocument doc;
    CPPValue<float> f;
    CPPValue<int> n;
    ReadPPValue(Parse(doc, c.xml), "", f);
    ReadPPCount(doc.RootElement(), n);
    EXPECT_EQ(f.DtZero(), c.floatDtzero) << c.xml;
    EXPECT_EQ(n.DtZero(), c.countDtzero) << c.xml;
  }
  zelxml::TiXmlDocument doc;
  CPPValue<float> fixed;
  ReadPPValue(Parse(doc, "<KS b='2'/>"), "", fixed);
  EXPECT_EQ(fixed.Min(), 2.0f);
  EXPECT_EQ(fixed.Max(), 2.0f);
  fixed.Resize(50);
  EXPECT_EQ(fixed.Slots(), 1u);
  EXPECT_EQ(fixed.Current(49), 2.0f);
  fixed.Resize(0);
  EXPECT_EQ(fixed.Slots(), 0u);
}

TEST(CatalogueTrackTest, InterZeroHoldsThenJumpsAndInterOneBlends) {
  for (int inter : {0, 1}) {
    CPPMoveSystemValue<CPPValue<float>, float> track;
    CPPValue<float> a, b;
    a.Set(2, 2, 0, 1);
    b.Set(6, 6, 0, 1);
    track.AddKey(a, 1, inter);
    track.AddKey(b, 0, inter);
    track.Resize(1);
    track.Start(0);
    track.SetEndTime(0, 1.0f);
    track.Advance(0, 3.0f);  // from key 0 (reached at 1 s) toward key 1 at 3 s
    float y = 0;
    // Before key 0 the value is held; extending the blend's line backwards would give 1 here.
    ASSERT_TRUE(track.Evaluate(0, 0.5f, y));
    EXPECT_EQ(y, 2.0f);
    ASSERT_TRUE(track.Evaluate(0, 2.0f, y));
    // Half way from 1 s to 3 s the blend gives 2 + (6 - 2) * 0.5 = 4.
    EXPECT_EQ(y, inter ? 4.0f : 2.0f) << "inter " << inter;
    ASSERT_TRUE(track.Evaluate(0, 3.0f, y));
    EXPECT_EQ(y, 6.0f);
  }
  CPPMoveSystemValue<CPPValue<float>, float> empty;
  empty.Resize(1);
  float y = 0;
  EXPECT_FALSE(empty.Evaluate(0, 0, y));
  EXPECT_FALSE(empty.Evaluate(3, 0, y));
}

// Equal minimum and maximum with no step, so no draw can change the number. The tests use it for
// key values as well as for times.
CPPValue<float> Seconds(float s) {
  CPPValue<float> v;
  v.Set(s, s, 0, 1);
  return v;
}

// Advance() returns 0 inside a frame, 1 at a frame's end, -2 once the timeline is over and -1 for
// an unknown instance. `consumed` is how far the clock is past that end: 3 * 0.4 - 1 = 0.2.
TEST(CatalogueTimelineTest, OneKeyOfASecondEndsOnTheThirdPushOfFourTenths) {
  CPPMoveSystemTime timeline;
  timeline.AddKey(Seconds(1), 0x9);
  timeline.Resize(1);
  timeline.Start(0);
  uint32_t flags = 0;
  float consumed = -1;
  timeline.Push(0, 0.4f);
  EXPECT_EQ(timeline.Advance(0, flags, consumed), 0);
  timeline.Push(0, 0.4f);
  EXPECT_EQ(timeline.Advance(0, flags, consumed), 0);
  timeline.Push(0, 0.4f);
  EXPECT_EQ(timeline.Advance(0, flags, consumed), 1);
  EXPECT_EQ(flags, 0x9u);
  EXPECT_NEAR(consumed, 0.2f, 1e-5f);
  EXPECT_EQ(timeline.Advance(0, flags, consumed), -2);
  EXPECT_EQ(timeline.Advance(5, flags, consumed), -1);
}

// The frames end at 1 s, 3 s and 3.5 s, and the answer is the end of the next frame that carries
// the bit, counted from the start. Loop count -1 repeats without end, 0 plays once. From the last
// frame, 0x8 comes again at 3.5 + 3 = 6.5 s.
TEST(CatalogueTimelineTest, NextChangeTimesAcrossKeysAndLoops) {
  for (int loop : {-1, 0}) {
    CPPMoveSystemTime timeline;
    timeline.AddKey(Seconds(1), 0x2);
    timeline.AddKey(Seconds(2), 0x8);
    timeline.AddKey(Seconds(0.5f), 0x2);
    timeline.SetLoopCount(loop);
    timeline.Resize(1);
    timeline.Start(0);
    float t = 0;
    ASSERT_TRUE(timeline.NextChangeTime(0, 0x2, t));
    EXPECT_EQ(t, 1.0f);
    ASSERT_TRUE(timeline.NextChangeTime(0, 0x8, t));
    EXPECT_EQ(t, 3.0f);
    // A bit no key holds: a looping timeline answers after a whole round, a single pass never.
    EXPECT_EQ(timeline.NextChangeTime(0, 0x800, t), loop != 0);
    if (loop) {
      EXPECT_EQ(t, 3.5f);
    }
    uint32_t flags = 0;
    float consumed = 0;
    timeline.Push(0, 3.2f);
    // One call reports one frame end, so a push across several frames needs a loop: 3.2 s passes
    // the ends at 1 s and 3 s.
    while (timeline.Advance(0, flags, consumed) == 1) {
    }
    // In the last frame (3 s to 3.5 s): the 2 s frame comes again only by looping.
    EXPECT_EQ(timeline.NextChangeTime(0, 0x8, t), loop != 0) << loop;
    if (loop) {
      EXPECT_EQ(t, 6.5f);
    }
  }
}

// The last argument of the first key makes Start() go straight to key 1. The first key's own
// second is not played; its 5 only begins the blend to 9 over the 2 s of key 1, which gives 5 + 4
// * 0.5 = 7 at 1 s.
TEST(CatalogueTimelineTest, SkipFirstStartsBetweenTheFirstTwoKeys) {
  CPPMoveSystemTimeOld<CPPValue<float>, float> timeline;
  timeline.AddKey(Seconds(1), Seconds(5), 1, 1);
  timeline.AddKey(Seconds(2), Seconds(9), 1, 0);
  timeline.Resize(1);
  timeline.Start(0);
  EXPECT_EQ(timeline.Cursor(0)->key, 1);
  timeline.Set(0, 1.0f);
  EXPECT_EQ(timeline.Advance(0), 0);
  EXPECT_NEAR(timeline.Current(0), 7.0f, 1e-5f);
  timeline.Set(0, 2.5f);
  // In CPPMoveSystemTime the same -1 stands for an unknown instance.
  EXPECT_EQ(timeline.Advance(0), -1);  // ended within this call
  EXPECT_EQ(timeline.Current(0), 9.0f);
  EXPECT_EQ(timeline.Advance(0), -2);
}

// Endless frames of no length never use up the pushed time, so draining them could go on for ever.
// The plain timeline must stop after at most one round, four ends for four keys, and report ends
// again on the next push.
TEST(CatalogueTimelineTest, LoopingFramesOfNoTimeStopWithinTheCall) {
  for (int keys : {1, 4}) {
    CPPMoveSystemTime plain;
    CPPMoveSystemTimeOld<CPPValue<float>, float> valued;
    for (int k = 0; k < keys; ++k) {
      plain.AddKey(Seconds(0), 0x1);
      valued.AddKey(Seconds(0), Seconds(static_cast<float>(k)), 0, 0);
    }
    plain.SetLoopCount(-1);
    valued.SetLoopCount(-1);
    plain.Resize(1);
    valued.Resize(1);
    plain.Start(0);
    valued.Start(0);
    for (int frame = 0; frame < 3; ++frame) {
      plain.Push(0, 0.016f);
      uint32_t flags = 0;
      float consumed = 0;
      // The limit of 1000 makes a timeline that does not stop fail the check below instead of
      // hanging the test.
      int ends = 0;
      while (plain.Advance(0, flags, consumed) == 1 && ends < 1000) ++ends;
      EXPECT_GE(ends, 1) << keys;
      EXPECT_LE(ends, keys) << keys;
      valued.Push(0, 0.016f);
      EXPECT_EQ(valued.Advance(0), 1) << keys;
      EXPECT_FALSE(valued.Passed(0));
    }
  }
}

}  // namespace
