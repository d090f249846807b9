// The flickering lamp and the light shafts on the recording device, on the fake clock of their
// frame times: the lamp's start, blinking, ramps, fades, several phases in one frame, its
// settings' floors and a cycle of zero-length phases; the shafts' scrolling dust, their texture
// passes and their flicker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/Lampa.h"
#include "effects/LuchiPil.h"
#include "support/TestSupport.h"
#include "support/TgaWriter.h"

namespace {

// Feeds CLampa and CLuchiPil frame times by hand and reads back their state, their alpha and the
// calls the recording device logged. Each object loads from an XML string and the model file
// below, then Update moves its clock and sets alpha or texture matrices, and Render issues the
// draws. The call counts keep growing through a test, so checks on draws compare a count taken
// before Render with one taken after. Where a length or target is random, the draws are scripted
// after the load, so the script serves the updates.
const char kModels[] =
    "kind ZELM\n"
    "model Lamp\n"
    "transform 1 0 0 0  0 1 0 0  0 0 1 0  30 0 40 1\n"
    "submesh\n"
    "  quad 0 20 20 0 0\n"
    "model Shafts\n"
    "submesh\n"
    "  diffuse 1 1 1 0.6\n"
    "  ambient 1 1 1 0.6\n"
    "  quad 0 20 20 0 0\n";

class LampShaftsTest : public effects_test::CEffectsTest {
 protected:
  void SetUp() override {
    // The model and the dust image are written through members of the base fixture, so its set-up
    // must run first.
    effects_test::CEffectsTest::SetUp();
    m_file = MakeModel("lamp.zelm", kModels);
    ASSERT_TRUE(moru_test::WriteTgaFile(*m_data / "dust.tga", 8, 8, [](int, int) { return 0x80FFFFFFu; }));
  }
  // The attributes go on the Properties element and the inner text becomes its children, which is
  // where the shafts look for their Pil and Luchi elements.
  template <class T>
  HRESULT LoadFrom(T& object, const std::string& attributes, const std::string& inner = "",
                   uint32_t flags = 0x10001) {
    zelxml::TiXmlDocument document;
    const std::string xml = "<Properties " + attributes + ">" + inner + "</Properties>";
    document.Parse(xml.c_str());
    return object.Load(document.RootElement(), m_file.c_str(), flags);
  }

  std::wstring m_file;
};

// A lamp's frames: the time of each frame and the state and alpha after it.
struct SFrame {
  float dt;
  // 0 is unlit, 1 ramping on, 2 lit and 3 ramping off.
  int state;
  // Expected both as the lamp's own alpha and on its mesh, which agree while SetAlpha has not been
  // called.
  float alpha;
};

struct SLampCase {
  const char* what;
  std::string attributes;
  // The frames run on one lamp, so each row continues from the time left over by the one before.
  std::vector<SFrame> frames;
};

}  // namespace

TEST_F(LampShaftsTest, TheLampsCycle) {
  const std::string blink = "NameModel=\"Lamp\" TimeVis=\"1\" TimeUnVis=\"2\" MinAlpha=\"0.1\" MaxAlpha=\"0.9\" ";
  // Time past the end of a phase carries into the next, and reaching the end exactly counts as
  // finished. From lit, 3.5 seconds use up 1 lit and 2 unlit and leave 0.5 in the next lit phase.
  // MinTimeVis and MinTimeUnVis add ramp phases of their own: halfway, alpha is (0.1 + 0.9) / 2 =
  // 0.5. TimeAddAlpha and TimeSubAlpha instead fade inside the phase just entered without
  // lengthening it: the unlit phase still lasts 2 seconds, the first of them spent fading.
  const SLampCase cases[] = {
      {"starts lit", blink + "TVisible=\"1\"", {{0.0f, 2, 0.9f}, {0.5f, 2, 0.9f}, {0.6f, 0, 0.1f}, {2.0f, 2, 0.9f}}},
      {"starts unlit", blink, {{0.0f, 0, 0.1f}, {1.9f, 0, 0.1f}, {0.2f, 2, 0.9f}}},
      {"ramps on and off",
       blink + "MinTimeVis=\"1\" MinTimeUnVis=\"0.5\"",
       {{2.0f, 1, 0.1f}, {0.5f, 1, 0.5f}, {0.5f, 2, 0.9f}, {1.0f, 3, 0.9f}, {0.25f, 3, 0.5f}, {0.25f, 0, 0.1f}}},
      {"fades into a phase entered directly",
       blink + "TVisible=\"1\" TimeAddAlpha=\"0.5\" TimeSubAlpha=\"1\"",
       {{1.0f, 0, 0.9f}, {0.5f, 0, 0.5f}, {0.5f, 0, 0.1f}, {1.0f, 2, 0.1f}, {0.25f, 2, 0.5f}, {0.25f, 2, 0.9f}}},
      {"several phases in one frame", blink + "TVisible=\"1\"", {{3.5f, 2, 0.9f}, {1.0f, 0, 0.1f}, {3.0f, 0, 0.1f}}},
      {"no phase lengths: never changes", "NameModel=\"Lamp\" MinAlpha=\"0.3\" MaxAlpha=\"0.9\"",
       {{5.0f, 0, 0.3f}}},
  };
  for (const SLampCase& c : cases) {
    CLampa lamp;
    ASSERT_EQ(LoadFrom(lamp, c.attributes), 0) << Log();
    for (size_t i = 0; i < c.frames.size(); ++i) {
      lamp.Update(c.frames[i].dt, nullptr);
      EXPECT_EQ(lamp.GetState(), c.frames[i].state) << c.what << " frame " << i;
      EXPECT_NEAR(lamp.GetCurAlpha(), c.frames[i].alpha, 1e-4) << c.what << " frame " << i;
      EXPECT_NEAR(lamp.GetMesh().GetAlphaAll(), c.frames[i].alpha, 1e-4) << c.what << " frame " << i;
    }
  }
}

TEST_F(LampShaftsTest, LampSettingsAlphaAndVisibility) {
  CLampa lamp;
  EXPECT_EQ(lamp.GetVisible(), 0);
  ASSERT_EQ(LoadFrom(lamp, "NameModel=\"Lamp\" TVisible=\"1\" TimeVis=\"1\" MaxAlpha=\"0.8\" MinTimeVis=\"2\" "
                           "MaxTimeVis=\"1\""),
            0);
  EXPECT_EQ(lamp.GetVisible(), 0) << "a lamp shows once it is made visible";
  // A maximum below its minimum is raised to it. The range 2 to 2 then has no spread, so the
  // random length stays off.
  EXPECT_FLOAT_EQ(lamp.GetMaxTimeVis(), 2.0f);
  EXPECT_EQ(lamp.GetRandTimeVis(), 0);
  // TVisible starts the lamp in its lit phase, whose length is TimeVis.
  EXPECT_FLOAT_EQ(lamp.GetPhaseTime(), 1.0f);
  // The set alpha multiplies the cycle's: 0.8 * 0.5 = 0.4 reaches the mesh, and GetAlpha still
  // returns the 0.5 that was set.
  lamp.SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(lamp.GetMesh().GetAlphaAll(), 0.4f);
  EXPECT_FLOAT_EQ(lamp.GetAlpha(), 0.5f);
  EXPECT_EQ(lamp.GetPosition3D(), zelmath::Vec3<float>(30, 0, 40));

  CLampa missing;
  EXPECT_EQ(LoadFrom(missing, "TimeVis=\"1\""), E_FAIL);
  EXPECT_EQ(LogCount("No find attribute  NameModel"), 1) << Log();
  // A missing attribute fails the load, but a model that is not in the file is logged and the load
  // still returns 0.
  EXPECT_EQ(LoadFrom(missing, "NameModel=\"None\" TimeVis=\"1\" TimeUnVis=\"1\""), 0);
  EXPECT_EQ(LogCount("Load lampa model."), 1) << Log();
  // The load stopped at the model: no cycle settings, and nothing drawn, quietly.
  missing.Update(1.5f, nullptr);
  // Had the phase lengths of 1 second been read, 1.5 seconds would have brought the lamp to state
  // 2.
  EXPECT_EQ(missing.GetState(), 0);
  ASSERT_EQ(m_render->BeginRender(), 1);
  const int draws = CountCalls("DrawPrimitive");
  const std::string logged = Log();
  missing.Render();
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws);
  EXPECT_EQ(Log(), logged);
  EXPECT_EQ(m_render->EndRender(), 1);
}

TEST_F(LampShaftsTest, ACycleOfZeroLengthPhasesEndsTheFrame) {
  CLampa lamp;
  ASSERT_EQ(LoadFrom(lamp, "NameModel=\"Lamp\" TVisible=\"1\" TimeVis=\"1\" TimeUnVis=\"1\" fRandTVis=\"1\" "
                           "fRandTUnVis=\"1\" MinAlpha=\"0.2\" MaxAlpha=\"0.7\""),
            0);
  moru_test::CScriptedRandom scripted({0});  // every phase length drawn as 0
  lamp.Update(1.5f, nullptr);
  // Phases of length 0 use up none of the frame's time, so Update has to give up after a few of
  // them or it would loop for ever. Either resting state is accepted, as long as the alpha belongs
  // to it.
  EXPECT_LE(scripted.Taken(), 4);
  const int state = lamp.GetState();
  EXPECT_TRUE(state == 0 || state == 2);
  EXPECT_FLOAT_EQ(lamp.GetCurAlpha(), state == 2 ? 0.7f : 0.2f);
  // No value is expected here: the test is that a later frame returns as well.
  lamp.Update(0.1f, nullptr);
}

TEST_F(LampShaftsTest, DustScrollsAndWrapsAndEachLayerIsOnePass) {
  CLuchiPil shafts;
  ASSERT_EQ(LoadFrom(shafts, "NameModel=\"Shafts\" TexturePil=\"dust.tga\"",
                     "<Pil du=\"0.25\" Speed=\"0.5\"/><Pil su=\"2\" sv=\"3\" Speed=\"0.1\"/>"),
            0)
      << Log();
  ASSERT_EQ(shafts.GetLayers().size(), 2u);
  shafts.Update(1.0f, nullptr);
  // The offset runs downwards by Speed * time, 0.5 * 1 here, and lands in m21; du goes to m20. The
  // second layer's su and sv scale through m00 and m11.
  EXPECT_FLOAT_EQ(shafts.GetLayers()[0].Offset, -0.5f);
  const zelmath::Mat4<float>& m = shafts.GetLayers()[0].TextureMatrix;
  EXPECT_FLOAT_EQ(m.m20, 0.25f);
  EXPECT_FLOAT_EQ(m.m21, -0.5f);
  EXPECT_FLOAT_EQ(shafts.GetLayers()[1].TextureMatrix.m00, 2.0f);
  EXPECT_FLOAT_EQ(shafts.GetLayers()[1].TextureMatrix.m11, 3.0f);
  shafts.Update(1.2f, nullptr);  // -1.1 wraps to -0.1
  EXPECT_NEAR(shafts.GetLayers()[0].Offset, -0.1f, 1e-5);

  ASSERT_EQ(m_render->BeginRender(), 1);
  const int draws = CountCalls("DrawPrimitive");
  // Flag 2 is D3DTTFF_COUNT2, two transformed coordinates, and 0 switches the transform off.
  const int on = CountCalls("SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, 2)");
  const int off = CountCalls("SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, 0)");
  shafts.Render();
  // One pass for the shafts themselves and one for each of the two dust layers. The transform is
  // switched on for each layer and off once per Render, even for shafts without dust, as the plain
  // object shows.
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws + 3);
  EXPECT_EQ(CountCalls("SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, 2)"), on + 2);
  EXPECT_EQ(CountCalls("SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, 0)"), off + 1);
  // Transform 17 is D3DTS_TEXTURE1, the matrix of the stage that carries the dust; -0.1 is the
  // wrapped offset.
  EXPECT_GE(CountCalls("SetTransform(17, [1 0 0 0 | 0 1 0 0 | 0.25 -0.1 1 0 | 0 0 0 1])"), 1);

  CLuchiPil plain;
  ASSERT_EQ(LoadFrom(plain, "NameModel=\"Shafts\""), 0);
  const int plainDraws = CountCalls("DrawPrimitive");
  const int plainOff = CountCalls("SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, 0)");
  plain.Render();
  EXPECT_EQ(CountCalls("DrawPrimitive"), plainDraws + 1);
  EXPECT_EQ(CountCalls("SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, 0)"), plainOff + 1);
  // The next draw of another object leaves the dust's stage off.
  CLampa lamp;
  ASSERT_EQ(LoadFrom(lamp, "NameModel=\"Lamp\""), 0);
  shafts.Render();
  // Operation 1 is D3DTOP_DISABLE. The count is taken after the shafts' Render, so the one more
  // call comes from the lamp's draw.
  const int stageOff = CountCalls("SetTextureStageState(1, D3DTSS_COLOROP, 1)");
  lamp.Render();
  EXPECT_EQ(CountCalls("SetTextureStageState(1, D3DTSS_COLOROP, 1)"), stageOff + 1);
  EXPECT_EQ(m_render->EndRender(), 1);
}

TEST_F(LampShaftsTest, ShaftsFlickerOnlyWithBothRanges) {
  struct SCase {
    std::string luchi;
    bool flickers;
  };
  // Flicker needs a maximum above the minimum for both alpha and interval. The first three rows
  // each spoil one range, and then no random number may be drawn.
  const SCase cases[] = {
      {"<Luchi MinAlpha=\"0.2\" MaxAlpha=\"0.2\" MinDTime=\"0.1\" MaxDTime=\"1\"/>", false},
      {"<Luchi MinAlpha=\"0.2\" MaxAlpha=\"1\" MinDTime=\"0.5\" MaxDTime=\"0.5\"/>", false},
      {"<Luchi MinAlpha=\"0.2\" MaxAlpha=\"1\" MinDTime=\"0.5\" MaxDTime=\"-3\"/>", false},
      {"<Luchi MinAlpha=\"0\" MaxAlpha=\"1\" MinDTime=\"0.1\" MaxDTime=\"1\" Speed=\"2\"/>", true},
  };
  for (const SCase& c : cases) {
    CLuchiPil shafts;
    // Flag 0x4 keeps the model file's colours: the shafts' own alpha 0.6.
    ASSERT_EQ(LoadFrom(shafts, "NameModel=\"Shafts\"", c.luchi, 0x10005), 0);
    shafts.SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(shafts.GetAlpha(), 0.5f);
    // The first frame draws the target 0 (r 0) and an interval of 1 (r 1).
    moru_test::CScriptedRandom scripted({0, 32767});
    shafts.Update(0.1f, nullptr);
    const float alpha = shafts.GetMesh().GetD3DMaterial(0).Diffuse.a;
    if (c.flickers) {
      EXPECT_FLOAT_EQ(shafts.GetTargetAlpha(), 0.0f) << c.luchi;
      // At Speed 2 a frame of 0.1 moves the alpha by 0.2 from the model's 0.6 towards the target.
      // The material gets 0.4 times the set alpha 0.5, which is 0.2.
      EXPECT_NEAR(shafts.GetCurAlpha(), 0.6f - 0.2f, 1e-5) << c.luchi;
      EXPECT_NEAR(alpha, 0.5f * 0.4f, 1e-5) << c.luchi;
      // 0.5 * 2 = 1 would overshoot the remaining 0.4, so the alpha stops at the target and the
      // direction becomes 0. Only 0.6 of the 1 second interval has passed, so no new target is
      // drawn yet.
      shafts.Update(0.5f, nullptr);
      EXPECT_FLOAT_EQ(shafts.GetCurAlpha(), 0.0f);
      EXPECT_EQ(shafts.GetDirection(), 0.0f);
    } else {
      EXPECT_EQ(scripted.Taken(), 0) << c.luchi;
      EXPECT_NEAR(alpha, 0.5f * 0.6f, 1e-5) << c.luchi;
    }
  }
  CLuchiPil clamped;
  // The shafts clamp a value out of range to the nearer end, and this works before any load.
  clamped.SetAlpha(1.5f);
  EXPECT_FLOAT_EQ(clamped.GetAlpha(), 1.0f);
  clamped.SetAlpha(-1.0f);
  EXPECT_FLOAT_EQ(clamped.GetAlpha(), 0.0f);
}
