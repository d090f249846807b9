// The slider with the real pointer in a real window: dragging the thumb, releasing it anywhere,
// a disabled slider, and the plus and minus buttons clicked and held. Time from the fake clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/GUISlayder.h"
#include "platform/os/InputOs.h"
#include "render/RenderSystemWinPC.h"
#include "engine-window/RenderWindowFixture.h"

namespace {

// The thumb's MouseUp events.
int g_ups = 0;

class SliderWindowTest : public moru_test::CRenderWindowTest {
 protected:
  void TearDown() override {
    m_slider.reset();
    CRenderWindowTest::TearDown();
  }
  // A rectangle trigger over the pixels (x0, y0) to (x1, y1), in world units.
  std::string Rect(float x0, float y0, float x1, float y1) {
    return "<TriggerMouse><Rect left=\"" + std::to_string(m_render->Convert2DToX3D(x0, 0)) + "\" top=\"" +
           std::to_string(m_render->Convert2DToZ3D(y0, 0)) + "\" right=\"" +
           std::to_string(m_render->Convert2DToX3D(x1, 0)) + "\" bottom=\"" +
           std::to_string(m_render->Convert2DToZ3D(y1, 0)) + "\"/></TriggerMouse>";
  }
  // The track over x 60 to 260 (y 100 to 120), the value from 0 to 10 given reversed, at 2; the
  // thumb 20 pixels wide, centred on its place; minus over x 20 to 50, plus over 270 to 300.
  void LoadSlider() {
    const float half = m_render->Convert2DToX3D(70, 0) - m_render->Convert2DToX3D(60, 0);
    const std::string thumb = "<TriggerMouse><Rect left=\"" + std::to_string(-half) + "\" top=\"" +
                              std::to_string(m_render->Convert2DToZ3D(96, 0)) + "\" right=\"" + std::to_string(half) +
                              "\" bottom=\"" + std::to_string(m_render->Convert2DToZ3D(124, 0)) + "\"/></TriggerMouse>";
    const std::string xml = "<Slayder><BaseProperty>" + Rect(60, 100, 260, 120) +
                            "</BaseProperty><Property PointMin=\"10\" PointMax=\"0\" ButtonStep=\"3\">"
                            "<Begunok><BaseProperty>" + thumb + "</BaseProperty></Begunok>"
                            "<ButtonPlus><BaseProperty>" + Rect(270, 100, 300, 120) + "</BaseProperty></ButtonPlus>"
                            "<ButtonMinus><BaseProperty>" + Rect(20, 100, 50, 120) + "</BaseProperty></ButtonMinus>"
                            "</Property></Slayder>";
    zelxml::TiXmlDocument doc;
    doc.Parse(xml.c_str());
    m_slider = std::make_unique<zelgame::CGUISlayder>();
    ASSERT_EQ(m_slider->Load(doc.RootElement(), 0u), 0);
    ASSERT_FLOAT_EQ(m_slider->GetMinPoint(), 0.0f);
    ASSERT_FLOAT_EQ(m_slider->GetMaxPoint(), 10.0f);
    m_slider->SetPoint(2.0f);
    g_ups = 0;
    m_slider->GetBegunok()->Event(zelgame::GUI_ENTRY_MOUSE_UP) +=
        [](const zelgame::CBaseObject*, const zelgame::CMouseCursor*) { ++g_ups; };
    MoveMouse(150, 200);
    Step(1.0);
  }
  void Step(double seconds = 0.1) {
    Frame(seconds);
    ASSERT_EQ(m_slider->Update(float(seconds), nullptr), 0);
  }
  // Where the thumb's centre stands, in pixels.
  float ThumbX() { return m_render->Convert3DToX2D(m_slider->GetBegunok()->GetPosition3D().x, 0); }
  void Press(int x, int y) {
    MoveMouse(x, y);
    Step();
    zelos::InjectMouseButton(0, true, x, y, 1);
    Step();
  }
  void Release(int x, int y) {
    zelos::InjectMouseButton(0, false, x, y, 1);
    Step();
  }

  std::unique_ptr<zelgame::CGUISlayder> m_slider;
};

TEST_F(SliderWindowTest, TheDraggedThumbMovesTheValueInProportionAndPinsAtTheEnds) {
  LoadSlider();
  EXPECT_NEAR(ThumbX(), 100.0f, 0.01f);
  // Grabbed off its centre: the drag starts in the frame after the click, and the grabbed point
  // stays under the pointer.
  Press(104, 110);
  Step();
  const struct {
    int x, y;
    float value, thumbX;
  } moves[] = {
      {154, 110, 4.5f, 150.0f},  {154, 110, 4.5f, 150.0f}, {204, 90, 7.0f, 200.0f},   {318, 180, 10.0f, 260.0f},
      {304, 110, 10.0f, 260.0f}, {214, 110, 7.5f, 210.0f}, {2, 110, 0.0f, 60.0f},    {84, 60, 1.0f, 80.0f},
  };
  for (const auto& m : moves) {
    MoveMouse(m.x, m.y);
    Step();
    EXPECT_NEAR(m_slider->GetPoint(), m.value, 0.06f) << m.x;
    EXPECT_NEAR(ThumbX(), m.thumbX, 1.2f) << m.x;
  }
  EXPECT_EQ(g_ups, 0);
  // Released far from the thumb: the drag ends with one MouseUp on the thumb, and the pointer
  // moves the thumb no more.
  const float value = m_slider->GetPoint();
  MoveMouse(300, 200);
  Release(300, 200);
  EXPECT_EQ(g_ups, 1);
  EXPECT_EQ(m_slider->GetPoint(), value);
  MoveMouse(150, 110);
  Step();
  Step();
  EXPECT_EQ(m_slider->GetPoint(), value);
  EXPECT_EQ(g_ups, 1);

  // Disabled: neither a new drag nor the buttons.
  m_slider->SetPoint(2.0f);
  m_slider->SetEnable(0);
  Press(100, 110);
  Step();
  MoveMouse(200, 110);
  Step();
  Step();
  EXPECT_FLOAT_EQ(m_slider->GetPoint(), 2.0f);
  Release(200, 110);
  Press(285, 110);
  Release(285, 110);
  EXPECT_FLOAT_EQ(m_slider->GetPoint(), 2.0f);
}

TEST_F(SliderWindowTest, PlusAndMinusStepOnceOnAClickAndEveryFrameWhenHeld) {
  LoadSlider();
  m_slider->SetPoint(0.0f);
  // Clicked: once.
  Press(285, 110);
  EXPECT_FLOAT_EQ(m_slider->GetPoint(), 3.0f);
  Step();
  Release(285, 110);
  Step(1.0);
  EXPECT_FLOAT_EQ(m_slider->GetPoint(), 3.0f);
  // Held: after the hold time in every frame, never past the maximum.
  zelos::InjectMouseButton(0, true, 285, 110, 1);
  Step();
  EXPECT_FLOAT_EQ(m_slider->GetPoint(), 6.0f);
  const float expected[] = {6, 6, 6, 6, 6, 6, 6, 6, 6, 9, 10, 10, 10};  // frames 2 to 14
  for (int i = 0; i < 13; ++i) {
    Step();
    EXPECT_FLOAT_EQ(m_slider->GetPoint(), expected[i]) << "frame " << i + 2;
  }
  Release(285, 110);
  Step(1.0);
  Press(35, 110);
  EXPECT_FLOAT_EQ(m_slider->GetPoint(), 7.0f);
  Release(35, 110);
  EXPECT_NEAR(ThumbX(), 200.0f, 0.01f);
}

}  // namespace
