// The mouse trigger without the mouse: loading its pick volume from model files, numbers and
// rectangles, its sounds and commands from a description, placing by the model's transform,
// the axis picks and the point-in-triangle rule on the edges, the handlers' order, and copies
// through the clone factory. The mouse events through the real window are in tests/engine-window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneModelFixture.h"
#include "core/InputMouseWinPC.h"
#include "core/ScriptFunctions.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "scene/TriggerMouse3D.h"
#include "scene/ZELFactory.h"
#include "sound/GameSoundSystem.h"
#include "sound/Sound.h"
#include "sound/SoundSystemWinPC.h"
#include "support/TestSupport.h"

namespace {

using zelgame::CTriggerMouse3D;
typedef zelmath::Vec3<float> Vec3;

class TriggerTest : public scene_test::CSceneModelTest {
 protected:
  void SetUp() override {
    scene_test::CSceneModelTest::SetUp();
    if (HasFatalFailure()) return;
    zelmodelfile::SModelFile file;
    file.kind = zelmodelfile::MODEL_KIND_TRIANGLES;
    // One triangle a (0, 0), b (4, 0), c (0, 4) in world x and z, at height 2.
    zelmodelfile::SModel pad = Triangles("pad", {Vec3(0, 2, 0), Vec3(4, 2, 0), Vec3(0, 2, 4)});
    pad.transform = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 5, 6, 7, 1};  // turned a quarter, moved
    zelmodelfile::SModel plate = Triangles("plate_T", {Vec3(10, 0, 0), Vec3(14, 0, 0), Vec3(10, 0, 4)});
    file.models = {pad, plate};
    m_path = WriteModel("pads.zelt", file);
    m_file = moru_test::Narrow(m_path);
  }
  void TearDown() override {
    m_trigger.reset();
    zelgame::GlobalScriptSystemDestroy();
    zelgame::GlobalGameSoundSystemDestroy();
    zelsound::GlobalSoundSystemDestroy();
    zelcore::GlobalMouseDestroy();
    scene_test::CSceneModelTest::TearDown();
  }
  HRESULT Load(const std::string& xml, const wchar_t* file = L"", const wchar_t* model = L"", uint32_t flags = 1) {
    m_doc.Clear();
    m_doc.Parse(xml.c_str());
    m_trigger = std::make_unique<CTriggerMouse3D>();
    return m_trigger->Load(m_doc.RootElement(), file, model, flags);
  }
  float PickY(float x, float z) {
    float y = -99;
    return m_trigger->PickOrthoPointY(Vec3(x, 0, z), y, false) ? y : -99;
  }

  std::wstring m_path;
  std::string m_file;
  zelxml::TiXmlDocument m_doc;
  std::unique_ptr<CTriggerMouse3D> m_trigger;
};

TEST_F(TriggerTest, PickVolumesFromNamesNumbersAndRectangles) {
  // By name.
  ASSERT_EQ(Load("<T FileName=\"" + m_file + "\" NameModel=\"pad\"/>"), 0) << Log();
  EXPECT_EQ(m_trigger->GetPickModel().GetCountTri(), 1u);
  EXPECT_FLOAT_EQ(PickY(1, 1), 2);
  // The model-name argument, then the same name with "_T".
  ASSERT_EQ(Load("<T/>", m_path.c_str(), L"plate"), 0);
  EXPECT_FLOAT_EQ(PickY(11, 1), 0);
  ASSERT_EQ(Load("<T/>", m_path.c_str(), L"pad"), 0);
  EXPECT_FLOAT_EQ(PickY(1, 1), 2);
  // A failing name falls to the number; a number and a rectangle: the number when it loads.
  ASSERT_EQ(Load("<T FileName=\"" + m_file + "\" NameModel=\"none\" NumberModel=\"1\"><Rect left=\"100\" top=\"4\""
                 " right=\"104\" bottom=\"0\"/></T>"),
            0);
  EXPECT_EQ(LogCount("LoadModel. File : " + m_file + " NameModel = none."), 1) << Log();
  EXPECT_FLOAT_EQ(PickY(11, 1), 0);
  EXPECT_FLOAT_EQ(PickY(101, 1), -99);
  ASSERT_EQ(Load("<T FileName=\"" + m_file + "\" NumberModel=\"7\"><Rect left=\"100\" top=\"4\" right=\"104\""
                 " bottom=\"0\"/></T>"),
            0);
  EXPECT_EQ(LogCount("NumberModel = 7."), 1);
  EXPECT_NE(PickY(101, 1), -99);
  // "NumberModel" without "FileName" loads nothing; a null element fails.
  ASSERT_EQ(Load("<T NumberModel=\"0\"/>"), 0);
  EXPECT_TRUE(m_trigger->GetPickModel().Empty());
  EXPECT_EQ(m_trigger->Load(nullptr, 0u), E_FAIL);
  EXPECT_EQ(LogCount("Null xml elemnt."), 1);
}

TEST_F(TriggerTest, FlagEightEndsOnTheModelsTransformAndPositionsComeFromTheDescription) {
  ASSERT_EQ(Load("<T FileName=\"" + m_file + "\" NameModel=\"pad\"><Position3D x=\"1\" y=\"1\" z=\"1\"/></T>", L"", L"",
                 0x9),
            0);
  const zelmath::Mat4<float> location = m_trigger->GetLocationMatrix3D();
  const float expected[16] = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 5, 6, 7, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(location.Data()[i], expected[i], 1e-5f) << i;
  EXPECT_EQ(m_trigger->GetPosition3D(), Vec3(5, 6, 7));
  // Without the flag the description's position holds.
  ASSERT_EQ(Load("<T FileName=\"" + m_file + "\" NameModel=\"pad\"><Position3D x=\"1\" y=\"2\" z=\"3\"/></T>"), 0);
  EXPECT_EQ(m_trigger->GetPosition3D(), Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(PickY(2, 4), 4);  // moved by (1, 2, 3)
}

TEST_F(TriggerTest, PointsOnTheEdgesAndTheAxisPicks) {
  ASSERT_EQ(m_trigger = std::make_unique<CTriggerMouse3D>(), m_trigger);
  ASSERT_EQ(m_trigger->LoadModel(m_path.c_str(), L"pad", 1), 1);
  EXPECT_FLOAT_EQ(PickY(2, 0), 2) << "on edge a-b: inside";
  EXPECT_FLOAT_EQ(PickY(0, 2), 2) << "on edge a-c: inside";
  EXPECT_FLOAT_EQ(PickY(2, 2), -99) << "on edge b-c: outside";
  EXPECT_FLOAT_EQ(PickY(5, 5), -99);
  float h = -1;
  EXPECT_EQ(m_trigger->Pick3D(Vec3(1, 0, 1), h, false), 1);
  EXPECT_FLOAT_EQ(h, 2);
  // Seen along x or z the flat triangle is an edge: nothing.
  float x = -1, z = -1;
  EXPECT_EQ(m_trigger->PickOrthoPointX(Vec3(0, 2, 1), x, false), 0);
  EXPECT_EQ(m_trigger->PickOrthoPointZ(Vec3(1, 2, 0), z, false), 0);
  EXPECT_EQ(x, -1.0f);
  EXPECT_EQ(z, -1.0f);
  // 2D picking through the render system's conversion hits the same triangle.
  const zelmath::Vec2<float> screen(m_render->Convert3DToX2D(1, 0), m_render->Convert3DToY2D(1, 0));
  EXPECT_EQ(m_trigger->Pick2D(0, screen, false), 1);
  EXPECT_EQ(m_trigger->LoadModel(m_path.c_str(), L"none", 1), 0);
  EXPECT_EQ(m_trigger->LoadModel(m_path.c_str(), 9, 1), 0);
  EXPECT_EQ(LogCount("LoadModel. File : " + m_file + " NumberModel = 9."), 1) << Log();
}

const zelgame::CBaseObject* g_sender = nullptr;
int g_calls = 0;
std::vector<std::string> g_order;
void Command(const zelgame::CBaseObject* sender) {
  g_sender = sender;
  ++g_calls;
  g_order.push_back("command");
}
void Subscriber(const zelgame::CBaseObject*, const Vec3&) { g_order.push_back("event"); }

TEST_F(TriggerTest, DescriptionsNameCommandsAndSoundsAndCopiesKeepOnlyCommandsAndThePickVolume) {
  const std::string longName(120, 'n');
  ASSERT_EQ(Load("<T FileName=\"" + m_file + "\" NameModel=\"pad\"><Event><EMouseClick NameFunc=\"t_click\"/>"
                 "<Other NameFunc=\"x\"/><emouserup NameFunc=\"t_rup\"/></Event><Sounds><Click Name=\"click\"/>"
                 "<DbClick Name=\"" + longName + "\"/><Up FileName=\"missing.ogg\" Volume=\"0.5\" Prioritet=\"3\"/>"
                 "</Sounds></T>"),
            0);
  EXPECT_EQ(m_trigger->GetCommand(1), L"t_click");
  EXPECT_EQ(m_trigger->GetCommand(7), L"t_rup");
  EXPECT_EQ(m_trigger->GetSoundName(0), L"click");
  EXPECT_EQ(m_trigger->GetSoundName(2).size(), 99u);
  ASSERT_NE(m_trigger->GetSound(1), nullptr);  // kept with its settings although it did not load
  EXPECT_EQ(LogCount("Load sound up"), 1) << Log();

  // A handler plays, then runs the command with the trigger as sender, then raises the event.
  zelgame::CGlobalScriptSystemGetInstance()->AddCommand(L"t_click", &Command);
  m_trigger->GetEventObject(1) += &Subscriber;
  g_calls = 0;
  g_order.clear();
  m_trigger->MouseClick(m_trigger.get(), Vec3());
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(g_sender, m_trigger.get());
  EXPECT_EQ(g_order, (std::vector<std::string>{"command", "event"}));

  // Commands and sounds by event bit.
  EXPECT_EQ(m_trigger->SetCommand(0x80, L"x"), 0);
  EXPECT_EQ(m_trigger->SetCommand(0x400, L"outside"), 1);
  EXPECT_EQ(m_trigger->GetCommand(6), L"outside");
  zelsound::CSound* up = new zelsound::CSound(0);
  EXPECT_EQ(m_trigger->SetSound(0x1000, up), 1);
  EXPECT_EQ(m_trigger->GetSound(1), up);
  EXPECT_EQ(m_trigger->SetSound(0x10, nullptr), 1);  // the same slot: `up` deleted
  EXPECT_EQ(m_trigger->GetSound(1), nullptr);
  zelsound::CSound other(0);
  EXPECT_EQ(m_trigger->SetSound(0x4, &other), 0);

  // The copy: commands and pick volume, no sounds, no subscribers; it outlives its source.
  EXPECT_EQ(zelgame::ZELFactory::GetInst(), zelgame::ZELFactory::GetInst());
  EXPECT_EQ(zelgame::ZELFactory::GetInst()->Clone(static_cast<const CTriggerMouse3D*>(nullptr)), nullptr);
  std::unique_ptr<CTriggerMouse3D> copy(zelgame::ZELFactory::GetInst()->Clone(m_trigger.get()));
  ASSERT_NE(copy, nullptr);
  m_trigger.reset();
  EXPECT_EQ(copy->GetCommand(1), L"t_click");
  EXPECT_TRUE(copy->GetSoundName(0).empty());
  EXPECT_EQ(copy->GetSound(0), nullptr);
  EXPECT_TRUE(copy->GetEventObject(1).GetFunctions().empty());
  float y = 0;
  EXPECT_EQ(copy->PickOrthoPointY(Vec3(1, 0, 1), y, false), 1);
  EXPECT_FLOAT_EQ(y, 2);
  // Release keeps the subscribers and empties the rest.
  copy->GetEventObject(0) += &Subscriber;
  copy->Release(0);
  EXPECT_TRUE(copy->GetCommand(1).empty());
  EXPECT_EQ(copy->GetEventObject(0).GetFunctions().size(), 1u);
  EXPECT_TRUE(copy->GetPickModel().Empty());
}

TEST_F(TriggerTest, AnInvisibleTriggerGivesNothing) {
  m_trigger = std::make_unique<CTriggerMouse3D>();
  ASSERT_EQ(m_trigger->LoadModel(m_path.c_str(), L"pad", 1), 1);
  m_trigger->SetVisible(0);
  Vec3 p(0, 0, 0);
  EXPECT_EQ(m_trigger->HandleMouse(p), 0u);
  EXPECT_EQ(m_trigger->Update(0.1f, nullptr), 0);
  EXPECT_EQ(m_trigger->GetEvent(), 0u);
  EXPECT_EQ(m_trigger->RenderEx(1, 1), 0);
}

}  // namespace
