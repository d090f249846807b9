// CFirePart: the fire with flame particles, scene type "FIRE_PART". Up to three layers drawn
// together: an optional procedural fire child ("Fire" element), a stream of animated flame
// sprites rising from one point, and a soft glow of larger sprites about the same point
// ("FirePart" element with its "F", "Fire", "Overlay" and "Pos" children). The two sprite
// layers are point particle pools that this object feeds and places with its own matrix.
//
// Every fire-part object shares one current scale (which the size functions read) and the two
// emission clocks: the object updated first takes the emissions the shared time allows, the next
// goes on from what is left. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "effects/PointsSystem.h"
#include "scene/BaseGeometryObject.h"

class CFire;

class CFirePart : public zelgame::CBaseGeometryObject {
 public:
  // Shared by every fire-part object.
  static float CurrentScale;
  static float FireEmitTime;
  static float OverlayEmitTime;

  // The particle functions of the relative age t (0 to 1).
  static uint32_t FireColor(float t);
  static float FireSize(float t);
  static int FireFrame(float t);
  static uint32_t OverlayColor(float t);
  static float OverlaySize(float t);

  CFirePart();
  // Release(0).
  ~CFirePart() override;
  CFirePart(const CFirePart&) = delete;
  CFirePart& operator=(const CFirePart&) = delete;

  // 1; nothing to do.
  int Load(uint32_t flags) override;
  // Makes the children the element has settings for; always 0 (a child that fails is left
  // out, its own messages logged).
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  using zelgame::CBaseGeometryObject::Load;
  // Flames, fire, glow; 0.
  HRESULT Render() override;
  // Emits into and moves both layers, steps the fire; 0.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  // Deletes the children; 0.
  HRESULT Release(int mode) override;
  // The fire's UnLoad; 1 without a fire.
  int UnLoad(uint32_t flags) override;
  void LoadTransformForMesh() override;
  // Passed to the fire and both layers; the object keeps none of its own.
  void SetAlpha(float alpha) override;

  CFire* GetFire() { return m_fire; }
  PointsSystem* GetFireSystem() { return m_fireSystem; }
  PointsSystem* GetOverlaySystem() { return m_overlaySystem; }
  Vec3 GetEmitPoint() const { return m_emitPoint; }
  float GetScaleValue() const { return m_scaleValue; }

 protected:
  // The base's, then this object's temp matrix to the fire and both layers.
  void UpdateTempMatrix() override;

 private:
  struct SLayer {
    float Dx, Dz, DVx, DVz, DTime;
  };
  // Emits what the shared clock allows into `system` with the layer's ranges; `lowZ` is the
  // share of Dz below the point where the area starts.
  void Emit(PointsSystem& system, float& clock, const SLayer& layer, float lowZ);
  static void ReadLayer(zelgame::TiXmlElement* element, std::wstring& texture, SLayer& layer);

  CFire* m_fire = nullptr;
  PointsSystem* m_overlaySystem = nullptr;
  PointsSystem* m_fireSystem = nullptr;
  SPointsSystemInfo m_fireInfo;
  Vec3 m_force{0.0f, 0.0f, 20.0f};
  float m_ks = 0.01f;
  std::wstring m_fireTexture = L"FX_part_fire_x32_2.tga";
  std::wstring m_overlayTexture = L"spot_part.tga";
  SLayer m_fireLayer{20.0f, 10.0f, 5.0f, 20.0f, 0.1f};
  SLayer m_overlayLayer{12.0f, 0.0f, 20.0f, 50.0f, 0.15f};
  Vec3 m_emitPoint;
  float m_scaleValue = 1.0f;
};
