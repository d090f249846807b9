// The font, text and text-reference readers: values the element leaves out come from the
// engine-wide defaults, counted attributes, limits, rectangles from "Rect", from a model's box
// and from the default model, and alignment keywords.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ModelFileWriter.h"
#include "core/PathRules.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "font/Font.h"
#include "gui/GUIDefaults.h"
#include "render/RenderSystemFixture.h"
#include "support/TestSupport.h"
#include "widgets/InitInfoFont.h"
#include "widgets/InitInfoReaders.h"
#include "widgets/InitInfoText.h"

namespace {

using zelgame::SInitInfoFont;
using zelgame::SInitInfoText;
using zelxml::TiXmlElement;

// Restores the library's default descriptions around each test.
class DefaultsGuard {
 public:
  // Restoring on entry as well as on exit gives the test clean defaults even if earlier code
  // changed them without a guard.
  DefaultsGuard() { Restore(); }
  ~DefaultsGuard() { Restore(); }
  static void Restore() {
    zelgame::GetDefInitFont()->Reset();
    *zelgame::GetDefInitText() = SInitInfoText();
  }
};

// Owns the document for as long as its elements are in use: Root returns a pointer into m_doc, so
// the CParsed object must outlive it.
class CParsed {
 public:
  explicit CParsed(const std::string& xml) { m_doc.Parse(xml.c_str()); }
  const TiXmlElement* Root() const { return m_doc.RootElement(); }

 private:
  zelxml::TiXmlDocument m_doc;
};

// Names follow the child's position, so a skipped child leaves a visible gap: Languages(5, 3)
// gives L0, L1, L2, a nameless child and L4.
std::string Languages(int count, int nameless) {
  std::string body;
  for (int i = 0; i < count; ++i) {
    body += i == nameless ? "<Language Scale=\"9\"/>" : "<Language Name=\"L" + std::to_string(i) + "\" Scale=\"2\"/>";
  }
  return body;
}

struct SReaderCase {
  const char* name;
  std::string xml;
  std::function<void(const TiXmlElement*)> check;
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const SReaderCase& c, std::ostream* os) { *os << c.name; }

class ReaderEdgeCase : public ::testing::TestWithParam<SReaderCase> {
 protected:
  // A model rectangle asks the render system, which the accessor makes on first use.
  void TearDown() override { zelcore::GlobalRenderSystemDestroy(); }
  // The case functions write to the global default descriptions, so the guard surrounds each case.
  DefaultsGuard m_guard;
};

TEST_P(ReaderEdgeCase, Holds) {
  const CParsed doc(GetParam().xml);
  // The readers accept a null element, so XML that failed to parse would otherwise test the null
  // path unnoticed.
  ASSERT_NE(doc.Root(), nullptr) << GetParam().xml;
  GetParam().check(doc.Root());
}

SInitInfoFont ReadFont(const TiXmlElement* e) {
  SInitInfoFont info;
  zelgame::LoadInitInfoFont(info, e);
  return info;
}

// Reads into a fresh record and, when asked, hands back the reader's return value, which cases
// compare with the record's own Given.
SInitInfoText ReadText(const TiXmlElement* e, int* given = nullptr) {
  SInitInfoText info;
  const int result = zelgame::LoadInitInfoText(info, e, L"", L"");
  if (given) *given = result;
  return info;
}

const SReaderCase kReaderCases[] = {
    {"ScaleWinsOverScaleX", R"(<Font Name="F" Scale="0.5" ScaleX="2"/>)",
     [](const TiXmlElement* e) {
       // Scale sets both axes, so the ScaleX of 2 in the same element is ignored.
       const SInitInfoFont f = ReadFont(e);
       EXPECT_FLOAT_EQ(f.ScaleX, 0.5f);
       EXPECT_FLOAT_EQ(f.ScaleY, 0.5f);
     }},
    {"OnlyScaleXTakesScaleYFromTheDefault", R"(<Font Name="F" ScaleX="0.8"/>)",
     [](const TiXmlElement* e) {
       zelgame::GetDefInitFont()->ScaleY = 1.75f;
       // This 3.0 must not show up: the element's 0.8 wins for X, while Y falls back to 1.75.
       zelgame::GetDefInitFont()->ScaleX = 3.0f;
       const SInitInfoFont f = ReadFont(e);
       EXPECT_FLOAT_EQ(f.ScaleX, 0.8f);
       EXPECT_FLOAT_EQ(f.ScaleY, 1.75f);
     }},
    {"NoNameCreatesNoFont", R"(<Font ScaleX="2"/>)",
     [](const TiXmlElement* e) {
       zelcore::CFont font;
       // A missing Name and a null element end the same way, with 0 and an empty font.
       EXPECT_EQ(zelgame::InitFontFromElement(font, e, 0), 0);
       EXPECT_EQ(zelgame::InitFontFromElement(font, nullptr, 0), 0);
       EXPECT_TRUE(font.Empty());
     }},
    {"NineteenOfTwentyFiveLanguagesAndTheNamelessOneSkipped",
     "<Font Name=\"F\">" + Languages(25, 3) + "</Font>",
     [](const TiXmlElement* e) {
       const SInitInfoFont f = ReadFont(e);
       // Of 25 children 24 have names, but reading stops at 19 records. Records 0 to 2 hold L0 to
       // L2; from record 3 on, record i holds L(i+1), so record 18 holds L19 and L20 to L24 are
       // dropped.
       ASSERT_EQ(f.CountLanguage, 19);
       EXPECT_STREQ(f.Languages[0].Name, L"L0");
       EXPECT_STREQ(f.Languages[3].Name, L"L4");  // the nameless fourth child took no record
       EXPECT_STREQ(f.Languages[18].Name, L"L19");
       EXPECT_FLOAT_EQ(f.Languages[18].Scale, 2.0f);
     }},
    {"ScaleLimitsAreRaised", R"(<Text MaxScale="0" MinScale="-3"/>)",
     [](const TiXmlElement* e) {
       const SInitInfoText t = ReadText(e);
       // The two limits have different floors: MaxScale goes from 0 up to 0.01, MinScale from -3
       // up to 0.
       EXPECT_FLOAT_EQ(t.MaxScale, 0.01f);
       EXPECT_FLOAT_EQ(t.MinScale, 0.0f);
     }},
    {"WrapOffDoesNotCount", R"(<Text fPerenos="0"/>)",
     [](const TiXmlElement* e) {
       // Starting at -1 proves that the 0 checked below was written by the reader.
       int given = -1;
       const SInitInfoText t = ReadText(e, &given);
       EXPECT_EQ(given, 0);
       EXPECT_EQ(t.Given, 0);
     }},
    {"AnyColourCounts", R"(<Text Color="0"/>)",
     [](const TiXmlElement* e) {
       int given = -1;
       const SInitInfoText t = ReadText(e, &given);
       // A colour counts by being present, even with the value 0, unlike fPerenos="0" in the case
       // above.
       EXPECT_EQ(given, 1);
       EXPECT_EQ(t.Given, 1);
       EXPECT_EQ(t.Color, 0u);
     }},
    {"RectByHeightLiesBelowItsTopAndDoesNotCount", R"(<Text><Rect x="10" y="50" w="30" h="20"/></Text>)",
     [](const TiXmlElement* e) {
       int given = -1;
       const SInitInfoText t = ReadText(e, &given);
       EXPECT_EQ(given, 0);
       EXPECT_FLOAT_EQ(t.Rect.left, 10);
       EXPECT_FLOAT_EQ(t.Rect.top, 50);
       // Right is x + w = 10 + 30 = 40. Bottom is y - h = 50 - 20 = 30, because y grows upwards
       // here and the height is measured down from the top.
       EXPECT_FLOAT_EQ(t.Rect.right, 40);
       EXPECT_FLOAT_EQ(t.Rect.bottom, 30);
       EXPECT_FLOAT_EQ(t.Rect.width, 30);
       EXPECT_FLOAT_EQ(t.Rect.height, 20);
     }},
    {"KeywordsCompareExactly", R"(<Text VOrientation="top" HOrientation="RIGHT"/>)",
     [](const TiXmlElement* e) {
       // Lower-case "top" is not recognised, so the vertical part stays at its default 4, while
       // RIGHT gives 2.
       EXPECT_EQ(ReadText(e).Orientation, 4u | 2u);
       EXPECT_EQ(zelgame::LoadTextOrientation(e), 4u | 2u);
     }},
    {"RectBesideTriggerMouseWins",
     R"(<Text><TriggerMouse FileName="missing.ZELM" ModelName="M"/><Rect left="1" top="8" right="5" bottom="2"/></Text>)",
     [](const TiXmlElement* e) {
       int given = -1;
       const SInitInfoText t = ReadText(e, &given);
       EXPECT_EQ(given, 0);
       // The rectangle is taken from Rect, giving a height of 8 - 2 = 6, and the model named by
       // TriggerMouse has no effect on it.
       EXPECT_EQ(t.Rect, zelmath::Rect2<float>(1, 8, 5, 2));
       EXPECT_FLOAT_EQ(t.Rect.height, 6);
     }},
};

// The case name becomes part of the test name, so it must be unique within the table and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Readers, ReaderEdgeCase, ::testing::ValuesIn(kReaderCases),
                         [](const ::testing::TestParamInfo<SReaderCase>& info) { return info.param.name; });

TEST(InitInfoReaders, TextTakesWhatTheElementLeavesOutFromTheDefault) {
  DefaultsGuard guard;
  SInitInfoText& def = *zelgame::GetDefInitText();
  // Each of these defaults differs from what a plain record would be expected to show, so a value
  // found later can be traced to this description.
  def.Effect = 3;
  def.ColorEffect = 0xFF102030u;
  def.fPerenos = 2;
  zel::CopyWideString(def.PerenosString, 100, L"- ");
  def.TypeScale = 1;
  const CParsed doc(R"(<Text Color="0x80FFFFFF" PerenosString="" fEraseRect="1" HOrientation="LEFT"/>)");
  int given = -1;
  const SInitInfoText t = ReadText(doc.Root(), &given);
  EXPECT_EQ(given, 1);
  EXPECT_EQ(t.Effect, 3u);
  EXPECT_EQ(t.Color, 0x80FFFFFFu);
  EXPECT_EQ(t.ColorEffect, 0xFF102030u);
  EXPECT_EQ(t.fPerenos, 2);
  EXPECT_STREQ(t.PerenosString, L"");  // present and empty: taken, not counted
  EXPECT_EQ(t.fEraseRect, 1);
  EXPECT_EQ(t.TypeScale, 1);
  EXPECT_EQ(t.Orientation, 4u | 0u);

  // A null element: everything from the default, alignment and rectangle as they were.
  SInitInfoText kept;
  // Preset so that the checks can tell values left alone from values taken from the default, such
  // as Effect.
  kept.Orientation = 10;
  kept.Rect.Set(1, 2, 3, 4);
  EXPECT_EQ(zelgame::LoadInitInfoText(kept, nullptr, L"", L""), 0);
  EXPECT_EQ(kept.Effect, 3u);
  EXPECT_STREQ(kept.PerenosString, L"- ");
  EXPECT_EQ(kept.Orientation, 10u);
  EXPECT_EQ(kept.Rect, zelmath::Rect2<float>(1, 2, 3, 4));
}

TEST(InitInfoReaders, FontNamesAndLimitsFromTheDefaultOrCut) {
  DefaultsGuard guard;
  SInitInfoFont& def = *zelgame::GetDefInitFont();
  zel::CopyWideString(def.Name, 100, L"DefaultName");
  zel::CopyWideString(def.RenderNameShadow, 100, L"RS_SHADOW");
  def.MaxChar = 700;
  def.Width = 12;
  // Longer than the name field: 150 characters are cut to 99, and the 80-character language name
  // below to 49, which leaves room for the terminator.
  const std::string longName(150, 'n');
  const CParsed doc("<Font Name=\"" + longName + "\" RenderName=\"\" RenderNameEffect=\"RS_FX\">"
                    "<Language Name=\"" + std::string(80, 'l') + "\" IntervalX=\"2\" IntervalY=\"-1\"/></Font>");
  const SInitInfoFont f = ReadFont(doc.Root());
  EXPECT_EQ(std::wstring(f.Name), std::wstring(99, L'n'));
  EXPECT_STREQ(f.RenderName, L"RS_FONTRENDER");  // empty: the default's
  EXPECT_STREQ(f.RenderNameShadow, L"RS_SHADOW");
  EXPECT_STREQ(f.RenderNameEffect, L"RS_FX");
  EXPECT_EQ(f.MaxChar, 700u);
  EXPECT_EQ(f.Width, 0);  // never from the default
  ASSERT_EQ(f.CountLanguage, 1);
  EXPECT_EQ(std::wstring(f.Languages[0].Name), std::wstring(49, L'l'));
  // The Language child gives no Scale, and the record then holds the neutral 1 instead of 0.
  EXPECT_FLOAT_EQ(f.Languages[0].Scale, 1.0f);
  EXPECT_EQ(f.Languages[0].IntervalX, 2);
  EXPECT_EQ(f.Languages[0].IntervalY, -1);

  // A null element leaves the record as it was.
  SInitInfoFont kept;
  kept.ScaleX = 4;
  zelgame::LoadInitInfoFont(kept, nullptr);
  EXPECT_FLOAT_EQ(kept.ScaleX, 4);
}

TEST(InitInfoReaders, KeyTextRectAndVector) {
  zelgame::SInitInfoKeyText key;
  {
    const CParsed doc(R"(<T KeyText="" NameText="Hello"/>)");
    // An empty KeyText falls back to the key passed in, while NameText comes from the element.
    zelgame::LoadInitInfoKeyText(key, doc.Root(), L"menu");
    EXPECT_STREQ(key.KeyText, L"menu");
    EXPECT_STREQ(key.NameText, L"Hello");
    // With a null element the fallback key is not used: both texts are cleared, including the
    // "Hello" from the call before.
    zelgame::LoadInitInfoKeyText(key, nullptr, L"menu");
    EXPECT_STREQ(key.KeyText, L"");
    EXPECT_STREQ(key.NameText, L"");
  }
  {
    const CParsed doc(R"(<R LEFT="3" right="9"/>)");
    // The sevens show that sides missing from the element are written as 0, not left alone. LEFT
    // is found despite its case, and the width follows as 9 - 3 = 6.
    zelmath::Rect2<float> r(7, 7, 7, 7);
    zelgame::LoadRectFromElement(r, doc.Root());
    EXPECT_EQ(r, zelmath::Rect2<float>(3, 0, 9, 0));
    EXPECT_FLOAT_EQ(r.width, 6);
    EXPECT_FLOAT_EQ(r.scaleX, 1);
    zelgame::LoadRectFromElement(r, nullptr);
    EXPECT_EQ(r, zelmath::Rect2<float>());
  }
  {
    const CParsed doc(R"(<V X="1.5" z="-2"/>)");
    // Same rule as for the rectangle: X matches in any case, and the missing y turns from 9 into
    // 0.
    zelmath::Vec3<float> v(9, 9, 9);
    zelgame::LoadVec3FromElement(v, doc.Root());
    EXPECT_EQ(v, zelmath::Vec3<float>(1.5f, 0, -2));
    zelgame::LoadVec3FromElement(v, nullptr);
    EXPECT_EQ(v, zelmath::Vec3<float>());
  }
}

TEST(InitInfoReaders, RichTextStartsFromItsOwnDefaults) {
  DefaultsGuard guard;
  zelgame::GetDefInitText()->Color = 0xFF00FF00u;
  const CParsed doc(R"(<Text fPerenos="1"><TriggerMouse FileName="x.ZELM" ModelName="M"/></Text>)");
  SInitInfoText t;
  // Preset to show that this reader clears the rectangle, where LoadInitInfoText leaves it as it
  // was when no box is found.
  t.Rect.Set(1, 1, 2, 2);
  EXPECT_EQ(zelgame::LoadInitInfoTextRich(t, doc.Root()), 1);
  EXPECT_EQ(t.Effect, 0u);  // the default text description's effect, over Init's 2
  EXPECT_EQ(t.Color, 0xFF00FF00u);
  EXPECT_EQ(t.Rect, zelmath::Rect2<float>());
  // 4 and 1 are the vertical and horizontal defaults, as the element has no alignment keywords.
  EXPECT_EQ(t.Orientation, 5u);

  zelgame::GetDefInitText()->Effect = 6;
  // The null call reuses t, so the 6 proves that the default description is read again on this
  // path.
  EXPECT_EQ(zelgame::LoadInitInfoTextRich(t, nullptr), 0);
  EXPECT_EQ(t.Effect, 6u);
}

// Text rectangles from the boxes of a real model file.
class InitInfoTextModelTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    CaptureLog();
    ASSERT_TRUE(InitRecording(64, 48));
    m_dir = std::make_unique<moru_test::CScratchDir>("initinfo_model");
    zelmodelfile::SModelFile file;
    zelmodelfile::SModel box;
    box.name = "Caption";
    // Two triangles spanning x -3..5 and z -1..4 (y 0.5..2 does not matter).
    box.vertices = {{-3, 0.5f, -1}, {5, 2, 4}, {5, 0.5f, -1}, {-3, 0.5f, -1}, {-3, 2, 4}, {5, 2, 4}};
    // A second model with a different box, from 0 to 1 on both axes, so that picking the wrong
    // model fails ExpectCaptionBox.
    zelmodelfile::SModel other;
    other.name = "Other";
    other.vertices = {{0, 0, 0}, {1, 0, 1}, {1, 0, 0}};
    file.models = {box, other};
    std::string error;
    ASSERT_TRUE(zelmodelfile::CModelFileWriter::Save(file, *m_dir / "Texts.ZELM", error)) << error;
    m_file = moru_test::Wide(*m_dir / "Texts.ZELM");
  }
  void TearDown() override {
    DefaultsGuard::Restore();
    CRenderSystemTest::TearDown();
  }
  static void ExpectCaptionBox(const SInitInfoText& t) {
    // The box maps x to left and right and z to bottom and top: left -3, top 4, right 5, bottom
    // -1. That gives a width of 5 + 3 = 8 and a height of 4 + 1 = 5.
    EXPECT_EQ(t.Rect, zelmath::Rect2<float>(-3, 4, 5, -1));
    EXPECT_FLOAT_EQ(t.Rect.width, 8);
    EXPECT_FLOAT_EQ(t.Rect.height, 5);
  }

  std::unique_ptr<moru_test::CScratchDir> m_dir;
  std::wstring m_file;
};

TEST_F(InitInfoTextModelTest, TriggerMouseTakesTheNamedModelsBoxAndCounts) {
  const CParsed doc("<Text><TriggerMouse FileName=\"" + moru_test::Narrow(m_file) + "\" ModelName=\"Caption\"/></Text>");
  SInitInfoText t;
  EXPECT_EQ(zelgame::LoadInitInfoText(t, doc.Root(), L"", L""), 1) << Log();
  ExpectCaptionBox(t);

  // Without FileName the default model file is asked.
  const CParsed byDefault(R"(<Text><TriggerMouse ModelName="Caption"/></Text>)");
  SInitInfoText d;
  // The element's ModelName wins over the default model "Other"; just the file comes from the
  // defaults.
  EXPECT_EQ(zelgame::LoadInitInfoText(d, byDefault.Root(), m_file.c_str(), L"Other"), 1);
  ExpectCaptionBox(d);
}

TEST_F(InitInfoTextModelTest, AModelTheFileLacksLeavesTheRectangleUncounted) {
  const CParsed doc("<Text><TriggerMouse FileName=\"" + moru_test::Narrow(m_file) + "\" ModelName=\"Nope\"/></Text>");
  SInitInfoText t;
  // A preset rectangle separates "left alone" from "cleared"; the file itself exists, so the
  // missing model is what is tested.
  t.Rect.Set(1, 2, 3, 4);
  EXPECT_EQ(zelgame::LoadInitInfoText(t, doc.Root(), L"", L""), 0);
  EXPECT_EQ(t.Rect, zelmath::Rect2<float>(1, 2, 3, 4));
}

TEST_F(InitInfoTextModelTest, TheDefaultModelGivesTheBoxWithoutCounting) {
  SInitInfoText t;
  // The rectangle is filled but the result is 0, whereas the same box reached through TriggerMouse
  // returns 1.
  EXPECT_EQ(zelgame::LoadInitInfoText(t, nullptr, m_file.c_str(), L"Caption"), 0);
  ExpectCaptionBox(t);
  // An element without rectangle children takes it too, and a name the file lacks leaves it.
  const CParsed doc(R"(<Text VOrientation="BOTTOM"/>)");
  SInitInfoText e;
  EXPECT_EQ(zelgame::LoadInitInfoText(e, doc.Root(), m_file.c_str(), L"Caption"), 0);
  ExpectCaptionBox(e);
  // BOTTOM gives 8, and the horizontal part stays at its default 1.
  EXPECT_EQ(e.Orientation, 8u | 1u);
  SInitInfoText n;
  n.Rect.Set(1, 2, 3, 4);
  // A default model that cannot be found is no error for the caller: the result is 0 and the
  // preset rectangle survives.
  EXPECT_EQ(zelgame::LoadInitInfoText(n, nullptr, m_file.c_str(), L"Missing"), 0);
  EXPECT_EQ(n.Rect, zelmath::Rect2<float>(1, 2, 3, 4));
}

}  // namespace
