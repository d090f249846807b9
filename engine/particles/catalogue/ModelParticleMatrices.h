// The per-particle matrices of the model-particle emitters: one matrix per live particle, in
// the order of the live particles, and the particle system's world matrix they end in. Both
// model emitters hold one; it is not an emitter of its own. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "core/Mat4.h"
#include "particles/catalogue/BaseEmiterParticle.h"

namespace zelgame {

class CModelParticleMatrices {
 public:
  typedef zelmath::Mat4<float> Mat4;

  // In step with the emitter's particles: when the list is full its oldest matrix goes, and
  // the new particle gets an identity matrix at the end.
  void Push(size_t liveParticles, int maxCount);
  void Clear() { m_matrices.clear(); }
  // After an update pass: every particle kept was placed again at its new index.
  void Resize(size_t liveParticles) { m_matrices.resize(liveParticles); }
  bool Has(int i) const { return i >= 0 && static_cast<size_t>(i) < m_matrices.size(); }
  Mat4& At(int i) { return m_matrices[i]; }
  const std::vector<Mat4>& All() const { return m_matrices; }

  // Matrix i from the particle's position and angle (facing (0, 0, 1) turned about the
  // vertical axis), then the world matrix.
  void Place(int i, const SParticle& particle);
  // The matrix that draws particle i: rows 0 and 2 scaled by the particle's scales.
  Mat4 Draw(int i, const SParticle& particle) const;

  void SetWorld(const Mat4& world) { m_world = world; }
  void ResetWorld() { m_world.SetIdentity(); }

 private:
  std::vector<Mat4> m_matrices;
  Mat4 m_world;
};

}  // namespace zelgame
