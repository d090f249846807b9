// The model animation object and the texture frame animation object on the recording device:
// loading from Properties (paths, required attributes, the frame sequence), the forwarded
// play, stop and alpha, and the frame clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EffectsFixture.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/AnimObject3D.h"
#include "effects/AnimTexture3D.h"
#include "scene/ModelAnimationManager.h"
#include "support/TgaWriter.h"

namespace {

// Two frames of one quad, placed by "Place" of the same file.
const char kFramesText[] =
    "kind ZELM\n"
    "model f0\n"
    "submesh\n"
    "  quad 0 20 20 0 0\n"
    "model f1\n"
    "submesh\n"
    "  quad 0 30 30 0 0\n"
    "model Place\n"
    "transform 1 0 0 0  0 1 0 0  0 0 1 0  100 0 50 1\n"
    "submesh\n"
    "  quad 0 10 10 0 0\n";

template <class T>
HRESULT LoadFrom(T& object, const std::string& properties, const std::wstring& path, uint32_t flags = 0x10001) {
  // An empty path is passed on as null, which is how a test makes Load take the file from the
  // FileName attribute.
  zelxml::TiXmlDocument document;
  document.Parse(properties.c_str());
  return object.Load(document.FirstChildElement(), path.empty() ? nullptr : path.c_str(), flags);
}

class AnimObjectsTest : public effects_test::CEffectsTest {
 protected:
  void SetUp() override {
    effects_test::CEffectsTest::SetUp();
    // The model file comes first because the animation set written next names it by its full path.
    m_file = MakeModel("frames.zelm", kFramesText);
    const std::string frames = m_data->Path() + "/frames.zelm";
    WriteData("Data/Animation/set.xml",
              "<Animations><Animation Name=\"swim\" FileModel=\"" + frames +
                  "\"><Cadr NameModel=\"f0\" MinTime=\"0.1\"/><Cadr NameModel=\"f1\" MinTime=\"0.1\"/>"
                  "</Animation></Animations>");
  }
  void TearDown() override {
    // The animation manager is global, so it is destroyed before the base fixture is torn down;
    // otherwise animations loaded by one test could still be there in the next.
    zelgame::GlobalModelAnimationManagerDestroy();
    effects_test::CEffectsTest::TearDown();
  }
  std::wstring m_file;
};

TEST_F(AnimObjectsTest, TheAnimationObjectLoadsPlacesAndPlays) {
  // Once: the play list ends on an empty entry.
  CAnimObject3D once;
  ASSERT_EQ(LoadFrom(once, "<P NameModel='Place' NameAnimXml='set.xml' NameAnim='swim' Infinity='0'/>", m_file), 0)
      << Log();
  ASSERT_NE(once.GetAnimation(), nullptr);
  // With Infinity at 0 the list holds "swim" and then the empty entry that ends playback; the
  // looping object below has just the one entry.
  EXPECT_EQ(once.GetAnimation()->GetCountPlayListAnimation(), 2);
  EXPECT_STREQ(once.GetAnimation()->GetEndAnimation(), L"");
  // Row 3 of the matrix is the translation, taken from the last four numbers of the transform line
  // of "Place": 100 0 50 1.
  EXPECT_FLOAT_EQ(once.GetModelTransform().m[3][0], 100.0f);
  EXPECT_FLOAT_EQ(once.GetPosition3D().x, 100.0f);
  EXPECT_FLOAT_EQ(once.GetPosition3D().z, 50.0f);

  // A loop survives Stop(0) and stops on Stop(1).
  CAnimObject3D loop;
  ASSERT_EQ(LoadFrom(loop, "<P NameModel='Place' NameAnimXml='set.xml' NameAnim='swim'/>", m_file), 0);
  EXPECT_EQ(loop.GetAnimation()->GetCountPlayListAnimation(), 1);
  // The animation is set running before the stops, so that the state after Stop(0) tells
  // something.
  loop.Update(0.05f, nullptr);
  loop.Stop(0);
  EXPECT_NE(loop.IsState(), zelgame::STATE_ANIMATION_STOP) << "a loop goes on";
  loop.Stop(1);
  EXPECT_EQ(loop.IsState(), zelgame::STATE_ANIMATION_STOP);

  // A path handed over wins over FileName: a FileName naming nothing still places the model.
  CAnimObject3D named;
  ASSERT_EQ(LoadFrom(named, "<P NameModel='Place' FileName='none.zelm' NameAnimXml='set.xml' NameAnim='swim'/>",
                     m_file),
            0);
  EXPECT_FLOAT_EQ(named.GetPosition3D().x, 100.0f);
  CAnimObject3D byName;
  // Each wide character is narrowed on its own, which keeps the path intact only while its
  // characters are plain ASCII.
  const std::string file(m_file.begin(), m_file.end());
  ASSERT_EQ(LoadFrom(byName, "<P NameModel='Place' FileName='" + file + "' NameAnimXml='set.xml' NameAnim='swim'/>",
                     L""),
            0);
  EXPECT_FLOAT_EQ(byName.GetPosition3D().x, 100.0f);
}

TEST_F(AnimObjectsTest, TheAnimationObjectFailsWithoutItsAttributesAndDrawsNothingWithoutAnAnimation) {
  // A missing NameAnim is accepted and leaves the object without an animation, while a name that
  // the set lacks fails and is the one case that logs.
  const struct {
    const char* properties;
    HRESULT result;
    bool logged;
  } cases[] = {
      {"<P NameAnimXml='set.xml' NameAnim='swim'/>", E_FAIL, false},
      {"<P NameModel='' NameAnimXml='set.xml' NameAnim='swim'/>", E_FAIL, false},
      {"<P NameModel='Place' NameAnim='swim'/>", E_FAIL, false},
      {"<P NameModel='Place' NameAnimXml='missing.xml' NameAnim='swim'/>", E_FAIL, false},
      {"<P NameModel='Place' NameAnimXml='set.xml'/>", 0, false},
      {"<P NameModel='Place' NameAnimXml='set.xml' NameAnim='fly'/>", E_FAIL, true},
  };
  for (const auto& c : cases) {
    CAnimObject3D object;
    // The log keeps growing over the cases, so each is judged by the difference from its own
    // starting count.
    const int before = LogCount("Load object anim 3d name = Place");
    EXPECT_EQ(LoadFrom(object, c.properties, m_file), c.result) << c.properties;
    EXPECT_EQ(LogCount("Load object anim 3d name = Place") - before, c.logged ? 1 : 0) << c.properties;
    EXPECT_EQ(object.GetAnimation(), nullptr) << c.properties;
    EXPECT_FLOAT_EQ(object.GetAlpha(), 1.0f);
    EXPECT_EQ(object.IsState(), 0);
    // With no animation to measure, the box must collapse to zero on the checked axis.
    const zelmath::AABBox3<float> box = object.GetAABBox(0);
    EXPECT_EQ(box.min.x, 0.0f);
    EXPECT_EQ(box.max.x, 0.0f);
    const int draws = CountCalls("DrawPrimitive");
    // Most of these objects come from a failed Load, and Update and Render must still be harmless
    // on them.
    object.Update(0.1f, nullptr);
    object.Render();
    EXPECT_EQ(CountCalls("DrawPrimitive"), draws);
  }
}

class AnimTextureTest : public effects_test::CEffectsTest {
 protected:
  // The texture frames need the model file alone, so this fixture writes no animation set and has
  // no manager to destroy.
  void SetUp() override {
    effects_test::CEffectsTest::SetUp();
    m_file = MakeModel("frames.zelm", kFramesText);
  }
  // Numbers are padded to two digits, and 100 simply becomes three. Each frame gets its own colour
  // from n * 2, which for 100 is 200 and still fits the lowest colour byte.
  void WriteFrames(const std::string& base, int count, int from = 1) {
    for (int n = from; n < from + count; ++n) {
      char number[8];
      std::snprintf(number, sizeof number, "%.2d", n);
      ASSERT_TRUE(moru_test::WriteTgaFile(m_data->Path() + "/" + base + number + ".tga", 4, 4,
                                          [n](int, int) { return 0xFF000000u | uint32_t(n * 2); }));
    }
  }
  std::wstring m_file;
};

TEST_F(AnimTextureTest, TheSequenceRunsToTheFirstMissingNumberAndNeverPast99) {
  WriteFrames("Water", 10);
  CAnimTexture3D water;
  // An Alpha outside 0 to 1 is clamped: 1.5 becomes 1 here, and -1 becomes 0 for the next object.
  ASSERT_EQ(LoadFrom(water, "<P NameModel='Place' BaseTexture='Water' DeltaTime='0.1' Alpha='1.5'/>", m_file), 0)
      << Log();
  EXPECT_EQ(water.GetFrameCount(), 10) << "Water10.tga follows Water09.tga";
  EXPECT_FLOAT_EQ(water.GetMesh().AlphaAll, 1.0f);
  EXPECT_FLOAT_EQ(water.GetPosition3D().x, 100.0f) << "placed where the file puts the model";

  // One file more than the limit is written, so the count of 99 comes from the limit and not from
  // a missing file.
  WriteFrames("Long", 100);
  CAnimTexture3D full;
  ASSERT_EQ(LoadFrom(full, "<P NameModel='Place' BaseTexture='Long' Alpha='-1'/>", m_file), 0);
  EXPECT_EQ(full.GetFrameCount(), 99);
  EXPECT_FLOAT_EQ(full.GetMesh().AlphaAll, 0.0f);

  // This writes Gap02 to Gap04. The search starts at 01 and stops at the first missing number, so
  // it finds no frames although three files exist, and the load still succeeds.
  WriteFrames("Gap", 3, 2);
  CAnimTexture3D gap;
  ASSERT_EQ(LoadFrom(gap, "<P NameModel='Place' BaseTexture='Gap' DeltaTime='0.1'/>", m_file), 0);
  EXPECT_EQ(gap.GetFrameCount(), 0);
  const int draws = CountCalls("DrawPrimitive");
  gap.Update(1.0f, nullptr);
  gap.Render();
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws) << "no frames, nothing drawn";
}

TEST_F(AnimTextureTest, TheFrameClockCarriesItsRestAndAZeroDeltaFreezes) {
  WriteFrames("Water", 4);
  CAnimTexture3D water;
  ASSERT_EQ(LoadFrom(water, "<P NameModel='Place' BaseTexture='Water' DeltaTime='0.1'/>", m_file), 0);
  // 0.35 s holds three steps of 0.1 s, which leads to frame 3 and leaves 0.05 s on the clock.
  water.Update(0.35f, nullptr);
  EXPECT_EQ(water.GetFrameIndex(), 3);
  EXPECT_NEAR(water.GetTime(), 0.05f, 1e-5f);
  // The remaining 0.05 s and the new 0.06 s make 0.11 s, enough for one more step; dropping the
  // rest would leave the clock short of it. From index 3 of four frames that step goes to 0.
  water.Update(0.06f, nullptr);
  EXPECT_EQ(water.GetFrameIndex(), 0) << "wraps from the last frame";
  const int draws = CountCalls("DrawPrimitive");
  const int transforms = CountCalls("SetTransform(256,");
  water.Render();
  EXPECT_GT(CountCalls("DrawPrimitive"), draws);
  // One Render sets this transform exactly once, whereas the number of draws is only required to
  // rise.
  EXPECT_EQ(CountCalls("SetTransform(256,"), transforms + 1);

  CAnimTexture3D still;
  // DeltaTime is left out, so even five seconds must not move the frame; dividing the elapsed time
  // by it unchecked would be a division by zero.
  ASSERT_EQ(LoadFrom(still, "<P NameModel='Place' BaseTexture='Water'/>", m_file), 0);
  still.Update(5.0f, nullptr);
  EXPECT_EQ(still.GetFrameIndex(), 0);
}

TEST_F(AnimTextureTest, MissingAttributesFailWithTheirLines) {
  // The first two cases fail the load, but a model name that the file lacks is only logged and
  // Load still returns 0.
  const struct {
    const char* properties;
    HRESULT result;
    const char* line;
  } cases[] = {
      {"<P BaseTexture='Water'/>", E_FAIL, "No find attribute NameModel"},
      {"<P NameModel='Place'/>", E_FAIL, "No find attribute BaseTexture"},
      {"<P NameModel='Nowhere' BaseTexture='Water'/>", 0, "Load animation texture mesh model."},
  };
  for (const auto& c : cases) {
    CAnimTexture3D object;
    const int before = LogCount(c.line);
    EXPECT_EQ(LoadFrom(object, c.properties, m_file), c.result) << c.properties;
    EXPECT_EQ(LogCount(c.line), before + 1) << c.properties << "\n" << Log();
  }
  CAnimTexture3D object;
  // A null element has to be caught before an attribute is read, and it leaves its own line in the
  // log.
  EXPECT_EQ(object.Load(nullptr, m_file.c_str(), 0), E_FAIL);
  EXPECT_EQ(LogCount("Null xml element."), 1);
}

}  // namespace
