// The options window from the starter pack's form on the recording render system, on injected
// display modes, orientation, device parameters and languages: the resolution texts, the saved
// size found or replaced, the arrows' ends, the full-screen box without a windowed mode, Apply
// with and without a display change, the volumes heard at once and taken back, the close, the
// languages that have an image, and the credits above the options.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "gui/GUICheckBox.h"
#include "gui/GUILabel.h"
#include "gui/MouseCursor.h"
#include "gui/GUIListBox.h"
#include "gui/GUISlayder.h"
#include "gui/TextManager.h"
#include "interface/WindowStack.h"
#include "play/Game.h"
#include "progress/PlayerManager.h"
#include "render/DisplayModes.h"
#include "support/TestSupport.h"
#include "windows/CreditsWindow.h"
#include "windows/OptionsMenu.h"
#include "game-windows/PackWindowFixture.h"

namespace {

using Interface::COptionsMenu;
using Interface::SOptionsHost;

// The injected display.
struct SDisplay {
  // The window's resolution indices follow the order in which AddMode fills this list: 0 is 1024
  // by 768, 1 is 1280 by 1024 and 2 is 1920 by 1080. Tests that expect an index depend on that
  // order.
  zelcore::SDisplayModes modes;
  int32_t orientation = 1;
  zelcore::SDevInitParams current;
  // Expected to start as a copy of the current parameters once the window is open. Apply leaves
  // the chosen mode here, so the tests read the outcome of a display change from it.
  zelcore::SDevInitParams pending;
  // The size taken when the player's saved size matches none of the modes.
  SOptionsHost::SSize desktop{1920, 1080};
  // A size of 0 by 0 stands for a display without a windowed mode.
  SOptionsHost::SSize windowed{1280, 1024};
  std::vector<std::wstring> languages{L"de", L"en"};
  // The last volume sent to a group. A group without an entry was never set, which a test must
  // check with count(), since operator[] would insert a zero.
  std::map<int, float> videoVolumes;
  std::vector<std::tuple<std::wstring, std::wstring, int>> settings;  // what was stored
};
// The callbacks set in SetUp capture nothing, so they reach the running test's display through
// this pointer. It has to be set before any of them runs and stay valid until the saved callbacks
// are back.
SDisplay* g_display = nullptr;

// The order of the rates matters: in full screen Apply is expected to take the last one, so {60,
// 75} gives 75.
void AddMode(zelcore::SDisplayModes& modes, int32_t w, int32_t h, std::vector<uint32_t> rates) {
  zelcore::SBackBufferFormatInfo mode;
  mode.Width = w;
  mode.Height = h;
  mode.Entries = rates;
  modes.Modes.push_back(mode);
}

// A cursor away from every control.
class CAwayCursor : public zelgame::CMouseCursor {
 public:
  zelmath::Vec3<float> GetPosition3D(int) override { return zelmath::Vec3<float>(3000.0f, 0.0f, 3000.0f); }
};

// The last child of the window: during the window's update it toggles a check box as a click
// does, once.
class CBoxClick : public zelgame::CGUIBaseObject {
 public:
  explicit CBoxClick(zelgame::CGUIBaseObject* parent) : zelgame::CGUIBaseObject(parent) {}
  HRESULT Update(float, zelgame::CMouseCursor*) override {
    if (box) box->SetCheck(box->GetCheck() ? 0 : 1);
    // Cleared after one toggle, otherwise the next frame would toggle the box back and a run of
    // frames would leave its state to chance.
    box = nullptr;
    return 0;
  }
  zelgame::CGUICheckBox* box = nullptr;
};

// A test changes the display or the player first and calls Open afterwards, because the window
// reads both while it opens. Then it acts through Command, Click or a control, and checks the
// player, the pending parameters and the requested game state.
class OptionsMenuTest : public windows_test::CPackWindowTest {
 protected:
  void SetUp() override {
    windows_test::CPackWindowTest::SetUp();
    // A fatal failure in the base's SetUp returns from that function alone, so without this check
    // the rest would run on a half-built fixture.
    if (HasFatalFailure()) return;
    m_dir.reset(new moru_test::CScratchDir("options_menu"));
    CPlayerManager::DestroyInstance();
    m_player = &CPlayerManager::GetInstance()->GetCurrentPlayer();
    // This saved size equals the second mode, so a window opened without further changes selects
    // index 1.
    m_player->displayWidth = 1280;
    m_player->displayHeight = 1024;
    // Three different volumes, so that a slider tied to the wrong one shows up in the test.
    m_player->musicVolume = 0.4f;
    m_player->soundVolume = 0.6f;
    m_player->ambienceVolume = 0.8f;
    AddMode(m_display.modes, 1024, 768, {60});
    AddMode(m_display.modes, 1280, 1024, {60, 75});
    AddMode(m_display.modes, 1920, 1080, {50, 60});
    m_display.current.FullScreen = 0;
    m_display.current.Width = 1280;
    m_display.current.Height = 1024;
    m_display.current.Orientation = 1;
    g_display = &m_display;
    // A copy, taken before the reference below starts to overwrite the shared host. TearDown puts
    // it back so that later tests don't call into this fixture.
    m_savedHost = COptionsMenu::Host();
    SOptionsHost& host = COptionsMenu::Host();
    host.displayModes = []() -> const zelcore::SDisplayModes* { return &g_display->modes; };
    host.screenOrientation = []() { return g_display->orientation; };
    host.currentParams = []() { return &g_display->current; };
    host.pendingParams = []() { return &g_display->pending; };
    host.bestDesktopMode = []() { return g_display->desktop; };
    host.bestWindowedMode = []() { return g_display->windowed; };
    host.languages = []() { return g_display->languages; };
    host.currentLanguage = []() { return std::wstring(L"en"); };
    host.setSetting = [](const wchar_t* section, const wchar_t* key, int value) {
      g_display->settings.emplace_back(section, key, value);
    };
    m_savedVideo = CGame::Host().setVideoVolume;
    CGame::Host().setVideoVolume = [](int group, float volume) { g_display->videoVolumes[group] = volume; };
    // Both states start at the same value, so a request for re-initialisation shows as a change of
    // the requested one, and the state to return to is known to be kGameStateMaps.
    gRequestedGameState = gCurrentGameState = kGameStateMaps;
  }
  void TearDown() override {
    // The stack is emptied before the windows it refers to are destroyed. Likewise both hosts are
    // restored before g_display becomes null, because the injected callbacks dereference it.
    CWindowStack::GetInstance()->Clear();
    Interface::CCreditsWindow::DestroyInstance();
    COptionsMenu::DestroyInstance();
    COptionsMenu::Host() = m_savedHost;
    CGame::Host().setVideoVolume = m_savedVideo;
    CPlayerManager::DestroyInstance();
    g_display = nullptr;
    gRequestedGameState = gCurrentGameState = 0;
    windows_test::CPackWindowTest::TearDown();
  }
  COptionsMenu* Open() {
    COptionsMenu* window = COptionsMenu::GetInstance();
    // EXPECT and not ASSERT, because gtest's fatal assertions need a function returning void.
    EXPECT_EQ(window->Load(L"Data/Interface/OptionsMenu.xml", 9), 0) << Log();
    m_click = new CBoxClick(window);
    window->AddChild(m_click);
    CWindowStack::GetInstance()->PushTop(window);
    // Thirty frames of 1/60 s are half a second, enough for the window to reach its open state.
    Frames(30);
    return window;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) CWindowStack::GetInstance()->Update(32, 1.0f / 60.0f, &m_cursor);
  }
  // A click on the box in the next frame.
  void Click(const wchar_t* box) {
    // This only arms the helper; the toggle happens inside the frame that follows, so the window
    // must already be open and on the stack. If no check box has this name, the pointer is null
    // and nothing is toggled.
    m_click->box = Control<zelgame::CGUICheckBox>(box);
    Frames(1);
  }
  template <class T>
  T* Control(const wchar_t* name) {
    // Gives null both for a missing name and for a control of another type.
    return dynamic_cast<T*>(COptionsMenu::Instance()->GetChild(name));
  }
  std::string Resolution() {
    auto* label = Control<zelgame::CGUILabel>(L"LSet");
    // A missing label gives a text that matches no resolution, so the comparison fails instead of
    // the test crashing.
    return label ? moru_test::Narrow(label->GetText()) : "?";
  }
  bool Enabled(const wchar_t* name) { return COptionsMenu::Instance()->GetChild(name)->GetEnable() != 0; }
  int Checked(const wchar_t* name) { return Control<zelgame::CGUICheckBox>(name)->GetCheck(); }

  SDisplay m_display;
  SOptionsHost m_savedHost;
  void (*m_savedVideo)(int, float) = nullptr;
  std::unique_ptr<moru_test::CScratchDir> m_dir;
  CPlayer* m_player = nullptr;
  CAwayCursor m_cursor;
  CBoxClick* m_click = nullptr;
};

TEST_F(OptionsMenuTest, ReadsThePackFormAndShowsThePlayersState) {
  COptionsMenu* window = Open();
  for (const wchar_t* name : {L"SlayderMusik", L"SlayderSound", L"SlayderSreda", L"LSet", L"BLeft", L"BRight",
                              L"CheckFull", L"CheckCursor", L"CheckSteam", L"ListLanguage"})
    EXPECT_NE(window->GetChild(name), nullptr) << moru_test::Narrow(name);
  // The pack's separator is the multiplication sign.
  const std::vector<std::wstring> expected{L"1024\u00D7768", L"1280\u00D71024", L"1920\u00D71080"};
  EXPECT_EQ(window->GetResolutionTexts(), expected);
  EXPECT_EQ(window->GetSelectedResolution(), 1);
  // C3 97 is the multiplication sign in UTF-8. The literal is split because a hex escape takes in
  // all the hex digits after it, and would swallow the 1024.
  EXPECT_EQ(Resolution(), "1280\xC3\x97" "1024");
  EXPECT_FLOAT_EQ(Control<zelgame::CGUISlayder>(L"SlayderMusik")->GetPoint(), 0.4f);
  EXPECT_FLOAT_EQ(Control<zelgame::CGUISlayder>(L"SlayderSound")->GetPoint(), 0.6f);
  EXPECT_FLOAT_EQ(Control<zelgame::CGUISlayder>(L"SlayderSreda")->GetPoint(), 0.8f);
  // Windowed: the box clear, the arrows and the size off.
  EXPECT_EQ(Checked(L"CheckFull"), 0);
  EXPECT_TRUE(Enabled(L"CheckFull"));
  EXPECT_FALSE(Enabled(L"BLeft"));
  EXPECT_FALSE(Enabled(L"BRight"));
  EXPECT_FALSE(Enabled(L"LSet"));
  EXPECT_EQ(m_display.pending.Width, 1280) << "the pending parameters copy the current ones";
  // Only "en" has an image "Lang_en": one line, selected.
  auto* list = Control<zelgame::CGUIListBox>(L"ListLanguage");
  EXPECT_EQ(list->GetLineCount(), 1);
  EXPECT_EQ(list->GetSelIndex(), 0);
  EXPECT_EQ(list->GetLineImage(0), list->FindIndexImage(L"Lang_en"));
}

// One opening of the window: the separator text, orientation, saved size and desktop size going
// in, then the first text, the selected index and the size the player is left with.
struct SListCase {
  const char* name;
  const wchar_t* separator;  // the text "t_x", null for none
  int32_t orientation;
  int32_t savedW, savedH;
  SOptionsHost::SSize desktop;
  const char* first;  // the first resolution text
  int32_t selected;
  int32_t storedW, storedH;  // the player's size after opening
};

class OptionsMenuListTest : public OptionsMenuTest, public ::testing::WithParamInterface<SListCase> {};

// In the rotated case the mode 1024 by 768 reads "768×1024", and the saved 1080 by 1920 matches
// the mode 1920 by 1080, index 2. With 800 by 600 saved, the desktop size is stored instead and
// looked up. A desktop of 1600 by 900 is in no mode either, so the index falls to 0 while the
// player still keeps 1600 by 900.
TEST_P(OptionsMenuListTest, TextsAndTheSavedSize) {
  const SListCase& c = GetParam();
  // Drops texts loaded earlier, so that a null separator really means there is no "t_x" and the
  // multiplication sign is used.
  zelgame::GlobalTextManagerDestroy();
  if (c.separator) {
    ASSERT_TRUE(moru_test::WriteFile(*m_dir / "x.xml", std::string("<texts><group><group Name=\"k_options\"><phrase Name=\"t_x\" text=\"") +
                                                            moru_test::Narrow(c.separator) + "\"/></group></group></texts>"));
    // The text manager reports success with 1, unlike the window's Load, which gives 0.
    ASSERT_EQ(zelgame::CGlobalTextManagerGetInstance()->Load(moru_test::Wide(*m_dir / "x.xml").c_str()), 1);
  }
  m_display.orientation = c.orientation;
  m_display.current.Orientation = c.orientation;
  m_display.desktop = c.desktop;
  m_player->displayWidth = c.savedW;
  m_player->displayHeight = c.savedH;
  COptionsMenu* window = Open();
  EXPECT_EQ(moru_test::Narrow(window->GetResolutionTexts()[0]), c.first);
  EXPECT_EQ(window->GetSelectedResolution(), c.selected);
  EXPECT_EQ(m_player->displayWidth, c.storedW);
  EXPECT_EQ(m_player->displayHeight, c.storedH);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsMenuListTest,
    ::testing::Values(SListCase{"TextX", L" x ", 1, 1280, 1024, {1920, 1080}, "1024 x 768", 1, 1280, 1024},
                      SListCase{"NoTextTheSign", nullptr, 1, 1024, 768, {1920, 1080}, "1024\xC3\x97" "768", 0, 1024, 768},
                      // Rotated: height first; the saved size is compared turned.
                      SListCase{"Rotated", nullptr, 2, 1080, 1920, {1920, 1080}, "768\xC3\x97" "1024", 2, 1080, 1920},
                      SListCase{"UnknownTakesTheDesktop", nullptr, 1, 800, 600, {1920, 1080}, "1024\xC3\x97" "768", 2, 1920, 1080},
                      SListCase{"UnknownDesktopTooGivesZero", nullptr, 1, 800, 600, {1600, 900}, "1024\xC3\x97" "768", 0, 1600, 900}),
    [](const ::testing::TestParamInfo<SListCase>& info) { return std::string(info.param.name); });

TEST_F(OptionsMenuTest, TheArrowsStopAtTheEndsInFullScreen) {
  m_display.current.FullScreen = 1;
  m_player->displayWidth = 1024;
  m_player->displayHeight = 768;
  COptionsMenu* window = Open();
  EXPECT_EQ(Checked(L"CheckFull"), 1);
  EXPECT_FALSE(Enabled(L"BLeft")) << "index 0";
  EXPECT_TRUE(Enabled(L"BRight"));
  EXPECT_TRUE(Enabled(L"LSet"));
  // Sent although the left arrow is off: the index must hold at 0 by the command's own limit, not
  // merely because the button is disabled.
  Command(L"OptionsBCLeft");
  EXPECT_EQ(window->GetSelectedResolution(), 0);
  // One press more than there are modes: the index goes 0, 1, 2 and then stays at 2.
  for (int i = 0; i < 4; ++i) Command(L"OptionsBCRight");
  EXPECT_EQ(window->GetSelectedResolution(), 2);
  EXPECT_EQ(Resolution(), "1920\xC3\x97" "1080");
  // The index and the text change with the command itself, while the arrows are checked after
  // another frame.
  Frames(1);
  EXPECT_TRUE(Enabled(L"BLeft"));
  EXPECT_FALSE(Enabled(L"BRight")) << "the last index";
  Command(L"OptionsBCLeft");
  EXPECT_EQ(Resolution(), "1280\xC3\x97" "1024");
}

TEST_F(OptionsMenuTest, WithoutAWindowedModeTheBoxStaysCheckedAndOff) {
  // With no windowed mode to go back to, full screen can't be switched off, yet the size can still
  // be chosen.
  m_display.windowed = SOptionsHost::SSize{0, 0};
  m_display.current.FullScreen = 1;
  Open();
  EXPECT_EQ(Checked(L"CheckFull"), 1);
  EXPECT_FALSE(Enabled(L"CheckFull"));
  EXPECT_TRUE(Enabled(L"LSet"));
}

TEST_F(OptionsMenuTest, ApplyWhileWindowedStoresTheSizeWithoutReInit) {
  m_player->tutorialDone = 1;
  COptionsMenu* window = Open();
  // The full-screen box toggled on, an arrow, then off again: only the size changed.
  Click(L"CheckFull");
  EXPECT_EQ(window->GetFullScreenChoice(), 1);
  // Moves from index 1 to 2, which is where the 1920 by 1080 stored by Apply comes from.
  Command(L"OptionsBCRight");
  Click(L"CheckFull");
  EXPECT_EQ(window->GetFullScreenChoice(), 0);
  Command(L"OptionsBCApply");
  EXPECT_EQ(gRequestedGameState, kGameStateMaps) << "no re-initialisation";
  EXPECT_EQ(m_player->displayWidth, 1920);
  EXPECT_EQ(m_player->displayHeight, 1080);
  EXPECT_EQ(m_player->fullScreen, 0);
  EXPECT_EQ(window->GetState(), Interface::CAnimatedWindow::kClosing);
}

TEST_F(OptionsMenuTest, ApplyWithTheBoxToggledAsksForTheReInit) {
  COptionsMenu* window = Open();
  Click(L"CheckFull");
  EXPECT_TRUE(Enabled(L"BLeft"));
  Command(L"OptionsBCApply");
  EXPECT_EQ(gRequestedGameState, kGameStateReInitRenderAsked);
  // The state that was current when the re-initialisation was asked for is kept.
  EXPECT_EQ(gSavedGameState, kGameStateMaps);
  EXPECT_EQ(m_display.pending.FullScreen, 1);
  EXPECT_EQ(m_display.pending.Width, 1280);
  EXPECT_EQ(m_display.pending.Height, 1024);
  EXPECT_EQ(m_display.pending.RefreshRate, 75) << "the mode's last rate";
  EXPECT_EQ(m_player->fullScreen, 1);
  (void)window;
}

TEST_F(OptionsMenuTest, ApplyOnARotatedScreenStoresTheSizeTurned) {
  m_display.orientation = m_display.current.Orientation = 2;
  m_display.current.FullScreen = 1;
  // The saved size is the first mode, 1024 by 768, turned. The right arrow then selects 1280 by
  // 1024, which Apply turns into 1024 by 1280 for both the display and the player.
  m_player->displayWidth = 768;
  m_player->displayHeight = 1024;
  COptionsMenu* window = Open();
  EXPECT_EQ(window->GetSelectedResolution(), 0);
  Command(L"OptionsBCRight");
  Command(L"OptionsBCApply");
  EXPECT_EQ(m_display.pending.Width, 1024);
  EXPECT_EQ(m_display.pending.Height, 1280);
  EXPECT_EQ(m_player->displayWidth, 1024);
  EXPECT_EQ(m_player->displayHeight, 1280);
  EXPECT_EQ(gRequestedGameState, kGameStateReInitRenderAsked) << "a new size in full screen";
}

TEST_F(OptionsMenuTest, VolumesAreHeardAtOnceAndTakenBackByCancelAndClose) {
  COptionsMenu* window = Open();
  auto* music = Control<zelgame::CGUISlayder>(L"SlayderMusik");
  music->SetPoint(0.1f);
  // The window picks up the slider's new point during its update, so a frame has to pass before
  // the volume is heard.
  Frames(1);
  EXPECT_FLOAT_EQ(window->GetWorkingVolume(1), 0.1f);
  EXPECT_FLOAT_EQ(m_display.videoVolumes[1], 0.1f) << "group 1 at once";
  EXPECT_EQ(m_display.videoVolumes.count(0), 0u) << "the other groups untouched";
  // No frame follows: Cancel itself must send the old volume again and move the slider back.
  Command(L"OptionsBCCancel");
  EXPECT_FLOAT_EQ(m_display.videoVolumes[1], 0.4f);
  EXPECT_FLOAT_EQ(music->GetPoint(), 0.4f);
  EXPECT_EQ(window->GetState(), Interface::CAnimatedWindow::kOpen) << "Cancel keeps the window";
  // The close key: reverted and hidden.
  music->SetPoint(0.9f);
  Frames(1);
  EXPECT_FLOAT_EQ(m_display.videoVolumes[1], 0.9f);
  EXPECT_TRUE(window->RequestClose());
  EXPECT_FLOAT_EQ(m_display.videoVolumes[1], 0.4f);
  EXPECT_EQ(window->GetState(), Interface::CAnimatedWindow::kClosing);
  // The player's volume stayed at 0.4 throughout, which is the value that Cancel and the close go
  // back to.
  EXPECT_FLOAT_EQ(m_player->musicVolume, 0.4f) << "nothing stored";
}

TEST_F(OptionsMenuTest, TheCursorOptionFollowsItsBox) {
  Open();
  Click(L"CheckCursor");
  // Written to the player by the click alone, without Apply, so closing has nothing to take back.
  EXPECT_EQ(m_player->cursorOption, 1);
  Command(L"CloseOptionsMenu");
  EXPECT_EQ(m_player->cursorOption, 1) << "not reverted";
}

TEST_F(OptionsMenuTest, SavingTheCloudOptionStoresItOffAndHides) {
  COptionsMenu* window = Open();
  Click(L"CheckSteam");
  ASSERT_EQ(Checked(L"CheckSteam"), 1);
  // Called with the box checked, to show that the value stored is 0 whatever the box says, and
  // that the box is cleared too.
  window->SaveCloudOption();
  EXPECT_EQ(Checked(L"CheckSteam"), 0);
  const std::vector<std::tuple<std::wstring, std::wstring, int>> stored = {{L"Steam", L"EnabledCloud", 0}};
  EXPECT_EQ(m_display.settings, stored);
  EXPECT_EQ(window->GetState(), Interface::CAnimatedWindow::kClosing);
}

TEST_F(OptionsMenuTest, WithoutModesApplyKeepsTheSize) {
  // With an empty list there is no index to move to and no mode to take a size from. The arrow
  // must do nothing, and Apply must leave the pending copy at 1366 by 768, so nothing differs and
  // no re-initialisation is asked for.
  m_display.modes.Modes.clear();
  m_display.current.FullScreen = 1;
  m_display.current.Width = 1366;
  m_display.current.Height = 768;
  COptionsMenu* window = Open();
  EXPECT_TRUE(window->GetResolutionTexts().empty());
  Command(L"OptionsBCRight");
  Command(L"OptionsBCApply");
  EXPECT_EQ(m_display.pending.Width, 1366);
  EXPECT_EQ(m_display.pending.Height, 768);
  EXPECT_EQ(gRequestedGameState, kGameStateMaps);
}

TEST_F(OptionsMenuTest, CreditsOpenAboveAndCloseBack) {
  Interface::CCreditsWindow* credits = Interface::CCreditsWindow::GetInstance();
  // Loaded before the options window opens, as the command is expected to put this same instance
  // on the stack.
  ASSERT_EQ(credits->Load(L"Data/Interface/CreditsWindow.xml", 9), 0) << Log();
  COptionsMenu* window = Open();
  Command(L"OptionsBCCredits");
  Frames(30);
  CWindowStack* stack = CWindowStack::GetInstance();
  ASSERT_EQ(stack->GetWindows().size(), 2u);
  EXPECT_EQ(stack->GetWindows().back(), credits);
  Command(L"CRW_Close");
  // The closing window leaves the stack during these frames, not at the command, so the size is
  // checked after them.
  Frames(30);
  ASSERT_EQ(stack->GetWindows().size(), 1u);
  EXPECT_EQ(stack->GetWindows().back(), window);
  EXPECT_EQ(window->GetState(), Interface::CAnimatedWindow::kOpen);
}

}  // namespace
