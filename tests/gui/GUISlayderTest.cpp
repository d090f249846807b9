// The slider without a pointer: its description (parts, reversed range), the value limited to
// the range and the thumb placed along the track, horizontally and vertically.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/GUIButton.h"
#include "gui/GUISlayder.h"
#include "render/RenderSystemFixture.h"

namespace {

using zelgame::CGUISlayder;

// A track from x 0 to 100 and z 10 down to 0; the thumb's own trigger around its origin.
std::string Slider(const char* property, const char* parts = "") {
  // Both arguments are pasted in verbatim: property as attributes of the Property element, parts
  // as elements inside it. An attribute the caller leaves out tests the slider's default, such as
  // PointMin and Point at 0.
  return std::string("<Slayder><BaseProperty><TriggerMouse><Rect left=\"0\" top=\"10\" right=\"100\" bottom=\"0\"/>"
                     "</TriggerMouse></BaseProperty><Property ") +
         property + ">" + parts + "</Property></Slayder>";
}
// The thumb's trigger is centred on x 0 but on z 5, (12 - 2) / 2, which the anchoring test relies
// on. The parts stand in the order thumb, minus, plus, so that the child order checked below
// cannot come from the description.
const char kParts[] =
    "<Begunok><BaseProperty><TriggerMouse><Rect left=\"-4\" top=\"12\" right=\"4\" bottom=\"-2\"/></TriggerMouse>"
    "</BaseProperty></Begunok><ButtonMinus/><ButtonPlus/>";

class GUISlayderTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override { ASSERT_TRUE(InitRecording(320, 240)); }
  // The document is a member, so the parsed elements outlive this call. Loading the same slider
  // twice through here is how the tests check a reload.
  void LoadSlider(CGUISlayder& slider, const std::string& xml) {
    m_doc.Clear();
    m_doc.Parse(xml.c_str());
    ASSERT_EQ(slider.Load(m_doc.RootElement(), 0u), 0);
  }
  zelxml::TiXmlDocument m_doc;
};

TEST_F(GUISlayderTest, DescriptionMakesThePartsAndSwapsAReversedRange) {
  CGUISlayder slider;
  // Given as 10 to 0, the range must read back as 0 to 10, with the value at its default of 0.
  LoadSlider(slider, Slider("PointMin=\"10\" PointMax=\"0\" ButtonStep=\"2\"", kParts));
  EXPECT_FLOAT_EQ(slider.GetMinPoint(), 0.0f);
  EXPECT_FLOAT_EQ(slider.GetMaxPoint(), 10.0f);
  EXPECT_FLOAT_EQ(slider.GetPoint(), 0.0f);
  LoadSlider(slider, Slider("PointMax=\"10\" Point=\"4\"", kParts));
  EXPECT_FLOAT_EQ(slider.GetPoint(), 4.0f);
  // This is the second load of the same slider: three children, not six, show that it replaced the
  // first load's parts.
  ASSERT_EQ(slider.GetChildCount(), 3);
  // Plus, minus, thumb, whatever the description's order.
  EXPECT_EQ(slider.GetChildAt(0), slider.GetChild(L"BPlus"));
  EXPECT_EQ(slider.GetChildAt(1), slider.GetChild(L"BMinus"));
  EXPECT_EQ(slider.GetChildAt(2), slider.GetChild(L"Begunok"));
  EXPECT_NE(dynamic_cast<zelgame::CGUIButton*>(slider.GetChild(L"BPlus")), nullptr);
  ASSERT_NE(slider.GetBegunok(), nullptr);
  EXPECT_EQ(slider.GetBegunok(), slider.GetChild(L"Begunok"));
  // Value 4 of 0 to 10 is 0.4 of the 100-unit track, so x is 40.
  EXPECT_FLOAT_EQ(slider.GetBegunok()->GetPosition3D().x, 40.0f);

  // Reloading without parts: the old ones are gone, the values back to their defaults.
  LoadSlider(slider, Slider("PointMax=\"1\""));
  EXPECT_EQ(slider.GetChildCount(), 0);
  EXPECT_EQ(slider.GetBegunok(), nullptr);
  EXPECT_FLOAT_EQ(slider.GetPoint(), 0.0f);
  EXPECT_FLOAT_EQ(slider.GetMinPoint(), 0.0f);

  EXPECT_LT(slider.Load(L"no/such/slider.xml", 0u), 0);
}

TEST_F(GUISlayderTest, TheValueStaysInTheRangeAndPlacesTheThumb) {
  // Horizontally the thumb stands at (value - min) / (max - min) * 100: for 5 in -10 to 10 that is
  // 15 / 20, so x 75. Vertically the minimum is at the top, z 10, and the maximum at z 0. An empty
  // range puts the thumb at the minimum's end, and a NaN value becomes the minimum.
  const struct {
    const char* what;
    const char* property;
    float set;           // SetPoint
    float maxAfter;      // SetPointMax afterwards unless NaN
    float value, thumbX, thumbZ;
  } cases[] = {
      {"middle", "PointMax=\"1\"", 0.25f, NAN, 0.25f, 25.0f, 0.0f},
      {"below", "PointMax=\"1\"", -3.0f, NAN, 0.0f, 0.0f, 0.0f},
      {"above", "PointMax=\"1\"", 7.0f, NAN, 1.0f, 100.0f, 0.0f},
      {"max lowered", "PointMax=\"1\"", 0.8f, 0.5f, 0.5f, 100.0f, 0.0f},
      {"offset range", "PointMin=\"-10\" PointMax=\"10\"", 5.0f, NAN, 5.0f, 75.0f, 0.0f},
      {"min equals max", "PointMin=\"3\" PointMax=\"3\"", 9.0f, NAN, 3.0f, 0.0f, 0.0f},
      {"vertical at min", "PointMax=\"1\" OrientationX=\"0\"", 0.0f, NAN, 0.0f, 0.0f, 10.0f},
      {"vertical middle", "PointMax=\"1\" OrientationX=\"0\"", 0.5f, NAN, 0.5f, 0.0f, 5.0f},
      {"vertical at max", "PointMax=\"1\" OrientationX=\"0\"", 1.0f, NAN, 1.0f, 0.0f, 0.0f},
      {"vertical min equals max", "PointMax=\"0\" OrientationX=\"0\"", 1.0f, NAN, 0.0f, 0.0f, 10.0f},
      {"NaN", "PointMin=\"0.2\" PointMax=\"1\"", NAN, NAN, 0.2f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    CGUISlayder slider;
    LoadSlider(slider, Slider(c.property, kParts));
    slider.SetPoint(c.set);
    // The maximum is lowered after the value is set, so the setter itself has to pull the value
    // down: 0.8 becomes 0.5, now the end of the track at x 100.
    if (!std::isnan(c.maxAfter)) slider.SetPointMax(c.maxAfter);
    EXPECT_FLOAT_EQ(slider.GetPoint(), c.value) << c.what;
    const zelmath::Vec3<float> at = slider.GetBegunok()->GetPosition3D();
    EXPECT_FLOAT_EQ(at.x, c.thumbX) << c.what;
    EXPECT_FLOAT_EQ(at.z, c.thumbZ) << c.what;
  }

  // SetPointMin raises the value with it; without a track the value is still limited.
  CGUISlayder slider;
  LoadSlider(slider, Slider("PointMax=\"1\" Point=\"0.2\"", kParts));
  // The value 0.2 rises to the new minimum 0.6, which puts the thumb back at the start of the
  // track.
  slider.SetPointMin(0.6f);
  EXPECT_FLOAT_EQ(slider.GetPoint(), 0.6f);
  EXPECT_FLOAT_EQ(slider.GetBegunok()->GetPosition3D().x, 0.0f);
  m_doc.Clear();
  // With neither BaseProperty nor parts there is no track to measure and no thumb to move.
  m_doc.Parse("<Slayder><Property PointMax=\"1\"/></Slayder>");
  CGUISlayder bare;
  ASSERT_EQ(bare.Load(m_doc.RootElement(), 0u), 0);
  bare.SetPoint(4.0f);
  EXPECT_FLOAT_EQ(bare.GetPoint(), 1.0f);
  EXPECT_EQ(bare.ReInit(), 0);
}

// A slider inside another element, anchored by its owner.
class CInnerSlider : public CGUISlayder {
 public:
  using CGUISlayder::CGUISlayder;
  using CGUISlayder::KorectOpornPoint;
};

TEST_F(GUISlayderTest, AnchoringAMovedThumbKeepsItsTriggerOnItAndItsPlace) {
  const struct {
    // A quarter of the range gives x 0.25 * 100 = 25, or vertically z 10 - 0.25 * 10 = 7.5.
    const char* orientation;
    float x, z;
  } cases[] = {{"1", 25.0f, 0.0f}, {"0", 0.0f, 7.5f}};
  for (const auto& c : cases) {
    const char* orientation = c.orientation;
    zelgame::CGUIBaseObject owner;
    auto* slider = new CInnerSlider(&owner);
    m_doc.Clear();
    m_doc.Parse(Slider((std::string("PointMax=\"1\" Point=\"0.25\" OrientationX=\"") + orientation + "\"").c_str(),
                       kParts).c_str());
    ASSERT_EQ(slider->Load(m_doc.RootElement(), 0u), 0);
    owner.AddChild(slider);
    const zelmath::Vec3<float> before = slider->GetBegunok()->GetPosition3D();
    // Repeating the anchoring shows up an offset that is added again on each pass. The origin
    // starts from zero every time, so nothing left in it by one round reaches the next.
    for (int i = 0; i < 3; ++i) {
      zelmath::Vec3<float> origin(0.0f, 0.0f, 0.0f);
      slider->KorectOpornPoint(origin, slider);
      slider->UpdateTempMatrix();
      slider->KorectOpornPoint(2, origin, 0);
    }
    const zelmath::Vec3<float> at = slider->GetBegunok()->GetPosition3D();
    EXPECT_FLOAT_EQ(at.x, before.x) << orientation;
    EXPECT_FLOAT_EQ(at.z, before.z) << orientation;
    EXPECT_FLOAT_EQ(at.x, c.x) << orientation;
    EXPECT_FLOAT_EQ(at.z, c.z) << orientation;
    // The thumb's pick area, in the slider's frame, still lies around the thumb.
    const zelmath::Rect2<float> pick = slider->GetBegunok()->GetRectTrigger(2, 2);
    // The trigger spans -4 to 4 across and -2 to 12 in height around the thumb's origin, so its
    // middle is at the thumb's x and 5 above its z: 5 for the horizontal slider, 12.5 for the
    // vertical one.
    EXPECT_FLOAT_EQ((pick.left + pick.right) * 0.5f, at.x) << orientation;
    EXPECT_FLOAT_EQ((pick.top + pick.bottom) * 0.5f, at.z + 5.0f) << orientation;
  }
}

}  // namespace
