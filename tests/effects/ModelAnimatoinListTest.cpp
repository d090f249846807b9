// The model with random animations on the recording device, scripted random: the still model
// without animations, the animation kept for clicks still chosen when alone, the wait between
// animations, freezing, and an animation that failed to load.
#include <gtest/gtest.h>

#include <string>

#include "EffectsFixture.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/ROModelAnimatoinList.h"
#include "scene/ModelAnimationManager.h"

namespace {

// f0 and f1 are the frames of the animation and Still is the model shown between animations. All
// are single quads, so any of them costs one DrawPrimitive.
const char kModels[] =
    "kind ZELM\n"
    "model f0\nsubmesh\n  quad 0 20 20 0 0\n"
    "model f1\nsubmesh\n  quad 0 30 30 0 0\n"
    "model Still\ntransform 1 0 0 0  0 1 0 0  0 0 1 0  5 0 5 1\nsubmesh\n  quad 0 10 10 0 0\n";

class ModelAnimatoinListTest : public effects_test::CEffectsTest {
 protected:
  // The base class goes first, because MakeModel and m_data come from it. The set "blink" has two
  // frames with a shortest time of 0.1 s each, about 0.2 s in all.
  void SetUp() override {
    effects_test::CEffectsTest::SetUp();
    m_file = MakeModel("idle.zelm", kModels);
    const std::string frames = m_data->Path() + "/idle.zelm";
    m_set = m_data->Path() + "/idle.xml";
    WriteData("idle.xml", "<Animations><Animation Name=\"blink\" FileModel=\"" + frames +
                              "\"><Cadr NameModel=\"f0\" MinTime=\"0.1\"/><Cadr NameModel=\"f1\" MinTime=\"0.1\"/>"
                              "</Animation></Animations>");
  }
  // The animation manager is global and would carry its sets into the next test, so it is
  // destroyed here, ahead of the base class's own teardown.
  void TearDown() override {
    zelgame::GlobalModelAnimationManagerDestroy();
    effects_test::CEffectsTest::TearDown();
  }
  // T1 and T2 are both 3, so the wait is 3 s whatever the random source gives. The result returned
  // is that of the load from the properties; the second Load, with flags only, follows it as a
  // separate step.
  HRESULT LoadFrom(CROModelAnimatoinList& object, const std::string& children, const std::string& attributes = "") {
    zelxml::TiXmlDocument document;
    document.Parse(("<P " + attributes + "><Model NameModel='Still' T1='3' T2='3'/>" + children + "</P>").c_str());
    const HRESULT result = object.Load(document.FirstChildElement(), m_file.c_str(), 0x10001);
    object.Load(0x10001);
    return result;
  }
  std::string Anim(const std::string& name, int click = 0) {
    return "<Anim Name='" + name + "' File='" + m_set + "' Click='" + std::to_string(click) + "'/>";
  }
  std::wstring m_file;
  std::string m_set;
};

TEST_F(ModelAnimatoinListTest, WithoutAnimationsTheStillModelShowsForEver) {
  moru_test::CScriptedRandom random({0});
  CROModelAnimatoinList object;
  ASSERT_EQ(LoadFrom(object, ""), 0);
  ASSERT_NE(object.GetModel(), nullptr);
  // 100 updates of 0.1 s make 10 s, more than three waits of 3 s, so a start that was merely late
  // would show up.
  for (int i = 0; i < 100; ++i) object.Update(0.1f, nullptr);
  EXPECT_EQ(object.GetCurrent(), -1);
  const int draws = CountCalls("DrawPrimitive");
  object.Render();
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws + 1);
  zel_string names[1];
  EXPECT_EQ(object.GetModelsNames(names, 1), 1);
  EXPECT_STREQ(names[0].str, L"Still");
}

TEST_F(ModelAnimatoinListTest, AnAnimationStartsEveryWaitPlusItsLengthAndALoneClickAnimationIsChosen) {
  moru_test::CScriptedRandom random({0});
  CROModelAnimatoinList object;
  ASSERT_EQ(LoadFrom(object, Anim("blink", 2)), 0);
  ASSERT_NE(object.GetAnimation(0), nullptr);
  object.Update(0.05f, nullptr);
  EXPECT_EQ(object.GetCurrent(), 0) << "the first starts on the first update; alone it is chosen though kept";
  EXPECT_FLOAT_EQ(object.GetWait(), 3.0f);
  // The animation plays its two frames, then the still model waits 3 s.
  float t = 0.0f;
  // The limit of 2 s ends the loop if the animation never does, and the check below then fails
  // instead of the test hanging.
  while (object.GetCurrent() == 0 && t < 2.0f) {
    object.Update(0.05f, nullptr);
    t += 0.05f;
  }
  ASSERT_EQ(object.GetCurrent(), -1) << "back to the still model";
  // 59 x 0.05 = 2.95 s stays short of the wait, and the next 0.1 s passes it at 3.05 s. The margin
  // of 0.05 s on both sides absorbs the rounding of the summed floats.
  for (int i = 0; i < 59; ++i) object.Update(0.05f, nullptr);
  EXPECT_EQ(object.GetCurrent(), -1) << "2.95 s of the wait";
  object.Update(0.1f, nullptr);
  EXPECT_EQ(object.GetCurrent(), 0);

  object.Stop(0);
  object.Stop(1);
  EXPECT_FALSE(object.IsStopped());
  object.Stop(2);
  EXPECT_TRUE(object.IsStopped());
  // 10 s would be enough for the animation to end many times over, so a current index still at 0
  // shows that the clock stands.
  for (int i = 0; i < 100; ++i) object.Update(0.1f, nullptr);
  EXPECT_EQ(object.GetCurrent(), 0) << "frozen";
}

TEST_F(ModelAnimatoinListTest, AChoiceOfAnAnimationThatFailedKeepsTheStillModelAndWaitsAgain) {
  // The second draw picks slot 1, which names no animation of the set.
  moru_test::CScriptedRandom random({0, 1});
  CROModelAnimatoinList object;
  ASSERT_EQ(LoadFrom(object, Anim("blink") + Anim("missing")), 0);
  // The failed animation keeps its slot, counted but null, so the random choice can still land on
  // it.
  EXPECT_EQ(object.GetAnimationCount(), 2);
  EXPECT_EQ(object.GetAnimation(1), nullptr);
  object.Update(0.05f, nullptr);
  EXPECT_EQ(object.GetCurrent(), -1);
  EXPECT_FLOAT_EQ(object.GetWait(), 3.0f);
  const int draws = CountCalls("DrawPrimitive");
  object.Render();
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws + 1) << "the still model";
}

TEST_F(ModelAnimatoinListTest, MoreThanTenAnimationsAreIgnoredWithAWarning) {
  moru_test::CScriptedRandom random({0});
  std::string anims;
  // Two animations go beyond the limit, but the warning is expected once and the load still
  // succeeds with the first ten.
  for (int i = 0; i < 12; ++i) anims += Anim("blink");
  CROModelAnimatoinList object;
  ASSERT_EQ(LoadFrom(object, anims), 0);
  EXPECT_EQ(object.GetAnimationCount(), 10);
  EXPECT_EQ(LogCount("More than 10 animations"), 1);
}

}  // namespace
