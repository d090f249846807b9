/*
 * Key and character events wait in two locked queues until the main thread takes them. In each
 * frame PreCallbacksUpdate first saves the current states as the previous ones; Update then
 * applies the queued key events and compares both arrays to build the lists, counts and repeat
 * ticks. The query methods read that result until the next frame, minus the key states a consumer
 * has marked as used. Characters bypass Update and are taken one by one with GetChar, except two
 * codes that become key presses.
 */
#include "core/BaseInputKeyboard.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/DebugLog.h"
#include "core/Mutex.h"
#include "platform/os/InputOs.h"

namespace zelcore {

namespace {
const wchar_t* const kSource = L"..\\Core\\Source\\Input\\BaseInputKeyboard";
// Only the top bit tells that a key is down, as in the Windows key-state arrays.
bool IsDown(uint8_t state) { return (state & 0x80) != 0; }
}  // namespace

// A lock that cannot be allocated stays null. The methods using its queue test for that and then
// do nothing.
CBaseInputKeyboard::CBaseInputKeyboard()
    : m_charLock(new (std::nothrow) CMutex()), m_keyLock(new (std::nothrow) CMutex()) {
  ClearLists();
  std::memset(m_previous, 0, sizeof(m_previous));
  std::memset(m_current, 0, sizeof(m_current));
  m_timer.ZeroTimer();
}

CBaseInputKeyboard::~CBaseInputKeyboard() {
  Release();
  delete m_charLock;
  delete m_keyLock;
}

void CBaseInputKeyboard::ClearLists() {
  std::memset(m_lists, 0, sizeof(m_lists));
  std::memset(m_counts, 0, sizeof(m_counts));
}

HRESULT CBaseInputKeyboard::Init() {
  if (FAILED(Release())) {
    LogMessage("", LOG_ERROR, kSource, 35, L"Init. Release keyboard input");
    return E_FAIL;
  }
  m_timer.ZeroTimer();
  return S_OK;
}

// Puts the repeat delays back to 0.5 and 0.05, so values from SetTimePressed must be set again
// after Init or Release.
HRESULT CBaseInputKeyboard::Release() {
  m_firstDelay = 0.5f;
  m_interval = 0.05f;
  m_backspacePending = 0;
  m_enterPending = 0;
  std::memset(m_previous, 0, sizeof(m_previous));
  std::memset(m_current, 0, sizeof(m_current));
  ClearLists();
  for (SRepeat& r : m_repeat) r = SRepeat();
  m_consumed.clear();
  m_inputChar = 0;
  return S_OK;
}

// A consumed pair blocks just its own type: after (key, PRESSED) is consumed, DOWN still answers
// true. HELD is true here from the second frame on, while the HELD list already has the key in its
// first.
bool CBaseInputKeyboard::IsVKey(uint8_t key, int32_t type) const {
  for (const auto& c : m_consumed)
    if (c.first == key && c.second == type) return false;
  const bool before = IsDown(m_previous[key]), now = IsDown(m_current[key]);
  switch (type) {
    case KEY_STATE_UP: return !before && !now;
    case KEY_STATE_PRESSED: return !before && now;
    case KEY_STATE_HELD: return before && now;
    case KEY_STATE_REPEAT: return before && now && m_repeat[key].tick == 1;
    case KEY_STATE_RELEASED: return before && !now;
    case KEY_STATE_DOWN: return now;
    default: return false;
  }
}

// Types 0 to 4 copy key codes, type 6 copies states indexed by key. Consumed pairs are not taken
// out. A length no greater than the count cuts off the closing zero.
bool CBaseInputKeyboard::GetVKeys(uint8_t* keys, int32_t length, int32_t type) const {
  if (!keys) {
    LogMessage("", LOG_ERROR, kSource, 289, L"GetKeys. Invalid parameter VKeys");
    return false;
  }
  if (length <= 0) return false;
  keys[0] = 0;
  const size_t n = static_cast<size_t>(std::min(length, kKeys));
  if (type >= KEY_STATE_UP && type <= KEY_STATE_RELEASED) {
    if (m_counts[type] == 0) return false;
    std::memcpy(keys, m_lists[type], n);
    return true;
  }
  if (type == KEY_STATE_DOWN) {
    std::memcpy(keys, m_current, n);
    return true;
  }
  return false;
}

void CBaseInputKeyboard::SetTimePressed(float firstDelay, float interval) {
  m_firstDelay = firstDelay;
  m_interval = interval;
}

// Lasts until the next Update or ClearStateVKeys empties the list.
void CBaseInputKeyboard::ClearStateVKey(int32_t key, int32_t type) { m_consumed.emplace_back(key, type); }

// A key that is physically still down reads as up afterwards, until another down event arrives for
// it.
void CBaseInputKeyboard::ClearStateVKeys(bool alsoChars) {
  std::memset(m_previous, 0, sizeof(m_previous));
  std::memset(m_current, 0, sizeof(m_current));
  ClearLists();
  for (SRepeat& r : m_repeat) r = SRepeat();
  m_consumed.clear();
  if (alsoChars && m_charLock) {
    m_charLock->Lock(INFINITE);
    m_chars.clear();
    m_charLock->Unlock();
  }
}

wchar_t CBaseInputKeyboard::GetChar() {
  if (!m_charLock) return 0;
  m_charLock->Lock(INFINITE);
  wchar_t ch = 0;
  if (!m_chars.empty()) {
    ch = m_chars.front();
    m_chars.pop_front();
  }
  m_charLock->Unlock();
  return ch;
}

wchar_t CBaseInputKeyboard::GetCharW() { return GetChar(); }

// The character leaves the queue even when it has no ANSI form and 0 is returned. Of a longer
// conversion only the first byte is kept.
char CBaseInputKeyboard::GetCharA() {
  const wchar_t ch = GetChar();
  if (!ch) return 0;
  char out[10] = {};
  return zelos::WideCharToAnsi(ch, out, sizeof(out)) > 0 ? out[0] : 0;
}

void CBaseInputKeyboard::OnChar(wchar_t ch) {
  if (!m_charLock) return;
  m_charLock->Lock(INFINITE);
  // Codes 8 and 10 never reach the text queue; the next Update turns them into presses of keys 8
  // and 13.
  if (ch == 8) {
    m_backspacePending = 1;
  } else if (ch == 10) {
    m_enterPending = 1;
  } else {
    m_chars.push_back(ch);
    if (m_chars.size() > static_cast<size_t>(kMaxChars)) m_chars.pop_front();
  }
  m_charLock->Unlock();
}

void CBaseInputKeyboard::OnKey(const SUpdateKeyInfo* info) {
  if (!info || !m_keyLock) return;
  m_keyLock->Lock(INFINITE);
  bool collapse = false;
  // Looks for the newest queued event of this key and drops the new one if its flags are equal.
  // Down, down, up is thus stored as down, up.
  for (auto it = m_keyEvents.rbegin(); it != m_keyEvents.rend(); ++it) {
    if (it->key != info->key) continue;
    collapse = it->flags == info->flags;
    break;
  }
  if (!collapse) m_keyEvents.push_back(*info);
  m_keyLock->Unlock();
}

void CBaseInputKeyboard::EnableInputChar() {
  if (!m_charLock) return;
  m_charLock->Lock(INFINITE);
  m_chars.clear();
  m_charLock->Unlock();
}

// Must run before Update in each frame. Without the copy, a held key would read as just pressed
// every time.
void CBaseInputKeyboard::PreCallbacksUpdate() {
  std::memset(m_counts, 0, sizeof(m_counts));
  std::memcpy(m_previous, m_current, sizeof(m_previous));
}

HRESULT CBaseInputKeyboard::Update() {
  m_consumed.clear();

  if (m_keyLock) {
    m_keyLock->Lock(INFINITE);
    bool applied[kKeys] = {};
    size_t i = 0;
    for (; i < m_keyEvents.size(); ++i) {
      const SUpdateKeyInfo& e = m_keyEvents[i];
      if (e.key < 0 || e.key >= kKeys) continue;
      // At most one event per key is applied in a frame. With A down, B down, A up queued, the
      // first two are applied and A up waits, so even a very short tap is seen as pressed and then
      // released.
      if (applied[e.key]) break;
      if (e.flags & 1) m_current[e.key] = 0x80;
      else if (e.flags & 2) m_current[e.key] = 0;
      applied[e.key] = true;
    }
    m_keyEvents.erase(m_keyEvents.begin(), m_keyEvents.begin() + static_cast<std::ptrdiff_t>(i));
    m_keyLock->Unlock();
  }

  const float dt = static_cast<float>(m_timer.GetElapsedTime());

  // Done after the queue, so a typed character wins over an up event for the same key in this
  // frame.
  if (m_backspacePending) m_current[8] = 0x80;
  if (m_enterPending) m_current[13] = 0x80;
  m_backspacePending = 0;
  m_enterPending = 0;
  // Code 0 ends the lists, so key 0 may never count as down.
  m_current[0] = 0;

  ClearLists();
  // Keys 0 to 254 are visited, so an idle frame counts 255 up keys, the number IsAnyVKeys compares
  // with. It also leaves room for the closing zero in a full list.
  for (int key = 0; key < kKeys - 1; ++key) {
    // These keys count as up whatever their state, so they never make IsAnyVKeys true.
    if ((key >= 1 && key <= 6) || key == 19) {
      ++m_counts[KEY_STATE_UP];
      continue;
    }
    const bool before = IsDown(m_previous[key]), now = IsDown(m_current[key]);
    const uint8_t code = static_cast<uint8_t>(key);
    if (!before && !now) {
      m_lists[KEY_STATE_UP][m_counts[KEY_STATE_UP]++] = code;
    } else if (!before && now) {
      m_lists[KEY_STATE_PRESSED][m_counts[KEY_STATE_PRESSED]++] = code;
      m_lists[KEY_STATE_HELD][m_counts[KEY_STATE_HELD]++] = code;
      m_repeat[key] = SRepeat();
    } else if (before && now) {
      SRepeat& r = m_repeat[key];
      r.heldTime += dt;
      // The excess is carried over rather than dropped. With interval 0.05, frames of 0.03 and
      // 0.01 left over, the sums are 0.04 (no tick) and 0.07 (tick, 0.02 left). A long frame still
      // gives one tick.
      const float due = r.repeating ? m_interval : m_firstDelay;
      if (r.heldTime >= due) {
        r.heldTime -= due;
        r.repeating = 1;
        r.tick = 1;
      } else {
        r.tick = 0;
      }
      if (r.tick == 1) m_lists[KEY_STATE_REPEAT][m_counts[KEY_STATE_REPEAT]++] = code;
      m_lists[KEY_STATE_HELD][m_counts[KEY_STATE_HELD]++] = code;
    } else {
      m_lists[KEY_STATE_RELEASED][m_counts[KEY_STATE_RELEASED]++] = code;
    }
  }
  for (int t = 0; t < 5; ++t) m_lists[t][m_counts[t]] = 0;

  // Comes last so that it also wipes the states and lists just built; queued characters are kept.
  if (m_clearAllRequested) ClearStateVKeys(false);
  m_clearAllRequested = 0;
  return S_OK;
}

}  // namespace zelcore
