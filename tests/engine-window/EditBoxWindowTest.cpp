// The edit box in a real window: focused by an injected click, fed by injected typing and keys
// through the os layer and the keyboard, its caret drawn by OpenGL and read back as the fake
// clock runs; the typing rules and the file-name mode on the same loaded box. One at a time:
// they move the real pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "core/ScriptFunctions.h"
#include "core/xml/XmlDocument.h"
#include "gui/TextManager.h"
#include "platform/os/InputOs.h"
#include "render/RenderSystemWinPC.h"
#include "scene/Camera.h"
#include "support/TestSupport.h"
#include "widgets/GUIEditBox.h"
#include "engine-window/ControlWindowFixture.h"

using namespace zelcore;

namespace {

// The box covers the pixels (40, 100) to (280, 140); the caret is 3 pixels wide and 16 high.
constexpr int kLeft = 40, kTop = 100, kRight = 280, kBottom = 140;
constexpr uint32_t kBack = 0xFF303030u, kCaretOn = 0xFFFF0000u, kCaretOff = 0xFF00FF00u;
constexpr float kTimeOn = 0.3f, kTimeOff = 0.2f;

int g_events[zelgame::CGUIEditBox::E_EVENT_COUNT];
const zelgame::CBaseObject* g_sender = nullptr;
template <int kEvent>
void Count(const zelgame::CBaseObject* sender) {
  ++g_events[kEvent];
  g_sender = sender;
}

class EditBoxWindowTest : public moru_test::CControlWindowTest {
 protected:
  void SetUp() override {
    CControlWindowTest::SetUp();
    for (int& n : g_events) n = 0;
    g_sender = nullptr;
  }
  void TearDown() override {
    m_box.reset();
    CControlWindowTest::TearDown();
  }
  zelgame::CBaseObject* Control() override { return m_box.get(); }

  // The box from its description; `text` and `property` are extra attributes of its "Text" and
  // "Property" elements.
  // `times` replaces the caret's blink durations.
  void LoadBox(const std::string& text = "", const std::string& property = "", const std::string& times = "") {
    LoadPackFont();
    LookDownOrtho();
    WriteBackground("edit", "E", kBack, kLeft, kTop, kRight, kBottom);
    if (HasFatalFailure()) return;

    const float px = X3D(1) - X3D(0), py = Z3D(0) - Z3D(1);
    const std::string xml =
        "<EditBox LoadName=\"E\"><BaseProperty Default_FileName_Model=\"Data/edit.zelmodel\""
        " Default_FileName_Trigger=\"Data/edit.ZELT\"><Event><EKeyDown NameFunc=\"e_down\"/>"
        "<EKeyUp NameFunc=\"e_up\"/><EEnter NameFunc=\"e_enter\"/><EGetFocus NameFunc=\"e_focus\"/>"
        "<ELostFocus NameFunc=\"e_lost\"/></Event><TriggerMouse/></BaseProperty>"
        "<Property " + property + "><Font Name=\"Sans16\"/><Text " + text +
        "><Default Color=\"4294967295\" HOrientation=\"LEFT\"/></Text>"
        "<Cursor ColorEnable=\"" + std::to_string(kCaretOn) + "\" ColorDisable=\"" + std::to_string(kCaretOff) +
        "\" " + (times.empty() ? "TimeEnable=\"" + std::to_string(kTimeOn) + "\" TimeDisable=\"" +
                                       std::to_string(kTimeOff) + "\""
                                 : times) +
        "><Rect left=\"0\" top=\"" + std::to_string(8 * py) + "\" right=\"" + std::to_string(3 * px) +
        "\" bottom=\"" + std::to_string(-8 * py) + "\"/></Cursor></Property></EditBox>";
    zelxml::TiXmlDocument doc;
    doc.Parse(xml.c_str());
    m_box = std::make_unique<zelgame::CGUIEditBox>();
    ASSERT_EQ(m_box->Load(doc.RootElement(), 0x10001u), 0);
    zelgame::CScriptFunctions* commands = zelgame::CGlobalScriptSystemGetInstance();
    if (commands->CommandBinded(L"e_down")) return;
    commands->AddCommand(L"e_down", &Count<zelgame::CGUIEditBox::E_KEY_DOWN>);
    commands->AddCommand(L"e_up", &Count<zelgame::CGUIEditBox::E_KEY_UP>);
    commands->AddCommand(L"e_enter", &Count<zelgame::CGUIEditBox::E_ENTER>);
    commands->AddCommand(L"e_focus", &Count<zelgame::CGUIEditBox::E_GET_FOCUS>);
    commands->AddCommand(L"e_lost", &Count<zelgame::CGUIEditBox::E_LOST_FOCUS>);
  }

  std::vector<uint8_t> Draw(const std::string& picture) {
    return DrawAndRead(picture, [this] { EXPECT_EQ(m_box->Render(), 0); });
  }
  // Pixels of that colour in the box's rectangle.
  static int CountColour(const std::vector<uint8_t>& pixels, uint32_t colour) {
    int n = 0;
    for (int y = kTop; y < kBottom; ++y)
      for (int x = kLeft; x < kRight; ++x) n += Pixel(pixels, x, y) == (colour & 0xFFFFFFu);
    return n;
  }
  // The width of the first `count` characters of `text` in window pixels, as the box lays it out.
  float PixelWidth(const std::wstring& text, int count) {
    float width = 0.0f, height = 0.0f;
    if (count > 0) m_box->GetFont().GetTextLength(0, 2, text.c_str(), count, width, height);
    return width / (X3D(1) - X3D(0));
  }

  std::unique_ptr<zelgame::CGUIEditBox> m_box;
};

using E = zelgame::CGUIEditBox;

TEST_F(EditBoxWindowTest, AClickFocusesTypingArrivesAndEnterOrEscapeEndTheEdit) {
  LoadBox();
  MoveMouse(10, 10);
  Step();
  Type("abc");
  EXPECT_STREQ(m_box->GetText(), L"") << "characters typed before the focus never arrive";
  Click(160, 120);
  ASSERT_EQ(m_box->GetFocus(), 1);
  EXPECT_EQ(g_events[E::E_GET_FOCUS], 1);
  EXPECT_EQ(g_sender, m_box.get());

  Type("Grüße ");
  Type("мир");
  EXPECT_STREQ(m_box->GetText(), L"Grüße мир");
  EXPECT_EQ(m_box->GetCursorIndex(), 9);
  EXPECT_GT(CountColour(Draw("edit_box_typed"), 0xFFFFFFFFu), 20) << "the text is drawn in white";

  // Backspace at the start and Delete at the end change nothing.
  Key(36);  // Home
  Key(8);
  EXPECT_STREQ(m_box->GetText(), L"Grüße мир");
  Key(35);  // End
  Key(46);
  EXPECT_STREQ(m_box->GetText(), L"Grüße мир");
  Key(8);
  EXPECT_STREQ(m_box->GetText(), L"Grüße ми");

  // Several keys held: one key-down command, the key-up command when the last is let go.
  const int downs = g_events[E::E_KEY_DOWN], ups = g_events[E::E_KEY_UP];
  zelos::InjectKey(16, true);
  Step();
  zelos::InjectKey(17, true);
  Step();
  zelos::InjectKey(16, false);
  Step();
  EXPECT_EQ(g_events[E::E_KEY_DOWN], downs + 1);
  EXPECT_EQ(g_events[E::E_KEY_UP], ups);
  zelos::InjectKey(17, false);
  Step();
  EXPECT_EQ(g_events[E::E_KEY_UP], ups + 1);

  // Enter runs its command, adds nothing and ends the edit.
  zelos::InjectKey(13, true);
  Step();
  EXPECT_EQ(g_events[E::E_ENTER], 1);
  EXPECT_EQ(m_box->GetFocus(), 0);
  EXPECT_STREQ(m_box->GetText(), L"Grüße ми");
  zelos::InjectKey(13, false);
  Step();
  Step();
  EXPECT_EQ(g_events[E::E_LOST_FOCUS], 1);

  // Escape: one frame down keeps the focus, held into a second frame drops it.
  Click(160, 120);
  ASSERT_EQ(m_box->GetFocus(), 1);
  EXPECT_EQ(g_events[E::E_GET_FOCUS], 2);
  zelos::InjectKey(27, true);
  Step();
  EXPECT_EQ(m_box->GetFocus(), 1);
  Step();
  EXPECT_EQ(m_box->GetFocus(), 0);
  zelos::InjectKey(27, false);
  Step();
  EXPECT_EQ(g_events[E::E_LOST_FOCUS], 2);
  EXPECT_EQ(g_events[E::E_ENTER], 1);
  EXPECT_STREQ(m_box->GetText(), L"Grüße ми");
}

TEST_F(EditBoxWindowTest, AClickInTheTextPutsTheCaretAfterTheClickedCharacter) {
  LoadBox();
  m_box->SetText(L"WAVE");
  Click(160, 120);
  ASSERT_EQ(m_box->GetFocus(), 1);
  const std::wstring text = L"WAVE";
  for (int index : {0, 2, 3}) {
    // The middle of character `index`, counted from the box's left edge.
    const float middle = (PixelWidth(text, index) + PixelWidth(text, index + 1)) / 2.0f;
    Click(kLeft + int(middle + 0.5f), 120);
    EXPECT_EQ(m_box->GetCursorIndex(), index + 1) << index;
  }
  // Outside the box the click drops the focus and leaves the caret.
  Click(20, 20);
  EXPECT_EQ(m_box->GetFocus(), 0);
  EXPECT_EQ(m_box->GetCursorIndex(), 4);
}

TEST_F(EditBoxWindowTest, TheCaretBlinksBetweenItsTwoColours) {
  LoadBox();
  Click(160, 120);
  ASSERT_EQ(m_box->GetFocus(), 1);
  // The caret sits at the text's start, 3 pixels wide, 16 high around the middle line. Phase 1
  // shows ColorDisable for TimeDisable (0.2 s), then ColorEnable for TimeEnable (0.3 s), and so
  // on; the click's two focused frames ran 0.1 s of it.
  struct {
    float advance;
    uint32_t colour;
    const char* picture;
  } steps[] = {{0.0f, kCaretOff, "edit_box_caret_off"},
               {0.05f, kCaretOff, ""},
               {0.1f, kCaretOn, "edit_box_caret_on"},
               {0.2f, kCaretOn, ""},
               {0.1f, kCaretOff, ""},
               {0.2f, kCaretOn, ""}};
  float elapsed = 0.0f;
  for (const auto& step : steps) {
    elapsed += step.advance;
    if (step.advance > 0.0f) Step(step.advance);
    SCOPED_TRACE(elapsed);
    const std::vector<uint8_t> pixels = Draw(step.picture);
    EXPECT_EQ(Pixel(pixels, kLeft + 1, 120), step.colour & 0xFFFFFFu);
    EXPECT_EQ(Pixel(pixels, kLeft + 1, 113), step.colour & 0xFFFFFFu);
    EXPECT_EQ(Pixel(pixels, kLeft + 6, 120), kBack & 0xFFFFFFu);
    EXPECT_EQ(Pixel(pixels, kLeft + 1, 104), kBack & 0xFFFFFFu);
    EXPECT_GE(CountColour(pixels, step.colour), 30);
    EXPECT_LE(CountColour(pixels, step.colour), 60);
  }
  // Durations of 0 or less switch the phase once a frame instead of never ending.
  m_box.reset();
  LoadBox("", "", "TimeEnable=\"0\" TimeDisable=\"-1\"");
  uint32_t last = m_box->GetCursorVertices()[0].color;
  for (int frame = 0; frame < 4; ++frame) {
    m_box->UpdateCursor(0.05f);
    const uint32_t colour = m_box->GetCursorVertices()[0].color;
    EXPECT_NE(colour, last) << frame;
    EXPECT_TRUE(colour == kCaretOn || colour == kCaretOff);
    last = colour;
  }
  m_box.reset();
  LoadBox();
  Click(160, 120);
  // Unfocused, no caret is drawn.
  Click(20, 20);
  const std::vector<uint8_t> pixels = Draw("edit_box_unfocused");
  EXPECT_EQ(CountColour(pixels, kCaretOn) + CountColour(pixels, kCaretOff), 0);
  EXPECT_GT(CountColour(pixels, kBack), 8000);
}

TEST_F(EditBoxWindowTest, TypingRules) {
  const std::wstring wide(60, L'W');
  struct SCase {
    const char* name;
    std::string text, property;
    std::wstring start;  // SetText before typing
    int home;            // caret to the start first
    std::wstring typed;
    std::wstring expected, display;
  } cases[] = {
      {"limit 0 takes nothing", "MaxChar=\"0\"", "", L"", 0, L"abc", L"", L""},
      {"limit -1 takes any number", "MaxChar=\"-1\"", "", L"", 0, L"abcdefghij", L"abcdefghij", L"abcdefghij"},
      {"limit 3", "MaxChar=\"3\"", "", L"", 0, L"abcd", L"abc", L"abc"},
      {"the allowed set wins over the forbidden one", "EnableSymbol=\"0123456789\" DisableSymbol=\"5\"", "", L"", 0,
       L"15a", L"15", L"15"},
      {"forbidden alone", "DisableSymbol=\"5\"", "", L"", 0, L"15a", L"1a", L"1a"},
      {"a character the font lacks", "", "", L"", 0, L"a\x4E2D" L"b", L"ab", L"ab"},
      {"password", "", "Password=\"1\" CharPassword=\"#\"", L"", 0, L"ab", L"ab", L"##"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    LoadBox(c.text, c.property);
    for (wchar_t ch : c.typed) m_box->AddChar(ch);
    EXPECT_EQ(std::wstring(m_box->GetText()), c.expected);
    EXPECT_EQ(m_box->GetDisplayText(), c.display);
    EXPECT_EQ(m_box->GetCursorIndex(), int(c.display.size()));
    m_box.reset();
  }

  // SetText wider than the rectangle keeps the longest beginning that fits, caret at its end;
  // then a character that would overflow is refused even with the caret at the start.
  LoadBox();
  m_box->SetText(wide.c_str());
  const int kept = m_box->GetTextLength();
  ASSERT_GT(kept, 3);
  ASSERT_LT(kept, 60);
  EXPECT_LE(PixelWidth(wide, kept), float(kRight - kLeft));
  EXPECT_GT(PixelWidth(wide, kept + 1), float(kRight - kLeft));
  EXPECT_EQ(m_box->GetCursorIndex(), kept);
  m_box->MoveCursor(zelgame::MC_LINE_START);
  m_box->AddChar(L'W');
  EXPECT_EQ(m_box->GetTextLength(), kept);
  EXPECT_EQ(m_box->GetCursorIndex(), 0);
  // Password SetText: the real text whole, one mask character each.
  m_box.reset();
  LoadBox("", "Password=\"1\" CharPassword=\"#\"");
  m_box->SetText(L"pw");
  EXPECT_STREQ(m_box->GetText(), L"pw");
  EXPECT_EQ(m_box->GetDisplayText(), L"##");
}

TEST_F(EditBoxWindowTest, FileNameModeKeepsTheTextUsableInTheSaveRoot) {
  namespace fs = std::filesystem;
  const std::string save = *m_data / "Save Root";
  fs::create_directories(save + "/Saves");
  ASSERT_TRUE(moru_test::WriteFile(save + "/Player1", "player record\n"));
  zelfile::CGlobalFileSystemGetInstance()->SetRootSavePath(moru_test::Wide(save).c_str());
  LoadBox("OnlySymbolFileSystem=\"1\"");
  ASSERT_EQ(m_box->GetEnabledOnlySymbolFileSystem(), 1);
  for (wchar_t ch : std::wstring(L"sa:v/e")) m_box->AddChar(ch);
  EXPECT_STREQ(m_box->GetText(), L"save");
  m_box->AddChar(L's');  // "saves" names the folder "Saves"
  EXPECT_STREQ(m_box->GetText(), L"save");
  for (wchar_t ch : std::wstring(L"*?\"<>|\\\x1F")) m_box->AddChar(ch);
  EXPECT_STREQ(m_box->GetText(), L"save");

  m_box->SetText(L"Player");
  m_box->AddChar(L'1');
  EXPECT_STREQ(m_box->GetText(), L"Player1");
  EXPECT_EQ(moru_test::ReadFile(save + "/Player1"), "player record\n");

  // A save root where nothing can be created (a path through a regular file) keeps the old mode.
  zelfile::CGlobalFileSystemGetInstance()->SetRootSavePath(moru_test::Wide(save + "/Player1/sub").c_str());
  m_box->SetEnabledOnlySymbolFileSystem(0);
  m_box->SetEnabledOnlySymbolFileSystem(1);
  EXPECT_EQ(m_box->GetEnabledOnlySymbolFileSystem(), 0);
  m_box->SetEnabledOnlySymbolFileSystem(2);
  EXPECT_EQ(m_box->GetEnabledOnlySymbolFileSystem(), 2);
  EXPECT_EQ(moru_test::ReadFile(save + "/Player1"), "player record\n");

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(save)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Player1", "Saves"})) << "no probe file remains";
}

}  // namespace
