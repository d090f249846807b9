/*
 * Keeps a list of views that tie controls to values and lets them be handled as one object. Most
 * setters pass their value straight on to the views, but a position is stored in the viewer and
 * put on the controls when they are updated or drawn. Update refreshes the bound values, tests the
 * mouse against each usable control's trigger and calls the control's handlers with the viewer as
 * sender. Views are held by shared pointers, so a raw pointer returned by AddView stays valid only
 * while some viewer still holds that view.
 */
#include "widgets/GUIPropertyViewer.h"

#include "gui/MouseCursor.h"
#include "scene/BaseTriggerObject.h"

namespace zelgame {

CGUIPropertyViewer<void*>::CGUIPropertyViewer(void* data) : CGUIBaseObject(nullptr), m_data(data) {}

CGUIPropertyViewer<void*>::~CGUIPropertyViewer() { m_views.clear(); }

View* CGUIPropertyViewer<void*>::AddView(void* data, int size, View::ViewType type, CGUIBaseObject* object, bool draw,
                                         bool clone) {
  auto view = std::make_shared<View>(data, size, type, object, draw, clone);
  m_views.push_back(view);
  // A view that refreshes every frame gets its value later; another one would show nothing of it
  // until RefreshValue is called.
  if (!view->DoRefreshValue()) view->RefreshValue();
  return view.get();
}

View* CGUIPropertyViewer<void*>::AddView(void* data, View::ViewType type, CGUIBaseObject* object, bool draw,
                                         bool clone, bool refresh) {
  auto view = std::make_shared<View>(data, type, object, draw, clone, refresh);
  m_views.push_back(view);
  view->RefreshValue();
  return view.get();
}

void CGUIPropertyViewer<void*>::Clear() { m_views.clear(); }

// Refreshes regardless of the per-frame flags, which makes it the way to update views that do not
// refresh by themselves.
void CGUIPropertyViewer<void*>::RefreshValue() {
  for (const auto& view : m_views)
    if (view->m_object) view->RefreshValue();
}

void CGUIPropertyViewer<void*>::SetPosition3D(const Vec3& position) {
  // The controls are not moved here. The flag tells Render that a position was given; until then
  // drawing leaves them where they stand.
  m_viewerPosition = position;
  m_positionSet = 1;
}
void CGUIPropertyViewer<void*>::SetPositionX3D(float x) {
  m_viewerPosition.x = x;
  m_positionSet = 1;
}
void CGUIPropertyViewer<void*>::SetPositionY3D(float y) {
  m_viewerPosition.y = y;
  m_positionSet = 1;
}
void CGUIPropertyViewer<void*>::SetPositionZ3D(float z) {
  m_viewerPosition.z = z;
  m_positionSet = 1;
}

void CGUIPropertyViewer<void*>::SetVisible(int visible) {
  m_visibleViewer = visible;
  for (const auto& view : m_views) view->m_enabled = visible;
}

void CGUIPropertyViewer<void*>::SetAlpha(float alpha) {
  for (const auto& view : m_views) view->SetAlpha(alpha);
}
void CGUIPropertyViewer<void*>::SetMaxAlpha(float alpha) {
  for (const auto& view : m_views) view->SetMaxAlpha(alpha);
}
void CGUIPropertyViewer<void*>::SetScale(const Vec3& scale) {
  for (const auto& view : m_views) view->SetScale(scale);
}
void CGUIPropertyViewer<void*>::SetScale(float x, float y, float z) {
  for (const auto& view : m_views) view->SetScale(x, y, z);
}
void CGUIPropertyViewer<void*>::SetScaleX(float x) {
  for (const auto& view : m_views) view->SetScaleX(x);
}
void CGUIPropertyViewer<void*>::SetScaleY(float y) {
  for (const auto& view : m_views) view->SetScaleY(y);
}
void CGUIPropertyViewer<void*>::SetScaleZ(float z) {
  for (const auto& view : m_views) view->SetScaleZ(z);
}
void CGUIPropertyViewer<void*>::SetWorldMatrix3D(const Mat4& world) {
  for (const auto& view : m_views)
    if (view->m_object) view->m_object->SetWorldMatrix3D(world);
}

// The pressed and hovered marks live in the views, not in the controls, so both sides have to be
// cleared.
void CGUIPropertyViewer<void*>::ClearState() {
  CGUIBaseObject::ClearState();
  for (const auto& view : m_views) {
    if (view->m_object) view->m_object->ClearState();
    view->m_active = 0;
    view->m_down = 0;
  }
}

int CGUIPropertyViewer<void*>::Load(uint32_t flags) {
  for (const auto& view : m_views) view->Load(flags);
  return 1;
}

int CGUIPropertyViewer<void*>::UnLoad(uint32_t flags) {
  for (const auto& view : m_views) view->UnLoad(flags);
  return 1;
}

HRESULT CGUIPropertyViewer<void*>::Render() {
  for (const auto& view : m_views) {
    if (m_positionSet && view->m_object) view->m_object->SetPosition3D(m_viewerPosition);
    view->Render();
  }
  return 0;
}

HRESULT CGUIPropertyViewer<void*>::Update(float, CMouseCursor* cursor) {
  if (!cursor || !m_visibleViewer) return 0;
  m_active = 0;
  // Runs from the last view to the first, the reverse of the drawing order, so controls drawn on
  // top are handled first. Handlers are called inside this loop, so they must not add or clear
  // views of this viewer.
  for (auto it = m_views.rbegin(); it != m_views.rend(); ++it) {
    View& view = **it;
    CGUIBaseObject* object = view.m_object;
    if (!object) continue;
    object->SetPosition3D(m_viewerPosition);
    CBaseTriggerObject* trigger = object->GetTrigger();
    if (!view.m_enabled || !view.m_draw || !trigger) continue;
    if (view.m_refreshEveryFrame && view.m_refreshInUpdate) view.RefreshValue();
    uint32_t event = 0;
    // A disabled or hidden control is not tested and keeps event 0, so its marks are still cleared
    // below and no handler runs.
    if (object->GetEnable() && object->GetVisible()) {
      const zelmath::Vec2<float> p = cursor->GetPosition2D(1);
      zelmath::Vec3<float> point(p.x, p.y, 0.0f);
      trigger->HandleMouse(point);
      event = trigger->GetEvent();
    }
    view.m_active = 0;
    view.m_down = 0;
    // A fully transparent control, or one whose event a child has taken, ends here with its marks
    // cleared.
    if ((event & GUI_EVENT_CHILD_TOOK) || object->GetAlpha() == 0.0f) continue;
    // The event is a set of bits, not one value, so a single frame can call several handlers, for
    // example MouseMove and then MouseDown.
    if (event & GUI_EVENT_MOUSE_MOVE) {
      view.m_active = 1;
      m_active = 1;
      object->MouseMove(this, cursor);
    }
    if (event & GUI_EVENT_MOUSE_CLICK) object->MouseDown(this, cursor);
    if (event & GUI_EVENT_MOUSE_UP) object->MouseUp(this, cursor);
    if (event & GUI_EVENT_MOUSE_PRESSED) {
      view.m_down = 1;
      object->MousePressed(this, cursor);
    }
    if (event & GUI_EVENT_MOUSE_PRESSED_TIME) {
      view.m_down = 1;
      object->MousePressedTime(this, cursor);
    }
    if (event & GUI_EVENT_MOUSE_DBCLICK) object->MouseDBClick(this, cursor);
    if (event & GUI_EVENT_MOUSE_RUP) object->MouseRUp(this, cursor);
    if (event & GUI_EVENT_MOUSE_CLICK_NO_CLIENT) object->MouseClickNoClient(this, cursor);
    if (event & GUI_EVENT_NO_FOCUS) object->NoFocus(this, cursor);
  }
  return 0;
}

}  // namespace zelgame
