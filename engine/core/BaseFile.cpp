/*
 * Gives one interface to a file held as a C stream, as a pack entry unpacked into memory, or as a
 * mapped view that the derived class supplies. Open leads to OpenPr with a path, while OpenFS has
 * the global file system look the name up first; a successful open ends in OpenStreamFile,
 * OpenZipFile or OpenMapFile. The kind, mode, buffer and stream then decide how reads, writes and
 * seeks are served. Opening an object already in use either rewinds it or closes it first. Close
 * forgets the names as well as the contents.
 */
#include "core/BaseFile.h"

#include <cstdarg>
#include <cstring>
#include <new>
#include <vector>

#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "core/PathRules.h"
#include "platform/os/Utf8.h"
#include "core/WideFormat.h"
#include "platform/os/FileOs.h"

namespace zelfile {

namespace {

const int kWideNameSize = 1000;
const int kConstructorNameSize = 2000;
const int kPrintSize = 1000;

// Mode 0 reads binary data piece by piece, 1 reads it whole into memory, 2 reads text, 3 writes
// binary and 4 writes text. Any other mode gives null, which OpenStreamFile turns into a failed
// open.
const char* StreamMode(int mode) {
  static const char* const kModes[] = {"rb", "rb", "r", "wb", "w"};
  return mode >= 0 && mode <= 4 ? kModes[mode] : nullptr;
}

// A UTF-8 name as wide text; false for a null, empty or undecodable name.
bool WideName(const char* name, int capacity, std::wstring& wide) {
  wide.clear();
  if (!name || !*name) return false;
  std::vector<wchar_t> buffer(capacity);
  const int n = zel::Utf8ToWide(name, buffer.data(), capacity);
  wide.assign(buffer.data(), static_cast<size_t>(n));
  return n > 0;
}

bool WriteUtf8(FILE* stream, const wchar_t* text) {
  size_t length = 0;
  while (text[length]) ++length;
  std::vector<char> utf8(length * 3 + 1);
  zel::WideToUtf8(text, utf8.data(), static_cast<int>(utf8.size()));
  return std::fputs(utf8.data(), stream) >= 0;
}

}  // namespace

CBaseFile::CBaseFile()
    : m_size(0),
      m_position(0),
      m_open(false),
      m_kind(0),
      m_mode(-1),
      m_buffer(nullptr),
      m_stream(nullptr),
      m_typeMask(0),
      m_language(0) {
  m_nameA[0] = 0;
}

// Only remembers the normalised name; the file is opened later by the Open that takes just a mode
// and a kind.
CBaseFile::CBaseFile(const wchar_t* name) : CBaseFile() {
  zel::NormalizePath(name, m_requestedName);
}

CBaseFile::CBaseFile(const char* name) : CBaseFile() {
  std::wstring wide;
  // A name that cannot be converted leaves m_requestedName empty, and the later Open then returns
  // false.
  if (WideName(name, kConstructorNameSize, wide)) zel::NormalizePath(wide.c_str(), m_requestedName);
}

CBaseFile::~CBaseFile() {
  // A mapped view is the derived class's to release; its destructor has closed it already.
  ReleaseStreamAndBuffer();
}

bool CBaseFile::Open(const wchar_t* name, int mode, int kind) {
  if (!name || !*name) return false;
  std::wstring normal;
  zel::NormalizePath(name, normal);
  return OpenPr(normal, mode, kind);
}

bool CBaseFile::Open(const char* name, int mode, int kind) {
  std::wstring wide;
  if (!WideName(name, kWideNameSize, wide)) return false;
  return Open(wide.c_str(), mode, kind);
}

// Uses the name left by a constructor or an earlier open. Close clears that name, so this form
// fails after a Close.
bool CBaseFile::Open(int mode, int kind) {
  m_language = 0;
  if (m_requestedName.empty()) return false;
  const std::wstring name = m_requestedName;
  return Open(name.c_str(), mode, kind);
}

bool CBaseFile::OpenFS(const wchar_t* name, int mode, bool normalize, DWORD typeMask) {
  if (!name || !*name) return false;
  std::wstring search = name;
  if (normalize) zel::NormalizePath(search);
  return OpenFSPr(search, mode, typeMask);
}

bool CBaseFile::OpenFS(const char* name, int mode, bool normalize, DWORD typeMask) {
  std::wstring wide;
  if (!WideName(name, kWideNameSize, wide)) return false;
  return OpenFS(wide.c_str(), mode, normalize, typeMask);
}

bool CBaseFile::OpenFSPr(const std::wstring& name, int mode, DWORD typeMask) {
  // Text modes skip the search and go by path, since only a stream serves them.
  if (mode == 2 || mode == 4) return OpenPr(name, mode, FILE_KIND_STREAM);
  if (name.empty()) return false;
  CBaseFileSystem* fileSystem = CGlobalFileSystemGetInstance();
  if (m_open) {
    const int findType = fileSystem->GetFindType();
    // The open file is rewound instead of searched for again only under find types 1 and 3, and
    // only if name, mode and type mask are all unchanged.
    if ((findType == 1 || findType == 3) && typeMask == m_typeMask && mode == m_mode &&
        name == m_requestedName) {
      Seek(0, 0);
      return true;
    }
    Close();
  }
  if (!fileSystem->FileExist(name.c_str(), false, typeMask, true)) {
    // Only a binary write can go on without a find, because opening the stream creates the file; a
    // read of a missing name fails.
    return mode == 3 && OpenPr(name, 3, FILE_KIND_STREAM);
  }
  m_typeMask = typeMask;
  m_requestedName = name;
  // The temp-file calls take no name: they answer for the file that FileExist has just found, so
  // no other search may come between.
  fileSystem->GetFullPathTempFile(m_fullName);
  if (fileSystem->IsTempFilePack()) {
    m_language = fileSystem->IsTempFileLanguage() ? 1 : 0;
    return OpenZipFile(mode);
  }
  // Piecewise reading of a disk file needs no view of the whole, so it uses a stream; the other
  // modes left here are mapped.
  if (mode == 0) return OpenStreamFile(0);
  m_language = fileSystem->IsTempFileLanguage() ? 1 : 0;
  return OpenMapFile(mode);
}

bool CBaseFile::OpenPr(const std::wstring& name, int mode, int kind) {
  std::wstring fullName;
  GetCoorectFullName(name, fullName);
  int effectiveKind = kind;
  // Kinds 0, -1 and 3 fall back to a stream, and text modes force one whatever kind was asked for.
  if (kind == 0 || kind == -1 || kind == 3 || mode == 2 || mode == 4) effectiveKind = FILE_KIND_STREAM;
  if (m_open) {
    // Only modes 0 and 2 may be rewound. A write mode has to be opened again, because that empties
    // the file and a seek would not.
    if (fullName == m_fullName && mode == m_mode && effectiveKind == kind &&
        (mode == 0 || mode == 2)) {
      Seek(0, 0);
      return true;
    }
    Close();
  }
  // Stored after Close, which would have cleared both names.
  m_requestedName = name;
  m_fullName = fullName;
  m_mode = mode;
  m_language = 0;
  if (effectiveKind == FILE_KIND_MAPPED) return OpenMapFile(mode);
  if (effectiveKind == FILE_KIND_STREAM) return OpenStreamFile(mode);
  return false;
}

// Unpacks the entry last found by the file system into a heap buffer that this object owns. An
// entry of size 0 counts as a failed open.
bool CBaseFile::OpenZipFile(int mode) {
  CBaseFileSystem* fileSystem = CGlobalFileSystemGetInstance();
  const DWORD size = fileSystem->GetSizeTempPackFile();
  if (size == 0) return false;
  // Mode 0 is unpacked as well, so that its reads have bytes to serve.
  if (mode != 0 && mode != 1) return false;
  // The size comes from the archive's directory, which may be damaged: no memory, no open.
  uint8_t* buffer = new (std::nothrow) uint8_t[size];
  if (!buffer || !fileSystem->GetBufferTempPackFile(buffer)) {
    m_fullName.clear();
    delete[] buffer;
    return false;
  }
  // The state is filled in only once the bytes are in place, so a failed unpack leaves the object
  // closed.
  m_buffer = buffer;
  m_size = size;
  m_mode = mode;
  m_position = 0;
  m_open = true;
  m_kind = FILE_KIND_PACK;
  return true;
}

// Opens m_fullName, which the caller must have set. Read modes also measure the file by seeking to
// its end, and mode 1 then copies all of it into m_buffer.
bool CBaseFile::OpenStreamFile(int mode) {
  const char* streamMode = StreamMode(mode);
  m_stream = streamMode ? zelos::OpenStream(m_fullName.c_str(), streamMode) : nullptr;
  if (!m_stream) {
    m_fullName.clear();
    return false;
  }
  if (mode <= 2) {
    std::fseek(m_stream, 0, SEEK_END);
    const long size = std::ftell(m_stream);
    m_size = size > 0 ? static_cast<DWORD>(size) : 0;
    // An empty file still opens in mode 1, but without a buffer: GetBuffer gives null and Read
    // returns 0.
    if (mode == 1 && m_size > 0) {
      m_buffer = new (std::nothrow) uint8_t[m_size];
      std::fseek(m_stream, 0, SEEK_SET);
      // A short read undoes the whole open, so a partly filled buffer is never served.
      if (!m_buffer || std::fread(m_buffer, 1, m_size, m_stream) != m_size) {
        delete[] m_buffer;
        m_buffer = nullptr;
        std::fclose(m_stream);
        m_stream = nullptr;
        m_size = 0;
        return false;
      }
    }
    std::fseek(m_stream, 0, SEEK_SET);
  }
  m_position = 0;
  m_open = true;
  m_mode = mode;
  m_kind = FILE_KIND_STREAM;
  return true;
}

// Works like fread and returns whole items. With 10 bytes, position 4 and a request for 3 items of
// 4 bytes, 6 bytes are left: one item is copied, the position jumps from 8 to 10, and 1 is
// returned.
DWORD CBaseFile::ReadFromMemory(void* buffer, DWORD itemSize, DWORD count) {
  if (!m_buffer || !buffer || m_position > m_size) return 0;
  // Stops a division by zero below when no bytes are left.
  if (itemSize == 0) return count;
  // 64-bit products: item size times count cannot wrap past the buffer.
  const uint64_t available = m_size - m_position;
  uint64_t items = count;
  if (uint64_t(itemSize) * count >= available) items = available / itemSize;
  const uint64_t bytes = items * itemSize;
  std::memcpy(buffer, m_buffer + m_position, static_cast<size_t>(bytes));
  m_position += static_cast<DWORD>(bytes);
  // A request that could not be met in full uses up the leftover bytes too, so Eof is true
  // afterwards.
  if (items < count) m_position = m_size;
  return static_cast<DWORD>(items);
}

DWORD CBaseFile::ReadFromZipFile(void* buffer, DWORD itemSize, DWORD count) {
  return ReadFromMemory(buffer, itemSize, count);
}

DWORD CBaseFile::ReadFromStreamFile(void* buffer, DWORD itemSize, DWORD count) {
  if (!m_stream || !buffer) return 0;
  return static_cast<DWORD>(std::fread(buffer, itemSize, count, m_stream));
}

// Pack entries are read-only, so no items are written.
DWORD CBaseFile::WriteToZipFile(const void*, DWORD, DWORD) { return 0; }

DWORD CBaseFile::WriteToStreamFile(const void* buffer, DWORD itemSize, DWORD count) {
  if (!m_stream || !buffer) return 0;
  return static_cast<DWORD>(std::fwrite(buffer, itemSize, count, m_stream));
}

bool CBaseFile::SeekStreamFile(DWORD offset, int origin) {
  if (!m_stream || origin < 0 || origin > 2) return false;
  static const int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  // Offsets are 32-bit two's complement, so a "negative" one moves backwards.
  return std::fseek(m_stream, static_cast<int32_t>(offset), kOrigins[origin]) == 0;
}

DWORD CBaseFile::TellStreamFile() {
  const long position = m_stream ? std::ftell(m_stream) : 0;
  return position > 0 ? static_cast<DWORD>(position) : 0;
}

// Measured anew at each call, since writing changes the length, and the old position is restored.
// The seeks also clear the stream's end-of-file flag.
DWORD CBaseFile::SizeStreamFile() {
  if (!m_stream) return 0;
  const long position = std::ftell(m_stream);
  std::fseek(m_stream, 0, SEEK_END);
  const long size = std::ftell(m_stream);
  std::fseek(m_stream, position, SEEK_SET);
  return size > 0 ? static_cast<DWORD>(size) : 0;
}

// The flag is set only by a read that runs past the end. After reading exactly the last byte a
// stream still answers false, while a file in memory answers true.
bool CBaseFile::EofStreamFile() { return !m_stream || std::feof(m_stream) != 0; }

void CBaseFile::CloseStreamFile() {
  if (m_stream) std::fclose(m_stream);
  m_stream = nullptr;
}

void CBaseFile::ReleaseStreamAndBuffer() {
  CloseStreamFile();
  // A mapped view did not come from new[], so it must not be deleted here; m_kind must therefore
  // still hold the old kind when this runs.
  if (m_kind != FILE_KIND_MAPPED) {
    delete[] m_buffer;
    m_buffer = nullptr;
  }
}

void CBaseFile::Close() {
  m_language = 0;
  // The view is released first, while m_kind still says mapped; resetting the kind earlier would
  // send the view to delete[].
  if (m_kind == FILE_KIND_MAPPED) CloseMapFile();
  ReleaseStreamAndBuffer();
  m_buffer = nullptr;  // a mapped view is gone with CloseMapFile
  m_open = false;
  m_size = 0;
  m_position = 0;
  m_kind = FILE_KIND_CLOSED;
  m_requestedName.clear();
  m_fullName.clear();
  m_typeMask = 0;
}

bool CBaseFile::IsOpen() const { return m_open; }

// Mode 0 on a pack entry has a buffer too, but it is not handed out. The pointer is good only
// until the file is closed.
const uint8_t* CBaseFile::GetBuffer() const { return m_open && m_mode == 1 ? m_buffer : nullptr; }

// In mode 1 the kind does not matter, because the bytes are already in m_buffer; in mode 0 it
// picks the stream or the unpacked entry.
DWORD CBaseFile::Read(void* buffer, DWORD itemSize, DWORD count) {
  if (!m_open) return 0;
  if (m_mode == 0) {
    if (m_kind == FILE_KIND_STREAM) return ReadFromStreamFile(buffer, itemSize, count);
    if (m_kind == FILE_KIND_PACK) return ReadFromZipFile(buffer, itemSize, count);
    return 0;
  }
  if (m_mode == 1 && m_buffer) return ReadFromMemory(buffer, itemSize, count);
  return 0;
}

// Takes binary writes only; text files in mode 4 are written through Print, Puts and Putc.
DWORD CBaseFile::Write(const void* buffer, DWORD itemSize, DWORD count) {
  if (!m_open || m_mode != 3) return 0;
  if (m_kind == FILE_KIND_PACK) return WriteToZipFile(buffer, itemSize, count);
  if (m_kind != FILE_KIND_STREAM) return 0;
  return WriteToStreamFile(buffer, itemSize, count);
}

DWORD CBaseFile::Read_fix_32_64(char* buffer, DWORD itemSize, DWORD count) {
  return Read(buffer, itemSize, count);
}

// The item size is in bytes and passed on as given, with no conversion for the width of wchar_t.
DWORD CBaseFile::Read_fix_32_64(wchar_t* buffer, DWORD itemSize, DWORD count) {
  return Read(buffer, itemSize, count);
}

DWORD CBaseFile::Write_fix_32_64(const char* buffer, DWORD itemSize, DWORD count) {
  return Write(buffer, itemSize, count);
}

DWORD CBaseFile::Write_fix_32_64(const wchar_t* buffer, DWORD itemSize, DWORD count) {
  return Write(buffer, itemSize, count);
}

DWORD CBaseFile::Size() {
  if (m_buffer) return m_size;
  if (m_stream) return SizeStreamFile();
  return 0;
}

bool CBaseFile::Eof() {
  if (!m_open) return true;
  if (m_buffer) return m_position >= m_size;
  if (m_kind == FILE_KIND_STREAM) return EofStreamFile();
  return true;
}

bool CBaseFile::Seek(DWORD offset, int origin) {
  // Without a buffer only a stream can be moved.
  if (!m_buffer) return m_kind == FILE_KIND_STREAM && SeekStreamFile(offset, origin);
  switch (origin) {
    case 0: m_position = offset; break;
    case 1: m_position += offset; break;
    // Unsigned wrap-around makes negative offsets work: with size 10, an offset of 0xFFFFFFFC (-4)
    // gives position 6. Results above the size are set to the size.
    case 2: m_position = m_size + offset; break;
    default: return false;
  }
  if (m_position > m_size) m_position = m_size;
  return true;
}

DWORD CBaseFile::Tell() {
  if (m_buffer) return m_position > m_size ? 0 : m_position;
  if (m_stream) return TellStreamFile();
  return 0;
}

const wchar_t* CBaseFile::GetFullName() const { return m_fullName.c_str(); }

const char* CBaseFile::GetFullNameA() {
  // The text is kept in the object's own array, so each call overwrites what an earlier returned
  // pointer shows.
  const int written = zel::WideToUtf8(m_fullName.c_str(), m_nameA, kNarrowNameSize);
  // A name cut short by the field is no name at all.
  if (static_cast<size_t>(written) < m_fullName.size()) m_nameA[0] = 0;
  return m_nameA;
}

const wchar_t* CBaseFile::GetFullNameW() const { return m_fullName.c_str(); }

bool CBaseFile::IsLanguage() const { return m_language == 1; }

bool CBaseFile::IsPack() const { return m_kind == FILE_KIND_PACK; }

// Printing needs a stream, which an unpacked pack entry does not have.
bool CBaseFile::CanPrint() const {
  return m_open && m_stream && (m_mode == 4 || m_kind == FILE_KIND_STREAM);
}

bool CBaseFile::Print(const wchar_t* format, ...) {
  if (!CanPrint() || !format) return false;
  wchar_t text[kPrintSize];
  va_list args;
  va_start(args, format);
  zel::VFormatW(text, kPrintSize, format, args);
  va_end(args);
  // Wide text reaches the file as UTF-8, whereas the narrow form writes its bytes unchanged.
  return WriteUtf8(m_stream, text);
}

bool CBaseFile::Print(const char* format, ...) {
  if (!CanPrint() || !format) return false;
  char text[kPrintSize];
  va_list args;
  va_start(args, format);
  zel::VFormatA(text, kPrintSize, format, args);
  va_end(args);
  return std::fputs(text, m_stream) >= 0;
}

bool CBaseFile::Puts(const wchar_t* text) {
  return CanPrint() && text && WriteUtf8(m_stream, text);
}

bool CBaseFile::Puts(const char* text) {
  return CanPrint() && text && std::fputs(text, m_stream) >= 0;
}

bool CBaseFile::Putc(char c) {
  // fputc returns the written byte as 0 to 255, so a written 0xFF is not mistaken for EOF, which
  // is negative.
  return CanPrint() && std::fputc(static_cast<unsigned char>(c), m_stream) != EOF;
}

}  // namespace zelfile
