// The floating model on the recording device: its phases from a scripted generator, the motion
// numbers, loading (with and without a model, a second load, an over-long model name), the
// placement taken from the model file, the forwarded operations, and copies and moves, also of
// a derived item that keeps its base position itself, grown in a vector.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "EffectsFixture.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/ROPlavaet.h"
#include "scene/StaticObject3D.h"

using Vec3 = zelmath::Vec3<float>;
using Mat4 = zelmath::Mat4<float>;

namespace {

const float kPi2 = 6.2831855f;

// The motion's fields, read from outside.
class CProbe : public CROPlavaet {
 public:
  Vec3 Amplitude() const { return m_amplitude; }
  Vec3 Frequency() const { return m_frequency; }
  Vec3 Phase() const { return m_phase; }
  Vec3 Angle() const { return m_angle; }
  Vec3 BasePos() const { return m_basePos; }
};

// As the found-items window's item: its own motion, and the position it is given is the base
// the model floats about.
class CFoundItem : public CROPlavaet {
 public:
  CFoundItem() {
    SetAmplitudeX(2);
    SetAmplitudeZ(2);
    SetFrequencyX(10);
    SetFrequencyZ(10);
  }
  void SetPosition3D(const Vec3& position) override { m_basePos = position; }
  Vec3 BasePos() const { return m_basePos; }
};

class FloatingModelTest : public effects_test::CEffectsTest {
 protected:
  void SetUp() override {
    effects_test::CEffectsTest::SetUp();
    m_file = MakeModel("float.zelm", effects_test::kFloatModelText);
  }

  // Loads `properties` (the XML of a Properties element) with the model file as the path.
  HRESULT LoadFrom(CROPlavaet& object, const std::string& properties, uint32_t flags = 0x1) {
    zelxml::TiXmlDocument document;
    document.Parse(properties.c_str());
    EXPECT_NE(document.RootElement(), nullptr) << properties;
    return object.Load(document.RootElement(), m_file.c_str(), flags);
  }

  std::wstring m_file;
  // Where the model file places "Float".
  const Mat4 m_placement{1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, -40.5f, 0, 10.5f, 1};
};

}  // namespace

TEST_F(FloatingModelTest, PhasesComeFromTheGeneratorXFirst) {
  moru_test::CScriptedRandom scripted({32767, 0});
  CProbe object;
  EXPECT_EQ(scripted.Taken(), 2);
  EXPECT_EQ(object.Phase(), Vec3(kPi2 / 0.5f, 0, 0));
  EXPECT_EQ(object.Amplitude(), Vec3(4, 0, 1));
  EXPECT_EQ(object.Frequency(), Vec3(0.5f, 0, 0.7f));
  EXPECT_EQ(object.Angle(), Vec3());
  EXPECT_EQ(object.GetCurrentOffset(), Vec3());
  EXPECT_EQ(object.GetModel(), nullptr);

  scripted.Script({0, 32767});
  CProbe zFirst;
  EXPECT_EQ(zFirst.Phase(), Vec3(0, 0, kPi2 / 0.7f));
  // The setters leave the drawn phase.
  zFirst.SetFrequencyX(3);
  zFirst.SetFrequencyZ(5);
  zFirst.SetAmplitudeX(6);
  zFirst.SetAmplitudeZ(7);
  EXPECT_EQ(zFirst.Phase(), Vec3(0, 0, kPi2 / 0.7f));
  EXPECT_EQ(zFirst.Frequency(), Vec3(3, 0, 5));
  EXPECT_EQ(zFirst.Amplitude(), Vec3(6, 0, 7));
  EXPECT_EQ(scripted.Taken(), 4);
}

TEST_F(FloatingModelTest, PropertiesSetTheMotion) {
  moru_test::CScriptedRandom scripted({16384});
  const float r = 16384.0f / 32767.0f;
  struct SCase {
    const char* name;
    const char* properties;
    Vec3 amplitude, frequency, phase;
  } cases[] = {
      {"defaults", "<Properties/>", {4, 0, 1}, {0.5f, 0, 0.7f}, {r * kPi2 / 0.5f, 0, r * kPi2 / 0.7f}},
      {"frequency draws the phase again, the phase replaces it",
       "<Properties><PropertiesX Amplituda=\"3\" Chastota=\"2\"/><PropertiesZ Chastota=\"4\" dAlpha=\"1.5\"/></Properties>",
       {3, 0, 1}, {2, 0, 4}, {r * kPi2 / 2, 0, 1.5f}},
      {"names without regard to case",
       "<properties><propertiesx AMPLITUDA=\"5\" dalpha=\"0.25\"/><PROPERTIESZ amplituda=\"0\"/></properties>",
       {5, 0, 0}, {0.5f, 0, 0.7f}, {0.25f, 0, r * kPi2 / 0.7f}},
      // A frequency of 0 has no period; its phase is drawn over one turn and stays a number.
      {"frequency 0", "<Properties><PropertiesX Chastota=\"0\"/></Properties>", {4, 0, 1}, {0, 0, 0.7f},
       {r * kPi2, 0, r * kPi2 / 0.7f}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CProbe object;
    EXPECT_EQ(LoadFrom(object, c.properties), 0);
    EXPECT_EQ(object.Amplitude(), c.amplitude);
    EXPECT_EQ(object.Frequency(), c.frequency);
    EXPECT_FLOAT_EQ(object.Phase().x, c.phase.x);
    EXPECT_EQ(object.Phase().y, 0.0f);
    EXPECT_FLOAT_EQ(object.Phase().z, c.phase.z);
    object.Update(1.0f, nullptr);
    EXPECT_TRUE(std::isfinite(object.GetCurrentOffset().x) && std::isfinite(object.GetCurrentOffset().z));
  }
}

TEST_F(FloatingModelTest, TheMotionNumbers) {
  // Frequency 2 from phase 0: a quarter second is half a radian.
  CProbe object;
  ASSERT_EQ(LoadFrom(object, "<Properties><PropertiesX Chastota=\"2\" dAlpha=\"0\"/></Properties>"), 0);
  EXPECT_EQ(object.Phase().x, 0.0f);
  EXPECT_EQ(object.Update(0.25f, nullptr), 0);
  EXPECT_EQ(object.GetCurrentOffset().x, 4 * std::sin(0.5f));
  EXPECT_EQ(object.GetCurrentOffset().y, 0.0f);
  EXPECT_FLOAT_EQ(object.GetCurrentOffset().z, std::sin(object.Phase().z + 0.7f * 0.25f));

  // One 2 pi comes off per update, however far the angle went.
  CProbe fast;
  fast.SetFrequencyX(20);
  fast.Update(1.0f, nullptr);
  EXPECT_EQ(fast.Angle().x, 20.0f - kPi2);
  EXPECT_NEAR(fast.Angle().x, 13.72f, 0.01f);
  fast.SetFrequencyX(1);
  fast.Update(0.5f, nullptr);
  EXPECT_FLOAT_EQ(fast.Angle().x, 20.0f - 2 * kPi2 + 0.5f);
}

TEST_F(FloatingModelTest, WithoutAModelNothingDrawsButTheOffsetMoves) {
  CProbe object;
  ASSERT_EQ(LoadFrom(object, "<Properties FileModel=\"elsewhere.zelm\"/>"), 0);
  EXPECT_EQ(object.GetModel(), nullptr);
  EXPECT_EQ(LogCount("LoadModel"), 0) << "no name, no model to load";
  ASSERT_EQ(m_render->BeginRender(), 1);
  const int draws = CountCalls("DrawPrimitive");
  EXPECT_EQ(object.Render(), 0);
  EXPECT_EQ(object.RenderModelEx(1, 1, 1, 1, 1), 0);
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws);
  EXPECT_EQ(m_render->EndRender(), 1);
  EXPECT_EQ(object.InRect(zelmath::Rect2<float>(-1000, 1000, 1000, -1000)), 0);
  EXPECT_EQ(object.Load(0x1u), 1);
  EXPECT_EQ(object.UnLoad(0x1u), 1);
  object.SetAlpha(0.5f);
  const Vec3 position(1, 2, 3);
  object.SetPosition3D(position);
  object.LoadTransformForMesh();
  EXPECT_EQ(object.GetPosition3D(), position) << "without a model the placement stays";
  EXPECT_TRUE(object.GetAABBox(0).IsEmpty());
  object.Update(0.5f, nullptr);
  EXPECT_NE(object.GetCurrentOffset(), Vec3());

  // A null element is refused with a line in the log.
  EXPECT_LT(object.Load(nullptr, m_file.c_str(), 0), 0);
  EXPECT_EQ(LogCount("CROPlavaet::Load. Null xml element."), 1);
}

TEST_F(FloatingModelTest, TheModelFilePlacesTheObjectAndTheModelFloatsInsideIt) {
  CProbe object;
  ASSERT_EQ(LoadFrom(object, "<Properties NameModel=\"Float\"/>"), 0);
  zelgame::CStaticObject3D* model = object.GetModel();
  ASSERT_NE(model, nullptr) << Log();
  EXPECT_EQ(object.GetLocationMatrix3D(), m_placement);
  EXPECT_FALSE(object.IsSavePos());
  EXPECT_EQ(object.GetSavePos(), Vec3(-40.5f, 0, 10.5f));
  EXPECT_EQ(model->GetLocationMatrix3D(), Mat4());
  EXPECT_EQ(object.BasePos(), Vec3());
  EXPECT_EQ(model->GetRender2D(), 0);
  EXPECT_EQ(model->GetWorldMatrix3D(), object.GetTempMatrix3D());

  object.Update(0.3f, nullptr);
  EXPECT_EQ(model->GetPosition3D(), object.BasePos() + object.GetCurrentOffset());
  // The object moved elsewhere comes back to the file's placement; the model keeps floating
  // inside it.
  object.SetPosition3D(Vec3(100, 0, 100));
  object.LoadTransformForMesh();
  EXPECT_EQ(object.GetLocationMatrix3D(), m_placement);
  EXPECT_EQ(model->GetLocationMatrix3D(), Mat4());
  EXPECT_EQ(model->GetWorldMatrix3D(), object.GetTempMatrix3D());

  // Forwarded to the model.
  object.SetAlpha(0.25f);
  EXPECT_EQ(model->GetMesh().GetAlphaAll(), 0.25f);
  object.Update(0.0f, nullptr);
  const Vec3 at = Vec3(-40.5f, 0, 10.5f) + object.GetCurrentOffset();
  EXPECT_EQ(object.InRect(zelmath::Rect2<float>(at.x + 5, at.z + 15, at.x + 6, at.z + 14)), 1);
  EXPECT_EQ(object.InRect(zelmath::Rect2<float>(at.x + 25, at.z + 15, at.x + 26, at.z + 14)), 0);
  EXPECT_GE(object.UnLoad(0x1u), 0);
  EXPECT_GE(object.Load(0x1u), 0);
  ASSERT_EQ(m_render->BeginRender(), 1);
  const int draws = CountCalls("DrawPrimitive");
  EXPECT_EQ(object.Render(), 0);
  EXPECT_EQ(object.RenderModelEx(1, 1, 1, 1, 1), 0);
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws + 2) << Log();
  EXPECT_EQ(m_render->EndRender(), 1);
}

TEST_F(FloatingModelTest, ASecondLoadStartsAgainAndModelNamesGoOnWhole) {
  CProbe object;
  ASSERT_EQ(LoadFrom(object, "<Properties NameModel=\"Float\"/>"), 0);
  ASSERT_NE(object.GetModel(), nullptr);
  ASSERT_EQ(LoadFrom(object, "<Properties/>"), 0);
  EXPECT_EQ(object.GetModel(), nullptr) << "the model of the first load is released";
  // "FileModel" names the file in place of the path.
  zelxml::TiXmlDocument document;
  document.Parse(("<Properties NameModel=\"Cornered\" FileModel=\"" + moru_test::Narrow(m_file) + "\"/>").c_str());
  ASSERT_EQ(object.Load(document.RootElement(), L"missing.zelm", 0x1), 0);
  ASSERT_NE(object.GetModel(), nullptr) << Log();
  EXPECT_EQ(object.GetModel()->GetMesh().GetNameModel(), std::wstring(L"Cornered"));

  // A model file holding a name of 49 characters; a longer name starting with it finds
  // nothing, and the failure shows the whole name.
  const std::string stored(49, 'A');
  const std::wstring file = MakeModel("long.zelm", "kind ZELM\nmodel " + stored + "\nquad 0 1 1 0 0\n");
  CProbe exact, longer;
  zelxml::TiXmlDocument named;
  named.Parse(("<Properties NameModel=\"" + stored + "\"/>").c_str());
  ASSERT_EQ(exact.Load(named.RootElement(), file.c_str(), 0x1), 0);
  EXPECT_NE(exact.GetModel(), nullptr) << Log();
  const std::string tooLong = stored + "BCDEFGHIJKLMNOP";
  zelxml::TiXmlDocument cut;
  cut.Parse(("<Properties NameModel=\"" + tooLong + "\"/>").c_str());
  EXPECT_EQ(longer.Load(cut.RootElement(), file.c_str(), 0x1), 0);
  EXPECT_EQ(longer.GetModel(), nullptr);
  EXPECT_EQ(LogCount("NameModel = " + tooLong + "."), 1) << Log();
  // A name the file does not hold: no model, the load still answers 0.
  EXPECT_EQ(LoadFrom(longer, "<Properties NameModel=\"Nothing\"/>"), 0);
  EXPECT_EQ(longer.GetModel(), nullptr);
}

TEST_F(FloatingModelTest, CopiesMakeTheirOwnModelAndMovesTakeIt) {
  CProbe source;
  ASSERT_EQ(LoadFrom(source, "<Properties NameModel=\"Float\"><PropertiesX Amplituda=\"7\"/></Properties>"), 0);
  ASSERT_NE(source.GetModel(), nullptr);
  source.Update(0.4f, nullptr);
  const int mesh = source.GetModel()->GetMesh().ID_Mesh;

  CProbe copy(source);
  ASSERT_NE(copy.GetModel(), nullptr);
  EXPECT_NE(copy.GetModel(), source.GetModel());
  EXPECT_EQ(copy.GetModel()->GetMesh().ID_Mesh, mesh) << "the mesh is shared";
  EXPECT_EQ(copy.Amplitude(), source.Amplitude());
  EXPECT_EQ(copy.GetCurrentOffset(), source.GetCurrentOffset());
  EXPECT_EQ(copy.GetLocationMatrix3D(), source.GetLocationMatrix3D());
  EXPECT_EQ(copy.GetModel()->GetWorldMatrix3D(), copy.GetTempMatrix3D());

  CProbe assigned;
  assigned = source;
  ASSERT_NE(assigned.GetModel(), nullptr);
  EXPECT_NE(assigned.GetModel(), source.GetModel());
  // Assigning an object without a model gives the model up.
  CProbe bare;
  assigned = bare;
  EXPECT_EQ(assigned.GetModel(), nullptr);
  assigned = copy;
  ASSERT_NE(assigned.GetModel(), nullptr);

  zelgame::CStaticObject3D* model = source.GetModel();
  CProbe moved(std::move(source));
  EXPECT_EQ(moved.GetModel(), model);
  EXPECT_EQ(source.GetModel(), nullptr);
  CProbe target;
  ASSERT_EQ(LoadFrom(target, "<Properties NameModel=\"Cornered\"/>"), 0);
  target = std::move(moved);
  EXPECT_EQ(target.GetModel(), model);
  EXPECT_EQ(moved.GetModel(), nullptr);
  target.SetWorldMatrix3D(Mat4::Translation(1, 2, 3));
  EXPECT_EQ(model->GetWorldMatrix3D(), target.GetTempMatrix3D());

  // Source gone: the copies still hold and draw their models.
  source = CProbe();
  ASSERT_EQ(m_render->BeginRender(), 1);
  const int draws = CountCalls("DrawPrimitive");
  for (CProbe* object : {&copy, &assigned, &target}) EXPECT_EQ(object->Render(), 0);
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws + 3) << Log();
  EXPECT_EQ(m_render->EndRender(), 1);
}

TEST_F(FloatingModelTest, DerivedItemsGrownInAVectorEachDrawTheirOwnModel) {
  std::vector<CFoundItem> items(1);
  ASSERT_EQ(LoadFrom(items.front(), "<Properties NameModel=\"Float\"/>"), 0);
  ASSERT_NE(items.front().GetModel(), nullptr);
  while (items.size() < 64) items.push_back(items.front());
  items.erase(items.begin() + 10);  // the later items move down one place
  items.push_back(CFoundItem(items.back()));

  std::set<zelgame::CStaticObject3D*> models;
  for (size_t i = 0; i < items.size(); ++i) {
    items[i].SetPosition3D(Vec3(float(i), 0, 0));
    EXPECT_EQ(items[i].BasePos(), Vec3(float(i), 0, 0));
    ASSERT_NE(items[i].GetModel(), nullptr) << i;
    models.insert(items[i].GetModel());
  }
  EXPECT_EQ(models.size(), items.size());

  ASSERT_EQ(m_render->BeginRender(), 1);
  const int draws = CountCalls("DrawPrimitive");
  for (CFoundItem& item : items) {
    item.Update(0.05f, nullptr);
    EXPECT_EQ(item.Render(), 0);
    EXPECT_EQ(item.GetModel()->GetPosition3D(), item.BasePos() + item.GetCurrentOffset());
    EXPECT_EQ(item.GetModel()->GetWorldMatrix3D(), item.GetTempMatrix3D());
  }
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws + 64) << Log();
  EXPECT_EQ(m_render->EndRender(), 1);
}
