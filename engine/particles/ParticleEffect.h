// ParticleEngine::CParticleEffect: a particle picture made of emitters, loaded from an effect
// folder holding "SettingsParticleEffect.xml", placed, started and stopped by its owner and
// updated and drawn with it once per frame. It runs its emitters in list order on one scaled
// clock, hands them its alpha, run flag and position, and ends when every emitter has finished
// and has no live particle. An infinite effect ignores the stops that keep endless effects
// going and is run ahead when its resources are loaded. Main thread only.
#pragma once

#include <string>

#include "particles/EmitterCollection.h"
#include "particles/ParticleTypes.h"

namespace zelxml {
class TiXmlElement;
}

namespace zelgame {
class CCamera;
class CMouseCursor;
}  // namespace zelgame

namespace ParticleEngine {

class CBasicEmitter;
class CModifier;

class CParticleEffect : public CEmitterCollection {
 public:
  CParticleEffect();
  // Every "ParticlesCount" of the file is multiplied by `multiplier`.
  explicit CParticleEffect(int multiplier);
  ~CParticleEffect() override;

  using zelgame::CBaseGeometryObject::Load;
  using zelgame::CBaseGeometryObject::SetPosition;

  // ---- overrides ----
  // Every emitter's resources, then, for an infinite effect, up to ten seconds run ahead in
  // steps of 0.1 s (its longest particle life). 1.
  int Load(uint32_t flags) override;
  // The scene-object form: "Infinity", "Path" (the effect folder, required), "FileObjTransform"
  // and "NameObjTransform" (a transform stored in a model file). 1 when the effect loaded;
  // E_FAIL for a null element, no render system, no "Path" or a failed LoadEffect.
  HRESULT Load(zelxml::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  // 1 while ended or paused (nothing drawn), else 0.
  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  int UnLoad(uint32_t flags) override;
  void LoadTransformForMesh() override;
  // Reaches the particles at the next update or draw.
  void SetAlpha(float alpha) override;
  float GetAlpha() const override;
  // 0 and other types: particles removed, an infinite effect not stopped; 1: removed, stopped;
  // 2: kept, not stopped; 3: kept, stopped.
  void Stop(int type) override;
  void SetPriority(zelgame::EObjectPriority priority) override;
  int InRect(zelmath::Rect2<float> rect) override;
  void UpdateTempMatrix() override;
  // Move the effect; the particles already out keep their place in the world.
  void SetPosition3D(const Vec3& position) override;
  void SetPositionX3D(float x) override;
  void SetPositionY3D(float y) override;
  void SetPositionZ3D(float z) override;
  void AddEmitter(CBasicEmitter* emitter) override;

  // ---- the effect's own operations ----
  virtual void Initialize();
  // LoadEffectXML with the folder's "SettingsParticleEffect.xml". Nonzero on success, 0 on
  // failure (the caller then deletes the effect).
  virtual int LoadEffect(const wchar_t* folder, int infinity, Mat4* matrix, uint32_t flags);
  // Emitters are appended to those the effect holds. 0 when the file does not load, has no
  // "ParticleEffect" root or an emitter fails (those before it stay).
  virtual int LoadEffectXML(const wchar_t* folder, const wchar_t* file, int infinity, Mat4* matrix, uint32_t flags);
  // One "Emitter" element: 1, or 0 when the emitter is refused or its settings fail to load.
  virtual int LoadEmmiter(zelxml::TiXmlElement* element, uint32_t flags);
  // The modifier of the element's "ModifierType", its settings read; null for a type that
  // names no modifier class.
  virtual CModifier* LoadModifier(zelxml::TiXmlElement* element);
  // A new emitter of the type with a pool of that size; null for the types not built here and
  // for a pool outside 0..CBasicEmitter::kMaxPool.
  virtual CBasicEmitter* GetEmitterInstance(EmitterTypes type, int poolSize);
  // No modifier class is built into the effect yet: null for every number.
  virtual CModifier* GetModifierInstance(ModifierTypes type);
  // Moves the effect and its live particles with it.
  virtual void SetPosition3DWithParticles(const Vec3& position);
  // Restarts every emitter (a type other than 0 takes the live particles away); with preRun
  // above 0 the particles of that many seconds are released at once, ageing from the next
  // update.
  virtual void Start(int type, float preRun);
  virtual bool IsEffectWorkEnd() const;
  virtual void SetStartMatrix(Mat4 matrix);
  // The camera handed to the emitters; not owned.
  virtual void SetCamera(zelgame::CCamera* camera);
  virtual void Clear();
  // A new, independent effect owned by the caller: run flag, folder, names, elapsed time,
  // alpha, start matrix, camera and a copy of every emitter; everything else at its defaults.
  virtual CParticleEffect* Clone();
  virtual Mat4 GetStartMatrix() const;
  virtual zelgame::CCamera* GetCamera() const;
  // 1 while ended or paused, else 0; with process 0 the emitters release but do not age,
  // move or write their particles.
  virtual HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor, int process);
  virtual void SetSinhronizeUpdateRender(bool on);
  virtual void SetPause();

  // ---- outside the virtual table ----
  const std::wstring& GetFolder() const { return m_folder; }
  int GetInfinity() const { return m_infinity; }
  bool IsPaused() const { return m_paused; }
  float GetElapsedTime() const { return m_elapsed; }
  float GetSpeedFactor() const { return m_speed; }
  int GetMultiplier() const { return m_multiplier; }
  const std::wstring& GetEffectName() const { return m_effectName; }
  // The live particles of all emitters.
  int GetLiveCount() const;
  // False for an effect that can never end by itself: no emitters, or an emitter whose
  // emission never closes and that is not stopped.
  bool CanEnd() const;
  const zelmath::AABBox3<float>& GetBox() const { return m_box; }

 protected:
  void ShiftParticles(const Vec3& offset);

  Mat4 m_startMatrix;
  float m_alpha = 1.0f;
  zelgame::CCamera* m_camera = nullptr;
  bool m_ended = false;
  bool m_paused = false;
  int32_t m_infinity = 0;
  Mat4 m_location;
  zelmath::AABBox3<float> m_box;
  int32_t m_multiplier = 1;
  bool m_alphaChanged = false;
  bool m_run = true;
  std::wstring m_folder;
  std::wstring m_effectName;
  std::wstring m_author;
  std::wstring m_description;
  float m_elapsed = 0.0f;
  float m_speed = 1.0f;
  bool m_synchronise = false;
  Mat4 m_renderMatrix;
};

}  // namespace ParticleEngine
