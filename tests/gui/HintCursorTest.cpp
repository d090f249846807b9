// The hint cursor: style loading, the fade in and out driven by requests every frame, a new
// text waiting for the old one, placing beside the pointer and at the screen's edges, the
// bubble backing and its failure, and Clear. On the recording device with the tool's font.
#include <gtest/gtest.h>

#include <string>

#include "font/FontFixture.h"
#include "gui/CursorFixture.h"
#include "gui/HintMouseCursor.h"
#include "support/TgaWriter.h"
#include "widgets/Mislya.h"

namespace {

using zelgame::CHintMouseCursor;
using zelgame::SHintStyle;

class HintCursorTest : public moru_test::CCursorTest {
 protected:
  void SetUp() override {
    CCursorTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    const moru_test::SToolFont& tool = moru_test::ToolFont();
    ASSERT_FALSE(tool.xml.empty());
    ASSERT_EQ(m_render->AddResourceFont(moru_test::Wide(tool.tga).c_str(), moru_test::Wide(tool.xml).c_str(), L"en",
                                        1.0f, 0x10001),
              S_OK)
        << Log();
    m_frame = *m_data / "frame.tga";
    ASSERT_TRUE(moru_test::WriteTgaFile(m_frame, 64, 64, [](int, int) { return 0xFF808080u; }));
  }
  void TearDown() override {
    m_hint.Release();
    CCursorTest::TearDown();
  }
  // A style of the name; appear 0.5 s from alpha 0 and scale 0, disappear 0.25 s to alpha 0 (times
  // that frames of 0.125 s add up to exactly).
  std::string Style(const std::string& name, const std::string& extra = "",
                    const std::string& move = "<Move><Beg Time=\"0.5\" AlphaBeg=\"0\" AlphaEnd=\"1\" ScaleBeg=\"0\""
                                              " ScaleEnd=\"1\"/><End Time=\"0.25\" AlphaEnd=\"0\"/></Move>") {
    return "<HintCursor Name=\"" + name + "\"><Font Name=\"" + moru_test::ToolFont().name +
           "\"/><Text Color=\"0xFF102030\" ColorEffect=\"0xFF405060\"/><Otstup Left=\"-10\" Top=\"-6\" Right=\"12\""
           " Bottom=\"20\"/>" +
           move + extra + "</HintCursor>";
  }
  std::string Bubble() {
    return "<Podlogka><Property RamkaTexture=\"" + m_frame + "\" MisliTexture=\"" + m_frame +
           "\" RenderName=\"MT_MISLYA\" RamkaWidthLeft=\"8\" RamkaWidthCenter=\"8\" RamkaWidthRight=\"8\""
           " RamkaHeightTop=\"8\" RamkaHeightCenter=\"8\" T_du_left=\"0.25\" T_du_center=\"0.25\" T_du_right=\"0.25\""
           " T_du=\"0.25\" T_dv_top=\"0.25\" T_dv_center=\"0.25\" T_dv_bottom=\"0.25\" T_dv=\"0.25\"><Font Name=\"" +
           moru_test::ToolFont().name + "\"/></Property></Podlogka>";
  }
  void Load(const std::string& styles) { ASSERT_EQ(m_hint.Load(Parse("<Cursors>" + styles + "</Cursors>")), 1); }
  // One frame as the cursor runs it: the request, Update, Render.
  void Frame(const wchar_t* text, float dt = 0.125f, int style = 0) {
    if (text) m_hint.SetText(style, text);
    m_hint.Update(dt);
    ASSERT_EQ(m_render->BeginRender(), 1);
    m_hint.Render();
    ASSERT_EQ(m_render->EndRender(), 1);
  }
  SHintStyle& S(int i) { return *m_hint.GetStyle(i); }
  uint32_t AlphaByte(int i) { return S(i).TextInfo.Color >> 24; }

  CHintMouseCursor m_hint;
  std::string m_frame;
};

TEST_F(HintCursorTest, RequestsEveryFrameFadeInAndStayAndTheirEndFadesOut) {
  Load(Style("a"));
  ASSERT_EQ(m_hint.GetCountStyles(), 1);
  m_hint.UpdatePosition(zelmath::Vec2<float>(100, 100));
  std::vector<uint32_t> alphas;
  for (int i = 0; i < 6; ++i) {
    Frame(L"Lantern");
    alphas.push_back(AlphaByte(0));
    EXPECT_EQ(AlphaByte(0), S(0).TextInfo.ColorEffect >> 24);  // both colours follow the alpha
  }
  // 0.25, 0.5, 0.75 of the way, then the end values.
  EXPECT_EQ(alphas, (std::vector<uint32_t>{63, 127, 191, 255, 255, 255}));
  EXPECT_EQ(S(0).State, SHintStyle::SHOWN);
  EXPECT_FLOAT_EQ(S(0).Matrix.m[0][0], 1.0f);
  EXPECT_EQ(S(0).TextInfo.Color & 0xFFFFFF, 0x102030u);
  // No request in a frame: the Render of that frame starts the fade-out.
  Frame(nullptr);
  EXPECT_EQ(S(0).State, SHintStyle::DISAPPEARING);
  Frame(nullptr);
  EXPECT_EQ(AlphaByte(0), 127u);
  Frame(nullptr);
  EXPECT_EQ(S(0).State, SHintStyle::HIDDEN);
  EXPECT_EQ(m_hint.GetCurrent(), -1);
  EXPECT_TRUE(S(0).Text.empty());
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

TEST_F(HintCursorTest, ANewTextWaitsForTheOldOneToFadeOut) {
  Load(Style("a") + Style("b"));
  m_hint.UpdatePosition(zelmath::Vec2<float>(100, 100));
  for (int i = 0; i < 5; ++i) Frame(L"first");
  ASSERT_EQ(S(0).State, SHintStyle::SHOWN);
  // Another text of the same style: the old one fades out over 0.2 s before the new one starts.
  Frame(L"second");
  EXPECT_EQ(S(0).Text, L"first");
  EXPECT_EQ(S(0).State, SHintStyle::DISAPPEARING);
  Frame(L"second");
  EXPECT_EQ(S(0).Text, L"second");
  EXPECT_EQ(S(0).State, SHintStyle::APPEARING);
  EXPECT_EQ(m_hint.GetCurrent(), 0);
  // Another style: the same wait, then that style is current.
  for (int i = 0; i < 5; ++i) Frame(L"second");
  Frame(L"other", 0.125f, 1);
  EXPECT_EQ(m_hint.GetCurrent(), 0);
  EXPECT_EQ(m_hint.GetNext(), 1);
  Frame(L"other", 0.125f, 1);
  EXPECT_EQ(m_hint.GetCurrent(), 1);
  EXPECT_EQ(S(1).Text, L"other");
  EXPECT_EQ(S(0).State, SHintStyle::HIDDEN);
  // Unknown styles and empty texts are ignored.
  const int next = m_hint.GetNext();
  m_hint.SetText(L"none", L"x");
  m_hint.SetText(5, L"x");
  m_hint.SetText(0, L"");
  EXPECT_EQ(m_hint.GetNext(), next);
  EXPECT_EQ(m_hint.GetCurrent(), 1);
}

TEST_F(HintCursorTest, AppearTimeZeroAndClear) {
  Load(Style("still", "", ""));  // no "Move": appear time 0
  m_hint.UpdatePosition(zelmath::Vec2<float>(50, 50));
  m_hint.SetText(0, L"At once");
  EXPECT_EQ(S(0).State, SHintStyle::APPEARING);
  m_hint.Update(0.01f);
  EXPECT_EQ(S(0).State, SHintStyle::SHOWN);
  EXPECT_EQ(AlphaByte(0), 255u);
  m_hint.Render();
  // Clear during the appearing phase hides at once.
  m_hint.Release();
  Load(Style("a"));
  m_hint.SetText(0, L"Lantern");
  m_hint.Update(0.1f);
  ASSERT_EQ(S(0).State, SHintStyle::APPEARING);
  m_hint.Clear();
  EXPECT_EQ(S(0).State, SHintStyle::HIDDEN);
  EXPECT_TRUE(S(0).Text.empty());
  EXPECT_EQ(m_hint.GetCurrent(), -1);
}

TEST_F(HintCursorTest, PlacedBesideThePointerAndInsideTheScreenAtItsEdges) {
  Load(Style("plain") + Style("bubble", Bubble()));
  ASSERT_EQ(m_hint.GetCountStyles(), 2);
  ASSERT_NE(S(1).Backing, nullptr) << Log();
  for (int style = 0; style < 2; ++style) {
    SCOPED_TRACE(style);
    m_hint.Clear();
    m_hint.SetText(style, L"Lantern");
    m_hint.UpdatePosition(zelmath::Vec2<float>(100, 100));
    m_hint.Update(0.5f);
    EXPECT_FLOAT_EQ(S(style).Matrix.m[3][0], 112);  // px + R
    EXPECT_FLOAT_EQ(S(style).Matrix.m[3][1], 120);  // py + B
    m_hint.UpdatePosition(zelmath::Vec2<float>(635, 475));
    EXPECT_FLOAT_EQ(S(style).Matrix.m[3][0], 625);  // px + L
    EXPECT_FLOAT_EQ(S(style).Matrix.m[3][1], 469);  // py + T
    if (style == 0) {
      // Plain text grows left and up from the corner.
      EXPECT_LT(S(0).TextRect.left, 0);
      EXPECT_FLOAT_EQ(S(0).TextRect.right, 0);
      EXPECT_LT(S(0).TextRect.top, 0);
    } else {
      const zelmath::Vec3<float> at = S(1).Backing->GetPosition(0);
      EXPECT_NEAR(at.x, 625, 0.01);
      EXPECT_NEAR(at.y, 469, 0.01);
    }
  }
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

TEST_F(HintCursorTest, BadStylesAreDroppedAndAFailedBubbleDrawsPlainText) {
  Load("<HintCursor/><HintCursor Name=\"\"><Font/></HintCursor><HintCursor Name=\"nofont\"/>"
       "<HintCursor Name=\"badfont\"><Font Name=\"NoSuchFont\"/></HintCursor>" +
       Style("fallback", "<Podlogka><Property><Font Name=\"NoSuchFont\"/></Property></Podlogka>") + Style("a") +
       Style("a", "", ""));
  EXPECT_EQ(LogCount("No find attribute name for hint cursor"), 1) << Log();
  EXPECT_EQ(LogCount("empty name hint cursor"), 1);
  EXPECT_EQ(LogCount("No fond teg Font for hint cursor"), 1);
  EXPECT_EQ(LogCount("Init font for hint cursor badfont."), 1);
  EXPECT_EQ(LogCount("Init podlogka for hint cursor name fallback"), 1);
  EXPECT_EQ(LogCount("Load Hint Cursor."), 4);
  ASSERT_EQ(m_hint.GetCountStyles(), 3);
  EXPECT_EQ(S(0).Backing, nullptr);
  // The first of two styles of one name is the one found.
  m_hint.SetText(L"a", L"x");
  EXPECT_EQ(m_hint.GetCurrent(), 1);
  m_hint.Clear();
  // The style without its bubble draws its text itself.
  m_hint.SetText(L"fallback", L"Plain");
  m_hint.UpdatePosition(zelmath::Vec2<float>(100, 100));
  m_hint.Update(0.5f);
  ASSERT_EQ(m_render->BeginRender(), 1);
  const int before = CountCalls("DrawPrimitive");
  m_hint.Render();
  EXPECT_GT(CountCalls("DrawPrimitive"), before);
  EXPECT_EQ(m_render->EndRender(), 1);
  EXPECT_EQ(m_hint.Load(nullptr), 0);
}

}  // namespace
