// zelcore::CTextureManagerWinPC: the texture manager's Direct3D 9 side. It owns this
// platform's texture loader, creates device textures from pixels (optionally padded to
// power-of-two sides, with a mip chain, with a system-memory copy of level 0 for usage 2),
// deletes them, locks and unlocks level 0 (only level 0 can be locked), describes them, keeps
// the process-wide count of texture memory, and makes the white fallback texture.
//
// Not here yet: texture records and handles, sharing by name and the release and idle
// policies, the stage binding done before each draw, and keeping private textures across a
// re-creation of the device.
#pragma once

#include <cstdint>

#include "render/BaseTextureManager.h"
#include "render/RenderTypes.h"
#include "render/TextureTypes.h"

namespace zelcore {

class CBaseTexture;
class CBaseTextureLoader;
class CTextureLoaderWinPC;

class CTextureManagerWinPC : public CBaseTextureManager {
 public:
  static constexpr int kWhiteTextureSide = 32;

  CTextureManagerWinPC();
  ~CTextureManagerWinPC() override;

  // The loader this manager owns; null when it could not be made.
  CBaseTextureLoader* GetLoader() const;

  // Adds `delta` bytes to the texture memory count (kept within 0 and 2^32 - 1).
  static void CountTextureMemory(int64_t delta);

  // Format, width and height of the object's level 0 (whatever `level` is asked for). 1, or 0
  // without object or description.
  virtual int GetPlatformTextureLevelDesc(CBaseTexture* texture, STextureLevelDesc* desc);
  // A device texture of width x height pixels (rows width x 4 bytes apart; null pixels: zero).
  // 1 with the new object in *out (the caller's), 0 (logged) on failure.
  virtual int CreatePlatformTexture(unsigned width, unsigned height, EImageFormat format,
                                    const void* pixels, ED3D_USAGE usage, bool pow2, bool mip,
                                    CBaseTexture** out);
  // Releases and deletes the object in *slot and empties the slot.
  virtual void DeletePlatformTexture(CBaseTexture** slot);
  // Level 0 only. *bits: rows width x 4 bytes apart (the system-memory copy when there is one).
  // Locks nest; 1 or 0 (logged).
  virtual int LockLevelPlatformTexture(int level, void** bits, DWORD flags, CBaseTexture* texture);
  // The last unlock of a texture with a copy writes the copy to the device. 1 or 0 (logged).
  virtual int UnlockLevelPlatformTexture(int level, CBaseTexture* texture);
  // Ends every lock of a texture with a copy, writing it to the device: 1, or 0 when there was
  // no such lock (or the device refused, logged).
  virtual int UnlockAllLevelPlatformTexture(CBaseTexture* texture);
  virtual bool IsPlatformTextureMipMapLevels(CBaseTexture* texture);
  virtual bool IsPlatformTextureAlpha(CBaseTexture* texture);

  // Makes the white fallback texture (32 x 32, format 14, every byte 0xFF) unless it exists.
  virtual bool CreateEmptyTexture();
  // The white fallback texture, or null before CreateEmptyTexture. Owned by the manager.
  CBaseTexture* GetWhiteTexture() const { return m_whiteTexture; }

 protected:
  // Writes the system-memory copy of `texture` into its level 0. `lockError` and
  // `unlockError` are logged when the device refuses.
  int WriteSystemCopy(class CTextureWinPC* texture, const wchar_t* lockError,
                      const wchar_t* unlockError);

  CTextureLoaderWinPC* m_loader = nullptr;
  CBaseTexture* m_whiteTexture = nullptr;
};

}  // namespace zelcore
