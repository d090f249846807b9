// Reading zip archives for the pack records of the file system. The archive is opened through
// the engine's own file callbacks, so archive paths are engine paths (UTF-8 here) found on disk
// like every other file. Results follow the zip reader's codes: ZIP_OK (0) for success,
// negative values for errors, ZIP_END_OF_LIST when there is no further entry.
#pragma once

#include <cstdint>

namespace zelfile {

// An open archive; null when none.
typedef void* HZIPARCHIVE;

const int ZIP_OK = 0;
const int ZIP_END_OF_LIST = -100;
// The entry's compressed or uncompressed size does not fit 32 bits (its name is still given).
const int ZIP_ENTRY_TOO_LARGE = -101;

// What the central directory says of one entry.
struct SZipEntryInfo {
  uint32_t compressedSize = 0;
  uint32_t uncompressedSize = 0;
  uint32_t externalAttributes = 0;
};

// The position of an entry in the central directory, to go straight back to it.
struct SZipEntryPosition {
  uint64_t directoryOffset = 0;
  uint64_t entryNumber = 0;
};

// Opens the archive at `utf8Path` read-only; null when it cannot be opened or is no archive.
HZIPARCHIVE ZipOpen(const char* utf8Path);
int ZipClose(HZIPARCHIVE archive);
int ZipGoToFirstFile(HZIPARCHIVE archive);
int ZipGoToNextFile(HZIPARCHIVE archive);
// Information and name (terminated, cut to nameSize - 1 bytes) of the current entry.
int ZipGetCurrentFileInfo(HZIPARCHIVE archive, SZipEntryInfo* info, char* name, uint32_t nameSize);
int ZipGetFilePos(HZIPARCHIVE archive, SZipEntryPosition* position);
int ZipGoToFilePos(HZIPARCHIVE archive, const SZipEntryPosition& position);
int ZipOpenCurrentFile(HZIPARCHIVE archive);
// Bytes read into `buffer` (at most `size`), or a negative error.
int ZipReadCurrentFile(HZIPARCHIVE archive, void* buffer, uint32_t size);
// Fails (among others) when the bytes read do not match the entry's CRC.
int ZipCloseCurrentFile(HZIPARCHIVE archive);

}  // namespace zelfile
