// ParticleEngine::CBasicEmitter: releases particles from its fixed pool at a set rate within an
// emission window, around a point of effect space, with start values drawn around its settings;
// runs its modifiers and the motion step on the live particles once per frame, retires those
// whose life is over, thins out emission on weak devices and at low frame rates, and draws its
// particles: texture particles as quads written into its own vertex buffers during the update
// (a normal and an overlay pass), model particles one by one through its model template.
//
// Positions are in effect space (world X and Z span the picture, Y is depth); times are seconds
// of the effect's scaled clock. Created and owned by a particle effect, which updates it through
// the four-argument Update. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "particles/ModifierCollection.h"
#include "particles/ParticleCollection.h"
#include "particles/ParticleTypes.h"
#include "particles/ParticleValues.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "scene/BaseGeometryObject.h"

namespace zelgame {
class CCamera;
class CMouseCursor;
class CStaticObject3D;
}  // namespace zelgame

namespace ParticleEngine {

class CParticle;

class CBasicEmitter : public zelgame::CBaseGeometryObject {
 public:
  // The largest pool an emitter takes.
  static constexpr int kMaxPool = 1000000;

  explicit CBasicEmitter(int poolSize);
  ~CBasicEmitter() override;
  CBasicEmitter(const CBasicEmitter&) = delete;
  CBasicEmitter& operator=(const CBasicEmitter&) = delete;

  using zelgame::CBaseGeometryObject::Load;
  using zelgame::CBaseGeometryObject::Update;

  // ---- overrides ----
  // Pool, particle objects, texture and vertex buffers or the template's device data. 1, or 0
  // when a vertex buffer cannot be made.
  int Load(uint32_t flags) override;
  HRESULT Render() override;
  // Does nothing: emitters are updated through the four-argument form. E_FAIL.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  int UnLoad(uint32_t flags) override;
  // Nonzero: the live particles go back to the pool as well. Emission ends.
  void Stop(int remove) override;
  zelmath::AABBox3<float> GetAABBox(int frame) override;

  // ---- the emitter's own operations ----
  virtual void NextParticleParameters(CParticle* particle);
  virtual void ReleaseParticle(CParticle* particle, float age);
  virtual void InitParticlePreUpdate(CParticle* particle);
  virtual void TickEmitter(float age);
  virtual void InitParticleType(ParticleTypes type);
  virtual void setNewPos(CParticle* particle, int& quad, float& depth);
  virtual bool NeedOpacityOverlayToRender();
  virtual bool NeedOpacityNormalToRender();
  virtual int GetCalculateMaxCountParticles();
  virtual void ReCalculateNewCountParticles();
  virtual void SetCamera(zelgame::CCamera* camera);
  virtual CBasicEmitter* Clone();
  virtual void CloneBaseSettings(CBasicEmitter* target);
  // Reads the settings of an "Emitter" element, then prepares the particles for drawing. 1, or
  // 0 when the preparation failed (logged).
  virtual int LoadContent(zelxml::TiXmlElement* element, uint32_t flags);
  virtual void SetNewParticlesCount(int count);
  virtual int LoadModel(const wchar_t* file, const wchar_t* model, uint32_t flags);
  virtual int InitializeParticlesBuffer(uint32_t flags);
  // The live particles back to the pool, the emission and its clock from the start.
  virtual void Clear();
  virtual void ClearParticle();
  virtual void SetIsWorkEnd(bool finished);
  virtual bool GetIsWorkEnd() const;
  virtual void SetParticleType(ParticleTypes type);
  virtual int ParticlesCount() const;
  // One frame: emission window and ticks, emitter velocity, then (with `process`) the live
  // particles aged, modified, moved and written, those at the end of their life retired. The
  // depth offset grows by 0.01 a quad written, and by twice this emitter's share again when it
  // has an overlay pass. 0.
  virtual HRESULT Update(float dt, float& depth, zelgame::CMouseCursor* cursor, int process);
  virtual void RenderDefSet();
  virtual float GetMaxLifeParticle() const;
  virtual void AddPosition3DParticle(const Vec3& offset);
  virtual void AddPositionX3DParticle(float x);
  virtual void AddPositionY3DParticle(float y);
  virtual void AddPositionZ3DParticle(float z);
  // Clock, timers and finished flag from the start; a type other than 0 also takes the live
  // particles away.
  virtual void Start(int type);
  virtual void UpdateModifierTextureCadr();
  virtual void SetTextureCadr(int frames);

  // ---- outside the virtual table ----
  ModifierCollection& Modifiers() { return m_modifiers; }
  const std::wstring& GetEmitterName() const { return m_emitterName; }
  void SetEmitterName(const std::wstring& name) { m_emitterName = name; }
  void SetFolder(const std::wstring& folder) { m_folder = folder; }
  void SetRun(bool run) { m_run = run; }
  void SetEffectAlpha(float alpha) { m_alpha = alpha; }
  void SetClock(float clock) { m_clock = clock; }
  int GetLiveCount() const { return m_liveCount; }
  const std::vector<CParticle*>& GetLiveParticles() const { return m_live; }
  ParticleTypes GetParticleType() const { return m_particleType; }
  EmitterTypes GetEmitterType() const { return m_emitterType; }
  bool IsEmitting() const { return m_emittingNow; }
  // True while the emission window can still close by itself, or emission has ended.
  bool CanFinish() const;
  zelgame::CStaticObject3D* GetModelTemplate() const { return m_model.get(); }
  const zelcore::CVertexBuffer& GetPositionBuffer() const { return m_positionBuffer; }
  const zelcore::CVertexBuffer& GetNormalColourBuffer() const { return m_normalBuffer; }
  const zelcore::CVertexBuffer& GetOverlayColourBuffer() const { return m_overlayBuffer; }
  int GetTextureFrames() const { return m_textureFrames; }
  float GetFrameWidth() const { return m_frameWidth; }
  float GetFrameHeight() const { return m_frameHeight; }
  int GetQuadsWritten() const { return m_quadsWritten; }

 protected:
  // Steps 7 and 8 of the update over the live list: every particle at the end of its life goes
  // back to the pool, every other one is reset, modified, moved and, for texture particles,
  // written as setNewPos writes it (the same writer, without a call a particle). The quads
  // written.
  int ProcessParticles(float dt, float& depth);
  // What InitParticlePreUpdate does: opacities and scale back to their release values, the
  // opacities times the effect's alpha.
  void ResetParticle(CParticle& particle) const;
  // The skip budget of the thinning and whether this particle is dropped by it.
  bool DropByThinning();
  void ReadSettings(const zelxml::TiXmlElement* element);
  int PrepareTextures(uint32_t flags);
  int CreateBuffers();
  void FillPool();
  void ReleaseBuffers();
  void ResetWorldPosition();
  void LockBuffers();
  void UnlockBuffers();
  void DrawPass(zelcore::CBaseRenderSystem& render, const zelcore::CVertexBuffer& colours, int settings);

  zelgame::CCamera* m_camera = nullptr;
  bool m_finished = false;
  std::unique_ptr<zelgame::CStaticObject3D> m_model;
  float m_alpha = 1.0f;
  std::wstring m_emitterName, m_author, m_description;
  ParticleTypes m_particleType = PARTICLE_MODEL;
  EmitterTypes m_emitterType = EMITTER_BASIC;
  bool m_enabled = true;
  bool m_run = true;
  CVariableFloat m_life = CVariableFloat::Three();
  int m_liveCount = 0;
  Vec3 m_startOffset;
  bool m_speedDirection = false;
  CVariableFloat m_opacityNormal = CVariableFloat::One();
  CVariableFloat m_opacityOverlay = CVariableFloat::Zero();
  bool m_smoothing = true;
  CVariableColor m_maskColour = CVariableColor::Zero();
  CVariableFloat3Extend m_impulse = CVariableFloat3Extend::Zero();
  CVariableFloat3Extend m_speed = CVariableFloat3Extend::Zero();
  Vec3 m_velocity;
  float m_velocityTimer = 0.0f;
  CVariableFloat m_resistance = CVariableFloat::Zero();
  CVariableStepsFloat m_rotation = CVariableStepsFloat::Zero();
  CVariableFloat m_rotationRate = CVariableFloat::Zero();
  bool m_bilateral = false;
  CVariableFloat3 m_scaleSetting = CVariableFloat3::One();
  std::wstring m_fileName, m_modelName;
  std::wstring m_folder;
  CVariableInt m_perTick = CVariableInt::One();
  float m_ticksPerSecond = 20.0f;
  float m_emitStart = 0.0f, m_emitLength = 0.0f;
  float m_clock = 0.0f;
  bool m_emittingNow = false;
  float m_tickTimer = 0.0f;
  std::unique_ptr<ParticleCollection> m_pool;
  std::vector<CParticle*> m_live;
  // The run of particles that the modifiers are about to step, in live order (keeps its capacity).
  std::vector<CParticle*> m_stepped;
  ModifierCollection m_modifiers;
  Vec3 m_emitterPosition;
  Vec3 m_lastWorldPosition;
  float m_inertia = 0.0f;

  // Drawing state.
  zelcore::CVertexBuffer m_positionBuffer;
  float* m_positions = nullptr;
  zelcore::CVertexBuffer m_normalBuffer;
  uint32_t* m_normalColours = nullptr;
  zelcore::CVertexBuffer m_overlayBuffer;
  uint32_t* m_overlayColours = nullptr;
  zelcore::CTexture m_texture;
  int m_textureFrames = 1;
  int m_declaration = -1;
  int m_normalSettings = -1, m_overlaySettings = -1;
  float m_pivotX = 0.0f, m_pivotY = 0.0f;
  float m_frameWidth = 0.0f, m_frameHeight = 0.0f;
  bool m_flip = false;
  CVariableInt m_particleFrame = CVariableInt::Zero();
  int m_skipCounter = 0;
  zelmath::AABBox3<float> m_box;
  bool m_boxStarted = false;
  // Quads written by the last update that processed the particles: what the buffers hold.
  int m_quadsWritten = 0;
  // A rate that cannot tick was reported once.
  bool m_rateReported = false;
};

}  // namespace ParticleEngine
