/*
 * Wraps the minizip reader so that it does its file access through the engine's own stream
 * opening. ZipOpen hands the reader a table of callbacks, which work on the FILE that OpenCallback
 * returned. The other functions act on the archive's current entry: select it by walking or by a
 * saved position, then open, read and close it. Result codes pass through unchanged, apart from
 * the added code for entries whose sizes exceed 32 bits.
 */
#include "core/ZipArchive.h"

#include <unzip.h>

#include <cstdio>

#include "platform/os/Utf8.h"
#include "platform/os/FileOs.h"

namespace zelfile {

// Results are returned without translation, so these constants must equal the reader's.
static_assert(ZIP_OK == UNZ_OK && ZIP_END_OF_LIST == UNZ_END_OF_LIST_OF_FILE,
              "the archive result codes are the reader's");

namespace {

const int kWidePathSize = 1000;

// The requested mode is ignored: the stream is opened for reading whatever the reader asks. A null
// result makes the open fail.
voidpf ZCALLBACK OpenCallback(voidpf, const void* filename, int) {
  if (!filename) return nullptr;
  wchar_t wide[kWidePathSize + 1];
  // One unit more than allowed tells a path that is too long from one that just fits.
  if (zel::Utf8ToWide(static_cast<const char*>(filename), wide, kWidePathSize + 1) > kWidePathSize - 1)
    return nullptr;
  return zelos::OpenStream(wide, "rb");
}

// An element size of 1 makes the result a byte count, so a short read at the end of the file is
// reported exactly.
uLong ZCALLBACK ReadCallback(voidpf, voidpf stream, void* buffer, uLong size) {
  return static_cast<uLong>(std::fread(buffer, 1, size, static_cast<FILE*>(stream)));
}

uLong ZCALLBACK WriteCallback(voidpf, voidpf stream, const void* buffer, uLong size) {
  return static_cast<uLong>(std::fwrite(buffer, 1, size, static_cast<FILE*>(stream)));
}

ZPOS64_T ZCALLBACK TellCallback(voidpf, voidpf stream) {
  const off_t at = ftello(static_cast<FILE*>(stream));
  return at < 0 ? ZPOS64_T(-1) : ZPOS64_T(at);
}

// Returns 0 on success and nonzero on failure, as the reader expects; an unknown origin fails
// without moving the stream.
long ZCALLBACK SeekCallback(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  int whence = SEEK_SET;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_CUR: whence = SEEK_CUR; break;
    case ZLIB_FILEFUNC_SEEK_END: whence = SEEK_END; break;
    case ZLIB_FILEFUNC_SEEK_SET: whence = SEEK_SET; break;
    default: return -1;
  }
  return fseeko(static_cast<FILE*>(stream), static_cast<off_t>(offset), whence);
}

int ZCALLBACK CloseCallback(voidpf, voidpf stream) {
  return std::fclose(static_cast<FILE*>(stream));
}

int ZCALLBACK ErrorCallback(voidpf, voidpf) { return 0; }

// The zip format stores the length of the extra field in 16 bits, so this size holds the longest
// one.
const size_t kMaxExtraField = 0xFFFF;

// Little-endian, built byte by byte so that neither alignment nor the host's byte order matters:
// 00 00 00 00 01 00 00 00 gives 4294967296.
uint64_t Read64(const uint8_t* p) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

// A central record gives 0xFFFFFFFF for a size kept in its zip64 field (tag 1), which holds
// the uncompressed and then the compressed size, each only when the record's own is so marked.
// The reader of this platform leaves those marks in place, so they are read here.
void ReadZip64Sizes(const uint8_t* extra, size_t size, unz_file_info64& info) {
  const uint64_t kMarked = 0xFFFFFFFFu;
  if (info.uncompressed_size != kMarked && info.compressed_size != kMarked) return;
  for (size_t at = 0; at + 4 <= size;) {
    const unsigned tag = extra[at] | extra[at + 1] << 8;
    const size_t length = extra[at + 2] | extra[at + 3] << 8;
    const uint8_t* field = extra + at + 4;
    // Stepping past the field first lets the loop continue to the next tag; a length that runs
    // past the data ends the scan before the field is read.
    at += 4 + length;
    if (at > size) return;
    if (tag != 1) continue;
    // Counts the bytes taken, as an unmarked size has no place in the field: with only the
    // compressed size marked, that size is at offset 0, not 8.
    size_t used = 0;
    if (info.uncompressed_size == kMarked && used + 8 <= length) {
      info.uncompressed_size = Read64(field + used);
      used += 8;
    }
    if (info.compressed_size == kMarked && used + 8 <= length) info.compressed_size = Read64(field + used);
    return;
  }
}

}  // namespace

HZIPARCHIVE ZipOpen(const char* utf8Path) {
  // The 64-bit reader, so that archives with zip64 size fields and offsets are read.
  zlib_filefunc64_def callbacks;
  callbacks.zopen64_file = &OpenCallback;
  callbacks.zread_file = &ReadCallback;
  callbacks.zwrite_file = &WriteCallback;
  callbacks.ztell64_file = &TellCallback;
  callbacks.zseek64_file = &SeekCallback;
  callbacks.zclose_file = &CloseCallback;
  callbacks.zerror_file = &ErrorCallback;
  callbacks.opaque = nullptr;
  // The reader copies the callback table, so a local one is enough.
  return unzOpen2_64(utf8Path, &callbacks);
}

int ZipClose(HZIPARCHIVE archive) { return unzClose(archive); }

int ZipGoToFirstFile(HZIPARCHIVE archive) { return unzGoToFirstFile(archive); }

int ZipGoToNextFile(HZIPARCHIVE archive) { return unzGoToNextFile(archive); }

int ZipGetCurrentFileInfo(HZIPARCHIVE archive, SZipEntryInfo* info, char* name,
                          uint32_t nameSize) {
  // A zero nameSize must be refused here, because nameSize - 1 below would wrap around.
  if (!info || !name || nameSize == 0) return UNZ_PARAMERROR;
  unz_file_info64 raw;
  name[0] = 0;
  uint8_t extra[kMaxExtraField];
  const int result = unzGetCurrentFileInfo64(archive, &raw, name, nameSize - 1, extra, sizeof extra,
                                             nullptr, 0);
  // On a reader error the caller's info is left as it was.
  if (result != UNZ_OK) return result;
  // The reader does not terminate a name that fills the buffer.
  name[raw.size_filename < nameSize - 1 ? raw.size_filename : nameSize - 1] = 0;
  ReadZip64Sizes(extra, raw.size_file_extra < sizeof extra ? size_t(raw.size_file_extra) : sizeof extra, raw);
  *info = SZipEntryInfo();
  // Attributes and name are set before the size check, so they are valid with ZIP_ENTRY_TOO_LARGE,
  // while both sizes stay 0. A size of 4294967295 still passes; 4294967296 does not.
  info->externalAttributes = static_cast<uint32_t>(raw.external_fa);
  if (raw.compressed_size > UINT32_MAX || raw.uncompressed_size > UINT32_MAX) return ZIP_ENTRY_TOO_LARGE;
  info->compressedSize = static_cast<uint32_t>(raw.compressed_size);
  info->uncompressedSize = static_cast<uint32_t>(raw.uncompressed_size);
  return UNZ_OK;
}

int ZipGetFilePos(HZIPARCHIVE archive, SZipEntryPosition* position) {
  if (!position) return UNZ_PARAMERROR;
  unz64_file_pos raw;
  const int result = unzGetFilePos64(archive, &raw);
  if (result != UNZ_OK) return result;
  position->directoryOffset = static_cast<uint64_t>(raw.pos_in_zip_directory);
  position->entryNumber = static_cast<uint64_t>(raw.num_of_file);
  return UNZ_OK;
}

// Takes a position that ZipGetFilePos gave for the same archive; offset and number must stay
// together as a pair.
int ZipGoToFilePos(HZIPARCHIVE archive, const SZipEntryPosition& position) {
  unz64_file_pos raw;
  raw.pos_in_zip_directory = position.directoryOffset;
  raw.num_of_file = position.entryNumber;
  return unzGoToFilePos64(archive, &raw);
}

int ZipOpenCurrentFile(HZIPARCHIVE archive) { return unzOpenCurrentFile(archive); }

// Needs an entry opened by ZipOpenCurrentFile; 0 means its end is reached, so callers can loop
// until then.
int ZipReadCurrentFile(HZIPARCHIVE archive, void* buffer, uint32_t size) {
  return unzReadCurrentFile(archive, buffer, size);
}

// The reader compares the CRC only when the entry was read to its end; closing earlier reports no
// mismatch.
int ZipCloseCurrentFile(HZIPARCHIVE archive) { return unzCloseCurrentFile(archive); }

}  // namespace zelfile
