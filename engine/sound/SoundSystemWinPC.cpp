/*
 * Brings up an OpenAL device and context, then gives each loaded sound either a stream mark or a
 * share in a decoded buffer. The id of a buffer is its index in m_buffers, and m_idsInUse and
 * m_freeIds say which entries are taken and which can be refilled. Sounds hold no id: loading,
 * cloning and deleting find the buffer again by the full path stored in the sound, and adjust its
 * reference count. InitPlatformPr has to succeed before the table is used, and teardown runs in
 * reverse, from buffers to context to device.
 */
#include "sound/SoundSystemWinPC.h"

#include <AL/al.h>

#include <algorithm>
#include <cwctype>
#include <string>

#include "core/BaseFileSystem.h"
#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "core/GlobalInstance.h"
#include "platform/os/UnpinnedScope.h"
#include "sound/Sound.h"
#include "sound/SoundBufferWinPC.h"
#include "sound/SoundChannelWinPC.h"
#include "sound/SoundDefineWinPC.h"
#include "sound/SoundExtension.h"

namespace zelsound {

namespace {
const wchar_t* const kSource = L"..\\Sound\\Source\\WinPC\\SoundSystemWinPC";
const char* const kDeviceName = "Generic Software";

CSoundSystemWinPC* g_soundSystem = nullptr;
SSoundDeviceHook g_hook;
bool g_hookSet = false;

// A hook without openDevice still falls through to the real device, while its contextAttributes
// are used. A null name asks for the default device.
ALCdevice* OpenDevice(const char* name) {
  if (g_hookSet && g_hook.openDevice) return g_hook.openDevice(name, g_hook.user);
  return alcOpenDevice(name);
}

// Both strings must end at the same index, so a mere prefix does not match. Only letter case is
// ignored: '/' and '\' count as different characters.
bool SamePath(const std::wstring& a, const wchar_t* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::towlower(wint_t(a[i])) != std::towlower(wint_t(b[i]))) return false;
  return i == a.size() && b[i] == 0;
}
}  // namespace

// The struct is copied, so the caller's own may go away, but contextAttributes and user are kept
// as pointers and must stay valid until the device and context are made.
void SetSoundDeviceHook(const SSoundDeviceHook* hook) {
  g_hookSet = hook != nullptr;
  g_hook = hook ? *hook : SSoundDeviceHook();
}

CBaseSoundSystem* CGlobalSoundSystemGetInstance() { return zelcore::GetOrCreateGlobal(g_soundSystem); }
CSoundSystemWinPC* CGlobalSoundSystemGetInstance2() { return zelcore::GetOrCreateGlobal(g_soundSystem); }
bool GlobalSoundSystemExists() { return g_soundSystem != nullptr; }
void GlobalSoundSystemDestroy() { zelcore::DestroyGlobal(g_soundSystem); }

CSoundSystemWinPC::CSoundSystemWinPC() = default;

CSoundSystemWinPC::~CSoundSystemWinPC() {
  // Whatever references are left, the device and context close with the object.
  m_referenceCount = 0;
  CSoundSystemWinPC::Release();
  // ReleaseDeviceAndBuffers empties the table, so this loop finds entries only if Release returned
  // early.
  for (CSoundBufferWinPC* buffer : m_buffers) delete buffer;
  m_buffers.clear();
}

bool CSoundSystemWinPC::InitPlatformPr(const char*) {
  // Set first and cleared only at the very end, so each early return below leaves the system
  // marked as failed.
  m_initError = true;
  // The sound library starts its mixer with the device and context: on the whole machine, not
  // on the pinned main thread's one processor.
  zelos::CUnpinnedScope unpinned;
  // Reading the error also resets it, so an old error is not blamed on the open that follows.
  alcGetError(nullptr);
  m_device = OpenDevice(kDeviceName);
  if (!m_device || alcGetError(m_device) != ALC_NO_ERROR) {
    // No device of that name here: the default device serves as well.
    alcGetError(nullptr);
    // A device that did open but reported an error is kept, not opened a second time; the check
    // above has already consumed that error.
    m_device = m_device ? m_device : OpenDevice(nullptr);
    if (!m_device || alcGetError(m_device) != ALC_NO_ERROR)
      return ZEL_LOG_ERROR("S", kSource, L"CSoundSystemWinPC::InitPlatformPr. Open sound device."), false;
    const ALCchar* opened = alcGetString(m_device, ALC_DEVICE_SPECIFIER);
    ZEL_LOG_INFO("S", kSource, L"CSoundSystemWinPC::InitPlatformPr. No device \"%hs\": opened the default sound device \"%hs\".",
                 kDeviceName, opened ? opened : "");
  } else {
    ZEL_LOG_INFO("S", kSource, L"CSoundSystemWinPC::InitPlatformPr. Opened the sound device \"%hs\".", kDeviceName);
  }
  m_context = alcCreateContext(m_device, g_hookSet ? g_hook.contextAttributes : nullptr);
  if (!m_context) return ZEL_LOG_ERROR("S", kSource, L"CSoundSystemWinPC::InitPlatformPr. Create sound context."), false;
  alcMakeContextCurrent(m_context);
  if (alcGetError(m_device) != ALC_NO_ERROR)
    return ZEL_LOG_ERROR("S", kSource, L"CSoundSystemWinPC::InitPlatformPr. Make sound context current."), false;
  m_sources.resize(kNumSources);
  for (int i = 0; i < kNumSources; ++i) {
    m_sources[i] = SSoundSource();
    m_sources[i].channel = new (std::nothrow) CSoundChannelWinPC(i);
  }
  m_initError = false;
  return true;
}

bool CSoundSystemWinPC::IsErrorInitSystem() { return m_initError; }

// The dot is part of the comparison: ".OGG" passes, "ogg" does not.
bool CSoundSystemWinPC::IsSupportedFormat(const wchar_t* extension) {
  if (!extension) return false;
  return SamePath(L".ogg", extension);
}

bool CSoundSystemWinPC::LoadSoundPlatform(const wchar_t* file, CSound* sound, int32_t cached, int32_t mayStream,
                                          int32_t stream) {
  zelfile::CBaseFileSystem* files = zelfile::CGlobalFileSystemGetInstance();
  if (!files || !file || !files->FileExist(file, true, zelfile::RESOURCE_SOUND, false))
    return ZEL_LOG_ERROR("S", kSource, L"No find sound file %ls.", file ? file : L""), false;
  // GetFullPathTempFile is given no name, so it depends on the FileExist call just made for this
  // file.
  std::wstring fullPath;
  files->GetFullPathTempFile(fullPath);
  // With mayStream 1, cached 0 and stream 0, "a.ogg" streams and "a.wav" is loaded whole; stream 1
  // makes the wav stream too, and cached 1 forces a whole buffer. A streamed sound gets no entry
  // in the buffer table.
  if (mayStream && !cached && (stream || !HasExtension(file, L".wav"))) {
    sound->SetStream(true);
    ++m_countOpenStream;
  } else {
    const int32_t id = FindSoundBuffer(fullPath.c_str());
    if (id >= 0) {
      m_buffers[id]->AddRef();
    } else if (AddSoundBuffer(fullPath.c_str()) < 0) {
      return ZEL_LOG_ERROR("S", kSource, L"CSoundSystemWinPC::LoadSoundPlatform. Add sound buffer."), false;
    }
  }
  // This must be the same path the buffer was loaded under, because CloneSound and DeleteSound
  // look the buffer up by it.
  sound->SetFileName(fullPath);
  sound->SetSoundSystem(this);
  return true;
}

int32_t CSoundSystemWinPC::FindSoundBuffer(const wchar_t* file) {
  if (!IsInitialised() || m_buffers.empty() || m_idsInUse.empty() || !file) return -1;
  // Only ids in use are searched: a freed entry may still hold its old buffer object, which must
  // not be matched.
  for (int32_t id : m_idsInUse) {
    CSoundBufferWinPC* buffer = GetSoundBuffer(id);
    if (buffer && SamePath(buffer->GetFileName(), file)) return id;
  }
  return -1;
}

// Freed ids are refilled before the table grows. With three entries and id 1 free, the new sound
// gets id 1; with none free it is appended as id 3.
int32_t CSoundSystemWinPC::AddSoundBuffer(const wchar_t* file) {
  if (!IsInitialised()) return -1;
  if (!m_freeIds.empty()) {
    const int32_t id = m_freeIds.back();
    m_freeIds.pop_back();
    m_idsInUse.push_back(id);
    if (!m_buffers[id]) {
      m_buffers[id] = new (std::nothrow) CSoundBufferWinPC();
      ZEL_LOG_ERROR("S", kSource, L"CSoundSystemWinPC::AddSoundBuffer. Null memory.");
    }
    if (m_buffers[id] && m_buffers[id]->Load(file)) return id;
    // A failed load undoes the reservation: the entry becomes null but keeps its place, so the
    // other ids stay valid, and the id returns to the free list.
    delete m_buffers[id];
    m_buffers[id] = nullptr;
    m_idsInUse.erase(std::find(m_idsInUse.begin(), m_idsInUse.end(), id));
    m_freeIds.push_back(id);
    return ZEL_LOG_ERROR("S", kSource, L"CSoundSystemWinPC::AddSoundBuffer. No add sound buffer."), -1;
  }
  CSoundBufferWinPC* buffer = new (std::nothrow) CSoundBufferWinPC();
  if (!buffer || !buffer->Load(file)) {
    delete buffer;
    return ZEL_LOG_ERROR("S", kSource, L"CSoundSystemWinPC::AddSoundBuffer. No add sound buffer."), -1;
  }
  // Appended only after Load succeeded, so a failure leaves the table as it was.
  m_buffers.push_back(buffer);
  const int32_t id = int32_t(m_buffers.size()) - 1;
  m_idsInUse.push_back(id);
  return id;
}

CSoundBufferWinPC* CSoundSystemWinPC::GetSoundBuffer(int32_t id) const {
  if (id < 0 || id >= int32_t(m_buffers.size())) return nullptr;
  return m_buffers[id];
}

// A count of 2 drops to 1 and the buffer stays; a count of 1 drops to 0, its contents are released
// and the id becomes free. The object itself remains in the entry for AddSoundBuffer to load into
// again.
bool CSoundSystemWinPC::DeleteSoundBuffer(int32_t id) {
  if (!IsInitialised()) return true;
  CSoundBufferWinPC* buffer = GetSoundBuffer(id);
  if (!buffer || buffer->GetCountRef() < 1) return false;
  buffer->DelRef();
  if (buffer->GetCountRef() > 0) return true;
  if (!buffer->Release()) ZEL_LOG_ERROR("S", kSource, L"CSoundSystemWinPC::DeleteSoundBuffer. Release sound buffer.");
  auto used = std::find(m_idsInUse.begin(), m_idsInUse.end(), id);
  if (used != m_idsInUse.end()) m_idsInUse.erase(used);
  m_freeIds.push_back(id);
  return true;
}

bool CSoundSystemWinPC::GetSoundBufferAL(int32_t id, uint32_t& bufferAL) {
  if (!IsInitialised()) return false;
  CSoundBufferWinPC* buffer = GetSoundBuffer(id);
  if (!buffer || buffer->GetCountRef() < 1)
    return ZEL_LOG_ERROR("S", kSource, L"CSoundSystemWinPC::GetSoundBufferAL. Invalid sound buffer ID."), false;
  // Written before the alIsBuffer test, so the caller may use bufferAL only when true is returned.
  bufferAL = buffer->GetBufferAL();
  if (!alIsBuffer(bufferAL))
    return ZEL_LOG_ERROR("S", kSource, L"CSoundSystemWinPC::GetSoundBufferAL. No valid sound buffer al. File %ls",
                         buffer->GetFileName()),
           false;
  return true;
}

bool CSoundSystemWinPC::CloneSound(CSound* destination, CSound* source) {
  const bool result = CBaseSoundSystem::CloneSound(destination, source);
  if (!result) return false;
  // The base call comes first because the stream flag and file name are read from the finished
  // destination. A clone counts as one more stream or one more reference to the shared buffer.
  if (destination->IsStream()) {
    ++m_countOpenStream;
  } else {
    const int32_t id = FindSoundBuffer(destination->GetFileName());
    if (id >= 0) m_buffers[id]->AddRef();
  }
  return result;
}

bool CSoundSystemWinPC::DeleteSound(CSound* sound) {
  if (!IsInitialised()) return false;
  if (sound && !sound->IsStream()) {
    // The file name is read before the base class takes the sound over. The id stays in
    // m_idsInUse; only DeleteSoundBuffer moves it to the free list.
    const int32_t id = FindSoundBuffer(sound->GetFileName());
    if (id >= 0) m_buffers[id]->DelRef();
  }
  return CBaseSoundSystem::DeleteSound(sound);
}

bool CSoundSystemWinPC::ReleaseDeviceAndBuffers() {
  // Buffers go first, while the context is still current, since OpenAL calls need one. Those still
  // referenced are logged and deleted all the same.
  for (CSoundBufferWinPC*& buffer : m_buffers) {
    if (!buffer) continue;
    if (buffer->GetCountRef() > 0) {
      ZEL_LOG_ERROR("S", kSource, L"No delete sound File %ls.", buffer->GetFileName());
    }
    delete buffer;
    buffer = nullptr;
  }
  m_buffers.clear();
  m_freeIds.clear();
  m_idsInUse.clear();
  if (m_context && m_device) {
    // A context should not be current when it is destroyed, and alcCloseDevice refuses a device
    // that still has contexts, hence this order. Errors are logged but do not stop the teardown.
    alcMakeContextCurrent(nullptr);
    ALCenum code = alcGetError(m_device);
    if (code != ALC_NO_ERROR) {
      ZEL_LOG_ERROR("S", kSource, L"%ls", GetALCErrorText(m_device, code));
      ZEL_LOG_ERROR("S", kSource, L"Make current context NULL.");
    }
    alcDestroyContext(m_context);
    code = alcGetError(m_device);
    if (code != ALC_NO_ERROR) {
      ZEL_LOG_ERROR("S", kSource, L"%ls", GetALCErrorText(m_device, code));
      ZEL_LOG_ERROR("S", kSource, L"Destroy current context.");
    }
    m_context = nullptr;
  }
  // Tested apart from the context, because a failed alcCreateContext leaves a device without one.
  // Nulling both members makes a repeated call harmless.
  if (m_device) {
    if (!alcCloseDevice(m_device)) ZEL_LOG_ERROR("S", kSource, L"Close sound device.");
    m_device = nullptr;
  }
  return true;
}

bool CSoundSystemWinPC::Release() {
  m_initError = false;
  int32_t left = 0;
  // While other references remain, nothing is torn down and the call still reports success.
  if (DropReference(left)) return ZEL_LOG_ERROR("S", kSource, L"ref = %i", left), true;
  const bool result = CBaseSoundSystem::Release();
  ReleaseDeviceAndBuffers();
  return result;
}

}  // namespace zelsound
