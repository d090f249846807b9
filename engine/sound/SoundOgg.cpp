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

// One ov_read; negative results are counted and skipped. 0 at the end, after too many errors in
// a row, and at a link whose channel count is not `channels` (its samples are dropped).
long ReadPiece(OggVorbis_File* decoder, int channels, char* out, int length, int& errors, SOggDecodeNote& note) {
  while (true) {
    int section = 0;
    const long got = ov_read(decoder, out, length, 0, 2, 1, &section);
    if (got >= 0) {
      if (got == 0) return 0;
      errors = 0;
      const vorbis_info* info = ov_info(decoder, section);
      if (!info || info->channels != channels) {
        note.otherLink = section;
        return 0;
      }
      return got;
    }
    ++note.skipped;
    if (++errors >= kErrorRunLimit) {
      note.gaveUp = true;
      return 0;
    }
  }
}
}  // namespace

int OpenOggDecoder(zelfile::CBaseFile* file, OggVorbis_File* decoder) {
  const ov_callbacks callbacks = {ReadCallback, SeekCallback, CloseCallback, TellCallback};
  const int opened = ov_open_callbacks(file, decoder, nullptr, 0, callbacks);
  if (opened < 0) return opened;
  // Reading the links' headers leaves the decoder of a chained file in its last link: without
  // going back to the start, every link but the last would be skipped. Nothing has been decoded
  // yet, so this seek stays on the library's own ground.
  if (ov_streams(decoder) > 1 && ov_raw_seek(decoder, 0) != 0) {
    ov_clear(decoder);
    return OV_EREAD;
  }
  return opened;
}

int FirstUnplayableLink(OggVorbis_File* decoder, int& channels) {
  const long links = ov_streams(decoder);
  for (long link = 0; link < (links > 0 ? links : 1); ++link) {
    const vorbis_info* info = ov_info(decoder, int(link));
    const int count = info ? info->channels : 0;
    if (link == 0) channels = count;
    if (count < 1 || count > 2) {
      channels = count;
      return int(link);
    }
  }
  return -1;
}

size_t DecodeOggBlock(OggVorbis_File* decoder, int channels, char* block, size_t capacity, SOggDecodeNote& note) {
  size_t filled = 0;
  int errors = 0;
  while (filled < capacity) {
    const size_t room = capacity - filled;
    const long got =
        ReadPiece(decoder, channels, block + filled, int(room < size_t(kPieceBytes) ? room : kPieceBytes), errors, note);
    if (got <= 0) break;
    filled += size_t(got);
  }
  return filled;
}

bool DecodeOggWhole(OggVorbis_File* decoder, int channels, char*& data, size_t& bytes, SOggDecodeNote& note) {
  data = nullptr;
  bytes = 0;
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
    const long got = ReadPiece(decoder, channels, block + filled, kPieceBytes, errors, note);
    if (got <= 0) break;
    filled += size_t(got);
  }
  data = block;
  bytes = filled;
  return true;
}

}  // namespace zelsound
