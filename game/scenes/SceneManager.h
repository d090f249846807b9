// CSceneManager: owns every scene of the game by id, made once from "Data/Scene/Scenes.xml",
// updates and draws the current one, and runs each change of scene as a one-second switch
// that fades the picture through black and cross-fades the scenes' ambient sounds. Ids: 0 the
// world map, other ids below 100 island maps, 100 to 999 level scenes, 1000 to 4999 story
// scenes, 5000 and above no scene. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zelgame {
class CMouseCursor;
class CStaticObject3D;
class CTriangleObject3D;
}  // namespace zelgame

class CMovableScene;

class CSceneManager {
 public:
  static CSceneManager* GetInstance();
  static CSceneManager* Instance();
  static void DestroyInstance();

  // The scene of the id's range, or null for 5000 and above.
  static CMovableScene* CreateScene(int32_t id);

  // Makes every scene of the scene list and the underlay; false when the list cannot be read
  // (logged), with no scenes.
  bool LoadScenes(uint32_t flags);
  // Stores the scene (owned from now on) under the id; an earlier scene of the id is deleted.
  void SetScene(int32_t id, CMovableScene* scene);
  void ChangeScene(int32_t id);
  void StartScene(int32_t id);
  void Update(float frameTime, zelgame::CMouseCursor* cursor);
  void Render();
  void RenderTransition();
  CMovableScene* GetScene(int32_t id) const;
  zelgame::CTriangleObject3D* GetSceneObject(const std::wstring& name, int32_t id) const;
  bool IsSceneLocked(int32_t id) const;
  void SetSceneLocked(int32_t id, bool locked);
  void LinkIslandScenes(int32_t islandId, int32_t islandMapId, int32_t levelSceneId);
  void InitScenesFromProgress();
  void UpdateScenesFromProgress();
  void UpdateCurrentIslandMap();
  void NotifyMainMapIsland(int32_t islandId);
  bool ReInitChangeFov();
  void DebugCommand(const std::vector<std::wstring>& words);

  int32_t GetCurrentId() const { return m_currentId; }
  int32_t GetNextId() const { return m_nextId; }
  int32_t GetPreviousId() const { return m_previousId; }
  float GetSwitchTime() const { return m_switchTime; }
  bool IsSwitching() const { return m_switching; }
  bool IsKeepRunning() const { return m_keepRunning; }
  void SetKeepRunning(bool keep) { m_keepRunning = keep; }
  zelgame::CStaticObject3D* GetUnderlay() const { return m_underlay; }
  // The fade's opacity at the present switch time (0 when idle).
  float GetFadeAlpha() const;

 private:
  CSceneManager() = default;
  ~CSceneManager();
  void UpdateTransition(float dt);

  std::map<int32_t, CMovableScene*> m_scenes;
  int32_t m_currentId = -1;
  int32_t m_nextId = -1;
  int32_t m_previousId = 0;
  zelgame::CStaticObject3D* m_underlay = nullptr;
  float m_switchTime = 0.0f;
  bool m_switching = false;
  bool m_keepRunning = false;
  bool m_reload = false;
};
