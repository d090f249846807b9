// The table's construction, resources and release, and the steps that the play completes.
// Level files are in ZadezuvedLevelFiles.cpp, the deal in ZadezuvedDeal.cpp.
#include "table/Zadezuved.h"

#include <utility>


#include "effects/MaxAnim.h"
#include "table/ModelCache.h"
#include "table/TableServices.h"
#include "table/TableSound.h"
#include "scene/StaticObject3D.h"

namespace {
const wchar_t kCardFile[] = L"Card.ZELM";
const wchar_t kDeckFile[] = L"DeckOfCards.ZELT";
const unsigned kPlaceFlags = zelgame::MODEL_LOAD_PLACED;
}  // namespace

CZadezuved::CZadezuved()
    : m_winEffect(nullptr),
      m_winEffect2(nullptr),
      m_autoPlay(false),
      m_autoPlayClick(false),
      m_autoPlayStepDone(false),
      m_levelId(-1),
      m_deckModel(nullptr),
      m_openCardModel(nullptr),
      m_featureKind(0),
      m_stockSpacing(0.0f),
      m_showClosedTime(0.0f),
      m_showClosedLevel(0.0f),
      m_placesCount(0),
      m_bombExploded(false),
      m_showClosedCards(false),
      m_dealt(false),
      m_inputHold(false),
      m_showPlaces(false),
      m_state(0),
      m_startTime(0),
      m_score(0),
      m_pointsPerCard(0),
      m_tutorialActions(0),
      m_cardEffect(nullptr),
      m_cardsTimeEffect(nullptr),
      m_dealSoundStopped(false),
      m_taskSoundPlayed(false) {}

CZadezuved::~CZadezuved() = default;

// Can run again for another island: cached pictures are just looked up anew, while the two place
// models and the card effect are deleted first because the table owns them. The island name
// affects the card back file alone, so "Forest" reads "Forest_CardBack.ZELM".
void CZadezuved::LoadResources(const std::wstring& islandName) {
  CModelCache* cache = CModelCache::GetInstance();
  m_cardsTimeEffect = cache->GetCardsTimeEffect();
  m_flyingPoints.LoadDigits();
  m_scoreEffect.LoadDigits();

  // The size here, the name list and the loop bound must agree; another bomb picture changes all
  // three.
  m_bombModels.assign(5, nullptr);
  const wchar_t* bombNames[] = {L"Card_bomb", L"Podlojka_loader", L"Loader_bomb_01",
                                L"Loader_bomb_02", L"Loader_bomb_03"};
  for (int i = 0; i < 5; ++i) m_bombModels[i] = cache->FindModel(kCardFile, bombNames[i]);

  m_cardModels.assign(CCard::PICTURE_COUNT, nullptr);
  // Each face in the slot of its picture index (GetIndex).
  const wchar_t* suitNames[] = {L"Card_Heart_", L"Card_Diamond_", L"Card_Club_", L"Card_Spade_"};
  for (int suit = 0; suit < 4; ++suit) {
    for (int v = 1; v <= CCard::kValuesPerSuit; ++v) {
      // Values count from 1 but slots from 0, hence the - 1. With 13 values a suit, the five of
      // clubs (suit 2) loads "Card_Club_5" into slot 2 * 13 + 5 - 1 = 30.
      m_cardModels[suit * CCard::kValuesPerSuit + v - 1] = cache->FindModel(kCardFile, suitNames[suit] + std::to_wstring(v));
    }
  }
  const std::pair<int, const wchar_t*> extras[] = {{CCard::PICTURE_JOKER, L"Card_Joker_Red"},
                                                   {CCard::PICTURE_CHAIN, L"Blocker"},
                                                   {CCard::PICTURE_LOCK, L"Card_lock"},
                                                   {CCard::PICTURE_KEY, L"Card_key"},
                                                   {CCard::PICTURE_TURNOVER, L"Turnover"}};
  for (const auto& extra : extras) m_cardModels[extra.first] = cache->FindModel(kCardFile, extra.second);
  const std::wstring backFile = islandName + L"_CardBack.ZELM";
  m_cardModels[CCard::PICTURE_BACK_SHADOW] = cache->FindModel(backFile, L"CardBack_Shadow");
  m_cardModels[CCard::PICTURE_BACK] = cache->FindModel(backFile, L"CardBack");

  // Deleting null does nothing, so this also serves the first load and a load after ReleaseModels,
  // which nulls both pointers.
  delete m_deckModel;
  delete m_openCardModel;
  m_deckModel = LoadTablePlace(kDeckFile, L"Deck", kPlaceFlags);
  m_openCardModel = LoadTablePlace(kDeckFile, L"Card", kPlaceFlags);

  // Slots were preset to null above, so one that got no picture is skipped here.
  for (ITableModel* model : m_cardModels) {
    if (model) model->SetRender2D(0);
  }

  delete m_cardEffect;
  m_cardEffect = LoadTableEffect(L"Data/Particles/Zadezuved_GamePanel_Card", zelgame::MODEL_LOAD_PLACED_TEXTURED);
  // Stopped at once so that loading does not leave it running; StartLevel stops it again before
  // each deal.
  if (m_cardEffect) m_cardEffect->Stop(0);

  // This joker is a separate member, in none of the card lists, and waits at a far position.
  m_jokerCard.SetKind(CCard::KIND_JOKER);
  m_jokerCard.SetValue(0);
  m_jokerCard.SetPosition(zelmath::Vec3<float>(1000.0f, 0.0f, 1000.0f));
}

// Card and bomb pictures and m_cardsTimeEffect are left alone because they come from the cache.
// The owned pointers are nulled, so a second call does nothing and DeckPosition then returns the
// zero vector.
void CZadezuved::ReleaseModels() {
  for (std::vector<CMaxAnim*>& group : m_blockerAnims) {
    for (CMaxAnim* anim : group) delete anim;
    group.clear();
  }
  m_blockerAnims.clear();
  delete m_deckModel;
  m_deckModel = nullptr;
  delete m_openCardModel;
  m_openCardModel = nullptr;
  delete m_cardEffect;
  m_cardEffect = nullptr;
}

// StartLevel hands these pointers to the tableau cards through SetPlace, so cards dealt earlier
// should not outlive this call in use. m_placesCount keeps its value; the deal takes the smaller
// of it and the list's size.
void CZadezuved::DeletePlaces() {
  for (ITablePlace* place : m_places) delete place;
  m_places.clear();
}

void CZadezuved::PlaySound(const std::wstring& name) { PlayTableSound(name); }


