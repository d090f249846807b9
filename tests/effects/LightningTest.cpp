// The electric crackle and the lightning strike on the recording device, scripted random: when
// bolts flash and fade, the glow and its draws, each flash's sound (the game sound table is
// empty here, so each play logs the missing name once), the strike's flash sequence with the
// opacity of each draw, the flash clock, and the element limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/MolniiElektr.h"
#include "effects/ROMolnia.h"
#include "platform/d3d9/D3D9Testing.h"
#include "sound/GameSoundSystem.h"

namespace {

// Puts Bolt i at x = 10 * i, so a model can be told by its place and the centre of several can be
// worked out by hand. There are eleven bolts because the strike test needs one more than the ten
// it expects to be kept. Glow has no transform line.
std::string Models() {
  std::string text = "kind ZELM\n";
  for (int i = 1; i <= 11; ++i) {
    text += "model Bolt" + std::to_string(i) + "\ntransform 1 0 0 0  0 1 0 0  0 0 1 0  " + std::to_string(i * 10) +
            " 0 0 1\nsubmesh\n  quad 0 10 10 0 0\n";
  }
  return text + "model Glow\nsubmesh\n  quad 0 40 40 0 0\n";
}

// The document lives only for this call, so an object under test must take what it needs during
// Load and keep no pointer into the XML. The tests expect 0 as the result of a good load.
template <class T>
HRESULT LoadFrom(T& object, const std::string& properties, const std::wstring& path) {
  zelxml::TiXmlDocument document;
  document.Parse(properties.c_str());
  return object.Load(document.FirstChildElement(), path.c_str(), 0x10001);
}

class LightningTest : public effects_test::CEffectsTest {
 protected:
  void SetUp() override {
    effects_test::CEffectsTest::SetUp();
    m_file = MakeModel("bolts.zelm", Models());
  }
  // The sound system is global and would outlive the test, so it goes first, while the base
  // fixture still stands.
  void TearDown() override {
    zelgame::GlobalGameSoundSystemDestroy();
    effects_test::CEffectsTest::TearDown();
  }
  // Taken just before a Render, the count marks where that Render's calls begin; DrawnAlphas then
  // starts from it and leaves out earlier draws. It is 0 when the device has no recording.
  size_t CallCount() {
    const std::vector<std::string>* calls = zeld3d9::RecordedCalls(m_render->GetDevice());
    return calls ? calls->size() : 0;
  }
  // The diffuse alpha of each material set from `from` on, in order.
  std::vector<float> DrawnAlphas(size_t from) {
    std::vector<float> out;
    const std::vector<std::string>* calls = zeld3d9::RecordedCalls(m_render->GetDevice());
    for (size_t i = from; calls && i < calls->size(); ++i) {
      float r, g, b, a;
      // Only a result of 4 means a material call with all four diffuse numbers. Any other recorded
      // call stops matching at the literal text and is passed over.
      if (std::sscanf((*calls)[i].c_str(), "SetMaterial(D %f %f %f %f", &r, &g, &b, &a) == 4) out.push_back(a);
    }
    return out;
  }
  int Plays(const char* name) { return LogCount(std::string("Play sound. No find sound ") + name); }
  std::wstring m_file;
};

TEST_F(LightningTest, BoltsFlashWithTheirSoundAndFadeAsTheGlowDoes) {
  // The text begins inside the P tag, so each caller supplies the opening and can add State or
  // koef_rand to the same settings.
  const std::string base =
      "NameSound='Crackle' speed_unv='2' speed_unv_zasv='0.5'><Molniya NameModel='Bolt1'/>"
      "<Molniya NameModel='Bolt2'/><Zasvet NameModel='Glow' CountRender='3'/></P>";
  {
    // Even the highest roll, which counts as 1, must not pass koef_rand 1. The block ends this
    // script before the next one is set up.
    moru_test::CScriptedRandom random({32767});
    CMolniiElektr never;
    ASSERT_EQ(LoadFrom(never, "<P State='1' koef_rand='1' " + base, m_file), 0);
    for (int i = 0; i < 20; ++i) never.Update(0.05f, nullptr);
    EXPECT_EQ(Plays("Crackle"), 0) << "koef_rand 1 never flashes";
    EXPECT_EQ(never.IsGlowLit(), 0);
  }
  // Bolt 1 flashes (r 1), bolt 2 does not (r 0); then neither.
  moru_test::CScriptedRandom random({32767, 0, 0});
  CMolniiElektr crackle;
  ASSERT_EQ(LoadFrom(crackle, "<P State='1' " + base, m_file), 0);
  // Two bolts and the glow. The bolts come first, in the order of the XML, which the indices below
  // rely on.
  ASSERT_EQ(crackle.GetParts().size(), 3u);
  crackle.Update(0.1f, nullptr);
  EXPECT_EQ(Plays("Crackle"), 1) << "one flash, one play";
  EXPECT_EQ(crackle.GetParts()[0].lit, 1);
  EXPECT_EQ(crackle.GetParts()[1].lit, 0);
  EXPECT_FLOAT_EQ(crackle.GetGlowAlpha(), 1.0f);
  size_t from = CallCount();
  crackle.Render();
  // One draw for bolt 1, none for the unlit bolt 2, and CountRender 3 for the glow: 1 + 3 = 4.
  EXPECT_EQ(DrawnAlphas(from).size(), 4u) << "the lit bolt, the glow three times";
  crackle.Update(0.1f, nullptr);
  // Fading starts with the update after the flash: the bolt is at 1 - 2 * 0.1 = 0.8 and the glow
  // at 1 - 0.5 * 0.1 = 0.95.
  EXPECT_FLOAT_EQ(crackle.GetParts()[0].alpha, 0.8f);
  EXPECT_FLOAT_EQ(crackle.GetGlowAlpha(), 0.95f);
  // Five more steps take 1.0 from the bolt's 0.8, so it goes out, but only 0.25 from the glow's
  // 0.95, which leaves 0.7.
  for (int i = 0; i < 5; ++i) crackle.Update(0.1f, nullptr);
  EXPECT_EQ(crackle.GetParts()[0].lit, 0) << "faded at 2 a second";
  EXPECT_EQ(crackle.IsGlowLit(), 1) << "the glow fades slower";

  moru_test::CScriptedRandom once({32767});
  CMolniiElektr unseen;
  ASSERT_EQ(LoadFrom(unseen, "<P State='1' NameSound='Crackle'><Molniya NameModel='Bolt1'/>"
                             "<Zasvet NameModel='Glow' CountRender='0'/></P>",
                     m_file),
            0);
  unseen.Update(0.1f, nullptr);
  from = CallCount();
  unseen.Render();
  EXPECT_EQ(DrawnAlphas(from).size(), 1u) << "CountRender 0 never draws the glow";

  CMolniiElektr inactive;
  ASSERT_EQ(LoadFrom(inactive, "<P " + base, m_file), 0);
  inactive.Update(0.1f, nullptr);
  from = CallCount();
  inactive.Render();
  EXPECT_TRUE(DrawnAlphas(from).empty()) << "without State 1 nothing shows";
  inactive.SetAlpha(2.0f);
  EXPECT_FLOAT_EQ(inactive.GetAlpha(), 1.0f);
  inactive.SetAlpha(-1.0f);
  EXPECT_FLOAT_EQ(inactive.GetAlpha(), 0.0f);
}

TEST_F(LightningTest, AStrikeDrawsItsFlashSequence) {
  // Interval 1 (Time1 = Time2), the first timer 0, strength 1.
  moru_test::CScriptedRandom random({0});
  // Only Bolt1 is marked IsMoln, which decides the single draw expected at 0.7 below.
  std::string objects;
  for (int i = 1; i <= 11; ++i) objects += "<Obj Model='Bolt" + std::to_string(i) + "' Alpha='1' IsMoln='" +
                                           std::to_string(i == 1 ? 1 : 0) + "'/>";
  std::string sounds;
  for (int i = 1; i <= 11; ++i) sounds += "<Sound File='Thunder" + std::to_string(i) + "'/>";
  CROMolnia strike;
  ASSERT_EQ(LoadFrom(strike, "<P><BaseProperties Alpha1='1' Alpha2='1'/>" + sounds + objects + "</P>", m_file), 0);
  EXPECT_EQ(strike.GetModelCount(), 10) << "an eleventh Obj is ignored";
  EXPECT_EQ(strike.GetSoundCount(), 10) << "an eleventh Sound is ignored";
  // The models kept stand at x = 10 to 100, with their centre at 55. Counting the eleventh, at
  // 110, would move it to 60.
  EXPECT_FLOAT_EQ(strike.GetPosition3D().x, 55.0f) << "the centre of the ten models";

  strike.SetTimer(0.1f);
  size_t from = CallCount();
  strike.Render();
  const std::vector<float> alphas = DrawnAlphas(from);
  ASSERT_EQ(alphas.size(), 20u) << "each model twice";
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(alphas[size_t(i)], 1.0f) << i;
  // The second ten draws follow a parabola over 0.43 of flash time, 0 at both ends and 1 in the
  // middle. At 0.1, u is about 0.2326, and 0.7674 * 0.2326 * 4 gives about 0.714.
  const float u = 0.1f / 0.43f;
  EXPECT_NEAR(alphas[10], (1 - u) * u * 4, 1e-5f);
  EXPECT_NEAR(alphas[10], 0.714f, 1e-3f);
  // Index 13 is the second draw of the fourth model: 0.714 * 2 = 1.428, capped at 1.
  EXPECT_FLOAT_EQ(alphas[13], 1.0f) << "the fourth model's flicker doubled and capped";

  strike.SetTimer(0.7f);
  from = CallCount();
  strike.Render();
  EXPECT_EQ(DrawnAlphas(from).size(), 1u) << "only the bolt keeps an afterglow";
  strike.SetTimer(0.85f);
  from = CallCount();
  strike.Render();
  EXPECT_TRUE(DrawnAlphas(from).empty()) << "nothing between strikes";

  // The interval is 1, so 0.99 stays just short of it and the next 0.02 crosses it. The timer then
  // restarts at exactly 0, without carrying over the 0.01 left.
  strike.SetTimer(0.0f);
  strike.Update(0.99f, nullptr);
  EXPECT_EQ(LogCount("Play sound. No find sound Thunder"), 0);
  strike.Update(0.02f, nullptr);
  EXPECT_EQ(LogCount("Play sound. No find sound Thunder1"), 1) << "the strike plays a sound";
  EXPECT_EQ(strike.GetTimer(), 0.0f);
}

TEST_F(LightningTest, TheFlashClockRunsAtTimeKoefAndOverlayMatchesInAnyCase) {
  moru_test::CScriptedRandom random({0});
  CROMolnia fast;
  ASSERT_EQ(LoadFrom(fast,
                     "<P><BaseProperties TimeKoef='2'/><Obj Model='Bolt1' Type='oVeRlAy'/><Obj Model='Bolt2'/></P>",
                     m_file),
            0);
  fast.Update(0.2f, nullptr);
  EXPECT_FLOAT_EQ(fast.GetTimer(), 0.4f) << "flash time runs twice as fast: 0.8 of it in 0.4 s";
  ASSERT_NE(fast.GetModel(0), nullptr);
  EXPECT_EQ(fast.GetModel(0)->GetMesh().GetRenderSettings(0),
            m_render->GetRenderSettingsID(L"MT_TEXTURE_ALPHA_OVERLAY_SR_SMOOTH"));
  // The model without a Type is the control: it shows that the overlay setting comes from the
  // attribute and is not what each model gets anyway.
  EXPECT_NE(fast.GetModel(1)->GetMesh().GetRenderSettings(0),
            m_render->GetRenderSettingsID(L"MT_TEXTURE_ALPHA_OVERLAY_SR_SMOOTH"));
}

}  // namespace
