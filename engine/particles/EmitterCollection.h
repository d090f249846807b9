// ParticleEngine::CEmitterCollection: a scene object holding an ordered list of emitters in
// drawing order (the first drawn first). The list owns its emitters. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "scene/BaseGeometryObject.h"

namespace ParticleEngine {

class CBasicEmitter;

class CEmitterCollection : public zelgame::CBaseGeometryObject {
 public:
  CEmitterCollection();
  // Deletes every emitter.
  ~CEmitterCollection() override;
  CEmitterCollection(const CEmitterCollection&) = delete;
  CEmitterCollection& operator=(const CEmitterCollection&) = delete;

  void SetPriority(zelgame::EObjectPriority priority) override;

  // The index of the first emitter whose name is `name`, whole; -1 when none.
  virtual int IndexOf(const wchar_t* name);
  // The first emitter of that name, exactly; null when none.
  virtual CBasicEmitter* ObjectOf(std::wstring name);
  // Takes the emitter out of the list and deletes it; one that is not in the list is left
  // alone (it is not ours).
  virtual void Remove(CBasicEmitter* emitter);
  // One place toward the front (drawn earlier), unless it is first.
  virtual void MoveUp(CBasicEmitter* emitter);
  // One place toward the end (drawn later), unless it is last.
  virtual void MoveDown(CBasicEmitter* emitter);
  virtual void MoveTop(CBasicEmitter* emitter);
  virtual void MoveBottom(CBasicEmitter* emitter);
  virtual int Count() const;
  // Takes ownership and appends; null is ignored.
  virtual void AddEmitter(CBasicEmitter* emitter);
  // The entry at the index; off the list a null entry (writing it changes nothing).
  virtual CBasicEmitter*& operator[](int index);

 protected:
  int Find(const CBasicEmitter* emitter) const;
  std::vector<CBasicEmitter*> m_emitters;
  CBasicEmitter* m_none = nullptr;
};

}  // namespace ParticleEngine
