// In-memory description of one model file (.ZELM meshes, .ZELT triangle lists, .ZELP point
// lists), as CModelFileWriter lays it out. It holds what an author chooses; counts, offsets and
// record sizes are derived by the writer. `overrides`, `modelCountOverride` and `truncateTo`
// exist only to make damaged files for the loader's tests: the text format cannot set them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zelmodelfile {

// The first int32 of a file; the loader does not look at the extension.
enum EModelKind : int32_t {
  MODEL_KIND_MESH = 4026,       // .ZELM
  MODEL_KIND_TRIANGLES = 4027,  // .ZELT
  MODEL_KIND_POINTS = 4028,     // .ZELP
};

// Sub-mesh flag bits as the loader reads them.
constexpr uint32_t SUBMESH_DIFFUSE_ALPHA = 0x00000001;  // the low 28 bits equal to 1
constexpr uint32_t SUBMESH_SMOOTH = 0x10000000;         // "_SR_SMOOTH" render settings
constexpr uint32_t SUBMESH_NO_CLAMP = 0x20000000;       // texture clamping off

// Longest texts the fixed fields hold, without their terminating zero.
constexpr size_t MODEL_NAME_MAX = 49;
constexpr size_t TEXTURE_NAME_MAX = 99;

struct SModelVertex {
  float x = 0, y = 0, z = 0;
  float nx = 0, ny = 0, nz = 0;
  float u = 0, v = 0;
};

struct SModelPoint {
  float x = 0, y = 0, z = 0;
};

struct SModelColour {
  float r = 1, g = 1, b = 1, a = 1;
};

struct SModelSubMesh {
  SModelColour diffuse;
  SModelColour ambient;
  SModelColour specular{0, 0, 0, 1};
  float power = 0;
  uint32_t flags = 0;
  // The sub-mesh takes the next triangleCount triangles of the model's vertex list.
  int32_t triangleCount = 0;
  std::string texture;  // UTF-8; empty for an untextured sub-mesh
  int32_t alphaTexture = 0;
};

// The record words a damaged file may carry in place of the value the writer computes.
enum class EModelField {
  RecordSize,
  VertexOffset,    // .ZELM
  VertexCount,     // .ZELM
  TexCoordOffset,  // .ZELM, counted from record offset 4
  SubMeshOffset,   // .ZELM
  SubMeshCount,    // .ZELM
  PointOffset,     // .ZELT, .ZELP
  PointCount,      // .ZELT, .ZELP
  TriangleOffset,  // .ZELT
  TriangleCount,   // .ZELT
};

struct SModel {
  std::string name;  // UTF-8, at most MODEL_NAME_MAX bytes
  // Row-major, row vectors: the translation is the fourth row.
  std::array<float, 16> transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Minimum x, y, z, maximum x, y, z; computed from the positions when not given.
  std::optional<std::array<float, 6>> box;

  // .ZELM: a triangle list, three vertices a triangle. With no sub-meshes the file has no
  // sub-mesh entries and the loader makes one sub-mesh of the whole model.
  std::vector<SModelVertex> vertices;
  std::vector<SModelSubMesh> subMeshes;

  // .ZELT and .ZELP.
  std::vector<SModelPoint> points;
  std::vector<std::array<int32_t, 3>> triangles;  // .ZELT: point indices, written as given

  // Damage: written in place of the computed word.
  std::map<EModelField, int32_t> overrides;
};

struct SModelFile {
  EModelKind kind = MODEL_KIND_MESH;
  std::vector<SModel> models;

  // Damage: a model count other than models.size(), and a file cut to its first bytes.
  std::optional<int32_t> modelCountOverride;
  std::optional<size_t> truncateTo;
};

}  // namespace zelmodelfile
