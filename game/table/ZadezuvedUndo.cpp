// Taking back the newest move of the undo history, animated: a played card flies back to its
// place, a drawn card back onto the stock (with the chain whose automatic draw it was), a
// spent open card back from the right, a lock-and-key pair drops back from above, the joker
// leaves, and a gather returns all its cards. Points, combo and the level state stay.
#include "table/Zadezuved.h"

namespace {
using V = zelmath::Vec3<float>;
}  // namespace

void CZadezuved::UndoMove() {
  if (m_undoHistory.empty()) return;
  const SUndoRecord record = m_undoHistory.front();
  const V& p = record.m_position;
  switch (record.m_kind) {
    case UNDO_PLAY: {
      if (m_openPile.empty()) return;
      PlaySound(L"Karta_pereletaet");
      m_tableau.push_back(m_openPile.front());
      m_openPile.pop_front();
      m_inputHold = true;
      CCard& card = m_tableau.back();
      card.MoveTo(p, 0.2f, 0.0f, 1.0f);
      card.TurnTo(card.GetHomeRotation(), 0.0f);
      m_undoHistory.pop_front();
      m_tableau.sort();
      FlipTurnoverCards();
      return;
    }
    case UNDO_DRAW: {
      if (m_openPile.empty()) return;
      PlaySound(L"Perevorachivaem_kartu_s_kolody");
      m_stock.push_back(m_openPile.front());
      m_openPile.pop_front();
      CCard& card = m_stock.back();
      card.MoveTo(p, 0.05f, 0.0f, 1.0f);
      card.Flip(0.3f, 1.0f);
      m_undoHistory.pop_front();
      // The automatic draw after a chain is taken back with the chain. Both were one move,
      // which turned the turnover cards once: the chain's undo turns them back.
      const bool withChain = !m_undoHistory.empty() && m_undoHistory.front().m_kind == UNDO_CHAIN &&
                             m_undoHistory.front().m_position.z > 0.0f;
      if (withChain) UndoMove();
      LayoutStock(0.0f);
      if (!withChain) FlipTurnoverCards();
      return;
    }
    case UNDO_CHAIN: {
      if (m_removedCards.empty()) return;
      // Found by face: with two equal faces the lower card is chained again.
      const int chained = static_cast<int>(p.y);
      for (CCard& card : m_tableau) {
        if (card.GetIndex() != chained) continue;
        card.SetChained(true);
        break;
      }
      m_openPile.push_front(m_removedCards.back());
      m_removedCards.pop_back();
      if (m_openCardModel) {
        CCard& open = m_openPile.front();
        open.SetPosition(V(700.0f, 0.0f, 0.0f));
        open.MoveTo(OpenCardPosition(), 0.3f, 0.0f, 1.0f);
      }
      FlipTurnoverCards();
      m_undoHistory.pop_front();
      return;
    }
    case UNDO_PAIR_OTHER:
    case UNDO_PAIR_PLAYED:
      for (int i = 0; i < 2 && !m_undoHistory.empty() && !m_removedCards.empty(); ++i) {
        const V at = m_undoHistory.front().m_position;
        CCard card = m_removedCards.back();
        card.SetPosition(at + V(0.0f, 0.0f, 500.0f));
        card.MoveTo(at, 0.2f, 0.0f, 1.0f);
        m_undoHistory.pop_front();
        m_tableau.push_back(card);
        m_removedCards.pop_back();
      }
      m_tableau.sort();
      FlipTurnoverCards();
      return;
    case UNDO_JOKER:
      PlaySound(L"Bonus_dzhoker");
      if (!m_openPile.empty()) m_openPile.pop_front();
      m_undoHistory.pop_front();
      m_jokerCard.SetPosition(OpenCardPosition());
      m_jokerCard.MoveTo(V(500.0f, 0.0f, 500.0f), 0.5f, 0.0f, 1.0f);
      return;
    case UNDO_GATHERED_OPEN:
    case UNDO_GATHERED_PAIR:
      UndoGather();
      return;
    default:
      // A group start alone, or an unknown kind: left in place.
      return;
  }
}

void CZadezuved::UndoGather() {
  PlaySound(L"Bonus_snimayuschii_karty");
  std::vector<CCard> taken;
  std::vector<V> places;
  while (!m_undoHistory.empty()) {
    const SUndoRecord& record = m_undoHistory.front();
    if (record.m_kind == UNDO_GATHERED_OPEN && !m_openPile.empty()) {
      taken.push_back(m_openPile.front());
      m_openPile.pop_front();
    } else if (record.m_kind == UNDO_GATHERED_PAIR && !m_removedCards.empty()) {
      taken.push_back(m_removedCards.back());
      m_removedCards.pop_back();
    } else {
      break;
    }
    places.push_back(record.m_position);
    m_undoHistory.pop_front();
  }
  // The card gathered last comes back first.
  float delay = static_cast<float>(taken.size()) * 0.2f;
  for (size_t i = taken.size(); i-- > 0;) {
    m_tableau.push_back(taken[i]);
    m_tableau.back().MoveTo(places[i], 0.2f, delay, 1.0f);
    delay -= 0.2f;
  }
  if (!m_undoHistory.empty() && m_undoHistory.front().m_kind == UNDO_GATHER_START) m_undoHistory.pop_front();
  m_inputHold = true;
}
