// ParticleEngine::ModifierCollection: an emitter's ordered, owned list of modifiers, run on
// each live particle in list order once per frame. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

namespace ParticleEngine {

class CModifier;
class CParticle;

class ModifierCollection {
 public:
  ModifierCollection() = default;
  virtual ~ModifierCollection();
  ModifierCollection(const ModifierCollection&) = delete;
  ModifierCollection& operator=(const ModifierCollection&) = delete;

  // Takes ownership; null is ignored.
  virtual void Add(CModifier* modifier);
  // Takes every entry of the modifier out of the list and deletes it once; a modifier that is
  // not in the list is left alone (it is not ours to delete).
  virtual void Remove(CModifier* modifier);
  virtual int Count() const;
  virtual void RunProcessors(float dt, CParticle* particle);
  // The same for a frame's particles: each modifier, in list order, runs over all of them.
  void RunProcessors(float dt, CParticle* const* particles, size_t count);
  virtual void UpdateModifierTextureCadr(int frames);
  // The entry at the index; off the list a null entry (writing it changes nothing).
  virtual CModifier*& operator[](int index);

 private:
  std::vector<CModifier*> m_modifiers;
  CModifier* m_none = nullptr;
};

}  // namespace ParticleEngine
