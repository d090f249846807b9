/*
 * Keeps the map from state names to parsed emitter states and makes emitter objects from
 * registered type names. Load empties the map and runs Add, which walks the EmiterParameters
 * elements of a document and lets each new state parse its own element. Only a state whose Load
 * succeeds enters the map, which then owns it. One global instance is made on demand; after it is
 * destroyed, the next request makes a new one with no states.
 */
#include "particles/catalogue/ParticleEmiterStateManager.h"

#include <new>

#include "core/DebugLog.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "particles/catalogue/BaseEmiterParticle.h"
#include "particles/catalogue/EmiterParticleMesh.h"
#include "particles/catalogue/EmiterParticleStaticObj3D.h"
#include "particles/catalogue/ParticleEmiterState.h"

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
  // Reset so that the next CGlobalParticleEmiterStateManagerGetInstance makes a new catalogue
  // instead of returning the deleted one.
  gEmiterStates = nullptr;
  return true;
}

namespace zelgame {

CParticleEmiterStateManager::CParticleEmiterStateManager() {
  m_registry.Register<CBaseEmiterParticle>(L"TBaseEmiter");
  m_registry.Register<CEmiterParticleMesh>(L"TEmiterMesh");
  m_registry.Register<CEmiterParticleStaticObj3D>(L"TEmiterStaticObj3D");
}

CParticleEmiterStateManager::~CParticleEmiterStateManager() { CParticleEmiterStateManager::Release(); }

int CParticleEmiterStateManager::Load(const std::wstring& path) {
  Release();
  return Add(path);
}

int CParticleEmiterStateManager::Add(const std::wstring& path) {
  zelxml::TiXmlDocument document;
  if (!document.LoadFile(path)) return ZEL_FAIL(0, "", kSource, L"Load xml %ls", path.c_str());
  const zelxml::TiXmlElement* root = document.FirstChildElementUpper("Emiters");
  if (!root) return 1;
  for (const zelxml::TiXmlElement* element = root->IterateChildrenElementUpper("EmiterParameters", nullptr); element;
       element = root->IterateChildrenElementUpper("EmiterParameters", element)) {
    const zelxml::TiXmlAttribute* name = element->FindAttributeUpper("Name");
    const wchar_t* text = name ? name->ValueUtf8() : nullptr;
    if (!text) continue;
    // A name taken already keeps its state; the repeat is not read at all.
    if (m_states.count(text)) continue;
    // Owned here until it enters the map, so a state that fails to load is freed by the continue.
    // Its name stays free, and a later element with the same name can still take it.
    std::unique_ptr<CParticleEmiterState> state(new (std::nothrow) CParticleEmiterState());
    if (!state) continue;
    // Must come before Load, which builds the source text of the timelines from the file name.
    state->SetSourceFile(path);
    if (!state->Load(element)) continue;
    m_states.emplace(text, std::move(state));
  }
  return 1;
}

void CParticleEmiterStateManager::Release() { m_states.clear(); }

CParticleEmiterState* CParticleEmiterStateManager::GetState(const std::wstring& name) const {
  const auto found = m_states.find(name);
  return found == m_states.end() ? nullptr : found->second.get();
}

CBaseEmiterParticle* CParticleEmiterStateManager::NewEmiter(const std::wstring& type) const {
  return m_registry.CreateObject(type.c_str());
}

}  // namespace zelgame
