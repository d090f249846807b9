// The factory's GUI forms: copies of a background, a button and a label that keep working after
// their source is deleted, rich text boxes copied by their own Clone, and null for a null source.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "font/FontFixture.h"
#include "gui/GUIButton.h"
#include "gui/GUICheckBox.h"
#include "gui/GUILabel.h"
#include "scene/ZELFactory.h"
#include "widgets/GUIRichTextBox.h"

namespace {

using zelgame::ZELFactory;

// The left edge is 1 and not 0, so a copy with an empty rectangle cannot pass by chance.
const char kTrigger[] =
    "<BaseProperty><TriggerMouse><Rect left=\"1\" top=\"4\" right=\"9\" bottom=\"0\"/></TriggerMouse></BaseProperty>";

class GUIFactoryTest : public moru_test::CHandFontTest {
 protected:
  template <class T>
  void LoadFrom(T& element, const std::string& xml) {
    // Clears the document the previous element was loaded from. A failed assertion leaves only
    // this helper, and the calling test goes on.
    m_doc.Clear();
    m_doc.Parse(xml.c_str());
    ASSERT_EQ(element.Load(m_doc.RootElement(), 0u), 0);
  }
  // Asks the copy to work out its rectangle again instead of comparing stored fields, so it also
  // exercises whatever the copy needs for that.
  template <class T>
  static void ExpectTrigger(T& copy) {
    const zelmath::Rect2<float> r = copy.GetRectTrigger(2, 0);
    EXPECT_FLOAT_EQ(r.left, 1.0f);
    EXPECT_FLOAT_EQ(r.right, 9.0f);
    EXPECT_FLOAT_EQ(r.top, 4.0f);
  }
  zelxml::TiXmlDocument m_doc;
};

TEST_F(GUIFactoryTest, CopiesOutliveTheirSources) {
  ZELFactory* factory = ZELFactory::GetInst();
  // Both calls must give the one shared instance.
  ASSERT_EQ(factory, ZELFactory::GetInst());

  auto* background = new zelgame::CGUIBackground();
  LoadFrom(*background, std::string("<Background>") + kTrigger + "</Background>");
  std::unique_ptr<zelgame::CGUIBackground> backgroundCopy(factory->Clone(background));
  // The source goes before the copy is first used. Anything the copy still shared with it would be
  // reached after being freed in the checks below.
  delete background;
  ASSERT_NE(backgroundCopy, nullptr);
  ExpectTrigger(*backgroundCopy);
  EXPECT_EQ(backgroundCopy->Render(), 0);

  auto* button = new zelgame::CGUIButton();
  LoadFrom(*button, std::string("<Button>") + kTrigger + "<Property><Text Value=\"Go\"/></Property></Button>");
  // Set before cloning, so that the copy has to bring the font along for its own Render.
  button->SetFont(zelgame::TXT_DEFAULT, m_font);
  std::unique_ptr<zelgame::CGUIButton> buttonCopy(factory->Clone(button));
  delete button;
  ASSERT_NE(buttonCopy, nullptr);
  EXPECT_STREQ(buttonCopy->GetText(), L"Go");
  ExpectTrigger(*buttonCopy);
  EXPECT_EQ(buttonCopy->Render(), 0);
  // The drawn state is read after Render, which shows that the copy really went through drawing
  // its caption.
  EXPECT_EQ(buttonCopy->GetDrawnState(), zelgame::TXT_DEFAULT);

  auto* label = new zelgame::CGUILabel();
  LoadFrom(*label, std::string("<Label>") + kTrigger + "<Text Value=\"title\"/></Label>");
  label->SetFont(m_font);
  std::unique_ptr<zelgame::CGUILabel> labelCopy(factory->Clone(static_cast<const zelgame::CGUILabel*>(label)));
  delete label;
  ASSERT_NE(labelCopy, nullptr);
  EXPECT_STREQ(labelCopy->GetText(), L"title");
  ExpectTrigger(*labelCopy);
  EXPECT_EQ(labelCopy->Render(), 0);

  // Each typed null selects one overload, so the null check is tested for each of the three forms
  // separately.
  EXPECT_EQ(factory->Clone(static_cast<const zelgame::CGUIBackground*>(nullptr)), nullptr);
  EXPECT_EQ(factory->Clone(static_cast<const zelgame::CGUIButton*>(nullptr)), nullptr);
  EXPECT_EQ(factory->Clone(static_cast<const zelgame::CGUILabel*>(nullptr)), nullptr);
}

// A box whose own copy is a fixed object, to show the factory answers it unchanged.
class CMarkedBox : public zelgame::CGUIRichTextBox {
 public:
  zelgame::CGUIBaseObject* answer = nullptr;

 protected:
  // Returns the stored object itself, not a new one, so an answer may be handed to one owner only.
  // The return type is the base class, which is why the factory has to check what it received.
  zelgame::CGUIBaseObject* Clone() const override { return answer; }
};

TEST_F(GUIFactoryTest, RichTextBoxesAreCopiedByTheirOwnClone) {
  ZELFactory* factory = ZELFactory::GetInst();
  zelgame::CGUIRichTextBox box;
  // The right edge is the third argument, 9, and the copy must report the same.
  box.SetRect(zelmath::Rect2<float>(1, 8, 9, 2));
  std::unique_ptr<zelgame::CGUIRichTextBox> copy(factory->Clone(&box));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy.get(), &box);
  EXPECT_FLOAT_EQ(copy->GetRect().right, 9.0f);

  CMarkedBox marked;
  auto* answer = new zelgame::CGUIRichTextBox();
  marked.answer = answer;
  std::unique_ptr<zelgame::CGUIRichTextBox> same(factory->Clone(static_cast<const zelgame::CGUIRichTextBox*>(&marked)));
  // The same address proves that the factory calls the virtual Clone and makes no second copy of
  // its answer. From here the unique_ptr owns that object.
  EXPECT_EQ(same.get(), answer);
  // An answer that is not a rich text box is not handed out as one.
  marked.answer = new zelgame::CGUIBaseObject();
  // The base object is a valid answer of Clone but fails the type check, so the caller gets null
  // instead of a wrongly typed pointer.
  EXPECT_EQ(factory->Clone(static_cast<const zelgame::CGUIRichTextBox*>(&marked)), nullptr);
  EXPECT_EQ(factory->Clone(static_cast<const zelgame::CGUIRichTextBox*>(nullptr)), nullptr);
  EXPECT_EQ(factory->Clone(static_cast<const zelgame::CGUICheckBox*>(nullptr)), nullptr);
}

}  // namespace
