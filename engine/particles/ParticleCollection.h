// ParticleEngine::ParticleCollection: an emitter's fixed pool. It owns up to `size` particle
// objects and hands them out from a free list (a stack of pool indexes); a particle given back
// is the next one handed out. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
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
  // Fills the pool up to its size with particles of type T made from `args`, in one block of
  // memory (the particles lie side by side, as the update walks them).
  template <class T, class... Args>
  void Fill(Args... args) {
    if (!IsAddParticle()) return;
    const size_t count = static_cast<size_t>(m_size) - m_particles.size();
    T* block = static_cast<T*>(::operator new(count * sizeof(T)));
    for (size_t i = 0; i < count; ++i) new (block + i) T(args...);
    m_blocks.push_back(SBlock{block, count, [](void* memory, size_t n) {
                                T* particles = static_cast<T*>(memory);
                                for (size_t i = 0; i < n; ++i) particles[i].~T();
                                ::operator delete(memory);
                              }});
    for (size_t i = 0; i < count; ++i) Adopt(block + i, false);
  }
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
  struct SBlock {
    void* memory;
    size_t count;
    void (*free)(void*, size_t);
  };
  void Adopt(CParticle* particle, bool own);

  int32_t m_size;
  std::vector<CParticle*> m_particles;
  std::vector<int32_t> m_free;
  // Particles given one by one (deleted one by one); those of blocks are freed with them.
  std::vector<CParticle*> m_owned;
  std::vector<SBlock> m_blocks;
};

}  // namespace ParticleEngine
