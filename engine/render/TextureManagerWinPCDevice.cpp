// The texture manager's device side, part two: sending the bound stages to the device before a
// draw, and keeping textures across a re-creation of the device. Private textures (made from
// pixels or memory) have no file to come back from, so their level 0 goes to "tmanager.ds" in
// the save root just before the device goes and is read back, then deleted, just after.
#include "render/TextureManagerWinPC.h"

#include <cstdio>
#include <cstring>

#include "core/BaseFileSystem.h"
#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "core/PathRules.h"
#include "platform/d3d9/D3D9.h"
#include "platform/os/FileOs.h"
#include "platform/os/PathCase.h"
#include "render/PreDrawInfo.h"
#include "render/RenderSystemWinPC.h"
#include "render/TextureWinPC.h"

namespace zelcore {

// Carries the stage table to the device before a draw and brings textures through a device
// re-creation. PreDraw walks the stages in order, placing each on a device stage that depends on
// the spans before it, and binds the white texture where a record has no device texture. PreReInit
// must run before the device goes and ReInit once the new one exists. The two share m_activeIDs
// and the save file, which holds bare pixels with no ids or sizes, so both must visit the saved
// textures in the same order.
static const wchar_t* const kSource = L"..\\Core\\Source\\Render\\WinPC\\TextureManagerWinPC";

static IDirect3DDevice9* CurrentDevice() {
  CRenderSystemWinPC* render = CGlobalRenderSystemGetInstance2();
  return render ? render->GetDevice() : nullptr;
}

static IDirect3DBaseTexture9* DeviceTexture(CBaseTexture* texture) {
  CTextureWinPC* winTexture = dynamic_cast<CTextureWinPC*>(texture);
  return winTexture ? winTexture->m_texture : nullptr;
}

void CTextureManagerWinPC::ReleaseEmptyTexture() { DeletePlatformTexture(&m_whiteTexture); }

// Setting a stage to null makes Direct3D drop its reference to the texture bound there. InUse is
// read before the base class gets to work on its own state.
void CTextureManagerWinPC::ClearTempInfo(bool all) {
  if (IDirect3DDevice9* device = CurrentDevice()) {
    for (int i = 0; i < kStages; ++i) {
      if (all || m_stages[i].InUse) device->SetTexture(DWORD(i), nullptr);
    }
  }
  CBaseTextureManager::ClearTempInfo(all);
}

void CTextureManagerWinPC::PreDraw(SPreDrawInfo& info, bool force) {
  (void)force;
  if (!m_stagesChanged) return;
  // Saved before the loop below overwrites StageSpans, because the loop compares each new span
  // with the old one.
  for (int i = 0; i < SPreDrawInfo::kSlots; ++i) info.PrevStageSpans[i] = info.StageSpans[i];
  info.PrevHighestSlot = info.HighestSlot;
  m_stagesChanged = false;
  IDirect3DDevice9* device = CurrentDevice();
  if (!device) return;

  // Runs ahead of `i` when a stage spans several device stages. With spans 2 and 1, stage 0 takes
  // device stages 0 and 1, and stage 1 is bound at device stage 2.
  DWORD deviceStage = 0;
  // Once a stage's span grows or shrinks across 2, the device stages behind it move, so every
  // later stage in use is bound again.
  bool shifted = false;
  const int highest = m_highestStage < kStages ? m_highestStage : kStages - 1;
  for (int i = 0; i <= highest; ++i) {
    SStage& stage = m_stages[i];
    const int count = m_subTextures[i];
    const int oldCount = info.PrevStageSpans[i];
    bool boundMip = false;
    if (stage.InUse && (stage.NeedsBinding || shifted)) {
      IDirect3DBaseTexture9* texture = nullptr;
      bool counted = false;
      if (stage.ID >= 0 && stage.ID < int(m_records.size())) {
        CBaseTexture* object = m_records[size_t(stage.ID)].Texture;
        texture = DeviceTexture(object);
        if (texture) {
          boundMip = IsPlatformTextureMipMapLevels(object);
        } else if (CreateEmptyTexture()) {
          texture = DeviceTexture(m_whiteTexture);
        }
        counted = true;
      } else if (stage.White) {
        if (CreateEmptyTexture()) texture = DeviceTexture(m_whiteTexture);
        counted = true;
      }
      if (FAILED(device->SetTexture(deviceStage, texture))) {
        ZEL_LOG_ERROR("", kSource, texture ? L"CTextureManagerWinPC. PreDraw. Bind d3d texture."
                                           : L"CTextureManagerWinPC. PreDraw. Bind null d3d texture.");
      }
      // Binds of a null texture for a stage with neither a record nor White are left out of the
      // count.
      if (counted) ++m_bindsThisFrame;
    }
    // Tested after this stage's own bind, since a changed span moves only the stages behind it. If
    // stage 0 goes from span 1 to 2, stage 1 moves from device stage 1 to 2 and is bound again
    // even when its NeedsBinding is false. A change between 0 and 1 moves nothing, as both take
    // one device stage.
    if (count != oldCount && (count >= 2 || oldCount >= 2)) shifted = true;
    stage.NeedsBinding = false;
    info.StageSpans[i] = count;
    info.MipMaps[i] = boundMip ? 1 : 0;
    deviceStage += DWORD(count >= 2 ? count : 1);
  }
  // Stages above the highest one that are still marked in use are unbound and cleared, so the next
  // pass does not unbind them again.
  for (int i = highest + 1; i < kStages; ++i) {
    SStage& stage = m_stages[i];
    if (stage.InUse) {
      if (FAILED(device->SetTexture(deviceStage, nullptr))) {
        ZEL_LOG_ERROR("", kSource, L"CTextureManagerWinPC. PreDraw. Bind d3d texture.");
      }
      stage.InUse = false;
      stage.NeedsBinding = false;
      ++deviceStage;
    }
    info.StageSpans[i] = 0;
    info.MipMaps[i] = 0;
  }
  info.HighestSlot = m_highestStage;
}

std::wstring CTextureManagerWinPC::SaveFilePath() {
  std::wstring path;
  if (zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance()) path = fs->GetRootSavePath();
  zel::AppendPath(path, L"tmanager.ds");
  return path;
}

// The textures whose level 0 goes through the file: private, wanted on the device, with a
// Direct3D texture.
static CTextureWinPC* SavedTexture(const STextureInfo& info) {
  if (!(info.Flags & TEXTURE_PRIVATE) || info.RefLoad <= 0) return nullptr;
  CTextureWinPC* texture = dynamic_cast<CTextureWinPC*>(info.Texture);
  return texture && texture->m_texture ? texture : nullptr;
}

// Saved textures keep their object and lose only the Direct3D texture; all other active ones are
// deleted and their slots emptied. ReInit tells the two kinds apart by exactly that.
HRESULT CTextureManagerWinPC::PreReInit() {
  HRESULT result = S_OK;
  const std::wstring path = SaveFilePath();
  FILE* file = nullptr;
  bool saveFailed = false;
  for (int id : m_activeIDs) {
    STextureInfo& info = m_records[size_t(id)];
    CTextureWinPC* texture = saveFailed ? nullptr : SavedTexture(info);
    // The file is created at the first texture that needs it, so no file is written when there is
    // nothing to save.
    if (texture && !file) {
      ZEL_LOG_INFO("", kSource, L"CTextureManagerWinPC::PreReInit: Save textures to %s", path.c_str());
      file = zelos::OpenStream(path.c_str(), "wb");
      if (!file) {
        ZEL_LOG_ERROR("", kSource, L"CTextureManagerWinPC::PreReInit. Create save file.");
        // One failed open ends all saving: later textures are deleted without another attempt.
        saveFailed = true;
        result = E_FAIL;
        texture = nullptr;
      }
    }
    if (texture) {
      SLockedLevel level;
      if (FAILED(texture->LockLevel0(level))) {
        // Nothing is written for it, so it must not be read back: it goes like the others.
        ZEL_LOG_ERROR("", kSource, L"CTextureManagerWinPC::PreReInit. Lock rect texture.");
        result = E_FAIL;
        texture = nullptr;
      } else {
        // Rows are written without the pitch padding, so a texture takes exactly width x height x
        // 4 bytes in the file: 8,192 for 64 x 32. ReInit relies on this when it skips or reads
        // one.
        const size_t rowBytes = size_t(level.width) * 4;
        for (uint32_t y = 0; y < level.height; ++y) {
          if (std::fwrite(level.Row(y), 1, rowBytes, file) != rowBytes) {
            ZEL_LOG_ERROR("", kSource, L"CTextureManagerWinPC::PreReInit. save data buffer.");
            result = E_FAIL;
            break;
          }
        }
        texture->UnlockLevel0();
        // The object keeps sizes, format, system-memory copy and counted bytes for ReInit.
        texture->m_texture->Release();
        // CreateDeviceTexture refuses an object that still holds a texture, so ReInit depends on
        // this null.
        texture->m_texture = nullptr;
      }
    }
    if (!texture) DeletePlatformTexture(&info.Texture);
  }
  if (file) std::fclose(file);
  // Nothing needs saving here: CreateEmptyTexture builds the white texture again when a stage next
  // asks for it.
  ReleaseEmptyTexture();
  return result;
}

HRESULT CTextureManagerWinPC::ReInit() {
  IDirect3DDevice9* device = CurrentDevice();
  if (!device) return ZEL_FAIL(E_FAIL, "", kSource, L"CTextureManagerWinPC::ReInit. D3D Device null!");
  HRESULT result = S_OK;
  const std::wstring path = SaveFilePath();
  FILE* file = zelos::OpenStream(path.c_str(), "rb");
  // A copy is walked, so loads made inside the loop may change m_activeIDs without upsetting the
  // iteration.
  const std::vector<int> active = m_activeIDs;
  for (int id : active) {
    STextureInfo& info = m_records[size_t(id)];
    if (info.RefLoad <= 0) continue;
    CTextureWinPC* texture = dynamic_cast<CTextureWinPC*>(info.Texture);
    // An object without its Direct3D texture is one PreReInit saved. Private textures it deleted
    // have a null Texture and fall through to the load below.
    if ((info.Flags & TEXTURE_PRIVATE) && texture && !texture->m_texture) {
      const bool mip = (info.Flags & TEXTURE_MIPMAPS) != 0;
      const size_t rowBytes = size_t(texture->m_width) * 4;
      const size_t bytes = rowBytes * size_t(texture->m_height);
      SLockedLevel level;
      if (FAILED(texture->CreateDeviceTexture(device, uint32_t(texture->m_width), uint32_t(texture->m_height),
                                              texture->m_format, mip))) {
        ZEL_LOG_ERROR("", kSource, L"CTextureManagerWinPC::ReInit. Create d3d texture.");
        result = E_FAIL;
        if (file) std::fseek(file, long(bytes), SEEK_CUR);  // keep the reading in step
        DeletePlatformTexture(&info.Texture);
        continue;
      }
      if (FAILED(texture->LockLevel0(level))) {
        ZEL_LOG_ERROR("", kSource, L"CTextureManagerWinPC::ReInit. Lock rect texture.");
        result = E_FAIL;
        if (file) std::fseek(file, long(bytes), SEEK_CUR);
        continue;
      }
      // The system copy is preferred to the file when it covers the whole level. The texture's
      // bytes in the file are then skipped so that the next one is read from its own start.
      if (texture->m_systemCopy.size() >= bytes) {
        for (uint32_t y = 0; y < level.height; ++y) {
          std::memcpy(level.Row(y), texture->m_systemCopy.data() + rowBytes * y, rowBytes);
        }
        if (file) std::fseek(file, long(bytes), SEEK_CUR);
      } else {
        // A missing file counts as a failed read, so the texture stays but the result becomes
        // E_FAIL.
        bool readFailed = !file;
        for (uint32_t y = 0; y < level.height && !readFailed; ++y) {
          readFailed = std::fread(level.Row(y), 1, rowBytes, file) != rowBytes;
        }
        if (readFailed) {
          ZEL_LOG_ERROR("", kSource, L"CTextureManagerWinPC::ReInit. Read data buffer.");
          result = E_FAIL;
        }
      }
      texture->UnlockLevel0();
      // The file holds level 0 only, so the lower levels are filtered afresh, after the unlock.
      if (mip && FAILED(texture->GenerateMipMaps())) {
        ZEL_LOG_ERROR("", kSource, L"CTextureManagerWinPC::ReInit. Generate mip map levels.");
      }
      continue;
    }
    // With bit 0x1000 set, textures without TEXTURE_KEEP_LOADED are not loaded here, and this is
    // not an error.
    if ((m_typeFreeMemory & 0x1000) && !(info.Flags & TEXTURE_KEEP_LOADED)) continue;
    if (!LoadTextureFromID(id)) {
      ZEL_LOG_ERROR("", kSource, L"CTextureManagerWinPC::ReInit. Failed load texture.");
      result = E_FAIL;
    }
  }
  if (file) {
    std::fclose(file);
    // The save root may be spelled differently on disk than in its normal form.
    std::string diskPath;
    if (zelos::ResolveDiskPath(path.c_str(), diskPath) && std::remove(diskPath.c_str()) != 0) {
      ZEL_LOG_ERROR("", kSource, L"CTextureManagerWinPC::ReInit. Delete file %s", path.c_str());
    }
  }
  ClearTempInfo(false);
  return result;
}

}  // namespace zelcore
