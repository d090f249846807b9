// zelgame::CGUIFormHint: a framed panel for hints. Nine static models of the "Ramka" set (four
// corners, four edges and a centre) are scaled and moved so that the frame encloses a rectangle
// of the set width and height whose top-left corner is the element's position, all in world
// units. Main thread only.
#pragma once

#include "core/Rect2.h"
#include "gui/GUIBaseObject.h"

namespace zelgame {

class CStaticObject3D;

class CGUIFormHint : public CGUIBaseObject {
 public:
  enum EPart : int { TL, TC, TR, CL, CC, CR, BL, BC, BR, kParts };

  explicit CGUIFormHint(CGUIBaseObject* parent = nullptr);
  CGUIFormHint(const CGUIFormHint&) = delete;
  CGUIFormHint& operator=(const CGUIFormHint&) = delete;
  ~CGUIFormHint() override;

  using CGUIBaseObject::Load;
  // The file's first "FormHint" element.
  HRESULT Load(const wchar_t* file, uint32_t flags) override;
  // Nothing unless shown by Visible(true); the parts, centre first and corners last. The
  // children are not drawn.
  HRESULT Render() override;
  HRESULT Release(int mode) override;
  void SetAlpha(float alpha) override;
  void SetPosition3D(const Vec3& position) override;
  Vec3 GetPosition3D() const override;
  void SetWorldMatrix3D(const Mat4& world) override;

  void SetRect(const zelmath::Rect2<float>& rect);
  void SetWidth(float width) { m_rect.width = width; }
  float GetWidth() const { return m_rect.width; }
  void SetHeight(float height) { m_rect.height = height; }
  float GetHeight() const { return m_rect.height; }
  // Lays the frame out around the current size and position and shows or hides it. Without a
  // centre model nothing is laid out: only the flag is stored.
  void Visible(bool show);
  bool IsShown() const { return m_shown; }
  CStaticObject3D* GetPart(int part) const { return part >= 0 && part < kParts ? m_parts[part] : nullptr; }
  const zelmath::Rect2<float>& GetCentreRect() const { return m_centre; }

 protected:
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;

 private:
  void DeleteParts();

  CStaticObject3D* m_parts[kParts] = {};
  zelmath::Rect2<float> m_centre;
  Vec3 m_position{0.0f, 0.0f, 0.0f};
  zelmath::Rect2<float> m_rect;
  bool m_shown = false;
};

}  // namespace zelgame
