// zelcore::CBaseMeshManager: owns every model held in memory (meshes, point lists, triangle
// lists) as records identified by integer IDs, and hands out handles (CMesh, CMeshPoint,
// CMeshTri) that share them. It reads models through its CBaseMeshLoader, builds quads for 2D
// drawing, shares and copies records, counts which handles hold a record's vertex data and
// textures so that they are freed when the last of them lets go, and answers the sub-mesh,
// material, point and triangle questions of the draw code and the handles.
// Records are shared only through handles: every load reads its file (the name maps that would
// let loads of one model share a record stay empty, as no record is registered in them).
// Meshes hold texture handles in their materials: the textured quads of CreateMesh, the
// textures the loader names, and the accessors below. Main thread only; no locks.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/AABBox3.h"
#include "core/Mat4.h"
#include "core/Rect2.h"
#include "core/Triangle3.h"
#include "core/Vec3.h"
#include "platform/os/WinTypes.h"
#include "render/ColorMaterial.h"

namespace zelcore {

class CBaseMeshLoader;
class CBaseRenderSystem;
class CBaseMesh;
class CMesh;
class CMeshPoint;
class CMeshTri;
class CSubMesh;
class CTexture;
struct SBaseMeshInfo;
struct SMeshInfo;
struct SMeshPointInfo;
struct SMeshTriInfo;

// Load flags of models (LoadMesh, CreateMesh and the handles' Load and UnLoad).
enum EMeshLoadFlags : uint32_t {
  MESH_LOAD_VERTEX = 0x1,                // make the vertex buffers (the handle's Loaded)
  MESH_LOAD_CREATION_BITS = 0xff00,      // kept in the creation word of a loaded record
  MESH_LOAD_TEXTURES = 0x10000,          // load the materials' textures (TextureLoaded)
  MESH_LOAD_TEXTURE_BITS = 0xff0000,     // any of these passes the flags on to the materials
};

// Creation words of records (LockFlags): 0 is a record shared through the name maps.
enum EMeshCreation : uint32_t {
  MESH_CREATED_LOADED = 0x20000,  // ORed with the load's creation bits by LoadMeshEx
  MESH_CREATED_PRIVATE = 0x2ff00,  // made by CreateMesh or made private by LockMesh
};

// Clone flags (CloneMesh, the handles' Clone): 0 shares the record, anything else copies it.
enum EMeshCloneFlags : uint32_t {
  MESH_CLONE_OWN_VERTICES = 0x100,   // each sub-mesh gets own copies of its vertex buffers
  MESH_CLONE_KEEP_ALPHA = 0x200,     // the copy keeps the source handle's AlphaAll
  MESH_CLONE_OWN_TEXTURES = 0x20000,  // each material gets own copies of its textures
};

class CBaseMeshManager {
 public:
  typedef zelmath::Vec3<float> Vec3;
  typedef zelmath::Triangle3<float> Triangle3;
  typedef zelmath::Rect2<float> Rect2;

  // The IDs one file's models are registered under: by model name and by model number.
  struct SFileEntry {
    std::map<std::wstring, int> ByName;
    std::map<int, int> ByNumber;
  };
  typedef std::map<std::wstring, SFileEntry> FileMap;

  CBaseMeshManager();
  virtual ~CBaseMeshManager();
  CBaseMeshManager(const CBaseMeshManager&) = delete;
  CBaseMeshManager& operator=(const CBaseMeshManager&) = delete;

  // First live record with creation word 0 of that short name (ignoring case) and model; -1.
  virtual int FindMeshFileName(const wchar_t* shortName, const wchar_t* model);
  virtual int FindMeshFileName(const wchar_t* shortName, int number);
  virtual int FindMeshFullFileName(const wchar_t* fullName, const wchar_t* model);
  virtual int FindMeshFullFileName(const wchar_t* fullName, int number);
  // Exact lookups in the name maps; `it` gets the file entry or the map's end. ID or -1.
  virtual int FindMeshFileNameMap(const wchar_t* name, const wchar_t* model, FileMap::iterator& it);
  virtual int FindMeshFileNameMap(const wchar_t* name, int number, FileMap::iterator& it);
  virtual int FindMeshFullFileNameMap(const wchar_t* name, const wchar_t* model, FileMap::iterator& it);
  virtual int FindMeshFullFileNameMap(const wchar_t* name, int number, FileMap::iterator& it);
  virtual int FindMeshTriFileNameMap(const wchar_t* name, const wchar_t* model, FileMap::iterator& it);
  virtual int FindMeshTriFileNameMap(const wchar_t* name, int number, FileMap::iterator& it);
  virtual int FindMeshTriFullFileNameMap(const wchar_t* name, const wchar_t* model, FileMap::iterator& it);
  virtual int FindMeshTriFullFileNameMap(const wchar_t* name, int number, FileMap::iterator& it);
  virtual int FindMeshPointFileNameMap(const wchar_t* name, const wchar_t* model, FileMap::iterator& it);
  virtual int FindMeshPointFileNameMap(const wchar_t* name, int number, FileMap::iterator& it);
  virtual int FindMeshPointFullFileNameMap(const wchar_t* name, const wchar_t* model, FileMap::iterator& it);
  virtual int FindMeshPointFullFileNameMap(const wchar_t* name, int number, FileMap::iterator& it);

  // Logs "%s. Invalid ID Mesh. ID = %i" with `caller` when the ID names no live record.
  virtual bool IsValidMeshID(int id, const wchar_t* caller);

  // Records reached by the draw code; null for an invalid ID. Owned by the manager.
  virtual SBaseMeshInfo* GetMeshPoint(int id);
  // The triangle record with its render buffer made (when it has triangles and points).
  virtual SMeshTriInfo* GetMeshTriPointForRender(int id);
  virtual void ClearMeshTempInfoForRender(int id);

  // Sub-meshes and materials. Setters change the record every handle of it sees.
  virtual HRESULT GetSubMesh(int id, int number, CSubMesh& out);
  virtual HRESULT SetSubMesh(int id, int number, const CSubMesh& sub);
  virtual HRESULT AddSubMesh(int id, const CSubMesh& sub);
  virtual int GetSubMeshCount(int id);
  virtual int GetRenderSettings(int id, int number);
  virtual int SetRenderSettings(int id, int number, int settings);
  virtual uint32_t GetTypeSmooth(int id, int number);
  virtual int SetTypeSmooth(int id, int number, uint32_t value);
  virtual int SetAllTypeSmooth(int id, uint32_t value);
  virtual bool GetTextureClamp(int id, int number);
  virtual bool SetTextureClamp(int id, int number, int value);
  virtual bool SetAllTextureClamp(int id, int value);
  // The material's result (1, or 0 for an index outside its list); 0 for a bad sub-mesh.
  virtual int GetTexture(int id, int number, int index, CTexture& out);
  virtual int SetTexture(int id, int number, int index, const CTexture& texture);
  // 1, or 0 for a bad ID or sub-mesh.
  virtual int PushTexture(int id, int number, const CTexture& texture);
  virtual int PopTexture(int id, int number);
  virtual SColorMaterial GetD3DMaterial(int id, int number);
  virtual int SetD3DMaterial(int id, int number, const SColorMaterial& material);
  virtual int SetAlphaMaterial(int id, int number, float alpha);
  virtual int SetAlphaAll(int id, float alpha);

  // Points (point and triangle records) and triangles (triangle records); transformed by the
  // record's transform when asked. Counts: in, the most wanted; out, how many were written.
  virtual Vec3 GetPoint(int id, unsigned n, bool transform);
  virtual void GetListPoint(int id, std::vector<Vec3>& out, unsigned& count, bool transform);
  virtual void GetListPoint(int id, Vec3* out, unsigned& count, bool transform);
  virtual unsigned GetCountTri(int id);
  virtual void GetListTri(int id, std::vector<Triangle3>& out, unsigned& count, bool transform);
  virtual void GetListTri(int id, Triangle3* out, unsigned& count, bool transform);
  virtual Triangle3 GetTri(int id, unsigned n, bool transform);

  // Load counting on behalf of a handle. 1, or 0 for an invalid ID or no loader.
  virtual int LoadPointMesh(int id, int firstLoad);
  virtual int UnLoadPointMesh(int id, int held);
  virtual int LoadTriMesh(int id, int firstLoad);
  virtual int UnLoadTriMesh(int id, int held);
  virtual int LoadMesh(int id, uint32_t flags, int firstVertexLoad, int firstTextureLoad);
  virtual int UnLoadMesh(int id, uint32_t flags, int heldVertex, int heldTexture);

  // Binds the handle to a new record read from the file. 0 or E_FAIL (handle left empty).
  virtual HRESULT LoadMesh(const wchar_t* file, CMeshPoint& handle, const wchar_t* model, uint32_t flags);
  virtual HRESULT LoadMesh(const wchar_t* file, CMeshPoint& handle, int number, uint32_t flags);
  virtual HRESULT LoadMesh(const wchar_t* file, CMeshTri& handle, const wchar_t* model, uint32_t flags);
  virtual HRESULT LoadMesh(const wchar_t* file, CMeshTri& handle, int number, uint32_t flags);
  virtual HRESULT LoadMesh(const wchar_t* file, CMesh& handle, const wchar_t* model, uint32_t flags);
  virtual HRESULT LoadMesh(const wchar_t* file, CMesh& handle, int number, uint32_t flags);
  virtual HRESULT LoadMeshEx(const wchar_t* file, CMeshPoint& handle, const wchar_t* model, int number,
                             uint32_t flags);
  virtual HRESULT LoadMeshEx(const wchar_t* file, CMeshTri& handle, const wchar_t* model, int number,
                             uint32_t flags);
  virtual HRESULT LoadMeshEx(const wchar_t* file, CMesh& handle, const wchar_t* model, int number,
                             uint32_t flags);

  virtual void LockMesh(int id);

  virtual HRESULT CreateMesh(CMeshPoint& handle);
  virtual HRESULT CreateMesh(CMeshTri& handle, const Rect2& rect);
  virtual HRESULT CreateMesh(CMeshTri& handle);
  virtual HRESULT CreateMesh(CMesh& handle, const Rect2& rect);
  // The quad of the form above, textured: a second buffer of texture coordinates (left-top
  // (0, 0), right-bottom (1, 1)), declaration "XYZ_Tex1", the texture in the material, diffuse
  // and ambient alpha 1. The file form loads the texture with flags | 0x100000 and goes on
  // with an empty texture when that fails. 0 or E_FAIL (handle left empty).
  virtual HRESULT CreateMesh(CMesh& handle, const Rect2& rect, const wchar_t* textureFile, uint32_t flags);
  virtual HRESULT CreateMesh(CMesh& handle, const Rect2& rect, const CTexture& texture);
  virtual HRESULT CreateMesh(CMesh& handle);

  // Flags 0 share the source's record; others make an own copy. 0 or E_FAIL.
  virtual HRESULT CloneMesh(const CMeshPoint& source, CMeshPoint& target, uint32_t flags);
  virtual HRESULT CloneMesh(const CMeshTri& source, CMeshTri& target, uint32_t flags);
  virtual HRESULT CloneMesh(const CMesh& source, CMesh& target, uint32_t flags);
  // Gives back the handle's share and empties it. 0, E_FAIL for an invalid ID.
  virtual HRESULT DeleteMesh(CMeshPoint& handle, int freeNow);
  virtual HRESULT DeleteMesh(CMeshTri& handle, int freeNow);
  virtual HRESULT DeleteMesh(CMesh& handle, int freeNow);

  // Loader forwards; 0 without a loader.
  virtual uint32_t GetCountModel(const wchar_t* file);
  virtual int GetListNameModel(const wchar_t* file, std::vector<std::wstring>& names, uint32_t& count);
  virtual int GetMatrixTransform(zelmath::Mat4<float>& out, const wchar_t* file, int number);
  virtual int GetMatrixTransform(zelmath::Mat4<float>& out, const wchar_t* file, const wchar_t* model);
  virtual int GetAABBox(zelmath::AABBox3<float>& out, const wchar_t* file, int number);
  virtual int GetAABBox(zelmath::AABBox3<float>& out, const wchar_t* file, const wchar_t* model);
  virtual bool IsFileModel(const wchar_t* file, const wchar_t* model);

  virtual void SetTypeManagedFiles(uint32_t type) { m_typeManagedFiles = type; }
  // Deletes records no handle holds any more. 0.
  virtual HRESULT FreeNullMemory();
  virtual void CloseOpenFiles();
  // Deletes every record; IDs start again at 0. 0.
  virtual HRESULT Release();

  // An SColorMaterial with all four colours (and the power) zero.
  static SColorMaterial ZeroMaterial();
  // Number of live records (for tests and the debug overlay).
  size_t GetCountRecords() const { return m_live.size(); }

 protected:
  virtual void DeleteMeshInfoFileMap(int id);
  virtual void DeleteMeshTriInfoFileMap(int id);
  virtual void DeleteMeshPointInfoFileMap(int id);
  virtual void AddMeshFullFileNameMap(int id, FileMap::iterator full, FileMap::iterator shortIt,
                                      const wchar_t* fullName, const wchar_t* shortName, const wchar_t* model,
                                      int number);
  virtual void AddMeshTriFullFileNameMap(int id, FileMap::iterator full, FileMap::iterator shortIt,
                                         const wchar_t* fullName, const wchar_t* shortName, const wchar_t* model,
                                         int number);
  virtual void AddMeshPointFullFileNameMap(int id, FileMap::iterator full, FileMap::iterator shortIt,
                                           const wchar_t* fullName, const wchar_t* shortName,
                                           const wchar_t* model, int number);
  virtual void DeleteMeshFullFileNameMap(int id, const wchar_t* fullName, const wchar_t* shortName,
                                         const wchar_t* model, int number);
  // Takes the record into the table; returns its new ID (RefCount 1).
  virtual int AddMesh(SBaseMeshInfo* record);
  virtual void CopyMeshInfo(CMesh& handle, const SMeshInfo& record);
  virtual void CopyMeshInfo(CMeshPoint& handle, const SMeshPointInfo& record);

 private:
  // The linear searches: first live record with creation word 0 of that (short or full) name,
  // ignoring case, and that model name (model != null) or number.
  int FindShared(bool full, const wchar_t* name, const wchar_t* model, int number);
  SMeshInfo* MeshRecord(int id, const wchar_t* caller);
  SMeshPointInfo* PointRecord(int id, const wchar_t* caller);
  SMeshTriInfo* TriRecord(int id, const wchar_t* caller);
  // The sub-mesh `number` of a valid mesh record, logging `message` (ID, number) when out of
  // range; null on failure. With makePrivate a shared record is locked first.
  CSubMesh* SubMeshOf(int id, int number, const wchar_t* caller, const wchar_t* message, bool makePrivate);
  void CopyBaseInfo(CBaseMesh& handle, const SBaseMeshInfo& record);
  void FinishCreate(CBaseMesh& handle, SBaseMeshInfo* record, bool mesh);
  // Releases the handle; the render system the quads need, or null (logged).
  CBaseRenderSystem* ReleaseForQuad(CMesh& handle);
  // Both quad forms of CreateMesh: untextured when `texture` is null.
  HRESULT CreateQuad(CMesh& handle, const Rect2& rect, const CTexture* texture);
  // The quad itself, on a handle already released.
  HRESULT BuildQuad(CBaseRenderSystem* render, CMesh& handle, const Rect2& rect, const CTexture* texture);
  // The three CloneMesh forms: share (flags 0) or copy the record with `copyFrom`.
  template <class Handle, class Record>
  HRESULT CloneRecord(const Handle& source, Handle& target, uint32_t flags,
                      void (Record::*copyFrom)(const Record&, uint32_t));
  HRESULT DeleteCommon(CBaseMesh& handle, int freeNow, uint8_t* textureLoaded, const wchar_t* vertexMessage);
  void DeleteRecord(int id);
  int LoadPointsCommon(int id, int firstLoad, bool triangles, const wchar_t* caller);
  int UnLoadPointsCommon(int id, int held, const wchar_t* caller, const wchar_t* negative);
  HRESULT LoadPointsEx(const wchar_t* file, CMeshPoint& handle, const wchar_t* model, int number,
                       uint32_t flags, bool triangles);
  bool PrepareNames(const wchar_t* file, std::wstring& shortName, std::wstring& fullName,
                    const wchar_t* invalidMessage);
  Vec3 Transformed(const SBaseMeshInfo& record, const Vec3& p, bool transform) const;
  void AddToMaps(FileMap& full, FileMap& shortMap, int id, const wchar_t* fullName, const wchar_t* shortName,
                 const wchar_t* model, int number);
  void RemoveFromMaps(FileMap& full, FileMap& shortMap, const SBaseMeshInfo& record);

  CBaseMeshLoader* m_loader;
  std::vector<SBaseMeshInfo*> m_records;
  std::vector<int> m_live;
  std::vector<int> m_free;
  FileMap m_meshShort, m_triShort, m_pointShort, m_meshFull, m_triFull, m_pointFull;
  uint32_t m_typeManagedFiles;
};

}  // namespace zelcore
