// zelcore::CBaseInputMouse: turns pointer events (buttons, the wheel, the mouse pointer and up
// to ten touch points) into per-frame button states with long press and double click,
// per-pointer positions and movements, a pinch-zoom factor with its centre, a pick radius with
// a stack and a stack-driven visibility of the system cursor.
// Pointer ids: 0-6 buttons (0 left, 1 right, 2 middle, 3 fourth), 7 the wheel (amount in x),
// 8 and up pointers, 8 the mouse. The left button follows the primary pointer. The button
// states are class-wide: all mouse objects share them (the game has one mouse).
// OnPointer may be called from another thread (the event queue has a lock); everything else
// belongs to the main thread.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "core/Timer.h"
#include "core/Vec2.h"
#include "core/Vec3.h"
#include "platform/os/WinTypes.h"

namespace zelcore {

class CMutex;

// Flags: the low 4 bits the kind (0 move, 2 release, anything else press); 0x10 touch input.
struct SUpdatePointerInfo {
  uint32_t id = 0;
  int32_t x = 0;
  int32_t y = 0;
  uint8_t flags = 0;
};

// Button-state types of IsButton, GetButton, SetStateButton and ClearStateButton.
enum EButtonState {
  BUTTON_STATE_UP = 0,
  BUTTON_STATE_PRESSED = 1,
  BUTTON_STATE_HELD = 2,
  BUTTON_STATE_LONG = 3,
  BUTTON_STATE_RELEASED = 4,
  BUTTON_STATE_DOUBLE = 5,
};

class CBaseInputMouse {
 public:
  static constexpr int kButtons = 8;
  static constexpr int kPointers = 10;
  static constexpr uint32_t kMousePointer = 8;
  static constexpr uint32_t kWheel = 7;

  CBaseInputMouse();
  virtual ~CBaseInputMouse();

  CBaseInputMouse(const CBaseInputMouse&) = delete;
  CBaseInputMouse& operator=(const CBaseInputMouse&) = delete;

  virtual HRESULT Init();
  virtual HRESULT ReInit() { return S_OK; }
  // Queues an event (null ignored); a move replaces a queued move of the same pointer.
  virtual void OnPointer(const SUpdatePointerInfo* info);
  virtual void SetStatePointer(const SUpdatePointerInfo& info);
  virtual bool IsZoom() const { return m_zoomActive != 0; }
  virtual zelmath::Vec3<float> GetZoomCenter() const { return m_zoomCenter; }
  virtual float GetZoom() const { return m_zoom; }
  virtual float GetDeltaZoom() const { return m_zoomActive ? m_zoom - m_previousZoom : 0.0f; }
  virtual void ClearZoom();
  virtual void SetStateButton(uint8_t button, int32_t type, bool dropConsumed);
  virtual bool IsButton(uint8_t button, int32_t type) const;
  virtual bool GetButton(uint8_t* buttons, int32_t length, int32_t type) const;
  virtual bool IsAnyButton() const { return m_counts[BUTTON_STATE_UP] < 4; }
  virtual void ClearStateButton(uint8_t button, int32_t type);
  virtual void ClearStateButtons(bool alsoEvents);
  virtual void PushAllClearState() { m_clearAllRequested = 1; }
  virtual void SetSpeedAxis(int32_t axis, float factor);
  virtual void SetTimePressed(float seconds) { m_longPressTime = seconds; }
  virtual void SetTimeDbClick(float seconds) { m_doubleClickTime = seconds; }
  virtual void SetPosition(const zelmath::Vec3<float>& position) = 0;
  virtual void SetPosition(const zelmath::Vec2<float>& position) = 0;
  virtual zelmath::Vec3<float> GetMousePosition() const { return m_position; }
  virtual zelmath::Vec3<float> GetDeltaMouseMove() const { return m_movement; }
  virtual zelmath::Vec3<float> GetMousePositionf() const { return m_position; }
  virtual zelmath::Vec3<int> GetMousePositioni() const;
  virtual zelmath::Vec3<float> GetTouchPositionf(uint32_t id) const { return GetTouchPosition(id); }
  virtual zelmath::Vec3<int> GetTouchPositioni(uint32_t id) const;
  virtual int32_t GetNumTouches() const;
  virtual int32_t GetActiveNumTouches() const;
  // The id of the n-th record in use, or 0xFFFFFFFF.
  virtual uint32_t GetIdTouch(int32_t n) const;
  virtual bool IsStateTouch(int32_t type, uint32_t id) const;
  virtual zelmath::Vec3<float> GetTouchPosition(uint32_t id) const;
  virtual zelmath::Vec3<float> GetDeltaTouchMove(uint32_t id) const;
  virtual bool IsTouchMove(uint32_t id) const;
  virtual float GetRadiusTouchPick() const { return m_radius; }
  virtual void SetRadiusTouchPick(float radius, bool push);
  virtual void PopRadiusTouchPick();
  virtual bool IsMouseMove() const { return !m_movement.IsZero(); }
  virtual bool IsActiveTouch() const { return m_touchInput == 1 || m_touchEmulation == 1; }
  virtual void SetEmulationActiveTouch(bool active) { m_touchEmulation = active ? 1 : 0; }
  virtual void ClearInActiveTouch();
  virtual void ZeroMousePosition() { m_position = zelmath::Vec3<float>(0, 0, 0); }
  virtual HRESULT Update();
  virtual void SetVisibleSystemCursor(bool visible, bool force);
  virtual bool GetVisibleSystemCursor() const { return m_cursorVisible != 0; }
  virtual void PushStackVisibleSystemCursor(bool visible, bool apply);
  virtual void PopStackVisibleSystemCursor(bool apply);
  virtual void ClearStackVisibleSystemCursor();
  virtual void ShowSystemCursor(bool) {}
  virtual void SetArrowSystemCursor() {}
  virtual void PreCallbacksUpdate();
  virtual bool IsCursorInWindow() = 0;
  virtual HRESULT Release();

  // Both frames' button states, 0 up, non-zero down.
  static uint8_t vKeysOld[kButtons];
  static uint8_t vKeysNew[kButtons];

  size_t GetQueuedEvents() const;

 protected:
  struct SPointer {
    int32_t x = 0;
    int32_t y = 0;
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t applied = 0;
    int32_t age = 0;
    uint8_t previous = 0;
    uint8_t current = 0;
    int32_t id = -1;
  };

  virtual zelmath::Vec3<float> CalculateZoomPoint(const int32_t* indices, int32_t n) const;
  virtual float CalculateArea(const int32_t* indices, int32_t n) const;

  const SPointer* FindPointer(uint32_t id) const;
  void FreePointer(SPointer& p);
  void UpdateZoom();
  void ResetZoom();
  void ClearButtonRecords();

  SPointer m_pointers[kPointers];
  int32_t m_primary = -1;
  std::vector<SUpdatePointerInfo> m_events;
  uint8_t m_zoomActive = 0;
  zelmath::Vec3<float> m_zoomCenter;
  float m_zoom = 1.0f;
  float m_previousZoom = 1.0f;
  float m_baseSize = 0.0f;
  CMutex* m_eventLock;
  float m_longPressTime = 1.0f;
  float m_doubleClickTime = 0.3f;
  uint8_t m_forcedHeld[kButtons] = {};
  uint8_t m_forcedPressed[kButtons] = {};
  uint8_t m_forcedReleased[kButtons] = {};
  uint8_t m_lists[6][kButtons] = {};
  int32_t m_counts[6] = {};
  float m_speed[3] = {1.0f, 1.0f, 1.0f};
  CTimerWinPC m_timer;
  float m_heldTime[kButtons] = {};
  float m_clickTimer[kButtons] = {};
  uint8_t m_doubleClickPending[kButtons] = {};
  int32_t m_touchInput = 0;
  int32_t m_touchEmulation = 0;
  std::vector<std::pair<int32_t, int32_t>> m_consumed;
  zelmath::Vec3<float> m_movement;
  zelmath::Vec3<float> m_position;
  float m_radius = 0.0f;
  std::deque<float> m_radiusStack;
  uint8_t m_cursorVisible = 1;
  std::deque<bool> m_visibleStack;
  uint8_t m_clearAllRequested = 0;
};

}  // namespace zelcore
