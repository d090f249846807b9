#include "particles/ParticleEmiterStateManager.h"

#include <new>

#include "core/DebugLog.h"
#include "core/XmlDocument.h"

namespace {

zelgame::CParticleEmiterStateManager* gEmiterStates = nullptr;
const wchar_t* const kSource = L"..\\Game\\Source\\Particle\\ParticleEmiterStateManager";

}  // namespace

zelgame::CParticleEmiterStateManager* CGlobalParticleEmiterStateManagerGetInstance() {
  if (!gEmiterStates) gEmiterStates = new (std::nothrow) zelgame::CParticleEmiterStateManager();
  return gEmiterStates;
}

bool GlobalParticleEmiterStateManagerDestroy() {
  if (!gEmiterStates) return false;
  delete gEmiterStates;
  gEmiterStates = nullptr;
  return true;
}

namespace zelgame {

CParticleEmiterStateManager::~CParticleEmiterStateManager() { CParticleEmiterStateManager::Release(); }

int CParticleEmiterStateManager::Load(const std::wstring& path) {
  Release();
  return Add(path);
}

int CParticleEmiterStateManager::Add(const std::wstring& path) {
  zelxml::TiXmlDocument document;
  if (!document.LoadFile(path)) {
    ZEL_LOG_ERROR("", kSource, L"Load xml %ls", path.c_str());
    return 0;
  }
  // The root Emiters lists the states in EmiterParameters children; they are read once the
  // emitters exist. A file without the root leaves the catalogue empty and still counts as read.
  return 1;
}

void CParticleEmiterStateManager::Release() {}

}  // namespace zelgame
