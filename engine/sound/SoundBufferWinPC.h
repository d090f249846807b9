// zelsound::CSoundBufferWinPC: one whole decoded sound in an OpenAL buffer, shared by every
// sound of the same file through the sound system's buffer table (`iCountRef` counts them).
// ".ogg" files are decoded with vorbisfile through the engine's file object; ".wav" files are
// read by ALUT from the disk path the file system found.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zelfile {
class CFileWinPC;
}

namespace zelsound {

class CSoundBufferWinPC {
 public:
  CSoundBufferWinPC();

  CSoundBufferWinPC(const CSoundBufferWinPC&) = delete;
  CSoundBufferWinPC& operator=(const CSoundBufferWinPC&) = delete;

  // `file` is a full disk path (the table's key). False, logged, when it cannot be loaded.
  virtual bool LoadWav(const wchar_t* file);
  virtual bool LoadOgg(const wchar_t* file);
  // By extension; any other extension loads nothing and returns true.
  virtual bool Load(const wchar_t* file);
  virtual uint32_t GetBufferAL();
  virtual const wchar_t* GetFileName();
  virtual bool IsEmptyBufferAL();
  virtual void AddRef();
  virtual void DelRef();
  virtual int32_t GetCountRef();
  virtual bool Release();
  virtual ~CSoundBufferWinPC();

 private:
  // Generates the OpenAL buffer when there is none yet.
  bool GenerateBuffer(const wchar_t* checkText);

  uint32_t m_bufferAL = 0;
  std::wstring m_fileName;
  int32_t iCountRef = 0;
  bool m_noBufferAL = true;
  std::unique_ptr<zelfile::CFileWinPC> m_file;
};

}  // namespace zelsound
