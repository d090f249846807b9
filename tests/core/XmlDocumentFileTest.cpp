// Loading and saving XML files through the file object and the file system.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/FileWinPC.h"
#include "core/PathRules.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "core/xml/XmlPack.h"
#include "FileTestSupport.h"

namespace {

using zelxml::CXmlPack;
using zelxml::TiXmlDocument;

const char kDocument[] = "<?xml version=\"1.0\"?>\n<scene name=\"s\">\n  <object id=\"1\">text</object>\n</scene>\n";

std::string Printed(const TiXmlDocument& doc) {
  std::string text;
  doc.Print(text, 0);
  return text;
}

class XmlDocumentFileTest : public CFileTestBase {
 protected:
  XmlDocumentFileTest() : CFileTestBase("xmlfile") {}

  void SetUp() override {
    ASSERT_TRUE(moru_test::MakeDirs(Path("Cwd")));
    ASSERT_TRUE(zel::SetCurrentDirectoryW(WPath("Cwd").c_str(), true));
    FreshFileSystem();
  }
  void TearDown() override { zel::PopCurrentDirectory(); }

  // Application root Game/, data root Data/, XML folder Xml/, overlay Overlay/, pack pack.zip.
  void ConfigureResources(bool withPack) {
    zelfile::CBaseFileSystem* fs = FreshFileSystem();
    fs->SetRootAppPath(WPath("Game").c_str());
    fs->SetRootDataPath(L"Data");
    fs->InsertResourcesPath(L"Xml", zelfile::RESOURCE_XML);
    fs->PushSubFolderDataResources(L"\\Overlay");
    if (withPack) fs->InsertResourcesPack(L"pack.zip");
  }
};

TEST_F(XmlDocumentFileTest, SavesPlainAndPackedAndLoadsBoth) {
  TiXmlDocument source;
  ASSERT_TRUE(source.LoadFromMemory(kDocument, sizeof(kDocument) - 1));
  ASSERT_TRUE(source.SaveFile("Plain.xml"));
  ASSERT_TRUE(source.SaveFile(L"Packed.xml", true));
  // Files made by a save get normal-form (lower-case) names in the current folder.
  const std::string plain = moru_test::ReadFile(Path("Cwd/plain.xml"));
  const std::string packed = moru_test::ReadFile(Path("Cwd/packed.xml"));
  EXPECT_EQ(plain, Printed(source));
  ASSERT_EQ(packed.size(), plain.size() + 8);
  EXPECT_EQ(packed.substr(0, 8), "zel_pack");
  EXPECT_EQ(packed, CXmlPack::Pack(plain));

  TiXmlDocument fromPlain;
  TiXmlDocument fromPacked;
  EXPECT_TRUE(fromPlain.LoadFile("plain.xml"));
  EXPECT_TRUE(fromPacked.LoadFile(std::string("PACKED.XML")));
  EXPECT_EQ(Printed(fromPlain), Printed(source));
  EXPECT_EQ(Printed(fromPacked), Printed(source));
  EXPECT_STREQ(fromPacked.Value(), "PACKED.XML");
}

TEST_F(XmlDocumentFileTest, SignatureAndLineEndsSurviveASave) {
  std::string crlf = "\xEF\xBB\xBF";
  for (const char* p = kDocument; *p; ++p) crlf += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
  Write("Cwd/signed.xml", crlf);
  Write("Cwd/unsigned.xml", kDocument);
  TiXmlDocument signedDoc;
  TiXmlDocument unsignedDoc;
  ASSERT_TRUE(signedDoc.LoadFile("signed.xml"));
  ASSERT_TRUE(unsignedDoc.LoadFile(L"unsigned.xml"));
  EXPECT_EQ(Printed(signedDoc), Printed(unsignedDoc));
  EXPECT_EQ(signedDoc.RootElement()->FirstChildElement()->Row(), unsignedDoc.RootElement()->FirstChildElement()->Row());

  ASSERT_TRUE(signedDoc.SaveFile("signed-out.xml"));
  ASSERT_TRUE(signedDoc.SaveFile("signed-packed.xml", true));
  ASSERT_TRUE(unsignedDoc.SaveFile("unsigned-out.xml"));
  EXPECT_EQ(moru_test::ReadFile(Path("Cwd/signed-out.xml")), "\xEF\xBB\xBF" + Printed(unsignedDoc));
  EXPECT_EQ(moru_test::ReadFile(Path("Cwd/unsigned-out.xml")), Printed(unsignedDoc));
  const std::string packed = moru_test::ReadFile(Path("Cwd/signed-packed.xml"));
  EXPECT_EQ(packed, CXmlPack::Pack("\xEF\xBB\xBF" + Printed(unsignedDoc)));
  TiXmlDocument again;
  ASSERT_TRUE(again.LoadFile("signed-packed.xml"));
  EXPECT_TRUE(again.HasUtf8Signature());
  EXPECT_EQ(Printed(again), Printed(unsignedDoc));
}

TEST_F(XmlDocumentFileTest, MissingEmptyAndUnwritableFiles) {
  TiXmlDocument doc;
  EXPECT_FALSE(doc.LoadFile("missing.xml"));
  EXPECT_EQ(doc.ErrorId(), zelxml::TiXmlBase::TIXML_ERROR_OPENING_FILE);
  EXPECT_STREQ(doc.ErrorDesc(), "Failed to open file");
  EXPECT_EQ(doc.ErrorRow(), 0);
  EXPECT_STREQ(doc.Value(), "missing.xml");  // kept for a retry

  Write("Cwd/empty.xml", "");
  TiXmlDocument empty;
  EXPECT_FALSE(empty.LoadFile("empty.xml"));
  EXPECT_FALSE(empty.Error());

  Write("Cwd/bad.xml", "<a><b></a>");
  TiXmlDocument bad;
  EXPECT_FALSE(bad.LoadFile("bad.xml"));
  EXPECT_EQ(bad.ErrorId(), zelxml::TiXmlBase::TIXML_ERROR_READING_END_TAG);

  // The retry without a name finds the file once it is there.
  Write("Cwd/missing.xml", kDocument);
  EXPECT_TRUE(doc.LoadFile());
  EXPECT_FALSE(doc.Error());

  EXPECT_FALSE(doc.SaveFile("no-such-folder/out.xml"));
  EXPECT_FALSE(doc.SaveFile("no-such-folder/out.xml", true));
  EXPECT_FALSE(TiXmlDocument().SaveFile());
}

// A DOCTYPE with an internal subset leaves the parser without a root element: that load fails
// as a parse error does. A DOCTYPE without a subset loads.
TEST_F(XmlDocumentFileTest, ADocumentWithoutItsRootElementIsNoLoad) {
  const std::string subset = "<?xml version=\"1.0\"?>\n<!DOCTYPE scene [\n  <!ENTITY name \"s\">\n]>\n<scene name=\"s\"/>\n";
  Write("Cwd/subset.xml", subset);
  TiXmlDocument doc;
  EXPECT_FALSE(doc.LoadFile("subset.xml"));
  EXPECT_TRUE(doc.Error());
  EXPECT_EQ(doc.ErrorId(), zelxml::TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY);
  TiXmlDocument memory;
  EXPECT_FALSE(memory.LoadFromMemory(subset.data(), subset.size()));
  EXPECT_EQ(memory.ErrorId(), zelxml::TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY);

  Write("Cwd/comment.xml", "<?xml version=\"1.0\"?>\n<!-- nothing else -->\n");
  EXPECT_FALSE(doc.LoadFile("comment.xml"));
  EXPECT_TRUE(doc.Error());

  Write("Cwd/doctype.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE scene SYSTEM \"scene.dtd\">\n<scene name=\"s\"/>\n");
  ASSERT_TRUE(doc.LoadFile("doctype.xml"));
  ASSERT_NE(doc.RootElement(), nullptr);
  EXPECT_STREQ(doc.RootElement()->Value(), "scene");
}

TEST_F(XmlDocumentFileTest, WideNamedDocumentLoadsAndSavesItsOwnFile) {
  Write("Cwd/caf\xC3\xA9.xml", kDocument);
  TiXmlDocument doc(L"caf\x00E9.xml");
  ASSERT_TRUE(doc.LoadFile());
  EXPECT_STREQ(doc.RootElement()->Attribute("name"), "s");
  doc.RootElement()->SetAttribute("name", "changed");
  ASSERT_TRUE(doc.SaveFile(true));
  TiXmlDocument again(L"caf\x00E9.xml");
  ASSERT_TRUE(again.LoadFile());
  EXPECT_STREQ(again.RootElement()->Attribute("name"), "changed");
  EXPECT_EQ(moru_test::ReadFile(Path("Cwd/caf\xC3\xA9.xml")).substr(0, 8), "zel_pack");
}

TEST_F(XmlDocumentFileTest, LoadsFromWhereTheSearchOrderPoints) {
  // The same document, told apart by one attribute: in an overlay folder, in the pack (packed
  // form), and in the data folder.
  Write("Game/Overlay/Xml/level.xml", "<level from=\"overlay\"/>");
  Write("Packed/xml/level.xml", CXmlPack::Pack("<level from=\"pack\"/>"));
  Write("Game/Data/Xml/level.xml", "<level from=\"data\"/>");
  ASSERT_EQ(moru_test::RunTool("cd '" + Path("Packed") + "' && zip -q -r '" + Path("Game/Data/pack.zip") + "' xml"),
            0);
  const char* expected[] = {"overlay", "pack", "data"};
  for (const char* from : expected) {
    SCOPED_TRACE(from);
    ConfigureResources(std::string(from) != "data");
    TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile("Level.xml")) << doc.ErrorDesc();
    EXPECT_STREQ(doc.RootElement()->Attribute("from"), from);
    if (std::string(from) == "overlay") {
      ASSERT_EQ(std::remove(Path("Game/Overlay/Xml/level.xml").c_str()), 0);
    }
  }
  // An empty entry in a pack fails like an empty file.
  Write("Packed/xml/empty.xml", "");
  ASSERT_EQ(moru_test::RunTool("cd '" + Path("Packed") + "' && zip -q -r '" + Path("Game/Data/pack.zip") + "' xml"),
            0);
  ConfigureResources(true);
  TiXmlDocument empty;
  EXPECT_FALSE(empty.LoadFile("empty.xml"));
}

TEST_F(XmlDocumentFileTest, PrintsIntoTheFileObjectAsIntoMemory) {
  TiXmlDocument doc;
  ASSERT_TRUE(doc.LoadFromMemory(kDocument, sizeof(kDocument) - 1));
  zelfile::CFileWinPC file;
  ASSERT_TRUE(file.OpenFS("printed.xml", 4, true, zelfile::RESOURCE_ANY));
  doc.RootElement()->Print(file, 1);
  file.Close();
  std::string text;
  doc.RootElement()->Print(text, 1);
  EXPECT_EQ(moru_test::ReadFile(Path("Cwd/printed.xml")), text);
}

}  // namespace

namespace {

// Bytes that are no UTF-8 (a cut sequence in an unquoted value, a stray continuation byte in a
// text) are written as U+FFFD, so that what a document saves it can read again.
TEST(XmlPrintTest, InvalidUtf8IsWrittenAsTheReplacementCharacter) {
  const char* inputs[] = {
      "<a b=\xe1\x9a\x91\xdd/>",
      "<a b=\"ok\xdd\">t\x80xt</a>",
      "<a b=\"\xf0\x9f\x98\">\xc3</a>",
  };
  for (const char* input : inputs) {
    TiXmlDocument doc;
    doc.Parse(input);
    ASSERT_FALSE(doc.Error()) << input;
    const std::string printed = Printed(doc);
    TiXmlDocument again;
    again.Parse(printed.c_str());
    EXPECT_FALSE(again.Error()) << printed;
    EXPECT_NE(printed.find("\xef\xbf\xbd"), std::string::npos) << printed;
    EXPECT_EQ(Printed(again), printed);
    // A C stream gets the same bytes, for the document, an element and an attribute.
    const auto streamed = [](const zelxml::TiXmlBase& node) {
      FILE* file = std::tmpfile();
      node.Print(file, 0);
      std::string text(static_cast<size_t>(std::ftell(file)), '\0');
      std::rewind(file);
      text.resize(std::fread(&text[0], 1, text.size(), file));
      std::fclose(file);
      return text;
    };
    EXPECT_EQ(streamed(doc), printed) << input;
    std::string attribute;
    doc.RootElement()->FirstAttribute()->Print(attribute, 0);
    EXPECT_EQ(streamed(*doc.RootElement()->FirstAttribute()), attribute) << input;
  }
  // Valid text, four-byte sequences included, is written as it is.
  TiXmlDocument doc;
  doc.Parse("<a b=\"\xe1\x9a\x91 \xf0\x9f\x98\x80\">\xd0\xbc\xd0\xb8\xd1\x80</a>");
  EXPECT_EQ(Printed(doc), "<a b=\"\xe1\x9a\x91 \xf0\x9f\x98\x80\">\xd0\xbc\xd0\xb8\xd1\x80</a>\n");
}

}  // namespace
