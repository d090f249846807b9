// One open file, whatever holds it: a C stream on a disk file, a whole disk file mapped or
// read into memory, or a zip pack entry unpacked into memory. Files are opened directly by
// path (Open) or through the file system's search by resource name and type mask (OpenFS).
//
// Open modes: 0 byte stream read, 1 whole file in memory, 2 text read, 3 byte stream write,
// 4 text write. Modes 2 and 4 never search; mode 3 overwrites a file the search finds and
// otherwise creates it relative to the current folder. A pack entry opened in mode 0 is
// unpacked into memory too and read from there. Every path is brought into normal form, so
// files the engine creates get lower-case names.
//
// Failures return false or 0 and leave the object closed; only the mapping failures of mode 1
// and pack unpacking errors are logged. One thread uses an object at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/os/WinTypes.h"

namespace zelfile {

// Storage kinds.
const int FILE_KIND_CLOSED = -1;
const int FILE_KIND_MAPPED = 1;
const int FILE_KIND_STREAM = 2;
const int FILE_KIND_PACK = 3;

class CBaseFile {
 public:
  static const int kNarrowNameSize = 1000;

  CBaseFile();
  // Stores the name (in normal form) for Open(mode, kind); opens nothing.
  explicit CBaseFile(const wchar_t* name);
  explicit CBaseFile(const char* name);
  virtual ~CBaseFile();

  CBaseFile(const CBaseFile&) = delete;
  CBaseFile& operator=(const CBaseFile&) = delete;

 protected:
  // The absolute normal form of `name` (joined to the current folder when relative).
  virtual void GetCoorectFullName(const std::wstring& name, std::wstring& fullName) = 0;
  virtual bool OpenPr(const std::wstring& name, int mode, int kind);
  virtual bool OpenFSPr(const std::wstring& name, int mode, DWORD typeMask);
  virtual bool OpenZipFile(int mode);
  virtual bool OpenMapFile(int mode) = 0;
  virtual bool OpenStreamFile(int mode);
  virtual DWORD ReadFromZipFile(void* buffer, DWORD itemSize, DWORD count);
  virtual DWORD ReadFromStreamFile(void* buffer, DWORD itemSize, DWORD count);
  virtual DWORD WriteToZipFile(const void* buffer, DWORD itemSize, DWORD count);
  virtual DWORD WriteToStreamFile(const void* buffer, DWORD itemSize, DWORD count);
  virtual bool SeekStreamFile(DWORD offset, int origin);
  virtual DWORD TellStreamFile();
  virtual DWORD SizeStreamFile();
  virtual bool EofStreamFile();
  virtual void CloseStreamFile();
  virtual void CloseMapFile() = 0;

 public:
  // kind: FILE_KIND_MAPPED or FILE_KIND_STREAM (0, -1 and 3 mean a stream).
  virtual bool Open(const wchar_t* name, int mode, int kind);
  virtual bool Open(const char* name, int mode, int kind);
  // Reopens the stored requested name.
  virtual bool Open(int mode, int kind);
  // Finds `name` through the file system (type mask: the resource types to look for) and
  // opens what it found; `normalize` brings the name into normal form first.
  virtual bool OpenFS(const wchar_t* name, int mode, bool normalize, DWORD typeMask);
  virtual bool OpenFS(const char* name, int mode, bool normalize, DWORD typeMask);
  // Releases everything; may be called more than once.
  virtual void Close();
  virtual bool IsOpen() const;
  // The whole file in memory for mode 1, else null. Owned by the object (or the mapping).
  virtual const uint8_t* GetBuffer() const;
  // Whole items read or written.
  virtual DWORD Read(void* buffer, DWORD itemSize, DWORD count);
  virtual DWORD Write(const void* buffer, DWORD itemSize, DWORD count);
  virtual DWORD Read_fix_32_64(char* buffer, DWORD itemSize, DWORD count);
  virtual DWORD Read_fix_32_64(wchar_t* buffer, DWORD itemSize, DWORD count);
  virtual DWORD Write_fix_32_64(const char* buffer, DWORD itemSize, DWORD count);
  virtual DWORD Write_fix_32_64(const wchar_t* buffer, DWORD itemSize, DWORD count);
  virtual DWORD Size();
  virtual bool Eof();
  // origin 0 start, 1 current, 2 end; in memory the position is clamped to the size.
  virtual bool Seek(DWORD offset, int origin);
  virtual DWORD Tell();
  virtual const wchar_t* GetFullName() const;
  // The full name in UTF-8 (kept in the object); "" when it does not fit.
  virtual const char* GetFullNameA();
  virtual const wchar_t* GetFullNameW() const;
  virtual bool IsLanguage() const;
  virtual bool IsPack() const;
  // Text output to a write stream; the formatted text is cut at 999 characters.
  virtual bool Print(const wchar_t* format, ...);
  virtual bool Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  virtual bool Puts(const wchar_t* text);
  virtual bool Puts(const char* text);
  virtual bool Putc(char c);

 protected:
  bool CanPrint() const;
  DWORD ReadFromMemory(void* buffer, DWORD itemSize, DWORD count);
  // Frees the stream and an owned buffer; leaves a mapped view to CloseMapFile.
  void ReleaseStreamAndBuffer();

  char m_nameA[kNarrowNameSize];
  std::wstring m_requestedName;
  std::wstring m_fullName;
  DWORD m_size;
  DWORD m_position;
  bool m_open;
  int m_kind;
  int m_mode;
  uint8_t* m_buffer;
  FILE* m_stream;
  DWORD m_typeMask;
  int m_language;
};

}  // namespace zelfile
