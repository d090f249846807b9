// CROMolnia: scene type "MOLNIA", a lightning strike with thunder. At random intervals it plays
// one of its sounds and draws up to ten models through a flash sequence: a full flash, two
// flickers and an afterglow on the bolt models, with a random strength per strike. Releasing
// the L key makes the next strike happen at once. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "scene/BaseGeometryObject.h"
#include "scene/StaticObject3D.h"

class CROMolnia : public zelgame::CBaseGeometryObject {
 public:
  static const int kMaxModels = 10;
  static const int kMaxSounds = 10;

  CROMolnia();
  ~CROMolnia() override;

 protected:
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using zelgame::CBaseGeometryObject::Load;
  int Load(uint32_t flags) override;
  // Reads "BaseProperties", up to ten "Sound" and ten "Obj" children; a sound name over 29
  // units is skipped with a warning. 0.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  HRESULT Release(int mode) override;
  // The models' UnLoad, then every sound stopped.
  int UnLoad(uint32_t flags) override;
  void LoadTransformForMesh() override {}
  void SetAlpha(float alpha) override { m_alphaFactor = alpha; }
  int GetModelsNames(zel_string* names, int count) override;

 protected:
  void UpdateTempMatrix() override;

 public:
  virtual HRESULT RenderFlashEx(int a, int b, int c, int d, int e);

  float GetTimer() const { return m_timer; }
  void SetTimer(float timer) { m_timer = timer; }
  float GetInterval() const { return m_interval; }
  float GetStrength() const { return m_strength; }
  int32_t GetModelCount() const { return m_modelCount; }
  int32_t GetSoundCount() const { return m_soundCount; }
  zelgame::CStaticObject3D* GetModel(int slot) const {
    return slot >= 0 && slot < kMaxModels ? m_models[size_t(slot)].get() : nullptr;
  }

 private:
  // The flash sequence at the timer; plain draws with Render, else RenderEx with the switches.
  void Flash(bool plain, int a, int b, int d, int e);
  void DrawModel(int slot, float opacity, bool plain, bool flicker, int a, int b, int d, int e);
  float DrawRange(float low, float high);

  float m_time1 = 1.0f;
  float m_time2 = 1.0f;
  float m_alpha1 = 0.5f;
  float m_alpha2 = 1.0f;
  std::array<std::wstring, kMaxSounds> m_sounds;
  int32_t m_soundCount = 0;
  std::array<std::unique_ptr<zelgame::CStaticObject3D>, kMaxModels> m_models;
  std::array<float, kMaxModels> m_modelAlphas;
  std::array<int32_t, kMaxModels> m_boltFlags;
  int32_t m_modelCount = 0;
  float m_timer = 0.0f;
  float m_interval = 1.0f;
  float m_strength = 1.0f;
  float m_alphaFactor = 1.0f;
  float m_timeKoef = 1.0f;
};
