// The message box loaded from the starter pack: its button modes, its texts by key (an unknown
// key shows nothing), the left callbacks run once in order or deleted unrun, a question replaced
// before it was answered, a callback that puts up the next message, and a language change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/GUIButton.h"
#include "gui/GUILabel.h"
#include "support/TestSupport.h"
#include "windows/MsgWindow.h"
#include "game-windows/PackWindowFixture.h"

namespace {

using Interface::CMsgWindow;

// A callback that writes its number to a log when run and counts its deletion.
struct SLog {
  // A log has to outlive its callbacks, since their destructors write to it. The box is destroyed
  // in TearDown, when a log local to the test is already gone, so a test must not end with
  // recording callbacks still held by the box.
  std::vector<int> runs;
  int deleted = 0;
};
class CRecordingCallback : public IDelegate0<void> {
 public:
  CRecordingCallback(SLog* log, int id) : m_log(log), m_id(id) {}
  ~CRecordingCallback() override { ++m_log->deleted; }
  void Invoke() override { m_log->runs.push_back(m_id); }
  // Equal only to itself: two callbacks with the same number still count as different.
  bool Compare(const IDelegate0<void>* other) const override { return other == this; }

 private:
  SLog* m_log;
  int m_id;
};

class MsgWindowTest : public windows_test::CPackWindowTest {
 protected:
  void SetUp() override {
    windows_test::CPackWindowTest::SetUp();
    m_box = CMsgWindow::GetInstance();
    // Unlike the text manager, whose Load answers 1 on success, the window answers 0.
    ASSERT_EQ(m_box->Load(L"Data/Interface/MessageWindow.xml", 9), 0) << Log();
  }
  void TearDown() override {
    CMsgWindow::DestroyInstance();
    windows_test::CPackWindowTest::TearDown();
  }
  std::wstring LabelText(const wchar_t* name) const {
    auto* label = dynamic_cast<zelgame::CGUILabel*>(m_box->GetChild(name));
    return label && label->GetText() ? label->GetText() : L"(none)";
  }
  std::wstring ButtonText(const wchar_t* name) const {
    auto* button = dynamic_cast<zelgame::CGUIButton*>(m_box->GetChild(name));
    return button && button->GetText() ? button->GetText() : L"(none)";
  }
  // A missing element counts as hidden. The mode table guards against this by expecting each of
  // the three buttons to be shown in at least one row.
  bool Shown(const wchar_t* name) const {
    zelgame::CGUIBaseObject* element = m_box->GetChild(name);
    return element && element->GetVisible();
  }
  // A question as the game asks it, with its callbacks, pushed.
  void Ask(const wchar_t* text, std::vector<IDelegate0<void>*> callbacks) {
    m_box->SetTextKey(text, L"k_message_window");
    m_box->SetTitleKey(L"t_mw_exit_game_title", L"k_message_window");
    // The mode comes before the callbacks because setting it deletes those the box still holds. In
    // the other order the question would lose its own callbacks and the yes would do nothing.
    m_box->SetButtonMode(1);
    // The box takes ownership here and deletes each callback itself, run or not, so callers pass
    // new objects and keep no claim on them.
    for (IDelegate0<void>* callback : callbacks) m_box->AddLeftCallback(callback);
    CWindowStack::GetInstance()->PushTop(m_box);
  }
  CMsgWindow* m_box = nullptr;
};

TEST_F(MsgWindowTest, ButtonModesShowTheirButtonsAndTexts) {
  EXPECT_EQ(m_box->GetLayer(), 4);
  for (int32_t state : {16, 32, 8}) EXPECT_TRUE(m_box->IsShownInState(state));
  struct SCase {
    int32_t mode;
    bool left, central, right;
    const wchar_t* leftText;
    const wchar_t* rightText;
  };
  // Mode 7 after mode 2 leaves the buttons as they were.
  const SCase cases[] = {{1, true, false, true, L"Yes", L"No"},
                         {0, false, true, false, L"Yes", L"No"},
                         {2, true, false, true, L"Rate", L"Later"},
                         {7, true, false, true, L"Rate", L"Later"}};
  // The rows build on one another and must keep their order. Mode 0 hides the outer buttons but
  // leaves their texts, so Yes and No are still read in the second row, and mode 7 shows what mode
  // 2 left behind.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.mode);
    m_box->SetButtonMode(c.mode);
    EXPECT_EQ(m_box->GetButtonMode(), c.mode);
    EXPECT_EQ(Shown(L"BtnLeft"), c.left);
    EXPECT_EQ(Shown(L"BtnCentral"), c.central);
    EXPECT_EQ(Shown(L"BtnRight"), c.right);
    EXPECT_EQ(ButtonText(L"BtnLeft"), c.leftText);
    EXPECT_EQ(ButtonText(L"BtnRight"), c.rightText);
    EXPECT_EQ(ButtonText(L"BtnCentral"), L"OK") << "the form's own text";
  }
  m_box->SetTextKey(L"t_stroke_null_text", L"k_message_window");
  m_box->SetTitleKey(L"t_stroke_null_title", L"k_message_window");
  EXPECT_EQ(LabelText(L"LblText"), L"There is no move to take back.");
  EXPECT_EQ(LabelText(L"LblTitle"), L"Not now");
  m_box->SetTextKey(L"t_no_such_key", L"k_message_window");
  // The label is emptied and does not keep the former sentence, while the box still remembers the
  // key it could not find.
  EXPECT_EQ(LabelText(L"LblText"), L"");
  EXPECT_EQ(m_box->GetTextKey(), L"t_no_such_key");
}

TEST_F(MsgWindowTest, TheButtonsRunOrDeleteTheCallbacks) {
  struct SCase {
    const char* name;
    const wchar_t* command;
    int callbacks;
    std::vector<int> runs;
    int deleted;
    size_t kept;
  };
  const SCase cases[] = {
      {"yes: each once, in order, then deleted", L"MSGW_Left", 3, {1, 2, 3}, 3, 0},
      {"no: deleted unrun", L"MSGW_Right", 2, {}, 2, 0},
      {"the central button leaves them", L"MSGW_Central", 2, {}, 0, 2},
      {"yes without callbacks only closes", L"MSGW_Left", 0, {}, 0, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new log for each row, so the counts start at 0 and do not carry over from the row before.
    SLog log;
    std::vector<IDelegate0<void>*> callbacks;
    for (int i = 1; i <= c.callbacks; ++i) callbacks.push_back(new CRecordingCallback(&log, i));
    Ask(L"t_mw_exit_level_text", callbacks);
    // A null callback is not stored: the count below stays at the number of real ones.
    m_box->AddLeftCallback(nullptr);
    EXPECT_EQ(m_box->GetCallbackCount(), size_t(c.callbacks));
    Command(c.command);
    EXPECT_EQ(log.runs, c.runs);
    EXPECT_EQ(log.deleted, c.deleted);
    EXPECT_EQ(m_box->GetCallbackCount(), c.kept);
    // Read straight after the command with no Update between, so the box is still on its way out.
    // The states met in these tests are 1 opening, 2 open and 3 closing.
    EXPECT_EQ(m_box->GetState(), 3) << "closing";
    // What the central button kept goes with the next mode.
    m_box->SetButtonMode(0);
    // Only the central row changes here, from 0 deletions to 2; in the others nothing was left to
    // delete. It also empties the box before this row's log goes out of scope.
    EXPECT_EQ(log.deleted, c.callbacks);
    EXPECT_EQ(log.runs, c.runs);
  }
}

TEST_F(MsgWindowTest, AReplacedQuestionNeverAnswersALaterOne) {
  SLog log;
  Ask(L"t_mw_exit_level_text", {new CRecordingCallback(&log, 1)});
  // A notice replaces the question before the player answered.
  m_box->SetTextKey(L"t_joker_again", L"k_message_window");
  // This call drops the first question's callback. Were it kept, the yes to the second question
  // would run both and the log would read 1, 2.
  m_box->SetButtonMode(0);
  CWindowStack::GetInstance()->PushTop(m_box);
  EXPECT_EQ(log.deleted, 1);
  Ask(L"t_mw_exit_game_text", {new CRecordingCallback(&log, 2)});
  Command(L"MSGW_Left");
  EXPECT_EQ(log.runs, std::vector<int>({2}));
  EXPECT_EQ(log.deleted, 2);
}

// The yes of a question puts up a notice in the same box: the notice stays open.
CMsgWindow* gBox = nullptr;
// A static delegate wraps a function without arguments, so the box reaches it through the global.
// It runs while the box is still working through its left callbacks, so setting the mode, which
// clears them, has to be possible in the middle of that run.
void PutUpNotice() {
  gBox->SetTextKey(L"t_no_closed_cards", L"k_message_window");
  gBox->SetButtonMode(0);
  CWindowStack::GetInstance()->PushTop(gBox);
}

TEST_F(MsgWindowTest, AMessageACallbackPutsUpStaysOpen) {
  gBox = m_box;
  Ask(L"t_mw_exit_level_text", {NewStaticDelegate(&PutUpNotice)});
  // Half a second brings the box to state 2, so that the yes is pressed on a fully open question.
  // The 8 is one of the states in which the box is shown.
  for (int i = 0; i < 30; ++i) CWindowStack::GetInstance()->Update(8, 1.0f / 60.0f, nullptr);
  ASSERT_EQ(m_box->GetState(), 2);
  Command(L"MSGW_Left");
  // The notice's opening must win over the question's closing: had the box closed itself after
  // running the callback, the state would be 3 here.
  EXPECT_EQ(m_box->GetState(), 1) << "opening the notice";
  EXPECT_EQ(m_box->GetButtonMode(), 0);
  EXPECT_EQ(LabelText(L"LblText"), L"Every card already lies face up.");
  for (int i = 0; i < 30; ++i) CWindowStack::GetInstance()->Update(8, 1.0f / 60.0f, nullptr);
  EXPECT_EQ(m_box->GetState(), 2);
  EXPECT_TRUE(CWindowStack::GetInstance()->Contains(m_box));
  // TearDown destroys the box, so the global must not go on pointing at it.
  gBox = nullptr;
}

TEST_F(MsgWindowTest, ALanguageChangeShowsTheNewTexts) {
  m_box->SetTextKey(L"t_mw_exit_level_text", L"k_message_window");
  m_box->SetTitleKey(L"t_mw_exit_game_title", L"k_message_window");
  m_box->SetButtonMode(1);
  moru_test::CScratchDir dir("message_language");
  ASSERT_TRUE(moru_test::WriteFile(
      dir / "fr.xml",
      "<texts><group><group Name=\"k_message_window\"><phrase Name=\"t_mw_yes\" text=\"Oui\"/>"
      "<phrase Name=\"t_mw_no\" text=\"Non\"/><phrase Name=\"t_mw_exit_level_text\" text=\"Quitter le niveau ?\"/>"
      "<phrase Name=\"t_mw_exit_game_title\" text=\"Quitter\"/></group></group></texts>"));
  // The old manager is destroyed, so its phrases are gone and the French file is the only source
  // of texts. The box can follow because it keeps keys: ReLoadTexts looks each one up again,
  // including the yes and no of mode 1.
  zelgame::GlobalTextManagerDestroy();
  ASSERT_EQ(zelgame::CGlobalTextManagerGetInstance()->Load(moru_test::Wide(dir / "fr.xml").c_str()), 1);
  m_box->ReLoadTexts();
  EXPECT_EQ(LabelText(L"LblText"), L"Quitter le niveau ?");
  EXPECT_EQ(LabelText(L"LblTitle"), L"Quitter");
  EXPECT_EQ(ButtonText(L"BtnLeft"), L"Oui");
  EXPECT_EQ(ButtonText(L"BtnRight"), L"Non");
}

}  // namespace
