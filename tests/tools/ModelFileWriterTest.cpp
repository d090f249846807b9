// The model-file writer and zelmodel: the bytes at the places the engine's loader reads them,
// the checks that keep faulty data out of the data pack, damaged files that differ from a sound
// one in exactly the intended words, and the text description through the command.
#include "ModelFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>

#include "ModelFileCommand.h"
#include "ModelTextReader.h"
#include "support/LampModel.h"
#include "support/TestSupport.h"

namespace {

using namespace zelmodelfile;

// Joins four bytes, lowest first, in an unsigned number so that the top byte can be shifted
// without overflow. at() throws past the end, so a file that is too short fails the test instead
// of reading outside the vector.
int32_t I32At(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(bytes.at(at + i)) << (8 * i);
  return static_cast<int32_t>(bits);
}

// Copies the bits with memcpy, which gives the float exactly as stored. A cast would convert the
// number instead.
float F32At(const std::vector<uint8_t>& bytes, size_t at) {
  const uint32_t bits = static_cast<uint32_t>(I32At(bytes, at));
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failure
// the caller goes on with the bytes Build left, so tests that index into them rely on at() or on
// their own size check.
std::vector<uint8_t> BuildOrFail(const SModelFile& file) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(CModelFileWriter::Build(file, bytes, error)) << error;
  return bytes;
}

// Two meshes: "Lamp" (15 vertices in sub-meshes of 2 and 3 triangles, the second textured)
// and "Post" (3 vertices, no sub-mesh entries).
SModelFile MeshFixture() {
  SModelFile file;
  file.kind = MODEL_KIND_MESH;
  SModel lamp = moru_test::LampModel();
  // Element 14 is the z translation, expected at 56 bytes into the transform (14 * 4). Setting it
  // here gives that word a value of its own.
  lamp.transform[14] = 30;
  lamp.subMeshes[1].alphaTexture = 1;
  file.models = {lamp, moru_test::PostModel()};
  return file;
}

// "Hit": four points and two triangles, one index above 16 bits as the loader's tests need.
SModelFile TriangleFixture() {
  SModelFile file;
  file.kind = MODEL_KIND_TRIANGLES;
  SModel hit;
  hit.name = "Hit";
  hit.points = {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  // 65537 is far past the four points, and Build must still write it unchanged: finding bad
  // indices is the work of Check. Cut to 16 bits it would become 1, a valid point, and the damage
  // would be hidden.
  hit.triangles = {{0, 1, 2}, {0, 2, 65537}};
  file.models = {hit};
  return file;
}

SModelFile PointFixture() {
  SModelFile file;
  file.kind = MODEL_KIND_POINTS;
  SModel spots;
  spots.name = "Spots";
  // The signs are mixed so that neither point is a corner of the box: the smallest x, -4, and the
  // largest y, 5, come from the second point, but the largest x, 1, from the first.
  spots.points = {{1, 2, 3}, {-4, 5, -6}};
  spots.transform[13] = 7;
  file.models = {spots};
  return file;
}

// Returns a new file each time, so a test can spoil its copy without touching the one it compares
// with. Any kind that is neither mesh nor triangles gives the point list.
SModelFile Fixture(EModelKind kind) {
  if (kind == MODEL_KIND_MESH) return MeshFixture();
  return kind == MODEL_KIND_TRIANGLES ? TriangleFixture() : PointFixture();
}

// The fixtures with the triangle list's out-of-range index mended: what Check must accept.
SModelFile SoundFixture(EModelKind kind) {
  SModelFile file = Fixture(kind);
  // 3 is the last of the four points, the highest index that Check accepts here.
  if (kind == MODEL_KIND_TRIANGLES) file.models[0].triangles[1][2] = 3;
  return file;
}

// ---- Written bytes at the loader's offsets ----

struct SFieldCase {
  const char* field;
  EModelKind kind;
  size_t offset;  // from the start of the file
  bool isFloat;
  // A double holds every 32-bit integer exactly, so one column serves both kinds of field. isFloat
  // decides how it is compared.
  double value;
};

// GoogleTest finds this by the argument's type and prints the field name in place of raw bytes. It
// has to stay in the same namespace as the struct.
void PrintTo(const SFieldCase& c, std::ostream* os) { *os << c.field; }

class ModelFileLayoutTest : public ::testing::TestWithParam<SFieldCase> {};

// Builds the fixture anew and reads one word, so each wrong field fails by itself. In the table,
// 667 is the first sub-mesh entry (8 + 179 + 480) and 889 the second, 222 bytes on.
TEST_P(ModelFileLayoutTest, FieldHoldsValue) {
  const SFieldCase& c = GetParam();
  const std::vector<uint8_t> bytes = BuildOrFail(Fixture(c.kind));
  if (c.isFloat) {
    // The value is narrowed to float first, since 0.1 as a double and as a float are different
    // numbers.
    EXPECT_FLOAT_EQ(F32At(bytes, c.offset), static_cast<float>(c.value)) << c.field;
  } else {
    EXPECT_EQ(I32At(bytes, c.offset), static_cast<int64_t>(c.value)) << c.field;
  }
}

// Mesh record 0 starts at 8 and is 179 + 15 * 32 + 2 * 222 = 1103 bytes; record 1 at 1111.
// Triangle record: 170 + 4 * 12 + 2 * 12 = 242 bytes; point record: 162 + 2 * 12 = 186.
const SFieldCase kFieldCases[] = {
    {"mesh kind", MODEL_KIND_MESH, 0, false, 4026},
    {"mesh model count", MODEL_KIND_MESH, 4, false, 2},
    {"mesh record size", MODEL_KIND_MESH, 8, false, 1103},
    {"vertex array offset", MODEL_KIND_MESH, 8 + 58, false, 179},
    {"vertex count", MODEL_KIND_MESH, 8 + 62, false, 15},
    {"texcoord offset from record+4", MODEL_KIND_MESH, 8 + 66, false, 179 + 360 - 4},
    {"sub-mesh table offset", MODEL_KIND_MESH, 8 + 70, false, 179 + 480},
    {"sub-mesh count", MODEL_KIND_MESH, 8 + 74, false, 2},
    {"transform m00", MODEL_KIND_MESH, 8 + 78, true, 1},
    {"transform m30 (translation x)", MODEL_KIND_MESH, 8 + 78 + 48, true, 10},
    {"transform m32 (translation z)", MODEL_KIND_MESH, 8 + 78 + 56, true, 30},
    {"box min x", MODEL_KIND_MESH, 8 + 155, true, 0},
    {"box min y", MODEL_KIND_MESH, 8 + 155 + 4, true, 0.5},
    {"box min z", MODEL_KIND_MESH, 8 + 155 + 8, true, -14},
    {"box max x", MODEL_KIND_MESH, 8 + 155 + 12, true, 14},
    {"box max y", MODEL_KIND_MESH, 8 + 155 + 16, true, 14.5},
    {"box max z", MODEL_KIND_MESH, 8 + 155 + 20, true, 0},
    {"vertex 6 x", MODEL_KIND_MESH, 8 + 179 + 6 * 24, true, 6},
    {"vertex 6 normal y", MODEL_KIND_MESH, 8 + 179 + 6 * 24 + 16, true, 1},
    {"vertex 6 u", MODEL_KIND_MESH, 8 + 4 + 535 + 6 * 8, true, 6 * 0.1f},
    {"vertex 6 v", MODEL_KIND_MESH, 8 + 4 + 535 + 6 * 8 + 4, true, 1 - 6 * 0.1f},
    {"sub 0 diffuse r", MODEL_KIND_MESH, 667 + 50, true, 0.2f},
    {"sub 0 diffuse a", MODEL_KIND_MESH, 667 + 62, true, 0.5f},
    {"sub 0 ambient r (default)", MODEL_KIND_MESH, 667 + 66, true, 1},
    {"sub 0 specular r (default)", MODEL_KIND_MESH, 667 + 82, true, 0},
    {"sub 0 specular a (default)", MODEL_KIND_MESH, 667 + 94, true, 1},
    {"sub 0 power", MODEL_KIND_MESH, 667 + 98, true, 8},
    {"sub 0 flags", MODEL_KIND_MESH, 667 + 102, false, 0x10000001},
    {"sub 0 triangles", MODEL_KIND_MESH, 667 + 110, false, 2},
    {"sub 0 no texture", MODEL_KIND_MESH, 667 + 114, false, 0},
    {"sub 0 alpha texture", MODEL_KIND_MESH, 667 + 214, false, 0},
    {"sub 1 flags", MODEL_KIND_MESH, 889 + 102, false, 0x20000000},
    {"sub 1 triangles", MODEL_KIND_MESH, 889 + 110, false, 3},
    {"sub 1 alpha texture", MODEL_KIND_MESH, 889 + 214, false, 1},
    {"record 1 size", MODEL_KIND_MESH, 1111, false, 179 + 3 * 32},
    {"record 1 vertex count", MODEL_KIND_MESH, 1111 + 62, false, 3},
    {"record 1 sub-mesh count", MODEL_KIND_MESH, 1111 + 74, false, 0},
    {"record 1 given box min z", MODEL_KIND_MESH, 1111 + 155 + 8, true, -3},
    {"record 1 given box max z", MODEL_KIND_MESH, 1111 + 155 + 20, true, 6},
    {"triangles kind", MODEL_KIND_TRIANGLES, 0, false, 4027},
    {"triangles model count", MODEL_KIND_TRIANGLES, 4, false, 1},
    {"triangles record size", MODEL_KIND_TRIANGLES, 8, false, 242},
    {"point array offset", MODEL_KIND_TRIANGLES, 8 + 54, false, 170},
    {"point count", MODEL_KIND_TRIANGLES, 8 + 58, false, 4},
    {"triangle table offset", MODEL_KIND_TRIANGLES, 8 + 62, false, 218},
    {"triangle count", MODEL_KIND_TRIANGLES, 8 + 66, false, 2},
    {"triangles transform m33", MODEL_KIND_TRIANGLES, 8 + 70 + 60, true, 1},
    {"triangles box max z", MODEL_KIND_TRIANGLES, 8 + 146 + 20, true, 9},
    {"point 1 y", MODEL_KIND_TRIANGLES, 8 + 170 + 12 + 4, true, 2},
    {"triangle 1 index 2 as given", MODEL_KIND_TRIANGLES, 8 + 218 + 12 + 8, false, 65537},
    {"points kind", MODEL_KIND_POINTS, 0, false, 4028},
    {"points record size", MODEL_KIND_POINTS, 8, false, 186},
    {"points array offset", MODEL_KIND_POINTS, 8 + 54, false, 162},
    {"points count", MODEL_KIND_POINTS, 8 + 58, false, 2},
    {"points transform m31", MODEL_KIND_POINTS, 8 + 62 + 52, true, 7},
    {"points box min x", MODEL_KIND_POINTS, 8 + 138, true, -4},
    {"points box max y", MODEL_KIND_POINTS, 8 + 138 + 16, true, 5},
    {"point 1 z", MODEL_KIND_POINTS, 8 + 162 + 12 + 8, true, -6},
};

// No name function is given because the field names contain spaces, which GoogleTest does not
// allow in test names. The tests are numbered, and PrintTo supplies the field's name.
INSTANTIATE_TEST_SUITE_P(Fields, ModelFileLayoutTest, ::testing::ValuesIn(kFieldCases));

// The file is exactly the 8-byte header and its records, with nothing after them. The Post record
// is 179 + 3 * 32 = 275 bytes, and a file without models is the header alone.
TEST(ModelFileWriter, FileEndsAfterTheLastRecord) {
  EXPECT_EQ(BuildOrFail(MeshFixture()).size(), 1111u + 275u);
  EXPECT_EQ(BuildOrFail(TriangleFixture()).size(), 8u + 242u);
  EXPECT_EQ(BuildOrFail(PointFixture()).size(), 8u + 186u);
  SModelFile empty;
  EXPECT_EQ(BuildOrFail(empty).size(), 8u);
}

TEST(ModelFileWriter, TextsAreZeroPaddedAndUnreadBytesZero) {
  const std::vector<uint8_t> bytes = BuildOrFail(MeshFixture());
  // Takes the full width of the field instead of stopping at the first zero, so leftover bytes
  // behind a text are compared too.
  auto text = [&](size_t at, size_t width) {
    return std::string(reinterpret_cast<const char*>(bytes.data() + at), width);
  };
  // The zeros are made with a count because a string literal would end at its first zero. "Lamp"
  // and 46 zeros fill the 50-byte field.
  EXPECT_EQ(text(8 + 4, 50), std::string("Lamp") + std::string(46, '\0'));
  EXPECT_EQ(text(889 + 114, 100), std::string("lamp.jpg") + std::string(92, '\0'));
  // Unread ranges: record 54..57 and 142..154, each sub-mesh entry's 0..49, 106..109, 218..221.
  const std::pair<size_t, size_t> unread[] = {{8 + 54, 4},  {8 + 142, 13}, {667, 50},
                                              {667 + 106, 4}, {667 + 218, 4}, {889, 50}};
  for (const auto& [at, width] : unread) EXPECT_EQ(text(at, width), std::string(width, '\0')) << at;
}

// ---- What the writer refuses ----

struct SBuildErrorCase {
  const char* name;
  // Changes a fresh mesh fixture in one respect, so the reason for the refusal can only be that
  // change.
  std::function<void(SModelFile&)> spoil;
  const char* message;
};

void PrintTo(const SBuildErrorCase& c, std::ostream* os) { *os << c.name; }

class ModelFileBuildErrorTest : public ::testing::TestWithParam<SBuildErrorCase> {};

// Build must return false, say why and hand back no bytes. The message is searched for as a part,
// so the writer may add details around it.
TEST_P(ModelFileBuildErrorTest, RefusedWithReason) {
  SModelFile file = MeshFixture();
  GetParam().spoil(file);
  // Starts with bytes in it, so the last check shows that Build empties its output on failure and
  // does not merely leave it alone.
  std::vector<uint8_t> bytes{1, 2, 3};
  std::string error;
  EXPECT_FALSE(CModelFileWriter::Build(file, bytes, error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  EXPECT_TRUE(bytes.empty());
}

// Each limit is missed by one: 50 bytes where 49 fit, 100 where 99 fit, and a cut at 1387 in a
// file of 1386 bytes. PointCount is a word that mesh records do not have, so overriding it is
// refused, not ignored.
const SBuildErrorCase kBuildErrorCases[] = {
    {"NameOf50Bytes", [](SModelFile& f) { f.models[1].name = std::string(50, 'n'); },
     "name is longer than 49"},
    {"TextureOf100Bytes", [](SModelFile& f) { f.models[0].subMeshes[1].texture = std::string(100, 't'); },
     "longer than 99"},
    {"OverrideNotInKind", [](SModelFile& f) { f.models[0].overrides[EModelField::PointCount] = 1; },
     "no such word"},
    {"UnknownKind", [](SModelFile& f) { f.kind = static_cast<EModelKind>(4029); }, "unknown model file kind 4029"},
    {"CutPastTheEnd", [](SModelFile& f) { f.truncateTo = 1387; }, "cannot cut"},
};

// The case name becomes part of the test's name, so it may hold only letters and digits and must
// not repeat within the table.
INSTANTIATE_TEST_SUITE_P(Cases, ModelFileBuildErrorTest, ::testing::ValuesIn(kBuildErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The other side of the limits: 49 and 99 bytes are accepted and the last byte of each field is
// still the closing zero.
TEST(ModelFileWriter, LongestTextsFit) {
  SModelFile file = MeshFixture();
  file.models[0].name = std::string(49, 'n');
  file.models[0].subMeshes[1].texture = std::string(99, 't');
  const std::vector<uint8_t> bytes = BuildOrFail(file);
  EXPECT_EQ(bytes.at(8 + 4 + 48), 'n');
  EXPECT_EQ(bytes.at(8 + 4 + 49), 0);
  EXPECT_EQ(bytes.at(889 + 114 + 98), 't');
  EXPECT_EQ(bytes.at(889 + 114 + 99), 0);
}

// ---- What Check finds ----

struct SCheckCase {
  const char* name;
  EModelKind kind;
  std::function<void(SModelFile&)> spoil;
  const char* problem;
};

void PrintTo(const SCheckCase& c, std::ostream* os) { *os << c.name; }

class ModelFileCheckTest : public ::testing::TestWithParam<SCheckCase> {};

// First makes sure that Check finds nothing in the sound fixture. The one problem reported
// afterwards then comes from the change, and no change may set off a second report.
TEST_P(ModelFileCheckTest, FindsTheProblem) {
  SModelFile file = SoundFixture(GetParam().kind);
  ASSERT_TRUE(CModelFileWriter::Check(file).empty());
  GetParam().spoil(file);
  const std::vector<std::string> problems = CModelFileWriter::Check(file);
  // ASSERT, because the next line reads problems[0].
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find(GetParam().problem), std::string::npos) << problems[0];
}

// The numbers in the messages follow from the fixture: with its second sub-mesh cut from 3
// triangles to 2, the lamp has 4 triangles, or 12 vertices, against 15. Index 4 of 4 is the first
// one past the end.
const SCheckCase kCheckCases[] = {
    {"LooseVerticesNotTriangles", MODEL_KIND_MESH, [](SModelFile& f) { f.models[1].vertices.pop_back(); },
     "2 vertices are not whole triangles"},
    {"SubMeshesMissVertices", MODEL_KIND_MESH, [](SModelFile& f) { f.models[0].subMeshes[1].triangleCount = 2; },
     "hold 4 triangles but the model has 15 vertices"},
    {"DuplicateName", MODEL_KIND_MESH, [](SModelFile& f) { f.models[1].name = "Lamp"; }, "appears twice"},
    {"IndexPastPoints", MODEL_KIND_TRIANGLES, [](SModelFile& f) { f.models[0].triangles[1][2] = 4; },
     "triangle 1 names point 4 of 4"},
    {"NegativeIndex", MODEL_KIND_TRIANGLES, [](SModelFile& f) { f.models[0].triangles[0][0] = -1; },
     "names point -1"},
    {"IndexAbove16BitsWithEnoughPoints", MODEL_KIND_TRIANGLES,
     [](SModelFile& f) {
       // With 70000 points the index names an existing point, so the refusal can only come from
       // the 16-bit limit. Without the resize the range check alone would explain it.
       f.models[0].points.resize(70000);
       f.models[0].triangles[1][2] = 65537;
     },
     "names point 65537 of 70000"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ModelFileCheckTest, ::testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Damaged files ----

struct SDamageCase {
  const char* name;
  EModelKind kind;
  // Either overrides a written word or changes one number in the model. It must not change the
  // size of any array, or the whole layout would move.
  std::function<void(SModelFile&)> damage;
  size_t offset;  // the one word that must differ
  int32_t value;
};

void PrintTo(const SDamageCase& c, std::ostream* os) { *os << c.name; }

class ModelFileDamageTest : public ::testing::TestWithParam<SDamageCase> {};

// Builds the fixture with and without the damage and compares every byte. This relies on Build
// writing what Check would refuse, and on an override changing its own word without moving the
// data it describes.
TEST_P(ModelFileDamageTest, OnlyTheIntendedWordDiffers) {
  const SDamageCase& c = GetParam();
  const std::vector<uint8_t> sound = BuildOrFail(Fixture(c.kind));
  SModelFile file = Fixture(c.kind);
  c.damage(file);
  const std::vector<uint8_t> damaged = BuildOrFail(file);
  // Must hold before the loop, which reads both files with the same index.
  ASSERT_EQ(damaged.size(), sound.size());
  EXPECT_EQ(I32At(damaged, c.offset), c.value);
  for (size_t i = 0; i < sound.size(); ++i) {
    // Passes over the four bytes of the intended word, which has just been compared with its
    // value.
    if (i >= c.offset && i < c.offset + 4) continue;
    ASSERT_EQ(damaged[i], sound[i]) << "byte " << i << " changed too";
  }
}

// The largest 32-bit signed number, so multiplying it by any element size above one no longer fits
// in 32 bits.
constexpr int32_t kHuge = 0x7FFFFFFF;

// Some values miss by one, such as 243 in a triangle record of 242 bytes and 187 in a point record
// of 186. The texture coordinate offset 1200 is past its record of 1103 bytes but still inside the
// file, so comparing it with the file's length would not find it. 0x40000000 triangles overflow
// once multiplied by three.
const SDamageCase kDamageCases[] = {
    {"RecordSizeZero", MODEL_KIND_MESH, [](SModelFile& f) { f.models[0].overrides[EModelField::RecordSize] = 0; },
     8, 0},
    {"SecondRecordSizeZero", MODEL_KIND_MESH,
     [](SModelFile& f) { f.models[1].overrides[EModelField::RecordSize] = 0; }, 1111, 0},
    {"RecordSizePastEnd", MODEL_KIND_MESH,
     [](SModelFile& f) { f.models[1].overrides[EModelField::RecordSize] = 5000; }, 1111, 5000},
    {"VertexOffsetPastEnd", MODEL_KIND_MESH,
     [](SModelFile& f) { f.models[0].overrides[EModelField::VertexOffset] = 90000; }, 8 + 58, 90000},
    {"TexCoordOffsetPastEnd", MODEL_KIND_MESH,
     [](SModelFile& f) { f.models[0].overrides[EModelField::TexCoordOffset] = 1200; }, 8 + 66, 1200},
    {"SubMeshTablePastEnd", MODEL_KIND_MESH,
     [](SModelFile& f) { f.models[0].overrides[EModelField::SubMeshOffset] = -8; }, 8 + 70, -8},
    {"VertexCountOverflows", MODEL_KIND_MESH,
     [](SModelFile& f) { f.models[0].overrides[EModelField::VertexCount] = kHuge; }, 8 + 62, kHuge},
    {"SubMeshCountOverflows", MODEL_KIND_MESH,
     [](SModelFile& f) { f.models[0].overrides[EModelField::SubMeshCount] = kHuge; }, 8 + 74, kHuge},
    {"SubMeshTrianglesOverflow", MODEL_KIND_MESH,
     [](SModelFile& f) { f.models[0].subMeshes[1].triangleCount = 0x40000000; }, 889 + 110, 0x40000000},
    {"ModelCountTooHigh", MODEL_KIND_MESH, [](SModelFile& f) { f.modelCountOverride = 3; }, 4, 3},
    {"ModelCountNegative", MODEL_KIND_POINTS, [](SModelFile& f) { f.modelCountOverride = -1; }, 4, -1},
    {"TriangleIndexPastPoints", MODEL_KIND_TRIANGLES, [](SModelFile& f) { f.models[0].triangles[0][1] = 4; },
     8 + 218 + 4, 4},
    {"PointCountOverflows", MODEL_KIND_TRIANGLES,
     [](SModelFile& f) { f.models[0].overrides[EModelField::PointCount] = kHuge; }, 8 + 58, kHuge},
    {"TriangleTablePastEnd", MODEL_KIND_TRIANGLES,
     [](SModelFile& f) { f.models[0].overrides[EModelField::TriangleOffset] = 243; }, 8 + 62, 243},
    {"TriangleCountOverflows", MODEL_KIND_TRIANGLES,
     [](SModelFile& f) { f.models[0].overrides[EModelField::TriangleCount] = kHuge; }, 8 + 66, kHuge},
    {"PointArrayPastEnd", MODEL_KIND_POINTS,
     [](SModelFile& f) { f.models[0].overrides[EModelField::PointOffset] = 187; }, 8 + 54, 187},
};

INSTANTIATE_TEST_SUITE_P(Cases, ModelFileDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Cuts at places where a loader can run short: before the first byte, inside the kind, inside the
// model count, one byte before the second record and one byte before the end. A length of 0 must
// give an empty file and not count as no cut.
TEST(ModelFileWriter, TruncatedFileIsThePrefix) {
  const std::vector<uint8_t> sound = BuildOrFail(MeshFixture());
  for (size_t length : {size_t{0}, size_t{3}, size_t{6}, size_t{1110}, sound.size() - 1}) {
    SModelFile file = MeshFixture();
    file.truncateTo = length;
    const std::vector<uint8_t> cut = BuildOrFail(file);
    EXPECT_EQ(cut, std::vector<uint8_t>(sound.begin(), sound.begin() + length)) << length;
  }
}

// ---- The text description ----

const char kMeshText[] =
    "# a lamp and a post\n"
    "kind ZELM\n"
    "model Street lamp\n"
    "transform 1 0 0 0  0 1 0 0  0 0 1 0  10 0 30 1\n"
    "submesh\n"
    "  diffuse 0.2 0.4 0.6 0.5\n"
    "  ambient 0.1 0.1 0.1 1\n"
    "  specular 1 1 1 1\n"
    "  power 8\n"
    "  flags smooth diffusealpha\n"
    "  vertex 0 0 0  0 1 0  0 0\n"
    "  vertex 0 1 0  0 1 0  0 1\n"
    "  vertex 1 1 0  0 1 0  1 1\n"
    "submesh\n"
    "  flags noclamp 0x100\n"
    "  texture glass light.png\n"
    "  alphatexture 1\n"
    "  quad -1 2 3 -4 5 0.25 0 0.75 1\n"
    "\n"
    "model Post\n"
    "box -1 -2 -3 4 5 6\n"
    "quad 0 1 1 0 0\n";

// States by hand what kMeshText describes, without using the reader. The two must be changed
// together, and sub-mesh vertices have to be listed in the order of their sub-meshes.
SModelFile MeshTextExpected() {
  SModelFile file;
  file.kind = MODEL_KIND_MESH;
  SModel lamp;
  lamp.name = "Street lamp";
  lamp.transform[12] = 10;
  lamp.transform[14] = 30;
  lamp.vertices = {{0, 0, 0, 0, 1, 0, 0, 0}, {0, 1, 0, 0, 1, 0, 0, 1}, {1, 1, 0, 0, 1, 0, 1, 1}};
  // Corners clockwise from the top left: (-1,2) (3,2) (3,-4) (-1,-4).
  const SModelVertex tl{-1, 2, 5, 0, 0, -1, 0.25f, 0}, tr{3, 2, 5, 0, 0, -1, 0.75f, 0},
      br{3, -4, 5, 0, 0, -1, 0.75f, 1}, bl{-1, -4, 5, 0, 0, -1, 0.25f, 1};
  // A quad becomes two triangles that share the corners top left and bottom right, so its four
  // corners give six vertices and the sub-mesh counts two triangles.
  lamp.vertices.insert(lamp.vertices.end(), {tl, tr, br, tl, br, bl});
  SModelSubMesh first;
  first.diffuse = {0.2f, 0.4f, 0.6f, 0.5f};
  first.ambient = {0.1f, 0.1f, 0.1f, 1};
  first.specular = {1, 1, 1, 1};
  first.power = 8;
  first.flags = SUBMESH_SMOOTH | SUBMESH_DIFFUSE_ALPHA;
  first.triangleCount = 1;
  SModelSubMesh second;
  // A flags statement may mix names and plain numbers, and their bits are combined.
  second.flags = SUBMESH_NO_CLAMP | 0x100;
  second.texture = "glass light.png";
  second.alphaTexture = 1;
  second.triangleCount = 2;
  lamp.subMeshes = {first, second};
  SModel post;
  post.name = "Post";
  // The given box is kept, although the post's vertices only run from 0 to 1. A computed box would
  // fail the comparison.
  post.box = std::array<float, 6>{-1, -2, -3, 4, 5, 6};
  const SModelVertex ptl{0, 1, 0, 0, 0, -1, 0, 0}, ptr{1, 1, 0, 0, 0, -1, 1, 0},
      pbr{1, 0, 0, 0, 0, -1, 1, 1}, pbl{0, 0, 0, 0, 0, -1, 0, 1};
  post.vertices = {ptl, ptr, pbr, ptl, pbr, pbl};
  file.models = {lamp, post};
  return file;
}

// Compares the built bytes and not the structures, so every field that reaches the file is covered
// at once. The layout tests show that those bytes are right.
TEST(ModelTextReader, MeshTextGivesTheDescribedFile) {
  SModelFile parsed;
  std::string error;
  ASSERT_TRUE(CModelTextReader::Parse(kMeshText, "lamp.txt", parsed, error)) << error;
  EXPECT_EQ(BuildOrFail(parsed), BuildOrFail(MeshTextExpected()));
}

TEST(ModelTextReader, QuadFacesMinusZClockwise) {
  SModelFile parsed;
  std::string error;
  ASSERT_TRUE(CModelTextReader::Parse(kMeshText, "lamp.txt", parsed, error)) << error;
  const std::vector<SModelVertex>& v = parsed.models[1].vertices;
  ASSERT_EQ(v.size(), 6u);
  for (size_t t = 0; t < 6; t += 3) {
    // The z part of the cross product of two edges; negative means clockwise with y pointing up.
    // For the first triangle, (0,1) (1,1) (1,0), it is 1 * -1 - 0 * 1 = -1.
    const float cross = (v[t + 1].x - v[t].x) * (v[t + 2].y - v[t].y) -
                        (v[t + 1].y - v[t].y) * (v[t + 2].x - v[t].x);
    EXPECT_LT(cross, 0) << "triangle " << t / 3 << " is not clockwise seen from -Z";
  }
}

// A quad adds its four corners after the points already there, and its triangles must count from
// that place: the loose point is 0, so they are 1 2 3 and 1 3 4. In a point list the same
// statement adds the corners and no triangles.
TEST(ModelTextReader, TriangleAndPointListsWithQuads) {
  SModelFile tri;
  std::string error;
  ASSERT_TRUE(CModelTextReader::Parse("kind ZELT\nmodel Hit\npoint 9 9 9\nquad 0 1 1 0 2\n"
                                      "triangle 0 1 010\n",
                                      "hit.txt", tri, error))
      << error;
  ASSERT_EQ(tri.kind, MODEL_KIND_TRIANGLES);
  ASSERT_EQ(tri.models[0].points.size(), 5u);
  EXPECT_FLOAT_EQ(tri.models[0].points[3].x, 1);  // bottom right
  EXPECT_FLOAT_EQ(tri.models[0].points[3].y, 0);
  EXPECT_FLOAT_EQ(tri.models[0].points[3].z, 2);
  // 010 has to be read as ten, where a parser that guesses the base would give 8. The list has
  // only five points, so this also shows that the reader leaves the range of an index to Check.
  const std::vector<std::array<int32_t, 3>> triangles{{1, 2, 3}, {1, 3, 4}, {0, 1, 10}};  // not octal
  EXPECT_EQ(tri.models[0].triangles, triangles);

  SModelFile points;
  ASSERT_TRUE(CModelTextReader::Parse("kind ZELP\nmodel A\nquad 0 1 1 0 2\nmodel B\npoint 1 2 3\n",
                                      "p.txt", points, error))
      << error;
  ASSERT_EQ(points.models.size(), 2u);
  EXPECT_EQ(points.models[0].points.size(), 4u);
  EXPECT_TRUE(points.models[0].triangles.empty());
  EXPECT_EQ(points.models[1].points.size(), 1u);
}

struct STextErrorCase {
  const char* name;
  const char* text;
  // Most messages begin with the file name and line, so those cases check the reported place
  // together with the reason.
  const char* message;
};

void PrintTo(const STextErrorCase& c, std::ostream* os) { *os << c.name; }

class ModelTextErrorTest : public ::testing::TestWithParam<STextErrorCase> {};

// Looks for the message within the error, since some cases give just a part of it.
TEST_P(ModelTextErrorTest, NamesLineAndReason) {
  SModelFile file;
  std::string error;
  EXPECT_FALSE(CModelTextReader::Parse(GetParam().text, "m.txt", file, error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The line named is that of the faulty statement, with one exception: a sub-mesh with a wrong
// vertex count is noticed only at the next model or at the end of the text, yet reported at the
// line where it started. The two names that are too long have 50 and 100 digits, one more than
// fits.
const STextErrorCase kTextErrorCases[] = {
    {"NoKind", "# nothing\n", "m.txt:1: no kind statement"},
    {"KindNotFirst", "model A\nkind ZELM\n", "m.txt:1: the first statement must be 'kind'"},
    {"UnknownKind", "kind ZELX\n", "m.txt:1: the kind is ZELM, ZELT or ZELP"},
    {"SecondKind", "kind ZELM\nkind ZELT\n", "m.txt:2: a second kind"},
    {"BeforeModel", "kind ZELM\nvertex 0 0 0 0 0 0 0 0\n", "m.txt:2: 'vertex' comes before the first model"},
    {"ModelWithoutName", "kind ZELP\nmodel  \n", "m.txt:2: 'model' needs a name"},
    {"NameTooLong", "kind ZELP\nmodel 01234567890123456789012345678901234567890123456789\n",
     "m.txt:2: the model name is longer than 49"},
    {"TooFewNumbers", "kind ZELM\nmodel A\nvertex 1 2 3\n", "m.txt:3: 'vertex' takes 8 numbers"},
    {"NotANumber", "kind ZELP\nmodel A\npoint 1 2 x\n", "m.txt:3: 'x' is not a finite number"},
    {"NotFinite", "kind ZELP\nmodel A\npoint 1 inf 2\n", "m.txt:3: 'inf' is not a finite number"},
    {"NumberOutOfRange", "kind ZELP\nmodel A\npoint 1 1e99 2\n", "'1e99' is not a finite number"},
    {"MaterialOutsideSubMesh", "kind ZELM\nmodel A\ndiffuse 1 1 1 1\n", "m.txt:3: 'diffuse' belongs to a sub-mesh"},
    {"SubMeshNotTriangles",
     "kind ZELM\nmodel A\nsubmesh\nvertex 0 0 0 0 0 0 0 0\nvertex 0 0 0 0 0 0 0 0\nmodel B\n",
     "m.txt:3: the sub-mesh starting here has 2 vertices"},
    {"LastSubMeshNotTriangles", "kind ZELM\nmodel A\nsubmesh\nvertex 0 0 0 0 0 0 0 0\n",
     "m.txt:3: the sub-mesh starting here has 1 vertices"},
    {"SubMeshAfterLooseVertices", "kind ZELM\nmodel A\nquad 0 1 1 0 0\nsubmesh\n",
     "m.txt:4: the model already has vertices outside sub-meshes"},
    {"TriangleInPointList", "kind ZELP\nmodel A\ntriangle 0 1 2\n", "m.txt:3: 'triangle' does not belong"},
    {"PointInMesh", "kind ZELM\nmodel A\npoint 0 1 2\n", "m.txt:3: 'point' does not belong"},
    {"VertexInTriangleList", "kind ZELT\nmodel A\nvertex 0 0 0 0 0 0 0 0\n", "m.txt:3: 'vertex' does not belong"},
    {"NegativeIndex", "kind ZELT\nmodel A\ntriangle 0 1 -2\n", "m.txt:3: '-2' is not a point index"},
    {"UnknownFlag", "kind ZELM\nmodel A\nsubmesh\nflags shiny\n", "m.txt:4: 'shiny' is not a flag"},
    {"FlagTooLarge", "kind ZELM\nmodel A\nsubmesh\nflags 0x100000000\n", "'0x100000000' is not a flag"},
    {"TextureTooLong",
     "kind ZELM\nmodel A\nsubmesh\ntexture "
     "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789\n",
     "m.txt:4: the texture name is longer than 99"},
    {"QuadArguments", "kind ZELT\nmodel A\nquad 0 1 1 0\n", "m.txt:3: 'quad' takes LEFT TOP RIGHT BOTTOM Z"},
    {"UnknownStatement", "kind ZELM\nmodel A\nfrobnicate 1\n", "m.txt:3: unknown statement 'frobnicate'"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ModelTextErrorTest, ::testing::ValuesIn(kTextErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- zelmodel ----

std::vector<uint8_t> FileBytes(const std::string& path) {
  const std::string text = moru_test::ReadFile(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Runs the real program, whose path the build supplies as ZELMODEL_PATH, and expects the same
// bytes as the writer gives in this process.
TEST(ZelModelCommand, WritesWhatTheTextDescribes) {
  moru_test::CScratchDir dir("zelmodel_roundtrip");
  ASSERT_TRUE(moru_test::WriteFile(dir / "lamp.txt", kMeshText));
  const std::string command =
      std::string(ZELMODEL_PATH) + " '" + (dir / "lamp.txt") + "' '" + (dir / "lamp.zelm") + "'";
  ASSERT_EQ(moru_test::RunTool(command), 0) << command;
  const std::vector<uint8_t> written = FileBytes(dir / "lamp.zelm");
  EXPECT_EQ(written, BuildOrFail(MeshTextExpected()));
  // Makes sure the file reaches the vertex count before the two words are read.
  ASSERT_GE(written.size(), 8u + 62u + 4u);
  EXPECT_EQ(I32At(written, 0), 4026);
  // The lamp's count: three vertices written out and six from the quad.
  EXPECT_EQ(I32At(written, 8 + 62), 9);
}

// Covers both stages at which a description can fail, the reader and then Check. In either case
// the program must end with an error, name the input file and create no output.
TEST(ZelModelCommand, RefusesFaultyDescriptionAndLeavesNoFile) {
  moru_test::CScratchDir dir("zelmodel_refuse");
  const std::pair<const char*, const char*> inputs[] = {
      {"index.txt", "kind ZELT\nmodel A\npoint 0 0 0\ntriangle 0 0 1\n"},  // Check finds it
      {"syntax.txt", "kind ZELT\nmodel A\npoint 0 0\n"},                    // the reader finds it
  };
  for (const auto& [name, text] : inputs) {
    ASSERT_TRUE(moru_test::WriteFile(dir / name, text));
    const std::string output = dir / (std::string(name) + ".zelt");
    // The paths are quoted for the shell, and the error text goes to a file so that the test can
    // search it afterwards.
    const std::string command = std::string(ZELMODEL_PATH) + " '" + (dir / name) + "' '" + output +
                                "' 2>'" + (dir / "err") + "'";
    EXPECT_NE(moru_test::RunTool(command), 0) << name;
    EXPECT_FALSE(moru_test::FileExists(output)) << name;
    EXPECT_NE(moru_test::ReadFile(dir / "err").find(name), std::string::npos)
        << moru_test::ReadFile(dir / "err");
  }
}

// Tells the two exit codes apart: 2 for a wrong number of arguments, together with the usage text,
// and 1 for an input that cannot be opened.
TEST(ZelModelCommand, UsageAndMissingInput) {
  std::ostringstream err;
  EXPECT_EQ(CModelFileCommand::Run({"only-one"}, err), 2);
  EXPECT_NE(err.str().find("usage: zelmodel"), std::string::npos);
  moru_test::CScratchDir dir("zelmodel_missing");
  // Empties the stream so that the next search sees only the second run's message.
  err.str("");
  EXPECT_EQ(CModelFileCommand::Run({dir / "absent.txt", dir / "out.zelm"}, err), 1);
  EXPECT_NE(err.str().find("cannot open"), std::string::npos);
  EXPECT_FALSE(moru_test::FileExists(dir / "out.zelm"));
}

}  // namespace
