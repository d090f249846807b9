// zelsound::CSoundChannelWinPC: one OpenAL source of the sound system. It plays a whole buffer
// of the buffer table, or a stream whose three buffers it queues and refills on the update
// thread (streams loop by rewinding, never with AL_LOOPING). Its calls run under the sound
// system's source lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sound/BaseSoundChannel.h"

namespace zelsound {

class CSoundBufferStreamWinPC;

class CSoundChannelWinPC : public CBaseSoundChannel {
 public:
  explicit CSoundChannelWinPC(int32_t number);
  ~CSoundChannelWinPC() override;

  bool Init(const wchar_t* file, bool stream) override;
  void SetLoop(bool loop) override;
  bool Play() override;
  void Stop() override;
  void SetVolume(float gain) override;
  bool SetChannelParam(int32_t value) override;
  bool IsDone() override;
  bool IsPause() override;
  bool IsPlay() override;
  ESource_State GetState(bool useChannelState) override;
  void Pause() override;
  void Resume() override;
  float GetPlayOffset() override;
  float GetChannelParam() override;
  float GetTimePlay() override;
  void Update() override;

  // For tests: the OpenAL source (0 before the first Init) and the channel's own state.
  uint32_t GetSourceAL() const { return m_sourceAL; }
  int32_t GetOwnState() const { return m_state; }
  bool IsStreaming() const { return m_stream != nullptr; }

 private:
  // Asks OpenAL for the source's state; false when the query failed.
  bool QuerySourceState(const wchar_t* text, int32_t& state);
  // Stops the source, detaches its buffers and closes the stream (a stream that cannot go on).
  void StopStream(const wchar_t* detachText);

  uint32_t m_sourceAL = 0;
  uint32_t m_bufferAL = 0;
  int32_t m_bufferId = -1;
  std::wstring m_fileName;
  bool m_loop = false;
  std::unique_ptr<CSoundBufferStreamWinPC> m_stream;
  int32_t m_state = SOURCE_NOT_INIT;
  float m_playedTime = 0.0f;
};

}  // namespace zelsound
