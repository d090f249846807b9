// ParticleEngine::CParticle: one particle of an emitter's pool, with its motion step (speed
// under a constant impulse and quadratic drag, spin, age). Two forms: CParticleTexture, drawn in
// batches by its emitter (its own draw does nothing), and CParticleModel, drawn as a copy of the
// emitter's model template, which it shares and does not own. Main thread only.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/Vec3.h"

namespace zelgame {
class CStaticObject3D;
}

namespace ParticleEngine {

class CParticle {
 public:
  typedef zelmath::Vec3<float> Vec3;

  virtual ~CParticle() = default;
  // The motion step over dt seconds; the second argument is not used. Both forms share it, so
  // an emitter calls it directly (Move) in its per-particle loop.
  virtual void Update(float dt, int) { Move(dt); }
  void Move(float dt) {
    const float squared = speed.x * speed.x + speed.y * speed.y + speed.z * speed.z;
    const float s = std::sqrt(squared);
    resistanceForce = Vec3(-speed.x * s * resistance, -speed.y * s * resistance, -speed.z * s * resistance);
    if (squared > 0.0f) direction = speed;
    speed.x += impulse.x * dt + resistanceForce.x * dt;
    speed.y += impulse.y * dt + resistanceForce.y * dt;
    speed.z += impulse.z * dt + resistanceForce.z * dt;
    position.x += speed.x * dt;
    position.y += speed.y * dt;
    position.z += speed.z * dt;
    rotation += rotationRate * dt;
    age += dt;
  }
  virtual int Render() = 0;

  int32_t index = 0;
  float red = 1.0f, green = 1.0f, blue = 1.0f;
  Vec3 position;
  Vec3 scale{1.0f, 1.0f, 1.0f};
  Vec3 startScale;
  Vec3 impulse;
  Vec3 speed;
  Vec3 direction{0.0f, 0.0f, 1.0f};
  Vec3 resistanceForce;
  float opacity = 1.0f;
  float overlayOpacity = 0.0f;
  float startOpacity = 1.0f;
  float startOverlayOpacity = 0.0f;
  float rotation = 0.0f;
  float rotationRate = 0.0f;
  float resistance = 0.0f;
  float age = 0.0f;
  float life = 1.0f;
  bool smoothing = true;
  bool alive = false;
  int32_t textureFrame = 0;
  int32_t frameOffset = 0;
};

class CParticleTexture : public CParticle {
 public:
  int Render() override { return 0; }
};

class CParticleModel : public CParticle {
 public:
  explicit CParticleModel(zelgame::CStaticObject3D* model) : m_model(model) {}
  // The template placed, scaled and turned as the particle, drawn with its opacity and, when
  // it shows, as an overlay with the overlay opacity. Nothing without a template. 0.
  int Render() override;

 private:
  zelgame::CStaticObject3D* m_model;
};

}  // namespace ParticleEngine
