// The map panel on small forms written by the tests (recording render system, time given per
// frame): the hidden bars and their labels, the map switch by scene with its slide-in, the
// drop-down's slides, sounds and visibility, its scale, the places of its buttons, the craft
// glow, the edges on a larger view, and the four buttons that a new player finds locked.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gui/GUIBaseObject.h"
#include "gui/GUILabel.h"
#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scenes/SceneManager.h"
#include "support/TestSupport.h"
#include "interface/ViewOffsets.h"
#include "platform/os/ShellOs.h"
#include "windows/MapPanel.h"
#include "game-windows/PackWindowFixture.h"
#include "windows/Tutorial.h"
#include "windows/WindowSound.h"

namespace {

using Interface::CMapPanel;
typedef zelmath::Vec3<float> Vec3;
const float kFrame = 1.0f / 60.0f;
const float kPi = 3.14159265358979f;

// The listener is a plain function without a context argument, so the requests it hears have to
// land in a global. SetUp empties the list before each test; a test that reads the first entry or
// the whole list depends on that.
std::vector<std::wstring> gSounds;
void RecordSound(const std::wstring& request) { gSounds.push_back(request); }

// A form element: KIND (Button, Background, Label) NAME at (x, z).
struct SElement {
  const char* kind;
  const char* name;
  float x, z;
};

// Turns one element into the XML of a form component, with its height always 0. A kind other than
// Button or Label is written as a Background, so a misspelt kind raises no error here and shows up
// later as an element of the wrong sort.
std::string ElementXml(const SElement& e) {
  const std::string at = "<Transform><Position x=\"" + std::to_string(e.x) + "\" y=\"0\" z=\"" + std::to_string(e.z) +
                         "\"/><Direction x=\"0\" y=\"0\" z=\"1\"/></Transform>";
  // Copied into a string so that the comparisons below look at the text; comparing the two
  // character pointers would not.
  const std::string kind = e.kind;
  if (kind == "Button")
    return "<Button Name=\"" + std::string(e.name) + "\"><BaseProperty>" + at +
           "<TriggerMouse><Rect left=\"-30\" top=\"30\" right=\"30\" bottom=\"-30\"/></TriggerMouse></BaseProperty></Button>";
  if (kind == "Label")
    return "<Label Name=\"" + std::string(e.name) + "\"><BaseProperty>" + at +
           "</BaseProperty><Font Name=\"Sans16\"/><Text Value=\"\"/></Label>";
  return "<Background Name=\"" + std::string(e.name) + "\"><BaseProperty>" + at + "</BaseProperty></Background>";
}

// Every element the panel knows, the menu button at (600, 400).
std::vector<SElement> FullForm() {
  // The three drop-down entries and their icons are written at (0, 0) on purpose: a place they
  // later report must have been worked out by the panel. Entry 1, for example, answers (600, 470),
  // the place of the menu button.
  return {{"Button", "BtnMap", -600, 400},          {"Button", "BtnAddLives", -500, 400},
          {"Label", "LblLivesNumber", -450, 400},   {"Label", "LblLivesCounter", -450, 380},
          {"Background", "BkgLeftPanel", -500, 400}, {"Background", "BkgMapIco1", -600, 400},
          {"Background", "BkgMapIco2", -600, 400},   {"Background", "BkgMapText", -600, 370},
          {"Background", "BkgMapBack", -600, 400},   {"Button", "BtnCraft", -520, 300},
          {"Background", "BkgCraftBack", -520, 300}, {"Background", "BkgCraftIco", -520, 300},
          {"Button", "BtnMenu", 600, 400},           {"Background", "BkgMenuArrow", 600, 360},
          {"Button", "BtnAddMoney", 500, 400},       {"Label", "LblMoneyNumber", 450, 400},
          {"Background", "BkgRightPanel", 500, 400}, {"Button", "BtnDropdownMunu1", 0, 0},
          {"Button", "BtnDropdownMunu2", 0, 0},      {"Button", "BtnDropdownMunu3", 0, 0},
          {"Background", "BkgExitIco", 0, 0},        {"Background", "BkgTutorialIco", 0, 0},
          {"Background", "BkgOptionIco", 0, 0},      {"Button", "BtnPlayerMenuTutor", 0, 300}};
}

// Each test starts with new managers and a player past the tutorial. The panel is not loaded in
// SetUp, because several tests must first change the player or leave elements out of the form.
class MapPanelTest : public windows_test::CPackWindowTest {
 protected:
  void SetUp() override {
    windows_test::CPackWindowTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here before going on.
    if (HasFatalFailure()) return;
    m_dir.reset(new moru_test::CScratchDir("map_panel"));
    CPlayerManager::DestroyInstance();
    CIslandsInfoManager::DestroyInstance();
    CSceneManager::DestroyInstance();
    // Taken only after the old player manager is destroyed and a new one made. A test must not
    // recreate the manager later, or m_player would still point at the former player.
    m_player = &CPlayerManager::GetInstance()->GetCurrentPlayer();
    m_player->tutorialDone = 1;
    CIslandsInfoManager::GetInstance()->Load();
    gSounds.clear();
    Interface::SetWindowSoundListener(&RecordSound);
  }
  void TearDown() override {
    // Unhooked first, so that the teardown below cannot add to the list.
    Interface::SetWindowSoundListener(nullptr);
    // The margins are globals of the whole process. Left at 277 and 90 by the larger-view test,
    // they would shift the expected places in the tests that follow.
    gScreenMarginX = 0.0f;
    gScreenMarginY = 0.0f;
    Interface::CTutorial::DestroyInstance();
    CMapPanel::DestroyInstance();
    CSceneManager::DestroyInstance();
    CIslandsInfoManager::DestroyInstance();
    CPlayerManager::DestroyInstance();
    windows_test::CPackWindowTest::TearDown();
  }
  // A new panel loaded from the elements, leaving out those named in `without`.
  CMapPanel* Load(const std::vector<SElement>& elements, const std::vector<std::string>& without = {}) {
    // The former panel goes first, so a pointer from an earlier call is dead after this one. A
    // test that loads twice must take the returned pointer again.
    CMapPanel::DestroyInstance();
    std::string xml = "<Form Name=\"MapPanel\"><BaseProperty/><Component>";
    for (const SElement& e : elements) {
      bool skip = false;
      // A name in `without` that matches no element is passed over silently, so a misspelt one
      // leaves the form complete.
      for (const std::string& w : without) skip = skip || w == e.name;
      if (!skip) xml += ElementXml(e);
    }
    xml += "</Component></Form>";
    const std::string path = *m_dir / "MapPanel.xml";
    moru_test::WriteFile(path, xml);
    CMapPanel* panel = CMapPanel::GetInstance();
    // EXPECT and not ASSERT, since a fatal assertion can only stand in a function returning void.
    // After a failed load the panel is still returned and the test runs on.
    EXPECT_GE(panel->Load(moru_test::Wide(path).c_str(), 0), 0) << Log();
    return panel;
  }
  // The answer is not checked, and most callers use it at once, so the name must be in the form
  // that was loaded.
  static zelgame::CGUIBaseObject* Child(CMapPanel* panel, const wchar_t* name) { return panel->GetChild(name); }
  // "(none)" stands for a missing element, one that is no label, or a label without text, which
  // keeps these apart from a label that shows an empty string.
  static std::wstring Text(CMapPanel* panel, const wchar_t* name) {
    auto* label = dynamic_cast<zelgame::CGUILabel*>(panel->GetChild(name));
    return label && label->GetText() ? label->GetText() : L"(none)";
  }
  // Updates this panel alone, without the window stack and without a cursor. The time that passes
  // is n times dt.
  static void Frames(CMapPanel* panel, int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) panel->Update(dt, nullptr);
  }
  // The panel pushed and fully open (the pop-up base's 0.3 s), its updates run by the test.
  static void Open(CMapPanel* panel) {
    CWindowStack::GetInstance()->PushTop(panel);
    // 20 frames at 1/60 s make 0.333 s, just past the 0.3 s of the opening.
    Frames(panel, 20);
  }

  // Holds the form file. It is released with the fixture object, which happens after TearDown, so
  // the folder outlives the panel loaded from it.
  std::unique_ptr<moru_test::CScratchDir> m_dir;
  CPlayer* m_player = nullptr;
};

TEST_F(MapPanelTest, ButtonPositionsAndTheSecondEntrysOpenRest) {
  CMapPanel* panel = Load(FullForm());
  struct SCase {
    const wchar_t* name;
    Vec3 expected;
  };
  // Loaded at margins 0: the groups sit 70 units above their authored places. The second entry
  // rests one step (75) above the menu button, open at -239 from there.
  const float menuZ = 400.0f + 70.0f;
  // In numbers: menuZ is 470, so entry 1 answers 470, entry 2 answers 470 + 75 - 239 = 306 and
  // entry 3 answers 620. Only entry 2 gives its open place; the other two give the place where
  // they rest closed. A name that is unknown or belongs to no button gives the zero vector.
  const SCase cases[] = {
      {L"BtnMap", Vec3(-600.0f, 0.0f, 470.0f)},
      {L"BtnMenu", Vec3(600.0f, 0.0f, menuZ)},
      {L"BtnDropdownMunu1", Vec3(600.0f, 0.0f, menuZ)},
      {L"BtnDropdownMunu2", Vec3(600.0f, 0.0f, menuZ + 75.0f - 239.0f)},
      {L"BtnDropdownMunu3", Vec3(600.0f, 0.0f, menuZ + 150.0f)},
      {L"BkgMapIco2", Vec3(0.0f, 0.0f, 0.0f)},  // not a button
      {L"LblLivesNumber", Vec3(0.0f, 0.0f, 0.0f)},
      {L"NoSuchButton", Vec3(0.0f, 0.0f, 0.0f)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(moru_test::Narrow(c.name));
    const Vec3 at = panel->GetButtonPosition(c.name);
    EXPECT_FLOAT_EQ(at.x, c.expected.x);
    EXPECT_FLOAT_EQ(at.z, c.expected.z);
  }
  // Open or not, the second entry answers its open rest; opened, it stands there.
  const Vec3 before = panel->GetButtonPosition(L"BtnDropdownMunu2");
  CWindowStack::GetInstance()->PushTop(panel);
  panel->OnMenuChangeState();
  // 60 frames make one second, more than the 0.3 s opening and the 0.4 s slide (progress 2.5 per
  // second) need one after the other.
  for (int i = 0; i < 60; ++i) panel->Update(kFrame, nullptr);
  ASSERT_TRUE(panel->IsDropdownOpen());
  EXPECT_FLOAT_EQ(panel->GetButtonPosition(L"BtnDropdownMunu2").z, before.z);
  EXPECT_FLOAT_EQ(Child(panel, L"BtnDropdownMunu2")->GetPosition3D().z, before.z);
}

TEST_F(MapPanelTest, WithoutTheSecondEntryTheThirdRestsOneStepUp) {
  CMapPanel* panel = Load(FullForm(), {"BtnDropdownMunu2"});
  const auto& items = panel->GetDropdownItems();
  // The list keeps three slots even when a button is missing, so an index always stands for the
  // same entry. The empty slot has a null button, which code walking the list has to expect.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1].button, nullptr);
  EXPECT_FLOAT_EQ(items[1].openOffset, 0.0f);
  // The missing entry takes up no step: entry 3 rests 75 above entry 1 here, and 150 above it in
  // the full form.
  EXPECT_FLOAT_EQ(items[2].homeHeight - items[0].homeHeight, 75.0f);
  EXPECT_FLOAT_EQ(panel->GetButtonPosition(L"BtnDropdownMunu2").z, 0.0f);
}

TEST_F(MapPanelTest, ANewPlayerFindsTheFourButtonsLockedUntilTheyAreEnabled) {
  const wchar_t* const locked[] = {L"BtnMap", L"BtnAddLives", L"BtnMenu", L"BtnAddMoney"};
  // Set before Load, because the panel comes out of loading with the locks already in place.
  m_player->tutorialDone = 0;
  CMapPanel* panel = Load(FullForm());
  for (const wchar_t* name : locked) EXPECT_EQ(Child(panel, name)->GetEnable(), 0) << moru_test::Narrow(name);
  EXPECT_NE(Child(panel, L"BtnCraft")->GetEnable(), 0);
  // Here the argument is the enabled state itself. The in-level panel differs: after its
  // EnableButtons(false) the buttons can be pressed.
  panel->EnableButtons(true);
  for (const wchar_t* name : locked) EXPECT_EQ(Child(panel, name)->GetEnable(), 1) << moru_test::Narrow(name);
  panel->EnableButtons(false);
  for (const wchar_t* name : locked) EXPECT_EQ(Child(panel, name)->GetEnable(), 0) << moru_test::Narrow(name);
  // A player past the tutorial finds them enabled; a form without them is no fault.
  m_player->tutorialDone = 1;
  panel = Load(FullForm());
  for (const wchar_t* name : locked) EXPECT_EQ(Child(panel, name)->GetEnable(), 1) << moru_test::Narrow(name);
  // Nothing is compared from here on; the test passes if both calls get through with all four
  // buttons absent.
  panel = Load(FullForm(), {"BtnMap", "BtnAddLives", "BtnMenu", "BtnAddMoney"});
  panel->EnableButtons(true);
  panel->EnableButtons(false);
}

TEST_F(MapPanelTest, TheBarsStayHiddenWhileTheirLabelsFollowLivesAndTheRefillTime) {
  CMapPanel* panel = Load(FullForm());
  Open(panel);
  for (const wchar_t* name : {L"BkgLeftPanel", L"BtnAddLives", L"LblLivesNumber", L"LblLivesCounter",
                              L"BkgRightPanel", L"BtnAddMoney", L"LblMoneyNumber"})
    EXPECT_EQ(Child(panel, name)->GetVisible(), 0) << moru_test::Narrow(name);
  CPlayerManager* players = CPlayerManager::GetInstance();
  // Compared with the player's own count and not a fixed number, so the test does not depend on
  // how many lives a new player is given.
  EXPECT_EQ(Text(panel, L"LblLivesNumber"), std::to_wstring(m_player->items[ITEM_LIVES]));
  // No frame runs between the change and the check, so the label has to be refreshed by the change
  // itself and not by the next Update.
  players->TakeLife();
  EXPECT_EQ(Text(panel, L"LblLivesNumber"), std::to_wstring(m_player->items[ITEM_LIVES]));
  players->AddLife();
  EXPECT_EQ(Text(panel, L"LblLivesNumber"), std::to_wstring(m_player->items[ITEM_LIVES]));
  // Fractions of a second are cut, not rounded: 599.5 becomes 599 = 9 x 60 + 59, shown as 09:59,
  // and 59.99 stays at 00:59.
  struct SCase {
    float left;
    const wchar_t* shown;
  } const cases[] = {{599.5f, L"09:59"}, {60.0f, L"01:00"}, {59.99f, L"00:59"}, {0.0f, L"00:00"}};
  for (const SCase& c : cases) {
    m_player->lifeTimeLeft = c.left;
    // A step of 0 refreshes the label without letting time pass, so the value just set is the one
    // shown.
    panel->Update(0.0f, nullptr);
    EXPECT_EQ(Text(panel, L"LblLivesCounter"), c.shown) << c.left;
  }
}

TEST_F(MapPanelTest, TheMapSwitchByScene) {
  struct SCase {
    const char* name;
    int32_t scene;
    bool mapShown, craftShown;
  } const cases[] = {
      {"world map", 0, false, true},
      {"island map 1", 1, true, true},
      {"level of island 1", 101, false, false},
  };
  CMapPanel* panel = Load(FullForm());
  Open(panel);
  // One home serves for the icon, the text and the backing, since all three are written at x =
  // -600. It is read before a scene is started, while nothing has slid yet.
  const float homeX = Child(panel, L"BkgMapIco2")->GetPosition3D().x;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The scene is started before OnActivate, which is where the panel chooses what to show for it
    // and begins the slide.
    CSceneManager::GetInstance()->StartScene(c.scene);
    panel->OnActivate();
    for (const wchar_t* name : {L"BtnMap", L"BkgMapIco2", L"BkgMapBack", L"BkgMapText"})
      EXPECT_EQ(Child(panel, name)->GetVisible(), c.mapShown ? 1 : 0) << moru_test::Narrow(name);
    EXPECT_EQ(Child(panel, L"BkgMapIco1")->GetVisible(), 0);
    for (const wchar_t* name : {L"BtnCraft", L"BkgCraftBack", L"BkgCraftIco"})
      EXPECT_EQ(Child(panel, name)->GetVisible(), c.craftShown ? 1 : 0) << moru_test::Narrow(name);
    if (!c.mapShown) continue;
    // The slide-in: from 150 units to the left, linear over 0.5 s; the button itself stays.
    const float buttonX = Child(panel, L"BtnMap")->GetPosition3D().x;
    // Four steps of 0.125 s fill the 0.5 s. After the first, three quarters of the way remain
    // (112.5 units), after the second a half (75). 0.125 has an exact binary form, so the fourth
    // step lands on the end without a rounding remainder.
    Frames(panel, 1, 0.125f);
    EXPECT_NEAR(Child(panel, L"BkgMapIco2")->GetPosition3D().x, homeX - 0.75f * 150.0f, 1e-3f);
    Frames(panel, 1, 0.125f);
    EXPECT_NEAR(Child(panel, L"BkgMapText")->GetPosition3D().x, homeX - 0.5f * 150.0f, 1e-3f);
    EXPECT_TRUE(panel->IsMapSwitchSliding());
    Frames(panel, 2, 0.125f);
    EXPECT_FLOAT_EQ(Child(panel, L"BkgMapBack")->GetPosition3D().x, homeX);
    EXPECT_FALSE(panel->IsMapSwitchSliding());
    EXPECT_FLOAT_EQ(Child(panel, L"BtnMap")->GetPosition3D().x, buttonX);
  }
}

TEST_F(MapPanelTest, TheDropDownSlidesOutEasedAndBackLinearlyAndSettlesBeforeItTurns) {
  CMapPanel* panel = Load(FullForm());
  Open(panel);
  const float menuZ = Child(panel, L"BtnMenu")->GetPosition3D().z;
  const auto& items = panel->GetDropdownItems();
  // Closed: every entry at or above the menu button; only the first (level with it) is seen.
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(items[size_t(i)].homeHeight, menuZ + 75.0f * float(i));
  Frames(panel, 1);
  EXPECT_EQ(Child(panel, L"BtnDropdownMunu1")->GetVisible(), 1);
  EXPECT_EQ(Child(panel, L"BtnDropdownMunu2")->GetVisible(), 0);
  EXPECT_EQ(Child(panel, L"BkgTutorialIco")->GetVisible(), 0);

  panel->OnMenuChangeState();
  // The whole list is compared, which also shows that opening the panel itself asked for no sound.
  EXPECT_EQ(gSounds, std::vector<std::wstring>{L"+Vyezzhaet_menyu"});
  // Opening: the progress grows by 2.5 dt, the offset is sin(progress pi/2) x -239.
  const float dt = 0.05f;
  float progress = 0.0f;
  // Progress grows by 0.125 a frame, so seven frames stop at 0.875, still sliding. The entries
  // move together but appear one by one: entry 2 starts 75 above the menu button and is seen from
  // the second frame (sin(0.25 pi/2) x 239 = 91), entry 3 starts 150 above and is seen from the
  // fourth (169, after 133 in the third).
  for (int frame = 0; frame < 7; ++frame) {
    Frames(panel, 1, dt);
    progress += 2.5f * dt;
    for (int i = 0; i < 3; ++i) {
      const float z = Child(panel, i == 0 ? L"BtnDropdownMunu1" : i == 1 ? L"BtnDropdownMunu2" : L"BtnDropdownMunu3")
                          ->GetPosition3D().z;
      EXPECT_NEAR(z, items[size_t(i)].homeHeight + std::sin(progress * kPi / 2.0f) * -239.0f, 1e-2f) << frame;
      // Seen only while not above the menu button.
      EXPECT_EQ(Child(panel, i == 0 ? L"BtnDropdownMunu1" : i == 1 ? L"BtnDropdownMunu2" : L"BtnDropdownMunu3")
                    ->GetVisible(),
                z <= menuZ ? 1 : 0);
    }
    EXPECT_EQ(Child(panel, L"BtnDropdownMunu1")->GetEnable(), 0) << "disabled while it slides";
  }
  // A toggle in the middle of the slide flips nothing.
  panel->OnMenuChangeState();
  // The last sound is still the opening one, and the frames below end with the menu open: the
  // toggle neither reversed the slide nor was kept for later.
  EXPECT_EQ(gSounds.back(), L"+Vyezzhaet_menyu");
  // The first of these brings the progress to 1; the second is spare, in case the sum of the steps
  // falls just short.
  Frames(panel, 2, dt);
  ASSERT_TRUE(panel->IsDropdownOpen());
  EXPECT_FALSE(items[0].moving);
  EXPECT_FLOAT_EQ(Child(panel, L"BtnDropdownMunu1")->GetPosition3D().z, menuZ - 239.0f);
  EXPECT_EQ(Child(panel, L"BtnDropdownMunu1")->GetEnable(), 1);
  EXPECT_EQ(Child(panel, L"BtnDropdownMunu3")->GetVisible(), 1);

  // Closing: linear, the open offset times (1 - progress), "Zaezzhaet_menyu".
  panel->OnMenuChangeState();
  EXPECT_EQ(gSounds.back(), L"+Zaezzhaet_menyu");
  // 0.1 s is a quarter of the 0.4 s slide, leaving 0.75 x 239 = 179.25 units below the menu
  // button. The eased opening would give another place at the same progress, so this check tells
  // the two curves apart.
  Frames(panel, 1, 0.1f);
  EXPECT_NEAR(Child(panel, L"BtnDropdownMunu1")->GetPosition3D().z, menuZ - 239.0f * 0.75f, 1e-2f);
  Frames(panel, 1, 0.1f);
  EXPECT_NEAR(Child(panel, L"BtnDropdownMunu1")->GetPosition3D().z, menuZ - 239.0f * 0.5f, 1e-2f);
  Frames(panel, 2, 0.1f);
  EXPECT_FALSE(panel->IsDropdownOpen());
  EXPECT_FLOAT_EQ(Child(panel, L"BtnDropdownMunu1")->GetPosition3D().z, menuZ);
  EXPECT_EQ(Child(panel, L"BtnDropdownMunu1")->GetEnable(), 0) << "closed entries stay disabled";
  EXPECT_EQ(Child(panel, L"BtnDropdownMunu3")->GetVisible(), 0);

  // The reset closes at once.
  panel->OnMenuChangeState();
  // Three frames bring the progress to 0.375, so the reset meets the entries in the middle of a
  // slide. It must both place them and clear the two flags, or the next Update would carry the
  // slide on.
  Frames(panel, 3, 0.05f);
  panel->ResetDropdownMenu();
  EXPECT_FALSE(items[0].moving || items[0].open);
  EXPECT_FLOAT_EQ(Child(panel, L"BtnDropdownMunu2")->GetPosition3D().z, items[1].homeHeight);
}

TEST_F(MapPanelTest, TheScaleRestacksTheEntries) {
  CMapPanel* panel = Load(FullForm());
  const auto& items = panel->GetDropdownItems();
  // The loaded layout, a step of 75 and an offset of -239, is not one of the scaled ones, which
  // use a step of 70 x scale and an offset of -20 - 3 x step. Setting the scale to 1 therefore
  // gives 70 and -230 and does not bring the loaded layout back.
  EXPECT_FLOAT_EQ(items[0].openOffset, -239.0f);
  panel->SetDropdownScale(1.0f);
  EXPECT_FLOAT_EQ(items[1].homeHeight - items[0].homeHeight, 70.0f);
  EXPECT_FLOAT_EQ(items[2].openOffset, -230.0f);
  // At 1.5 the step is 105 and the offset -20 - 315 = -335.
  panel->SetDropdownScale(1.5f);
  EXPECT_FLOAT_EQ(items[2].homeHeight - items[1].homeHeight, 105.0f);
  EXPECT_FLOAT_EQ(items[0].openOffset, -20.0f - 3.0f * 70.0f * 1.5f);
  EXPECT_FLOAT_EQ(Child(panel, L"BtnDropdownMunu3")->GetScaleZ(), 1.5f);
  EXPECT_FLOAT_EQ(Child(panel, L"BkgOptionIco")->GetScaleZ(), 1.0f) << "icons keep their scale";
}

TEST_F(MapPanelTest, TheCraftGlowPulsesTwiceASecondWhilePartsWait) {
  CMapPanel* panel = Load(FullForm());
  Open(panel);
  // The glow depends on found parts exceeding placed ones. With 2 and 2 nothing waits, and the
  // strength is still 0 after a full second.
  m_player->craftPartsFound = 2;
  m_player->craftPartsPlaced = 2;
  Frames(panel, 10, 0.1f);
  EXPECT_FLOAT_EQ(panel->GetGlowStrength(), 0.0f);
  m_player->craftPartsFound = 3;
  // Read and not taken to be 0. The next check adds 0.2 without a wrap, so it holds only while
  // this start is at most 0.8.
  const float start = panel->GetGlowPhase();
  Frames(panel, 1, 0.1f);
  EXPECT_NEAR(panel->GetGlowPhase(), start + 0.2f, 1e-5f);
  float phase = panel->GetGlowPhase();
  // Six frames add 1.2 to the phase, so the wrap is crossed at least once wherever it began. The
  // wrap subtracts 1 and keeps the remainder: 0.9 goes to 0.1. The strength peaks at 0.9 in
  // mid-phase and is 0 at both ends, so the wrap causes no jump in the glow.
  for (int i = 0; i < 6; ++i) {
    Frames(panel, 1, 0.1f);
    phase += 0.2f;
    if (phase > 1.0f) phase -= 1.0f;
    EXPECT_NEAR(panel->GetGlowPhase(), phase, 1e-4f);
    EXPECT_NEAR(panel->GetGlowStrength(), 0.9f * std::sin(phase * kPi), 1e-4f);
  }
}

TEST_F(MapPanelTest, OnALargerViewTheGroupsKeepToTheirEdgesAndTheEntriesFollowTheMenu) {
  CMapPanel* panel = Load(FullForm());
  // Copies, not references: they must keep the old places while the panel is moved below.
  const Vec3 map = Child(panel, L"BtnMap")->GetPosition3D();
  const Vec3 menu = Child(panel, L"BtnMenu")->GetPosition3D();
  const Vec3 tutor = Child(panel, L"BtnPlayerMenuTutor")->GetPosition3D();
  const float second = panel->GetDropdownItems()[1].homeHeight;
  // 1920 by 1080 at the design scale: margins of 277 and 90.
  gScreenMarginX = 277.0f;
  gScreenMarginY = 90.0f;
  // The margins are read during this call, so they have to be set first; changing them alone moves
  // nothing.
  EXPECT_EQ(panel->ReInitChangeFov(), 1);
  EXPECT_FLOAT_EQ(Child(panel, L"BtnMap")->GetPosition3D().x, map.x - 277.0f);
  EXPECT_FLOAT_EQ(Child(panel, L"BtnMap")->GetPosition3D().z, map.z + 90.0f);
  // Measured from the saved height, the one the form gives: the usual 70 plus the margin of 90
  // make 160.
  EXPECT_FLOAT_EQ(Child(panel, L"LblLivesNumber")->GetPosition3D().z, Child(panel, L"LblLivesNumber")->GetSavePosZ() + 160.0f);
  EXPECT_FLOAT_EQ(Child(panel, L"BtnMenu")->GetPosition3D().x, menu.x + 277.0f);
  EXPECT_FLOAT_EQ(Child(panel, L"BtnMenu")->GetPosition3D().z, menu.z + 90.0f);
  // This button belongs to neither side, so it moves up with the top margin but keeps its x.
  EXPECT_FLOAT_EQ(Child(panel, L"BtnPlayerMenuTutor")->GetPosition3D().x, tutor.x);
  EXPECT_FLOAT_EQ(Child(panel, L"BtnPlayerMenuTutor")->GetPosition3D().z, tutor.z + 90.0f);
  EXPECT_FLOAT_EQ(panel->GetDropdownItems()[1].homeHeight, second + 90.0f);
  EXPECT_FLOAT_EQ(Child(panel, L"BtnDropdownMunu2")->GetPosition3D().x, menu.x + 277.0f);
  EXPECT_FLOAT_EQ(Child(panel, L"BkgTutorialIco")->GetPosition3D().z, second + 90.0f);
  // Back to the design size: the places it was loaded with.
  gScreenMarginX = 0.0f;
  gScreenMarginY = 0.0f;
  // Coming back to the exact first places shows that each call works from the stored positions.
  // Adding the margins to the current places would pile up from call to call.
  panel->ReInitChangeFov();
  EXPECT_FLOAT_EQ(Child(panel, L"BtnMap")->GetPosition3D().x, map.x);
  EXPECT_FLOAT_EQ(panel->GetDropdownItems()[1].homeHeight, second);
}

TEST_F(MapPanelTest, ANewPlayersMenuToggleAdvancesTheTutorial) {
  Interface::CTutorial* tutorial = Interface::CTutorial::GetInstance();
  m_player->tutorialDone = 0;
  CMapPanel* panel = Load(FullForm());
  const int before = tutorial->GetNextStepCount();
  panel->OnMenuChangeState();
  EXPECT_EQ(tutorial->GetNextStepCount(), before + 1);
  m_player->tutorialDone = 1;
  // Half a second lets the first slide, 0.4 s long, come to its end. A toggle during the slide
  // flips nothing, and the last check would then pass without testing the finished tutorial.
  Frames(panel, 30);
  panel->OnMenuChangeState();
  EXPECT_EQ(tutorial->GetNextStepCount(), before + 1);
}

TEST_F(MapPanelTest, TheEntriesTakeTheirClickOnceAndTheWebPageGoesToTheOpener) {
  // Static because the hook is a plain function pointer and its lambda can capture nothing. Static
  // data outlives the test, hence the clear below.
  static std::vector<std::string> opened;
  opened.clear();
  zelos::SetWebPageHook(+[](const char* address) { opened.push_back(address); });
  CMapPanel* panel = Load(FullForm());
  Open(panel);
  // Each command is taken by exactly one Update, which answers 3; the one after it must not. Only
  // one of the four also opens a page, as the single recorded address shows.
  for (const wchar_t* command : {L"MP_DropdownMunu2", L"MP_DropdownMunu3", L"MP_DropdownMunu4", L"MP_DropdownMunu5"}) {
    Command(command);
    EXPECT_EQ(panel->Update(kFrame, nullptr), 3) << moru_test::Narrow(command);
    EXPECT_NE(panel->Update(kFrame, nullptr), 3) << "once";
  }
  // Unhooked before the first ASSERT, which would leave the test early and keep the hook set for
  // later tests.
  zelos::SetWebPageHook(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], CMapPanel::WebPageAddress());
  // A search that may only match at position 0, so this tests how the address begins.
  EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
  // The empty commands take nothing.
  Command(L"MP_AddMoney");
  Command(L"MP_Move");
  EXPECT_NE(panel->Update(kFrame, nullptr), 3);
}

}  // namespace
