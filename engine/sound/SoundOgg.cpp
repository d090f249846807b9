#include "sound/SoundOgg.h"

#include <vorbis/vorbisfile.h>

#include <cstdlib>

#include "core/BaseFile.h"

namespace zelsound {

namespace {
const int kPieceBytes = 4096;
// Decode errors in a row after which a damaged stream counts as ended.
const int kErrorRunLimit = 64;

size_t ReadCallback(void* buffer, size_t size, size_t count, void* source) {
  if (size == 0 || count == 0) return 0;
  return static_cast<zelfile::CBaseFile*>(source)->Read(buffer, DWORD(size), DWORD(count));
}

int SeekCallback(void* source, ogg_int64_t offset, int origin) {
  return static_cast<zelfile::CBaseFile*>(source)->Seek(DWORD(offset), origin) ? 0 : -1;
}

int CloseCallback(void* source) {
  static_cast<zelfile::CBaseFile*>(source)->Close();
  return 0;
}

long TellCallback(void* source) { return long(static_cast<zelfile::CBaseFile*>(source)->Tell()); }

// One ov_read; negative results are counted and skipped. 0 at the end or after too many errors.
long ReadPiece(OggVorbis_File* decoder, char* out, int length, int& errors) {
  while (true) {
    int section = 0;
    const long got = ov_read(decoder, out, length, 0, 2, 1, &section);
    if (got >= 0) {
      if (got > 0) errors = 0;
      return got;
    }
    if (++errors >= kErrorRunLimit) return 0;
  }
}
}  // namespace

int OpenOggDecoder(zelfile::CBaseFile* file, OggVorbis_File* decoder) {
  const ov_callbacks callbacks = {ReadCallback, SeekCallback, CloseCallback, TellCallback};
  return ov_open_callbacks(file, decoder, nullptr, 0, callbacks);
}

size_t DecodeOggBlock(OggVorbis_File* decoder, char* block, size_t capacity) {
  size_t filled = 0;
  int errors = 0;
  while (filled < capacity) {
    const size_t room = capacity - filled;
    const long got = ReadPiece(decoder, block + filled, int(room < size_t(kPieceBytes) ? room : kPieceBytes), errors);
    if (got <= 0) break;
    filled += size_t(got);
  }
  return filled;
}

bool DecodeOggWhole(OggVorbis_File* decoder, char*& data, size_t& bytes) {
  data = nullptr;
  bytes = 0;
  const vorbis_info* info = ov_info(decoder, -1);
  const int channels = info ? info->channels : 1;
  const ogg_int64_t total = ov_pcm_total(decoder, -1);
  size_t capacity = kPieceBytes;
  if (total > 0) {
    const double stated = double(total) * channels * 2.0;
    capacity = stated > double(kFirstBlockLimit) ? kFirstBlockLimit : size_t(stated);
    if (capacity < size_t(kPieceBytes)) capacity = kPieceBytes;
  }
  char* block = static_cast<char*>(std::malloc(capacity));
  if (!block) return false;
  size_t filled = 0;
  int errors = 0;
  while (true) {
    if (capacity - filled < size_t(kPieceBytes)) {
      const size_t grown = capacity * 2;
      char* larger = static_cast<char*>(std::realloc(block, grown));
      if (!larger) {
        std::free(block);
        return false;
      }
      block = larger;
      capacity = grown;
    }
    const long got = ReadPiece(decoder, block + filled, kPieceBytes, errors);
    if (got <= 0) break;
    filled += size_t(got);
  }
  data = block;
  bytes = filled;
  return true;
}

}  // namespace zelsound
