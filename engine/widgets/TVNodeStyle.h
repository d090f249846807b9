// zelgame::TVNodeStyle: the look of the tree view's rows of one level, for parents or for
// leaves: the row models of the states (normal, active, selected, disabled, down), the pick
// triangles of the row, and for parents the expand and collapse buttons. Owns its objects; a
// clone owns copies of them. zelgame::TVTreeStyle: three object pointers kept beside it.
#pragma once

namespace zelgame {

class CStaticObject3D;
class CTriangleObject3D;
class CGUIButton;
class CBaseGeometryObject;

class TVNodeStyle {
 public:
  TVNodeStyle() = default;
  TVNodeStyle(int level, bool parentStyle) : level(level), isParentStyle(parentStyle) {}
  TVNodeStyle(const TVNodeStyle&) = delete;
  TVNodeStyle& operator=(const TVNodeStyle&) = delete;
  ~TVNodeStyle();

  // A new style of the same level and kind whose objects are copies of these.
  TVNodeStyle* Clone() const;

  int level = -1;
  bool isParentStyle = false;
  CStaticObject3D* defModel = nullptr;
  CStaticObject3D* actModel = nullptr;
  CStaticObject3D* selModel = nullptr;
  CStaticObject3D* disModel = nullptr;
  CStaticObject3D* downModel = nullptr;
  CTriangleObject3D* hitModel = nullptr;
  CGUIButton* expandBtn = nullptr;
  CGUIButton* collapseBtn = nullptr;
};

struct TVTreeStyle {
  CBaseGeometryObject* first = nullptr;
  CBaseGeometryObject* second = nullptr;
  CBaseGeometryObject* third = nullptr;
};

}  // namespace zelgame
