// Line and spline emitters loaded from effect folders, with scripted random values: where the
// particles start, the speed at right angles to the line, the points and segments of a point
// model, a point file that does not load, and point models too small to release from.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ModelFileWriter.h"
#include "ParticleFixture.h"
#include "core/Random.h"
#include "particles/LineEmitter.h"
#include "particles/Particle.h"
#include "particles/SplineEmitter.h"
#include "support/TestSupport.h"

namespace {

using namespace ParticleEngine;
using particles_test::EffectFile;
using particles_test::TextureEmitter;
typedef zelmath::Vec3<float> Vec3;

class LineSplineEmitterTest : public particles_test::CParticleTest {
 protected:
  // An effect of one emitter of the type, at (4, 1, -3), with the settings; started and run for
  // one update of 0.2 s (four ticks, one particle each).
  std::unique_ptr<CParticleEffect> Run(const char* type, const std::string& settings, int count = 100) {
    const std::string attributes =
        std::string("EmitterType=\"") + type + "\" ParticlesCount=\"" + std::to_string(count) + "\"";
    const std::wstring folder =
        WriteEffect("e" + std::to_string(m_effects++),
                    EffectFile(TextureEmitter("<EmitterPosition X=\"4\" Y=\"1\" Z=\"-3\"/>" + settings, attributes)));
    auto effect = std::make_unique<CParticleEffect>(1);
    if (!effect->LoadEffect(folder.c_str(), 0, nullptr, 0x10009)) return nullptr;
    effect->Start(1, 0.0f);
    effect->Update(0.2f, nullptr);
    return effect;
  }
  static const std::vector<CParticle*>& Live(CParticleEffect& effect) { return effect[0]->GetLiveParticles(); }

  // A point model file of the named point lists under Data/Particles.
  void WritePoints(const std::string& name, const std::vector<std::pair<std::string, std::vector<Vec3>>>& models) {
    zelmodelfile::SModelFile file;
    file.kind = zelmodelfile::MODEL_KIND_POINTS;
    for (const auto& m : models) {
      zelmodelfile::SModel model;
      model.name = m.first;
      for (const Vec3& p : m.second) model.points.push_back({p.x, p.y, p.z});
      model.transform = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
      file.models.push_back(model);
    }
    std::string error;
    ASSERT_TRUE(zelmodelfile::CModelFileWriter::Save(file, *m_data / ("Data/Particles/" + name), error)) << error;
  }

  int m_effects = 0;
};

TEST_F(LineSplineEmitterTest, LineReleasesAlongItsLineAndShootsAtRightAngles) {
  struct SRow {
    const char* name;
    std::string settings;
    std::vector<int> random;
    std::set<std::pair<float, float>> expected;  // X and Z of the particles' start (rounded)
  };
  const std::vector<SRow> rows = {
      {"angle 0: X from -50 to 50, Z kept", "<Length Value=\"100\"/><Angle Value=\"0\"/>", {0, 32767, 16383, 24575},
       {{-46, -3}, {54, -3}, {4, -3}, {29, -3}}},
      {"angle pi/2: along Z", "<Length Value=\"100\"/><Angle Value=\"1.5707964\"/>", {0, 32767, 16383, 24575},
       {{4, -53}, {4, 47}, {4, -3}, {4, 22}}},
      {"default length 200", "", {0, 32767}, {{-96, -3}, {104, -3}}},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.name);
    moru_test::CScriptedRandom random(row.random);
    auto effect = Run("L", row.settings);
    ASSERT_TRUE(effect) << Log();
    ASSERT_EQ(Live(*effect).size(), 4u);
    std::set<std::pair<float, float>> starts;
    for (const CParticle* p : Live(*effect)) {
      // Rounded to the unit, what the released particles moved in their first update aside.
      starts.insert({std::round(p->position.x), std::round(p->position.z)});
      EXPECT_EQ(p->position.y, 1.0f);
    }
    EXPECT_EQ(starts, row.expected);
  }
  // Rectilinear, `Len` 30 at angle 0: (0, -30); both ways, an odd draw of the coin reverses it.
  struct SSpeed {
    const char* name;
    std::string settings;
    std::vector<int> random;
    std::set<float> speedsZ;
  };
  const std::string rectilinear = "<Rectilinear Value=\"true\"/><ReleaseSpeed><Value Len=\"30\"/></ReleaseSpeed>";
  const std::vector<SSpeed> speeds = {
      {"one way", rectilinear, {16383}, {-30}},
      {"one way, a negative length", "<Rectilinear Value=\"true\"/><ReleaseSpeed><Value Len=\"-30\"/></ReleaseSpeed>",
       {16383}, {-30}},
      {"both ways, the coin odd", rectilinear + "<EmitBothWays Value=\"true\"/>", {16383, 1}, {30}},
      {"both ways, the coin even", rectilinear + "<EmitBothWays Value=\"true\"/>", {16383, 2}, {-30}},
      {"not rectilinear: the release speed", "<ReleaseSpeed><Value Len=\"30\"/></ReleaseSpeed>", {16383}, {30}},
  };
  for (const SSpeed& row : speeds) {
    SCOPED_TRACE(row.name);
    moru_test::CScriptedRandom random(row.random);
    auto effect = Run("Line", row.settings);
    ASSERT_TRUE(effect) << Log();
    ASSERT_FALSE(Live(*effect).empty());
    std::set<float> z;
    for (const CParticle* p : Live(*effect)) {
      EXPECT_NEAR(p->speed.x, 0.0f, 1e-5);
      z.insert(p->speed.z);
    }
    EXPECT_EQ(z, row.speedsZ);
  }
  // With both ways over many draws, about half go each way.
  {
    zel::SRand(7);
    auto effect = Run("L", rectilinear + "<EmitBothWays Value=\"true\"/><ParticlesPerTick Value=\"100\"/>", 400);
    ASSERT_TRUE(effect);
    int up = 0;
    for (const CParticle* p : Live(*effect)) up += p->speed.z > 0.0f ? 1 : 0;
    EXPECT_EQ(Live(*effect).size(), 400u);
    EXPECT_GT(up, 150);
    EXPECT_LT(up, 250);
  }
  // The settings as read, and kept by a clone.
  moru_test::CScriptedRandom random({0});
  auto effect = Run("L", "<Length Value=\"30\"/><Angle Value=\"0.5\"/>" + rectilinear);
  ASSERT_TRUE(effect);
  auto* line = dynamic_cast<CLineEmitter*>(effect->operator[](0));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetEmitterType(), EMITTER_LINE);
  EXPECT_FLOAT_EQ(line->Length(), 30.0f);
  EXPECT_FLOAT_EQ(line->Angle(), 0.5f);
  std::unique_ptr<CBasicEmitter> copy(line->Clone());
  auto* copied = dynamic_cast<CLineEmitter*>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_FLOAT_EQ(copied->Length(), 30.0f);
  EXPECT_FLOAT_EQ(copied->Angle(), 0.5f);
  EXPECT_TRUE(copied->IsRectilinear());
  EXPECT_FALSE(copied->IsEmitBothWays());
}

TEST_F(LineSplineEmitterTest, SplineReleasesAtPointsAndOnSegments) {
  const std::vector<Vec3> square = {{10, 7, 0}, {20, 7, 0}, {20, 7, 10}, {10, 7, 10}};
  const std::vector<Vec3> triangle = {{0, 0, 0}, {100, 0, 0}, {0, 0, 100}};
  WritePoints("shapes.zelp", {{"square", square}, {"triangle", triangle}});
  // The file through the file system: backslashes and another case.
  const std::string file = "<SplineFileName Value=\"Data\\Particles\\SHAPES.ZELP\"/>";

  // From points: every particle at one of the four points (X and Z; the point's Y not added).
  {
    moru_test::CScriptedRandom random({0, 1, 2, 3});
    auto effect = Run("S", file + "<SplineName Value=\"square\"/>");
    ASSERT_TRUE(effect) << Log();
    std::set<std::pair<float, float>> starts;
    for (const CParticle* p : Live(*effect)) {
      starts.insert({p->position.x, p->position.z});
      EXPECT_EQ(p->position.y, 1.0f);
    }
    EXPECT_EQ(starts, (std::set<std::pair<float, float>>{{14, -3}, {24, -3}, {24, 7}, {14, 7}}));
  }
  // On segments: the draw of the segment, then of the place on it. Closed, the last draw of
  // the segment is the one from the third point back to the first; open, it is never drawn.
  struct SRow {
    const char* name;
    std::string settings;
    std::vector<int> random;
    Vec3 expected;
  };
  const float t = 8192.0f / 32767.0f;
  const std::vector<SRow> rows = {
      {"closed, third to first", "<ClosedSpline Value=\"true\"/>", {2, 8192}, Vec3(4, 1, -3 + 100 * t)},
      {"closed, first to second", "<ClosedSpline Value=\"true\"/>", {0, 8192}, Vec3(4 + 100 * t, 1, -3)},
      {"open, the draw of 2 is the first segment", "", {2, 8192}, Vec3(4 + 100 * t, 1, -3)},
      {"open, second to third", "", {1, 8192}, Vec3(4 + 100 * (1 - t), 1, -3 + 100 * t)},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.name);
    moru_test::CScriptedRandom random(row.random);
    auto effect = Run("Spline", file + "<SplineName Value=\"triangle\"/><FromPoints Value=\"false\"/>" + row.settings, 1);
    ASSERT_TRUE(effect) << Log();
    ASSERT_EQ(Live(*effect).size(), 1u);
    // Back by the one update's motion: the particle is released at rest.
    const CParticle* p = Live(*effect)[0];
    EXPECT_NEAR(p->position.x, row.expected.x, 1e-3);
    EXPECT_NEAR(p->position.y, row.expected.y, 1e-3);
    EXPECT_NEAR(p->position.z, row.expected.z, 1e-3);
  }
  // Without a name the first model of the file; the points and settings survive a clone.
  {
    moru_test::CScriptedRandom random({0});
    auto effect = Run("S", file + "<ClosedSpline Value=\"true\"/>");
    ASSERT_TRUE(effect) << Log();
    auto* spline = dynamic_cast<CSplineEmitter*>(effect->operator[](0));
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->GetPoints(), square);
    std::unique_ptr<CBasicEmitter> copy(spline->Clone());
    auto* copied = dynamic_cast<CSplineEmitter*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetPoints(), square);
    EXPECT_TRUE(copied->IsClosed());
    EXPECT_TRUE(copied->IsFromPoints());
    EXPECT_EQ(copied->GetEmitterType(), EMITTER_SPLINE);
  }
}

TEST_F(LineSplineEmitterTest, SplinePointFilesThatFailOrAreTooSmall) {
  WritePoints("few.zelp", {{"one", {{50, 0, 50}}}, {"none", {}}});
  // A file or model that does not load fails the effect, naming both.
  struct SFail {
    const char* name;
    std::string settings;
    const char* line;
  };
  for (const SFail& row : {SFail{"no file", "<SplineFileName Value=\"Data/Particles/missing.zelp\"/>",
                                 "SplineEmitter->InitializeSplineBuffer(), Error loading File: "
                                 "Data/Particles/missing.zelp, Model: "},
                           SFail{"no model", "<SplineFileName Value=\"Data/Particles/few.zelp\"/><SplineName Value=\"two\"/>",
                                 "SplineEmitter->InitializeSplineBuffer(), Error loading File: Data/Particles/few.zelp, "
                                 "Model: two"}}) {
    SCOPED_TRACE(row.name);
    const std::string before = Log();
    EXPECT_FALSE(Run("S", row.settings));
    EXPECT_NE(Log().substr(before.size()).find(row.line), std::string::npos) << Log();
  }
  // Too few points: one warning naming file and model, particles at the position plus offset.
  struct SFew {
    const char* name;
    std::string settings;
  };
  const std::string few = "<SplineFileName Value=\"Data/Particles/few.zelp\"/>";
  for (const SFew& row : {SFew{"no points, from points", few + "<SplineName Value=\"none\"/>"},
                          SFew{"no points, closed", few + "<SplineName Value=\"none\"/><FromPoints Value=\"false\"/>"
                                                          "<ClosedSpline Value=\"true\"/>"},
                          SFew{"one point, open", few + "<SplineName Value=\"one\"/><FromPoints Value=\"false\"/>"}}) {
    SCOPED_TRACE(row.name);
    moru_test::CScriptedRandom random({32767});
    const int warnings = LogCount("points are too few in File: Data/Particles/few.zelp, Model: ");
    auto effect = Run("S", row.settings + "<OffsetStartPosition X=\"2\" Z=\"0\"/>");
    ASSERT_TRUE(effect) << Log();
    EXPECT_EQ(LogCount("points are too few in File: Data/Particles/few.zelp, Model: "), warnings + 1) << Log();
    ASSERT_EQ(Live(*effect).size(), 4u);
    for (const CParticle* p : Live(*effect)) EXPECT_EQ(p->position, Vec3(6, 1, -3));
  }
  // One point is enough from points and closed.
  for (const char* mode : {"", "<FromPoints Value=\"false\"/><ClosedSpline Value=\"true\"/>"}) {
    moru_test::CScriptedRandom random({0});
    const int warnings = LogCount("points are too few");
    auto effect = Run("S", few + "<SplineName Value=\"one\"/>" + mode);
    ASSERT_TRUE(effect) << Log();
    EXPECT_EQ(LogCount("points are too few"), warnings) << mode;
    for (const CParticle* p : Live(*effect)) EXPECT_EQ(p->position, Vec3(54, 1, 47)) << mode;
  }
}

}  // namespace
