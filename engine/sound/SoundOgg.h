// Ogg Vorbis decoding over the engine's file object, shared by the whole-buffer loader and the
// stream: the read, seek, close and tell callbacks that vorbisfile reads the file through, and
// the two decode loops. Both decoders take mono and stereo only (OpenAL is sent 16-bit mono or
// stereo), in every link of a chained file, and both stop on a run of decode errors instead of
// spinning on a damaged file, and at a link whose channel count differs from the first link's
// (the samples go to one OpenAL format).
#pragma once

#include <cstddef>
#include <cstdint>

struct OggVorbis_File;

namespace zelfile {
class CBaseFile;
}

namespace zelsound {

// Opens the decoder over an open file object (its data source), at the start of its first link.
// Negative on failure, as ov_open_callbacks (the decoder then holds nothing to clear).
int OpenOggDecoder(zelfile::CBaseFile* file, OggVorbis_File* decoder);

// The first link of the open decoder (a plain file has one) whose channel count is not 1 or 2,
// with that count in channels; -1 when every link plays (channels is then the first link's).
int FirstUnplayableLink(OggVorbis_File* decoder, int& channels);

// How a decode ended, beside the bytes it gave. Either stop means the rest of the file does not
// play: the caller logs it and treats the stream as ended.
struct SOggDecodeNote {
  int skipped = 0;      // decode errors met and skipped (a hole or a bad packet)
  bool gaveUp = false;  // a run of decode errors: the data from here on is damaged
  int otherLink = -1;   // a later link with another channel count than the first's
  bool Stopped() const { return gaveUp || otherLink >= 0; }
};

// Decodes 16-bit signed little-endian samples of `channels` channels into block until it is
// full, the stream ends or the decode stops (note). Returns the bytes decoded.
size_t DecodeOggBlock(OggVorbis_File* decoder, int channels, char* block, size_t capacity, SOggDecodeNote& note);

// The whole stream in one block allocated with malloc (the caller frees it). The stream's stated
// length only sizes the first allocation (at most kFirstBlockLimit); the block grows with what
// really decodes. False when an allocation fails (nothing is handed out then).
const size_t kFirstBlockLimit = 64u << 20;
bool DecodeOggWhole(OggVorbis_File* decoder, int channels, char*& data, size_t& bytes, SOggDecodeNote& note);

}  // namespace zelsound
