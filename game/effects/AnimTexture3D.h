// CAnimTexture3D: scene type "ANIMTEXTURE3D". One model of a model file, where the file puts
// it, drawn with a texture that changes every DeltaTime seconds through a numbered sequence
// (BaseTexture01 to BaseTexture99 and the extension, up to the first file missing), looping for
// ever. Main thread only.
#pragma once

#include <vector>

#include "core/TimeStepBound.h"
#include "mesh/Mesh.h"
#include "render/Texture.h"
#include "scene/BaseGeometryObject.h"

class CAnimTexture3D : public zelgame::CBaseGeometryObject {
 public:
  CAnimTexture3D();
  ~CAnimTexture3D() override;

 protected:
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using zelgame::CBaseGeometryObject::Load;
  // The frames (for the texture bits 0xFF0000), then the model; 1.
  int Load(uint32_t flags) override;
  // Reads "NameFile" (default: path), "NameModel", "BaseTexture", "ExtTexture", "DeltaTime",
  // "Render" and "Alpha". E_FAIL (logged) without a render system, an element, "NameModel" or
  // "BaseTexture"; 0 (logged, without frames) when the model does not load.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  // The model with the current frame's texture on stage 0; 0.
  HRESULT Render() override;
  // Moves on a frame for every DeltaTime passed, the rest carried over; 0.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  void SetAlpha(float alpha) override;

  int32_t GetFrameIndex() const { return m_frameIndex; }
  int32_t GetFrameCount() const { return m_frameCount; }
  float GetTime() const { return m_time; }
  float GetDeltaTime() const { return m_deltaTime; }
  zelcore::CMesh& GetMesh() { return m_model; }

 private:
  std::vector<zelcore::CTexture> m_frames;
  float m_time = 0.0f;
  zelcore::CTimeStepBound m_steps;
  float m_deltaTime = 0.0f;
  int32_t m_frameIndex = 0;
  int32_t m_frameCount = 0;
  zelcore::CMesh m_model;
};
