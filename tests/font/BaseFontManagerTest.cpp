// Font manager tests on the recording device: fonts made by the font tool, the two rectangle
// forms of a description, the refusals and their log lines, languages sharing and replacing
// glyphs, handles binding and unbinding, and the freeing of unused fonts with their names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "font/Font.h"
#include "font/FontFixture.h"
#include "FontGenCommand.h"
#include <sstream>

using moru_test::CFontTest;
using moru_test::Wide;
using zelcore::CBaseFontManager;
using zelcore::CFont;
using zelcore::SFontInfo;
using zelcore::SGlyphInfo;

namespace {

const DWORD kLoadNow = 0x10000;  // textures load at once
// The size declared here, not the size of the image, is what the rectangles are measured against:
// some tests pair it with an 8 by 8 texture file and still expect cells far outside those 8 pixels
// to load.
const char* kHeader = "Width=\"256\" Height=\"128\" MaxH=\"9\"";

// The inclusive cell of `code` as the tool's description gives it.
struct SCell {
  // The corners are inclusive, so a width is right - left + 1. A cell that was not found would
  // therefore still measure 1 wide, and a negative left is what tells it apart.
  int left = -1, top = -1, right = -1, bottom = -1;
};
// Reads the description with the XML classes alone, so that the expected numbers do not come from
// the font manager under test. An unreadable file, a missing Font element or an absent character
// leaves the cell at -1. The optional maxH is filled before the symbols are searched, so it is set
// even when the character is absent.
SCell CellOf(const std::string& xml, wchar_t code, int* maxH = nullptr) {
  SCell cell;
  zelxml::TiXmlDocument doc;
  if (!doc.LoadFile(xml.c_str())) return cell;
  const zelxml::TiXmlElement* font = doc.FirstChildElementUpper("Font");
  if (!font) return cell;
  if (maxH) font->AttributeUpper(L"MaxH", maxH);
  for (const zelxml::TiXmlElement* s = font->FirstChildElementUpper("Symbol"); s; s = s->NextSiblingElementUpper("Symbol")) {
    const wchar_t* c = s->AttributeUpper(L"Char");
    // Only the first character of Char counts, the same rule the manager is held to for a Char of
    // "de".
    if (!c || c[0] != code) continue;
    s->AttributeUpper(L"left", &cell.left);
    s->AttributeUpper(L"top", &cell.top);
    s->AttributeUpper(L"right", &cell.right);
    s->AttributeUpper(L"bottom", &cell.bottom);
  }
  return cell;
}

}  // namespace

class FontManagerTest : public CFontTest {
 protected:
  // Resolves a name to the manager's own record by binding a temporary handle and reading its ID.
  // The handle is released before the return so that the lookup does not stay in the use count.
  // The record still belongs to the manager, and an unknown name gives null.
  SFontInfo* Font(const wchar_t* name) {
    CFont probe;
    if (Fonts().CreateFontW(probe, name, 0, 0, 0) != S_OK) return nullptr;
    SFontInfo* font = Fonts().GetFontNode(probe.GetFontID());
    probe.Release(0);
    return font;
  }
  // The result points into the font's glyph table, so look the glyph up again after a language is
  // added or removed instead of keeping the pointer. Null means that either the font or the
  // character is missing.
  const SGlyphInfo* Glyph(const wchar_t* name, wchar_t code) {
    SFontInfo* font = Font(name);
    if (!font) return nullptr;
    const int at = CBaseFontManager::FindGlyph(*font, code);
    return at < 0 ? nullptr : &font->glyphs[size_t(at)];
  }
};

// Loads a font straight from the font tool and compares what a handle measures with the cells that
// CellOf reads from the same description, so the tool and the manager must agree on the format.
TEST_F(FontManagerTest, AFontMadeByTheToolMeasuresAsItsDescriptionSays) {
  ASSERT_EQ(AddToolFont(), S_OK) << Log();
  const moru_test::SToolFont& tool = moru_test::ToolFont();
  EXPECT_EQ(Fonts().GetCountFont(), 1);
  CFont font;
  ASSERT_EQ(Fonts().CreateFontW(font, Wide(tool.name).c_str(), 0, 64, 1), S_OK) << Log();
  int maxH = 0;
  const SCell a = CellOf(tool.xml, L'A', &maxH);
  ASSERT_GE(a.left, 0);
  EXPECT_FLOAT_EQ(font.GetMaxHeight(), float(maxH));
  // The handle was made for 64 characters. Each takes 120 bytes, which at 20 bytes a vertex is six
  // vertices, so the buffer holds 64 x 120 = 7680 bytes.
  EXPECT_EQ(font.GetVertexBuffer().GetLength(), 64u * 120u);
  EXPECT_EQ(font.GetVertexBuffer().GetSizeElement(), 20u);

  // Two Latin letters, a Cyrillic and a Hebrew one. The width differs with the cell, but the
  // height is the font's MaxH for each of them, not the height of the cell.
  for (wchar_t code : {L'A', L'W', L'\u0416', L'\u05D0'}) {
    const SCell c = CellOf(tool.xml, code);
    float w = 0, h = 0;
    ASSERT_EQ(font.GetCharLength(0, 0, code, w, h), 1) << int(code);
    EXPECT_FLOAT_EQ(w, float(c.right - c.left + 1)) << int(code);
    EXPECT_FLOAT_EQ(h, float(maxH)) << int(code);
    EXPECT_EQ(font.IsChar(code), 1);
  }
  // Twice the scale, twice the size; a character the font lacks measures as the white square.
  font.SetScaleX(2.0f);
  float w = 0, h = 0, square = 0;
  font.GetCharLength(0, 0, L'A', w, h);
  EXPECT_FLOAT_EQ(w, float(2 * (a.right - a.left + 1)));
  // The square is measured while the scale is still 2, so it can be compared directly with the
  // missing character measured next.
  font.GetCharLength(0, 0, L'\u25A1', square, h);
  font.GetCharLength(0, 0, L'\u4E00', w, h);
  EXPECT_FLOAT_EQ(w, square);
  EXPECT_EQ(font.IsChar(L'\u4E00'), 0);
  // A copyright sign the tool gave keeps its own glyph.
  EXPECT_EQ(font.IsChar(L'\u00A9'), 1);
  float depth = 0;
  EXPECT_EQ(font.GetTextDepth(L"ab\ncd", depth), 1);
  EXPECT_NEAR(depth, 0.004f, 1e-6f);
}

// With x, y, w and h the far edge is x + w, and it is inclusive, so w="5" gives an advance of 6.
// With left and right the same rule gives 33 - 30 + 1 = 4. A Rect child wins over the attributes
// of its Symbol: 'c' ends up at (50, 60), not at (1, 1).
TEST_F(FontManagerTest, BothRectangleFormsAndTheRectChildGiveTheGlyphFields) {
  const std::wstring tga = Tga("g.tga", 16, 16);
  const std::wstring xml = Xml("g.xml", std::string("Name=\"G\" ") + kHeader + " IntervalX=\"2\" DTop=\"3\"",
                               "<Symbol Char=\"a\" x=\"10\" y=\"20\" w=\"5\" h=\"7\"/>\n"
                               "<Symbol Char=\"b\" left=\"30\" top=\"40\" right=\"33\" bottom=\"41\"/>\n"
                               "<Symbol Char=\"c\" x=\"1\" y=\"1\" w=\"1\" h=\"1\"><Rect x=\"50\" y=\"60\" w=\"3\" h=\"2\"/></Symbol>\n"
                               "<Symbol x=\"0\" y=\"0\" w=\"9\" h=\"9\"/>\n"
                               "<Symbol Char=\"de\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/>\n"
                               "<Symbol Char=\" \" x=\"0\" y=\"0\" w=\"3\" h=\"8\"/>\n");
  ASSERT_EQ(Fonts().AddResourceFont(tga.c_str(), xml.c_str(), L"en", 1.0f, kLoadNow), S_OK) << Log();

  // Texture coordinates are fractions of the declared 256 by 128, while the advances stay in
  // pixels. For 'a' that makes du 6 / 256 and dv 8 / 128, with advances of 6 and 8.
  struct SCase {
    wchar_t code;
    float u, v, du, dv, w, h;
  } cases[] = {
      {L'a', 10 / 256.f, 20 / 128.f, 6 / 256.f, 8 / 128.f, 6, 8},
      {L'b', 30 / 256.f, 40 / 128.f, 4 / 256.f, 2 / 128.f, 4, 2},
      {L'c', 50 / 256.f, 60 / 128.f, 4 / 256.f, 3 / 128.f, 4, 3},
      {L'd', 0, 0, 2 / 256.f, 2 / 128.f, 2, 2},
  };
  for (const SCase& c : cases) {
    const SGlyphInfo* g = Glyph(L"G", c.code);
    ASSERT_NE(g, nullptr) << char(c.code);
    EXPECT_FLOAT_EQ(g->u, c.u) << char(c.code);
    EXPECT_FLOAT_EQ(g->v, c.v) << char(c.code);
    EXPECT_FLOAT_EQ(g->du, c.du) << char(c.code);
    EXPECT_FLOAT_EQ(g->dv, c.dv) << char(c.code);
    EXPECT_FLOAT_EQ(g->advanceW, c.w) << char(c.code);
    EXPECT_FLOAT_EQ(g->advanceH, c.h) << char(c.code);
    // The font was added without an effect texture, so its glyphs must say that they have no
    // effect rectangle.
    EXPECT_EQ(g->noEffect, 1);
  }
  SFontInfo* font = Font(L"G");
  ASSERT_NE(font, nullptr);
  // a, b, c, d, space, and the copyright sign copied from the space; no glyph for "e" or the
  // symbol without Char.
  EXPECT_EQ(font->glyphs.size(), 6u);
  EXPECT_EQ(Glyph(L"G", L'e'), nullptr);
  const SGlyphInfo* copyright = Glyph(L"G", L'\u00A9');
  ASSERT_NE(copyright, nullptr);
  // The space was declared with w="3", which the inclusive rule turns into 4.
  EXPECT_FLOAT_EQ(copyright->advanceW, 4.0f);
  ASSERT_EQ(font->textureSets.size(), 1u);
  EXPECT_EQ(font->textureSets[0].MaxH, 9);
  EXPECT_FLOAT_EQ(font->textureSets[0].IntervalX, 2.0f);
  EXPECT_FLOAT_EQ(font->textureSets[0].DTop, 3.0f);
  EXPECT_FLOAT_EQ(font->maxHeight, 9.0f);
}

// One row is one description that must fail to load. The what field becomes part of the test's
// name, so it has to be unique and made of letters and digits.
struct SRefusal {
  const char* what;
  const char* attributes;
  const char* body;
  const wchar_t* language;
  bool effect;  // an effect texture is given
  // The rectangle messages stop at "File " because the path that follows depends on where the test
  // writes its files.
  const char* message;
};

// Adding the parameter interface to the existing fixture keeps its helpers available, so a refusal
// goes through the same loading path as the other tests.
class FontRefusalTest : public FontManagerTest, public ::testing::WithParamInterface<SRefusal> {};

TEST_P(FontRefusalTest, IsRefusedWithItsLineAndAddsNothing) {
  const SRefusal& c = GetParam();
  const std::wstring tga = Tga("r.tga", 8, 8);
  const std::wstring effect = c.effect ? Tga("re.tga", 8, 8, 7) : L"";
  const std::wstring xml = Xml("r.xml", c.attributes, c.body);
  const HRESULT hr = Fonts().AddResourceFontEffect(L"", tga.c_str(), effect.c_str(), xml.c_str(), c.language, 1.0f, kLoadNow);
  EXPECT_EQ(hr, E_FAIL);
  // Exactly one line is expected, so a refusal that is reported twice or under a different message
  // fails too.
  EXPECT_EQ(LogCount(c.message), 1) << Log();
  // A font record created before the error was noticed must not stay behind.
  EXPECT_EQ(Fonts().GetCountFont(), 0);
}

// The cell covers 0 to 3 in both directions and fits an 8 by 8 texture, so rows that reuse it with
// that size are not refused for their rectangle.
const char* kOneSymbol = "<Symbol Char=\"a\" x=\"0\" y=\"0\" w=\"3\" h=\"3\"/>\n";

// The integer rows use values that look harmless once they wrap in 32 bits. 2147483647 +
// 2147483647 wraps to -2, the difference 2147483647 - (-2147483648) wraps to -1, and 4294967299 is
// 2^32 + 3, which cut to 32 bits would be a fitting width of 3. The plain edge row reaches 6 + 3 =
// 9 on a texture 8 wide. The negative row puts its values in a Rect child, so that form has to be
// checked as well.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, FontRefusalTest,
    ::testing::Values(
        SRefusal{"WidthZero", "Name=\"R\" Width=\"0\" Height=\"8\" MaxH=\"4\"", kOneSymbol, L"en", false,
                 "CBaseFontManager. Invalid parameters texture font."},
        SRefusal{"MaxHZero", "Name=\"R\" Width=\"8\" Height=\"8\"", kOneSymbol, L"en", false,
                 "CBaseFontManager. Height font == 0"},
        SRefusal{"NoName", "Width=\"8\" Height=\"8\" MaxH=\"4\"", kOneSymbol, L"en", false,
                 "CBaseFontManager. No find attribute Name."},
        SRefusal{"NoSymbol", "Name=\"R\" Width=\"8\" Height=\"8\" MaxH=\"4\"", "<Glyph/>", L"en", false,
                 "CBaseFontManager. No find teg Symbol."},
        SRefusal{"NoLanguage", "Name=\"R\" Width=\"8\" Height=\"8\" MaxH=\"4\"", kOneSymbol, L"", false,
                 "CBaseFontManager. Invalid parametr sLanguage."},
        SRefusal{"EffectWithoutRectE", "Name=\"R\" Width=\"8\" Height=\"8\" MaxH=\"4\"", kOneSymbol, L"en", true,
                 "CBaseFontManager. No find teg Rect effect for Symbol."},
        // Rectangles at the int limits (their sums overflowed), off the texture, or with a
        // value an int does not hold: refused, naming the symbol and the file.
        SRefusal{"SumPastIntMax", "Name=\"R\" Width=\"8\" Height=\"8\" MaxH=\"4\"",
                 "<Symbol Char=\"a\" x=\"2147483647\" y=\"0\" w=\"2147483647\" h=\"1\"/>", L"en", false,
                 "Rect of Symbol 'a' outside the texture (8 x 8). File "},
        SRefusal{"DifferencePastIntMax", "Name=\"R\" Width=\"8\" Height=\"8\" MaxH=\"4\"",
                 "<Symbol Char=\"a\" left=\"-2147483648\" top=\"0\" right=\"2147483647\" bottom=\"1\"/>",
                 L"en", false, "Rect of Symbol 'a' outside the texture (8 x 8). File "},
        SRefusal{"PastTheRightEdge", "Name=\"R\" Width=\"8\" Height=\"8\" MaxH=\"4\"",
                 "<Symbol Char=\"a\" x=\"6\" y=\"0\" w=\"3\" h=\"1\"/>", L"en", false,
                 "Rect of Symbol 'a' outside the texture (8 x 8). File "},
        SRefusal{"NegativeTop", "Name=\"R\" Width=\"8\" Height=\"8\" MaxH=\"4\"",
                 "<Symbol Char=\"a\"><Rect x=\"0\" y=\"-1\" w=\"3\" h=\"1\"/></Symbol>", L"en", false,
                 "Rect of Symbol 'a' outside the texture (8 x 8). File "},
        SRefusal{"ValuePastInt", "Name=\"R\" Width=\"8\" Height=\"8\" MaxH=\"4\"",
                 "<Symbol Char=\"a\" x=\"0\" y=\"0\" w=\"4294967299\" h=\"1\"/>", L"en", false,
                 "Rect of Symbol 'a' outside the texture (8 x 8). File "},
        SRefusal{"EffectPastTheEdge", "Name=\"R\" Width=\"8\" Height=\"8\" MaxH=\"4\"",
                 "<Symbol Char=\"b\" x=\"4\" y=\"4\" w=\"2\" h=\"2\"><RectE x=\"3\" y=\"0\" w=\"2\" h=\"2\"/></Symbol>",
                 L"en", true, "RectE of Symbol 'b' outside the texture (8 x 8). File "}),
    [](const ::testing::TestParamInfo<SRefusal>& info) { return std::string(info.param.what); });

TEST_F(FontManagerTest, MissingFilesAndTheWrongRootAreRefused) {
  const std::wstring tga = Tga("m.tga", 8, 8);
  const std::wstring noRoot = Xml("m.xml", "Name=\"M\"", "");
  const std::wstring wrongRoot = Wide(*m_files / "w.xml");
  // Written by hand because the Xml helper takes only attributes and a body, which leaves no way
  // to choose another root element.
  ASSERT_TRUE(moru_test::WriteFile(*m_files / "w.xml", "<Face Name=\"M\"/>"));
  EXPECT_EQ(Fonts().AddResourceFont(tga.c_str(), Wide(*m_files / "none.xml").c_str(), L"en", 1, kLoadNow), E_FAIL);
  EXPECT_EQ(LogCount("CBaseFontManager. Load file info for font."), 1);
  EXPECT_EQ(Fonts().AddResourceFont(tga.c_str(), wrongRoot.c_str(), L"en", 1, kLoadNow), E_FAIL);
  // The log may hold the angle brackets escaped or plain. The sum accepts either form but still
  // requires a single line.
  EXPECT_EQ(LogCount("CBaseFontManager. No find teg &lt;Font&gt;") + LogCount("CBaseFontManager. No find teg <Font>"), 1);
  // From here on the description is valid, so the next two refusals can only come from the texture
  // argument: first a file that does not exist, then an empty name, each with a message of its
  // own.
  const std::wstring good = Xml("g.xml", std::string("Name=\"M\" ") + kHeader, kOneSymbol);
  EXPECT_EQ(Fonts().AddResourceFont(Wide(*m_files / "none.tga").c_str(), good.c_str(), L"en", 1, kLoadNow), E_FAIL);
  EXPECT_EQ(LogCount("CBaseFontManager. Load texture for font."), 1);
  EXPECT_EQ(Fonts().AddResourceFont(L"", good.c_str(), L"en", 1, kLoadNow), E_FAIL);
  EXPECT_EQ(LogCount("CBaseFontManager. Invalid parametr FileName."), 1);
  EXPECT_EQ(Fonts().GetCountFont(), 0);
  (void)noRoot;
}

// The order of the loads matters: "en" takes slot 0 and "de" slot 1, and the later checks on the
// slot number rely on that.
TEST_F(FontManagerTest, LanguagesShareATextureReplaceGlyphsAndFillTwentySlots) {
  const std::wstring tga = Tga("l.tga", 8, 8);
  const std::wstring effect = Tga("le.tga", 8, 8, 5);
  const std::wstring en = Xml("en.xml", std::string("Name=\"L\" ") + kHeader,
                              "<Symbol Char=\"a\" x=\"0\" y=\"0\" w=\"3\" h=\"3\"/><Symbol Char=\"b\" x=\"4\" y=\"0\" w=\"3\" h=\"3\"/>");
  const std::wstring de = Xml("de.xml", std::string("Name=\"L\" ") + kHeader,
                              "<Symbol Char=\"a\" x=\"0\" y=\"0\" w=\"9\" h=\"3\"/><Symbol Char=\"c\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/>");
  ASSERT_EQ(Fonts().AddResourceFont(tga.c_str(), en.c_str(), L"en", 1, kLoadNow), S_OK) << Log();
  ASSERT_EQ(Fonts().AddResourceFont(tga.c_str(), de.c_str(), L"de", 1, kLoadNow), S_OK) << Log();
  SFontInfo* font = Font(L"L");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->textureSets.size(), 1u) << "the same glyph texture makes one set";
  // The second description has no 'b', so the one from "en" must survive. Loading a language
  // replaces the characters it brings and leaves the others.
  EXPECT_EQ(CBaseFontManager::FindGlyph(*font, L'b') >= 0, true);
  ASSERT_NE(Glyph(L"L", L'a'), nullptr);
  EXPECT_FLOAT_EQ(Glyph(L"L", L'a')->advanceW, 10.0f) << "the second language replaced the old 'a'";
  // A lookup would find one 'a' even if the replaced one were still in the table, so the entries
  // are counted.
  int as = 0;
  for (const SGlyphInfo& g : font->glyphs) as += g.code == L'a';
  EXPECT_EQ(as, 1);

  // The same glyph texture with an effect texture the set does not have.
  const std::wstring fr = Xml("fr.xml", std::string("Name=\"L\" ") + kHeader,
                              "<Symbol Char=\"f\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"><RectE x=\"0\" y=\"0\" w=\"1\" h=\"1\"/></Symbol>");
  EXPECT_EQ(Fonts().AddResourceFontEffect(tga.c_str(), effect.c_str(), fr.c_str(), L"fr", 1, kLoadNow), E_FAIL);
  EXPECT_EQ(LogCount("CBaseFontManager. Incorrect texture effect."), 1);
  // The refusal must come before any glyph is stored.
  EXPECT_EQ(Glyph(L"L", L'f'), nullptr);

  // Eighteen more languages fill the slots; a twenty-first is refused.
  for (int i = 0; i < 18; ++i)
    ASSERT_EQ(Fonts().AddResourceFont(tga.c_str(), en.c_str(), (L"x" + std::to_wstring(i)).c_str(), 1, kLoadNow), S_OK);
  // "en", "de" and the eighteen make twenty. The refused "fr" must not have used up a slot, or the
  // last of the eighteen would already have failed.
  EXPECT_EQ(Fonts().AddResourceFont(tga.c_str(), en.c_str(), L"full", 1, kLoadNow), E_FAIL);
  EXPECT_EQ(LogCount("CBaseFontManager. Not free language."), 1);

  // Removing a language frees its glyphs; adding it again takes its old slot.
  EXPECT_EQ(Fonts().DeleteLanguageFont(L"L", L"de"), S_OK);
  // 'c' is the glyph to watch here: only "de" brings it, while the 'a' of "de" has since been
  // replaced by the later loads of the first description.
  EXPECT_EQ(Glyph(L"L", L'c'), nullptr);
  // The slot keeps the language's name after its glyphs are gone, which is how adding it again
  // finds slot 1.
  EXPECT_EQ(font->languages[1], L"de");
  ASSERT_EQ(Fonts().AddResourceFont(tga.c_str(), de.c_str(), L"de", 1, kLoadNow), S_OK) << Log();
  ASSERT_NE(Glyph(L"L", L'c'), nullptr);
  EXPECT_EQ(Glyph(L"L", L'c')->languageSlot, 1);
}

// Follows the use count through binding, copying and release. Copies count as users of their own,
// and a handle that never got a font must be harmless to copy or delete.
TEST_F(FontManagerTest, HandlesBindCopyAndUnbind) {
  ASSERT_EQ(AddToolFont(), S_OK);
  const std::wstring name = Wide(moru_test::ToolFont().name);
  CFont unknown;
  EXPECT_EQ(Fonts().CreateFontW(unknown, L"Nowhere", 0, 8, 1), E_FAIL);
  EXPECT_EQ(LogCount("No find font Nowhere in resources."), 1);
  EXPECT_TRUE(unknown.Empty());
  EXPECT_EQ(Fonts().DeleteFont(unknown, 0), S_OK);
  EXPECT_EQ(Fonts().DeleteResourceFont(name.c_str()), E_FAIL) << "no handle uses it yet";
  EXPECT_EQ(LogCount("DeleteResourceFont. Invalid font."), 1);

  CFont a;
  ASSERT_EQ(Fonts().CreateFontW(a, name.c_str(), 1, 32, 1), S_OK);
  a.SetScaleX(3.0f);
  a.SetRenderSettingsID(7);
  SFontInfo* info = Fonts().GetFontNode(a.GetFontID());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->useCount, 1);
  {
    CFont b(a);
    EXPECT_EQ(info->useCount, 2);
    EXPECT_TRUE(b == a);
    EXPECT_FLOAT_EQ(b.GetScaleX(), 3.0f);
    EXPECT_EQ(b.GetRenderSettingsID(), 7);
    EXPECT_FALSE(b.GetVertexBuffer().Empty());
    // Buffers may share a heap, so only an equal heap and sub-buffer together would mean the same
    // memory. With shared memory, text drawn through one handle would overwrite the other's
    // vertices.
    EXPECT_FALSE(b.GetVertexBuffer().HeapID == a.GetVertexBuffer().HeapID &&
                 b.GetVertexBuffer().SubBufferID == a.GetVertexBuffer().SubBufferID)
        << "the copy has a buffer of its own";
    CFont empty, copyOfEmpty(empty);
    EXPECT_TRUE(copyOfEmpty.Empty());
  }
  EXPECT_EQ(info->useCount, 1);
  EXPECT_EQ(Fonts().DeleteResourceFont(name.c_str()), S_OK);
  EXPECT_EQ(Fonts().DeleteFont(a, 0), S_OK);
  EXPECT_TRUE(a.Empty());
  EXPECT_EQ(a.GetRenderSettingsID(), 7) << "render settings stay with the handle";
  EXPECT_FLOAT_EQ(a.GetScaleX(), 1.0f);
  // The record is read after its last handle has let go, so reaching a count of 0 must not free it
  // by itself. Unused fonts are freed by DeleteFreePointer, as the next test shows.
  EXPECT_EQ(info->useCount, 0);
}

// Freed fonts take their names with them: a name left behind would lead CreateFontW to a
// deleted font.
TEST_F(FontManagerTest, FreeingUnusedFontsRemovesTheirNamesAndReusesTheirIDs) {
  const std::wstring tga = Tga("f.tga", 8, 8);
  const std::wstring one = Xml("1.xml", std::string("Name=\"One\" ") + kHeader, kOneSymbol);
  const std::wstring two = Xml("2.xml", std::string("Name=\"Two\" ") + kHeader, kOneSymbol);
  const std::wstring three = Xml("3.xml", std::string("Name=\"Three\" ") + kHeader, kOneSymbol);
  ASSERT_EQ(Fonts().AddResourceFont(tga.c_str(), one.c_str(), L"en", 1, kLoadNow), S_OK);
  ASSERT_EQ(Fonts().AddResourceFont(tga.c_str(), two.c_str(), L"en", 1, kLoadNow), S_OK);
  CFont keep;
  // This handle is the only thing that sets the two fonts apart: "Two" has a user and "One" has
  // none, so the cleanup may free just "One".
  ASSERT_EQ(Fonts().CreateFontW(keep, L"Two", 0, 0, 0), S_OK);
  EXPECT_EQ(keep.GetFontID(), 1);
  EXPECT_EQ(Fonts().DeleteFreePointer(), S_OK);
  EXPECT_EQ(Fonts().GetCountFont(), 1);
  // The freed place stays empty and the other font is not moved down, because live handles such as
  // keep hold the ID 1.
  EXPECT_EQ(Fonts().GetFontNode(0), nullptr);

  CFont late;
  EXPECT_EQ(Fonts().CreateFontW(late, L"One", 0, 0, 0), E_FAIL);
  EXPECT_EQ(LogCount("No find font One in resources."), 1);
  EXPECT_TRUE(late.Empty());
  Fonts().LoadTexturesFont(L"One", 0);  // reaches nothing

  ASSERT_EQ(Fonts().AddResourceFont(tga.c_str(), three.c_str(), L"en", 1, kLoadNow), S_OK);
  ASSERT_EQ(Fonts().CreateFontW(late, L"Three", 0, 0, 0), S_OK);
  // If the name "One" had been left pointing at ID 0, it would now silently lead to "Three".
  EXPECT_EQ(late.GetFontID(), 0) << "the freed ID is given again";
  EXPECT_EQ(keep.IsChar(L'a'), 1);
}

// GetNumberChar returns 0 for a printable character and still sets a usable index when the
// character is missing: first choice the white square, otherwise glyph 0. Font "S" has the square
// and "N" does not.
TEST_F(FontManagerTest, MissingCharactersFallBackToTheWhiteSquareThenTheFirstGlyph) {
  const std::wstring tga = Tga("s.tga", 8, 8);
  const std::wstring withSquare = Xml("s.xml", std::string("Name=\"S\" ") + kHeader,
                                      "<Symbol Char=\"b\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/><Symbol Char=\"&#x25A1;\" x=\"0\" y=\"0\" w=\"5\" h=\"1\"/>");
  const std::wstring without = Xml("n.xml", std::string("Name=\"N\" ") + kHeader,
                                   "<Symbol Char=\"b\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/><Symbol Char=\"c\" x=\"0\" y=\"0\" w=\"2\" h=\"1\"/>");
  ASSERT_EQ(Fonts().AddResourceFont(tga.c_str(), withSquare.c_str(), L"en", 1, kLoadNow), S_OK) << Log();
  ASSERT_EQ(Fonts().AddResourceFont(tga.c_str(), without.c_str(), L"en", 1, kLoadNow), S_OK) << Log();
  SFontInfo* s = Font(L"S");
  SFontInfo* n = Font(L"N");
  ASSERT_TRUE(s && n);
  // A value outside both small tables, so that an index left unset cannot pass for a result.
  uint16_t index = 99;
  EXPECT_EQ(Fonts().GetNumberChar(L'z', index, s, false), 0);
  EXPECT_EQ(s->glyphs[index].code, L'\u25A1');
  EXPECT_EQ(LogCount("No find symbol code"), 0) << "no report asked";
  EXPECT_EQ(Fonts().GetNumberChar(L'z', index, n, true), 0);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(LogCount("No find symbol code = 122 FontName = N"), 1);
  index = 77;
  // Carriage return gives 1 and line feed 2, and neither touches the index. A caller therefore has
  // to look at the return value before it uses the index.
  EXPECT_EQ(Fonts().GetNumberChar(13, index, s, true), 1);
  EXPECT_EQ(Fonts().GetNumberChar(10, index, s, true), 2);
  EXPECT_EQ(index, 77);
}

TEST(FontRoundingTest, RoundNonZeroHalvesGoTowardZeroAndNothingBecomesZero) {
  const float cases[][2] = {{0.0f, 0.0f}, {0.3f, 1.0f}, {2.5f, 2.0f}, {2.6f, 3.0f}, {-0.3f, -1.0f},
                            {-2.5f, -2.0f}, {-2.6f, -3.0f}, {7.0f, 7.0f}, {0.5f, 1.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(CBaseFontManager::RoundNonZero(c[0]), c[1]) << c[0];
}

TEST(FontGlyphSearchTest, FindGlyphFindsEveryCodeOfTablesOfAnySize) {
  // The sizes run from an empty table to eleven entries, covering odd and even lengths, where a
  // halving search tends to miss an end.
  for (int n = 0; n < 12; ++n) {
    SFontInfo font;
    for (int i = 0; i < n; ++i) {
      SGlyphInfo g;
      // Even codes in ascending order leave a gap after each entry. With n = 3 the table holds 10,
      // 12 and 14, and the lookups of 11, 13 and 15 must fail, as must 5, which lies before the
      // first.
      g.code = wchar_t(10 + 2 * i);
      font.glyphs.push_back(g);
    }
    for (int i = 0; i < n; ++i) {
      const int at = CBaseFontManager::FindGlyph(font, wchar_t(10 + 2 * i));
      ASSERT_GE(at, 0) << n << " " << i;
      EXPECT_EQ(font.glyphs[size_t(at)].code, wchar_t(10 + 2 * i));
      EXPECT_EQ(CBaseFontManager::FindGlyph(font, wchar_t(11 + 2 * i)), -1);
    }
    EXPECT_EQ(CBaseFontManager::FindGlyph(font, wchar_t(5)), -1);
  }
}

// The tool's effect texture: every symbol carries a RectE, and drawing uses the larger effect
// rectangle so that the outline fits around the glyph.
TEST_F(FontManagerTest, AToolFontWithAnEffectTextureLoadsItsEffectRectangles) {
  const std::string dir = moru_test::ToolFontDir();
  ASSERT_TRUE(moru_test::MakeDirs(dir));
  std::ostringstream out, err;
  // The tool runs inside the test process with its output captured, so a failure can show the
  // tool's own error text.
  ASSERT_EQ(zelfontgen::CFontGenCommand::Run({"--size", "14", "--out", dir + "/outline14", "--name", "Outline14",
                                              "--ranges", "0020-007E,25A1", "--effect", "2"},
                                             out, err),
            0)
      << err.str();
  ASSERT_EQ(Fonts().AddResourceFontEffect(Wide(dir + "/outline14.tga").c_str(), Wide(dir + "/outline14_effect.tga").c_str(),
                                          Wide(dir + "/outline14.xml").c_str(), L"en", 1.0f, kLoadNow),
            S_OK)
      << Log();
  const SGlyphInfo* a = Glyph(L"Outline14", L'A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->noEffect, 0);
  EXPECT_FLOAT_EQ(a->effectOffsetX, -2.0f) << "the outline reaches 2 pixels left of the cell";
  EXPECT_FLOAT_EQ(a->effectOffsetY, -2.0f);
  // The outline adds 2 pixels on each side, so the quad grows by 4 while its offset is only -2.
  EXPECT_FLOAT_EQ(a->effectQuadW, a->quadW + 4.0f);
  EXPECT_FLOAT_EQ(a->effectQuadH, a->quadH + 4.0f);
  SFontInfo* font = Font(L"Outline14");
  ASSERT_NE(font, nullptr);
  ASSERT_EQ(font->textureSets.size(), 1u);
  EXPECT_FALSE(font->textureSets[0].effectTexture.Empty());

  CFont handle;
  ASSERT_EQ(Fonts().CreateFontW(handle, L"Outline14", 0, 8, 1), S_OK);
  handle.SetScaleRaster(0);
  const zelmath::Rect2<float> box(10, 10, 200, 100);
  ASSERT_EQ(Fonts().RenderTextPr(handle, box, L"A", 0, box, 0xFFFFFFFFu, 2, 0xFF000000u, 0, 0), 1);
  float* v = nullptr;
  // 120 bytes are the six vertices of the single character drawn, five floats each. Index 5 is
  // thus the x of the second vertex and index 10 that of the third, which lie on the left and
  // right edges of the quad.
  ASSERT_TRUE(handle.GetVertexBuffer().Lock(0, 120, reinterpret_cast<void**>(&v), 0));
  const float left = v[5], right = v[10];
  handle.GetVertexBuffer().Unlock();
  // The width in the buffer must be that of the effect rectangle. With the plain quadW the outline
  // would be cut off at the sides.
  EXPECT_FLOAT_EQ(right - left, a->quadW + 4.0f);
  // The quad begins at 9, one less than the box's left edge of 10, then moves 2 to the left for
  // the outline, which gives 7 before the device's pixel offset is added.
  EXPECT_FLOAT_EQ(left, 9.0f - 2.0f + m_render->GetPixelAddX());
}
