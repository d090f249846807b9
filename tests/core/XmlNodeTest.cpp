/*
 * Checks the node tree: printing, the identity and type of the wrapper objects, edits with their
 * ownership rules, the length limits of wide values, and document copies. Printing into a string
 * is held against printing into a C stream, which serves as the reference, so both must give the
 * same bytes. One rich document feeds the printing and navigation tests; the edit and copy tests
 * use small trees of their own.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/xml/XmlComment.h"
#include "core/xml/XmlDeclaration.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "core/xml/XmlText.h"
#include "core/xml/XmlUnknown.h"

namespace {

using zelxml::TiXmlDocument;
using zelxml::TiXmlElement;
using zelxml::TiXmlNode;

// What the parser's own printing into a C stream writes.
std::string PrintedByParser(const zelxml::TiXmlBase& node, int depth) {
  // The temporary file is binary and vanishes when closed. Its position after printing is the
  // length of the output, so it must be taken before the rewind.
  FILE* file = std::tmpfile();
  node.Print(file, depth);
  std::string text(static_cast<size_t>(std::ftell(file)), '\0');
  std::rewind(file);
  const size_t read = std::fread(&text[0], 1, text.size(), file);
  std::fclose(file);
  text.resize(read);
  return text;
}

std::string Printed(const zelxml::TiXmlBase& node, int depth) {
  std::string text;
  node.Print(text, depth);
  return text;
}

// Holds a declaration, a DOCTYPE, a comment, entities, both kinds of quotes, a control character,
// CDATA, mixed content and multi-byte text. Later checks depend on the order of the first nodes
// and on scene starting on the fourth line, so lines added above it break them.
const char kRichDocument[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<!DOCTYPE scene>\n"
    "<!-- a comment -->\n"
    "<scene name=\"a &amp; b\" quote='say \"hi\"' tab=\"&#x09;\">\n"
    "  <empty/>\n"
    "  <text>5 &lt; 6 &gt; 4 &apos;x&apos;</text>\n"
    "  <mixed>before<b>bold</b>after<!--inner--></mixed>\n"
    "  <data><![CDATA[<raw> & stuff]]></data>\n"
    "  <deep><a><b><c x=\"1\"/></b></a></deep>\n"
    "  <utf>\xC3\xA9\xE2\x82\xAC</utf>\n"
    "</scene>\n";

TEST(XmlNodeTest, PrintsWhatTheParserPrints) {
  TiXmlDocument doc;
  doc.Parse(kRichDocument);
  ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
  EXPECT_EQ(Printed(doc, 0), PrintedByParser(doc, 0));
  const TiXmlElement* scene = doc.RootElement();
  // Indentation depends on the depth, so every child and attribute of the scene is compared at
  // depths 0, 1 and 2.
  for (int depth = 0; depth < 3; ++depth) {
    for (const TiXmlNode* child = scene->FirstChild(); child; child = child->NextSibling())
      EXPECT_EQ(Printed(*child, depth), PrintedByParser(*child, depth)) << child->Value();
    for (const zelxml::TiXmlAttribute* a = scene->FirstAttribute(); a; a = a->Next())
      EXPECT_EQ(Printed(*a, depth), PrintedByParser(*a, depth));
  }
  // Nodes made by hand print the same way too.
  TiXmlElement made("made");
  // The < here and the & in the text below must be escaped on output.
  made.SetAttribute("k", "v<");
  made.LinkEndChild(new zelxml::TiXmlText("t&"));
  zelxml::TiXmlText cdata("c");
  cdata.SetCDATA(true);
  // InsertEndChild stores a copy, so a local object will do; LinkEndChild takes over the node
  // itself and therefore gets one made with new.
  made.InsertEndChild(cdata);
  made.LinkEndChild(new zelxml::TiXmlComment("c"));
  made.LinkEndChild(new zelxml::TiXmlDeclaration("1.0", "", "no"));
  made.LinkEndChild(new zelxml::TiXmlUnknown());
  EXPECT_EQ(Printed(made, 1), PrintedByParser(made, 1));
  // Comparing the two printers would miss a CDATA flag lost in the copy, since both would then
  // print plain text.
  EXPECT_NE(Printed(made, 1).find("<![CDATA[c]]>"), std::string::npos);
}

TEST(XmlNodeTest, WrappersAreStableAndTypedLikeTheirNodes) {
  TiXmlDocument doc;
  doc.Parse(kRichDocument);
  const TiXmlNode* first = doc.FirstChild();
  ASSERT_NE(first, nullptr);
  // Asking twice must give the same wrapper, as callers compare nodes by pointer.
  EXPECT_EQ(first, doc.FirstChild());
  ASSERT_NE(first->ToDeclaration(), nullptr);
  EXPECT_STREQ(first->ToDeclaration()->Version(), "1.0");
  EXPECT_STREQ(first->ToDeclaration()->Encoding(), "UTF-8");
  EXPECT_STREQ(first->ToDeclaration()->Standalone(), "yes");
  // The DOCTYPE arrives as an unknown node.
  EXPECT_NE(first->NextSibling()->ToUnknown(), nullptr);
  EXPECT_NE(first->NextSibling()->NextSibling()->ToComment(), nullptr);
  const TiXmlElement* scene = doc.RootElement();
  EXPECT_EQ(scene->Parent(), &doc);
  EXPECT_EQ(scene->GetDocument(), &doc);
  EXPECT_EQ(scene->Type(), TiXmlNode::TINYXML_ELEMENT);
  // Rows count from 1.
  EXPECT_EQ(scene->Row(), 4);
  EXPECT_EQ(scene->FirstChildElement("text")->FirstChild()->Type(), TiXmlNode::TINYXML_TEXT);
  const TiXmlNode* data = scene->FirstChild("data")->FirstChild();
  EXPECT_TRUE(data->ToText()->CDATA());
  // CDATA content is kept raw, with no entities to decode.
  EXPECT_STREQ(data->Value(), "<raw> & stuff");
  EXPECT_EQ(std::wstring(scene->FirstChild("utf")->GetTextUtf8()), L"\x00E9\x20AC");
  EXPECT_EQ(std::wstring(scene->ValueUtf8()), L"scene");
}

TEST(XmlNodeTest, EditsKeepWrappersAndNodesTogether) {
  TiXmlDocument doc;
  doc.Parse("<r><a><x/></a><b/><c/></r>");
  TiXmlElement* r = doc.RootElement();
  TiXmlNode* a = r->FirstChild("a");
  TiXmlNode* x = a->FirstChild();
  ASSERT_NE(x, nullptr);

  // A copy lives on its own: editing it leaves the original alone.
  TiXmlNode* copy = a->Clone();
  // A clone has no parent and belongs to the caller, who deletes it below.
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), nullptr);
  EXPECT_NE(copy->FirstChild(), x);
  copy->ToElement()->SetAttribute("copied", 1);
  EXPECT_EQ(a->ToElement()->Attribute("copied"), nullptr);

  TiXmlNode* inserted = r->InsertBeforeChild(r->FirstChild("c"), *copy);
  ASSERT_NE(inserted, nullptr);
  // The tree receives its own copy, which is why the inserted node still has its attribute after
  // the clone is deleted.
  EXPECT_NE(inserted, copy);
  EXPECT_EQ(inserted->NextSibling(), r->FirstChild("c"));
  delete copy;
  EXPECT_STREQ(inserted->ToElement()->Attribute("copied"), "1");

  EXPECT_NE(r->InsertAfterChild(r->FirstChild("b"), TiXmlElement("after")), nullptr);
  EXPECT_EQ(r->FirstChild("b")->NextSibling()->ValueStr(), "after");
  EXPECT_EQ(r->InsertAfterChild(x, TiXmlElement("no")), nullptr);  // not a child of r

  // Replacing a node with a node from inside it.
  TiXmlNode* replaced = r->ReplaceChild(a, *x);
  // Since x lives inside a, its copy must be made before a is destroyed. Neither a nor x may be
  // used after this.
  ASSERT_NE(replaced, nullptr);
  EXPECT_STREQ(replaced->Value(), "x");
  EXPECT_STREQ(r->FirstChild("a")->ToElement()->Attribute("copied"), "1");  // the inserted copy is left

  EXPECT_TRUE(r->RemoveChild(r->FirstChild("b")));
  // The document is the parent of r and not its child, so the removal is refused.
  EXPECT_FALSE(r->RemoveChild(&doc));
  // The children began as a, b, c. The insertions made them a, b, after, a, c; the replacement
  // turned the first a into x, and b was then removed.
  EXPECT_EQ(Printed(doc, 0), "<r>\n    <x />\n    <after />\n    <a copied=\"1\">\n        <x />\n    </a>\n"
                             "    <c />\n</r>\n");

  // Deleting a node still in a tree takes it out of the tree.
  TiXmlNode* c = r->FirstChild("c");
  delete c;
  EXPECT_EQ(r->FirstChild("c"), nullptr);

  // LinkEndChild takes nodes without a parent, refuses documents, loops and nodes of a tree.
  TiXmlElement* linked = new TiXmlElement("linked");
  // From here r owns the node. A second link is refused because it already has a parent, and
  // linking r below it would close a loop.
  EXPECT_EQ(r->LinkEndChild(linked), linked);
  EXPECT_EQ(r->LinkEndChild(linked), nullptr);
  EXPECT_EQ(linked->LinkEndChild(r), nullptr);
  EXPECT_EQ(r->LinkEndChild(new TiXmlDocument()), nullptr);
  // The error is recorded on the document that holds r, although the call was made on r.
  EXPECT_EQ(doc.ErrorId(), zelxml::TiXmlBase::TIXML_ERROR_DOCUMENT_TOP_ONLY);
  EXPECT_EQ(r->InsertEndChild(TiXmlDocument()), nullptr);

  // This ends the life of the whole tree, so r and the nodes below it are not used again.
  doc.Clear();
  EXPECT_TRUE(doc.NoChildren());
}

TEST(XmlNodeTest, WideValuesNarrowToTheirLimits) {
  TiXmlElement e(std::wstring(2100, L'e'));
  EXPECT_EQ(e.ValueStr().size(), 1999u);
  // An empty wide value is ignored and the old one stays.
  e.SetValue(L"");
  EXPECT_EQ(e.ValueStr().size(), 1999u);
  e.SetValue(std::wstring(L"n\x00E9w"));
  EXPECT_STREQ(e.Value(), "n\xC3\xA9w");
  EXPECT_EQ(std::wstring(e.ValueUnicode()), L"n\x00E9w");
  // A wide copy holds 1999 units at most.
  e.SetValue(std::string(2500, 'z'));
  EXPECT_EQ(std::wstring(e.ValueUtf8()).size(), 1999u);
}

TEST(XmlNodeTest, DocumentsCopyWithTheirState) {
  TiXmlDocument wide(L"caf\x00E9.xml");
  // A wide name is kept apart from the narrow value, which stays empty.
  EXPECT_STREQ(wide.Value(), "");
  EXPECT_EQ(std::wstring(wide.ValueUtf8()), L"caf\x00E9.xml");
  // The 14 bytes are 3 of signature and 11 of markup.
  EXPECT_TRUE(wide.LoadFromMemory("\xEF\xBB\xBF<a><b/></a>", 14));
  EXPECT_TRUE(wide.HasUtf8Signature());
  TiXmlDocument copy(wide);
  EXPECT_TRUE(copy.HasUtf8Signature());
  EXPECT_EQ(std::wstring(copy.ValueUtf8()), L"caf\x00E9.xml");
  // The signature is carried as a flag on the document and is not part of the printed text.
  EXPECT_EQ(Printed(copy, 0), "<a>\n    <b />\n</a>\n");
  TiXmlNode* clone = wide.Clone();
  ASSERT_NE(clone->ToDocument(), nullptr);
  EXPECT_TRUE(clone->ToDocument()->HasUtf8Signature());
  EXPECT_EQ(Printed(*clone, 0), Printed(wide, 0));
  delete clone;
  TiXmlDocument assigned("other.xml");
  assigned = wide;
  // Different root pointers with equal output show that assignment copies the tree and does not
  // share it.
  EXPECT_NE(assigned.RootElement(), wide.RootElement());
  EXPECT_EQ(Printed(assigned, 0), Printed(wide, 0));
}

}  // namespace
