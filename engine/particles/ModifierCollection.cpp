/*
 * Owns a list of modifiers and runs them in the order they were added, on one particle or on a
 * whole frame's array. That order matters, since each modifier works on the values the one before
 * it left in the particle.
 */
#include "particles/ModifierCollection.h"

#include <algorithm>

#include "particles/Modifier.h"

namespace ParticleEngine {

ModifierCollection::~ModifierCollection() {
  for (CModifier* modifier : m_modifiers) delete modifier;
}

void ModifierCollection::Add(CModifier* modifier) {
  if (modifier) m_modifiers.push_back(modifier);
}

void ModifierCollection::Remove(CModifier* modifier) {
  if (!modifier) return;
  // std::remove moves the kept entries forward in order and returns their new end; if that is
  // still the old end, the modifier was not in the list.
  const auto end = std::remove(m_modifiers.begin(), m_modifiers.end(), modifier);
  if (end == m_modifiers.end()) return;
  m_modifiers.erase(end, m_modifiers.end());
  delete modifier;
}

int ModifierCollection::Count() const { return static_cast<int>(m_modifiers.size()); }

void ModifierCollection::RunProcessors(float dt, CParticle* particle) {
  for (CModifier* modifier : m_modifiers) {
    if (modifier) modifier->Process(dt, particle);
  }
}

void ModifierCollection::RunProcessors(float dt, CParticle* const* particles, size_t count) {
  for (CModifier* modifier : m_modifiers) {
    // One virtual call covers the whole array, and each particle still meets the modifiers in list
    // order.
    if (modifier) modifier->ProcessAll(dt, particles, count);
  }
}

void ModifierCollection::UpdateModifierTextureCadr(int frames) {
  for (CModifier* modifier : m_modifiers) {
    if (modifier) modifier->UpdateTextureCadr(frames);
  }
}

CModifier*& ModifierCollection::operator[](int index) {
  if (index < 0 || index >= static_cast<int>(m_modifiers.size())) {
    m_none = nullptr;
    return m_none;
  }
  return m_modifiers[static_cast<size_t>(index)];
}

}  // namespace ParticleEngine
