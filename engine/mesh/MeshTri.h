// zelcore::CMeshTri: a handle on a triangle list held by the mesh manager: a point-list handle
// whose sharing, loading and release go through the manager's triangle forms.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Triangle3.h"
#include "mesh/MeshPoint.h"

namespace zelcore {

class CMeshTri : public CMeshPoint {
 public:
  CMeshTri() : CMeshPoint(SNoShare{}) {}
  CMeshTri(const CMeshTri& source);
  CMeshTri& operator=(const CMeshTri& source);
  // Runs the triangle release; the point-list part then finds no manager.
  ~CMeshTri() override;

  int Load(uint32_t flags) override;
  // Not Loaded: 1 without asking the manager.
  int UnLoad(uint32_t flags) override;
  HRESULT Release(int freeNow) override;
  HRESULT Clone(const CMeshPoint& source, uint32_t flags) override;

  virtual unsigned GetCountTri();
  virtual void GetListTri(std::vector<zelmath::Triangle3<float>>& out, unsigned& count, bool transform);
  virtual void GetListTri(zelmath::Triangle3<float>* out, unsigned& count, bool transform);
  virtual zelmath::Triangle3<float> GetTri(unsigned n, bool transform);
  virtual HRESULT Clone(const CMeshTri& source, uint32_t flags);
};

}  // namespace zelcore
