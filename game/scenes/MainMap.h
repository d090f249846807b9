// CMainMap: the world map, scene 0. It shows the islands read from Data/Info/MainMapInfo.xml on
// the sea, open or locked by the player's progress, the tracks between them, the titles, clouds
// that move with parallax in a second view, the surf of the island maps and the storm on top.
// An open island lights up under the cursor and a release on it enters its island map with a
// zoom; a locked one shakes its lock. After a craft the next island opens while the crafted
// object of the previous island voyages there; after the last island a final voyage leads into
// the closing story. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scenes/MainMapIsland.h"
#include "scenes/MovableScene.h"

class CMainMap : public CMovableScene {
 public:
  CMainMap();
  ~CMainMap() override;

  void UpdateMouseScroll(float dt, zelgame::CMouseCursor* cursor) override;
  void RenderObject(zelgame::CBaseObject* object, const std::wstring& name) override;
  void SetWorldTransform(float zoom, const Vec3& pivot) override;
  void Update(float dt, zelgame::CMouseCursor* cursor) override;
  void UpdateInputSuspended(float dt, zelgame::CMouseCursor* cursor) override;
  void Render() override;
  bool InitFromProgress() override;
  bool ReInitChangeFov() override;
  bool LoadScene(const std::wstring& path, uint32_t flags) override;
  void OnEnter() override;
  void DebugCommand(const std::vector<std::wstring>& words) override;
  void UpdateFromProgress() override;
  void UpdateZoom(float dt) override;

  // Every island open or locked by whether its scene is locked.
  void UpdateIslandLocks();
  // -1 starts the final voyage, any other id that island's opening; played on the next entry.
  void OpenIsland(int32_t islandId);
  void ZoomInToPoint(float x, float y, float z);
  void ZoomOutToPoint(float x, float y, float z);

  const std::vector<SMainMapIsland>& GetIslands() const { return m_islands; }
  std::vector<SMainMapIsland>& Islands() { return m_islands; }
  const std::vector<zelgame::CBaseObject*>& GetClouds() const { return m_clouds; }
  const std::vector<zelgame::CBaseObject*>& GetStorm() const { return m_storm; }
  const SView& GetCloudView() const { return m_cloudView; }
  const std::vector<Vec3>& GetFinalMarkers() const { return m_finalMarkers; }
  bool IsOpeningPending() const { return m_openingPending; }
  // The island the last notice named (-1 the final voyage); 0 before any.
  int32_t GetOpeningIsland() const { return m_openingIsland; }
  bool IsIslandOpening() const { return m_islandOpeningNow; }
  bool IsFinalVoyageRunning() const { return m_finalVoyage; }
  bool IsCompletionDue() const { return m_completionDue; }
  int32_t GetFinalSegment() const { return m_finalSegment; }
  float GetFinalProgress() const { return m_finalProgress; }
  float GetCraftScale() const { return m_craftScale; }
  float GetCraftAlpha() const { return m_craftAlpha; }
  float GetCloudShiftX() const { return m_cloudShiftX; }
  float GetZoomTarget() const { return m_zoomTarget; }
  const Vec3& GetZoomPivot() const { return m_zoomPivot; }
  float GetPanProgress() const { return m_panProgress; }
  float GetPanSpan() const { return m_panSpan; }
  bool IsShowSurf() const { return m_showSurf; }
  bool IsRunUpdate() const { return m_runUpdate; }
  // The locked island whose tip shows how it opens, -1 for none.
  int32_t GetLockedTipIsland() const { return m_lockedTipIsland; }
  // 1 to 4: how far apart the surf animations that run lie.
  int32_t SurfStep() const;

 private:
  // The scene's own view copied to the clouds with the X range stretched by the parallax.
  void CopyCloudView();
  void ApplyCloudMinimum();
  void ApplyCloudOffset();
  void ApplyCloudMatrix();
  // The scene world matrix moved and scaled onto the island's pick area, for its surf.
  void PlaceSurf(const SMainMapIsland& island, CMaxAnim* anim) const;
  void PlaceAllSurf();
  void SurfTiming(SSurfRecord& record, float dt) const;
  void PendingOpening();
  void CameraPan(float dt);
  void VoyageStep(size_t i, float dt);
  void FinalVoyageStep(float dt);
  void DrawCraft(SMainMapIsland& island, bool setAlpha);
  void DrawTracks();
  void ToggleNamed(const std::wstring& part);
  bool IslandLocked(const SMainMapIsland& island) const;
  static float LimitOffset(float value, float zoom, float lower, float upper, float half);

  std::vector<zelgame::CBaseObject*> m_storm;
  std::vector<zelgame::CBaseObject*> m_clouds;
  std::vector<SMainMapIsland> m_islands;
  bool m_openingPending = false;
  int32_t m_openingIsland = 0;
  bool m_islandOpeningNow = false;
  float m_craftScale = 0.7f;
  float m_craftAlpha = 1.0f;
  SView m_cloudView;
  float m_cloudParallax = 1.42f;
  float m_cloudShiftX = 0.0f;
  bool m_finalVoyage = false;
  bool m_completionDue = false;
  std::vector<Vec3> m_finalMarkers;
  float m_finalProgress = 0.0f;
  int32_t m_finalSegment = 0;
  float m_cloudZoomStart = 1.0f;
  float m_cloudZoomTarget = 1.0f;
  float m_panSpan = 0.0f;
  float m_panStart = 0.0f;
  float m_panProgress = 0.0f;
  bool m_showSurf = true;
  bool m_runUpdate = true;
  bool m_surfStepFlags[4] = {true, true, true, true};
  // The locked island the cursor last came over (its tip shown once), -1 for none.
  int32_t m_lockedTipIsland = -1;
};
