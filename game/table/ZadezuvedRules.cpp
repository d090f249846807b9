// The rules of the table: what may be played onto the open card, what a press on a tableau card
// does (play, break a chain, pair a lock with its key, or shake), the stock draw, which cards lie
// face up, the stock row, points, and the end of a level.
#include <algorithm>
#include <cmath>

#include "core/InputMouseWinPC.h"
#include "progress/Player.h"
#include "table/TableMath.h"
#include "table/TableServices.h"
#include "table/Zadezuved.h"

namespace {

using V = zelmath::Vec3<float>;

// Expects a lock or a key: every kind other than a lock gets the lock as its partner, so callers
// test IsLockOrKey first.
int PartnerKind(int kind) { return kind == CCard::KIND_LOCK ? CCard::KIND_KEY : CCard::KIND_LOCK; }

// A card's rectangle on the table, seen from above: four corners in (x, z), in order.
struct SRect {
  V corner[4];
  V centre;
};

// Builds the corners in model space, scales them, turns them about y, then moves them to the
// card's position. The corners run round the rectangle in order, which Covers needs to find the
// edge midpoints.
SRect CardRect(const CCard& card, const zelmath::Mat4<float>& screen) {
  const zelmath::AABBox3<float> box = card.GetPlaceBox();
  float x0 = box.min.x, x1 = box.max.x;
  // The same 0.95 that LoadLevel gives each place as its z scale, so the rectangle matches the
  // place it is tested against.
  float z0 = box.min.z * 0.95f, z1 = box.max.z * 0.95f;
  V pos = card.GetPosition();
  const float sx = screen(0, 0);
  // A table scaled down by the fit is followed here: both half-sizes and position shrink, and z
  // also takes the matrix's shift in row 3. At scale 1 the card's own coordinates are used as they
  // are.
  if (sx < 1.0f) {
    const float sz = screen(2, 2);
    x0 *= sx;
    x1 *= sx;
    z0 *= sz;
    z1 *= sz;
    pos.x *= sx;
    pos.z = pos.z * sz + screen(3, 2);
  }
  float theta = 0.0f;
  const V r = card.GetRotation();
  const float length = std::sqrt(r.LengthSq());
  // The angle comes from the x part of the direction alone. Direction (0, 0, 1) gives -90 degrees,
  // so a model point (x, z) lands at (pos.x + z, pos.z - x). The clamp keeps rounding from pushing
  // acos out of its range, and a zero direction leaves the angle at 0.
  if (length > 0.0f) theta = -std::acos(std::max(-1.0f, std::min(1.0f, r.x / length)));
  const float c = std::cos(theta), s = std::sin(theta);
  auto place = [&](float x, float z) {
    return V(x * c - z * s + pos.x, pos.y, x * s + z * c + pos.z);
  };
  SRect rect;
  rect.corner[0] = place(x0, z0);
  rect.corner[1] = place(x1, z0);
  rect.corner[2] = place(x1, z1);
  rect.corner[3] = place(x0, z1);
  rect.centre = place((x0 + x1) * 0.5f, (z0 + z1) * 0.5f);
  return rect;
}

// True when `upper` covers `lower`: one of the upper card's nine points lies on the lower one's
// place, or one of the lower card's corners on the upper one's.
bool Covers(const CCard& upper, const CCard& lower, const zelmath::Mat4<float>& screen) {
  const SRect b = CardRect(upper, screen);
  const SRect a = CardRect(lower, screen);
  V points[9];
  for (int i = 0; i < 4; ++i) {
    points[i] = b.corner[i];
    // The modulo closes the ring: the last midpoint lies between corner 3 and corner 0. Midpoints
    // and centre matter for cards crossed at right angles, where no corner of either lies on the
    // other.
    points[4 + i] = (b.corner[i] + b.corner[(i + 1) % 4]) * 0.5f;
  }
  points[8] = b.centre;
  for (const V& p : points) {
    if (lower.HitTest(p)) return true;
  }
  for (const V& p : a.corner) {
    if (upper.HitTest(p)) return true;
  }
  return false;
}

}  // namespace

zelmath::Vec3<float> CZadezuved::OpenCardPosition() const {
  return m_openCardModel ? m_openCardModel->GetPosition3D() : V();
}

// Null when the card's picture index has no loaded model, as before the models are loaded.
ITableModel* CZadezuved::ModelOf(const CCard& card) const {
  const int index = card.GetIndex();
  if (index < 0 || index >= static_cast<int>(m_cardModels.size())) return nullptr;
  return m_cardModels[index];
}

// For a lock or a key the open card is not looked at; what counts is a face-up partner on another
// place. Otherwise a joker on either side fits anything, and values must be neighbours, with the
// ends joined: open 7 takes 6 or 8, and open 13 takes 1, since 13 - 1 = 12.
bool CZadezuved::CanPlay(const CCard& card, const CCard& open) const {
  if (CCard::IsLockOrKey(card.GetKind())) {
    const int partner = PartnerKind(card.GetKind());
    for (const CCard& other : m_tableau) {
      if (other.IsFaceUp() && other.GetKind() == partner &&
          other.GetPlaceIndex() != card.GetPlaceIndex()) {
        return true;
      }
    }
    return false;
  }
  if (card.GetKind() == CCard::KIND_JOKER || open.GetKind() == CCard::KIND_JOKER) return true;
  const int d = open.GetValue() - card.GetValue();
  return d == 1 || d == -1 || d == 12 || d == -12;
}

// Stops at the first face-up card that fits, so with markHint at most one card is marked and the
// sound plays once.
bool CZadezuved::HasLegalMove(bool markHint) {
  if (m_openPile.empty()) return false;
  const CCard& open = m_openPile.front();
  for (CCard& card : m_tableau) {
    if (!card.IsFaceUp() || !CanPlay(card, open)) continue;
    if (markHint) {
      card.MarkMissedMove();
      PlaySound(L"Propuschennyi_hod");
    }
    return true;
  }
  return false;
}

// Counts only while the tutorial stands at the step it waits for; when either service is not set,
// nothing is counted.
void CZadezuved::CountTutorialAction() {
  const STableServices& services = TableServices();
  if (!services.tutorialStep || !services.tutorialAwaitedStep) return;
  if (services.tutorialStep() == services.tutorialAwaitedStep()) ++m_tutorialActions;
}

bool CZadezuved::FitsPress(const CCard& card) const {
  // With no open card only a lock-and-key pair can be made.
  return CCard::IsLockOrKey(card.GetKind()) ? CanPlay(card, card)
                                            : !m_openPile.empty() && CanPlay(card, m_openPile.front());
}

// The same conditions PressCard checks, so what is shown as playable is also what a press accepts.
bool CZadezuved::IsPlayable(const CCard& card) const {
  return card.IsFaceUp() && !card.IsMoving() && FitsPress(card);
}

// Searches from the end of the tableau and returns the preferred place as soon as it proves
// playable, otherwise the first playable one met, or an empty name when there is none.
std::wstring CZadezuved::PlayablePlaceName(const std::wstring& preferred) const {
  std::wstring first;
  for (auto it = m_tableau.rbegin(); it != m_tableau.rend(); ++it) {
    // Place indices count from 1: a card with index 3 lies on m_places[2].
    const int index = it->GetPlaceIndex() - 1;
    if (index < 0 || index >= static_cast<int>(m_places.size()) || !m_places[size_t(index)]) continue;
    if (!IsPlayable(*it)) continue;
    const std::wstring& name = m_places[size_t(index)]->GetNameModel();
    if (name == preferred) return name;
    if (first.empty()) first = name;
  }
  return first;
}

bool CZadezuved::IsPlayableAt(const zelmath::Vec3<float>& point) const {
  for (auto it = m_tableau.rbegin(); it != m_tableau.rend(); ++it) {
    // The first card hit decides, even when it is not playable, so a press never reaches through
    // to a card beneath. Render draws the open cards front to back, so the search from the back
    // meets the topmost first.
    if (it->HitTest(point)) return IsPlayable(*it);
  }
  return false;
}

bool CZadezuved::TakesPressAt(const zelmath::Vec3<float>& point) const {
  if (IsPlayableAt(point)) return true;
  // The stock conditions repeat the ones at the top of DrawFromStock, which would otherwise ignore
  // the press.
  return m_deckModel && !m_stock.empty() && !m_stock.front().IsMoving() && m_deckModel->PickOrthoPointY(point);
}

// Returns true only when a move was made. The card is looked up again by its place index, so the
// caller may pass a copy. A closed or unfitting card shakes with a sound; an open card still in
// motion ignores the press silently.
bool CZadezuved::PressCard(const CCard& pressed) {
  auto it = std::find_if(m_tableau.begin(), m_tableau.end(), [&](const CCard& c) {
    return c.GetPlaceIndex() == pressed.GetPlaceIndex();
  });
  if (it == m_tableau.end()) return false;
  CCard& card = *it;
  if (!card.IsFaceUp()) {
    card.MarkMissedMove();
    PlaySound(L"Karta_podergivayutsya");
    return false;
  }
  if (card.IsMoving()) return false;
  if (!FitsPress(card)) {
    card.MarkMissedMove();
    PlaySound(L"Karta_podergivayutsya");
    return false;
  }
  card.SetHovered(false);
  // The moves below erase the card from the tableau, which would leave a reference to it dangling,
  // so they work on a copy. Hover is cleared first so that the copy does not carry it to the open
  // pile.
  const CCard copy = card;
  // Lock or key is tested before the chain, so a chained lock or key is paired rather than having
  // its chain broken.
  if (CCard::IsLockOrKey(copy.GetKind())) {
    PairLockAndKey(copy);
  } else if (copy.IsChained()) {
    BreakChain(copy);
  } else {
    PlayCard(copy);
  }
  return true;
}

void CZadezuved::PlayCard(const CCard& card) {
  PlaySound(L"Karta_pereletaet");
  m_openPile.push_front(card);
  CCard& open = m_openPile.front();
  open.MoveTo(OpenCardPosition(), 0.4f, 0.0f, 1.0f);
  open.TurnTo(V(0.0f, 0.0f, 1.0f), 0.0f);
  m_undoHistory.push_front(SUndoRecord{UNDO_PLAY, open.GetPosition()});
  for (auto it = m_tableau.begin(); it != m_tableau.end(); ++it) {
    if (it->GetPlaceIndex() != card.GetPlaceIndex()) continue;
    it->StopBombWarning();
    // Erasing ends the iterator's life, so the loop must be left at once.
    m_tableau.erase(it);
    break;
  }
  // The trail has to exist before AddPoints, which takes its delay from the flight time of the
  // front trail.
  m_cardTrails.emplace_front();
  m_cardTrails.front().Init(open.GetPosition(), open.GetRotation());
  AddPoints(1, open.GetPosition());
  CountTutorialAction();
}

// Spends the open card to free the chained one, which stays in the tableau. The open pile must not
// be empty; PressCard makes sure of that through FitsPress.
void CZadezuved::BreakChain(const CCard& card) {
  const CCard open = m_openPile.front();
  ITableModel* chain = m_cardModels.size() > CCard::PICTURE_CHAIN ? m_cardModels[CCard::PICTURE_CHAIN] : nullptr;
  m_chainFlights.emplace_back();
  m_chainFlights.back().Init(ModelOf(open), chain, open.GetPosition(), card.GetPosition(),
                             card.GetRotation());
  m_removedCards.push_back(open);
  // The undo position holds no place here: x is the picture index of the spent open card, y that
  // of the freed card, and z becomes 1 when the break emptied the open pile.
  m_undoHistory.push_front(SUndoRecord{
      UNDO_CHAIN, V(static_cast<float>(open.GetIndex()), static_cast<float>(card.GetIndex()), 0.0f)});
  SUndoRecord& record = m_undoHistory.front();
  for (CCard& c : m_tableau) {
    if (c.GetPlaceIndex() == card.GetPlaceIndex()) c.SetChained(false);
  }
  AddPoints(1, card.GetPosition());
  m_openPile.pop_front();
  if (m_openPile.empty()) {
    record.m_position.z = 1.0f;
    // The pile is empty at this point, so the legal-move check inside the draw marks no missed
    // move. The draw's own undo record goes in front of the chain's.
    DrawFromStock(true);
  }
  PlaySound(L"Tcepochka_na_karte");
}

void CZadezuved::PairLockAndKey(const CCard& card) {
  const int partner = PartnerKind(card.GetKind());
  auto p = std::find_if(m_tableau.begin(), m_tableau.end(), [&](const CCard& c) {
    return c.IsFaceUp() && c.GetKind() == partner && c.GetPlaceIndex() != card.GetPlaceIndex();
  });
  if (p == m_tableau.end()) return;
  // A copy, because remove_if below destroys both cards while their place indices are still being
  // compared. The same holds for the card passed in, which must not refer into m_tableau.
  const CCard other = *p;
  const CCard& lock = card.GetKind() == CCard::KIND_LOCK ? card : other;
  const CCard& key = card.GetKind() == CCard::KIND_LOCK ? other : card;
  m_lockKeyFlights.emplace_back();
  m_lockKeyFlights.back().Init(ModelOf(lock), ModelOf(key), lock.GetPosition(), key.GetPosition());
  // Two records for one move. The other card's record ends at the front of the history and the
  // other card at the back of m_removedCards, so the newest entries of both belong together; keep
  // the two orders in step.
  m_undoHistory.push_front(SUndoRecord{UNDO_PAIR_PLAYED, card.GetPosition()});
  m_undoHistory.push_front(SUndoRecord{UNDO_PAIR_OTHER, other.GetPosition()});
  m_removedCards.push_back(card);
  m_removedCards.push_back(other);
  m_tableau.remove_if([&](const CCard& c) {
    return c.GetPlaceIndex() == card.GetPlaceIndex() || c.GetPlaceIndex() == other.GetPlaceIndex();
  });
  PlaySound(L"Zamok_i_klyuch");
  AddPoints(2, V());
}

// Takes the back of the stock, the card LayoutStock puts at the deck's position. An empty stock,
// or one whose front card is still moving, makes this do nothing.
void CZadezuved::DrawFromStock(bool record) {
  if (m_stock.empty() || m_stock.front().IsMoving()) return;
  PlaySound(L"Perevorachivaem_kartu_s_kolody");
  // Must run before the new card is pushed: it marks a move the player passes up on the old open
  // card.
  HasLegalMove(true);
  m_openPile.push_front(m_stock.back());
  m_stock.pop_back();
  CCard& open = m_openPile.front();
  if (record) m_undoHistory.push_front(SUndoRecord{UNDO_DRAW, open.GetPosition()});
  open.MoveTo(OpenCardPosition(), 0.05f, 0.0f, 1.0f);
  open.Flip(0.0f, 1.0f);
  LayoutStock(0.0f);
  CountTutorialAction();
}

// Opens every card, then closes each one that a higher card covers. It relies on
// m_screenTransform, so the fit must have run before. Without animation the result stands at once;
// with it, changed cards go back to their old side and flip.
void CZadezuved::UpdateFaceUp(bool animate, float delay) {
  // Sorting comes first because the old sides in `before` are matched to the cards by list order
  // further down.
  m_tableau.sort();
  std::vector<bool> before;
  before.reserve(m_tableau.size());
  for (CCard& card : m_tableau) {
    before.push_back(card.IsFaceUp());
    card.SetFaceUp(true);
  }
  zelcore::CBaseInputMouse* mouse =
      zelcore::GlobalMouseExists() ? zelcore::CGlobalMouseGetInstance() : nullptr;
  // Covers uses HitTest, so the touch radius is set to zero for the cover tests; the pop after the
  // loops must stay paired with this call.
  if (mouse) mouse->SetRadiusTouchPick(0.0f, true);
  for (CCard& lower : m_tableau) {
    for (const CCard& upper : m_tableau) {
      if (upper.GetPlaceIndex() == lower.GetPlaceIndex()) continue;
      // Strictly higher: cards at equal height never cover each other.
      if (!(upper.GetPosition().y > lower.GetPosition().y)) continue;
      if (Covers(upper, lower, m_screenTransform)) {
        lower.SetFaceUp(false);
        break;
      }
    }
  }
  if (mouse) mouse->PopRadiusTouchPick();
  if (!animate) return;
  size_t i = 0;
  for (CCard& card : m_tableau) {
    const bool was = before[i++];
    if (card.IsFaceUp() == was) continue;
    card.SetFaceUp(was);
    const bool turnover = card.GetAdditionalKind() != CCard::KIND_NONE;
    // A two-sided card that was open and is now covered has to finish its flip face down.
    if (turnover && was) card.SetFlipEndsFaceDown(true);
    card.Flip(delay, turnover ? 0.5f : 1.0f);
  }
}

void CZadezuved::FlipTurnoverCards() {
  for (CCard& card : m_tableau) {
    if (card.IsFaceUp() && card.GetAdditionalKind() != CCard::KIND_NONE) card.Flip(0.0f, 1.0f);
  }
}

// Spreads the stock from the deck towards the leftmost place, with steps of at most half the
// deck's width. With the deck at x 300, the leftmost place at -200 and 11 cards, the step is 500 /
// 10 = 50; a deck 60 wide caps it at 30, giving 300, 270, 240 and so on.
void CZadezuved::LayoutStock(float delay) {
  const V s = DeckPosition();
  float cap = 0.0f;
  if (m_deckModel) {
    const zelmath::AABBox3<float> box = m_deckModel->GetBox();
    cap = (box.max.x - box.min.x) * 0.5f;
  }
  const size_t n = m_stock.size();
  if (n > 1) {
    m_stockSpacing = (s.x - m_placesMin.x) / static_cast<float>(n - 1);
  } else if (n == 1) {
    m_stockSpacing = cap;
  }
  if (m_stockSpacing > cap) m_stockSpacing = cap;
  float i = 0.0f;
  for (auto it = m_stock.rbegin(); it != m_stock.rend(); ++it, i += 1.0f) {
    it->MoveTo(V(s.x - i * m_stockSpacing, s.y, s.z), 0.0f, delay, 2.0f);
  }
}

void CZadezuved::AddPoints(int count, const zelmath::Vec3<float>& position) {
  const STableServices& services = TableServices();
  const float fill = services.comboFill ? services.comboFill() : 0.0f;
  // The factor runs from 1 with an empty combo to comboShare with a full one. At share 2, fill 0.5
  // and 33 points a card, one card gives 49.5, cut to 49. The fill is read before addCombo below,
  // so a move does not raise its own points.
  const float m = (services.comboShare - 1.0f) * fill + 1.0f;
  const int points = static_cast<int>(static_cast<float>(m_pointsPerCard) * m *
                                      static_cast<float>(count));
  m_score += points;
  if (FlyingPointsSwitch()) m_flyingPoints.Add(points, position, 0.0f);
  const float delay = m_cardTrails.empty() ? 1.003f : m_cardTrails.front().GetFlightTime();
  if (services.setPoints) services.setPoints(m_score, delay);
  if (services.addCombo) services.addCombo(delay);
}

// The win is tested first, so an empty tableau wins even when a bomb has exploded. Call it once
// per end: the win branch adds the stock points each time it runs.
void CZadezuved::CheckEnd() {
  const STableServices& services = TableServices();
  if (m_tableau.empty()) {
    m_state = TABLE_WON;
    OnLevelCompleted();
    const size_t n = m_stock.size();
    // Spreads the stock cards over about three seconds, with at most 0.75 between two: 12 cards
    // leave 0.25 apart, the first at 1.0 and the last at 3.75. An empty stock must not reach the
    // division.
    const float interval = n == 0 ? 0.75f : std::min(3.0f / static_cast<float>(n), 0.75f);
    const V counter = services.comboCounterPosition ? services.comboCounterPosition() : V();
    m_scoreEffect.Start(counter + V(-20.0f, 0.0f, 20.0f), 0.0f);
    float t = 1.0f;
    float last = 0.25f;
    for (auto it = m_stock.rbegin(); it != m_stock.rend(); ++it) {
      m_score += services.stockCardPoints;
      it->FlyOff(it->GetPosition(), t);
      m_scoreEffect.Add(services.stockCardPoints, it->GetPosition(), t);
      last = t;
      t += interval;
    }
    if (services.setPoints) services.setPoints(m_score, last + m_scoreEffect.GetWinDelay());
    AddLevelPlayTime();
    if (services.lockBonusButtons) services.lockBonusButtons(true);
    return;
  }
  // While the stock holds cards the level is not lost for want of a move, but an exploded bomb
  // ends it at once.
  if ((m_stock.empty() && !HasLegalMove(false)) || m_bombExploded) {
    m_state = m_bombExploded ? TABLE_LOST_BY_BOMB : TABLE_LOST;
    AddLevelPlayTime();
    if (services.lockBonusButtons) services.lockBonusButtons(true);
  }
}

void CZadezuved::AddLevelPlayTime() {
  CPlayer* player = TableCurrentPlayer();
  // A level whose play never started (ended by a developer word before its deal) has no time.
  if (!player || m_levelId < 1 || m_startTime == 0) return;
  const std::time_t seconds = TableWallClock() - m_startTime;
  // Level ids count from 1, the player's levels from 0. A clock set back during play counts as 0
  // seconds, and a span too long for 32 bits is cut to the largest value.
  player->AddLevelPlayTime(m_levelId - 1, seconds < 0 ? 0 : static_cast<int32_t>(std::min<std::time_t>(seconds, INT32_MAX)));
}

void CZadezuved::OnLevelCompleted() {
  PlaySound(L"Uroven_proiden");
  m_levelCompletedGreeting.Start();
  if (m_winEffect) m_winEffect->Start(1, 0.0f);
}

int CZadezuved::GetOpenCardKind() const {
  return m_openPile.empty() ? 0 : m_openPile.front().GetKind();
}

bool CZadezuved::HasClosedCards() const {
  return std::any_of(m_tableau.begin(), m_tableau.end(),
                     [](const CCard& c) { return !c.IsFaceUp(); });
}

// Moving tableau cards do not count here; the stock, the open pile, the score count, a bomb's
// effect and flying points do.
bool CZadezuved::IsIdle() const {
  for (const std::list<CCard>* cards : {&m_stock, &m_openPile}) {
    for (const CCard& card : *cards) {
      if (card.IsMoving()) return false;
    }
  }
  // The score count runs until it has flown to the panel.
  if (m_scoreEffect.IsRunning()) return false;
  // An exploded bomb's effect is waited for, unless it can never end (the level must end).
  if (m_bombExploded && m_cardsTimeEffect && !m_cardsTimeEffect->IsEffectWorkEnd() && m_cardsTimeEffect->CanEnd())
    return false;
  return m_flyingPoints.Count() == 0;
}

// Returns -1 for an index without a deck.
int CZadezuved::GetDeckWinProbability(int deckIndex) const {
  if (deckIndex < 0 || deckIndex >= static_cast<int>(m_decks.size())) return -1;
  return m_decks[deckIndex].m_winProbability;
}

// Drops the cards but keeps the deck entries, so GetDeckWinProbability still answers for the same
// indices.
void CZadezuved::ClearDecks() {
  for (SDeck& deck : m_decks) {
    deck.m_cards.clear();
    deck.m_additionalCards.clear();
  }
}

void CZadezuved::DebugWin(bool on) {
  if (!on) return;
  // With the tableau empty, CheckEnd takes its ordinary win branch, stock points included.
  m_tableau.clear();
  CheckEnd();
}
