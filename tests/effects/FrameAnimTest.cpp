// The frame animation and the jellyfish on the recording device: the play modes' time steps,
// the frame picked from the time, start modes and overlay from Properties, mirrored frames under
// scaling, picking through hit frames, the own animation and object list files; the jellyfish's
// pulse count, its first rise, its sway and the mended step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EffectsFixture.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/Meduza.h"
#include "effects/SimpleFrameAnim.h"

namespace {

// Drives CSimpleFrameAnim and CMeduza with small XML strings and hand-fed time steps, then checks
// the time, frame, state, scale and position they report. The models below go into one file that
// LoadFrom hands over as the scene's model file: TemplateModelName 'Jelly' with NumOfFrames takes
// Jelly01 onwards from it, while Placed is asked for by its full name and brings its own position.
// Update turns a step into a time from 0 to 1 and that time into a frame, so a test that sets the
// time calls Update before it reads the frame. Random draws are scripted before the Update that
// takes them.
const char kFrames[] =
    "kind ZELM\n"
    "model Jelly01\nsubmesh\n  quad 0 10 10 0 0\n"
    "model Jelly02\nsubmesh\n  quad 0 12 12 0 0\n"
    "model Jelly03\nsubmesh\n  quad 0 14 14 0 0\n"
    "model Jelly04\nsubmesh\n  quad 0 16 16 0 0\n"
    "model Placed\nsubmesh\n  quad 0 16 16 0 0\ntransform 1 0 0 0  0 1 0 0  0 0 1 0  520 0 -280 1\n";
// Two triangles form a 10 by 10 square on the plane y = 0. The pick at (5, 0, 5) lies on the
// diagonal they share, so a point on an edge has to count as a hit.
const char kHits[] =
    "kind ZELT\n"
    "model Hit01\npoint 0 0 0\npoint 10 0 0\npoint 10 0 10\npoint 0 0 10\ntriangle 0 1 2\ntriangle 0 2 3\n";

class FrameAnimTest : public effects_test::CEffectsTest {
 protected:
  void SetUp() override {
    // The base set-up goes first, since MakeModel and the data directory the tests write to belong
    // to that fixture.
    effects_test::CEffectsTest::SetUp();
    m_file = MakeModel("jelly.zelm", kFrames);
    m_hits = MakeModel("jelly.zelt", kHits);
  }
  // Takes the first element whatever its name, which lets the tests write a short P for
  // Properties. The document is destroyed on return, before the tests update the object.
  HRESULT LoadFrom(zelgame::CBaseObject& object, const std::string& properties) {
    zelxml::TiXmlDocument document;
    document.Parse(properties.c_str());
    return object.Load(document.FirstChildElement(), m_file.c_str(), 0x10001);
  }
  // Cuts each wide character down to one char, which keeps a path intact as long as it is plain
  // ASCII.
  std::string Narrow(const std::wstring& wide) { return std::string(wide.begin(), wide.end()); }
  std::wstring m_file;
  std::wstring m_hits;
};

TEST_F(FrameAnimTest, ThePlayModesStepTheTime) {
  // The step is added to or taken from the time, and the mode decides what happens past an end.
  // Ping-pong folds back and turns round: 0.9 + 0.3 = 1.2 becomes 0.8 with direction 0. Loop
  // subtracts 1 and gives 0.2; loop back turns 0.1 - 0.3 = -0.2 into 0.8. A step over 1 is not
  // fully wrapped: 0.5 + 1.7 = 2.2 ends at 1.0, not 0.2. A single pass stops at 1.0 and drops to
  // state 0.
  const struct {
    const char* name;
    void (CSimpleFrameAnim::*start)();
    float time;
    int direction;
    float step;
    float expectedTime;
    int expectedDirection;
    int expectedState;
  } cases[] = {
      {"ping-pong up past 1", &CSimpleFrameAnim::PlayLoopUpDown, 0.9f, 1, 0.3f, 0.8f, 0, 4},
      {"ping-pong down past 0", &CSimpleFrameAnim::PlayLoopUpDown, 0.1f, 0, 0.3f, 0.2f, 1, 4},
      {"loop past 1", &CSimpleFrameAnim::PlayLoop, 0.9f, 1, 0.3f, 0.2f, 1, 3},
      {"loop back past 0", &CSimpleFrameAnim::PlayLoopBack, 0.1f, 1, 0.3f, 0.8f, 1, 5},
      {"loop with a step over 1", &CSimpleFrameAnim::PlayLoop, 0.5f, 1, 1.7f, 1.0f, 1, 3},
      {"once to the end", &CSimpleFrameAnim::PlayFromCurrent, 0.9f, 1, 0.3f, 1.0f, 1, 0},
  };
  for (const auto& c : cases) {
    CSimpleFrameAnim anim;
    ASSERT_EQ(LoadFrom(anim, "<P TemplateModelName='Jelly' NumOfFrames='4'/>"), 0);
    (anim.*c.start)();
    // Time and direction are set after the mode is started, so the row's values hold whatever the
    // start method does to them.
    anim.SetTime(c.time);
    anim.SetPingPongDirection(c.direction);
    // The speed factor multiplies the frame time, so with the 1 second Update below it is the
    // whole step.
    anim.SetFactorSpeed(c.step);
    anim.Update(1.0f, nullptr);
    EXPECT_NEAR(anim.GetTime(), c.expectedTime, 1e-5f) << c.name;
    EXPECT_EQ(anim.GetPingPongDirection(), c.expectedDirection) << c.name;
    EXPECT_EQ(anim.GetPlayState(), c.expectedState) << c.name;
  }

  // Play in state 1 does not rewind; after a finished pass it starts again.
  CSimpleFrameAnim once;
  ASSERT_EQ(LoadFrom(once, "<P TemplateModelName='Jelly' NumOfFrames='4' OnStart='Play' SetFactorSpeed='0.5'/>"), 0);
  // 1 second at factor 0.5 brings the time to 0.5, halfway through the pass, where Play must leave
  // it.
  once.Update(1.0f, nullptr);
  once.Play();
  EXPECT_FLOAT_EQ(once.GetTime(), 0.5f);
  // 0.5 + 2 * 0.5 = 1.5 passes the end, so the time stops at 1, the last of the four frames (index
  // 3) stays up and the state returns to 0.
  once.Update(2.0f, nullptr);
  EXPECT_EQ(once.GetPlayState(), 0);
  EXPECT_EQ(once.GetCurrentFrame(), 3);
  once.Play();
  EXPECT_EQ(once.GetTime(), 0.0f);
}

TEST_F(FrameAnimTest, TheFrameIsTheTimeRoundedHalfUpAndStopRewindsToTheStartMode) {
  CSimpleFrameAnim two;
  ASSERT_EQ(LoadFrom(two, "<P TemplateModelName='Jelly' NumOfFrames='2'/>"), 0);
  EXPECT_EQ(two.GetFrameCount(), 2u);
  // The frame is time * (count - 1) + 0.5 rounded down. With two frames 0.49 gives 0.99, frame 0,
  // and 0.5 gives 1.0, frame 1. The last pair checks that the frame also goes back.
  for (const auto& c : {std::make_pair(0.49f, 0), std::make_pair(0.5f, 1), std::make_pair(0.0f, 0)}) {
    two.SetTime(c.first);
    two.Update(0.0f, nullptr);
    EXPECT_EQ(two.GetCurrentFrame(), c.second) << c.first;
  }
  // Start modes use the same numbers as GetPlayState, with -1 for none. OnStart is case-sensitive,
  // so 'play' gives -1; Infinity '2' selects the ping-pong mode 4 and '0' selects nothing. A
  // loaded Overlay is clamped to 0..1.
  const struct {
    const char* properties;
    int startMode;
    float overlay;
  } loads[] = {
      {"<P TemplateModelName='Jelly' NumOfFrames='4' OnStart='play' Overlay='-2'/>", -1, 0.0f},
      {"<P TemplateModelName='Jelly' NumOfFrames='4' OnStart='PlayLoopBack' Overlay='3'/>", 5, 1.0f},
      {"<P TemplateModelName='Jelly' NumOfFrames='4' Infinity='2'/>", 4, 0.0f},
      {"<P TemplateModelName='Jelly' NumOfFrames='4' Infinity='0'/>", -1, 0.0f},
  };
  for (const auto& c : loads) {
    CSimpleFrameAnim anim;
    ASSERT_EQ(LoadFrom(anim, c.properties), 0);
    EXPECT_EQ(anim.GetStartMode(), c.startMode) << c.properties;
    EXPECT_EQ(anim.GetOverlay(), c.overlay) << c.properties;
  }
  CSimpleFrameAnim overlay;
  ASSERT_EQ(LoadFrom(overlay, "<P TemplateModelName='Jelly' NumOfFrames='4' Overlay='0.4'/>"), 0);
  // Unlike the load, the setter does not clamp: a value out of range is ignored and 0.4 stays.
  overlay.SetOverlay(1.5f);
  EXPECT_FLOAT_EQ(overlay.GetOverlay(), 0.4f);

  CSimpleFrameAnim looping;
  ASSERT_EQ(LoadFrom(looping, "<P TemplateModelName='Jelly' NumOfFrames='4' OnStart='PlayLoop'/>"), 0);
  looping.Update(0.5f, nullptr);
  // Stop returns to the start mode from Properties, not to the mode in progress. Here that is the
  // loop; below, PlayLoop was called by hand on an object without a start mode, so Stop ends in
  // state 0.
  looping.Stop(0);
  EXPECT_EQ(looping.GetTime(), 0.0f);
  EXPECT_EQ(looping.GetPlayState(), 3) << "rewinds and goes on looping";
  CSimpleFrameAnim plain;
  ASSERT_EQ(LoadFrom(plain, "<P TemplateModelName='Jelly' NumOfFrames='4'/>"), 0);
  plain.PlayLoop();
  plain.Update(0.5f, nullptr);
  plain.Stop(0);
  EXPECT_EQ(plain.GetPlayState(), 0);
  EXPECT_EQ(plain.GetCurrentFrame(), 0);
}

TEST_F(FrameAnimTest, MirroredFramesStayMirroredAndHitFramesPick) {
  // The second frame is mirrored by FlipX and there is one hit frame for two frames, so index 1
  // has no partner to pick.
  WriteData("anim.xml", "<Animation><Frames FileName='" + Narrow(m_file) +
                            "'><F ModelName='Jelly01'/><F ModelName='Jelly02' FlipX='1'/></Frames>"
                            "<hitFrames FileName='" + Narrow(m_hits) + "'><H ModelName='Hit01'/></hitFrames></Animation>");
  CSimpleFrameAnim anim;
  anim.LoadFromFile(moru_test::Wide(m_data->Path() + "/anim.xml").c_str(), 0x10001);
  ASSERT_EQ(anim.GetFrameCount(), 2u);
  ASSERT_EQ(anim.GetHitFrameCount(), 1u);
  anim.SetScale(zelmath::Vec3<float>(2.0f, 1.0f, 3.0f));
  EXPECT_FLOAT_EQ(anim.GetFrame(0)->GetScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(anim.GetFrame(1)->GetScaleX(), -2.0f);
  // The factor replaces the earlier scale instead of multiplying it: 2 * 0.5 would give 1, but the
  // width becomes 0.5, negative for the mirrored frame.
  anim.SetScaleFactor(0.5f);
  EXPECT_FLOAT_EQ(anim.GetFrame(1)->GetScaleX(), -0.5f);
  EXPECT_FLOAT_EQ(anim.GetFrame(1)->GetScaleZ(), 0.5f);
  anim.SetScaleFactor(1.0f);

  anim.SetTime(0.0f);
  // An Update of 0 moves no time but selects the frame for the time just set, and picking goes by
  // that frame.
  anim.Update(0.0f, nullptr);
  EXPECT_TRUE(anim.PickHitFrame(zelmath::Vec3<float>(5.0f, 0.0f, 5.0f)));
  EXPECT_FALSE(anim.PickHitFrame(zelmath::Vec3<float>(50.0f, 0.0f, 5.0f)));
  anim.SetTime(1.0f);
  anim.Update(0.0f, nullptr);
  EXPECT_FALSE(anim.PickHitFrame(zelmath::Vec3<float>(5.0f, 0.0f, 5.0f))) << "the second frame has no hit frame";

  // An added frame gets a base scale, mirrored when the model is.
  CSimpleFrameAnim added;
  // The mirrored frame is added first, so the sign has to follow the frame and not its index. The
  // null frame is ignored and the count stays 2.
  added.AddFrame(anim.GetFrame(1));
  added.AddFrame(anim.GetFrame(0));
  added.AddFrame(nullptr);
  added.SetScale(zelmath::Vec3<float>(3.0f, 1.0f, 1.0f));
  ASSERT_EQ(added.GetFrameCount(), 2u);
  EXPECT_FLOAT_EQ(added.GetFrame(0)->GetScaleX(), -3.0f);
  EXPECT_FLOAT_EQ(added.GetFrame(1)->GetScaleX(), 3.0f);
}

TEST_F(FrameAnimTest, FramesStandWhereTheirFilePutsThem) {
  CSimpleFrameAnim anim;
  ASSERT_EQ(LoadFrom(anim, "<P Smooth='1'><Frames FileName='" + Narrow(m_file) + "'><F ModelName='Placed'/></Frames></P>"),
            0);
  ASSERT_EQ(anim.GetFrameCount(), 1u);
  EXPECT_FLOAT_EQ(anim.GetFrame(0)->GetLocationMatrix3D().m30, 520.0f);
  // Setting the world matrix must keep the frame's placement: x = 520 from the model file is still
  // in the combined matrix.
  anim.SetWorldMatrix3D(zelmath::Mat4<float>());
  EXPECT_FLOAT_EQ(anim.GetFrame(0)->GetTempMatrix3D().m30, 520.0f);
}

TEST_F(FrameAnimTest, TheOwnFilesLogWhatIsMissing) {
  CSimpleFrameAnim anim;
  anim.LoadFromFile(L"missing.xml", 0);
  EXPECT_EQ(LogCount("Load missing.xml"), 1);
  WriteData("list.xml", "<Objects><Object Type='FRAME_ANIM' NameObj='Jelly'><Properties TemplateModelName='Jelly' "
                        "NumOfFrames='3'/></Object><Object Type='FRAME_ANIM' NameObj='Bare'/></Objects>");
  WriteData("empty.xml", "<Other/>");
  const std::wstring list = moru_test::Wide(m_data->Path() + "/list.xml");
  // Each row gets one stage further before it fails: no file, no Objects tag, no object of that
  // name, no Properties in the object found. All of them return false and log one line.
  const struct {
    std::wstring file;
    const wchar_t* name;
    bool result;
    const char* line;
  } cases[] = {
      {L"none.xml", L"Jelly", false, "Load file none.xml"},
      {moru_test::Wide(m_data->Path() + "/empty.xml"), L"Jelly", false, "Tag Objects not found"},
      {list, L"Other", false, "Other not found"},
      {list, L"Bare", false, "Tag Properties not found"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(anim.LoadFromSceneFile(c.file.c_str(), c.name, 0x10001), c.result) << c.line;
    EXPECT_EQ(LogCount(c.line), 1) << c.line;
  }
  // The template frames come from the scene's model file, which an object list does not name.
  EXPECT_TRUE(anim.LoadFromSceneFile(list.c_str(), L"Jelly", 0x10001));
}

TEST_F(FrameAnimTest, TheJellyfishCountsItsPulsesRisesAndSways) {
  const std::string body = "<P TemplateModelName='Jelly' NumOfFrames='4'>";
  CMeduza jelly;
  ASSERT_EQ(LoadFrom(jelly, body + "<PropertiesCMeduza Step='100' PauseTime='2'/></P>"), 0);
  ASSERT_NE(jelly.GetBody(), nullptr);
  EXPECT_EQ(jelly.GetStepCount(), 900 / 100 + 5) << "the display's height in world units";
  jelly.SetStep(100);
  // The load allows 5 extra pulses (14) where the setter allows 1 (10).
  EXPECT_EQ(jelly.GetStepCount(), 900 / 100 + 1);

  CMeduza rising;
  ASSERT_EQ(LoadFrom(rising, body + "<PropertiesCMeduza PauseTime='2'/></P>"), 0);
  moru_test::CScriptedRandom random({32767});
  float t = 0.0f;
  // The 5 second limit ends the loop if the rise fails to start. Forty steps of 0.05 make the 2
  // second pause, and 1.9 leaves room for rounding.
  while (rising.GetStepIndex() != 1 && t < 5.0f) {
    rising.Update(0.05f, nullptr);
    t += 0.05f;
  }
  EXPECT_EQ(rising.GetStepIndex(), 1);
  EXPECT_GT(t, 1.9f) << "the first rise waits PauseTime";
  EXPECT_FLOAT_EQ(rising.GetColumnX(), (100.0f - 1366.0f) / 2.0f) << "r 1: the column at the far left";
  EXPECT_FLOAT_EQ(rising.GetStart().z, -450.0f);

  // A column range of the data holds the column; one without both ends, or with its ends
  // swapped, is reported and the left half kept.
  const struct {
    // With both ends given, r 0 gives the left end and r 1 the right one. The fallback column runs
    // the other way, with r 1 at its far left, (100 - 1366) / 2 = -633.
    const char* range;
    int random;
    float column;
  } kRanges[] = {{"ColumnLeft='-650' ColumnRight='-620'", 0, -650.0f},
                 {"ColumnLeft='-650' ColumnRight='-620'", 32767, -620.0f},
                 {"ColumnLeft='-650'", 32767, (100.0f - 1366.0f) / 2.0f},
                 {"ColumnLeft='-620' ColumnRight='-650'", 32767, (100.0f - 1366.0f) / 2.0f}};
  for (const auto& c : kRanges) {
    SCOPED_TRACE(c.range);
    CMeduza lane;
    ASSERT_EQ(LoadFrom(lane, body + "<PropertiesCMeduza PauseTime='0.1' " + c.range + "/></P>"), 0);
    moru_test::CScriptedRandom pick({c.random});
    for (int i = 0; i < 20 && lane.GetStepIndex() != 1; ++i) lane.Update(0.05f, nullptr);
    ASSERT_EQ(lane.GetStepIndex(), 1);
    EXPECT_FLOAT_EQ(lane.GetColumnX(), c.column);
    EXPECT_NEAR(lane.GetBody()->GetPosition3D().x, c.column, 5.01f) << "the body rises in it, swaying";
  }
  // One report each from the row without ColumnRight and the row with swapped ends.
  EXPECT_EQ(LogCount("column range"), 2);

  // Sway: half a sine of 5 units either side.
  for (int side : {1, 0}) {
    CMeduza sway;
    ASSERT_EQ(LoadFrom(sway, body + "</P>"), 0);
    sway.SetSwaySide(side);
    sway.SetPulseTime(0.5f);
    // The first argument 0 leaves the pulse at 0.5, the peak of the half sine, so x is 5 * sin(pi
    // / 2) = 5 to the chosen side.
    sway.UpdateSwim(0.0f, 0.0f, 10.0f);
    EXPECT_NEAR(sway.GetBody()->GetPosition3D().x, side ? 5.0f : -5.0f, 1e-4f) << side;
  }
  // An overshooting pulse snaps to its target.
  CMeduza snap;
  ASSERT_EQ(LoadFrom(snap, body + "</P>"), 0);
  snap.SetFrameAnim(new CSimpleFrameAnim(), 0);
  // The new body starts without frames and borrows one from rising, which is declared earlier and
  // so outlives snap.
  snap.GetBody()->AddFrame(rising.GetBody()->GetFrame(0));
  snap.SetPulseTime(0.9f);
  snap.UpdateSwim(1.0f, 0.0f, 10.0f);
  // One default step of 100 above the start at -450, and the pulse time returns to 0 for the next
  // pulse.
  EXPECT_FLOAT_EQ(snap.GetBody()->GetPosition3D().z, -450.0f + 100.0f);
  EXPECT_EQ(snap.GetPulseTime(), 0.0f);

  CMeduza zero;
  ASSERT_EQ(LoadFrom(zero, body + "<PropertiesCMeduza Step='0'/></P>"), 0);
  // A step of 0 could not divide the height into pulses, so the load logs it and uses 100.
  EXPECT_EQ(zero.GetStepSize(), 100);
  EXPECT_EQ(LogCount("is not positive"), 1);
}

}  // namespace
