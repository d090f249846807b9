// zelsound::CBaseSoundChannel: one playback channel of the sound system, the abstract form that
// the platform's channel implements. The system owns its channels; sounds drive the one they
// hold, always under the system's source lock.
#pragma once

#include <cstdint>

#include "sound/SoundTypes.h"

namespace zelsound {

class CBaseSoundChannel {
 public:
  explicit CBaseSoundChannel(int32_t number) : m_number(number) {}

  CBaseSoundChannel(const CBaseSoundChannel&) = delete;
  CBaseSoundChannel& operator=(const CBaseSoundChannel&) = delete;

  // Prepares the channel for `file` (whole buffer or stream); false when it cannot play it.
  virtual bool Init(const wchar_t* file, bool stream) = 0;
  virtual void SetLoop(bool loop) = 0;
  virtual bool Play() = 0;
  virtual void Stop() = 0;
  virtual void SetVolume(float gain) = 0;
  // Reserved: the platform channel answers false.
  virtual bool SetChannelParam(int32_t value) = 0;
  // Neither playing nor paused.
  virtual bool IsDone() = 0;
  virtual bool IsPause() = 0;
  virtual bool IsPlay() = 0;
  // With useChannelState, a stream that ran dry while meant to play reports the channel's own
  // state (0 or 1) instead of the source's.
  virtual ESource_State GetState(bool useChannelState) = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual float GetPlayOffset() = 0;
  // Reserved: the platform channel answers 0.
  virtual float GetChannelParam() = 0;
  // Seconds played since the last Play.
  virtual float GetTimePlay() = 0;
  // Refills a stream (update thread).
  virtual void Update() = 0;
  virtual ~CBaseSoundChannel() = default;

  int32_t GetNumber() const { return m_number; }

 protected:
  int32_t m_number;
};

}  // namespace zelsound
