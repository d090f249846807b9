// The table's construction, resources and release, and the steps that the play completes.
// Level files are in ZadezuvedLevelFiles.cpp, the deal in ZadezuvedDeal.cpp.
#include "table/Zadezuved.h"

#include "effects/MaxAnim.h"
#include "table/ModelCache.h"
#include "table/TableServices.h"
#include "table/TableSound.h"

namespace {
const wchar_t kCardFile[] = L"Card.ZELM";
const wchar_t kDeckFile[] = L"DeckOfCards.ZELT";
const unsigned kPlaceFlags = 9;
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

void CZadezuved::LoadResources(const std::wstring& islandName) {
  CModelCache* cache = CModelCache::GetInstance();
  m_cardsTimeEffect = cache->GetCardsTimeEffect();
  m_flyingPoints.LoadDigits();
  m_scoreEffect.LoadDigits();

  m_bombModels.assign(5, nullptr);
  const wchar_t* bombNames[] = {L"Card_bomb", L"Podlojka_loader", L"Loader_bomb_01",
                                L"Loader_bomb_02", L"Loader_bomb_03"};
  for (int i = 0; i < 5; ++i) m_bombModels[i] = cache->FindModel(kCardFile, bombNames[i]);

  m_cardModels.assign(59, nullptr);
  for (int v = 1; v <= 13; ++v) {
    const std::wstring value = std::to_wstring(v);
    m_cardModels[v - 1] = cache->FindModel(kCardFile, L"Card_Heart_" + value);
    m_cardModels[12 + v] = cache->FindModel(kCardFile, L"Card_Diamond_" + value);
    m_cardModels[25 + v] = cache->FindModel(kCardFile, L"Card_Club_" + value);
    m_cardModels[38 + v] = cache->FindModel(kCardFile, L"Card_Spade_" + value);
  }
  const wchar_t* extraNames[] = {L"Card_Joker_Red", L"Blocker", L"Card_lock", L"Card_key",
                                 L"Turnover"};
  for (int i = 0; i < 5; ++i) m_cardModels[52 + i] = cache->FindModel(kCardFile, extraNames[i]);
  const std::wstring backFile = islandName + L"_CardBack.ZELM";
  m_cardModels[57] = cache->FindModel(backFile, L"CardBack_Shadow");
  m_cardModels[58] = cache->FindModel(backFile, L"CardBack");

  delete m_deckModel;
  delete m_openCardModel;
  m_deckModel = LoadTablePlace(kDeckFile, L"Deck", kPlaceFlags);
  m_openCardModel = LoadTablePlace(kDeckFile, L"Card", kPlaceFlags);

  for (ITableModel* model : m_cardModels) {
    if (model) model->SetRender2D(0);
  }

  delete m_cardEffect;
  m_cardEffect = LoadTableEffect(L"Data/Particles/Zadezuved_GamePanel_Card", 0x10009);
  if (m_cardEffect) m_cardEffect->Stop(0);

  m_jokerCard.SetKind(5);
  m_jokerCard.SetValue(0);
  m_jokerCard.SetPosition(zelmath::Vec3<float>(1000.0f, 0.0f, 1000.0f));
}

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

void CZadezuved::DeletePlaces() {
  for (ITablePlace* place : m_places) delete place;
  m_places.clear();
}

void CZadezuved::PlaySound(const std::wstring& name) { PlayTableSound(name); }


