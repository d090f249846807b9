/*
 * Edits display mode, full screen, volumes and cursor choice for the current player, and lists the
 * languages. Volumes are heard as soon as a slider moves: Update copies the slider into a working
 * value, OnCancel takes the player's stored values back, and OnApply saves the working ones. The
 * display mode is only an index, m_selected, until OnApply writes it to the pending device
 * parameters and requests a game state. That index serves both the mode list and
 * m_resolutionTexts, so the two must keep the same order. Device, screen and settings access goes
 * through the hooks of Host(), which are tested before use because they may be unset.
 */
#include "windows/OptionsMenu.h"

#include <cstdio>
#include <utility>

#include "core/BaseInputKeyboard.h"
#include "core/BaseInputMouse.h"
#include "core/InputKeyboardWinPC.h"
#include "core/InputMouseWinPC.h"
#include "core/ScriptFunctions.h"
#include "gui/GUICheckBox.h"
#include "gui/GUILabel.h"
#include "gui/GUIListBox.h"
#include "gui/GUISlayder.h"
#include "gui/TextManager.h"
#include "interface/WindowStack.h"
#include "play/Game.h"
#include "progress/PlayerManager.h"
#include "render/DisplayModes.h"
#include "sound/GameSoundSystem.h"
#include "windows/CreditsWindow.h"

namespace Interface {

namespace {

const int32_t kGroupSound = 0;
const int32_t kGroupMusic = 1;
const int32_t kGroupAmbience = 2;
const uint8_t kEscape = 0x1B;

// Gives null for a missing child and also for one of another type, so callers test only the
// pointer.
template <class T>
T* Child(const CAnimatedWindow& window, const wchar_t* name) {
  return dynamic_cast<T*>(window.GetChild(name));
}

void Enable(zelgame::CGUIBaseObject* control, bool enable) {
  if (control) control->SetEnable(enable ? 1 : 0);
}

// Changed only when it differs, so that a control keeps its look while its state holds.
void EnableIfChanged(zelgame::CGUIBaseObject* control, bool enable) {
  if (control && (control->GetEnable() != 0) != enable) control->SetEnable(enable ? 1 : 0);
}

const zelcore::SDisplayModes* Modes() {
  auto modes = COptionsMenu::Host().displayModes;
  return modes ? modes() : nullptr;
}

// The index of the mode of that width and height, -1 when none.
int32_t FindMode(int32_t width, int32_t height) {
  const zelcore::SDisplayModes* modes = Modes();
  if (!modes) return -1;
  for (size_t i = 0; i < modes->Modes.size(); ++i) {
    if (modes->Modes[i].Width == width && modes->Modes[i].Height == height) return static_cast<int32_t>(i);
  }
  return -1;
}

// Points at the manager's own player, not a copy: what OnApply writes through it is what
// SaveCurrentPlayer then stores.
CPlayer* CurrentPlayer() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  return players ? &players->GetCurrentPlayer() : nullptr;
}

// A command on the window, when it exists.
template <void (COptionsMenu::*Action)()>
void Run(const zelgame::CBaseObject*) {
  // The action is a template argument, so each instance is a plain function of the kind AddCommand
  // takes.
  if (COptionsMenu* window = COptionsMenu::Instance()) (window->*Action)();
}

}  // namespace

// Built at the first call, so the hooks can be set before any window exists.
SOptionsHost& COptionsMenu::Host() {
  static SOptionsHost host;
  return host;
}

COptionsMenu::COptionsMenu() {
  m_layer = 4;
  m_states = {32, 16, 8};
  m_selected = 0;
  zelgame::CScriptFunctions* script = zelgame::CGlobalScriptSystemGetInstance();
  if (!script) return;
  script->AddCommand(L"OptionsBCApply", &Run<&COptionsMenu::OnApply>);
  script->AddCommand(L"OptionsBCCancel", &Run<&COptionsMenu::OnCancel>);
  script->AddCommand(L"OptionsBCLeft", &Run<&COptionsMenu::OnResolutionLeft>);
  script->AddCommand(L"OptionsBCRight", &Run<&COptionsMenu::OnResolutionRight>);
  // The box toggles itself; the window reacts in its update.
  script->AddCommand(L"OptionsCheckFullClickDisable", +[](const zelgame::CBaseObject*) {});
  script->AddCommand(L"OptionsBCCredits", &Run<&COptionsMenu::OnCredits>);
  script->AddCommand(L"CloseOptionsMenu", &Run<&COptionsMenu::OnClose>);
  script->AddCommand(L"OptionsCheckSteamClickDisable", +[](const zelgame::CBaseObject*) {});
}

HRESULT COptionsMenu::LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) {
  const HRESULT result = CAnimatedWindow::LoadProperty(element, root, flags);
  m_music = Child<zelgame::CGUISlayder>(*this, L"SlayderMusik");
  m_sound = Child<zelgame::CGUISlayder>(*this, L"SlayderSound");
  m_ambience = Child<zelgame::CGUISlayder>(*this, L"SlayderSreda");
  m_resolutionLabel = Child<zelgame::CGUILabel>(*this, L"LSet");
  m_left = GetChild(L"BLeft");
  m_right = GetChild(L"BRight");
  m_fullScreen = Child<zelgame::CGUICheckBox>(*this, L"CheckFull");
  m_cursor = Child<zelgame::CGUICheckBox>(*this, L"CheckCursor");
  m_steam = Child<zelgame::CGUICheckBox>(*this, L"CheckSteam");
  m_languages = Child<zelgame::CGUIListBox>(*this, L"ListLanguage");
  BuildResolutionList();
  return result;
}

bool COptionsMenu::Rotated() const {
  auto orientation = Host().screenOrientation;
  const int32_t value = orientation ? orientation() : 1;
  // True when neither bit 1 nor bit 4 is set: 2 and 8 give 0 and count as rotated, 1 and 4 do not.
  // Without the hook the value is 1, not rotated.
  return (value & 5) == 0;
}

// Makes one text for each mode, in mode order. The mode itself is never turned, only its text:
// 1920 by 1080 reads "1080×1920" on a rotated screen. Without modes the list ends up empty.
void COptionsMenu::BuildResolutionList() {
  const bool rotated = Rotated();
  zelgame::CTextManager* texts = zelgame::CGlobalTextManagerGetInstance();
  const wchar_t* text = texts ? texts->GetText(L"k_options", L"t_x") : nullptr;
  // A missing or empty text for the separator is replaced by the multiplication sign.
  const std::wstring separator = text && *text ? text : L"\u00D7";
  m_resolutionTexts.clear();
  const zelcore::SDisplayModes* modes = Modes();
  if (!modes) return;
  for (const auto& mode : modes->Modes) {
    wchar_t line[64];
    const int32_t first = rotated ? mode.Height : mode.Width;
    const int32_t second = rotated ? mode.Width : mode.Height;
    std::swprintf(line, 64, L"%d%ls%d", first, separator.c_str(), second);
    m_resolutionTexts.push_back(line);
  }
}

void COptionsMenu::ShowResolution() {
  // An index outside the list, as with no modes at all, leaves the label's old text in place.
  if (m_resolutionLabel && m_selected >= 0 && m_selected < static_cast<int32_t>(m_resolutionTexts.size()))
    m_resolutionLabel->SetText(m_resolutionTexts[size_t(m_selected)].c_str());
}

void COptionsMenu::Show(CWSBase* previousTop) {
  CAnimatedWindow::Show(previousTop);
  FillLists();
}

// Loads the working volumes from the player and sets the sliders to the same values, so that
// Update sees no difference to act on. Without a player the last working volumes stay.
void COptionsMenu::OnActivate() {
  ShowResolution();
  if (const CPlayer* player = CurrentPlayer()) {
    m_soundVolume = player->soundVolume;
    m_musicVolume = player->musicVolume;
    m_ambienceVolume = player->ambienceVolume;
  }
  if (m_sound) m_sound->SetPoint(m_soundVolume);
  if (m_music) m_music->SetPoint(m_musicVolume);
  if (m_ambience) m_ambience->SetPoint(m_ambienceVolume);
}

void COptionsMenu::FillLists() {
  if (m_sound) m_sound->SetPoint(m_soundVolume);
  if (m_music) m_music->SetPoint(m_musicVolume);
  if (m_ambience) m_ambience->SetPoint(m_ambienceVolume);

  const SOptionsHost& host = Host();
  zelcore::SDevInitParams* current = host.currentParams ? host.currentParams() : nullptr;
  const bool rotatedDevice = current && (current->Orientation & 5) == 0;
  // The player's size is stored as OnApply left it, already swapped for a rotated screen, while
  // modes are not. A stored 1080 by 1920 is therefore looked up as 1920 by 1080. The test here
  // uses the device's own orientation, not the screen hook behind Rotated.
  auto find = [rotatedDevice](int32_t width, int32_t height) {
    return rotatedDevice ? FindMode(height, width) : FindMode(width, height);
  };
  CPlayer* player = CurrentPlayer();
  m_selected = player ? find(player->displayWidth, player->displayHeight) : -1;
  // A stored size that matches no mode is replaced by the best desktop mode, swapped the same way
  // so that find can undo it. This changes the player in memory only; nothing is saved here.
  if (m_selected < 0 && player && host.bestDesktopMode) {
    const SOptionsHost::SSize best = host.bestDesktopMode();
    player->displayWidth = rotatedDevice ? best.height : best.width;
    player->displayHeight = rotatedDevice ? best.width : best.height;
    m_selected = find(player->displayWidth, player->displayHeight);
  }
  // Falls back to the first mode. With an empty list 0 is out of range too, which ShowResolution
  // tolerates.
  if (m_selected < 0) m_selected = 0;
  ShowResolution();

  const int32_t fullScreen = current ? current->FullScreen : 0;
  if (m_fullScreen) m_fullScreen->SetCheck(fullScreen ? 1 : 0);
  if (m_cursor) m_cursor->SetCheck(player && player->cursorOption ? 1 : 0);
  // Starts the pending parameters from the current ones, so that a choice left from an earlier
  // opening doesn't linger.
  if (current && host.pendingParams) {
    if (zelcore::SDevInitParams* pending = host.pendingParams()) *pending = *current;
  }
  // Kept apart from the check box, which UpdateResolutionControls may force on. It must be set
  // before that call, which reads it.
  m_fullScreenChoice = fullScreen ? 1 : 0;
  Enable(m_left, fullScreen != 0);
  Enable(m_right, fullScreen != 0);
  UpdateResolutionControls();

  if (m_languages) {
    m_languages->Clear();
    const std::wstring currentLanguage = host.currentLanguage ? host.currentLanguage() : std::wstring();
    int32_t line = 0;
    int32_t selected = -1;
    for (const std::wstring& code : host.languages ? host.languages() : std::vector<std::wstring>()) {
      const int image = m_languages->FindIndexImage((L"Lang_" + code).c_str());
      if (image < 0) continue;
      m_languages->AddLine(L" ", image);
      if (code == currentLanguage) selected = line;
      ++line;
    }
    m_languages->SetSelIndex(selected, true);
  }
}

void COptionsMenu::UpdateResolutionControls() {
  if (!m_fullScreen) return;
  auto windowed = Host().bestWindowedMode;
  // Where no windowed mode fits, the box is locked on. m_fullScreenChoice is left alone, so the
  // player's own choice returns once a windowed mode is available again.
  if (!windowed || windowed().width == 0) {
    m_fullScreen->SetEnable(0);
    m_fullScreen->SetCheck(1);
  } else {
    m_fullScreen->SetEnable(1);
    m_fullScreen->SetCheck(m_fullScreenChoice == 1 ? 1 : 0);
  }
  // In a window the resolution can't be chosen, so both arrows and the label are disabled.
  if (!m_fullScreen->GetCheck()) {
    Enable(m_left, false);
    Enable(m_right, false);
    Enable(m_resolutionLabel, false);
    return;
  }
  // With three modes last is 2: index 0 allows only the right arrow, index 2 only the left. With
  // none last is -1 and both stay disabled.
  const int32_t last = static_cast<int32_t>(m_resolutionTexts.size()) - 1;
  Enable(m_left, m_selected > 0);
  Enable(m_right, m_selected < last);
  Enable(m_resolutionLabel, true);
}

// A step below 0 is taken back: from 0 the index goes to -1 and returns to 0, with the arrows left
// as they were.
void COptionsMenu::OnResolutionLeft() {
  --m_selected;
  if (m_selected >= 0)
    UpdateResolutionControls();
  else
    m_selected = 0;
  ShowResolution();
}

void COptionsMenu::OnResolutionRight() {
  ++m_selected;
  const int32_t count = static_cast<int32_t>(m_resolutionTexts.size());
  if (m_selected < count)
    UpdateResolutionControls();
  else
    m_selected = count > 0 ? count - 1 : 0;
  ShowResolution();
}

// Sound system and video player get the same volume for the group at once; saving it is left to
// OnApply.
void COptionsMenu::SetGroupVolume(int32_t group, float volume) {
  if (zelgame::CGameSoundSystem* sounds = zelgame::CGlobalGameSoundSystemGetInstance()) sounds->SetVolume(group, volume);
  if (auto video = CGame::Host().setVideoVolume) video(group, volume);
}

float COptionsMenu::GetWorkingVolume(int32_t group) const {
  // Any group other than sound and music yields the ambience volume.
  return group == kGroupSound ? m_soundVolume : group == kGroupMusic ? m_musicVolume : m_ambienceVolume;
}

HRESULT COptionsMenu::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  // Paired with PopRadiusTouchPick at the end of this method; a return added in between would skip
  // the pop.
  if (mouse) mouse->SetRadiusTouchPick(0.0f, true);
  for (zelgame::CGUIBaseObject* control :
       {static_cast<zelgame::CGUIBaseObject*>(m_fullScreen), static_cast<zelgame::CGUIBaseObject*>(m_steam),
        static_cast<zelgame::CGUIBaseObject*>(m_resolutionLabel)}) {
    // Disabled controls are drawn at half strength, but only while the window is open, so the
    // alpha isn't touched during opening and closing.
    if (control && m_state == kOpen) control->SetAlpha(control->GetEnable() ? 1.0f : 0.5f);
  }
  if (m_fullScreen && m_fullScreen->GetCheck()) {
    const int32_t last = static_cast<int32_t>(m_resolutionTexts.size()) - 1;
    EnableIfChanged(m_left, m_selected > 0);
    EnableIfChanged(m_right, m_selected < last);
  }
  // The box toggles inside the base's update, so a click shows only as a difference between the
  // values before and after it.
  const int before = m_fullScreen ? m_fullScreen->GetCheck() : 0;
  const HRESULT result = CAnimatedWindow::Update(frameTime, cursor);
  if (m_fullScreen && m_fullScreen->GetCheck() != before) {
    // Only an enabled box records a choice; one that is locked on must not overwrite what the
    // player wanted.
    if (m_fullScreen->GetEnable()) m_fullScreenChoice = m_fullScreen->GetCheck() ? 1 : 0;
    UpdateResolutionControls();
  }
  if (m_cursor) {
    if (CPlayerManager* players = CPlayerManager::GetInstance())
      players->SetCursorOption(m_cursor->GetCheck() ? 1 : 0);
  }
  struct SSlider {
    zelgame::CGUISlayder* slider;
    float* volume;
    int32_t group;
  };
  for (const SSlider& s : {SSlider{m_sound, &m_soundVolume, kGroupSound}, SSlider{m_ambience, &m_ambienceVolume, kGroupAmbience},
                           SSlider{m_music, &m_musicVolume, kGroupMusic}}) {
    // Exact comparison is enough, because the volume is a copy of the slider's value. A move from
    // 0.5 to 0.7 sends the volume once, and the next frame finds both equal.
    if (!s.slider || s.slider->GetPoint() == *s.volume) continue;
    *s.volume = s.slider->GetPoint();
    SetGroupVolume(s.group, *s.volume);
  }
  zelcore::CBaseInputKeyboard* keys = zelcore::CGlobalKeyboardGetInstance();
  if (keys && keys->IsVKey(kEscape, 1)) OnCancel();
  if (mouse) mouse->PopRadiusTouchPick();
  return result;
}

// With sliders true the sliders follow as well. Otherwise Update would take their old positions
// for a change and bring the dropped volumes back.
void COptionsMenu::ApplyVolumes(bool sliders) {
  SetGroupVolume(kGroupSound, m_soundVolume);
  SetGroupVolume(kGroupAmbience, m_ambienceVolume);
  SetGroupVolume(kGroupMusic, m_musicVolume);
  if (!sliders) return;
  if (m_sound) m_sound->SetPoint(m_soundVolume);
  if (m_music) m_music->SetPoint(m_musicVolume);
  if (m_ambience) m_ambience->SetPoint(m_ambienceVolume);
}

// Reverts only the volumes. Without a player the working values are simply sent again.
void COptionsMenu::OnCancel() {
  if (const CPlayer* player = CurrentPlayer()) {
    m_soundVolume = player->soundVolume;
    m_musicVolume = player->musicVolume;
    m_ambienceVolume = player->ambienceVolume;
  }
  ApplyVolumes(true);
}

void COptionsMenu::OnClose() {
  OnCancel();
  Hide();
}

// Closing from outside counts as a cancel: volumes not applied are dropped.
bool COptionsMenu::RequestClose() {
  OnClose();
  return true;
}

void COptionsMenu::OnCredits() {
  if (CCreditsWindow* credits = CCreditsWindow::GetInstance()) CWindowStack::GetInstance()->PushTop(credits);
}

void COptionsMenu::OnApply() {
  const SOptionsHost& host = Host();
  gSavedGameState = gCurrentGameState;
  zelcore::SDevInitParams* current = host.currentParams ? host.currentParams() : nullptr;
  zelcore::SDevInitParams* pendingHook = host.pendingParams ? host.pendingParams() : nullptr;
  // Starts from a copy of the current parameters, so fields not set below keep their values.
  zelcore::SDevInitParams pending = current ? *current : zelcore::SDevInitParams();
  // Without the check box full screen is assumed.
  pending.FullScreen = m_fullScreen ? (m_fullScreen->GetCheck() ? 1 : 0) : 1;
  const zelcore::SDisplayModes* modes = Modes();
  if (modes && m_selected >= 0 && m_selected < static_cast<int32_t>(modes->Modes.size())) {
    const auto& mode = modes->Modes[size_t(m_selected)];
    pending.Width = mode.Width;
    pending.Height = mode.Height;
    // Takes the last refresh rate listed for the mode; a mode without any keeps the current rate.
    if (!mode.Entries.empty()) pending.RefreshRate = static_cast<int32_t>(mode.Entries.back());
  }
  // Without any mode the size stays as it is.
  auto orientation = host.screenOrientation;
  pending.Orientation = orientation ? orientation() : 1;
  // Modes are stored unturned, so width and height change places for a rotated screen. FillLists
  // relies on this order when it looks the saved size up again.
  if (Rotated()) std::swap(pending.Width, pending.Height);
  if (pendingHook) *pendingHook = pending;
  const zelcore::SDevInitParams now = current ? *current : zelcore::SDevInitParams();
  // A new size alone matters only when full screen both before and after. Going from 1280 by 720
  // to 1920 by 1080 asks for a new device there, but not in a window, where only the switch to
  // full screen does.
  const bool reInit = pending.FullScreen != now.FullScreen ||
                      (pending.FullScreen && now.FullScreen && (pending.Width != now.Width || pending.Height != now.Height));
  // Without a device change the state saved above is requested again, so the game stays where it
  // was.
  gRequestedGameState = reInit ? kGameStateReInitRenderAsked : gSavedGameState;
  CPlayerManager* players = CPlayerManager::GetInstance();
  if (m_cursor && players) players->SetCursorOption(m_cursor->GetCheck() ? 1 : 0);
  if (CPlayer* player = CurrentPlayer()) {
    player->displayWidth = pending.Width;
    player->displayHeight = pending.Height;
    player->soundVolume = m_soundVolume;
    player->ambienceVolume = m_ambienceVolume;
    player->musicVolume = m_musicVolume;
    // Saves the player's choice, not pending.FullScreen, which may be on only because no windowed
    // mode fits.
    player->fullScreen = m_fullScreenChoice == 1 ? 1 : 0;
    // The manager can't be null here, since CurrentPlayer found its player through the same
    // instance.
    players->SaveCurrentPlayer();
  }
  Hide();
}

void COptionsMenu::SaveCloudOption() {
  // The cloud-save choice is switched off and remembered so in the settings file.
  if (m_steam) m_steam->SetCheck(0);
  if (Host().setSetting) Host().setSetting(L"Steam", L"EnabledCloud", 0);
  Hide();
}

// The texts are rebuilt first, because FillLists picks an index and shows its text at once, and
// modes or orientation may have changed with the device.
HRESULT COptionsMenu::ReInit() {
  BuildResolutionList();
  const HRESULT result = CAnimatedWindow::ReInit();
  FillLists();
  return result;
}

// Asks again whether a windowed mode fits, as the answer may have changed during the pause.
void COptionsMenu::UnPause() { UpdateResolutionControls(); }

void COptionsMenu::ReLoadTexts() {
  CAnimatedWindow::ReLoadTexts();
  // The resolution text comes from the built list, not from a text key, so it is put back after
  // the base has reloaded its texts.
  ShowResolution();
}

}  // namespace Interface
