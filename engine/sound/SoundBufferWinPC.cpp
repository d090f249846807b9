/*
 * Loads a whole sound file into one OpenAL buffer. Load picks the loader by extension: ALUT reads
 * ".wav" files, vorbisfile decodes ".ogg" files through m_file. Both loaders get the buffer from
 * GenerateBuffer, upload the samples, free their own copy and set iCountRef to 1 on success.
 * AddRef and DelRef only move that count; the buffer itself goes in Release, which the destructor
 * also runs.
 */
#include "sound/SoundBufferWinPC.h"

#include <vorbis/vorbisfile.h>
#include <AL/alut.h>

#include <cstdlib>
#include <cwctype>
#include <string>

#include "core/DebugLog.h"
#include "core/FileWinPC.h"
#include "core/BaseFileSystem.h"
#include "platform/os/PathCase.h"
#include "sound/SoundDefineWinPC.h"
#include "sound/SoundOgg.h"
#include "sound/SoundExtension.h"

namespace zelsound {

namespace {
const wchar_t* const kSource = L"..\\Sound\\Source\\WinPC\\SoundBufferWinPC";
}  // namespace

CSoundBufferWinPC::CSoundBufferWinPC() = default;

CSoundBufferWinPC::~CSoundBufferWinPC() { CSoundBufferWinPC::Release(); }

// Keeps a buffer that already exists, so loading again refills the same name. Callers clear the
// OpenAL error first, because an old one would be taken for a failure of alGenBuffers.
bool CSoundBufferWinPC::GenerateBuffer(const wchar_t* checkText) {
  if (!m_noBufferAL) return true;
  ALuint name = 0;
  alGenBuffers(1, &name);
  if (CheckALError(checkText)) return false;
  m_bufferAL = name;
  m_noBufferAL = false;
  return true;
}

// A count other than 0 is logged but does not stop the load. A failed load can leave a generated
// buffer without sound, so success is told by the return value and not by IsEmptyBufferAL; Release
// deletes that buffer.
bool CSoundBufferWinPC::Load(const wchar_t* file) {
  if (iCountRef != 0) ZEL_LOG_ERROR("S", kSource, L"CSoundBufferWinPC::Load. iCountRef != 0");
  bool loaded = true;
  if (HasExtension(file, L".wav")) {
    m_file.reset();
    loaded = LoadWav(file);
  } else if (HasExtension(file, L".ogg")) {
    loaded = LoadOgg(file);
  } else {
    m_file.reset();
    return true;
  }
  if (!loaded) return ZEL_LOG_ERROR("S", kSource, L"Load file %ls", file), false;
  return true;
}

// ALUT marks its ".wav" loader deprecated; it is the one this loader is built on.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
bool CSoundBufferWinPC::LoadWav(const wchar_t* file) {
  ClearALError();
  if (!GenerateBuffer(L"CSoundBufferWinPC::LoadWav. Gen buffers.")) return false;
  m_fileName = file;
  // ALUT reads the disk by its own spelling of the path.
  std::string diskPath;
  zelos::ResolveDiskPath(file, diskPath);
  ALenum format = 0;
  ALvoid* data = nullptr;
  ALsizei size = 0;
  ALsizei frequency = 0;
  ALboolean loop = AL_FALSE;
  // The ALUT signature takes a non-const path, hence the casts.
  alutLoadWAVFile(reinterpret_cast<ALbyte*>(const_cast<char*>(diskPath.c_str())), &format, &data, &size,
                  &frequency, &loop);
  if (CheckALError(L"CSoundBufferWinPC::LoadWav. alutLoadWAVFile.")) {
    if (data) alutUnloadWAV(format, data, size, frequency);
    return false;
  }
  // A missing or unreadable file raises no OpenAL error: it only leaves no data.
  if (!data || size <= 0) {
    if (data) alutUnloadWAV(format, data, size, frequency);
    return ZEL_LOG_ERROR("S", kSource, L"CSoundBufferWinPC::LoadWav. No sound data in %ls.", file), false;
  }
  alBufferData(m_bufferAL, format, data, size, frequency);
  // The result is kept rather than returned at once, so that ALUT's memory is released on failure
  // too. alBufferData has copied the samples by then.
  const bool badData = CheckALError(L"CSoundBufferWinPC::LoadWav. Invalid buffer data.");
  alutUnloadWAV(format, data, size, frequency);
  // The check stands before badData so that it runs in both cases and leaves no error behind for
  // the next OpenAL call.
  if (CheckALError(L"CSoundBufferWinPC::LoadWav. alutUnloadWAV.") || badData) return false;
  iCountRef = 1;
  return true;
}
#pragma GCC diagnostic pop

// Decodes the whole file into memory and uploads it in one call. Once OpenOggDecoder has
// succeeded, each way out must run ov_clear on the local decoder; if it fails, the file is closed
// directly instead.
bool CSoundBufferWinPC::LoadOgg(const wchar_t* file) {
  ClearALError();
  if (!GenerateBuffer(L"CSoundBufferWinPC::LoadOgg. Gen buffers.")) return false;
  if (!m_file) m_file.reset(new (std::nothrow) zelfile::CFileWinPC());
  if (!m_file || !m_file->OpenFS(file, 0, true, zelfile::RESOURCE_SOUND))
    return ZEL_LOG_ERROR("S", kSource, L"CSoundBufferWinPC::LoadOgg. Open file sound %ls. ", file), false;
  OggVorbis_File decoder;
  if (OpenOggDecoder(m_file.get(), &decoder) < 0) {
    m_file->Close();
    return ZEL_LOG_ERROR("S", kSource, L"CSoundBufferWinPC::LoadOgg. File %ls. ov_open_callbacks.", file), false;
  }
  const vorbis_info* info = ov_info(&decoder, -1);
  const long rate = info ? info->rate : 0;
  int channels = 0;
  // Checked before decoding, because the buffer gets a single format for the whole sound and only
  // mono and stereo have one below.
  const int unplayable = FirstUnplayableLink(&decoder, channels);
  if (unplayable >= 0) {
    ov_clear(&decoder);
    return ZEL_LOG_ERROR("S", kSource,
                         L"CSoundBufferWinPC::LoadOgg. File %ls. Link %i: %i channels: only mono and stereo play.", file,
                         unplayable + 1, channels),
           false;
  }
  char* data = nullptr;
  size_t bytes = 0;
  SOggDecodeNote note;
  // On success `data` is the caller's to release, with std::free, once OpenAL has its copy.
  if (!DecodeOggWhole(&decoder, channels, data, bytes, note)) {
    ov_clear(&decoder);
    return ZEL_LOG_ERROR("S", kSource, L"CSoundBufferWinPC::LoadOgg. File %ls. Out of memory.", file), false;
  }
  // Damage does not fail the load: what was decoded is still uploaded. Giving up early is logged
  // as an error, skipped places only as a warning.
  if (note.gaveUp)
    ZEL_LOG_ERROR("S", kSource, L"CSoundBufferWinPC::LoadOgg. File %ls. Damaged data: the sound ends after %u bytes.",
                  file, unsigned(bytes));
  else if (note.skipped > 0)
    ZEL_LOG_WARNING("S", kSource, L"CSoundBufferWinPC::LoadOgg. File %ls. Damaged data skipped (%i places).", file,
                    note.skipped);
  // The index counts from 0, so a change at index 1 is logged as link 2.
  if (note.otherLink >= 0)
    ZEL_LOG_ERROR("S", kSource,
                  L"CSoundBufferWinPC::LoadOgg. File %ls. Link %i has another channel count: the sound ends there.",
                  file, note.otherLink + 1);
  alBufferData(m_bufferAL, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, data, ALsizei(bytes), ALsizei(rate));
  const ALenum code = alGetError();
  ov_clear(&decoder);
  std::free(data);
  if (code != AL_NO_ERROR) {
    ZEL_LOG_ERROR("S", kSource, L"%ls", GetALErrorText(code));
    return ZEL_LOG_ERROR("S", kSource, L"CSoundBufferWinPC::LoadOgg. File %ls. Invalid buffer data.", file), false;
  }
  m_fileName = file;
  iCountRef = 1;
  return true;
}

uint32_t CSoundBufferWinPC::GetBufferAL() { return m_bufferAL; }
const wchar_t* CSoundBufferWinPC::GetFileName() { return m_fileName.c_str(); }
bool CSoundBufferWinPC::IsEmptyBufferAL() { return m_noBufferAL; }
void CSoundBufferWinPC::AddRef() { ++iCountRef; }
// Reaching 0 deletes nothing here; the buffer lives until Release.
void CSoundBufferWinPC::DelRef() { --iCountRef; }
int32_t CSoundBufferWinPC::GetCountRef() { return iCountRef; }

// A count other than 0 is only logged: the buffer is deleted all the same, so anyone still holding
// its name is left with a dead one.
bool CSoundBufferWinPC::Release() {
  if (iCountRef != 0) {
    ZEL_LOG_ERROR("S", kSource, L"CSoundBufferWinPC::Release. iCountRef != 0");
    ZEL_LOG_ERROR("S", kSource, L"CSoundBufferWinPC::Release. File %ls.", m_fileName.c_str());
  }
  if (!m_noBufferAL) {
    if (alIsBuffer(m_bufferAL)) {
      ClearALError();
      alDeleteBuffers(1, &m_bufferAL);
      const ALenum code = alGetError();
      if (code != AL_NO_ERROR) {
        ZEL_LOG_ERROR("S", kSource, L"%ls", GetALErrorText(code));
        ZEL_LOG_ERROR("S", kSource, L"CSoundBufferWinPC::Release. File %ls. Invalid buffer data.", m_fileName.c_str());
      }
    } else {
      ZEL_LOG_ERROR("S", kSource, L"CSoundBufferWinPC::Release. File %ls. No valid buffer.", m_fileName.c_str());
    }
    // Forgotten even when the deletion failed, so a second Release, such as the destructor's, does
    // not try the same name again.
    m_bufferAL = 0;
    m_noBufferAL = true;
  }
  m_fileName.clear();
  m_file.reset();
  return true;
}

}  // namespace zelsound
