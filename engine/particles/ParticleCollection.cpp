/*
 * Keeps an emitter's particles and a stack of the indexes that are free. Particles enter through
 * Adopt, leave the stack through PopFreeParticle and return through PushFreeParticle, while
 * m_particles keeps them all until UnLoad.
 */
#include "particles/ParticleCollection.h"

#include "core/DebugLog.h"
#include "particles/Particle.h"

namespace ParticleEngine {

namespace {
const wchar_t kSource[] = L"..\\Engine\\ParticleEngine\\source\\ParticleCollection";
}

ParticleCollection::ParticleCollection(int size) : m_size(size) {}

ParticleCollection::~ParticleCollection() { UnLoad(); }

// The count is compared as a signed number, so a negative size gives false instead of turning into
// a huge unsigned limit.
bool ParticleCollection::IsAddParticle() const { return static_cast<int64_t>(m_particles.size()) < m_size; }

void ParticleCollection::AddParticle(CParticle* particle) {
  if (particle) Adopt(particle, true);
}

void ParticleCollection::Adopt(CParticle* particle, bool own) {
  // The index is the particle's place in m_particles, so it is taken before the push_back. After
  // three particles the stack is 0, 1, 2 and the first one handed out is 2.
  particle->index = static_cast<int32_t>(m_particles.size());
  m_free.push_back(particle->index);
  m_particles.push_back(particle);
  if (own) m_owned.push_back(particle);
}

CParticle* ParticleCollection::PopFreeParticle() {
  if (m_free.empty()) return nullptr;
  const int32_t index = m_free.back();
  m_free.pop_back();
  return m_particles[static_cast<size_t>(index)];
}

void ParticleCollection::PushFreeParticle(CParticle* particle) {
  // Give a particle back once per pop: duplicates are not detected, and an index stacked twice
  // would be handed out twice.
  if (particle) m_free.push_back(particle->index);
}

int ParticleCollection::Load() {
  if (!m_particles.empty() || m_size < 1) return 1;
  if (m_size > 0x3FFFFFFF)
    return ZEL_FAIL(0, "", kSource, L"ParticleCollection::Load. Too many particles: %d", m_size);
  m_particles.reserve(static_cast<size_t>(m_size));
  m_free.reserve(static_cast<size_t>(m_size));
  return 1;
}

void ParticleCollection::ResizeCollection(int size) {
  UnLoad();
  m_size = size;
  if (size >= 1) Load();
}

void ParticleCollection::UnLoad() {
  // Only particles added singly are deleted here; those in blocks are destroyed with their block,
  // so walking m_particles instead would delete them wrongly.
  for (CParticle* particle : m_owned) delete particle;
  m_owned.clear();
  for (const SBlock& block : m_blocks) block.free(block.memory, block.count);
  m_blocks.clear();
  m_particles.clear();
  m_free.clear();
  m_particles.shrink_to_fit();
  m_free.shrink_to_fit();
}

}  // namespace ParticleEngine
