// The tutorial overlay on small step files (recording render system, the pack's overlay models,
// click areas made by zelmodel), time given per frame and the pointer given as its point and the
// mouse's button states: the steps as they load (targets, scales, the awaited and deck steps,
// the checks), the clicks that advance or not, the end that saves, the card hints, and the
// motion between steps.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/BaseInputMouse.h"
#include "core/FileSystemWinPC.h"
#include "core/InputMouseWinPC.h"
#include "gui/MouseCursor.h"
#include "interface/WindowStack.h"
#include "platform/os/FileOs.h"
#include "progress/IslandsInfoManager.h"
#include "render/BaseRenderSystem.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scene/StaticObject3D.h"
#include "scene/TriangleObject3D.h"
#include "scenes/SceneManager.h"
#include "windows/GamePanel.h"
#include "windows/MapPanel.h"
#include "game-windows/PackWindowFixture.h"
#include "windows/ToolTipsWindow.h"
#include "windows/Tutorial.h"

namespace {

using Interface::CTutorial;
typedef zelmath::Vec3<float> Vec3;

const float kPi = 3.1415927f;

class CScriptedCursor : public zelgame::CMouseCursor {
 public:
  Vec3 GetPosition3D(int) override { return at; }
  Vec3 at{2000.0f, 0.0f, 2000.0f};
};

// Builds the zelmodel text of one flat rectangle of two triangles, centred on its own origin and
// moved to (x, z) by the last row of the transform. The half sizes must be positive, because a
// minus sign is written in front of them as text. Half sizes 40 and 20 at (300, 200) give an area
// from x 260 to 340 and z 180 to 220.
std::string Pick(const std::string& name, float halfX, float halfZ, float x, float z) {
  auto s = [](float v) { return std::to_string(v); };
  return "model " + name + "\npoint -" + s(halfX) + " 0 " + s(halfZ) + "\npoint " + s(halfX) + " 0 " + s(halfZ) +
         "\npoint " + s(halfX) + " 0 -" + s(halfZ) + "\npoint -" + s(halfX) + " 0 -" + s(halfZ) +
         "\ntriangle 0 1 2\ntriangle 0 2 3\ntransform 1 0 0 0 0 1 0 0 0 0 1 0 " + s(x) + " 0 " + s(z) + " 1\n";
}

// The click areas of the step files: A 80 x 40 at (300, 200), B 100 x 100 at (-300, -100), a card
// and the deck.
const Vec3 kA(300.0f, 0.0f, 200.0f);
const Vec3 kB(-300.0f, 0.0f, -100.0f);

// Makes a click area file, writes forms around it and drives CTutorial frame by frame. The player,
// the islands and the scenes are singletons, destroyed before and after a test; otherwise a
// finished tutorial or a hint already shown would carry over into the next one.
class TutorialTest : public windows_test::CPackWindowTest {
 protected:
  void SetUp() override {
    windows_test::CPackWindowTest::SetUp();
    if (HasFatalFailure()) return;
    m_dir.reset(new moru_test::CScratchDir("tutorial_window"));
    // The save path points into the scratch folder before the managers are made anew, so that a
    // test's save lands where SaveExists looks.
    zelfile::CGlobalFileSystemGetInstance()->SetRootSavePath(moru_test::Wide(m_dir->Path() + "/").c_str());
    CPlayerManager::DestroyInstance();
    CIslandsInfoManager::DestroyInstance();
    CSceneManager::DestroyInstance();
    m_player = &CPlayerManager::GetInstance()->GetCurrentPlayer();
    // SaveExists looks for save/Learner.dat, so the name here and the file name there have to
    // change together.
    m_player->name = L"Learner";
    const std::string areas = "kind ZELT\n" + Pick("A", 40, 20, kA.x, kA.z) + Pick("B", 50, 50, kB.x, kB.z) +
                              Pick("Card_05", 36, 50, 0, 190) + Pick("Deck", 36, 50, 0, -300);
    moru_test::WriteFile(*m_dir / "areas.txt", areas);
    ASSERT_EQ(moru_test::RunTool(std::string(ZELMODEL_PATH) + " '" + (*m_dir / "areas.txt") + "' '" +
                                 (*m_dir / "Areas.ZELT") + "'"),
              0);
    m_tutorial = CTutorial::GetInstance();
  }
  void TearDown() override {
    // Windows come off the stack before they are destroyed, the managers go after the windows, and
    // the base fixture is last.
    CWindowStack::GetInstance()->Clear();
    CTutorial::DestroyInstance();
    Interface::CToolTipsWindow::DestroyInstance();
    Interface::CMapPanel::DestroyInstance();
    Interface::CGamePanel::DestroyInstance();
    CSceneManager::DestroyInstance();
    CIslandsInfoManager::DestroyInstance();
    CPlayerManager::DestroyInstance();
    windows_test::CPackWindowTest::TearDown();
  }
  // A step of the areas file (`attributes` added as written).
  std::string Step(const std::string& attributes) const {
    return "<Step FileName=\"" + (*m_dir / "Areas.ZELT") + "\" " + attributes + "/>";
  }
  // The overlay's form with the steps given, loaded.
  void Load(const std::string& steps, bool withList = true) {
    // `withList` tells a form with an empty step list from one with no list at all, which logs a
    // line of its own. The element name must keep this spelling, the one that log line quotes.
    const std::string form =
        "<?xml version=\"1.0\"?>\n<Form Name=\"Tutorial\"><BaseProperty Default_FileName_Model=\"Interface.ZELM\"/>"
        "<Component><Label Name=\"LblText\"><BaseProperty><Transform/></BaseProperty><Font Name=\"Sans16\"/>"
        "<Text Value=\"\" Color=\"4294967295\"><Rect left=\"-200\" top=\"12\" right=\"200\" bottom=\"-12\"/></Text>"
        "</Label></Component>" +
        (withList ? "<TutorilaSteps>" + steps + "</TutorilaSteps>" : std::string()) + "</Form>\n";
    moru_test::WriteFile(*m_dir / "Tutorial.xml", form);
    ASSERT_EQ(m_tutorial->Load(moru_test::Wide(*m_dir / "Tutorial.xml").c_str(), 9), 0) << Log();
  }
  // One frame of the overlay with the pointer at `at` and the left button's edges given.
  HRESULT Frame(const Vec3& at, bool pressed = false, bool released = false, float dt = 1.0f / 60.0f) {
    // The tests read the result: 3 means the mouse event was held back from what lies below the
    // overlay, other values let it through. The states are cleared on each call, so a press or
    // release lasts for one frame.
    zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
    mouse->ClearStateButtons(true);
    if (pressed) mouse->SetStateButton(0, zelcore::BUTTON_STATE_PRESSED, true);
    if (released) mouse->SetStateButton(0, zelcore::BUTTON_STATE_RELEASED, true);
    m_cursor.at = at;
    return m_tutorial->Update(dt, &m_cursor);
  }
  void Idle(int frames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) Frame(Vec3(2000.0f, 0.0f, 2000.0f), false, false, dt);
  }
  // The overlay pushed as the world map does, its motion run out.
  void Push() {
    CWindowStack::GetInstance()->PushTop(m_tutorial);
    Settle();
  }
  void Settle() {
    // At most 600 frames, 10 s, so a motion that does not end makes later checks fail instead of
    // hanging the run.
    for (int i = 0; i < 600 && m_tutorial->IsMoving(); ++i) Idle(1);
  }
  void Click(const Vec3& at) {
    Frame(at, true, false);
    Frame(at, false, true);
  }
  bool SaveExists() const {
    return zelos::GetFileAttributes(moru_test::Wide(*m_dir / "save/Learner.dat").c_str()) != zelos::INVALID_FILE_ATTRIBUTES;
  }
  Vec3 CirclePoint() const {
    const Vec3 p = m_tutorial->GetCircleMask()->GetPosition3D();
    return Vec3(p.x, 0.0f, p.z);
  }

  std::unique_ptr<moru_test::CScratchDir> m_dir;
  CPlayer* m_player = nullptr;
  CTutorial* m_tutorial = nullptr;
  CScriptedCursor m_cursor;
};

// ---- The steps as they load -------------------------------------------------------------------

struct SLoadCase {
  const char* name;
  std::vector<std::string> steps;  // attributes of each Step
  size_t sequential;
  // The index of the last step that waits for NextStep, or 0 when none does.
  int awaited;
  // The index of the step on the area Deck; it stays 11 in a list without one, even when the list
  // is shorter than that.
  int deck;
  float scaleX0, scaleZ0;           // step 0's circle scales
  std::vector<bool> clickAnywhere;  // of each sequential step, after the checks
  const char* logLine;              // a line the load writes, or ""
};

class TutorialLoadTest : public TutorialTest, public ::testing::WithParamInterface<SLoadCase> {};

// The mask is 256 units across; A's box is 80 x 40.
const float kAX = 1.5f * 80.0f / 256.0f, kAZ = 1.5f * 40.0f / 256.0f;

const SLoadCase kLoadCases[] = {
    {"CardAndDeck",
     {"ClickAreaName=\"Card_05\"", "ClickAreaName=\"Deck\"", "ClickAreaName=\"A\""},
     3, 0, 1, 1.5f * 72.0f / 256.0f, 1.5f * 100.0f / 256.0f, {false, false, false}, ""},
    {"AwaitedIsTheLastWaitingOne",
     {"ClickAreaName=\"A\"", "TextKey=\"wait1\"", "ClickAreaName=\"B\"", "TextKey=\"wait2\"", "ClickAnywhere=\"1\""},
     5, 3, 11, kAX, kAZ, {false, true, false, false, true}, "waits but the awaited step is 3"},
    {"NoTargetTakesTheBigScale", {"ClickAnywhere=\"true\""}, 1, 0, 11, 4.5f, 4.5f, {true}, ""},
    {"ScaleXAloneRecomputesBoth", {"ClickAreaName=\"A\" CircleScaleX=\"3\""}, 1, 0, 11, kAX, kAZ, {false}, ""},
    {"BothScalesKept", {"ClickAreaName=\"A\" CircleScaleX=\"3\" CircleScaleZ=\"2\""}, 1, 0, 11, 3.0f, 2.0f, {false}, ""},
    {"AreaFoundNowhereTakesAClickAnywhere",
     {"ClickAreaName=\"NoSuchArea\"", "ClickAreaName=\"A\""}, 2, 0, 11, 4.5f, 4.5f, {true, false},
     "click area NoSuchArea found nowhere"},
    {"SpeedZeroBecomesOne", {"ClickAreaName=\"A\" Speed=\"0\""}, 1, 0, 11, kAX, kAZ, {false}, "speed 0 is not above 0"},
    {"HintsAreNotSequential",
     {"ClickAreaName=\"A\"", "SingleType=\"3\" TextKey=\"first\"", "SingleType=\"3\" TextKey=\"second\""},
     1, 0, 11, kAX, kAZ, {false}, ""},
};

TEST_P(TutorialLoadTest, StepsAsTheyLoad) {
  const SLoadCase& c = GetParam();
  std::string steps;
  for (const std::string& s : c.steps) steps += Step(s);
  Load(steps);
  const auto& loaded = m_tutorial->GetSteps();
  ASSERT_EQ(loaded.size(), c.sequential);
  EXPECT_EQ(m_tutorial->GetAwaitedStep(), c.awaited);
  EXPECT_EQ(m_tutorial->GetDeckStep(), c.deck);
  EXPECT_NEAR(loaded[0].circleScaleX, c.scaleX0, 1e-4);
  EXPECT_NEAR(loaded[0].circleScaleZ, c.scaleZ0, 1e-4);
  for (size_t i = 0; i < c.sequential; ++i) {
    EXPECT_EQ(loaded[i].clickAnywhere, c.clickAnywhere[i]) << "step " << i;
    EXPECT_GT(loaded[i].speed, 0.0f);
  }
  if (*c.logLine) {
    EXPECT_EQ(LogCount(c.logLine), 1) << Log();
  }
}

INSTANTIATE_TEST_SUITE_P(Files, TutorialLoadTest, ::testing::ValuesIn(kLoadCases),
                         [](const ::testing::TestParamInfo<SLoadCase>& info) { return std::string(info.param.name); });

// The two boxes have the same size, but only Card_05 counts as a card and is narrowed to 0.95 in
// Z. The deck lies at x = 0 and the mask at y = 705, so the cut-out stands at x = 148 and y = 720.
TEST_F(TutorialTest, CardStepsAndTheCardCutOut) {
  Load(Step("ClickAreaName=\"Card_05\"") + Step("ClickAreaName=\"Deck\""));
  const auto& steps = m_tutorial->GetSteps();
  EXPECT_TRUE(steps[0].cardTarget);
  EXPECT_FALSE(steps[1].cardTarget);
  EXPECT_FLOAT_EQ(steps[0].target->GetScaleZ(), 0.95f) << "card targets are narrowed";
  EXPECT_FLOAT_EQ(steps[1].target->GetScaleZ(), 1.0f);
  ASSERT_NE(m_tutorial->GetCardCutOut(), nullptr);
  const Vec3 card = m_tutorial->GetCardCutOut()->GetPosition3D();
  EXPECT_FLOAT_EQ(card.x, steps[1].target->GetPosition3D().x + 148.0f) << "beside the deck";
  EXPECT_FLOAT_EQ(card.y, m_tutorial->GetCircleMask()->GetPosition3D().y + 15.0f);
  EXPECT_FLOAT_EQ(m_tutorial->GetCircleMask()->GetPosition3D().y, 705.0f);
  EXPECT_FLOAT_EQ(m_tutorial->GetCardCutOut()->GetScaleX(), 0.45f);
  EXPECT_FLOAT_EQ(m_tutorial->GetCardCutOut()->GetScaleZ(), 0.65f);
}

TEST_F(TutorialTest, ADeckStepWithoutTargetGivesNoCardCutOutAndNoListNoSteps) {
  // With no Deck area the deck step keeps the index 11, and a list of one step has nothing there,
  // so the cut-out is left out with one log line.
  Load(Step("ClickAreaName=\"Card_05\""));
  EXPECT_EQ(m_tutorial->GetCardCutOut(), nullptr) << "step 11 does not exist";
  EXPECT_EQ(LogCount("has no target, no card cut-out"), 1) << Log();
  // The second Load on the same instance replaces the first one's step, so the empty list also
  // shows that old steps do not stay.
  Load("", false);
  EXPECT_TRUE(m_tutorial->GetSteps().empty());
  EXPECT_EQ(LogCount("no TutorilaSteps in the form, no steps"), 1) << Log();
}

// ---- Clicks, the end, the hints ----------------------------------------------------------------

TEST_F(TutorialTest, WithoutStepsTheFirstShowEndsAndSaves) {
  // The list is there but empty: PushTop alone, without a frame, finds no step to show, marks the
  // player, writes the save and starts closing.
  Load("");
  EXPECT_FALSE(SaveExists());
  CWindowStack::GetInstance()->PushTop(m_tutorial);
  EXPECT_EQ(m_player->tutorialDone, 1);
  EXPECT_TRUE(SaveExists());
  EXPECT_EQ(m_tutorial->GetState(), Interface::CAnimatedWindow::kClosing);
}

TEST_F(TutorialTest, AFinishedPlayerSeesNoStepsAndThePressHides) {
  Load(Step("ClickAreaName=\"A\"") + Step("ClickAreaName=\"B\""));
  // Set before PushTop, because the show looks at this flag to choose between running the steps
  // and an overlay that hides on a press.
  m_player->tutorialDone = 1;
  CWindowStack::GetInstance()->PushTop(m_tutorial);
  EXPECT_EQ(m_tutorial->GetCurrentStep(), 0) << "no restart";
  EXPECT_NE(Frame(kA), 3) << "nothing held back";
  Frame(Vec3(900.0f, 0.0f, 900.0f), true);
  EXPECT_EQ(m_tutorial->GetState(), Interface::CAnimatedWindow::kClosing);
}

// The overlay remembers a press on the target until a release comes over it. The release at `away`
// in between is held back but does not clear it, so the next release on A advances without a new
// press. A press elsewhere is not remembered, which is why the first release on A does nothing.
TEST_F(TutorialTest, APressOnTheTargetIsKeptForALaterReleaseOverIt) {
  Load(Step("ClickAreaName=\"A\"") + Step("ClickAreaName=\"B\"") + Step("ClickAreaName=\"A\""));
  Push();
  ASSERT_EQ(m_tutorial->GetCurrentStep(), 0);
  const Vec3 away(-600.0f, 0.0f, 300.0f);
  EXPECT_EQ(Frame(away, true), 3) << "a press away is held back";
  EXPECT_EQ(Frame(kA, false, true), 3) << "a release over it without a press on it";
  EXPECT_EQ(m_tutorial->GetCurrentStep(), 0);
  EXPECT_NE(Frame(kA, true), 3) << "the press on the target reaches what lies below";
  EXPECT_EQ(Frame(away, false, true), 3) << "released away: held back";
  EXPECT_EQ(m_tutorial->GetCurrentStep(), 0);
  EXPECT_NE(Frame(kA, false, true), 3) << "the remembered press";
  EXPECT_EQ(m_tutorial->GetCurrentStep(), 1);
  EXPECT_EQ(Frame(kB, true), 3) << "moving: every event held back";
  Settle();
  Click(kB);
  EXPECT_EQ(m_tutorial->GetCurrentStep(), 2);
  Settle();
  EXPECT_FALSE(SaveExists()) << "nothing is saved before the end";
  Click(kA);
  // 3 is one past the last index: finishing the last step moves the index to the end, and that is
  // when the flag is set and the save written.
  EXPECT_EQ(m_tutorial->GetCurrentStep(), 3);
  EXPECT_EQ(m_player->tutorialDone, 1);
  EXPECT_TRUE(SaveExists());
}

TEST_F(TutorialTest, PlayAndMenuStepsNeverAdvanceOnTheirOwnClick) {
  for (const char* key : {"t_tr_step_3", "t_tr_step_11"}) {
    SCOPED_TRACE(key);
    // These two text keys mark steps whose click passes through to the target without advancing;
    // the index changes when NextStep is called from outside. The second round uses the same
    // instance, so index 0 also shows that a load and a push start over.
    Load(Step(std::string("ClickAreaName=\"A\" TextKey=\"") + key + "\"") + Step("ClickAreaName=\"B\""));
    Push();
    Frame(kA, true);
    EXPECT_NE(Frame(kA, false, true), 3) << "the click reaches the target";
    EXPECT_EQ(m_tutorial->GetCurrentStep(), 0);
    m_tutorial->NextStep();
    EXPECT_EQ(m_tutorial->GetCurrentStep(), 1) << "the code behind the target moves it on";
  }
}

TEST_F(TutorialTest, AWaitingStepLetsTheMouseThroughAndWaitsForNextStep) {
  // Step 1 has neither area nor ClickAnywhere, which makes it a waiting step. The clicks go to B,
  // the target of step 2, to show that they neither advance the waiting step nor count ahead.
  Load(Step("ClickAreaName=\"A\"") + Step("TextKey=\"wait\"") + Step("ClickAreaName=\"B\""));
  Push();
  Click(kA);
  Settle();
  ASSERT_EQ(m_tutorial->GetCurrentStep(), 1);
  EXPECT_EQ(m_tutorial->GetAwaitedStep(), 1);
  EXPECT_NE(Frame(kB, true), 3);
  EXPECT_NE(Frame(kB, false, true), 3);
  EXPECT_EQ(m_tutorial->GetCurrentStep(), 1);
  m_tutorial->NextStep();
  EXPECT_EQ(m_tutorial->GetCurrentStep(), 2);
}

TEST_F(TutorialTest, CardHintsShowOncePerKindAndNotWhileTheTutorialRuns) {
  Load(Step("ClickAreaName=\"A\"") + Step("ClickAreaName=\"B\"") + Step("SingleType=\"3\" TextKey=\"t_hint_lock\""));
  zelgame::CTriangleObject3D card;
  ASSERT_EQ(card.LoadModel(moru_test::Wide(*m_dir / "Areas.ZELT").c_str(), L"B", 9), 1);
  Push();
  Click(kA);
  ASSERT_EQ(m_tutorial->GetCurrentStep(), 1);
  // The click on A has just started the motion to B. The call leaves that step alone and
  // tipShown[3] clear, so the hint can still come once the tutorial is done.
  m_tutorial->ShowCardHint(3, &card);
  EXPECT_EQ(m_tutorial->GetCurrentStep(), 1) << "mid-tutorial: no step changes";
  EXPECT_TRUE(m_tutorial->IsMoving()) << "the motion to step 1 goes on";
  EXPECT_FALSE(m_player->tipShown[3]) << "the flag stays clear for later";

  m_player->tutorialDone = 1;
  // The stack is emptied so that Contains below is true only if ShowCardHint pushed the overlay
  // itself.
  CWindowStack::GetInstance()->Clear();
  m_tutorial->ShowCardHint(3, &card);
  EXPECT_TRUE(m_player->tipShown[3]);
  EXPECT_EQ(m_tutorial->GetLastHintKind(), 3);
  EXPECT_TRUE(CWindowStack::GetInstance()->Contains(m_tutorial));
  EXPECT_FALSE(m_tutorial->IsMoving());
  EXPECT_FLOAT_EQ(m_tutorial->GetCircleMask()->GetPosition3D().x, kB.x) << "placed at the card at once";
  EXPECT_FLOAT_EQ(m_tutorial->GetCircleMask()->GetPosition3D().z, kB.z);
  const int sounds = m_tutorial->GetArrivalSoundCount();

  CWindowStack::GetInstance()->Clear();
  zelgame::CTriangleObject3D other;
  ASSERT_EQ(other.LoadModel(moru_test::Wide(*m_dir / "Areas.ZELT").c_str(), L"A", 9), 1);
  // tipShown[3] is set by now, and the flag goes by kind, not by card. The circle staying at B's x
  // shows that the refused call did not move it either.
  m_tutorial->ShowCardHint(3, &other);
  EXPECT_FALSE(CWindowStack::GetInstance()->Contains(m_tutorial)) << "a kind already shown, even for another card";
  EXPECT_FLOAT_EQ(m_tutorial->GetCircleMask()->GetPosition3D().x, kB.x);
  m_tutorial->ShowCardHint(7, &other);
  EXPECT_FALSE(CWindowStack::GetInstance()->Contains(m_tutorial)) << "no such kind";
  EXPECT_EQ(m_tutorial->GetArrivalSoundCount(), sounds) << "no sound for hints";
}

// ---- Motion ------------------------------------------------------------------------------------

struct SMotionCase {
  const char* name;
  const char* secondStep;  // attributes of the step moved to (from A)
  float time;              // seconds after the step change
  bool circleMoving;
  Vec3 circle;             // the circle's X and Z
  float circleScale;       // the mask's X scale, < 0: not checked
  float arrowScale;        // < 0: not checked
  bool panelArrived;
};

// Half way between A and B.
const Vec3 kMid((kA.x + kB.x) / 2.0f, 0.0f, (kA.z + kB.z) / 2.0f);

// Motion time runs at 2.6 units a second. After one unit, 0.385 s, the circle is half way at the
// scale 4.5 and the arrow is down to 0; after two it is at the target and the arrow is back. The
// panel takes 1 / 1.3 s = 0.769 s, the same moment as two units. At Speed 0.5 the circle is still
// half way at 1.9 units and has arrived just after 3, at 1.154 s. The extra 0.01 s puts a sample
// past the arrival, not on it.
const SMotionCase kMotionCases[] = {
    {"HalfWayAtTheBigScale", "ClickAreaName=\"B\"", 1.0f / 2.6f, true, kMid, 4.5f, 0.0f, false},
    {"ArrivedAfterTwoUnits", "ClickAreaName=\"B\"", 2.0f / 2.6f + 0.01f, false, kB, 1.5f * 100.0f / 256.0f, 1.0f, true},
    {"PanelArrivedAfterOneOverOnePointThree", "ClickAreaName=\"B\"", 1.0f / 1.3f + 0.01f, false, kB, -1.0f, -1.0f,
     true},
    {"HalfSpeedWaitsAtHalfWay", "ClickAreaName=\"B\" Speed=\"0.5\"", 1.9f / 2.6f, true, kMid, 4.5f, 0.0f, false},
    {"HalfSpeedArrivesAtThreeUnits", "ClickAreaName=\"B\" Speed=\"0.5\"", 3.0f / 2.6f + 0.01f, false, kB, -1.0f, 1.0f,
     true},
    {"NoTargetGoesTowardsTheOrigin", "ClickAnywhere=\"1\"", 1.0f / 2.6f, true, Vec3(kA.x / 2.0f, 0.0f, kA.z / 2.0f),
     4.5f, 0.0f, false},
};

class TutorialMotionTest : public TutorialTest, public ::testing::WithParamInterface<SMotionCase> {};

TEST_P(TutorialMotionTest, MovesToTheNextStep) {
  const SMotionCase& c = GetParam();
  Load(Step("ClickAreaName=\"A\" TextPosX=\"-200\" TextPosZ=\"-300\"") +
       Step(std::string(c.secondStep) + " TextPosX=\"200\" TextPosZ=\"300\""));
  Push();
  Click(kA);
  ASSERT_EQ(m_tutorial->GetCurrentStep(), 1);
  ASSERT_TRUE(m_tutorial->IsMoving());
  // Frames of 1/260 s: the time lands on the sampled points.
  const float dt = 1.0f / 260.0f;
  // Rounded, not just cast: 1 / 2.6 s in steps of 1 / 260 s is 100 frames, and a quotient a little
  // under that would be cut to 99. Two units and the extra 0.01 s give 202.6, so 203 frames.
  const int frames = static_cast<int>(std::lround(c.time / dt));
  const int sounds = m_tutorial->GetArrivalSoundCount();
  for (int i = 0; i < frames; ++i) Idle(1, dt);
  EXPECT_EQ(m_tutorial->IsMoving(), c.circleMoving);
  EXPECT_NEAR(CirclePoint().x, c.circle.x, 2.0f);
  EXPECT_NEAR(CirclePoint().z, c.circle.z, 2.0f);
  if (c.circleScale >= 0.0f) {
    EXPECT_NEAR(m_tutorial->GetCircleMask()->GetScaleX(), c.circleScale, 0.02f);
  }
  if (c.arrowScale >= 0.0f) {
    EXPECT_NEAR(m_tutorial->GetArrow()->GetScaleX(), c.arrowScale, 0.03f);
  }
  const Vec3 panel = m_tutorial->GetPosition3D();
  if (c.panelArrived) {
    EXPECT_NEAR(panel.x, 200.0f, 1e-3);
    EXPECT_NEAR(panel.z, 300.0f, 1e-3);
  } else {
    EXPECT_GT(std::fabs(panel.x - 200.0f), 1.0f);
  }
  const bool arrived = !m_tutorial->IsMoving();
  // The count was taken after the click, so the 1 belongs to this motion. Settle then runs
  // whatever is left of it; a case that had already arrived must not sound again.
  EXPECT_EQ(m_tutorial->GetArrivalSoundCount(), sounds + (arrived ? 1 : 0)) << "one sound when all has arrived";
  Settle();
  EXPECT_EQ(m_tutorial->GetArrivalSoundCount(), sounds + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TutorialMotionTest, ::testing::ValuesIn(kMotionCases),
                         [](const ::testing::TestParamInfo<SMotionCase>& info) { return std::string(info.param.name); });

TEST_F(TutorialTest, TheArrowLeavesAndComesBackAtTheTarget) {
  // The panel target far from B: the arrow points from the panel towards B.
  Load(Step("ClickAreaName=\"A\"") + Step("ClickAreaName=\"B\" TextPosX=\"500\" TextPosZ=\"300\"") +
       Step("ClickAnywhere=\"1\" TextPosX=\"-300\" TextPosZ=\"300\""));
  Push();
  Click(kA);
  const float dt = 1.0f / 260.0f;
  for (int i = 0; i < 260; ++i) {
    Idle(1, dt);
    if (!m_tutorial->IsMoving()) break;
  }
  ASSERT_FALSE(m_tutorial->IsMoving());
  // From the panel at (500, 300) to B is (-800, 0, -400), or about (-0.894, 0, -0.447) at length
  // 1.
  const Vec3 toB = Vec3(kB.x - 500.0f, 0.0f, kB.z - 300.0f).Normalize();
  const Vec3 dir = m_tutorial->GetArrow()->GetDirection3D();
  EXPECT_NEAR(dir.x, toB.x, 1e-3);
  EXPECT_NEAR(dir.z, toB.z, 1e-3);
  // With a positive scale k is negative, so the arrow stands off from B on the panel's side, at a
  // distance that grows with the shade.
  const float k = m_tutorial->GetCircleShade()->GetScaleX() * -256.0f;
  const Vec3 arrow = m_tutorial->GetArrow()->GetPosition3D();
  EXPECT_NEAR(arrow.x, kB.x + k * toB.x, 0.5f);
  EXPECT_NEAR(arrow.z, kB.z + k * toB.z, 0.5f);

  // No target: the arrow comes from (2024, 0, 2024); the panel target (-300, 0, 300).
  Click(Vec3(0.0f, 0.0f, 0.0f));
  Frame(kB, true);
  Frame(kB, false, true);
  ASSERT_EQ(m_tutorial->GetCurrentStep(), 2);
  // Half way through the arrow's return.
  for (int i = 0; i < 150; ++i) Idle(1, dt);
  ASSERT_TRUE(m_tutorial->IsMoving());
  // 150 frames of 1/260 s are 1.5 units: the arrow left during the first and is half way through
  // the second, where its scale is sin(pi / 4) = 0.707.
  EXPECT_NEAR(m_tutorial->GetArrow()->GetScaleX(), std::sin(0.5f * kPi / 2.0f), 0.01f);
  const Vec3 far = Vec3(2024.0f + 300.0f, 0.0f, 2024.0f - 300.0f).Normalize();
  EXPECT_NEAR(m_tutorial->GetArrow()->GetDirection3D().x, far.x, 1e-3);
  EXPECT_NEAR(m_tutorial->GetArrow()->GetDirection3D().z, far.z, 1e-3);
}

// Each frame turns the depth test on (pushed) for the masks and off again after them: a frame
// of the overlay leaves the depth switch's stack as deep as it found it and the test off.
TEST_F(TutorialTest, FramesLeaveTheDepthSwitchAsDeepAsTheyFoundIt) {
  Load(Step("ClickAreaName=\"A\"") + Step("ClickAreaName=\"B\" TextPosX=\"500\" TextPosZ=\"300\""));
  Push();
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  ASSERT_NE(render, nullptr);
  // Empties the stack down to where a pop gives 0, so the checks below do not depend on what
  // loading and pushing left on it.
  while (render->PopGlobalZEnable()) {
  }
  render->SetGlobalZEnable(1, true);  // one value of the caller's own below the overlay's frames
  for (int i = 0; i < 50; ++i) {
    Frame(kB);
    m_tutorial->Render();
  }
  EXPECT_EQ(render->GetGlobalZEnable(), 0);
  // The first pop must find the value put there before the loop and the second an empty stack. A
  // frame that popped too much would fail the first check, one that pushed too much the second.
  EXPECT_EQ(render->PopGlobalZEnable(), 1);
  EXPECT_EQ(render->PopGlobalZEnable(), 0) << "a frame left a pushed value behind";
}

TEST_F(TutorialTest, ANearPanelTurnsTheArrowAQuarter) {
  // Step 0 is placed at once: the panel target 100 units from A.
  Load(Step("ClickAreaName=\"A\" TextPosX=\"300\" TextPosZ=\"100\""));
  Push();
  const Vec3 dir = m_tutorial->GetArrow()->GetDirection3D();
  // From the panel to A is (0, 0, 1); a quarter turn gives about (-1, 0, 0).
  EXPECT_NEAR(dir.x, -1.0f, 1e-4);
  EXPECT_NEAR(dir.z, 0.0f, 1e-4);
  EXPECT_EQ(m_tutorial->GetArrivalSoundCount(), 0) << "no sound for step 0";
  // Now the panel target is (300, -300), 500 units from A, so there is no quarter turn: the arrow
  // keeps (0, 0, 1) and stands 50 units before A, at z = 150.
  Load(Step("ClickAreaName=\"A\" TextPosX=\"300\" TextPosZ=\"-300\""));
  Push();
  EXPECT_NEAR(m_tutorial->GetArrow()->GetDirection3D().z, 1.0f, 1e-4) << "500 units away: straight";
  EXPECT_NEAR(m_tutorial->GetArrow()->GetPosition3D().z, kA.z - 50.0f, 1e-3);
}

TEST_F(TutorialTest, TheCirclePulsesOnceASecond) {
  Load(Step("ClickAreaName=\"A\""));
  // Step 0 is placed at once, so Settle has no motion to run out and the pulse is counted from its
  // start.
  Push();
  const float dt = 1.0f / 100.0f;
  float top = 0.0f, bottom = 1e9f;
  // A hundred frames of 0.01 s make one second; i == 49 ends the fiftieth, at 0.5 s, where the
  // scale is 0.469 + 0.2 = 0.669. The offset from kAX runs between 0 and 0.2, so the circle grows
  // from the step's scale and comes back to it without shrinking below.
  for (int i = 0; i < 100; ++i) {
    Frame(kA, false, false, dt);
    const float s = m_tutorial->GetCircleMask()->GetScaleX() - kAX;
    top = std::max(top, s);
    bottom = std::min(bottom, s);
    if (i == 49) {
      EXPECT_NEAR(s, 0.2f, 1e-3) << "the top at half a second";
    }
  }
  EXPECT_NEAR(top, 0.2f, 1e-3);
  EXPECT_NEAR(bottom, 0.0f, 0.01f);
  EXPECT_NEAR(m_tutorial->GetCircleMask()->GetScaleX(), kAX, 0.01f) << "back at the step's scale after a second";
}

TEST_F(TutorialTest, ReInitTakesTheMapPanelsButtonsAndTheGamePanelsElements) {
  // Both panels are loaded before the overlay, because its load looks up the InterfaceName of a
  // step in them and moves the target there.
  Interface::CGamePanel* panel = Interface::CGamePanel::GetInstance();
  ASSERT_EQ(panel->Load(L"Data/Interface/GamePanel.xml", 9), 0) << Log();
  Interface::CMapPanel* map = Interface::CMapPanel::GetInstance();
  moru_test::WriteFile(*m_dir / "MapPanel.xml",
                       "<?xml version=\"1.0\"?>\n<Form Name=\"MapPanel\"><BaseProperty Default_FileName_Model=\"Interface.ZELM\"/>"
                       "<Component><Button Name=\"BtnMenu\" LoadName=\"Button\"><BaseProperty Default_FileName_Model=\"Interface.ZELM\" "
                       "Default_FileName_Trigger=\"Interface.ZELT\"><Transform><Position x=\"610\" y=\"0\" z=\"-400\"/>"
                       "</Transform><TriggerMouse/></BaseProperty><Property><Font Name=\"Sans16\"/><Text Value=\"\"/></Property>"
                       "</Button></Component></Form>\n");
  ASSERT_EQ(map->Load(moru_test::Wide(*m_dir / "MapPanel.xml").c_str(), 9), 0) << Log();
  const Vec3 pause = panel->GetElementPosition(L"BtnPause");
  // With the pause button at x = 0 the comparison further down would hold for a zero vector too.
  ASSERT_NE(pause.x, 0.0f);
  const Vec3 menu = map->GetButtonPosition(L"BtnMenu");
  ASSERT_FLOAT_EQ(menu.x, 610.0f);
  Load(Step("ClickAreaName=\"A\" InterfaceName=\"BtnMenu\"") + Step("ClickAreaName=\"B\" InterfaceName=\"BtnPause\"") +
       Step("ClickAreaName=\"A\" InterfaceName=\"NoSuchElement\""));
  // InterfaceName wins over the area's own place: step 0 uses A at (300, 200), yet its target
  // lands on the button at (610, -400).
  const auto& steps = m_tutorial->GetSteps();
  EXPECT_FLOAT_EQ(steps[0].target->GetPosition3D().x, menu.x);
  EXPECT_FLOAT_EQ(steps[0].target->GetPosition3D().z, menu.z);
  EXPECT_FLOAT_EQ(steps[1].target->GetPosition3D().x, pause.x);
  EXPECT_FLOAT_EQ(steps[1].target->GetPosition3D().z, pause.z);
  EXPECT_FLOAT_EQ(steps[2].target->GetPosition3D().x, kA.x) << "nothing of that name: the area stays";
  Push();
  // The target's position is not the whole place of the circle: m30, the x translation of its
  // world matrix, is added.
  EXPECT_FLOAT_EQ(CirclePoint().x, menu.x + steps[0].target->GetWorldMatrix3D().m30) << "the circle at the button";
}

}  // namespace
