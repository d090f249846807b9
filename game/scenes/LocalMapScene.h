// CLocalMapScene: an island map, one per island (scene ids 1 to 99 but 0). It shows the island's
// twenty levels as level points, a flag on the level the player stands on, the craft site with
// the models of the object being crafted, and surf along the shore. A click on an open point
// lets the flag hop there and opens the level start window out of it; a click on the craft site
// opens crafting; releasing Escape goes back to the world map. Each entry compares the player's
// progress with what the points showed before and plays the changes: a newly opened point grows
// in, new stars fly onto their point, and after a first win the flag hops on to the next level
// by itself. The flag drops in when the map is entered from the world map.
//
// The level points, the level effect, the flag effect and the flag are drawn at the render-list
// entry "craf_sel" only. Objects the map animates are taken out of the render list. Main thread
// only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scenes/LevelPoint.h"
#include "scenes/MovableScene.h"

class CMaxAnim;
class ITableEffect;
namespace ParticleEngine {
class CParticleEffect;
}
namespace zelgame {
class CStaticObject3D;
class CVideoObject3D;
}  // namespace zelgame

// One surf animation of an island map; the world map keeps pointers to these and times them too.
struct SSurfRecord {
  CMaxAnim* first = nullptr;   // not owned: the scene's object
  CMaxAnim* second = nullptr;  // owned; the island map makes none
  float timer = 0.0f;          // advanced by the world map only
  float delay = 0.0f;          // the start delay, chosen on every entry
};

class CLocalMapScene : public CMovableScene {
 public:
  typedef zelmath::Vec3<float> Vec3;
  static const int kPointCount = 20;

  CLocalMapScene();
  ~CLocalMapScene() override;

  void SetIslandId(int32_t islandId) { m_islandId = islandId; }
  int32_t GetIslandId() const { return m_islandId; }

  // The scene base's loading, then the named objects, pick areas, surf and the level effect.
  bool LoadScene(const std::wstring& path, uint32_t flags) override;
  // The craft model list from the island's craft models, placed and shown by the craft stage.
  bool InitFromProgress() override;
  // Every open point takes its stars from the player's progress, without animation.
  void UpdateFromProgress() override;
  void OnEnter() override;
  void OnLeave() override;
  void Update(float dt, zelgame::CMouseCursor* cursor) override;
  void UpdateInputSuspended(float dt, zelgame::CMouseCursor* cursor) override;
  void Render() override;
  void RenderObject(zelgame::CBaseObject* object, const std::wstring& name) override;
  void DebugCommand(const std::vector<std::wstring>& words) override;

  // Shows the craft models of the player's craft stage and hides the others; every craft model
  // is hidden on an island other than the player's reached island.
  void UpdateCraftModels();
  // The scene objects of the craft model list, null where one is absent.
  void GetCraftModels(std::vector<zelgame::CBaseObject*>& out);
  void GetSurfRecords(std::vector<SSurfRecord*>& out);

  const std::vector<SLevelPoint>& GetPoints() const { return m_points; }
  std::vector<SLevelPoint>& Points() { return m_points; }
  int32_t GetCurrentPoint() const { return m_currentPoint; }
  int32_t GetTargetPoint() const { return m_targetPoint; }
  float GetHopTime() const { return m_hopTime; }
  float GetCraftPulse() const { return m_craftPulse; }
  float GetCraftHover() const { return m_craftHover; }
  bool IsArrivalRunning() const { return m_arrivalRunning; }
  const std::vector<std::wstring>& GetCraftModelList() const { return m_craftModels; }
  zelgame::CVideoObject3D* GetFlag() const { return m_flag; }
  ParticleEngine::CParticleEffect* GetLevelEffect() const { return m_levelEffect; }
  // Where the level start window last grew out of, and how often it was opened.
  const Vec3& GetWindowStart() const { return m_windowStart; }
  int GetWindowOpenings() const { return m_windowOpenings; }

 private:
  // The walk of the level points in index order; true while one of them animates.
  bool UpdatePoints(float dt);
  void UpdateArrival(float dt);
  // Waits for half a second of the level effect, then moves the flag in 0.5 s and opens the
  // level start window out of the target point.
  void UpdateHop(float dt);
  void UpdateClick(zelgame::CMouseCursor* cursor);
  void UpdateCraftSite(float dt, zelgame::CMouseCursor* cursor);
  // Whether the point exists and has its pick area.
  bool HasPlace(int32_t point) const;
  // The island's current level becomes the point's; the window opens from `from`.
  void OpenStartWindow(const Vec3& from);
  bool ReachedThisIsland() const;
  int32_t FoundParts() const;
  int32_t PlacedParts() const;
  bool CraftOrFoundWindowVisible() const;

  std::vector<SLevelPoint> m_points;
  zelgame::CVideoObject3D* m_flag = nullptr;
  zelgame::CStaticObject3D* m_craftHighlight = nullptr;
  zelgame::CTriangleObject3D* m_craftIconAnchor = nullptr;
  zelgame::CTriangleObject3D* m_craftClickArea = nullptr;
  std::vector<SSurfRecord> m_surf;
  std::vector<std::wstring> m_craftModels;
  int32_t m_islandId = 0;
  int32_t m_currentPoint = 0;
  int32_t m_targetPoint = -1;
  float m_hopTime = 0.0f;
  float m_effectTime = 0.0f;
  float m_craftPulse = 0.0f;
  float m_craftHover = 0.0f;
  bool m_craftHovered = false;
  ParticleEngine::CParticleEffect* m_levelEffect = nullptr;
  bool m_arrivalRunning = false;
  float m_arrivalTime = 0.0f;
  Vec3 m_arrivalStart;
  Vec3 m_arrivalTarget;
  float m_arrivalStartAlpha = 0.0f;
  float m_arrivalStartScale = 5.0f;
  ITableEffect* m_flagEffect = nullptr;
  Vec3 m_windowStart;
  int m_windowOpenings = 0;
};
