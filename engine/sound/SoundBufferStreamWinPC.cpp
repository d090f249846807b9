/*
 * Plays an Ogg Vorbis file in blocks through a small ring of OpenAL buffers. Load only notes the
 * file name; the first ReadBlock, or GoToBegin, opens the file and its decoder and generates the
 * buffers. Each ReadBlock then decodes into the first free buffer and marks it taken, and the
 * caller queues it on a source and hands it back with SetBufferFree once played. A non-null
 * m_decoder means the stream is open, while m_ended and m_linkRefused make further reads report
 * the end. The caller must detach the buffers from its source before DeleteBuffers.
 */
#include "sound/SoundBufferStreamWinPC.h"

#include <vorbis/vorbisfile.h>

#include "core/BaseFileSystem.h"
#include "core/DebugLog.h"
#include "sound/SoundDefineWinPC.h"
#include "sound/SoundExtension.h"
#include "sound/SoundOgg.h"

namespace zelsound {

namespace {
const wchar_t* const kSource = L"..\\Sound\\Source\\WinPC\\SoundBufferStreamWinPC";
const int32_t kKindOgg = 2;
}  // namespace

CSoundBufferStreamWinPC::CSoundBufferStreamWinPC() = default;

CSoundBufferStreamWinPC::~CSoundBufferStreamWinPC() { CloseStream(); }

bool CSoundBufferStreamWinPC::LoadWav(const wchar_t*) {
  m_kind = 0;
  return false;
}

int32_t CSoundBufferStreamWinPC::ReadWavBlock(uint32_t&) { return READ_ERROR; }

// Nothing is opened here, so a missing file shows only at the first read. Naming the same file
// again keeps m_linkRefused, so a refused file is not tried again; a different name clears it.
bool CSoundBufferStreamWinPC::Load(const wchar_t* file) {
  if (HasExtension(file, L".ogg")) {
    if (m_kind != kKindOgg) Release();
    m_kind = kKindOgg;
    if (m_fileName != file) m_linkRefused = false;
    m_fileName = file;
    return true;
  }
  Release();
  if (HasExtension(file, L".wav") && !LoadWav(file))
    ZEL_LOG_ERROR("S", kSource, L"CSoundBufferStreamWinPC::Load. Load file %ls", file ? file : L"");
  return false;
}

bool CSoundBufferStreamWinPC::OpenDecoder(const wchar_t* file) {
  CloseStream();
  m_decoder = new (std::nothrow) OggVorbis_File;
  // Until OpenOggDecoder succeeds the decoder is uninitialised memory. Both failure paths
  // therefore delete it directly and null the pointer, since CloseStream would run ov_clear on it.
  if (!m_decoder || !m_file.OpenFS(file, 0, true, zelfile::RESOURCE_SOUND)) {
    delete m_decoder;
    m_decoder = nullptr;
    return ZEL_LOG_ERROR("S", kSource, L"CSoundBufferStreamWinPC::LoadOgg. Open sound file."), false;
  }
  if (OpenOggDecoder(&m_file, m_decoder) < 0) {
    delete m_decoder;
    m_decoder = nullptr;
    m_file.Close();
    return ZEL_LOG_ERROR("S", kSource, L"CSoundBufferStreamWinPC::LoadOgg. Open callbacks sound file ogg."), false;
  }
  // Link -1 asks vorbisfile for the current link, so the rate comes from where the decoder stands
  // after opening.
  const vorbis_info* info = ov_info(m_decoder, -1);
  m_rate = info ? int32_t(info->rate) : 0;
  int channels = 0;
  const int unplayable = FirstUnplayableLink(m_decoder, channels);
  m_channels = channels;
  m_ended = false;
  m_damageLogged = false;
  if (unplayable >= 0) {
    // CloseStream zeroes m_channels, so the message below takes the count from the local variable.
    // The link index counts from 0 and is logged from 1: index 0 reads as link 1.
    CloseStream();
    m_linkRefused = true;
    return ZEL_LOG_ERROR("S", kSource,
                         L"CSoundBufferStreamWinPC::LoadOgg. File %ls. Link %i: %i channels: only mono and stereo play.",
                         file, unplayable + 1, channels),
           false;
  }
  return true;
}

// Opens the file and makes sure that every slot has an OpenAL buffer. Slots that already have a
// name keep it, so a reopened stream generates only what is missing. All slots end up free, so no
// buffer may still be queued on a source when this runs.
bool CSoundBufferStreamWinPC::LoadOgg(const wchar_t* file) {
  if (!OpenDecoder(file)) return false;
  ClearALError();
  for (SStreamBuffer& buffer : m_buffers) {
    if (buffer.bufferAL != 0) continue;
    ALuint name = 0;
    alGenBuffers(1, &name);
    const ALenum code = alGetError();
    if (code != AL_NO_ERROR) {
      CloseStream();
      ZEL_LOG_ERROR("S", kSource, L"%ls.", GetALErrorText(code));
      return ZEL_LOG_ERROR("S", kSource, L"CSoundBufferStreamWinPC::LoadOgg. File %ls. Gen buffers.", file), false;
    }
    buffer.bufferAL = name;
  }
  for (SStreamBuffer& buffer : m_buffers) buffer.free = 1;
  m_kind = kKindOgg;
  return true;
}

int32_t CSoundBufferStreamWinPC::ReadBlock(uint32_t& bufferAL) {
  return m_kind == kKindOgg ? ReadOggBlock(bufferAL) : READ_ERROR;
}

int32_t CSoundBufferStreamWinPC::ReadOggBlock(uint32_t& bufferAL) {
  bufferAL = 0;
  // Tested before the opening below. The read that finds an unplayable link returns READ_ERROR,
  // and later ones return READ_END without touching the file.
  if (m_linkRefused) return READ_END;
  if (!m_decoder && !LoadOgg(m_fileName.c_str()))
    return ZEL_LOG_ERROR("S", kSource, L"CSoundBufferStreamWinPC::ReadOggBlock. Load file %ls", m_fileName.c_str()),
           READ_ERROR;
  SStreamBuffer* target = nullptr;
  for (SStreamBuffer& buffer : m_buffers) {
    if (buffer.free) {
      target = &buffer;
      break;
    }
  }
  // Comes before the m_ended test: a finished stream whose buffers are all queued reports
  // READ_NO_FREE_BUFFER, and READ_END only once one of them is free.
  if (!target || target->bufferAL == 0) return READ_NO_FREE_BUFFER;
  bufferAL = target->bufferAL;
  if (m_ended) return READ_END;
  // 0x40000 is 262144 bytes. At 44100 Hz in 16-bit stereo, 176400 bytes a second, a full block
  // lasts about 1.49 s and three of them about 4.5 s.
  if (m_block.size() != kBlockBytes) m_block.resize(kBlockBytes);
  SOggDecodeNote note;
  const size_t bytes = DecodeOggBlock(m_decoder, m_channels, m_block.data(), kBlockBytes, note);
  // Logged once for each opening. OpenDecoder resets the flag, so a damaged file that loops logs
  // once per pass.
  if (note.skipped > 0 && !note.Stopped() && !m_damageLogged) {
    m_damageLogged = true;
    ZEL_LOG_WARNING("S", kSource, L"CSoundBufferStreamWinPC::ReadOggBlock. File %ls. Damaged data skipped.",
                    m_fileName.c_str());
  }
  if (note.Stopped()) {
    // What decoded before the stop still plays; the next read ends the stream.
    m_ended = true;
    if (note.gaveUp)
      ZEL_LOG_ERROR("S", kSource, L"CSoundBufferStreamWinPC::ReadOggBlock. File %ls. Damaged data: the stream ends here.",
                    m_fileName.c_str());
    else {
      m_linkRefused = true;
      ZEL_LOG_ERROR("S", kSource,
                    L"CSoundBufferStreamWinPC::ReadOggBlock. File %ls. Link %i has another channel count: the stream "
                    L"ends there.",
                    m_fileName.c_str(), note.otherLink + 1);
    }
  }
  // Nothing decoded, so the buffer stays free and the stream is over. A shorter last block goes on
  // with its own byte count.
  if (bytes == 0) return READ_END;
  ClearALError();
  alBufferData(target->bufferAL, m_channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, m_block.data(),
               ALsizei(bytes), m_rate);
  const ALenum code = alGetError();
  if (code != AL_NO_ERROR) {
    ZEL_LOG_ERROR("S", kSource, L"%ls", GetALErrorText(code));
    return ZEL_LOG_ERROR("S", kSource, L"CSoundBufferStreamWinPC::ReadOggBlock. Set buffer data."), READ_ERROR;
  }
  // Taken only after the upload succeeded; after a failure the same buffer is offered to the next
  // read.
  target->free = 0;
  return READ_FILLED;
}

// Returns false for a name that belongs to none of this stream's buffers.
bool CSoundBufferStreamWinPC::SetBufferFree(uint32_t bufferAL) {
  for (SStreamBuffer& buffer : m_buffers) {
    if (buffer.bufferAL == bufferAL) {
      buffer.free = 1;
      return true;
    }
  }
  return false;
}

void CSoundBufferStreamWinPC::SetAllBuffersFree() {
  for (SStreamBuffer& buffer : m_buffers) buffer.free = 1;
}

bool CSoundBufferStreamWinPC::GoToBegin() {
  if (m_kind != kKindOgg) return true;
  // A file that failed a link check would only fail it again: the stream stays ended.
  if (m_linkRefused) return true;
  // An open stream rewinds by opening its file again, keeping its buffers and which of them are
  // queued: the decoder's own seek is not safe after it has read damaged data.
  if (m_decoder ? !OpenDecoder(m_fileName.c_str()) : !LoadOgg(m_fileName.c_str()))
    return ZEL_LOG_ERROR("S", kSource, L"CSoundBufferStreamWinPC::GoToBegin. Load file %ls", m_fileName.c_str()), false;
  return true;
}

// Leaves the OpenAL buffers, the file name and m_linkRefused alone: blocks already queued can play
// on, and a later read can open the file again.
void CSoundBufferStreamWinPC::CloseStream() {
  if (!m_decoder) return;
  ov_clear(m_decoder);  // closes the file through the close callback
  delete m_decoder;
  m_decoder = nullptr;
  m_channels = 0;
  m_rate = 0;
  m_file.Close();
}

// OpenAL refuses to delete a buffer that is still attached to a source, so the source must drop
// its queue first. The names are forgotten even when a deletion fails, and the next LoadOgg
// generates new ones.
void CSoundBufferStreamWinPC::DeleteBuffers() {
  for (SStreamBuffer& buffer : m_buffers) {
    if (buffer.bufferAL != 0) {
      if (!alIsBuffer(buffer.bufferAL))
        ZEL_LOG_ERROR("S", kSource, L"CSoundBufferStreamWinPC::DeleteBuffers. No valid buffer.");
      ClearALError();
      alDeleteBuffers(1, &buffer.bufferAL);
      const ALenum code = alGetError();
      if (code != AL_NO_ERROR) {
        ZEL_LOG_ERROR("S", kSource, L"%ls", GetALErrorText(code));
        ZEL_LOG_ERROR("S", kSource, L"CSoundBufferStreamWinPC::DeleteBuffers. Delete buffer.");
      }
    }
    buffer.bufferAL = 0;
    buffer.free = 1;
  }
}

bool CSoundBufferStreamWinPC::Release() {
  CloseStream();
  m_fileName.clear();
  m_linkRefused = false;
  return true;
}

}  // namespace zelsound
