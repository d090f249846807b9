// The trigger base: events, commands, sounds and copying.
#include "scene/BaseTriggerObject.h"

#include "core/ScriptFunctions.h"
#include "sound/GameSoundSystem.h"
#include "sound/Sound.h"

namespace zelgame {

namespace {
// The position here is the event index that m_commands, m_events and the numbers passed to Fire
// share, so the order must not change on its own. The bits do not ascend: 0x10 (up) sits at index
// 2, before 0x4 (pressed) at index 3.
const uint32_t kBits[CBaseTriggerObject::kEvents] = {0x1, 0x2, 0x10, 0x4, 0x8, 0x20, 0x400, 0x1000};

zelcore::SColorMaterial ZeroMaterial() {
  zelcore::SColorMaterial m;
  m.Diffuse = m.Ambient = m.Specular = m.Emissive = zelcore::SRGBColor(0, 0, 0, 0);
  m.Power = 0;
  return m;
}
}  // namespace

uint32_t CBaseTriggerObject::EventBit(int index) { return index >= 0 && index < kEvents ? kBits[index] : 0; }

// Only a single exact bit matches; a combined word such as 0x3, or 0, gives -1.
int CBaseTriggerObject::EventIndex(uint32_t bit) {
  for (int i = 0; i < kEvents; ++i)
    if (kBits[i] == bit) return i;
  return -1;
}

CBaseTriggerObject::CBaseTriggerObject() : CBaseGeometryObject(0), m_debugMaterial(ZeroMaterial()) {}

// The sound pointers are owned, so they start null here instead of being copied; two triggers
// sharing one would delete it twice.
CBaseTriggerObject::CBaseTriggerObject(const CBaseTriggerObject& other)
    : CBaseGeometryObject(0),
      m_event(other.m_event),
      m_pressed(other.m_pressed),
      m_pick(other.m_pick),
      m_debugMaterial(ZeroMaterial()) {
  for (int i = 0; i < kEvents; ++i) m_commands[i] = other.m_commands[i];
}

CBaseTriggerObject& CBaseTriggerObject::operator=(const CBaseTriggerObject& other) {
  m_event = other.m_event;
  m_pressed = other.m_pressed;
  if (this != &other) {
    for (int i = 0; i < kEvents; ++i) m_commands[i] = other.m_commands[i];
    m_pick = other.m_pick;
  }
  return *this;
}

CBaseTriggerObject::~CBaseTriggerObject() { DeleteSounds(); }

// Nulling each slot lets Release run first and the destructor after it without a second delete.
void CBaseTriggerObject::DeleteSounds() {
  for (zelsound::CSound*& s : m_sounds) {
    delete s;
    s = nullptr;
  }
}

int CBaseTriggerObject::Load(uint32_t flags) {
  m_pick.Load(flags);
  return 1;
}

int CBaseTriggerObject::UnLoad(uint32_t flags) {
  m_pick.UnLoad(flags);
  return 1;
}

HRESULT CBaseTriggerObject::Release(int) {
  m_event = 0;
  m_pressed = 0;
  DeleteSounds();
  for (std::wstring& c : m_commands) c.clear();
  for (std::wstring& n : m_soundNames) n.clear();
  CBaseGeometryObject::Release(0);
  return 0;
}

// The index picks the command and the event, and the slot picks the sound. A stored sound name
// wins over the owned sound: when the name is set but there is no sound system, nothing plays and
// the owned sound is not tried. An empty command is skipped, but the event is raised in every
// case.
void CBaseTriggerObject::Fire(int index, int slot, const CBaseObject* sender, const zelmath::Vec3<float>& point) {
  if (slot >= 0) {
    if (!m_soundNames[slot].empty()) {
      if (CGameSoundSystem* sounds = CGlobalGameSoundSystemGetInstance())
        sounds->Play(m_soundNames[slot].c_str(), 0.0f, true);
    } else if (zelsound::CSound* sound = m_sounds[slot]) {
      // Stopping first makes a sound that is still playing start again on a quick second event.
      sound->Stop(0.0f);
      sound->Play(0.0f);
    }
  }
  if (!m_commands[index].empty()) {
    if (CScriptFunctions* scripts = CGlobalScriptSystemGetInstance())
      scripts->ExecuteCommand(m_commands[index].c_str(), sender);
  }
  m_events[index](sender, point);
}

void CBaseTriggerObject::MouseMove(const CBaseObject* s, const zelmath::Vec3<float>& p) { Fire(0, -1, s, p); }
void CBaseTriggerObject::MouseClick(const CBaseObject* s, const zelmath::Vec3<float>& p) { Fire(1, SOUND_CLICK, s, p); }
void CBaseTriggerObject::MouseUp(const CBaseObject* s, const zelmath::Vec3<float>& p) { Fire(2, SOUND_UP, s, p); }
void CBaseTriggerObject::MousePressed(const CBaseObject* s, const zelmath::Vec3<float>& p) { Fire(3, -1, s, p); }
void CBaseTriggerObject::MousePressedTime(const CBaseObject* s, const zelmath::Vec3<float>& p) { Fire(4, -1, s, p); }
void CBaseTriggerObject::MouseDBClick(const CBaseObject* s, const zelmath::Vec3<float>& p) {
  Fire(5, SOUND_DBCLICK, s, p);
}
void CBaseTriggerObject::MouseClickNoClient(const CBaseObject* s, const zelmath::Vec3<float>& p) { Fire(6, -1, s, p); }
// The right button has its own command and event at index 7 but shares the up sound with MouseUp.
void CBaseTriggerObject::MouseRUp(const CBaseObject* s, const zelmath::Vec3<float>& p) { Fire(7, SOUND_UP, s, p); }

int CBaseTriggerObject::SetCommand(uint32_t bit, const wchar_t* name) {
  const int index = EventIndex(bit);
  if (index < 0) return 0;
  // A null name clears the command, which Fire then skips.
  m_commands[index] = name ? name : L"";
  return 1;
}

int CBaseTriggerObject::SetSound(uint32_t bit, zelsound::CSound* sound) {
  int slot = -1;
  if (bit == 0x2) slot = SOUND_CLICK;
  if (bit == 0x10 || bit == 0x1000) slot = SOUND_UP;
  if (bit == 0x20) slot = SOUND_DBCLICK;
  if (slot < 0) return 0;
  // Passing the sound already held keeps it alive; a different one, or null, deletes the old one
  // first.
  if (m_sounds[slot] != sound) delete m_sounds[slot];
  m_sounds[slot] = sound;
  // The stored name has to go, since Fire would otherwise prefer it to the sound just set.
  m_soundNames[slot].clear();
  return 1;
}

uint32_t CBaseTriggerObject::GetEvent() { return m_event; }

}  // namespace zelgame
