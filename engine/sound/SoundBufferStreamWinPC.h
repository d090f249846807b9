// zelsound::CSoundBufferStreamWinPC: an Ogg Vorbis file played as a stream: decoded in blocks of
// 256 KiB into three OpenAL buffers that its channel queues and refills. The file opens at the
// first read and closes at every stop and end of stream; the buffers are made by each opening
// and deleted at each stop. Used only by its channel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/FileWinPC.h"

struct OggVorbis_File;

namespace zelsound {

class CSoundBufferStreamWinPC {
 public:
  static const int kNumBuffers = 3;
  static const size_t kBlockBytes = 0x40000;
  // ReadBlock results.
  enum EReadResult { READ_END = 1, READ_ERROR = 2, READ_NO_FREE_BUFFER = 3, READ_FILLED = 4 };

  CSoundBufferStreamWinPC();

  CSoundBufferStreamWinPC(const CSoundBufferStreamWinPC&) = delete;
  CSoundBufferStreamWinPC& operator=(const CSoundBufferStreamWinPC&) = delete;

  // Streams play Ogg only: false.
  virtual bool LoadWav(const wchar_t* file);
  virtual bool LoadOgg(const wchar_t* file);
  virtual int32_t ReadOggBlock(uint32_t& bufferAL);
  virtual int32_t ReadWavBlock(uint32_t& bufferAL);
  // Sets an ".ogg" file without opening it; false for any other extension.
  virtual bool Load(const wchar_t* file);
  // Fills the first free buffer with the next block; `bufferAL` names it.
  virtual int32_t ReadBlock(uint32_t& bufferAL);
  virtual bool SetBufferFree(uint32_t bufferAL);
  virtual void SetAllBuffersFree();
  virtual bool GoToBegin();
  virtual void CloseStream();
  virtual void DeleteBuffers();
  virtual bool Release();
  virtual ~CSoundBufferStreamWinPC();

  bool IsOpen() const { return m_decoder != nullptr; }
  int32_t GetChannels() const { return m_channels; }

 private:
  // Opens the file and its decoder (closing what was open), and checks every link's channels.
  bool OpenDecoder(const wchar_t* file);

  struct SStreamBuffer {
    uint32_t bufferAL = 0;
    int32_t free = 1;
  };

  int32_t m_kind = 0;
  SStreamBuffer m_buffers[kNumBuffers];
  zelfile::CFileWinPC m_file;
  OggVorbis_File* m_decoder = nullptr;
  int32_t m_channels = 0;
  int32_t m_rate = 0;
  bool m_ended = false;  // stopped at damaged data or at a link of another channel count
  bool m_damageLogged = false;  // this opening logged skipped damage
  // The file failed a link check (a link of a channel count that cannot play, or of another
  // count than the first's): it is not opened again, and the stream stays ended until another
  // file is loaded.
  bool m_linkRefused = false;
  std::wstring m_fileName;
  std::vector<char> m_block;
};

}  // namespace zelsound
