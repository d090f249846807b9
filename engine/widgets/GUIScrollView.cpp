/*
 * Turns mouse input into the movement of a horizontal row of children and stops it on a page. A
 * press stores the start point, holding past a threshold drags the row, and a release picks a page
 * and leaves the way to it in m_remainingMove, which Update then spends step by step. SetPage
 * feeds the same glide or places the row at once. Pages are measured against m_startPositions,
 * each child's place on page 0, which moving the row doesn't change. Fades and scale pulses refer
 * to children by index and advance at the end of Update.
 */
#include "widgets/GUIScrollView.h"

#include <algorithm>
#include <cmath>

#include "core/DebugLog.h"
#include "core/InputMouseWinPC.h"
#include "gui/MouseCursor.h"
#include "platform/os/Counter.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\GUIExtention\\GUIScrollView";
constexpr float kGlideTime = 0.3f;

// Exact comparison is enough to end a glide: its last step is set equal to the remaining way, so
// the subtraction leaves exactly 0.
bool NonZero(const CGUIBaseObject::Vec3& v) { return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f; }
// Takes the size of the first argument and the direction of the second; a zero sign counts as
// positive.
float WithSign(float magnitude, float sign) { return sign < 0 ? -std::fabs(magnitude) : std::fabs(magnitude); }

}  // namespace

CGUIScrollView::CGUIScrollView(CGUIBaseObject* parent) : CGUIScrollableArea(parent) {}

// Empties m_children before the base destructors run, so they find no child here.
CGUIScrollView::~CGUIScrollView() { ClearChildren(); }

void CGUIScrollView::SetDistanceBetweenElements(float distance) { m_pageDistance = Vec3(distance, 0.0f, 0.0f); }

// The start position is read before the child joins and stored only when the base accepts it,
// which keeps m_startPositions in step with m_children. The last page is computed here only, so a
// new page size takes effect with the next child: 5 children at 2 per page give (5 - 1) / 2 = 2,
// that is pages 0 to 2.
void CGUIScrollView::AddChild(CGUIBaseObject* child) {
  if (!child) return;
  child->SetParentObject(this);
  const Vec3 at = child->GetPosition3D();
  if (!CGUIBaseObject::AddChild(child)) return;
  m_startPositions.push_back(at);
  m_lastPage = (int(m_children.size()) - 1) / m_maxChildOnPage;
  if (NonZero(m_remainingMove)) {
    // The row glides: the child joins it where the others stand now.
    child->SetPosition3D(at - m_remainingMove);
    ZEL_LOG_WARNING("", kSource, L"CGUIScrollView::AddChild - scrolling continuing");
  }
  AssignVisibility(child);
  child->SetAlpha(GetAlpha());
}

// The queued fades and pulses hold child indices, so they go together with the children; otherwise
// they would act on whichever children are added next.
void CGUIScrollView::ClearChildren() {
  for (CGUIBaseObject* child : m_children) delete child;
  m_children.clear();
  m_childIndex.clear();
  m_startPositions.clear();
  m_hiding.clear();
  m_scaling.clear();
  m_scrollOffset = m_remainingMove = m_velocity = Vec3(0.0f, 0.0f, 0.0f);
  m_currentPage = m_lastPage = 0;
}

// Rounds to the nearest page by adding half a distance before the cast. With a distance of 100 and
// a start of 0, a first child at -130 gives 180 / 100, page 1, and at -160 gives 210 / 100, page
// 2. The row moves left as the page number grows.
int CGUIScrollView::PageAtFirstChild() const {
  if (m_children.empty() || m_startPositions.empty() || m_pageDistance.x == 0.0f) return -1;
  return int((m_startPositions[0].x - m_children[0]->GetPosition3D().x + 0.5f * m_pageDistance.x) / m_pageDistance.x);
}

int CGUIScrollView::GetCurrentPage() const {
  const int page = PageAtFirstChild();
  return page < 0 ? 0 : page;
}

bool CGUIScrollView::IsNotMoving() const { return !m_dragging && std::fabs(m_remainingMove.x) < 0.00001f; }

// Only the child's position counts, not its width. With a view from 0 to 100 and pages 100 apart,
// a child is shown while its x lies between -90 and 190.
void CGUIScrollView::AssignVisibility(CGUIBaseObject* child) {
  const float margin = 0.9f * m_pageDistance.x;
  const float x = child->GetPosition3D().x;
  child->SetVisible(x > m_viewRect.left - margin && x < m_viewRect.right + margin ? 1 : 0);
}

void CGUIScrollView::MoveChildren(const Vec3& step) {
  for (CGUIBaseObject* child : m_children) {
    if (!child) continue;
    child->SetPosition3D(child->GetPosition3D() + step);
    AssignVisibility(child);
  }
}

// The comparison with the current page comes before the clamp, and a call for that page leaves a
// running drag or glide alone. The animated way covers the distance at an even speed, since the
// velocity is chosen as way / 0.3 s and the deceleration works out at about 0: 300 units go at
// 1000 per second.
void CGUIScrollView::SetPage(int page, bool animate) {
  if (page == m_currentPage || m_children.empty()) return;
  page = std::max(0, std::min(page, m_lastPage));
  if (animate) {
    m_currentPage = page;
    const Vec3 target = m_startPositions[0] - m_pageDistance * float(page);
    m_remainingMove = target - m_children[0]->GetPosition3D();
    m_velocity = Vec3(m_remainingMove.x / kGlideTime, 0.0f, 0.0f);
    m_deceleration = std::fabs(m_remainingMove.x - m_velocity.x * kGlideTime) * 1.96f / (kGlideTime * kGlideTime);
  } else {
    for (size_t i = 0; i < m_children.size() && i < m_startPositions.size(); ++i) {
      m_children[i]->SetPosition3D(m_startPositions[i] - m_pageDistance * float(page));
      AssignVisibility(m_children[i]);
    }
    m_currentPage = page;
    m_remainingMove = m_velocity = Vec3(0.0f, 0.0f, 0.0f);
    m_deceleration = 0.0f;
  }
  m_dragging = m_pressed = false;
  m_dragStartPos = Vec3(0.0f, 0.0f, 0.0f);
}

// Returns the speed for the next frame. When the braking of one frame exceeds the speed left, it
// also clears m_remainingMove, which ends the glide instead of letting the row turn round.
CGUIScrollView::Vec3 CGUIScrollView::CalcScrollSpeed(float frameTime) {
  const float a = WithSign(m_deceleration * frameTime, m_velocity.x);
  if (std::fabs(a) > std::fabs(m_velocity.x)) {
    m_remainingMove = Vec3(0.0f, 0.0f, 0.0f);
    return Vec3(0.0f, 0.0f, 0.0f);
  }
  return Vec3(m_velocity.x - a, 0.0f, 0.0f);
}

HRESULT CGUIScrollView::Update(float frameTime, CMouseCursor* cursor) {
  if (!GetVisible() || m_children.empty() || m_startPositions.empty()) return 0;
  // A long frame counts as 0.05 s at most, so a stall doesn't make the row leap.
  const float dt = std::min(frameTime, 0.05f);
  const Vec3 c = cursor ? cursor->GetPosition3D(2) : Vec3(0.0f, 0.0f, 0.0f);
  uint32_t bits = 0;
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  // While the row moves the children see no release and no hold.
  bool clearedUp = false, clearedHeld = false;
  // These bits come straight from the mouse, so a drag goes on and can end with the cursor outside
  // the view, where the area's Update returns early.
  if ((m_dragging || NonZero(m_remainingMove)) && !m_frozen && mouse) {
    if (mouse->IsButton(0, zelcore::BUTTON_STATE_RELEASED)) {
      mouse->ClearStateButton(0, zelcore::BUTTON_STATE_RELEASED);
      clearedUp = true;
      bits |= GUI_EVENT_MOUSE_UP;
    }
    if (mouse->IsButton(0, zelcore::BUTTON_STATE_HELD)) {
      mouse->ClearStateButton(0, zelcore::BUTTON_STATE_HELD);
      clearedHeld = true;
      bits |= GUI_EVENT_MOUSE_PRESSED;
    }
  }
  // The area updates the base only with the cursor in the view: no word of an earlier frame.
  m_event = 0;
  const HRESULT result = CGUIScrollableArea::Update(frameTime, cursor);
  bits |= m_event & (GUI_EVENT_MOUSE_CLICK | GUI_EVENT_MOUSE_PRESSED | GUI_EVENT_MOUSE_UP);
  // The rest of the frame's objects see the button as it was.
  if (mouse) {
    if (clearedUp) mouse->SetStateButton(0, zelcore::BUTTON_STATE_RELEASED, true);
    if (clearedHeld) mouse->SetStateButton(0, zelcore::BUTTON_STATE_HELD, true);
  }
  // Leaves only after the button states are restored; fades and pulses stand still too while
  // frozen.
  if (m_frozen) return result;

  if (cursor) {
    // Press.
    if (!m_pressed && (bits & GUI_EVENT_MOUSE_CLICK)) {
      m_pressPos = c;
      m_pressTime = int(zelos::GetTickCount());
      m_pressed = true;
      m_velocity = Vec3(0.0f, 0.0f, 0.0f);
      // A press catches a gliding row. The page is taken from where the row stands, because the
      // release counts its pages from m_currentPage.
      if (m_remainingMove.x != 0.0f) {
        const int page = PageAtFirstChild();
        if (page >= 0) m_currentPage = page;
      }
      m_remainingMove = Vec3(0.0f, 0.0f, 0.0f);
    }
    // Drag.
    if (m_pressed && (bits & GUI_EVENT_MOUSE_PRESSED)) {
      if (!m_dragging && std::fabs(c.x - m_pressPos.x) > m_dragThreshold) {
        // Dragging starts from the press point, so the row catches up the threshold too: a press
        // at 100 and a cursor at 107 move it by 7 at once.
        m_lastDragPos = m_dragStartPos = m_pressPos;
        m_dragging = true;
      }
      if (m_dragging) {
        const float dx = c.x - m_lastDragPos.x;
        m_lastDragPos = c;
        MoveChildren(Vec3(dx, 0.0f, 0.0f));
        m_velocity = Vec3(dt > 0 ? dx / dt : 0.0f, 0.0f, 0.0f);
      }
    }
  }
  // Release.
  if (bits & GUI_EVENT_MOUSE_UP) {
    // A release without a drag keeps the current page, so a row caught in mid-glide still settles
    // on its nearest page.
    int target = m_currentPage;
    float T = kGlideTime;
    if (m_dragging && m_pageDistance.x == 0.0f)
      ZEL_LOG_WARNING("", kSource, L"CGUIScrollView: no distance between pages, no page is chosen.");
    if (m_dragging && m_pageDistance.x != 0.0f) {
      const float decel = 16.0f * m_pageDistance.x;
      const float d = c.x - m_dragStartPos.x;
      const float half = 0.5f * m_pageDistance.x;
      // A flick is a short, quick drag: with the default settings, under 500 ticks and over 25
      // units. It turns the page even when the row moved less than half a page.
      const bool flick = int(zelos::GetTickCount()) - m_pressTime < m_clickTimeLimit &&
                         std::fabs(d) > 5.0f * m_dragThreshold;
      if (std::fabs(d) > half || flick) {
        // Adds to the drag the distance the row would coast, v * v / (2 * decel), and rounds to
        // whole pages. With pages 100 apart, d = -60 and v = -800, decel is 1600 and s is -200, so
        // k = int(-310 / 100) = -3 and the target is three pages on. When k is 0, the drag's
        // direction alone moves one page.
        const float v = m_velocity.x;
        const float s = WithSign(v * v / (2.0f * decel), d);
        T = std::fabs(v / decel);
        const float h = WithSign(half, d);
        const int k = int((d + s + h) / m_pageDistance.x);
        target = k != 0 ? m_currentPage - k : (d < 0 ? m_currentPage + 1 : m_currentPage - 1);
      }
    }
    m_currentPage = std::max(0, std::min(target, m_lastPage));
    const Vec3 first = m_children[0]->GetPosition3D();
    m_remainingMove = Vec3(m_startPositions[0].x - float(m_currentPage) * m_pageDistance.x - first.x,
                           m_startPositions[0].y - first.y, m_startPositions[0].z - first.z);
    // On the way back from beyond either end, or when less than a page remains, the drag's speed
    // is replaced by an even one that covers the way in kGlideTime.
    if ((m_remainingMove.x < 0 && target < 0) || (m_remainingMove.x > 0 && target > m_lastPage) ||
        std::fabs(m_remainingMove.x) < m_pageDistance.x) {
      m_velocity.x = m_remainingMove.x / kGlideTime;
      T = kGlideTime;
    }
    m_dragging = m_pressed = false;
    m_deceleration = T > 0 ? std::fabs(m_remainingMove.x - m_velocity.x * T) * 1.96f / (T * T) : 0.0f;
    m_dragStartPos = Vec3(0.0f, 0.0f, 0.0f);
  }
  // Glide.
  if (!m_pressed && !m_dragging && NonZero(m_remainingMove)) {
    Vec3 step = m_velocity * dt;
    // CalcScrollSpeed may clear m_remainingMove, so the step is cut to the remaining way after
    // this call. Cutting it earlier would subtract a step from zero and start the glide again.
    const Vec3 next = CalcScrollSpeed(dt);
    if (std::fabs(step.x) > std::fabs(m_remainingMove.x)) step.x = m_remainingMove.x;
    MoveChildren(step);
    m_remainingMove = m_remainingMove - step;
    m_velocity = next;
  }
  if (!m_hiding.empty()) UpdateHidingChilds(dt);
  if (!m_scaling.empty()) UpdateScalableChilds(dt);
  return result;
}

// A time of 0 or less sets the maximum alpha at once and queues nothing, so the division by the
// duration in UpdateHidingChilds never meets zero.
void CGUIScrollView::HideChild(int index, float time, bool hide) {
  if (index < 0 || index >= int(m_children.size())) return;
  if (time > 0) {
    m_hiding.push_back({index, time, 0.0f, hide});
    m_children[size_t(index)]->SetMaxAlpha(1.0f);
  } else {
    m_children[size_t(index)]->SetMaxAlpha(hide ? 0.0f : 1.0f);
  }
}

void CGUIScrollView::UnhideChild(int index, float time) {
  if (index < 0 || index >= int(m_children.size())) return;
  if (time > 0) m_hiding.push_back({index, time, 0.0f, false});
  m_children[size_t(index)]->SetMaxAlpha(1.0f);
}

// Alpha runs linearly: 0.1 s into a 0.4 s fade it is 0.75 when hiding and 0.25 when showing. The
// clamp makes the last value exactly 0 or 1. After an erase the index stays, as the next entry has
// moved into its place.
void CGUIScrollView::UpdateHidingChilds(float frameTime) {
  for (size_t i = 0; i < m_hiding.size();) {
    SFade& f = m_hiding[i];
    f.elapsed = std::min(f.elapsed + frameTime, f.duration);
    const float share = f.elapsed / f.duration;
    if (f.index < int(m_children.size())) m_children[size_t(f.index)]->SetAlpha(f.hide ? 1.0f - share : share);
    if (f.elapsed >= f.duration)
      m_hiding.erase(m_hiding.begin() + std::ptrdiff_t(i));
    else
      ++i;
  }
}

// Render2D is switched off for the length of the pulse; UpdateScalableChilds switches it on again
// at the end.
void CGUIScrollView::ScaleUpDownChild(int index, float start, float peak, float end, float growTime,
                                      float shrinkTime) {
  if (index < 0 || index >= int(m_children.size())) return;
  CGUIBaseObject* child = m_children[size_t(index)];
  child->SetRender2D(0);
  child->SetScaleX(start);
  child->SetScaleZ(start);
  m_scaling.push_back({index, start, peak, end, std::max(0.0f, growTime), std::max(0.0f, shrinkTime), 0.0f, true});
}

// Blends start to peak, then peak to end. Growing from 1 to 1.5 in 0.2 s, the scale at 0.05 s is
// 0.75 * 1 + 0.25 * 1.5 = 1.125. Time left over when growth ends is dropped, so each phase takes
// at least one update, even one of zero length.
void CGUIScrollView::UpdateScalableChilds(float frameTime) {
  for (size_t i = 0; i < m_scaling.size();) {
    SPulse& p = m_scaling[i];
    p.elapsed += frameTime;
    float scale;
    bool ended = false;
    if (p.growing) {
      bool switched = false;
      if (p.elapsed >= p.grow) {
        p.elapsed = p.grow;
        switched = true;
      }
      // A phase of no time ends on its end scale.
      scale = p.grow > 0 ? (p.grow - p.elapsed) / p.grow * p.start + p.elapsed / p.grow * p.peak : p.peak;
      if (switched) {
        p.growing = false;
        p.elapsed = 0.0f;
      }
    } else {
      if (p.elapsed >= p.shrink) {
        p.elapsed = p.shrink;
        ended = true;
      }
      scale = p.shrink > 0 ? (p.shrink - p.elapsed) / p.shrink * p.peak + p.elapsed / p.shrink * p.end : p.end;
    }
    if (p.index < int(m_children.size())) {
      CGUIBaseObject* child = m_children[size_t(p.index)];
      child->SetScaleX(scale);
      child->SetScaleZ(scale);
      if (ended) child->SetRender2D(1);
    }
    if (ended)
      m_scaling.erase(m_scaling.begin() + std::ptrdiff_t(i));
    else
      ++i;
  }
}

}  // namespace zelgame
