/*
 * Keeps one matrix per particle: Push adds a slot, Place fills it from the particle and the world
 * matrix, and Draw returns a scaled copy.
 */
#include "particles/catalogue/ModelParticleMatrices.h"

#include "scene/MatrixRoutines.h"

namespace zelgame {

void CModelParticleMatrices::Push(size_t liveParticles, int maxCount) {
  if (maxCount < 1) return;
  // With maxCount 3 and 3 live, matrix 0 goes and the others move down one index.
  if (liveParticles >= static_cast<size_t>(maxCount) && !m_matrices.empty()) m_matrices.erase(m_matrices.begin());
  m_matrices.push_back(Mat4());
}

void CModelParticleMatrices::Place(int i, const SParticle& p) {
  if (!Has(i)) return;
  zelmath::Vec3<float> d(0, 0, 1);
  if (p.angle != 0) {
    Mat4 turn;
    zelmath::MatrixRotationY(turn, p.angle);
    // Row 2 of the rotation is the turned (0, 0, 1) for row vectors.
    d = zelmath::Vec3<float>(turn.m20, turn.m21, turn.m22);
  }
  const Mat4 basis = CBaseEmiterParticle::ParticleBasis(p.position, d, zelmath::Vec3<float>(0, 1, 0));
  zelmath::MatrixMultiply(m_matrices[i], basis, m_world);
}

CModelParticleMatrices::Mat4 CModelParticleMatrices::Draw(int i, const SParticle& p) const {
  // No range check here: i must satisfy Has(i).
  Mat4 m = m_matrices[i];
  m.m00 *= p.scaleX, m.m01 *= p.scaleX, m.m02 *= p.scaleX, m.m03 *= p.scaleX;
  m.m20 *= p.scaleY, m.m21 *= p.scaleY, m.m22 *= p.scaleY, m.m23 *= p.scaleY;
  return m;
}

}  // namespace zelgame
