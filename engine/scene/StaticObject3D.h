// zelgame::CBaseStaticObject and zelgame::CStaticObject3D: the object that shows one model of
// a model file, in the 2D screen layer or in the 3D world. The base adds the model handle
// (which also holds the object's alpha), the pick volume of a mouse trigger and the 2D drawing
// mode to the geometry object; CStaticObject3D loads from XML or by call, binds its draw
// matrix (through the 2D path while the render-2D flag is set) and draws the model in every
// render variant of the render system. Slots 139 to 169 follow the geometry object's, in this
// order; the video object derives from CStaticObject3D. The object owns its mouse trigger (made
// by LoadTriggerModel), which follows its draw matrix and is driven by its Update; a copy gets
// a trigger of its own through the clone factory. Main thread only.
#pragma once

#include <string>

#include "core/Vec2.h"
#include "mesh/BaseMeshManager.h"
#include "mesh/Mesh.h"
#include "render/RGBColor.h"
#include "scene/BaseGeometryObject.h"

namespace zelgame {

// The load flag of a static model's LoadModel and Load that takes the model's placement in its
// file (its transform) as the object's location matrix. The other bits are the mesh manager's.
const uint32_t MODEL_LOAD_PLACEMENT = 0x8;
// The usual words: the vertex buffers and the placement; and those with the textures at once.
const uint32_t MODEL_LOAD_PLACED = zelcore::MESH_LOAD_VERTEX | MODEL_LOAD_PLACEMENT;
const uint32_t MODEL_LOAD_PLACED_TEXTURED = zelcore::MESH_LOAD_TEXTURES | MODEL_LOAD_PLACED;

class CBaseTriggerObject;

class CBaseStaticObject : public CBaseGeometryObject {
 public:
  explicit CBaseStaticObject(int object2D = 0);
  // The geometry and the model handle (sharing the source's model record).
  CBaseStaticObject(const CBaseStaticObject& other);
  CBaseStaticObject& operator=(const CBaseStaticObject& other);
  ~CBaseStaticObject() override;

  using CBaseGeometryObject::Load;
  // The model handle's Load (flag 0x1 the vertex data, 0x10000 the textures); its result.
  int Load(uint32_t flags) override;
  int UnLoad(uint32_t flags) override;
  // Kept in the model handle: a negative alpha is stored as 0.
  void SetAlpha(float alpha) override;
  float GetAlpha() const override;
  // The model's name in the first entry; 1 when it is not empty.
  int GetModelsNames(zel_string* names, int count) override;
  // Also the smoothing of every sub-mesh: 8 in 2D, 4 in 3D.
  void SetRender2D(int render2D) override;

 protected:
  // 139: reads a description; default file: where a "NameModel" without "FileName" is looked
  // up.
  virtual HRESULT LoadElement(TiXmlElement* element, std::wstring& defaultFile, uint32_t flags) = 0;

 public:
  // 140 to 143: 1 on success, 0 on failure.
  virtual int LoadModel(const wchar_t* file, const wchar_t* model, uint32_t flags) = 0;
  virtual int LoadModel(const wchar_t* file, int number, uint32_t flags) = 0;
  virtual int LoadTriggerModel(const wchar_t* file, const wchar_t* model, uint32_t flags) = 0;
  virtual int LoadTriggerModel(const wchar_t* file, int number, uint32_t flags) = 0;
  // 144: not owned by the caller; null without a trigger.
  virtual CBaseTriggerObject* GetTrigger() const;
  // 145: the trigger's rectangle; without one, edges, width and height 0.
  virtual zelmath::Rect2<float> GetRectTrigger(int space, int boxKind) const;
  // 146, 147: whether the point lies on the trigger's pick volume; 0 without a trigger.
  virtual int Pick2D(int space, const zelmath::Vec2<float>& point) const;
  virtual int Pick3D(const Vec3& point, float& height) const;

  zelcore::CMesh& GetMesh() { return m_model; }

 protected:
  // The geometry's rebuild, then the trigger takes the draw matrix as its world matrix.
  void UpdateTempMatrix() override;
  void DeleteTrigger();

  CBaseTriggerObject* m_trigger = nullptr;
  zelcore::CMesh m_model;
};

class CStaticObject3D : public CBaseStaticObject {
 public:
  typedef zelcore::SRGBColor SRGBColor;

  CStaticObject3D();
  CStaticObject3D(const CStaticObject3D& other);
  CStaticObject3D& operator=(const CStaticObject3D& other) = default;
  // Releases the model.
  ~CStaticObject3D() override;

 protected:
  // The model's box, in model space.
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using CBaseStaticObject::Load;
  // Release(0), then LoadElement with the given default file; its result.
  HRESULT Load(TiXmlElement* element, const wchar_t* defaultFile, uint32_t flags) override;
  HRESULT Load(TiXmlElement* element, uint32_t flags) override;
  // BindTransform and the model; 0 for an invisible object, E_FAIL without a render system.
  HRESULT Render() override;
  // The model with the render system's five material switches; bind: the draw matrix first.
  HRESULT RenderEx(int s1, int s2, int s3, int s4, int s5, int bind) override;
  // Drives the trigger; 0.
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  // The model given back (with the flag), the placement back to its defaults; 0.
  HRESULT Release(int mode) override;
  // The geometry's reset, then the model's own transform, saved.
  void LoadTransformForMesh() override;
  // Whether the world box overlaps the rectangle (world x across, z up).
  int InRect(zelmath::Rect2<float> rect) override;

 protected:
  // 139: the description's model, placement and 2D mode; 0 whatever happened to the model.
  HRESULT LoadElement(TiXmlElement* element, std::wstring& defaultFile, uint32_t flags) override;

 public:
  // 140, 141: Release(0), then the named or numbered model; 2D mode on success. Flag 0x8 places
  // the object by the model's transform.
  int LoadModel(const wchar_t* file, const wchar_t* model, uint32_t flags) override;
  int LoadModel(const wchar_t* file, int number, uint32_t flags) override;
  // 142, 143: a new trigger from the model; 1, or 0 (logged) with an empty trigger attached.
  int LoadTriggerModel(const wchar_t* file, const wchar_t* model, uint32_t flags) override;
  int LoadTriggerModel(const wchar_t* file, int number, uint32_t flags) override;

 protected:
  // 148: the model with its textures under one colour material and one render-settings set.
  virtual void RenderExclusive(float alpha, SRGBColor colour, int renderSettings);
  // 149: the draw matrix as the world transform (through the 2D path in 2D mode).
  virtual void BindTransform();

 public:
  // 150 to 169: the render system's variants of the same names on the model, each doing nothing
  // for an invisible object or without a render system. The Ex forms bind the draw matrix only
  // when `bind` is nonzero. The shadows draw with the draw matrix moved by (dx, -0.25, dz) and
  // put it back afterwards.
  virtual void RenderAsOverlay(float alpha);
  virtual void RenderAsOverlay(float alpha, const SRGBColor& colour);
  virtual void RenderAsOverlayEx(float alpha, int s1, int s2, int s3, int s4, int s5, int bind);
  virtual void RenderAsOverlayEx(float alpha, const SRGBColor& colour, int s1, int s2, int s3, int s4, int s5,
                                 int bind);
  virtual void RenderAsOverlayZ(float alpha);
  virtual void RenderAsOverlayZ(float alpha, const SRGBColor& colour);
  virtual void RenderAsOverlayZEx(float alpha, int s1, int s2, int s3, int s4, int s5, int bind);
  virtual void RenderAsOverlayZEx(float alpha, const SRGBColor& colour, int s1, int s2, int s3, int s4, int s5,
                                  int bind);
  virtual void RenderShadow(float dx, float dz, float alpha);
  virtual void RenderShadow(float dx, float dz, float alpha, const SRGBColor& colour);
  // Binds the draw matrix whatever `bind` says.
  virtual void RenderShadowEx(float dx, float dz, float alpha, int s1, int s2, int s3, int s4, int s5, int bind);
  virtual void RenderShadowEx(float dx, float dz, float alpha, const SRGBColor& colour, int s1, int s2, int s3,
                              int s4, int s5, int bind);
  virtual void RenderColor(const SRGBColor& colour);
  virtual void RenderColor(float alpha, const SRGBColor& colour);
  virtual void RenderColorEx(const SRGBColor& colour, int s1, int s2, int s3, int s4, int s5, int bind);
  virtual void RenderColorEx(float alpha, const SRGBColor& colour, int s1, int s2, int s3, int s4, int s5,
                             int bind);
  virtual void RenderTruncateTexture();
  virtual void RenderTruncateDiffuse();
  virtual void RenderTruncateTextureEx(int s1, int s2, int s3, int s4, int s5, int bind);
  virtual void RenderTruncateDiffuseEx(int s1, int s2, int s3, int s4, int s5, int bind);

 private:
  // The render system when the object should draw (visible, a render system), else null; with
  // bind, the draw matrix is bound first.
  zelcore::CBaseRenderSystem* Drawing(bool bind);
  void Placed(uint32_t flags);
  // A shadow draw with the draw matrix moved by (dx, -0.25, dz), then put back.
  template <typename F>
  void Shadowed(float dx, float dz, bool bind, F draw);
};

}  // namespace zelgame
