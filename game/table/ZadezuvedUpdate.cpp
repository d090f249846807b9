// The table's pass of one frame: animations, hover and presses, landings that reveal cards and
// end the level, the start of play, the win greeting, the one-off card hint, the tutorial and
// the developer auto-player.
#include <algorithm>

#include "core/InputKeyboardWinPC.h"
#include "core/InputMouseWinPC.h"
#include "effects/MaxAnim.h"
#include "table/ModelCache.h"
#include "progress/Player.h"
#include "table/TableMath.h"
#include "table/TableServices.h"
#include "table/TableSound.h"
#include "table/Zadezuved.h"

namespace {

using V = zelmath::Vec3<float>;

zelcore::CBaseInputMouse* Mouse() {
  return zelcore::GlobalMouseExists() ? zelcore::CGlobalMouseGetInstance() : nullptr;
}

zelcore::CBaseInputKeyboard* Keyboard() {
  return zelcore::GlobalKeyboardExists() ? zelcore::CGlobalKeyboardGetInstance() : nullptr;
}

bool TutorialDone() {
  const CPlayer* player = TableCurrentPlayer();
  return !player || player->tutorialDone != 0;
}

bool AtRest(const std::list<CCard>& cards) {
  return std::none_of(cards.begin(), cards.end(),
                      [](const CCard& c) { return c.IsMoving() || c.IsFlipping(); });
}

// A tutorial step or a card hint on screen.
bool HintOnScreen() {
  auto onScreen = TableServices().hintOnScreen;
  return onScreen && onScreen();
}

bool Finished(const SChainFlight& f) { return f.m_done || !f.m_active; }
bool Finished(const SLockKeyFlight& f) { return f.m_done || !f.m_active; }

}  // namespace

void CZadezuved::PlayChainBreak(const zelmath::Vec3<float>& at) {
  // The first group whose first animation is idle; a second break while one plays takes the
  // next group.
  for (std::vector<CMaxAnim*>& group : m_blockerAnims) {
    const auto first = std::find_if(group.begin(), group.end(), [](CMaxAnim* a) { return a != nullptr; });
    if (first == group.end() || (*first)->IsPlaying()) continue;
    for (CMaxAnim* anim : group) {
      if (!anim) continue;
      anim->SetPosition3D(at);
      anim->Play();
    }
    return;
  }
}

void CZadezuved::Update(float dt, ITableCursor* cursor) {
  zelcore::CBaseInputMouse* mouse = Mouse();

  m_flyingPoints.Update(dt);
  m_scoreEffect.Update(dt);
  UpdateLevelCompleted(dt, cursor);
  m_jokerCard.Update(dt);

  if (m_state != TABLE_PLAYING || m_tableau.empty()) cursor = nullptr;

  if (!m_dealt && TutorialDone()) UpdateHurry(mouse);

  for (std::vector<CMaxAnim*>& group : m_blockerAnims) {
    for (CMaxAnim* anim : group) {
      if (anim) anim->Update(dt, nullptr);
    }
  }

  if (!m_cardModels.empty()) UpdateCards(dt, cursor, mouse);

  UpdateTutorial();

  if (m_cardsTimeEffect) m_cardsTimeEffect->Update(dt);

  UpdateCardTrails(dt);
}

// A double click or the space bar while the deal flies sends every card to its place at once.
void CZadezuved::UpdateHurry(zelcore::CBaseInputMouse* mouse) {
  zelcore::CBaseInputKeyboard* keyboard = Keyboard();
  const bool hurry = (mouse && mouse->IsButton(0, zelcore::BUTTON_STATE_DOUBLE)) ||
                     (keyboard && keyboard->IsVKey(0x20, zelcore::KEY_STATE_PRESSED));
  if (!hurry) return;
  for (std::list<CCard>* cards : {&m_tableau, &m_stock, &m_openPile}) {
    for (CCard& card : *cards) card.HurryMotions();
  }
}

void CZadezuved::UpdateCards(float dt, ITableCursor* cursor, zelcore::CBaseInputMouse* mouse) {
  if (m_autoPlayClick) {
    if (mouse) mouse->SetStateButton(0, zelcore::BUTTON_STATE_PRESSED, true);
    m_autoPlayClick = false;
  }

  UpdateHover(cursor, mouse);
  const bool moved = UpdatePress(cursor, mouse);

  UpdateShowClosedCards(dt);

  if (moved && m_lockKeyFlights.empty()) {
    UpdateFaceUp(true, 0.0f);
    FlipTurnoverCards();
  }

  const bool tableauMoving = UpdateTableauLanding(dt);
  const bool openMoving = UpdateOpenPileLanding(dt, cursor);

  // The first step waits for a cursor: a scene still fading in gives the table none, and a
  // step taken without one would end the self-play there.
  if (m_dealt && m_autoPlay && !m_autoPlayStepDone && cursor) {
    m_autoPlayStepDone = true;
    AutoPlayStep(cursor);
  }

  // A hint that waited for another to close comes as soon as the table is at rest.
  if (m_dealt && m_state == TABLE_PLAYING && !m_pendingHints.empty() && !tableauMoving && !openMoving)
    FindFeatureCard();

  UpdateStockLanding(dt);
  // A deal that left the stock empty has landed once every card is at rest and turned;
  // without this, play would never start. Its end checks wait for that moment too, as
  // cards still turning face up would count as no move left.
  if (DealWithoutStock() && !tableauMoving && !openMoving && AtRest(m_tableau) && AtRest(m_openPile)) {
    BeginPlay();
    m_dealt = true;
    CheckEnd();
  }

  UpdateChainFlights(dt, cursor);
  UpdateLockKeyFlights(dt, cursor);
  if (m_cardEffect) m_cardEffect->Update(dt);
}

void CZadezuved::UpdateHover(ITableCursor* cursor, zelcore::CBaseInputMouse* mouse) {
  if (!cursor || !mouse || mouse->IsActiveTouch()) return;
  const V p = cursor->GetPosition3D(1);
  for (CCard& card : m_tableau) card.SetHovered(card.IsFaceUp() && card.HitTest(p));
}

bool CZadezuved::UpdatePress(ITableCursor* cursor, zelcore::CBaseInputMouse* mouse) {
  if (!cursor || !mouse || m_inputHold || !m_dealt || !mouse->IsButton(0, zelcore::BUTTON_STATE_PRESSED))
    return false;
  bool moved = false;
  const V p = cursor->GetPosition3D(1);
  for (auto it = m_tableau.rbegin(); it != m_tableau.rend(); ++it) {
    if (!it->HitTest(p)) continue;
    const CCard pressed = *it;
    moved = PressCard(pressed);
    break;
  }
  if (m_deckModel && m_deckModel->PickOrthoPointY(p)) {
    DrawFromStock(true);
    const STableServices& services = TableServices();
    if (services.resetCombo) services.resetCombo();
    moved = true;
  }
  if (m_openCardModel && m_openCardModel->PickOrthoPointY(p) && !m_openPile.empty()) {
    m_openPile.front().StartPulse();
  }
  return moved;
}

// The tableau at double speed; bomb timers at normal speed while playing, and waiting while a
// hint or a tutorial step is on screen (the player reads it; the bomb must not eat that time).
bool CZadezuved::UpdateTableauLanding(float dt) {
  const bool bombsRun = m_state == TABLE_PLAYING && !HintOnScreen();
  bool movingBefore = false;
  bool movingAfter = false;
  bool allStarted = true;
  for (CCard& card : m_tableau) {
    if (card.IsMoving() || card.IsFlipping()) movingBefore = true;
    card.Update(2.0f * dt);
    if (bombsRun) card.UpdateBombTimer(dt);
    if (card.GetBombTimer().m_exploded) m_bombExploded = true;
    if (m_bombExploded && m_state == TABLE_PLAYING) {
      CheckEnd();
      if (m_cardsTimeEffect && m_cardsTimeEffect->IsEffectWorkEnd()) m_cardsTimeEffect->Start(1, 0.0f);
    } else if (card.IsMoving() || card.IsFlipping()) {
      movingAfter = true;
    }
    if (!card.HasStarted()) allStarted = false;
  }
  if (allStarted && !m_dealt && !m_taskSoundPlayed) {
    m_taskSoundPlayed = true;
    PlaySound(L"Vyletaet_karta_zadanie");
  }
  if (m_inputHold && !movingAfter) m_inputHold = false;
  if (movingBefore && !movingAfter) {
    if (!m_dealSoundStopped) {
      m_dealSoundStopped = true;
      StopTableSound(L"Vyletayut_karty_1");
    }
    UpdateFaceUp(true, 0.0f);
    if (IsTableSoundPlaying(L"Bonus_snimayuschii_karty")) {
      StopTableSound(L"Bonus_snimayuschii_karty");
    }
    if (m_lockKeyFlights.empty() && !DealWithoutStock()) CheckEnd();
  }
  return movingAfter;
}

bool CZadezuved::UpdateOpenPileLanding(float dt, ITableCursor* cursor) {
  bool movingBefore = false;
  bool movingAfter = false;
  for (CCard& card : m_openPile) {
    if (card.IsMoving() || card.IsFlipping()) movingBefore = true;
    card.Update(2.0f * dt);
    if (card.IsMoving() || card.IsFlipping()) movingAfter = true;
  }
  if (movingBefore && !movingAfter) {
    if (IsTableSoundPlaying(L"Bonus_snimayuschii_karty")) {
      StopTableSound(L"Bonus_snimayuschii_karty");
    }
    if (!m_dealt) {
      StopTableSound(L"Vyletaet_karta_zadanie");
      PlaySound(L"Vyletayut_karty_2");
    }
    if (!DealWithoutStock()) CheckEnd();
    FindFeatureCard();
    AutoPlayStep(cursor);
    if (m_dealt && m_cardEffect) m_cardEffect->Start(1, 0.0f);
  }
  return movingAfter;
}

// The stock: its first card to land starts play.
void CZadezuved::UpdateStockLanding(float dt) {
  for (CCard& card : m_stock) {
    const bool before = card.IsMoving();
    card.Update(2.0f * dt);
    if (before && !card.IsMoving()) {
      if (!m_dealt) BeginPlay();
      m_dealt = true;
      StopTableSound(L"Vyletayut_karty_2");
    }
  }
}

void CZadezuved::UpdateChainFlights(float dt, ITableCursor* cursor) {
  for (auto it = m_chainFlights.begin(); it != m_chainFlights.end();) {
    it->Update(4.0f * dt);
    if (!Finished(*it)) {
      ++it;
      continue;
    }
    PlayChainBreak(it->m_to);
    it = m_chainFlights.erase(it);
    CheckEnd();
    AutoPlayStep(cursor);
  }
}

// A pair's flight that lands reveals the cards it uncovered. A flight left idle by a missing
// picture ends at once, so the reveal still comes.
void CZadezuved::UpdateLockKeyFlights(float dt, ITableCursor* cursor) {
  for (auto it = m_lockKeyFlights.begin(); it != m_lockKeyFlights.end();) {
    it->Update(3.0f * dt);
    if (!Finished(*it)) {
      ++it;
      continue;
    }
    it = m_lockKeyFlights.erase(it);
    AutoPlayStep(cursor);
    UpdateFaceUp(true, 0.0f);
    FlipTurnoverCards();
    // When the pair was the last move no card turns and the tableau never comes to rest:
    // the end check runs here, or a level ended by a pair would never be won or lost.
    if (m_lockKeyFlights.empty()) CheckEnd();
  }
}

// A new player's tutorial: steps 10 and 12 give the panels their buttons back; the awaited
// step moves on once the player has acted on the table more than once.
void CZadezuved::UpdateTutorial() {
  const STableServices& services = TableServices();
  if (TutorialDone() || !services.tutorialStep) return;
  const int step = services.tutorialStep();
  const int awaited = services.tutorialAwaitedStep ? services.tutorialAwaitedStep() : -1;
  if (step == 10) {
    if (services.enablePanelButtons) services.enablePanelButtons(true);
  } else if (step == 12) {
    if (services.enableMapPanelButtons) services.enableMapPanelButtons();
  } else if (step == awaited && m_tutorialActions > 1) {
    if (services.tutorialNextStep) services.tutorialNextStep();
  }
}

// The trails behind played cards; the level loader's effect stops with the last of them.
void CZadezuved::UpdateCardTrails(float dt) {
  if (m_cardTrails.empty()) return;
  for (auto it = m_cardTrails.begin(); it != m_cardTrails.end();) {
    it->Update(dt);
    it = it->m_done ? m_cardTrails.erase(it) : std::next(it);
  }
  if (m_cardTrails.empty()) {
    ITableEffect* loader = CModelCache::GetInstance()->GetLevelLoaderEffect();
    if (loader) loader->Stop(1);
  }
}

void CZadezuved::BeginPlay() {
  m_startTime = TableWallClock();
  SFeatureScan features;
  for (const ITablePlace* place : m_places) {
    if (place) features.Add(place->GetNameModel());
  }
  m_featureKind = features.Kind();
  const CPlayer* player = TableCurrentPlayer();
  auto seen = [&](int32_t kind) {
    if (!player) return false;
    auto shown = player->tipShown.find(kind);
    return shown != player->tipShown.end() && shown->second;
  };
  if (m_featureKind > SFeatureScan::FEATURE_NONE && seen(m_featureKind)) m_featureKind = -1;
  // Every special kind of the level gets its hint, not only the first of the scan's order: a
  // level with a turnover card and a lock and key shows both, each once per player.
  m_pendingHints.clear();
  for (int32_t kind : m_levelKinds) {
    if (!seen(kind)) m_pendingHints.push_back(kind);
  }
}

namespace {

bool MatchesFeature(const CCard& card, int32_t kind) {
  switch (kind) {
    case SFeatureScan::FEATURE_CHAINED: return card.IsChained();
    case SFeatureScan::FEATURE_TURNOVER: return card.GetAdditionalKind() != CCard::KIND_NONE;
    case SFeatureScan::FEATURE_LOCK_AND_KEY: return CCard::IsLockOrKey(card.GetKind());
    case SFeatureScan::FEATURE_BOMB: return card.GetBombTimer().m_armed;
    default: return false;
  }
}

}  // namespace

// The hint of a special kind comes the first time a card of that kind lies face up, one hint at
// a time: a second kind waits until the first hint has closed.
void CZadezuved::FindFeatureCard() {
  // While a new player's tutorial runs the hints wait (the overlay shows its steps then).
  if (m_pendingHints.empty() || HintOnScreen() || !TutorialDone()) return;
  for (auto kind = m_pendingHints.begin(); kind != m_pendingHints.end(); ++kind) {
    for (const CCard& card : m_tableau) {
      if (!card.IsFaceUp() || !MatchesFeature(card, *kind)) continue;
      const int index = card.GetPlaceIndex() - 1;
      if (index < 0 || index >= static_cast<int>(m_places.size())) break;
      const int32_t shown = *kind;
      m_pendingHints.erase(kind);
      if (shown == m_featureKind) m_featureKind = -1;
      auto hint = TableServices().showCardHint;
      if (hint) hint(shown, m_places[size_t(index)]);
      return;
    }
  }
}

void CZadezuved::UpdateLevelCompleted(float dt, ITableCursor*) {
  const int left = m_levelCompletedGreeting.UpdateLevelCompleted(dt);
  if (left == 1 && m_winEffect2) m_winEffect2->Start(1, 0.0f);
  if (left == 2 && m_winEffect2) m_winEffect2->Stop(3);
  if (m_winEffect) m_winEffect->Update(dt);
  if (m_winEffect2) m_winEffect2->Update(dt);
}

void CZadezuved::StartAutoPlay() {
  m_autoPlay = true;
  m_autoPlayStepDone = false;
  auto flag = TableServices().setAutoPlay;
  if (flag) flag(true);
}

void CZadezuved::AutoPlayStep(ITableCursor* cursor) {
  if (!m_autoPlay || !cursor) return;
  std::vector<V> targets;
  if (!m_openPile.empty()) {
    for (const CCard& card : m_tableau) {
      if (card.IsFaceUp() && CanPlay(card, m_openPile.front())) targets.push_back(card.GetPosition());
    }
  } else {
    for (const CCard& card : m_tableau) {
      if (card.IsFaceUp() && CCard::IsLockOrKey(card.GetKind()) && CanPlay(card, card)) {
        targets.push_back(card.GetPosition());
      }
    }
  }
  if (!targets.empty()) {
    const float r = TableRandom();
    size_t index = static_cast<size_t>(r * (static_cast<float>(targets.size()) - 0.01f));
    if (index >= targets.size()) index = targets.size() - 1;
    V p = targets[index];
    p.x *= m_screenTransform(0, 0);
    p.z = p.z * m_screenTransform(2, 2) + m_screenTransform(3, 2);
    cursor->SetPosition3D(p, 1);
    m_autoPlayClick = true;
  } else if (!m_autoPlayClick) {
    cursor->SetPosition3D(DeckPosition(), 1);
    m_autoPlayClick = true;
  }
}
