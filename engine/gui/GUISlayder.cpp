/*
 * Ties a value between a minimum and a maximum to a place along the slider's own trigger
 * rectangle, and moves a thumb to it. SetPoint goes from value to offset, SetPosBeg from offset to
 * value, and both finish in MoveThumb, which adds the offset to a recorded base position. Update
 * first lets Drag change the offset, then updates the base object, and lets the plus and minus
 * buttons change the value only when no drag is running. Whatever shifts the thumb's base must be
 * enclosed by ReturnThumb and PlaceThumb, in that order.
 */
#include "gui/GUISlayder.h"

#include <algorithm>
#include <cmath>

#include "core/BaseInputMouse.h"
#include "core/DebugLog.h"
#include "core/InputMouseWinPC.h"
#include "core/MathRound.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "gui/GUIButton.h"
#include "gui/MouseCursor.h"
#include "render/BaseRenderSystem.h"
#include "scene/BaseTriggerObject.h"
#include "scene/MatrixRoutines.h"
#include "scene/TriggerMouse3D.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\Gui\\GUISlayder";
typedef zelmath::Rect2<float> Rect;
typedef zelmath::Vec3<float> V3;

// A missing attribute leaves the value as it was.
void ReadFloat(const TiXmlElement* element, const char* name, float& value) {
  if (const zelxml::TiXmlAttribute* a = element->FindAttributeUpper(name)) value = a->FloatValue();
}

// The pointer in pixels: the cursor's place, else the mouse's.
V3 Pointer(CMouseCursor* cursor) {
  if (cursor) {
    const zelmath::Vec2<float> p = cursor->GetPosition2D(1);
    return V3(p.x, p.y, 0.0f);
  }
  if (zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance()) {
    const V3 p = mouse->GetMousePositionf();
    return V3(p.x, p.y, 0.0f);
  }
  return V3(0.0f, 0.0f, 0.0f);
}

}  // namespace

CGUISlayder::CGUISlayder(CGUIBaseObject* parent) : CGUIBackground(parent) {}

CGUISlayder::~CGUISlayder() { CGUISlayder::Release(0); }

HRESULT CGUISlayder::Release(int mode) {
  // The pointers are only dropped, not deleted: the thumb and buttons were handed over with
  // AddChild.
  m_thumb = nullptr;
  m_plus = nullptr;
  m_minus = nullptr;
  m_value = m_maximum = m_minimum = m_step = 0.0f;
  m_horizontal = 1;
  m_dragging = 0;
  m_placed = Vec3(0.0f, 0.0f, 0.0f);
  return CGUIBackground::Release(mode);
}

HRESULT CGUISlayder::ReInit() {
  CGUIBackground::ReInit();
  // The thumb's offset comes from the trigger rectangle, so it is worked out again from the
  // unchanged value.
  SetPoint(m_value);
  return 0;
}

HRESULT CGUISlayder::Load(const wchar_t* file, uint32_t flags) {
  return LoadOwnFile(*this, file, "Slayder", flags, kSource);
}

HRESULT CGUISlayder::LoadProperty(TiXmlElement* element, int root, uint32_t flags) {
  // The base gets 0 for root, because anchoring has to wait until the buttons and the thumb exist;
  // it is done below if root is set.
  if (CGUIBackground::LoadProperty(element, 0, flags) < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"Load background button.");
  TiXmlElement* property = element->FirstChildElementUpper("Property");
  if (!property) return 0;
  ReadFloat(property, "Point", m_value);
  ReadFloat(property, "PointMin", m_minimum);
  ReadFloat(property, "PointMax", m_maximum);
  ReadFloat(property, "ButtonStep", m_step);
  if (const zelxml::TiXmlAttribute* a = property->FindAttributeUpper("OrientationX")) m_horizontal = a->IntValue();

  const wchar_t* model = GetDefaultFileModel();
  const wchar_t* trigger = GetDefaultTriggerModel();
  const wchar_t* key = GetDefaultKeyText();
  const struct {
    const char* tag;
    const wchar_t* name;
    const wchar_t* failure;
    CGUIButton** place;
  } buttons[] = {{"ButtonPlus", L"BPlus", L"Load button plus for slayder", &m_plus},
                 {"ButtonMinus", L"BMinus", L"Load button minus for slayder", &m_minus}};
  // Each entry points at the member to fill, so one loop serves both buttons. A button that fails
  // to load is logged but stays a child, and a missing description leaves its member null.
  for (const auto& b : buttons) {
    TiXmlElement* description = property->FirstChildElementUpper(b.tag);
    if (!description) continue;
    *b.place = new CGUIButton(this);
    if ((*b.place)->Load(description, model, trigger, key, flags) < 0) ZEL_LOG_ERROR("", kSource, L"%ls", b.failure);
    (*b.place)->SetName(b.name);
    AddChild(*b.place);
  }
  if (TiXmlElement* description = property->FirstChildElementUpper("Begunok")) {
    m_thumb = new CGUIBackground(this);
    if (m_thumb->Load(description, model, trigger, key, flags) < 0) ZEL_LOG_ERROR("", kSource, L"Load begunok for slayder");
    m_thumb->SetName(L"Begunok");
    AddChild(m_thumb);
  }
  UpdateTempMatrix();
  if (root) {
    Vec3 origin(0.0f, 0.0f, 0.0f);
    KorectOpornPoint(origin, this);
  }
  // A range given backwards is accepted: 10 to 0 becomes 0 to 10. The clamping in SetPoint relies
  // on this order.
  if (m_minimum > m_maximum) std::swap(m_minimum, m_maximum);
  m_grabX = m_grabZ = -1.0f;
  m_dragging = 0;
  m_thumbOffset = 0.0f;
  ReturnThumb();
  PlaceThumb();
  CGUIBaseObject::SetMaxAlpha(m_maxAlpha);
  CGUIBackground::SetAlpha(m_alpha);
  return 0;
}

// Anchoring takes the thumb back to its base first: the thumb's own trigger and models are
// anchored to where the thumb stands then, so a thumb anchored while moved along the track would
// pick and draw away from itself. Afterwards the base is recorded again and the thumb put back
// at the value.
void CGUISlayder::ReturnThumb() {
  if (!m_thumb) return;
  m_thumb->SetPosition3D(m_thumb->GetPosition3D() - m_placed);
  m_placed = Vec3(0.0f, 0.0f, 0.0f);
}

void CGUISlayder::PlaceThumb() {
  // Correct only with the offset taken off first. With a base of 0 and an offset of 30, recording
  // without ReturnThumb would make the base 30 and put the thumb at 60.
  if (m_thumb) m_thumbBase = m_thumb->GetPosition3D();
  SetPoint(m_value);
}

void CGUISlayder::MoveThumb(float offset) {
  if (!m_thumb) return;
  // The offset is counted from the base, not from the present place, so repeated calls do not add
  // up. m_placed remembers it for ReturnThumb to subtract.
  m_placed = m_horizontal ? Vec3(offset, 0.0f, 0.0f) : Vec3(0.0f, 0.0f, offset);
  m_thumb->SetPosition3D(m_thumbBase + m_placed);
}

void CGUISlayder::KorectOpornPoint(int space, const Vec3& point, int setPosition) {
  ReturnThumb();
  CGUIBackground::KorectOpornPoint(space, point, setPosition);
  PlaceThumb();
}

void CGUISlayder::KorectOpornPoint(Vec3& point, CGUIBaseObject* parent) {
  ReturnThumb();
  CGUIBackground::KorectOpornPoint(point, parent);
  PlaceThumb();
}

void CGUISlayder::SetPoint(float value) {
  m_value = value;
  // NaN compares false both ways: it is taken to the minimum too.
  if (!(m_value >= m_minimum)) m_value = m_minimum;
  if (m_value > m_maximum) m_value = m_maximum;
  // Without a trigger there is no track: the value is kept, but the thumb is not moved.
  if (!m_trigger) return;
  const Rect r = m_trigger->GetRect(2, 0);
  // Equal bounds give 0 rather than a division by zero. For a range of 0 to 10 and a value of 2.5,
  // t is 0.25: on a horizontal track with left -50 and width 200 the offset is 0, on a vertical
  // one with top 100 and height 200 it is 50. The minimum is thus at the left or at the top.
  const float t = m_minimum == m_maximum ? 0.0f : (m_value - m_minimum) / (m_maximum - m_minimum);
  if (m_horizontal) {
    m_thumbOffset = r.width * t + r.left;
  } else {
    m_thumbOffset = r.top - r.height * t;
  }
  MoveThumb(m_thumbOffset);
}

// The inverse of SetPoint, used while dragging: m_thumbOffset may have run off the track and is
// brought back to its end, with the value set to that bound. On a track from 0 to 200 with a range
// of 0 to 10, an offset of 50 gives 2.5 and one of 230 gives 10 at offset 200.
void CGUISlayder::SetPosBeg() {
  if (!m_trigger) return;
  const Rect r = m_trigger->GetRect(2, 0);
  float a = m_thumbOffset;
  const float range = m_maximum - m_minimum;
  if (m_horizontal) {
    if (a <= r.left) {
      m_value = m_minimum;
      a = r.left;
    } else if (a >= r.right) {
      m_value = m_maximum;
      a = r.right;
    } else {
      m_value = m_minimum + range * (r.width != 0.0f ? (a - r.left) / r.width : 0.0f);
    }
  } else {
    if (a >= r.top) {
      m_value = m_minimum;
      a = r.top;
    } else if (a <= r.bottom) {
      m_value = m_maximum;
      a = r.bottom;
    } else {
      m_value = m_minimum + range * (r.height != 0.0f ? (r.top - a) / r.height : 0.0f);
    }
  }
  m_thumbOffset = a;
  MoveThumb(a);
}

void CGUISlayder::SetPointMin(float minimum) {
  m_minimum = minimum;
  // Needed even when the value stays the same, because its share of the range changes: 5 in 0 to
  // 10 lies halfway, but in 4 to 10 only a sixth along.
  SetPoint(std::max(minimum, m_value));
}

void CGUISlayder::SetPointMax(float maximum) {
  m_maximum = maximum;
  SetPoint(std::min(maximum, m_value));
}

float CGUISlayder::GetPoint() const { return m_value; }
float CGUISlayder::GetMinPoint() const { return m_minimum; }
float CGUISlayder::GetMaxPoint() const { return m_maximum; }
void CGUISlayder::SetButtonStep(float step) { m_step = step; }
CGUIBackground* CGUISlayder::GetBegunok() const { return m_thumb; }

void CGUISlayder::EndDrag(CMouseCursor* cursor) {
  m_thumb->MouseUp(nullptr, cursor);
  m_dragging = 0;
}

// The thumb keeps the point where it was grabbed under the pointer: each frame it moves by the
// distance between the pointer and that point along the track, measured in the thumb trigger's
// frame. Moves of the pointer under one unit are ignored; the thumb stays on the track.
void CGUISlayder::Drag(CMouseCursor* cursor) {
  // Update has already checked the render system, the thumb and its trigger; the mouse may still
  // be null, which counts as not held.
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  CBaseTriggerObject* trigger = m_thumb->GetTrigger();
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  V3 pointer = Pointer(cursor);
  float x = pointer.x, y = pointer.y;
  Mat4 inverse;
  zelmath::Inverse(inverse, trigger->GetTempMatrix3D());
  const V3 local = inverse.TransformPoint(V3(render->Convert2DToX3D(x, 0), 0.0f, render->Convert2DToZ3D(y, 0)));
  const Rect R = trigger->GetRect(2, 0);
  const bool held = mouse && mouse->IsButton(0, zelcore::BUTTON_STATE_HELD);
  if (!m_dragging) {
    if (m_thumb->GetEvent() & GUI_EVENT_MOUSE_CLICK) {
      m_dragging = 1;
      // The grabbed point is stored relative to the thumb's left and top edges, so m_grabZ is zero
      // or negative for a point inside the thumb.
      m_grabX = local.x - R.left;
      m_grabZ = local.z - R.top;
      m_lastLocalX = zelmath::Round(local.x);
      m_lastLocalZ = zelmath::Round(local.z);
      m_lastPointerX = x;
      m_lastPointerY = y;
    }
  } else if (!held) {
    EndDrag(cursor);
  } else {
    // The pointer where it should be if it kept the grabbed point, held inside the thumb.
    float nx = 0.0f, nz = 0.0f;
    // A point on or beyond an edge is put 5 units inside it: for edges at -10 and 10, -12 becomes
    // -5 and 10 becomes 5.
    auto limitX = [&R](float v) {
      if (R.left >= v) v = R.left + 5.0f;
      if (v >= R.right) v = R.right - 5.0f;
      return v;
    };
    auto limitZ = [&R](float v) {
      if (v >= R.top) v = R.top - 5.0f;
      if (R.bottom >= v) v = R.bottom + 5.0f;
      return v;
    };
    if (m_horizontal) {
      const bool moved = std::fabs(m_lastPointerX - x) >= 1.0f;
      const float u = moved ? local.x : m_lastLocalX;
      m_thumbOffset += u - m_lastLocalX;
      // Past the end of the track the offset is cut back here, so the thumb waits there until the
      // pointer has returned to the grabbed point.
      SetPosBeg();
      nx = limitX(R.left + m_grabX);
      // The thumb has followed the pointer, so in its frame the pointer is back at the grabbed
      // point. Grabbed at 3 and pulled to 8, the thumb moves by 5 and 3 is stored again; storing 8
      // would move it back by 5 in the next frame.
      m_lastLocalX = zelmath::Round(nx);
      nz = limitZ(m_lastLocalZ);
      const V3 world = trigger->GetTempMatrix3D().TransformPoint(V3(nx, local.y, nz));
      if (moved) x = render->Convert3DToX2D(world.x, 0);
      m_lastPointerX = cursor ? cursor->GetPosition2D(1).x : x;
    } else {
      const bool moved = std::fabs(m_lastPointerY - y) >= 1.0f;
      const float u = moved ? local.z : m_lastLocalZ;
      // The same along z, where moving up raises the offset and so lowers the value, the minimum
      // being at the top.
      m_thumbOffset += u - m_lastLocalZ;
      SetPosBeg();
      nz = limitZ(R.top + m_grabZ);
      m_lastLocalZ = zelmath::Round(nz);
      nx = limitX(m_lastLocalX);
      const V3 world = trigger->GetTempMatrix3D().TransformPoint(V3(nx, local.y, nz));
      if (moved) y = render->Convert3DToY2D(world.z, 0);
      m_lastPointerY = cursor ? cursor->GetPosition2D(1).y : y;
    }
  }
  // Catches a release reported in the same frame in which the drag began, or while the button
  // still counts as held.
  if (m_dragging && mouse && mouse->IsButton(0, zelcore::BUTTON_STATE_RELEASED)) EndDrag(cursor);
}

HRESULT CGUISlayder::Update(float frameTime, CMouseCursor* cursor) {
  if (!GetVisible() || !zelcore::CGlobalRenderSystemGetInstance()) return 0;
  // A disabled slider skips dragging, but its base object is still updated.
  if (m_enable && m_thumb && m_thumb->GetTrigger()) Drag(cursor);
  if (CGUIBackground::Update(frameTime, cursor) < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"Update base object slayder.");
  if (m_dragging) return 0;
  // Either event gives one step per update. SetPoint limits the result: 9 plus a step of 2 with a
  // maximum of 10 ends at 10.
  const uint32_t step = GUI_EVENT_MOUSE_CLICK | GUI_EVENT_MOUSE_PRESSED_TIME;
  if (m_plus && (m_plus->GetEvent() & step)) {
    m_value += m_step;
    SetPoint(m_value);
  }
  if (m_minus && (m_minus->GetEvent() & step)) {
    m_value -= m_step;
    SetPoint(m_value);
  }
  return 0;
}

}  // namespace zelgame
