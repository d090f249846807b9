// The static model object: loading from XML (by name, by number, from a default file, by the
// model's own transform) and by call, the 2D mode and its smoothing, alpha, model names, the
// rectangle test, the render variants' binding (shadows put the draw matrix back), copies, and
// a textured quad drawn in 2D and in 3D on the OpenGL device, read back on its pixels
// (build/test-out/scene_static_objects.png).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SceneModelFixture.h"
#include "SceneTestSupport.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "scene/Camera.h"
#include "scene/StaticObject3D.h"
#include "scene/TriggerMouse3D.h"
#include "support/RenderSettingsFixture.h"
#include "support/TgaWriter.h"

using scene_test::Mat4;
using scene_test::Near;
using scene_test::Vec3;
using zelgame::CStaticObject3D;
using zelxml::TiXmlElement;

namespace {

// Two triangles over x0..x1, z0..z1 of the ground plane, u across x and v down z.
void PushQuad(zelmodelfile::SModel& model, float x0, float z0, float x1, float z1) {
  // The origin is (x, 0, z) with v running against z, so the corner at x0, z1 gets texture
  // coordinate (0, 0) and the corner at x1, z0 gets (1, 1).
  auto v = [](float x, float z, float u, float t) {
    zelmodelfile::SModelVertex vertex;
    vertex.x = x, vertex.y = 0, vertex.z = z;
    vertex.ny = -1;
    vertex.u = u, vertex.v = t;
    return vertex;
  };
  // There is no index list: the two ends of the diagonal are written twice, giving six vertices.
  // Both triangles run the same way round, so a culling mode treats them alike.
  for (const auto& vertex : {v(x0, z1, 0, 0), v(x1, z1, 1, 0), v(x0, z0, 0, 1), v(x1, z1, 1, 0), v(x1, z0, 1, 1),
                             v(x0, z0, 0, 1)})
    model.vertices.push_back(vertex);
}

// Writes the shared model file on demand: a test calls WriteBoard() before it uses m_board or
// Board(). With recording on, a test can count device calls such as DrawPrimitive; the drawing
// fixture below turns it off to read real pixels.
class StaticObjectTest : public scene_test::CSceneModelTest {
 protected:
  explicit StaticObjectTest(bool recording = true) : CSceneModelTest(recording) {}

  // "board.zelm": "quad" (20 by 10 world units from its origin to the right and down, textured
  // blue and green), "plain" (untextured), and "placed", whose stored transform turns it a
  // quarter about Y and moves it to (5, 6, 7).
  void WriteBoard() {
    // Columns 0 to 3 are blue and 4 to 7 green, both opaque, so the colour changes at u = 0.5. The
    // pixel test relies on this split to tell left from right.
    ASSERT_TRUE(moru_test::WriteTgaFile(*m_data / "stripes.tga", 8, 8, [](int x, int) {
      return (x < 4 ? 0x0000FFu : 0x00FF00u) | 0xFF000000u;
    }));
    zelmodelfile::SModelFile file;
    zelmodelfile::SModel quad;
    quad.name = "quad";
    // z runs from -10 to 0, which puts the model's origin at the quad's top left corner as seen
    // with z up the screen.
    PushQuad(quad, 0, -10, 20, 0);
    zelmodelfile::SModelSubMesh textured;
    textured.triangleCount = 2;
    textured.texture = "stripes.tga";
    textured.flags = zelmodelfile::SUBMESH_SMOOTH | 0x6;
    quad.subMeshes = {textured};
    // Smallest corner, then largest, written by hand: it has to follow the vertices above, because
    // the InRect and GetAABBox expectations are worked out from it.
    quad.box = std::array<float, 6>{0, 0, -10, 20, 0, 0};
    // Copied before the texture name is cleared, so "quad" keeps its texture; "placed" is copied
    // after that and has none.
    zelmodelfile::SModel plain = quad;
    plain.name = "plain";
    plain.subMeshes[0].texture.clear();
    zelmodelfile::SModel placed = plain;
    placed.name = "placed";
    // Four rows, with the move in the last one: the x axis turns to -z, the z axis to +x, and y
    // stays.
    placed.transform = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 5, 6, 7, 1};
    // The order here is the model number used by the tests: quad 0, plain 1, placed 2. Number 7 is
    // used as one that does not exist, so a reordering or a much longer list changes their
    // results.
    file.models = {quad, plain, placed};
    m_board = WriteModel("board.zelm", file);
  }
  std::string Board() const { return moru_test::Narrow(m_board); }

  std::wstring m_board;
};

}  // namespace

TEST_F(StaticObjectTest, LoadingFromDescriptions) {
  WriteBoard();
  struct SCase {
    const char* name;
    std::vector<std::pair<const char*, std::string>> attributes;
    // Picks the overload of Load that is given the board as default file; the other rows must name
    // their file in the description.
    bool withDefaultFile;
    uint32_t flags;
    const wchar_t* model;  // the model loaded, or "" for none
    int render2D;
  };
  // The "3D" row writes its attribute names in lower case, which must be read the same way. In
  // "number without a file" the default file does contain model 1, yet nothing may load: a default
  // file serves a name, not a number.
  const std::vector<SCase> cases = {
      {"by name", {{"FileName", Board()}, {"NameModel", "plain"}}, false, 0x1, L"plain", 1},
      {"3D", {{"filename", Board()}, {"namemodel", "plain"}, {"fRender2D", "0"}}, false, 0x1, L"plain", 0},
      {"failing name falls back to the number",
       {{"FileName", Board()}, {"NameModel", "nothing"}, {"NumberModel", "2"}}, false, 0x1, L"placed", 1},
      {"number without a file", {{"NumberModel", "1"}}, true, 0x1, L"", 1},
      {"name from the default file", {{"NameModel", "quad"}}, true, 0x1, L"quad", 1},
      {"nothing", {}, true, 0x1, L"", 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    TiXmlElement element("Static3D");
    for (const auto& a : c.attributes) element.SetAttribute(a.first, a.second.c_str());
    CStaticObject3D object;
    const HRESULT result =
        c.withDefaultFile ? object.Load(&element, m_board.c_str(), c.flags) : object.Load(&element, c.flags);
    // Load answers 0 even when no model was found, so the rows without one are told apart by the
    // empty mesh and the missing name.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(object.GetMesh().Empty(), std::wstring(c.model).empty());
    zel_string names[1];
    EXPECT_EQ(object.GetModelsNames(names, 1), std::wstring(c.model).empty() ? 0 : 1);
    EXPECT_STREQ(names[0].c_str(), c.model);
    // A description sets 2D mode unless fRender2D says "0", even when it loads no model. LoadModel
    // by call differs: there the object stays 3D until a load succeeds.
    EXPECT_EQ(object.GetRender2D(), c.render2D);
    EXPECT_FALSE(object.IsSavePos()) << "the place is saved after loading";
  }
  // The log gathers over the whole table, and one row alone asks for a name that is not in the
  // file.
  EXPECT_EQ(LogCount("LoadModel. File : " + Board() + " NameModel = nothing."), 1);
  EXPECT_EQ(LogCount("Invalid ID"), 0) << "an object without a model is not an invalid handle";
  CStaticObject3D object;
  EXPECT_EQ(object.Load(nullptr, 0u), E_FAIL);
  EXPECT_EQ(LogCount("Null xml elemnt."), 1);
}

TEST_F(StaticObjectTest, PlacementFromChildrenAndFromTheModel) {
  WriteBoard();
  TiXmlElement element("Static3D");
  element.SetAttribute("FileName", Board().c_str());
  element.SetAttribute("NameModel", "placed");
  element.SetAttribute("Name", "sign");
  // LinkEndChild hands the new element to its parent, which deletes it; that is why nothing here
  // frees the children.
  TiXmlElement* position = new TiXmlElement("Position2D");
  position->SetAttribute("x", "300");
  position->SetAttribute("Y", "100");
  position->SetAttribute("z", "4");
  element.LinkEndChild(position);
  TiXmlElement* direction = new TiXmlElement("Direction3D");
  // y and z are left out and must read as 0.
  direction->SetAttribute("x", "1");
  element.LinkEndChild(direction);
  CStaticObject3D object;
  ASSERT_EQ(object.Load(&element, 0x1u), 0);
  EXPECT_STREQ(object.GetName(), L"sign");
  EXPECT_TRUE(Near(object.GetPosition(1), Vec3(300, 100, 4), 1e-4f));
  EXPECT_TRUE(Near(object.GetDirection3D(), Vec3(1, 0, 0)));

  // Flag 0x8: the model's transform, whichever file it came from.
  CStaticObject3D byFile, byDefault;
  // 0x9 is 0x1 with 0x8 added. The element still carries its Position2D and Direction3D children,
  // so this also shows that the model's transform wins over them.
  ASSERT_EQ(byFile.Load(&element, 0x9u), 0);
  TiXmlElement nameOnly("Static3D");
  nameOnly.SetAttribute("NameModel", "placed");
  ASSERT_EQ(byDefault.Load(&nameOnly, m_board.c_str(), 0x9u), 0);
  const Mat4 placed(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 5, 6, 7, 1);
  EXPECT_TRUE(Near(byFile.GetLocationMatrix3D(), placed));
  EXPECT_TRUE(Near(byDefault.GetLocationMatrix3D(), placed));
  EXPECT_EQ(byDefault.GetSavePos(), Vec3(5, 6, 7));

  // By call: 2D mode on success, the placement from the model with 0x8.
  CStaticObject3D called;
  EXPECT_EQ(called.GetRender2D(), 0) << "3D until a model is loaded";
  // LoadModel answers 1 for success and 0 for failure, the reverse of Load, where 0 is success.
  EXPECT_EQ(called.LoadModel(m_board.c_str(), L"placed", 0x9), 1);
  EXPECT_EQ(called.GetRender2D(), 1);
  EXPECT_EQ(called.GetPosition3D(), Vec3(5, 6, 7));
  // The board has three models, so number 7 fails. The failed load must still drop the earlier
  // model and its place rather than leave the old ones standing.
  EXPECT_EQ(called.LoadModel(m_board.c_str(), 7, 0x1), 0);
  EXPECT_TRUE(called.GetMesh().Empty());
  EXPECT_EQ(called.GetPosition3D(), Vec3()) << "a load starts from the defaults";
  EXPECT_EQ(LogCount("NumberModel = 7."), 1);
  called.SetPosition3D(Vec3(1, 1, 1));
  // Without 0x8 the stored transform is not applied by the load; LoadTransformForMesh applies it
  // afterwards.
  ASSERT_EQ(called.LoadModel(m_board.c_str(), 2, 0x1), 1);
  called.LoadTransformForMesh();
  EXPECT_EQ(called.GetPosition3D(), Vec3(5, 6, 7));
}

TEST_F(StaticObjectTest, PropertiesRectanglesAndCopies) {
  WriteBoard();
  CStaticObject3D object;
  ASSERT_EQ(object.LoadModel(m_board.c_str(), L"quad", 0x10001), 1) << Log();
  // The mode is kept as given, not reduced to 1. Changing it also rewrites the smoothing type of
  // the submesh: 8 in this 2D mode, 4 once the mode is 0.
  object.SetRender2D(5);
  EXPECT_EQ(object.GetRender2D(), 5);
  EXPECT_EQ(object.GetMesh().GetTypeSmooth(0), 8u);
  object.SetRender2D(0);
  EXPECT_EQ(object.GetMesh().GetTypeSmooth(0), 4u);
  object.SetAlpha(-0.5f);
  EXPECT_EQ(object.GetAlpha(), 0.0f);
  object.SetAlpha(0.75f);
  EXPECT_EQ(object.GetAlpha(), 0.75f);
  zel_string names[1];
  EXPECT_EQ(object.GetModelsNames(names, 0), 0);
  EXPECT_TRUE(names[0].empty());

  // Without a trigger nothing picks.
  EXPECT_EQ(object.GetTrigger(), nullptr);
  EXPECT_EQ(object.Pick2D(0, zelmath::Vec2<float>(1, 1)), 0);
  // A start value that no pick here produces, to show that a miss leaves the caller's height
  // alone.
  float height = 3;
  EXPECT_EQ(object.Pick3D(Vec3(), height), 0);
  EXPECT_EQ(height, 3.0f);
  EXPECT_EQ(object.GetRectTrigger(2, 1), zelmath::Rect2<float>());
  // A trigger model that cannot be loaded leaves an empty trigger attached.
  zelmodelfile::SModelFile pads;
  pads.kind = zelmodelfile::MODEL_KIND_TRIANGLES;
  // The right angle is at the origin and the sides are 4 long, at height 1. The point (1, 1) is
  // inside since 1 + 1 is less than 4; the picks below use it.
  pads.models = {Triangles("pad", {Vec3(0, 1, 0), Vec3(4, 1, 0), Vec3(0, 1, 4)})};
  const std::wstring padFile = WriteModel("pads.zelt", pads);
  EXPECT_EQ(object.LoadTriggerModel(padFile.c_str(), L"none", 0x1), 0);
  EXPECT_EQ(LogCount("Load trigger file " + moru_test::Narrow(padFile) + " name model = none"), 1) << Log();
  // A trigger being attached therefore does not mean it can be picked: its volume may be empty.
  ASSERT_NE(object.GetTrigger(), nullptr);
  EXPECT_EQ(object.Pick3D(Vec3(1, 0, 1), height), 0);
  // The trigger follows the object.
  ASSERT_EQ(object.LoadTriggerModel(padFile.c_str(), 0, 0x1), 1);
  object.SetPosition3D(Vec3(10, 0, 0));
  // With the object at x = 10, world x 11 is the pad's own x 1. The hit writes the pad's height,
  // 1, and the old place at x 1 no longer answers.
  EXPECT_EQ(object.Pick3D(Vec3(11, 0, 1), height), 1);
  EXPECT_EQ(height, 1.0f);
  EXPECT_EQ(object.Pick3D(Vec3(1, 0, 1), height), 0);
  const zelmath::Rect2<float> rect = object.GetRectTrigger(2, 1);
  EXPECT_FLOAT_EQ(rect.width, 4);
  EXPECT_FLOAT_EQ(rect.height, 4);
  {
    // A copy's trigger is its own and outlives the deleted source.
    auto withTrigger = std::make_unique<CStaticObject3D>(object);
    // The command is set by event bit 0x2 but read back below by slot number, 1 for the click.
    withTrigger->GetTrigger()->SetCommand(0x2, L"t_click");
    CStaticObject3D second(*withTrigger);
    EXPECT_NE(second.GetTrigger(), withTrigger->GetTrigger());
    // The source goes before the copy is used, so a trigger merely borrowed from it would be
    // caught here.
    withTrigger.reset();
    ASSERT_NE(second.GetTrigger(), nullptr);
    EXPECT_EQ(second.Pick3D(Vec3(11, 0, 1), height), 1);
    EXPECT_EQ(static_cast<zelgame::CTriggerMouse3D*>(second.GetTrigger())->GetCommand(1), L"t_click");
  }
  object.SetPosition3D(Vec3());

  object.SetPosition3D(Vec3(100, 0, 0));
  // Rectangles are left, top, right, bottom, with top the larger z. At x = 100 the quad covers x
  // 100 to 120 and z -10 to 0: the first rectangle overlaps it, the second lies above it, and the
  // third starts one unit past its right edge.
  EXPECT_EQ(object.InRect(zelmath::Rect2<float>(90, 5, 110, -5)), 1);
  EXPECT_EQ(object.InRect(zelmath::Rect2<float>(90, 20, 110, 5)), 0);
  EXPECT_EQ(object.InRect(zelmath::Rect2<float>(121, 5, 130, -5)), 0);

  // A copy shares the model and outlives its source.
  auto source = std::make_unique<CStaticObject3D>();
  ASSERT_EQ(source->LoadModel(m_board.c_str(), L"plain", 0x1), 1);
  source->SetPosition3D(Vec3(1, 2, 3));
  CStaticObject3D copy(*source);
  source.reset();
  EXPECT_FALSE(copy.GetMesh().Empty());
  EXPECT_EQ(copy.GetPosition3D(), Vec3(1, 2, 3));
  // The model's largest corner (20, 0, 0) moved by (1, 2, 3).
  EXPECT_EQ(copy.GetAABBox(1).max, Vec3(21, 2, 3));
  const std::string settings = moru_test::WriteRenderSettingsFixture(m_data->Path());
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(moru_test::Wide(settings).c_str(), true), 0);
  ASSERT_EQ(m_render->BeginRender(), 1);
  // Render answers 0 for success, while BeginRender and EndRender answer 1. Drawing after the
  // source is gone needs the shared model to be still alive.
  EXPECT_EQ(copy.Render(), 0) << Log();
  EXPECT_EQ(m_render->EndRender(), 1);
}

TEST_F(StaticObjectTest, VariantsBindTheDrawMatrixAndShadowsPutItBack) {
  WriteBoard();
  const std::string settings = moru_test::WriteRenderSettingsFixture(m_data->Path());
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(moru_test::Wide(settings).c_str(), true), 0);
  CStaticObject3D object;
  ASSERT_EQ(object.LoadModel(m_board.c_str(), L"plain", 0x1), 1);
  // The 2D path snaps places to pixels, which could break the exact matrix comparisons below.
  object.SetRender2D(0);
  object.SetPosition3D(Vec3(1, 2, 3));
  const Mat4 draw = object.GetDrawMatrix();
  // A marker far from the object. It is set again before a check so that a matrix left by an
  // earlier draw cannot pass for a new binding.
  const Mat4 elsewhere = Mat4::Translation(-9, -9, -9);
  auto world = [&] {
    Mat4 m;
    m_render->GetTransform(zelcore::ZEL_TS_WORLD, &m);
    return m;
  };
  ASSERT_EQ(m_render->BeginRender(), 1);
  m_render->SetTransform(zelcore::ZEL_TS_WORLD, &elsewhere);
  object.RenderColorEx(zelcore::SRGBColor(1, 0, 0, 1), 1, 0, 1, 0, 0, 0);
  EXPECT_EQ(world(), elsewhere) << "bind 0: the draw matrix is not bound";
  object.RenderColorEx(zelcore::SRGBColor(1, 0, 0, 1), 1, 0, 1, 0, 0, 1);
  EXPECT_EQ(world(), draw);

  // The shadow's expected place: from (1, 2, 3) it goes to (1.5, 1.75, 5), along x and z and a
  // quarter unit down in y.
  Mat4 shifted = draw;
  shifted.m30 += 0.5f;
  shifted.m31 -= 0.25f;
  shifted.m32 += 2.0f;
  m_render->SetTransform(zelcore::ZEL_TS_WORLD, &elsewhere);
  object.RenderShadowEx(0.5f, 2.0f, 0.5f, 1, 0, 1, 0, 0, 0);
  EXPECT_EQ(world(), shifted) << "without a colour the shadow binds whatever its last argument";
  // The object's own matrix is back, but the render system keeps the shifted one, so a later draw
  // with bind 0 would land at the shadow's place.
  EXPECT_EQ(object.GetDrawMatrix(), draw);
  m_render->SetTransform(zelcore::ZEL_TS_WORLD, &elsewhere);
  // With a colour the last argument does count: 0 leaves the marker in place.
  object.RenderShadowEx(0.5f, 2.0f, 0.5f, zelcore::SRGBColor(0, 0, 0, 1), 1, 0, 1, 0, 0, 0);
  EXPECT_EQ(world(), elsewhere);
  object.RenderShadow(0.5f, 2.0f, 0.5f);
  EXPECT_EQ(world(), shifted);
  EXPECT_EQ(object.GetDrawMatrix(), draw);

  // Invisible: nothing is drawn and Render answers 0.
  object.SetVisible(0);
  const int before = CountCalls("DrawPrimitive");
  EXPECT_EQ(object.Render(), 0);
  EXPECT_EQ(object.RenderEx(1, 1, 1, 1, 1, 1), 0);
  object.RenderAsOverlay(1.0f);
  object.RenderShadow(0, 0, 1);
  EXPECT_EQ(CountCalls("DrawPrimitive"), before);
  EXPECT_EQ(object.GetDrawMatrix(), draw);
  object.SetVisible(1);
  EXPECT_EQ(object.Render(), 0) << Log();
  // "plain" has one submesh, hence exactly one more draw call.
  EXPECT_EQ(CountCalls("DrawPrimitive"), before + 1);
  EXPECT_EQ(m_render->EndRender(), 1);
}

// A place beyond the float range reads as infinity: the 2D path cannot snap it to pixels and
// sets it as it is, with one line for the render system however often such places are drawn.
TEST_F(StaticObjectTest, APositionBeyondTheFloatRangeDrawsUnsnappedWithALine) {
  WriteBoard();
  const std::string settings = moru_test::WriteRenderSettingsFixture(m_data->Path());
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(moru_test::Wide(settings).c_str(), true), 0);
  // The first two exceed the largest float, about 3.4e38, and become infinite. 4e9 is a finite
  // float but lies above 2147483647, the largest signed 32-bit integer, and must be treated as out
  // of range too.
  for (const char* position : {"x=\"1\" y=\"2\" z=\"1e39\"", "x=\"-1e39\" y=\"2\" z=\"3\"",
                               "x=\"4e9\" y=\"0\" z=\"0\""}) {
    SCOPED_TRACE(position);
    zelxml::TiXmlDocument document;
    const std::string text = std::string("<Static3D NameModel=\"quad\"><Position3D ") + position + "/></Static3D>";
    document.Parse(text.c_str());
    ASSERT_NE(document.FirstChildElement(), nullptr);
    CStaticObject3D object;
    ASSERT_EQ(object.Load(document.FirstChildElement(), m_board.c_str(), 0x1), 0);
    ASSERT_FALSE(object.GetMesh().Empty());
    ASSERT_EQ(object.GetRender2D(), 1);
    ASSERT_EQ(m_render->BeginRender(), 1);
    EXPECT_EQ(object.Render(), 0);
    // Drawn twice for each of three places, six draws in all, against the single log line expected
    // after the loop.
    EXPECT_EQ(object.Render(), 0);
    Mat4 world;
    m_render->GetTransform(zelcore::ZEL_TS_WORLD, &world);
    const Mat4 draw = object.GetDrawMatrix();
    // Bytes are compared because NaN is not equal to itself, so an element by element comparison
    // would fail even on identical matrices.
    EXPECT_EQ(std::memcmp(&world, &draw, sizeof world), 0) << "set as it is (the matrix holds NaN)";
    EXPECT_EQ(m_render->EndRender(), 1);
  }
  EXPECT_EQ(LogCount("SetTransform3DWorld2D. Position "), 1) << Log();
  EXPECT_EQ(LogCount("is outside the pixel range: set without snapping."), 1);
}

namespace {
class StaticObjectDrawingTest : public StaticObjectTest {
 protected:
  StaticObjectDrawingTest() : StaticObjectTest(false) {}
};
}  // namespace

TEST_F(StaticObjectDrawingTest, ATexturedQuadIn2DAndIn3D) {
  MORU_REQUIRE_GL(1366, 900);
  WriteBoard();
  const std::string settings = moru_test::WriteRenderSettingsFixture(m_data->Path());
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(moru_test::Wide(settings).c_str(), true), 0);
  // Half of the 1366 by 900 frame, so one world unit covers two pixels and the 20 by 10 quad
  // covers 40 by 20.
  m_render->Set2DOrthoInfo(683.0f, 450.0f);
  m_render->Set2DSizeInfo(600.0f, 400.0f);
  m_render->CalculateInterfaceKoef();
  zelgame::CCamera camera;
  camera.SetProjectionType(zelgame::PROJECTION_ORTHOGRAPHIC);
  camera.SetFovX(683);
  camera.SetFovY(450);
  // Looking down y with z up the screen: growing world z means a smaller pixel row. Both quads are
  // at height 10, below the eye at 50.
  const Vec3 eye(0, 50, 0), look(0, -1, 0), up(0, 0, 1);
  camera.SetPosition(&eye);
  camera.SetDirection(&look, &up);
  camera.UpdateMatrix();
  m_render->SetTransform(zelcore::ZEL_TS_VIEW, camera.GetViewMatrix());
  m_render->SetTransform(zelcore::ZEL_TS_PROJECTION, camera.GetProjectionMatrix(1));
  m_render->SetGlobalAmbient(zelcore::SRGBColor(1, 1, 1, 1));
  m_render->SetColorClear(0xFF000000u);

  // Both descriptions give the same model; they differ in the mode and in the units of the place,
  // interface units for the flat one and world units for the solid one.
  auto description = [&](bool flat) {
    auto element = std::make_unique<TiXmlElement>("Static3D");
    element->SetAttribute("FileName", Board().c_str());
    element->SetAttribute("NameModel", "quad");
    if (!flat) element->SetAttribute("fRender2D", "0");
    TiXmlElement* position = new TiXmlElement(flat ? "Position2D" : "Position3D");
    position->SetAttribute("x", flat ? "300" : "-200");
    position->SetAttribute("y", flat ? "100" : "10");
    position->SetAttribute("z", flat ? "10" : "-100");
    element->LinkEndChild(position);
    return element;
  };
  CStaticObject3D flat, solid;
  // The temporary description lives until the end of this statement, which is long enough for Load
  // to read it.
  ASSERT_EQ(flat.Load(description(true).get(), 0x10001u), 0);
  ASSERT_EQ(solid.Load(description(false).get(), 0x10001u), 0);
  ASSERT_FALSE(flat.GetMesh().Empty()) << Log();
  EXPECT_EQ(flat.GetRender2D(), 1);
  EXPECT_EQ(solid.GetRender2D(), 0);

  ASSERT_EQ(m_render->Clear(), 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  EXPECT_EQ(flat.Render(), 0) << Log();
  EXPECT_EQ(solid.Render(), 0) << Log();
  const std::vector<uint8_t> frame = ReadBack();
  SavePicture("scene_static_objects", frame);
  EXPECT_EQ(m_render->EndRender(), 1);

  for (const CStaticObject3D* object : {&flat, &solid}) {
    SCOPED_TRACE(object == &flat ? "2D" : "3D");
    const Vec3 at = object->GetPosition(0);
    // The camera works out the pixel on its own, as a check on the conversion inside
    // GetPosition(0).
    const zelmath::Vec2<float> seen = camera.WorldToScreen(object->GetPosition3D(), 0);
    EXPECT_TRUE(Near(seen, zelmath::Vec2<float>(at.x, at.y), 1e-3f));
    // The last pixel inside the 40 by 20 quad, hence 39 and 19. Blue covers the first 20 columns,
    // so x0 + 8 is blue and x1 - 8, which is x0 + 31, is green.
    const int x0 = int(at.x), y0 = int(at.y), x1 = x0 + 39, y1 = y0 + 19;
    const uint32_t blue = 0x0000FF, green = 0x00FF00;
    EXPECT_EQ(Pixel(frame, x0, y0), blue);
    EXPECT_EQ(Pixel(frame, x0 + 8, y1), blue);
    EXPECT_EQ(Pixel(frame, x1, y0), green);
    EXPECT_EQ(Pixel(frame, x1 - 8, y1), green);
    // One pixel beyond each of the four sides must still be the black of the clear, which catches
    // a quad shifted or stretched by a single pixel.
    for (const auto& out : std::vector<std::pair<int, int>>{{x0 - 1, y0}, {x0, y0 - 1}, {x1 + 1, y1}, {x1, y1 + 1}})
      EXPECT_EQ(Pixel(frame, out.first, out.second), 0u) << out.first << "," << out.second;
  }
  // The 600 by 400 interface area is doubled to 1200 by 800 and centred, leaving margins of 83 and
  // 50: 300 * 2 + 83 = 683 and 100 * 2 + 50 = 250.
  EXPECT_EQ(flat.GetPosition(0), Vec3(683, 250, 10));
  // World places count from the frame's centre (683, 450): 683 - 200 * 2 = 283 and 450 + 100 * 2 =
  // 650. The third value is the world height y.
  EXPECT_EQ(solid.GetPosition(0), Vec3(283, 650, 10));
}
