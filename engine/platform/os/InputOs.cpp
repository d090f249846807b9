/*
 * Answers Win32-style key and button queries from two 256-entry tables that run a queue apart.
 * Translating an SDL event updates the queued table at once, while the other table changes only
 * when the resulting message leaves the message queue, so a program sees key state in step with
 * the messages it has read. Button queries bypass the tables and combine SDL's global mouse state
 * with a mask of injected buttons. The Inject functions only build SDL events and push them, so
 * their effect on the tables waits until the pump translates them. The tables and the mask are
 * plain globals without locking.
 */
#include "platform/os/InputOs.h"

#include <cstring>

#include "platform/os/MessagesOs.h"
#include "platform/os/WindowOsState.h"

namespace zelos {

namespace {

// The key state as of the messages taken off the queue (what GetKeyState reports) and as of
// the messages put on it (what the translation of later events sees).
BYTE g_keys[256] = {};
BYTE g_queuedKeys[256] = {};
// Buttons injected down: held for the global state until injected up or released.
Uint32 g_injectedButtons = 0;

struct SKeyPair {
  SDL_Scancode scancode;
  int virtualKey;
};

// Positional (US layout) scancode to virtual key; letters, digits and F-keys are filled in
// by ranges below.
const SKeyPair kKeyPairs[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN},        {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},       {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_SPACE, VK_SPACE},          {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},      {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},   {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},      {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},          {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},    {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},     {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_INSERT, VK_INSERT},        {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},         {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_END, VK_END},              {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},          {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_DOWN, VK_DOWN},            {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK}, {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY}, {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},          {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0},         {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
    {SDL_SCANCODE_APPLICATION, VK_APPS},     {SDL_SCANCODE_LCTRL, VK_LCONTROL},
    {SDL_SCANCODE_LSHIFT, VK_LSHIFT},        {SDL_SCANCODE_LALT, VK_LMENU},
    {SDL_SCANCODE_LGUI, VK_LWIN},            {SDL_SCANCODE_RCTRL, VK_RCONTROL},
    {SDL_SCANCODE_RSHIFT, VK_RSHIFT},        {SDL_SCANCODE_RALT, VK_RMENU},
    {SDL_SCANCODE_RGUI, VK_RWIN},
};

// Two-way lookup between SDL scancodes and virtual keys. Zero means "no key" in both directions,
// which works because scancode 0 is SDL_SCANCODE_UNKNOWN.
struct SKeyMap {
  int toVirtual[SDL_NUM_SCANCODES] = {};
  int toScancode[256] = {};
  void Add(int scancode, int virtualKey) {
    toVirtual[scancode] = virtualKey;
    // The first scancode added for a virtual key keeps the reverse entry, so adding keypad Enter
    // later does not displace the main Return key.
    if (!toScancode[virtualKey]) toScancode[virtualKey] = scancode;
  }
  SKeyMap() {
    for (int i = 0; i < 26; ++i) Add(SDL_SCANCODE_A + i, 'A' + i);
    // SDL orders the digit scancodes 1 to 9 and then 0, while the character codes start at '0', so
    // zero needs its own Add.
    for (int i = 0; i < 9; ++i) Add(SDL_SCANCODE_1 + i, '1' + i);
    Add(SDL_SCANCODE_0, '0');
    for (int i = 0; i < 12; ++i) Add(SDL_SCANCODE_F1 + i, VK_F1 + i);
    // F13 to F24 are not adjacent to F12 among SDL scancodes, so they form a second range; their
    // virtual keys do continue, from 0x70 + 12 = 0x7C up to 0x87.
    for (int i = 0; i < 12; ++i) Add(SDL_SCANCODE_F13 + i, VK_F1 + 12 + i);
    for (int i = 0; i < 9; ++i) Add(SDL_SCANCODE_KP_1 + i, VK_NUMPAD0 + 1 + i);
    for (const SKeyPair& p : kKeyPairs) Add(p.scancode, p.virtualKey);
    Add(SDL_SCANCODE_KP_ENTER, VK_RETURN);
    toScancode[VK_RETURN] = SDL_SCANCODE_RETURN;
    // The side-less codes exist only in the reverse direction: injecting VK_SHIFT presses the left
    // Shift, which is then translated back as VK_LSHIFT.
    toScancode[VK_SHIFT] = SDL_SCANCODE_LSHIFT;
    toScancode[VK_CONTROL] = SDL_SCANCODE_LCTRL;
    toScancode[VK_MENU] = SDL_SCANCODE_LALT;
  }
};

// Built on the first call, so it does not depend on the order in which static objects are
// initialised.
const SKeyMap& KeyMap() {
  static const SKeyMap map;
  return map;
}

// A result of 0 also tells the callers that the code is not a mouse button and must be looked up
// in the key table.
Uint32 SdlButtonMask(int virtualKey) {
  switch (virtualKey) {
    case VK_LBUTTON: return SDL_BUTTON_LMASK;
    case VK_RBUTTON: return SDL_BUTTON_RMASK;
    case VK_MBUTTON: return SDL_BUTTON_MMASK;
    case VK_XBUTTON1: return SDL_BUTTON_X1MASK;
    case VK_XBUTTON2: return SDL_BUTTON_X2MASK;
    default: return 0;
  }
}

bool GlobalButtonDown(Uint32 mask) {
  // Injected buttons are tested first, so they count as held even when video cannot be started.
  if (g_injectedButtons & mask) return true;
  if (!EnsureVideo()) return false;
  return (SDL_GetGlobalMouseState(nullptr, nullptr) & mask) != 0;
}

Uint8 SdlButton(int button) {
  // The index order is left, right, middle, whereas SDL numbers middle before right; an index
  // outside 0 to 4 falls back to left.
  static const Uint8 buttons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE,
                                  SDL_BUTTON_X1, SDL_BUTTON_X2};
  return button >= 0 && button < 5 ? buttons[button] : SDL_BUTTON_LEFT;
}

// Returns 0 when there is no top window.
Uint32 TopWindowId() {
  SWindowState* w = TopWindowState();
  return w ? SDL_GetWindowID(w->sdl) : 0;
}

void Push(SDL_Event& e) {
  if (EnsureVideo()) SDL_PushEvent(&e);
}

}  // namespace

int VirtualKeyFromScancode(int scancode) {
  return scancode > 0 && scancode < SDL_NUM_SCANCODES ? KeyMap().toVirtual[scancode] : 0;
}

int ScancodeFromVirtualKey(int virtualKey) {
  return virtualKey > 0 && virtualKey < 256 ? KeyMap().toScancode[virtualKey] : 0;
}

namespace {

// Bit 0x80 is "down" and bit 0x01 flips on each new press. Starting from 0x00, a press gives 0x81,
// an auto-repeat leaves 0x81, the release gives 0x01, and the next press and release give 0x80 and
// 0x00.
void ApplyKey(BYTE* keys, int virtualKey, bool down) {
  if (virtualKey <= 0 || virtualKey > 255) return;
  BYTE& k = keys[virtualKey];
  // The flip must precede setting 0x80, because the old down bit is what separates a new press
  // from a repeat.
  if (down && !(k & 0x80)) k ^= 0x01;
  k = static_cast<BYTE>(down ? (k | 0x80) : (k & ~0x80));
  const int sides[3][3] = {{VK_SHIFT, VK_LSHIFT, VK_RSHIFT},
                           {VK_CONTROL, VK_LCONTROL, VK_RCONTROL},
                           {VK_MENU, VK_LMENU, VK_RMENU}};
  // The side-less entry is down while either side is down: releasing left Shift with right Shift
  // still held leaves VK_SHIFT down, and its toggle bit does not flip again until both have been
  // up.
  for (const auto& s : sides) {
    if (virtualKey != s[1] && virtualKey != s[2]) continue;
    const bool any = ((keys[s[1]] | keys[s[2]]) & 0x80) != 0;
    BYTE& g = keys[s[0]];
    if (any && !(g & 0x80)) g ^= 0x01;
    g = static_cast<BYTE>(any ? (g | 0x80) : (g & ~0x80));
  }
}

}  // namespace

void SetKeyDown(int virtualKey, bool down) { ApplyKey(g_keys, virtualKey, down); }
void SetQueuedKeyDown(int virtualKey, bool down) { ApplyKey(g_queuedKeys, virtualKey, down); }

bool IsQueuedKeyDown(int virtualKey) {
  return virtualKey > 0 && virtualKey < 256 && (g_queuedKeys[virtualKey] & 0x80) != 0;
}

bool IsKeyDown(int virtualKey) {
  return virtualKey > 0 && virtualKey < 256 && (g_keys[virtualKey] & 0x80) != 0;
}

// Reads the queued table because the flags go into messages now being built. The caller updates a
// button's state first, so a press message includes its own button and a release message does not.
WPARAM MouseKeyFlags() {
  WPARAM f = 0;
  if (IsQueuedKeyDown(VK_LBUTTON)) f |= MK_LBUTTON;
  if (IsQueuedKeyDown(VK_RBUTTON)) f |= MK_RBUTTON;
  if (IsQueuedKeyDown(VK_MBUTTON)) f |= MK_MBUTTON;
  if (IsQueuedKeyDown(VK_XBUTTON1)) f |= MK_XBUTTON1;
  if (IsQueuedKeyDown(VK_XBUTTON2)) f |= MK_XBUTTON2;
  if (IsQueuedKeyDown(VK_SHIFT)) f |= MK_SHIFT;
  if (IsQueuedKeyDown(VK_CONTROL)) f |= MK_CONTROL;
  return f;
}

BOOL GetKeyboardState(BYTE* keys) {
  if (!keys) return FALSE;
  std::memcpy(keys, g_keys, sizeof(g_keys));
  return TRUE;
}

int16_t GetKeyState(int virtualKey) {
  if (virtualKey <= 0 || virtualKey > 255) return 0;
  const Uint32 mask = SdlButtonMask(virtualKey);
  // Buttons take their down state live, but their toggle bit below still comes from the table. A
  // key that is down and toggled returns 0xFF81, which is -127 as a short.
  const bool down = mask ? GlobalButtonDown(mask) : (g_keys[virtualKey] & 0x80) != 0;
  return static_cast<int16_t>((down ? 0xFF80 : 0) | (g_keys[virtualKey] & 0x01));
}

int16_t GetAsyncKeyState(int virtualKey) {
  const Uint32 mask = SdlButtonMask(virtualKey);
  // No range check is needed here: an out-of-range code has no button mask, and IsKeyDown returns
  // false for it. Keys come from the same table as in GetKeyState.
  const bool down = mask ? GlobalButtonDown(mask) : IsKeyDown(virtualKey);
  return static_cast<int16_t>(down ? 0x8000 : 0);
}

int WideCharToAnsi(wchar_t unit, char* out, int size) {
  if (!out || size < 1) return 0;
  // wchar_t can be signed, hence the lower bound. 0xE9 becomes the single byte 0xE9, while 0x20AC
  // becomes '?'.
  out[0] = unit >= 0 && unit <= 0xFF ? static_cast<char>(static_cast<unsigned char>(unit)) : '?';
  return 1;
}

void InjectKey(int virtualKey, bool down) {
  SDL_Event e;
  SDL_zero(e);
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = TopWindowId();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  // The key translation works from the scancode alone, so no keycode is filled in. An unmapped
  // virtual key gives scancode 0, which the translation ignores.
  e.key.keysym.scancode = static_cast<SDL_Scancode>(ScancodeFromVirtualKey(virtualKey));
  Push(e);
}

void InjectText(const char* utf8) {
  if (!utf8) return;
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_TEXTINPUT;
  e.text.windowID = TopWindowId();
  // The copy leaves the last byte untouched, and SDL_zero has already cleared it, so the text
  // stays terminated even when cut at 31 bytes. A character split by the cut is dropped when the
  // text is decoded.
  std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
  Push(e);
}

void InjectMouseMove(int x, int y) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = TopWindowId();
  e.motion.x = x;
  e.motion.y = y;
  Push(e);
}

void InjectMouseButton(int button, bool down, int x, int y, int clicks) {
  SDL_Event e;
  SDL_zero(e);
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = TopWindowId();
  e.button.button = SdlButton(button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = static_cast<Uint8>(clicks > 0 ? clicks : 1);
  e.button.x = x;
  e.button.y = y;
  const Uint32 mask = SDL_BUTTON(e.button.button);
  // The mask changes before the event is pushed, so GetKeyState reports the button at once, ahead
  // of the pump. Right is SDL button 3, giving mask 1 << 2 = 4.
  g_injectedButtons = down ? (g_injectedButtons | mask) : (g_injectedButtons & ~mask);
  Push(e);
}

void InjectMouseWheel(int notches) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = TopWindowId();
  e.wheel.y = notches;
  // Both wheel fields are set because the translation prefers preciseY and falls back to y when it
  // is zero.
  e.wheel.preciseY = static_cast<float>(notches);
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Push(e);
}

// Only the mask changes. The queued table still holds the button down, so MouseKeyFlags keeps
// reporting it until an up event is translated.
void InjectGlobalButtonRelease(int button) { g_injectedButtons &= ~SDL_BUTTON(SdlButton(button)); }

}  // namespace zelos
