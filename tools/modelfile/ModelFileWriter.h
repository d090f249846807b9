// Lays out a model file from its description, byte for byte as the engine's mesh loader reads
// it: a header (kind, model count), then one packed record a model, every value little-endian
// and written field by field. Each record puts its arrays right after its fixed part; unread
// bytes are zero. The writer does not judge the data it is given (Check does), so tests can
// make files with wrong counts and indices on purpose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ModelDescription.h"

namespace zelmodelfile {

class CModelFileWriter {
 public:
  // Sizes of the fixed parts, which is where each record's first array begins.
  static constexpr size_t FILE_HEADER_SIZE = 8;
  static constexpr size_t MESH_RECORD_FIXED = 179;
  static constexpr size_t TRIANGLE_RECORD_FIXED = 170;
  static constexpr size_t POINT_RECORD_FIXED = 162;
  static constexpr size_t SUBMESH_ENTRY_SIZE = 222;

  // The file's bytes in `bytes`. False, with the reason in `error` and `bytes` empty, when a
  // name or texture name does not fit its field, a record would pass 2 GiB, an override names
  // a word the kind's record does not have, the kind is none of the three, or `truncateTo` is
  // past the end.
  static bool Build(const SModelFile& file, std::vector<uint8_t>& bytes, std::string& error);

  // Build, then write the bytes to `path` (replacing it). False with the reason in `error`;
  // a file that could not be written completely is removed.
  static bool Save(const SModelFile& file, const std::string& path, std::string& error);

  // What would make the loader read a model wrongly although it can be written: vertices
  // that are not whole triangles, sub-meshes whose triangles do not add up to the vertices,
  // triangle indices outside the points (or above the 16 bits the loader keeps), two models
  // of one name (the second could not be found by name). One line a problem; empty when sound.
  static std::vector<std::string> Check(const SModelFile& file);

  // Record offset of a word of the kind's record; -1 when that kind has no such word.
  static int FieldOffset(EModelKind kind, EModelField field);
};

}  // namespace zelmodelfile
