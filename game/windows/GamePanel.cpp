/*
 * Runs the panel beside the card table: a points scale with three star marks, a combo scale that
 * fills by steps and drains with time, and the buttons that spend bonus items on the current
 * table. Clicks arrive as script commands and pass through OnBonusCommand to UseBonus. AddCombo,
 * ResetCombo and SetPoints mostly record counts, targets and delays; Update then moves the scales,
 * labels and flights towards them frame by frame. LoadProperty has to come first, since it finds
 * the children and loads the models. ReInitChangeFov places them from their saved positions, so it
 * can run again whenever the view changes.
 */
#include "windows/GamePanel.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "core/ScriptFunctions.h"
#include "core/Random.h"
#include "gui/GUIBackground.h"
#include "gui/GUIButton.h"
#include "gui/GUILabel.h"
#include "interface/ViewOffsets.h"
#include "interface/WindowStack.h"
#include "progress/BalanceManager.h"
#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "render/BaseRenderSystem.h"
#include "scene/StaticObject3D.h"
#include "scenes/SceneManager.h"
#include "sound/GameSoundSystem.h"
#include "table/ModelCache.h"
#include "table/TableServices.h"
#include "table/Zadezuved.h"
#include "windows/ColourWrites.h"
#include "windows/MapPanel.h"
#include "windows/MsgWindow.h"
#include "windows/ShopWindow.h"
#include "windows/WindowSound.h"

namespace Interface {

namespace {

const wchar_t kModelFile[] = L"Game_panel.ZELM";
const uint32_t kLoadFlags = 0x10009;
// Fractions of the full-scale points at which the stars lie: with a full scale of 1000 points the
// marks stand at 300, 600 and 900.
const float kMarkFractions[3] = {0.3f, 0.6f, 0.9f};
// Bonus items of the counters 1 to 5.
const int32_t kCounterItems[5] = {104, 103, 105, 102, 101};
const wchar_t kMessageGroup[] = L"k_message_window";
const float kPi = 3.14159265358979f;
const wchar_t kGreetingFile[] = L"Greatings.ZELM";
// The models of the ten greeting flights, one a flight.
const wchar_t* const kGreetingModels[CGamePanel::kFlightCount] = {
    L"Greatings_Awesome_text",    L"Greatings_Fantastic_text",  L"Greatings_Godlike_text",
    L"Greatings_GoodJob_text",    L"Greatings_Great_text",      L"Greatings_Incredible_text",
    L"Greatings_Phenomenal_text", L"Greatings_Supernatural_text", L"Greatings_WellDone_text",
    L"Greatings_Wow_text"};

// Returns null both when memory runs out and when the model fails to load, so callers test the
// pointer. The caller owns the result; ReleaseOwned deletes it.
zelgame::CStaticObject3D* LoadModel(const std::wstring& name) {
  auto* model = new (std::nothrow) zelgame::CStaticObject3D();
  if (model && model->LoadModel(kModelFile, name.c_str(), kLoadFlags) != 1) {
    delete model;
    model = nullptr;
  }
  return model;
}

// The effect is stopped as soon as it is loaded, so that it waits for its Start; the mode is
// handed on as given. The caller owns the result, which may be null.
ITableEffect* LoadEffect(const wchar_t* folder, int stopMode) {
  ITableEffect* effect = LoadTableEffect(folder, kLoadFlags);
  if (effect) effect->Stop(stopMode);
  return effect;
}

// Numbered(L"BtnBonus%d", 1) gives "BtnBonus1". The name and its terminator must fit into the 64
// characters of the buffer.
std::wstring Numbered(const wchar_t* format, int number) {
  wchar_t name[64];
  std::swprintf(name, sizeof name / sizeof name[0], format, number);
  return name;
}

// Null both when the form has no child of that name and when the child is of another type.
template <class T>
T* ChildAs(const zelgame::CGUIBaseObject* form, const std::wstring& name) {
  return dynamic_cast<T*>(form->GetChild(name.c_str()));
}

// The cast yields null for a missing element as well as for one that is no label, so callers pass
// their pointers unchecked.
void SetLabel(zelgame::CGUIBaseObject* label, int value) {
  if (auto* typed = dynamic_cast<zelgame::CGUILabel*>(label)) typed->SetText(value);
}

void Enable(zelgame::CGUIBaseObject* element, bool enable) {
  if (element) element->SetEnable(enable ? 1 : 0);
}

void PlayNamedSound(const std::wstring& name) { PlayWindowSound(name); }

// Made visible, drawn, hidden again: the form never draws it by itself.
void RenderHidden(zelgame::CGUIBaseObject* element) {
  if (!element) return;
  element->SetVisible(1);
  element->Render();
  element->SetVisible(0);
}

// Looked up afresh on each call, so the panel keeps no table pointer that a change of island could
// leave stale. Null when either manager is missing.
CZadezuved* CurrentTable() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  return players && islands ? islands->GetCurrentTable(players->GetCurrentIslandId()) : nullptr;
}

}  // namespace

// The command handlers capture nothing and look the panel up when they run, so a command that
// finds no instance does nothing. Without a script system the panel is still set up, but its
// buttons have no commands.
CGamePanel::CGamePanel() {
  m_layer = 1;
  m_states = {8};
  for (int i = 0; i < 3; ++i) m_starMarks[i].fraction = kMarkFractions[i];
  zelgame::CScriptFunctions* script = zelgame::CGlobalScriptSystemGetInstance();
  if (!script) return;
  script->AddCommand(L"GP_ViewHoleCards", +[](const zelgame::CBaseObject*) {
    if (CGamePanel* panel = Instance()) panel->OnBonusCommand(101);
  });
  script->AddCommand(L"GP_CancelStroke", +[](const zelgame::CBaseObject*) {
    if (CGamePanel* panel = Instance()) panel->OnBonusCommand(102);
  });
  script->AddCommand(L"GP_AddCardsInDeck", +[](const zelgame::CBaseObject*) {
    if (CGamePanel* panel = Instance()) panel->OnBonusCommand(103);
  });
  script->AddCommand(L"GP_GatherOpenCards", +[](const zelgame::CBaseObject*) {
    if (CGamePanel* panel = Instance()) panel->OnBonusCommand(104);
  });
  script->AddCommand(L"GP_AddJoker", +[](const zelgame::CBaseObject*) {
    if (CGamePanel* panel = Instance()) panel->OnBonusCommand(105);
  });
  script->AddCommand(L"GP_Pause", +[](const zelgame::CBaseObject*) {
    if (CGamePanel* panel = Instance()) panel->OnPause();
  });
  // The panel has no drop-down entries.
  script->AddCommand(L"GP_MenuChangeState", +[](const zelgame::CBaseObject*) {});
  script->AddCommand(L"GP_Move", +[](const zelgame::CBaseObject*) {
    if (CGamePanel* panel = Instance()) panel->OnMove();
  });
  script->AddCommand(L"GP_BackMap", +[](const zelgame::CBaseObject*) {
    if (CGamePanel* panel = Instance()) panel->OnBackMap();
  });
}

CGamePanel::~CGamePanel() { ReleaseOwned(); }

// Shared by the destructor and a repeated LoadProperty; the pointers are nulled, so a second call
// does no harm. The flights' models belong to the model cache and the form's children to the form,
// so neither is deleted here.
void CGamePanel::ReleaseOwned() {
  delete m_bonusEffect;
  m_bonusEffect = nullptr;
  delete m_maskModel;
  m_maskModel = nullptr;
  delete m_comboStepEffect;
  m_comboStepEffect = nullptr;
  delete m_comboBonusEffect;
  m_comboBonusEffect = nullptr;
  for (SStarMark& mark : m_starMarks) {
    delete mark.effect;
    delete mark.emptyStar;
    delete mark.earnedStar;
    mark.effect = nullptr;
    mark.emptyStar = mark.earnedStar = nullptr;
    mark.reached = false;
  }
  for (SPanelScale* scale : {&m_comboScale, &m_pointsScale}) {
    delete scale->mask;
    delete scale->bar;
    delete scale->effect;
    delete scale->line;
    scale->mask = scale->bar = scale->line = nullptr;
    scale->effect = nullptr;
    scale->fill = 0.0f;
  }
}

// The base point is the mask's position as loaded; ReInitChangeFov takes it again once the mask
// has been moved.
void CGamePanel::LoadScale(SPanelScale& scale, const wchar_t* mask, const wchar_t* bar, const wchar_t* line) {
  scale.mask = LoadModel(mask);
  if (scale.mask) scale.basePoint = scale.mask->GetPosition3D();
  scale.bar = LoadModel(bar);
  scale.line = LoadModel(line);
  // The line is set 5 units from the bar along Y, so a bar at y = 10 puts it at 15. Move shifts
  // only X and Z and leaves this gap alone.
  if (scale.bar && scale.line) scale.line->SetPositionY3D(scale.bar->GetPosition3D().y + 5.0f);
}

// The base class reads the form first, because the GetChild calls below look up its children by
// name. Its result is returned unchanged: a model or effect that fails to load stays null and is
// skipped wherever it is used.
HRESULT CGamePanel::LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) {
  const HRESULT result = CAnimatedWindow::LoadProperty(element, root, flags);
  // A form loaded again starts from its own models and effects.
  ReleaseOwned();
  // Without a balance manager the three combo values keep what they held before.
  if (CBalanceManager* balance = CBalanceManager::GetInstance()) {
    m_comboDrainRate = balance->value15;
    m_comboThreshold = balance->value16;
    m_comboHoldTime = balance->value17;
  }
  m_mapButton = GetChild(L"BtnMap");
  for (int i = 0; i < 5; ++i) m_bonusButtons[i] = GetChild(Numbered(L"BtnBonus%d", i + 1).c_str());
  m_pauseButton = GetChild(L"BtnPause");
  m_comboLabel = GetChild(L"LblNumber");
  m_pointsLabel = GetChild(L"LblPointsNumber");
  m_comboNumberLabel = GetChild(L"LblNumberAnim");
  for (int i = 0; i < 5; ++i) m_bonusIcons[i] = GetChild(Numbered(L"BkgBonusIco%d", i + 1).c_str());
  m_decoration = GetChild(L"BkgMebel");
  for (int i = 0; i < 3; ++i) {
    m_starMarks[i].emptyStar = LoadModel(Numbered(L"Star_dis%d", i + 1));
    m_starMarks[i].earnedStar = LoadModel(Numbered(L"Star_def%d", i + 1));
    // Stays hidden until its mark is reached; ResetScales hides it again.
    if (m_starMarks[i].earnedStar) m_starMarks[i].earnedStar->SetVisible(0);
  }
  for (int i = 0; i < 5; ++i) {
    m_bonusHoverBacks[i] = GetChild(Numbered(L"Bkgbonus%dBack", i + 1).c_str());
    // Hidden so that the form's own drawing passes it over; Render shows it through RenderHidden
    // while its button is active. The underlay below is treated the same way.
    if (m_bonusHoverBacks[i]) m_bonusHoverBacks[i]->SetVisible(0);
  }
  m_underlay = GetChild(L"BkgPodlojka");
  if (m_underlay) m_underlay->SetVisible(0);
  for (int i = 0; i < 3; ++i) m_starMarks[i].fraction = kMarkFractions[i];

  LoadScale(m_pointsScale, L"AlfaShkala_passing", L"Shkala_passing", L"Shkala_strok");
  // PlaceStarMarks measures the stars' places along this width, so it must be set before
  // ReInitChangeFov is called further down.
  m_pointsScale.width = 295.0f;
  m_pointsScale.lineOffset = 2.0f;
  m_pointsScale.coloured = false;
  LoadScale(m_comboScale, L"AlfaShkala_combo", L"Shkala_combo", L"Shkala_combo_strok");
  m_comboScale.width = 245.0f;
  m_comboScale.lineOffset = 0.0f;
  m_comboScale.coloured = true;
  m_comboScale.effect = LoadEffect(L"Data/Particles/Zadezuved_GamePanel_Combo", 3);

  m_comboStepEffect = LoadEffect(L"Data/Particles/Match-3_poyavleniebonyca", 1);
  if (m_comboStepEffect && m_comboLabel) m_comboStepEffect->SetPosition3D(m_comboLabel->GetPosition3D());
  m_comboBonusEffect = LoadEffect(L"Data/Particles/Zadezuved_GamePanel_ComboBonus", 1);
  m_maskModel = LoadModel(L"Alfa");
  CModelCache* cache = CModelCache::GetInstance();
  // The models are borrowed from the cache; without a cache the flights get null.
  for (int i = 0; i < kFlightCount; ++i)
    m_flights[i].SetModel(cache ? cache->FindModel(kGreetingFile, kGreetingModels[i]) : nullptr);

  for (int i = 0; i < 5; ++i) {
    m_bonusCounters[i] = ChildAs<zelgame::CGUILabel>(this, Numbered(L"LblBonusCounter%d", i + 1));
    m_bonusCounterBacks[i] = ChildAs<zelgame::CGUIBackground>(this, Numbered(L"BkgBonusCounter%d", i + 1));
  }
  m_bonusEffect = LoadEffect(L"Data/Particles/Zadezuved_GamePanel_Bonus", 0);
  for (SStarMark& mark : m_starMarks) {
    mark.effect = LoadEffect(L"Data/Particles/Zadezuved_GamePanel_Star", 0);
    if (mark.effect && mark.earnedStar) mark.effect->SetPosition3D(mark.earnedStar->GetPosition3D());
  }

  // Comes after the loading, since it moves the models, takes the scales' base points and places
  // the stars and their effects.
  ReInitChangeFov();
  OnActivate();

  CPlayerManager* players = CPlayerManager::GetInstance();
  // Until the tutorial is done, only the third bonus button, that of item 103, is left as the form
  // set it; the map, the pause and the other four bonuses are disabled.
  if (players && !players->GetCurrentPlayer().tutorialDone) {
    for (zelgame::CGUIBaseObject* button : {m_mapButton, m_bonusButtons[0], m_bonusButtons[1], m_bonusButtons[3],
                                            m_bonusButtons[4], m_pauseButton})
      Enable(button, false);
  }
  return result;
}

// Puts the window straight into its open state with the progress at its end, so no opening
// animation runs, and refreshes the item counts.
void CGamePanel::Activate() {
  m_state = kOpen;
  m_progress = 1.0f;
  SetEnable(1);
  OnActivate();
}

// Label i shows the stock of kCounterItems[i], so the first counter belongs to item 104, not 101.
// Without a player manager the labels show 0.
void CGamePanel::OnActivate() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  for (int i = 0; i < 5; ++i) {
    if (m_bonusCounters[i]) m_bonusCounters[i]->SetText(players ? players->GetItemCount(kCounterItems[i]) : 0);
  }
}

// The flag also makes OnBonusCommand and OnPause refuse, so a command that still arrives has no
// effect. Unlocking enables all five buttons, including those LoadProperty disabled for the
// tutorial.
void CGamePanel::LockBonusButtons(bool lock) {
  m_bonusLock = lock;
  for (zelgame::CGUIBaseObject* button : m_bonusButtons) Enable(button, !lock);
}

// The argument is ignored: the buttons are enabled either way. The lock flag is left alone, so
// while it is set the bonus commands are still refused.
void CGamePanel::EnableButtons(bool) {
  Enable(m_mapButton, true);
  for (zelgame::CGUIBaseObject* button : m_bonusButtons) Enable(button, true);
  Enable(m_pauseButton, true);
}

// Turns a command away while the buttons are locked and during the one-second pause that follows a
// used bonus, so a quick double click spends one item.
void CGamePanel::OnBonusCommand(int32_t item) {
  if (m_bonusLock || m_bonusPause) return;
  UseBonus(item);
}

// Stopped first, so that an effect still running from an earlier bonus starts over at the new
// point.
void CGamePanel::PlayBonusEffect(const Vec3& point) {
  if (!m_bonusEffect) return;
  m_bonusEffect->Stop(3);
  m_bonusEffect->SetPosition3D(point);
  m_bonusEffect->Start(1, 0.0f);
}

// Ends in one of three ways. With none in stock the shop opens for the item; if the table can take
// the bonus, it acts and one item is spent; otherwise a message gives the reason and the stock
// stays as it was.
void CGamePanel::UseBonus(int32_t item) {
  CPlayerManager* players = CPlayerManager::GetInstance();
  if (!players) return;
  if (players->GetItemCount(item) <= 0) {
    PlayWindowSound(L"Bonus_ispolzovat_nelzya");
    if (CShopWindow* shop = CShopWindow::Instance()) {
      shop->OpenForItem(item);
      CWindowStack::GetInstance()->PushTop(shop);
    }
    return;
  }
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  CZadezuved* table = islands ? islands->GetCurrentTable(players->GetCurrentIslandId()) : nullptr;
  // The button of the item: the counters' order.
  zelgame::CGUIBaseObject* button = nullptr;
  // The button's index is the item's place in kCounterItems: item 103 is at index 1 and so belongs
  // to the second button. An item that is not listed leaves the button null and nothing is used.
  for (int i = 0; i < 5; ++i)
    if (kCounterItems[i] == item) button = m_bonusButtons[i];
  const wchar_t* refusal = nullptr;
  bool used = false;
  if (button && table) {
    switch (item) {
      case 101:
        // With no closed card to show, the bonus is refused before the table is touched, so the
        // item is not lost.
        if (table->HasClosedCards()) {
          table->BonusShowClosedCards();
          used = true;
        } else {
          refusal = L"t_no_closed_cards";
        }
        break;
      case 103:
        table->BonusAddCards();
        used = true;
        break;
      case 104:
        table->BonusGatherOpenCards();
        used = true;
        break;
      case 105:
        if (table->GetOpenCardKind() == 5) {
          refusal = L"t_joker_again";
        } else {
          table->BonusAddJoker();
          used = true;
        }
        break;
      default:
        break;
    }
  }
  // Kept out of the switch because it answers without a table too: a missing table and an empty
  // undo list both give the refusal message, whereas the other items do nothing without a table.
  if (item == 102 && button) {
    if (table && table->GetUndoCount() > 0) {
      table->UndoMove();
      used = true;
    } else {
      refusal = L"t_stroke_null_text";
    }
  }
  // The flag is set only where the button was found, so it can be used here unchecked.
  if (used) {
    PlayBonusEffect(button->GetPosition3D());
    // Blocks further bonus commands until Update has counted one second.
    m_bonusPause = true;
    players->SpendItem(item, 1);
    // Must follow SpendItem, so that the counter shows the reduced stock.
    OnActivate();
    PlayWindowSound(L"Bonus");
    return;
  }
  if (refusal) {
    PlayWindowSound(L"Bonus_ispolzovat_nelzya");
    if (CMsgWindow* box = CMsgWindow::Instance()) {
      box->SetTextKey(refusal, kMessageGroup);
      box->SetTitleKey(L"t_stroke_null_title", kMessageGroup);
      box->SetButtonMode(0);
      CWindowStack::GetInstance()->PushTop(box);
    }
  }
  OnActivate();
}

// Changes to the scene whose id is that of the current island; ignored while the bonus buttons are
// locked.
void CGamePanel::OnPause() {
  if (m_bonusLock) return;
  CPlayerManager* players = CPlayerManager::GetInstance();
  CSceneManager* scenes = CSceneManager::GetInstance();
  if (players && scenes) scenes->ChangeScene(players->GetCurrentIslandId());
}

// Asks first: the map change hangs on the box's left button as a callback, so nothing is left
// until the player confirms. The lock is not consulted here.
void CGamePanel::OnBackMap() {
  CMsgWindow* box = CMsgWindow::Instance();
  if (!box) return;
  box->SetTextKey(L"t_mw_exit_level_text", kMessageGroup);
  box->SetTitleKey(L"t_mw_exit_game_title", kMessageGroup);
  box->SetButtonMode(1);
  box->AddLeftCallback(NewStaticDelegate(&CMapPanel::ChangeMap));
  CWindowStack::GetInstance()->PushTop(box);
}

// A name that is not found gives the origin, which a caller cannot tell from an element that
// really lies there.
CGamePanel::Vec3 CGamePanel::GetElementPosition(const std::wstring& name) const {
  zelgame::CGUIBaseObject* child = GetChild(name.c_str());
  if (auto* button = dynamic_cast<zelgame::CGUIButton*>(child)) return button->GetPosition3D();
  return child ? child->GetPosition3D() : Vec3(0.0f, 0.0f, 0.0f);
}

// The clocks advance by the frame time. The pending steps come after the combo scale, so a step
// that falls due now starts moving the scale in the next frame.
HRESULT CGamePanel::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  HRESULT result = CAnimatedWindow::Update(frameTime, cursor);
  // Cleared before UpdatePoints may set it again, so that IsScoreSettled tells whether the latest
  // frame was still counting.
  m_scaleAnimating = false;
  if (m_comboStepEffect) m_comboStepEffect->Update(frameTime);
  // A taken click replaces the base class's result with 3 for this one update.
  if (m_clickTaken) {
    m_clickTaken = false;
    result = 3;
  }
  if (m_bonusPause) {
    m_bonusPauseClock += frameTime;
    if (m_bonusPauseClock >= 1.0f) {
      m_bonusPauseClock = 0.0f;
      m_bonusPause = false;
    }
  }
  UpdatePoints(frameTime);
  for (SStarMark& mark : m_starMarks)
    if (mark.effect) mark.effect->Update(frameTime);
  if (m_bonusEffect) m_bonusEffect->Update(frameTime);
  UpdateComboScale(frameTime);
  if (m_comboScale.effect) m_comboScale.effect->Update(frameTime);
  UpdatePendingSteps(frameTime);
  for (CFlyingIcon& flight : m_flights)
    if (flight.IsFlying()) flight.Update(frameTime, cursor);
  UpdateComboNumber(frameTime);
  return result;
}

// Only queues the step; the count and the scale follow when the delay has run out. The sound's
// number counts the queued steps too: a combo of 4 with one step waiting plays "Effekt_06". From
// 21 on the same sound repeats.
void CGamePanel::AddCombo(float delay) {
  m_pendingSteps.push_back(delay);
  const int n = m_comboCount + static_cast<int>(m_pendingSteps.size());
  PlayNamedSound(Numbered(L"Effekt_%.2d", n < 21 ? n : 21));
}

// Ends the combo and picks the farewell of its number. With a threshold of 10, a combo of 9 only
// flies off and fades, while one of 10 is paid as a bonus by UpdateComboNumber. Steps still queued
// are kept and count towards the next combo.
void CGamePanel::ResetCombo() {
  if (m_comboCount > 0) {
    PlayNamedSound(L"Obnulenie_chisla");
    SetLabel(m_comboNumberLabel, m_comboCount);
    if (m_comboCount < m_comboThreshold) {
      m_shortCombo = true;
    } else {
      m_comboBonus = true;
      m_comboBonusCount = m_comboCount;
    }
  }
  m_comboCount = 0;
  SetLabel(m_comboLabel, 0);
  // The scale is not emptied but falls to half, from 0.8 to 0.4 for example; UpdateComboScale
  // carries out the fall.
  m_comboTarget = m_comboScale.fill * 0.5f;
}

// Grows in a straight line from 1 at an empty scale to the top value at a full one: with a top of
// 2.5, a half-full scale gives 1.75.
float CGamePanel::GetComboMultiplier() const {
  CBalanceManager* balance = CBalanceManager::GetInstance();
  const float top = balance ? balance->value14 : 2.5f;
  return (top - 1.0f) * m_comboScale.fill + 1.0f;
}

CGamePanel::Vec3 CGamePanel::GetComboLabelPosition() const {
  return m_comboLabel ? m_comboLabel->GetPosition3D() : Vec3(0.0f, 0.0f, 0.0f);
}

void CGamePanel::ComboStep() {
  const float threshold = m_comboThreshold > 0 ? static_cast<float>(m_comboThreshold) : 1.0f;
  m_comboTarget = 1.0f / threshold + m_comboScale.fill;
  // Restarts the hold time, so a step on a full scale puts off its draining.
  if (m_comboTarget >= 0.0f) m_pulseClock = 0.0f;
  if (m_comboStepEffect) m_comboStepEffect->Start(1, 0.0f);
  ++m_comboCount;
  SetLabel(m_comboLabel, m_comboCount);
  // At counts of 3, 6, 9 and so on a random greeting flies. A random value of 16000 gives 4.88 and
  // so flight 4; a quotient of exactly 1 would give an index past the end, which the check below
  // drops.
  if (m_comboCount > 0 && m_comboCount % 3 == 0) {
    const int i = static_cast<int>(static_cast<float>(zel::Rand()) / 32767.0f * static_cast<float>(kFlightCount));
    if (i >= 0 && i < kFlightCount) m_flights[i].Start();
  }
}

void CGamePanel::UpdatePendingSteps(float frameTime) {
  // Entries that count in this frame leave the list first: a step may add none, but the list is
  // walked in the order the cards were played.
  int due = 0;
  for (auto it = m_pendingSteps.begin(); it != m_pendingSteps.end();) {
    *it -= frameTime;
    // A delay of exactly zero left over still waits: with frames of 0.25 s, a delay of 0.5 falls
    // due in the third frame.
    if (*it < 0.0f) {
      it = m_pendingSteps.erase(it);
      ++due;
    } else {
      ++it;
    }
  }
  for (int i = 0; i < due; ++i) ComboStep();
}

// Works in two modes. While a target of 0 or more is set, the fill moves to it at 5 scale lengths
// a second, and -1 marks it as reached; after that a full scale holds and pulses, and a partly
// filled one drains.
void CGamePanel::UpdateComboScale(float frameTime) {
  float fill = m_comboScale.fill;
  if (m_comboTarget >= 0.0f) {
    // The scale holds no more than full: a target above it is reached at full, so that a full
    // scale goes on to pulse and drain.
    if (m_comboTarget > 1.0f) m_comboTarget = 1.0f;
    if (m_comboTarget > fill) {
      fill += 5.0f * frameTime;
      // Stopping exactly on the target keeps a long frame from overshooting it: from 0.2 to 0.3
      // takes 0.02 s at this speed.
      if (fill >= m_comboTarget) {
        fill = m_comboTarget;
        m_comboTarget = -1.0f;
      }
    } else {
      fill -= 5.0f * frameTime;
      if (fill <= m_comboTarget) {
        fill = m_comboTarget;
        m_comboTarget = -1.0f;
      }
    }
    m_comboScale.SetFill(fill);
    return;
  }
  if (fill >= 1.0f && m_pulseClock < 1.0f) {
    // The clock runs from 0 to 1 over the hold time; a hold time of 0 or less ends it at once
    // instead of dividing by zero.
    m_pulseClock += m_comboHoldTime > 0.0f ? frameTime / m_comboHoldTime : 1.0f;
    // The absolute sine makes five beats over the hold, each swinging between 0.4 and 0.8.
    m_comboScale.pulse = std::fabs(std::sin(5.0f * kPi * m_pulseClock)) * 0.4f + 0.4f;
  } else if (fill > 0.0f) {
    m_comboScale.SetFill(fill - m_comboDrainRate * frameTime);
    // Cleared while draining, so that the next full scale gets its whole hold time.
    m_pulseClock = 0.0f;
    m_comboScale.pulse = 0.0f;
  } else if (m_comboScale.effect && !m_comboScale.effect->IsEffectWorkEnd()) {
    m_comboScale.effect->Stop(3);
    m_comboScale.SetFill(0.0f);
  }
}

// Plays the number left by ResetCombo; one clock serves both endings, the bonus going first. A
// bonus grows along the way to p1 in one second, rests there for half a second and flies to the
// points label in another half. A short combo takes the same way out but fades as it goes.
void CGamePanel::UpdateComboNumber(float frameTime) {
  if (m_comboBonusEffect) m_comboBonusEffect->Update(frameTime);
  const Vec3 p0 = GetComboLabelPosition();
  const Vec3 p1 = p0 + Vec3(100.0f, 0.0f, -100.0f);
  zelgame::CGUIBaseObject* label = m_comboNumberLabel;
  auto place = [label](float alpha, float scale, const Vec3& at) {
    // A missing label only drops the picture; the clock runs on and the bonus is still paid.
    if (!label) return;
    label->SetAlpha(alpha);
    label->SetScaleX(scale);
    label->SetScaleZ(scale);
    label->SetPosition3D(at);
  };
  float& t = m_comboNumberClock;
  if (m_comboBonus) {
    if (t < 1.0f) {
      t += frameTime;
      if (t < 1.0f) {
        place(1.0f, 1.0f + 2.0f * (1.0f - std::cos(t * kPi * 0.5f)), p0 + (p1 - p0) * std::sin(t * kPi * 0.5f));
        // Counts from the combo's length up to 25 times it: for a combo of 4 it shows 52 at t =
        // 0.5 and ends at 100.
        SetLabel(label, static_cast<int>((1.0f + 24.0f * t) * static_cast<float>(m_comboBonusCount)));
      } else {
        // Pinned to 1 so that the next frame takes the resting branch; the bonus below is
        // therefore paid once.
        t = 1.0f;
        const int bonus = 25 * m_comboBonusCount;
        place(1.0f, 3.0f, p1);
        SetLabel(label, bonus);
        // The bonus joins the table's score too: the table passes its score with every later
        // SetPoints, which would otherwise drop the bonus from the points the level books.
        if (CZadezuved* table = CurrentTable()) table->AddBonusScore(bonus);
        // The delay of 1 s matches the half second of rest and the half second of flight, so the
        // points begin to count as the number arrives.
        SetPoints(m_points + bonus, 1.0f);
        if (m_comboBonusEffect) {
          m_comboBonusEffect->SetPosition3D(p1);
          m_comboBonusEffect->Start(1, 0.0f);
        }
      }
    } else if (t < 2.0f) {
      // Double speed: this stretch of the clock and the next take half a second each.
      t += 2.0f * frameTime;
    } else if (t < 3.0f) {
      t += 2.0f * frameTime;
      const float u = (t - 2.0f) * kPi * 0.5f;
      const Vec3 q1 = m_pointsLabel ? m_pointsLabel->GetPosition3D() : Vec3(0.0f, 0.0f, 0.0f);
      place(1.0f, 1.0f + std::cos(u), p1 + (q1 - p1) * std::sin(u));
    } else {
      // Reset for the next number, which shares this clock; the label goes back to its start with
      // alpha 0.
      t = 0.0f;
      place(0.0f, 1.0f, p0);
      m_comboBonus = false;
      m_comboBonusCount = 0;
    }
    return;
  }
  if (!m_shortCombo) return;
  t += frameTime;
  if (t < 1.0f) {
    place(1.0f - t, 1.0f + 2.0f * (1.0f - std::cos(t * kPi * 0.5f)), p0 + (p1 - p0) * std::sin(t * kPi * 0.5f));
  } else {
    place(0.0f, 1.0f, p0);
    m_shortCombo = false;
    t = 0.0f;
  }
}

// Does nothing unless the target lies above the start, so points that do not rise are not
// animated. The scale and the label move together, and the stars are awarded here.
void CGamePanel::UpdatePoints(float frameTime) {
  if (!(m_targetFraction > m_startFraction)) return;
  m_scaleAnimating = true;
  // A negative clock is the delay and runs in plain seconds; from 0 on it runs three times as
  // fast, so the count itself takes a third of a second.
  m_pointsClock += m_pointsClock >= 0.0f ? 3.0f * frameTime : frameTime;
  if (m_pointsClock < 0.0f) return;
  m_pointsScale.SetFill(m_startFraction + (m_targetFraction - m_startFraction) * m_pointsClock);
  // Going from 100 to 250 points, the label shows 175 at a clock of 0.5.
  SetLabel(m_pointsLabel, static_cast<int>(static_cast<float>(m_points - m_previousPoints) * m_pointsClock) +
                              m_previousPoints);
  if (m_pointsClock >= 1.0f) {
    m_pointsClock = 0.0f;
    m_startFraction = m_targetFraction;
    // The last frame may carry the clock past 1, so scale and label are set again to the exact end
    // values.
    m_pointsScale.SetFill(m_targetFraction);
    SetLabel(m_pointsLabel, m_points);
  }
  for (int i = 0; i < 3; ++i) {
    SStarMark& mark = m_starMarks[i];
    // Marks are judged by the target, not by the fill shown, so stars light up as soon as the
    // delay is over, several in one frame if need be. The mark must lie strictly below the target:
    // at a full scale of 1000, 300 points do not reach the first mark and 301 do.
    if (mark.reached || !(mark.fraction < m_targetFraction)) continue;
    PlayNamedSound(Numbered(L"Zvezda_%d_na_shkale", i + 1));
    mark.SetReached();
  }
}

// Starts a new count from the previous target, so a count still running is taken as finished.
// UpdatePoints does the moving once the delay has passed.
void CGamePanel::SetPoints(int32_t points, float delay) {
  // The same points again (the table passes its score once more when the level is won) leave a
  // running count alone: starting over from them would stop the label short of the points.
  if (points == m_points && m_targetFraction > m_startFraction) return;
  m_startFraction = m_targetFraction;
  m_previousPoints = m_points;
  m_points = points;
  m_pointsClock = 0.0f;
  // Without a full scale there is nothing to divide by: the points are recorded, but the target
  // stays equal to the start and no count runs. With 1500 as full scale, 450 points give 0.3.
  if (m_fullScalePoints != 0) {
    m_targetFraction = static_cast<float>(points) / static_cast<float>(m_fullScalePoints);
    m_pointsClock = -delay;
  }
}

// Sets the full-scale value that SetPoints divides by. A value of 0 clears the counts, labels and
// stars but leaves the fills of both scales as they are.
void CGamePanel::ResetScales(int32_t fullScalePoints) {
  m_points = 0;
  m_targetFraction = 0.0f;
  m_fullScalePoints = fullScalePoints;
  m_startFraction = 0.0f;
  m_comboCount = 0;
  m_comboBonusCount = 0;
  SetLabel(m_comboLabel, 0);
  SetLabel(m_pointsLabel, 0);
  if (fullScalePoints != 0) {
    if (m_comboScale.effect) m_comboScale.effect->Stop(1);
    m_pointsScale.SetFill(0.0f);
    m_comboScale.SetFill(0.0f);
  }
  for (SStarMark& mark : m_starMarks) {
    if (mark.earnedStar) mark.earnedStar->SetVisible(0);
    mark.reached = false;
  }
  PlaceStarMarks();
}

// Stops at the first mark not reached, so only an unbroken row from the lowest mark counts; the
// result is 0 to 3.
int32_t CGamePanel::GetStarCount() const {
  int32_t stars = 0;
  for (const SStarMark& mark : m_starMarks) {
    if (!mark.reached) break;
    ++stars;
  }
  return stars;
}

bool CGamePanel::IsScoreSettled() const {
  // A target set after the last update still lies ahead of the scale: the points have not
  // settled, though no update has moved them yet.
  return !m_scaleAnimating && !(m_targetFraction > m_startFraction);
}

// The fraction of a point is cut off: a full scale of 1005 gives 904, not 904.5.
int32_t CGamePanel::GetPointsForThreeStars() const {
  return static_cast<int32_t>(static_cast<float>(m_fullScalePoints) * m_starMarks[2].fraction);
}

void CGamePanel::PlaceStarMarks() {
  const Vec3 line = m_pointsScale.line ? m_pointsScale.line->GetPosition3D() : Vec3(0.0f, 0.0f, 0.0f);
  for (SStarMark& mark : m_starMarks) {
    const Vec3 p(line.x - (1.0f - mark.fraction) * m_pointsScale.width, line.y, line.z);
    if (mark.emptyStar) mark.emptyStar->SetPosition3D(p);
    if (mark.earnedStar) mark.earnedStar->SetPosition3D(p);
    if (mark.effect) {
      mark.effect->SetPosition3D(p);
      mark.effect->Stop(0);
    }
  }
}

// Returns to the saved position before adding the offset, so repeated calls do not add up: a saved
// X of 100 with an offset of -20 gives 80 each time. Null objects are skipped.
void CGamePanel::Move(zelgame::CBaseGeometryObject* object, float dx, float dz) {
  if (!object) return;
  object->LoadPosX();
  object->LoadPosZ();
  object->AddPositionX3D(dx);
  object->AddPositionZ3D(dz);
}

// Spreads the panel into the view's margins: the map, pause and scale group goes towards lower X,
// the bonus group towards higher X. Calls may be repeated, since Move starts from the saved
// positions.
int CGamePanel::ReInitChangeFov() {
  const float mx = gScreenMarginX, mz = gScreenMarginY;
  for (zelgame::CBaseGeometryObject* object :
       {static_cast<zelgame::CBaseGeometryObject*>(m_mapButton), static_cast<zelgame::CBaseGeometryObject*>(m_pauseButton),
        static_cast<zelgame::CBaseGeometryObject*>(m_underlay), static_cast<zelgame::CBaseGeometryObject*>(m_decoration),
        static_cast<zelgame::CBaseGeometryObject*>(m_maskModel), static_cast<zelgame::CBaseGeometryObject*>(m_comboLabel),
        static_cast<zelgame::CBaseGeometryObject*>(m_pointsLabel),
        static_cast<zelgame::CBaseGeometryObject*>(m_comboNumberLabel)})
    Move(object, -mx, mz);
  for (SPanelScale* scale : {&m_pointsScale, &m_comboScale}) {
    Move(scale->bar, -mx, mz);
    Move(scale->line, -mx, mz);
    Move(scale->mask, -mx, mz);
  }
  for (int i = 0; i < 5; ++i) {
    // The fourth bonus, item 102, keeps its X and moves the opposite way in Z from the other four.
    const bool bottom = i == 3;
    const float dx = bottom ? 0.0f : mx, dz = bottom ? -mz : mz;
    Move(m_bonusButtons[i], dx, dz);
    Move(m_bonusIcons[i], dx, dz);
    Move(m_bonusHoverBacks[i], dx, dz);
    Move(m_bonusCounters[i], dx, dz);
    Move(m_bonusCounterBacks[i], dx, dz);
  }
  for (SPanelScale* scale : {&m_pointsScale, &m_comboScale}) {
    // The base point must follow the moved mask, and setting the same fill again applies it to the
    // new place.
    if (scale->mask) scale->basePoint = scale->mask->GetPosition3D();
    scale->SetFill(scale->fill);
  }
  if (m_comboStepEffect && m_comboLabel) m_comboStepEffect->SetPosition3D(m_comboLabel->GetPosition3D());
  PlaceStarMarks();
  // Last, because it overrides the Z that Move has just given the fourth bonus group.
  AlignWithStock();
  return 1;
}

// Brings the fourth bonus button to the Z of the table's "Deck" and takes its counter, icon and
// backings along. X stays as it is; without a table nothing moves.
void CGamePanel::AlignWithStock() {
  CZadezuved* table = CurrentTable();
  if (!table) return;
  Vec3 p = table->GetObjectPosition(L"Deck");
  if (CModelCache* cache = CModelCache::GetInstance()) {
    if (ITableModel* card = cache->FindModel(L"Card.ZELM", L"Card_Diamond_2")) {
      // The card model's matrix takes the deck's position into world space; only its scale and
      // shift in X and Z are used, so a rotation would be ignored.
      const zelmath::Mat4<float> m = card->GetWorldMatrix3D();
      p.x = p.x * m.m00 + m.m30;
      p.z = p.z * m.m22 + m.m32;
    }
  }
  zelgame::CGUIBaseObject* button = m_bonusButtons[3];
  // A position at the exact origin is taken as not found, and the group stays where Move put it.
  if ((p.x == 0.0f && p.y == 0.0f && p.z == 0.0f) || !m_bonusCounterBacks[3] || !button) return;
  const float z0 = button->GetSavePosZ();
  for (zelgame::CBaseGeometryObject* object :
       {static_cast<zelgame::CBaseGeometryObject*>(m_bonusCounterBacks[3]),
        static_cast<zelgame::CBaseGeometryObject*>(m_bonusCounters[3]),
        static_cast<zelgame::CBaseGeometryObject*>(m_bonusIcons[3]),
        static_cast<zelgame::CBaseGeometryObject*>(m_bonusHoverBacks[3])}) {
    // Keeps the saved distance to the button: with the button saved at 10, a counter at 4 and the
    // deck at 30, the counter goes to 24.
    if (object) object->SetPositionZ3D(p.z - (z0 - object->GetSavePosZ()));
  }
  button->SetPositionZ3D(p.z);
}

// Calls the GUI base directly, passing over the window classes in between, then applies the view's
// margins again.
HRESULT CGamePanel::ReInit() {
  const HRESULT result = zelgame::CGUIBaseObject::ReInit();
  ReInitChangeFov();
  return result;
}

// The order of drawing matters: underlay, masks, bars, hover backing, the form itself, then stars
// and effects over it. Without a render system the scales are left out but the form is still
// drawn.
HRESULT CGamePanel::Render() {
  if (!GetVisible()) return 0;
  RenderHidden(m_underlay);
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (render) {
    render->SetGlobalZEnable(1, true);
    // The left mask reaches past the underlay to the view's edge: it hides the bars' empty part
    // in depth only, so that what lies beside the underlay (the table's rim) still shows.
    if (m_maskModel) {
      SetColourWrites(render, false);
      m_maskModel->RenderTruncateTexture();
      // Has to be switched back on, or the masks and bars that follow would leave no colour.
      SetColourWrites(render, true);
    }
    // Both masks go before the bars, so that their depth is already in place when the bars are
    // tested against it.
    if (m_pointsScale.mask) m_pointsScale.mask->RenderTruncateTexture();
    if (m_comboScale.mask) m_comboScale.mask->RenderTruncateTexture();
    m_pointsScale.Render();
    m_comboScale.Render();
    // Pairs with the SetGlobalZEnable above; an early exit between the two would leave the depth
    // setting changed for later drawing.
    render->PopGlobalZEnable();
  }
  m_drawnHoverBacking = 0;
  for (int i = 0; i < 5; ++i) {
    // Only the first active button gets its backing, drawn ahead of the form so that it lies
    // behind the button. Its number, 1 to 5, is kept, with 0 for none.
    if (m_bonusButtons[i] && m_bonusButtons[i]->GetActive()) {
      RenderHidden(m_bonusHoverBacks[i]);
      m_drawnHoverBacking = i + 1;
      break;
    }
  }
  const HRESULT result = CWSBase::Render();
  // Stars come after the form so that they lie over it; the earned star is drawn on top of the
  // empty one once its mark is reached.
  for (SStarMark& mark : m_starMarks) {
    if (mark.emptyStar) mark.emptyStar->Render();
    if (mark.reached && mark.earnedStar) mark.earnedStar->Render();
    if (mark.effect) mark.effect->Render();
  }
  for (ITableEffect* effect : {m_bonusEffect, m_comboStepEffect, m_comboScale.effect})
    if (effect) effect->Render();
  for (CFlyingIcon& flight : m_flights)
    if (flight.IsFlying()) flight.Render();
  if (m_comboBonusEffect) m_comboBonusEffect->Render();
  return result;
}

}  // namespace Interface
