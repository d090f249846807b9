#include "core/ZipArchive.h"

#include <unzip.h>

#include <cstdio>

#include "platform/os/Utf8.h"
#include "platform/os/FileOs.h"

namespace zelfile {

static_assert(ZIP_OK == UNZ_OK && ZIP_END_OF_LIST == UNZ_END_OF_LIST_OF_FILE,
              "the archive result codes are the reader's");

namespace {

const int kWidePathSize = 1000;

voidpf ZCALLBACK OpenCallback(voidpf, const char* filename, int) {
  if (!filename) return nullptr;
  wchar_t wide[kWidePathSize + 1];
  // One unit more than allowed tells a path that is too long from one that just fits.
  if (zel::Utf8ToWide(filename, wide, kWidePathSize + 1) > kWidePathSize - 1) return nullptr;
  return zelos::OpenStream(wide, "rb");
}

uLong ZCALLBACK ReadCallback(voidpf, voidpf stream, void* buffer, uLong size) {
  return static_cast<uLong>(std::fread(buffer, 1, size, static_cast<FILE*>(stream)));
}

uLong ZCALLBACK WriteCallback(voidpf, voidpf stream, const void* buffer, uLong size) {
  return static_cast<uLong>(std::fwrite(buffer, 1, size, static_cast<FILE*>(stream)));
}

long ZCALLBACK TellCallback(voidpf, voidpf stream) {
  return std::ftell(static_cast<FILE*>(stream));
}

long ZCALLBACK SeekCallback(voidpf, voidpf stream, uLong offset, int origin) {
  int whence = SEEK_SET;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_CUR: whence = SEEK_CUR; break;
    case ZLIB_FILEFUNC_SEEK_END: whence = SEEK_END; break;
    case ZLIB_FILEFUNC_SEEK_SET: whence = SEEK_SET; break;
    default: return -1;
  }
  return std::fseek(static_cast<FILE*>(stream), static_cast<long>(offset), whence);
}

int ZCALLBACK CloseCallback(voidpf, voidpf stream) {
  return std::fclose(static_cast<FILE*>(stream));
}

int ZCALLBACK ErrorCallback(voidpf, voidpf) { return 0; }

}  // namespace

HZIPARCHIVE ZipOpen(const char* utf8Path) {
  zlib_filefunc_def callbacks;
  callbacks.zopen_file = &OpenCallback;
  callbacks.zread_file = &ReadCallback;
  callbacks.zwrite_file = &WriteCallback;
  callbacks.ztell_file = &TellCallback;
  callbacks.zseek_file = &SeekCallback;
  callbacks.zclose_file = &CloseCallback;
  callbacks.zerror_file = &ErrorCallback;
  callbacks.opaque = nullptr;
  return unzOpen2(utf8Path, &callbacks);
}

int ZipClose(HZIPARCHIVE archive) { return unzClose(archive); }

int ZipGoToFirstFile(HZIPARCHIVE archive) { return unzGoToFirstFile(archive); }

int ZipGoToNextFile(HZIPARCHIVE archive) { return unzGoToNextFile(archive); }

int ZipGetCurrentFileInfo(HZIPARCHIVE archive, SZipEntryInfo* info, char* name,
                          uint32_t nameSize) {
  if (!info || !name || nameSize == 0) return UNZ_PARAMERROR;
  unz_file_info raw;
  name[0] = 0;
  const int result = unzGetCurrentFileInfo(archive, &raw, name, nameSize - 1, nullptr, 0,
                                           nullptr, 0);
  if (result != UNZ_OK) return result;
  // The reader does not terminate a name that fills the buffer.
  name[raw.size_filename < nameSize - 1 ? raw.size_filename : nameSize - 1] = 0;
  info->compressedSize = static_cast<uint32_t>(raw.compressed_size);
  info->uncompressedSize = static_cast<uint32_t>(raw.uncompressed_size);
  info->externalAttributes = static_cast<uint32_t>(raw.external_fa);
  return UNZ_OK;
}

int ZipGetFilePos(HZIPARCHIVE archive, SZipEntryPosition* position) {
  if (!position) return UNZ_PARAMERROR;
  unz_file_pos raw;
  const int result = unzGetFilePos(archive, &raw);
  if (result != UNZ_OK) return result;
  position->directoryOffset = static_cast<uint32_t>(raw.pos_in_zip_directory);
  position->entryNumber = static_cast<uint32_t>(raw.num_of_file);
  return UNZ_OK;
}

int ZipGoToFilePos(HZIPARCHIVE archive, const SZipEntryPosition& position) {
  unz_file_pos raw;
  raw.pos_in_zip_directory = position.directoryOffset;
  raw.num_of_file = position.entryNumber;
  return unzGoToFilePos(archive, &raw);
}

int ZipOpenCurrentFile(HZIPARCHIVE archive) { return unzOpenCurrentFile(archive); }

int ZipReadCurrentFile(HZIPARCHIVE archive, void* buffer, uint32_t size) {
  return unzReadCurrentFile(archive, buffer, size);
}

int ZipCloseCurrentFile(HZIPARCHIVE archive) { return unzCloseCurrentFile(archive); }

}  // namespace zelfile
