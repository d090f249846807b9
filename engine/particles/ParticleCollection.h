// ParticleEngine::ParticleCollection: an emitter's fixed pool. It owns up to `size` particle
// objects and hands them out from a free list (a stack of pool indexes); a particle given back
// is the next one handed out. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace ParticleEngine {

class CParticle;

class ParticleCollection {
 public:
  explicit ParticleCollection(int size);
  ~ParticleCollection();
  ParticleCollection(const ParticleCollection&) = delete;
  ParticleCollection& operator=(const ParticleCollection&) = delete;

  // True while fewer particles exist than the size.
  bool IsAddParticle() const;
  // Takes ownership; the particle gets the next index and starts free.
  void AddParticle(CParticle* particle);
  // The particle on top of the free list, taken off it; null when none is free.
  CParticle* PopFreeParticle();
  void PushFreeParticle(CParticle* particle);
  bool HasFreeParticle() const { return !m_free.empty(); }
  // The size, not the number of particles made.
  int Count() const { return m_size; }
  int Created() const { return static_cast<int>(m_particles.size()); }
  // Reserves room for the whole pool when no particle exists yet. 0 for a size the pool cannot
  // hold (logged), else 1.
  int Load();
  void ResizeCollection(int size);
  // Deletes every particle object; both lists empty.
  void UnLoad();

 private:
  int32_t m_size;
  std::vector<CParticle*> m_particles;
  std::vector<int32_t> m_free;
};

}  // namespace ParticleEngine
