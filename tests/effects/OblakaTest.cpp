// The drifting clouds on the recording device, scripted random: the particle counts a cloud
// draws, clouds at rest, a cloud leaving the area, the vertices of later clouds rewritten at
// their new offsets when one is removed, and the object alpha.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/Oblaka.h"

namespace {

// The emitter: a 200 by 100 box about the origin.
const char kEmitter[] = "kind ZELM\nmodel Sky\nsubmesh\n  quad -100 50 100 -50 0\n";

class OblakaTest : public effects_test::CEffectsTest {
 protected:
  void SetUp() override {
    effects_test::CEffectsTest::SetUp();
    m_file = MakeModel("sky.zelm", kEmitter);
  }
  HRESULT LoadFrom(COblaka& clouds, const std::string& attributes, const std::string& wind, int parts) {
    zelxml::TiXmlDocument document;
    document.Parse(("<P NameModel='Sky' MaxCountOblaka='3' " + attributes + "><Veter " + wind +
                    "><Dir x='-1' y='0' z='0'/></Veter><Oblako W='20' H='10' MaxCountPart='" + std::to_string(parts) +
                    "'/><Particle W='4' H='4' MinAlpha='1' MaxAlpha='1' BegRotatePart='0'/></P>")
                       .c_str());
    return clouds.Load(document.FirstChildElement(), m_file.c_str(), 0x10001);
  }
  // The x of the first vertex of each particle of the buffer.
  std::vector<float> FirstXs(COblaka& clouds, int particles) {
    std::vector<float> out;
    zelcore::CVertexBuffer buffer = clouds.GetVertices();
    void* bytes = nullptr;
    if (!buffer.Lock(&bytes, 0) || !bytes) return out;
    for (int i = 0; i < particles; ++i) {
      float x = 0.0f;
      std::memcpy(&x, static_cast<const uint8_t*>(bytes) + size_t(i) * 6 * 24, 4);
      out.push_back(x);
    }
    buffer.Unlock();
    return out;
  }
  std::wstring m_file;
};

TEST_F(OblakaTest, ACloudDrawsHalfToAllOfItsParticles) {
  const struct {
    int parts;
    int random;
    size_t clouds;
    size_t particles;
  } cases[] = {{1, 32767, 0, 0}, {10, 0, 1, 5}, {10, 32766, 1, 9}, {10, 32767, 1, 10}};
  for (const auto& c : cases) {
    moru_test::CScriptedRandom random({c.random});
    COblaka clouds;
    ASSERT_EQ(LoadFrom(clouds, "BeginCountOblaka='1'", "MinSila='3' MaxSila='3'", c.parts), 0) << Log();
    ASSERT_EQ(clouds.GetClouds().size(), c.clouds) << c.parts << " " << c.random;
    if (c.clouds) {
      EXPECT_EQ(clouds.GetClouds()[0].particles.size(), c.particles) << c.parts << " " << c.random;
    }
  }
}

TEST_F(OblakaTest, CloudsAtRestStayAndADriftingOneLeavesPastTheLeftEdge) {
  moru_test::CScriptedRandom random({16384});
  COblaka still;
  ASSERT_EQ(LoadFrom(still, "BeginCountOblaka='2'", "MinSila='3' MaxSila='3'", 4), 0);
  for (int i = 0; i < 100; ++i) still.Update(1.0f, nullptr);
  EXPECT_EQ(still.GetClouds().size(), 2u);
  EXPECT_EQ(still.GetClouds()[0].velocity.x, 0.0f);

  COblaka drifting;
  ASSERT_EQ(LoadFrom(drifting, "BeginCountOblaka='1'", "MinSila='10' MaxSila='20'", 4), 0);
  ASSERT_EQ(drifting.GetClouds().size(), 1u);
  const SOblako& cloud = drifting.GetClouds()[0];
  EXPECT_NEAR(cloud.velocity.x, -15.0f, 1e-2f);
  // Its right edge: the position plus its particles' reach; the box's left edge is -100.
  int updates = 0;
  while (!drifting.GetClouds().empty() && updates < 100) {
    const float rightEdge = drifting.GetClouds()[0].extent.max.x + drifting.GetClouds()[0].position.x;
    drifting.Update(1.0f, nullptr);
    ++updates;
    if (drifting.GetClouds().empty()) {
      EXPECT_LT(rightEdge - 15.0f, -100.0f + 1e-3f);
    } else {
      EXPECT_GE(drifting.GetClouds()[0].extent.max.x + drifting.GetClouds()[0].position.x, -100.0f);
    }
  }
  EXPECT_TRUE(drifting.GetClouds().empty());
}

TEST_F(OblakaTest, RemovingTheFirstCloudRewritesTheOthersAtTheirNewOffsets) {
  moru_test::CScriptedRandom random({16384});
  COblaka clouds;
  ASSERT_EQ(LoadFrom(clouds, "BeginCountOblaka='3'", "MinSila='3' MaxSila='3'", 4), 0);
  ASSERT_EQ(clouds.GetClouds().size(), 3u);
  const size_t per = clouds.GetClouds()[0].particles.size();
  ASSERT_EQ(per, 3u);
  // The clouds' particles lie at distinct places: move the later two's particles apart.
  clouds.Clouds()[1].particles[0].pos.x = 5.0f;
  clouds.Clouds()[2].particles[0].pos.x = 7.0f;
  clouds.Clouds()[0].velocity.x = -10000.0f;
  clouds.Update(0.1f, nullptr);
  ASSERT_EQ(clouds.GetClouds().size(), 2u);
  const std::vector<float> xs = FirstXs(clouds, 6);
  ASSERT_EQ(xs.size(), 6u);
  // The quad's first corner lies 2 along the side vector (-1, 0, 0) times the left bound -2.
  EXPECT_FLOAT_EQ(xs[0], 5.0f + 2.0f) << "the second cloud now starts at vertex 0";
  EXPECT_FLOAT_EQ(xs[3], 7.0f + 2.0f) << "the third follows it";

  clouds.SetAlpha(2.0f);
  EXPECT_FLOAT_EQ(clouds.GetAlpha(), 1.0f);
  clouds.SetAlpha(-1.0f);
  EXPECT_FLOAT_EQ(clouds.GetAlpha(), 0.0f);
  const int draws = CountCalls("DrawPrimitive");
  clouds.Render();
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws + 2) << "a draw a cloud";
}

TEST_F(OblakaTest, MissingPartsLogTheirLines) {
  COblaka clouds;
  zelxml::TiXmlDocument document;
  document.Parse("<P/>");
  EXPECT_EQ(clouds.Load(document.FirstChildElement(), m_file.c_str(), 0), E_FAIL);
  EXPECT_EQ(LogCount("No find attribute NameModel"), 1);
  zelxml::TiXmlDocument other;
  other.Parse("<P NameModel='Nowhere'/>");
  EXPECT_EQ(clouds.Load(other.FirstChildElement(), m_file.c_str(), 0), 0);
  EXPECT_EQ(LogCount("Load oblaka emiter model."), 1);
  EXPECT_TRUE(clouds.GetClouds().empty());
}

}  // namespace
