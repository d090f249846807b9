// The mouse cursor's descriptions: which cursors are kept under which names and indices, the
// frame programs the "Animation" children build, how the frames advance, and the quad of a
// frame. On the recording device; the real-window tests are in tests/engine-window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/CursorFixture.h"
#include "gui/MouseCursor.h"

namespace {

using zelgame::CMouseCursor;
using zelgame::SCursorEntry;

class MouseCursorTest : public moru_test::CCursorTest {
 protected:
  void SetUp() override {
    CCursorTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    m_strip4 = Strip("strip4.tga", 4);
    m_strip3 = Strip("strip3.tga", 3);
  }
  void TearDown() override {
    m_cursor.Release(0);  // before the render system goes
    CCursorTest::TearDown();
  }
  // A "GameCursor" of the name with a "Cursor" image of the texture and the inner XML.
  std::string Game(const std::string& name, const std::string& texture, const std::string& inner,
                   const std::string& textureAttributes = "") {
    return "<GameCursor" + (name.empty() ? std::string() : " Name=\"" + name + "\"") + "><Cursor><Texture Name=\"" +
           texture + "\" " + textureAttributes + "/>" + inner + "</Cursor></GameCursor>";
  }
  HRESULT Load(const std::string& body) { return m_cursor.Load(Parse("<Cursors>" + body + "</Cursors>")); }
  // The program as frame numbers, -1 for a loop step.
  std::vector<int> Program(int index) {
    std::vector<int> out;
    if (SCursorEntry* e = m_cursor.GetEntry(index, false))
      for (const auto& f : e->Program) out.push_back(f.Loop ? -1 : f.Frame);
    return out;
  }
  // u0 of the drawn quad (the left edge), in frames.
  float Frame() const { return m_cursor.GetQuad(false)[1 * 5 + 3] * 4.0f; }

  CMouseCursor m_cursor;
  std::string m_strip4, m_strip3;
};

TEST_F(MouseCursorTest, DescriptionsGiveNamesIndicesAndFramePrograms) {
  struct SCase {
    const char* what;
    std::string animation;
    int frames;
    std::vector<int> program;
  };
  const std::vector<SCase> cases = {
      {"explicit frames mirrored and looped", "<Animation><Cadr Num=\"2\"/><Cadr Num=\"0\"/><Reverse/><Loop/></Animation>",
       4, {2, 0, 2, -1}},
      {"default order mirrored and looped", "<Animation DefTime=\"0.2\"><Reverse/><Loop/></Animation>", 3,
       {0, 1, 2, 1, 0, -1}},
      {"descending default order", "<Animation Reverse=\"1\"><Loop/></Animation>", 3, {2, 1, 0, -1}},
      {"no children", "<Animation/>", 4, {}},
      {"a time for a frame keeps the order", "<Animation><Time Num=\"1\" time=\"0.5\"/></Animation>", 3, {0, 1, 2}},
      {"children after the loop are ignored", "<Animation><Loop/><Cadr Num=\"1\"/></Animation>", 3, {0, 1, 2, -1}},
      {"an unknown child keeps the previous kind", "<Animation><Cadr Num=\"1\"/><Other Num=\"0\"/></Animation>", 3,
       {1, 0}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    m_cursor.Release(0);
    const std::string texture = c.frames == 4 ? m_strip4 : m_strip3;
    ASSERT_EQ(Load(Game("c", texture, c.animation, "CountCadr=\"" + std::to_string(c.frames) + "\"")), 0) << Log();
    ASSERT_EQ(m_cursor.GetCountCursors(), 1);
    EXPECT_EQ(Program(0), c.program);
  }
  // The default time is "DefTime"; a frame's own time overrides it.
  m_cursor.Release(0);
  ASSERT_EQ(Load(Game("c", m_strip3, "<Animation DefTime=\"0.2\"><Time Num=\"1\" time=\"0.5\"/></Animation>",
                      "CountCadr=\"3\"")),
            0);
  const SCursorEntry* e = m_cursor.GetEntry(0, false);
  ASSERT_NE(e, nullptr);
  EXPECT_FLOAT_EQ(e->Program[0].Time, 0.2f);
  EXPECT_FLOAT_EQ(e->Program[1].Time, 0.5f);
  EXPECT_FLOAT_EQ(e->TextureWidth, 96.0f);  // the texture's own size
  EXPECT_FLOAT_EQ(e->TextureHeight, 32.0f);

  // Names: a cursor without a name is skipped, the first of two with one name keeps it.
  m_cursor.Release(0);
  ASSERT_EQ(Load(Game("", m_strip4, "") + Game("a", m_strip4, "", "CountCadr=\"0\"") +
                 Game("a", m_strip3, "", "CountCadr=\"3\"") + "<GameCursor Name=\"sys\"><SysCursor><Texture Name=\"" +
                 m_strip4 + "\"/></SysCursor></GameCursor>"),
            0);
  ASSERT_EQ(m_cursor.GetCountCursors(), 3);
  EXPECT_EQ(m_cursor.GetEntry(0, false)->CountCadr, 1);  // "CountCadr" 0 counts as 1
  EXPECT_TRUE(m_cursor.SetCursor(L"a", 0));
  EXPECT_EQ(m_cursor.GetNumberTempCursor(), 0);
  EXPECT_TRUE(m_cursor.SetCursor(1, 0));
  EXPECT_EQ(m_cursor.GetEntry(1, false)->CountCadr, 3);
  EXPECT_EQ(m_cursor.GetEntry(2, false), nullptr);
  ASSERT_NE(m_cursor.GetEntry(2, true), nullptr);
  EXPECT_TRUE(m_cursor.IsTempCursorSystem());  // cursor 1 has no system-look image
  EXPECT_TRUE(m_cursor.SetCursor(L"sys", 0));
  EXPECT_FALSE(m_cursor.IsTempCursorSystem());
  EXPECT_FALSE(m_cursor.SetCursor(-1, 0));
  EXPECT_FALSE(m_cursor.SetCursor(3, 0));
  EXPECT_FALSE(m_cursor.SetCursor(L"none", 0));
  EXPECT_EQ(m_cursor.GetNumberTempCursor(), 2);
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

TEST_F(MouseCursorTest, BadImagesAndStepsAreLoggedAndDropped) {
  ASSERT_EQ(Load(Game("bad", m_strip4, "<Animation><Cadr Num=\"4\"/><Cadr Num=\"-1\"/><Cadr Num=\"1\"/></Animation>",
                      "CountCadr=\"4\"") +
                 "<GameCursor Name=\"none\"><Cursor/></GameCursor>" +
                 "<GameCursor Name=\"noname\"><Cursor><Texture/></Cursor></GameCursor>" +
                 "<GameCursor Name=\"missing\"><Cursor><Texture Name=\"nothing.tga\"/></Cursor></GameCursor>"),
            0);
  // The image's own name (its element has none here).
  EXPECT_EQ(LogCount("Load animation cursor  Invalid num cadr."), 2) << Log();
  EXPECT_EQ(Program(0), std::vector<int>{1});
  EXPECT_EQ(LogCount("No find teg &lt;Texture&gt; for info cursor") + LogCount("No find teg <Texture> for info cursor"), 1)
      << Log();
  EXPECT_EQ(LogCount("No find attribute Name for info texture cursor"), 1);
  EXPECT_EQ(LogCount("Load texture cursor"), 1);
  EXPECT_EQ(m_cursor.GetCountCursors(), 1);  // cursors whose images all failed are not added
  // A file that cannot be read.
  EXPECT_EQ(m_cursor.Load(L"Data/Cursors/none.xml"), E_FAIL);
  EXPECT_EQ(LogCount("Load cursors info. No open xml file Data/Cursors/none.xml"), 1) << Log();
  EXPECT_EQ(m_cursor.GetCountCursors(), 0);
}

TEST_F(MouseCursorTest, FramesAdvanceByTheProgramAndStopWithoutALoop) {
  ASSERT_EQ(Load(Game("loop", m_strip4, "<Point XOrientation=\"CENTER\" YOrientation=\"CENTER\"/>"
                                        "<Animation DefTime=\"0.2\"><Reverse/><Loop/></Animation>",
                      "CountCadr=\"4\"") +
                 Game("once", m_strip4, "<Animation DefTime=\"0.2\"/><!-- --><Point><Pos X=\"3\"/></Point>",
                      "CountCadr=\"4\"") +
                 Game("held", m_strip4, "<Animation DefTime=\"0.2\"><Time Num=\"3\" time=\"0.2\"/></Animation>",
                      "CountCadr=\"4\"")),
            0)
      << Log();
  ASSERT_TRUE(m_cursor.SetCursor(L"loop", 1));
  // The quad around the hot spot: half a frame each way.
  const float* q = m_cursor.GetQuad(false);
  EXPECT_FLOAT_EQ(q[0], 16);
  EXPECT_FLOAT_EQ(q[1], -16);
  EXPECT_FLOAT_EQ(q[5], -16);
  EXPECT_FLOAT_EQ(q[2], 0.1f);
  EXPECT_FLOAT_EQ(q[11], 16);
  EXPECT_FLOAT_EQ(Frame(), 0);
  EXPECT_FLOAT_EQ(q[3] - q[8], 0.25f);  // one frame wide
  // 0, 1, 2, 3, 2, 1, 0, then back to the start: a step is left only after more than 0.2 s.
  const std::vector<int> expected = {0, 1, 2, 3, 2, 1, 0, 0, 1};
  std::vector<int> seen;
  for (size_t i = 0; i < expected.size(); ++i) {
    seen.push_back(int(Frame() + 0.5f));
    m_cursor.Update(0.1f);
    m_cursor.Update(0.1001f);
  }
  EXPECT_EQ(seen, expected);
  // Choosing the current cursor again without a restart changes nothing.
  const float before = Frame();
  EXPECT_TRUE(m_cursor.SetCursor(L"loop", 0));
  EXPECT_FLOAT_EQ(Frame(), before);

  // "held" has the default program (0, 1, 2, 3) and no loop: the last step holds.
  ASSERT_TRUE(m_cursor.SetCursor(L"held", 1));
  for (int i = 0; i < 20; ++i) m_cursor.Update(0.15f);
  EXPECT_FLOAT_EQ(Frame(), 3);
  EXPECT_EQ(m_cursor.GetEntry(2, false)->Playing, 0);
  EXPECT_TRUE(m_cursor.SetCursor(L"held", 0));  // no restart
  EXPECT_FLOAT_EQ(Frame(), 3);
  EXPECT_TRUE(m_cursor.SetCursor(2, 1));  // the restart plays it again
  EXPECT_FLOAT_EQ(Frame(), 0);
  m_cursor.Update(0.25f);
  EXPECT_FLOAT_EQ(Frame(), 1);

  // "once": an "Animation" without children keeps frame 0; the hot spot's "Pos" X moves it.
  ASSERT_TRUE(m_cursor.SetCursor(L"once", 1));
  for (int i = 0; i < 5; ++i) m_cursor.Update(0.3f);
  EXPECT_FLOAT_EQ(Frame(), 0);
  EXPECT_FLOAT_EQ(m_cursor.GetQuad(false)[5], -3);
}

TEST_F(MouseCursorTest, DrawingNeedsTheInsideAndVisibleFlagsAndAlphaIsOnlyStored) {
  ASSERT_EQ(Load(Game("c", m_strip4, "", "CountCadr=\"4\"")), 0);
  ASSERT_TRUE(m_cursor.SetCursor(0, 1));
  ASSERT_EQ(m_render->BeginRender(), 1);
  const int before = CountCalls("DrawPrimitive");
  EXPECT_EQ(m_cursor.Render(), 0);
  EXPECT_EQ(CountCalls("DrawPrimitive"), before);  // not visible yet
  m_cursor.SetVisible(1);
  EXPECT_EQ(m_cursor.Render(), 0);
  EXPECT_EQ(CountCalls("DrawPrimitive"), before + 1);
  m_cursor.SetWindowsCursor(1);  // no system-look image: nothing drawn
  EXPECT_TRUE(m_cursor.IsWindowsCursor());
  EXPECT_EQ(m_cursor.Render(), 0);
  EXPECT_EQ(CountCalls("DrawPrimitive"), before + 1);
  EXPECT_EQ(m_render->EndRender(), 1);
  m_cursor.SetAlpha(-0.5f);
  EXPECT_FLOAT_EQ(m_cursor.GetAlpha(), 0);
  m_cursor.SetAlpha(3);
  EXPECT_FLOAT_EQ(m_cursor.GetAlpha(), 1);
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

}  // namespace
