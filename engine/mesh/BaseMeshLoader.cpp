// The model-file loader.
#include "mesh/BaseMeshLoader.h"

#include <cstring>

#include <algorithm>

#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "core/DebugLog.h"
#include "core/FileWinPC.h"
#include "platform/d3d9/D3D9Types.h"
#include "platform/os/Utf8.h"
#include "mesh/BaseMeshManager.h"
#include "mesh/MeshInfo.h"
#include "mesh/MeshTriInfo.h"
#include "render/BaseRenderSystem.h"

namespace zelcore {

namespace {

const wchar_t kSource[] = L"..\\Core\\Source\\Render\\BaseMeshLoader";
// Stride of the sub-mesh table. The last field read from an entry is the alpha word at +214, right
// after the 100-byte texture name at +114.
const uint32_t kSubMeshEntry = 222;
// Position and normal, six floats. The size must agree with D3DFVF_XYZ | D3DFVF_NORMAL, because
// the file's bytes are handed to the vertex buffer without conversion; kTexCoordBytes is bound to
// D3DFVF_TEX1 in the same way.
const uint32_t kVertexBytes = 24;
const uint32_t kTexCoordBytes = 8;
const uint32_t kPointBytes = 12;
const uint32_t kTriangleBytes = 12;

// The order of the tests is the ranking. Without a texture neither the smooth bit nor the alpha
// word matters, and an alpha texture outranks diffuse alpha: textured, alphaTexture 1 and a
// diffuse field of 1 give MT_TEXTURE_ALPHA, not the ALPHA_DIFFUSE name.
const wchar_t* RenderSettingsName(bool textured, int32_t alphaTexture, uint32_t flags) {
  const bool smooth = (flags & SUBMESH_FILE_SMOOTH) != 0;
  const bool diffuseAlpha = (flags & SUBMESH_FILE_DIFFUSE_MASK) == 1;
  if (!textured) return diffuseAlpha ? L"MT_DIFFUSE_ALPHA" : L"MT_DIFFUSE_SOLID";
  if (alphaTexture != 0) return smooth ? L"MT_TEXTURE_ALPHA_SR_SMOOTH" : L"MT_TEXTURE_ALPHA";
  if (diffuseAlpha) {
    return smooth ? L"MT_TEXTURE_SOLID_ALPHA_DIFFUSE_SR_SMOOTH" : L"MT_TEXTURE_SOLID_ALPHA_DIFFUSE";
  }
  return smooth ? L"MT_TEXTURE_SOLID_SR_SMOOTH" : L"MT_TEXTURE_SOLID";
}

// Diffuse and ambient only: white keeping alpha, the file's, or the defaults.
void ApplyColourRule(CMaterial& material, uint32_t flags, const SRGBColor& defaults) {
  // White is tested first, so it wins when both flags are set. A file diffuse of (0.2, 0.4, 0.6,
  // 0.5) becomes (1, 1, 1, 0.5) under white, stays as it is under file colours, and with neither
  // flag is replaced whole, alpha included, by the defaults.
  SColorMaterial& c = material.ColorMaterial;
  if (flags & MESH_LOAD_WHITE_COLOURS) {
    c.Diffuse = SRGBColor(1.0f, 1.0f, 1.0f, c.Diffuse.a);
    c.Ambient = SRGBColor(1.0f, 1.0f, 1.0f, c.Ambient.a);
  } else if (!(flags & MESH_LOAD_FILE_COLOURS)) {
    c.Diffuse = defaults;
    c.Ambient = defaults;
  }
}

// The texture name of a sub-mesh entry: a narrow name, UTF-8 like the model names, up to the
// first zero or the end of the 100-byte field, whichever comes first.
std::wstring TextureName(const uint8_t* field) {
  const size_t kField = 100;
  // One byte longer than the field and zeroed, so a name that fills all 100 bytes still ends in a
  // zero.
  char narrow[kField + 1] = {};
  std::memcpy(narrow, field, kField);
  wchar_t wide[kField + 1] = {};
  zel::Utf8ToWide(narrow, wide, int(kField + 1));
  return wide;
}

}  // namespace

// The file object is made once, reused by each load and deleted in the destructor. m_content only
// points at the buffer that object returns; the loader never frees it.
CBaseMeshLoader::CBaseMeshLoader()
    : m_kind(-1), m_content(nullptr), m_size(0), m_file(new zelfile::CFileWinPC()) {}

CBaseMeshLoader::~CBaseMeshLoader() { delete m_file; }

// An unknown code falls through to the mesh layout, so callers must have checked the kind first.
// The numbers are the size of a record's fixed part and the offsets of its transform and box. The
// box is six floats and closes the fixed part: 155 + 24 = 179 for a mesh, 146 + 24 = 170 for
// triangles, 138 + 24 = 162 for points.
const CBaseMeshLoader::SKind& CBaseMeshLoader::KindOf(int32_t code) {
  static const SKind kMesh{KIND_MESH, L"Zelm", 179, 78, 155};
  static const SKind kTriangles{KIND_TRIANGLES, L"Zelt", 170, 70, 146};
  static const SKind kPoints{KIND_POINTS, L"Zelp", 162, 62, 138};
  if (code == KIND_TRIANGLES) return kTriangles;
  if (code == KIND_POINTS) return kPoints;
  return kMesh;
}

// Puts a little-endian value together byte by byte, because record offsets such as +62 or +110
// need not be aligned. The bytes 2C 01 00 00 give 300. Nothing is checked here: the caller must
// have proved with InFile or RecordSound that the four bytes exist.
int32_t CBaseMeshLoader::I32(int64_t at) const {
  const uint8_t* p = m_content + at;
  return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                              uint32_t(p[3]) << 24);
}

float CBaseMeshLoader::F32(int64_t at) const {
  const uint32_t bits = static_cast<uint32_t>(I32(at));
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Sixteen floats, row after row: m[1][2] is read at 4 * (1 * 4 + 2) = 24 bytes past `at`.
void CBaseMeshLoader::ReadMat(int64_t at, Mat4& out) const {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) out.m[r][c] = F32(at + 4 * (r * 4 + c));
  }
}

void CBaseMeshLoader::ReadBox(int64_t at, AABBox3& out) const {
  out = AABBox3(F32(at), F32(at + 4), F32(at + 8), F32(at + 12), F32(at + 16), F32(at + 20));
}

// Every load and query begins here, since it sets the content, size and kind that the other
// methods read. They are set together and only on success, so a caller must stop on failure: the
// members would still describe an earlier file. The kind is not judged here; any first word
// passes, and the callers compare it.
HRESULT CBaseMeshLoader::TestFile(const wchar_t* file, bool normalize) {
  if (!file || !m_file->OpenFS(file, 1, normalize, 4)) return E_FAIL;
  m_fileName = file;
  const DWORD size = m_file->Size();
  // The kind code takes four bytes, so a shorter file cannot even be classified.
  if (size <= 3) return ZEL_FAIL(E_FAIL, "", kSource, L"TestFile. Invalid size file %s", file);
  const uint8_t* content = m_file->GetBuffer();
  if (!content) return ZEL_FAIL(E_FAIL, "", kSource, L"TestFile. No new memory. File %s", file);
  m_content = content;
  m_size = size;
  m_kind = I32(0);
  return 0;
}

int32_t CBaseMeshLoader::ModelCount() const {
  // A file of 4 to 7 bytes has no count to read: it holds no model.
  if (!InFile(4, 4)) return 0;
  const int32_t count = I32(4);
  // A negative count reads as no models, which lets the record walks use it as a loop limit
  // without a test of their own.
  return count > 0 ? count : 0;
}

// Must pass before any field of a record is read or its size is used to step on. The fixed part is
// checked first, because the size itself lies in it. The size must then be above zero: a size of 0
// would keep a walk on the same record and a negative one would send it backwards.
bool CBaseMeshLoader::RecordSound(const SKind& kind, int64_t at) {
  if (!InFile(at, kind.Fixed)) {
    return ZEL_FAIL(false, "", kSource,
                    L"CBaseMeshLoader::GoToModel%s. Record at %lli passes the end of the file (size = %u). File: %s",
                    kind.Tag, static_cast<long long>(at), m_size, m_fileName.c_str());
  }
  const int32_t size = I32(at);
  if (size <= 0 || !InFile(at, size)) {
    return ZEL_FAIL(false, "", kSource,
                    L"CBaseMeshLoader::GoToModel%s. Invalid record size = %i at %lli (file size = %u). File: %s",
                    kind.Tag, size, static_cast<long long>(at), m_size, m_fileName.c_str());
  }
  return true;
}

// The name is the 50 bytes after the size word, ending at +54 where the data offsets of point and
// triangle records begin. The 51st byte stays zero and ends a name that fills the field. The
// record must already have passed RecordSound.
std::wstring CBaseMeshLoader::ModelName(int64_t at) const {
  char narrow[51] = {};
  std::memcpy(narrow, m_content + at + 4, 50);
  wchar_t wide[51] = {};
  zel::Utf8ToWide(narrow, wide, 51);
  return wide;
}

// Records differ in length and the file is walked without an index, so each record before the
// wanted one is checked and stepped over. With sizes 300 and 250, model 2 starts at 8 + 300 + 250
// = 558. A negative number skips nothing and lands on the first record. Returns -1 when the number
// is too high or a record on the way is damaged.
int64_t CBaseMeshLoader::GoToModel(const SKind& kind, int number) {
  if (number >= ModelCount()) return -1;
  int64_t at = 8;
  for (int i = 0; i < number; ++i) {
    if (!RecordSound(kind, at)) return -1;
    at += I32(at);
  }
  return RecordSound(kind, at) ? at : -1;
}

// Compares names exactly, case included, and takes the first of several equal ones. `found` is the
// model's number, or -1 whenever the result is -1. A damaged record ends the search even if the
// name stands further on. A plain miss is not logged here; LoadModel and FindForQuery do that with
// their own texts.
int64_t CBaseMeshLoader::GoToModel(const SKind& kind, const wchar_t* model, int& found) {
  found = -1;
  if (!model) return -1;
  const int32_t count = ModelCount();
  int64_t at = 8;
  for (int i = 0; i < count; ++i) {
    if (!RecordSound(kind, at)) return -1;
    if (ModelName(at) == model) {
      found = i;
      return at;
    }
    at += I32(at);
  }
  return -1;
}

// ---- loads ----

// The messages of one kind's loads.
struct CBaseMeshLoader::SLoadTexts {
  // These are format strings, and LoadModel passes their arguments in a fixed order: the file; the
  // name; the number; name then file; number then file. A text for a new kind must keep the same
  // placeholders in the same order.
  const wchar_t* InvalidFile;
  const wchar_t* NameNotFound;
  const wchar_t* NumberNotFound;
  const wchar_t* FailedByName;
  const wchar_t* FailedByNumber;
};

namespace {
const CBaseMeshLoader::SLoadTexts kMeshTexts{
    L"LoadMesh. Invalid mesh file %s", L"CBaseMeshLoader::LoadMeshFromZelm. Invalid name model = %s",
    L"CBaseMeshLoader::LoadMeshFromZelm. Invalid number model = %i", L"LoadMesh. Load mesh namemodel = %s File: %s",
    L"LoadMesh. Load mesh Number = %i File: %s"};
const CBaseMeshLoader::SLoadTexts kTriangleTexts{
    L"LoadTriangle. Invalid mesh file %s", L"CBaseMeshLoader::LoadMeshFromZelt. Invalid name model = %s",
    L"CBaseMeshLoader::LoadMeshFromZelt. Invalid number model = %i",
    L"LoadTriangle. Load triangle NameModel = %s File: %s", L"LoadTriangle. Load triangle Number = %i File: %s"};
const CBaseMeshLoader::SLoadTexts kPointTexts{
    L"LoadPoint. Invalid mesh file %s", L"CBaseMeshLoader::LoadMeshFromZelp. Invalid name model = %s",
    L"CBaseMeshLoader::LoadMeshFromZelp. Invalid number model = %i", L"LoadPoint. Load point NameModel = %s File: %s",
    L"LoadPoint. Load point Number = %i File: %s"};
}  // namespace

// Shared path of the six loads: open and classify the file, find the record by name when `model`
// is not null or else by number, then let the reader of that kind fill `record`. The record's real
// type must match `kindCode`, because the casts below are unchecked. A file of another kind
// returns 0 with the record untouched, so success alone does not prove that a model was loaded.
HRESULT CBaseMeshLoader::LoadModel(int32_t kindCode, const SLoadTexts& texts, const wchar_t* file,
                                   SBaseMeshInfo& record, const wchar_t* model, int number, uint32_t flags,
                                   bool normalize) {
  if (FAILED(TestFile(file, normalize))) return ZEL_FAIL(E_FAIL, "", kSource, texts.InvalidFile, file ? file : L"");
  // A file of another kind is not this load's business.
  if (m_kind != kindCode) return 0;
  const SKind& kind = KindOf(kindCode);
  // GoToModel turns a negative number into the first record, so the number reported must be 0 as
  // well. A search by name overwrites this value.
  int found = number < 0 ? 0 : number;
  const int64_t at = model ? GoToModel(kind, model, found) : GoToModel(kind, number);
  HRESULT result = E_FAIL;
  if (at < 0) {
    if (model) {
      ZEL_LOG_ERROR("", kSource, texts.NameNotFound, model);
    } else {
      ZEL_LOG_ERROR("", kSource, texts.NumberNotFound, number);
    }
  } else if (kindCode == KIND_MESH) {
    result = LoadMeshFromZelm(at, static_cast<SMeshInfo&>(record), flags);
  } else if (kindCode == KIND_TRIANGLES) {
    result = LoadMeshFromZelt(at, static_cast<SMeshTriInfo&>(record), flags);
  } else {
    result = LoadMeshFromZelp(at, static_cast<SMeshPointInfo&>(record), flags);
  }
  if (FAILED(result)) {
    if (model) return ZEL_FAIL(E_FAIL, "", kSource, texts.FailedByName, model, file);
    return ZEL_FAIL(E_FAIL, "", kSource, texts.FailedByNumber, number, file);
  }
  // Set only after the reader succeeded. After a failure the record may still hold what the reader
  // had stored by then, such as name, transform and box.
  record.NumberModel = found;
  record.FullFileName = m_file->GetFullName();
  return 0;
}

HRESULT CBaseMeshLoader::LoadMesh(const wchar_t* file, SMeshInfo& record, const wchar_t* model,
                                  uint32_t flags, bool normalize) {
  // Null must not reach LoadModel, where it means a search by number. As an empty string it asks
  // for the first model without a name, which need not be model 0. The point and triangle loads do
  // the same.
  if (!model) model = L"";
  return LoadModel(KIND_MESH, kMeshTexts, file, record, model, 0, flags, normalize);
}

HRESULT CBaseMeshLoader::LoadMesh(const wchar_t* file, SMeshInfo& record, int number, uint32_t flags,
                                  bool normalize) {
  return LoadModel(KIND_MESH, kMeshTexts, file, record, nullptr, number, flags, normalize);
}

HRESULT CBaseMeshLoader::LoadPoint(const wchar_t* file, SMeshPointInfo& record, const wchar_t* model,
                                   uint32_t flags, bool normalize) {
  if (!model) model = L"";
  return LoadModel(KIND_POINTS, kPointTexts, file, record, model, 0, flags, normalize);
}

HRESULT CBaseMeshLoader::LoadPoint(const wchar_t* file, SMeshPointInfo& record, int number, uint32_t flags,
                                   bool normalize) {
  return LoadModel(KIND_POINTS, kPointTexts, file, record, nullptr, number, flags, normalize);
}

HRESULT CBaseMeshLoader::LoadTriangle(const wchar_t* file, SMeshTriInfo& record, const wchar_t* model,
                                      uint32_t flags, bool normalize) {
  if (!model) model = L"";
  return LoadModel(KIND_TRIANGLES, kTriangleTexts, file, record, model, 0, flags, normalize);
}

HRESULT CBaseMeshLoader::LoadTriangle(const wchar_t* file, SMeshTriInfo& record, int number, uint32_t flags,
                                      bool normalize) {
  return LoadModel(KIND_TRIANGLES, kTriangleTexts, file, record, nullptr, number, flags, normalize);
}

// Reads one mesh record: first the header fields, then one sub-mesh for each table entry, or a
// single one when the table is empty. `at` must come from GoToModel, which has checked the fixed
// part. The render system is needed even without vertex data, as it supplies the declaration and
// render settings IDs. On failure the sub-meshes finished so far stay in the record.
HRESULT CBaseMeshLoader::LoadMeshFromZelm(int64_t at, SMeshInfo& record, uint32_t flags) {
  CBaseRenderSystem* render = CGlobalRenderSystemGetInstance();
  if (!render) return ZEL_FAIL(E_FAIL, "", kSource, L"LoadMeshFromZelm. Null point global render system.");
  const SKind& kind = KindOf(KIND_MESH);
  record.iLoadTexture = (flags & MESH_LOAD_TEXTURES) ? 1 : 0;
  record.iLoadVertex = (flags & MESH_LOAD_VERTEX) ? 1 : 0;
  const std::wstring name = ModelName(at);
  // A nameless model leaves the name the record already had.
  if (!name.empty()) record.NameModel = name;
  const int32_t vertexCount = I32(at + 62);
  record.CountVertex = static_cast<uint32_t>(vertexCount);
  // The vertices are not indexed; three in a row form a triangle, so 36 vertices make 12 faces.
  record.CountFaces = record.CountVertex / 3;
  ReadMat(at + kind.TransformAt, record.Transform);
  ReadBox(at + kind.BoxAt, record.Box);
  record.ClearData();

  // Stored offsets count from the start of the record, not of the file, and the one for texture
  // coordinates counts from four bytes later. In a record at 308, a vertex offset of 400 means 708
  // and a texture offset of 900 means 1212.
  const int64_t vertexArray = at + I32(at + 58);
  const int64_t texCoordArray = at + 4 + I32(at + 66);
  const int64_t table = at + I32(at + 70);
  const int32_t entries = I32(at + 74);
  const wchar_t* fileName = m_fileName.c_str();
  // The product is formed in 64 bits, here and in the checks below. In 32 bits, 100 million
  // vertices of 24 bytes would overflow, and the wrapped result could pass the check.
  if (entries < 0 || !InFile(table, int64_t(entries) * kSubMeshEntry)) {
    return ZEL_FAIL(E_FAIL, "", kSource,
                    L"LoadMeshZelm. Sub-mesh table outside the file. Offset = %lli Count = %i Size = %u File: %s",
                    static_cast<long long>(table), entries, m_size, fileName);
  }

  // Every count is checked against the bytes that hold it, whether or not this load reads them,
  // so that no record reports counts its file does not hold.
  if (vertexCount < 0 || !InFile(vertexArray, int64_t(vertexCount) * kVertexBytes)) {
    return ZEL_FAIL(E_FAIL, "", kSource,
                    L"LoadMeshZelm. Vertex array outside the file. Offset = %lli Count = %i Size = %u File: %s",
                    static_cast<long long>(vertexArray), vertexCount, m_size, fileName);
  }

  // Without a table the whole vertex array becomes one untextured sub-mesh. Its default colour has
  // alpha 0, where sub-meshes from a table get 1. There are no file colours either, so
  // MESH_LOAD_FILE_COLOURS leaves the material as it was constructed.
  if (entries == 0) {
    CSubMesh sub;
    ApplyColourRule(sub.Material, flags, SRGBColor(1.0f, 1.0f, 1.0f, 0.0f));
    sub.Material.DeclarationID = render->GetDeclarationID(L"XYZNormal");
    sub.Material.RenderSettingsID = render->GetRenderSettingsID(L"MT_DIFFUSE_ALPHA");
    sub.Material.TextureClamp = 1;
    sub.CountVertexSub = static_cast<int32_t>(record.CountVertex);
    sub.CountFacesSub = static_cast<int32_t>(record.CountFaces);
    if (flags & MESH_LOAD_VERTEX) {
      const int64_t bytes = int64_t(vertexCount) * kVertexBytes;
      CVertexBuffer buffer;
      if (FAILED(render->CreateVertexBuffer(static_cast<unsigned>(bytes), kVertexBytes, D3D_USAGE_DEFAULT,
                                            D3DFVF_XYZ | D3DFVF_NORMAL, m_content + vertexArray, buffer))) {
        return ZEL_FAIL(E_FAIL, "", kSource, L"LoadMeshZelm. Create vertex buffer.");
      }
      sub.PushVertexBuffer(buffer);
    }
    // Kept with or without the buffers: a later vertex load makes them from here.
    sub.VertexSources.push_back({0, static_cast<uint32_t>(at + 62), static_cast<uint32_t>(vertexArray)});
    record.SubMeshes.push_back(sub);
    return 0;
  }

  // Entries carry no offsets of their own: the sub-meshes' data lie one after another in table
  // order, and these two cursors follow them. An entry therefore cannot be skipped without moving
  // both.
  int64_t vertexAt = vertexArray;
  int64_t texCoordAt = texCoordArray;
  for (int32_t k = 0; k < entries; ++k) {
    const int64_t entry = table + int64_t(k) * kSubMeshEntry;
    CSubMesh sub;
    SColorMaterial& colour = sub.Material.ColorMaterial;
    colour.Diffuse = SRGBColor(F32(entry + 50), F32(entry + 54), F32(entry + 58), F32(entry + 62));
    colour.Ambient = SRGBColor(F32(entry + 66), F32(entry + 70), F32(entry + 74), F32(entry + 78));
    colour.Specular = SRGBColor(F32(entry + 82), F32(entry + 86), F32(entry + 90), F32(entry + 94));
    colour.Power = F32(entry + 98);
    ApplyColourRule(sub.Material, flags, SRGBColor(1.0f, 1.0f, 1.0f, 1.0f));

    const int32_t triangles = I32(entry + 110);
    // The upper limit, 715827882, keeps 3 * triangles within an int32_t.
    if (triangles < 0 || triangles > INT32_MAX / 3) {
      return ZEL_FAIL(E_FAIL, "", kSource, L"LoadMeshZelm. Invalid count triangles = %i submesh = %i File: %s",
                      triangles, k, fileName);
    }
    const uint32_t subFlags = static_cast<uint32_t>(I32(entry + 102));
    sub.CountFacesSub = triangles;
    sub.CountVertexSub = 3 * triangles;
    // The file's bit is inverted: set means no clamping, so a file without it gets a clamp of 1.
    sub.Material.TextureClamp = (subFlags & SUBMESH_FILE_NO_CLAMP) ? 0 : 1;

    const std::wstring textureName = TextureName(m_content + entry + 114);
    const bool textured = !textureName.empty();
    const int32_t alphaTexture = I32(entry + 214);
    sub.Material.RenderSettingsID = render->GetRenderSettingsID(RenderSettingsName(textured, alphaTexture, subFlags));
    // Must agree with the buffers made below: a textured sub-mesh has a second one with texture
    // coordinates, an untextured one has positions and normals only.
    sub.Material.DeclarationID = render->GetDeclarationID(textured ? L"XYZNormal_Tex1" : L"XYZNormal");
    if (textured) {
      // Named here only: bits 16 to 23 stay out, so the mesh's own load counting loads it.
      CTexture texture;
      if (FAILED(render->LoadTexture(textureName.c_str(), texture, flags & ~uint32_t(MESH_LOAD_TEXTURE_BITS), D3D_USAGE_DEFAULT))) {
        // A missing texture does not fail the model. The texture object is still pushed and the
        // sub-mesh still counts as textured, so its settings, declaration and second buffer stay
        // consistent with each other.
        ZEL_LOG_ERROR("", kSource, L"LoadMeshZelm. No load texture:  %s ", textureName.c_str());
      }
      sub.Material.PushTexture(texture);
    }

    const int64_t vertexBytes = int64_t(sub.CountVertexSub) * kVertexBytes;
    const int64_t texCoordBytes = int64_t(sub.CountVertexSub) * kTexCoordBytes;
    // The check of the whole array above does not cover this one: the triangle counts of the
    // entries are never compared with the header's vertex count, so their sum may reach further.
    if (!InFile(vertexAt, vertexBytes)) {
      return ZEL_FAIL(E_FAIL, "", kSource,
                      L"LoadMeshZelm. Vertices of submesh %i outside the file. Offset = %lli Count = %i Size = %u File: %s",
                      k, static_cast<long long>(vertexAt), sub.CountVertexSub, m_size, fileName);
    }
    if (textured && !InFile(texCoordAt, texCoordBytes)) {
      return ZEL_FAIL(E_FAIL, "", kSource,
                      L"LoadMeshZelm. Texture coordinates of submesh %i outside the file. Offset = %lli Count = %i Size = %u File: %s",
                      k, static_cast<long long>(texCoordAt), sub.CountVertexSub, m_size, fileName);
    }
    if (flags & MESH_LOAD_VERTEX) {
      CVertexBuffer buffer;
      if (FAILED(render->CreateVertexBuffer(static_cast<unsigned>(vertexBytes), kVertexBytes,
                                            D3D_USAGE_DEFAULT, D3DFVF_XYZ | D3DFVF_NORMAL, m_content + vertexAt, buffer))) {
        return ZEL_FAIL(E_FAIL, "", kSource, L"LoadMeshZelm. Create vertex buffer.");
      }
      // Positions and normals must be pushed before texture coordinates, and the sources in the
      // same order: LoadVertexMeshFromZelm takes stride and format from the index, 0 or 1.
      sub.PushVertexBuffer(buffer);
    }
    // The sources are kept whether the buffers are made now or not: a model loaded without
    // its vertex data gets its buffers from them when a handle loads it later.
    sub.VertexSources.push_back({1, static_cast<uint32_t>(entry + 110), static_cast<uint32_t>(vertexAt)});
    vertexAt += vertexBytes;
    if (textured && (flags & MESH_LOAD_VERTEX)) {
      CVertexBuffer buffer;
      if (FAILED(render->CreateVertexBuffer(static_cast<unsigned>(texCoordBytes), kTexCoordBytes,
                                            D3D_USAGE_DEFAULT, D3DFVF_TEX1, m_content + texCoordAt, buffer))) {
        return ZEL_FAIL(E_FAIL, "", kSource, L"LoadMeshZelm. Create vertex buffer texture coord.");
      }
      sub.PushVertexBuffer(buffer);
    }
    if (textured) sub.VertexSources.push_back({1, static_cast<uint32_t>(entry + 110), static_cast<uint32_t>(texCoordAt)});
    // Moves on for untextured sub-meshes too, because the array has a place for each vertex, used
    // or not. If sub-mesh 0 is untextured with 10 triangles, its 30 vertices take 720 bytes of
    // vertices and 240 of texture coordinates, and sub-mesh 1 starts after both.
    texCoordAt += texCoordBytes;
    record.SubMeshes.push_back(sub);
  }
  return 0;
}

HRESULT CBaseMeshLoader::LoadMeshFromZelt(int64_t at, SMeshTriInfo& record, uint32_t flags) {
  const SKind& kind = KindOf(KIND_TRIANGLES);
  record.iLoadVertex = (flags & MESH_LOAD_VERTEX) ? 1 : 0;
  // PosBegTable is the start of the record, from which the stored offsets count. PosBeg is the
  // place of the small table that holds those offsets and the counts. Both are kept even without
  // vertex data, so that LoadTriFromZelt can read the geometry later without searching for the
  // model again.
  record.PosBegTable = static_cast<uint32_t>(at);
  record.PosBeg = static_cast<uint32_t>(at + 54);
  const std::wstring name = ModelName(at);
  if (!name.empty()) record.NameModel = name;
  ReadMat(at + kind.TransformAt, record.Transform);
  ReadBox(at + kind.BoxAt, record.Box);
  if (!(flags & MESH_LOAD_VERTEX)) {
    record.CountPoint = 0;
    return 0;
  }
  return ReadPointData(record, &record, L"LoadMeshFromZelt");
}

HRESULT CBaseMeshLoader::LoadMeshFromZelp(int64_t at, SMeshPointInfo& record, uint32_t flags) {
  const SKind& kind = KindOf(KIND_POINTS);
  record.iLoadVertex = (flags & MESH_LOAD_VERTEX) ? 1 : 0;
  record.PosBegTable = static_cast<uint32_t>(at);
  // The table here is 8 bytes, offset and count of the points, and the transform follows at 54 + 8
  // = 62. In a triangle record the same two fields for triangles come after it, which puts the
  // transform at 70.
  record.PosBeg = static_cast<uint32_t>(at + 54);
  const std::wstring name = ModelName(at);
  if (!name.empty()) record.NameModel = name;
  ReadMat(at + kind.TransformAt, record.Transform);
  ReadBox(at + kind.BoxAt, record.Box);
  if (!(flags & MESH_LOAD_VERTEX)) {
    record.CountPoint = 0;
    return 0;
  }
  return ReadPointData(record, nullptr, L"LoadMeshFromZelp");
}

// Reads the points and, when `triangles` is given, the triangles. For a triangle record both
// arguments are the same object, once as its base. PosBeg and PosBegTable must be set. All checks
// run before the first write, so a record that fails them keeps the geometry and counts it had.
HRESULT CBaseMeshLoader::ReadPointData(SMeshPointInfo& record, SMeshTriInfo* triangles,
                                       const wchar_t* who) {
  const wchar_t* fileName = m_fileName.c_str();
  const int64_t table = record.PosBeg;
  if (!InFile(table, triangles ? 16 : 8)) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"%s. Data table outside the file. Position = %lli Size = %u File: %s", who,
                    static_cast<long long>(table), m_size, fileName);
  }
  const int64_t points = int64_t(record.PosBegTable) + I32(table);
  const int32_t pointCount = I32(table + 4);
  const int64_t tris = triangles ? int64_t(record.PosBegTable) + I32(table + 8) : 0;
  const int32_t triCount = triangles ? I32(table + 12) : 0;
  if (pointCount < 0 || triCount < 0) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"%s. Invalid count points = %i triangles = %i File: %s", who, pointCount,
                    triCount, fileName);
  }
  // An empty model is a success that leaves the record as it is, and its offsets are not looked
  // at. Points without triangles count as empty in a triangle record.
  if (pointCount == 0 || (triangles && triCount == 0)) return 0;
  if (!InFile(points, int64_t(pointCount) * kPointBytes)) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"%s. Points outside the file. Offset = %lli Count = %i Size = %u File: %s", who,
                    static_cast<long long>(points), pointCount, m_size, fileName);
  }
  std::vector<STriIndex> indices;
  if (triangles) {
    if (!InFile(tris, int64_t(triCount) * kTriangleBytes)) {
      return ZEL_FAIL(E_FAIL, "", kSource, L"%s. Triangles outside the file. Offset = %lli Count = %i Size = %u File: %s",
                      who, static_cast<long long>(tris), triCount, m_size, fileName);
    }
    indices.resize(static_cast<size_t>(triCount));
    for (int32_t t = 0; t < triCount; ++t) {
      uint16_t corner[3];
      for (int c = 0; c < 3; ++c) {
        // Only the low 16 bits of an index count.
        corner[c] = static_cast<uint16_t>(I32(tris + int64_t(t) * kTriangleBytes + 4 * c) & 0xFFFF);
        // The test is made on the shortened index, the value that is stored: 65537 in the file
        // becomes 1 and passes if there are at least two points. Each corner kept is thus a valid
        // position in Points.
        if (corner[c] >= pointCount) {
          return ZEL_FAIL(E_FAIL, "", kSource, L"%s. Triangle %i names point %i of %i. File: %s", who, t,
                          int(corner[c]), pointCount, fileName);
        }
      }
      indices[static_cast<size_t>(t)] = {corner[0], corner[1], corner[2]};
    }
  }
  record.Points.resize(static_cast<size_t>(pointCount));
  for (int32_t i = 0; i < pointCount; ++i) {
    const int64_t p = points + int64_t(i) * kPointBytes;
    record.Points[static_cast<size_t>(i)] = zelmath::Vec3<float>(F32(p), F32(p + 4), F32(p + 8));
  }
  record.CountPoint = pointCount;
  if (triangles) {
    // Triangles are appended, while the points above are overwritten. CountTri equals the size of
    // Tris only if Tris was empty before the call, which is why RereadPoints clears it first.
    triangles->Tris.insert(triangles->Tris.end(), indices.begin(), indices.end());
    triangles->CountTri = triCount;
  }
  return 0;
}

// ---- reading vertex data again ----

HRESULT CBaseMeshLoader::RereadPoints(SMeshPointInfo& record, SMeshTriInfo* triangles, const wchar_t* who) {
  // The positions come from an earlier load, so the file now open must be the same one. They are
  // tested before anything is cleared: a position past the end leaves the old geometry in place,
  // while a failure inside ReadPointData leaves the record empty.
  if (record.PosBeg >= m_size) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"LoadTriFromZelt. Invalid position beg %i size = %i", int(record.PosBeg), int(m_size));
  }
  if (record.PosBegTable >= m_size) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"LoadTriFromZelt. Invalid position beg table %i size = %i",
                    int(record.PosBegTable), int(m_size));
  }
  record.Points.clear();
  record.ClearTempForRender();
  record.CountPoint = 0;
  if (triangles) {
    triangles->Tris.clear();
    triangles->CountTri = 0;
  }
  return ReadPointData(record, triangles, who);
}

HRESULT CBaseMeshLoader::LoadTriFromZelt(SMeshTriInfo& record) {
  return RereadPoints(record, &record, L"LoadTriFromZelt");
}

HRESULT CBaseMeshLoader::LoadPointFromZelp(SMeshPointInfo& record) {
  return RereadPoints(record, nullptr, L"LoadPointFromZelp");
}

HRESULT CBaseMeshLoader::LoadVertexMeshFromZelm(SMeshInfo& record) {
  CBaseRenderSystem* render = CGlobalRenderSystemGetInstance();
  if (!render) return ZEL_FAIL(E_FAIL, "", kSource, L"LoadVertexMeshFromZelm. Null point global render system.");
  for (CSubMesh& sub : record.SubMeshes) {
    // Every buffer the sub-mesh holds is dropped, and every one its sources name is made
    // again, also those of a model first loaded without its vertex data (no buffers yet).
    const size_t sources = std::min<size_t>(sub.VertexSources.size(), 2);
    // Only ever grows the list. Buffers beyond the sources are released in the loop but keep their
    // empty places.
    if (sub.VertexBuffers.size() < sources) sub.VertexBuffers.resize(sources);
    for (size_t i = 0; i < sub.VertexBuffers.size(); ++i) {
      sub.VertexBuffers[i].Release(0);
      if (i >= sources) continue;
      const SVertexSource& source = sub.VertexSources[i];
      // Position 0 marks a source that was never set; no data can lie there, since the file starts
      // with its kind code. Such a source, or one past the end of the file, is passed over without
      // an error and its buffer stays released.
      if (source.CountPosition == 0 || source.DataPosition == 0 || !InFile(source.CountPosition, 4) ||
          source.DataPosition >= m_size) {
        continue;
      }
      int64_t count = I32(source.CountPosition);
      // The count is already 64 bits wide, so tripling cannot overflow. A stored 12 with
      // TriangleCount 1 gives 36 vertices: 36 * 24 = 864 bytes for buffer 0 and 36 * 8 = 288 for
      // buffer 1.
      if (source.TriangleCount == 1) count *= 3;
      if (count == 0) continue;
      const uint32_t stride = i == 0 ? kVertexBytes : kTexCoordBytes;
      if (count < 0 || !InFile(source.DataPosition, count * stride)) {
        return ZEL_FAIL(E_FAIL, "", kSource,
                        L"LoadVertexMeshFromZelm. Vertex data outside the file. Offset = %u Count = %lli Size = %u File: %s",
                        source.DataPosition, static_cast<long long>(count), m_size, m_fileName.c_str());
      }
      if (FAILED(render->CreateVertexBuffer(static_cast<unsigned>(count * stride), stride, D3D_USAGE_DEFAULT,
                                            i == 0 ? D3DFVF_XYZ | D3DFVF_NORMAL : D3DFVF_TEX1, m_content + source.DataPosition,
                                            sub.VertexBuffers[i]))) {
        return ZEL_FAIL(E_FAIL, "", kSource, i == 0 ? L"LoadVertexMeshFromZelm. Create vertex buffer."
                                            : L"LoadVertexMeshFromZelm. Create vertex buffer texture coord.");
      }
    }
  }
  return 0;
}

// Shared path for filling a record that already exists. `load` is the reader for the record's
// type, and `kind` must be the code that belongs to it. A file of another kind returns 0 and
// changes nothing.
template <typename TRecord>
HRESULT CBaseMeshLoader::ReloadOfKind(const wchar_t* file, TRecord& record, int32_t kind,
                                      const wchar_t* caller, const wchar_t* what,
                                      HRESULT (CBaseMeshLoader::*load)(TRecord&)) {
  if (FAILED(TestFile(file, false))) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"%s. Invalid mesh file %s", caller, file ? file : L"");
  }
  if (m_kind != kind) return 0;
  if (FAILED((this->*load)(record))) return ZEL_FAIL(E_FAIL, "", kSource, L"%s. Load %s File: %s", caller, what, file);
  // A full name from the first load is kept; only a record without one takes the name of the file
  // just opened.
  if (record.FullFileName.empty()) record.FullFileName = m_file->GetFullName();
  return 0;
}

HRESULT CBaseMeshLoader::LoadVertexMesh(const wchar_t* file, SMeshInfo& record) {
  return ReloadOfKind(file, record, KIND_MESH, L"LoadVertexMesh", L"mesh",
                      &CBaseMeshLoader::LoadVertexMeshFromZelm);
}

HRESULT CBaseMeshLoader::LoadTriangleMesh(const wchar_t* file, SMeshTriInfo& record) {
  return ReloadOfKind(file, record, KIND_TRIANGLES, L"LoadTriangle", L"triangle",
                      &CBaseMeshLoader::LoadTriFromZelt);
}

HRESULT CBaseMeshLoader::LoadPointMesh(const wchar_t* file, SMeshPointInfo& record) {
  return ReloadOfKind(file, record, KIND_POINTS, L"LoadPoint", L"point",
                      &CBaseMeshLoader::LoadPointFromZelp);
}

// ---- queries ----

static bool IsModelKind(int32_t kind) {
  // Has to stand before KindOf in the queries, because KindOf would treat a foreign file as a
  // mesh.
  return kind == CBaseMeshLoader::KIND_MESH || kind == CBaseMeshLoader::KIND_TRIANGLES ||
         kind == CBaseMeshLoader::KIND_POINTS;
}

// Gives the number the file states, without walking the records, so GetListNameModel may deliver
// fewer names if one is damaged. A file that fails to open and a file of another kind both give 0.
uint32_t CBaseMeshLoader::GetCountModel(const wchar_t* file) {
  if (FAILED(TestFile(file, true))) {
    return ZEL_FAIL(0, "", kSource, L"GetCountModel. Invalid mesh file %s", file ? file : L"");
  }
  return IsModelKind(m_kind) ? static_cast<uint32_t>(ModelCount()) : 0;
}

// The caller sizes `names` beforehand; the list is never resized. With 10 places and 3 models,
// `count` is 3 and places 3 to 9 keep their old content. Returns 1 for a model file, 0 for another
// kind and the negative E_FAIL when the file fails to open, so a test for non-zero would take that
// failure for success.
int CBaseMeshLoader::GetListNameModel(const wchar_t* file, std::vector<std::wstring>& names,
                                      uint32_t& count) {
  count = 0;
  if (FAILED(TestFile(file, true))) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"GetCountModel. Invalid mesh file %s", file ? file : L"");
  }
  if (!IsModelKind(m_kind)) return 0;
  const SKind& kind = KindOf(m_kind);
  const int64_t wanted = std::min<int64_t>(static_cast<int64_t>(names.size()), ModelCount());
  int64_t at = 8;
  for (int64_t i = 0; i < wanted; ++i) {
    // A damaged record ends the list: the names before it are still given.
    if (!RecordSound(kind, at)) break;
    names[static_cast<size_t>(i)] = ModelName(at);
    ++count;
    at += I32(at);
  }
  return 1;
}

// Every failure is negative: E_FAIL for a file that cannot be used, -1 for another kind, a null
// name or a name not found. IsFileModel depends on this. Callers should test for below zero, not
// for -1.
int CBaseMeshLoader::GetNumberModelFromName(const wchar_t* file, const wchar_t* model) {
  if (FAILED(TestFile(file, true))) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"LoadMesh. Invalid mesh file %s", file ? file : L"");
  }
  if (!IsModelKind(m_kind)) return -1;
  int number = -1;
  GoToModel(KindOf(m_kind), model, number);
  return number;
}

bool CBaseMeshLoader::IsFileModel(const wchar_t* file, const wchar_t* model) {
  return GetNumberModelFromName(file, model) >= 0;
}

// Common search of the transform and box queries. A non-null `model` selects the search by name,
// otherwise `number` counts. `kind` is set once the file proves to be a model file, so it may be
// used whenever the result is 0 or more. A file of another kind gives -1 without a log entry.
int64_t CBaseMeshLoader::FindForQuery(const wchar_t* query, const wchar_t* file, const wchar_t* model, int number,
                                      const SKind*& kind) {
  if (FAILED(TestFile(file, true))) {
    return ZEL_FAIL(-1, "", kSource, L"%s. Invalid mesh file %s", query, file ? file : L"");
  }
  if (!IsModelKind(m_kind)) return -1;
  kind = &KindOf(m_kind);
  int found = -1;
  const int64_t at = model ? GoToModel(*kind, model, found) : GoToModel(*kind, number);
  if (at >= 0) return at;
  if (model) {
    ZEL_LOG_ERROR("", kSource, L"CBaseMeshLoader::%s%s. Invalid name model = %s", query, kind->Tag, model);
  } else {
    ZEL_LOG_ERROR("", kSource, L"CBaseMeshLoader::%s%s. Invalid number model = %i", query, kind->Tag, number);
  }
  return -1;
}

int CBaseMeshLoader::GetMatrixTransform(Mat4& out, const wchar_t* file, int number) {
  const SKind* kind = nullptr;
  const int64_t at = FindForQuery(L"GetMatrixTransform", file, nullptr, number, kind);
  if (at < 0) return 0;
  // The offset depends on the kind found: 78 for a mesh, 70 for triangles, 62 for points. `out` is
  // written only here, so a failed query leaves the caller's matrix unchanged.
  ReadMat(at + kind->TransformAt, out);
  return 1;
}

int CBaseMeshLoader::GetMatrixTransform(Mat4& out, const wchar_t* file, const wchar_t* model) {
  const SKind* kind = nullptr;
  // A null name becomes an empty one, as in the loads; passed on as null it would select model 0
  // by number.
  const int64_t at = FindForQuery(L"GetMatrixTransform", file, model ? model : L"", 0, kind);
  if (at < 0) return 0;
  ReadMat(at + kind->TransformAt, out);
  return 1;
}

int CBaseMeshLoader::GetAABBox(AABBox3& out, const wchar_t* file, int number) {
  const SKind* kind = nullptr;
  const int64_t at = FindForQuery(L"GetAABBox", file, nullptr, number, kind);
  if (at < 0) return 0;
  ReadBox(at + kind->BoxAt, out);
  return 1;
}

int CBaseMeshLoader::GetAABBox(AABBox3& out, const wchar_t* file, const wchar_t* model) {
  const SKind* kind = nullptr;
  const int64_t at = FindForQuery(L"GetAABBox", file, model ? model : L"", 0, kind);
  if (at < 0) return 0;
  ReadBox(at + kind->BoxAt, out);
  return 1;
}

int CBaseMeshLoader::GetTypeFind() {
  zelfile::CBaseFileSystem* fileSystem = zelfile::CGlobalFileSystemGetInstance();
  return fileSystem ? fileSystem->GetFindType() : 0;
}

// m_content came from the file object's buffer, so it is forgotten together with the closing.
// Nothing may be read until the next TestFile sets the members again.
void CBaseMeshLoader::CloseOpenFiles() {
  m_file->Close();
  Release();
}

// Forgets the content without closing the file, which CloseOpenFiles does first. With a size of 0
// and kind -1 the loader is back in the state its constructor left.
HRESULT CBaseMeshLoader::Release() {
  m_kind = -1;
  m_content = nullptr;
  m_size = 0;
  return 0;
}

}  // namespace zelcore
