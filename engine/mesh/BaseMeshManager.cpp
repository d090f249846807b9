// The mesh manager: record table, IDs, sharing and load counting, model loading and quads.
// The sub-mesh, material, point and triangle queries are in BaseMeshManagerQueries.cpp.
#include "mesh/BaseMeshManager.h"

#include <algorithm>
#include <new>

#include "core/BaseFileSystem.h"
#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "core/PathRules.h"
#include "mesh/BaseMeshLoader.h"
#include "mesh/Mesh.h"
#include "mesh/MeshInfo.h"
#include "mesh/MeshTri.h"
#include "mesh/MeshTriInfo.h"
#include "platform/os/WideCase.h"
#include "render/BaseRenderSystem.h"
#include "render/TextureInfo.h"
#include "render/VertexBuffer.h"

namespace zelcore {

namespace {

// Keeps heap-allocated mesh records in a table whose index is the ID that handles carry, and lends
// them out by count. A load or create call releases what the handle held, fills a new record, puts
// it in the table through AddMesh and copies its description back into the handle. Three counters
// steer lifetime: RefCount for handles, iLoadVertex and iLoadTexture for those handles that also
// need the data in memory. Releasing a handle gives back its shares, and the record is then
// deleted at once or stays idle in the table until FreeNullMemory. The name maps and the live list
// lead from a file and model to an ID, while LockFlags tells records open to sharing from those
// that are not.
const wchar_t kSource[] = L"..\\Core\\Source\\Render\\BaseMeshManager";
// Limits in characters, tested by PrepareNames after both names are normalized. A full name of 999
// characters passes and one of 1000 is refused, as is a short name above 259.
const size_t kMaxFileName = 999;
const size_t kMaxShortName = 259;

// The loop stops at the end of the shorter string, so both ends must be reached for a match: "ab"
// against "abc" stops at 2 with b[2] still 'c' and gives false. A null b matches nothing, not even
// an empty a.
bool EqualNoCase(const std::wstring& a, const wchar_t* b) {
  if (!b) return false;
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    if (zelos::LowerCase(a[i]) != zelos::LowerCase(b[i])) return false;
  }
  return i == a.size() && b[i] == 0;
}

// Sets `it` to the file's entry even when the model is missing from it, so a result of -1 has two
// forms: `it` at the map's end (file unknown) or at a valid entry (file known, model not). Null
// names are looked up as empty strings.
int FindByName(CBaseMeshManager::FileMap& map, const wchar_t* name, const wchar_t* model,
               CBaseMeshManager::FileMap::iterator& it) {
  it = map.find(name ? name : L"");
  if (it == map.end()) return -1;
  const auto found = it->second.ByName.find(model ? model : L"");
  return found == it->second.ByName.end() ? -1 : found->second;
}

// Same contract as FindByName for `it` and -1, but through the ByNumber index of the file's entry.
int FindByNumber(CBaseMeshManager::FileMap& map, const wchar_t* name, int number,
                 CBaseMeshManager::FileMap::iterator& it) {
  it = map.find(name ? name : L"");
  if (it == map.end()) return -1;
  const auto found = it->second.ByNumber.find(number);
  return found == it->second.ByNumber.end() ? -1 : found->second;
}

// A quad's vertex buffer made by the render system from `data` and appended to the sub-mesh.
bool PushQuadBuffer(CBaseRenderSystem* render, CSubMesh& sub, float* data, unsigned bytes, unsigned stride,
                    DWORD fvf) {
  // The sub-mesh gets the buffer after both creation and filling have succeeded, so a failure
  // leaves its buffer list as it was. The order of calls decides the order of the buffers:
  // BuildQuad pushes positions first, then texture coordinates.
  CVertexBuffer buffer;
  if (FAILED(render->CreateVertexBuffer(bytes, stride, D3D_USAGE_DEFAULT, fvf, nullptr, buffer)) ||
      !buffer.SetData(0, data, bytes)) {
    return false;
  }
  sub.PushVertexBuffer(buffer);
  return true;
}

}  // namespace

// The allocation may yield null instead of throwing, which is why the methods that use m_loader
// test it first. With m_typeManagedFiles at 1, AddToMaps fills just the short-name maps and
// PrepareNames skips its check that the file exists.
CBaseMeshManager::CBaseMeshManager() : m_loader(new (std::nothrow) CBaseMeshLoader()), m_typeManagedFiles(1) {}

// Release empties the table but leaves the loader alive, so the loader has to be deleted here.
CBaseMeshManager::~CBaseMeshManager() {
  Release();
  delete m_loader;
}

// Alpha is zero as well as the colour channels, so a caller that wants a visible material must set
// alpha itself.
SColorMaterial CBaseMeshManager::ZeroMaterial() {
  SColorMaterial m;
  const SRGBColor zero(0.0f, 0.0f, 0.0f, 0.0f);
  m.Diffuse = m.Ambient = m.Specular = m.Emissive = zero;
  m.Power = 0.0f;
  return m;
}

// ---- finding records ----

int CBaseMeshManager::FindShared(bool full, const wchar_t* name, const wchar_t* model, int number) {
  // Linear search in the order of m_live, so the earliest listed match wins. Records with nonzero
  // LockFlags are passed over because they are not shared. File names compare without case, model
  // names exactly, and `number` counts only when `model` is null. An idle record with RefCount 0
  // can be returned too, though IsValidMeshID refuses its ID until the count is raised.
  for (int id : m_live) {
    const SBaseMeshInfo* r = m_records[static_cast<size_t>(id)];
    if (!r || r->LockFlags != 0 || !EqualNoCase(full ? r->FullFileName : r->FileName, name)) continue;
    if (model ? r->NameModel == model : r->NumberModel == number) return id;
  }
  return -1;
}

// A null model must be stopped here: FindShared reads null as "search by number" and would return
// the file's model 0 instead of nothing.
int CBaseMeshManager::FindMeshFileName(const wchar_t* shortName, const wchar_t* model) {
  return model ? FindShared(false, shortName, model, 0) : -1;
}
int CBaseMeshManager::FindMeshFileName(const wchar_t* shortName, int number) {
  return FindShared(false, shortName, nullptr, number);
}
int CBaseMeshManager::FindMeshFullFileName(const wchar_t* fullName, const wchar_t* model) {
  return model ? FindShared(true, fullName, model, 0) : -1;
}
int CBaseMeshManager::FindMeshFullFileName(const wchar_t* fullName, int number) {
  return FindShared(true, fullName, nullptr, number);
}

// This and the finders below differ only in the map they search and in the key, model name or
// number. Through `it` the caller also receives the file's entry, as set by FindByName or
// FindByNumber.
int CBaseMeshManager::FindMeshFileNameMap(const wchar_t* n, const wchar_t* m, FileMap::iterator& it) {
  return FindByName(m_meshShort, n, m, it);
}
int CBaseMeshManager::FindMeshFileNameMap(const wchar_t* n, int number, FileMap::iterator& it) {
  return FindByNumber(m_meshShort, n, number, it);
}
// The full-name maps gain entries only while m_typeManagedFiles is 0. Under the constructor's
// value of 1 nothing is added to them, and a full-name lookup then gives -1.
int CBaseMeshManager::FindMeshFullFileNameMap(const wchar_t* n, const wchar_t* m, FileMap::iterator& it) {
  return FindByName(m_meshFull, n, m, it);
}
int CBaseMeshManager::FindMeshFullFileNameMap(const wchar_t* n, int number, FileMap::iterator& it) {
  return FindByNumber(m_meshFull, n, number, it);
}
int CBaseMeshManager::FindMeshTriFileNameMap(const wchar_t* n, const wchar_t* m, FileMap::iterator& it) {
  return FindByName(m_triShort, n, m, it);
}
int CBaseMeshManager::FindMeshTriFileNameMap(const wchar_t* n, int number, FileMap::iterator& it) {
  return FindByNumber(m_triShort, n, number, it);
}
int CBaseMeshManager::FindMeshTriFullFileNameMap(const wchar_t* n, const wchar_t* m, FileMap::iterator& it) {
  return FindByName(m_triFull, n, m, it);
}
int CBaseMeshManager::FindMeshTriFullFileNameMap(const wchar_t* n, int number, FileMap::iterator& it) {
  return FindByNumber(m_triFull, n, number, it);
}
int CBaseMeshManager::FindMeshPointFileNameMap(const wchar_t* n, const wchar_t* m, FileMap::iterator& it) {
  return FindByName(m_pointShort, n, m, it);
}
int CBaseMeshManager::FindMeshPointFileNameMap(const wchar_t* n, int number, FileMap::iterator& it) {
  return FindByNumber(m_pointShort, n, number, it);
}
int CBaseMeshManager::FindMeshPointFullFileNameMap(const wchar_t* n, const wchar_t* m, FileMap::iterator& it) {
  return FindByName(m_pointFull, n, m, it);
}
int CBaseMeshManager::FindMeshPointFullFileNameMap(const wchar_t* n, int number, FileMap::iterator& it) {
  return FindByNumber(m_pointFull, n, number, it);
}

// The sign is tested before the cast, since a negative ID cast to size_t would become a huge
// index. RefCount must be above 0, so a record that is kept idle after its last handle left counts
// as invalid here. ZEL_FAIL logs and hands back its first argument, false.
bool CBaseMeshManager::IsValidMeshID(int id, const wchar_t* caller) {
  if (id >= 0 && static_cast<size_t>(id) < m_records.size() && m_records[static_cast<size_t>(id)] &&
      m_records[static_cast<size_t>(id)]->RefCount > 0) {
    return true;
  }
  return ZEL_FAIL(false, "", kSource, L"%s. Invalid ID Mesh. ID = %i", caller ? caller : L"", id);
}

// Null has two causes: a bad ID, which is logged, and a valid ID of a record of another kind,
// which is not logged. Callers must test the pointer in both cases.
SMeshInfo* CBaseMeshManager::MeshRecord(int id, const wchar_t* caller) {
  if (!IsValidMeshID(id, caller)) return nullptr;
  return dynamic_cast<SMeshInfo*>(m_records[static_cast<size_t>(id)]);
}

// Accepts triangle records as well, because SMeshTriInfo derives from SMeshPointInfo.
// UnLoadPointsCommon depends on this to serve both kinds with one lookup.
SMeshPointInfo* CBaseMeshManager::PointRecord(int id, const wchar_t* caller) {
  if (!IsValidMeshID(id, caller)) return nullptr;
  return dynamic_cast<SMeshPointInfo*>(m_records[static_cast<size_t>(id)]);
}

// Narrower than PointRecord: a plain point record gives null here, which makes the later
// static_cast to SMeshTriInfo in LoadPointsCommon valid.
SMeshTriInfo* CBaseMeshManager::TriRecord(int id, const wchar_t* caller) {
  if (!IsValidMeshID(id, caller)) return nullptr;
  return dynamic_cast<SMeshTriInfo*>(m_records[static_cast<size_t>(id)]);
}

// ---- name maps ----

void CBaseMeshManager::AddToMaps(FileMap& full, FileMap& shortMap, int id, const wchar_t* fullName,
                                 const wchar_t* shortName, const wchar_t* model, int number) {
  // One ID is entered under two keys so that a lookup by name and one by number agree: ID 5 for
  // model "Wheel", number 2, gives ByName["Wheel"] = 5 and ByNumber[2] = 5. Missing file entries
  // are created by operator[], and an ID already stored under the same key is replaced.
  SFileEntry& s = shortMap[shortName ? shortName : L""];
  s.ByName[model ? model : L""] = id;
  s.ByNumber[number] = id;
  if (m_typeManagedFiles == 0) {
    SFileEntry& f = full[fullName ? fullName : L""];
    f.ByName[model ? model : L""] = id;
    f.ByNumber[number] = id;
  }
}

// The two iterators that the finders hand out are not used. The entry is looked up again by name,
// so a stale iterator does no harm here.
void CBaseMeshManager::AddMeshFullFileNameMap(int id, FileMap::iterator, FileMap::iterator, const wchar_t* fullName,
                                              const wchar_t* shortName, const wchar_t* model, int number) {
  AddToMaps(m_meshFull, m_meshShort, id, fullName, shortName, model, number);
}

void CBaseMeshManager::AddMeshTriFullFileNameMap(int id, FileMap::iterator, FileMap::iterator,
                                                 const wchar_t* fullName, const wchar_t* shortName,
                                                 const wchar_t* model, int number) {
  AddToMaps(m_triFull, m_triShort, id, fullName, shortName, model, number);
}

void CBaseMeshManager::AddMeshPointFullFileNameMap(int id, FileMap::iterator, FileMap::iterator,
                                                   const wchar_t* fullName, const wchar_t* shortName,
                                                   const wchar_t* model, int number) {
  AddToMaps(m_pointFull, m_pointShort, id, fullName, shortName, model, number);
}

// Works without knowing the record's kind: for each name it tries the mesh, triangle and point
// maps in that order and stops at the first that knows the file. Entries are matched by model name
// and number; a differing ID is logged and the entry still goes. The file's own entry stays in the
// map even when it has become empty, unlike in RemoveFromMaps.
void CBaseMeshManager::DeleteMeshFullFileNameMap(int id, const wchar_t* fullName, const wchar_t* shortName,
                                                 const wchar_t* model, int number) {
  const std::wstring modelName = model ? model : L"";
  const auto removeFrom = [&](FileMap* maps[3], const wchar_t* name) {
    for (int k = 0; k < 3; ++k) {
      auto it = maps[k]->find(name ? name : L"");
      if (it == maps[k]->end()) continue;
      auto byName = it->second.ByName.find(modelName);
      if (byName != it->second.ByName.end()) {
        if (byName->second != id) {
          ZEL_LOG_ERROR("", kSource, L"DeleteMeshFullFileNameMap. Invalid ID. Full = %s Model = %s",
                        fullName ? fullName : L"", modelName.c_str());
        }
        it->second.ByName.erase(byName);
      }
      auto byNumber = it->second.ByNumber.find(number);
      if (byNumber != it->second.ByNumber.end()) {
        if (byNumber->second != id) {
          ZEL_LOG_ERROR("", kSource, L"DeleteMeshFullFileNameMap. Invalid ID. Full = %s NumberModel = %i",
                        fullName ? fullName : L"", number);
        }
        it->second.ByNumber.erase(byNumber);
      }
      return;
    }
  };
  FileMap* full[3] = {&m_meshFull, &m_triFull, &m_pointFull};
  FileMap* shortMaps[3] = {&m_meshShort, &m_triShort, &m_pointShort};
  removeFrom(full, fullName);
  removeFrom(shortMaps, shortName);
}

// Used when the kind is known, so a single pair of maps is touched. The file's entry goes only
// once both indices are empty: with models 0 and 1 listed, removing 0 leaves the entry in place
// for 1. A name absent from a map is skipped, which is normal for the full map when
// m_typeManagedFiles is not 0.
void CBaseMeshManager::RemoveFromMaps(FileMap& full, FileMap& shortMap, const SBaseMeshInfo& record) {
  const auto removeFrom = [&](FileMap& map, const std::wstring& name) {
    auto it = map.find(name);
    if (it == map.end()) return;
    it->second.ByName.erase(record.NameModel);
    it->second.ByNumber.erase(record.NumberModel);
    if (it->second.ByName.empty() && it->second.ByNumber.empty()) map.erase(it);
  };
  removeFrom(full, record.FullFileName);
  removeFrom(shortMap, record.FileName);
}

// Checks the slot by itself and not through IsValidMeshID, because FreeNullMemory and DeleteRecord
// come here with records whose RefCount is already 0, which that test would refuse. The record
// must still exist, as its names are the keys to remove.
void CBaseMeshManager::DeleteMeshInfoFileMap(int id) {
  if (id < 0 || static_cast<size_t>(id) >= m_records.size() || !m_records[static_cast<size_t>(id)]) return;
  RemoveFromMaps(m_meshFull, m_meshShort, *m_records[static_cast<size_t>(id)]);
}

void CBaseMeshManager::DeleteMeshTriInfoFileMap(int id) {
  if (id < 0 || static_cast<size_t>(id) >= m_records.size() || !m_records[static_cast<size_t>(id)]) return;
  RemoveFromMaps(m_triFull, m_triShort, *m_records[static_cast<size_t>(id)]);
}

void CBaseMeshManager::DeleteMeshPointInfoFileMap(int id) {
  if (id < 0 || static_cast<size_t>(id) >= m_records.size() || !m_records[static_cast<size_t>(id)]) return;
  RemoveFromMaps(m_pointFull, m_pointShort, *m_records[static_cast<size_t>(id)]);
}

void CBaseMeshManager::LockMesh(int id) {
  // Callers have checked the ID; an ID outside the table is still not followed.
  if (id < 0 || static_cast<size_t>(id) >= m_records.size() || !m_records[static_cast<size_t>(id)]) return;
  // DeleteRecord cleans the maps only for records whose LockFlags is 0, so a record locked here
  // has to leave them now. Otherwise its ID would stay listed after the record is gone.
  SBaseMeshInfo* r = m_records[static_cast<size_t>(id)];
  r->LockFlags = MESH_CREATED_PRIVATE;
  DeleteMeshFullFileNameMap(id, r->FullFileName.c_str(), r->FileName.c_str(), r->NameModel.c_str(), r->NumberModel);
}

// ---- the table ----

int CBaseMeshManager::AddMesh(SBaseMeshInfo* record) {
  // Takes ownership of the record and returns its index as the ID. Freed slots are used again,
  // last freed first: with three slots and slot 1 free, the next two IDs are 1 and 3. An ID kept
  // after its record was deleted may therefore name a different record later. The count starts at
  // 1 for the handle that is about to receive the ID.
  int id;
  if (!m_free.empty()) {
    id = m_free.back();
    m_free.pop_back();
    m_records[static_cast<size_t>(id)] = record;
  } else {
    id = static_cast<int>(m_records.size());
    m_records.push_back(record);
  }
  m_live.push_back(id);
  record->RefCount = 1;
  return id;
}

// The caller must have checked the ID. The map cleanup reads the record's names and so has to come
// before the delete. Triangles are tested before the final branch, which takes whatever is left as
// points; since a triangle record is also a point record, that order keeps it out of the wrong
// maps.
void CBaseMeshManager::DeleteRecord(int id) {
  SBaseMeshInfo* r = m_records[static_cast<size_t>(id)];
  if (r->LockFlags == 0) {
    if (dynamic_cast<SMeshInfo*>(r)) {
      DeleteMeshInfoFileMap(id);
    } else if (dynamic_cast<SMeshTriInfo*>(r)) {
      DeleteMeshTriInfoFileMap(id);
    } else {
      DeleteMeshPointInfoFileMap(id);
    }
  }
  delete r;
  m_records[static_cast<size_t>(id)] = nullptr;
  // Removal keeps the order of the remaining IDs, on which FindShared's choice among several
  // matches depends.
  m_live.erase(std::remove(m_live.begin(), m_live.end(), id), m_live.end());
  m_free.push_back(id);
}

// Copies a snapshot: later changes to the record do not reach the handle. ID_Mesh is left to the
// caller. Loaded becomes 1 when the record has vertex loads, and DeleteCommon later gives back one
// load for it, so the record's counter must be set before this runs.
void CBaseMeshManager::CopyBaseInfo(CBaseMesh& handle, const SBaseMeshInfo& record) {
  handle.Box = record.Box;
  handle.FileName = record.FileName;
  handle.FullFileName = record.FullFileName;
  handle.Transform = record.Transform;
  handle.NameModel = record.NameModel;
  handle.NumberModel = record.NumberModel;
  handle.Manager = this;
  handle.Loaded = record.iLoadVertex != 0;
}

// TextureLoaded follows the rule of Loaded: it marks that this handle owes one iLoadTexture back
// when it is released.
void CBaseMeshManager::CopyMeshInfo(CMesh& handle, const SMeshInfo& record) {
  CopyBaseInfo(handle, record);
  handle.CountVertex = static_cast<int32_t>(record.CountVertex);
  handle.CountFaces = static_cast<int32_t>(record.CountFaces);
  handle.TextureLoaded = record.iLoadTexture != 0;
}

// Also serves triangle handles, which LoadPointsEx and FinishCreate pass in as their CMeshPoint
// base.
void CBaseMeshManager::CopyMeshInfo(CMeshPoint& handle, const SMeshPointInfo& record) {
  CopyBaseInfo(handle, record);
  handle.CountPoint = record.CountPoint;
}

// `mesh` must agree with the real types of both the handle and the record, since the casts below
// are unchecked. Callers set the record's counts, box and load counters beforehand, because this
// copies them into the handle. Ownership of the record passes to the table.
void CBaseMeshManager::FinishCreate(CBaseMesh& handle, SBaseMeshInfo* record, bool mesh) {
  record->LockFlags = MESH_CREATED_PRIVATE;
  handle.ID_Mesh = AddMesh(record);
  if (mesh) {
    CopyMeshInfo(static_cast<CMesh&>(handle), *static_cast<SMeshInfo*>(record));
  } else {
    CopyMeshInfo(static_cast<CMeshPoint&>(handle), *static_cast<SMeshPointInfo*>(record));
  }
}

// ---- releasing handles ----

HRESULT CBaseMeshManager::DeleteCommon(CBaseMesh& handle, int freeNow, uint8_t* textureLoaded,
                                       const wchar_t* vertexMessage) {
  // Releasing an unbound handle succeeds and does nothing, which lets the load and create calls
  // release their handle without asking first. With an invalid ID the handle is left unchanged.
  if (handle.ID_Mesh == -1) return 0;
  const int id = handle.ID_Mesh;
  if (!IsValidMeshID(id, L"DeleteMesh")) return E_FAIL;
  SBaseMeshInfo* r = m_records[static_cast<size_t>(id)];
  --r->RefCount;
  // The record stays if other handles remain, or if it is shareable and freeNow is 0. Example:
  // RefCount 1, LockFlags 0, freeNow 0 drops to RefCount 0 and the record waits in the table and
  // maps. The same record with nonzero LockFlags or with freeNow set goes to DeleteRecord instead.
  if (r->RefCount > 0 || (freeNow == 0 && r->LockFlags == 0)) {
    // Only a handle that holds a vertex load gives one back. With iLoadVertex 2 the data stays for
    // the other holder; from 1 it reaches 0 and the vertices are dropped, along with the Modified
    // mark that belonged to them.
    if (handle.Loaded) {
      --r->iLoadVertex;
      if (r->iLoadVertex <= 0) {
        r->UnLoadVertex();
        r->Modified = 0;
      }
      if (r->iLoadVertex < 0) {
        ZEL_LOG_ERROR("", kSource, vertexMessage);
        r->iLoadVertex = 0;
      }
    }
    SMeshInfo* mesh = dynamic_cast<SMeshInfo*>(r);
    // Point and triangle handles pass null here, as they hold no textures. For a mesh the textures
    // are let go when the last holder leaves, and a counter that fell below 0 is logged and put
    // back to 0.
    if (textureLoaded && *textureLoaded && mesh) {
      --mesh->iLoadTexture;
      if (mesh->iLoadTexture <= 0) mesh->UnLoadTextures(MESH_LOAD_TEXTURES);
      if (mesh->iLoadTexture < 0) {
        ZEL_LOG_ERROR("", kSource, L"UnLoadMesh. iLoadTexture < 0");
        mesh->iLoadTexture = 0;
      }
    }
  } else {
    DeleteRecord(id);
  }
  // Reached on both paths, whether the record stayed or was deleted. Setting the ID to -1 makes a
  // second release of the same handle harmless.
  handle.ID_Mesh = -1;
  handle.Loaded = 0;
  handle.FileName.clear();
  handle.FullFileName.clear();
  handle.NameModel.clear();
  handle.Manager = nullptr;
  handle.NumberModel = 0;
  if (textureLoaded) *textureLoaded = 0;
  return 0;
}

HRESULT CBaseMeshManager::DeleteMesh(CMeshPoint& handle, int freeNow) {
  return DeleteCommon(handle, freeNow, nullptr, L"UnLoadMesh. iLoadVertex < 0");
}

HRESULT CBaseMeshManager::DeleteMesh(CMeshTri& handle, int freeNow) {
  return DeleteCommon(handle, freeNow, nullptr, L"UnLoadMesh. iLoadVertex < 0");
}

HRESULT CBaseMeshManager::DeleteMesh(CMesh& handle, int freeNow) {
  // Must be read before DeleteCommon, which sets the ID to -1; afterwards a handle that was bound
  // could not be told from one that never was.
  const bool bound = handle.ID_Mesh != -1;
  const HRESULT result = DeleteCommon(handle, freeNow, &handle.TextureLoaded, L"UnLoadMesh. iLoadVertex < 0");
  if (bound && SUCCEEDED(result)) {
    handle.CountFaces = 0;
    handle.AlphaAll = 1.0f;
  }
  return result;
}

// ---- sharing and copying ----

template <class Handle, class Record>
HRESULT CBaseMeshManager::CloneRecord(const Handle& source, Handle& target, uint32_t flags,
                                      void (Record::*copyFrom)(const Record&, uint32_t)) {
  // The target is released first, so it ends up unbound if the clone fails. Should both handles
  // share one record, the source's own reference keeps that record alive through this step.
  DeleteMesh(target, 0);
  const int id = source.ID_Mesh;
  if (!IsValidMeshID(id, L"CloneMesh")) return E_FAIL;
  SBaseMeshInfo* r = m_records[static_cast<size_t>(id)];
  // Flags of 0 share the record; other values make a separate record of the same kind and let
  // copyFrom fill it according to the flags.
  if (flags != 0) {
    // `from` stays valid although CreateMesh may grow m_records: the vector holds pointers, and
    // the records themselves do not move.
    const Record* from = dynamic_cast<const Record*>(r);
    if (!from || FAILED(CreateMesh(target))) return ZEL_FAIL(E_FAIL, "", kSource, L"CloneMesh. Create new mesh");
    Record* copy = static_cast<Record*>(m_records[static_cast<size_t>(target.ID_Mesh)]);
    (copy->*copyFrom)(*from, flags);
    // The copy belongs to the target alone, so its count is set to 1 regardless of what copyFrom
    // did to it.
    copy->RefCount = 1;
  } else {
    ++r->RefCount;
    // The target will claim Loaded below and give a load back on release, so the counter has to
    // rise by one for it. Without this, releasing one handle would drop vertices the other still
    // uses.
    if (source.Loaded) ++r->iLoadVertex;
    target.ID_Mesh = id;
  }
  // These values come from the source handle and not from the record, so a Transform or Box
  // changed on that handle alone is carried over.
  target.Box = source.Box;
  target.FileName = source.FileName;
  target.FullFileName = source.FullFileName;
  target.NameModel = source.NameModel;
  target.NumberModel = source.NumberModel;
  target.Transform = source.Transform;
  target.Loaded = source.Loaded;
  target.Manager = this;
  return 0;
}

HRESULT CBaseMeshManager::CloneMesh(const CMeshPoint& source, CMeshPoint& target, uint32_t flags) {
  // Cloning a handle onto itself has to stop here, because CloneRecord begins by releasing the
  // target, which would be the source.
  if (&source == &target) return 0;
  const HRESULT result = CloneRecord(source, target, flags, &SMeshPointInfo::CopyFrom);
  if (SUCCEEDED(result)) target.CountPoint = source.CountPoint;
  return result;
}

HRESULT CBaseMeshManager::CloneMesh(const CMeshTri& source, CMeshTri& target, uint32_t flags) {
  if (&source == &target) return 0;
  const HRESULT result = CloneRecord(source, target, flags, &SMeshTriInfo::CopyTriFrom);
  if (SUCCEEDED(result)) target.CountPoint = source.CountPoint;
  return result;
}

HRESULT CBaseMeshManager::CloneMesh(const CMesh& source, CMesh& target, uint32_t flags) {
  if (&source == &target) return 0;
  const HRESULT result = CloneRecord(source, target, flags, &SMeshInfo::CopyFrom);
  if (FAILED(result)) return result;
  // A shared record owes one texture load per handle that has TextureLoaded set, matching what
  // DeleteCommon takes back. The vertex load was already counted in CloneRecord.
  if (flags == 0) {
    SMeshInfo* shared = dynamic_cast<SMeshInfo*>(m_records[static_cast<size_t>(target.ID_Mesh)]);
    if (source.TextureLoaded && shared) ++shared->iLoadTexture;
  }
  // Sharing keeps the source's alpha; a separate copy falls back to 1.0 unless
  // MESH_CLONE_KEEP_ALPHA is set. A source at 0.5 thus gives 0.5 with flags 0 and 1.0 with other
  // flags alone.
  target.AlphaAll = (flags == 0 || (flags & MESH_CLONE_KEEP_ALPHA)) ? source.AlphaAll : 1.0f;
  target.TextureLoaded = source.TextureLoaded;
  target.CountVertex = source.CountVertex;
  target.CountFaces = source.CountFaces;
  return 0;
}

// ---- creating records ----

HRESULT CBaseMeshManager::CreateMesh(CMeshPoint& handle) {
  // Binds the handle to a new record of its own, with no geometry put in here. CloneRecord uses
  // this overload set to get a target record of the matching kind. If the allocation fails the
  // handle stays unbound.
  DeleteMesh(handle, 0);
  SMeshPointInfo* r = new (std::nothrow) SMeshPointInfo();
  if (!r) return E_FAIL;
  FinishCreate(handle, r, false);
  return 0;
}

HRESULT CBaseMeshManager::CreateMesh(CMeshTri& handle) {
  DeleteMesh(handle, 0);
  SMeshTriInfo* r = new (std::nothrow) SMeshTriInfo();
  if (!r) return E_FAIL;
  FinishCreate(handle, r, false);
  return 0;
}

HRESULT CBaseMeshManager::CreateMesh(CMeshTri& handle, const Rect2& rect) {
  DeleteMesh(handle, 0);
  SMeshTriInfo* r = new (std::nothrow) SMeshTriInfo();
  if (!r) return E_FAIL;
  // Corners are numbered 0 left-top, 1 left-bottom, 2 right-top, 3 right-bottom, all at y = 0 with
  // top and bottom used as z. The triangles (0, 1, 2) and (2, 1, 3) share the diagonal 1-2 and run
  // in the same winding, so the order of points and indices must change together.
  r->Points = {Vec3(rect.left, 0, rect.top), Vec3(rect.left, 0, rect.bottom), Vec3(rect.right, 0, rect.top),
               Vec3(rect.right, 0, rect.bottom)};
  r->CountPoint = 4;
  r->Tris = {STriIndex{0, 1, 2}, STriIndex{2, 1, 3}};
  r->CountTri = 2;
  r->Box = zelmath::AABBox3<float>(rect.left, 0, rect.bottom, rect.right, 0, rect.top);
  // The points are already in memory, so one load is counted before FinishCreate copies it into
  // the handle's Loaded. No file name is set here, and LoadPointsCommon rereads only records that
  // have one.
  r->iLoadVertex = 1;
  FinishCreate(handle, r, false);
  return 0;
}

HRESULT CBaseMeshManager::CreateMesh(CMesh& handle) {
  DeleteMesh(handle, 0);
  SMeshInfo* r = new (std::nothrow) SMeshInfo();
  if (!r) return E_FAIL;
  FinishCreate(handle, r, true);
  return 0;
}

// The old mesh is released even when there is no render system, so a failed quad leaves the handle
// unbound.
CBaseRenderSystem* CBaseMeshManager::ReleaseForQuad(CMesh& handle) {
  DeleteMesh(handle, 0);
  CBaseRenderSystem* render = CGlobalRenderSystemGetInstance();
  if (!render) ZEL_LOG_ERROR("", kSource, L"CreateMesh. Null point global render system.");
  return render;
}

HRESULT CBaseMeshManager::CreateMesh(CMesh& handle, const Rect2& rect) { return CreateQuad(handle, rect, nullptr); }

HRESULT CBaseMeshManager::CreateMesh(CMesh& handle, const Rect2& rect, const wchar_t* textureFile, uint32_t flags) {
  CBaseRenderSystem* render = ReleaseForQuad(handle);
  if (!render) return E_FAIL;
  CTexture texture;
  // A null name or a failed load is only logged. The quad is still built with the empty texture
  // and with texture coordinates, and BuildQuad then counts no texture load for it. The mipmap
  // flag is added to whatever the caller passed.
  if (!textureFile || FAILED(render->LoadTexture(textureFile, texture, flags | TEXTURE_LOAD_MIPMAPS, D3D_USAGE_DEFAULT))) {
    ZEL_LOG_ERROR("", kSource, L"Load texture for mesh 2d.");
  }
  return BuildQuad(render, handle, rect, &texture);
}

HRESULT CBaseMeshManager::CreateMesh(CMesh& handle, const Rect2& rect, const CTexture& texture) {
  return CreateQuad(handle, rect, &texture);
}

HRESULT CBaseMeshManager::CreateQuad(CMesh& handle, const Rect2& rect, const CTexture* texture) {
  CBaseRenderSystem* render = ReleaseForQuad(handle);
  return render ? BuildQuad(render, handle, rect, texture) : E_FAIL;
}

// Expects a handle already released by ReleaseForQuad. A null texture means positions only. The
// record is allocated after the buffers are filled, so an early return has no record to delete and
// leaves the handle unbound.
HRESULT CBaseMeshManager::BuildQuad(CBaseRenderSystem* render, CMesh& handle, const Rect2& rect,
                                    const CTexture* texture) {
  CSubMesh sub;
  sub.CountVertexSub = 6;
  sub.CountFacesSub = 2;
  // Two triangles lying flat at y = 0: x from left and right, z from top and bottom.
  float positions[18] = {rect.left,  0, rect.top, rect.left, 0, rect.bottom, rect.right, 0, rect.top,
                         rect.right, 0, rect.top, rect.left, 0, rect.bottom, rect.right, 0, rect.bottom};
  // 18 floats are 72 bytes, which at 12 bytes per vertex makes the 6 vertices announced in
  // CountVertexSub. No indices are used, so the two corners on the diagonal appear twice.
  if (!PushQuadBuffer(render, sub, positions, sizeof positions, 12, 2)) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"Create vertex buffer for mesh.");
  }
  if (texture) {
    // Left-top of the rectangle takes (0, 0), right-bottom (1, 1), vertex for vertex.
    float coords[12] = {0, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 1};
    // 12 floats are 48 bytes, at 8 per vertex again 6 vertices. Their order must follow the
    // positions exactly, since the two buffers are paired by vertex.
    if (!PushQuadBuffer(render, sub, coords, sizeof coords, 8, 256)) {
      return ZEL_FAIL(E_FAIL, "", kSource, L"Create buffer texture coord for mesh.");
    }
    sub.Material.DeclarationID = render->GetDeclarationID(L"XYZ_Tex1");
    // A missing declaration is logged but does not fail the quad; the material then keeps -1.
    if (sub.Material.DeclarationID == -1) ZEL_LOG_ERROR("", kSource, L"No find declaration XYZ_Tex1");
    sub.Material.PushTexture(*texture);
    sub.Material.SetAlphaD3DMaterial(1.0f);
  } else {
    sub.Material.DeclarationID = render->GetDeclarationID(L"XYZ");
    if (sub.Material.DeclarationID == -1) ZEL_LOG_ERROR("", kSource, L"No find declaration XYZ");
  }
  SMeshInfo* r = new (std::nothrow) SMeshInfo();
  if (!r) return E_FAIL;
  r->SubMeshes.push_back(sub);
  r->CountVertex = 6;
  r->CountFaces = 2;
  r->Box = zelmath::AABBox3<float>(rect.left, 0, rect.bottom, rect.right, 0, rect.top);
  r->iLoadVertex = 1;
  // The condition groups as (texture && loaded) ? 1 : 0, so GetLoad is not called on a null
  // texture. The result becomes the handle's TextureLoaded, and so the load it gives back on
  // release.
  r->iLoadTexture = texture && texture->GetLoad() ? 1 : 0;
  FinishCreate(handle, r, true);
  return 0;
}

// ---- loading ----

bool CBaseMeshManager::PrepareNames(const wchar_t* file, std::wstring& shortName, std::wstring& fullName,
                                    const wchar_t* invalidMessage) {
  // Yields two forms of the name: the bare file name for the short-name lookup and the whole path
  // for the loader. The outputs are usable only on true, as a refusal can come after they were
  // written.
  if (!file || !*file) return ZEL_FAIL(false, "", kSource, invalidMessage);
  zel::ExtractFileName(file, shortName);
  zel::NormalizePath(shortName, L'\\', L'/', true);
  fullName = file;
  zel::NormalizePath(fullName, L'\\', L'/', true);
  if (fullName.size() > kMaxFileName || shortName.size() > kMaxShortName) {
    return ZEL_FAIL(false, "", kSource, L"LoadMeshEx. File name too long %s", file);
  }
  // The disk is asked only in this mode; otherwise a missing file shows up as a failure of the
  // loader.
  if (m_typeManagedFiles == 0) {
    zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
    if (!fs || !fs->FileExist(fullName.c_str(), false, 4, true)) {
      return ZEL_FAIL(false, "", kSource, L"LoadMeshEx. No find file %s", file);
    }
  }
  return true;
}

HRESULT CBaseMeshManager::LoadMeshEx(const wchar_t* file, CMesh& handle, const wchar_t* model, int number,
                                     uint32_t flags) {
  // The handle is released before anything is checked, so each failure leaves it unbound. Every
  // call makes a new record: it neither searches for a shared one nor enters the names in the
  // maps. A non-null model wins over `number`.
  DeleteMesh(handle, 0);
  if (!m_loader) return ZEL_FAIL(E_FAIL, "", kSource, L"LoadMeshEx. Null mesh loader!!!");
  std::wstring shortName, fullName;
  if (!PrepareNames(file, shortName, fullName, L"LoadMeshEx. Invalid file name.")) return E_FAIL;
  SMeshInfo* r = new (std::nothrow) SMeshInfo();
  if (!r) return E_FAIL;
  const HRESULT result = model ? m_loader->LoadMesh(fullName.c_str(), *r, model, flags, false)
                               : m_loader->LoadMesh(fullName.c_str(), *r, number, flags, false);
  // The table does not know the record yet, so it must be freed here. By the loader's declared
  // contract, a file of another kind also returns 0 with the record untouched; success alone does
  // not show that a model was read.
  if (FAILED(result)) {
    delete r;
    return ZEL_FAIL(E_FAIL, "", kSource,
                    model ? L"LoadMesh. failed load mesh file %s" : L"LoadMeshEx. failed load mesh file %s", file);
  }
  // The short name has to be set before CopyMeshInfo, which passes it on to the handle. From
  // AddMesh on, the table owns the record.
  r->FileName = shortName;
  handle.ID_Mesh = AddMesh(r);
  r->LockFlags = (flags & MESH_LOAD_CREATION_BITS) | MESH_CREATED_LOADED;
  CopyMeshInfo(handle, *r);
  return 0;
}

HRESULT CBaseMeshManager::LoadPointsEx(const wchar_t* file, CMeshPoint& handle, const wchar_t* model, int number,
                                       uint32_t flags, bool triangles) {
  // Unlike the CMesh version, this leaves releasing the old mesh to its two callers, which know
  // the handle's exact type. `triangles` must match that type.
  if (!m_loader) {
    return ZEL_FAIL(E_FAIL, "", kSource, triangles ? L"LoadMesh. Null mesh loader!!!" : L"LoadMeshEx. Null mesh loader!!!");
  }
  std::wstring shortName, fullName;
  if (!PrepareNames(file, shortName, fullName, L"LoadMesh. Invalid file name.")) return E_FAIL;
  // Both kinds are held through the point base. The flag that chose the type here also guards the
  // casts below, so the two must stay in step.
  SMeshPointInfo* r = triangles ? new (std::nothrow) SMeshTriInfo() : new (std::nothrow) SMeshPointInfo();
  if (!r) return E_FAIL;
  HRESULT result;
  if (triangles) {
    SMeshTriInfo& tri = static_cast<SMeshTriInfo&>(*r);
    result = model ? m_loader->LoadTriangle(fullName.c_str(), tri, model, flags, false)
                   : m_loader->LoadTriangle(fullName.c_str(), tri, number, flags, false);
  } else {
    result = model ? m_loader->LoadPoint(fullName.c_str(), *r, model, flags, false)
                   : m_loader->LoadPoint(fullName.c_str(), *r, number, flags, false);
  }
  if (FAILED(result)) {
    delete r;
    return ZEL_FAIL(E_FAIL, "", kSource,
                    triangles ? L"LoadMesh. failed load mesh file %s" : L"LoadMeshEx. failed load mesh file %s",
                    fullName.c_str());
  }
  r->FileName = shortName;
  handle.ID_Mesh = AddMesh(r);
  r->LockFlags = (flags & MESH_LOAD_CREATION_BITS) | MESH_CREATED_LOADED;
  CopyMeshInfo(handle, *r);
  return 0;
}

// The release has to come before LoadPointsEx, which overwrites ID_Mesh; otherwise the old
// record's reference would never be given back.
HRESULT CBaseMeshManager::LoadMeshEx(const wchar_t* file, CMeshPoint& handle, const wchar_t* model, int number,
                                     uint32_t flags) {
  DeleteMesh(handle, 0);
  return LoadPointsEx(file, handle, model, number, flags, false);
}

HRESULT CBaseMeshManager::LoadMeshEx(const wchar_t* file, CMeshTri& handle, const wchar_t* model, int number,
                                     uint32_t flags) {
  DeleteMesh(handle, 0);
  return LoadPointsEx(file, handle, model, number, flags, true);
}

// A null model ends up loading model number 0, because LoadMeshEx tells a search by name from one
// by number by whether the pointer is null.
HRESULT CBaseMeshManager::LoadMesh(const wchar_t* file, CMeshPoint& h, const wchar_t* model, uint32_t flags) {
  return LoadMeshEx(file, h, model, 0, flags);
}
HRESULT CBaseMeshManager::LoadMesh(const wchar_t* file, CMeshPoint& h, int number, uint32_t flags) {
  return LoadMeshEx(file, h, nullptr, number, flags);
}
HRESULT CBaseMeshManager::LoadMesh(const wchar_t* file, CMeshTri& h, const wchar_t* model, uint32_t flags) {
  return LoadMeshEx(file, h, model, 0, flags);
}
HRESULT CBaseMeshManager::LoadMesh(const wchar_t* file, CMeshTri& h, int number, uint32_t flags) {
  return LoadMeshEx(file, h, nullptr, number, flags);
}
HRESULT CBaseMeshManager::LoadMesh(const wchar_t* file, CMesh& h, const wchar_t* model, uint32_t flags) {
  return LoadMeshEx(file, h, model, 0, flags);
}
HRESULT CBaseMeshManager::LoadMesh(const wchar_t* file, CMesh& h, int number, uint32_t flags) {
  return LoadMeshEx(file, h, nullptr, number, flags);
}

// ---- load counting ----

int CBaseMeshManager::LoadMesh(int id, uint32_t flags, int firstVertexLoad, int firstTextureLoad) {
  // The two "first" arguments say that the calling handle holds no such load yet, so the counters
  // rise only then. The result 1 means the ID was good; a failed reread is not reported, and the
  // vertex counter rises all the same.
  if (!m_loader) return 0;
  SMeshInfo* r = MeshRecord(id, L"LoadMesh");
  if (!r) return 0;
  if (flags & MESH_LOAD_VERTEX) {
    // A first load reads the file only if nobody holds the vertices: the counter goes 0 to 1 with
    // a read, then 1 to 2 without. A handle that already holds them causes a reread only when the
    // data is marked Modified, which restores the file's version without counting again. Records
    // without a full file name have nothing to reread.
    const bool reread = firstVertexLoad ? r->iLoadVertex == 0 : (r->iLoadVertex > 0 && r->Modified);
    if (reread && !r->FullFileName.empty() && SUCCEEDED(m_loader->LoadVertexMesh(r->FullFileName.c_str(), *r))) {
      r->Modified = 0;
    }
    if (firstVertexLoad) ++r->iLoadVertex;
  }
  if ((flags & MESH_LOAD_TEXTURES) && firstTextureLoad) {
    // Others already hold the textures, so the request is removed and just the counter rises.
    // Further texture bits in `flags` still reach LoadTextures below. A caller that is not on its
    // first load keeps the bit, so LoadTextures runs again for it.
    if (r->iLoadTexture > 0) flags &= ~uint32_t(MESH_LOAD_TEXTURES);
    ++r->iLoadTexture;
  }
  if (flags & MESH_LOAD_TEXTURE_BITS) r->LoadTextures(flags);
  return 1;
}

// Mirror of the counted LoadMesh: the "held" arguments say whether the calling handle has a load
// to give back.
int CBaseMeshManager::UnLoadMesh(int id, uint32_t flags, int heldVertex, int heldTexture) {
  if (!m_loader) return 0;
  SMeshInfo* r = MeshRecord(id, L"UnLoadMesh");
  if (!r) return 0;
  if (flags & MESH_LOAD_VERTEX) {
    if (heldVertex) {
      // Tested before the decrement, so 1 means this is the last holder: from 2 the counter drops
      // to 1 and the data stays, from 1 the data goes and the counter reaches 0.
      if (r->iLoadVertex <= 1) {
        r->UnLoadVertex();
        r->Modified = 0;
      }
      if (--r->iLoadVertex < 0) {
        ZEL_LOG_ERROR("", kSource, L"UnLoadMesh. iRefLoadVertex < 0");
        r->iLoadVertex = 0;
      }
    } else if (r->iLoadVertex == 0 && r->Modified) {
      r->UnLoadVertex();
      r->Modified = 0;
    }
  }
  if (flags & MESH_LOAD_TEXTURES) {
    if (heldTexture) {
      // With 2 or more holders someone else remains, so the unload request is removed. At 1 it
      // stays and the textures are let go below while the counter reaches 0.
      if (r->iLoadTexture >= 2) flags &= ~uint32_t(MESH_LOAD_TEXTURES);
      if (--r->iLoadTexture < 0) {
        ZEL_LOG_ERROR("", kSource, L"UnLoadMesh. iRefLoadTexture < 0");
        r->iLoadTexture = 0;
      }
    } else if (r->iLoadTexture > 0) {
      flags &= ~uint32_t(MESH_LOAD_TEXTURES);
    }
  }
  if (flags & MESH_LOAD_TEXTURE_BITS) r->UnLoadTextures(flags);
  return 1;
}

int CBaseMeshManager::LoadPointsCommon(int id, int firstLoad, bool triangles, const wchar_t* caller) {
  if (!m_loader) return 0;
  SMeshPointInfo* r = triangles ? TriRecord(id, caller) : PointRecord(id, caller);
  if (!r) return 0;
  // Same rule as for meshes: a first load reads at counter 0, a repeated one reads only modified
  // data that is still held.
  const bool reread = firstLoad ? r->iLoadVertex == 0 : (r->iLoadVertex > 0 && r->Modified);
  if (reread && !r->FullFileName.empty()) {
    // The cast is valid because TriRecord supplied the pointer whenever `triangles` is true.
    const HRESULT result = triangles
                               ? m_loader->LoadTriangleMesh(r->FullFileName.c_str(), static_cast<SMeshTriInfo&>(*r))
                               : m_loader->LoadPointMesh(r->FullFileName.c_str(), *r);
    if (SUCCEEDED(result)) r->Modified = 0;
  }
  if (firstLoad) ++r->iLoadVertex;
  return 1;
}

int CBaseMeshManager::UnLoadPointsCommon(int id, int held, const wchar_t* caller, const wchar_t* negative) {
  if (!m_loader) return 0;
  // One lookup serves both kinds, since PointRecord lets triangle records through; `caller` and
  // `negative` differ only to tell them apart in the log.
  SMeshPointInfo* r = PointRecord(id, caller);
  if (!r) return 0;
  if (held) {
    if (r->iLoadVertex <= 1) {
      r->UnLoadVertex();
      r->Modified = 0;
    }
    if (--r->iLoadVertex < 0) {
      ZEL_LOG_ERROR("", kSource, negative);
      r->iLoadVertex = 0;
    }
  } else if (r->iLoadVertex == 0 && r->Modified) {
    r->UnLoadVertex();
    r->Modified = 0;
  }
  return 1;
}

int CBaseMeshManager::LoadPointMesh(int id, int firstLoad) {
  return LoadPointsCommon(id, firstLoad, false, L"LoadPointMesh");
}
int CBaseMeshManager::LoadTriMesh(int id, int firstLoad) { return LoadPointsCommon(id, firstLoad, true, L"LoadTriMesh"); }
int CBaseMeshManager::UnLoadPointMesh(int id, int held) {
  return UnLoadPointsCommon(id, held, L"UnLoadPointMesh", L"UnLoadPointMesh. iLoadVertex < 0");
}
int CBaseMeshManager::UnLoadTriMesh(int id, int held) {
  return UnLoadPointsCommon(id, held, L"UnLoadTriMesh", L"UnLoadTriMesh. iLoadVertex < 0");
}

// ---- loader forwards and housekeeping ----

uint32_t CBaseMeshManager::GetCountModel(const wchar_t* file) { return m_loader ? m_loader->GetCountModel(file) : 0; }
// Without a loader the result is 0 and the outputs stay as they were, so callers should read them
// only after a nonzero success.
int CBaseMeshManager::GetListNameModel(const wchar_t* file, std::vector<std::wstring>& names, uint32_t& count) {
  return m_loader ? m_loader->GetListNameModel(file, names, count) : 0;
}
int CBaseMeshManager::GetMatrixTransform(zelmath::Mat4<float>& out, const wchar_t* file, int number) {
  return m_loader ? m_loader->GetMatrixTransform(out, file, number) : 0;
}
int CBaseMeshManager::GetMatrixTransform(zelmath::Mat4<float>& out, const wchar_t* file, const wchar_t* model) {
  return m_loader ? m_loader->GetMatrixTransform(out, file, model) : 0;
}
int CBaseMeshManager::GetAABBox(zelmath::AABBox3<float>& out, const wchar_t* file, int number) {
  return m_loader ? m_loader->GetAABBox(out, file, number) : 0;
}
int CBaseMeshManager::GetAABBox(zelmath::AABBox3<float>& out, const wchar_t* file, const wchar_t* model) {
  return m_loader ? m_loader->GetAABBox(out, file, model) : 0;
}
bool CBaseMeshManager::IsFileModel(const wchar_t* file, const wchar_t* model) {
  return m_loader && m_loader->IsFileModel(file, model);
}

// Deletes the idle records that DeleteCommon left behind at RefCount 0. Records with handles are
// stepped over, and a null or negative entry is logged and left in the list.
HRESULT CBaseMeshManager::FreeNullMemory() {
  size_t i = 0;
  while (i < m_live.size()) {
    const int id = m_live[i];
    SBaseMeshInfo* r = m_records[static_cast<size_t>(id)];
    if (!r || r->RefCount < 0) {
      ZEL_LOG_ERROR("", kSource, L"DeleteFreePointer. Delete mesh. ID = %i", id);
      ++i;
      continue;
    }
    if (r->RefCount == 0) {
      if (r->LockFlags == 0) {
        // The kind is not tested: each call looks only in its own pair of maps and skips names it
        // does not find. They must run before the delete because they read the record's names.
        DeleteMeshInfoFileMap(id);
        DeleteMeshTriInfoFileMap(id);
        DeleteMeshPointInfoFileMap(id);
      }
      delete r;
      m_records[static_cast<size_t>(id)] = nullptr;
      m_free.push_back(id);
      // The next ID slides into position i, so i must not advance: with live IDs 4, 7, 9 and 7
      // erased at i = 1, the next turn looks at 9. Advancing would skip it.
      m_live.erase(m_live.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
  return 0;
}

void CBaseMeshManager::CloseOpenFiles() {
  if (m_loader) m_loader->CloseOpenFiles();
}

// Deletes records whatever their RefCount and does not tell the handles. A handle still bound
// keeps its old ID, which is refused while the table is empty but can match a new record later, as
// numbering starts again at 0. Handles should therefore be released first.
HRESULT CBaseMeshManager::Release() {
  for (size_t id = 0; id < m_records.size(); ++id) {
    SBaseMeshInfo* r = m_records[id];
    if (!r) continue;
    if (r->RefCount < 0) {
      ZEL_LOG_ERROR("", kSource, L"Release. Delete mesh. ID = %i file = %s Name = %s", static_cast<int>(id),
                    r->FileName.c_str(), r->NameModel.c_str());
    }
    delete r;
  }
  // Table, live list, free list and maps refer to the same IDs and have to be emptied together; a
  // free ID left over would make AddMesh write outside the empty table.
  m_records.clear();
  m_live.clear();
  m_free.clear();
  m_meshShort.clear();
  m_triShort.clear();
  m_pointShort.clear();
  m_meshFull.clear();
  m_triFull.clear();
  m_pointFull.clear();
  return 0;
}

}  // namespace zelcore
