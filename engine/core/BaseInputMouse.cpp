/*
 * Turns queued pointer, button and wheel events into per-frame mouse, touch and pinch-zoom state.
 * OnPointer adds events under a lock; once a frame PreCallbacksUpdate saves the button states and
 * Update then drains the queue. Ids below kMousePointer go to the button array or the wheel, the
 * others to a small table of pointer records. One of those records is the primary pointer, which
 * supplies the mouse position and button 0. The query methods read the outcome until the next
 * Update, with forced and consumed button states laid over it.
 */
#include "core/BaseInputMouse.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "core/DebugLog.h"
#include "core/Mutex.h"

namespace zelcore {

namespace {

const wchar_t* const kSource = L"..\\Core\\Source\\Input\\BaseInputMouse";
// Ends a button list. Zero cannot do that, because it is a button number.
const uint8_t kListEnd = 0x0F;

// The low four bits give the kind: 0 is a move, 2 is up, and the rest are treated as down for a
// pointer. Bit 0x10 lies outside them and marks touch input.
int Kind(uint8_t flags) { return flags & 0x0F; }
bool IsMove(uint8_t flags) { return Kind(flags) == 0; }

}  // namespace

// Static, so all instances share the button states, and constructing or releasing one clears them
// for the others.
uint8_t CBaseInputMouse::vKeysOld[CBaseInputMouse::kButtons] = {};
uint8_t CBaseInputMouse::vKeysNew[CBaseInputMouse::kButtons] = {};

CBaseInputMouse::CBaseInputMouse()
    : m_eventLock(new (std::nothrow) CMutex()) {
  std::memset(vKeysOld, 0, sizeof(vKeysOld));
  std::memset(vKeysNew, 0, sizeof(vKeysNew));
  m_timer.ZeroTimer();
}

CBaseInputMouse::~CBaseInputMouse() {
  Release();
  delete m_eventLock;
}

HRESULT CBaseInputMouse::Init() {
  if (FAILED(Release())) {
    LogMessage("", LOG_ERROR, kSource, 80, L"Init. Release mouse input");
    return E_FAIL;
  }
  m_timer.ZeroTimer();
  return S_OK;
}

// Clears button state only. The lists and the pointer records are left to the callers.
void CBaseInputMouse::ClearButtonRecords() {
  std::memset(vKeysOld, 0, sizeof(vKeysOld));
  std::memset(vKeysNew, 0, sizeof(vKeysNew));
  std::memset(m_forcedHeld, 0, sizeof(m_forcedHeld));
  std::memset(m_forcedPressed, 0, sizeof(m_forcedPressed));
  std::memset(m_forcedReleased, 0, sizeof(m_forcedReleased));
  std::memset(m_counts, 0, sizeof(m_counts));
  std::memset(m_heldTime, 0, sizeof(m_heldTime));
  std::memset(m_clickTimer, 0, sizeof(m_clickTimer));
  std::memset(m_doubleClickPending, 0, sizeof(m_doubleClickPending));
  m_consumed.clear();
}

// Restores the default times and axis factors, so custom values must be set again after Init or
// Release. An id of -1 marks a pointer record as free.
HRESULT CBaseInputMouse::Release() {
  m_longPressTime = 1.0f;
  m_doubleClickTime = 0.3f;
  ClearButtonRecords();
  std::memset(m_lists, 0, sizeof(m_lists));
  for (float& s : m_speed) s = 1.0f;
  for (SPointer& p : m_pointers) {
    p.previous = 0;
    p.current = 0;
    p.id = -1;
  }
  m_radiusStack.clear();
  m_visibleStack.clear();
  return S_OK;
}

void CBaseInputMouse::OnPointer(const SUpdatePointerInfo* info) {
  if (!info || !m_eventLock) return;
  m_eventLock->Lock(INFINITE);
  bool replaced = false;
  // A move replaces the newest queued event of the same pointer if that is a move too: moves to
  // 10, 12 and 15 leave only 15. A down or up in between stops this, so a move never jumps across
  // a press. No distance is lost, since deltas are computed from positions.
  if (IsMove(info->flags)) {
    for (auto it = m_events.rbegin(); it != m_events.rend(); ++it) {
      if (it->id != info->id) continue;
      if (IsMove(it->flags)) {
        *it = *info;
        replaced = true;
      }
      break;
    }
  }
  if (!replaced) m_events.push_back(*info);
  m_eventLock->Unlock();
}

size_t CBaseInputMouse::GetQueuedEvents() const {
  if (!m_eventLock) return 0;
  m_eventLock->Lock(INFINITE);
  const size_t n = m_events.size();
  m_eventLock->Unlock();
  return n;
}

// Updates the record with this id, or fills the first free one.
void CBaseInputMouse::SetStatePointer(const SUpdatePointerInfo& e) {
  const int kind = Kind(e.flags);
  const int32_t id = static_cast<int32_t>(e.id);
  if (id < 0) return;  // would read as a free record's id
  SPointer* found = nullptr;
  SPointer* free = nullptr;
  for (SPointer& p : m_pointers) {
    if (p.id == id) {
      found = &p;
      break;
    }
    if (!free && p.id == -1) free = &p;
  }
  if (found) {
    // Marks a down or up as handled. Update then leaves the pointer's next event for a later
    // frame, so a quick tap keeps both of its edges.
    if (kind != 0) found->applied = 1;
    found->age = 1;
    // Adds up over all events of the frame, and must come before x and y are overwritten.
    found->dx += e.x - found->x;
    found->dy += e.y - found->y;
    found->x = e.x;
    found->y = e.y;
    if (kind == 0) {
      // A touch that moves is in contact, so it is set to held with no press edge. The mouse also
      // moves with no button down, so its state is left alone.
      if (e.id != kMousePointer) found->previous = found->current = 1;
    } else {
      found->current = kind == 2 ? 0 : 1;
    }
    return;
  }
  if (!free) return;  // more than ten pointers: dropped
  SPointer& p = *free;
  p.applied = kind != 0 ? 1 : 0;
  p.age = 1;
  p.x = e.x;
  p.y = e.y;
  p.id = id;
  p.dx = 0;
  p.dy = 0;
  // A mouse record is freed in the same frame when no button is down, so hovering makes a new one
  // each time. Its delta is therefore measured from the last mouse position: from 100 to 107 gives
  // 7. A new touch starts with 0.
  if (e.id == kMousePointer) {
    p.dx = e.x - static_cast<int32_t>(m_position.x);
    p.dy = e.y - static_cast<int32_t>(m_position.y);
  }
  p.previous = 0;
  p.current = 0;
  if (kind == 0) {
    if (e.id != kMousePointer) p.previous = p.current = 1;
  } else {
    p.current = kind == 2 ? 0 : 1;
  }
}

// Giving up the primary pointer lets a later Update choose another.
void CBaseInputMouse::FreePointer(SPointer& p) {
  if (p.id == m_primary) m_primary = -1;
  p.previous = 0;
  p.current = 0;
  p.id = -1;
}

// Free records are excluded explicitly, because the id 0xFFFFFFFF would convert to their -1.
const CBaseInputMouse::SPointer* CBaseInputMouse::FindPointer(uint32_t id) const {
  for (const SPointer& p : m_pointers)
    if (p.id != -1 && p.id == static_cast<int32_t>(id)) return &p;
  return nullptr;
}

// The old base size may stay, since an inactive zoom measures it again when the next pinch starts.
void CBaseInputMouse::ClearZoom() {
  m_zoomActive = 0;
  m_zoom = 1.0f;
  m_previousZoom = 1.0f;
}

void CBaseInputMouse::ResetZoom() {
  m_zoom = 1.0f;
  m_previousZoom = 1.0f;
  m_baseSize = 0.0f;
  m_zoomActive = 0;
}

// Mean position of the listed pointers; an empty list gives the origin instead of a division by
// zero.
zelmath::Vec3<float> CBaseInputMouse::CalculateZoomPoint(const int32_t* indices, int32_t n) const {
  zelmath::Vec3<float> c(0, 0, 0);
  if (n <= 0) return c;
  for (int32_t i = 0; i < n; ++i) {
    c.x += static_cast<float>(m_pointers[indices[i]].x);
    c.y += static_cast<float>(m_pointers[indices[i]].y);
  }
  return zelmath::Vec3<float>(c.x / static_cast<float>(n), c.y / static_cast<float>(n), 0.0f);
}

// Size of the pointer group. For two it is their distance: (0,0) and (3,4) give 5. For more it is
// the mean area of the triangles fanned out from the first pointer: (0,0), (4,0) and (0,3) give 6.
// Lengths and areas do not compare, so UpdateZoom must set a new base whenever the number of
// pointers changes.
float CBaseInputMouse::CalculateArea(const int32_t* indices, int32_t n) const {
  if (n < 2) return 0.0f;
  const SPointer& a = m_pointers[indices[0]];
  if (n == 2) {
    const SPointer& b = m_pointers[indices[1]];
    const float dx = static_cast<float>(b.x - a.x), dy = static_cast<float>(b.y - a.y);
    return std::sqrt(dx * dx + dy * dy);
  }
  float sum = 0.0f;
  for (int32_t i = 1; i + 1 < n; ++i) {
    const SPointer& b = m_pointers[indices[i]];
    const SPointer& c = m_pointers[indices[i + 1]];
    const float ux = static_cast<float>(b.x - a.x), uy = static_cast<float>(b.y - a.y);
    const float vx = static_cast<float>(c.x - a.x), vy = static_cast<float>(c.y - a.y);
    sum += 0.5f * std::fabs(ux * vy - uy * vx);
  }
  return sum / static_cast<float>(n - 2);
}

// The zoom is the group's present size divided by a base size. When a pointer joins or leaves, the
// base is recalculated so that the zoom goes on without a jump.
void CBaseInputMouse::UpdateZoom() {
  int32_t before[kPointers], both[kPointers], now[kPointers];
  int32_t nBefore = 0, nBoth = 0, nNow = 0;
  for (int32_t i = 0; i < kPointers; ++i) {
    const SPointer& p = m_pointers[i];
    if (p.id == -1) continue;
    if (p.previous) before[nBefore++] = i;
    if (p.previous && p.current) both[nBoth++] = i;
    if (p.current) now[nNow++] = i;
  }
  // A pinch needs two pointers down; with fewer the zoom returns to 1.
  if (nNow < 2) {
    ResetZoom();
    return;
  }
  // The first frame only measures. A size of 0.1 or less would make a useless divisor, so the zoom
  // stays inactive and the next frame tries again.
  if (!m_zoomActive) {
    m_zoomCenter = CalculateZoomPoint(now, nNow);
    m_zoom = 1.0f;
    m_previousZoom = 1.0f;
    m_baseSize = CalculateArea(now, nNow);
    m_zoomActive = m_baseSize > 0.1f ? 1 : 0;
    return;
  }
  m_previousZoom = m_zoom;
  bool active = true;
  // The old group still gives this frame's zoom, then the base is fitted to the remaining
  // pointers. Size 600 over base 300 is zoom 2; if the two left are 100 apart, the base becomes 50
  // and the next frame again gives 100 / 50 = 2.
  if (nBoth < nBefore) {  // a pointer was lifted
    m_zoom = CalculateArea(before, nBefore) / m_baseSize;
    m_baseSize = m_zoom != 0.0f ? CalculateArea(both, nBoth) / m_zoom : 0.0f;
    if (m_zoom == 0.0f || m_baseSize <= 0.1f) active = false;
  } else {
    // The same group as before: size 150 over base 100 gives 1.5.
    m_zoom = CalculateArea(both, nBoth) / m_baseSize;
  }
  if (active) {
    if (nNow == nBoth) {
      m_zoomCenter = CalculateZoomPoint(both, nBoth);
    } else {  // a new pointer came down
      // Fits the base to the larger group in the same way, keeping the zoom just calculated.
      m_baseSize = m_zoom != 0.0f ? CalculateArea(now, nNow) / m_zoom : 0.0f;
      m_zoomCenter = CalculateZoomPoint(now, nNow);
      if (m_zoom == 0.0f || m_baseSize <= 0.1f) active = false;
    }
  }
  if (!active) ResetZoom();
}

HRESULT CBaseInputMouse::Update() {
  // 1. A new frame for every record.
  m_movement = zelmath::Vec3<float>(0, 0, 0);
  for (SPointer& p : m_pointers) {
    // Age counts down from the 1 set by the last event: 0 in the next frame, then -1, and so on.
    if (p.id == -1) p.age = 0;
    else --p.age;
    p.applied = 0;
    // Events change current after this copy, so a press or release edge shows for one frame.
    p.previous = p.current;
    p.dx = 0;
    p.dy = 0;
  }

  // 2. The queued events, up to the first that must wait for the next frame.
  if (m_eventLock) {
    m_eventLock->Lock(INFINITE);
    // With no primary pointer, the first queued event names it. If that event is a button or the
    // wheel, the choice waits for a later frame.
    if (!m_events.empty()) {
      if (m_primary == -1 && m_events.front().id >= kMousePointer)
        m_primary = static_cast<int32_t>(m_events.front().id);
      bool buttonSeen[kMousePointer] = {};
      size_t i = 0;
      for (; i < m_events.size(); ++i) {
        const SUpdatePointerInfo& e = m_events[i];
        m_touchInput = (e.flags & 0x10) ? 1 : 0;
        if (e.id < kMousePointer) {
          // One event per button and frame. Down and up of the same button queued together read as
          // pressed now and released in the next frame.
          if (buttonSeen[e.id]) break;
          buttonSeen[e.id] = true;
          // For the wheel, the event's x carries the amount turned.
          if (e.id == kWheel) m_movement.z += static_cast<float>(e.x);
          else if (e.flags & 1) vKeysNew[e.id] = 0xFF;
          else if (e.flags & 2) vKeysNew[e.id] = 0;
        } else {
          const SPointer* p = FindPointer(e.id);
          // Once a down or up was applied to this pointer, its next event, even a move, ends the
          // draining. Everything behind it waits too, which keeps the queue in order.
          if (p && p->applied) break;
          SetStatePointer(e);
        }
      }
      const bool cut = i < m_events.size();
      m_events.erase(m_events.begin(), m_events.begin() + static_cast<std::ptrdiff_t>(i));
      // Silent pointers are dropped only in a frame that had events and used them all, since a
      // waiting event might belong to one of them. Age -10 is reached in the eleventh frame after
      // the last event.
      if (!cut) {
        for (SPointer& p : m_pointers)
          if (p.id != -1 && p.age < -9) FreePointer(p);
      }
    }
    m_eventLock->Unlock();
  }

  // 3. Pinch zoom.
  UpdateZoom();

  // 4. The primary pointer drives the mouse and the left button.
  for (SPointer& p : m_pointers) {
    if (p.id == -1) continue;
    // Must come before the release below, which clears m_primary; otherwise the last position and
    // the button's release would be missed.
    if (p.id == m_primary) {
      m_movement.x = static_cast<float>(p.dx);
      m_movement.y = static_cast<float>(p.dy);
      m_position = zelmath::Vec3<float>(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
      vKeysNew[0] = p.current;
    }
    // A lifted pointer still has previous set, so it survives this frame for IsStateTouch to
    // report and is freed in the next one.
    if (!p.previous && !p.current) FreePointer(p);
  }

  // 5. Forced states and consumed pairs last one frame.
  std::memset(m_forcedHeld, 0, sizeof(m_forcedHeld));
  std::memset(m_forcedPressed, 0, sizeof(m_forcedPressed));
  std::memset(m_forcedReleased, 0, sizeof(m_forcedReleased));
  m_consumed.clear();
  const float dt = static_cast<float>(m_timer.GetElapsedTime());
  std::memset(m_counts, 0, sizeof(m_counts));

  // 6. The buttons' states, long presses and double clicks.
  auto add = [&](int list, uint8_t button) { m_lists[list][m_counts[list]++] = button; };
  for (uint8_t b = 0; b < 4; ++b) {
    m_clickTimer[b] += dt;
    const bool before = vKeysOld[b] != 0, now = vKeysNew[b] != 0;
    if (!before && !now) {
      add(BUTTON_STATE_UP, b);
    } else if (!before && now) {
      add(BUTTON_STATE_PRESSED, b);
      add(BUTTON_STATE_HELD, b);
      m_heldTime[b] = 0.0f;
      // The first press arms the double click and starts the timer. With a limit of 0.3, presses
      // at 0 and 0.2 make a double, and a third starts afresh. Presses at 0, 0.5 and 0.7 make the
      // double at 0.7, because the late one at 0.5 counts as a new first press.
      if (!m_doubleClickPending[b]) {
        m_doubleClickPending[b] = 1;
        m_clickTimer[b] = 0.0f;
      } else if (m_clickTimer[b] < m_doubleClickTime) {
        add(BUTTON_STATE_DOUBLE, b);
        m_doubleClickPending[b] = 0;
        m_clickTimer[b] = 0.0f;
      } else {
        m_clickTimer[b] = 0.0f;
      }
    } else if (before && now) {
      m_heldTime[b] += dt;
      // Listed again in every frame while the button stays down past the limit.
      if (m_heldTime[b] > m_longPressTime) add(BUTTON_STATE_LONG, b);
      add(BUTTON_STATE_HELD, b);
    } else {
      add(BUTTON_STATE_RELEASED, b);
    }
  }

  // 7. End the lists; a requested clear-all comes last.
  for (int t = 0; t < 6; ++t) m_lists[t][m_counts[t]] = kListEnd;
  // Runs after the lists are built, so it wipes this frame's result as well as the events still
  // waiting.
  if (m_clearAllRequested) ClearStateButtons(true);
  m_clearAllRequested = 0;
  return S_OK;
}

// A consumed pair wins over everything, forced states included. HELD is true from the second frame
// of a press, while the HELD list already contains the button in the first. A double click exists
// only in its list, so that is searched.
bool CBaseInputMouse::IsButton(uint8_t button, int32_t type) const {
  if (button >= kButtons) {
    LogMessage("", LOG_ERROR, kSource, 188, L"isButton. Invalid number mouse button\n");
    return false;
  }
  for (const auto& c : m_consumed)
    if (c.first == button && c.second == type) return false;
  const bool before = vKeysOld[button] != 0, now = vKeysNew[button] != 0;
  switch (type) {
    case BUTTON_STATE_UP: return !before && !now;
    case BUTTON_STATE_PRESSED: return m_forcedPressed[button] || (!before && now);
    case BUTTON_STATE_HELD: return m_forcedHeld[button] || (before && now);
    case BUTTON_STATE_LONG: return before && now && m_heldTime[button] >= m_longPressTime;
    case BUTTON_STATE_RELEASED: return m_forcedReleased[button] || (before && !now);
    case BUTTON_STATE_DOUBLE:
      for (int32_t i = 0; i < m_counts[BUTTON_STATE_DOUBLE]; ++i)
        if (m_lists[BUTTON_STATE_DOUBLE][i] == button) return true;
      return false;
    default: return false;
  }
}

// Copies the list built by Update, which ends with kListEnd. Forced and consumed states do not
// affect it, and a length no greater than the count cuts off the end mark.
bool CBaseInputMouse::GetButton(uint8_t* buttons, int32_t length, int32_t type) const {
  if (!buttons) {
    LogMessage("", LOG_ERROR, kSource, 249, L"GetButton. Invalid parameter Keys\n");
    return false;
  }
  if (type < 0 || type > 5 || m_counts[type] == 0 || length <= 0) return false;
  std::memcpy(buttons, m_lists[type], static_cast<size_t>(std::min(length, kButtons)));
  return true;
}

// Makes IsButton report the state until the next Update. Only pressed, held and released can be
// forced.
void CBaseInputMouse::SetStateButton(uint8_t button, int32_t type, bool dropConsumed) {
  if (button >= kButtons) {
    LogMessage("", LOG_ERROR, kSource, 149, L"SetStateButton. Invalid number mouse button\n");
    return;
  }
  // Needed when the same pair was consumed earlier in the frame, as IsButton would otherwise keep
  // answering false.
  if (dropConsumed)
    m_consumed.erase(std::remove(m_consumed.begin(), m_consumed.end(),
                                 std::make_pair(static_cast<int32_t>(button), type)),
                     m_consumed.end());
  if (type == BUTTON_STATE_PRESSED) m_forcedPressed[button] = 1;
  else if (type == BUTTON_STATE_HELD) m_forcedHeld[button] = 1;
  else if (type == BUTTON_STATE_RELEASED) m_forcedReleased[button] = 1;
}

// Blocks this one state of the button until the next Update; its other states still answer.
void CBaseInputMouse::ClearStateButton(uint8_t button, int32_t type) {
  m_consumed.emplace_back(button, type);
}

// Pointer records are kept, so a primary pointer that is still down sets button 0 again in the
// next Update.
void CBaseInputMouse::ClearStateButtons(bool alsoEvents) {
  ClearButtonRecords();
  for (int t = 1; t < 6; ++t) std::memset(m_lists[t], 0, sizeof(m_lists[t]));
  if (alsoEvents && m_eventLock) {
    m_eventLock->Lock(INFINITE);
    m_events.clear();
    m_eventLock->Unlock();
  }
}

void CBaseInputMouse::SetSpeedAxis(int32_t axis, float factor) {
  if (axis >= 0 && axis < 3) m_speed[axis] = factor;
}

zelmath::Vec3<int> CBaseInputMouse::GetMousePositioni() const {
  return zelmath::Vec3<int>(static_cast<int>(m_position.x), static_cast<int>(m_position.y), 0);
}

// An unknown id gives (0, 0, 0), the same as a pointer in the corner.
zelmath::Vec3<float> CBaseInputMouse::GetTouchPosition(uint32_t id) const {
  const SPointer* p = FindPointer(id);
  if (!p) return zelmath::Vec3<float>(0, 0, 0);
  return zelmath::Vec3<float>(static_cast<float>(p->x), static_cast<float>(p->y), 0.0f);
}

zelmath::Vec3<int> CBaseInputMouse::GetTouchPositioni(uint32_t id) const {
  const zelmath::Vec3<float> p = GetTouchPosition(id);
  return zelmath::Vec3<int>(static_cast<int>(p.x), static_cast<int>(p.y), 0);
}

// Distance moved in the last Update, summed over its events.
zelmath::Vec3<float> CBaseInputMouse::GetDeltaTouchMove(uint32_t id) const {
  const SPointer* p = FindPointer(id);
  if (!p) return zelmath::Vec3<float>(0, 0, 0);
  return zelmath::Vec3<float>(static_cast<float>(p->dx), static_cast<float>(p->dy), 0.0f);
}

bool CBaseInputMouse::IsTouchMove(uint32_t id) const {
  const SPointer* p = FindPointer(id);
  return p && (p->dx != 0 || p->dy != 0);
}

// Counts pointers that are down. GetActiveNumTouches also counts one that was lifted in this
// frame.
int32_t CBaseInputMouse::GetNumTouches() const {
  int32_t n = 0;
  for (const SPointer& p : m_pointers)
    if (p.id != -1 && p.current) ++n;
  return n;
}

int32_t CBaseInputMouse::GetActiveNumTouches() const {
  int32_t n = 0;
  for (const SPointer& p : m_pointers)
    if (p.id != -1) ++n;
  return n;
}

// Counts used records only: with ids -1, 7 and 9, n = 1 gives 9. The same n may mean another
// pointer after an Update; 0xFFFFFFFF means there is none.
uint32_t CBaseInputMouse::GetIdTouch(int32_t n) const {
  for (const SPointer& p : m_pointers) {
    if (p.id == -1) continue;
    if (n-- == 0) return static_cast<uint32_t>(p.id);
  }
  return 0xFFFFFFFFu;
}

// Type 1 is a pointer that just came down, 2 one that stays down and 4 one just lifted. Other
// types are false.
bool CBaseInputMouse::IsStateTouch(int32_t type, uint32_t id) const {
  const SPointer* p = FindPointer(id);
  if (!p) return false;
  switch (type) {
    case 1: return !p->previous && p->current;
    case 2: return p->previous && p->current;
    case 4: return p->previous && !p->current;
    default: return false;
  }
}

// With push, the old radius is saved first, so each pushing call can be undone by one
// PopRadiusTouchPick.
void CBaseInputMouse::SetRadiusTouchPick(float radius, bool push) {
  if (push) m_radiusStack.push_back(m_radius);
  m_radius = radius;
}

void CBaseInputMouse::PopRadiusTouchPick() {
  if (m_radiusStack.empty()) return;
  m_radius = m_radiusStack.back();
  m_radiusStack.pop_back();
}

// Age -2 is reached in the third frame without an event, much sooner than Update drops a pointer.
// A finger resting still is freed as well.
void CBaseInputMouse::ClearInActiveTouch() {
  for (SPointer& p : m_pointers)
    if (p.id != -1 && p.age <= -2) FreePointer(p);
}

void CBaseInputMouse::SetVisibleSystemCursor(bool visible, bool) { m_cursorVisible = visible ? 1 : 0; }

void CBaseInputMouse::PushStackVisibleSystemCursor(bool visible, bool apply) {
  m_visibleStack.push_back(visible);
  if (apply) SetVisibleSystemCursor(m_cursorVisible != 0, true);
}

void CBaseInputMouse::PopStackVisibleSystemCursor(bool apply) {
  if (m_visibleStack.empty()) return;
  m_visibleStack.pop_back();
  if (apply) SetVisibleSystemCursor(m_cursorVisible != 0, true);
}

void CBaseInputMouse::ClearStackVisibleSystemCursor() {
  m_visibleStack.clear();
  SetVisibleSystemCursor(m_cursorVisible != 0, true);
}

// Must run before each Update; without it a held button would read as newly pressed in every
// frame.
void CBaseInputMouse::PreCallbacksUpdate() { std::memcpy(vKeysOld, vKeysNew, sizeof(vKeysOld)); }

}  // namespace zelcore
