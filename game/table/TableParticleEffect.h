// The engine's particle effect behind the table's effect contract: the table's default effect
// loader, which gives an owned adapter over an effect loaded from its folder, or null when the
// folder does not load.
#pragma once

#include <memory>
#include <string>

#include "table/TableObjects.h"

namespace ParticleEngine {
class CParticleEffect;
}

class CTableParticleEffect : public ITableEffect {
 public:
  // Takes ownership.
  explicit CTableParticleEffect(ParticleEngine::CParticleEffect* effect);
  ~CTableParticleEffect() override;

  void Start(int type, float time) override;
  void Stop(int type) override;
  void Update(float dt) override;
  void SetPosition3D(const zelmath::Vec3<float>& position) override;
  void SetPosition3DWithParticles(const zelmath::Vec3<float>& position) override;
  void SetWorldMatrix3D(const zelmath::Mat4<float>& matrix) override;
  void Render() override;
  bool IsEffectWorkEnd() const override;
  // False, with one warning naming the effect, for an effect that can never end by itself.
  bool CanEnd() const override;

  ParticleEngine::CParticleEffect& Effect() { return *m_effect; }

 private:
  std::unique_ptr<ParticleEngine::CParticleEffect> m_effect;
  mutable bool m_warned = false;
};

ITableEffect* LoadParticleTableEffect(const std::wstring& folder, unsigned flags);
