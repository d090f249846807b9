// The rich text box in a real window: focused by an injected click, typed into through the os
// layer and the keyboard on the fake clock, with the caret read back from its vertex buffer and
// drawn by OpenGL. One at a time: they move the real pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseFileSystem.h"
#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "font/Font.h"
#include "gui/TextManager.h"
#include "platform/os/InputOs.h"
#include "render/RenderSystemWinPC.h"
#include "render/VertexBuffer.h"
#include "widgets/GUIRichTextBox.h"
#include "widgets/MonoFont.h"
#include "widgets/SplitterBlock.h"
#include "widgets/TextBlockBase.h"
#include "engine-window/ControlWindowFixture.h"

namespace {

typedef zelmath::Rect2<float> Rect;
using zelgame::CGUIRichTextBox;

// The box covers the pixels (40, 60) to (280, 180).
constexpr int kLeft = 40, kTop = 60, kRight = 280, kBottom = 180;
enum : int { kBack = 8, kReturn = 13, kEnd = 35, kHome = 36, kLeftKey = 37, kRightKey = 39, kDelete = 46 };

class RichTextWindowTest : public moru_test::CControlWindowTest {
 protected:
  void SetUp() override {
    CControlWindowTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(moru_test::MakeMonoFont(*m_render, m_font));
    LookDownOrtho();
    float h = 0.0f;
    m_font.GetTextLength(0, 2, L"a", m_advance, h);
  }
  void TearDown() override {
    m_box.reset();
    m_font.Release(0);
    CControlWindowTest::TearDown();
  }
  zelgame::CBaseObject* Control() override { return m_box.get(); }
  zelgame::CBaseTextBlockStyle Style() {
    zelgame::CBaseTextBlockStyle style;
    style.name = L"typed";
    style.defFont = new zelcore::CFont(m_font);
    style.defColor = style.selColor = 0xFFFFFFFFu;
    return style;
  }
  // A box over the fixture's pixels; `advances` narrows it to that many characters.
  void MakeBox(bool multiline, bool wrap, float advances = 0.0f) {
    m_box = std::make_unique<CGUIRichTextBox>();
    const float left = m_render->Convert2DToX3D(float(kLeft), 0);
    const float right = advances > 0.0f ? left + advances * m_advance + 0.5f : m_render->Convert2DToX3D(float(kRight), 0);
    // The control rectangle of its description: the box's rectangle and the one its lines align in.
    const float top = m_render->Convert2DToZ3D(float(kTop), 0), bottom = m_render->Convert2DToZ3D(float(kBottom), 0);
    const std::string xml = "<RichTextBox><BaseProperty><TriggerMouse><Rect left=\"" + std::to_string(left) + "\" top=\"" +
                            std::to_string(top) + "\" right=\"" + std::to_string(right) + "\" bottom=\"" +
                            std::to_string(bottom) + "\"/></TriggerMouse></BaseProperty></RichTextBox>";
    zelxml::TiXmlDocument doc;
    doc.Parse(xml.c_str());
    ASSERT_EQ(m_box->Load(doc.RootElement(), 0u), 0);
    m_box->SetDefStyle(Style());
    m_box->SetMultiline(multiline);
    m_box->SetWordWrap(wrap);
    ASSERT_EQ(m_box->ReInit(), 0);
  }
  void Focus() {
    Click(kLeft + 4, (kTop + kBottom) / 2);
    ASSERT_EQ(m_box->GetFocus(), 1);
  }
  std::wstring Texts() {
    std::wstring out;
    for (int i = 0; i < m_box->GetBlocksCount(); ++i) {
      const zelgame::CInlineElement* b = m_box->GetBlock(i);
      out += b->GetElementType() == zelgame::ET_RETURN_CARET ? L"|"
             : b->GetElementType() == zelgame::ET_NEW_LINE   ? L"/"
                                                             : b->GetText();
      out += L",";
    }
    return out;
  }
  // The caret's vertices as the vertex buffer holds them.
  std::vector<CGUIRichTextBox::SCaretVertex> CaretFromBuffer() {
    std::vector<CGUIRichTextBox::SCaretVertex> out(4);
    void* data = nullptr;
    if (!m_box->GetCaretBuffer().Lock(0, 64, &data, 0) || !data) {
      ADD_FAILURE() << "the caret buffer does not lock";
      return out;
    }
    std::memcpy(out.data(), data, 64);
    m_box->GetCaretBuffer().Unlock();
    return out;
  }

  zelcore::CFont m_font;
  float m_advance = 0.0f;
  std::unique_ptr<CGUIRichTextBox> m_box;
};

TEST_F(RichTextWindowTest, TypingIntoAnEmptyBoxAndMovingTheCaret) {
  MakeBox(false, false);
  Focus();
  Type("Grüße");
  ASSERT_EQ(m_box->GetBlocksCount(), 1);
  const auto* block = dynamic_cast<const zelgame::CTextBlockBase*>(m_box->GetBlock(0));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->GetTextStr(), L"Grüße");
  EXPECT_EQ(block->GetStyle(), m_box->GetDefStyle());
  EXPECT_EQ(m_box->GetCursorPos(), 5);

  Type("\t");
  Type("Ж");
  EXPECT_EQ(Texts(), L"Grüße,") << "a tab and a glyph the font lacks are ignored";

  Key(kRightKey);
  EXPECT_EQ(m_box->GetCursorPos(), 5);
  Key(kHome);
  Key(kLeftKey);
  EXPECT_EQ(m_box->GetCursorPos(), 0);
  Key(kBack);
  EXPECT_EQ(Texts(), L"Grüße,");
  Key(kEnd);
  EXPECT_EQ(m_box->GetCursorPos(), 5);
  Key(kDelete);
  EXPECT_EQ(Texts(), L"Grüße,");

  // Return only splits in a multi-line box.
  Key(kLeftKey);
  Key(kLeftKey);
  Key(kLeftKey);
  Key(kReturn);
  EXPECT_EQ(Texts(), L"Grüße,");
  EXPECT_EQ(m_box->GetCursorPos(), 2);

  // The caret never rests on a separator.
  m_box->AppendSeparator(L"#", m_box->GetDefStyle());
  m_box->SetCursorPos(m_box->GetCursorCount());
  const int end = m_box->GetCursorPos();
  ASSERT_EQ(end, 6);
  Key(kLeftKey);
  EXPECT_EQ(m_box->GetCursorPos(), end);
  m_box->SetCursorPos(4);
  Key(kRightKey);
  EXPECT_EQ(m_box->GetCursorPos(), 4);
  EXPECT_NE(m_box->GetBlock(m_box->GetFocusedBlock())->GetElementType(), zelgame::ET_SPLITTER);
}

TEST_F(RichTextWindowTest, ReturnBackspaceAndDeleteOnLinesAndWraps) {
  MakeBox(true, false);
  Focus();
  Type("abcd");
  Key(kLeftKey);
  Key(kLeftKey);
  Key(kReturn);
  EXPECT_EQ(Texts(), L"ab,/,cd,");
  EXPECT_EQ(m_box->GetLinesCount(), 2);
  EXPECT_EQ(m_box->GetCursorPos(), 3) << "the caret starts the new line";
  EXPECT_EQ(m_box->GetFocusedBlock(), 2);
  // Backspace at the line's start takes the break out; the runs merge again.
  Key(kBack);
  EXPECT_EQ(Texts(), L"abcd,");
  EXPECT_EQ(m_box->GetCursorPos(), 2);
  // Emptying a block removes it.
  Key(kEnd);
  for (int i = 0; i < 4; ++i) Key(kBack);
  EXPECT_EQ(m_box->GetBlocksCount(), 0);
  EXPECT_EQ(m_box->GetFocusedBlock(), -1);

  // In front of the break the wrap made, Delete takes the next character.
  MakeBox(true, true, 8.0f);
  Focus();
  Type("hello world");
  ASSERT_EQ(Texts(), L"hello ,|,world,");
  m_box->SetCursorPos(6);
  Key(kDelete);
  EXPECT_EQ(std::wstring(m_box->GetText()), L"hello orld");
}

TEST_F(RichTextWindowTest, TheCaretStandsAtTheBlockAndBlinks) {
  MakeBox(false, false);
  Focus();
  const auto shown = CaretFromBuffer();
  EXPECT_EQ(shown[0].color, 0xFFFFFFFFu) << "shown at once on focus";
  Type("abc");
  Key(kLeftKey);
  auto* block = m_box->GetBlock(0);
  const auto at = block->GetCursorCoords(2);
  auto caret = CaretFromBuffer();
  EXPECT_FLOAT_EQ(caret[0].x, at.x);
  EXPECT_FLOAT_EQ(caret[0].z, at.z);
  EXPECT_FLOAT_EQ(caret[1].z, at.z - block->GetHeight());
  EXPECT_FLOAT_EQ(caret[2].x, at.x + 1.0f);
  EXPECT_FLOAT_EQ(at.x, block->GetLeft() + 2 * m_advance);

  // Hidden after 0.7 s, shown again after the next 0.7 s; the key's two frames restarted it.
  float t = 0.1f;
  while (t < 0.62f) {
    Step(0.05f);
    t += 0.05f;
  }
  EXPECT_EQ(CaretFromBuffer()[0].color, 0xFFFFFFFFu);
  Step(0.1f);
  EXPECT_EQ(CaretFromBuffer()[0].color, 0u);
  EXPECT_FALSE(m_box->GetCaretShown());
  for (int i = 0; i < 15; ++i) Step(0.05f);
  EXPECT_TRUE(m_box->GetCaretShown());
  // Up and Down only show the caret again.
  for (int i = 0; i < 15; ++i) Step(0.05f);
  ASSERT_FALSE(m_box->GetCaretShown());
  const int before = m_box->GetCursorPos();
  for (int key : {38, 40}) {
    zelos::InjectKey(key, true);
    Step(0.01f);
    EXPECT_TRUE(m_box->GetCaretShown());
    zelos::InjectKey(key, false);
    Step(0.01f);
  }
  EXPECT_EQ(m_box->GetCursorPos(), before);
  EXPECT_EQ(CaretFromBuffer()[0].color, 0xFFFFFFFFu);

  const std::vector<uint8_t> pixels = DrawAndRead("rich_text_typed", [this] { EXPECT_EQ(m_box->Render(), 0); });
  int white = 0;
  for (int y = kTop; y < kBottom; ++y)
    for (int x = kLeft; x < kRight; ++x) white += Rgb(Pixel(pixels, x, y)) == 0xFFFFFFu;
  EXPECT_GT(white, 20) << "the text and the caret are drawn in white";
}

TEST_F(RichTextWindowTest, TheDebugRectDrawsTheCaretWhereItStandsWithoutTheFocus) {
  MakeBox(false, false);
  Focus();
  Type("abc");
  const auto caret = CaretFromBuffer();
  ASSERT_EQ(caret[0].color, 0xFFFFFFFFu);
  // The focus goes with a press outside the box; the caret is no longer drawn with the box.
  Click(kRight + 20, kBottom + 20);
  ASSERT_EQ(m_box->GetFocus(), 0);
  auto whiteColumns = [this](const std::vector<uint8_t>& pixels, int& count) {
    int left = 1 << 20, right = -1;
    count = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x)
        if (Rgb(Pixel(pixels, x, y)) == 0xFFFFFFu) {
          ++count;
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return std::make_pair(left, right);
  };
  int text = 0, strip = 0;
  const std::vector<uint8_t> unfocused = DrawAndRead("rich_text_unfocused", [this] { EXPECT_EQ(m_box->Render(), 0); });
  whiteColumns(unfocused, text);
  EXPECT_GT(text, 0) << "the text is drawn";
  const auto columns =
      whiteColumns(DrawAndRead("rich_text_debug_rect", [this] { EXPECT_EQ(m_box->RenderDebugRect(), 0); }), strip);
  // Only the caret's strip, one pixel wide and a line high, after the third character; the
  // box itself drew nothing there.
  EXPECT_GT(strip, 5);
  EXPECT_LE(columns.second - columns.first, 1);
  EXPECT_NEAR(float(columns.first), caret[0].x + 160.0f, 1.0f);
  int unfocusedInStrip = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = columns.first; x <= columns.second; ++x) unfocusedInStrip += Rgb(Pixel(unfocused, x, y)) == 0xFFFFFFu;
  EXPECT_EQ(unfocusedInStrip, 0);
  // The strip drawn as it stood: its vertices are not rebuilt.
  const auto after = CaretFromBuffer();
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(after[i].x, caret[i].x) << i;
    EXPECT_FLOAT_EQ(after[i].z, caret[i].z) << i;
  }
}

}  // namespace

namespace {

// The pack's rich text box, loaded with the pack's font, render settings, pick volumes and
// texts, drawn by OpenGL with its selectable line under the pointer and the caret shown.
class RichTextPackWindowTest : public moru_test::CControlWindowTest {
 protected:
  void SetUp() override {
    CControlWindowTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    namespace fs = std::filesystem;
    const std::string root = m_data->Path();
    for (const char* file : {"Fonts/sans16.tga", "Fonts/sans16.xml", "XML/BaseSettings_WinPC.xml",
                             "Interface/RichTextBox.xml", "Models/Interface.ZELT", "Languages/en/Texts/texts.xml"}) {
      fs::create_directories(fs::path(root + "/Data/" + file).parent_path());
      fs::copy_file(std::string(MORU_DATA_OUT) + "/Data/" + file, root + "/Data/" + file,
                    fs::copy_options::overwrite_existing);
    }
    zelcore::InitDebugSystem("", moru_test::Wide(root).c_str(), L"log.html");
    zelfile::CGlobalFileSystemGetInstance()->SetRootDataPath(L"Data");
    ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0);
    ASSERT_EQ(m_render->AddResourceFont(L"Data/Fonts/sans16.tga", L"Data/Fonts/sans16.xml", L"en", 1.0f, 0x10001), S_OK);
    ASSERT_EQ(zelgame::CGlobalTextManagerGetInstance()->Load(L"Data/Languages/en/Texts/texts.xml"), 1);
    LookDownOrtho();
  }
  void TearDown() override {
    m_box.reset();
    CControlWindowTest::TearDown();
  }
  zelgame::CBaseObject* Control() override { return m_box.get(); }
  std::string Log() const { return moru_test::ReadFile(*m_data / "log.html"); }
  // The window pixel of a point of the X/Z plane.
  int PixelX(float x) { return int((x - m_render->Convert2DToX3D(0.0f, 0)) / (m_render->Convert2DToX3D(1.0f, 0) - m_render->Convert2DToX3D(0.0f, 0))); }
  int PixelY(float z) { return int((z - m_render->Convert2DToZ3D(0.0f, 0)) / (m_render->Convert2DToZ3D(1.0f, 0) - m_render->Convert2DToZ3D(0.0f, 0))); }

  std::unique_ptr<CGUIRichTextBox> m_box;
};

TEST_F(RichTextPackWindowTest, ThePacksRichTextDrawsItsStylesWrapsAndHovers) {
  m_box = std::make_unique<CGUIRichTextBox>();
  ASSERT_EQ(m_box->Load(L"Data/Interface/RichTextBox.xml", 0x10001u), 0) << Log();
  m_box->Load(0x10001u);
  ASSERT_EQ(m_box->ReInit(), 0) << Log();
  EXPECT_EQ(Log().find("Load default style."), std::string::npos) << Log();
  EXPECT_FLOAT_EQ(m_box->GetRect().width, 300.0f);
  EXPECT_TRUE(m_box->GetMultiline());
  EXPECT_TRUE(m_box->GetWordWrap());
  ASSERT_GE(m_box->GetBlocksCount(), 7);
  EXPECT_STREQ(m_box->GetBlock(0)->GetText(), L"Lanternfall");
  EXPECT_STREQ(m_box->GetBlock(2)->GetText(), L"Read the story");
  EXPECT_TRUE(m_box->GetBlock(2)->GetSelectable());
  EXPECT_EQ(m_box->GetBlock(5)->GetElementType(), zelgame::ET_RETURN_CARET) << "the story wraps";
  EXPECT_EQ(std::wstring(m_box->GetText()).find(L"Lanternfall\r\nRead the story\r\nThe lanterns of the islands went out"), 0u);

  const zelgame::CInlineElement* link = m_box->GetBlock(2);
  const int x = PixelX((link->GetLeft() + link->GetRight()) / 2), y = PixelY((link->GetTop() + link->GetBottom()) / 2);
  MoveMouse(x, y);
  Step();
  EXPECT_TRUE(link->GetHovered());
  zelos::InjectMouseButton(0, true, x, y, 1);
  Step();
  zelos::InjectMouseButton(0, false, x, y, 1);
  Step();
  ASSERT_EQ(m_box->GetFocus(), 1);
  EXPECT_TRUE(link->GetHovered());

  const std::vector<uint8_t> pixels = DrawAndRead("rich_text_pack", [this] { EXPECT_EQ(m_box->Render(), 0); });
  int yellow = 0, heading = 0, white = 0;
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    const uint32_t rgb = uint32_t(pixels[i]) | uint32_t(pixels[i + 1]) << 8 | uint32_t(pixels[i + 2]) << 16;
    yellow += rgb == 0xFFFF00u;
    heading += rgb == 0xFFC040u;
    white += rgb == 0xFFFFFFu;
  }
  EXPECT_GT(yellow, 20) << "the hovered line in its selected colour";
  EXPECT_GT(heading, 20);
  EXPECT_GT(white, 100);
}

}  // namespace
