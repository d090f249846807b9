// CROBliki: scene type "ROBLIKI", point glints. At a steady rate a glint is born at a random
// point of a point list, swells to full brightness and fades within a fixed lifetime, drawn as
// a flat textured square in X and Z. All glints are drawn in one call from one vertex buffer;
// the texture and size come from a model of the scene, which is not drawn itself. Main thread
// only.
#pragma once

#include <memory>
#include <vector>

#include "core/TimeStepBound.h"
#include "mesh/MeshPoint.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "scene/BaseGeometryObject.h"
#include "scene/StaticObject3D.h"

struct SBlikiGlint {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float age = 0.0f;
};

class CROBliki : public zelgame::CBaseGeometryObject {
 public:
  CROBliki();
  ~CROBliki() override;

  using zelgame::CBaseGeometryObject::Load;
  // The glint model again, and its texture; the spawn timer restarts. 1.
  int Load(uint32_t flags) override;
  // The glint model ("NameModel", 49 characters at most), its point list (the name with 'P'
  // first, the file with 'P' last, or "NameSpline", "FileModelP"), "T", "ProcentVisible",
  // "Alpha", "MinScale", "MaxScale"; the records and the vertex buffer. A lifetime of 0 or less
  // or no records spawn nothing, with a warning. 0.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  void SetAlpha(float alpha) override { m_alphaFactor = alpha; }
  float GetAlpha() const override { return m_alpha; }

 protected:
  void UpdateTempMatrix() override;

 public:
  int32_t GetActiveCount() const { return m_activeCount; }
  int32_t GetMaximum() const { return m_maximum; }
  float GetSpawnInterval() const { return m_spawnInterval; }
  float GetHalfSize() const { return m_halfSize; }
  const std::vector<SBlikiGlint>& GetGlints() const { return m_glints; }
  zelcore::CMeshPoint* GetPoints() const { return m_points.get(); }
  const zelcore::CVertexBuffer& GetVertices() const { return m_vertices; }
  void AddGlint(const Vec3& position);
  void RemoveGlint(int index);

 private:
  void FillVertices();

  std::unique_ptr<zelgame::CStaticObject3D> m_model;
  std::unique_ptr<zelcore::CMeshPoint> m_points;
  std::vector<SBlikiGlint> m_glints;
  int m_declaration = -1;
  int m_renderSettings = -1;
  zelcore::CVertexBuffer m_vertices;
  zelcore::CTexture m_texture;
  int32_t m_activeCount = 0;
  int32_t m_maximum = 10;
  float m_t = 0.3f;
  float m_procentVisible = 0.5f;
  float m_spawnInterval = 0.0f;
  float m_halfSize = 0.0f;
  float m_alpha = 0.25f;
  float m_alphaFactor = 1.0f;
  float m_minScale = 1.0f;
  float m_maxScale = 1.0f;
  float m_highestY = 0.0f;
  float m_lowestY = 0.0f;
  float m_spawnTimer = 0.0f;
  zelcore::CTimeStepBound m_spawnSteps;
  bool m_spawns = true;
};
