/*
 * Drives one OpenAL source, playing either a shared whole buffer or a stream. Init creates the
 * source once and chooses the mode: a non-null m_stream means streaming. For a stream, Play fills
 * and queues the first blocks, and Update must then be called regularly to take back played
 * blocks, refill them and rewind a looped file. m_state holds what the channel was told to do,
 * while OpenAL's own state can differ, for example when a stream runs dry. Most calls clear the
 * OpenAL error first, so that a check reports only their own failure.
 */
#include "sound/SoundChannelWinPC.h"

#include <chrono>
#include <thread>

#include "core/DebugLog.h"
#include "sound/SoundBufferStreamWinPC.h"
#include "sound/SoundDefineWinPC.h"
#include "sound/SoundSystemWinPC.h"

namespace zelsound {

namespace {
const wchar_t* const kSource = L"..\\Sound\\Source\\WinPC\\SoundChannelWinPC";
// Between queueing a stream's first blocks and starting it.
const int kStreamStartPauseMs = 20;
}  // namespace

CSoundChannelWinPC::CSoundChannelWinPC(int32_t number) : CBaseSoundChannel(number) {}

// The stream's destructor closes its decoder but does not delete its buffers, so Stop has to
// detach and delete them before m_stream goes.
CSoundChannelWinPC::~CSoundChannelWinPC() { CSoundChannelWinPC::Stop(); }

// `state` is written only on success.
bool CSoundChannelWinPC::QuerySourceState(const wchar_t* text, int32_t& state) {
  ClearALError();
  ALint value = 0;
  alGetSourcei(m_sourceAL, AL_SOURCE_STATE, &value);
  if (CheckALError(text)) return false;
  state = value;
  return true;
}

void CSoundChannelWinPC::StopStream(const wchar_t* detachText) {
  // OpenAL refuses to detach the buffers of a playing or paused source: stop it first.
  alSourceStop(m_sourceAL);
  CheckALError(L"CSoundChannelWinPC::Play. Stop source.");
  // Buffer 0 drops the whole queue, played or not. It must come before DeleteBuffers, since OpenAL
  // does not delete attached buffers. m_state is left to the caller.
  alSourcei(m_sourceAL, AL_BUFFER, 0);
  CheckALError(detachText);
  if (m_stream) {
    m_stream->CloseStream();
    m_stream->DeleteBuffers();
  }
}

bool CSoundChannelWinPC::Init(const wchar_t* file, bool stream) {
  m_fileName = file ? file : L"";
  // Cleared first, so that after a failed lookup Play finds -1 and refuses instead of playing the
  // previous sound.
  m_bufferId = -1;
  m_bufferAL = 0;
  if (m_fileName.empty()) return false;
  if (m_state == SOURCE_NOT_INIT) {
    ClearALError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (CheckALError(L"CSoundChannelWinPC::Init. No create new al source.")) return false;
    m_sourceAL = source;
    m_state = SOURCE_INITIAL;
  }
  if (!stream) {
    m_stream.reset();
    CSoundSystemWinPC* system = CGlobalSoundSystemGetInstance2();
    m_bufferId = system ? system->FindSoundBuffer(file) : -1;
    if (m_bufferId == -1)
      return ZEL_LOG_ERROR("S", kSource, L"CSoundChannelWinPC::Init. Get sound buffer. File: %ls", file), false;
    if (!system->GetSoundBufferAL(m_bufferId, m_bufferAL)) {
      m_bufferId = -1;
      return ZEL_LOG_ERROR("S", kSource, L"CSoundChannelWinPC::Init. Get sound buffer al. File: %ls", file), false;
    }
    return true;
  }
  // The stream object is reused from one Init to the next. Its Load only checks the extension and
  // notes the name, so a missing file fails in Play and not here.
  if (!m_stream) m_stream.reset(new (std::nothrow) CSoundBufferStreamWinPC());
  if (!m_stream || !m_stream->Load(file))
    return ZEL_LOG_ERROR("S", kSource, L"CSoundChannelWinPC::Init. Load stream. File: %ls", file), false;
  return true;
}

void CSoundChannelWinPC::SetLoop(bool loop) {
  if (loop == m_loop) return;
  m_loop = loop;
  if (m_state == SOURCE_NOT_INIT) return;
  ClearALError();
  // A looping source never reports its queued buffers as processed, so with AL_LOOPING on a stream
  // Update would get none back to refill.
  alSourcei(m_sourceAL, AL_LOOPING, (loop && !m_stream) ? 1 : 0);
  CheckALError(L"CSoundChannelWinPC::SetLoop. Set loop source.");
}

bool CSoundChannelWinPC::Play() {
  if (m_state == SOURCE_NOT_INIT) return false;
  m_playedTime = 0.0f;
  ClearALError();
  if (!m_stream) {
    if (m_bufferId == -1) return false;
    // A paused source still has its buffer, and OpenAL refuses to change it in that state; playing
    // it goes on from where it paused.
    if (m_state != SOURCE_PAUSED) {
      alSourcei(m_sourceAL, AL_BUFFER, ALint(m_bufferAL));
      if (CheckALError(L"CSoundChannelWinPC::Play. Set buffer from source.")) return false;
    }
    alSourcePlay(m_sourceAL);
    if (CheckALError(L"CSoundChannelWinPC::Play. Play source.")) return false;
    m_state = SOURCE_PLAYING;
    return true;
  }
  // A paused stream goes on with the blocks it has queued, without rewinding.
  if (m_state == SOURCE_PAUSED) {
    alSourcePlay(m_sourceAL);
    if (!CheckALError(L"CSoundChannelWinPC::Play. Source play.")) {
      m_state = SOURCE_PLAYING;
      return true;
    }
    StopStream(L"CSoundChannelWinPC::Play. Set source null.");
    return false;
  }
  if (m_state == SOURCE_PLAYING) return true;
  // The order matters: the old queue is detached before the buffers are marked free, or ReadBlock
  // could refill one that is still queued. GoToBegin then opens or rewinds the file.
  alSourcei(m_sourceAL, AL_BUFFER, 0);
  CheckALError(L"CSoundChannelWinPC::Play. Set source null.");
  m_stream->SetAllBuffersFree();
  if (!m_stream->GoToBegin()) {
    ZEL_LOG_ERROR("S", kSource, L"CSoundChannelWinPC::Play. Go to begin file.");
    m_stream->CloseStream();
    m_stream->DeleteBuffers();
    return false;
  }
  uint32_t buffer = 0;
  int32_t result = m_stream->ReadBlock(buffer);
  // Without a first block there is nothing to start: the file could not be opened, was refused or
  // holds no sound.
  if (result != CSoundBufferStreamWinPC::READ_FILLED) {
    m_stream->CloseStream();
    m_stream->DeleteBuffers();
    return false;
  }
  // Fills the queue until a read gives no block. A long file stops at READ_NO_FREE_BUFFER after
  // three; a short one meets READ_END earlier. A failed read also just ends the filling, and what
  // is queued still plays.
  while (result == CSoundBufferStreamWinPC::READ_FILLED) {
    ALuint name = buffer;
    alSourceQueueBuffers(m_sourceAL, 1, &name);
    if (CheckALError(L"CSoundChannelWinPC::Play. Add buffer from queue source.")) {
      StopStream(L"CSoundChannelWinPC::Play. Set source null.");
      return false;
    }
    result = m_stream->ReadBlock(buffer);
  }
  // Blocks the calling thread on each fresh stream start; resuming a paused stream returns before
  // this.
  std::this_thread::sleep_for(std::chrono::milliseconds(kStreamStartPauseMs));
  alSourcePlay(m_sourceAL);
  if (CheckALError(L"CSoundChannelWinPC::Play. Source play.")) {
    StopStream(L"CSoundChannelWinPC::Play. Set source null.");
    return false;
  }
  m_state = SOURCE_PLAYING;
  return true;
}

// A stream gives up its decoder and buffers here, so the next Play opens the file again. A
// whole-buffer source keeps its buffer attached.
void CSoundChannelWinPC::Stop() {
  m_playedTime = 0.0f;
  if (m_state == SOURCE_NOT_INIT) return;
  m_state = SOURCE_STOPPED;
  ClearALError();
  alSourceStop(m_sourceAL);
  CheckALError(L"CSoundChannelWinPC::Play. Stop source.");
  if (m_stream) {
    alSourcei(m_sourceAL, AL_BUFFER, 0);
    CheckALError(L"CSoundChannelWinPC::Play. Set null buffers source.");
    m_stream->CloseStream();
    m_stream->DeleteBuffers();
  }
}

// The gain is not remembered: before the first Init the call has no effect.
void CSoundChannelWinPC::SetVolume(float gain) {
  if (m_state == SOURCE_NOT_INIT) return;
  ClearALError();
  alSourcef(m_sourceAL, AL_GAIN, gain);
  CheckALError(L"CSoundChannelWinPC::SetVolume. Set volume source.");
}

bool CSoundChannelWinPC::SetChannelParam(int32_t) { return false; }

// A failed query counts as done. So does a stream that ran dry, even if Update would refill it;
// GetState(true) still reports that one as playing.
bool CSoundChannelWinPC::IsDone() {
  if (m_state == SOURCE_NOT_INIT) return true;
  if (m_state != SOURCE_PLAYING && m_state != SOURCE_PAUSED) return true;
  int32_t state = 0;
  if (!QuerySourceState(L"CSoundChannelWinPC::IsDone. Get source state.", state)) return true;
  return state != AL_PLAYING && state != AL_PAUSED;
}

bool CSoundChannelWinPC::IsPause() {
  if (m_state != SOURCE_PAUSED) return false;
  int32_t state = 0;
  return QuerySourceState(L"CSoundChannelWinPC::IsPause. Get source state.", state) && state == AL_PAUSED;
}

bool CSoundChannelWinPC::IsPlay() {
  if (m_state != SOURCE_PLAYING) return false;
  int32_t state = 0;
  return QuerySourceState(L"CSoundChannelWinPC::IsPlay. Get source state.", state) && state == AL_PLAYING;
}

// The flag matters only when OpenAL says stopped. With m_state at SOURCE_PLAYING, true gives
// SOURCE_PLAYING and false gives SOURCE_STOPPED.
ESource_State CSoundChannelWinPC::GetState(bool useChannelState) {
  if (m_state == SOURCE_NOT_INIT) return SOURCE_ERROR;
  int32_t state = 0;
  if (!QuerySourceState(L"CSoundChannelWinPC::IsPlay. Get source state.", state)) return SOURCE_ERROR;
  switch (state) {
    case AL_INITIAL: return SOURCE_INITIAL;
    case AL_PLAYING: return SOURCE_PLAYING;
    case AL_PAUSED: return SOURCE_PAUSED;
    case AL_STOPPED:
      // A stream that ran dry while it was meant to play.
      if (useChannelState && (m_state == SOURCE_PLAYING || m_state == SOURCE_PAUSED)) return ESource_State(m_state);
      return SOURCE_STOPPED;
    default: return SOURCE_ERROR;
  }
}

// While paused, Update still refills the stream's queue but does not restart the source.
void CSoundChannelWinPC::Pause() {
  if (m_state != SOURCE_PLAYING) return;
  ClearALError();
  alSourcePause(m_sourceAL);
  CheckALError(L"CSoundChannelWinPC::Pause. Pause source.");
  m_state = SOURCE_PAUSED;
}

// Unlike Play, this keeps m_playedTime, so GetTimePlay counts on from the pause.
void CSoundChannelWinPC::Resume() {
  if (m_state != SOURCE_PAUSED) return;
  ClearALError();
  alSourcePlay(m_sourceAL);
  CheckALError(L"CSoundChannelWinPC::Resume. UnPause source.");
  m_state = SOURCE_PLAYING;
}

// Streams give 0, because OpenAL measures the offset from the start of the current queue and not
// of the file.
float CSoundChannelWinPC::GetPlayOffset() {
  if (m_state == SOURCE_NOT_INIT || m_stream) return 0.0f;
  ALfloat offset = 0.0f;
  alGetSourcef(m_sourceAL, AL_SEC_OFFSET, &offset);
  return offset;
}

float CSoundChannelWinPC::GetChannelParam() { return 0.0f; }

// For a stream, adds the length of the blocks already unqueued to the offset within the queue.
// After two full blocks of 16-bit stereo at 44100 Hz that is about 2.97 s plus the offset.
// Rewinding does not reset the sum, so it grows over every loop.
float CSoundChannelWinPC::GetTimePlay() {
  if (m_state != SOURCE_PLAYING && m_state != SOURCE_PAUSED) return 0.0f;
  ALfloat offset = 0.0f;
  alGetSourcef(m_sourceAL, AL_SEC_OFFSET, &offset);
  return m_playedTime + offset;
}

// Works in three steps: take back the played buffers, refill and queue until no buffer is free or
// the file ends, then decide whether the stream is over. `stop` marks a failure that ends the
// stream at once.
void CSoundChannelWinPC::Update() {
  if (m_state == SOURCE_NOT_INIT || !m_stream) return;
  // A stopped or never started channel has nothing queued to refill.
  if (m_state == SOURCE_STOPPED || m_state == SOURCE_INITIAL) return;
  bool ended = false;
  bool emptyPass = false;  // nothing decoded since the last rewind
  bool stop = false;
  ClearALError();
  ALint processed = 0;
  alGetSourcei(m_sourceAL, AL_BUFFERS_PROCESSED, &processed);
  if (CheckALError(L"CSoundChannelWinPC::Update. Get count buffers processed source.")) stop = true;
  for (ALint i = 0; !stop && i < processed; ++i) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(m_sourceAL, 1, &buffer);
    const ALenum code = alGetError();
    if (code != AL_NO_ERROR) {
      ZEL_LOG_INFO("S", kSource, L"%ls alError = %i", L"CSoundChannelWinPC::Update. Get buffer from queue source.",
                   int(code));
      stop = true;
      break;
    }
    ALint size = 0, bits = 16, channels = 1, frequency = 0;
    alGetBufferi(buffer, AL_SIZE, &size);
    alGetBufferi(buffer, AL_BITS, &bits);
    alGetBufferi(buffer, AL_CHANNELS, &channels);
    alGetBufferi(buffer, AL_FREQUENCY, &frequency);
    // Bytes over bytes per sample, channels and rate: 262144 / 2 / 2 / 44100 is about 1.49 s. The
    // conditions prevent a division by zero, and the starting frequency of 0 makes a failed query
    // add nothing.
    if (bits >= 8 && channels > 0 && frequency > 0) m_playedTime += float(size) / float(bits / 8) / float(channels) / float(frequency);
    if (!m_stream->SetBufferFree(buffer)) {
      ZEL_LOG_ERROR("S", kSource, L"CSoundChannelWinPC::Update. Invalid buffer.");
      stop = true;
    }
  }
  while (!stop) {
    uint32_t buffer = 0;
    const int32_t result = m_stream->ReadBlock(buffer);
    if (result == CSoundBufferStreamWinPC::READ_FILLED) {
      ALuint name = buffer;
      ClearALError();
      alSourceQueueBuffers(m_sourceAL, 1, &name);
      if (CheckALError(L"CSoundChannelWinPC::Update. Add buffer from queue source.")) {
        stop = true;
        break;
      }
      int32_t state = 0;
      // Playing a stopped source starts at the front of its queue, which is why played blocks are
      // unqueued first. A paused channel is not restarted.
      if (m_state == SOURCE_PLAYING && QuerySourceState(L"CSoundChannelWinPC::Update. Get source state.", state) &&
          state == AL_STOPPED)
        alSourcePlay(m_sourceAL);  // it ran dry before this block came
      emptyPass = false;
      continue;
    }
    if (result == CSoundBufferStreamWinPC::READ_END) {
      // The end of decoding is not the end of the sound, as earlier blocks may still be queued.
      ended = true;
      if (!m_loop) break;
      // A looped file that decodes to nothing from its start would rewind for ever.
      if (emptyPass) {
        ZEL_LOG_ERROR("S", kSource, L"CSoundChannelWinPC::Update. Read block.");
        stop = true;
        break;
      }
      // Cleared again by the next filled block, so only two ends in a row with nothing between
      // them stop the loop.
      emptyPass = true;
      if (!m_stream->GoToBegin()) {
        ZEL_LOG_ERROR("S", kSource, L"CSoundChannelWinPC::Update. Go to begin file.");
        stop = true;
      }
      continue;
    }
    if (result != CSoundBufferStreamWinPC::READ_NO_FREE_BUFFER)
      ZEL_LOG_ERROR("S", kSource, L"CSoundChannelWinPC::Update. Read block.");
    break;
  }
  // An unlooped stream is over only when its last block has been played and unqueued. Until then
  // m_state stays as it is and a later Update looks again. A failed query also ends it.
  if (!stop && ended && !m_loop) {
    ClearALError();
    ALint queued = 0;
    alGetSourcei(m_sourceAL, AL_BUFFERS_QUEUED, &queued);
    if (alGetError() != AL_NO_ERROR || queued == 0) m_state = SOURCE_STOPPED;
  }
  if (stop || m_state == SOURCE_STOPPED) StopStream(L"CSoundChannelWinPC::Update. Set source null.");
}

}  // namespace zelsound
