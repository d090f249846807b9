// zelcore::CMeshPoint: a handle on a point list held by the mesh manager. Copies share the
// record (and count it); Clone with non-zero flags makes an independent record. Queries go to
// the manager with the handle's ID; without a manager they give empty results.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Vec3.h"
#include "mesh/BaseMesh.h"

namespace zelcore {

class CMeshPoint : public CBaseMesh {
 public:
  CMeshPoint() = default;
  CMeshPoint(const CMeshPoint& source);
  CMeshPoint& operator=(const CMeshPoint& source);
  ~CMeshPoint() override;

  // Flag 0x1 missing: 1; no manager: 0; else the manager loads the points; 1.
  int Load(uint32_t flags) override;
  int UnLoad(uint32_t flags) override;
  HRESULT Release(int freeNow) override;

  virtual int GetCountPoint() const { return CountPoint; }
  virtual zelmath::Vec3<float> GetPoint(unsigned n, bool transform);
  // count: in, the most wanted; out, how many were written (unchanged without a manager).
  virtual void GetListPoint(std::vector<zelmath::Vec3<float>>& out, unsigned& count, bool transform);
  virtual void GetListPoint(zelmath::Vec3<float>* out, unsigned& count, bool transform);
  virtual HRESULT Clone(const CMeshPoint& source, uint32_t flags);

  int32_t CountPoint = 0;

 protected:
  struct SNoShare {};
  // For CMeshTri, which binds through the triangle forms itself.
  explicit CMeshPoint(SNoShare) {}
};

}  // namespace zelcore
