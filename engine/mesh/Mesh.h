// zelcore::CMesh: a handle on a mesh held by the mesh manager: sub-meshes with materials and
// vertex buffers. Copies share the record (and count it, with its vertex data and textures
// when this handle holds them); Clone with non-zero flags makes an independent record.
// CountRender and AlphaAll belong to the handle alone; everything else is the record's, seen
// by every handle that shares it. Without a manager the forwarders give their failure values.
#pragma once

#include <cstdint>

#include "mesh/BaseMesh.h"
#include "render/ColorMaterial.h"

namespace zelcore {

class CSubMesh;
class CTexture;

class CMesh : public CBaseMesh {
 public:
  CMesh() = default;
  CMesh(const CMesh& source);
  CMesh& operator=(const CMesh& source);
  ~CMesh() override;

  int Load(uint32_t flags) override;
  int UnLoad(uint32_t flags) override;
  HRESULT Release(int freeNow) override;

  virtual int GetVertexCount() const { return CountVertex; }
  virtual int GetFacesCount() const { return CountFaces; }
  virtual int GetSubMeshCount();
  virtual HRESULT GetSubMesh(int number, CSubMesh& out);
  virtual HRESULT SetSubMesh(int number, const CSubMesh& sub);
  virtual HRESULT AddSubMesh(const CSubMesh& sub);
  virtual int GetRenderSettings(int number);
  virtual int SetRenderSettings(int number, int id);
  // The material textures of sub-mesh `number`; 0 without a manager.
  virtual int GetTexture(int number, int index, CTexture& out);
  virtual int SetTexture(int number, int index, const CTexture& texture);
  virtual int PushTexture(int number, const CTexture& texture);
  virtual int PopTexture(int number);
  virtual SColorMaterial GetD3DMaterial(int number);
  virtual int SetD3DMaterial(int number, const SColorMaterial& material);
  virtual int SetAlphaMaterial(int number, float alpha);
  virtual int SetAlphaMaterialAll(float alpha);
  // A negative alpha is stored as 0.
  virtual void SetAlphaAll(float alpha) { AlphaAll = alpha < 0.0f ? 0.0f : alpha; }
  virtual float GetAlphaAll() const { return AlphaAll; }
  virtual int SetTypeSmooth(int number, uint32_t value);
  virtual int SetAllTypeSmooth(uint32_t value);
  virtual uint32_t GetTypeSmooth(int number);
  virtual bool SetTextureClamp(int number, int value);
  virtual bool SetAllTextureClamp(int value);
  virtual bool GetTextureClamp(int number);
  virtual int GetCountRender() const { return CountRender; }
  // Ignored unless above 0.
  virtual void SetCountRender(int n) {
    if (n > 0) CountRender = n;
  }
  virtual HRESULT Clone(const CMesh& source, uint32_t flags);

  int32_t CountVertex = 0;
  int32_t CountFaces = 0;
  uint8_t TextureLoaded = 0;
  int32_t CountRender = 1;
  float AlphaAll = 1.0f;
};

}  // namespace zelcore
