/*
 * Runs the panel with the map switch, the craft button, the life and money counters and the
 * drop-down menu. LoadProperty finds the elements by name, sorts them into a left and a right
 * group and builds the drop-down items; ReInitChangeFov then fits them to the screen margins.
 * Script commands arrive through the singleton at the On... methods, which open windows, switch
 * scenes or set the items moving. Update advances the slide, the glow, the items and the arrow,
 * and Render draws highlights and captions over the form. OnActivate picks the visible buttons
 * from the current scene.
 */
#include "windows/MapPanel.h"

#include <cmath>
#include <cstdio>

#include "core/BaseInputMouse.h"
#include "core/InputMouseWinPC.h"
#include "core/ScriptFunctions.h"
#include "gui/GUIBackground.h"
#include "gui/GUIButton.h"
#include "gui/GUILabel.h"
#include "interface/ViewOffsets.h"
#include "interface/WindowStack.h"
#include "platform/os/ShellOs.h"
#include "play/Game.h"
#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scene/StaticObject3D.h"
#include "scenes/SceneManager.h"
#include "table/Zadezuved.h"
#include "windows/CraftWindow.h"
#include "windows/Delegate.h"
#include "windows/LevelFinishMenu.h"
#include "windows/MsgWindow.h"
#include "windows/OptionsMenu.h"
#include "windows/ShopWindow.h"
#include "windows/Tutorial.h"
#include "windows/TutorialWindow.h"
#include "windows/WindowSound.h"

namespace Interface {

namespace {

typedef zelmath::Vec3<float> Vec3;

const float kPi = 3.14159265358979f;
// The two icon tables below need this many entries, in the order of the numbered drop-down
// buttons.
const int kItemCount = 3;
const float kItemHeight = 70.0f;
const float kItemGap = 5.0f;
const float kVerticalOffset = 70.0f;
const float kMapSlideDistance = 150.0f;
const float kArrowBob = -15.0f;
const wchar_t kMessageGroup[] = L"k_message_window";
const char kWebPage[] = "https://www.orvelle-games.example/";

// Elements that follow the left screen edge. One missing from this list keeps its loaded place
// when the margins change; the same holds for the right group.
const wchar_t* const kLeftGroup[] = {L"BkgLeftPanel", L"BkgLivesAdditionalSelect", L"BtnMap", L"BtnAddLives",
                                     L"LblLivesNumber", L"LblLivesCounter", L"BkgMapIco1", L"BkgMapIco2",
                                     L"BkgMapText", L"BkgMapBack", L"BtnCraft", L"BkgCraftBack", L"BkgCraftIco",
                                     L"BkgMapIcoSel1", L"BkgMapIcoSel2", L"BkgCraftIcoSel"};
const wchar_t* const kRightGroup[] = {L"BkgRightPanel", L"BkgMoneyAdditionalSelect", L"BkgMenuArrow", L"BtnAddMoney",
                                      L"LblMoneyNumber", L"BtnMenu", L"BkgMenuText", L"BkgMenuBack", L"BkgMenuIco",
                                      L"BkgMenuIcoSel"};
// Hidden once at loading and not shown again by the methods below, although the lives and money
// labels still receive their numbers.
const wchar_t* const kHiddenBars[] = {L"BkgLeftPanel", L"BkgLivesAdditionalSelect", L"BtnAddLives",
                                      L"LblLivesNumber", L"LblLivesCounter", L"BkgRightPanel",
                                      L"BkgMoneyAdditionalSelect", L"BtnAddMoney", L"LblMoneyNumber"};
const wchar_t* const kLockedButtons[] = {L"BtnMap", L"BtnAddLives", L"BtnMenu", L"BtnAddMoney"};
const wchar_t* const kItemIcons[] = {L"BkgExitIco", L"BkgTutorialIco", L"BkgOptionIco"};
const wchar_t* const kItemIconsSel[] = {L"BkgExitIcoSel", L"BkgTutorialIcoSel", L"BkgOptionIcoSel"};
// Drawn by the panel above the rest (made visible, drawn and hidden again): kept hidden.
const wchar_t* const kDrawnOnTop[] = {L"BkgMapIcoSel1", L"BkgMapIcoSel2", L"BkgCraftIcoSel", L"BkgMenuIcoSel",
                                      L"BkgExitIcoSel", L"BkgTutorialIcoSel", L"BkgOptionIcoSel", L"BkgMenuArrow",
                                      L"BkgMenuText"};
// The map switch parts that slide in, in the order of the home points.
const wchar_t* const kSlidingParts[] = {L"BkgMapIco2", L"BkgMapBack", L"BkgMapText"};

const CPlayer* CurrentPlayer() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  return players ? players->GetPlayer(players->GetCurrentIndex()) : nullptr;
}

bool TutorialDone() {
  const CPlayer* player = CurrentPlayer();
  // Without a player the tutorial counts as done, so the buttons are not locked.
  return !player || player->tutorialDone != 0;
}

int32_t CurrentSceneId() {
  CSceneManager* scenes = CSceneManager::GetInstance();
  // The fallback 0 is also the id of the world map, so without a scene manager OnActivate hides
  // the map button.
  return scenes ? scenes->GetCurrentId() : 0;
}

// The current scene is the level scene of the current player's island.
bool InLevelScene() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  CSceneManager* scenes = CSceneManager::GetInstance();
  if (!players || !islands || !scenes) return false;
  return scenes->GetCurrentId() == islands->GetGameSceneId(players->GetCurrentIslandId());
}

void SetLabelNumber(zelgame::CGUIBaseObject* element, int32_t value) {
  if (auto* label = dynamic_cast<zelgame::CGUILabel*>(element)) label->SetText(value);
}

// The callback is a plain function pointer, so it has to be a static method or a free function.
// Without a message window the question is dropped and the action does not run.
void AskQuestion(const wchar_t* textKey, void (*yes)()) {
  CMsgWindow* box = CMsgWindow::Instance();
  if (!box) return;
  box->SetTextKey(textKey, kMessageGroup);
  box->SetTitleKey(L"t_mw_exit_game_title", kMessageGroup);
  box->SetButtonMode(1);
  box->AddLeftCallback(NewStaticDelegate(yes));
  CWindowStack::GetInstance()->PushTop(box);
}

template <class W>
void PushWindow() {
  if (W* window = W::Instance()) CWindowStack::GetInstance()->PushTop(window);
}

}  // namespace

// ---- The drop-down items ----

void SDropdownItem::PlaceAt(float z) {
  // The button and both of its icons share one height; x and y stay as they are.
  for (zelgame::CGUIBaseObject* part : {button, icon, iconSel})
    if (part) part->SetPositionZ3D(z);
}

// Moves between offset 0 (closed) and openOffset (open, negative, so downwards). At 2.5 per second
// either way takes about 0.4 s. The open flag changes only on arrival, so during a move it still
// tells where the item came from.
void SDropdownItem::Update(float frameTime) {
  if (!moving) return;
  if (!open) {
    // Tested before the step, so the frame after progress reaches 1 sets the exact open offset and
    // only then lets the button take input.
    if (progress >= 1.0f) {
      offset = openOffset;
      progress = 0.0f;
      PlaceAt(homeHeight + offset);
      if (button) button->SetEnable(1);
      if (icon) icon->SetEnable(1);
      moving = false;
      open = true;
      return;
    }
    progress += 2.5f * frameTime;
    // A sine quarter wave: fast at first, slowing towards the end. With an openOffset of -239,
    // half the progress already gives about -169.
    offset = std::sin(progress * kPi / 2.0f) * openOffset;
    PlaceAt(homeHeight + offset);
    return;
  }
  progress += 2.5f * frameTime;
  if (progress >= 1.0f) {
    offset = 0.0f;
    progress = 0.0f;
    PlaceAt(homeHeight);
    moving = false;
    open = false;
    return;
  }
  // Closing is linear: with an openOffset of -239, a progress of 0.25 leaves -179.25.
  offset = openOffset * (1.0f - progress);
  PlaceAt(homeHeight + offset);
}

// ---- The panel ----

CMapPanel::CMapPanel() {
  m_layer = 1;
  m_states = {32, 16, 8};
  // The handlers capture nothing and look the panel up when the command fires, so a command
  // without an instance does nothing.
  zelgame::CScriptFunctions* script = zelgame::CGlobalScriptSystemGetInstance();
  if (!script) return;
  script->AddCommand(L"MP_ChangeMap", +[](const zelgame::CBaseObject*) {
    if (CMapPanel* panel = Instance()) panel->OnChangeMap();
  });
  script->AddCommand(L"MP_AddLives", +[](const zelgame::CBaseObject*) {
    if (CMapPanel* panel = Instance()) panel->OnAddLives();
  });
  script->AddCommand(L"MP_MenuChangeState", +[](const zelgame::CBaseObject*) {
    if (CMapPanel* panel = Instance()) panel->OnMenuChangeState();
  });
  script->AddCommand(L"MP_AddMoney", +[](const zelgame::CBaseObject*) {});
  script->AddCommand(L"MP_Move", +[](const zelgame::CBaseObject*) {});
  script->AddCommand(L"MP_DropdownMunu1", +[](const zelgame::CBaseObject*) {
    if (CMapPanel* panel = Instance()) panel->OnDropdownMenu(1);
  });
  script->AddCommand(L"MP_DropdownMunu2", +[](const zelgame::CBaseObject*) {
    if (CMapPanel* panel = Instance()) panel->OnDropdownMenu(2);
  });
  script->AddCommand(L"MP_DropdownMunu3", +[](const zelgame::CBaseObject*) {
    if (CMapPanel* panel = Instance()) panel->OnDropdownMenu(3);
  });
  script->AddCommand(L"MP_DropdownMunu4", +[](const zelgame::CBaseObject*) {
    if (CMapPanel* panel = Instance()) panel->OnDropdownMenu(4);
  });
  script->AddCommand(L"MP_DropdownMunu5", +[](const zelgame::CBaseObject*) {
    if (CMapPanel* panel = Instance()) panel->OnDropdownMenu(5);
  });
  script->AddCommand(L"MP_Craft", +[](const zelgame::CBaseObject*) {
    if (CMapPanel* panel = Instance()) panel->OnCraft();
  });
}

zelgame::CGUIBaseObject* CMapPanel::Element(const wchar_t* name) const { return GetChild(name); }

void CMapPanel::Show(zelgame::CGUIBaseObject* element, bool visible) {
  if (element) element->SetVisible(visible ? 1 : 0);
}

HRESULT CMapPanel::LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) {
  const HRESULT result = CAnimatedWindow::LoadProperty(element, root, flags);
  for (const wchar_t* name : kHiddenBars) Show(Element(name), false);
  for (const wchar_t* name : kDrawnOnTop) Show(Element(name), false);
  m_verticalOffset = kVerticalOffset;
  // Emptied first, so that loading the form again does not enter an element twice and shift it
  // twice.
  m_leftGroup.clear();
  m_rightGroup.clear();
  for (const wchar_t* name : kLeftGroup)
    if (zelgame::CGUIBaseObject* e = Element(name)) m_leftGroup.push_back(e);
  for (const wchar_t* name : kRightGroup)
    if (zelgame::CGUIBaseObject* e = Element(name)) m_rightGroup.push_back(e);
  zelgame::CGUIBaseObject* menu = Element(L"BtnMenu");
  const Vec3 menuAt = menu ? menu->GetPosition3D() : Vec3(0.0f, 0.0f, 0.0f);
  m_items.assign(kItemCount, SDropdownItem());
  float running = menuAt.z;
  for (int n = 1; n <= kItemCount; ++n) {
    SDropdownItem& item = m_items[size_t(n - 1)];
    item.icon = Element(kItemIcons[n - 1]);
    item.iconSel = Element(kItemIconsSel[n - 1]);
    wchar_t name[32];
    std::swprintf(name, sizeof name / sizeof name[0], L"BtnDropdownMunu%d", n);
    zelgame::CGUIBaseObject* button = Element(name);
    // A missing button does not advance the running height, so the next item takes its slot
    // instead of leaving a gap.
    if (!button) continue;
    item.button = button;
    for (zelgame::CGUIBaseObject* part : {item.button, item.icon, item.iconSel})
      if (part) part->SetPosition3D(menuAt);
    item.height = kItemHeight;
    item.gap = kItemGap;
    // Closed items take no input; SDropdownItem::Update enables the button once it is fully open.
    button->SetEnable(0);
    // -14 - 3 * (70 + 5) = -239, the same for each item. With the menu button at 300 the homes are
    // 300, 375 and 450, stacked upwards, and the open places 61, 136 and 211, so item 1 ends
    // lowest.
    item.openOffset = -14.0f - float(kItemCount) * (kItemHeight + kItemGap);
    item.homeHeight = running;
    running += item.height + item.gap;
  }
  m_dropdownScale = 1.0f;
  // OnActivate may record the sliding parts' homes before the margins are applied; ReInitChangeFov
  // records them again afterwards, so this order has to stay.
  OnActivate();
  ReInitChangeFov();
  if (!TutorialDone()) EnableButtons(false);
  return result;
}

int CMapPanel::ReInitChangeFov() {
  zelgame::CGUIBaseObject* menu = Element(L"BtnMenu");
  // Taken before the groups move, to learn below how far the menu button has shifted.
  const float menuZ = menu ? menu->GetPosition3D().z : 0.0f;
  const float mx = gScreenMarginX, mz = gScreenMarginY;
  // Going back to the loaded place first makes the call repeatable: margins replace each other and
  // do not add up.
  for (zelgame::CGUIBaseObject* e : m_leftGroup) {
    e->LoadPosX();
    e->LoadPosZ();
    e->AddPositionX3D(-mx);
    e->AddPositionZ3D(mz + m_verticalOffset);
  }
  for (zelgame::CGUIBaseObject* e : m_rightGroup) {
    e->LoadPosX();
    e->LoadPosZ();
    e->AddPositionX3D(mx);
    e->AddPositionZ3D(mz + m_verticalOffset);
  }
  if (zelgame::CGUIBaseObject* tutor = Element(L"BtnPlayerMenuTutor")) {
    tutor->LoadPosX();
    tutor->LoadPosZ();
    tutor->AddPositionZ3D(mz);
  }
  if (menu) {
    const Vec3 at = menu->GetPosition3D();
    for (SDropdownItem& item : m_items) {
      if (!item.button) continue;
      // Homes follow the menu button by the difference only. If it goes from 300 to 370, each home
      // rises by 70; a second call with the same margins adds 0. The current offset is kept, so an
      // open menu stays open.
      item.homeHeight += at.z - menuZ;
      item.button->SetPositionZ3D(item.homeHeight + item.offset);
      item.button->SetPositionX3D(at.x);
      const Vec3 p = item.button->GetPosition3D();
      if (item.icon) item.icon->SetPosition3D(p);
      if (item.iconSel) item.iconSel->SetPosition3D(p);
    }
  }
  // These parts belong to the left group and have just moved; with old homes the slide would pull
  // them back to their former places.
  for (int i = 0; i < 3; ++i)
    if (zelgame::CGUIBaseObject* e = Element(kSlidingParts[i])) m_mapHome[i] = e->GetPosition3D();
  return 1;
}

HRESULT CMapPanel::ReInit() {
  const HRESULT result = zelgame::CGUIBaseObject::ReInit();
  OnActivate();
  return result;
}

void CMapPanel::SetLivesCount(int32_t count) {
  m_livesCount = count;
  SetLabelNumber(Element(L"LblLivesNumber"), count);
}

void CMapPanel::OnActivate() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  // A player implies a player manager, so the pointer needs no further test inside.
  if (CurrentPlayer()) {
    SetLivesCount(players->GetItemCount(ITEM_LIVES));
    SetLabelNumber(Element(L"LblMoneyNumber"), players->GetItemCount(ITEM_MONEY));
  }
  const bool world = CurrentSceneId() == 0;
  if (InLevelScene()) {
    for (const wchar_t* name : {L"BtnCraft", L"BkgCraftBack", L"BkgCraftIco"}) Show(Element(name), false);
    UpdateMapButton(world);
  } else {
    // Shown before UpdateMapButton, which may hide the map parts again for the world map or for
    // scene ids from 100 on. In the other order they would stay visible there.
    for (const wchar_t* name : {L"BtnCraft", L"BtnMap", L"BkgMapBack", L"BkgMapText"}) Show(Element(name), true);
    UpdateMapButton(world);
    for (const wchar_t* name : {L"BkgCraftBack", L"BkgCraftIco"}) Show(Element(name), true);
  }
}

// On the world map everything is hidden and no slide begins. Elsewhere the scene id decides
// whether the parts are seen, and the slide is restarted in both cases.
void CMapPanel::UpdateMapButton(bool hide) {
  m_mapButtonWorld = hide;
  ++m_mapButtonUpdates;
  if (hide) {
    for (const wchar_t* name : {L"BkgMapIco1", L"BkgMapIco2", L"BkgMapBack", L"BtnMap", L"BkgMapText"})
      Show(Element(name), false);
    return;
  }
  Show(Element(L"BkgMapIco1"), false);
  if (CurrentSceneId() < 100) {
    for (const wchar_t* name : {L"BkgMapIco2", L"BkgMapBack", L"BkgMapText", L"BtnMap"}) Show(Element(name), true);
    // The homes are where the slide will end, so they are read before it displaces the parts.
    for (int i = 0; i < 3; ++i)
      if (zelgame::CGUIBaseObject* e = Element(kSlidingParts[i])) m_mapHome[i] = e->GetPosition3D();
  } else {
    for (const wchar_t* name : {L"BkgMapIco2", L"BkgMapBack", L"BkgMapText", L"BtnMap"}) Show(Element(name), false);
  }
  m_mapSliding = true;
  m_mapSlide = 1.0f;
}

// The slide value falls from 1 to 0 at 2 per second, half a second in all. At 0.6 the parts stand
// 90 left of home. Once it is no longer positive the shift is exactly 0, so they end precisely at
// home whatever the frame time.
void CMapPanel::UpdateMapSlide(float frameTime) {
  if (!m_mapSliding) return;
  m_mapSlide -= 2.0f * frameTime;
  const float shift = m_mapSlide > 0.0f ? -m_mapSlide * kMapSlideDistance : 0.0f;
  for (int i = 0; i < 3; ++i) {
    zelgame::CGUIBaseObject* e = Element(kSlidingParts[i]);
    if (!e) continue;
    e->SetPosition3D(Vec3(m_mapHome[i].x + shift, m_mapHome[i].y, m_mapHome[i].z));
  }
  if (m_mapSlide <= 0.0f) {
    m_mapSlide = 1.0f;
    m_mapSliding = false;
  }
}

void CMapPanel::EnableButtons(bool enable) {
  for (const wchar_t* name : kLockedButtons)
    if (zelgame::CGUIBaseObject* e = Element(name)) e->SetEnable(enable ? 1 : 0);
}

zelmath::Vec3<float> CMapPanel::GetButtonPosition(const std::wstring& name) const {
  const auto* button = dynamic_cast<const zelgame::CGUIButton*>(GetChild(name.c_str()));
  if (!button) return Vec3(0.0f, 0.0f, 0.0f);
  Vec3 at = button->GetPosition3D();
  // The second item answers with its open place even while closed or moving, so a caller pointing
  // at it gets the spot where it comes to rest.
  if (name == L"BtnDropdownMunu2" && m_items.size() > 1 && m_items[1].button == button) {
    at.z = m_items[1].homeHeight + m_items[1].openOffset;
  }
  return at;
}

zelmath::Vec3<float> CMapPanel::GetMapButtonPosition() const {
  const zelgame::CGUIBaseObject* button = GetChild(L"BtnMap");
  return button ? button->GetPosition3D() : Vec3(0.0f, 0.0f, 0.0f);
}

// Closes the menu at once, without the motion or its sound. The arrow comes last because its
// height is derived from the first item's.
void CMapPanel::ResetDropdownMenu() {
  for (SDropdownItem& item : m_items) {
    item.offset = 0.0f;
    item.progress = 0.0f;
    if (item.button) item.button->SetEnable(0);
    item.PlaceAt(item.homeHeight);
    item.open = false;
    item.moving = false;
  }
  PlaceArrow();
}

// Recomputes homes and open offsets from the menu button's present height, here without the gap. A
// scale of 1.5 spaces the items 105 apart and gives an open offset of -20 - 3 * 105 = -335. The
// buttons keep their places until they are next positioned, by a move, a reset or a new layout.
void CMapPanel::SetDropdownScale(float scale) {
  m_dropdownScale = scale;
  zelgame::CGUIBaseObject* menu = Element(L"BtnMenu");
  float running = menu ? menu->GetPosition3D().z : 0.0f;
  for (SDropdownItem& item : m_items) {
    if (!item.button) continue;
    item.button->SetScaleX(scale);
    item.button->SetScaleZ(scale);
    item.homeHeight = running;
    item.openOffset = -20.0f - float(kItemCount) * item.height * scale;
    running += item.height * scale;
  }
}

void CMapPanel::PlaceArrow() {
  zelgame::CGUIBaseObject* arrow = Element(L"BkgMenuArrow");
  if (!arrow || m_items.empty() || !m_items[0].button) return;
  const SDropdownItem& first = m_items[0];
  // Hangs the arrow below item 1, the lowest one: at scale 1 that is 35 + 10 = 45 under the
  // button's centre, plus the bob.
  const float z = first.button->GetPosition3D().z - (first.height * 0.5f + 10.0f) * first.button->GetScaleZ();
  arrow->SetPositionZ3D(z + m_arrowOffset);
}

void CMapPanel::UpdateDropdown(float frameTime) {
  zelgame::CGUIBaseObject* menu = Element(L"BtnMenu");
  for (SDropdownItem& item : m_items) {
    // An open item's button takes its input with the rest of the form.
    item.Update(frameTime);
    if (!item.button) continue;
    // Only items level with or below the menu button are seen. Items 2 and 3 rest above it, so
    // they appear as they pass it on the way down and vanish on the way back. Without a menu
    // button they are all hidden.
    const bool seen = menu && item.button->GetPosition3D().z <= menu->GetPosition3D().z;
    if (seen) {
      item.button->SetVisible(1);
      if (item.icon) item.icon->SetVisible(1);
    } else if (item.button->GetVisible()) {
      item.button->SetVisible(0);
      if (item.icon) item.icon->SetVisible(0);
    }
  }
  zelgame::CGUIBaseObject* arrow = Element(L"BkgMenuArrow");
  if (!arrow || m_items.empty() || !m_items[0].button) return;
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  if (!(mouse && mouse->IsActiveTouch())) {
    const SDropdownItem& first = m_items[0];
    // The arrow bobs only while the pointer is on the menu button and the menu rests closed. The
    // half sine takes it from 0 down to -15 and back within one second.
    if (menu && menu->GetActive() && !first.moving && !first.open) {
      arrow->SetRender2D(0);
      m_arrowPhase += frameTime;
      if (m_arrowPhase >= 1.0f) m_arrowPhase -= 1.0f;
      m_arrowOffset = std::sin(m_arrowPhase * kPi) * kArrowBob;
    } else if (m_arrowOffset < 0.0f) {
      m_arrowPhase += frameTime;
      if (m_arrowPhase >= 1.0f) {
        m_arrowPhase = 0.0f;
        m_arrowOffset = 0.0f;
        arrow->SetRender2D(1);
      } else {
        m_arrowOffset = std::sin(m_arrowPhase * kPi) * kArrowBob;
      }
    }
  }
  // Done after the items have moved, so the arrow does not lag a frame behind item 1.
  PlaceArrow();
}

bool CMapPanel::GlowWanted() const {
  const CPlayer* player = CurrentPlayer();
  return player && player->craftPartsFound > player->craftPartsPlaced;
}

// Zero while the craft icon is hidden, as OnActivate leaves it in a level. Otherwise the pulse
// rises to 0.9 at phase 0.5 and falls back; phase 0.25 gives about 0.64.
float CMapPanel::GetGlowStrength() const {
  zelgame::CGUIBaseObject* icon = Element(L"BkgCraftIco");
  if (!icon || !icon->GetVisible() || !GlowWanted()) return 0.0f;
  return std::sin(m_glowPhase * kPi) * 0.9f;
}

HRESULT CMapPanel::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  // Paired with PopRadiusTouchPick below. Code added between the two must not return early, or the
  // changed pick radius would stay in force.
  if (mouse) mouse->SetRadiusTouchPick(0.0f, true);
  const HRESULT result = CAnimatedWindow::Update(frameTime, cursor);
  UpdateMapSlide(frameTime);
  if (GlowWanted()) {
    // Two phases per second, so a pulse lasts half a second. Subtracting 1 instead of resetting
    // keeps the remainder and an even rhythm.
    m_glowPhase += 2.0f * frameTime;
    if (m_glowPhase > 1.0f) m_glowPhase -= 1.0f;
  }
  UpdateDropdown(frameTime);
  CPlayerManager* players = CPlayerManager::GetInstance();
  if (auto* counter = dynamic_cast<zelgame::CGUILabel*>(Element(L"LblLivesCounter"))) {
    // The condition below is written as a negation so that a NaN, which fails both comparisons,
    // also becomes 0.
    float left = players ? players->GetLifeTimeLeft() : 0.0f;
    // Only a countdown of under a day is shown as minutes and seconds (and converted to int).
    if (!(left >= 0.0f && left <= 86400.0f)) left = 0.0f;
    // 125.5 seconds give 2 minutes and 5 seconds, shown as "02:05"; fractions are cut off, not
    // rounded.
    const int minutes = int(left / 60.0f);
    const int seconds = int(left - 60.0f * float(minutes));
    wchar_t text[32];
    std::swprintf(text, sizeof text / sizeof text[0], L"%.2d:%.2d", minutes, seconds);
    counter->SetText(text);
  }
  if (mouse) mouse->PopRadiusTouchPick();
  // Cleared as it is read, so one menu choice replaces the base's answer in a single update only.
  if (m_clickTaken) {
    m_clickTaken = false;
    return 3;
  }
  return result;
}

// Whatever its state before, the element ends hidden, so an element the form itself should draw
// must not be passed here.
void CMapPanel::DrawOnTop(zelgame::CGUIBaseObject* element) {
  if (!element) return;
  element->SetVisible(1);
  element->Render();
  element->SetVisible(0);
}

HRESULT CMapPanel::Render() {
  if (!GetVisible()) return 0;
  // Drawn before the form, so that the buttons painted later can cover it.
  DrawOnTop(Element(L"BkgMenuArrow"));
  const HRESULT result = CAnimatedWindow::Render();
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  // The highlights mark the button under a pointer, so they are left out while a touch is active.
  if (!(mouse && mouse->IsActiveTouch())) {
    for (SDropdownItem& item : m_items)
      if (item.button && item.button->GetActive()) DrawOnTop(item.iconSel);
    zelgame::CGUIBaseObject* menu = Element(L"BtnMenu");
    if (menu && menu->GetActive()) DrawOnTop(Element(L"BkgMenuIcoSel"));
    zelgame::CGUIBaseObject* map = Element(L"BtnMap");
    if (map && map->GetActive()) {
      zelgame::CGUIBaseObject* ico1 = Element(L"BkgMapIco1");
      zelgame::CGUIBaseObject* ico2 = Element(L"BkgMapIco2");
      // Each map icon has its own highlight; the first visible icon decides which one is drawn.
      if (ico1 && ico1->GetVisible())
        DrawOnTop(Element(L"BkgMapIcoSel1"));
      else if (ico2 && ico2->GetVisible())
        DrawOnTop(Element(L"BkgMapIcoSel2"));
    }
    zelgame::CGUIBaseObject* craft = Element(L"BtnCraft");
    if (craft && craft->GetActive()) DrawOnTop(Element(L"BkgCraftIcoSel"));
  }
  // The caption is drawn separately from its button, so it has to be held back whenever the button
  // is hidden.
  zelgame::CGUIBaseObject* map = Element(L"BtnMap");
  if (map && map->GetVisible()) DrawOnTop(Element(L"BkgMapText"));
  DrawOnTop(Element(L"BkgMenuText"));
  // Comes last so that the pulse lies over the finished craft icon. A strength of 0 skips the
  // model lookup.
  const float glow = GetGlowStrength();
  if (glow != 0.0f) {
    auto* icon = dynamic_cast<zelgame::CGUIBackground*>(Element(L"BkgCraftIco"));
    auto* model = icon ? dynamic_cast<zelgame::CStaticObject3D*>(icon->GetModel(zelgame::TT_DEFAULT))
                       : nullptr;
    if (model) model->RenderAsOverlay(glow);
  }
  return result;
}

// ---- Map switch and questions ----

void CMapPanel::ChangeMap() {
  // A toggle: from the island's local map to the world map (scene 0), from any other scene to the
  // island's map. Being static, it can serve as the callback of AskQuestion.
  CSceneManager* scenes = CSceneManager::GetInstance();
  CPlayerManager* players = CPlayerManager::GetInstance();
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  if (!scenes || !players) return;
  const int32_t current = scenes->GetCurrentId();
  const int32_t island = players->GetCurrentIslandId();
  if (islands && current == islands->GetLocalMapId(island)) {
    scenes->ChangeScene(0);
    PlayWindowSound(L"Perehodim_s_karty_2");
  } else {
    // Only this branch can leave a level, so the music tracks are stopped and the table's decks
    // cleared here.
    for (const wchar_t* track : {L"M_Track_0", L"M_Track_1", L"M_Track_2"}) StopWindowSound(track);
    PlayWindowSound(L"Perehodim_s_karty_1");
    scenes->ChangeScene(island);
    if (CZadezuved* table = islands ? islands->GetCurrentTable(island) : nullptr) table->ClearDecks();
  }
  // The no-moves menu belongs to the level being left and must not stay open over the next scene.
  if (CLevelFinishMenu* menu = CLevelFinishMenu::Instance()) menu->Hide();
}

// Only records the request and returns; nothing is closed or released here.
void CMapPanel::QuitGame() { gRequestedGameState = 9; }

const char* CMapPanel::WebPageAddress() { return kWebPage; }

void CMapPanel::OpenWebPage() { zelos::OpenWebPage(kWebPage); }

// In state 8 a deal would be lost, so the player is asked first; elsewhere the switch happens at
// once.
void CMapPanel::OnChangeMap() {
  if (gCurrentGameState == 8)
    AskQuestion(L"t_mw_exit_level_text", &CMapPanel::ChangeMap);
  else
    ChangeMap();
}

// Inside a level, exit means leaving for the map; in other scenes it means quitting the game.
void CMapPanel::ConfirmExit() {
  if (InLevelScene())
    AskQuestion(L"t_mw_exit_level_text", &CMapPanel::ChangeMap);
  else
    AskQuestion(L"t_mw_exit_game_text", &CMapPanel::QuitGame);
}

void CMapPanel::OnMenuChangeState() {
  if (m_items.empty()) return;
  // The open flag still describes the state before this click: open items are about to close.
  PlayWindowSound(m_items[0].open ? L"Zaezzhaet_menyu" : L"Vyezzhaet_menyu");
  for (SDropdownItem& item : m_items) {
    // Setting moving again during a move does not turn the items round; they finish their way
    // first. Buttons are disabled for both directions, and only a completed opening enables them
    // again.
    item.moving = true;
    if (item.button) item.button->SetEnable(0);
  }
  if (!TutorialDone())
    if (CTutorial* tutorial = CTutorial::Instance()) tutorial->NextStep();
}

void CMapPanel::OnAddLives() {
  CShopWindow* shop = CShopWindow::Instance();
  if (!shop) return;
  shop->OpenForItem(ITEM_LIVES);
  CWindowStack::GetInstance()->PushTop(shop);
}

// LoadProperty builds items for entries 1 to 3. Entry 5 falls through to the default and, like the
// others, only marks the click as taken.
void CMapPanel::OnDropdownMenu(int entry) {
  switch (entry) {
    case 1:
      ConfirmExit();
      break;
    case 2:
      PushWindow<CTutorialWindow>();
      break;
    case 3:
      PushWindow<COptionsMenu>();
      break;
    case 4:
      OpenWebPage();
      break;
    default:
      break;
  }
  m_clickTaken = true;
}

void CMapPanel::OnCraft() { PushWindow<CCraftWindow>(); }

}  // namespace Interface
