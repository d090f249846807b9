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
#include "table/Card.h"
#include "table/CardFlights.h"
#include "table/FlyingNumbers.h"
#include "table/GreetingAnim.h"
#include "table/TableObjects.h"

class CMaxAnim;
namespace zelcore {
class CBaseInputMouse;
}

// One move taken back by an undo: 0 the start of a gather's records, 1 a played card, 2 a
// stock draw, 3 a broken chain (the position holds the open card's and the chained card's
// picture indexes and 1.0 when a draw followed), 4 and 5 the two cards of a lock-and-key pair,
// 6 a joker bonus, 7 a gathered card, 8 a card of a gathered lock-and-key pair. The position
// is where the card lay before the move.
enum {
  UNDO_GATHER_START = 0,
  UNDO_PLAY = 1,
  UNDO_DRAW = 2,
  UNDO_CHAIN = 3,
  UNDO_PAIR_OTHER = 4,   // the pair's card that was not played
  UNDO_PAIR_PLAYED = 5,  // the pair's card played
  UNDO_JOKER = 6,
  UNDO_GATHERED_OPEN = 7,
  UNDO_GATHERED_PAIR = 8
};
// The table's play state (GetState).
enum { TABLE_LOST_BY_BOMB = -2, TABLE_LOST = -1, TABLE_PLAYING = 0, TABLE_WON = 1 };

struct SUndoRecord {
  int m_kind = UNDO_GATHER_START;
  zelmath::Vec3<float> m_position;
};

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
  virtual void Update(float dt, ITableCursor* cursor);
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

  // The rules.
  // True when `card` may go onto `open`: values one apart (king and ace too), either a joker;
  // a lock or key when its partner lies face up on the tableau.
  bool CanPlay(const CCard& card, const CCard& open) const;
  // True when a face-up tableau card can be played; with markHint it shakes as a hint.
  bool HasLegalMove(bool markHint);
  // Re-sorts the tableau by depth and turns each card face up unless another card covers it.
  void UpdateFaceUp(bool animate, float delay);
  // Moves every stock card to its slot of the stock row.
  void LayoutStock(float delay);
  void AddPoints(int count, const zelmath::Vec3<float>& position);
  // Points earned outside the cards (the in-level panel's combo bonus) join the score; the
  // panel shows them itself, so nothing is passed on.
  void AddBonusScore(int points) { m_score += points; }
  // Decides whether the level has ended (won, no moves, bomb) and acts on it.
  void CheckEnd();
  void PlaySound(const std::wstring& name);
  void AddLevelPlayTime();
  void OnLevelCompleted();
  // A press on tableau card `card`; true when it made a move (not a shake).
  bool PressCard(const CCard& card);
  // Whether a press on the face-up tableau card `card` would make a move: it fits the open card
  // (a lock or key: its partner lies face up). The tutorial asks before it lets a press through.
  bool FitsPress(const CCard& card) const;
  // Whether `card` is face up, at rest and fits a press.
  bool IsPlayable(const CCard& card) const;
  // The place name of a playable tableau card: `preferred` while its card is playable, else the
  // top-most playable card's place; empty when no card can be played.
  std::wstring PlayablePlaceName(const std::wstring& preferred) const;
  // Whether the top-most tableau card under `point` (the cursor's point, as presses are tested)
  // is playable.
  bool IsPlayableAt(const zelmath::Vec3<float>& point) const;
  // Whether a press at `point` would make a move: a playable card there, or the stock with a
  // card left.
  bool TakesPressAt(const zelmath::Vec3<float>& point) const;
  int GetOpenCardKind() const;
  bool HasClosedCards() const;
  int GetUndoCount() const { return static_cast<int>(m_undoHistory.size()); }
  bool IsIdle() const;
  int GetDeckWinProbability(int deckIndex) const;
  void ClearDecks();
  void DebugWin(bool on);

  // The per-frame pass.
  void BeginPlay();
  void FindFeatureCard();
  void UpdateLevelCompleted(float dt, ITableCursor* cursor);
  void StartAutoPlay();
  void AutoPlayStep(ITableCursor* cursor);
  bool IsAutoPlay() const { return m_autoPlay; }

  // Bonuses: the closed cards show their faces for 5 s; five random cards join the stock;
  // every face-up card is gathered onto the open pile; a joker becomes the open card.
  void BonusShowClosedCards();
  void UpdateShowClosedCards(float dt);
  void BonusAddCards();
  void BonusGatherOpenCards();
  void BonusAddJoker();
  // Five more stock cards after the level ran out of moves; play resumes.
  void ContinueWithExtraCards();
  // Takes back the newest record of the history, animated; nothing when it is empty.
  void UndoMove();

  // Drawing and screen fit.
  // Draws the table: stock, closed and open tableau cards, the open pile, moving cards,
  // flights, points, trails, the win greeting and the leaving joker.
  void Render();
  void RenderLevelCompleted();
  // Re-places the stock and open cards and moves or scales the tableau to fit the screen.
  void FitToScreen();
  // Scales the table by `scale` on x and z (about the stock's height) and hands the matrix to
  // every table object.
  void SetTableScale(float scale);
  // "Deck" the stock place; else the first layout place of that mesh name; else zero.
  zelmath::Vec3<float> GetObjectPosition(const std::wstring& name) const;
  void ToggleShowPlaces() { m_showPlaces = !m_showPlaces; }

  // The points of a full points scale for `placesCount` places and the two balance values.
  static int PointsScale(int placesCount, int pointsPerCard, float comboShare);

  // Read access for the level scene, the panel and tests.
  int GetLevelId() const { return m_levelId; }
  int GetState() const { return m_state; }
  int GetScore() const { return m_score; }
  int GetPointsPerCard() const { return m_pointsPerCard; }
  int GetFeatureKind() const { return m_featureKind; }
  // The special kinds of the level whose hint the player has not seen yet, in the order they
  // are looked for (filled when play begins).
  const std::vector<int32_t>& GetPendingHints() const { return m_pendingHints; }
  int GetPlacesCount() const { return m_placesCount; }
  bool IsDealt() const { return m_dealt; }
  bool IsInputHold() const { return m_inputHold; }
  bool IsShowingClosedCards() const { return m_showClosedCards; }
  float GetShowClosedTime() const { return m_showClosedTime; }
  float GetShowClosedLevel() const { return m_showClosedLevel; }
  std::time_t GetStartTime() const { return m_startTime; }
  int GetTutorialActions() const { return m_tutorialActions; }
  const std::list<SUndoRecord>& GetUndoHistory() const { return m_undoHistory; }
  const std::list<SChainFlight>& GetChainFlights() const { return m_chainFlights; }
  const std::list<SLockKeyFlight>& GetLockKeyFlights() const { return m_lockKeyFlights; }
  const std::list<SCardTrail>& GetCardTrails() const { return m_cardTrails; }
  CScoreEffect& GetScoreEffect() { return m_scoreEffect; }
  const zelmath::Mat4<float>& GetScreenTransform() const { return m_screenTransform; }
  void SetScreenTransform(const zelmath::Mat4<float>& m) { m_screenTransform = m; }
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
  // The frame's pass in its order: the hurried deal, then (with card pictures) hover, press,
  // the landings of tableau and open pile (true while a card of the pile still moves) and of
  // the stock, the chain and lock-and-key flights, then the tutorial's steps and the played
  // cards' trails.
  void UpdateHurry(zelcore::CBaseInputMouse* mouse);
  void UpdateCards(float dt, ITableCursor* cursor, zelcore::CBaseInputMouse* mouse);
  void UpdateHover(ITableCursor* cursor, zelcore::CBaseInputMouse* mouse);
  // True when the press made a move.
  bool UpdatePress(ITableCursor* cursor, zelcore::CBaseInputMouse* mouse);
  bool UpdateTableauLanding(float dt);
  bool UpdateOpenPileLanding(float dt, ITableCursor* cursor);
  void UpdateStockLanding(float dt);
  void UpdateChainFlights(float dt, ITableCursor* cursor);
  void UpdateLockKeyFlights(float dt, ITableCursor* cursor);
  void UpdateTutorial();
  void UpdateCardTrails(float dt);
  void LayoutAtOnce();
  void AnimateDeal();
  void InsertHelpJokers();
  zelmath::Vec3<float> DeckPosition() const;
  zelmath::Vec3<float> OpenCardPosition() const;
  // The picture of `card`; null when its index falls outside the models.
  ITableModel* ModelOf(const CCard& card) const;
  void CountTutorialAction();
  void FlipTurnoverCards();
  void PlayCard(const CCard& card);
  void BreakChain(const CCard& card);
  void PairLockAndKey(const CCard& card);
  // A chained place's group of chain-break animations, loaded with their pieces of "Card.ZELM".
  std::vector<CMaxAnim*> LoadChainBreak();
  // The first idle group plays at `at`, the chained card's position.
  void PlayChainBreak(const zelmath::Vec3<float>& at);
  // The card back model (the last of the card models); null when there is none.
  ITableModel* BackModel() const;
  void DrawFaceOrBack(CCard& card);
  void UndoGather();
  // An animated deal that left the stock empty and has not landed yet.
  bool DealWithoutStock() const { return !m_dealt && m_stock.empty(); }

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
  std::list<SUndoRecord> m_undoHistory;  // newest at the front
  std::list<SChainFlight> m_chainFlights;
  std::list<SLockKeyFlight> m_lockKeyFlights;
  std::list<SCardTrail> m_cardTrails;
  int m_levelId;
  ITablePlace* m_deckModel;
  ITablePlace* m_openCardModel;
  int m_featureKind;
  std::vector<int32_t> m_levelKinds;
  std::vector<int32_t> m_pendingHints;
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
  int m_state;  // a TABLE_ state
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
