#include "particles/Particle.h"

#include <cmath>

#include "scene/StaticObject3D.h"

namespace ParticleEngine {

void CParticle::Update(float dt, int) {
  const float s = std::sqrt(speed.x * speed.x + speed.y * speed.y + speed.z * speed.z);
  resistanceForce = Vec3(-speed.x * s * resistance, -speed.y * s * resistance, -speed.z * s * resistance);
  if (speed.x * speed.x + speed.y * speed.y + speed.z * speed.z > 0.0f) direction = speed;
  speed.x += impulse.x * dt + resistanceForce.x * dt;
  speed.y += impulse.y * dt + resistanceForce.y * dt;
  speed.z += impulse.z * dt + resistanceForce.z * dt;
  position.x += speed.x * dt;
  position.y += speed.y * dt;
  position.z += speed.z * dt;
  rotation += rotationRate * dt;
  age += dt;
}

int CParticleModel::Render() {
  if (!m_model) return 0;
  m_model->SetPosition3D(position);
  m_model->SetScale(scale);
  m_model->SetAngleAxisX(0.0f);
  m_model->SetAngleAxisY(rotation);
  m_model->SetAngleAxisZ(0.0f);
  m_model->SetRender2D(smoothing ? 0 : 1);
  if (opacity > 0.01f) {
    m_model->SetAlpha(opacity);
    m_model->Render();
  }
  if (overlayOpacity > 0.01f) {
    m_model->SetAlpha(overlayOpacity);
    m_model->RenderAsOverlay(overlayOpacity);
  }
  return 0;
}

}  // namespace ParticleEngine
