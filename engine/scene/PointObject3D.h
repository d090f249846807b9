// zelgame::CPointObject3D: an invisible scene object holding one point list of a point model
// file, handing the points out in model or world coordinates (a model point times the temp
// matrix). Its Release gives the points back but keeps the placement. Main thread only.
#pragma once

#include <vector>

#include "mesh/MeshPoint.h"
#include "scene/BaseGeometryObject.h"

namespace zelgame {

class CPointObject3D : public CBaseGeometryObject {
 public:
  CPointObject3D() = default;
  // The geometry, and the handle refers to the source's points.
  CPointObject3D(const CPointObject3D& other);
  CPointObject3D& operator=(const CPointObject3D& other);
  // Gives the points back.
  ~CPointObject3D() override;

 protected:
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using CBaseGeometryObject::Load;
  // The model handle's Load; 1.
  int Load(uint32_t flags) override;
  // "FileName" and "NameModel" to LoadModel (the common attributes are not read); 0 when the
  // model loaded, E_FAIL for a null element or a model that did not load.
  HRESULT Load(TiXmlElement* element, uint32_t flags) override;
  // Draws nothing; 0.
  HRESULT Render() override;
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  // Gives the points back; the placement stays. 0.
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  // The geometry's reset, then the model's own transform.
  void LoadTransformForMesh() override;

  // 139, 140: the named or numbered point list of a model file; 1, 0 when it did not load,
  // E_FAIL without a render system. Flag 0x8 places the object by the model's transform.
  virtual int LoadModel(const wchar_t* file, const wchar_t* model, uint32_t flags);
  virtual int LoadModel(const wchar_t* file, int number, uint32_t flags);
  // 141 to 144. An index out of range gives the origin of the model. count is the room on input
  // (the list must hold that many entries) and the number written on output.
  virtual int GetCountPoint();
  virtual Vec3 GetPoint(uint32_t index, bool world);
  virtual void GetListPoint(std::vector<Vec3>& points, uint32_t& count, bool world);
  virtual void GetListPoint(Vec3* points, uint32_t& count, bool world);

 protected:
  zelcore::CMeshPoint m_model;

 private:
  // After a successful load: placement by the model's transform when asked.
  void Placed(uint32_t flags);
};

}  // namespace zelgame
