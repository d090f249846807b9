// GUI element rectangles and picking: the union of the children's rectangles, the conversion of
// a world rectangle to the 2D spaces with the interface scale, and the highest vertical hit over
// the element's trigger and its children.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/GUIBaseObject.h"
#include "gui/GUIDefaults.h"
#include "render/RenderSystemFixture.h"

namespace {

using zelgame::CGUIBaseObject;
typedef zelmath::Rect2<float> Rect;
typedef zelmath::Vec3<float> Vec3;

// A child that draws a fixed world rectangle and answers a fixed vertical hit.
class CFixedChild : public CGUIBaseObject {
 public:
  CFixedChild(const wchar_t* name, Rect rect, float height = 0.0f, bool hits = false)
      : m_rect(rect), m_height(height), m_hits(hits) {
    SetName(name);
  }
  Rect GetRectRender(int space, int) override { return space == 2 ? m_rect : Rect(-99, -99, -99, -99); }
  bool PickOrthoPointY(Vec3&, float& y, bool) override {
    if (m_hits) y = m_height;
    return m_hits;
  }

 private:
  Rect m_rect;
  float m_height;
  bool m_hits;
};

class CElement : public CGUIBaseObject {
 public:
  using CGUIBaseObject::GetRect2DPr;
  // A trigger over the world square (-1, 1, 1, -1) at height `height`.
  void LoadTriggerAt(float height) {
    zelxml::TiXmlDocument doc;
    doc.Parse("<E><BaseProperty><TriggerMouse3D><Rect left=\"-1\" top=\"1\" right=\"1\" bottom=\"-1\"/>"
              "</TriggerMouse3D></BaseProperty></E>");
    ASSERT_EQ(Load(doc.RootElement(), 0u), 0);
    SetPosition3D(Vec3(0.0f, height, 0.0f));
  }
};

void ExpectRect(const Rect& r, float l, float t, float rt, float b, float w, float h) {
  EXPECT_FLOAT_EQ(r.left, l);
  EXPECT_FLOAT_EQ(r.top, t);
  EXPECT_FLOAT_EQ(r.right, rt);
  EXPECT_FLOAT_EQ(r.bottom, b);
  EXPECT_FLOAT_EQ(r.width, w);
  EXPECT_FLOAT_EQ(r.height, h);
}

// The 2D spaces ask the render system, which the first call makes on the default back end: it
// goes with the test, so a later test starts its own device.
class GUIRectTest : public ::testing::Test {
 protected:
  void TearDown() override { zelcore::GlobalRenderSystemDestroy(); }
};

TEST_F(GUIRectTest, ChildrenUniteInWorldUnitsAndNothingGivesTheZeroRectangle) {
  CElement parent;
  ExpectRect(parent.GetRectRender(2, 0), 0, 0, 0, 0, 0, 0);
  ExpectRect(parent.GetRectTrigger(2, 0), 0, 0, 0, 0, 0, 0);
  parent.AddChild(new CFixedChild(L"a", Rect(0, 10, 5, 0)));
  parent.AddChild(new CFixedChild(L"b", Rect(3, 20, 8, 15)));
  ExpectRect(parent.GetRectRender(2, 0), 0, 20, 8, 0, 8, 20);
  // The 2D spaces convert the world union once (children are asked in world units).
  ExpectRect(parent.GetRectRender(1, 0), 0, -20, 8, 0, 8, 20);
}

class GUIRectScaleTest : public moru_test::CRenderSystemTest {};

TEST_F(GUIRectScaleTest, AWorldRectangleInTheTwoDimensionalSpaces) {
  ASSERT_TRUE(InitRecording(200, 100));
  CElement element;
  Rect world(0, 10, 5, 0);
  m_render->Set2DOrthoInfo(100.0f, 200.0f);
  zelgame::CalculateInterfaceKoef();
  ASSERT_FLOAT_EQ(zelgame::GetKW(), 2.0f);
  ASSERT_FLOAT_EQ(zelgame::GetKH(), 0.5f);
  const Rect screen = element.GetRect2DPr(0, world, 0);
  ExpectRect(screen, 0, -5, 10, 0, 10, 5);
  EXPECT_FLOAT_EQ(screen.scaleX, 0.5f);
  EXPECT_FLOAT_EQ(screen.scaleY, 2.0f);
  EXPECT_FLOAT_EQ(screen.extra, 0.0f);
  // Space 1 is not scaled.
  ExpectRect(element.GetRect2DPr(1, world, 0), 0, -10, 5, 0, 5, 10);
  m_render->Set2DOrthoInfo(200.0f, 100.0f);
  zelgame::CalculateInterfaceKoef();
}

// The trigger's pick volume is a mesh: a device is needed.
TEST_F(GUIRectScaleTest, TheHighestVerticalHitOfTriggerAndChildren) {
  ASSERT_TRUE(InitRecording(200, 100));
  CElement element;
  element.LoadTriggerAt(2.0f);
  element.AddChild(new CFixedChild(L"low", Rect(), 1.0f, true));
  element.AddChild(new CFixedChild(L"high", Rect(), 3.0f, true));
  Vec3 point(0.0f, 100.0f, 0.0f);
  float y = 0.0f;
  EXPECT_TRUE(element.PickOrthoPointY(point, y, false));
  EXPECT_FLOAT_EQ(y, 3.0f);

  // The trigger alone answers its own height; outside it nothing is hit.
  CElement alone;
  alone.LoadTriggerAt(2.0f);
  y = 0.0f;
  EXPECT_TRUE(alone.PickOrthoPointY(point, y, false));
  EXPECT_FLOAT_EQ(y, 2.0f);
  Vec3 outside(5.0f, 100.0f, 5.0f);
  EXPECT_FALSE(alone.PickOrthoPointY(outside, y, false));
  EXPECT_FALSE(alone.IsPickOrthoPointY(outside, false));
  EXPECT_TRUE(alone.IsPickOrthoPointY(point, false));
  // Hidden: no pointer test reaches the children.
  alone.SetVisible(0);
  EXPECT_FALSE(alone.TestPickCursor(nullptr));
}

}  // namespace
