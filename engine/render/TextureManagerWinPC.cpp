// The texture manager's device side: device textures from pixels, their deletion, level-0
// locks, descriptions, the texture memory count and the white fallback texture.
#include "render/TextureManagerWinPC.h"

#include <cstring>
#include <new>
#include <vector>

#include "core/DebugLog.h"
#include "render/RenderSystemWinPC.h"
#include "render/TextureLoaderWinPC.h"
#include "render/TextureWinPC.h"

namespace zelcore {

// Turns pixel blocks into CTextureWinPC objects and gives callers access to their level 0.
// Creation checks the device, format and size, has the texture object create and lock itself,
// copies the image rows in, then leaves the system copy, the unlock, the mip filtering and the
// byte count to CompleteFill. A lock hands out the system copy when the texture keeps one, else
// the device memory, and m_lockCount tracks nesting so that inner unlocks leave the device alone.
// Textures arrive as CBaseTexture and are cast back first; a failed cast ends the call.
static const wchar_t* const kSource = L"..\\Core\\Source\\Render\\WinPC\\TextureManagerWinPC";

CTextureManagerWinPC::CTextureManagerWinPC() : m_loader(new (std::nothrow) CTextureLoaderWinPC()) {}

CTextureManagerWinPC::~CTextureManagerWinPC() {
  // While this class is still whole, so that the records' device textures are deleted here.
  Release();
  // An empty slot is ignored, so this does nothing when the white texture was never made.
  DeletePlatformTexture(&m_whiteTexture);
  delete m_loader;
  m_loader = nullptr;
}

CBaseTextureLoader* CTextureManagerWinPC::GetLoader() const { return m_loader; }

// The sum is taken in signed 64 bits so that neither a removal nor a large addition wraps the
// 32-bit counter. With 1,000 bytes counted, a delta of -4,096 gives -3,096, which is stored as 0.
void CTextureManagerWinPC::CountTextureMemory(int64_t delta) {
  int64_t count = int64_t(s_useTextureMemory) + delta;
  if (count < 0) count = 0;
  if (count > int64_t(UINT32_MAX)) count = int64_t(UINT32_MAX);
  s_useTextureMemory = uint32_t(count);
}

// The size reported is the device size, padding included: a 100 x 50 image created with pow2 is
// described as 128 x 64. A null `base` fails the cast and gives 0.
int CTextureManagerWinPC::GetPlatformTextureLevelDesc(CBaseTexture* base, STextureLevelDesc* desc) {
  CTextureWinPC* texture = dynamic_cast<CTextureWinPC*>(base);
  if (!texture || !desc) return 0;
  desc->Format = texture->m_format;
  desc->Width = texture->m_width;
  desc->Height = texture->m_height;
  return 1;
}

// *out is written only at the very end, so a failed call leaves the caller's pointer as it was.
int CTextureManagerWinPC::CreatePlatformTexture(unsigned width, unsigned height,
                                                EImageFormat format, const void* pixels,
                                                ED3D_USAGE usage, bool pow2, bool mip,
                                                CBaseTexture** out) {
  CRenderSystemWinPC* render = CGlobalRenderSystemGetInstance2();
  if (!render) return 0;
  IDirect3DDevice9* device = render->GetDevice();
  if (!device) return ZEL_FAIL(0, "", kSource, L"CTextureManagerWinPC::CreatePlatformTexture. D3D Device null!");
  if (format != IMAGE_FORMAT_A8R8G8B8 && format != IMAGE_FORMAT_X8R8G8B8) {
    return ZEL_FAIL(0, "", kSource, L"CTextureManagerWinPC::CreatePlatformTexture. Invalid Image Format %i",
                    int(format));
  }
  if (!out) return 0;
  uint32_t deviceWidth = 0, deviceHeight = 0;
  // Checked before anything is allocated. It also bounds the sides, so the row arithmetic below
  // stays small.
  if (!CTextureWinPC::DeviceSize(width, height, pow2, deviceWidth, deviceHeight)) {
    return ZEL_FAIL(0, "", kSource, L"CTextureManagerWinPC::CreatePlatformTexture. Texture size %u x %u above %u.",
                    width, height, unsigned(CTextureWinPC::kMaxSide));
  }
  CTextureWinPC* texture = new (std::nothrow) CTextureWinPC();
  SLockedLevel level;
  bool lockFailed = false;
  if (!texture ||
      !texture->CreateAndLock(device, deviceWidth, deviceHeight, format, mip, level, lockFailed)) {
    // A plain delete is enough here: when CreateAndLock fails it has already let go of the device
    // texture.
    delete texture;
    return ZEL_FAIL(0, "", kSource, lockFailed
                                     ? L"CTextureManagerWinPC::CreatePlatformTexture. Lock d3d texture."
                                     : L"CTextureManagerWinPC::CreatePlatformTexture. Create d3d texture.");
  }
  // The image's rows at the top left; the padding stays zero.
  if (pixels) {
    // Source rows are packed at the image width, while level.Row steps by the device's pitch, so
    // the rows are copied one at a time. For 100 x 50 in a 128 x 64 texture, 50 rows of 400 bytes
    // are copied. The device sides are at least the image's, so each row fits.
    const size_t rowBytes = size_t(width) * 4;
    for (uint32_t y = 0; y < height; ++y) {
      std::memcpy(level.Row(y), static_cast<const uint8_t*>(pixels) + rowBytes * y, rowBytes);
    }
  }
  bool mipFailed = false;
  if (!texture->CompleteFill(level, usage, mip, mipFailed)) {
    // The device texture exists by now and the destructor does not release it, so ReleaseDevice
    // has to come before the delete.
    texture->ReleaseDevice();
    delete texture;
    return ZEL_FAIL(0, "", kSource, L"CTextureManagerWinPC::CreatePlatformTexture. No memory for the system copy.");
  }
  // Failed filtering is logged but does not fail the creation; the texture is still returned with
  // level 0 filled.
  if (mipFailed) {
    ZEL_LOG_ERROR("", kSource, L"CTextureManagerWinPC::CreatePlatformTexture. Generate mip map levels.");
  }
  *out = texture;
  return 1;
}

void CTextureManagerWinPC::DeletePlatformTexture(CBaseTexture** slot) {
  if (!slot || !*slot) return;
  CTextureWinPC* texture = dynamic_cast<CTextureWinPC*>(*slot);
  if (!texture) {
    // An object of another type is neither deleted nor cleared from its slot.
    return ZEL_LOG_ERROR("", kSource, L"CTextureManagerWinPC::DeletePlatformTexture. invalid dynamic cast.");
  }
  texture->ReleaseDevice();
  delete texture;
  *slot = nullptr;
}

int CTextureManagerWinPC::LockLevelPlatformTexture(int level, void** bits, DWORD flags,
                                                   CBaseTexture* base) {
  (void)flags;  // the device is always locked the same way
  CTextureWinPC* texture = dynamic_cast<CTextureWinPC*>(base);
  if (!texture || !bits) return 0;
  if (!texture->m_texture) {
    return ZEL_FAIL(0, "", kSource, L"CTextureManagerWinPC::LockLevelPlatformTexture. Null d3d texture.");
  }
  if (level != 0) {
    return ZEL_FAIL(0, "", kSource,
                    L"CTextureManagerWinPC::LockLevelPlatformTexture. Unssuported lock level texture. For level != 0.");
  }
  // With a system copy the caller writes to ordinary memory and the device is not touched until
  // the unlock. The pointer is into the vector's storage, so m_systemCopy must not be resized
  // while a lock is held.
  if (!texture->m_systemCopy.empty()) {
    *bits = texture->m_systemCopy.data();
  } else {
    SLockedLevel locked;
    if (FAILED(texture->LockLevel0(locked))) {
      return ZEL_FAIL(0, "", kSource, L"CTextureManagerWinPC::LockLevelPlatformTexture. Lock level d3d texture.");
    }
    *bits = locked.bits;
  }
  // Counted only after success, so a failed lock needs no matching unlock.
  ++texture->m_lockCount;
  return 1;
}

int CTextureManagerWinPC::WriteSystemCopy(CTextureWinPC* texture, const wchar_t* lockError,
                                          const wchar_t* unlockError) {
  SLockedLevel locked;
  if (FAILED(texture->LockLevel0(locked))) return ZEL_FAIL(0, "", kSource, L"%s", lockError);
  const size_t rowBytes = size_t(locked.width) * 4;
  // The second condition stops before a row that would run past the end of the copy. With 256-byte
  // rows and a copy of 1,024 bytes, at most four rows are written.
  for (uint32_t y = 0; y < locked.height && rowBytes * (y + 1) <= texture->m_systemCopy.size(); ++y) {
    std::memcpy(locked.Row(y), texture->m_systemCopy.data() + rowBytes * y, rowBytes);
  }
  if (FAILED(texture->UnlockLevel0())) return ZEL_FAIL(0, "", kSource, L"%s", unlockError);
  return 1;
}

int CTextureManagerWinPC::UnlockLevelPlatformTexture(int level, CBaseTexture* base) {
  CTextureWinPC* texture = dynamic_cast<CTextureWinPC*>(base);
  if (!texture) return 0;
  if (!texture->m_texture) {
    return ZEL_FAIL(0, "", kSource, L"CTextureManagerWinPC::UnlockLevelPlatformTexture. Null d3d texture.");
  }
  if (level != 0) {
    return ZEL_FAIL(0, "", kSource,
                    L"CTextureManagerWinPC::UnlockLevelPlatformTexture. Unssuported Unlock level texture. For level != 0.");
  }
  // An unlock without a lock does not take the count below 0.
  if (texture->m_lockCount > 0) --texture->m_lockCount;
  // Only the outermost unlock goes on. After two locks of a texture with a copy, the first unlock
  // takes the count from 2 to 1 and returns; the second takes it to 0 and writes the copy to the
  // device.
  if (texture->m_lockCount > 0) return 1;
  if (!texture->m_systemCopy.empty()) {
    return WriteSystemCopy(texture, L"CTextureManagerWinPC::LockLevelPlatformTexture. Lock level d3d texture.",
                           L"CTextureManagerWinPC::UnlockLevelPlatformTexture. Unlock level d3d texture.");
  }
  if (FAILED(texture->UnlockLevel0())) {
    return ZEL_FAIL(0, "", kSource, L"CTextureManagerWinPC::UnlockLevelPlatformTexture. Unlock level d3d texture.");
  }
  return 1;
}

int CTextureManagerWinPC::UnlockAllLevelPlatformTexture(CBaseTexture* base) {
  CTextureWinPC* texture = dynamic_cast<CTextureWinPC*>(base);
  // Textures without a copy are turned away, since their locks hold the device level itself and
  // there is no copy to write back.
  if (!texture || texture->m_systemCopy.empty() || texture->m_lockCount <= 0 || !texture->m_texture) {
    return 0;
  }
  texture->m_lockCount = 0;
  return WriteSystemCopy(texture, L"CTextureManagerWinPC::UnlockAllLevelPlatformTexture. Lock level d3d texture.",
                         L"CTextureManagerWinPC::UnlockAllLevelPlatformTexture. Unlock level d3d texture.");
}

// A texture made by CreatePlatformTexture with `mip` still gives false here if its filtering
// failed, because the flag is set only after D3DX succeeds.
bool CTextureManagerWinPC::IsPlatformTextureMipMapLevels(CBaseTexture* base) {
  CTextureWinPC* texture = dynamic_cast<CTextureWinPC*>(base);
  return texture && texture->m_hasMipMaps;
}

bool CTextureManagerWinPC::IsPlatformTextureAlpha(CBaseTexture* base) {
  CTextureWinPC* texture = dynamic_cast<CTextureWinPC*>(base);
  return texture && (texture->m_format == IMAGE_FORMAT_A8R8G8B8 || texture->m_format == IMAGE_FORMAT_ALPHA_39);
}

bool CTextureManagerWinPC::CreateEmptyTexture() {
  // Repeated calls cost nothing once the texture exists, which lets PreDraw call this whenever it
  // needs the fallback. After a failure the slot stays null, so the next call tries again.
  if (m_whiteTexture) return true;
  const std::vector<uint8_t> white(size_t(kWhiteTextureSide) * kWhiteTextureSide * 4, 0xFF);
  if (!CreatePlatformTexture(kWhiteTextureSide, kWhiteTextureSide, IMAGE_FORMAT_X8R8G8B8,
                             white.data(), D3D_USAGE_DEFAULT, false, false, &m_whiteTexture)) {
    return ZEL_FAIL(false, "", kSource, L"CreateEmptyTexture. Create texture.");
  }
  return true;
}

}  // namespace zelcore
