// CZadezuved: the table of one level. It holds the level's decks, the cards on the layout places
// (the tableau), the stock, the open pile, the cards taken out of play, the flights in progress,
// the level's layout places and the card pictures, and deals a game of the level.
//
// Level files: "Data\GameLevels\Level_%d.dat" (little-endian 32-bit fields), read through the
// file system, with the XML form "Data/GameLevels/Level_%d.xml" as fallback; the layout is the
// model file "Level_%d.ZELT", one model a place, whose model names tag special places.
// Ownership: the pictures belong to the card model cache; the places and the two models of
// "DeckOfCards.ZELT" are the table's and are deleted by ReleaseModels and DeletePlaces, not by
// the destructor.
#pragma once

#include <ctime>
#include <list>
#include <string>
#include <vector>

#include "core/Mat4.h"
#include "core/Vec3.h"
#include "play/Card.h"
#include "play/CardFlights.h"
#include "play/FlyingNumbers.h"
#include "play/GreetingAnim.h"
#include "play/TableObjects.h"

class CMaxAnim;

// One deck of a level; its cards carry only kind and value.
struct SDeck {
  std::vector<CCard> m_cards;            // in dealing order
  std::vector<CCard> m_additionalCards;  // second sides for turnover places, in turn
  int m_winProbability = 0;
  int m_deckId = -1;
  int m_reserved = 0;
};

class CZadezuved {
 public:
  CZadezuved();
  virtual ~CZadezuved();
  CZadezuved(const CZadezuved&) = default;
  CZadezuved& operator=(const CZadezuved&) = default;

  // Virtual operations, in table order.
  virtual void DrawFromStock(bool recordUndo);
  virtual void Idle() {}
  virtual void Update(float dt, void* mouse);
  virtual void StartLevel(int deckIndex, bool randomDeck, bool animate);
  virtual void LoadResources(const std::wstring& islandName);
  virtual void LoadLevel(int levelId);
  // Reads the .dat deck file; false when it does not open, is short, or holds a count the
  // bytes cannot (the decks then stay as far as they were read).
  virtual bool ReadLevelDat(int levelId, bool withCards);
  // True when the deck files of levels 1 to 60 all read.
  virtual bool CheckAllLevels();

  // Reloads the decks with cards: the .dat form, else the XML form.
  void LoadDecks(int levelId);
  // Reads the XML form; false when it cannot be read or is refused.
  bool ReadLevelXml(int levelId, bool withCards);
  void InsertHelpJoker();
  // Deletes the models and the effect the table created (the places separately).
  void ReleaseModels();
  void DeletePlaces();

  // Steps other parts of the play complete; for now they change nothing.
  void UpdateFaceUp(bool animate, float delay);
  void LayoutStock(float delay);
  void PlaySound(const std::wstring& name);
  void FitToScreen();

  // The points of a full points scale for `placesCount` places and the two balance values.
  static int PointsScale(int placesCount, int pointsPerCard, float comboShare);

  // Read access for the level scene, the panel and tests.
  int GetLevelId() const { return m_levelId; }
  int GetState() const { return m_state; }
  int GetScore() const { return m_score; }
  int GetPointsPerCard() const { return m_pointsPerCard; }
  int GetFeatureKind() const { return m_featureKind; }
  int GetPlacesCount() const { return m_placesCount; }
  bool IsDealt() const { return m_dealt; }
  float GetStockSpacing() const { return m_stockSpacing; }
  const zelmath::Vec3<float>& GetPlacesMin() const { return m_placesMin; }
  const std::vector<SDeck>& GetDecks() const { return m_decks; }
  const std::vector<ITablePlace*>& GetPlaces() const { return m_places; }
  const std::vector<std::vector<CMaxAnim*>>& GetBlockerAnims() const { return m_blockerAnims; }
  const std::list<CCard>& GetTableau() const { return m_tableau; }
  const std::list<CCard>& GetStock() const { return m_stock; }
  const std::list<CCard>& GetOpenPile() const { return m_openPile; }
  const std::list<CCard>& GetRemovedCards() const { return m_removedCards; }
  const std::vector<ITableModel*>& GetCardModels() const { return m_cardModels; }
  const std::vector<ITableModel*>& GetBombModels() const { return m_bombModels; }
  ITablePlace* GetDeckModel() const { return m_deckModel; }
  ITablePlace* GetOpenCardModel() const { return m_openCardModel; }
  const CCard& GetJokerCard() const { return m_jokerCard; }
  CGreetingAnim& GetLevelCompletedGreeting() { return m_levelCompletedGreeting; }

 private:
  void LayoutAtOnce();
  void AnimateDeal();
  void InsertHelpJokers();
  zelmath::Vec3<float> DeckPosition() const;

  CGreetingAnim m_levelCompletedGreeting;
  ITableEffect* m_winEffect;
  ITableEffect* m_winEffect2;
  zelmath::Mat4<float> m_screenTransform;
  std::vector<ITableModel*> m_cardModels;
  std::vector<ITableModel*> m_bombModels;
  std::vector<ITablePlace*> m_places;
  std::vector<std::vector<CMaxAnim*>> m_blockerAnims;
  bool m_autoPlay;
  bool m_autoPlayClick;
  bool m_autoPlayStepDone;
  std::vector<SDeck> m_decks;
  std::list<CCard> m_tableau;
  std::list<CCard> m_stock;
  std::list<CCard> m_openPile;
  std::list<CCard> m_removedCards;
  std::list<SChainFlight> m_chainFlights;
  std::list<SLockKeyFlight> m_lockKeyFlights;
  std::list<SCardTrail> m_cardTrails;
  int m_levelId;
  ITablePlace* m_deckModel;
  ITablePlace* m_openCardModel;
  int m_featureKind;
  zelmath::Vec3<float> m_placesMin;
  float m_stockSpacing;
  float m_showClosedTime;
  float m_showClosedLevel;
  int m_placesCount;
  bool m_bombExploded;
  bool m_showClosedCards;
  bool m_dealt;
  bool m_inputHold;
  bool m_showPlaces;
  int m_state;
  std::time_t m_startTime;
  int m_score;
  int m_pointsPerCard;
  int m_tutorialActions;
  ITableEffect* m_cardEffect;
  CScoreEffect m_scoreEffect;
  CFlyingNumbers m_flyingPoints;
  ITableEffect* m_cardsTimeEffect;
  bool m_dealSoundStopped;
  bool m_taskSoundPlayed;
  CCard m_jokerCard;
};
