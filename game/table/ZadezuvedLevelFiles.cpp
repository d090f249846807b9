// The level's files: the deck file in its .dat and XML forms, and the layout model file whose
// models are the tableau places.
//
// Neither deck form sizes anything from a count the file cannot hold: a .dat MaxId below -1, or
// a MaxId or CardCount larger than the bytes left can hold, fails the read; an XML MaxId outside
// -1 to 999 is refused. A card whose kind and value no card has (IsDeckCard) fails the read of
// either form with a line (the refused XML form leaves no deck). A failed .dat read is not mixed with the XML form: the XML form starts
// from empty decks.
#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <memory>
#include <new>
#include <vector>

#include "core/DebugLog.h"
#include "core/FileWinPC.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/MaxAnim.h"
#include "scene/StaticObject3D.h"
#include "table/ModelCache.h"
#include "table/TableMath.h"
#include "table/TableServices.h"
#include "table/Zadezuved.h"

namespace {

const wchar_t kSource[] = L"..\\Source\\Game\\Zadezuved";
const int kLastLevel = 60;
const int kXmlMaxDeckId = 999;
const unsigned kPlaceFlags = zelgame::MODEL_LOAD_PLACED;

std::wstring LevelFileName(const wchar_t* pattern, int levelId) {
  wchar_t name[128];
  std::swprintf(name, 128, pattern, levelId);
  return name;
}

// Little-endian 32-bit fields of a byte buffer.
class CFieldReader {
 public:
  explicit CFieldReader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
  bool Read(int32_t& value) {
    if (m_at + 4 > m_bytes.size()) return false;
    const uint8_t* p = &m_bytes[m_at];
    value = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                 static_cast<uint32_t>(p[2]) << 16 |
                                 static_cast<uint32_t>(p[3]) << 24);
    m_at += 4;
    return true;
  }
  // Whether `count` records of `fields` fields each can still follow.
  bool Holds(int64_t count, int64_t fields) const {
    return count >= 0 && count * fields * 4 <= static_cast<int64_t>(m_bytes.size() - m_at);
  }

 private:
  const std::vector<uint8_t>& m_bytes;
  size_t m_at = 0;
};

// The kinds and values cards have: a suit 1 to 13, a joker 0, 31 or 1 to 13, a lock or a key
// -1. A second side may also be of kind 0, which an XML record with AdditionalSuit 0 gives,
// with a value up to 13.
bool IsDeckCard(int kind, int value, bool secondSide) {
  if (kind >= CCard::KIND_HEART && kind <= CCard::KIND_SPADE) return value >= 1 && value <= 13;
  if (kind == CCard::KIND_JOKER) return value == 0 || value == 31 || (value >= 1 && value <= 13);
  if (CCard::IsLockOrKey(kind)) return value == -1;
  return secondSide && kind == CCard::KIND_NONE && value >= 0 && value <= 13;
}

bool CheckDeckCard(const std::wstring& file, size_t deck, int kind, int value, bool secondSide) {
  if (IsDeckCard(kind, value, secondSide)) return true;
  ZEL_LOG_ERROR("", kSource, L"Deck file %ls: deck %u has a %lscard of kind %d, value %d: refused", file.c_str(),
                unsigned(deck), secondSide ? L"second-side " : L"", kind, value);
  return false;
}

CCard DeckCard(int kind, int value) {
  CCard card;
  card.SetKind(kind);
  card.SetValue(value);
  return card;
}

int IntAttribute(const zelxml::TiXmlElement* element, const char* name, int fallback) {
  int value = fallback;
  element->Attribute(name, &value);
  return value;
}

}  // namespace

bool CZadezuved::ReadLevelDat(int levelId, bool withCards) {
  const std::wstring name = LevelFileName(L"Data\\GameLevels\\Level_%d.dat", levelId);
  zelfile::CFileWinPC file;
  if (!file.OpenFS(name.c_str(), 0, true, 0)) {
    zelcore::LogMessage("", zelcore::LOG_ERROR, kSource, 1315, L"Reading deck dat file");
    return false;
  }
  std::vector<uint8_t> bytes(file.Size());
  const bool whole = bytes.empty() || file.Read(bytes.data(), static_cast<DWORD>(bytes.size()), 1) == 1;
  file.Close();
  if (!whole) return false;

  CFieldReader reader(bytes);
  int32_t maxId = 0;
  if (!reader.Read(maxId)) return false;
  // Every deck needs at least its three header fields. Like a short file, a count the file
  // cannot hold is not logged here: the caller's fallback is.
  if (maxId < -1 || !reader.Holds(static_cast<int64_t>(maxId) + 1, 3)) return false;
  m_decks.resize(static_cast<size_t>(maxId) + 1);
  for (size_t n = 0; n < m_decks.size(); ++n) {
    SDeck& deck = m_decks[n];
    int32_t deckId = 0;
    int32_t winProbability = 0;
    int32_t cardCount = 0;
    if (!reader.Read(deckId) || !reader.Read(winProbability) || !reader.Read(cardCount)) return false;
    deck.m_deckId = deckId;
    deck.m_winProbability = winProbability;
    if (!reader.Holds(cardCount, 4)) return false;
    for (int32_t i = 0; i < cardCount; ++i) {
      int32_t suit = 0, value = 0, additionalSuit = 0, additionalValue = 0;
      if (!reader.Read(suit) || !reader.Read(value) || !reader.Read(additionalSuit) ||
          !reader.Read(additionalValue)) {
        return false;
      }
      if (!withCards) continue;
      if (!CheckDeckCard(name, n, suit, value, false)) return false;
      if (additionalSuit > 0 && !CheckDeckCard(name, n, additionalSuit, additionalValue, true)) return false;
      deck.m_cards.push_back(DeckCard(suit, value));
      if (additionalSuit > 0) deck.m_additionalCards.push_back(DeckCard(additionalSuit, additionalValue));
    }
  }
  return true;
}

bool CZadezuved::ReadLevelXml(int levelId, bool withCards) {
  const std::wstring name = LevelFileName(L"Data/GameLevels/Level_%d.xml", levelId);
  zelxml::TiXmlDocument document;
  if (!document.LoadFile(name)) return false;
  const zelxml::TiXmlElement* level = document.FirstChildElementUpper("Level");
  if (!level) return false;
  const int maxId = IntAttribute(level, "MaxId", 0);
  if (maxId < -1 || maxId > kXmlMaxDeckId) {
    ZEL_LOG_ERROR("", kSource, L"Deck file %ls: MaxId %d refused", name.c_str(), maxId);
    return false;
  }
  m_decks.resize(static_cast<size_t>(maxId + 1));
  size_t n = 0;
  for (const zelxml::TiXmlElement* element = level->FirstChildElementUpper("Deck");
       element && n < m_decks.size(); element = element->NextSiblingElementUpper("Deck"), ++n) {
    SDeck& deck = m_decks[n];
    deck.m_deckId = IntAttribute(element, "DeckId", deck.m_deckId);
    deck.m_winProbability = IntAttribute(element, "WinProbability", deck.m_winProbability);
    if (!withCards) continue;
    for (const zelxml::TiXmlElement* card = element->FirstChildElementUpper("Card"); card;
         card = card->NextSiblingElementUpper("Card")) {
      const int suit = IntAttribute(card, "Suit", 0), value = IntAttribute(card, "Value", 0);
      if (!CheckDeckCard(name, n, suit, value, false)) return m_decks.clear(), false;
      deck.m_cards.push_back(DeckCard(suit, value));
      if (card->Attribute("AdditionalSuit")) {
        const int additionalSuit = IntAttribute(card, "AdditionalSuit", 0);
        const int additionalValue = IntAttribute(card, "AdditionalValue", 0);
        if (!CheckDeckCard(name, n, additionalSuit, additionalValue, true)) return m_decks.clear(), false;
        deck.m_additionalCards.push_back(DeckCard(additionalSuit, additionalValue));
      }
    }
  }
  return true;
}

void CZadezuved::LoadDecks(int levelId) {
  m_decks.clear();
  m_decks.reserve(20);
  if (ReadLevelDat(levelId, true)) return;
  zelcore::LogMessage("", zelcore::LOG_ERROR, kSource, 1386,
                      L"Level Dat Error. Start load from xml, level %d", levelId);
  m_decks.clear();
  ReadLevelXml(levelId, true);
}

bool CZadezuved::CheckAllLevels() {
  for (int levelId = 1; levelId <= kLastLevel; ++levelId) {
    m_decks.clear();
    if (!ReadLevelDat(levelId, true)) return false;
  }
  return true;
}

std::vector<CMaxAnim*> CZadezuved::LoadChainBreak() {
  // Thirteen entries, 0 to 11 the pieces "A_DetalBlocker_02" to "_13" flying off a broken
  // chain; a piece whose animation does not load stays a null entry, and entry 12 stays null.
  // The pieces are read once, by the model cache; every chained place plays its own instances.
  std::vector<CMaxAnim*> group(13, nullptr);
  CModelCache* cache = CModelCache::GetInstance();
  for (int k = 2; k <= 13; ++k) {
    if (const CMaxAnim* piece = cache->GetChainBreakPiece(k)) group[k - 2] = piece->Instance().release();
  }
  return group;
}

void CZadezuved::LoadLevel(int levelId) {
  CModelCache* cache = CModelCache::GetInstance();
  m_levelCompletedGreeting.SetModel(cache->FindModel(L"Greatings.ZELM", L"Greatings_LevelCompleted_text"));
  m_winEffect = cache->GetWinEffect();
  m_winEffect2 = cache->GetWinEffect2();
  if (m_winEffect) m_winEffect->Stop(0);
  if (m_winEffect2) m_winEffect2->Stop(0);

  m_levelId = levelId;
  m_stock.clear();
  m_tableau.clear();
  m_openPile.clear();
  // Cards a lock-and-key pair took out of play keep their places too: they go with the level.
  m_removedCards.clear();
  m_chainFlights.clear();
  m_lockKeyFlights.clear();

  m_decks.clear();
  m_decks.reserve(10);
  if (!ReadLevelDat(levelId, false)) {
    m_decks.clear();
    ReadLevelXml(levelId, false);
    std::sort(m_decks.begin(), m_decks.end(), [](const SDeck& a, const SDeck& b) {
      return a.m_winProbability < b.m_winProbability;
    });
  }

  const std::wstring layout = LevelFileName(L"Level_%d.ZELT", levelId);
  const std::vector<std::wstring> names = ListTableModels(layout);
  m_placesCount = static_cast<int>(names.size());
  m_featureKind = 0;
  m_levelKinds.clear();
  SFeatureScan features;
  for (const std::wstring& listed : names) {
    ITablePlace* place = LoadTablePlace(layout, listed, kPlaceFlags);
    if (!place) continue;
    const std::wstring name = place->GetNameModel();
    if (NameHasTag(name, L"011")) {
      delete place;
      --m_placesCount;
      ZEL_LOG_ERROR("", kSource, L"Loading of %ls in %ls", name.c_str(), layout.c_str());
      continue;
    }
    place->SetScaleZ(0.95f);
    const zelmath::Vec3<float> direction = place->GetDirection3D();
    if (direction.z < 0.3f) place->SetDirection3D(TurnAboutY(direction, kTablePi));
    const zelmath::Vec3<float> position = place->GetPosition3D();
    if (position.x < m_placesMin.x) m_placesMin.x = position.x;
    if (NameHasTag(name, L"Blocked")) m_blockerAnims.push_back(LoadChainBreak());
    m_places.push_back(place);
    features.Add(name);
  }
  m_featureKind = features.Kind();
  m_levelKinds = features.Kinds();
  if (m_openCardModel && m_cardEffect) m_cardEffect->SetPosition3D(m_openCardModel->GetPosition3D());
  FitToScreen();
}
