// Emitters of the catalogue particle system and the particle system object on the recording
// device: how many particles an emitter keeps, when a particle born inside a frame starts, the
// quads it writes, model particles, and the system's shared buffer, drawing order, stop modes,
// loading errors and draw calls.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ModelFileWriter.h"
#include "ParticleFixture.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "particles/catalogue/BaseParamInitEmiter.h"
#include "particles/catalogue/EmiterParticleMesh.h"
#include "particles/catalogue/EmiterParticleStaticObj3D.h"
#include "particles/catalogue/ParamInitEmiterStaticObj3D.h"
#include "particles/catalogue/ParticleEmiterState.h"
#include "particles/catalogue/ParticleEmiterStateManager.h"
#include "particles/catalogue/ParticleSystem.h"
#include "scene/StaticObject3D.h"
#include "support/TestSupport.h"

namespace {

using namespace zelgame;

// A burst of `count` at 0.006 s: deltas 1, 2, 3 ... along x, speed 1 along x, frames stepping.
std::string BurstState(const std::string& name, const std::string& count, const std::string& particle = "",
                       const std::string& emiterEnd = "") {
  // An Add without a Name answers to "Default" on the emitter timeline. `particle` lands inside
  // Particles, behind its ten-second Time, and `emiterEnd` inside Emiter, so a caller can add a
  // start value or a loop.
  return "<EmiterParameters Name=\"" + name + "\"><Add b=\"" + count +
         "\"><DeltaPos x=\"1\" b=\"1\" dt=\"1\"/><Impulse x=\"1\" b=\"1\"/><Index dt=\"1\"/></Add>"
         "<Move><Emiter><Time b=\"0.006\"><Add Name=\"Default\"/></Time>" + emiterEnd +
         "</Emiter><Particles><Time b=\"10\"/>" + particle + "</Particles></Move></EmiterParameters>\n";
}

// Each test gets a newly written state list in the global manager and a system with room for 1000
// particles. Emitters that a test makes itself are locals, so they are gone before TearDown takes
// the system and the states away.
class CatalogueSystemTest : public particles_test::CParticleTest {
 protected:
  void SetUp() override {
    CParticleTest::SetUp();
    // Huge asks for the largest int, to reach the burst limit. Forever loops its 0.006 s frame, so
    // an update of 0.016 s comes to that frame's end twice.
    std::string states = "<Emiters>\n" + BurstState("Five", "5") + BurstState("Hundred", "100") +
                         BurstState("Huge", "2147483647") + BurstState("Forever", "1", "", "<Loop/>");
    for (const char* alpha : {"1.2", "-0.5", "0.5"})
      states += BurstState(std::string("Alpha") + alpha, "1", std::string("<Start><Alpha b=\"") + alpha + "\"/></Start>");
    // With no DeltaPos and no Impulse a particle stays exactly on the position its index picked,
    // so the test can compare without a tolerance.
    states += "<EmiterParameters Name=\"Points\"><Add b=\"4\"><PosArray dt=\"1\"/></Add><Move><Emiter>"
              "<Time b=\"0.006\"><Add Name=\"Default\"/></Time></Emiter><Particles><Time b=\"10\"/></Particles></Move>"
              "</EmiterParameters>\n";
    states += "<EmiterParameters Name=\"Region\"><Add b=\"20\"><PosRegion/></Add><Move><Emiter>"
              "<Time b=\"0.006\"><Add Name=\"Default\"/></Time></Emiter><Particles><Time b=\"10\"/></Particles></Move>"
              "</EmiterParameters>\n";
    states += "</Emiters>\n";
    ASSERT_TRUE(moru_test::WriteFile(*m_data / "Data/Particles/Emiters.xml", states));
    ASSERT_EQ(CGlobalParticleEmiterStateManagerGetInstance()->Load(L"Data\\Particles\\Emiters.xml"), 1) << Log();
    m_system = std::make_unique<CParticleSystem>();
    ASSERT_EQ(m_system->Init(1000), 1);
  }
  // Emitters hold references to states, so the system with its emitters goes first, then the
  // manager with its states, and the base fixture last.
  void TearDown() override {
    m_system.reset();
    GlobalParticleEmiterStateManagerDestroy();
    CParticleTest::TearDown();
  }
  // Parameters of a quad emitter: unit quads of the fixture's four-frame strip.
  CBaseParamInitEmiter Params(const char* state, int maxCount) {
    CBaseParamInitEmiter params;
    params.stateName = moru_test::Wide(state);
    params.maxCount = maxCount;
    params.rect.Set(-0.5f, 0.5f, 0.5f, -0.5f);
    params.textureFile = L"Data/Particles/strip.tga";
    params.frameCount = 4;
    return params;
  }
  // Makes an emitter outside the system's own list: it is initialised with m_system, but the
  // caller owns it and has to update it, as Frame() does.
  std::unique_ptr<CBaseEmiterParticle> Emiter(const char* state, int maxCount) {
    std::unique_ptr<CBaseEmiterParticle> emiter(CGlobalParticleEmiterStateManagerGetInstance()->NewEmiter(L"TBaseEmiter"));
    CBaseParamInitEmiter params = Params(state, maxCount);
    EXPECT_EQ(emiter->Init(&params, m_system.get(), 0), 1) << Log();
    return emiter;
  }
  // A frame of 0.016 s into a buffer of `room` particles.
  int Frame(CBaseEmiterParticle& emiter, std::vector<SVertexParticle>& vertices, int room = 8) {
    // A particle takes six vertices, two triangles. The assign also wipes what an earlier emitter
    // left. The step of 0.016 s goes past the frame end at 0.006 s, so the burst falls inside this
    // one call.
    vertices.assign(static_cast<size_t>(room) * 6, SVertexParticle{});
    return emiter.Update(0.016f, 0, room, vertices.data());
  }
  CParticleEmiterState* State(const char* name) {
    return CGlobalParticleEmiterStateManagerGetInstance()->GetState(moru_test::Wide(name));
  }

  std::unique_ptr<CParticleSystem> m_system;
};

// The list runs in order of birth and the cap drops from its front. With a cap of 3 the particles
// with deltas 1 and 2 go, and delta 3 ends at 3 + 1 * 0.01 = 3.01. A cap of 0 keeps none and
// writes nothing.
TEST_F(CatalogueSystemTest, AnEmitterKeepsAtMostItsMaxCountNewestFirst) {
  struct {
    int maxCount;
    std::vector<float> kept;  // the particles' x after the frame
  } cases[] = {{0, {}}, {3, {3.01f, 4.01f, 5.01f}}, {8, {1.01f, 2.01f, 3.01f, 4.01f, 5.01f}}};
  for (const auto& c : cases) {
    std::unique_ptr<CBaseEmiterParticle> emiter = Emiter("Five", c.maxCount);
    std::vector<SVertexParticle> vertices;
    const int written = Frame(*emiter, vertices);
    ASSERT_EQ(emiter->Particles().size(), c.kept.size()) << c.maxCount;
    EXPECT_EQ(written, static_cast<int>(c.kept.size()) * 6);
    for (size_t k = 0; k < c.kept.size(); ++k) {
      // Born 0.01 s before the end of the frame: moved for 0.01 s and aged 0.01 s.
      EXPECT_NEAR(emiter->Particles()[k].position.x, c.kept[k], 1e-4f) << c.maxCount;
      EXPECT_NEAR(emiter->Particles()[k].age, 0.01f, 1e-5f);
    }
    // The dropped particles were given back to the state's move.
    EXPECT_EQ(State("Five")->Moves()[0].used, static_cast<int>(c.kept.size()));
  }
  EXPECT_EQ(State("Five")->RefCount(), 0);
}

// Two limits act here: a burst makes at most 65,536 particles, however many the state asks for,
// and of those the emitter keeps the last 4. Without the first the burst would have to make over
// two billion.
TEST_F(CatalogueSystemTest, AHugeBurstIsCutWithAWarning) {
  std::unique_ptr<CBaseEmiterParticle> emiter = Emiter("Huge", 4);
  std::vector<SVertexParticle> vertices;
  Frame(*emiter, vertices);
  EXPECT_EQ(emiter->Particles().size(), 4u);
  // The deltas stepped once per particle made: the last kept is number 65,536.
  EXPECT_NEAR(emiter->Particles().back().position.x, 65536.01f, 0.1f);
  EXPECT_EQ(LogCount("Burst of 2147483647 particles cut to 65536. Name = Huge"), 1) << Log();
}

TEST_F(CatalogueSystemTest, QuadsCarryTheFrameAndTheAlphaByte) {
  std::unique_ptr<CBaseEmiterParticle> emiter = Emiter("Five", 3);
  std::vector<SVertexParticle> vertices;
  Frame(*emiter, vertices);
  // The frames step 0, 1, 2 ... and the oldest two were dropped: the first quad kept is frame 2.
  EXPECT_EQ(emiter->Particles()[0].frame, 2);
  // Frame 2 of 4 covers u from 2/4 to 3/4. The first three corners and the last three are the two
  // triangles of the quad, which meet along the diagonal from (0.75, 1) to (0.5, 0).
  const float u[6] = {0.5f, 0.75f, 0.5f, 0.75f, 0.75f, 0.5f};
  const float v[6] = {1, 1, 0, 1, 0, 0};
  for (int k = 0; k < 6; ++k) {
    EXPECT_FLOAT_EQ(vertices[k].u, u[k]) << k;
    EXPECT_FLOAT_EQ(vertices[k].v, v[k]) << k;
  }
  EXPECT_NEAR(vertices[0].x, 3.01f - 0.5f, 1e-4f);
  EXPECT_NEAR(vertices[0].z, 0.5f, 1e-4f);
  EXPECT_EQ(vertices[0].colour, 0xFFFFFFFFu);
  // Alpha is scaled by 255 and cut to an integer: 0.5 gives 127.5, so 127. Below zero it becomes
  // 0, but above one it is not clamped: 1.2 gives 306, and the low byte, 306 - 256 = 50, is what
  // remains.
  struct {
    const char* state;
    uint32_t alphaByte;
  } alphas[] = {{"Alpha1.2", 50}, {"Alpha-0.5", 0}, {"Alpha0.5", 127}};
  for (const auto& a : alphas) {
    std::unique_ptr<CBaseEmiterParticle> one = Emiter(a.state, 1);
    Frame(*one, vertices);
    EXPECT_EQ(vertices[0].colour, (a.alphaByte << 24) | 0xFFFFFFu) << a.state;
  }
}

// The buffer holds 150 particles of six vertices. The first emitter fills 600 vertices, which
// leaves 300, or 50 particles, for the second. The shortage limits only what is drawn: the second
// emitter still keeps its 100 particles.
TEST_F(CatalogueSystemTest, TheSecondEmitterDrawsOnlyWhatTheSharedBufferHolds) {
  ASSERT_EQ(m_system->Init(150), 1);
  CBaseParamInitEmiter params = Params("Hundred", 100);
  params.drawCount = 2;
  ASSERT_EQ(m_system->AddEmiter(&params, 0), 0);
  ASSERT_EQ(m_system->AddEmiter(&params, 0), 1);
  ASSERT_EQ(m_system->Update(0.016f, nullptr), 1);
  CBaseEmiterParticle* first = m_system->GetEmiter(0);
  CBaseEmiterParticle* second = m_system->GetEmiter(1);
  EXPECT_EQ(first->GetTriangles(), 200);
  EXPECT_EQ(second->Particles().size(), 100u);
  EXPECT_EQ(second->GetFirstVertex(), 600);
  EXPECT_EQ(second->GetTriangles(), 100);
  EXPECT_EQ(m_system->GetVerticesWritten(), 900);
  m_render->BeginRender();
  EXPECT_EQ(m_system->Render(), 1);
  m_render->EndRender();
  // One draw per emitter, times its draw count, straight from its part of the buffer.
  EXPECT_EQ(CountCalls("DrawPrimitive(4, 0, 200)"), 2);
  EXPECT_EQ(CountCalls("DrawPrimitive(4, 600, 100)"), 2);
  // This count takes in the four calls above, so no other draw was made.
  EXPECT_EQ(CountCalls("DrawPrimitive"), 4);
  EXPECT_EQ(LogCount("Render particle."), 0) << Log();
}

TEST_F(CatalogueSystemTest, LayersOrderTheDrawingListAndDeletingReusesSlots) {
  CBaseParamInitEmiter params = Params("Forever", 10);
  EXPECT_EQ(m_system->AddEmiter(&params, 2), 0);
  EXPECT_EQ(m_system->AddEmiter(&params, 1), 1);
  EXPECT_EQ(m_system->AddEmiter(&params, 2), 2);
  // Lower layers come first, and emitters of one layer keep the order in which they were added: 0
  // and 2 share layer 2, so 1 goes before both.
  EXPECT_EQ(m_system->DrawList(), (std::vector<int>{1, 0, 2}));
  // Slots are cut from the end. Deleting 1 leaves a gap before 2; deleting 2 then removes both and
  // leaves slot 0.
  EXPECT_EQ(m_system->DeleteEmiter(1), 1);
  EXPECT_EQ(m_system->DeleteEmiter(2), 1);
  EXPECT_EQ(m_system->SlotCount(), 1u);
  EXPECT_EQ(m_system->DeleteEmiter(7), 0);
  EXPECT_EQ(LogCount("Invalid ID emiter."), 1);
  // AddEmiter returns -1 when it fails, and deleting that number counts as done, unlike an unknown
  // one such as 7.
  EXPECT_EQ(m_system->DeleteEmiter(-1), 1);
  params.classType = L"TNoSuchEmiter";
  EXPECT_EQ(m_system->AddEmiter(&params, 0), -1);
  EXPECT_EQ(LogCount("No register emiter name class TNoSuchEmiter"), 1);
  // The class has to be valid again, or the call would fail on the class before the missing state
  // matters.
  params.classType = L"TBaseEmiter";
  params.stateName = L"Missing";
  EXPECT_EQ(m_system->AddEmiter(&params, 0), -1);
  EXPECT_EQ(LogCount("No find emiter state Missing"), 1);
}

// Types 0 and 2 spare an infinite emitter, 1 and 3 stop it too. Types 0 and 1 also drop the
// particles of the plain emitter, while 2 and 3 leave them in place.
TEST_F(CatalogueSystemTest, StopModesAgainstInfinity) {
  struct {
    int type;
    int infiniteMode, plainMode;  // the emitters' modes after the stop
    bool dropped;
  } cases[] = {{2, EMITER_RUN, EMITER_STOP, false}, {3, EMITER_STOP, EMITER_STOP, false},
               {0, EMITER_RUN, EMITER_STOP, true},  {1, EMITER_STOP, EMITER_STOP, true}};
  for (const auto& c : cases) {
    m_system->Clear();
    CBaseParamInitEmiter params = Params("Forever", 10);
    params.infinite = 1;
    const int infinite = m_system->AddEmiter(&params, 0);
    params.infinite = 0;
    const int plain = m_system->AddEmiter(&params, 0);
    // The emitters need particles before the stop: an empty list would prove nothing for types 0
    // and 1 and would fail types 2 and 3.
    m_system->Update(0.016f, nullptr);
    m_system->Stop(c.type);
    EXPECT_EQ(m_system->GetEmiterState(infinite), c.infiniteMode) << c.type;
    EXPECT_EQ(m_system->GetEmiterState(plain), c.plainMode) << c.type;
    EXPECT_EQ(m_system->GetEmiter(plain)->Particles().empty(), c.dropped) << c.type;
  }
}

TEST_F(CatalogueSystemTest, LoadingFromXml) {
  // A mesh file of two models; the third Model names one it does not have.
  zelmodelfile::SModelFile file;
  for (const char* name : {"a", "b"}) {
    zelmodelfile::SModel model;
    model.name = name;
    model.vertices = {{-1, 0, -1, 0, 1, 0, 0, 0}, {1, 0, -1, 0, 1, 0, 1, 0}, {1, 0, 1, 0, 1, 0, 1, 1}};
    file.models.push_back(model);
  }
  std::string error;
  ASSERT_TRUE(zelmodelfile::CModelFileWriter::Save(file, *m_data / "Data/Particles/shapes.zelm", error)) << error;
  // Only the first two elements become emitters: the static object emitter refuses XML, Unknown is
  // no class, and the last has no NameParameters. Model a comes from the file given to Load(), b
  // names its file itself, and zzz is left out because the file has no such model.
  const char xml[] = R"(<System Name="Demo" MaxCount="20">
      <TBaseEmiter NameParameters="Five" MaxCount="5" Layer="1"><Render Count="2"/></TBaseEmiter>
      <TEmiterMesh NameParameters="Five" MaxCount="5">
        <Models><Model Name="a"/><Model Name="zzz"/><Model File="Data/Particles/shapes.zelm" Name="b"/></Models>
      </TEmiterMesh>
      <TEmiterStaticObj3D NameParameters="Five"/>
      <Unknown/>
      <TBaseEmiter MaxCount="5"/>
    </System>)";
  zelxml::TiXmlDocument doc;
  doc.Parse(xml);
  // Bad children do not fail the load: it returns 0 and keeps the emitters it could make. E_FAIL,
  // further down, is for a system whose MaxCount is missing or too large for a buffer.
  ASSERT_EQ(m_system->Load(doc.RootElement(), L"Data/Particles/shapes.zelm", 1), 0) << Log();
  ASSERT_EQ(m_system->DrawList().size(), 2u);
  // The mesh emitter is second in the XML but first in the list, because without a Layer it sorts
  // before Layer 1.
  CEmiterParticleMesh* mesh = dynamic_cast<CEmiterParticleMesh*>(m_system->GetEmiter(m_system->DrawList()[0]));
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->ModelCount(), 2u);
  // The frame count follows the models that were found, so the missing zzz leaves no empty frame.
  EXPECT_EQ(mesh->GetFrameCount(), 2);
  EXPECT_EQ(m_system->GetEmiter(m_system->DrawList()[1])->GetCountRenderPart(), 2);
  EXPECT_EQ(LogCount("No find attribute NameParameters."), 1);
  m_system->Update(0.016f, nullptr);
  EXPECT_EQ(mesh->Particles().size(), 5u);
  EXPECT_EQ(mesh->Matrices().size(), 5u);
  // Model particles draw one by one: a model of the list per particle frame in range.
  const int before = CountCalls("DrawPrimitive");
  m_render->BeginRender();
  m_system->Render();
  m_render->EndRender();
  EXPECT_GT(CountCalls("DrawPrimitive"), before);
  // The particles end at 10 s; their matrices go with them.
  for (int second = 0; second < 11; ++second) m_system->Update(1.0f, nullptr);
  EXPECT_TRUE(mesh->Particles().empty());
  EXPECT_TRUE(mesh->Matrices().empty());

  zelxml::TiXmlDocument nameless;
  nameless.Parse("<System Name=\"Nameless\"/>");
  EXPECT_EQ(m_system->Load(nameless.RootElement(), L"", 1), E_FAIL);
  EXPECT_EQ(LogCount("ParticleSys. No find attribute MaxCount Name = Nameless"), 1) << Log();
  zelxml::TiXmlDocument huge;
  // Six vertices for each particle would make 12,000,000,000, more than a 32-bit count can hold.
  huge.Parse("<System Name=\"Huge\" MaxCount=\"2000000000\"/>");
  EXPECT_EQ(m_system->Load(huge.RootElement(), L"", 1), E_FAIL);
  EXPECT_EQ(LogCount("Create vertex buffer for particle."), 1);
  EXPECT_EQ(m_system->GetMaxCount(), 0);
}

TEST_F(CatalogueSystemTest, StaticObjectParticlesStartAtTheirFramesObject) {
  CStaticObject3D object;
  object.SetPosition3D(CBaseEmiterParticle::Vec3(10, 0, 20));
  CParamInitEmiterStaticObj3D params;
  // The assignment overwrites the whole base part, class name included, so classType must be set
  // after it.
  static_cast<CBaseParamInitEmiter&>(params) = Params("Five", 5);
  params.classType = L"TEmiterStaticObj3D";
  params.objects = {&object, nullptr};
  params.startAtObject = 1;
  params.followObject = 1;
  const int id = m_system->AddEmiter(&params, 0);
  ASSERT_GE(id, 0) << Log();
  CBaseEmiterParticle* emiter = m_system->GetEmiter(id);
  // The count comes from the list of two objects, not from the 4 in Params(); the empty slot
  // counts as a frame.
  EXPECT_EQ(emiter->GetFrameCount(), 2);
  EXPECT_EQ(emiter->IsDrawnAlone(), 1);
  m_system->Update(0.016f, nullptr);
  ASSERT_EQ(emiter->Particles().size(), 5u);
  ASSERT_NE(dynamic_cast<CEmiterParticleStaticObj3D*>(emiter), nullptr);
  EXPECT_EQ(dynamic_cast<CEmiterParticleStaticObj3D*>(emiter)->Matrices().size(), 5u);
  // Frames 0, 1, 0, 1, 0: at the object, else at the origin (the empty slot); then the deltas.
  const float x[5] = {11.01f, 2.01f, 13.01f, 4.01f, 15.01f};
  // Particle 0 ends at 10 + 1 + 0.01 = 11.01; particle 1, without an object, at 0 + 2 + 0.01 =
  // 2.01.
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(emiter->Particles()[k].frame, k % 2) << k;
    EXPECT_NEAR(emiter->Particles()[k].position.x, x[k], 1e-4f) << k;
    EXPECT_NEAR(emiter->Particles()[k].position.z, k % 2 ? 0.0f : 20.0f, 1e-4f) << k;
  }
  // Not made from XML.
  std::unique_ptr<CBaseEmiterParticle> loaded(CGlobalParticleEmiterStateManagerGetInstance()->NewEmiter(L"TEmiterStaticObj3D"));
  zelxml::TiXmlDocument doc;
  doc.Parse("<TEmiterStaticObj3D NameParameters=\"Five\"/>");
  EXPECT_EQ(loaded->Load(doc.RootElement(), m_system.get(), L""), 0);
}

// Both sources must give the same particles: positions set in the parameters, or the list that
// addPosName picks out of a points file.
TEST_F(CatalogueSystemTest, GeneratorPositionsComeFromTheParametersOrAPointList) {
  zelmodelfile::SModelFile file;
  file.kind = zelmodelfile::MODEL_KIND_POINTS;
  zelmodelfile::SModel list;
  list.name = "Spots";
  list.points = {{5, 0, 1}, {6, 0, 2}, {7, 0, 3}};
  file.models.push_back(list);
  std::string error;
  ASSERT_TRUE(zelmodelfile::CModelFileWriter::Save(file, *m_data / "Data/Particles/spots.zelp", error)) << error;
  for (bool fromFile : {false, true}) {
    CBaseParamInitEmiter params = Params("Points", 10);
    if (fromFile) {
      params.addPosFile = L"Data/Particles/spots.zelp";
      params.addPosName = L"Spots";
    } else {
      params.addPositions = {{5, 0, 1}, {6, 0, 2}, {7, 0, 3}};
    }
    std::unique_ptr<CBaseEmiterParticle> emiter(CGlobalParticleEmiterStateManagerGetInstance()->NewEmiter(L"TBaseEmiter"));
    ASSERT_EQ(emiter->Init(&params, m_system.get(), 0), 1);
    std::vector<SVertexParticle> vertices;
    Frame(*emiter, vertices);
    ASSERT_EQ(emiter->Particles().size(), 4u) << fromFile;
    // The index steps through the three positions and starts over.
    const float z[4] = {1, 2, 3, 1};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(emiter->Particles()[k].position.z, z[k]) << fromFile << " " << k;
  }
}

// The positions are random, so the test checks bounds. The corners (10, 10), (20, 10) and (10, 20)
// in x and z mean x >= 10, z >= 10 and x + z <= 30. With neither impulse nor delta a particle
// stays where it was born.
TEST_F(CatalogueSystemTest, RegionParticlesStartOnTheRegionsTriangles) {
  zelmodelfile::SModelFile file;
  file.kind = zelmodelfile::MODEL_KIND_TRIANGLES;
  zelmodelfile::SModel area;
  area.name = "Area";
  area.points = {{10, 0, 10}, {20, 0, 10}, {10, 0, 20}};
  area.triangles = {{0, 1, 2}};
  file.models.push_back(area);
  std::string error;
  ASSERT_TRUE(zelmodelfile::CModelFileWriter::Save(file, *m_data / "Data/Particles/area.zelt", error)) << error;
  CBaseParamInitEmiter params = Params("Region", 20);
  params.regionFile = L"Data/Particles/area.zelt";
  std::unique_ptr<CBaseEmiterParticle> emiter(CGlobalParticleEmiterStateManagerGetInstance()->NewEmiter(L"TBaseEmiter"));
  ASSERT_EQ(emiter->Init(&params, m_system.get(), 0), 1);
  std::vector<SVertexParticle> vertices;
  // The default room of 8 would not hold all 20 particles.
  Frame(*emiter, vertices, 20);
  ASSERT_EQ(emiter->Particles().size(), 20u);
  for (const SParticle& p : emiter->Particles()) {
    EXPECT_GE(p.position.x, 10.0f);
    EXPECT_GE(p.position.z, 10.0f);
    EXPECT_LE(p.position.x + p.position.z, 30.0f + 1e-3f);
  }
}

// Normalising a zero vector would divide by zero and carry NaN into the positions. Direction and
// up must stay zero, and so must the right vector, which is not set here. The state's impulse of 1
// then has no axis to act along, so the velocity is zero too.
TEST_F(CatalogueSystemTest, ZeroVectorsStayZero) {
  CBaseParamInitEmiter params = Params("Five", 3);
  params.direction = CBaseEmiterParticle::Vec3(0, 0, 0);
  params.up = CBaseEmiterParticle::Vec3(0, 0, 0);
  std::unique_ptr<CBaseEmiterParticle> emiter(CGlobalParticleEmiterStateManagerGetInstance()->NewEmiter(L"TBaseEmiter"));
  ASSERT_EQ(emiter->Init(&params, m_system.get(), 0), 1);
  EXPECT_EQ(emiter->GetDirection(), CBaseEmiterParticle::Vec3(0, 0, 0));
  EXPECT_EQ(emiter->GetRight(), CBaseEmiterParticle::Vec3(0, 0, 0));
  std::vector<SVertexParticle> vertices;
  Frame(*emiter, vertices);
  for (const SParticle& p : emiter->Particles()) {
    EXPECT_EQ(p.velocity, CBaseEmiterParticle::Vec3(0, 0, 0));
    EXPECT_FALSE(std::isnan(p.position.x));
  }
}

}  // namespace
