// Interface::CCentralMapPanel, the player panel at the top centre of the maps: the player's photo
// frame, name and star count. A plain game window of layer 1 (takes the mouse only when its update
// says so: after "CMP_Move" or "CMP_Leaderboard"), shown in the game states 32 and 16; a
// singleton loaded from Data/Interface/PlayerMapPanel.xml with the other windows.
//
// The shown star count is the player's on Show; after that it climbs one star a second towards
// the player's count while a star model bounces beside it, and OnActivate only ever lowers it
// (to the sum of the level stars). "CMP_UserMenuClick" opens the player profiles. The outside
// service buttons are hidden. Missing elements are skipped. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Vec3.h"
#include "interface/WSBase.h"
#include "scene/BaseGeometryObject.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CCentralMapPanel : public CWSBase, public CWindowSingleton<CCentralMapPanel> {
 public:
  // The panel has no sliding part: nothing changes.
  void SnapPanelPosition() {}
  // The star model that bounces while the shown count rises (not owned; the island map's).
  void SetMarkerObject(zelgame::CBaseGeometryObject* model) { m_markerObject = model; }
  zelgame::CBaseGeometryObject* GetMarkerObject() const { return m_markerObject; }
  // The place of the player's photo "BkgUserPhoto"; (0, 0, 0) without it.
  zelmath::Vec3<float> GetUserPhotoPosition() const;

  // The window base's, then the shown stars := the player's count of item 3.
  void Show(CWSBase* previousTop) override;
  // The player's name; the shown stars lowered to the sum of the level stars, never raised.
  void OnActivate() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  HRESULT Render() override;
  // The group back to its authored place, moved up by the vertical margin. Always 1.
  int ReInitChangeFov() override;

  void OnMove() { m_clickTaken = true; }
  void OnLeaderboard() { m_clickTaken = true; }
  void OnUserMenuClick();

  int32_t GetShownStars() const { return m_shownStars; }
  float GetCountUpTimer() const { return m_countUpTimer; }
  // The bouncing star's scale this frame: 2.5 sin(pi t) while the count climbs, else 0.
  float GetStarBounce() const;

 protected:
  friend class CWindowSingleton<CCentralMapPanel>;
  CCentralMapPanel();
  ~CCentralMapPanel() override = default;
  HRESULT LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) override;
  using CWSBase::LoadProperty;

 private:
  void ShowStars();
  bool Climbing() const;

  std::vector<zelgame::CGUIBaseObject*> m_group;
  zelgame::CBaseGeometryObject* m_markerObject = nullptr;
  bool m_clickTaken = false;
  float m_countUpTimer = 0.0f;
  int32_t m_shownStars = 0;
};

}  // namespace Interface
