// The kept measures of one text that rich text wraps line by line: on the tool's proportional
// font, in several handle states and interface factors, every tail and piece measures as the
// font's own calls measure it, and measures kept for one state are refused in another.
#include <gtest/gtest.h>

#include <cwctype>
#include <string>

#include "font/BaseFontManager.h"
#include "font/Font.h"
#include "font/FontFixture.h"

namespace {

using zelcore::CBaseFontManager;
using zelcore::CFont;

class TextTailsTest : public moru_test::CFontTest {
 protected:
  void SetUp() override {
    CFontTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it is checked here
    // before the font manager is used.
    if (HasFatalFailure()) return;
    ASSERT_EQ(AddToolFont(), S_OK) << Log();
    ASSERT_EQ(Fonts().CreateFontW(m_font, moru_test::Wide(moru_test::ToolFont().name).c_str(), 0, 64, 1), S_OK);
  }
  void TearDown() override {
    m_font.Release(0);
    CFontTest::TearDown();
  }
  // The cut search of a text block over the font's per-character calls.
  void CutSearch(int mode, const std::wstring& text, float width, int& stop, int& lastBlank) {
    float w = 0.0f;
    lastBlank = -1;
    int i = 0;
    for (; i < int(text.size()); ++i) {
      float cw = 0.0f, ch = 0.0f;
      m_font.GetCharLength(mode, 2, text[size_t(i)], cw, ch);
      w += cw;
      if (w > width) break;
      // Spacing is added after the width test, so it counts only against the next character. With
      // widths 5 and 7, spacing 1 and a limit of 12, the second character reaches exactly 12 and
      // fits; the 13 that follows matters only to a third.
      if (i > 0) w += m_font.GetIntervalX(mode, 2, text[size_t(i) - 1], text[size_t(i)]);
      if (std::iswspace(text[size_t(i)])) lastBlank = i + 1;
    }
    // After a break this is the first character that did not fit; without one it is the text's
    // length.
    stop = i;
  }
  CFont m_font;
};

TEST_F(TextTailsTest, EveryTailMeasuresAsTheFontsOwnCalls) {
  // Capitals side by side, repeated letters, punctuation, blanks and Cyrillic give many different
  // neighbours, which matters because the spacing is asked for by pairs of characters.
  const std::wstring text = L"Lanterns of the islands, went out: ONE by one (WAVY ffi) \u0416\u0436 t.";
  struct SState {
    const char* name;
    int mode;
    float scaleX, scaleY;
    int intervalX, raster;
    float orthoW, orthoH;  // the design size; the interface factors follow
  };
  const SState states[] = {
      {"plain", 0, 1.0f, 1.0f, 1, 1, 0, 0},
      {"scaled and spaced", 0, 1.37f, 0.8f, 3, 1, 0, 0},
      {"whole raster scales", 0, 1.6f, 1.6f, 0, 2, 0, 0},
      {"interface factors", 0, 1.0f, 1.0f, 2, 1, 320.0f, 120.0f},
      {"render mode 1", 1, 1.25f, 1.0f, 2, 1, 320.0f, 120.0f},
  };
  for (const SState& s : states) {
    SCOPED_TRACE(s.name);
    // A size of 0 leaves the interface factors alone and does not restore them. The rows that set
    // a size therefore come last, or the rows meant for the fixture's own factors would run with
    // changed ones.
    if (s.orthoW > 0) {
      m_render->Set2DOrthoInfo(s.orthoW, s.orthoH);
      m_render->CalculateInterfaceKoef();
    }
    m_font.SetScaleX(s.scaleX);
    m_font.SetScaleY(s.scaleY);
    m_font.SetIntervalX(s.intervalX);
    m_font.SetScaleRaster(s.raster);
    CBaseFontManager::STextTails tails;
    // The measures belong to the handle's state at this moment, so they are made after all the
    // setters.
    ASSERT_TRUE(Fonts().MakeTextTails(m_font, s.mode, 2, text, tails));
    float whole = 0.0f, h = 0.0f;
    m_font.GetTextLength(s.mode, 2, text.c_str(), whole, h);
    for (size_t at = 0; at < text.size(); ++at) {
      SCOPED_TRACE("from " + std::to_string(at));
      const std::wstring tail = text.substr(at);
      for (size_t count : {size_t(1), size_t(5), tail.size()}) {
        // Near the end of the text fewer than five characters remain, and that count is skipped.
        if (count > tail.size()) continue;
        float w = 0.0f, ht = 0.0f, ew = 0.0f, eh = 0.0f;
        ASSERT_TRUE(Fonts().TailLength(m_font, tails, at, count, w, ht));
        m_font.GetTextLength(s.mode, 2, tail.c_str(), int(count), ew, eh);
        // The floats are compared exactly, with no tolerance: a tail that differs only in rounding
        // could break a line at another place than the font's own calls.
        EXPECT_EQ(w, ew) << count << " characters";
        EXPECT_EQ(ht, eh) << count << " characters";
      }
      // The widths run from less than a pixel, through cuts inside the text, to twice the whole
      // width, where the search should reach the end.
      for (float width : {0.5f, whole / 7.0f, whole / 3.0f, whole * 2.0f}) {
        int stop = 0, blank = 0, eStop = 0, eBlank = 0;
        ASSERT_TRUE(Fonts().TailCutSearch(m_font, tails, at, width, stop, blank));
        // The reference runs on the cut-off tail, so both results count from the tail's start, not
        // from the start of the whole text.
        CutSearch(s.mode, tail, width, eStop, eBlank);
        EXPECT_EQ(stop, eStop) << "width " << width;
        EXPECT_EQ(blank, eBlank) << "width " << width;
      }
      float tw = 0.0f, th = 0.0f;
      m_font.GetTextLength(s.mode, 2, tail.c_str(), tw, th);
      for (float limit : {tw - 1.0f, tw, tw + 1.0f}) {
        // The 3 stands for width already taken before the tail. With a tail of 40 and a limit of
        // 41, 3 + 40 = 43 is over, so the answer is 1.
        EXPECT_EQ(Fonts().TailPassesWidth(m_font, tails, at, 3.0f, limit), 3.0f + tw > limit ? 1 : 0) << limit;
      }
      EXPECT_EQ(Fonts().TailHeight(tails, at), th);
      // The line gap is that of the tail's first character.
      EXPECT_EQ(Fonts().TailLineGap(tails, at), m_font.GetIntervalY(s.mode, 2, text[at]));
    }
  }
}

TEST_F(TextTailsTest, MeasuresKeptForOneStateAreRefusedInAnother) {
  const std::wstring text = L"went out one by one";
  CBaseFontManager::STextTails tails;
  ASSERT_TRUE(Fonts().MakeTextTails(m_font, 0, 2, text, tails));
  float w = 0.0f, h = 0.0f;
  int stop = 0, blank = 0;
  // This must succeed first, so that the refusals below can only come from the changes.
  ASSERT_TRUE(Fonts().TailLength(m_font, tails, 0, 4, w, h));
  struct SChange {
    const char* name;
    void (*apply)(CFont&);
    void (*undo)(CFont&);
  };
  const SChange changes[] = {
      {"scale", [](CFont& f) { f.SetScaleX(2.0f); }, [](CFont& f) { f.SetScaleX(1.0f); }},
      {"height", [](CFont& f) { f.SetScaleY(0.5f); }, [](CFont& f) { f.SetScaleY(1.0f); }},
      {"spacing", [](CFont& f) { f.SetIntervalX(40); }, [](CFont& f) { f.SetIntervalX(1); }},
      {"raster", [](CFont& f) { f.SetScaleRaster(2); }, [](CFont& f) { f.SetScaleRaster(1); }},
  };
  m_render->Set2DOrthoInfo(320.0f, 120.0f);
  m_render->CalculateInterfaceKoef();
  // The factors are not put back; new measures are made for them, and the loop below starts from a
  // matching state.
  EXPECT_FALSE(Fonts().TailLength(m_font, tails, 0, 4, w, h)) << "other interface factors";
  ASSERT_TRUE(Fonts().MakeTextTails(m_font, 0, 2, text, tails));
  for (const SChange& c : changes) {
    SCOPED_TRACE(c.name);
    c.apply(m_font);
    EXPECT_FALSE(Fonts().TailLength(m_font, tails, 0, 4, w, h));
    EXPECT_FALSE(Fonts().TailCutSearch(m_font, tails, 0, 50.0f, stop, blank));
    // Here a refusal is -1, since 0 and 1 already mean "fits" and "too wide"; callers must not
    // treat the result as a plain truth value.
    EXPECT_EQ(Fonts().TailPassesWidth(m_font, tails, 0, 0.0f, 50.0f), -1);
    c.undo(m_font);
    // Once the old value is back, the same measures are accepted again: the state is compared by
    // its values, not by whether a setter was called.
    EXPECT_TRUE(Fonts().TailLength(m_font, tails, 0, 4, w, h));
  }
  // Another language's glyphs join the font: its glyph table changed.
  ASSERT_EQ(AddToolFont(L"ru"), S_OK) << Log();
  EXPECT_FALSE(Fonts().TailLength(m_font, tails, 0, 4, w, h));
  EXPECT_FALSE(Fonts().TailLength(m_font, tails, 0, text.size() + 1, w, h)) << "past the text";
}

// A copy measures at once; its first draw makes a vertex buffer of its own, and a copy unloaded
// before its first use gets one only when it is loaded again.
TEST_F(TextTailsTest, ACopyMakesItsVertexBufferAtItsFirstUse) {
  CFont copy(m_font);
  ASSERT_FALSE(copy.Empty());
  float w = 0.0f, h = 0.0f;
  // Measuring comes before any draw, so it cannot depend on the copy having a vertex buffer.
  copy.GetTextLength(0, 2, L"lantern", w, h);
  EXPECT_GT(w, 0.0f);
  const zelmath::Rect2<float> box(0, 0, 200, 60);
  EXPECT_EQ(Fonts().RenderTextPr(copy, box, L"lantern", 0, box, 0xFFFFFFFFu, 0, 0, 0, 0), 1) << Log();
  EXPECT_EQ(copy.GetGlyphCount(), 7);
  EXPECT_FALSE(copy.GetVertexBuffer().Empty());
  // A buffer is named by its heap and its part of that heap together. Two handles may share a
  // heap, so only both numbers being equal would mean a shared buffer.
  EXPECT_FALSE(copy.GetVertexBuffer().HeapID == m_font.GetVertexBuffer().HeapID &&
               copy.GetVertexBuffer().SubBufferID == m_font.GetVertexBuffer().SubBufferID);
  CFont unloaded(m_font);
  // Unloading before the first use must leave the copy without a buffer, and it must not fall back
  // on that of the handle it was copied from.
  unloaded.UnLoad(1);
  EXPECT_TRUE(unloaded.GetVertexBuffer().Empty());
  unloaded.Load(1);
  EXPECT_FALSE(unloaded.GetVertexBuffer().Empty());
}

}  // namespace
