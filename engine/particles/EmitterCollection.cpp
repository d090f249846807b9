/*
 * Keeps an ordered list of emitters and edits that order by pointer. The moves and Remove go
 * through Find, so an emitter that is not in the list changes nothing. Adding hands ownership to
 * the list, and Remove or the destructor ends it with a delete.
 */
#include "particles/EmitterCollection.h"

#include <algorithm>

#include "particles/BasicEmitter.h"

namespace ParticleEngine {

CEmitterCollection::CEmitterCollection() : CBaseGeometryObject(0) {}

CEmitterCollection::~CEmitterCollection() {
  for (CBasicEmitter* emitter : m_emitters) delete emitter;
  m_emitters.clear();
}

void CEmitterCollection::SetPriority(zelgame::EObjectPriority priority) {
  CBaseGeometryObject::SetPriority(priority);
  for (CBasicEmitter* emitter : m_emitters) {
    // AddEmitter refuses null, but operator[] hands out a writable entry that can be set to null,
    // hence this check.
    if (emitter) emitter->SetPriority(priority);
  }
}

int CEmitterCollection::Find(const CBasicEmitter* emitter) const {
  if (!emitter) return -1;
  const auto found = std::find(m_emitters.begin(), m_emitters.end(), emitter);
  return found == m_emitters.end() ? -1 : static_cast<int>(found - m_emitters.begin());
}

int CEmitterCollection::IndexOf(const wchar_t* name) {
  if (!name) return -1;
  for (size_t i = 0; i < m_emitters.size(); ++i) {
    if (m_emitters[i] && m_emitters[i]->GetEmitterName() == name) return static_cast<int>(i);
  }
  return -1;
}

CBasicEmitter* CEmitterCollection::ObjectOf(std::wstring name) {
  for (CBasicEmitter* emitter : m_emitters) {
    if (emitter && emitter->GetEmitterName() == name) return emitter;
  }
  return nullptr;
}

void CEmitterCollection::Remove(CBasicEmitter* emitter) {
  const int at = Find(emitter);
  if (at < 0) return;
  // The entry goes before the object does, so the list is never left holding a pointer to a
  // deleted emitter.
  m_emitters.erase(m_emitters.begin() + at);
  delete emitter;
}

void CEmitterCollection::MoveUp(CBasicEmitter* emitter) {
  const int at = Find(emitter);
  if (at > 0) std::swap(m_emitters[at], m_emitters[at - 1]);
}

void CEmitterCollection::MoveDown(CBasicEmitter* emitter) {
  const int at = Find(emitter);
  if (at >= 0 && at + 1 < static_cast<int>(m_emitters.size())) std::swap(m_emitters[at], m_emitters[at + 1]);
}

void CEmitterCollection::MoveTop(CBasicEmitter* emitter) {
  const int at = Find(emitter);
  // Rotating the range that ends with the emitter keeps the others in order: in A B C D, moving C
  // (at 2) gives C A B D.
  if (at > 0) std::rotate(m_emitters.begin(), m_emitters.begin() + at, m_emitters.begin() + at + 1);
}

void CEmitterCollection::MoveBottom(CBasicEmitter* emitter) {
  const int at = Find(emitter);
  // The mirror of MoveTop: in A B C D, moving B (at 1) gives A C D B.
  if (at >= 0 && at + 1 < static_cast<int>(m_emitters.size()))
    std::rotate(m_emitters.begin() + at, m_emitters.begin() + at + 1, m_emitters.end());
}

int CEmitterCollection::Count() const { return static_cast<int>(m_emitters.size()); }

void CEmitterCollection::AddEmitter(CBasicEmitter* emitter) {
  if (emitter) m_emitters.push_back(emitter);
}

CBasicEmitter*& CEmitterCollection::operator[](int index) {
  if (index < 0 || index >= static_cast<int>(m_emitters.size())) {
    // Reset on every miss, so that a pointer written through an earlier reference is not handed
    // out again.
    m_none = nullptr;
    return m_none;
  }
  return m_emitters[static_cast<size_t>(index)];
}

}  // namespace ParticleEngine
