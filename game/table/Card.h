// CCard: one card of a solitaire table, a plain value the table keeps in lists and copies
// freely. It knows what it is (kind and value, and the other side of a turnover card), how it
// lies (face, layout place, position, direction), what it is doing (flip, missed-move shake,
// five motions, hover highlight) and, for a bomb card, its timer.
//
// Kinds: 1 heart, 2 diamond, 3 club, 4 spade (values 1 to 13), 5 joker (0 dealt from a deck,
// 31 as a help joker, 1 to 13 as a random stock card), 6 lock and 7 key (value -1).
// The layout place is the table's and is not owned; the card works without one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/AABBox3.h"
#include "core/Vec3.h"
#include "table/TableObjects.h"

// One motion slot of a card; all zero and idle when new.
struct SCardMotion {
  zelmath::Vec3<float> m_target;
  zelmath::Vec3<float> m_start;
  zelmath::Vec3<float> m_via;
  zelmath::Vec3<float> m_flyOffEnd;  // written by the fly-off only; nothing reads it
  float m_time = 0.0f;    // progress 0 to 1, negative while a delay runs
  float m_amount = 0.0f;  // lift or angle
  float m_speed = 0.0f;   // progress per second, or a factor
  bool m_active = false;
};

// A bomb card's timer; it counts only while the card lies face up.
struct SBombTimer {
  std::wstring m_warningSound;  // the warning sound this card started
  bool m_armed = false;
  bool m_exploded = false;
  bool m_warned = false;
  float m_timeLeft = 35.0f;
  float m_totalTime = 35.0f;
  float m_shakePhase = 0.0f;
  float m_shakeRate = 6.0f;

  void Update(float dt);
};

class CCard {
 public:
  enum { MOTION_MOVE = 0, MOTION_FLY = 1, MOTION_TURN = 2, MOTION_PULSE = 3, MOTION_FLY_OFF = 4 };
  static const int kMotionCount = 5;
  // Kinds (GetKind, and GetAdditionalKind for a turnover card's other side; none for a plain card).
  enum {
    KIND_NONE = 0,
    KIND_HEART = 1,
    KIND_DIAMOND = 2,
    KIND_CLUB = 3,
    KIND_SPADE = 4,
    KIND_JOKER = 5,
    KIND_LOCK = 6,
    KIND_KEY = 7
  };
  static const int kValuesPerSuit = 13;
  // Picture indexes (GetIndex), which are also the table's model slots: the faces of the four
  // suits in kind order first, 13 each, then these.
  enum {
    PICTURE_JOKER = 52,
    PICTURE_CHAIN = 53,
    PICTURE_LOCK = 54,
    PICTURE_KEY = 55,
    PICTURE_TURNOVER = 56,
    PICTURE_BACK_SHADOW = 57,
    PICTURE_BACK = 58,
    PICTURE_COUNT = 59
  };
  static bool IsLockOrKey(int kind) { return kind == KIND_LOCK || kind == KIND_KEY; }

  CCard();

  int GetKind() const { return m_kind; }
  int GetValue() const { return m_value; }
  void SetKind(int kind) { m_kind = kind; }
  void SetValue(int value) { m_value = value; }
  int GetAdditionalKind() const { return m_additionalKind; }
  int GetAdditionalValue() const { return m_additionalValue; }
  bool IsFaceUp() const { return m_faceUp; }
  // No flip; a card at rest also takes the face as the one its last flip ended on, so that
  // its next flip turns it over from this face (a turnover card laid face up at once would
  // otherwise take the next flip for an unfinished one and keep its side).
  void SetFaceUp(bool faceUp) {
    m_faceUp = faceUp;
    if (!m_flipping) m_flipToFaceUp = faceUp;
  }
  bool IsChained() const { return m_chained; }
  void SetChained(bool chained) { m_chained = chained; }
  void SetFlipEndsFaceDown(bool endsFaceDown) { m_flipEndsFaceDown = endsFaceDown; }
  bool IsFlipping() const { return m_flipping; }
  bool IsMissedMove() const { return m_missedMove; }
  ITablePlace* GetPlace() const { return m_place; }
  const SBombTimer& GetBombTimer() const { return m_bombTimer; }
  float GetScale() const { return m_scale; }
  float GetFlipWidth() const { return m_flipWidth; }
  float GetFlipSpeed() const { return m_flipSpeed; }
  float GetAlpha() const { return m_alpha; }
  float GetHoverGlow() const { return m_hoverGlow; }
  void SetHovered(bool hovered) { m_hovered = hovered; }
  const zelmath::Vec3<float>& GetRotation() const { return m_rotation; }
  void SetRotation(const zelmath::Vec3<float>& rotation) { m_rotation = rotation; }
  const zelmath::Vec3<float>& GetHomePosition() const { return m_homePosition; }
  const zelmath::Vec3<float>& GetHomeRotation() const { return m_homeRotation; }
  const SCardMotion& GetMotion(int slot) const { return m_motions[slot]; }

  // Index of the card's picture among the table's card models.
  int GetIndex() const;
  int GetPlaceIndex() const { return m_placeIndex; }
  // Binds the card to layout place `number` (from 1); the place's name may make the card
  // chained, a lock, a key, a bomb or a turnover card.
  void SetPlace(int number, ITablePlace* place);
  const zelmath::Vec3<float>& GetPosition() const { return m_position; }
  // Moves the card, and its place with it.
  void SetPosition(const zelmath::Vec3<float>& position);
  void ResetToHome();
  void ShiftHome(float dx, float dz);
  void SetScale(float scale) { m_scale = scale; }
  float GetScaleX() const { return m_flipWidth * m_scale * 0.95f; }
  float GetScaleZ() const { return m_scale * 0.95f; }
  void SwapSides(float speed);
  void Flip(float delay, float speed);
  void MarkMissedMove() { m_missedMove = true; }
  bool HitTest(const zelmath::Vec3<float>& point) const;
  zelmath::AABBox3<float> GetPlaceBox() const;
  bool operator<(const CCard& other) const;

  // Advances highlight, shake, flip and motions by dt seconds.
  void Update(float dt);
  void UpdateBombTimer(float dt);
  void StopBombWarning();
  // Draws the card with `model` (nothing for null).
  void Draw(ITableModel* model);
  // Draws an armed card's bomb pictures and gauge: "Card_bomb", "Podlojka_loader",
  // "Loader_bomb_01", "Loader_bomb_02", "Loader_bomb_03" in that order.
  void DrawBomb(const std::vector<ITableModel*>& bombModels);

  // Motions.
  void MoveTo(const zelmath::Vec3<float>& target, float lift, float delay, float speed);
  void FlyVia(const zelmath::Vec3<float>& target, const zelmath::Vec3<float>& via, float delay,
              float speed);
  void TurnTo(const zelmath::Vec3<float>& direction, float delay);
  void StartPulse();
  void FlyOff(const zelmath::Vec3<float>& from, float delay);
  void HurryMotions();
  bool IsMoving() const;
  bool HasStarted() const { return m_motions[MOTION_MOVE].m_time >= 0.0f; }
  const zelmath::Vec3<float>& GetMoveTarget() const { return m_motions[MOTION_MOVE].m_target; }

 private:
  void UpdateFlip(float dt);
  void UpdateMotions(float dt);
  void UpdateMove(SCardMotion& m, float dt);
  void UpdateFly(SCardMotion& m, float dt);
  void UpdatePulse(SCardMotion& m, float dt);
  void UpdateTurn(SCardMotion& m, float dt);
  void UpdateFlyOff(SCardMotion& m, float dt);

  int m_kind;
  int m_additionalKind;
  int m_value;
  int m_additionalValue;
  bool m_faceUp;
  ITablePlace* m_place;
  SCardMotion m_motions[kMotionCount];
  zelmath::Vec3<float> m_homePosition;
  zelmath::Vec3<float> m_position;
  zelmath::Vec3<float> m_rotation;
  zelmath::Vec3<float> m_homeRotation;
  SBombTimer m_bombTimer;
  bool m_missedMove;
  bool m_flipping;
  bool m_flipToFaceUp;
  bool m_chained;
  bool m_flipEndsFaceDown;
  float m_flipTime;
  float m_shakeTime;
  float m_scale;
  float m_flipWidth;
  float m_flipSpeed;
  int m_placeIndex;
  bool m_hovered;
  float m_hoverGlow;
  float m_alpha;
};

// True when `text` occurs in `name` at a position greater than 0 (a tag at the very start of a
// model name does not count).
bool NameHasTag(const std::wstring& name, const wchar_t* text);

// The level's feature from its places' model names, one name at a time: 4 a bomb, 2 a turnover
// card, 3 a lock or key, 1 a chained card, 0 none (in that order of precedence; a name counts
// for its first tag of lock/key, bomb, turnover, chained).
struct SFeatureScan {
  // The kinds, also the keys of a player's tips shown.
  enum { FEATURE_NONE = 0, FEATURE_CHAINED = 1, FEATURE_TURNOVER = 2, FEATURE_LOCK_AND_KEY = 3, FEATURE_BOMB = 4 };
  void Add(const std::wstring& name);
  int32_t Kind() const;
  // Every kind found, the first in Kind's order (bomb, turnover, lock and key, chained).
  std::vector<int32_t> Kinds() const;
  bool lockOrKey = false, bomb = false, turnover = false, chained = false;
};
