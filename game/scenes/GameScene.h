// CGameScene: the scene in which one level is played, one per island (ids 100 to 999). Its
// scene files give the island's decor with three alternative backgrounds ("Back1" to "Back3"),
// one ambient loop and one animation group each; the level is the table of the island's current
// level, owned by the islands information, which the scene deals when entered, updates and draws
// over its decor. When the table's state changes and the table and the panel's points have come
// to rest, the scene books the result in the player's progress, opens the result window or the
// no-moves menu and saves the player. Replays and next levels switch to the scene's own id. A
// level scene never pans. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scenes/MovableScene.h"

class CZadezuved;
namespace zelgame {
class CStaticObject3D;
}

class CGameScene : public CMovableScene {
 public:
  CGameScene();
  ~CGameScene() override = default;

  void SetIslandId(int32_t islandId) { m_islandId = islandId; }
  int32_t GetIslandId() const { return m_islandId; }

  // The scene base's loading, then the three backgrounds (static models), all hidden.
  bool LoadScene(const std::wstring& path, uint32_t flags) override;
  // Takes a life, deals the island's current deck, picks the background and its music, locks the
  // panel's bonus buttons until the deal.
  void OnEnter() override;
  // The scene base, the table (no cursor once the level ended), then the level's end.
  void Update(float dt, zelgame::CMouseCursor* cursor) override;
  // The scene base and the table; the level's end is not examined.
  void UpdateInputSuspended(float dt, zelgame::CMouseCursor* cursor) override;
  // The decor, then the table.
  void Render() override;
  bool ReInitChangeFov() override;
  void DebugCommand(const std::vector<std::wstring>& words) override;
  // The level scene starts the ambience of its background itself.
  void PlayAmbientSounds() override {}

  void SelectBackground();
  void PlayMusic();
  void StopMusic();
  void OnLevelWon(bool selfPlay);
  void OnLevelLost(bool selfPlay, bool showResult);

  // The table of the island's current level (null when there is none).
  CZadezuved* GetTable() const;
  int32_t GetBackgroundIndex() const { return m_backgroundIndex; }
  bool IsLevelEnded() const { return m_levelEnded; }
  bool IsBonusLockPending() const { return m_bonusLockPending; }
  zelgame::CStaticObject3D* GetBackground(int index) const { return m_backgrounds[index]; }

 private:
  std::wstring MusicName() const;
  // Switches `island`'s current level to `level`, opens it and sets its table playing by itself.
  void ChainSelfPlay(int32_t island, int32_t level);

  zelgame::CStaticObject3D* m_backgrounds[3] = {};
  int32_t m_islandId = -1;
  int32_t m_backgroundIndex = 0;
  bool m_bonusLockPending = false;
  bool m_levelEnded = false;
};
