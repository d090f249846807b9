// The texture manager's stage bookkeeping (what callers bound to the eight stages, which the
// device side sends before each draw), level locks and level descriptions.
#include "render/BaseTextureManager.h"

#include "core/DebugLog.h"
#include "render/BaseTexture.h"
#include "render/PreDrawInfo.h"
#include "render/Texture.h"

namespace zelcore {

// Keeps a record of what is bound to each stage and hands handle-based texture access on to the
// platform hooks. The bind and clear methods write m_stages, m_subTextures and m_highestStage
// together and raise m_stagesChanged, which PreDraw consumes. Handle ids index m_records, so the
// lock and description methods check the id and run TestLoadTexture before they touch the record's
// Texture.
static const wchar_t* const kSource = L"..\\Core\\Source\\Render\\BaseTextureManager";

// Answers 0 both for an id out of range and for a record with no device texture, so callers may
// pass a stage ID unchecked.
int CBaseTextureManager::SubTextures(int id) {
  if (id < 0 || id >= int(m_records.size()) || !m_records[size_t(id)].Texture) return 0;
  return m_records[size_t(id)].Texture->GetCountSubTextures();
}

// Walks down over stages that hold no ID, ending at -1 when none is left. With stages 0 and 3
// bound, emptying stage 3 takes the value from 3 to 0.
void CBaseTextureManager::LowerHighestStage() {
  while (m_highestStage >= 0 && m_stages[m_highestStage].ID == -1) --m_highestStage;
}

void CBaseTextureManager::ClearTextureIDForTextureStage(int id) {
  // Empty stages carry -1 themselves, so without this test they would all match and be marked for
  // binding.
  if (id == -1) return;
  for (int i = 0; i <= m_highestStage && i < kStages; ++i) {
    SStage& stage = m_stages[i];
    if (stage.ID != id) continue;
    stage.ID = -1;
    stage.NeedsBinding = true;
    stage.White = false;
    m_subTextures[i] = 0;
    m_stagesChanged = true;
  }
  // The cleared id may have sat on several stages, so the highest one is found again by a full
  // scan.
  int highest = -1;
  for (int i = 0; i < kStages; ++i) {
    if (m_stages[i].InUse && m_stages[i].ID >= 0) highest = i;
  }
  m_highestStage = highest;
}

// Marks the stages in use to be sent again and reads their sub-texture counts anew, since a
// record's Texture may differ from the one seen at bind time.
void CBaseTextureManager::SetUpdateActiveTextureStage() {
  for (int i = 0; i < kStages; ++i) {
    SStage& stage = m_stages[i];
    m_subTextures[i] = 0;
    if (!stage.InUse) continue;
    stage.NeedsBinding = true;
    m_stagesChanged = true;
    if (stage.ID >= 0 && stage.ID < int(m_records.size())) {
      if (i > m_highestStage) m_highestStage = i;
      m_subTextures[i] = SubTextures(stage.ID);
    }
  }
}

HRESULT CBaseTextureManager::BindTexture(unsigned long stageIndex, CTexture& handle) {
  if (stageIndex >= static_cast<unsigned long>(kStages)) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"BindTexture. Invalid texture stage = %u", unsigned(stageIndex));
  }
  const int index = int(stageIndex);
  SStage& stage = m_stages[index];
  // An empty handle empties the stage. If the handle carries the error flag, the stage becomes
  // White and counts as one sub-texture instead of none.
  if (handle.m_id == -1) {
    stage.ID = -1;
    stage.NeedsBinding = true;
    stage.InUse = true;
    if (handle.m_flags & TEXTURE_HANDLE_ERROR) {
      stage.White = true;
      m_subTextures[index] = 1;
    } else {
      stage.White = false;
      m_subTextures[index] = 0;
      if (index == m_highestStage) LowerHighestStage();
    }
    m_stagesChanged = true;
    return S_OK;
  }
  stage.White = false;
  if (!IsValidTextureID(handle.m_id, L"BindTexture")) return E_FAIL;
  STextureInfo& info = m_records[size_t(handle.m_id)];
  // The record outlives a failed load, so a valid id can still lead here. The handle is given the
  // error flag too, so that the branch for id -1 would also choose White for it.
  if (info.Flags & TEXTURE_LOAD_FAILED) {
    stage.ID = -1;
    stage.NeedsBinding = true;
    stage.InUse = true;
    stage.White = true;
    m_subTextures[index] = 1;
    handle.m_flags |= TEXTURE_HANDLE_ERROR;
    m_stagesChanged = true;
    return S_OK;
  }
  // Must come before the count is taken below: SubTextures gives 0 while the record has no
  // Texture.
  if (!TestLoadTexture(handle)) return ZEL_FAIL(E_FAIL, "", kSource, L"BindTexture. Failed load texture.");
  if (index > m_highestStage) m_highestStage = index;
  // Binding the same texture again raises no flag, so it causes no new send; only its idle time is
  // set back.
  if (stage.ID != handle.m_id) {
    stage.ID = handle.m_id;
    stage.NeedsBinding = true;
    stage.InUse = true;
    m_subTextures[index] = SubTextures(handle.m_id);
    m_stagesChanged = true;
  }
  m_records[size_t(handle.m_id)].IdleTime = 0.0f;
  return S_OK;
}

HRESULT CBaseTextureManager::BindEmptyTexture(unsigned long stageIndex) {
  if (stageIndex >= static_cast<unsigned long>(kStages)) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"BindEmptyTexture. Invalid texture stage = %u", unsigned(stageIndex));
  }
  const int index = int(stageIndex);
  SStage& stage = m_stages[index];
  // InUse is left as it was, and SetUpdateActiveTextureStage passes over stages where it is false.
  stage.ID = -1;
  stage.White = false;
  stage.NeedsBinding = true;
  m_subTextures[index] = 0;
  if (index == m_highestStage) LowerHighestStage();
  m_stagesChanged = true;
  return S_OK;
}

void CBaseTextureManager::ClearTempInfo(bool all) {
  (void)all;  // the device side unbinds the device stages before calling this
  // With the flag dropped, PreDraw returns at once until a bind or clear raises it again.
  m_stagesChanged = false;
  for (int i = 0; i < kStages; ++i) {
    m_stages[i] = SStage();
    m_subTextures[i] = 0;
  }
  m_highestStage = -1;
}

int CBaseTextureManager::Reset() {
  ClearTempInfo(false);
  return 1;
}

void CBaseTextureManager::PreDraw(SPreDrawInfo& info, bool force) {
  (void)force;
  // With no stage change since the last call, the previous-draw fields keep their older values.
  // The flag is cleared at the end, so code that depends on it must read it before this runs.
  if (!m_stagesChanged) return;
  for (int i = 0; i < SPreDrawInfo::kSlots; ++i) info.PrevStageSpans[i] = info.StageSpans[i];
  info.PrevHighestSlot = info.HighestSlot;
  m_stagesChanged = false;
}

int CBaseTextureManager::LockLevel(int level, CTexture& handle, void** bits, unsigned long flags) {
  if (!IsValidTextureID(handle.m_id, L"LockLevel")) return 0;
  if (!TestLoadTexture(handle)) return ZEL_FAIL(0, "", kSource, L"Lock. Failed load texture.");
  // Taken only after TestLoadTexture, so the Texture passed to the hook is the one the record
  // holds after that call.
  STextureInfo& info = m_records[size_t(handle.m_id)];
  if (!LockLevelPlatformTexture(level, bits, DWORD(flags), info.Texture)) {
    return ZEL_FAIL(0, "", kSource, L"LockLevel. LockLevelPlatformTexture.");
  }
  info.Flags |= TEXTURE_LOCKED;
  return 1;
}

int CBaseTextureManager::Lock(CTexture& handle, void** bits, unsigned long flags) {
  return LockLevel(0, handle, bits, flags);
}

int CBaseTextureManager::UnlockLevel(int level, CTexture& handle) {
  // Unlocking does not call TestLoadTexture: a handle that is not loaded, or a record without a
  // Texture, has nothing to unlock and counts as success.
  if (!(handle.m_flags & TEXTURE_HANDLE_LOADED)) return 1;
  if (!IsValidTextureID(handle.m_id, L"UnlockLevel")) return 0;
  CBaseTexture* texture = m_records[size_t(handle.m_id)].Texture;
  if (!texture) return 1;
  if (!UnlockLevelPlatformTexture(level, texture)) {
    return ZEL_FAIL(0, "", kSource, L"LockLevel. UnlockLevelPlatformTexture.");
  }
  return 1;
}

int CBaseTextureManager::Unlock(CTexture& handle) { return UnlockLevel(0, handle); }

// Lends the record's own pointer without locking or counting a reference, which is why UnlockD3D
// has nothing to undo. On failure *out is not written.
int CBaseTextureManager::LockD3D(CTexture& handle, CBaseTexture** out) {
  if (!out) return 0;
  if (!IsValidTextureID(handle.m_id, L"LockD3D")) return 0;
  if (!TestLoadTexture(handle)) return ZEL_FAIL(0, "", kSource, L"LockD3D. Failed load texture.");
  *out = m_records[size_t(handle.m_id)].Texture;
  return 1;
}

int CBaseTextureManager::UnlockD3D(CTexture& handle) {
  (void)handle;
  return 1;
}

HRESULT CBaseTextureManager::GetLevelDesc(CTexture& handle, int level, STextureLevelDesc* desc) {
  if (!desc) return E_FAIL;
  if (!IsValidTextureID(handle.m_id, L"GetLevelDesc")) return E_FAIL;
  if (!TestLoadTexture(handle)) return ZEL_FAIL(E_FAIL, "", kSource, L"GetLevelDesc. Failed load texture.");
  const int id = handle.m_id;
  // Level 0 is answered from the record once it has been refreshed; other levels are asked of the
  // device texture.
  if (level == 0) {
    ReloadPlatfromLevelDesc(id);
    const STextureInfo& info = m_records[size_t(id)];
    desc->Format = info.Format;
    desc->Width = info.Width;
    desc->Height = info.Height;
    return S_OK;
  }
  if (!GetPlatformTextureLevelDesc(m_records[size_t(id)].Texture, desc)) {
    ZEL_LOG_ERROR("", kSource, L"GetLevelDesc. GetPlatformTextureLevelDesc.");
  }
  return S_OK;
}

HRESULT CBaseTextureManager::GetDesc(CTexture& handle, STextureLevelDesc* desc) {
  return GetLevelDesc(handle, 0, desc);
}

void CBaseTextureManager::UnlockAllTextures(int log) {
  for (int id : m_activeIDs) {
    const STextureInfo& info = m_records[size_t(id)];
    if (!info.Texture || info.RefCount <= 0 || info.RefLoad <= 0) continue;
    // The hook stands left of the &&, so the unlock happens even when log is 0; swapping the two
    // would tie unlocking to logging.
    if (UnlockAllLevelPlatformTexture(info.Texture) == 1 && log) {
      ZEL_LOG_WARNING("", kSource, L"UnlockAllTextures. iRefLock > 0  ID = %i File = %s", id,
                      info.ShortName.c_str());
    }
  }
}

}  // namespace zelcore
