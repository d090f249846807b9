// Ogg Vorbis decoding over the engine's file object, shared by the whole-buffer loader and the
// stream: the read, seek, close and tell callbacks that vorbisfile reads the file through, and
// the two decode loops. Both decoders take mono and stereo only (OpenAL is sent 16-bit mono or
// stereo), and both stop on a run of decode errors instead of spinning on a damaged file.
#pragma once

#include <cstddef>
#include <cstdint>

struct OggVorbis_File;

namespace zelfile {
class CBaseFile;
}

namespace zelsound {

// Opens the decoder over an open file object (its data source). Negative on failure, as
// ov_open_callbacks.
int OpenOggDecoder(zelfile::CBaseFile* file, OggVorbis_File* decoder);

// Decodes 16-bit signed little-endian samples into block until it is full or the stream ends.
// Returns the bytes decoded (0 at the end).
size_t DecodeOggBlock(OggVorbis_File* decoder, char* block, size_t capacity);

// The whole stream in one block allocated with malloc (the caller frees it). The stream's stated
// length only sizes the first allocation (at most kFirstBlockLimit); the block grows with what
// really decodes. False when an allocation fails (nothing is handed out then).
const size_t kFirstBlockLimit = 64u << 20;
bool DecodeOggWhole(OggVorbis_File* decoder, char*& data, size_t& bytes);

}  // namespace zelsound
