// Interface::CCentralMapPanel, the player panel at the top centre of the maps: the player's photo
// frame, name and star count. A game window of layer 1 (takes the mouse only when its update says
// so), shown in the game states 32, 16; a singleton loaded from its form file with the other
// windows.
#pragma once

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

 protected:
  friend class CWindowSingleton<CCentralMapPanel>;
  CCentralMapPanel();
  ~CCentralMapPanel() override = default;

 private:
  zelgame::CBaseGeometryObject* m_markerObject = nullptr;
};

}  // namespace Interface
