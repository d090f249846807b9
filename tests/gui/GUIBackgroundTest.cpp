// The background: state models found by name in the default model file, the model drawn for
// each state, the models' world rectangle, and replacing models by code.
#include <gtest/gtest.h>

#include <string>

#include "core/InputMouseWinPC.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/GUIBackground.h"
#include "scene/SceneModelFixture.h"
#include "scene/StaticObject3D.h"

namespace {

using zelgame::CGUIBackground;
using zelgame::ETypeTexture;

// A model that counts how often it is drawn.
class CCountedModel : public zelgame::CStaticObject3D {
 public:
  // The base is not called, so the model needs no mesh and a draw leaves no trace but the count.
  HRESULT Render() override {
    ++draws;
    return 0;
  }
  int draws = 0;
};

// Opens SetFocusPr to the tests. Inherited constructors do not include the base's copy
// constructor, so the copy is written out.
class CBackground : public CGUIBackground {
 public:
  using CGUIBackground::CGUIBackground;
  using CGUIBackground::SetFocusPr;
  CBackground(const CBackground& other) : CGUIBackground(other) {}
};

class GUIBackgroundTest : public scene_test::CSceneModelTest {
 protected:
  // Drawing asks the global mouse whether a touch is active, which makes it.
  void TearDown() override {
    // This also ends the touch emulation a test has set, which would otherwise reach the next
    // test.
    zelcore::GlobalMouseDestroy();
    scene_test::CSceneModelTest::TearDown();
  }
  // A 2 x 3 quad in the x-z plane from x0, as a mesh.
  static zelmodelfile::SModel Square(const std::string& name, float x0) {
    zelmodelfile::SModel model;
    model.name = name;
    // Two triangles that share the diagonal from (0, 0) to (2, 3); the pairs are x and z.
    const float corners[6][2] = {{0, 0}, {2, 0}, {2, 3}, {0, 0}, {2, 3}, {0, 3}};
    for (const auto& c : corners) {
      zelmodelfile::SModelVertex v;
      v.x = x0 + c[0];
      v.z = c[1];
      v.ny = 1;
      model.vertices.push_back(v);
    }
    return model;
  }
  // The load name "L" is the stem of the model names looked up in the file. The path is narrowed
  // character by character, so it has to be plain ASCII.
  void LoadBackground(CGUIBackground& background, const std::wstring& file) {
    const std::string xml = "<Background LoadName=\"L\"><BaseProperty Default_FileName_Model=\"" +
                            std::string(file.begin(), file.end()) + "\"/></Background>";
    zelxml::TiXmlDocument doc;
    doc.Parse(xml.c_str());
    ASSERT_EQ(background.Load(doc.RootElement(), 0u), 0);
  }
};

TEST_F(GUIBackgroundTest, StateModelsFoundByNameAndTheirRectangle) {
  zelmodelfile::SModelFile file;
  // In x the squares cover 0 to 2, 1 to 3 and 4 to 6, and each covers 0 to 3 in z. Their common
  // rectangle therefore runs from 0 to 6, with the larger z as its top.
  file.models = {Square("L_def", 0), Square("L_sel", 1), Square("L_down", 4)};
  const std::wstring path = WriteModel("b.zelmodel", file);
  CBackground background;
  LoadBackground(background, path);
  ASSERT_NE(background.GetModel(zelgame::TT_DEFAULT), nullptr);
  EXPECT_NE(background.GetModel(zelgame::TT_ACTIVE), nullptr);
  EXPECT_NE(background.GetModel(zelgame::TT_DOWN), nullptr);
  // A state without a model of its own reports null here; another state's model stands in only
  // when drawing.
  EXPECT_EQ(background.GetModel(zelgame::TT_DISABLE), nullptr);
  EXPECT_EQ(background.GetModel(zelgame::TT_FOCUS), nullptr);
  EXPECT_STREQ(background.GetFirstNameModel(), L"L_def");
  const zelmath::Rect2<float> rect = background.GetRectRender(2, 0);
  EXPECT_FLOAT_EQ(rect.left, 0.0f);
  EXPECT_FLOAT_EQ(rect.right, 6.0f);
  EXPECT_FLOAT_EQ(rect.top, 3.0f);
  EXPECT_FLOAT_EQ(rect.bottom, 0.0f);

  // A copy holds models of its own.
  CBackground copy(background);
  // Checked first and fatally, because a null pointer would also differ from the original's model
  // and pass the next line.
  ASSERT_NE(copy.GetModel(zelgame::TT_ACTIVE), nullptr);
  EXPECT_NE(copy.GetModel(zelgame::TT_ACTIVE), background.GetModel(zelgame::TT_ACTIVE));

  // Only the load name itself: the normal model.
  zelmodelfile::SModelFile alone;
  alone.models = {Square("L", 0)};
  CBackground plain;
  LoadBackground(plain, WriteModel("a.zelmodel", alone));
  EXPECT_NE(plain.GetModel(zelgame::TT_DEFAULT), nullptr);
  EXPECT_EQ(plain.GetModel(zelgame::TT_ACTIVE), nullptr);
}

TEST_F(GUIBackgroundTest, TheModelDrawnForEachState) {
  CBackground background;
  // Without any model the rectangle is empty.
  EXPECT_FLOAT_EQ(background.GetRectRender(2, 0).width, 0.0f);
  CCountedModel* normal = new CCountedModel();
  CCountedModel* hover = new CCountedModel();
  CCountedModel* focus = new CCountedModel();
  background.SetModel(zelgame::TT_DEFAULT, normal, 1);
  background.SetModel(zelgame::TT_ACTIVE, hover, 1);
  // A type outside the range is refused with 0 and the model is not taken, so the same object can
  // be set as the focus model next.
  EXPECT_EQ(background.SetModel(ETypeTexture(7), focus, 1), 0);
  background.SetModel(zelgame::TT_FOCUS, focus, 1);
  // Each row gives the state and the one model that must be drawn. A pressed element without a
  // pressed model falls back to the hover model if the pointer is on it, focus shows when it is
  // not, and being disabled overrides both.
  struct {
    int enable, active, down, focus;
    bool touch;
    CCountedModel* expected;
  } cases[] = {{1, 0, 0, 0, false, normal}, {1, 1, 0, 0, false, hover}, {1, 1, 1, 0, false, hover},  // no pressed model
               {1, 0, 1, 1, false, focus},  {0, 1, 1, 1, false, normal},  // disabled: no disabled model
               {1, 1, 0, 0, true, normal},  {1, 1, 1, 0, true, normal}};  // a touch never hovers
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  for (const auto& c : cases) {
    normal->draws = hover->draws = focus->draws = 0;
    mouse->SetEmulationActiveTouch(c.touch);
    background.SetEnable(c.enable);
    background.SetActiv(c.active);
    background.SetDown(c.down);
    background.SetFocus(c.focus);
    // SetFocus has no effect on a disabled element, so the focus is forced in to show that it does
    // not change the model drawn.
    if (!c.enable) background.SetFocusPr(c.focus);
    background.Render();
    EXPECT_EQ(c.expected->draws, 1) << c.enable << c.active << c.down << c.focus << c.touch;
    // With the check above, this rules out a second model being drawn over the expected one.
    EXPECT_EQ(normal->draws + hover->draws + focus->draws, 1);
  }
  // The last row drew the normal model, so its counter is the one that would move if hiding had no
  // effect.
  background.SetVisible(0);
  normal->draws = 0;
  background.Render();
  EXPECT_EQ(normal->draws, 0);
}

}  // namespace
