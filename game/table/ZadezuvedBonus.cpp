// The five bonuses on the table: showing the closed cards for five seconds, five random cards
// flown into the stock, every face-up card gathered onto the open pile (locks with keys as
// pairs), a joker as the open card, and play resumed with extra cards after running out of
// moves. The in-level panel decides whether a bonus may run and spends it.
#include "table/TableMath.h"
#include "table/TableServices.h"
#include "table/Zadezuved.h"

namespace {
using V = zelmath::Vec3<float>;
const V kBonusCardStart(500.0f, 0.0f, 500.0f);
}  // namespace

// A second call while the cards are showing sets the time back to 5 s but keeps the current level,
// so the fade does not start over.
void CZadezuved::BonusShowClosedCards() {
  PlaySound(L"Bonus_zakrytye_karty");
  m_showClosedCards = true;
  m_showClosedTime = 5.0f;
}

// The level climbs by dt while more than 1 s remains and falls during the last second. With dt =
// 0.25 it reaches 1.0 after four frames, then alternates between 1.25 and 1.0, since the cap acts
// a frame later; from 1 s left it drops to 0.
void CZadezuved::UpdateShowClosedCards(float dt) {
  if (!m_showClosedCards) return;
  m_showClosedTime -= dt;
  if (m_showClosedTime > 1.0f) {
    if (m_showClosedLevel > 1.0f) {
      m_showClosedLevel = 1.0f;
    } else {
      m_showClosedLevel += dt;
    }
  } else if (m_showClosedLevel < 0.0f) {
    m_showClosedLevel = 0.0f;
  } else {
    m_showClosedLevel -= dt;
  }
  // Sets the level to exactly 0 whatever the frame steps left over, so the next showing fades in
  // from the start.
  if (m_showClosedTime <= 0.0f) {
    m_showClosedTime = 0.0f;
    m_showClosedLevel = 0.0f;
    m_showClosedCards = false;
  }
}

void CZadezuved::BonusAddCards() {
  PlaySound(L"Bonus_5_kart");
  CountTutorialAction();
  const V s = DeckPosition();
  for (int i = 0; i < 5; ++i) {
    CCard card;
    // The cast truncates: a draw of 0 gives 1, and even a draw of 1 gives 4.99, so kinds stay
    // within 1 to 4 and, likewise, values within 1 to 13.
    card.SetKind(static_cast<int>(TableRandom() * 3.99f + 1.0f));
    card.SetValue(static_cast<int>(TableRandom() * 12.99f + 1.0f));
    m_stock.push_front(card);
    CCard& added = m_stock.front();
    added.SetPosition(kBonusCardStart);
    const float n = static_cast<float>(m_stock.size());
    added.FlyVia(V(s.x - n * m_stockSpacing, s.y, s.z), V(s.x - 700.0f, 0.0f, (500.0f + s.z) * 0.5f),
                 static_cast<float>(i) * 0.5f, 0.3f);
  }
  // Must follow the loop, since the row's slots depend on the final stock size. The delay of 3.5
  // exceeds the largest stagger above, 4 * 0.5 = 2.0.
  LayoutStock(3.5f);
}

void CZadezuved::ContinueWithExtraCards() {
  BonusAddCards();
  // The callback is optional and runs after the cards are added but before the state is set back
  // to playing.
  auto refresh = TableServices().refreshPanel;
  if (refresh) refresh();
  m_state = TABLE_PLAYING;
}

void CZadezuved::BonusGatherOpenCards() {
  PlaySound(L"Bonus_snimayuschii_karty");
  CountTutorialAction();
  // The marker goes in first; the records of this gather then pile up in front of it, newest
  // first.
  m_undoHistory.push_front(SUndoRecord{UNDO_GATHER_START, V()});
  const V open = OpenCardPosition();
  int count = 0;
  float delay = 0.0f;
  std::vector<int> locks, keys;
  for (auto it = m_tableau.begin(); it != m_tableau.end();) {
    if (!it->IsFaceUp()) {
      ++it;
      continue;
    }
    // Locks and keys stay on the tableau in this pass; their place numbers are noted for pairing
    // below.
    if (CCard::IsLockOrKey(it->GetKind())) {
      (it->GetKind() == CCard::KIND_LOCK ? locks : keys).push_back(it->GetPlaceIndex());
      ++it;
      continue;
    }
    // The pile gets a copy, so the original still holds the old position for the undo record until
    // it is erased. The last card gathered ends at the front, as the open card.
    m_openPile.push_front(*it);
    CCard& gathered = m_openPile.front();
    gathered.MoveTo(open, 0.2f, delay, 1.0f);
    gathered.TurnTo(V(0.0f, 0.0f, 1.0f), delay);
    m_undoHistory.push_front(SUndoRecord{UNDO_GATHERED_OPEN, it->GetPosition()});
    it = m_tableau.erase(it);
    delay += 0.2f;
    ++count;
  }
  auto onPlace = [&](int number) {
    for (auto it = m_tableau.begin(); it != m_tableau.end(); ++it) {
      if (it->GetPlaceIndex() == number) return it;
    }
    return m_tableau.end();
  };
  // Pairs the first lock with the first key, and so on; with two locks and one key, the second
  // lock stays on the tableau.
  for (size_t i = 0; i < locks.size() && i < keys.size(); ++i) {
    auto lock = onPlace(locks[i]);
    auto key = onPlace(keys[i]);
    if (lock == m_tableau.end() || key == m_tableau.end()) continue;
    m_lockKeyFlights.emplace_back();
    // The flight and both undo records need the original positions, so they come before
    // SetPosition(open) below.
    m_lockKeyFlights.back().Init(ModelOf(*lock), ModelOf(*key), lock->GetPosition(), key->GetPosition());
    m_undoHistory.push_front(SUndoRecord{UNDO_GATHERED_PAIR, lock->GetPosition()});
    m_undoHistory.push_front(SUndoRecord{UNDO_GATHERED_PAIR, key->GetPosition()});
    count += 2;
    for (auto card : {lock, key}) {
      card->SetPosition(open);
      m_removedCards.push_back(*card);
    }
    m_tableau.erase(lock);
    m_tableau.erase(key);
  }
  AddPoints(count, V());
  // If the marker is still in front, nothing was gathered, and it is dropped so that no empty
  // gather remains in the history.
  if (m_undoHistory.front().m_kind == UNDO_GATHER_START) m_undoHistory.pop_front();
  // Each plain card added 0.2 to the delay, so after three of them uncovered cards wait 0.6; pairs
  // add nothing.
  UpdateFaceUp(true, delay);
}

void CZadezuved::BonusAddJoker() {
  PlaySound(L"Bonus_dzhoker");
  CCard joker;
  joker.SetKind(CCard::KIND_JOKER);
  joker.SetValue(0);
  joker.SetFaceUp(true);
  joker.SetPosition(kBonusCardStart);
  m_openPile.push_front(joker);
  m_openPile.front().MoveTo(OpenCardPosition(), 0.5f, 0.0f, 1.0f);
  // The recorded position is the joker's starting point, as it never lay on the table; the former
  // open card stays beneath it in the pile.
  m_undoHistory.push_front(SUndoRecord{UNDO_JOKER, kBonusCardStart});
  CountTutorialAction();
}
