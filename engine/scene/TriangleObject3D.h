// zelgame::CTriangleObject3D: an invisible scene object holding one triangle list of a
// triangle model file, used as an area: random points on its triangles (after CreateRegion),
// picks along the world axes, an overlap test with a world rectangle, and a debug drawing that
// shows even while the object is invisible. Release and LoadModel reset the placement and empty
// the region. Main thread only.
#pragma once

#include "mesh/MeshTri.h"
#include "render/ColorMaterial.h"
#include "scene/BaseGeometryObject.h"
#include "scene/GeometryRegion3D.h"

namespace zelgame {

class CTriangleObject3D : public CBaseGeometryObject {
 public:
  CTriangleObject3D();
  // The geometry, the handle (sharing the source's triangles), the region and the material.
  CTriangleObject3D(const CTriangleObject3D& other);
  CTriangleObject3D& operator=(const CTriangleObject3D& other);
  ~CTriangleObject3D() override;

 protected:
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using CBaseObject::RenderEx;
  // The model handle's Load; 1.
  int Load(uint32_t flags) override;
  // "NameModel" of the given file to LoadModel; 0 when it loaded, else E_FAIL (also for a null
  // element). "FileName" is not read, nor are the common attributes.
  HRESULT Load(TiXmlElement* element, const wchar_t* file, uint32_t flags) override;
  // "FileName" and "NameModel" to LoadModel; 0 when it loaded, else E_FAIL.
  HRESULT Load(TiXmlElement* element, uint32_t flags) override;
  // RenderEx(1, 1).
  HRESULT Render() override;
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  // The placement back to its defaults, the triangles given back, the region emptied; 0.
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  void LoadTransformForMesh() override;
  // Whether the object's world box overlaps the rectangle (world x across, z up).
  int InRect(zelmath::Rect2<float> rect) override;

  // 139, 140: Release(0), then the named or numbered triangle list of a model file; 1, 0 when
  // it did not load, E_FAIL without a render system. Flag 0x8 places the object by the model's
  // transform. The region is not built.
  virtual int LoadModel(const wchar_t* file, const wchar_t* model, uint32_t flags);
  virtual int LoadModel(const wchar_t* file, int number, uint32_t flags);
  // 141: the triangles under the temp matrix, in the debug material when asked, with
  // "MT_RENDER_RECT" when asked; 0 without a render system.
  virtual HRESULT RenderEx(int material, int renderRect);
  // 142 to 147: picks along the world axes (X: in world Y and Z; Y: in X and Z; Z: in X and Y).
  // 1 with the hit triangle's first corner along that axis in the output, 0 with the output
  // untouched. The forms without touch ask the mouse whether touch input is active.
  virtual int PickOrthoPointX(const Vec3& point, float& x, bool touch);
  virtual int PickOrthoPointX(const Vec3& point, float& x);
  virtual int PickOrthoPointY(const Vec3& point, float& y, bool touch);
  virtual int PickOrthoPointY(const Vec3& point, float& y);
  virtual int PickOrthoPointZ(const Vec3& point, float& z, bool touch);
  virtual int PickOrthoPointZ(const Vec3& point, float& z);
  // 148 to 150: the region of random points.
  virtual void CreateRegion();
  // A random point on the triangles (world coordinates when asked); false when the region's
  // thinning held this call back. Without CreateRegion: true and the origin of the model.
  virtual bool GetPoint(Vec3& point, int world);
  virtual void ReleaseRegion();

  CGeometryRegion3D& GetRegion() { return m_region; }

 protected:
  zelcore::CMeshTri m_model;
  CGeometryRegion3D m_region;
  zelcore::SColorMaterial m_debugMaterial;

 private:
  HRESULT LoadFrom(TiXmlElement* element, const wchar_t* file, uint32_t flags);
  void Placed(uint32_t flags);
};

}  // namespace zelgame
