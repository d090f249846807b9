// The model loader: the three kinds read field by field, finding models by number and name,
// the queries, and damaged files refused with a log line, never read past their end.
#include "mesh/BaseMeshLoader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "MeshTestSupport.h"
#include "mesh/MeshInfo.h"
#include "mesh/MeshTriInfo.h"
#include "render/VertexBuffer.h"

namespace {

using moru_test::BufferFloats;

using namespace zelmodelfile;
using zelcore::CBaseMeshLoader;
using zelcore::SMeshInfo;
using zelcore::SMeshPointInfo;
using zelcore::SMeshTriInfo;
using Vec3 = zelmath::Vec3<float>;

// Fixture for the loader tests: each test writes a model file built in memory, has m_loader read
// it back and compares the filled record with known values. The loads return 0 or E_FAIL, while
// the box and transform queries return 1 or 0. DamagedModelFileTest below derives from this class
// and runs one body over the kDamages table, so a new kind of damage needs a table row and no new
// test.
class BaseMeshLoaderTest : public moru_test::CMeshTestBase {
 protected:
  // The loader is called with a path and a caller's record each time, so one loader serves several
  // loads in a test, and a record can be loaded a second time to show that old data is replaced.
  CBaseMeshLoader m_loader;
};

// The last triangle stores 65537 for its third corner. That is 0x10001, whose low 16 bits are 1,
// so the loaded corner is point 1 of the four points and passes the range check; cut after the
// check, the index would be refused.
TEST_F(BaseMeshLoaderTest, TriangleListKeepsLow16BitsOfIndices) {
  const std::wstring file = Write("hit.zelt", moru_test::TriangleFile());
  SMeshTriInfo record;
  ASSERT_EQ(m_loader.LoadTriangle(file.c_str(), record, L"Hit", 0x1, false), 0);
  EXPECT_EQ(record.NameModel, L"Hit");
  EXPECT_EQ(record.NumberModel, 0);
  EXPECT_EQ(record.iLoadVertex, 1);
  ASSERT_EQ(record.CountPoint, 4);
  ASSERT_EQ(record.Points.size(), 4u);
  EXPECT_EQ(record.Points[3], Vec3(7, 8, 9));
  ASSERT_EQ(record.CountTri, 2);
  ASSERT_EQ(record.Tris.size(), 2u);
  // 65537 is used as 1.
  EXPECT_EQ(record.Tris[1].a, 0);
  EXPECT_EQ(record.Tris[1].b, 2);
  EXPECT_EQ(record.Tris[1].c, 1);
  EXPECT_EQ(record.Box, zelmath::AABBox3<float>(0, 0, 0, 7, 8, 9));
  EXPECT_FLOAT_EQ(record.Transform.m30, 100.0f);
  // Both file positions are kept in the record because LoadTriangleMesh reads the points and
  // triangles again later from PosBeg. Here the first record's table starts at byte 8 and its data
  // at byte 62.
  EXPECT_EQ(record.PosBegTable, 8u);
  EXPECT_EQ(record.PosBeg, 8u + 54u);
  EXPECT_FALSE(record.FullFileName.empty());
}

TEST_F(BaseMeshLoaderTest, PointListByNumberAndWithoutVertexFlag) {
  const std::wstring file = Write("spots.zelp", moru_test::PointFile());
  SMeshPointInfo spots;
  // The model is picked by number here and by name further down; both ways lead to the same
  // record. Flag 0x1 asks for the points, and without it the load fills in the name, number and
  // box but leaves CountPoint at 0 and Points empty.
  ASSERT_EQ(m_loader.LoadPoint(file.c_str(), spots, 0, 0x1, false), 0);
  EXPECT_EQ(spots.NameModel, L"Spots");
  ASSERT_EQ(spots.CountPoint, 10);
  EXPECT_EQ(spots.Points[9], Vec3(9, 18, -9));
  EXPECT_FLOAT_EQ(spots.Transform.m31, 7.0f);

  SMeshPointInfo bare;
  ASSERT_EQ(m_loader.LoadPoint(file.c_str(), bare, 1, 0, false), 0);
  EXPECT_EQ(bare.NameModel, L"One");
  EXPECT_EQ(bare.NumberModel, 1);
  EXPECT_EQ(bare.CountPoint, 0);
  EXPECT_TRUE(bare.Points.empty());
  EXPECT_EQ(bare.iLoadVertex, 0);
  // The box holds the point (5, 5, 5) although no point was loaded, so it comes from the model's
  // record in the file and is not computed from Points.
  EXPECT_EQ(bare.Box, zelmath::AABBox3<float>(5, 5, 5, 5, 5, 5));

  // A model without points loads with none.
  SMeshPointInfo none;
  ASSERT_EQ(m_loader.LoadPoint(file.c_str(), none, L"None", 0x1, false), 0);
  EXPECT_EQ(none.CountPoint, 0);
}

TEST_F(BaseMeshLoaderTest, PointsReadAgainFromKeptPositions) {
  const std::wstring file = Write("hit.zelt", moru_test::TriangleFile());
  SMeshTriInfo record;
  // Loading without 0x1 leaves the points out but fills in the positions that the next call
  // depends on. LoadTriangleMesh takes no name or number, so a record must have gone through
  // LoadTriangle first.
  ASSERT_EQ(m_loader.LoadTriangle(file.c_str(), record, 1, 0, false), 0);
  EXPECT_EQ(record.CountPoint, 0);
  ASSERT_EQ(m_loader.LoadTriangleMesh(file.c_str(), record), 0);
  EXPECT_EQ(record.NameModel, L"Pad");
  EXPECT_EQ(record.CountPoint, 3);
  EXPECT_EQ(record.CountTri, 1);
  // Read again over loaded data: replaced, not appended.
  ASSERT_EQ(m_loader.LoadTriangleMesh(file.c_str(), record), 0);
  EXPECT_EQ(record.Tris.size(), 1u);

  // 1 << 30 is 1073741824, far past the end of this small file. The position is checked before it
  // is used, and the log line gives the number in decimal.
  record.PosBeg = 1u << 30;
  EXPECT_EQ(m_loader.LoadTriangleMesh(file.c_str(), record), E_FAIL);
  EXPECT_TRUE(LogHas("LoadTriFromZelt. Invalid position beg 1073741824"));
}

TEST_F(BaseMeshLoaderTest, ThreeByteFileIsRefused) {
  const std::wstring file = WriteBytes("tiny.zelm", "\xBA\x0F\x00");
  SMeshInfo record;
  EXPECT_EQ(m_loader.LoadMesh(file.c_str(), record, 0, 0, false), E_FAIL);
  EXPECT_TRUE(LogHas("TestFile. Invalid size file"));
  EXPECT_TRUE(LogHas("LoadMesh. Invalid mesh file"));
  // The count query returns an unsigned number and has no error code, so a refused file looks like
  // a file with 0 models; the log tells the two apart.
  EXPECT_EQ(m_loader.GetCountModel(file.c_str()), 0u);
}

TEST_F(BaseMeshLoaderTest, FileOfAnotherKindLeavesRecordUntouched) {
  const std::wstring file = Write("hit.zelt", moru_test::TriangleFile());
  SMeshInfo record;
  // The name and number are set to values the file does not contain, so that any write by the
  // loader would show.
  record.NameModel = L"before";
  record.NumberModel = 7;
  // A sound file of another kind is not an error: the load returns 0 and does nothing. A caller
  // that needs to know whether a model was really read must look at the record, as the return
  // value does not tell.
  EXPECT_EQ(m_loader.LoadMesh(file.c_str(), record, 0, 0x1, false), 0);
  EXPECT_EQ(record.NameModel, L"before");
  EXPECT_EQ(record.NumberModel, 7);
  EXPECT_TRUE(record.SubMeshes.empty());
  SMeshPointInfo points;
  EXPECT_EQ(m_loader.LoadPoint(file.c_str(), points, 0, 0x1, false), 0);
  EXPECT_EQ(points.CountPoint, 0);
}

TEST_F(BaseMeshLoaderTest, ModelNumberEqualToCountIsNotFound) {
  const std::wstring file = Write("lamp.zelm", moru_test::MeshFile());
  SMeshInfo record;
  // Numbers start at 0 and this file's last model, lamp, is number 2, so 3 is the first number out
  // of range. Two log lines result, one from the reader of this kind and one from LoadMesh, which
  // adds the file.
  EXPECT_EQ(m_loader.LoadMesh(file.c_str(), record, 3, 0, false), E_FAIL);
  EXPECT_TRUE(LogHas("CBaseMeshLoader::LoadMeshFromZelm. Invalid number model = 3"));
  EXPECT_TRUE(LogHas("LoadMesh. Load mesh Number = 3 File: "));
  SMeshInfo first;
  EXPECT_EQ(m_loader.LoadMesh(file.c_str(), first, 0, 0, false), 0);
  EXPECT_EQ(first.NameModel, L"Lamp");
}

TEST_F(BaseMeshLoaderTest, NamesAreCaseSensitive) {
  const std::wstring file = Write("lamp.zelm", moru_test::MeshFile());
  EXPECT_EQ(m_loader.GetNumberModelFromName(file.c_str(), L"Lamp"), 0);
  // Lamp and lamp are two models in one file, numbers 0 and 2. A search that ignored case would
  // return 0 for both and could never reach the second one.
  EXPECT_EQ(m_loader.GetNumberModelFromName(file.c_str(), L"lamp"), 2);
  EXPECT_EQ(m_loader.GetNumberModelFromName(file.c_str(), L"LAMP"), -1);
  EXPECT_TRUE(m_loader.IsFileModel(file.c_str(), L"Post"));
  EXPECT_FALSE(m_loader.IsFileModel(file.c_str(), L"post"));
  SMeshInfo record;
  EXPECT_EQ(m_loader.LoadMesh(file.c_str(), record, L"POST", 0, false), E_FAIL);
  EXPECT_TRUE(LogHas("CBaseMeshLoader::LoadMeshFromZelm. Invalid name model = POST"));
  EXPECT_EQ(m_loader.LoadMesh(file.c_str(), record, L"lamp", 0, false), 0);
  EXPECT_EQ(record.NumberModel, 2);
}

TEST_F(BaseMeshLoaderTest, QueriesCountNamesTransformAndBox) {
  SModelFile five = moru_test::PointFile();
  // The file starts with three models, Spots, One and None. Two renamed copies of One bring it to
  // five, with Four as number 3 and Five as number 4.
  five.models.push_back(five.models[1]);
  five.models.back().name = "Four";
  five.models.push_back(five.models[1]);
  five.models.back().name = "Five";
  const std::wstring file = Write("five.zelp", five);
  EXPECT_EQ(m_loader.GetCountModel(file.c_str()), 5u);
  std::vector<std::wstring> names(2);
  uint32_t count = 99;
  // The size of the vector is the room for names, and the list is never grown. The count is purely
  // a result: the 99 going in is overwritten with 2, the number of names written, although the
  // file has five models.
  EXPECT_EQ(m_loader.GetListNameModel(file.c_str(), names, count), 1);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(names[0], L"Spots");
  EXPECT_EQ(names[1], L"One");
  std::vector<std::wstring> all(8);
  // With room for eight, the count falls to the five models present and the remaining strings are
  // left over, so a caller must go by the count and not by the size of the vector.
  EXPECT_EQ(m_loader.GetListNameModel(file.c_str(), all, count), 1);
  EXPECT_EQ(count, 5u);
  EXPECT_EQ(all[4], L"Five");

  zelmath::Mat4<float> m;
  EXPECT_EQ(m_loader.GetMatrixTransform(m, file.c_str(), L"Spots"), 1);
  EXPECT_FLOAT_EQ(m.m31, 7.0f);
  // Five models have the numbers 0 to 4, so 5 is refused. Failure is 0 here, the value that means
  // success for the Load methods; the two conventions must not be mixed up in a caller's test.
  EXPECT_EQ(m_loader.GetMatrixTransform(m, file.c_str(), 5), 0);
  EXPECT_TRUE(LogHas("CBaseMeshLoader::GetMatrixTransformZelp. Invalid number model = 5"));
  zelmath::AABBox3<float> box;
  EXPECT_EQ(m_loader.GetAABBox(box, file.c_str(), 1), 1);
  EXPECT_EQ(box, zelmath::AABBox3<float>(5, 5, 5, 5, 5, 5));
  EXPECT_EQ(m_loader.GetAABBox(box, file.c_str(), L"Nope"), 0);
  EXPECT_TRUE(LogHas("CBaseMeshLoader::GetAABBoxZelp. Invalid name model = Nope"));

  const std::wstring missing = moru_test::Wide(m_dir / "missing.zelp");
  EXPECT_EQ(m_loader.GetCountModel(missing.c_str()), 0u);
  EXPECT_TRUE(LogHas("GetCountModel. Invalid mesh file"));
  EXPECT_EQ(m_loader.GetAABBox(box, missing.c_str(), 0), 0);
  EXPECT_TRUE(LogHas("GetAABBox. Invalid mesh file"));
}

TEST_F(BaseMeshLoaderTest, MeshWithoutVertexFlagReadsCountsMaterialsAndColours) {
  const std::wstring file = Write("lamp.zelm", moru_test::MeshFile());
  SMeshInfo plain;
  // No render system is started in this test. Without 0x1 no vertex buffers are made, so counts,
  // materials and colours can be read with no device at hand.
  ASSERT_EQ(m_loader.LoadMesh(file.c_str(), plain, L"Lamp", 0, false), 0);
  EXPECT_EQ(plain.iLoadVertex, 0);
  EXPECT_EQ(plain.iLoadTexture, 0);
  // The counts agree with each other at three vertices to a face: 5 faces give 15 vertices, split
  // into 2 faces with 6 vertices and 3 faces with 9.
  EXPECT_EQ(plain.CountVertex, 15u);
  EXPECT_EQ(plain.CountFaces, 5u);
  EXPECT_FLOAT_EQ(plain.Transform.m30, 10.0f);
  ASSERT_EQ(plain.SubMeshes.size(), 2u);
  EXPECT_EQ(plain.SubMeshes[0].CountFacesSub, 2);
  EXPECT_EQ(plain.SubMeshes[0].CountVertexSub, 6);
  EXPECT_EQ(plain.SubMeshes[1].CountVertexSub, 9);
  EXPECT_TRUE(plain.SubMeshes[0].VertexBuffers.empty());
  EXPECT_EQ(plain.SubMeshes[0].Material.TextureClamp, 1);
  EXPECT_EQ(plain.SubMeshes[1].Material.TextureClamp, 0);
  // Neither 0x10 nor 0x4: diffuse and ambient take the defaults; specular and power stay.
  const zelcore::SColorMaterial& c = plain.SubMeshes[0].Material.ColorMaterial;
  EXPECT_FLOAT_EQ(c.Diffuse.r, 1.0f);
  EXPECT_FLOAT_EQ(c.Diffuse.a, 1.0f);
  EXPECT_FLOAT_EQ(c.Ambient.a, 1.0f);
  EXPECT_FLOAT_EQ(c.Specular.r, 0.3f);
  EXPECT_FLOAT_EQ(c.Power, 8.0f);

  SMeshInfo white;
  // 0x10 whitens the colour but leaves alpha alone: red and green become 1, while the diffuse
  // alpha stays 0.5 and the ambient alpha 0.25. The plain load above put both alphas at 1.
  ASSERT_EQ(m_loader.LoadMesh(file.c_str(), white, 0, 0x10 | 0x10000, false), 0);
  EXPECT_EQ(white.iLoadTexture, 1);
  const zelcore::SColorMaterial& w = white.SubMeshes[0].Material.ColorMaterial;
  EXPECT_FLOAT_EQ(w.Diffuse.r, 1.0f);
  EXPECT_FLOAT_EQ(w.Diffuse.g, 1.0f);
  EXPECT_FLOAT_EQ(w.Diffuse.a, 0.5f);
  EXPECT_FLOAT_EQ(w.Ambient.a, 0.25f);

  SMeshInfo kept;
  // 0x4 keeps the colours of the file, which gives the values the other two loads replaced:
  // diffuse red 0.2 and blue 0.6, ambient red 0.1.
  ASSERT_EQ(m_loader.LoadMesh(file.c_str(), kept, 0, 0x4, false), 0);
  const zelcore::SColorMaterial& k = kept.SubMeshes[0].Material.ColorMaterial;
  EXPECT_FLOAT_EQ(k.Diffuse.r, 0.2f);
  EXPECT_FLOAT_EQ(k.Diffuse.b, 0.6f);
  EXPECT_FLOAT_EQ(k.Ambient.r, 0.1f);

  // No sub-mesh entries: one sub-mesh of the whole model with alpha 0 defaults.
  SMeshInfo post;
  ASSERT_EQ(m_loader.LoadMesh(file.c_str(), post, L"Post", 0, false), 0);
  ASSERT_EQ(post.SubMeshes.size(), 1u);
  EXPECT_EQ(post.SubMeshes[0].CountVertexSub, 3);
  EXPECT_EQ(post.SubMeshes[0].CountFacesSub, 1);
  // Alpha 0 sets this made-up sub-mesh apart from a stored one, whose defaults without 0x4 and
  // 0x10 have alpha 1.
  EXPECT_FLOAT_EQ(post.SubMeshes[0].Material.ColorMaterial.Diffuse.a, 0.0f);
  EXPECT_EQ(post.Box, zelmath::AABBox3<float>(-1, -2, -3, 4, 5, 6));

  // Loading again replaces the sub-meshes.
  ASSERT_EQ(m_loader.LoadMesh(file.c_str(), post, L"Lamp", 0, false), 0);
  EXPECT_EQ(post.SubMeshes.size(), 2u);
}

// Texture names are narrow names like the model names: UTF-8.
TEST_F(BaseMeshLoaderTest, TextureNamesAreUtf8) {
  ASSERT_TRUE(StartRender());
  SModelFile model = moru_test::MeshFile();
  // A hex escape takes in as many hex digits as follow it, so the letters after the escapes
  // matter: t, the underscore and the dot each end one. A letter from a to f in their place would
  // become part of the byte.
  model.models[0].subMeshes[0].texture = "\xC3\x89t\xC3\xA9_\xD0\x96.jpg";  // Été_Ж.jpg
  const std::wstring file = Write("named.zelm", model);
  SMeshInfo record;
  ASSERT_EQ(m_loader.LoadMesh(file.c_str(), record, L"Lamp", 0, false), 0);
  ASSERT_EQ(record.SubMeshes[0].Material.GetCountTextures(), 1);
  zelcore::CTexture texture;
  record.SubMeshes[0].Material.GetTexture(0, texture);
  // The name comes back in lower case, accented and Cyrillic letters included: the bytes C3 89
  // decode to U+00C9 and are expected as U+00E9, and D0 96 decodes to U+0416 and is expected as
  // U+0436.
  EXPECT_EQ(std::wstring(texture.GetFileName()), L"\u00e9t\u00e9_\u0436.jpg");
}

TEST_F(BaseMeshLoaderTest, MeshVertexBuffersTakeConsecutiveRuns) {
  ASSERT_TRUE(StartRender());
  const std::wstring file = Write("lamp.zelm", moru_test::MeshFile());
  SMeshInfo record;
  ASSERT_EQ(m_loader.LoadMesh(file.c_str(), record, L"Lamp", 0x1, false), 0);
  EXPECT_EQ(record.iLoadVertex, 1);
  ASSERT_EQ(record.SubMeshes.size(), 2u);
  // These references point into record.SubMeshes and are used to the end of the test, across
  // UnLoadVertex and LoadVertexMesh. They hold as long as both calls work on the sub-meshes in
  // place and do not rebuild the vector.
  zelcore::CSubMesh& first = record.SubMeshes[0];
  zelcore::CSubMesh& second = record.SubMeshes[1];
  // The untextured sub-mesh has positions and normals only; the textured one both streams.
  ASSERT_EQ(first.VertexBuffers.size(), 1u);
  ASSERT_EQ(second.VertexBuffers.size(), 2u);
  // 24 bytes are six floats, three for the position and three for the normal. The second stream
  // adds two floats, 8 bytes, for each vertex.
  EXPECT_EQ(first.GetStride(), 24u);
  EXPECT_EQ(first.VertexBuffers[0].GetLength(), 6u * 24u);
  EXPECT_EQ(second.VertexBuffers[0].GetLength(), 9u * 24u);
  EXPECT_EQ(second.VertexBuffers[1].GetLength(), 9u * 8u);
  const std::vector<float> positions = BufferFloats(second.VertexBuffers[0]);
  ASSERT_EQ(positions.size(), 9u * 6u);
  EXPECT_FLOAT_EQ(positions[0], 6.0f);  // vertex 6 opens the second sub-mesh
  // Element 8 * 6 is the x of the ninth and last vertex of the sub-mesh, which is vertex 6 + 8 =
  // 14 of the model.
  EXPECT_FLOAT_EQ(positions[8 * 6], 14.0f);
  // Texture coordinates from the same places, although the first sub-mesh has none.
  const std::vector<float> uv = BufferFloats(second.VertexBuffers[1]);
  ASSERT_EQ(uv.size(), 18u);
  EXPECT_FLOAT_EQ(uv[0], 0.6f);
  // The second coordinate is turned over while loading: 0.6 in the file becomes 1 - 0.6 = 0.4 in
  // the buffer.
  EXPECT_FLOAT_EQ(uv[1], 1.0f - 0.6f);

  // Freed and made again from the kept vertex sources.
  record.UnLoadVertex();
  EXPECT_TRUE(second.VertexBuffers[0].Empty());
  // The record supplies its own path through FullFileName, so the file must still be in place when
  // buffers are made again after an unload.
  ASSERT_EQ(m_loader.LoadVertexMesh(record.FullFileName.c_str(), record), 0);
  EXPECT_FALSE(second.VertexBuffers[1].Empty());
  EXPECT_FLOAT_EQ(BufferFloats(second.VertexBuffers[0])[0], 6.0f);
}

// ---- damaged files ----

struct SDamage {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  // Chooses both the sound file that the damage starts from and the Load method that has to refuse
  // it.
  EModelKind kind;
  // Changes the description of the file before its bytes are built, either through an override of
  // one field or by altering the models themselves.
  std::function<void(SModelFile&)> damage;
  int model;           // number loaded
  const char* logged;  // what the refusal names
};

// GoogleTest finds this function by its name and argument type and prints the row's name in
// failure messages; without it the struct would be shown as raw bytes.
void PrintTo(const SDamage& d, std::ostream* os) { *os << d.name; }

class DamagedModelFileTest : public BaseMeshLoaderTest, public ::testing::WithParamInterface<SDamage> {};

SModelFile ForKind(EModelKind kind) {
  if (kind == MODEL_KIND_MESH) return moru_test::MeshFile();
  return kind == MODEL_KIND_TRIANGLES ? moru_test::TriangleFile() : moru_test::PointFile();
}

// The damaged description is built into bytes, written out and loaded by the method for its kind.
// The load must return E_FAIL, leave no points or triangles behind, and log both the reason and
// the file.
TEST_P(DamagedModelFileTest, RefusedWithoutReadingPastTheEnd) {
  const SDamage& d = GetParam();
  // Sound sub-meshes before the damaged one get their buffers made.
  if (d.kind == MODEL_KIND_MESH) {
    ASSERT_TRUE(StartRender());
  }
  SModelFile file = ForKind(d.kind);
  d.damage(file);
  std::vector<uint8_t> bytes;
  std::string error;
  // The writer has to accept the damaged description; if it refused, the loader would never see
  // the file, so the test stops here with the writer's message.
  ASSERT_TRUE(CModelFileWriter::Build(file, bytes, error)) << error;
  // The exact size in a buffer of its own, so that the sanitizer sees any read past it.
  const std::wstring path = WriteBytes("damaged.bin", std::string(bytes.begin(), bytes.end()));
  HRESULT result = 0;
  if (d.kind == MODEL_KIND_MESH) {
    SMeshInfo record;
    result = m_loader.LoadMesh(path.c_str(), record, d.model, 0x1, false);
  } else if (d.kind == MODEL_KIND_TRIANGLES) {
    SMeshTriInfo record;
    result = m_loader.LoadTriangle(path.c_str(), record, d.model, 0x1, false);
    EXPECT_TRUE(record.Tris.empty());
  } else {
    SMeshPointInfo record;
    result = m_loader.LoadPoint(path.c_str(), record, d.model, 0x1, false);
    EXPECT_TRUE(record.Points.empty());
  }
  EXPECT_EQ(result, E_FAIL);
  if (d.kind == MODEL_KIND_MESH) {
    // Without the vertex flag no run is read, yet every count is checked all the same.
    SMeshInfo counted;
    EXPECT_EQ(m_loader.LoadMesh(path.c_str(), counted, d.model, 0, false), E_FAIL);
  }
  EXPECT_TRUE(LogHas(d.logged)) << Log();
  EXPECT_TRUE(LogHas("damaged.bin")) << "the refusal names the file";
  // The queries walk the same records and stay inside the file too.
  std::vector<std::wstring> names(8);
  uint32_t count = 0;
  // The results are not compared, since some damaged files still have readable names. The calls
  // are here for the walk from record to record, which must end inside the file whatever the sizes
  // and counts say.
  m_loader.GetListNameModel(path.c_str(), names, count);
  m_loader.IsFileModel(path.c_str(), L"nothing");
}

// Stores the value as an override beside the model's real data, so one field can contradict the
// points, triangles or sub-meshes that are written.
void Set(SModelFile& f, int model, EModelField field, int32_t value) { f.models[size_t(model)].overrides[field] = value; }

// Several values are picked to defeat 32-bit arithmetic: 0x15555556 entries of 12 bytes make
// 4294967304, which wraps to 8 and would seem to fit. Others sit on a limit, such as index 4 with
// four points, or test the 16-bit cut, where 65536 + 9 is reported as 9. Some rows load a later
// model than the damaged one, because the loader must step over the bad record size to get there.
const SDamage kDamages[] = {
    {"MeshRecordSizeZero", MODEL_KIND_MESH, [](SModelFile& f) { Set(f, 0, EModelField::RecordSize, 0); }, 1,
     "Invalid record size = 0"},
    {"MeshRecordSizeNegative", MODEL_KIND_MESH, [](SModelFile& f) { Set(f, 0, EModelField::RecordSize, -8); }, 0,
     "Invalid record size = -8"},
    {"MeshRecordPastEnd", MODEL_KIND_MESH, [](SModelFile& f) { Set(f, 2, EModelField::RecordSize, 100000); }, 2,
     "Invalid record size = 100000"},
    {"MeshModelCountTooLarge", MODEL_KIND_MESH, [](SModelFile& f) { f.modelCountOverride = 9; }, 5,
     "passes the end of the file"},
    {"MeshTruncated", MODEL_KIND_MESH, [](SModelFile& f) { f.truncateTo = 600; }, 0, "Invalid record size"},
    {"MeshVertexOffsetPastEnd", MODEL_KIND_MESH, [](SModelFile& f) { Set(f, 1, EModelField::VertexOffset, 1 << 30); },
     1, "Vertex array outside the file"},
    {"MeshVertexCountOverflow", MODEL_KIND_MESH,
     [](SModelFile& f) { Set(f, 1, EModelField::VertexCount, 0x7FFFFFFF); }, 1, "Vertex array outside the file"},
    {"MeshSubMeshTablePastEnd", MODEL_KIND_MESH,
     [](SModelFile& f) { Set(f, 0, EModelField::SubMeshOffset, 0x7FFFFF00); }, 0, "Sub-mesh table outside the file"},
    {"MeshSubMeshCountOverflow", MODEL_KIND_MESH,
     [](SModelFile& f) { Set(f, 0, EModelField::SubMeshCount, 0x7FFFFFFF); }, 0, "Sub-mesh table outside the file"},
    {"MeshSubMeshCountNegative", MODEL_KIND_MESH, [](SModelFile& f) { Set(f, 0, EModelField::SubMeshCount, -1); }, 0,
     "Sub-mesh table outside the file"},
    {"MeshTriangleCountsPastVertices", MODEL_KIND_MESH,
     [](SModelFile& f) { f.models[0].subMeshes[1].triangleCount = 0x20000000; }, 0, "Vertices of submesh 1 outside"},
    {"MeshTexCoordsPastEnd", MODEL_KIND_MESH,
     [](SModelFile& f) { Set(f, 0, EModelField::TexCoordOffset, 0x7FFFFFF0); }, 0,
     "Texture coordinates of submesh 1 outside"},
    {"TrianglePointOffsetPastEnd", MODEL_KIND_TRIANGLES,
     [](SModelFile& f) { Set(f, 0, EModelField::PointOffset, 5000); }, 0, "Points outside the file"},
    {"TrianglePointCountOverflow", MODEL_KIND_TRIANGLES,
     [](SModelFile& f) { Set(f, 0, EModelField::PointCount, 0x7FFFFFFF); }, 0, "Points outside the file"},
    {"TriangleCountOverflow", MODEL_KIND_TRIANGLES,
     [](SModelFile& f) { Set(f, 1, EModelField::TriangleCount, 0x15555556); }, 1, "Triangles outside the file"},
    {"TriangleOffsetNegative", MODEL_KIND_TRIANGLES,
     [](SModelFile& f) { Set(f, 1, EModelField::TriangleOffset, -4096); }, 1, "Triangles outside the file"},
    {"TriangleIndexPastPoints", MODEL_KIND_TRIANGLES, [](SModelFile& f) { f.models[0].triangles[1][1] = 4; }, 0,
     "Triangle 1 names point 4 of 4"},
    {"TriangleIndexLowBitsPastPoints", MODEL_KIND_TRIANGLES,
     [](SModelFile& f) { f.models[0].triangles[0][0] = 65536 + 9; }, 0, "Triangle 0 names point 9 of 4"},
    {"TriangleRecordSizeZero", MODEL_KIND_TRIANGLES, [](SModelFile& f) { Set(f, 0, EModelField::RecordSize, 0); }, 2,
     "Invalid record size = 0"},
    {"TriangleModelCountTooLarge", MODEL_KIND_TRIANGLES, [](SModelFile& f) { f.modelCountOverride = 4; }, 3,
     "passes the end of the file"},
    {"PointCountNegative", MODEL_KIND_POINTS, [](SModelFile& f) { Set(f, 0, EModelField::PointCount, -3); }, 0,
     "Invalid count points = -3"},
    {"PointCountOverflow", MODEL_KIND_POINTS, [](SModelFile& f) { Set(f, 0, EModelField::PointCount, 0x15555556); },
     0, "Points outside the file"},
    {"PointTruncated", MODEL_KIND_POINTS, [](SModelFile& f) { f.truncateTo = 100; }, 0, "passes the end of the file"},
    {"PointFileOfFiveBytes", MODEL_KIND_POINTS, [](SModelFile& f) { f.truncateTo = 5; }, 0,
     "CBaseMeshLoader::LoadMeshFromZelp. Invalid number model = 0"},
};

// The last argument names each test after its row, which gives names such as
// Loader/DamagedModelFileTest.RefusedWithoutReadingPastTheEnd/MeshTruncated. By default the rows
// would be numbered, and the numbers would shift whenever a row is inserted.
INSTANTIATE_TEST_SUITE_P(Loader, DamagedModelFileTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<SDamage>& info) { return std::string(info.param.name); });

}  // namespace
