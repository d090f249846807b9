// The emitter-state catalogue of the engine's own particle system: one catalogue file
// ("Emiters.xml", root element Emiters) describes every kind of emission. A singleton reached
// through CGlobalParticleEmiterStateManagerGetInstance. For now it reads the file and its root;
// the states the root lists come with the emitters. Main thread only.
#pragma once

#include <string>

namespace zelgame {

class CParticleEmiterStateManager {
 public:
  CParticleEmiterStateManager() = default;
  virtual ~CParticleEmiterStateManager();

  CParticleEmiterStateManager(const CParticleEmiterStateManager&) = delete;
  CParticleEmiterStateManager& operator=(const CParticleEmiterStateManager&) = delete;

  // Drops every state, then adds the file's: what Add returns.
  virtual int Load(const std::wstring& path);
  // Reads the file (plain or packed, through the file system) and adds its states: 1 when it
  // was read, also without an Emiters root or with an empty one; 0 (logged) when it cannot be
  // opened or parsed, the catalogue left as it was.
  virtual int Add(const std::wstring& path);
  // Drops every state.
  virtual void Release();
};

}  // namespace zelgame

// The catalogue, made on the first call; null when it cannot be allocated.
zelgame::CParticleEmiterStateManager* CGlobalParticleEmiterStateManagerGetInstance();
// Deletes the catalogue when it exists; true when it did.
bool GlobalParticleEmiterStateManagerDestroy();
