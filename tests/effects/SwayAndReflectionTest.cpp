// The swaying model and the wavy reflection on the recording device: the amplitude from the
// model's name and the properties, the swing as written; the reflection's still copy on weak
// devices, its rewrite clock, the depth over which the shift grows, and a second load.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "core/DevicePerformance.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/ROOtragenie.h"
#include "effects/ROSimpleDerevo.h"
#include "mesh/SubMesh.h"
#include "render/VertexBuffer.h"

namespace {

// Turns the degrees the cases are written in into the radians that GetAmplitude and GetSwing
// return.
const float kDegree = 3.1415927f / 180.0f;

// A reflection strip of 60 vertices, 10 units wide and 100 deep (z from -100 to 0), and models
// named for their swing.
std::string Models() {
  // Each of the ten rows is two triangles, six vertices, which makes the 60 the tests expect. Row
  // r starts at index 6r and spans z from -10r to -10r - 10, so index 56 is the third vertex of
  // row 9, at x 10 and z -100.
  std::string text = "kind ZELM\nmodel Reflection\nsubmesh\n";
  for (int row = 0; row < 10; ++row) {
    const float z0 = -10.0f * row, z1 = z0 - 10.0f;
    for (const auto& v : {std::make_pair(0.0f, z0), std::make_pair(10.0f, z0), std::make_pair(10.0f, z1),
                          std::make_pair(0.0f, z0), std::make_pair(10.0f, z1), std::make_pair(0.0f, z1)}) {
      text += "vertex " + std::to_string(v.first) + " 0 " + std::to_string(v.second) + " 0 1 0 0 0\n";
    }
  }
  for (const char* name : {"A_7", "A_B_7", "Plant"}) text += std::string("model ") + name + "\nsubmesh\n  quad 0 10 10 0 0\n";
  return text;
}

template <class T>
HRESULT LoadFrom(T& object, const std::string& properties, const std::wstring& path) {
  // The parsed document lives only for this call, while the tests go on using the object, so the
  // object must not point into it afterwards.
  zelxml::TiXmlDocument document;
  document.Parse(properties.c_str());
  return object.Load(document.FirstChildElement(), path.c_str(), 0x10001);
}

class SwayAndReflectionTest : public effects_test::CEffectsTest {
 protected:
  void SetUp() override {
    effects_test::CEffectsTest::SetUp();
    m_file = MakeModel("water.zelm", Models());
  }
  // The X of every vertex of the reflection's waving copy.
  static std::vector<float> Xs(CROOtragenie& reflection) {
    // An empty result means that the submesh or its lock could not be had.
    std::vector<float> out;
    zelcore::CSubMesh sub;
    if (FAILED(reflection.GetModel()->GetMesh().GetSubMesh(0, sub)) || sub.VertexBuffers.empty()) return out;
    void* bytes = nullptr;
    if (!sub.VertexBuffers[0].Lock(&bytes, 0) || !bytes) return out;
    for (int i = 0; i < sub.CountVertexSub; ++i) {
      float x = 0.0f;
      // The x is the first float of a 24-byte vertex. The stride is written out here, so it has to
      // follow the layout of the buffer.
      std::memcpy(&x, static_cast<const uint8_t*>(bytes) + size_t(i) * 24, sizeof x);
      out.push_back(x);
    }
    sub.VertexBuffers[0].Unlock();
    return out;
  }
  std::wstring m_file;
};

// A_7 gives 1 degree although it ends in 7, while the second underscore in A_B_7 lets the 7 count.
// Amplituda replaces the 7 from the name, and works with no model name at all.
TEST_F(SwayAndReflectionTest, TheSwayTakesItsAmplitudeFromTheNameOrTheProperties) {
  const struct {
    const char* properties;
    float degrees;
  } cases[] = {
      {"<P NameModel='A_7'/>", 1.0f},
      {"<P NameModel='A_B_7'/>", 7.0f},
      {"<P NameModel='A_B_7' Amplituda='2'/>", 2.0f},
      {"<P Amplituda='3'/>", 3.0f},
  };
  for (const auto& c : cases) {
    CROSimpleDerevo sway;
    ASSERT_EQ(LoadFrom(sway, c.properties, m_file), 0) << c.properties;
    EXPECT_NEAR(sway.GetAmplitude(), c.degrees * kDegree, 1e-6f) << c.properties;
  }
  // A phase of a quarter turn and no frequency: full swing on every update, the model turned
  // from its loaded direction by it, not further.
  CROSimpleDerevo full;
  // The sine of 1.5707964 is 1 and a zero frequency leaves the phase where it is, so each update
  // gives the whole 10 degrees, about 0.1745 radians.
  ASSERT_EQ(LoadFrom(full, "<P NameModel='Plant' Amplituda='10' Chastota='0' dAlpha='1.5707964'/>", m_file), 0);
  for (int i = 0; i < 3; ++i) {
    full.Update(0.5f, nullptr);
    EXPECT_NEAR(full.GetSwing(), 10.0f * kDegree, 1e-6f);
  }
  const auto direction = full.GetModel()->GetDirection3D();
  // A turn that added up would stand at -30 degrees after the three updates.
  EXPECT_NEAR(std::atan2(direction.x, direction.z), -10.0f * kDegree, 1e-3f) << direction.x << " " << direction.z;
  zel_string names[1];
  EXPECT_EQ(full.GetModelsNames(names, 1), 1);

  CROSimpleDerevo none;
  ASSERT_EQ(LoadFrom(none, "<P Chastota='1'/>", m_file), 0);
  EXPECT_EQ(none.GetModelsNames(names, 1), 0);
  none.Update(0.5f, nullptr);
  EXPECT_NE(none.GetSwing(), 0.0f) << "the swing is worked out without a model";

  CROSimpleDerevo longName;
  // A name of 50 characters is over the limit: Load still returns 0, but no model is set and one
  // line is logged.
  ASSERT_EQ(LoadFrom(longName, "<P NameModel='" + std::string(50, 'n') + "'/>", m_file), 0);
  EXPECT_EQ(longName.GetModel(), nullptr);
  EXPECT_EQ(LogCount("Model name too long"), 1);
}

TEST_F(SwayAndReflectionTest, TheReflectionWavesRewritingItsVerticesAtMostThirtyTimesASecond) {
  CROOtragenie reflection;
  ASSERT_EQ(LoadFrom(reflection, "<P NameModel='Reflection' Amplituda='2'/>", m_file), 0);
  ASSERT_NE(reflection.GetModel(), nullptr);
  ASSERT_NE(reflection.GetStillModel(), nullptr);
  EXPECT_EQ(reflection.GetVertexCount(), 60);
  EXPECT_FLOAT_EQ(reflection.GetAlpha(), 0.85f);
  const std::vector<float> rest = Xs(reflection);
  reflection.Update(0.1f, nullptr);
  // Three periods of 0.033 s fit into 0.1 s, yet one update takes off only one: 0.1 - 0.033 =
  // 0.067.
  EXPECT_NEAR(reflection.GetWaveTimer(), 0.067f, 1e-5f) << "one rewrite, the rest kept";
  const std::vector<float> moved = Xs(reflection);
  ASSERT_EQ(moved.size(), rest.size());
  float largest = 0.0f;
  for (size_t i = 0; i < rest.size(); ++i) largest = std::max(largest, std::fabs(moved[i] - rest[i]));
  EXPECT_GT(largest, 0.5f);
  EXPECT_LE(largest, 2.0f + 1e-5f);
  // No time passes here, but the 0.067 s left over is still more than a period, so 0.067 - 0.033 =
  // 0.034 remains.
  reflection.Update(0.0f, nullptr);
  EXPECT_NEAR(reflection.GetWaveTimer(), 0.034f, 1e-5f) << "the next update rewrites again";

  // A second load releases the first: the rest positions do not grow.
  ASSERT_EQ(LoadFrom(reflection, "<P NameModel='Reflection' StopProcent='200'/>", m_file), 0);
  EXPECT_EQ(reflection.GetRestX().size(), 60u);
  // The percentage is kept as a fraction, 200 as 2.
  EXPECT_FLOAT_EQ(reflection.GetStopProcent(), 2.0f);
}

TEST_F(SwayAndReflectionTest, TheShiftGrowsWithDepthOnlyForAStopProcentAboveAHundred) {
  // The second value is the factor expected at the bottom row: 1 for 50 percent, and 0.5 for 200
  // percent.
  for (const auto& c : {std::make_pair("50", 1.0f), std::make_pair("200", 0.5f)}) {
    CROOtragenie reflection;
    // Skorost 0 keeps time out of the sine, so the shift depends on z alone. Amplituda is left
    // out, which gives the 1.5 used below.
    ASSERT_EQ(LoadFrom(reflection, std::string("<P NameModel='Reflection' Skorost='0' StopProcent='") + c.first + "'/>",
                       m_file),
              0);
    const std::vector<float> rest = Xs(reflection);
    reflection.Update(0.04f, nullptr);
    const std::vector<float> moved = Xs(reflection);
    // The bottom row (z = -100): shift over its sine gives the factor.
    const float k = 3.1415927f / (100.0f / (60.0f / 6.0f + 3.0f)) * 1.3f;
    // With 60 / 6 = 10 rows, 100 * k is pi * 13 * 1.3 = 16.9 pi, and the sine of its negative is
    // about -0.309. The shift is then about -0.464 at factor 1 and -0.232 at 0.5.
    const float expected = 1.5f * c.second * std::sin(-100.0f * k);
    EXPECT_NEAR(moved[56] - rest[56], expected, 1e-4f) << c.first;
  }
}

TEST_F(SwayAndReflectionTest, OnWeakDevicesTheStillCopyIsDrawnAndTheWaveRests) {
  CROOtragenie reflection;
  ASSERT_EQ(LoadFrom(reflection, "<P NameModel='Reflection'/>", m_file), 0);
  zelcore::CDevicePerformance* performance = zelcore::CGlobalDevicePerformanceGetInstance();
  for (int level : {1, 2}) {
    // The configured level, which objects read by default.
    performance->SetPerformance(1, level);
    const std::vector<float> rest = Xs(reflection);
    reflection.Update(0.1f, nullptr);
    EXPECT_EQ(Xs(reflection), rest) << "level " << level;
    // The count runs on through the test, so each check compares it with a value taken just before
    // Render. Exactly one more call shows that the still and the waving copy are not both drawn.
    const int draws = CountCalls("DrawPrimitive");
    reflection.Render();
    EXPECT_EQ(CountCalls("DrawPrimitive"), draws + 1) << "the still copy, level " << level;
  }
  performance->SetPerformance(1, 5);
  const int waving = CountCalls("DrawPrimitive");
  reflection.Render();
  EXPECT_EQ(CountCalls("DrawPrimitive"), waving + 1) << "the waving copy on other levels";
  // Level 1 has just been shown to draw, so a missing draw here comes from the priority alone.
  performance->SetPerformance(1, 1);
  reflection.SetPriority(zelgame::OBJECT_PRIORITY_VERY_LOW_NOT_VISIBLE);
  const int draws = CountCalls("DrawPrimitive");
  reflection.Render();
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws) << "priority 0: nothing";
}

}  // namespace
