// Scripted dialogs on the recording device, frames timed by the fake clock and the left button
// pressed through the mouse: the order and timing of the events a listener hears, dropped
// messages, Stop steps, the file's rules (moves, Time steps, the pool's size) and texts after a
// language change. Bubbles use the starter pack's style.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BubbleTextures.h"
#include "core/BaseFileSystem.h"
#include "core/BaseInputMouse.h"
#include "core/FileSystemWinPC.h"
#include "core/InputMouseWinPC.h"
#include "font/FontFixture.h"
#include "gui/TextManager.h"
#include "render/RenderSystemFixture.h"
#include "support/RenderSettingsFixture.h"
#include "widgets/DialogManager.h"
#include "widgets/Mislya.h"

namespace {

using zelgame::CDialogManager;

constexpr uint32_t kLoadNow = 0x10001;
constexpr double kFrame = 0.25;  // exact in binary, so times add up exactly

// Hears the manager's events with the fake clock's time and the payload's first name.
class CRecorder : public zelgame::CBaseObject {
 public:
  struct SEvent {
    uint32_t code;
    double time;
    std::wstring name;
    bool operator==(const SEvent& o) const { return code == o.code && time == o.time && name == o.name; }
  };
  explicit CRecorder(const moru_test::CFakeClock& clock) : m_clock(clock) {}
  HRESULT Render() override { return 0; }
  HRESULT Update(float, zelgame::CMouseCursor*) override { return 0; }
  HRESULT Release(int) override { return 0; }
  void OnEvent(uint32_t code, void* data) override {
    std::wstring name;
    if (code == CDialogManager::EVENT_OPEN || code == CDialogManager::EVENT_CLOSE)
      name = static_cast<std::pair<std::wstring, std::wstring>*>(data)->first;
    else
      name = *static_cast<std::wstring*>(data);
    events.push_back({code, m_clock.Now(), name});
  }
  std::vector<uint32_t> Codes() const {
    std::vector<uint32_t> codes;
    for (const SEvent& e : events) codes.push_back(e.code);
    return codes;
  }
  std::vector<SEvent> events;

 private:
  const moru_test::CFakeClock& m_clock;
};

std::ostream& operator<<(std::ostream& os, const CRecorder::SEvent& e) {
  return os << std::hex << "0x" << e.code << std::dec << " at " << e.time << " " << moru_test::Narrow(e.name);
}

// The starter pack's bubble style, as the element to put into a dialogs file.
std::string PackBubbleStyle() {
  std::string xml = moru_test::ReadFile(moru_test::SourceDir() + "/data/Data/Interface/Mislya.xml");
  const size_t start = xml.find("<Mislya");
  return start == std::string::npos ? std::string() : xml.substr(start);
}

// Opening and closing moves of half a second, two positions, and the pack's bubble.
std::string DialogsFile(const std::string& dialogs, const std::string& style = PackBubbleStyle(),
                        const std::string& moves = "") {
  return "<Dialogs Def_Text_Key=\"talk\">" +
         (moves.empty() ? std::string("<MoveBegMessage><Move Name=\"Default\" Time=\"0.5\"/></MoveBegMessage>"
                                      "<MoveEndMessage><Move Name=\"Default\" Time=\"0.5\"/></MoveEndMessage>")
                        : moves) +
         "<Positions><Position Name=\"left\" x=\"-100\" z=\"50\" HOrientation=\"LEFT\" VOrientation=\"BOTTOM\"/>"
         "<Position Name=\"right\" x=\"100\" z=\"50\"/></Positions>" +
         style + dialogs + "</Dialogs>";
}

std::string Message(const std::string& position, const std::string& text = "Hello there") {
  return "<Message PositionName=\"" + position + "\"><Text Value=\"" + text + "\"/></Message>";
}

class DialogManagerTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    CaptureLog();
    m_data = std::make_unique<moru_test::CScratchDir>("dialogs_" + moru_test::CurrentTestName());
    zelfile::GlobalFileSystemDestroy();
    zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
    ASSERT_NE(fs, nullptr);
    fs->SetRootAppPath(moru_test::Wide(m_data->Path()).c_str());
    fs->SetRootDataPath(L"Data");
    m_recorder = std::make_unique<CRecorder>(m_clock);
  }
  // After the device started: its screen, the render settings and the style's font.
  void Prepare() {
    m_render->Set2DOrthoInfo(float(m_width), float(m_height));
    m_render->Set2DSizeInfo(float(m_width), float(m_height));
    m_render->SetSizeGraphicsInfo(float(m_width), float(m_height));
    m_render->CalculateInterfaceKoef();
    ASSERT_FALSE(moru_test::WriteRenderSettingsFixture(*m_data / "Data/XML").empty());
    ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0) << Log();
    // The style's textures, made by the bubble tool as the pack's are.
    ASSERT_TRUE(moru_test::MakeDirs(*m_data / "Data/Textures"));
    std::string out, err;
    ASSERT_EQ(zelbubblegen::RunBubbleGen({"--out", *m_data / "Data/Textures"}, out, err), 0) << err;
    zelfile::CGlobalFileSystemGetInstance()->InsertResourcesPath(L"Textures/", zelfile::RESOURCE_TEXTURE);
    const moru_test::SToolFont& tool = moru_test::ToolFont();
    ASSERT_EQ(tool.name, "Sans16");  // the font the pack's style names
    ASSERT_EQ(m_render->AddResourceFont(moru_test::Wide(tool.tga).c_str(), moru_test::Wide(tool.xml).c_str(), L"en",
                                        1.0f, kLoadNow),
              S_OK);
    m_mouse = zelcore::CGlobalMouseGetInstance();
    ASSERT_NE(m_mouse, nullptr);
    m_mouse->Update();
    m_manager = std::make_unique<CDialogManager>();
  }
  void StartRecording() {
    ASSERT_TRUE(InitRecording(320, 240));
    Prepare();
  }
  void TearDown() override {
    m_manager.reset();
    zelgame::GlobalTextManagerDestroy();
    CRenderSystemTest::TearDown();
    zelfile::GlobalFileSystemDestroy();
  }
  HRESULT LoadDialogs(const std::string& xml) {
    const std::string path = *m_data / "dialogs.xml";
    EXPECT_TRUE(moru_test::WriteFile(path, xml));
    const HRESULT result = m_manager->Load(moru_test::Wide(path).c_str(), kLoadNow);
    m_manager->PushListEvent(m_recorder.get());
    return result;
  }
  // One frame: the clock moves on, the left button goes down when asked, the manager updates
  // with the time that passed.
  void Frame(bool click = false) {
    const double before = m_clock.Now();
    m_clock.Advance(kFrame);
    m_mouse->Update();
    if (click) m_mouse->SetStateButton(0, zelcore::BUTTON_STATE_PRESSED, true);
    m_manager->Update(float(m_clock.Now() - before), nullptr);
  }
  int PoolSize() const { return int(m_manager->GetPool().size()); }
  zelgame::CMislya* Bubble(int entry) const { return m_manager->GetPool()[size_t(entry)].bubble; }

  moru_test::CFakeClock m_clock;
  std::unique_ptr<moru_test::CScratchDir> m_data;
  zelcore::CBaseInputMouse* m_mouse = nullptr;
  std::unique_ptr<CDialogManager> m_manager;
  std::unique_ptr<CRecorder> m_recorder;
};

using Ev = CRecorder::SEvent;

TEST_F(DialogManagerTest, AClickThenATimeStepCloseTheirMessagesInOrder) {
  ASSERT_NO_FATAL_FAILURE(StartRecording());
  // The second message's Time step ends at 2 s, or earlier on a click.
  for (const bool clickEarly : {false, true}) {
    SCOPED_TRACE(clickEarly ? "clicked" : "timed");
    m_recorder->events.clear();
    ASSERT_EQ(LoadDialogs(DialogsFile("<Dialog Name=\"talk\">" + Message("left") +
                                      "<Click/>" + Message("right") + "<Time Value=\"2\"/></Dialog>")),
              1)
        << Log();
    ASSERT_EQ(PoolSize(), 2);
    m_manager->PushListEvent(m_recorder.get());  // listed once however often it is pushed
    const double t0 = m_clock.Now();
    ASSERT_EQ(m_manager->StartDialog(L"talk", nullptr, nullptr), 1);
    EXPECT_EQ(m_manager->GetActive(), 1);
    // The bubble opens in the first frame; half a second later it is open. A click before that
    // is ignored.
    Frame(true);
    Frame(true);
    EXPECT_EQ(m_recorder->Codes(), (std::vector<uint32_t>{0x800, 0x2000}));
    EXPECT_TRUE(Bubble(0)->IsOpenMislya());
    Frame(true);  // closes the first message
    EXPECT_EQ(m_manager->GetPool()[0].state, CDialogManager::POOL_CLOSING);
    Frame();  // opens the second beside the closing first
    EXPECT_EQ(m_manager->GetPool()[1].state, CDialogManager::POOL_IN_USE);
    const int waited = clickEarly ? 3 : 7;
    for (int i = 0; i < waited; ++i) Frame(clickEarly && i == waited - 1);
    const std::vector<Ev> expected = {
        {0x800, t0, L"talk"},
        {0x2000, t0 + 0.25, L"left"},
        {0x4000, t0 + 0.75, L"left"},
        {0x2000, t0 + 1.0, L"right"},
        {0x4000, clickEarly ? t0 + 1.75 : t0 + 2.75, L"right"},  // a click, or 2 s counted from the opening frame
        {0x1000, clickEarly ? t0 + 1.75 : t0 + 2.75, L"talk"},
    };
    EXPECT_EQ(m_recorder->events, expected);
    EXPECT_EQ(m_manager->GetActive(), 0);
    EXPECT_EQ(m_manager->GetTempNameDialog(), std::wstring(L"talk"));
    // The closing moves run out and free their entries.
    Frame();
    Frame();
    for (const auto& entry : m_manager->GetPool()) EXPECT_EQ(entry.state, CDialogManager::POOL_FREE);
  }
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

TEST_F(DialogManagerTest, UnknownPositionsAndAFullPoolDropTheirMessages) {
  ASSERT_NO_FATAL_FAILURE(StartRecording());
  struct SCase {
    const char* what;
    std::string dialog;
    std::vector<Ev> opened;  // code and name; times not compared here
  };
  const std::vector<SCase> cases = {
      {"an unknown position", Message("nowhere") + Message("right") + "<Click/>",
       {{0x2000, 0, L"right"}, {0x4000, 0, L"right"}}},
      // One entry: the first message's bubble is still closing when the next two come.
      {"a full pool", Message("left") + "<Click/>" + Message("right") + Message("left"),
       {{0x2000, 0, L"left"}, {0x4000, 0, L"left"}}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    m_recorder->events.clear();
    ASSERT_EQ(LoadDialogs(DialogsFile("<Dialog Name=\"d\">" + c.dialog + "</Dialog>")), 1);
    ASSERT_EQ(m_manager->StartDialog(L"d", nullptr, nullptr), 1);
    for (int i = 0; i < 5; ++i) Frame(i == 3);
    std::vector<Ev> heard;
    for (const Ev& e : m_recorder->events)
      if (e.code == 0x2000 || e.code == 0x4000) heard.push_back({e.code, 0, e.name});
    EXPECT_EQ(heard, c.opened);
  }
  // With the pool full the dialog still goes on to its end.
  EXPECT_EQ(m_recorder->events.back().code, 0x1000u);
  EXPECT_EQ(m_manager->GetActive(), 0);
}

TEST_F(DialogManagerTest, StopStepsWaitForNextMessageOneCallForEach) {
  ASSERT_NO_FATAL_FAILURE(StartRecording());
  ASSERT_EQ(LoadDialogs(DialogsFile("<Dialog Name=\"d\">" + Message("left") + "<Stop/>" + Message("right") +
                                    "<Stop/></Dialog>")),
            1);
  for (int calls : {0, 1, 2}) {
    SCOPED_TRACE(calls);
    m_recorder->events.clear();
    ASSERT_EQ(m_manager->StartDialog(L"d", nullptr, nullptr), 1);
    for (int i = 0; i < calls; ++i) m_manager->NextMessage();
    for (int i = 0; i < 20; ++i) Frame(true);  // clicks do not pass a Stop step
    const std::vector<std::vector<uint32_t>> expected = {
        {0x800, 0x2000},
        {0x800, 0x2000, 0x4000, 0x2000},
        {0x800, 0x2000, 0x4000, 0x2000, 0x4000, 0x1000},
    };
    EXPECT_EQ(m_recorder->Codes(), expected[size_t(calls)]);
    EXPECT_EQ(m_manager->GetActive(), calls < 2 ? 1 : 0);
    EXPECT_EQ(m_manager->GetReleaseCount(), 0);
  }
  m_manager->NextMessage();
  m_manager->Stop();
  EXPECT_EQ(m_manager->GetActive(), 0);
  EXPECT_EQ(m_manager->GetReleaseCount(), 0);
  for (const auto& entry : m_manager->GetPool()) {
    EXPECT_EQ(entry.state, CDialogManager::POOL_FREE);
    EXPECT_FALSE(entry.bubble->GetVisible());
  }
}

TEST_F(DialogManagerTest, TheFilesRulesForStepsMovesAndNames) {
  ASSERT_NO_FATAL_FAILURE(StartRecording());
  // Lower-case names throughout; begin moves none of which is "Default".
  const std::string moves =
      "<moveBegMessage><move name=\"slow\" time=\"3\" alphaBeg=\"-2\" scaleBeg=\"0\"/></moveBegMessage>";
  ASSERT_EQ(LoadDialogs(DialogsFile("<dialog name=\"d\"><message positionName=\"left\"><text value=\"Hi\"/></message>"
                                    "<time value=\"0\"/><time value=\"-1\"/><click/><Bogus/></dialog>"
                                    "<Dialog Name=\"empty\"><Time Value=\"0\"/></Dialog>",
                                    PackBubbleStyle(), moves)),
            1)
      << Log();
  const auto& moveMap = m_manager->GetBeginMoves();
  ASSERT_EQ(moveMap.size(), 1u);
  const CDialogManager::SMove& slow = moveMap.at(L"slow");
  EXPECT_FLOAT_EQ(slow.time, 3);
  EXPECT_FLOAT_EQ(slow.alphaBegin, 0);
  EXPECT_FLOAT_EQ(slow.scaleBegin, 0.1f);
  EXPECT_EQ(m_manager->GetEndMoves().count(L"Default"), 1u) << "no end move read: the default one";
  const auto& steps = m_manager->GetDialogs().at(L"d");
  ASSERT_EQ(steps.size(), 2u) << "Time steps of 0 or less are not stored";
  EXPECT_EQ(steps[1].kind, CDialogManager::STEP_CLICK);
  EXPECT_EQ(m_manager->GetDialogs().count(L"empty"), 0u) << "a dialog without steps is not stored";

  // The message names the move "Default", which does not exist: the built-in quarter second.
  ASSERT_EQ(m_manager->StartDialog(L"d", nullptr, nullptr), 1);
  m_clock.Advance(0.2);
  m_manager->Update(0.2f, nullptr);
  EXPECT_TRUE(Bubble(0)->IsMoveOpenMislya());
  m_manager->Update(0.05f, nullptr);
  EXPECT_TRUE(Bubble(0)->IsOpenMislya());

  // An unknown name answers 0 and only clears the active flag: the queue and the bubble stay.
  EXPECT_EQ(m_manager->StartDialog(L"missing", L"Other text", nullptr), 0);
  EXPECT_EQ(m_manager->GetActive(), 0);
  EXPECT_EQ(m_manager->GetTempNameDialog(), std::wstring(L"d"));
  EXPECT_EQ(m_manager->GetQueue().size(), 2u);
  EXPECT_EQ(m_manager->GetPool()[0].state, CDialogManager::POOL_IN_USE);
  EXPECT_EQ(m_manager->StartDialog(nullptr, nullptr, nullptr), 0);

  // Files that do not load, and a file without the root.
  EXPECT_EQ(m_manager->Load(moru_test::Wide(*m_data / "none.xml").c_str(), kLoadNow), E_FAIL);
  EXPECT_EQ(LogCount("Open file xml"), 1) << Log();
  EXPECT_EQ(LoadDialogs("<Other/>"), 1);
  EXPECT_TRUE(m_manager->GetDialogs().empty());
  EXPECT_EQ(LoadDialogs("<Dialogs><Dialog"), E_FAIL);
}

TEST_F(DialogManagerTest, ThePoolHoldsTheMostMessagesBeforeAClosingStep) {
  ASSERT_NO_FATAL_FAILURE(StartRecording());
  const std::string m = Message("left");
  const std::string noPosition = "<Message><Text Value=\"x\"/></Message>";
  struct SCase {
    std::string dialogs;
    std::string style;
    int size;
  };
  const std::string style = PackBubbleStyle();
  const std::vector<SCase> cases = {
      {"<Dialog Name=\"a\">" + m + "<Click/>" + m + "<Time Value=\"2\"/></Dialog>", style, 2},
      {"<Dialog Name=\"a\">" + m + m + "<Stop/></Dialog>", style, 2},
      // Messages after the last closing step are not counted.
      {"<Dialog Name=\"a\">" + m + "<Click/>" + m + m + "</Dialog>", style, 1},
      // A skipped Time step counts nothing, an unknown element counts.
      {"<Dialog Name=\"a\">" + m + "<Time Value=\"0\"/>" + m + "</Dialog>", style, 0},
      {"<Dialog Name=\"a\">" + m + "<Pause/></Dialog>", style, 1},
      // A skipped message is not counted.
      {"<Dialog Name=\"a\">" + noPosition + "<Click/></Dialog>", style, 0},
      // The largest over the dialogs.
      {"<Dialog Name=\"a\">" + m + "<Click/></Dialog><Dialog Name=\"b\">" + m + m + m + "<Click/></Dialog>", style, 3},
      // Reading stops at a dialog without a name.
      {"<Dialog Name=\"a\">" + m + "<Click/></Dialog><Dialog>" + m + "</Dialog><Dialog Name=\"b\">" + m + m +
           "<Click/></Dialog>",
       style, 1},
      // Without a bubble style there is no pool.
      {"<Dialog Name=\"a\">" + m + "<Click/></Dialog>", "", 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.dialogs);
    ASSERT_EQ(LoadDialogs(DialogsFile(c.dialogs, c.style)), 1);
    EXPECT_EQ(PoolSize(), c.size);
    for (const auto& entry : m_manager->GetPool()) EXPECT_NE(entry.bubble, nullptr);
  }
  // A style that fails leaves its entries without bubbles, and their messages are dropped.
  ASSERT_EQ(LoadDialogs(DialogsFile("<Dialog Name=\"a\">" + m + "<Click/></Dialog>",
                                    "<Mislya><Property><Font Name=\"NoSuchFont\"/></Property></Mislya>")),
            1);
  ASSERT_EQ(PoolSize(), 1);
  EXPECT_EQ(m_manager->GetPool()[0].bubble, nullptr);
  EXPECT_EQ(LogCount("Load mislya."), 1) << Log();
  ASSERT_EQ(m_manager->StartDialog(L"a", nullptr, nullptr), 1);
  Frame();
  EXPECT_EQ(m_recorder->Codes(), (std::vector<uint32_t>{0x800}));
}

TEST_F(DialogManagerTest, ALanguageChangeLaysOutTheOpenBubblesAgain) {
  ASSERT_NO_FATAL_FAILURE(StartRecording());
  auto writeTexts = [this](const std::string& hello) {
    const std::string path = *m_data / "texts.xml";
    moru_test::WriteFile(path, "<texts><group Name=\"default\"><group Name=\"talk\"><phrase Name=\"hello\" text=\"" +
                                   hello + "\"/></group></group></texts>");
    return zelgame::CGlobalTextManagerGetInstance()->Load(moru_test::Wide(path).c_str());
  };
  ASSERT_EQ(writeTexts("Hi"), 1);
  // The first dialog's text is a reference into the file's text group; the second's is plain.
  ASSERT_EQ(LoadDialogs(DialogsFile("<Dialog Name=\"ref\"><Message PositionName=\"left\"><Text NameText=\"hello\"/>"
                                    "</Message><Click/></Dialog><Dialog Name=\"plain\">" +
                                    Message("right", "Hi") + "<Click/></Dialog>")),
            1);
  EXPECT_EQ(m_manager->GetDialogs().at(L"ref")[0].text, L"Hi");
  ASSERT_EQ(m_manager->StartDialog(L"ref", nullptr, nullptr), 1);
  Frame();
  const float shortWidth = Bubble(0)->GetWidth(2);
  ASSERT_EQ(writeTexts("Hello to everyone on the island"), 1);
  m_manager->ReLoadTexts();
  EXPECT_EQ(m_manager->GetDialogs().at(L"ref")[0].text, L"Hello to everyone on the island");
  EXPECT_GT(Bubble(0)->GetWidth(2), shortWidth + 50) << "the open bubble shows the new text";

  // A text given at the start replaces the first message's and stays through a language
  // change when it has no reference of its own.
  ASSERT_EQ(m_manager->StartDialog(L"plain", L"A much longer text than the script's", nullptr), 1);
  Frame();
  const float given = Bubble(0)->GetWidth(2);
  EXPECT_GT(given, shortWidth + 50);
  m_manager->ReLoadTexts();
  EXPECT_FLOAT_EQ(Bubble(0)->GetWidth(2), given);
  // With a reference it takes that reference's text anew.
  zelgame::SInitInfoKeyText ref;
  std::wcscpy(ref.KeyText, L"talk");
  std::wcscpy(ref.NameText, L"hello");
  ASSERT_EQ(writeTexts("Hi"), 1);
  ASSERT_EQ(m_manager->StartDialog(L"plain", L"A much longer text than the script's", &ref), 1);
  Frame();
  EXPECT_FLOAT_EQ(Bubble(0)->GetWidth(2), given);
  m_manager->ReLoadTexts();
  EXPECT_FLOAT_EQ(Bubble(0)->GetWidth(2), shortWidth);
}

// A listener that leaves the list, and one that ends the dialog, while they hear an event.
class CLeaver : public CRecorder {
 public:
  CLeaver(const moru_test::CFakeClock& clock, CDialogManager& manager, uint32_t onCode, bool release)
      : CRecorder(clock), m_manager(manager), m_onCode(onCode), m_release(release) {}
  void OnEvent(uint32_t code, void* data) override {
    CRecorder::OnEvent(code, data);
    if (code != m_onCode) return;
    if (m_release)
      m_manager.Release(0);
    else
      m_manager.EraseListEvent(this);
  }

 private:
  CDialogManager& m_manager;
  uint32_t m_onCode;
  bool m_release;
};

TEST_F(DialogManagerTest, ListenersMayLeaveOrReleaseTheManagerWhileTheyHear) {
  ASSERT_NO_FATAL_FAILURE(StartRecording());
  const std::string file =
      DialogsFile("<Dialog Name=\"d\">" + Message("left") + Message("right") + "<Time Value=\"0.25\"/></Dialog>");
  for (const bool release : {false, true}) {
    SCOPED_TRACE(release ? "release" : "leave");
    ASSERT_EQ(LoadDialogs(file), 1);
    CLeaver leaver(m_clock, *m_manager, 0x2000, release);
    m_manager->PushListEvent(&leaver);
    m_manager->EraseListEvent(nullptr);  // not listed: nothing changes
    ASSERT_EQ(m_manager->StartDialog(L"d", nullptr, nullptr), 1);
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(leaver.Codes(), (std::vector<uint32_t>{0x800, 0x2000}));
    if (release) {
      EXPECT_TRUE(m_manager->GetPool().empty());
      EXPECT_TRUE(m_manager->GetQueue().empty()) << "no step names an entry of the pool that went";
      EXPECT_EQ(m_manager->GetActive(), 0);
      m_manager->ReLoadTexts();
      EXPECT_EQ(m_manager->Render(), 0);
    } else {
      EXPECT_EQ(m_recorder->Codes().back(), 0x1000u);
    }
  }
}

TEST_F(DialogManagerTest, ADialogDrawsItsOpenBubblesAtTheirPositionsAndNoneWhenClosed) {
  MORU_REQUIRE_GL(320, 240);
  ASSERT_NO_FATAL_FAILURE(Prepare());
  // The pack's own render settings: its bubble set and lit text.
  const std::string pack = moru_test::SourceDir() + "/data/Data/XML/BaseSettings_WinPC.xml";
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(moru_test::Wide(pack).c_str(), true), 0) << Log();
  LookDownOrthographic(float(m_width), float(m_height), 0xFF000000u);
  // "left" anchors a bubble by its bottom-left corner at pixel (60, 70), "right" centres one on
  // pixel (260, 70).
  ASSERT_EQ(LoadDialogs(DialogsFile("<Dialog Name=\"d\">" + Message("left", "Hello") + Message("right", "Hi there") +
                                    "<Click/></Dialog>")),
            1)
      << Log();
  ASSERT_EQ(m_manager->StartDialog(L"d", nullptr, nullptr), 1);
  for (int i = 0; i < 3; ++i) Frame();
  ASSERT_TRUE(Bubble(0)->IsOpenMislya());
  ASSERT_TRUE(Bubble(1)->IsOpenMislya());
  auto draw = [this](const char* name) {
    m_render->Clear();
    EXPECT_EQ(m_render->BeginRender(), 1);
    EXPECT_EQ(m_manager->Render(), 0);
    const std::vector<uint8_t> pixels = ReadBack();
    EXPECT_EQ(m_render->EndRender(), 1);
    SavePicture(name, pixels);
    return pixels;
  };
  const std::vector<uint8_t> open = draw("dialog_open");
  const float w0 = Bubble(0)->GetWidth(2), h0 = Bubble(0)->GetHeight(2);
  const float w1 = Bubble(1)->GetWidth(2);
  // The parchment fill just inside each frame's left border, beside the text; black around them.
  EXPECT_GT(int(Pixel(open, 60 + 17, int(70 - h0 / 2)) & 0xFF), 200) << std::hex << Pixel(open, 77, int(70 - h0 / 2));
  EXPECT_GT(int(Pixel(open, int(260 - w1 / 2 + 17), 70) & 0xFF), 200);
  EXPECT_EQ(Pixel(open, int(60 + w0 / 2), int(70 - h0 - 4)), 0u) << "nothing above the left bubble";
  EXPECT_EQ(Pixel(open, int(260 - w1 / 2 - 4), 70), 0u) << "nothing left of the right bubble";
  EXPECT_EQ(Pixel(open, 160, 200), 0u);

  // A click closes both; once their moves ran out nothing is drawn.
  Frame(true);
  for (int i = 0; i < 3; ++i) Frame();
  const std::vector<uint8_t> closed = draw("dialog_closed");
  int lit = 0;
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) lit += Pixel(closed, x, y) != 0;
  EXPECT_EQ(lit, 0);
  EXPECT_EQ(m_manager->GetActive(), 0);
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

}  // namespace
