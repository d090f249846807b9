/*
 * Passes the table's effect calls on to an engine particle effect that the adapter owns.
 * LoadParticleTableEffect wraps an effect only after its folder has loaded, so the forwarding
 * methods use the pointer without checking it.
 */
#include "table/TableParticleEffect.h"

#include "core/DebugLog.h"
#include "particles/ParticleEffect.h"

namespace {
const wchar_t kSource[] = L"..\\Source\\Game\\Zadezuved";
}

CTableParticleEffect::CTableParticleEffect(ParticleEngine::CParticleEffect* effect) : m_effect(effect) {}

// Defined here, where CParticleEffect is a complete type, because the header only declares it and
// unique_ptr needs the full type to delete it.
CTableParticleEffect::~CTableParticleEffect() = default;

void CTableParticleEffect::Start(int type, float time) { m_effect->Start(type, time); }
void CTableParticleEffect::Stop(int type) { m_effect->Stop(type); }
void CTableParticleEffect::Update(float dt) { m_effect->Update(dt, nullptr); }
void CTableParticleEffect::SetPosition3D(const zelmath::Vec3<float>& position) { m_effect->SetPosition3D(position); }
void CTableParticleEffect::SetPosition3DWithParticles(const zelmath::Vec3<float>& position) {
  m_effect->SetPosition3DWithParticles(position);
}
void CTableParticleEffect::SetWorldMatrix3D(const zelmath::Mat4<float>& matrix) { m_effect->SetWorldMatrix3D(matrix); }
void CTableParticleEffect::Render() { m_effect->Render(); }
bool CTableParticleEffect::IsEffectWorkEnd() const { return m_effect->IsEffectWorkEnd(); }

bool CTableParticleEffect::CanEnd() const {
  // An effect that has already finished counts as able to end, whatever the engine's CanEnd says.
  // m_warned is mutable so that this const method can limit the warning to once per adapter.
  if (m_effect->IsEffectWorkEnd() || m_effect->CanEnd()) return true;
  if (!m_warned) {
    m_warned = true;
    ZEL_LOG_WARNING("", kSource, L"Particle effect %ls can never end: counted as ended.", m_effect->GetFolder().c_str());
  }
  return false;
}

ITableEffect* LoadParticleTableEffect(const std::wstring& folder, unsigned flags) {
  auto* effect = new ParticleEngine::CParticleEffect();
  if (!effect->LoadEffect(folder.c_str(), 0, nullptr, flags)) {
    delete effect;
    return nullptr;
  }
  return new CTableParticleEffect(effect);
}
