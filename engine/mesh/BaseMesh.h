// zelcore::CBaseMesh: what every model handle holds: the record ID, the names, box and
// transform cached when the handle was bound, the owning mesh manager (not owned) and whether
// this handle holds the record's vertex data. It copies member by member and counts nothing;
// the handle kinds (CMesh, CMeshPoint, CMeshTri) count their share of the record.
#pragma once

#include <cstdint>
#include <string>

#include "core/AABBox3.h"
#include "core/Mat4.h"
#include "platform/os/WinTypes.h"

namespace zelcore {

class CBaseMeshManager;

class CBaseMesh {
 public:
  CBaseMesh() = default;
  CBaseMesh(const CBaseMesh&) = default;
  CBaseMesh& operator=(const CBaseMesh&) = default;

  virtual zelmath::AABBox3<float> GetBox() const { return Box; }
  virtual const zelmath::Mat4<float>& GetTransform() const { return Transform; }
  virtual const wchar_t* GetFileName() const { return FileName.c_str(); }
  // The buffer forms copy the whole string with its terminator; the buffer must hold it.
  virtual void GetFileName(wchar_t* out) const;
  virtual const wchar_t* GetFullFileName() const { return FullFileName.c_str(); }
  virtual void GetFullFileName(wchar_t* out) const;
  virtual const wchar_t* GetNameModel() const { return NameModel.c_str(); }
  virtual void GetNameModel(wchar_t* out) const;
  virtual int GetNumberModel() const { return NumberModel; }
  virtual bool Empty() const { return ID_Mesh == -1; }
  virtual int Load(uint32_t flags) {
    (void)flags;
    return 1;
  }
  virtual int UnLoad(uint32_t flags) {
    (void)flags;
    return 1;
  }
  virtual HRESULT Release(int freeNow) {
    (void)freeNow;
    return 0;
  }
  virtual ~CBaseMesh() = default;

  int32_t ID_Mesh = -1;
  std::wstring FileName;
  std::wstring FullFileName;
  std::wstring NameModel;
  int32_t NumberModel = 0;
  zelmath::AABBox3<float> Box;
  zelmath::Mat4<float> Transform;
  CBaseMeshManager* Manager = nullptr;
  uint8_t Loaded = 0;

 protected:
  // The handle's part of an empty handle: ID -1, names empty, number 0, no manager, not loaded.
  void ResetBase();
  // The sharing copy of the handle kinds: `self` gives back what it held and shares the record
  // of `source` (through the source's manager, which counts the share); an empty source leaves
  // `self` empty.
  template <class Handle>
  static void ShareInto(Handle& self, const Handle& source) {
    if (source.Manager) {
      source.Manager->CloneMesh(source, self, 0);
    } else if (self.Manager) {
      self.Manager->DeleteMesh(self, 0);
    } else {
      self.ID_Mesh = -1;
    }
  }
  // Gives back the share; without a manager only the ID is forgotten.
  template <class Handle>
  static HRESULT ReleaseShare(Handle& self, int freeNow) {
    if (!self.Manager) {
      self.ID_Mesh = -1;
      return 0;
    }
    return self.Manager->DeleteMesh(self, freeNow);
  }
};

}  // namespace zelcore
