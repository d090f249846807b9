/*
 * Draws a model particle by writing its state into the shared template just before drawing,
 * because the template may still hold another particle's values.
 */
#include "particles/Particle.h"

#include <cmath>

#include "scene/StaticObject3D.h"

namespace ParticleEngine {

int CParticleModel::Render() {
  if (!m_model) return 0;
  m_model->SetPosition3D(position);
  m_model->SetScale(scale);
  m_model->SetAngleAxisX(0.0f);
  m_model->SetAngleAxisY(rotation);
  m_model->SetAngleAxisZ(0.0f);
  m_model->SetRender2D(smoothing ? 0 : 1);
  // Both passes can run for one particle.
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
