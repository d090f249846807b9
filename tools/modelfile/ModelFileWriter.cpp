// Model-file layout. A record is built in its own buffer with its computed words, then the
// overrides are written over those words, so a damaged record differs from the sound one in
// exactly the words that were asked for.
#include "ModelFileWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <set>

namespace zelmodelfile {

namespace {

// Appends little-endian fixed-width values; the host's byte order never matters.
class CBytes {
 public:
  // The buffer is held by reference, so it must outlive this object. Values go at its current end,
  // which makes the order of the calls the layout of the file.
  explicit CBytes(std::vector<uint8_t>& out) : m_out(out) {}
  void U32(uint32_t value) {
    // Lowest byte first: 0x12345678 goes out as 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8) m_out.push_back(static_cast<uint8_t>(value >> shift));
  }
  void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
  void F32(float value) {
    uint32_t bits = 0;
    static_assert(sizeof bits == sizeof value, "32-bit float");
    // memcpy takes the float's bits without breaking the aliasing rules.
    std::memcpy(&bits, &value, sizeof bits);
    U32(bits);
  }
  void Zeros(size_t count) { m_out.insert(m_out.end(), count, 0); }
  // `text` and zeros up to `width`; the caller made sure it leaves room for a terminator.
  void Text(const std::string& text, size_t width) {
    m_out.insert(m_out.end(), text.begin(), text.end());
    // The subtraction is unsigned: a text longer than `width` would wrap to a huge count. That is
    // why Build checks model names, and MeshRecord texture names, before they get here.
    Zeros(width - text.size());
  }
  void Colour(const SModelColour& c) {
    F32(c.r);
    F32(c.g);
    F32(c.b);
    F32(c.a);
  }

 private:
  std::vector<uint8_t>& m_out;
};

// Overwrites four bytes that are already in the buffer and never grows it, so `at + 3` must lie
// inside. Build uses it to lay an override over a computed word.
void PutI32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

// Where one 32-bit word lies in a record of one kind, in bytes from the record's start.
struct SFieldPlace {
  EModelKind kind;
  EModelField field;
  int offset;
};

// These offsets must match the order of the writes in MeshRecord and ListRecord; nothing derives
// one from the other. In a mesh, size 4 + name 50 + 4 zeros puts VertexOffset at 58, while the
// other kinds have no such gap and start at 54. If a write moves there without its row here, an
// override lands on the wrong bytes.
constexpr SFieldPlace kFieldPlaces[] = {
    {MODEL_KIND_MESH, EModelField::RecordSize, 0},
    {MODEL_KIND_MESH, EModelField::VertexOffset, 58},
    {MODEL_KIND_MESH, EModelField::VertexCount, 62},
    {MODEL_KIND_MESH, EModelField::TexCoordOffset, 66},
    {MODEL_KIND_MESH, EModelField::SubMeshOffset, 70},
    {MODEL_KIND_MESH, EModelField::SubMeshCount, 74},
    {MODEL_KIND_TRIANGLES, EModelField::RecordSize, 0},
    {MODEL_KIND_TRIANGLES, EModelField::PointOffset, 54},
    {MODEL_KIND_TRIANGLES, EModelField::PointCount, 58},
    {MODEL_KIND_TRIANGLES, EModelField::TriangleOffset, 62},
    {MODEL_KIND_TRIANGLES, EModelField::TriangleCount, 66},
    {MODEL_KIND_POINTS, EModelField::RecordSize, 0},
    {MODEL_KIND_POINTS, EModelField::PointOffset, 54},
    {MODEL_KIND_POINTS, EModelField::PointCount, 58},
};

// The result holds the smallest x, y, z and then the largest x, y, z; without positions it is all
// zeros.
std::array<float, 6> BoxAround(const std::vector<std::array<float, 3>>& positions) {
  if (positions.empty()) return {0, 0, 0, 0, 0, 0};
  // Starts from the first position and not from zeros, so a model reaching from x 5 to 8 gets 5
  // and 8, not 0 and 8.
  std::array<float, 6> box{positions[0][0], positions[0][1], positions[0][2],
                           positions[0][0], positions[0][1], positions[0][2]};
  for (const auto& p : positions) {
    for (int axis = 0; axis < 3; ++axis) {
      box[axis] = std::min(box[axis], p[axis]);
      box[3 + axis] = std::max(box[3 + axis], p[axis]);
    }
  }
  return box;
}

std::array<float, 6> ModelBox(const SModel& model, EModelKind kind) {
  // A box from the description is taken as it stands, without comparing it with the positions.
  if (model.box) return *model.box;
  std::vector<std::array<float, 3>> positions;
  if (kind == MODEL_KIND_MESH) {
    for (const SModelVertex& v : model.vertices) positions.push_back({v.x, v.y, v.z});
  } else {
    for (const SModelPoint& p : model.points) positions.push_back({p.x, p.y, p.z});
  }
  return BoxAround(positions);
}

// Writes the last part of the fixed area, alike in all kinds but for the gap `unread`, which
// brings the box to its end: 78 + 64 + 13 + 24 = 179 for a mesh, 70 + 64 + 12 + 24 = 170 for
// triangles, 62 + 64 + 12 + 24 = 162 for points.
void TransformAndBox(CBytes& out, const SModel& model, EModelKind kind, size_t unread) {
  for (float value : model.transform) out.F32(value);
  out.Zeros(unread);
  for (float value : ModelBox(model, kind)) out.F32(value);
}

std::string Quoted(const SModel& model) { return "model \"" + model.name + "\""; }

// Size of a record of a fixed part and arrays of (count, stride); false when it passes int32.
bool RecordSize(size_t fixed, const std::vector<std::pair<size_t, size_t>>& arrays, int32_t& size) {
  const size_t limit = static_cast<size_t>(std::numeric_limits<int32_t>::max());
  size_t total = fixed;
  for (const auto& [count, stride] : arrays) {
    // Dividing the room that is left, instead of multiplying first, keeps the test itself from
    // overflowing. A stride must not be 0.
    if (count > (limit - total) / stride) return false;
    total += count * stride;
  }
  size = static_cast<int32_t>(total);
  return true;
}

// Appends to `record`, which must come in empty because the offsets count from its start. The
// name's length is already checked by Build, and the failures here are found before the first byte
// is written.
bool MeshRecord(const SModel& model, std::vector<uint8_t>& record, std::string& error) {
  int32_t size = 0;
  const size_t n = model.vertices.size();
  // Once the total fits an int32, so do the counts and offsets cast below, since none of them is
  // larger than the total.
  if (!RecordSize(CModelFileWriter::MESH_RECORD_FIXED,
                  {{n, 24}, {n, 8}, {model.subMeshes.size(), CModelFileWriter::SUBMESH_ENTRY_SIZE}},
                  size)) {
    error = Quoted(model) + " is too large for a model record";
    return false;
  }
  for (const SModelSubMesh& sub : model.subMeshes) {
    if (sub.texture.size() > TEXTURE_NAME_MAX) {
      error = Quoted(model) + ": texture name \"" + sub.texture + "\" is longer than " +
              std::to_string(TEXTURE_NAME_MAX) + " bytes";
      return false;
    }
  }
  // The arrays follow one another without gaps. With 3 vertices and 1 sub-mesh: vertices at 179,
  // texture coordinates at 179 + 72 = 251, table at 251 + 24 = 275, record size 275 + 222 = 497.
  const int32_t vertexOffset = static_cast<int32_t>(CModelFileWriter::MESH_RECORD_FIXED);
  const int32_t texOffset = vertexOffset + static_cast<int32_t>(n * 24);
  const int32_t tableOffset = texOffset + static_cast<int32_t>(n * 8);

  CBytes out(record);
  out.I32(size);
  out.Text(model.name, 50);
  out.Zeros(4);
  out.I32(vertexOffset);
  out.I32(static_cast<int32_t>(n));
  out.I32(texOffset - 4);  // this one counts from record offset 4
  out.I32(tableOffset);
  out.I32(static_cast<int32_t>(model.subMeshes.size()));
  TransformAndBox(out, model, MODEL_KIND_MESH, 13);
  for (const SModelVertex& v : model.vertices) {
    out.F32(v.x);
    out.F32(v.y);
    out.F32(v.z);
    out.F32(v.nx);
    out.F32(v.ny);
    out.F32(v.nz);
  }
  for (const SModelVertex& v : model.vertices) {
    out.F32(v.u);
    out.F32(v.v);
  }
  // Each entry must come to SUBMESH_ENTRY_SIZE, which the record size was computed with: 50 + 3 *
  // 16 + 4 + 4 + 4 + 4 + 100 + 4 + 4 = 222.
  for (const SModelSubMesh& sub : model.subMeshes) {
    out.Zeros(50);
    out.Colour(sub.diffuse);
    out.Colour(sub.ambient);
    out.Colour(sub.specular);
    out.F32(sub.power);
    out.U32(sub.flags);
    out.Zeros(4);
    out.I32(sub.triangleCount);
    out.Text(sub.texture, 100);
    out.I32(sub.alphaTexture);
    out.Zeros(4);
  }
  return true;
}

// Serves both point kinds: a points record is a triangles record without the triangle offset and
// count, hence 170 - 8 = 162 fixed bytes.
bool ListRecord(const SModel& model, EModelKind kind, std::vector<uint8_t>& record,
                std::string& error) {
  const bool withTriangles = kind == MODEL_KIND_TRIANGLES;
  const size_t fixed = withTriangles ? CModelFileWriter::TRIANGLE_RECORD_FIXED
                                     : CModelFileWriter::POINT_RECORD_FIXED;
  // In a points file, triangles left in the description count as 0 here and are not written below,
  // so size and content agree.
  const size_t triangles = withTriangles ? model.triangles.size() : 0;
  int32_t size = 0;
  if (!RecordSize(fixed, {{model.points.size(), 12}, {triangles, 12}}, size)) {
    error = Quoted(model) + " is too large for a model record";
    return false;
  }
  CBytes out(record);
  out.I32(size);
  out.Text(model.name, 50);
  out.I32(static_cast<int32_t>(fixed));
  out.I32(static_cast<int32_t>(model.points.size()));
  if (withTriangles) {
    // Triangles start behind the points: with 4 points, 170 + 48 = 218.
    out.I32(static_cast<int32_t>(fixed + model.points.size() * 12));
    out.I32(static_cast<int32_t>(triangles));
  }
  TransformAndBox(out, model, kind, 12);
  for (const SModelPoint& p : model.points) {
    out.F32(p.x);
    out.F32(p.y);
    out.F32(p.z);
  }
  if (withTriangles) {
    for (const auto& tri : model.triangles) {
      for (int32_t index : tri) out.I32(index);
    }
  }
  return true;
}

}  // namespace

int CModelFileWriter::FieldOffset(EModelKind kind, EModelField field) {
  for (const SFieldPlace& place : kFieldPlaces) {
    if (place.kind == kind && place.field == field) return place.offset;
  }
  return -1;
}

// Works in a local buffer that is swapped into `bytes` at the very end, so a failure at any step
// leaves the caller with an empty result and not half a file.
bool CModelFileWriter::Build(const SModelFile& file, std::vector<uint8_t>& bytes,
                             std::string& error) {
  bytes.clear();
  if (file.kind != MODEL_KIND_MESH && file.kind != MODEL_KIND_TRIANGLES &&
      file.kind != MODEL_KIND_POINTS) {
    error = "unknown model file kind " + std::to_string(static_cast<int32_t>(file.kind));
    return false;
  }
  if (file.models.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    error = "too many models";
    return false;
  }
  std::vector<uint8_t> out;
  CBytes header(out);
  header.I32(file.kind);
  // The override changes the number in the header alone; the loop below still writes every model.
  header.I32(file.modelCountOverride.value_or(static_cast<int32_t>(file.models.size())));

  for (const SModel& model : file.models) {
    if (model.name.size() > MODEL_NAME_MAX) {
      error = Quoted(model) + ": the name is longer than " + std::to_string(MODEL_NAME_MAX) +
              " bytes";
      return false;
    }
    std::vector<uint8_t> record;
    const bool built = file.kind == MODEL_KIND_MESH ? MeshRecord(model, record, error)
                                                    : ListRecord(model, file.kind, record, error);
    if (!built) return false;
    // Applied to the finished record, so a changed count or offset moves nothing and the record
    // keeps its real length.
    for (const auto& [field, value] : model.overrides) {
      const int at = FieldOffset(file.kind, field);
      if (at < 0) {
        error = Quoted(model) + ": this kind of record has no such word to override";
        return false;
      }
      PutI32(record, static_cast<size_t>(at), value);
    }
    // Counts the real bytes, not the size word, which an override may have changed.
    if (out.size() + record.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
      error = "the file would pass 2 GiB";
      return false;
    }
    out.insert(out.end(), record.begin(), record.end());
  }

  // The cut comes last and may fall inside a record or even the header. Cutting to the present
  // size changes nothing; a larger size is refused, since resize would pad the file.
  if (file.truncateTo) {
    if (*file.truncateTo > out.size()) {
      error = "cannot cut a file of " + std::to_string(out.size()) + " bytes to " +
              std::to_string(*file.truncateTo);
      return false;
    }
    out.resize(*file.truncateTo);
  }
  bytes.swap(out);
  return true;
}

bool CModelFileWriter::Save(const SModelFile& file, const std::string& path, std::string& error) {
  std::vector<uint8_t> bytes;
  // Build runs before the file is opened, because opening empties it: a description that cannot be
  // built leaves an existing file as it was.
  if (!Build(file, bytes, error)) return false;
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  if (!stream) {
    error = "cannot create " + path;
    return false;
  }
  stream.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a full disk may show up only here; the stream is
  // therefore tested after it.
  stream.close();
  if (!stream) {
    std::remove(path.c_str());
    error = "cannot write " + path;
    return false;
  }
  return true;
}

// Goes through all models and collects every finding instead of stopping at the first. A points
// file is checked for repeated names only.
std::vector<std::string> CModelFileWriter::Check(const SModelFile& file) {
  std::vector<std::string> problems;
  std::set<std::string> names;
  for (const SModel& model : file.models) {
    if (!names.insert(model.name).second) {
      problems.push_back(Quoted(model) + " appears twice; the second cannot be found by name");
    }
    if (file.kind == MODEL_KIND_MESH) {
      const size_t n = model.vertices.size();
      if (n % 3 != 0) {
        problems.push_back(Quoted(model) + ": " + std::to_string(n) +
                           " vertices are not whole triangles");
      }
      // A model without sub-meshes has no counts to compare, so only the test for whole triangles
      // applies to it.
      if (!model.subMeshes.empty()) {
        // Summed in 64 bits, so that large counts cannot overflow before the comparison.
        int64_t triangles = 0;
        for (const SModelSubMesh& sub : model.subMeshes) {
          if (sub.triangleCount < 0) {
            problems.push_back(Quoted(model) + ": a sub-mesh has a negative triangle count");
          }
          triangles += sub.triangleCount;
        }
        if (triangles * 3 != static_cast<int64_t>(n)) {
          problems.push_back(Quoted(model) + ": the sub-meshes hold " + std::to_string(triangles) +
                             " triangles but the model has " + std::to_string(n) + " vertices");
        }
      }
    } else if (file.kind == MODEL_KIND_TRIANGLES) {
      // The loader keeps only the low 16 bits of an index.
      const int64_t reachable = std::min<int64_t>(static_cast<int64_t>(model.points.size()), 65536);
      for (size_t t = 0; t < model.triangles.size(); ++t) {
        for (int32_t index : model.triangles[t]) {
          // With 70000 points, index 65535 passes but 65536 is reported: its low 16 bits are 0, so
          // the loader would take point 0.
          if (index < 0 || index >= reachable) {
            problems.push_back(Quoted(model) + ": triangle " + std::to_string(t) +
                               " names point " + std::to_string(index) + " of " +
                               std::to_string(model.points.size()));
            // One line a triangle is enough, even when several of its indices are bad.
            break;
          }
        }
      }
    }
  }
  return problems;
}

}  // namespace zelmodelfile
