// CMolniiElektr: scene type "MOLNII_ELEKTR", electric crackle. Every frame each bolt model
// ("Molniya") may flash at full opacity, with a sound, else fades out; one glow model
// ("Zasvet") lights with every flash and fades more slowly. Inactive until its State is 1.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "scene/BaseGeometryObject.h"
#include "scene/StaticObject3D.h"

struct SMolniyaPart {
  int32_t kind = 0;  // 0 a bolt, 1 a glow place
  std::unique_ptr<zelgame::CStaticObject3D> model;
  int32_t lit = 0;
  float alpha = 0.0f;
};

class CMolniiElektr : public zelgame::CBaseGeometryObject {
 public:
  CMolniiElektr();
  ~CMolniiElektr() override;

 protected:
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using zelgame::CBaseGeometryObject::Load;
  int Load(uint32_t flags) override;
  // E_FAIL (logged) for a null element; else 0.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  void LoadTransformForMesh() override;
  // The factor, clamped to 0..1, on the lit bolts and the lit glow.
  void SetAlpha(float alpha) override;
  float GetAlpha() const override { return m_alphaFactor; }
  // Every bolt and the glow dark, then inactive.
  void Stop(int mode) override;
  int GetModelsNames(zel_string* names, int count) override;

 protected:
  void UpdateTempMatrix() override;

 public:
  // Dark and active; a restart (or an inactive object) darkens first.
  virtual void Start(bool restart);

  int32_t GetState() const { return m_state; }
  float GetGlowAlpha() const { return m_glowAlpha; }
  int32_t IsGlowLit() const { return m_glowLit; }
  const std::vector<SMolniyaPart>& GetParts() const { return m_parts; }
  zelgame::CStaticObject3D* GetGlow() const { return m_glow.get(); }

 private:
  void Darken();

  std::vector<SMolniyaPart> m_parts;
  std::unique_ptr<zelgame::CStaticObject3D> m_glow;
  float m_speedUnv = 1.0f;
  float m_speedUnvZasv = 1.0f;
  float m_glowAlpha = 0.0f;
  float m_koefRand = 0.5f;
  int32_t m_glowLit = 0;
  int32_t m_countRender = 1;
  std::wstring m_nameSound;
  int32_t m_state = 0;
  float m_alphaFactor = 1.0f;
};
