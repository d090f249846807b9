// The emitter-state catalogue of the engine's own particle system: one catalogue file
// ("Emiters.xml", root element Emiters) describes every kind of emission as named emitter
// states, and the catalogue carries the registry of the emitter classes that particle systems
// make by type name. A singleton reached through CGlobalParticleEmiterStateManagerGetInstance.
// Emitters keep plain pointers into the catalogue's states, so it must outlive them.
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "scene/FabrikObject.h"

namespace zelgame {

class CBaseEmiterParticle;
class CParticleEmiterState;

class CParticleEmiterStateManager {
 public:
  // Registers "TBaseEmiter", "TEmiterMesh" and "TEmiterStaticObj3D".
  CParticleEmiterStateManager();
  virtual ~CParticleEmiterStateManager();

  CParticleEmiterStateManager(const CParticleEmiterStateManager&) = delete;
  CParticleEmiterStateManager& operator=(const CParticleEmiterStateManager&) = delete;

  // Drops every state, then adds the file's: what Add returns.
  virtual int Load(const std::wstring& path);
  // Reads the file (plain or packed, through the file system) and adds its states; a state
  // whose name is taken already is left out, the catalogue's stays. 1 when the file was read,
  // also without an Emiters root or with an empty one; 0 (logged) when it cannot be opened or
  // parsed, the catalogue left as it was.
  virtual int Add(const std::wstring& path);
  // Drops every state; the registry stays.
  virtual void Release();

  // The state of exactly that name (owned by the catalogue), or null.
  CParticleEmiterState* GetState(const std::wstring& name) const;
  // A new emitter of the class registered under exactly that name, owned by the caller; null
  // for a name that is not registered.
  CBaseEmiterParticle* NewEmiter(const std::wstring& type) const;
  size_t StateCount() const { return m_states.size(); }

 private:
  CFabrikObject<CBaseEmiterParticle> m_registry;
  std::map<std::wstring, std::unique_ptr<CParticleEmiterState>> m_states;
};

}  // namespace zelgame

// The catalogue, made on the first call; null when it cannot be allocated.
zelgame::CParticleEmiterStateManager* CGlobalParticleEmiterStateManagerGetInstance();
// Deletes the catalogue when it exists; true when it did.
bool GlobalParticleEmiterStateManagerDestroy();
