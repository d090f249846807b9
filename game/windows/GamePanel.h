// Interface::CGamePanel, the in-level panel over the table: the map and pause buttons, five bonus
// buttons with their counters, the points scale with three star marks and the combo scale. A
// pop-up window of layer 1 (takes the mouse only in a frame whose update answers 3, which the
// "GP_Move" command asks for), shown in the game state 8; a singleton loaded from its form file
// with the other windows, pushed once and open from its first activation on (no opening flight).
//
// The table feeds it the level's points (SetPoints) and deals (ResetScales); the level scene
// locks its bonus buttons, waits for its points to settle and takes the stars and the points at
// the level's end. The stars are the marks the points scale has passed. Missing form elements,
// models and effects are skipped wherever they are used. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Vec3.h"
#include "windows/AnimatedWindow.h"
#include "windows/FlyingIcon.h"
#include "windows/PanelScale.h"
#include "windows/StarMark.h"
#include "windows/WindowSingleton.h"

class ITableEffect;
namespace zelgame {
class CGUIBackground;
class CGUIBaseObject;
class CGUILabel;
class CBaseGeometryObject;
class CStaticObject3D;
}  // namespace zelgame

namespace Interface {

class CGamePanel : public CAnimatedWindow, public CWindowSingleton<CGamePanel> {
 public:
  // The underlay, the masks and the scales, one hover backing, the form, the stars, the effects.
  HRESULT Render() override;
  // The form (through the pop-up base), then the click taken, the bonus pause, the points
  // animation and the effects; 3 once after "GP_Move".
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  // The GUI base's re-initialisation, then the layout; the GUI base's status.
  HRESULT ReInit() override;
  // Every edge element back to its loaded place, moved by the screen margins; the scales, the
  // stars and the undo group (level with the stock pile) follow. Always 1.
  int ReInitChangeFov() override;
  // The counters show the player's bonus counts.
  void OnActivate() override;
  // Open at once, enabled, then OnActivate.
  void Activate() override;

  // A new target for the points scale, reached after the delay (the table's score).
  void SetPoints(int32_t points, float delay);
  // A new level: the points, the scales and the marks back to empty; the full-scale points.
  void ResetScales(int32_t fullScalePoints);
  // The reached marks counted from mark 1 up to the first open one.
  int32_t GetStarCount() const;
  // True when the last update did not move the points scale and no target set since waits.
  bool IsScoreSettled() const;
  // The full-scale points times the last mark's fraction (0 without marks).
  int32_t GetPointsForThreeStars() const;
  int32_t GetPoints() const { return m_points; }
  // Bonus buttons disabled (and the bonus commands and "GP_Pause" ignored) while locked.
  void LockBonusButtons(bool lock);
  // Enables the map, pause and bonus buttons (the argument changes nothing).
  void EnableButtons(bool enable);
  // The 3D position of the child of that name (a button first); (0, 0, 0) without one.
  Vec3 GetElementPosition(const std::wstring& name) const;
  void PlaceStarMarks();

  // The combo. AddCombo: a card played onto the open pile, counted once it has flown for the
  // delay; its sound names the card's place in the combo (flying cards included, 21 at most).
  // ResetCombo: a stock card ends the combo (its number flies off, with the bonus from the
  // threshold on) and halves the combo scale; cards still flying count for the next combo.
  void AddCombo(float delay);
  void ResetCombo();
  // The table's point multiplier: 1 at an empty combo scale, balance value 14 at a full one.
  float GetComboMultiplier() const;
  // Where "LblNumber" stands ((0, 0, 0) without it).
  Vec3 GetComboLabelPosition() const;
  // One counted card: the scale's target, the burst, the count, every third card a greeting.
  void ComboStep();
  // The flying combo number: the short fly-off, or the bonus counting up and flying to the points.
  void UpdateComboNumber(float frameTime);

  int32_t GetComboCount() const { return m_comboCount; }
  int32_t GetComboBonusCount() const { return m_comboBonusCount; }
  int32_t GetComboThreshold() const { return m_comboThreshold; }
  float GetComboTarget() const { return m_comboTarget; }
  float GetPulseClock() const { return m_pulseClock; }
  float GetComboNumberClock() const { return m_comboNumberClock; }
  bool IsShortComboRunning() const { return m_shortCombo; }
  bool IsComboBonusRunning() const { return m_comboBonus; }
  const std::vector<float>& GetPendingComboSteps() const { return m_pendingSteps; }
  static const int kFlightCount = 10;
  const CFlyingIcon& GetFlight(int index) const { return m_flights[index]; }

  // The commands' actions on the instance.
  void OnPause();
  void OnBackMap();
  void OnMove() { m_clickTaken = true; }
  // A bonus command: UseBonus unless the bonus lock or the bonus pause holds it back.
  void OnBonusCommand(int32_t item);
  // Spends one of the bonus item on the level's table: a bonus the player lacks opens the shop
  // on it, one that cannot work now is refused with a message, one without its button or table
  // only refreshes the counters. A used bonus starts the one-second bonus pause.
  void UseBonus(int32_t item);
  // The bonus effect stopped, moved to the point and started again (nothing without it).
  void PlayBonusEffect(const Vec3& point);
  bool IsBonusPaused() const { return m_bonusPause; }

  bool IsBonusLocked() const { return m_bonusLock; }
  const SStarMark& GetStarMark(int index) const { return m_starMarks[index]; }
  SStarMark& StarMark(int index) { return m_starMarks[index]; }
  const SPanelScale& GetPointsScale() const { return m_pointsScale; }
  const SPanelScale& GetComboScale() const { return m_comboScale; }
  int32_t GetFullScalePoints() const { return m_fullScalePoints; }
  float GetTargetFraction() const { return m_targetFraction; }
  float GetStartFraction() const { return m_startFraction; }
  float GetPointsClock() const { return m_pointsClock; }
  // The hover backing drawn in the last Render (0 none, else its number).
  int GetDrawnHoverBacking() const { return m_drawnHoverBacking; }

 protected:
  friend class CWindowSingleton<CGamePanel>;
  CGamePanel();
  // The effects, the mask model, the marks and the scales, then the pop-up base.
  ~CGamePanel() override;
  HRESULT LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) override;
  using CAnimatedWindow::LoadProperty;

 private:
  void ReleaseOwned();
  void UpdatePoints(float frameTime);
  void UpdateComboScale(float frameTime);
  void UpdatePendingSteps(float frameTime);
  void LoadScale(SPanelScale& scale, const wchar_t* mask, const wchar_t* bar, const wchar_t* line);
  // The undo group level with the table's stock pile.
  void AlignWithStock();
  static void Move(zelgame::CBaseGeometryObject* object, float dx, float dz);

  SStarMark m_starMarks[3];
  bool m_bonusLock = false;
  bool m_clickTaken = false;
  bool m_scaleAnimating = false;
  zelgame::CGUILabel* m_bonusCounters[5] = {};
  zelgame::CGUIBackground* m_bonusCounterBacks[5] = {};
  zelgame::CGUIBaseObject* m_comboLabel = nullptr;
  zelgame::CGUIBaseObject* m_pointsLabel = nullptr;
  zelgame::CGUIBaseObject* m_comboNumberLabel = nullptr;
  zelgame::CGUIBaseObject* m_mapButton = nullptr;
  zelgame::CGUIBaseObject* m_bonusButtons[5] = {};
  zelgame::CGUIBaseObject* m_pauseButton = nullptr;
  SPanelScale m_pointsScale;
  SPanelScale m_comboScale;
  zelgame::CGUIBaseObject* m_bonusIcons[5] = {};
  zelgame::CGUIBaseObject* m_bonusHoverBacks[5] = {};
  zelgame::CGUIBaseObject* m_underlay = nullptr;
  zelgame::CGUIBaseObject* m_decoration = nullptr;
  ITableEffect* m_bonusEffect = nullptr;
  ITableEffect* m_comboStepEffect = nullptr;
  ITableEffect* m_comboBonusEffect = nullptr;
  zelgame::CStaticObject3D* m_maskModel = nullptr;
  float m_bonusPauseClock = 0.0f;
  bool m_bonusPause = false;
  int32_t m_points = 0;
  int32_t m_fullScalePoints = 0;
  int32_t m_comboThreshold = 6;
  float m_pointsClock = 0.0f;
  float m_startFraction = 0.0f;
  int32_t m_previousPoints = 0;
  float m_targetFraction = 0.0f;
  float m_comboDrainRate = 0.05f;
  float m_comboHoldTime = 3.0f;
  int32_t m_comboCount = 0;
  int32_t m_comboBonusCount = 0;
  float m_comboTarget = -1.0f;
  float m_pulseClock = 0.0f;
  std::vector<float> m_pendingSteps;
  bool m_shortCombo = false;
  bool m_comboBonus = false;
  float m_comboNumberClock = 0.0f;
  CFlyingIcon m_flights[kFlightCount];
  int m_drawnHoverBacking = 0;
};

}  // namespace Interface
