/*
 * Lays out and runs the result window of a level. SetResult stores the outcome and picks the won
 * or lost layout, SetLevelInfo then fills the score labels and the title, and Show starts the
 * sounds and, after a loss to the timer, the greeting. Update handles the pending continuation,
 * the greeting, the bursts and the star flights in that order, with the base last. The script
 * commands end in the On... methods, which change the scene or the table and hide the window;
 * OnContinue may open the shop instead.
 */
#include "windows/FinishLevelWindow.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/ScriptFunctions.h"
#include "gui/GUILabel.h"
#include "interface/WindowStack.h"
#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scenes/SceneManager.h"
#include "table/ModelCache.h"
#include "table/TableServices.h"
#include "table/Zadezuved.h"
#include "windows/LevelTitle.h"
#include "windows/ShopWindow.h"
#include "windows/WindowSound.h"

namespace Interface {

namespace {

const float kPi = 3.14159265358979f;
const uint32_t kEffectFlags = 0x10009;
const int32_t kContinueItem = 103;
// Where each star starts its flight, from its place.
const zelmath::Vec3<float> kStarStarts[3] = {{-800.0f, 0.0f, -300.0f}, {0.0f, 0.0f, -800.0f}, {800.0f, 0.0f, -300.0f}};

void SetLabel(zelgame::CGUIBaseObject* label, int value) {
  if (auto* typed = dynamic_cast<zelgame::CGUILabel*>(label)) typed->SetText(value);
}

void SetLabel(zelgame::CGUIBaseObject* label, const std::wstring& text) {
  if (auto* typed = dynamic_cast<zelgame::CGUILabel*>(label)) typed->SetText(text.c_str());
}

void PlaceXZ(zelgame::CGUIBaseObject* element, float x, float z) {
  if (!element) return;
  element->SetPositionX3D(x);
  element->SetPositionZ3D(z);
}

// Stopped right after loading, so the burst stays idle until AnimateStars starts it.
ITableEffect* LoadBurst(const wchar_t* folder, const zelgame::CGUIBaseObject* star) {
  ITableEffect* effect = LoadTableEffect(folder, kEffectFlags);
  if (!effect) return nullptr;
  effect->Stop(0);
  if (star) effect->SetPosition3D(star->GetPosition3D());
  return effect;
}

int32_t ItemCount(int32_t item) {
  CPlayerManager* players = CPlayerManager::GetInstance();
  return players ? players->GetItemCount(item) : 0;
}

}  // namespace

// The commands are plain functions without a window pointer: each looks the singleton up when it
// runs and does nothing if there is none.
CFinishLevelWindow::CFinishLevelWindow() {
  m_layer = 4;
  m_states = {8};
  zelgame::CScriptFunctions* script = zelgame::CGlobalScriptSystemGetInstance();
  if (!script) return;
  script->AddCommand(L"LFW_Close", +[](const zelgame::CBaseObject*) {
    if (CFinishLevelWindow* window = Instance()) window->OnClose();
  });
  script->AddCommand(L"LFW_Play", +[](const zelgame::CBaseObject*) {
    if (CFinishLevelWindow* window = Instance()) window->OnPlay();
  });
  script->AddCommand(L"LFW_OutPlay", +[](const zelgame::CBaseObject*) {
    if (CFinishLevelWindow* window = Instance()) window->OnOutPlay();
  });
  script->AddCommand(L"LFW_Continue", +[](const zelgame::CBaseObject*) {
    if (CFinishLevelWindow* window = Instance()) window->OnContinue();
  });
}

CFinishLevelWindow::~CFinishLevelWindow() { ReleaseBursts(); }

// Sets the pointers to null after deleting, because both a reload of the form and the destructor
// come through here. The elements got with GetChild are not deleted.
void CFinishLevelWindow::ReleaseBursts() {
  for (int i = 0; i < 3; ++i) {
    delete m_firstBursts[i];
    delete m_secondBursts[i];
    m_firstBursts[i] = m_secondBursts[i] = nullptr;
  }
}

void CFinishLevelWindow::ShowElement(zelgame::CGUIBaseObject* element, bool shown) {
  if (element) element->SetVisible(shown ? 1 : 0);
}

// The base must load first, since the lookups below need the form's children. Old bursts go before
// new ones are stored, so a second load does not leak them.
HRESULT CFinishLevelWindow::LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) {
  const HRESULT result = CAnimatedWindow::LoadProperty(element, root, flags);
  ReleaseBursts();
  m_continueButton = GetChild(L"BtnContinue");
  m_playButton = GetChild(L"BtnPlay");
  m_replayButton = GetChild(L"BtnOutplay");
  m_titleLabel = GetChild(L"LblTitle");
  m_bonusCountLabel = GetChild(L"LblBonusCount");
  m_bombHeadline = GetChild(L"LblLostBomb");
  m_bonusElements[0] = GetChild(L"BkgButtonBonus");
  m_bonusElements[1] = GetChild(L"BkgBonusIco");
  m_bonusElements[2] = GetChild(L"BkgCircle");
  for (int i = 0; i < 3; ++i) {
    wchar_t name[32];
    std::swprintf(name, sizeof name / sizeof name[0], L"BkgStarSel%d", i + 1);
    m_stars[i] = GetChild(name);
    if (m_stars[i]) m_stars[i]->SetRender2D(0);
    m_firstBursts[i] = LoadBurst(L"Data/Particles/Zadezuved_LevelFinish_Star1", m_stars[i]);
    m_secondBursts[i] = LoadBurst(L"Data/Particles/Zadezuved_LevelFinish_Star2", m_stars[i]);
  }
  CModelCache* cache = CModelCache::GetInstance();
  m_greeting.SetModel(cache ? cache->FindModel(L"Greatings.ZELM", L"Greatings_TimeIsOver_text") : nullptr);
  return result;
}

// Must run before SetLevelInfo, which reads the won flag stored here. The fields are set before
// the layout because LayOutWon reads the stars and LayOutLost the timer flag; after a win the
// timer flag has no effect.
void CFinishLevelWindow::SetResult(int32_t stars, bool won, bool timeOver) {
  m_result.stars = stars;
  m_result.won = won;
  m_result.showResult = timeOver;
  ++m_resultCount;
  if (won) {
    LayOutWon();
  } else {
    LayOutLost();
  }
}

void CFinishLevelWindow::LayOutWon() {
  ShowElement(m_continueButton, false);
  for (zelgame::CGUIBaseObject* element : m_bonusElements) ShowElement(element, false);
  ShowElement(m_bonusCountLabel, false);
  ShowElement(m_bombHeadline, false);
  ShowElement(m_replayButton, true);
  ShowElement(m_playButton, true);
  // LayOutLost may have moved this button onto the play button's place, so a win takes it back to
  // its saved one.
  if (m_replayButton) m_replayButton->SetPosition3D(m_replayButton->GetSavePos());
  if (m_continueButton && !m_continueButton->GetVisible()) {
    const Vec3 c = m_continueButton->GetPosition3D();
    zelgame::CGUIBaseObject* score = GetChild(L"LblScore");
    zelgame::CGUIBaseObject* scoreNumber = GetChild(L"LblScoreNumber");
    float z0 = 0.0f, d = 0.0f;
    if (score && scoreNumber) {
      z0 = score->GetSavePosZ();
      // The step between the four lines is 2/5 of the distance from the score to the hidden
      // continue button. With the score at Z 200 and the button at -50 it is 100, which puts the
      // score at 200, its number at 100, the best score at 0 and its number at -100.
      d = (z0 - c.z) * 2.0f / 5.0f;
      PlaceXZ(score, 0.0f, z0);
      PlaceXZ(scoreNumber, 0.0f, z0 - d);
    }
    zelgame::CGUIBaseObject* best = GetChild(L"LblBestScore");
    zelgame::CGUIBaseObject* bestNumber = GetChild(L"LblBestScoreNumber");
    if (best && bestNumber) {
      ShowElement(best, true);
      ShowElement(bestNumber, true);
      PlaceXZ(best, 0.0f, z0 - 2.0f * d);
      PlaceXZ(bestNumber, 0.0f, z0 - 3.0f * d);
    }
  }
  // A zero width keeps a star from showing until its flight sets the scale, as Show makes the
  // earned stars visible at once.
  for (zelgame::CGUIBaseObject* star : m_stars)
    if (star) star->SetScale(Vec3(0.0f, 1.0f, 0.0f));
  m_starsDone = m_result.stars <= 0;
}

void CFinishLevelWindow::LayOutLost() {
  // Undoes what a win may have left on the stars: the zero scale, a position in mid-flight, the
  // turn.
  for (zelgame::CGUIBaseObject* star : m_stars) {
    if (!star) continue;
    star->SetScale(Vec3(1.0f, 1.0f, 1.0f));
    star->SetPosition3D(star->GetSavePos());
    star->SetDirection3D(Vec3(0.0f, 0.0f, 1.0f));
  }
  ShowElement(m_bonusCountLabel, true);
  zelgame::CGUIBaseObject* score = GetChild(L"LblScore");
  zelgame::CGUIBaseObject* scoreNumber = GetChild(L"LblScoreNumber");
  zelgame::CGUIBaseObject* best = GetChild(L"LblBestScore");
  zelgame::CGUIBaseObject* bestNumber = GetChild(L"LblBestScoreNumber");
  if (score) PlaceXZ(score, 0.0f, score->GetSavePosZ());
  // The score number takes the best score's height; a form without the best score keeps the
  // number where it was authored.
  if (scoreNumber) PlaceXZ(scoreNumber, 0.0f, best ? best->GetSavePosZ() : scoreNumber->GetSavePosZ());
  ShowElement(best, false);
  ShowElement(bestNumber, false);
  const bool offer = !m_result.showResult;
  if (!offer) {
    // PlaceXZ has just set absolute positions, so this shift does not add up when a loss is laid
    // out again.
    if (score) score->AddPositionZ3D(-40.0f);
    if (scoreNumber) scoreNumber->AddPositionZ3D(-40.0f);
  }
  ShowElement(m_continueButton, offer);
  for (zelgame::CGUIBaseObject* element : m_bonusElements) ShowElement(element, offer);
  ShowElement(m_bonusCountLabel, offer);
  // The offer's picture carries the no-moves headline; a loss to the bomb says so in its own.
  ShowElement(m_bombHeadline, !offer);
  ShowElement(m_replayButton, true);
  ShowElement(m_playButton, false);
  m_starsDone = true;
  if (m_replayButton && m_playButton) m_replayButton->SetPosition3D(m_playButton->GetPosition3D());
}

void CFinishLevelWindow::SetTitle() {
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  SetLabel(m_titleLabel, LevelTitle(islands ? islands->GetCurrentLevelId(m_result.islandId) : -1));
}

// The island must be stored before SetTitle, which asks for that island's current level. The best
// score is written for a win only, since LayOutLost hides its label.
void CFinishLevelWindow::SetLevelInfo(int32_t score, int32_t bestScore, int32_t islandId) {
  m_result.score = score;
  m_result.bestScore = bestScore;
  m_result.islandId = islandId;
  SetLabel(GetChild(L"LblScoreNumber"), score);
  if (m_result.won) SetLabel(GetChild(L"LblBestScoreNumber"), bestScore);
  SetTitle();
}

void CFinishLevelWindow::ReLoadTexts() {
  zelgame::CGUIBaseObject::ReLoadTexts();
  SetTitle();
}

// Expects the result to be set already, as it decides the visible stars and the sound. A
// continuation still waiting for the shop is dropped, and the flights begin again at the first
// star.
void CFinishLevelWindow::Show(CWSBase* previousTop) {
  m_continuePending = false;
  for (int i = 0; i < 3; ++i) {
    ShowElement(m_stars[i], i < m_result.stars && m_result.won);
    if (m_firstBursts[i]) m_firstBursts[i]->Stop(0);
    if (m_secondBursts[i]) m_secondBursts[i]->Stop(0);
  }
  SetLabel(m_bonusCountLabel, ItemCount(kContinueItem));
  m_starIndex = 0;
  if (CPlayerManager* players = CPlayerManager::GetInstance()) ++players->GetCurrentPlayer().finishCount;
  for (const wchar_t* track : {L"M_Track_0", L"M_Track_1", L"M_Track_2"}) StopWindowSound(track);
  if (m_result.won) {
    PlayWindowSound(L"Okno_pobedy");
  } else if (m_result.showResult) {
    m_greeting.Start();
    PlayWindowSound(L"Porazhenie");
  } else {
    PlayWindowSound(L"Okno_porazheniya");
  }
  CAnimatedWindow::Show(previousTop);
}

HRESULT CFinishLevelWindow::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  CShopWindow* shop = CShopWindow::Instance();
  // The flag is cleared before the retry because OnContinue sets it again when the player still
  // lacks the item. The shop must be hidden first, so the deal does not go on behind it.
  if (m_continuePending && shop && shop->IsPurchased() && !shop->GetVisible()) {
    m_continuePending = false;
    OnContinue();
  }
  // While the greeting plays the base is not updated, so the pop-up animation waits too; the loss
  // sound follows on the frame the greeting ends.
  if (!m_greeting.IsFinished()) {
    m_greeting.Update(frameTime);
    if (m_greeting.IsFinished()) PlayWindowSound(L"Okno_porazheniya");
    return 0;
  }
  for (int i = 0; i < 3; ++i) {
    if (m_firstBursts[i]) m_firstBursts[i]->Update(frameTime);
    if (m_secondBursts[i]) m_secondBursts[i]->Update(frameTime);
  }
  if (m_state == kOpen && !m_starsDone) AnimateStars(frameTime);
  return CAnimatedWindow::Update(frameTime, cursor);
}

// Runs one star at a time: m_starIndex names it and m_starClock goes from 0 to 1 over its flight.
// A missing star still uses up its time and sound, so the others keep their rhythm.
void CFinishLevelWindow::AnimateStars(float frameTime) {
  const int i = m_starIndex;
  if (i < 0 || i > 2) {
    m_starsDone = true;
    return;
  }
  if (m_starClock <= 0.0f) {
    wchar_t sound[32];
    std::swprintf(sound, sizeof sound / sizeof sound[0], L"Zvezda_%d_v_okne", i + 1);
    PlayWindowSound(sound);
  }
  m_starClock += 1.5f * frameTime;
  zelgame::CGUIBaseObject* star = m_stars[i];
  if (m_starClock < 1.0f) {
    if (!star) return;
    const float t = m_starClock;
    const Vec3 q = star->GetSavePos();
    const Vec3 s = q + kStarStarts[i];
    Vec3 n = s - q;
    const float length = n.Length();
    if (length > 0.0f) n = n * (1.0f / length);
    // r is the line of flight turned a quarter about Y; it bends the path sideways by up to 200 at
    // half time. For the middle star n is (0, 0, -1) and r is (-1, 0, 0), so at t = 0.5 it is at X
    // -200 and Z -400 from its place, at scale 3.5.
    const Vec3 r(n.z, n.y, -n.x);
    star->SetPosition3D(s + (q - s) * t + r * (200.0f * std::sin(kPi * t)));
    star->SetAngleAxisY((1.0f - t) * 2.0f * kPi);
    star->SetScale(Vec3(6.0f - 5.0f * t, 1.0f, 6.0f - 5.0f * t));
    return;
  }
  // Landing: the star rests at its place whether or not its burst could be loaded.
  if (star) {
    star->SetPosition3D(star->GetSavePos());
    star->SetScale(Vec3(1.0f, 1.0f, 1.0f));
    star->SetAngleAxisY(0.0f);
  }
  if (star && m_firstBursts[i]) m_firstBursts[i]->Start(1, 0.0f);
  if (m_secondBursts[i]) m_secondBursts[i]->Start(1, 0.0f);
  ++m_starIndex;
  if (m_starIndex >= m_result.stars) {
    m_starsDone = true;
    m_starIndex = 0;
  }
  // Set to 0 rather than carried over, since the next star's sound depends on a clock not above 0.
  m_starClock = 0.0f;
}

HRESULT CFinishLevelWindow::Render() {
  const HRESULT result = CAnimatedWindow::Render();
  if (GetVisible()) {
    for (int i = 0; i < 3; ++i) {
      if (!m_firstBursts[i] || !m_secondBursts[i]) continue;
      m_firstBursts[i]->Render();
      m_secondBursts[i]->Render();
    }
    m_greeting.Render();
  }
  return result;
}

void CFinishLevelWindow::OnClose() {
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  const int32_t island = m_result.islandId;
  if (CSceneManager* scenes = CSceneManager::GetInstance())
    scenes->ChangeScene(islands ? islands->GetLocalMapId(island) : -1);
  if (CZadezuved* table = islands ? islands->GetCurrentTable(island) : nullptr) table->ClearDecks();
  Hide();
}

void CFinishLevelWindow::OnPlay() {
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  const int32_t island = m_result.islandId;
  if (CSceneManager* scenes = CSceneManager::GetInstance()) scenes->ChangeScene(m_nextSceneId);
  Hide();
  if (!islands) return;
  // The next level's offset from the island's first: with current level 12 and first level 10 it
  // is 12 + 1 - 10 = 3.
  islands->SetOpeningPosition(islands->GetCurrentLevelId(island) + 1 - islands->GetLevelId(island, 0));
  if (CZadezuved* table = islands->GetCurrentTable(island)) table->ClearDecks();
}

void CFinishLevelWindow::OnOutPlay() {
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  const int32_t island = m_result.islandId;
  if (islands) islands->SetCurrentLevel(island, islands->GetCurrentLevelId(island));
  if (CSceneManager* scenes = CSceneManager::GetInstance())
    scenes->ChangeScene(islands ? islands->GetGameSceneId(island) : -1);
  Hide();
}

// With the item in stock, one is spent, the table goes on and the window hides. Otherwise the
// window stays open under the shop, and m_continuePending makes Update call this again after a
// purchase.
void CFinishLevelWindow::OnContinue() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  if (players && players->GetItemCount(kContinueItem) >= 1) {
    players->SpendItem(kContinueItem, 1);
    if (CZadezuved* table = islands ? islands->GetCurrentTable(m_result.islandId) : nullptr)
      table->ContinueWithExtraCards();
    Hide();
    return;
  }
  m_continuePending = true;
  if (CShopWindow* shop = CShopWindow::Instance()) {
    shop->OpenForItem(kContinueItem);
    CWindowStack::GetInstance()->PushTop(shop);
  }
}

}  // namespace Interface
