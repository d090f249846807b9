/*
 * These tests check how XML content is read from memory, both as plain text and in the packed
 * form, which is an eight-byte magic followed by a transformed body. The lower-level tests call
 * CXmlPack directly to pack, recognise and decode bytes. The later ones pass the same kinds of
 * bytes to TiXmlDocument::LoadFromMemory and compare printed trees, positions and error codes.
 * Where two inputs should mean the same thing, both are loaded and their Printed forms compared,
 * so an expected tree need not be spelled out.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlPack.h"

namespace {

using zelxml::CXmlPack;
using zelxml::TiXmlDocument;

std::string Printed(const TiXmlDocument& doc) {
  std::string text;
  doc.Print(text, 0);
  return text;
}

std::string Packed(const std::string& plain) { return CXmlPack::Pack(plain); }

TEST(XmlPackTest, TransformRoundTripsEveryByte) {
  for (int p = 0; p < 256; ++p) {
    const unsigned char plain = static_cast<unsigned char>(p);
    // Applying Transform twice must give the byte back, so one function serves both packing and
    // reading. Zero has to map to itself alone, because a stored zero ends the content: another
    // byte stored as zero would cut the text short.
    const unsigned char stored = CXmlPack::Transform(plain);
    EXPECT_EQ(CXmlPack::Transform(stored), plain) << p;
    EXPECT_EQ(stored == 0, plain == 0) << p;  // only a zero is stored as zero
  }
  const std::string packed = Packed("ab");
  // Eight magic bytes plus one stored byte for each of "a" and "b" give 10.
  EXPECT_EQ(packed.size(), 10u);
  EXPECT_EQ(packed.substr(0, 8), "zel_pack");
}

TEST(XmlPackTest, FormIsRecognisedByItsBytes) {
  const std::string magic = "zel_pack";
  EXPECT_FALSE(CXmlPack::IsPacked(magic.data(), magic.size()));  // the magic alone is text
  EXPECT_EQ(CXmlPack::ParseText(magic.data(), magic.size()), "zel_pack");
  const std::string nine = Packed("a");
  ASSERT_EQ(nine.size(), 9u);
  EXPECT_TRUE(CXmlPack::IsPacked(nine.data(), nine.size()));
  EXPECT_EQ(CXmlPack::ParseText(nine.data(), nine.size()), "a");
  EXPECT_EQ(CXmlPack::ParseText(nullptr, 0), "");
}

struct SLineCase {
  const char* bytes;
  const char* text;
};

class XmlLineEndTest : public testing::TestWithParam<SLineCase> {};

TEST_P(XmlLineEndTest, PlainAndPackedGiveTheSameText) {
  // The cases are C strings, so a zero byte cannot appear in this table; it has its own test
  // below.
  const std::string bytes = GetParam().bytes;
  EXPECT_EQ(CXmlPack::ParseText(bytes.data(), bytes.size()), GetParam().text);
  const std::string packed = Packed(bytes);
  EXPECT_EQ(CXmlPack::ParseText(packed.data(), packed.size()), GetParam().text);
}

// A CR followed by LF counts as one line end, a lone CR as another. In "a\r\r\nb" the first CR
// stands alone and the second pairs with the LF, giving two; in "a\n\rb" the order forms no pair,
// so that also gives two.
const SLineCase kLineCases[] = {
    {"a\nb", "a\nb"},      {"a\r\nb", "a\nb"},   {"a\rb", "a\nb"},    {"a\r\r\nb", "a\n\nb"},
    {"a\n\rb", "a\n\nb"},  {"\r", "\n"},         {"a\r\n", "a\n"},    {"x\ry\r\nz\r", "x\ny\nz\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, XmlLineEndTest, testing::ValuesIn(kLineCases));

TEST(XmlPackTest, ContentEndsAtTheFirstStoredZero) {
  // The explicit length 9 (4 + 1 + 4) keeps the zero and the tail in the string; without it the
  // constructor would stop at the zero.
  const std::string plain("<a/>\0<b/>", 9);
  EXPECT_EQ(CXmlPack::ParseText(plain.data(), plain.size()), "<a/>");
  std::string packed = Packed("<a/><b/>");
  // Index 12 is past the 8 magic bytes and the 4 stored bytes of "<a/>", so the zero replaces the
  // first byte of "<b/>".
  packed[8 + 4] = 0;
  EXPECT_EQ(CXmlPack::ParseText(packed.data(), packed.size()), "<a/>");
}

const char kLf[] = "<?xml version=\"1.0\"?>\n<root>\n  <a x=\"1\"/>\n  <b>text\nmore</b>\n  <c/>\n</root>\n";

TEST(XmlPackTest, LineEndsAndSignatureLoadTheSameTree) {
  TiXmlDocument lf;
  ASSERT_TRUE(lf.LoadFromMemory(kLf, sizeof(kLf) - 1));
  EXPECT_FALSE(lf.HasUtf8Signature());

  std::string crlf = "\xEF\xBB\xBF";
  for (const char* p = kLf; *p; ++p) crlf += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
  TiXmlDocument other;
  ASSERT_TRUE(other.LoadFromMemory(crlf.data(), crlf.size())) << other.ErrorDesc();
  EXPECT_TRUE(other.HasUtf8Signature());
  EXPECT_EQ(Printed(other), Printed(lf));
  // Same rows and columns, node by node.
  const zelxml::TiXmlElement* a = lf.RootElement()->FirstChildElement();
  const zelxml::TiXmlElement* b = other.RootElement()->FirstChildElement();
  // The loop ends as soon as either list runs out, so the two null checks after it are what prove
  // that both trees have equally many children.
  for (; a && b; a = a->NextSiblingElement(), b = b->NextSiblingElement()) {
    EXPECT_EQ(a->Row(), b->Row()) << a->Value();
    EXPECT_EQ(a->Column(), b->Column()) << a->Value();
  }
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
  // The line break inside the text of <b> counts too: <b> starts on row 4 and ends on row 5, which
  // puts <c> on row 6.
  EXPECT_EQ(lf.RootElement()->FirstChildElement("c")->Row(), 6);

  // A new load starts over: the children and the signature flag of the old content go.
  ASSERT_TRUE(other.LoadFromMemory("<n/>", 4));
  EXPECT_FALSE(other.HasUtf8Signature());
  EXPECT_EQ(Printed(other), "<n />\n");
}

TEST(XmlPackTest, PackedBodyWithEveryByteLoadsLikeItsPlainTwin) {
  // Every byte from 1 to 255: '<' and '&' appear in markup, all others in the text.
  std::string text;
  for (int c = 1; c < 256; ++c)
    if (c != '<' && c != '&') text += static_cast<char>(c);
  const std::string plain = "<r a=\"&amp;\">" + text + "</r>";
  for (int c = 1; c < 256; ++c) ASSERT_NE(plain.find(static_cast<char>(c)), std::string::npos) << c;
  TiXmlDocument plainDoc;
  ASSERT_TRUE(plainDoc.LoadFromMemory(plain.data(), plain.size())) << plainDoc.ErrorDesc();
  const std::string packed = Packed(plain);
  TiXmlDocument packedDoc;
  ASSERT_TRUE(packedDoc.LoadFromMemory(packed.data(), packed.size())) << packedDoc.ErrorDesc();
  EXPECT_EQ(Printed(packedDoc), Printed(plainDoc));
  EXPECT_STREQ(packedDoc.RootElement()->Attribute("a"), "&");
  // 253 bytes go into the text; the loose bound shows that it was not cut off early without fixing
  // its exact length after parsing.
  EXPECT_GT(std::string(packedDoc.RootElement()->GetText()).size(), 200u);
}

TEST(XmlPackTest, BadContentFailsAsTheParserSays) {
  TiXmlDocument doc;
  EXPECT_FALSE(doc.LoadFromMemory("", 0));
  EXPECT_FALSE(doc.Error());  // empty content: no error
  EXPECT_FALSE(doc.LoadFromMemory("zel_pack", 8));
  EXPECT_TRUE(doc.Error());
  EXPECT_FALSE(doc.LoadFromMemory("<a><b></a>", 10));
  EXPECT_EQ(doc.ErrorId(), zelxml::TiXmlBase::TIXML_ERROR_READING_END_TAG);
  EXPECT_EQ(doc.ErrorRow(), 1);
  // Zero is stored as zero, so the body ends before its first character. Unlike content of length
  // 0, this is reported as an empty document.
  const std::string stored = Packed(std::string(1, '\0'));  // a body stored as zero only
  EXPECT_FALSE(doc.LoadFromMemory(stored.data(), stored.size()));
  EXPECT_EQ(doc.ErrorId(), zelxml::TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY);
}

}  // namespace

namespace {

TEST(XmlPackTest, TextCutInsideACharacterReadsNothingBeyondIt) {
  // The parser steps over a UTF-8 sequence by the length its lead byte announces; what lies
  // after the content must not reach the tree.
  const std::string withGarbage = std::string("<r>ab\xFC", 6) + "<x a='1'/>";
  // Both strings share their first six bytes, and 0xFC is the last of them. As a lead byte it
  // announces six bytes, so stepping by that length would land five bytes past the content.
  const std::string withZeros = std::string("<r>ab\xFC", 6) + std::string(10, '\0');
  zelxml::TiXmlDocument a;
  zelxml::TiXmlDocument b;
  // The results are ignored on purpose: the test asks that both loads end alike, not whether they
  // succeed.
  a.LoadFromMemory(withGarbage.data(), 6);
  b.LoadFromMemory(withZeros.data(), 6);
  std::string printedA;
  std::string printedB;
  a.Print(printedA, 0);
  b.Print(printedB, 0);
  EXPECT_EQ(printedA, printedB);
  EXPECT_EQ(printedA.find("x a"), std::string::npos);
  EXPECT_EQ(a.ErrorId(), b.ErrorId());
}

}  // namespace

namespace {

TEST(XmlPackTest, DeepNestingIsRefusedBeforeTheParserRunsOutOfStack) {
  std::string deep;
  for (int i = 0; i < 60000; ++i) deep += "<a>";
  zelxml::TiXmlDocument doc;
  EXPECT_FALSE(doc.LoadFromMemory(deep.data(), deep.size()));
  EXPECT_EQ(doc.ErrorId(), zelxml::TiXmlBase::TIXML_ERROR);
  EXPECT_TRUE(doc.NoChildren());

  // Closed, empty and commented elements do not count; 900 open levels are fine.
  std::string wide = "<r>";
  // Each round offers a '>' inside an attribute and tag-like text inside a comment and a CDATA
  // section. Counting <g> and <h> as open elements would add 6000 levels over the 3000 rounds.
  for (int i = 0; i < 3000; ++i) wide += "<e x='>'/><f></f><!--<g>--><![CDATA[<h>]]>";
  for (int i = 0; i < 900; ++i) wide += "<d>";
  for (int i = 0; i < 900; ++i) wide += "</d>";
  wide += "</r>";
  EXPECT_TRUE(doc.LoadFromMemory(wide.data(), wide.size())) << doc.ErrorDesc();
}

}  // namespace
