// CROPlavaet: the floating model, scene type "PLAVAET". One model of a model file bobs about a
// base position with two independent sine motions, along world X and along world Z (world Y,
// the depth, does not move):
//   Offset = (Amplitude.x sin(Phase.x + Angle.x), 0, Amplitude.z sin(Phase.z + Angle.z)),
// each angle advancing by its frequency per second and losing 2 pi once when it passes 2 pi.
// The object takes the model's placement from the model file as its own location matrix and
// hands its temp matrix to the model as the model's world matrix, so the model is drawn inside
// this object's transform at BasePos + Offset.
//
// Scenes create it by type name; the found-items window's item derives from it, sets its
// motion through the setters and its base position by overriding SetPosition3D. The object
// owns its model: a copy makes a model of its own (sharing the mesh), a move takes the model
// along. Main thread only.
#pragma once

#include <memory>

#include "scene/BaseGeometryObject.h"

namespace zelgame {
class CStaticObject3D;
}

class CROPlavaet : public zelgame::CBaseGeometryObject {
 public:
  // Draws the X phase, then the Z phase, from the engine's random generator.
  CROPlavaet();
  // The geometry as the geometry object copies it, the motion, and a model of its own made by
  // the static object's copy assignment (no model when it cannot be allocated).
  CROPlavaet(const CROPlavaet& other);
  CROPlavaet& operator=(const CROPlavaet& other);
  // The geometry is copied; the model moves over and `other` is left without one.
  CROPlavaet(CROPlavaet&& other);
  CROPlavaet& operator=(CROPlavaet&& other);
  // Release(0).
  ~CROPlavaet() override;

 protected:
  // The geometry object's box joined with the model's box in location space (the model's box
  // alone while the geometry's is empty).
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using zelgame::CBaseGeometryObject::Load;
  // The model's Load; 1 without a model.
  int Load(uint32_t flags) override;
  // Reads "NameModel", "FileModel" (default: path), "PropertiesX" and "PropertiesZ"; first
  // deletes a model loaded before. 0 also when the model could not be loaded (the object then
  // draws nothing; the model logged why); E_FAIL for a null element.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  // Places and draws the model when the priority lets the object update; 0.
  HRESULT Render() override;
  // Advances the motion and places the model, when the priority lets the object update; 0.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  // Deletes the model; the geometry is left as it is; 0.
  HRESULT Release(int mode) override;
  // The model's UnLoad; 1 without a model.
  int UnLoad(uint32_t flags) override;
  // With a model: the model file's placement of the model becomes this object's, saved.
  void LoadTransformForMesh() override;
  // The opacity of every material of the model's mesh.
  void SetAlpha(float alpha) override;
  // The model's answer; 0 without a model.
  int InRect(zelmath::Rect2<float> rect) override;

 protected:
  // The geometry's rebuild, then this object's temp matrix as the model's world matrix.
  void UpdateTempMatrix() override;

 public:
  // Render with the model's RenderEx(a, b, c, d, e, 1); 0.
  virtual HRESULT RenderModelEx(int a, int b, int c, int d, int e);
  // Owned by this object; null without a model.
  virtual zelgame::CStaticObject3D* GetModel();

  void SetAmplitudeX(float amplitude) { m_amplitude.x = amplitude; }
  void SetAmplitudeZ(float amplitude) { m_amplitude.z = amplitude; }
  // The phase stays as it was drawn.
  void SetFrequencyX(float frequency) { m_frequency.x = frequency; }
  void SetFrequencyZ(float frequency) { m_frequency.z = frequency; }
  // As the last Update left it.
  Vec3 GetCurrentOffset() const { return m_offset; }

 protected:
  // Places the model at BasePos + Offset (with a model).
  void PlaceModel();
  // Amplitude, frequency, phase, angle, base position and offset.
  void CopyMotion(const CROPlavaet& other);

  Vec3 m_amplitude{4.0f, 0.0f, 1.0f};
  Vec3 m_frequency{0.5f, 0.0f, 0.7f};
  Vec3 m_phase;
  Vec3 m_angle;
  Vec3 m_basePos;
  Vec3 m_offset;
  std::unique_ptr<zelgame::CStaticObject3D> m_model;
};
