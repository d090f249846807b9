// Interface::CTutorial, the tutorial overlay. A pop-up window of layer 256, shown in the game
// states 8, 16, 32; a singleton loaded from "Data/Interface/Tutorial.xml" with the other windows.
// It darkens the screen, cuts a pulsing circle out of the darkness around the current step's
// target, points an arrow at it and moves its text panel beside it, and it leads a new player
// through the sequential steps of its form's "TutorilaSteps" element; the same overlay shows the
// one-off hint of each special card kind once per player.
//
// A step advances when the player clicks its target (or anywhere, for a click-anywhere step),
// or when other code calls NextStep (the level start window's Play, the map panel's menu, the
// table after the awaited moves). Passing the last step sets the player's tutorial flag, saves
// the player and closes the overlay.
//
// In a level the steps follow the table, so that the overlay never locks it: the press that ends
// a click-anywhere step (or closes a card hint) is held back from the table; a card step points
// at a card that can be played and takes any playable card, and moves on when none can; the
// stock's step waits, undrawn and letting clicks through, while a card still fits; a step that
// points at a panel control is passed by a press on a playable card or the stock, and a step on
// a menu entry moves on while the menu is closed.
//
// Step files are checked when they load, each fix logged: a speed of 0 or less becomes 1; a
// waiting step other than the awaited one, and a click area found nowhere, advance on a click
// anywhere (else the tutorial could never end, and nothing would ever be saved); a deck step
// without a target gives no card cut-out. A missing "TutorilaSteps" is no steps. Main thread only;
// nothing is allocated while the overlay moves or pulses.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "windows/AnimatedWindow.h"
#include "windows/WindowSingleton.h"

namespace zelgame {
class CGUILabel;
class CStaticObject3D;
class CTriangleObject3D;
}  // namespace zelgame

// One tutorial step or card hint.
struct STutorialStep {
  typedef zelmath::Vec3<float> Vec3;
  // The click area; owned only when ownsTarget.
  zelgame::CTriangleObject3D* target = nullptr;
  Vec3 textPosRead;
  Vec3 textPos;
  std::wstring textKey;
  std::wstring interfaceName;
  // The click area's name as the file gives it (the model name of a target loaded from a file).
  std::wstring clickAreaName;
  bool ownsTarget = false;
  bool clickAnywhere = false;
  bool cardTarget = false;
  int32_t singleType = 0;
  float circleScaleX = -1.0f;
  float circleScaleZ = -1.0f;
  float speed = 1.0f;
};

namespace Interface {

class CTutorial : public CAnimatedWindow, public CWindowSingleton<CTutorial> {
 public:
  // The overlay models, then the form (returns the form's result).
  HRESULT Render() override;
  // Input and motion; 3 while the overlay keeps the mouse from what lies below.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  // Re-places the click areas, the circle and the text positions; the GUI base's result.
  HRESULT ReInit() override;
  // ReInit; 1.
  int ReInitChangeFov() override;
  void ReLoadTexts() override;
  // The window's show; for a player still learning, the steps restart at step 0.
  void Show(CWSBase* previousTop) override;

  // Advances to the next sequential step; past the last one the tutorial ends.
  void NextStep();
  // The one-off hint of a card kind (1 to 4), pointing at `place` (not owned; may be null).
  // Nothing for a kind already shown to the player, nor while the tutorial runs.
  void ShowCardHint(int32_t kind, zelgame::CTriangleObject3D* place);

  int32_t GetCurrentStep() const { return m_currentStep; }
  int32_t GetAwaitedStep() const { return m_awaitedStep; }
  int32_t GetDeckStep() const { return m_deckStep; }
  int32_t GetLastHintKind() const { return m_lastHintKind; }
  const std::vector<STutorialStep>& GetSteps() const { return m_steps; }
  // The hint of a kind, or null.
  const STutorialStep* GetCardHint(int32_t kind) const;
  bool IsMoving() const { return m_moving; }
  // The deck step came while a card could still be played: the overlay is not drawn and lets
  // every click through until the table runs out of moves (or the player draws).
  bool IsWaitingForTable() const { return m_deckWaiting; }
  // A tutorial step or a card hint on screen (the table's clocks wait meanwhile).
  bool IsOnScreen() const;
  // The place name a card step points at now (empty: the one the step file gives).
  const std::wstring& GetAimedPlace() const { return m_aimedPlace; }
  // The overlay's models (null when one did not load).
  zelgame::CStaticObject3D* GetDarkModel() const { return m_dark; }
  zelgame::CStaticObject3D* GetCircleMask() const { return m_mask; }
  zelgame::CStaticObject3D* GetCircleShade() const { return m_shade; }
  zelgame::CStaticObject3D* GetArrow() const { return m_arrow; }
  zelgame::CStaticObject3D* GetCardCutOut() const { return m_card; }
  const Vec3& GetPanelTarget() const { return m_panelTarget; }
  // How often the arrival sound played, and how often NextStep ran.
  int GetArrivalSoundCount() const { return m_arrivalSounds; }
  int GetNextStepCount() const { return m_nextStepCount; }

  // The world point of an object: its position with the translation of its world matrix added
  // on X and Z.
  static Vec3 WorldPoint(const zelgame::CTriangleObject3D& object);

 protected:
  friend class CWindowSingleton<CTutorial>;
  CTutorial();
  ~CTutorial() override;

  HRESULT LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) override;
  using CAnimatedWindow::LoadProperty;

 private:
  void LoadOverlayModels();
  void LoadSteps(zelxml::TiXmlElement* element);
  void ReadStep(zelxml::TiXmlElement* element, STutorialStep& step);
  void CheckSteps();
  void LoadCardCutOut();
  void ReleaseSteps();
  void SetCircle(float x, float z, float scaleX, float scaleZ);
  void SetCircleScale(float scaleX, float scaleZ);
  void PlaceAt(const STutorialStep& record);
  void Move(float frameTime);
  void Pulse(float frameTime, const STutorialStep& step);
  // What the table's moment makes of the current step in a level.
  enum ETableFit { kStepFits, kStepWaits, kStepMovedOn };
  ETableFit FitTable();
  bool TutorialDone() const;
  void ShowText(const std::wstring& group, const std::wstring& key);

  std::vector<STutorialStep> m_steps;
  std::map<int32_t, STutorialStep> m_cardHints;
  zelgame::CGUILabel* m_label = nullptr;
  int32_t m_currentStep = 0;
  zelgame::CStaticObject3D* m_dark = nullptr;
  zelgame::CStaticObject3D* m_mask = nullptr;
  zelgame::CStaticObject3D* m_shade = nullptr;
  zelgame::CStaticObject3D* m_arrow = nullptr;
  zelgame::CStaticObject3D* m_card = nullptr;
  Vec3 m_panelStart;
  Vec3 m_panelTarget;
  float m_textTimer = 0.0f;
  float m_circleTimer = 0.0f;
  float m_arrowTimer = 0.0f;
  float m_bigCircleScale = 4.5f;
  float m_pulseAmplitude = 0.2f;
  bool m_moving = false;
  bool m_panelMoving = false;
  bool m_circleMoving = false;
  bool m_arrowMoving = false;
  bool m_pressedOnTarget = false;
  int32_t m_awaitedStep = 0;
  int32_t m_deckStep = 11;
  int32_t m_lastHintKind = 0;
  float m_maskWidth = 1.0f;
  float m_maskDepth = 1.0f;
  std::wstring m_aimedPlace;
  bool m_deckWaiting = false;
  size_t m_deckWaitStock = 0;
  int m_arrivalSounds = 0;
  int m_nextStepCount = 0;
};

}  // namespace Interface
