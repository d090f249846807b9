/*
 * Checks element lookup by name, typed attribute access, text getters, and clearing and copying.
 * The fixture parses a small document whose names differ only in case, so an exact lookup and its
 * Upper twin give different answers, and the id attribute tells which node was found. Each test
 * gets a freshly parsed document and may edit it freely; tests that need other content build their
 * own element or document.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"

namespace {

using zelxml::TiXmlAttribute;
using zelxml::TiXmlDocument;
using zelxml::TiXmlElement;
using zelxml::TiXmlNode;

// The document owns the tree and m_root only points into it. The fatal assertions in SetUp keep a
// test body from running on a failed parse, so tests use m_root without checking it.
class XmlElementTest : public testing::Test {
 protected:
  void SetUp() override {
    // The root has six children in this order: a comment, Item 1, a text, ITEM 2, Other and item
    // 3. The counts and sibling steps in the tests depend on this order and on the letter case.
    m_doc.Parse("<root Width=\"640\" Flag=\"TRUE\" Color=\"0x1f\" Ratio=\"2.5\">"
                "<!--Note--><Item id=\"1\"/>text<ITEM id=\"2\"/><Other/><item id=\"3\"/></root>");
    ASSERT_FALSE(m_doc.Error()) << m_doc.ErrorDesc();
    m_root = m_doc.RootElement();
    ASSERT_NE(m_root, nullptr);
  }
  TiXmlDocument m_doc;
  TiXmlElement* m_root = nullptr;
};

TEST_F(XmlElementTest, AttributeUpperFindsWhatTheExactLookupDoesNot) {
  EXPECT_STREQ(m_root->AttributeUpper("WIDTH"), "640");
  EXPECT_EQ(std::wstring(m_root->AttributeUpper(L"width")), L"640");
  EXPECT_EQ(m_root->Attribute("width"), nullptr);
  EXPECT_EQ(m_root->Attribute(L"width"), nullptr);
  EXPECT_STREQ(m_root->Attribute(std::string("Width")), "640");
  EXPECT_EQ(std::wstring(m_root->Attribute(std::wstring(L"Width"))), L"640");
  EXPECT_EQ(m_root->FindAttribute("FLAG"), nullptr);
  ASSERT_NE(m_root->FindAttributeUpper("FLAG"), nullptr);
  // Pointers can be compared because both lookups hand out the same wrapper object for one
  // attribute.
  EXPECT_EQ(m_root->FindAttributeUpper("flag"), m_root->FindAttribute("Flag"));  // one wrapper
  EXPECT_EQ(m_root->Attributes().FindUpper(L"RATIO"), m_root->Attributes().Find("Ratio"));

  int width = 0;
  // The stored name is "Width", so the exact query reports a missing attribute and only the Upper
  // form reads 640.
  EXPECT_EQ(m_root->QueryIntAttribute("WIDTH", &width), zelxml::TIXML_NO_ATTRIBUTE);
  EXPECT_EQ(m_root->QueryIntAttributeUpper("WIDTH", &width), zelxml::TIXML_SUCCESS);
  EXPECT_EQ(width, 640);
  bool flag = false;
  EXPECT_EQ(m_root->QueryBoolAttributeUpper(L"flag", &flag), zelxml::TIXML_SUCCESS);
  EXPECT_TRUE(flag);
  uint32_t color = 0;
  EXPECT_EQ(m_root->QueryDwordAttributeUpper("COLOR", &color), zelxml::TIXML_SUCCESS);
  EXPECT_EQ(color, 31u);
  float ratio = 0;
  EXPECT_EQ(m_root->QueryFloatAttribute("Ratio", &ratio), zelxml::TIXML_SUCCESS);
  EXPECT_FLOAT_EQ(ratio, 2.5f);

  // An exact removal with the wrong case changes nothing, which the next check confirms before the
  // Upper form removes the attribute.
  m_root->RemoveAttribute("FLAG");
  EXPECT_NE(m_root->Attribute("Flag"), nullptr);
  m_root->RemoveAttributeUpper("FLAG");
  EXPECT_EQ(m_root->Attribute("Flag"), nullptr);
}

TEST_F(XmlElementTest, NodeLookupTwinsIgnoreCase) {
  // Exact lookups see only "Item"; the Upper twins also see "ITEM" and "item".
  TiXmlNode* first = m_root->FirstChild("item");
  // The exact name "item" skips Item 1 and ITEM 2, so this is the last of the three.
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->ToElement()->Attribute("id"), "3");
  EXPECT_STREQ(m_root->FirstChildUpper("item")->ToElement()->Attribute("id"), "1");
  EXPECT_STREQ(m_root->LastChildUpper("ITEM")->ToElement()->Attribute("id"), "3");
  EXPECT_EQ(m_root->LastChild("ITEM")->ToElement()->Attribute(L"id"), std::wstring(L"2"));
  EXPECT_EQ(m_root->FirstChild("NOTE"), nullptr);
  EXPECT_NE(m_root->FirstChildUpper("NOTE"), nullptr);  // any node type: the comment

  TiXmlElement* item = m_root->FirstChildElementUpper(L"ITEM");
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(item->Attribute("id"), "1");
  // The exact search runs past the text, ITEM 2 and Other to item 3, while the Upper form below
  // stops at ITEM 2.
  EXPECT_EQ(item->NextSiblingElement("item"), first);
  EXPECT_STREQ(item->NextSiblingElementUpper("item")->Attribute("id"), "2");
  EXPECT_EQ(item->NextSibling("ITEM"), m_root->FirstChildElement("ITEM"));
  EXPECT_EQ(first->PreviousSibling("Item"), item);
  // Going back from item 3, the Upper form passes Other and stops at ITEM 2; the exact form above
  // went on to Item 1.
  EXPECT_STREQ(first->PreviousSiblingUpper("Item")->ToElement()->Attribute("id"), "2");

  std::string seen;
  // A null previous node starts the walk at the first match; each match is then passed back in to
  // get the next, until null ends the loop.
  for (const TiXmlElement* e = m_root->IterateChildrenElementUpper("item", nullptr); e;
       e = m_root->IterateChildrenElementUpper("item", e))
    seen += e->Attribute("id");
  EXPECT_EQ(seen, "123");
  seen.clear();
  for (const TiXmlNode* n = m_root->IterateChildrenUpper(std::string("ITEM"), nullptr); n;
       n = m_root->IterateChildrenUpper(std::string("ITEM"), n))
    seen += n->ToElement()->Attribute("id");
  EXPECT_EQ(seen, "123");
  int elements = 0;
  for (const TiXmlElement* e = m_root->IterateChildrenElement(nullptr); e; e = m_root->IterateChildrenElement(e))
    ++elements;
  // Item, ITEM, Other and item count; the comment and the text are skipped.
  EXPECT_EQ(elements, 4);
  EXPECT_EQ(m_root->IterateChildrenElement("Item", item), nullptr);

  // Only ASCII letters fold: the bytes of other characters must be equal.
  TiXmlElement* accented = static_cast<TiXmlElement*>(m_root->LinkEndChild(new TiXmlElement(L"\x00C9t\x00E9")));
  // The t matches T, but the accented first letter does not fold: its upper-case form is the bytes
  // C3 89 and its lower-case form C3 A9, so the next lookup finds nothing.
  EXPECT_EQ(m_root->FirstChildElementUpper(L"\x00C9T\x00E9"), accented);
  EXPECT_EQ(m_root->FirstChildElementUpper(L"\x00E9t\x00E9"), nullptr);
}

TEST_F(XmlElementTest, LongWideNamesMatchOnTheirFirst98Bytes) {
  const std::wstring longName(120, L'n');
  const std::string first98(98, 'n');
  // Wide names are cut to 98 bytes before the search, so an attribute and a child stored under
  // exactly that cut name are what the 120-letter wide name must find.
  m_root->SetAttribute(first98.c_str(), "cut");
  TiXmlElement* child = static_cast<TiXmlElement*>(m_root->LinkEndChild(new TiXmlElement(first98)));
  EXPECT_STREQ(m_root->Attribute(std::string(120, 'n')), nullptr);  // narrow names are not cut
  EXPECT_EQ(std::wstring(m_root->Attribute(longName)), L"cut");
  EXPECT_EQ(m_root->FindAttributeUpper(longName.c_str()), m_root->FindAttribute(first98));
  EXPECT_EQ(m_root->FirstChildElement(longName), child);
  // A wide SetAttribute of the long name sets the 98-byte one.
  m_root->SetAttribute(longName, L"again");
  EXPECT_STREQ(m_root->Attribute(first98.c_str()), "again");
  // Three-byte characters: 32 of them fill 96 bytes, the 33rd would pass 98.
  const std::wstring euros(40, L'\x20AC');
  m_root->SetAttribute(euros, 1);
  EXPECT_EQ(std::string(m_root->LastAttribute()->Name()).size(), 96u);
}

TEST_F(XmlElementTest, TypedReadsAndWrites) {
  // Starting at -5 separates an output that was left alone from one that was set to zero.
  int i = -5;
  double d = -5;
  EXPECT_EQ(m_root->Attribute("missing", &i), nullptr);
  EXPECT_EQ(i, -5);  // the parser's narrow form leaves the output alone
  EXPECT_EQ(m_root->Attribute("missing", &d), nullptr);
  EXPECT_EQ(d, -5);
  EXPECT_EQ(m_root->Attribute(L"missing", &i), nullptr);
  // Unlike the narrow exact form, the wide form zeroes the output when the attribute is missing,
  // and so does the Upper form below.
  EXPECT_EQ(i, 0);
  EXPECT_EQ(m_root->AttributeUpper("missing", &d), nullptr);
  EXPECT_EQ(d, 0);
  uint32_t u = 9;
  bool b = true;
  float f = 9;
  // The typed form returns the attribute's text and stores the parsed number as well: 0x1f is 16 +
  // 15 = 31.
  EXPECT_STREQ(m_root->Attribute("Color", &u), "0x1f");
  EXPECT_EQ(u, 31u);
  EXPECT_EQ(std::wstring(m_root->AttributeUpper(L"flag", &b)), L"TRUE");
  EXPECT_TRUE(b);
  EXPECT_STREQ(m_root->Attribute("Ratio", &f), "2.5");
  EXPECT_FLOAT_EQ(f, 2.5f);
  // For a bool the narrow form does reset the output; b was true until here, so false proves the
  // write.
  m_root->Attribute("missing", &b);
  EXPECT_FALSE(b);
  m_root->Attribute(L"missing", &u);
  EXPECT_EQ(u, 0u);

  TiXmlElement e("e");
  e.SetAttribute("i", -3);
  e.SetAttribute("b", true);
  e.SetAttribute("u", 255u);
  e.SetAttribute(L"f", 0.5f);
  e.SetAttribute("d", 1e300);
  e.SetAttribute(std::string("s"), std::string("text"));
  e.SetDoubleAttribute("dd", 2.25);
  EXPECT_STREQ(e.Attribute("i"), "-3");
  // A bool is written as a number here, whereas the attribute's SetBoolValue writes a word such as
  // "false".
  EXPECT_STREQ(e.Attribute("b"), "1");
  // Unsigned values are written with the 0x prefix, which the DWORD readers take as hexadecimal.
  EXPECT_STREQ(e.Attribute("u"), "0xff");
  EXPECT_STREQ(e.Attribute("f"), "0.500000");
  EXPECT_EQ(std::string(e.Attribute("d")).substr(0, 4), "1000");  // written whole
  EXPECT_STREQ(e.Attribute("s"), "text");
  EXPECT_STREQ(e.Attribute("dd"), "2.250000");
  e.SetAttribute("", "nameless");  // refused
  EXPECT_EQ(e.FindAttribute(""), nullptr);
}

TEST_F(XmlElementTest, WideSetAttributeKeepsLongValues) {
  TiXmlElement e("e");
  // The 300 letters show that creating an attribute this way is not held to the 98 bytes of the
  // wide attribute constructor.
  e.SetAttribute(L"v", std::wstring(300, L'a'));
  EXPECT_EQ(e.FindAttribute("v")->ValueStr().size(), 300u);  // created: 1999 bytes at most
  e.SetAttribute(L"v", std::wstring(2500, L'b'));
  EXPECT_EQ(e.FindAttribute("v")->ValueStr(), std::string(1999, 'b'));
  e.SetAttribute(L"v", L"");  // an existing attribute keeps its value
  EXPECT_EQ(e.FindAttribute("v")->ValueStr().size(), 1999u);
  // An empty value is ignored only for an attribute that exists; a new one is still created, with
  // an empty value.
  e.SetAttribute(L"w", L"");
  ASSERT_NE(e.FindAttribute("w"), nullptr);
  EXPECT_TRUE(e.FindAttribute("w")->IsEmptyValue());

  // Attribute order is document order; IterateAttribute walks it.
  std::string names;
  for (const TiXmlAttribute* a = e.IterateAttribute(nullptr); a; a = e.IterateAttribute(a)) names += a->Name();
  EXPECT_EQ(names, "vw");
}

TEST_F(XmlElementTest, TextGetters) {
  TiXmlDocument doc;
  // In b an element stands before the text, which separates the node's GetText from the element's
  // own.
  doc.Parse("<r><a>hi</a><b><e/>hi</b><c/><n>0x20</n><t>True</t><f>1.25</f><u>\xC3\xA9</u></r>");
  const TiXmlElement* r = doc.RootElement();
  const TiXmlNode* a = r->FirstChild("a");
  const TiXmlNode* b = r->FirstChild("b");
  const TiXmlNode* c = r->FirstChild("c");
  EXPECT_STREQ(a->GetText(), "hi");
  EXPECT_STREQ(b->GetText(), "hi");  // the first text child, wherever it is
  // An element without text gives an empty string rather than null, and the typed getters below
  // give false or 0 for it.
  EXPECT_STREQ(c->GetText(), "");
  EXPECT_EQ(std::wstring(c->GetTextUtf8()), L"");
  // The element's own GetText is the parser's: null unless the first child is text.
  EXPECT_STREQ(b->ToElement()->GetText(), nullptr);
  EXPECT_STREQ(a->ToElement()->GetText(), "hi");
  // The DWORD getter reads 0x20 as 2 * 16 = 32, while the int getter stops at the x and gives 0.
  EXPECT_EQ(r->FirstChild("n")->GetTextDword(), 32u);
  EXPECT_EQ(r->FirstChild("n")->GetTextInt(), 0);
  EXPECT_TRUE(r->FirstChild("t")->GetTextBool());
  EXPECT_FALSE(c->GetTextBool());
  EXPECT_FLOAT_EQ(r->FirstChild("f")->GetTextFloat(), 1.25f);
  EXPECT_DOUBLE_EQ(r->FirstChild("f")->GetTextDouble(), 1.25);
  EXPECT_EQ(c->GetTextInt(), 0);
  EXPECT_EQ(std::wstring(r->FirstChild("u")->GetTextUnicode()), L"\x00E9");
}

TEST_F(XmlElementTest, ClearRemovesChildrenAndAttributes) {
  TiXmlAttribute* width = m_root->FindAttribute("Width");
  TiXmlNode* item = m_root->FirstChild("Item");
  ASSERT_NE(width, nullptr);
  ASSERT_NE(item, nullptr);
  m_root->Clear();  // the wrappers handed out go with their nodes (the sanitizer checks)
  // From here on width and item point to destroyed wrappers and must not be used; m_root itself
  // stays valid and takes new attributes.
  EXPECT_TRUE(m_root->NoChildren());
  EXPECT_EQ(m_root->FirstAttribute(), nullptr);
  m_root->SetAttribute(L"again", L"yes");
  EXPECT_STREQ(m_root->Attribute("again"), "yes");

  // Copies own their attributes: the change to "no" must not reach m_root. The name "root" seen at
  // the end also shows that Clear keeps the element's name.
  TiXmlElement copy(*m_root);
  copy.SetAttribute("again", "no");
  EXPECT_STREQ(m_root->Attribute("again"), "yes");
  TiXmlElement other("other");
  other = copy;
  EXPECT_STREQ(other.Value(), "root");
  EXPECT_STREQ(other.Attribute("again"), "no");
}

}  // namespace
