// Dealing a game of the level: reload the decks, pick one, shift every value by a random
// amount, lay the first cards on the places, the rest in the stock and one on the open pile,
// top a random deck's stock up, add help jokers for a player who keeps losing, lay out or
// animate the cards and set the points scale.
//
// Where the Parts leave it open: a negative deck index deals deck 0; when the layout lost
// places, cards go only on the places that exist and the rest to the stock and open pile.
#include <algorithm>
#include <utility>

#include "table/TableMath.h"
#include "table/TableServices.h"
#include "table/Zadezuved.h"

namespace {

const int kFullDeck = 52;

// Shifts a deck value by s: a joker becomes 0, values above 13 wrap.
int ShiftedValue(int kind, int value, int s) {
  if (kind == CCard::KIND_JOKER) return 0;
  value += s;
  return value > 13 ? value - 13 : value;
}

SDeck ShuffledFullDeck() {
  SDeck deck;
  for (int kind = CCard::KIND_HEART; kind <= CCard::KIND_SPADE; ++kind) {
    for (int value = 1; value <= CCard::kValuesPerSuit; ++value) {
      CCard card;
      card.SetKind(kind);
      card.SetValue(value);
      deck.m_cards.push_back(card);
    }
  }
  // Each card, last to first, swaps with a drawn one at or before it.
  for (int i = static_cast<int>(deck.m_cards.size()) - 1; i > 0; --i) {
    int j = static_cast<int>(TableRandom() * (i + 1));
    if (j > i) j = i;
    std::swap(deck.m_cards[i], deck.m_cards[j]);
  }
  return deck;
}

}  // namespace

int CZadezuved::PointsScale(int placesCount, int pointsPerCard, float comboShare) {
  const float f = (placesCount + 15) / static_cast<float>(kFullDeck);
  const int p = pointsPerCard * placesCount;
  const int q = p - static_cast<int>(comboShare * p * -0.5f);
  int x = static_cast<int>(q / f);
  if (x > 0 && static_cast<float>(p) / x < 0.3f) x = static_cast<int>(p / 0.3f);
  return std::max(x, 1);
}

zelmath::Vec3<float> CZadezuved::DeckPosition() const {
  return m_deckModel ? m_deckModel->GetPosition3D() : zelmath::Vec3<float>();
}

void CZadezuved::StartLevel(int deckIndex, bool randomDeck, bool animate) {
  LoadDecks(m_levelId);

  m_bombExploded = false;
  m_pendingHints.clear();
  m_dealSoundStopped = false;
  m_taskSoundPlayed = false;
  m_score = 0;
  if (m_cardEffect) m_cardEffect->Stop(0);
  m_pointsPerCard = TableServices().pointsPerCard;

  // A level dealt before is cleared, also when its deal left the open pile empty (a deck with
  // no more cards than places), so that a redeal never lays a second tableau over the first.
  if (!m_openPile.empty() || !m_tableau.empty() || !m_stock.empty() || !m_removedCards.empty()) {
    for (std::list<CCard>* cards : {&m_openPile, &m_tableau, &m_removedCards}) {
      for (CCard& card : *cards) {
        card.ResetToHome();
        card.SetFaceUp(false);
      }
    }
    m_removedCards.clear();
    m_stock.clear();
    m_tableau.clear();
    m_openPile.clear();
    m_chainFlights.clear();
    m_lockKeyFlights.clear();
  }
  m_undoHistory.clear();
  m_cardTrails.clear();
  m_state = TABLE_PLAYING;
  m_dealt = false;

  if (randomDeck || m_decks.empty()) {
    m_decks.clear();
    m_decks.push_back(ShuffledFullDeck());
  }

  size_t d = deckIndex < 0 ? 0 : static_cast<size_t>(deckIndex);
  if (d >= m_decks.size()) d = m_decks.size() - 1;
  const SDeck& deck = m_decks[d];
  const int n = static_cast<int>(deck.m_cards.size());
  const int s = static_cast<int>(TableRandom() * 12.0f);
  const int onPlaces = std::min(m_placesCount, static_cast<int>(m_places.size()));

  size_t a = 0;
  for (int i = 0; i < n; ++i) {
    CCard c = deck.m_cards[i];
    c.SetValue(ShiftedValue(c.GetKind(), c.GetValue(), s));
    if (i < onPlaces) {
      m_tableau.push_back(c);
      CCard& placed = m_tableau.back();
      placed.SetPlace(i + 1, m_places[i]);
      if (CCard::IsLockOrKey(placed.GetKind())) {
        if (m_deckModel) c.SetPosition(DeckPosition());
        m_stock.push_back(c);
      } else if (placed.GetAdditionalKind() != CCard::KIND_NONE && a < deck.m_additionalCards.size()) {
        const CCard& side = deck.m_additionalCards[a++];
        placed.SwapSides(1.0f);
        placed.SetKind(side.GetKind());
        placed.SetValue(ShiftedValue(side.GetKind(), side.GetValue(), s));
        placed.SwapSides(1.0f);
      }
    } else if (i < n - 1) {
      if (m_deckModel) c.SetPosition(DeckPosition());
      m_stock.push_back(c);
    } else {
      c.SetFaceUp(true);
      m_openPile.push_back(c);
    }
  }

  if (randomDeck && m_placesCount >= n - 21) {
    const int k = m_placesCount - n + 21;
    const zelmath::Vec3<float> origin = DeckPosition();
    for (int j = 0; j < k; ++j) {
      CCard extra;
      extra.SetKind(static_cast<int>(TableRandom() * 4.99f + 1.0f));
      extra.SetValue(static_cast<int>(TableRandom() * 12.99f + 1.0f));
      m_stock.push_front(extra);
      const float m = static_cast<float>(m_stock.size());
      m_stock.front().SetPosition(
          zelmath::Vec3<float>(origin.x - m * m_stockSpacing, origin.y, origin.z));
    }
  }

  FitToScreen();
  if (m_winEffect2) m_winEffect2->Stop(3);
  if (m_winEffect) m_winEffect->Stop(3);
  InsertHelpJokers();
  if (animate) {
    AnimateDeal();
  } else {
    LayoutAtOnce();
  }

  const STableServices& services = TableServices();
  const int fullScale = PointsScale(m_placesCount, services.pointsPerCard, services.comboShare);
  if (services.resetScales) services.resetScales(fullScale);
}

void CZadezuved::InsertHelpJokers() {
  auto record = TableServices().levelRecord;
  if (!record) return;
  const STableLevelRecord level = record(m_levelId);
  if (level.wins < 0 || level.stars >= 3) return;
  const int k = static_cast<int>(level.losses / (level.wins + 1.0) / 5.0);
  if (k <= 0) return;
  const double base = (k / 3.0) * 0.45;
  for (int i = 0; i < k; ++i) {
    if (TableRandom() < (1.0 - static_cast<double>(i) / k) * base + 0.5) InsertHelpJoker();
  }
}

void CZadezuved::InsertHelpJoker() {
  if (m_stock.empty()) return;
  const int size = static_cast<int>(m_stock.size());
  int p = static_cast<int>(size * TableRandom());
  if (p >= size) p = size - 1;
  CCard joker;
  joker.SetKind(CCard::KIND_JOKER);
  joker.SetValue(31);
  auto at = m_stock.begin();
  std::advance(at, p);
  m_stock.insert(at, joker);
}

void CZadezuved::LayoutAtOnce() {
  if (m_openCardModel) {
    float x0 = 0.0f;
    float w = 0.0f;
    if (m_deckModel) {
      x0 = m_deckModel->GetPosition3D().x;
      const zelmath::AABBox3<float> box = m_deckModel->GetBox();
      w = box.max.x - box.min.x;
    }
    const float cap = w * 0.5f;
    if (m_stock.size() >= 2) {
      m_stockSpacing = (x0 - m_placesMin.x) / static_cast<float>(m_stock.size() - 1);
    } else if (m_stock.size() == 1) {
      m_stockSpacing = cap;
    }
    if (m_stockSpacing > cap) m_stockSpacing = cap;
    if (m_deckModel) {
      const zelmath::Vec3<float> origin = m_deckModel->GetPosition3D();
      float i = 0.0f;
      for (auto it = m_stock.rbegin(); it != m_stock.rend(); ++it, i += 1.0f) {
        it->SetPosition(zelmath::Vec3<float>(origin.x - i * m_stockSpacing, origin.y, origin.z));
      }
    }
    for (CCard& card : m_openPile) {
      card.SetFaceUp(true);
      card.SetPosition(m_openCardModel->GetPosition3D());
    }
  }
  UpdateFaceUp(false, 0.0f);
  m_dealt = true;
}

void CZadezuved::AnimateDeal() {
  for (CCard& card : m_stock) card.SetPosition(m_placesMin);
  UpdateFaceUp(false, 0.0f);
  float delay = 0.0f;
  for (CCard& card : m_tableau) {
    const zelmath::Vec3<float> p = card.GetPosition();
    card.SetPosition(m_placesMin);
    card.SetRotation(zelmath::Vec3<float>(0.0f, 0.0f, 1.0f));
    card.MoveTo(p, 0.0f, delay, 1.0f);
    card.TurnTo(card.GetHomeRotation(), delay);
    card.SetFaceUp(false);
    delay += 0.2f;
  }
  delay += 0.5f;
  if (m_openCardModel) {
    for (CCard& card : m_openPile) {
      card.SetFaceUp(false);
      card.SetPosition(m_placesMin);
      card.Flip(delay, 1.0f);
      card.MoveTo(m_openCardModel->GetPosition3D(), 0.0f, delay, 1.0f);
      delay += 1.0f;
    }
  }
  LayoutStock(delay);
  PlaySound(L"Vyletayut_karty_1");
}
