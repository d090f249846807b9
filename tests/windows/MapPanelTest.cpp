// The map panel on small forms written by the tests (recording render system, time given per
// frame): the places of its buttons, the drop-down's rest points, and the four buttons that a
// new player finds locked.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gui/GUIBaseObject.h"
#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scenes/SceneManager.h"
#include "support/TestSupport.h"
#include "windows/MapPanel.h"
#include "windows/PackWindowFixture.h"

namespace {

using Interface::CMapPanel;
typedef zelmath::Vec3<float> Vec3;
// One step of a sixtieth of a second, so 60 updates make up one second.
const float kFrame = 1.0f / 60.0f;

// A form element: KIND (Button, Background, Label) NAME at (x, z).
struct SElement {
  const char* kind;
  const char* name;
  float x, z;
};

// Builds the XML of one element around a shared transform. A kind other than Button or Label comes
// out as a Background.
std::string ElementXml(const SElement& e) {
  const std::string at = "<Transform><Position x=\"" + std::to_string(e.x) + "\" y=\"0\" z=\"" + std::to_string(e.z) +
                         "\"/><Direction x=\"0\" y=\"0\" z=\"1\"/></Transform>";
  const std::string kind = e.kind;
  // Only buttons get a mouse area: 60 by 60 units centred on the position, with top above bottom
  // because z points up.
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
  // The three drop-down buttons are authored at (0, 0), away from the menu button, so a test that
  // finds them at x 600 knows the panel moved them there.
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

// Starts every test with fresh managers and a player past the tutorial. Tests build their panel
// with Load, after changing the player if they need to.
class MapPanelTest : public windows_test::CPackWindowTest {
 protected:
  void SetUp() override {
    windows_test::CPackWindowTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so the failure has to
    // be checked here before going on.
    if (HasFatalFailure()) return;
    m_dir.reset(new moru_test::CScratchDir("map_panel"));
    CPlayerManager::DestroyInstance();
    CIslandsInfoManager::DestroyInstance();
    CSceneManager::DestroyInstance();
    // Taken after the old manager is destroyed: the pointer refers to the new manager's player and
    // is valid until TearDown destroys it.
    m_player = &CPlayerManager::GetInstance()->GetCurrentPlayer();
    m_player->tutorialDone = 1;
  }
  void TearDown() override {
    // The panel goes first, while the managers still exist, and the base fixture last.
    CMapPanel::DestroyInstance();
    CSceneManager::DestroyInstance();
    CIslandsInfoManager::DestroyInstance();
    CPlayerManager::DestroyInstance();
    windows_test::CPackWindowTest::TearDown();
  }
  // A new panel loaded from the elements, leaving out those named in `without`.
  CMapPanel* Load(const std::vector<SElement>& elements, const std::vector<std::string>& without = {}) {
    // The previous panel is destroyed, so a pointer from an earlier Load is dead after this call.
    CMapPanel::DestroyInstance();
    std::string xml = "<Form Name=\"MapPanel\"><BaseProperty/><Component>";
    for (const SElement& e : elements) {
      bool skip = false;
      // Names are compared exactly; one that matches no element leaves the form complete.
      for (const std::string& w : without) skip = skip || w == e.name;
      if (!skip) xml += ElementXml(e);
    }
    xml += "</Component></Form>";
    const std::string path = *m_dir / "MapPanel.xml";
    moru_test::WriteFile(path, xml);
    CMapPanel* panel = CMapPanel::GetInstance();
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. The panel is returned even when loading failed.
    EXPECT_GE(panel->Load(moru_test::Wide(path).c_str(), 0), 0) << Log();
    return panel;
  }
  // The tests use the result without a null check, so the name has to be in the loaded form.
  static zelgame::CGUIBaseObject* Child(CMapPanel* panel, const wchar_t* name) { return panel->GetChild(name); }

  std::unique_ptr<moru_test::CScratchDir> m_dir;
  CPlayer* m_player = nullptr;
};

// Asks for positions by name while the drop-down is closed, then opens it and compares the second
// entry's answer with where the button really stands.
TEST_F(MapPanelTest, ButtonPositionsAndTheSecondEntrysOpenRest) {
  CMapPanel* panel = Load(FullForm());
  struct SCase {
    const wchar_t* name;
    Vec3 expected;
  };
  // Loaded at margins 0: the groups sit 70 units above their authored places. The second entry
  // rests one step (75) above the menu button, open at -239 from there.
  const float menuZ = 400.0f + 70.0f;
  // In numbers, the menu button is at 470, the second entry at 470 + 75 - 239 = 306 and the third
  // at 470 + 150 = 620. Backgrounds and labels answer zero although they are in the form, just as
  // an unknown name does.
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
  // One second of updates lets the opening movement finish before the resting place is compared.
  for (int i = 0; i < 60; ++i) panel->Update(kFrame, nullptr);
  ASSERT_TRUE(panel->IsDropdownOpen());
  EXPECT_FLOAT_EQ(panel->GetButtonPosition(L"BtnDropdownMunu2").z, before.z);
  // The first check reads the panel's answer, this one the button itself; both have to agree with
  // the answer given while closed.
  EXPECT_FLOAT_EQ(Child(panel, L"BtnDropdownMunu2")->GetPosition3D().z, before.z);
}

// A missing entry keeps its slot but takes up no step: the third entry's home is 75 above the
// first, where the full form puts it at 150.
TEST_F(MapPanelTest, WithoutTheSecondEntryTheThirdRestsOneStepUp) {
  CMapPanel* panel = Load(FullForm(), {"BtnDropdownMunu2"});
  const auto& items = panel->GetDropdownItems();
  ASSERT_EQ(items.size(), 3u);
  // The slot stays in the list with a null button, so code walking the items has to expect null.
  EXPECT_EQ(items[1].button, nullptr);
  EXPECT_FLOAT_EQ(items[1].openOffset, 0.0f);
  EXPECT_FLOAT_EQ(items[2].homeHeight - items[0].homeHeight, 75.0f);
  EXPECT_FLOAT_EQ(panel->GetButtonPosition(L"BtnDropdownMunu2").z, 0.0f);
}

TEST_F(MapPanelTest, ANewPlayerFindsTheFourButtonsLockedUntilTheyAreEnabled) {
  const wchar_t* const locked[] = {L"BtnMap", L"BtnAddLives", L"BtnMenu", L"BtnAddMoney"};
  // Set before Load, because the state of the buttons is checked straight after loading.
  m_player->tutorialDone = 0;
  CMapPanel* panel = Load(FullForm());
  for (const wchar_t* name : locked) EXPECT_EQ(Child(panel, name)->GetEnable(), 0) << moru_test::Narrow(name);
  // The craft button stays usable, which shows that the lock does not cover every button.
  EXPECT_NE(Child(panel, L"BtnCraft")->GetEnable(), 0);
  // The player's tutorial flag is still 0 here, so EnableButtons overrides the lock by itself, in
  // both directions.
  panel->EnableButtons(true);
  for (const wchar_t* name : locked) EXPECT_EQ(Child(panel, name)->GetEnable(), 1) << moru_test::Narrow(name);
  panel->EnableButtons(false);
  for (const wchar_t* name : locked) EXPECT_EQ(Child(panel, name)->GetEnable(), 0) << moru_test::Narrow(name);
  // A player past the tutorial finds them enabled; a form without them is no fault.
  m_player->tutorialDone = 1;
  // Load makes a new panel, so the enabled state cannot be left over from the calls above.
  panel = Load(FullForm());
  for (const wchar_t* name : locked) EXPECT_EQ(Child(panel, name)->GetEnable(), 1) << moru_test::Narrow(name);
  // With all four buttons absent there is no state to compare; the test passes if both calls
  // return.
  panel = Load(FullForm(), {"BtnMap", "BtnAddLives", "BtnMenu", "BtnAddMoney"});
  panel->EnableButtons(true);
  panel->EnableButtons(false);
}

}  // namespace
