// zelcore::CBaseMeshLoader: reads the engine's binary model files (.ZELM meshes, .ZELT
// triangle lists, .ZELP point lists; the kind is the file's first word, not its extension)
// into the mesh manager's records, and answers questions about the models a file holds.
// A file is held whole in the file object's memory; models are found by stepping over record
// sizes. Every offset and count comes from the file, so each is checked against the file's
// size before it is used: a model whose record, table, arrays or triangle indices reach past
// the file's end is refused with a log line naming the file and the check.
// A textured sub-mesh's texture is named through the render system without being loaded (the
// mesh's own load counting loads it); a texture that cannot be had is logged and kept as an
// empty handle, which does not fail the mesh. Texture names are read as 8-bit characters, one
// for one, and never past their 100-byte field.
// Main thread only; the mesh manager is its only user.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/AABBox3.h"
#include "core/Mat4.h"
#include "platform/os/WinTypes.h"

namespace zelfile {
class CFileWinPC;
}

namespace zelcore {

struct SBaseMeshInfo;
struct SMeshInfo;
struct SMeshPointInfo;
struct SMeshTriInfo;

// Load flags the loader reads besides the mesh manager's (EMeshLoadFlags).
enum EMeshColourFlags : uint32_t {
  MESH_LOAD_FILE_COLOURS = 0x4,    // keep the file's diffuse and ambient (else the defaults)
  MESH_LOAD_WHITE_COLOURS = 0x10,  // white diffuse and ambient, keeping their alpha
};

// Bits of a sub-mesh entry's flag word in a .ZELM file.
enum ESubMeshFileFlags : uint32_t {
  SUBMESH_FILE_DIFFUSE_MASK = 0x0FFFFFFF,  // 1 here: drawn with the diffuse alpha
  SUBMESH_FILE_SMOOTH = 0x10000000,        // the smoothed render settings ("_SR_SMOOTH")
  SUBMESH_FILE_NO_CLAMP = 0x20000000,      // texture clamping off
};

class CBaseMeshLoader {
 public:
  typedef zelmath::Mat4<float> Mat4;
  typedef zelmath::AABBox3<float> AABBox3;

  static const int32_t KIND_MESH = 4026;
  static const int32_t KIND_TRIANGLES = 4027;
  static const int32_t KIND_POINTS = 4028;

  // The messages of one kind's loads (defined with the loader).
  struct SLoadTexts;

  CBaseMeshLoader();
  virtual ~CBaseMeshLoader();
  CBaseMeshLoader(const CBaseMeshLoader&) = delete;
  CBaseMeshLoader& operator=(const CBaseMeshLoader&) = delete;

  // Loads by model name (model != null) or by number into `record`. 0 or E_FAIL; a file of
  // another kind returns 0 and leaves the record as it was.
  virtual HRESULT LoadMesh(const wchar_t* file, SMeshInfo& record, const wchar_t* model,
                           uint32_t flags, bool normalize);
  virtual HRESULT LoadMesh(const wchar_t* file, SMeshInfo& record, int number, uint32_t flags,
                           bool normalize);
  virtual HRESULT LoadPoint(const wchar_t* file, SMeshPointInfo& record, const wchar_t* model,
                            uint32_t flags, bool normalize);
  virtual HRESULT LoadPoint(const wchar_t* file, SMeshPointInfo& record, int number,
                            uint32_t flags, bool normalize);
  virtual HRESULT LoadTriangle(const wchar_t* file, SMeshTriInfo& record, const wchar_t* model,
                               uint32_t flags, bool normalize);
  virtual HRESULT LoadTriangle(const wchar_t* file, SMeshTriInfo& record, int number,
                               uint32_t flags, bool normalize);
  // Read the vertex data of a record loaded earlier again. 0 or E_FAIL.
  virtual HRESULT LoadVertexMesh(const wchar_t* file, SMeshInfo& record);
  virtual HRESULT LoadTriangleMesh(const wchar_t* file, SMeshTriInfo& record);
  virtual HRESULT LoadPointMesh(const wchar_t* file, SMeshPointInfo& record);

  virtual uint32_t GetCountModel(const wchar_t* file);
  // Fills the first min(names.size(), models) names; count = how many. 1, 0 for another
  // kind, E_FAIL for an unreadable file.
  virtual int GetListNameModel(const wchar_t* file, std::vector<std::wstring>& names,
                               uint32_t& count);
  // -1 when not found or another kind; E_FAIL for an unreadable file.
  virtual int GetNumberModelFromName(const wchar_t* file, const wchar_t* model);
  virtual bool IsFileModel(const wchar_t* file, const wchar_t* model);
  // 1 when found (out filled), else 0.
  virtual int GetMatrixTransform(Mat4& out, const wchar_t* file, int number);
  virtual int GetMatrixTransform(Mat4& out, const wchar_t* file, const wchar_t* model);
  virtual int GetAABBox(AABBox3& out, const wchar_t* file, int number);
  virtual int GetAABBox(AABBox3& out, const wchar_t* file, const wchar_t* model);
  virtual int GetTypeFind();
  virtual void CloseOpenFiles();
  // Forgets the file in use without closing it. 0.
  virtual HRESULT Release();

 protected:
  // Record layout of one kind.
  struct SKind {
    int32_t Code;
    const wchar_t* Tag;  // "Zelm", "Zelt", "Zelp" in messages
    uint32_t Fixed;      // bytes of the record's fixed part
    uint32_t TransformAt;
    uint32_t BoxAt;
  };
  static const SKind& KindOf(int32_t code);

  // The load of every kind: find the model by name (model != null) or number, read it with
  // the kind's reader, name the file and the model in any failure.
  HRESULT LoadModel(int32_t kind, const SLoadTexts& texts, const wchar_t* file, SBaseMeshInfo& record,
                    const wchar_t* model, int number, uint32_t flags, bool normalize);
  // Opens `file` (whole, in memory, model type mask) and takes its content. 0 or E_FAIL.
  virtual HRESULT TestFile(const wchar_t* file, bool normalize);
  // Position of model `number` (a negative number selects the first) or of the first model
  // named `model`; -1 when not found or when a record on the way is damaged (logged).
  // `found` gets the model's number.
  int64_t GoToModel(const SKind& kind, int number);
  int64_t GoToModel(const SKind& kind, const wchar_t* model, int& found);
  int32_t ModelCount() const;
  // The record a transform or box query names (model != null: by name), -1 when the file
  // cannot be read, is of no model kind or lacks the model (logged with `query`'s name).
  int64_t FindForQuery(const wchar_t* query, const wchar_t* file, const wchar_t* model, int number,
                       const SKind*& kind);
  // Whether the record at `at` has a size above 0 and lies, with its fixed part, in the file.
  bool RecordSound(const SKind& kind, int64_t at);
  std::wstring ModelName(int64_t at) const;

  virtual HRESULT LoadMeshFromZelm(int64_t at, SMeshInfo& record, uint32_t flags);
  virtual HRESULT LoadVertexMeshFromZelm(SMeshInfo& record);
  virtual HRESULT LoadMeshFromZelt(int64_t at, SMeshTriInfo& record, uint32_t flags);
  virtual HRESULT LoadMeshFromZelp(int64_t at, SMeshPointInfo& record, uint32_t flags);
  virtual HRESULT LoadTriFromZelt(SMeshTriInfo& record);
  virtual HRESULT LoadPointFromZelp(SMeshPointInfo& record);
  // The shared steps of reading one kind's vertex data again: check the file, skip another
  // kind, read through `load`, keep the full file name. 0 or E_FAIL.
  template <typename TRecord>
  HRESULT ReloadOfKind(const wchar_t* file, TRecord& record, int32_t kind, const wchar_t* caller,
                       const wchar_t* what, HRESULT (CBaseMeshLoader::*load)(TRecord&));

  // Shared by the point and triangle readers: the data table at PosBeg, checked, then copied
  // into the record (nothing is changed when a check fails). 0 or E_FAIL.
  HRESULT ReadPointData(SMeshPointInfo& record, SMeshTriInfo* triangles, const wchar_t* who);
  HRESULT RereadPoints(SMeshPointInfo& record, SMeshTriInfo* triangles, const wchar_t* who);

  bool InFile(int64_t at, int64_t bytes) const {
    return at >= 0 && bytes >= 0 && at <= static_cast<int64_t>(m_size) &&
           bytes <= static_cast<int64_t>(m_size) - at;
  }
  int32_t I32(int64_t at) const;
  float F32(int64_t at) const;
  void ReadMat(int64_t at, Mat4& out) const;
  void ReadBox(int64_t at, AABBox3& out) const;

  int32_t m_kind;
  const uint8_t* m_content;
  uint32_t m_size;
  zelfile::CFileWinPC* m_file;
  std::wstring m_fileName;
};

}  // namespace zelcore
