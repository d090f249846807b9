// Loading effect folders: one table over folders written by the test (results, log lines, the
// pools made), loading twice, a copy, and the scene-object form's refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ParticleFixture.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "particles/BasicEmitter.h"
#include "particles/Modifier.h"
#include "particles/Particle.h"
#include "particles/ParticleEffect.h"
#include "scene/Camera.h"

namespace {

using namespace ParticleEngine;
using particles_test::EffectFile;
using particles_test::TextureEmitter;

// A modifier of the tests' own for "OpacityModifierType": no modifier class is built in yet.
class COwnModifier : public CModifier {
 public:
  COwnModifier() : CModifier(MODIFIER_OPACITY) {}
  void Process(float, CParticle*) override {}
  // CloneBaseSettings carries over what the base class read from the file; the copy test relies on
  // it for EndTime.
  CModifier* Clone() override {
    auto* copy = new COwnModifier();
    CloneBaseSettings(copy);
    return copy;
  }
};

class COwnModifierEffect : public CParticleEffect {
 public:
  explicit COwnModifierEffect(int multiplier) : CParticleEffect(multiplier) {}
  // The loader asks here for each modifier it reads. Null for every type but opacity makes it skip
  // the entry and carry on, which the modifier counts in the table depend on.
  CModifier* GetModifierInstance(ModifierTypes type) override {
    return type == MODIFIER_OPACITY ? new COwnModifier() : nullptr;
  }
};

class ParticleEffectTest : public particles_test::CParticleTest {
 protected:
  // The document is a member, so the element passed to Load belongs to a tree that is still there
  // after the call. It is cleared first, so that the root is the one of the new text.
  HRESULT LoadFrom(CParticleEffect& effect, const char* xml) {
    m_doc.Clear();
    m_doc.Parse(xml);
    return effect.Load(m_doc.RootElement(), L"scene.zelm", 0u);
  }
  zelxml::TiXmlDocument m_doc;
};

// One folder to load. The two vectors run in step, one entry for each emitter the effect holds
// afterwards, even after a failed load; result is only compared as zero or not zero.
struct SLoadCase {
  const char* name;
  std::string file;
  int multiplier;
  int result;
  const char* logLine;  // a line the load must log, or null
  std::vector<int> pools;
  std::vector<int> modifiers;
};

TEST_F(ParticleEffectTest, LoadsEffectFoldersAndRefusesBadOnes) {
  // Of these five only the two opacity entries become modifiers. The rectangle type is a known
  // name but GetModifierInstance returns null for it, one name is misspelt, and one entry has no
  // type at all.
  const std::string modifiers =
      "<Modifiers>"
      "<Modifier ModifierType=\"OpacityModifierType\"><EndTime Value=\"2\"/></Modifier>"
      "<Modifier ModifierType=\"RectangleConstraintModifierType\"/>"
      "<Modifier ModifierType=\"OpacityModiferType\"/>"
      "<Modifier/>"
      "<Modifier ModifierType=\"OpacityModifierType\"/>"
      "</Modifiers>";
  // The row without Emitters cuts 22 characters: the opening tag, a line break and the closing
  // tag, 10 + 1 + 11. In the multiplier row 50 * 2 gives 100, while an emitter with no count gets
  // 1000. 2000000000 * 4 is beyond 32 bits, and the log must show the full 8000000000, so the
  // product has to be formed in a wider type.
  const std::vector<SLoadCase> cases = {
      {"good", EffectFile(TextureEmitter("")), 1, 1, nullptr, {100}, {0}},
      {"missing texture",
       EffectFile("<Emitter ParticlesCount=\"10\"><ParticleType Value=\"T\"/><FileName Value=\"Data/none.tga\"/></Emitter>"),
       1, 0, "No find texture for PointsSystem", {}, {}},
      {"no root", "<?xml version=\"1.0\"?><Effect/>", 1, 0, "No ParticleEffect in", {}, {}},
      {"no Emitters", EffectFile("").replace(EffectFile("").find("<Emitters>"), 22, ""), 1, 1, nullptr, {}, {}},
      {"no EffectSettings", "<ParticleEffect/>", 1, 1, nullptr, {}, {}},
      {"unnamed and misspelt modifiers skipped", EffectFile(TextureEmitter(modifiers)), 1, 1, nullptr, {100}, {2}},
      {"L is a line", EffectFile(TextureEmitter("", "EmitterType=\"L\" ParticlesCount=\"5\"")), 1, 1, nullptr, {5}, {0}},
      {"Line is a line", EffectFile(TextureEmitter("", "EmitterType=\"Line\" ParticlesCount=\"5\"")), 1, 1, nullptr, {5},
       {0}},
      {"Spline without a point file refused", EffectFile(TextureEmitter("", "EmitterType=\"Spline\"")), 1, 0,
       "SplineEmitter->InitializeSplineBuffer(), Error loading File: , Model: ", {}, {}},
      {"l is basic", EffectFile(TextureEmitter("", "EmitterType=\"line\" ParticlesCount=\"5\"")), 1, 1, nullptr, {5}, {0}},
      {"multiplier 2 x 50, and none 1000",
       EffectFile(TextureEmitter("", "ParticlesCount=\"50\"") + TextureEmitter("", "")), 2, 1, nullptr, {100, 1000},
       {0, 0}},
      {"negative count", EffectFile(TextureEmitter("", "ParticlesCount=\"-5\"")), 1, 0, "ParticlesCount -5 is out", {}, {}},
      {"huge count", EffectFile(TextureEmitter("", "ParticlesCount=\"2000000\"")), 1, 0, "ParticlesCount 2000000 is out",
       {}, {}},
      {"count overflowing with its multiplier", EffectFile(TextureEmitter("", "ParticlesCount=\"2000000000\"")), 4, 0,
       "ParticlesCount 8000000000 is out", {}, {}},
      {"the second emitter fails, the first stays",
       EffectFile(TextureEmitter("", "ParticlesCount=\"7\"") + TextureEmitter("", "EmitterType=\"S\"")), 1, 0,
       "SplineEmitter->InitializeSplineBuffer()", {7}, {0}},
  };
  int folder = 0;
  for (const SLoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the text logged after this point is searched, so a message left by an earlier row can't
    // satisfy this one.
    const std::string before = Log();
    COwnModifierEffect effect(c.multiplier);
    const std::wstring path = WriteEffect("case" + std::to_string(folder++), c.file);
    EXPECT_EQ(effect.LoadEffect(path.c_str(), 0, nullptr, 0x10009) != 0, c.result != 0);
    if (c.logLine) {
      EXPECT_NE(Log().substr(before.size()).find(c.logLine), std::string::npos) << Log();
    }
    // An assertion, because the loop indexes the expected vectors by the effect's own count.
    ASSERT_EQ(effect.Count(), static_cast<int>(c.pools.size()));
    for (int i = 0; i < effect.Count(); ++i) {
      EXPECT_EQ(effect[i]->ParticlesCount(), c.pools[i]);
      EXPECT_EQ(effect[i]->Modifiers().Count(), c.modifiers[i]);
    }
  }
  EXPECT_EQ(ModifierTypeOf(L"RectangleConstraintModifierType"), MODIFIER_RECTANGLE_CONSTRAINT);
  // Names are matched with their case: the same word in small letters is no type.
  EXPECT_EQ(ModifierTypeOf(L"colormodifiertype"), MODIFIER_NONE);
  EXPECT_EQ(ModifierTypeOf(L"CadrAnimModifierType"), MODIFIER_CADR_ANIM);
}

TEST_F(ParticleEffectTest, LoadingTwiceKeepsBothSetsAndACloneCopiesThem) {
  const std::string file = EffectFile(
      TextureEmitter("<EmitterName Value=\"Sparks\"/><Modifiers><Modifier ModifierType=\"OpacityModifierType\">"
                     "<EndTime Value=\"1.5\"/></Modifier></Modifiers>",
                     "ParticlesCount=\"30\""),
      "<EffectName Value=\"Glow\"/><Position X=\"5\" Z=\"-2\"/><KoefSpeedTime Value=\"2\"/>");
  const std::wstring path = WriteEffect("twice", file);
  COwnModifierEffect effect(1);
  ASSERT_NE(effect.LoadEffect(path.c_str(), 1, nullptr, 0x10009), 0) << Log();
  // The second load adds its emitters to those of the first instead of replacing them, so one
  // emitter in the file makes two in the effect.
  ASSERT_NE(effect.LoadEffect(path.c_str(), 1, nullptr, 0x10009), 0) << Log();
  ASSERT_EQ(effect.Count(), 2);
  EXPECT_EQ(effect.GetEffectName(), L"Glow");
  EXPECT_EQ(effect.GetPosition3D(), zelmath::Vec3<float>(5, 0, -2));
  EXPECT_FLOAT_EQ(effect.GetSpeedFactor(), 2.0f);
  // Both emitters now carry this name and the first one is found. Only the whole name matches, as
  // the search for its first three letters shows.
  EXPECT_EQ(effect.ObjectOf(L"Sparks"), effect[0]);
  EXPECT_EQ(effect.IndexOf(L"Sparks"), 0);
  EXPECT_EQ(effect.IndexOf(L"Spa"), -1);

  zelgame::CCamera camera;
  effect.SetCamera(&camera);
  effect.SetAlpha(0.5f);
  effect.Start(1, 0.0f);
  // Run before copying, so the source has live particles and elapsed time: the copy must take over
  // the time but start with no particles.
  effect.Update(0.5f, nullptr);
  std::unique_ptr<CParticleEffect> copy(effect.Clone());
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->Count(), 2);
  EXPECT_NE((*copy)[0], effect[0]);
  EXPECT_EQ((*copy)[0]->ParticlesCount(), 30);
  EXPECT_EQ((*copy)[0]->GetEmitterName(), L"Sparks");
  ASSERT_EQ((*copy)[0]->Modifiers().Count(), 1);
  EXPECT_FLOAT_EQ((*copy)[0]->Modifiers()[0]->GetEndTime(), 1.5f);
  EXPECT_EQ((*copy)[0]->GetLiveCount(), 0);
  EXPECT_FLOAT_EQ(copy->GetAlpha(), 0.5f);
  // The copy points to the same camera and does not get one of its own, so the camera has to
  // outlive both effects' use of it.
  EXPECT_EQ(copy->GetCamera(), &camera);
  EXPECT_EQ(copy->GetFolder(), path);
  EXPECT_FLOAT_EQ(copy->GetElapsedTime(), effect.GetElapsedTime());
  // Speed factor, infinity and place keep their defaults.
  EXPECT_FLOAT_EQ(copy->GetSpeedFactor(), 1.0f);
  EXPECT_EQ(copy->GetInfinity(), 0);
  EXPECT_EQ(copy->GetPosition3D(), zelmath::Vec3<float>(0, 0, 0));
  // The copy runs on its own.
  copy->Start(1, 0.0f);
  EXPECT_EQ(copy->Update(0.25f, nullptr), 0);
  // 20 ticks a second for 0.25 s release 5 particles. Had the source's speed factor of 2 been
  // copied, there would be 10, which the pool of 30 could hold.
  EXPECT_EQ((*copy)[0]->GetLiveCount(), 5);
  EXPECT_EQ(Draw(*copy), 0);
}

TEST_F(ParticleEffectTest, TheSceneObjectFormRefusesWhatItCannotLoad) {
  CParticleEffect effect;
  EXPECT_EQ(effect.Load(nullptr, L"", 0u), E_FAIL);
  EXPECT_EQ(LoadFrom(effect, "<Properties Infinity=\"1\"/>"), E_FAIL);
  EXPECT_EQ(LoadFrom(effect, "<Properties Path=\"Data/Particles/Glow\" NameObjTransform=\"none\"/>"), E_FAIL);
  // The path is stored before the folder is opened, so it can be read even after the load failed.
  // The same effect is then used for the load that succeeds.
  EXPECT_EQ(effect.GetFolder(), L"Data/Particles/Glow");
  // A path longer than the old buffer is taken whole.
  const std::string longName(120, 'x');
  const std::wstring folder = WriteEffect(longName, EffectFile(TextureEmitter("")));
  const std::string xml = "<Properties Infinity=\"1\" Path=\"" + moru_test::Narrow(folder) + "\"/>";
  // Success is 1 here, not S_OK, so the result is compared with 1 itself.
  EXPECT_EQ(LoadFrom(effect, xml.c_str()), 1) << Log();
  EXPECT_EQ(effect.GetFolder(), folder);
  EXPECT_EQ(effect.GetInfinity(), 1);
}

}  // namespace

TEST_F(ParticleEffectTest, UnnamedModifiersAreSkippedAndTheFrameCountReachesTheFrameAnimation) {
  const std::string modifiers =
      "<Modifiers>"
      "<Modifier ModifierType=\"ColorModifierType\"/>"
      "<Modifier ModifierType=\"RectangleConstraintModifierType\"/>"
      "<Modifier ModifierType=\"colormodifiertype\"/>"
      "<Modifier ModifierType=\"ColourModifierType\"/>"
      "<Modifier/>"
      "<Modifier ModifierType=\"CadrAnimModifierType\"><DeltaTimeCadr Value=\"0.125\"/><BLoop Value=\"true\"/>"
      "<MaxCadr Value=\"2\"/></Modifier>"
      "</Modifiers>";
  // Load makes a plain CParticleEffect, so the built-in modifiers are used here and not
  // COwnModifier. The strip has 4 frames while the modifier's own MaxCadr is 2, which keeps the
  // two counts apart.
  auto effect = Load("skipped", EffectFile(TextureEmitter("<ParticleCadr Value=\"0\"/>" + modifiers, "ParticlesCount=\"1\"")));
  ASSERT_TRUE(effect);
  CBasicEmitter& emitter = *(*effect)[0];
  // Two of the six entries are left, in file order; the skipped ones leave no gaps in the list.
  ASSERT_EQ(emitter.Modifiers().Count(), 2);
  EXPECT_EQ(emitter.Modifiers()[0]->GetType(), MODIFIER_COLOR);
  EXPECT_EQ(emitter.Modifiers()[1]->GetType(), MODIFIER_CADR_ANIM);
  // The file's MaxCadr 2 until the emitter sets its own count: then the strip's 4 frames.
  auto frames = [&](int steps) {
    // Starting again releases a new particle, so each call of frames begins at frame 0 whatever
    // the one before reached.
    effect->Start(1, 0.0f);
    std::vector<int> out;
    for (int i = 0; i < steps; ++i) {
      // The same 0.125 as the frame time, and exact in binary, so every update passes exactly one
      // frame and no rounding builds up.
      effect->Update(0.125f, nullptr);
      const CParticle* p = emitter.GetLiveParticles().empty() ? nullptr : emitter.GetLiveParticles()[0];
      // The frame drawn is the particle's own frame plus the offset the animation writes. -1 marks
      // a step with no live particle and can't be mistaken for a frame.
      out.push_back(p ? p->textureFrame + p->frameOffset : -1);
    }
    return out;
  };
  // The first update releases the particle and already steps it (0 to 0.125 s passes a frame).
  EXPECT_EQ(frames(4), (std::vector<int>{1, 0, 1, 0}));
  // Setting the count on the emitter also passes it to the animation modifiers it already has, so
  // the loop now goes 1, 2, 3, 0 instead of 1, 0.
  emitter.SetTextureCadr(4);
  EXPECT_EQ(frames(5), (std::vector<int>{1, 2, 3, 0, 1}));
}
