// The glints on the recording device, scripted random where ranges are drawn: their first flashes
// spread over the delay, the load rules and the missing parts' lines, a whole cycle through the
// states with fixed ranges (no random draw), the scale modes, a Begin of no time, and the draws a
// resting glint makes.
#include <gtest/gtest.h>

#include <string>

#include "EffectsFixture.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/Blesk.h"

namespace {

// The last transform row puts this model at y 7, while the points in kPoints have y 3. The two
// differ so that a test can tell which one a glint's height comes from.
const char kGlint[] =
    "kind ZELM\nmodel Glint\ntransform 1 0 0 0  0 1 0 0  0 0 1 0  0 7 0 1\nsubmesh\n  quad 0 4 4 0 0\n";
const char kPoints[] = "kind ZELP\nmodel Places\npoint 10 3 20\npoint 30 3 40\npoint 50 3 60\npoint 70 3 80\n";

class BleskTest : public effects_test::CEffectsTest {
 protected:
  void SetUp() override {
    // The base SetUp has to run first: it creates the data folder that both MakeModel calls write
    // into.
    effects_test::CEffectsTest::SetUp();
    m_file = MakeModel("glint.zelm", kGlint);
    m_points = MakeModel("glint.zelp", kPoints);
  }
  // Builds the element around the given children and returns Load's result unchecked, so the
  // failure tests can use it too. The path of the points file is narrowed one character at a time
  // and set between single quotes, so it must be plain ASCII without an apostrophe. The document
  // dies on return, before the tests use the glints.
  HRESULT LoadFrom(CBlesk& glints, const std::string& children, const std::string& point = "") {
    zelxml::TiXmlDocument document;
    const std::string points(m_points.begin(), m_points.end());
    document.Parse(("<P NameModel='Glint' NamePoint='" + points + "' NameModelPoint='Places'>" +
                    (point.empty() ? "<Point MinDeltaTime='2'/>" : point) + children + "</P>")
                       .c_str());
    return glints.Load(document.FirstChildElement(), m_file.c_str(), 0x10001);
  }
  std::wstring m_file;
  std::wstring m_points;
};

const char kPhases[] = "<Begin MinTime='1' MinSpeed='2'/><Center MinTime='1' MinSpeed='3'/><End MinTime='1' MinSpeed='4'/>";

TEST_F(BleskTest, FirstFlashesSpreadOverTheDelayAndAWholeCycleDrawsNothingAtRandom) {
  // Installed before the load, so that draws made while loading would also show in the count of 0
  // checked at the end.
  moru_test::CScriptedRandom random({0});
  CBlesk glints;
  ASSERT_EQ(LoadFrom(glints, kPhases, "<Point MinDeltaTime='2' MinScale='2' BaseAlpha='0'/>"), 0) << Log();
  ASSERT_EQ(glints.GetGlints().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(glints.GetGlints()[i].state, 1);
    // A delay of 2 s shared by four points gives steps of 2 / 4 = 0.5 s: the glints wait 0, 0.5, 1
    // and 1.5 s.
    EXPECT_FLOAT_EQ(glints.GetGlints()[i].duration, 0.5f * float(i));
    EXPECT_FLOAT_EQ(glints.GetGlints()[i].localMatrix.m[3][0], 10.0f + 20.0f * float(i));
    EXPECT_FLOAT_EQ(glints.GetGlints()[i].localMatrix.m[3][1], 7.0f) << "the glint model's own depth";
  }
  // Glint 0 starts at once; the others 0.5 s apart.
  glints.Update(0.01f, nullptr);
  EXPECT_EQ(glints.GetGlints()[0].state, 2);
  EXPECT_EQ(glints.GetGlints()[1].state, 1);
  // The total is now 0.51 s, past the 0.5 s of glint 1 but short of the 1 s of glint 2.
  glints.Update(0.5f, nullptr);
  EXPECT_EQ(glints.GetGlints()[1].state, 2);
  EXPECT_EQ(glints.GetGlints()[2].state, 1);
  // Through the whole cycle: Begin (its last tenth), Center, End, then back to 0.
  const SBleskGlint& first = glints.GetGlints()[0];
  // One bit for each state seen. It starts with the present state, which the loop would miss if
  // the next update left it.
  int seen = 1 << first.state;
  // The cap of 400 steps, 8 s in all, makes a glint that never comes back to 0 fail the test
  // instead of hanging it.
  for (int i = 0; i < 400 && first.state != 0; ++i) {
    glints.Update(0.02f, nullptr);
    seen |= 1 << first.state;
  }
  EXPECT_EQ(first.state, 0);
  // 0x7C is 4 + 8 + 16 + 32 + 64, the bits of states 2 to 6. The mask leaves out bit 0, set when
  // the loop ends.
  EXPECT_EQ(seen & 0x7C, 0x7C) << "states 2 to 6 each seen: " << seen;
  EXPECT_EQ(random.Taken(), 0) << "fixed ranges draw nothing";
  // At rest with BaseAlpha 0 a glint in state 0 makes no draw; one in state 1 draws at 0.
  const int draws = CountCalls("DrawPrimitive");
  // The states are written by hand because the glints started at different times and stand at
  // different points of the cycle. Only glint 2 is left in state 1, so exactly one more draw is
  // expected.
  glints.Glints()[1].state = 0;
  glints.Glints()[2].state = 1;
  glints.Glints()[3].state = 0;
  glints.Glints()[0].state = 0;
  glints.Render();
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws + 1);
}

TEST_F(BleskTest, TheScaleModesAndABeginOfNoTime) {
  // Here peak is the scale on reaching state 4 and after the scale back in state 0. With MinScale
  // 2 and no BaseScale, Begin '1' climbs from 0.1 to 2, '-1' falls from 2 to 0.1, and '0' stays at
  // 0.1; End '-1' brings the 2 back down to 0.1.
  const struct {
    const char* begin;
    const char* end;
    float peak;
    float after;
  } cases[] = {
      {"<Begin Scale='0' MinTime='1'/>", "<End Scale='0' MinTime='1'/>", 0.1f, 0.1f},
      {"<Begin Scale='1' MinTime='1'/>", "<End Scale='-1' MinTime='1'/>", 2.0f, 0.1f},
      {"<Begin Scale='-1' MinTime='1'/>", "<End Scale='0' MinTime='1'/>", 0.1f, 0.1f},
  };
  for (const auto& c : cases) {
    CBlesk glints;
    ASSERT_EQ(LoadFrom(glints, std::string(c.begin) + "<Center MinTime='1'/>" + c.end,
                       "<Point MinDeltaTime='0' MinScale='2'/>"),
              0);
    // A reference, not a copy: the loops below wait on the state that Update changes.
    SBleskGlint& g = glints.Glints()[0];
    glints.Update(0.01f, nullptr);
    ASSERT_EQ(g.state, 2) << c.begin;
    // Only the falling mode starts at the full scale of 2; the other two start from 0.1.
    EXPECT_FLOAT_EQ(g.scale, std::string(c.begin).find("-1") != std::string::npos ? 2.0f : 0.1f) << c.begin;
    while (g.state != 4) glints.Update(0.05f, nullptr);
    EXPECT_FLOAT_EQ(g.scale, c.peak) << c.begin;
    while (g.state != 0) glints.Update(0.05f, nullptr);
    EXPECT_FLOAT_EQ(g.scale, c.after) << c.end;
  }
  CBlesk instant;
  ASSERT_EQ(LoadFrom(instant, "<Begin MinTime='0'/><Center MinTime='1' MinSpeed='3'/><End/>",
                     "<Point MinDeltaTime='0' MinAlpha='0.7' MaxAlpha='0.7' MinScale='2'/>"),
            0);
  // Two updates are needed: one ends the wait of no length, as in the cases above, and the next
  // must pass the Begin of no time. Alpha, scale and speed must then hold their full values
  // although no ramp has run.
  instant.Update(0.01f, nullptr);
  instant.Update(0.01f, nullptr);
  const SBleskGlint& g = instant.GetGlints()[0];
  EXPECT_EQ(g.state, 4) << "straight to the hold";
  EXPECT_FLOAT_EQ(g.alpha, 0.7f);
  EXPECT_FLOAT_EQ(g.scale, 2.0f);
  EXPECT_FLOAT_EQ(g.speed, 3.0f);
}

TEST_F(BleskTest, TheLoadRulesAndTheMissingPartsLines) {
  CBlesk glints;
  ASSERT_EQ(LoadFrom(glints, kPhases,
                     "<Point BaseScale='-1' MinScale='0' MaxScale='0.5' MinAlpha='1.5' MaxAlpha='1.5' MinDeltaTime='-1'"
                     " MaxDeltaTime='-1'/>"),
            0);
  EXPECT_FLOAT_EQ(glints.GetBaseScale(), 0.1f);
  EXPECT_FLOAT_EQ(glints.GetScaleRange().min, 1.0f);
  EXPECT_FLOAT_EQ(glints.GetScaleRange().max, 1.0f) << "raised to the minimum";
  // Once the maximum is raised both ends are equal, so the range counts as fixed and needs no
  // draw.
  EXPECT_EQ(glints.GetScaleRange().random, 0);
  EXPECT_FLOAT_EQ(glints.GetAlphaRange().min, 1.0f);
  EXPECT_FLOAT_EQ(glints.GetAlphaRange().max, 1.5f) << "no upper clamp";
  EXPECT_FLOAT_EQ(glints.GetDelayRange().min, 0.0f);
  EXPECT_FLOAT_EQ(glints.GetDelayRange().max, 1.0f);
  // Both ends were given as -1, yet they load as 0 and 1. The range is no longer a single value,
  // so it is marked random.
  EXPECT_EQ(glints.GetDelayRange().random, 1);

  const struct {
    std::string children;
    const char* line;
  } cases[] = {
      {"<Center/><End/>", "No find teg Begin"},
      {"<Begin/><End/>", "No find teg Center"},
      {"<Begin/><Center/>", "No find teg End"},
  };
  for (const auto& c : cases) {
    CBlesk broken;
    EXPECT_EQ(LoadFrom(broken, c.children), E_FAIL) << c.line;
    // The log runs on through the whole test, so a count of 1 also shows that the earlier loads
    // did not write this line.
    EXPECT_EQ(LogCount(c.line), 1) << c.line;
    EXPECT_TRUE(broken.GetGlints().empty());
  }
  zelxml::TiXmlDocument document;
  document.Parse("<P NameModel='Glint'><Point/></P>");
  CBlesk noPoints;
  EXPECT_EQ(noPoints.Load(document.FirstChildElement(), m_file.c_str(), 0x10001), E_FAIL);
  EXPECT_EQ(LogCount("No find attribute  NamePoint"), 1);
  zelxml::TiXmlDocument other;
  other.Parse("<P NamePoint='x'/>");
  // The same object is loaded again after its failure, this time with the points named and the
  // model left out.
  EXPECT_EQ(noPoints.Load(other.FirstChildElement(), m_file.c_str(), 0x10001), E_FAIL);
  EXPECT_EQ(LogCount("No find attribute  NameModel"), 1);
}

}  // namespace
