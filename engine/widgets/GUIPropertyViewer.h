// zelgame::CGUIPropertyViewer<void *>: binds existing GUI controls to values through a list of
// views. Each frame it copies the bound values into the controls, draws the controls at the
// viewer's position and forwards the controls' mouse events to their handlers with the viewer as
// sender. Copies share the views; the last holder frees them. zelgame::CGUIPropertyViewerVoid is
// its plain form.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/GUIBaseObject.h"
#include "widgets/View.h"

namespace zelgame {

template <typename T>
class CGUIPropertyViewer;

template <>
class CGUIPropertyViewer<void*> : public CGUIBaseObject {
 public:
  explicit CGUIPropertyViewer(void* data = nullptr);
  CGUIPropertyViewer(const CGUIPropertyViewer& other) = default;
  CGUIPropertyViewer& operator=(const CGUIPropertyViewer& other) = default;
  ~CGUIPropertyViewer() override;

  // A view owning a copy of `size` bytes of the value; refreshed once now when it does not
  // refresh every frame.
  View* AddView(void* data, int size, View::ViewType type, CGUIBaseObject* object, bool draw, bool clone);
  // A view of the caller's value; refreshed once now.
  View* AddView(void* data, View::ViewType type, CGUIBaseObject* object, bool draw, bool clone, bool refresh);
  void Clear();
  void RefreshValue();
  void* GetOriginalData() const { return m_data; }
  int GetVisible() const override { return m_visibleViewer; }
  Vec3 GetPosition3D() const override { return m_viewerPosition; }
  void SetPosition3D(const Vec3& position) override;
  void SetPositionX3D(float x) override;
  void SetPositionY3D(float y) override;
  void SetPositionZ3D(float z) override;
  // The viewer's own flag and every view's enabled flag.
  void SetVisible(int visible) override;
  void SetAlpha(float alpha) override;
  void SetMaxAlpha(float alpha) override;
  void SetScale(const Vec3& scale) override;
  void SetScale(float x, float y, float z) override;
  void SetScaleX(float x) override;
  void SetScaleY(float y) override;
  void SetScaleZ(float z) override;
  void SetWorldMatrix3D(const Mat4& world) override;
  void ClearState() override;
  using CGUIBaseObject::Load;
  int Load(uint32_t flags) override;
  int UnLoad(uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;

  int GetViewCount() const { return int(m_views.size()); }
  View* GetView(int i) const { return i >= 0 && i < GetViewCount() ? m_views[size_t(i)].get() : nullptr; }

 protected:
  std::vector<std::shared_ptr<View>> m_views;
  void* m_data = nullptr;
  Vec3 m_viewerPosition{0.0f, 0.0f, 0.0f};
  int32_t m_positionSet = 0;
  int32_t m_visibleViewer = 1;
};

class CGUIPropertyViewerVoid : public CGUIPropertyViewer<void*> {
 public:
  using CGUIPropertyViewer<void*>::CGUIPropertyViewer;
};

}  // namespace zelgame
