// The point glints on the recording device, scripted random: records and spawn interval from
// the point count, the point list found by its turned names, the opacity over a glint's life,
// the size by height, the mended lifetime, and the one draw.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "EffectsFixture.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/ROBliki.h"

namespace {

// An 8 by 8 square in X and Z.
const char kGlint[] =
    "kind ZELM\nmodel B_Glint\nsubmesh\n"
    "vertex -4 0 4 0 1 0 0 1\nvertex 4 0 4 0 1 0 1 1\nvertex 4 0 -4 0 1 0 1 0\n"
    "vertex -4 0 4 0 1 0 0 1\nvertex 4 0 -4 0 1 0 1 0\nvertex -4 0 -4 0 1 0 0 0\n";

std::string Points() {
  std::string text = "kind ZELP\nmodel P_Glint\n";
  for (int i = 0; i < 40; ++i) text += "point " + std::to_string(i * 10) + " " + std::to_string(i % 2 ? 10 : 0) + " 5\n";
  return text;
}

class ROBlikiTest : public effects_test::CEffectsTest {
 protected:
  void SetUp() override {
    effects_test::CEffectsTest::SetUp();
    m_file = MakeModel("glint.zelm", kGlint);
    MakeModel("glint.zelp", Points());
  }
  HRESULT LoadFrom(CROBliki& glints, const std::string& attributes) {
    zelxml::TiXmlDocument document;
    document.Parse(("<P NameModel='B_Glint' " + attributes + "/>").c_str());
    return glints.Load(document.FirstChildElement(), m_file.c_str(), 0x10001);
  }
  // The alpha byte and the X span of a live glint's vertices; every vertex of it white light
  // (the particle material multiplies the picture by it).
  void Vertex(CROBliki& glints, int glint, uint32_t& alpha, float& span) {
    zelcore::CVertexBuffer buffer = glints.GetVertices();
    void* bytes = nullptr;
    ASSERT_TRUE(buffer.Lock(&bytes, 0) && bytes);
    const uint8_t* at = static_cast<const uint8_t*>(bytes) + size_t(glint) * 6 * 24;
    uint32_t colour = 0;
    float x0 = 0.0f, x2 = 0.0f;
    std::memcpy(&colour, at + 12, 4);
    for (int k = 0; k < 6; ++k) {
      uint32_t corner = 0;
      std::memcpy(&corner, at + k * 24 + 12, 4);
      EXPECT_EQ(corner & 0xFFFFFFu, 0xFFFFFFu) << "vertex " << k;
      EXPECT_EQ(corner >> 24, colour >> 24) << "vertex " << k;
    }
    std::memcpy(&x0, at, 4);
    std::memcpy(&x2, at + 2 * 24, 4);
    buffer.Unlock();
    alpha = colour >> 24;
    span = x0 - x2;
  }
  std::wstring m_file;
};

TEST_F(ROBlikiTest, FortyPointsAtHalfGiveTwentyRecordsAndAThirtiethOfASecond) {
  moru_test::CScriptedRandom random({3});
  CROBliki glints;
  ASSERT_EQ(LoadFrom(glints, "T='0.3' ProcentVisible='50' Alpha='0.5'"), 0) << Log();
  ASSERT_NE(glints.GetPoints(), nullptr) << "B_Glint finds P_Glint in glint.zelp";
  EXPECT_EQ(glints.GetMaximum(), 20);
  EXPECT_FLOAT_EQ(glints.GetHalfSize(), 4.0f);
  glints.Update(0.031f, nullptr);
  EXPECT_FLOAT_EQ(glints.GetSpawnInterval(), 0.03f);
  ASSERT_EQ(glints.GetActiveCount(), 1);
  EXPECT_FLOAT_EQ(glints.GetGlints()[0].x, 30.0f) << "point 3";
  // Born transparent, at Alpha at half its life, gone after T.
  uint32_t alpha = 0;
  float span = 0.0f;
  Vertex(glints, 0, alpha, span);
  EXPECT_EQ(alpha, 0u);
  glints.Update(0.15f, nullptr);
  Vertex(glints, 0, alpha, span);
  EXPECT_NEAR(double(alpha), 0.5 * 255, 2.0);
  EXPECT_FLOAT_EQ(span, 8.0f) << "MinScale = MaxScale: the half size whatever the height";
  const int draws = CountCalls("DrawPrimitive");
  glints.Render();
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws + 1) << "one draw for all glints";
  glints.SetAlpha(0.0f);
  EXPECT_FLOAT_EQ(glints.GetAlpha(), 0.5f);
}

TEST_F(ROBlikiTest, GlintsGrowWithHeightBetweenTheScales) {
  // Point 1 lies at the highest Y (10), point 0 at the lowest (0).
  moru_test::CScriptedRandom random({1, 0});
  CROBliki glints;
  ASSERT_EQ(LoadFrom(glints, "T='1' ProcentVisible='50' MinScale='1' MaxScale='3'"), 0);
  glints.Update(0.25f, nullptr);
  ASSERT_GE(glints.GetActiveCount(), 2);
  uint32_t alpha = 0;
  float high = 0.0f, low = 0.0f;
  Vertex(glints, 0, alpha, high);
  Vertex(glints, 1, alpha, low);
  EXPECT_FLOAT_EQ(high, 24.0f);
  EXPECT_FLOAT_EQ(low, 8.0f);
}

TEST_F(ROBlikiTest, ALifetimeOfZeroSpawnsNothingWithAWarning) {
  CROBliki glints;
  ASSERT_EQ(LoadFrom(glints, "T='0' ProcentVisible='50'"), 0);
  EXPECT_EQ(LogCount("nothing spawns"), 1);
  glints.Update(1.0f, nullptr);
  EXPECT_EQ(glints.GetActiveCount(), 0);
  CROBliki none;
  ASSERT_EQ(LoadFrom(none, "ProcentVisible='0'"), 0);
  none.Update(1.0f, nullptr);
  EXPECT_EQ(none.GetActiveCount(), 0);
  EXPECT_EQ(LogCount("nothing spawns"), 2);
}

}  // namespace
