// zelcore::CBaseInputKeyboard: turns the 256 virtual-key states into per-frame key states (up,
// just pressed, held, repeat tick, just released, down), keeps per-frame lists and counts of
// the keys in each state, lets a consumer mark a key state as used for the rest of the frame,
// and queues typed characters (at most 100) for text input.
// The key-event queue and the character queue each have a lock, so OnKey and OnChar may be
// called from another thread; everything else belongs to the main thread.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "core/Timer.h"
#include "platform/os/WinTypes.h"

namespace zelcore {

class CMutex;

// A key event: flags bit 0 the key went down, bit 1 it went up.
struct SUpdateKeyInfo {
  int32_t key = 0;
  uint8_t flags = 0;
};

// Key-state types of IsVKey, ClearStateVKey and GetVKeys.
enum EKeyState {
  KEY_STATE_UP = 0,
  KEY_STATE_PRESSED = 1,   // just pressed
  KEY_STATE_HELD = 2,      // lists and counts include the just-pressed keys
  KEY_STATE_REPEAT = 3,    // the key's repeat fired in this frame
  KEY_STATE_RELEASED = 4,  // just released
  KEY_STATE_NONE = 5,
  KEY_STATE_DOWN = 6,
};

class CBaseInputKeyboard {
 public:
  static constexpr int kKeys = 256;
  static constexpr int kMaxChars = 100;

  CBaseInputKeyboard();
  virtual ~CBaseInputKeyboard();

  CBaseInputKeyboard(const CBaseInputKeyboard&) = delete;
  CBaseInputKeyboard& operator=(const CBaseInputKeyboard&) = delete;

  // Release, then restarts the frame timer; 0.
  virtual HRESULT Init();
  virtual HRESULT ReInit() { return S_OK; }
  // False when (key, type) was consumed in this frame.
  virtual bool IsVKey(uint8_t key, int32_t type) const;
  virtual uint8_t IsVKeyState(uint8_t key) const { return m_current[key]; }
  // Copies a list (types 0-4, false when it is empty) or the current states (type 6) into
  // `keys` (at most `length` bytes, 256 at most); false for a null buffer (logged).
  virtual bool GetVKeys(uint8_t* keys, int32_t length, int32_t type) const;
  virtual bool IsAnyVKeys() const { return m_counts[KEY_STATE_UP] < 255; }
  virtual void SetTimePressed(float firstDelay, float interval);
  virtual void ClearStateVKey(int32_t key, int32_t type);
  virtual void ClearStateVKeys(bool alsoChars);
  virtual void PushAllClearState() { m_clearAllRequested = 1; }
  virtual int32_t GetCountVKeyDown() const { return m_counts[KEY_STATE_PRESSED]; }
  virtual int32_t GetCountVKeyPressed() const { return m_counts[KEY_STATE_HELD]; }
  // The oldest queued character (removed), or 0.
  virtual wchar_t GetChar();
  virtual char GetCharA();
  virtual wchar_t GetCharW();
  virtual void OnChar(wchar_t ch);
  virtual void OnKey(const SUpdateKeyInfo* info);
  virtual void EnableInputChar();
  virtual void DisableInputChar() {}
  virtual bool IsActiveInputChar() const { return m_inputChar != 0; }
  virtual void PreCallbacksUpdate();
  virtual HRESULT Update();
  virtual HRESULT Release();

  int32_t GetCount(int32_t type) const { return type >= 0 && type < 5 ? m_counts[type] : 0; }

 protected:
  struct SRepeat {
    float heldTime = 0.0f;
    int32_t repeating = 0;
    int32_t tick = 0;
  };

  void ClearLists();

  CTimerWinPC m_timer;
  uint8_t m_lists[5][kKeys];
  int32_t m_counts[5];
  uint8_t m_backspacePending = 0;
  uint8_t m_enterPending = 0;
  SRepeat m_repeat[kKeys];
  float m_firstDelay = 0.5f;
  float m_interval = 0.05f;
  std::vector<std::pair<int32_t, int32_t>> m_consumed;
  CMutex* m_charLock;
  std::deque<wchar_t> m_chars;
  CMutex* m_keyLock;
  std::vector<SUpdateKeyInfo> m_keyEvents;
  uint8_t m_inputChar = 0;
  uint8_t m_clearAllRequested = 0;
  uint8_t m_previous[kKeys];
  uint8_t m_current[kKeys];
};

}  // namespace zelcore
