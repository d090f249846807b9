// The check box: toggling on a release and the CheckChange event, the state set by code, the
// tick drawn only while ticked, the trigger rectangle that counts only the title's text, and
// copies that own their tick and title.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "font/FontFixture.h"
#include "gui/GUICheckBox.h"
#include "gui/GUILabel.h"
#include "scene/StaticObject3D.h"
#include "scene/ZELFactory.h"

namespace {

using zelgame::CGUICheckBox;
using zelgame::CGUIBaseObject;
using zelgame::CBaseObject;
using zelgame::CMouseCursor;

// A model that counts how often it is drawn.
class CCountedModel : public zelgame::CStaticObject3D {
 public:
  // Draws nothing and reports success, so the count is the only trace a Render call leaves.
  HRESULT Render() override {
    ++draws;
    return 0;
  }
  int draws = 0;
};

// A check box whose "keyboard" hands in a scripted event word.
class CBox : public CGUICheckBox {
 public:
  using CGUICheckBox::CGUICheckBox;
  // Handed back unchanged on each call, so a value left here acts again at the next update until
  // the test replaces it.
  uint32_t word = 0;
  uint32_t HandleKeyboard() override { return word; }
};

// Box and tick share the span 0..2 and the title starts at 3, so a right edge beyond 2 can only
// come from the title.
const char kBox[] =
    "<CheckBox LoadName=\"opt\"><BaseProperty><TriggerMouse><Rect left=\"0\" top=\"2\" right=\"2\" bottom=\"0\"/>"
    "</TriggerMouse></BaseProperty><Property>"
    "<Check><BaseProperty><TriggerMouse><Rect left=\"0\" top=\"2\" right=\"2\" bottom=\"0\"/></TriggerMouse>"
    "</BaseProperty></Check>"
    "<Title><BaseProperty><TriggerMouse><Rect left=\"3\" top=\"2\" right=\"40\" bottom=\"0\"/></TriggerMouse>"
    "</BaseProperty><Text Value=\"On\"/></Title></Property></CheckBox>";

class GUICheckBoxTest : public moru_test::CHandFontTest {
 protected:
  void LoadBox(CGUICheckBox& box, const char* xml = kBox) {
    m_doc.Clear();
    m_doc.Parse(xml);
    ASSERT_EQ(box.Load(m_doc.RootElement(), 0u), 0);
  }
  zelxml::TiXmlDocument m_doc;
};

TEST_F(GUICheckBoxTest, ReleasesToggleAndRaiseCheckChangeButSetCheckDoesNot) {
  CGUIBaseObject parent;
  auto* box = new CBox(&parent);
  LoadBox(*box);
  box->SetName(L"box");
  parent.AddChild(box);
  // Static, because a lambda without captures can reach only such variables. They are reset below
  // since statics keep their values if the test is repeated in one process.
  static int raised;
  static const CBaseObject* sender;
  raised = 0;
  sender = nullptr;
  box->Event(zelgame::GUI_ENTRY_CHECK_CHANGE) += [](const CBaseObject* s, const CMouseCursor*) {
    sender = s;
    ++raised;
  };
  // The rows run in order on one box, so each starts from the state the previous one left. Only
  // words with bit 0x10 toggle. A toggle from 5 gives 0, not 4: a value other than zero counts as
  // ticked.
  const struct {
    const char* what;
    int set;  // -1: none
    uint32_t word;
    int check, raised;
  } frames[] = {
      {"release", -1, 0x10, 1, 1},     {"second release", -1, 0x10, 0, 2}, {"hover only", -1, 0x1, 0, 2},
      {"set by code", 5, 0, 5, 2},     {"toggle from 5", -1, 0x10, 0, 3},  {"set 1, no release", 1, 0x4, 1, 3},
  };
  for (const auto& f : frames) {
    // Set before the update, so that the toggle of the same frame would start from this value.
    // Setting 5 leaves the event count at 2.
    if (f.set >= 0) box->SetCheck(f.set);
    box->word = f.word;
    parent.Update(0.016f, nullptr);
    EXPECT_EQ(box->GetCheck(), f.check) << f.what;
    EXPECT_EQ(raised, f.raised) << f.what;
    // The change bit stays in the box's own event word. It must reach neither the notified word
    // nor the parent's events.
    EXPECT_EQ(box->GetNotifiedEvent() & zelgame::GUI_EVENT_CHECK_CHANGE, 0u) << f.what;
    EXPECT_EQ(parent.GetEvent() & zelgame::GUI_EVENT_CHECK_CHANGE, 0u) << f.what;
    if (f.word & 0x10) {
      EXPECT_NE(box->GetEvent() & zelgame::GUI_EVENT_CHECK_CHANGE, 0u) << f.what;
    }
  }
  EXPECT_EQ(sender, box);
}

TEST_F(GUICheckBoxTest, TickDrawnOnlyWhileTickedAndVisible) {
  CGUICheckBox box;
  LoadBox(box);
  auto* tick = dynamic_cast<zelgame::CGUIBackground*>(box.GetChild(L"Check"));
  ASSERT_NE(tick, nullptr);
  auto* model = new CCountedModel();
  tick->SetModel(zelgame::TT_DEFAULT, model, 1);
  EXPECT_EQ(tick->GetVisible(), 0);
  // The draws are a running total. The second row draws once, the hidden and the unticked rows
  // leave it at 1, and the last row brings it to 2.
  const struct {
    int check, visible, draws;
  } cases[] = {{0, 1, 0}, {1, 1, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 2}};
  for (const auto& c : cases) {
    box.SetCheck(c.check);
    box.SetVisible(c.visible);
    EXPECT_EQ(box.Render(), 0);
    EXPECT_EQ(model->draws, c.draws) << c.check << c.visible;
    // The tick's own visible flag reads 0 even right after it was drawn, so the flag cannot tell
    // whether the tick shows. The model's count does.
    EXPECT_EQ(tick->GetVisible(), 0);
    EXPECT_EQ(box.GetChild(L"Title")->GetVisible(), c.visible);
  }
}

TEST_F(GUICheckBoxTest, TriggerRectangleCountsOnlyTheTitleText) {
  CGUICheckBox box;
  LoadBox(box);
  auto* title = dynamic_cast<zelgame::CGUILabel*>(box.GetChild(L"Title"));
  ASSERT_NE(title, nullptr);
  ASSERT_EQ(title->SetFont(m_font), 0);
  float w = 0.0f, h = 0.0f;
  // The expected edges below are built from this measured width, so they hold whatever the font's
  // metrics are.
  title->GetTextLenght(2, w, h);
  ASSERT_GT(w, 0.0f);
  ASSERT_LT(w, 37.0f);  // shorter than the title's rectangle
  // Box and tick span 0..2, the title's rectangle 3..40: only the text's width counts.
  const struct {
    // For a text width of 10 the right edges are 13 (3 + 10), 26.5 (the middle of 3..40 is 21.5,
    // plus half of 10) and 40, where the text ends at the rectangle's own right edge.
    uint32_t align;
    float right;
  } cases[] = {{0, 3.0f + w}, {1, 21.5f + w * 0.5f}, {2, 40.0f}};
  for (const auto& c : cases) {
    ASSERT_EQ(title->SetOrientationText(c.align), 0);
    const zelmath::Rect2<float> r = box.GetRectTrigger(2, 0);
    EXPECT_FLOAT_EQ(r.left, 0.0f) << c.align;
    EXPECT_FLOAT_EQ(r.right, c.right) << c.align;
    EXPECT_FLOAT_EQ(r.top, 2.0f) << c.align;
    EXPECT_FLOAT_EQ(r.bottom, 0.0f) << c.align;
    // The left edge is 0, so the width equals the right edge. This catches a width left over from
    // before the title was counted.
    EXPECT_FLOAT_EQ(r.width, c.right) << c.align;
  }

  // Without title, tick and trigger: the empty rectangle.
  CGUICheckBox bare;
  LoadBox(bare, "<CheckBox/>");
  const zelmath::Rect2<float> e = bare.GetRectTrigger(2, 0);
  EXPECT_EQ(e.left, 0.0f);
  EXPECT_EQ(e.right, 0.0f);
  // The empty rectangle has a scale of 1, so it is not simply filled with zeros.
  EXPECT_EQ(e.scaleX, 1.0f);
  EXPECT_EQ(bare.GetChildCount(), 0);
  EXPECT_EQ(bare.GetRectTrigger(7, 0).right, 0.0f);
}

TEST_F(GUICheckBoxTest, CopyOwnsItsPartsAfterTheSourceIsGone) {
  auto* source = new CGUICheckBox();
  LoadBox(*source);
  source->SetCheck(1);
  std::unique_ptr<CGUICheckBox> copy(zelgame::ZELFactory::GetInst()->Clone(source));
  // Taken while the source lives. After the delete only the address is compared and nothing is
  // read through it.
  const CGUIBaseObject* sourceTick = source->GetChild(L"Check");
  delete source;
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetCheck(), 1);
  CGUIBaseObject* tick = copy->GetChild(L"Check");
  CGUIBaseObject* title = copy->GetChild(L"Title");
  ASSERT_NE(tick, nullptr);
  ASSERT_NE(title, nullptr);
  EXPECT_NE(tick, sourceTick);
  // A parent pointer copied as it stands would still lead to the deleted source, so both parts
  // must name the copy.
  EXPECT_EQ(tick->GetParentObject(), copy.get());
  EXPECT_EQ(title->GetParentObject(), copy.get());
  EXPECT_STREQ(dynamic_cast<zelgame::CGUILabel*>(title)->GetText(), L"On");
  EXPECT_EQ(copy->GetChildCount(), 2);
  EXPECT_EQ(copy->Render(), 0);
  // The cast selects the check box overload of Clone, which a bare nullptr would not single out.
  EXPECT_EQ(zelgame::ZELFactory::GetInst()->Clone(static_cast<const CGUICheckBox*>(nullptr)), nullptr);
}

}  // namespace
