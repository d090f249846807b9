// The form: controls made by tag in document order, names (not tags) unique, failed controls
// leaving nothing behind, the flags its controls receive, anchoring as a root, walking the
// controls, form files (plain, packed, missing, without "Form") and a derived tag factory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "font/FontFixture.h"
#include "gui/GUIButton.h"
#include "gui/GUICheckBox.h"
#include "gui/GUIComboBox.h"
#include "gui/GUIForm.h"
#include "gui/GUILabel.h"
#include "gui/GUIListBox.h"
#include "gui/GUIScrollingLabel.h"
#include "gui/GUISlayder.h"
#include "support/TestSupport.h"

namespace {

using zelgame::CGUIBaseObject;
using zelgame::CGUIForm;
using zelgame::CGUILabel;

std::string Label(const char* tag, const char* name, const char* text) {
  return std::string("<") + tag + " Name=\"" + name + "\"><Text Value=\"" + text +
         "\"><Rect left=\"0\" top=\"1\" right=\"4\" bottom=\"0\"/></Text></" + tag + ">";
}

std::string Form(const std::string& components, const std::string& extra = "") {
  return "<Form Name=\"f\">" + extra + "<Component>" + components + "</Component></Form>";
}

// A form that records what its factory and hook see, and knows the tags "Label" and "Custom".
class CRecordingForm : public CGUIForm {
 public:
  using CGUIForm::CGUIForm;
  std::vector<uint32_t> factoryFlags;
  std::vector<CGUIBaseObject*> hooked;
  int ownLabels = 0;

 protected:
  CGUIBaseObject* MakeGUIElement(zelxml::TiXmlElement* element, int root, uint32_t flags) override {
    factoryFlags.push_back(flags);
    if (CGUIBaseObject* made = CGUIForm::MakeGUIElement(element, root, flags)) return made;
    const std::string tag = element->Value();
    if (tag == "Label") ++ownLabels;
    if (tag != "Custom" && tag != "Label") return nullptr;
    auto* custom = new CGUIBaseObject(this);
    custom->Load(element, flags);
    return custom;
  }
  int LoadObjectTag(zelxml::TiXmlElement*, CGUIBaseObject* child) override {
    hooked.push_back(child);
    return 1;
  }
};

class GUIFormTest : public moru_test::CHandFontTest {
 protected:
  HRESULT LoadFrom(CGUIForm& form, const std::string& xml, uint32_t flags = 0) {
    m_doc.Clear();
    m_doc.Parse(xml.c_str());
    return form.Load(m_doc.RootElement(), flags);
  }
  static std::vector<std::wstring> Walk(CGUIForm& form) {
    std::vector<std::wstring> names;
    for (CGUIBaseObject* c = form.IterateChild(nullptr); c; c = form.IterateChild(c)) names.push_back(c->GetName());
    return names;
  }
  static const wchar_t* TextOf(CGUIBaseObject* control) {
    auto* label = dynamic_cast<CGUILabel*>(control);
    return label ? label->GetText() : L"(not a label)";
  }
  zelxml::TiXmlDocument m_doc;
};

TEST_F(GUIFormTest, ControlsAreMadeInDocumentOrderWhateverTheCaseOfTheirTags) {
  CGUIForm form;
  EXPECT_EQ(form.IterateChild(nullptr), nullptr);
  const std::string xml = Form(Label("label", "A", "a") + Label("LABEL", "B", "b") + "<Widget Name=\"W\"/>" +
                               Label("Label", "C", "c") + "<bUTTON Name=\"D\"/><checkbox Name=\"E\"/><EDITBOX Name=\"F\"/>" +
                               "<scrollinglabel Name=\"G\"/><SLAYDER Name=\"H\"/><ListBox Name=\"I\"/>");
  ASSERT_EQ(LoadFrom(form, xml), 0) << Log();
  EXPECT_EQ(Walk(form), (std::vector<std::wstring>{L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H", L"I"}));
  EXPECT_STREQ(TextOf(form.GetChild(L"A")), L"a");
  EXPECT_STREQ(TextOf(form.GetChild(L"C")), L"c");
  EXPECT_NE(dynamic_cast<zelgame::CGUIButton*>(form.GetChild(L"D")), nullptr);
  EXPECT_NE(dynamic_cast<zelgame::CGUICheckBox*>(form.GetChild(L"E")), nullptr);
  EXPECT_NE(dynamic_cast<zelgame::CGUIScrollingLabel*>(form.GetChild(L"G")), nullptr);
  EXPECT_NE(dynamic_cast<zelgame::CGUISlayder*>(form.GetChild(L"H")), nullptr);
  EXPECT_NE(dynamic_cast<zelgame::CGUIListBox*>(form.GetChild(L"I")), nullptr);
  // (The edit box's header cannot stand beside the button's, so its class is checked by name.)
  EXPECT_NE(std::string(typeid(*form.GetChild(L"F")).name()).find("CGUIEditBox"), std::string::npos);
  EXPECT_EQ(form.GetChild(L"W"), nullptr);
  for (int i = 0; i < form.GetChildCount(); ++i) EXPECT_EQ(form.GetChildAt(i)->GetParentObject(), &form);

  CGUIBaseObject* b = form.GetChild(L"B");
  EXPECT_EQ(form.IterateChild(b), form.GetChild(L"C"));
  EXPECT_EQ(form.IterateChild(form.GetChild(L"I")), nullptr);
  CGUIBaseObject stranger;
  EXPECT_EQ(form.IterateChild(&stranger), nullptr);

  // Loading again builds the controls anew from the description.
  ASSERT_EQ(LoadFrom(form, Form(Label("Label", "Z", "z"))), 0);
  EXPECT_EQ(Walk(form), (std::vector<std::wstring>{L"Z"}));
}

TEST_F(GUIFormTest, TheFirstControlOfANameStaysAndAFailedControlLeavesNothing) {
  CGUIForm form;
  // "M" fails first (a font that does not exist), so the label named "M" after it is the one
  // the form keeps.
  const std::string xml = Form(Label("Label", "X", "first") +
                               "<EditMemo Name=\"M\"><Property><Font Name=\"NoSuchFont\"/></Property></EditMemo>" +
                               Label("Label", "X", "second") +
                               Label("Label", "M", "memo's name"));
  ASSERT_EQ(LoadFrom(form, xml), 0);
  EXPECT_EQ(Walk(form), (std::vector<std::wstring>{L"X", L"M"}));
  EXPECT_STREQ(TextOf(form.GetChild(L"X")), L"first");
  EXPECT_STREQ(TextOf(form.GetChild(L"M")), L"memo's name");
  const std::string log = Log();
  EXPECT_EQ(LogCount("No add for map child object. Object name = X"), 1) << log;
  EXPECT_EQ(LogCount("Load element edit memo name = EditMemo."), 1) << log;
}

TEST_F(GUIFormTest, ControlsLoadWithoutBit8AndFromTheFormsDefaults) {
  CRecordingForm form;
  const std::string xml =
      Form(Label("Label", "L", "l") + "<Custom Name=\"K\"/><Custom Name=\"K\"/>",
           "<BaseProperty Default_FileName_Model=\"m.zelmodel\" Default_FileName_Trigger=\"t.ZELT\" Default_Key_Text=\"ui\"/>");
  ASSERT_EQ(LoadFrom(form, xml, 0x10009u), 0);
  EXPECT_EQ(form.factoryFlags, (std::vector<uint32_t>{0x10001u, 0x10001u, 0x10001u}));
  CGUIBaseObject* label = form.GetChild(L"L");
  ASSERT_NE(label, nullptr);
  EXPECT_STREQ(label->GetDefaultFileModel(), L"m.zelmodel");
  EXPECT_STREQ(label->GetDefaultTriggerModel(), L"t.ZELT");
  EXPECT_STREQ(label->GetDefaultKeyText(), L"ui");
  // The base factory took "Label"; the derived one made "Custom"; the dropped copy was not hooked.
  EXPECT_NE(dynamic_cast<CGUILabel*>(label), nullptr);
  EXPECT_EQ(form.ownLabels, 0);
  ASSERT_NE(form.GetChild(L"K"), nullptr);
  EXPECT_EQ(form.hooked, (std::vector<CGUIBaseObject*>{label, form.GetChild(L"K")}));

  form.factoryFlags.clear();
  ASSERT_EQ(form.Load(m_doc.RootElement(), L"a", L"b", L"c", 0xFFu), 0);
  EXPECT_EQ(form.factoryFlags, (std::vector<uint32_t>{0xF7u, 0xF7u, 0xF7u}));
}

TEST_F(GUIFormTest, ARootIsAnchoredOnlyWhenItHasAComponentPart) {
  const zelmath::Vec3<float> marker(5, 6, 7);
  const struct {
    const char* what;
    std::string xml;
    bool root;
    bool anchored;
  } cases[] = {
      {"root without Component", "<Form Name=\"f\"/>", true, false},
      {"root with an empty Component", "<Form Name=\"f\"><Component/></Form>", true, true},
      {"root with controls", Form(Label("Label", "A", "a")), true, true},
      {"child form", Form(Label("Label", "A", "a")), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CGUIBaseObject parent;
    CGUIForm form(c.root ? nullptr : &parent);
    form.SetNewOpornPoint3D(marker, 0);
    ASSERT_EQ(LoadFrom(form, c.xml), 0);
    const zelmath::Vec3<float> p = form.GetOpornPoint3D();
    const zelmath::Vec3<float> want = c.anchored ? zelmath::Vec3<float>(0, 0, 0) : marker;
    EXPECT_FLOAT_EQ(p.x, want.x);
    EXPECT_FLOAT_EQ(p.y, want.y);
    EXPECT_FLOAT_EQ(p.z, want.z);
  }
}

TEST_F(GUIFormTest, FormFilesPlainPackedMissingAndWithoutForm) {
  const std::string plain = *m_files / "plain.xml";
  ASSERT_TRUE(moru_test::WriteFile(plain, "<?xml version=\"1.0\"?>\n<Other/>\n" + Form(Label("Label", "A", "a"))));
  CGUIForm form;
  ASSERT_EQ(form.Load(moru_test::Wide(plain).c_str(), 0u), 0) << Log();
  EXPECT_EQ(Walk(form), (std::vector<std::wstring>{L"A"}));

  zelxml::TiXmlDocument doc;
  doc.Parse(Form(Label("Label", "P", "p") + Label("Label", "Q", "q")).c_str());
  const std::string packed = *m_files / "packed.xml";
  ASSERT_TRUE(doc.SaveFile(packed.c_str(), true));
  ASSERT_EQ(form.Load(moru_test::Wide(packed).c_str(), L"m", L"t", L"k", 0u), 0) << Log();
  EXPECT_EQ(Walk(form), (std::vector<std::wstring>{L"P", L"Q"}));
  EXPECT_STREQ(form.GetChild(L"Q")->GetDefaultKeyText(), L"k");

  // An unreadable file leaves the form as it was.
  const std::wstring missing = moru_test::Wide(*m_files / "missing.xml");
  EXPECT_EQ(form.Load(missing.c_str(), 0u), E_FAIL);
  EXPECT_EQ(LogCount("No load file xml " + m_files->Path() + "/missing.xml."), 1) << Log();
  EXPECT_EQ(form.GetChildCount(), 2);

  // A file without "Form" fails after the form was released.
  const std::string other = *m_files / "other.xml";
  ASSERT_TRUE(moru_test::WriteFile(other, "<Window><Component/></Window>"));
  EXPECT_EQ(form.Load(moru_test::Wide(other).c_str(), 0u), E_FAIL);
  EXPECT_EQ(LogCount("Load label property."), 1);
  EXPECT_EQ(form.GetChildCount(), 0);
  EXPECT_EQ(form.GetChild(L"P"), nullptr);
}

// A combo box whose Component takes a part's name first (the edit field, a cell of the list):
// the part made after it is refused and the box keeps no pointer to it, so filling, opening,
// drawing and clearing the box touch only the controls it holds.
TEST_F(GUIFormTest, AComboBoxPartRepeatingAComponentsNameIsNotKept) {
  zelgame::CGUIComboBox combo;
  const std::string xml =
      "<ComboBox Name=\"c\"><BaseProperty/><Component>" + Label("Label", "EditFon", "first") +
      Label("Label", "Selected_0_0", "cell") +
      "</Component><Property CountRows=\"1\" CountColumns=\"2\"><EditFon/><Icon/><Slider/>"
      "<Element><Selected/><IconRow/></Element><Element><Selected/><IconRow/></Element></Property></ComboBox>";
  m_doc.Clear();
  m_doc.Parse(xml.c_str());
  combo.Load(m_doc.RootElement(), 0u, 0u);
  EXPECT_EQ(LogCount("Child EditFon already exists."), 1) << Log();
  EXPECT_EQ(LogCount("Child Selected_0_0 already exists."), 1) << Log();
  EXPECT_STREQ(TextOf(combo.GetChild(L"EditFon")), L"first") << "the component stays";
  zelcore::CTexture texture;
  for (int i = 0; i < 4; ++i) combo.AddRow(i, &texture);
  combo.ExpandList(true);
  combo.SetSelectedElement(0);
  combo.Update(0.1f, nullptr);
  combo.Render();
  combo.ExpandList(false);
  combo.Clear();
}

}  // namespace
