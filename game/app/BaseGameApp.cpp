/*
 * Runs the life of the game application: start-up from the configuration, the per-frame update and
 * drawing, pausing and resuming, and the final teardown. Init brings the subsystems up in a fixed
 * order and Release takes them down again. Update handles the developer console before the game
 * step, and Render draws the game first, then the overlay, then the cursor. The console works
 * through gCommandString: the code box or a key shortcut writes a command and ExecuteCommand runs
 * it in the same UpdateCheats call. The debug list and the unlock sequences are process-wide
 * rather than part of an application object.
 */
#include "app/BaseGameApp.h"

#include "app/AppConfig.h"
#include "app/AppSettings.h"
#include "app/PathText.h"
#include "app/PendingServices.h"
#include "app/SettingsFile.h"
#include <algorithm>
#include <cwctype>

#include "core/AverageFPS.h"
#include "core/BaseFileSystem.h"
#include "core/DebugLog.h"
#include "core/DevicePerformance.h"
#include "core/FileSystemWinPC.h"
#include "core/InputKeyboardWinPC.h"
#include "core/InputMouseWinPC.h"
#include "core/ScriptFunctions.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/GUIDefaults.h"
#include "gui/GUILabel.h"
#include "gui/GUIListBox.h"
#include "render/BaseVertexBufferManager.h"
#include "video/VideoLowPerformance.h"
#include "widgets/GUIEditBox.h"
#include "interface/LoadProgress.h"
#include "core/UseMemoryWinPC.h"
#include "particles/catalogue/ParticleEmiterStateManager.h"
#include "particles/RenderParticleCount.h"
#include "core/BaseWindowSystem.h"
#include "platform/os/InputOs.h"
#include "render/BaseRenderSystem.h"
#include "render/DisplayModes.h"
#include "scene/ModelAnimationManager.h"
#include "scene/SkinnedAnimationManager.h"
#include "scene/StaticObject3D.h"
#include "sound/GameSoundSystem.h"
#include "sound/SoundSystemWinPC.h"

namespace {

const wchar_t* const kSource = L"..\\Engine\\App\\Source\\BaseGameApp";
CBaseGameApp* g_currentApp = nullptr;
// The particles toggle of the developer keys.
bool g_particlesToggle = false;

const int kVkF2 = 0x71;
const int kVkF3 = 0x72;

#define APP_INFO(...) ZEL_LOG_INFO("", kSource, __VA_ARGS__)
#define APP_ERROR(...) ZEL_LOG_ERROR("", kSource, __VA_ARGS__)

// The existence test comes first in these four helpers, so callers get null for a service not yet
// set up or already released and can skip their work.
zelcore::CBaseInputMouse* ExistingMouse() {
  return zelcore::GlobalMouseExists() ? zelcore::CGlobalMouseGetInstance() : nullptr;
}
zelcore::CBaseInputKeyboard* ExistingKeyboard() {
  return zelcore::GlobalKeyboardExists() ? zelcore::CGlobalKeyboardGetInstance() : nullptr;
}
zelgame::CGameSoundSystem* ExistingGameSound() {
  return zelgame::GlobalGameSoundSystemExists() ? zelgame::CGlobalGameSoundSystemGetInstance() : nullptr;
}
zelcore::CBaseRenderSystem* ExistingRender() {
  return zelcore::GlobalRenderSystemExists() ? zelcore::CGlobalRenderSystemGetInstance() : nullptr;
}

// "A:\..." names a full path the Windows way; a leading '/' does here.
bool IsAbsoluteName(const wchar_t* name) {
  // The first special character decides: "C:\a.xml" meets ':' and is absolute, "data\a.xml" meets
  // '\' and is relative, "a.xml" meets '.' and is relative. A null name or one without such
  // characters is relative too.
  if (!name) return false;
  if (name[0] == L'/') return true;
  for (const wchar_t* p = name; *p; ++p) {
    if (*p == L':') return true;
    if (*p == L'\\' || *p == L'/' || *p == L'.') return false;
  }
  return false;
}

}  // namespace

CBaseGameApp::CBaseGameApp() { zel::InitManagerUseMemory(); }

// The subsystems are released while the memory manager is still open. The qualified call names
// this class's own Release, since derived parts are already gone here.
CBaseGameApp::~CBaseGameApp() {
  CBaseGameApp::Release();
  zel::CloseManagerUseMemory();
}

CBaseGameApp* CBaseGameApp::Current() { return g_currentApp; }
void CBaseGameApp::SetCurrent(CBaseGameApp* app) { g_currentApp = app; }

std::vector<std::wstring>& CBaseGameApp::LanguageNames() {
  static std::vector<std::wstring> names;
  return names;
}

// Keeps the current language if the configuration knows it, otherwise takes the default one.
// Without a configuration the language stays as it is; the result is 1 in both cases.
int CBaseGameApp::InitLanguage() {
  if (gAppConfig && !gAppConfig->HasLanguage(gCurrentLanguage.c_str())) gCurrentLanguage = gAppConfig->GetDefaultLanguage();
  return 1;
}

// Returns 1 on success and 0 at the first required step that fails. Earlier steps are not undone
// here; Release tests which services exist before destroying them.
int CBaseGameApp::Init(const wchar_t* settingsFile, const wchar_t* overlayFile) {
  APP_INFO(L"Init. Beg");
  APP_INFO(L"WakeScreen disabled");
  if (!gAppConfig) return 0;
  // The null language sets up the general file system first, because the save path and the
  // settings file are needed before a language can be chosen.
  if (!gAppConfig->InitFileSystem(nullptr)) {
    APP_ERROR(L"Init FileSystem from ConfigApp.");
    return 0;
  }
  std::wstring settingsPath = settingsFile ? settingsFile : L"";
  // A relative or null settings name is placed under the root save path; an absolute one is used
  // unchanged. With no file system the root is an empty string.
  if (!IsAbsoluteName(settingsFile)) {
    zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
    settingsPath = JoinPath(fs ? fs->GetRootSavePath() : std::wstring(), settingsPath);
  }
  CSettingsFile::SetPath(settingsPath);
  if (!InitLanguage()) return 0;
  if (!gAppConfig->InitFileSystemForLanguage(gCurrentLanguage.c_str())) {
    APP_ERROR(L"Init FileSystem language from ConfigApp.");
    return 0;
  }
  // The list is process-wide, so it is emptied first; a second Init would otherwise append the
  // names again.
  LanguageNames().clear();
  const int32_t count = gAppConfig->GetLanguageCount();
  if (count > 0) {
    std::vector<wchar_t[260]> slots(static_cast<size_t>(count));
    gAppConfig->GetLanguageNames(slots.data(), count);
    for (auto& slot : slots) LanguageNames().push_back(slot);
  }
  // Evaluation runs left to right and stops at the first failure, so the order written here is the
  // start-up order.
  if (!InitVideoParams() || !InitTextManager() || !InitWindow() || !InitInput() || !InitRender() || !InitSound() ||
      !InitVideo())
    return 0;
  // The overlay is optional: the three results are ignored, and the drawing and update code tests
  // for missing elements.
  LoadInfoLabel(overlayFile);
  LoadInfoCode(overlayFile);
  LoadInfoListBox(overlayFile);
  APP_INFO(L"Init. OK.");
  m_framesThisSecond = 0;
  m_secondsThisSecond = 0.0f;
  return 1;
}

namespace {

// The debug list: a process-wide element of the overlay.
zelgame::CGUIListBox* g_debugList = nullptr;
// The developer key sequence and its position.
const uint8_t kCheatKeys[3] = {'K', 'Z', 'W'};
// Index into kCheatKeys of the key awaited next, 0 to 2; 3 means the sequence is complete and
// waits for the next UpdateCheatKeys.
int g_cheatKeyPosition = 0;
// The touch gesture: three touches of these finger counts, each followed by a release.
const int32_t kGestureFingers[3] = {2, 3, 4};
// Runs from 1 to 5: odd steps wait for a touch, even steps for the release after it.
int g_gestureStep = 1;
// Set when fewer fingers than wanted are down at step 3 or 5, so that fingers may land one after
// another. A full release while it is set restarts the gesture.
bool g_gestureTolerance = false;

// The first element of the overlay file and its child of that name, or null (nothing logged).
template <typename Control>
Control* LoadOverlayElement(const wchar_t* file, const char* tag, const wchar_t* failure) {
  if (!file) return nullptr;
  zelxml::TiXmlDocument doc;
  if (!doc.LoadFile(file)) return nullptr;
  zelxml::TiXmlElement* first = doc.FirstChildElement();
  zelxml::TiXmlElement* element = first ? first->FirstChildElementUpper(tag) : nullptr;
  if (!element) return nullptr;
  Control* control = new Control();
  // A negative result means failure. The half-loaded control is deleted here, and this is the one
  // failure that is logged; on success the caller owns the control.
  if (control->Load(element, 0x10001u) < 0) {
    APP_ERROR(L"%ls", failure);
    delete control;
    return nullptr;
  }
  return control;
}

// Compares whole strings ignoring case, so "FPS On" matches "fps on" but "fps" does not. The
// length test also keeps the index within both strings.
bool Is(const std::wstring& command, const wchar_t* name) {
  if (command.size() != std::wcslen(name)) return false;
  for (size_t i = 0; i < command.size(); ++i)
    if (std::towlower(command[i]) != std::towlower(name[i])) return false;
  return true;
}

// The configuration decides whether to store the flag, so the log line alone does not show that
// developer mode is on.
void CheatFound() {
  if (gAppConfig) gAppConfig->SetCheatOn(1);
  APP_INFO(L"Cheating is turned on :)");
}

}  // namespace

zelgame::CGUIListBox* CBaseGameApp::GetDebugList() { return g_debugList; }

// Puts both unlock sequences back to their start. Their state is process-wide and would otherwise
// carry over from one application object to the next.
void CBaseGameApp::ResetConsoleState() {
  g_cheatKeyPosition = 0;
  g_gestureStep = 1;
  g_gestureTolerance = false;
}

int CBaseGameApp::GetCheatKeyPosition() { return g_cheatKeyPosition; }
int CBaseGameApp::GetGestureStep() { return g_gestureStep; }

int CBaseGameApp::LoadInfoLabel(const wchar_t* file) {
  // The old label may be deleted first because the next line overwrites the pointer with a new
  // label or null.
  delete m_infoLabel;
  m_infoLabel = LoadOverlayElement<zelgame::CGUILabel>(file, "Label", L"Load info label fps.");
  if (!m_infoLabel) return 0;
  // The position is loaded before the view offsets are added. ReInitInfoLabel repeats these four
  // calls, so a change here belongs there too.
  m_infoLabel->LoadPosX();
  m_infoLabel->LoadPosZ();
  m_infoLabel->AddPositionX3D(gViewOffsetX);
  m_infoLabel->AddPositionZ3D(gViewOffsetY);
  return 1;
}

int CBaseGameApp::LoadInfoCode(const wchar_t* file) {
  delete m_codeBox;
  m_codeBox = LoadOverlayElement<zelgame::CGUIEditBox>(file, "EditBox", L"Load info code.");
  if (!m_codeBox) return 0;
  m_codeBox->LoadPosX();
  m_codeBox->LoadPosZ();
  // The horizontal offset is subtracted here, where the label adds it, so the two move in opposite
  // directions as the view offset changes.
  m_codeBox->AddPositionX3D(-gViewOffsetX);
  m_codeBox->AddPositionZ3D(gViewOffsetY);
  // Starts hidden, in step with m_codeBoxShown; ShowInfoCode makes it visible.
  m_codeBox->SetVisible(0);
  return 1;
}

int CBaseGameApp::LoadInfoListBox(const wchar_t* file) {
  delete g_debugList;
  g_debugList = LoadOverlayElement<zelgame::CGUIListBox>(file, "ListBox", L"Load info list box cheats.");
  return g_debugList ? 1 : 0;
}

// Rebuilds the text from nothing. With performance values 4 and 5 and 120 particles, the info part
// reads "video norm", "normal / high" and "particle 120" on three lines. The frame rate has its
// own switch, while the language line needs the info switch as well.
void CBaseGameApp::UpdateInfoLabel() {
  m_labelText.clear();
  wchar_t line[200];
  if (m_fpsShown) {
    const int average = zelcore::CGlobalAverageFPSGetInstance()->GetAverageFPS();
    std::swprintf(line, 200, L"fps %i / %i \n", m_framesThisSecond, average);
    m_labelText = line;
  }
  if (!m_infoShown) return;
  std::wstring s = zelvideo::IsActiveStateLowPerformance() ? L"video low\n" : L"video norm\n";
  zelcore::CDevicePerformance* performance = zelcore::CGlobalDevicePerformanceGetInstance();
  switch (performance->GetPerformance(3)) {
    case 1: s += L"very low"; break;
    case 2: s += L"low"; break;
    case 3: s += L"average"; break;
    case 5: s += L"high"; break;
    // Value 4 and anything outside the listed cases read as normal. The second switch adds nothing
    // for unlisted values.
    default: s += L"normal"; break;
  }
  switch (performance->GetPerformance(2)) {
    case 1: s += L" / very low"; break;
    case 2: s += L" / low"; break;
    case 3: s += L" / average"; break;
    case 4: s += L" / normal"; break;
    case 5: s += L" / high"; break;
    default: break;
  }
  std::swprintf(line, 200, L"%ls\nparticle %i\n", s.c_str(), m_particlesLastFrame);
  m_labelText += line;
  if (m_languageShown) {
    std::swprintf(line, 200, L"lang %ls\n", gCurrentLanguage.c_str());
    m_labelText += line;
  }
}

void CBaseGameApp::UpdateDebugList(float dt) {
  if (m_debugListShown && g_debugList) g_debugList->Update(dt, gCurrentCursor);
}

// A command left from before this call is dropped first. In developer mode the box and the
// shortcuts may then write a new one, which ExecuteCommand runs at once; otherwise the unlock
// sequences are watched.
void CBaseGameApp::UpdateCheats(float dt) {
  // A command lives for one frame.
  if (!gCommandString.empty()) gCommandString.clear();
  if (IsCheatOn()) {
    UpdateInfoCode(dt);
    // A shortcut that wrote a command closes the code box and discards what was being typed. The
    // command itself stays in gCommandString.
    if (UpdateDebugKeys()) HideInfoCode();
    ExecuteCommand();
    return;
  }
  // Once the configuration holds the flag there is nothing left to detect, even if this object's
  // own IsCheatOn says no.
  if (gAppConfig && gAppConfig->IsCheatOn()) return;
  UpdateCheatKeys();
  UpdateCheatTouches();
}

void CBaseGameApp::UpdateCheatKeys() {
  // Completion is handled on the call after the last key. The position returns to 0 before the
  // array is read, and the same call can already accept the first key again.
  if (g_cheatKeyPosition >= 3) {
    CheatFound();
    g_cheatKeyPosition = 0;
  }
  zelcore::CBaseInputKeyboard* k = ExistingKeyboard();
  if (!k || g_cheatKeyPosition >= 3) return;
  const uint8_t key = kCheatKeys[g_cheatKeyPosition];
  // A wrong key or a pause does not reset the sequence; it simply waits. From the second key on,
  // the previous key must also be up: K gives 1, Z with K up gives 2, W with Z up gives 3.
  if (!k->IsVKey(key, zelcore::KEY_STATE_PRESSED)) return;
  if (g_cheatKeyPosition == 0 || k->IsVKey(kCheatKeys[g_cheatKeyPosition - 1], zelcore::KEY_STATE_UP))
    ++g_cheatKeyPosition;
}

// Recognises the gesture from the finger count seen on successive calls. Counts 2, 0, 3, 0, 4 walk
// through steps 1 to 5 and succeed. There is no time limit between touches.
void CBaseGameApp::UpdateCheatTouches() {
  zelcore::CBaseInputMouse* mouse = ExistingMouse();
  if (!mouse) return;
  // Fingers only: the mouse's own pointer record is no touch.
  int32_t n = 0;
  const int32_t records = mouse->GetActiveNumTouches();
  for (int32_t i = 0; i < records; ++i)
    if (mouse->GetIdTouch(i) != zelcore::CBaseInputMouse::kMousePointer) ++n;
  const int32_t n1 = kGestureFingers[0], n2 = kGestureFingers[1], n3 = kGestureFingers[2];
  // Changing step also clears the tolerance flag, so a partial touch counts against its own step
  // alone.
  auto advance = [](int step) {
    g_gestureStep = step;
    g_gestureTolerance = false;
  };
  auto back = [&advance] { advance(1); };
  switch (g_gestureStep) {
    case 1:
      if (n == n1) advance(2);
      break;
    case 2:
      // Both fingers must be gone by the next count that differs from 2; seeing a single finger
      // restarts the gesture.
      if (n == 0)
        advance(3);
      else if (n != n1)
        back();
      break;
    case 3:
      // Two fingers are accepted on the way to three, but one or more than three restarts. Counts
      // 2, 3 advance, while 2, 0 goes back to step 1.
      if (n == n2)
        advance(4);
      else if (n == n1)
        g_gestureTolerance = true;
      else if (n == 0) {
        if (g_gestureTolerance) back();
      } else
        back();
      break;
    case 4:
      // Three fingers or fewer just wait, so they may lift one by one; a fourth finger restarts.
      if (n == 0)
        advance(5);
      else if (n > n2)
        back();
      break;
    case 5:
      // One to three fingers are accepted on the way to four; more than four restarts.
      if (n == n3) {
        CheatFound();
        back();
      } else if (n > 0 && n < n3)
        g_gestureTolerance = true;
      else if (n == 0) {
        if (g_gestureTolerance) back();
      } else
        back();
      break;
    default: back(); break;
  }
}

// Returns true for a recognised fixed command, and false for an empty, unknown or "lang" command.
// UpdateCheats ignores the result.
bool CBaseGameApp::ExecuteCommand() {
  const std::wstring& c = gCommandString;
  if (c.empty()) return false;
  zelcore::CDevicePerformance* performance = zelcore::CGlobalDevicePerformanceGetInstance();
  // The comma operator does the work first and then yields true; the lines below use the same
  // form.
  if (Is(c, L"fps on")) return m_fpsShown = true, true;
  if (Is(c, L"fps off")) return m_fpsShown = false, true;
  if (Is(c, L"info on")) return m_infoShown = true, true;
  if (Is(c, L"info off")) return m_infoShown = false, true;
  if (Is(c, L"part vl")) return performance->SetActiveVeryLowPerformanceParticle(true), true;
  if (Is(c, L"part norm")) return performance->SetActiveVeryLowPerformanceParticle(false), true;
  // The value is held between 0 and 5: "perf+" at 5 computes 6 and stores 5, and "perf-" at 0
  // stores 0.
  if (Is(c, L"perf+")) return performance->SetPerformance(3, std::min(performance->GetPerformance(3) + 1, 5)), true;
  if (Is(c, L"perf-")) return performance->SetPerformance(3, std::max(performance->GetPerformance(3) - 1, 0)), true;
  if (Is(c, L"perf norm")) return performance->SetPerformance(3, 4), true;
  if (Is(c, L"perf av")) return performance->SetPerformance(3, 3), true;
  if (Is(c, L"perf low")) return performance->SetPerformance(3, 2), true;
  if (Is(c, L"perf vlow")) return performance->SetPerformance(3, 1), true;
  // Only a request: Render writes the log after its next completed frame and clears the flag.
  if (Is(c, L"debt")) return m_logTexturesNextFrame = true, true;
  if (Is(c, L"debvb")) {
    if (zelcore::CBaseRenderSystem* render = ExistingRender())
      if (zelcore::CBaseVertexBufferManager* buffers = render->GetVertexBufferManager()) buffers->AddLogInfoForBuffers();
    return true;
  }
  if (Is(c, L"rtrect")) return zelgame::SetRenderRectTextLabel(!zelgame::GetRenderRectTextLabel()), true;
  if (Is(c, L"re texts")) return ReloadLanguageTexts(), true;
  std::vector<std::wstring> pieces;
  SplitString(c, L" ", pieces);
  // Exactly two pieces are needed. The keyword ignores case, but the language name is passed on as
  // typed.
  if (pieces.size() == 2 && Is(pieces[0], L"lang")) ChangeLanguage(pieces[1].c_str());
  return false;
}

void CBaseGameApp::RenderInfoLabel() {
  if (m_labelText.empty() || !m_infoLabel) return;
  m_infoLabel->SetText(m_labelText.c_str());
  m_infoLabel->Render();
}

// Places the label again with the current view offsets, in the same order as LoadInfoLabel.
void CBaseGameApp::ReInitInfoLabel() {
  if (!m_infoLabel) return;
  m_infoLabel->ReInit();
  m_infoLabel->LoadPosX();
  m_infoLabel->LoadPosZ();
  m_infoLabel->AddPositionX3D(gViewOffsetX);
  m_infoLabel->AddPositionZ3D(gViewOffsetY);
}

void CBaseGameApp::RenderDebugList() {
  zelcore::CBaseRenderSystem* render = ExistingRender();
  // These tests come before the depth setting is changed, so an early return cannot leave it
  // without its matching pop.
  if (!m_debugListShown || !g_debugList || !render) return;
  render->SetGlobalZEnable(0, true);
  g_debugList->Render();
  render->PopGlobalZEnable();
}

void CBaseGameApp::ReInitDebugList() {
  if (g_debugList) g_debugList->ReInit();
}

void CBaseGameApp::RenderInfoCode() {
  if (m_codeBoxShown && m_codeBox) m_codeBox->Render();
}

void CBaseGameApp::ReInitInfoCode() {
  if (!m_codeBox) return;
  m_codeBox->ReInit();
  m_codeBox->LoadPosX();
  m_codeBox->LoadPosZ();
  m_codeBox->AddPositionX3D(-gViewOffsetX);
  m_codeBox->AddPositionZ3D(gViewOffsetY);
}

// While the box is closed this looks just for the key that opens it. While it is open the box
// takes input until Enter (key 13) submits the text.
void CBaseGameApp::UpdateInfoCode(float dt) {
  if (!m_codeBoxShown) {
    CheckInfoCodeKey();
    return;
  }
  if (!m_codeBox) return;
  m_codeBox->Update(dt, gCurrentCursor);
  zelcore::CBaseInputKeyboard* k = ExistingKeyboard();
  if (k && k->IsVKey(13, zelcore::KEY_STATE_PRESSED)) {
    // The text must be copied before HideInfoCode, which empties the box.
    gCommandString = m_codeBox->GetText();
    HideInfoCode();
    if (zelcore::CBaseInputMouse* mouse = ExistingMouse()) mouse->ClearInActiveTouch();
  } else {
    // Focus is given again on each frame the box stays open without Enter.
    m_codeBox->SetFocus(1);
  }
}

// Does nothing unless the configuration has developer mode on, the box is loaded and it is not
// already open. The box opens empty.
void CBaseGameApp::ShowInfoCode() {
  if (!gAppConfig || !gAppConfig->IsCheatOn() || m_codeBoxShown || !m_codeBox) return;
  m_codeBoxShown = true;
  m_codeBox->SetText(L"");
  m_codeBox->SetVisible(1);
  m_codeBox->SetFocus(1);
}

void CBaseGameApp::HideInfoCode() {
  m_codeBoxShown = false;
  if (!m_codeBox) return;
  m_codeBox->SetText(L"");
  m_codeBox->SetVisible(0);
  m_codeBox->SetFocus(0);
}

// Returns true when a shortcut wrote a command. If several are pressed in one frame, the later
// test overwrites the earlier command, and the rtrect key overrides them all.
bool CBaseGameApp::UpdateDebugKeys() {
  zelcore::CBaseInputKeyboard* k = ExistingKeyboard();
  if (!k) return false;
  bool wrote = false;
  const bool modifier = k->IsVKey(VK_F1, 2) || k->IsVKey(VK_F1, 1) || (k->IsVKey(192, 6) && k->IsVKey('1', 6));
  // Both assignments belong to the condition, joined by the comma operator. The command is the
  // opposite of the present state.
  if (modifier && k->IsVKey('F', 1)) gCommandString = m_fpsShown ? L"fps off" : L"fps on", wrote = true;
  if (modifier && k->IsVKey('I', 1)) gCommandString = m_infoShown ? L"info off" : L"info on", wrote = true;
  if (modifier && k->IsVKey('V', 1)) gCommandString = L"debvb", wrote = true;
  if (modifier && k->IsVKey('A', 1)) {
    // The toggle starts off, so the first press sends "part vl" and the second "part norm". It
    // follows these presses, not commands typed into the box.
    g_particlesToggle = !g_particlesToggle;
    gCommandString = g_particlesToggle ? L"part vl" : L"part norm";
    wrote = true;
  }
  if (k->IsVKey(kVkF2, 1) || (k->IsVKey(192, 6) && k->IsVKey('2', 1))) {
    // The language is switched directly without a command, so this shortcut alone leaves the
    // result false and an open code box stays open.
    SwitchToNextLanguage();
    m_languageShown = true;
  }
  if (k->IsVKey(kVkF3, 1) || (k->IsVKey(192, 6) && k->IsVKey('3', 1))) {
    gCommandString = L"rtrect";
    return true;
  }
  return wrote;
}

// Returns 0 only when UpdateGame fails. A missing render system or a lost device skips the whole
// step, game included, and still returns 1.
int CBaseGameApp::Update(float dt) {
  zelcore::CBaseRenderSystem* render = ExistingRender();
  if (!render || render->IsDeviceLost()) return 1;
  // An inactive application skips the console, but the game step below still runs.
  if (IsActive()) UpdateCheats(dt);
  if (!UpdateGame(dt)) return 0;
  UpdateDebugList(dt);
  return 1;
}

int CBaseGameApp::Render(float dt) {
  zelcore::CBaseRenderSystem* render = ExistingRender();
  if (!render) return 1;
  render->Clear();
  // The particle counter is cleared before drawing and read after EndRender. If the frame is
  // skipped, m_particlesLastFrame keeps its former value.
  ParticleEngine::ClearGlobalCountRenderParticles();
  const int begun = render->BeginRender();
  // A negative result is an error and ends in 0; zero means there is nothing to draw this time,
  // which is no failure.
  if (begun < 0) return 0;
  if (begun == 0) return 1;
  SetCameraTransforms();
  RenderGame(dt);
  // Depth is switched off after the game so that the overlay is not hidden by the scene. The
  // cursor is drawn last, on top of the rest.
  render->SetGlobalZEnable(0, false);
  RenderInfoLabel();
  RenderInfoCode();
  RenderDebugList();
  RenderCursor(dt);
  render->EndRender();
  m_texturesLastFrame = render->GetCountBindTexturesForFrame();
  m_particlesLastFrame = ParticleEngine::GetGlobalCountRenderParticles();
  if (m_logTexturesNextFrame) {
    render->AddLogInfoTexturesFrame();
    m_logTexturesNextFrame = false;
  }
  return 1;
}

void CBaseGameApp::ClearInputStates() {
  if (zelcore::CBaseInputMouse* m = ExistingMouse()) {
    m->ClearStateButtons(true);
    m->ClearZoom();
  }
  if (zelcore::CBaseInputKeyboard* k = ExistingKeyboard()) k->ClearStateVKeys(true);
}

void CBaseGameApp::FreezeMedia() {
  if (zelgame::CGameSoundSystem* sound = ExistingGameSound()) sound->Frozen();
  pending::VideoPlayerFrozen();
}

// The application counts as active when its window is active and not minimised: active 1 with
// minimised 1 gives 0. Once exit is requested nothing changes any more.
void CBaseGameApp::Activate() {
  if (m_exitRequested) return;
  const int32_t state = (m_windowActive && !m_minimized) ? 1 : 0;
  // Input is cleared even if the state turns out unchanged, but not during start-up.
  if (ExistingMouse() && ExistingKeyboard() && !m_starting) ClearInputStates();
  // Repeated notifications stop here, so Pause and UnPause run once per change of state.
  if (state == m_active) return;
  m_active = state;
  APP_INFO(L"Activate. Active = %i", m_windowActive);
  if (state) UnPause(true);
  else Pause();
}

int CBaseGameApp::Pause() {
  APP_INFO(L"CBaseGameApp::Pause");
  ClearInputStates();
  FreezeMedia();
  zelcore::CBaseRenderSystem* render = ExistingRender();
  // Only a full-screen device is marked lost; a windowed one is left alone.
  if (render && render->GetFullScreen()) render->SetLostDevice();
  m_pauseTime = std::time(nullptr);
  return 1;
}

int CBaseGameApp::Suspending() {
  if (m_exitRequested) return 1;
  // Clearing both flags directly bypasses Activate. When the window is marked active again,
  // Activate sees the change from 0 to 1 and runs UnPause.
  m_windowActive = 0;
  m_active = 0;
  APP_INFO(L"CBaseGameApp::Suspending");
  ClearInputStates();
  FreezeMedia();
  zelcore::CBaseRenderSystem* render = ExistingRender();
  if (render && render->GetFullScreen()) render->SetLostDevice();
  m_pauseTime = std::time(nullptr);
  return 1;
}

// Stops sound and video without touching input, the device or the pause time; UnFrozen is the
// counterpart.
int CBaseGameApp::Frozen() {
  FreezeMedia();
  APP_INFO(L"Frozen. [OK]");
  return 1;
}

int CBaseGameApp::UnFrozen() {
  if (zelgame::CGameSoundSystem* sound = ExistingGameSound()) sound->UnFrozen();
  pending::VideoPlayerUnFrozen();
  APP_INFO(L"UnFrozen. [OK]");
  return 1;
}

// With unfreeze false, sound and video stay as they are and just the display check, input and
// resume time are handled.
int CBaseGameApp::UnPause(bool unfreeze) {
  APP_INFO(L"Beg UnPause");
  if (unfreeze) {
    if (zelgame::CGameSoundSystem* sound = ExistingGameSound()) sound->UnFrozen();
    pending::VideoPlayerUnFrozen();
    APP_INFO(L"UnPause. Frozen");
  }
  RequestDisplayCheck();
  if (zelcore::CBaseInputMouse* m = ExistingMouse()) {
    // Input is cleared before the devices are updated, so states from before the pause are dropped
    // first. The keyboard below follows the same order.
    m->ClearStateButtons(true);
    m->ClearZoom();
    m->Update();
    m->PushAllClearState();
  }
  if (zelcore::CBaseInputKeyboard* k = ExistingKeyboard()) {
    k->ClearStateVKeys(true);
    k->Update();
    k->PushAllClearState();
  }
  SetResumeTime();
  return 1;
}

int CBaseGameApp::ReInit() {
  // The interface factor is recalculated before the elements are set up again.
  if (zelcore::CBaseRenderSystem* render = ExistingRender()) render->CalculateInterfaceKoef();
  ReInitInfoLabel();
  ReInitInfoCode();
  ReInitDebugList();
  if (gLoadProgress) gLoadProgress->Reposition();
  return 1;
}

bool CBaseGameApp::ReInitChangeFov() {
  // The offsets are updated first because the label and the code box read them when placed. The
  // debug list uses no offsets and is left out.
  const bool changed = UpdateViewOffsets(false);
  ReInitInfoLabel();
  ReInitInfoCode();
  if (gLoadProgress) gLoadProgress->Reposition();
  return changed;
}

// Tears down in dependency order: overlay elements and animation data go before the render system,
// sound before the window system, and the file system near the end. Pointers are nulled and
// services tested for existence, so the destructor can call this after an explicit Release.
void CBaseGameApp::Release() {
  DeleteGlobalObjects();
  delete m_infoLabel;
  m_infoLabel = nullptr;
  delete m_codeBox;
  m_codeBox = nullptr;
  delete g_debugList;
  g_debugList = nullptr;
  if (gLoadProgress) {
    delete gLoadProgress;
    gLoadProgress = nullptr;
    APP_INFO(L"LoadProgress Release OK.");
  }
  if (gWideScreenBack) {
    delete gWideScreenBack;
    gWideScreenBack = nullptr;
    APP_INFO(L"WideBack Release OK.");
  }
  if (gPauseBack) {
    delete gPauseBack;
    gPauseBack = nullptr;
    APP_INFO(L"PauseBack Release OK.");
  }
  DeleteObjectTypes();
  if (zelcore::GlobalKeyboardExists()) zelcore::GlobalKeyboardDestroy();
  if (zelcore::GlobalMouseExists()) zelcore::GlobalMouseDestroy();
  // The buffer log needs a live render system, so it is written here, well before that system is
  // destroyed below.
  if (zelcore::CBaseRenderSystem* render = ExistingRender()) {
    render->AddLogInfoForBuffers();
    // The adapter's ReleaseMode frees a list exactly so.
    delete gDisplayModes;
    gDisplayModes = nullptr;
  }
  if (zelgame::GlobalModelAnimationManagerExists()) {
    zelgame::GlobalModelAnimationManagerDestroy();
    APP_INFO(L"ModelAnimationManager Release OK.");
  }
  if (zelgame::GlobalSkinnedAnimationManagerExists()) {
    zelgame::GlobalSkinnedAnimationManagerDestroy();
    APP_INFO(L"SkinnedAnimationManager Release OK.");
  }
  if (GlobalParticleEmiterStateManagerDestroy()) APP_INFO(L"CGlobalParticleEmiterStateManager Release OK.");
  if (zelgame::GlobalScriptSystemExists()) {
    zelgame::GlobalScriptSystemDestroy();
    APP_INFO(L"CGlobalScriptSystem Release OK.");
  }
  if (zelcore::GlobalRenderSystemExists()) {
    zelcore::GlobalRenderSystemDestroy();
    APP_INFO(L"RenderSys Release OK.");
  }
  // Before the sounds: a worker still decoding would touch the sound tracks and the logs.
  if (pending::VideoPlayerDestroy()) APP_INFO(L"VideoPlayer Release OK.");
  // Either system existing is enough to run both destroy calls. The game sound goes first, then
  // the sound system.
  if (zelgame::GlobalGameSoundSystemExists() || zelsound::GlobalSoundSystemExists()) {
    zelgame::GlobalGameSoundSystemDestroy();
    zelsound::GlobalSoundSystemDestroy();
    APP_INFO(L"SoundSys Release OK.");
  }
  if (zelcore::GlobalWindowSystemExists()) {
    zelcore::GlobalWindowSystemDestroy();
    APP_INFO(L"WindowSys Release OK.");
  }
  if (pending::TextManagerDestroy()) APP_INFO(L"TextManager Release OK.");
  if (zelfile::GlobalFileSystemExists()) {
    zelfile::GlobalFileSystemDestroy();
    APP_INFO(L"FileSystem Release OK.");
  }
  if (zelcore::GlobalDevicePerformanceExists()) zelcore::GlobalDevicePerformanceDestroy();
  if (zelcore::GlobalAverageFPSExists()) zelcore::GlobalAverageFPSDestroy();
}
