// Interface::CFinishLevelWindow, the result window of a level. A pop-up window of layer 4 (takes
// the mouse from all below it), shown in the game state 8; a singleton loaded from its form file
// with the other windows. The level scene (or the no-moves menu) fills it with SetResult, then
// SetLevelInfo, and pushes it.
//
// Won: the title, the score and the previous best; the earned stars fly in one after another
// (2/3 s each, with a sound and two bursts), and the window offers the next level ("LFW_Play"),
// a replay ("LFW_OutPlay") or the island map ("LFW_Close"). Lost: the score and the offer to
// continue the same deal with 5 more stock cards for one item 103 ("LFW_Continue", the shop when
// the player has none) or to replay. Lost to a bomb's timer: the time-over greeting plays first,
// the window waiting invisible, and no continuation is offered; the bomb's headline says why.
// Opening stops the level's music. Missing elements and effects are skipped. Main thread only.
#pragma once

#include <cstdint>

#include "table/GreetingAnim.h"
#include "windows/AnimatedWindow.h"
#include "windows/WindowSingleton.h"

class ITableEffect;

namespace Interface {

class CFinishLevelWindow : public CAnimatedWindow, public CWindowSingleton<CFinishLevelWindow> {
 public:
  struct SResult {
    int32_t stars = 0;
    bool won = false;
    bool showResult = false;  // lost to a bomb's timer
    int32_t score = 0;
    int32_t bestScore = 0;
    int32_t islandId = -1;
  };

  // The result and its layout (won, lost, lost to the timer).
  void SetResult(int32_t stars, bool won, bool timeOver);
  // The score, the best score (shown when won, as it stood before this result), the island, and
  // the title with the island's current level.
  void SetLevelInfo(int32_t score, int32_t bestScore, int32_t islandId);
  void SetIslandId(int32_t islandId) { m_result.islandId = islandId; }
  // The scene "LFW_Play" enters (the island's map scene, whose id is the island's).
  void SetNextSceneId(int32_t sceneId) { m_nextSceneId = sceneId; }

  // The stars shown, the bonus count, the results counter, the music stopped and the result's
  // sound (the time-over greeting first), then the window base's Show.
  void Show(CWSBase* previousTop) override;
  // A continuation retried once the shop closed after a purchase; the greeting alone while it
  // plays (0); then the bursts, the stars' flights and the pop-up base.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  // The form, the bursts, the greeting.
  HRESULT Render() override;
  int ReInitChangeFov() override { return 1; }
  void ReLoadTexts() override;

  // The commands' actions.
  void OnClose();
  void OnPlay();
  void OnOutPlay();
  void OnContinue();

  const SResult& GetResult() const { return m_result; }
  int32_t GetNextSceneId() const { return m_nextSceneId; }
  // How often SetResult ran.
  int GetResultCount() const { return m_resultCount; }
  float GetStarClock() const { return m_starClock; }
  int32_t GetStarIndex() const { return m_starIndex; }
  bool AreStarsDone() const { return m_starsDone; }
  bool IsContinuePending() const { return m_continuePending; }
  const CGreetingAnim& GetGreeting() const { return m_greeting; }
  zelgame::CGUIBaseObject* GetStar(int index) const { return m_stars[index]; }

 protected:
  friend class CWindowSingleton<CFinishLevelWindow>;
  CFinishLevelWindow();
  ~CFinishLevelWindow() override;
  HRESULT LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) override;
  using CAnimatedWindow::LoadProperty;

 private:
  void ReleaseBursts();
  void LayOutWon();
  void LayOutLost();
  void AnimateStars(float frameTime);
  void SetTitle();
  static void ShowElement(zelgame::CGUIBaseObject* element, bool shown);

  SResult m_result;
  int32_t m_nextSceneId = -1;
  int m_resultCount = 0;
  bool m_continuePending = false;
  zelgame::CGUIBaseObject* m_continueButton = nullptr;
  zelgame::CGUIBaseObject* m_playButton = nullptr;
  zelgame::CGUIBaseObject* m_replayButton = nullptr;
  zelgame::CGUIBaseObject* m_titleLabel = nullptr;
  zelgame::CGUIBaseObject* m_bonusCountLabel = nullptr;
  zelgame::CGUIBaseObject* m_bombHeadline = nullptr;  // "LblLostBomb", shown on a loss to the timer
  zelgame::CGUIBaseObject* m_bonusElements[3] = {};
  zelgame::CGUIBaseObject* m_stars[3] = {};
  ITableEffect* m_firstBursts[3] = {};
  ITableEffect* m_secondBursts[3] = {};
  CGreetingAnim m_greeting;
  float m_starClock = 0.0f;
  int32_t m_starIndex = 0;
  bool m_starsDone = true;
};

}  // namespace Interface
