// zelgame::CGUIScrollableArea: a form whose children lie in a visible window, the view, over a
// larger content area, and move as a whole when the area scrolls by a fraction from 0 to 1 in x
// or z. View and content come from a three-point model, the position-and-size spline "Spline"
// named "PosSizeSpline" (its first point the top-left corner of both, the second the view's
// bottom-right, the third the content's); up to four edge models ("AlphaTop", "AlphaBottom",
// "AlphaLeft", "AlphaRight") are drawn with the depth test on before the children, covering
// them at the view's edges. Children are updated only while the cursor is inside the view.
// Game windows create it by the tag "ScrollableArea"; the scroll view and the tree view derive
// from it. Main thread only.
#pragma once

#include "core/Rect2.h"
#include "gui/GUIForm.h"

namespace zelgame {

class CPointObject3D;
class CStaticObject3D;

class CGUIScrollableArea : public CGUIForm {
 public:
  explicit CGUIScrollableArea(CGUIBaseObject* parent = nullptr);
  CGUIScrollableArea(const CGUIScrollableArea&) = delete;
  CGUIScrollableArea& operator=(const CGUIScrollableArea&) = delete;
  ~CGUIScrollableArea() override;

  using CGUIForm::Load;
  // Nothing without a cursor or with the cursor outside the view (edges included); else the
  // GUI base's update of the children.
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  // The edge models with the depth test on, then the area and its children.
  HRESULT Render() override;
  void UpdateTempMatrix() override;
  void SetWorldMatrix3D(const Mat4& world) override;

  // The fraction is clamped to 0 to 1; the children move by that share of the surplus of the
  // content over the view.
  virtual void SetScrollX(float fraction);
  virtual void SetScrollZ(float fraction);

  float GetClientWidth() const { return m_viewRect.width; }
  float GetClientHeight() const { return m_viewRect.height; }
  float GetScrollX() const { return m_scrollX; }
  float GetScrollZ() const { return m_scrollZ; }
  const zelmath::Rect2<float>& GetViewRect() const { return m_viewRect; }
  const zelmath::Rect2<float>& GetContentRect() const { return m_contentRect; }
  const Vec3& GetOrigin() const { return m_origin; }
  bool IsAlphaModelMissing() const { return m_alphaModelMissing; }
  CStaticObject3D* GetAlphaModel(int edge) const;  // 0 top, 1 bottom, 2 left, 3 right

 protected:
  // The form's description, the spline and the edge models; E_FAIL without the spline's element.
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;
  using CGUIForm::LoadProperty;
  CGUIBaseObject* MakeGUIElement(TiXmlElement* element, int root, uint32_t flags) override;
  // The first child element of that tag (any case) whose "Name" is exactly the name.
  TiXmlElement* FindComponent(TiXmlElement* element, const char* tag, const char* name);
  void PlaceChildren();

  zelmath::Rect2<float> m_viewRect;
  zelmath::Rect2<float> m_contentRect;
  Vec3 m_origin{0.0f, 0.0f, 0.0f};
  Vec3 m_scrollOffset{0.0f, 0.0f, 0.0f};
  float m_scrollX = 0.0f;
  float m_scrollZ = 0.0f;
  CPointObject3D* m_posSizeSpline = nullptr;
  bool m_alphaModelMissing = false;
  // Top, bottom, left, right.
  CStaticObject3D* m_alpha[4] = {};

 private:
  void DeleteOwned();
};

}  // namespace zelgame
