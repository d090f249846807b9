// The platform-neutral half of the render-settings manager: IDs and names, binding state,
// the global switches with their stacks.
#include "render/BaseRenderSettingsManager.h"

#include <cmath>
#include <cwchar>

#include "core/DebugLog.h"
#include "render/BaseRenderSettings.h"

namespace zelcore {

// Holds the sets in m_sets by ID with a name lookup beside it, and records what the next draw has
// to send. Binding, modifiers and global switches only store values and raise flags such as
// m_rebind and m_alphaChanged; no device call is made here, and the flags are left for the
// platform class's PreDraw. ClearMap empties the table through DeletePlatformRenderSettings and
// then resets the rest through ClearTempInfo.
static const wchar_t* const kSource = L"..\\Core\\Source\\Render\\BaseRenderSettingsManager";

CBaseRenderSettingsManager::CBaseRenderSettingsManager() = default;

// Sets are platform objects: the platform class empties the table in its own destructor, while
// its DeletePlatformRenderSettings still exists.
CBaseRenderSettingsManager::~CBaseRenderSettingsManager() = default;

bool CBaseRenderSettingsManager::IsValidRenderSettingsID(int id, const wchar_t* caller) {
  // An ID in range can still have an empty slot, so the pointer is tested too; callers may then
  // use the set without another check.
  if (id >= 0 && size_t(id) < m_sets.size() && m_sets[size_t(id)]) return true;
  return ZEL_FAIL_WARNING(false, "", kSource, L"%ls. Invalid ID render settings. ID = %i", caller ? caller : L"",
                          id);
}

CBaseRenderSettings* CBaseRenderSettingsManager::FindSet(int id) const {
  return id >= 0 && size_t(id) < m_sets.size() ? m_sets[size_t(id)] : nullptr;
}

void CBaseRenderSettingsManager::ClearMap() {
  for (CBaseRenderSettings*& set : m_sets) {
    if (set) DeletePlatformRenderSettings(&set);
  }
  m_sets.clear();
  m_ids.clear();
  // The bound ID named a set that is gone; a platform ClearTempInfo may keep the binding.
  m_boundID = -1;
  ClearTempInfo();
}

int CBaseRenderSettingsManager::GetRenderSettingsID(const wchar_t* name) {
  // A null name must not reach find, which would build a std::wstring from it.
  auto it = name ? m_ids.find(name) : m_ids.end();
  if (it != m_ids.end()) return it->second;
  return ZEL_FAIL_WARNING(-1, "", kSource,
                          L"CBaseRenderSettingsManager::GetRenderSettingsID. Not find render settings = %ls",
                          name ? name : L"(null)");
}

bool CBaseRenderSettingsManager::IsExistRenderSettings(const wchar_t* name) {
  return name && m_ids.count(name) != 0;
}

HRESULT CBaseRenderSettingsManager::GetNameRenderSettings(int id, wchar_t* out) {
  if (!IsValidRenderSettingsID(id, L"GetNameRenderSetting") || !out) return E_FAIL;
  // The set's own name: a later set of a repeated name is not in the name map.
  const std::wstring& name = m_sets[size_t(id)]->GetName();
  // The extra 1 copies the terminating zero: a name of 5 characters writes 6.
  std::wmemcpy(out, name.c_str(), name.size() + 1);
  return 0;
}

HRESULT CBaseRenderSettingsManager::BindRenderSettings(int id, DWORD typeSmooth, int alpha,
                                                       int clamp, bool force) {
  // Dropped before the ID check, so a failed bind discards pending overrides as well.
  m_coordOverrides.clear();
  if (!IsValidRenderSettingsID(id, L"BindRenderSettings.")) return E_FAIL;
  // Binding the set that is already bound asks for no resend, unless m_outsideChange has been
  // raised.
  if (id != m_boundID) {
    m_boundID = id;
    m_rebind = true;
  } else if (m_outsideChange) {
    m_outsideChange = false;
    m_rebind = true;
  }
  // A changed modifier raises only its own flag and not m_rebind, so it does not by itself ask for
  // the whole set again.
  if (typeSmooth != m_typeSmooth) {
    m_typeSmooth = typeSmooth;
    m_typeSmoothChanged = true;
  }
  if (alpha != m_alphaMaterial) {
    m_alphaMaterial = alpha;
    m_alphaChanged = true;
  }
  if (clamp != m_clamp) {
    m_clamp = clamp;
    m_clampChanged = true;
  }
  if (force) m_rebind = true;
  return 0;
}

void CBaseRenderSettingsManager::SetAlphaMaterial(int alpha) {
  if (alpha == m_alphaMaterial) return;
  m_alphaMaterial = alpha;
  m_alphaChanged = true;
}

void CBaseRenderSettingsManager::SetSwitch(SGlobalSwitch& sw, int value, bool push) {
  // Example: with Value 1, a push of 0 leaves 1 on the stack and 0 in force, and PopSwitch brings
  // 1 back. Without push the old value is lost.
  if (push) sw.Stack.push_back(sw.Value);
  sw.Value = value;
  m_rebind = true;
}

int CBaseRenderSettingsManager::PopSwitch(SGlobalSwitch& sw) {
  if (sw.Stack.empty()) return 0;
  sw.Value = sw.Stack.back();
  sw.Stack.pop_back();
  m_rebind = true;
  return 1;
}

void CBaseRenderSettingsManager::SetGlobalZEnable(int value, bool push) { SetSwitch(m_zEnable, value, push); }
void CBaseRenderSettingsManager::SetGlobalCullModeEnable(int value, bool push) { SetSwitch(m_cullEnable, value, push); }
void CBaseRenderSettingsManager::SetGlobalBlendEnable(int value, bool push) { SetSwitch(m_blendEnable, value, push); }
void CBaseRenderSettingsManager::SetGlobalAlphaTestEnable(int value, bool push) { SetSwitch(m_alphaTestEnable, value, push); }
int CBaseRenderSettingsManager::PopGlobalZEnable() { return PopSwitch(m_zEnable); }
int CBaseRenderSettingsManager::PopGlobalCullModeEnable() { return PopSwitch(m_cullEnable); }
int CBaseRenderSettingsManager::PopGlobalBlendEnable() { return PopSwitch(m_blendEnable); }
int CBaseRenderSettingsManager::PopGlobalAlphaTestEnable() { return PopSwitch(m_alphaTestEnable); }

void CBaseRenderSettingsManager::SetTextureCoordIndex(unsigned slot, unsigned index) {
  // Added in call order; a slot given twice stays in the list twice.
  m_coordOverrides.emplace_back(slot, index);
}

void CBaseRenderSettingsManager::SetEnableVertexBlend(int enable) {
  if (enable == m_vertexBlend) return;
  m_vertexBlend = enable;
  m_vertexBlendChanged = true;
}

// Without the isnan test a NaN would fail both comparisons and be stored.
void CBaseRenderSettingsManager::SetVertexBlendFactor(float factor) {
  // NaN is outside 0 to 1 as well.
  m_vertexBlendFactor = std::isnan(factor) || factor < 0.0f ? 0.0f : (factor > 1.0f ? 1.0f : factor);
}

HRESULT CBaseRenderSettingsManager::Release() {
  ClearMap();
  return 0;
}

// The stacks go but the switches keep their current Value, so a Pop after this returns 0 and
// changes nothing. The modifiers return to 0 without raising their flags.
void CBaseRenderSettingsManager::ClearTempInfo() {
  m_boundID = -1;
  m_rebind = m_outsideChange = false;
  m_typeSmoothChanged = m_alphaChanged = m_clampChanged = m_vertexBlendChanged = false;
  m_typeSmooth = 0;
  m_alphaMaterial = 0;
  m_clamp = 0;
  m_vertexBlend = 0;
  m_vertexBlendFactor = 0.0f;
  m_zEnable.Stack.clear();
  m_cullEnable.Stack.clear();
  m_blendEnable.Stack.clear();
  m_alphaTestEnable.Stack.clear();
  m_bindsThisFrame = 0;
}

}  // namespace zelcore
