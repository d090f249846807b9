// The scene object type list and the registry it fills, across the engine library's boundary:
// names made into objects (case-sensitive, the first class of a name staying), the objects
// cast as the scene loader casts them, the engine's own operations reaching the game's
// overrides, and one floating model driven through every call of the scene loader's frame in
// its order, down to its deletion.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "EffectsFixture.h"
#include "core/DevicePerformance.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/ObjectTypes.h"
#include "effects/ROPlavaet.h"
#include "particles/ParticleEffect.h"
#include "scene/StaticObject3D.h"
#include "video/VideoObject3D.h"
#include "video/VideoPlayer.h"

using zelgame::CBaseGeometryObject;
using zelgame::CBaseObject;
using Vec3 = zelmath::Vec3<float>;
using Mat4 = zelmath::Mat4<float>;

namespace {

// Another class to register under a name that is taken.
class COtherObject : public CBaseGeometryObject {
 public:
  HRESULT Render() override { return 0; }
  HRESULT Update(float, zelgame::CMouseCursor*) override { return 0; }
  HRESULT Release(int mode) override { return CBaseGeometryObject::Release(mode); }
};

class ObjectTypesTest : public effects_test::CEffectsTest {};

}  // namespace

TEST_F(ObjectTypesTest, TheListMakesFloatingModelsAndKeepsTheFirstClassOfAName) {
  CSceneObjectTypes registry;
  RegisterSceneObjectTypes(&registry);
  std::unique_ptr<CBaseObject> first(registry.CreateObject(L"PLAVAET"));
  std::unique_ptr<CBaseObject> second(registry.CreateObject(L"PLAVAET"));
  EXPECT_NE(dynamic_cast<CROPlavaet*>(first.get()), nullptr);
  EXPECT_NE(dynamic_cast<CROPlavaet*>(second.get()), nullptr);
  EXPECT_NE(first.get(), second.get()) << "a new object each call";

  const HRESULT again = registry.Register<COtherObject>(L"PLAVAET");
  EXPECT_EQ(static_cast<uint32_t>(again), 0x80004005u);
  EXPECT_LT(again, 0);
  std::unique_ptr<CBaseObject> third(registry.CreateObject(L"PLAVAET"));
  EXPECT_NE(dynamic_cast<CROPlavaet*>(third.get()), nullptr) << "the first registration stays";
  RegisterSceneObjectTypes(&registry);
  std::unique_ptr<CBaseObject> fourth(registry.CreateObject(L"PLAVAET"));
  EXPECT_NE(dynamic_cast<CROPlavaet*>(fourth.get()), nullptr);

  std::unique_ptr<CBaseObject> effect(registry.CreateObject(L"PARTICLE_EFFECT"));
  EXPECT_NE(dynamic_cast<ParticleEngine::CParticleEffect*>(effect.get()), nullptr);

  // Names are compared exactly; an unknown name gives nothing and says nothing.
  const std::string logged = Log();
  for (const wchar_t* name : {L"plavaet", L"Plavaet", L"PLAVAET ", L"fire", L"", static_cast<const wchar_t*>(nullptr)}) {
    EXPECT_EQ(registry.CreateObject(name), nullptr) << (name ? moru_test::Narrow(name) : "null");
    EXPECT_EQ(registry.Find(name), nullptr);
  }
  EXPECT_EQ(Log(), logged);

  // A registered name of another class makes that class.
  EXPECT_EQ(registry.Register<COtherObject>(L"OTHER"), 0);
  std::unique_ptr<CBaseObject> other(registry.CreateObject(L"OTHER"));
  EXPECT_NE(dynamic_cast<COtherObject*>(other.get()), nullptr);
  EXPECT_LT(registry.Register<COtherObject>(nullptr), 0);

  // Without a registry the list registers nothing and nothing breaks.
  RegisterSceneObjectTypes(nullptr);
  CSceneObjectTypes empty;
  EXPECT_EQ(empty.CreateObject(L"PLAVAET"), nullptr);
}

TEST_F(ObjectTypesTest, TheEngineReachesTheGameOverridesOfARegisteredObject) {
  const std::wstring file = MakeModel("float.zelm", effects_test::kFloatModelText);
  CSceneObjectTypes registry;
  RegisterSceneObjectTypes(&registry);
  std::unique_ptr<CBaseObject> made(registry.CreateObject(L"PLAVAET"));
  CBaseGeometryObject* geometry = dynamic_cast<CBaseGeometryObject*>(made.get());
  ASSERT_NE(geometry, nullptr);
  CROPlavaet* floating = dynamic_cast<CROPlavaet*>(geometry);
  ASSERT_NE(floating, nullptr);

  zelxml::TiXmlDocument document;
  document.Parse("<Properties NameModel=\"Float\"/>");
  ASSERT_EQ(geometry->Load(document.RootElement(), file.c_str(), 0x1), 0);
  ASSERT_NE(floating->GetModel(), nullptr) << Log();

  // SetWorldMatrix3D is the engine's own; it ends in the virtual UpdateTempMatrix.
  geometry->SetWorldMatrix3D(Mat4::Translation(3, 4, 5));
  const Mat4 temp = geometry->GetTempMatrix3D();
  EXPECT_NE(temp, Mat4());
  EXPECT_EQ(floating->GetModel()->GetWorldMatrix3D(), temp);
  geometry->SetPosition3D(Vec3(-7, 0, 2));
  EXPECT_EQ(floating->GetModel()->GetWorldMatrix3D(), geometry->GetTempMatrix3D());
}

TEST_F(ObjectTypesTest, TheSceneLoaderFrameInItsOrder) {
  const std::wstring file = MakeModel("float.zelm", effects_test::kFloatModelText);
  CSceneObjectTypes registry;
  RegisterSceneObjectTypes(&registry);

  // 1: the object element's type makes the object, taken as a geometry object.
  zelxml::TiXmlDocument scene;
  scene.Parse(
      "<Object Type=\"PLAVAET\" NameObj=\"Float\" Priority=\"Low\" GenMipMap=\"true\">"
      "<Properties NameModel=\"Float\"><PropertiesX Amplituda=\"2\" Chastota=\"1\" dAlpha=\"0\"/></Properties>"
      "</Object>");
  zelxml::TiXmlElement* element = scene.RootElement();
  ASSERT_NE(element, nullptr);
  CBaseObject* made = registry.CreateObject(element->AttributeUpper(L"Type"));
  CBaseGeometryObject* object = dynamic_cast<CBaseGeometryObject*>(made);
  ASSERT_NE(object, nullptr);
  CROPlavaet* floating = dynamic_cast<CROPlavaet*>(object);
  ASSERT_NE(floating, nullptr);

  // 2: its Properties, the scene's model file, and 0x100000 for GenMipMap.
  EXPECT_EQ(object->Load(element->FirstChildElementUpper("Properties"), file.c_str(), 0x100000), 0) << Log();
  ASSERT_NE(floating->GetModel(), nullptr) << Log();
  // 3: it draws no scene model of the scene's table.
  zel_string names[50];
  EXPECT_EQ(object->GetModelsNames(names, 50), 0);
  // 4: the priority word ("Low"), then the saved performance level's slot.
  object->SetPriority(zelgame::OBJECT_PRIORITY_LOW);
  object->SetTypePerformance(3);
  EXPECT_EQ(object->GetTypePerformance(), 3);
  // 6: the scene's flags, its world matrix and one short update.
  EXPECT_GE(object->Load(1u), 0);
  const Mat4 world = Mat4::Translation(0, 5, 0);
  object->SetWorldMatrix3D(world);
  EXPECT_EQ(floating->GetModel()->GetWorldMatrix3D(), object->GetTempMatrix3D());
  EXPECT_EQ(object->Update(0.001f, nullptr), 0);
  EXPECT_FLOAT_EQ(floating->GetCurrentOffset().x, 2 * std::sin(0.001f));

  // 7: frames. At saved level 1 a "Low" object neither moves nor draws; a "Normal" one does.
  zelcore::CDevicePerformance* performance = zelcore::CGlobalDevicePerformanceGetInstance();
  performance->SetActiveDynamicDevicePerformance(true);
  performance->SetPerformance(3, 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  const Vec3 held = floating->GetCurrentOffset();
  int draws = CountCalls("DrawPrimitive");
  EXPECT_EQ(object->Update(0.25f, nullptr), 0);
  if (object->GetVisible()) {
    EXPECT_EQ(object->Render(), 0);
  }
  EXPECT_EQ(floating->GetCurrentOffset(), held);
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws);
  object->SetPriority(zelgame::OBJECT_PRIORITY_NORMAL);
  EXPECT_EQ(object->Update(0.25f, nullptr), 0);
  if (object->GetVisible()) {
    EXPECT_EQ(object->Render(), 0);
  }
  EXPECT_NE(floating->GetCurrentOffset(), held);
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws + 1) << Log();
  EXPECT_EQ(m_render->EndRender(), 1);

  // Its box is the model's in the model's location space: the quad moved by the offset.
  const Vec3 offset = floating->GetCurrentOffset();
  EXPECT_EQ(object->GetAABBox(0), floating->GetModel()->GetAABBox(2));
  EXPECT_EQ(object->GetAABBox(0), zelmath::AABBox3<float>(offset.x, 0, offset.z, 20 + offset.x, 20, offset.z));

  // 8: unloaded, released, deleted: the model goes once.
  EXPECT_GE(object->UnLoad(0x10001u), 0);
  EXPECT_EQ(object->Release(0), 0);
  EXPECT_EQ(floating->GetModel(), nullptr);
  EXPECT_TRUE(object->GetAABBox(0).IsEmpty());
  delete made;
}

TEST_F(ObjectTypesTest, VideoObjectsAreMadeByTheirTypeName) {
  CSceneObjectTypes registry;
  RegisterSceneObjectTypes(&registry);
  std::unique_ptr<CBaseObject> video(registry.CreateObject(L"VIDEO_OBJ"));
  EXPECT_NE(dynamic_cast<zelgame::CVideoObject3D*>(video.get()), nullptr);
  video.reset();
  zelvideo::GlobalVideoSystemDestroy();
}
