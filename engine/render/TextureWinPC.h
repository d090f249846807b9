// zelcore::CTextureWinPC: a texture record's Direct3D 9 texture with what the engine keeps
// beside it: format, level-0 size, the optional system-memory copy of level 0 (usage 2) and the
// bytes it counts in the process-wide texture memory count. The loader and the manager's device
// side make these objects through the helpers below, so creation, filling and counting are
// written once.
//
// The object does not release its device texture when it is destroyed: ReleaseDevice does
// (the manager keeps an object across a device re-creation without its device texture).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "render/BaseTexture.h"
#include "render/TextureTypes.h"

namespace zelcore {

// Level 0 while it is locked: rows top first, `pitch` bytes apart, 4 bytes a pixel B, G, R, A.
struct SLockedLevel {
  BYTE* bits = nullptr;
  size_t pitch = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  BYTE* Row(uint32_t y) const { return bits + size_t(y) * pitch; }
};

class CTextureWinPC : public CBaseTexture {
 public:
  // The largest side the engine makes a texture of; larger images are refused before any
  // memory is taken for them.
  static constexpr uint32_t kMaxSide = 8192;

  CTextureWinPC() = default;
  ~CTextureWinPC() override;

  int GetCountSubTextures() override { return m_texture ? 1 : 0; }

  // The smallest power of two at or above `side`; 0 and 1 give 1.
  static uint32_t PowerOfTwoSide(uint32_t side);
  // Bytes of the levels below level 0 of a width x height texture with a full chain.
  static uint64_t MipBytes(uint32_t width, uint32_t height);
  // The device size of a width x height image: the sides as they are, or with pow2 the powers
  // of two at or above them. False when a side is above kMaxSide.
  static bool DeviceSize(uint64_t width, uint64_t height, bool pow2, uint32_t& deviceWidth,
                         uint32_t& deviceHeight);
  // D3DFMT_A8R8G8B8 for 13, D3DFMT_X8R8G8B8 for 14, D3DFMT_UNKNOWN otherwise.
  static D3DFORMAT DeviceFormat(EImageFormat format);
  EImageFormat GetImageFormat() const { return m_format; }

  // Creates the device texture (managed pool, usage 0; a full mip chain with `mip`, else one
  // level) and records its size and format. The device's result; on failure nothing is held.
  HRESULT CreateDeviceTexture(IDirect3DDevice9* device, uint32_t width, uint32_t height,
                              EImageFormat format, bool mip);
  // Locks level 0 of the device texture (D3DLOCK_NOSYSLOCK). The device's result.
  // `discard`: the caller writes every pixel, so the level is not cleared for it first.
  HRESULT LockLevel0(SLockedLevel& level, bool discard = false);
  HRESULT UnlockLevel0();
  // Keeps a copy of the locked level 0 as the system-memory copy (width x height x 4 bytes,
  // rows width x 4 apart). False when the memory cannot be had.
  bool KeepSystemCopy(const SLockedLevel& level);
  // CreateDeviceTexture, then level 0 locked and zeroed, all but the top-left `filledWidth` x
  // `filledHeight` pixels the caller writes whole (none unless given). On failure nothing is
  // held and `lockFailed` says whether it was the lock (else the creation) that failed.
  bool CreateAndLock(IDirect3DDevice9* device, uint32_t width, uint32_t height,
                     EImageFormat format, bool mip, SLockedLevel& level, bool& lockFailed,
                     uint32_t filledWidth = 0, uint32_t filledHeight = 0);
  // After level 0 was filled while locked: the system-memory copy for usage 2, unlock, the mip
  // levels with `mip` (`mipFailed` set when filtering failed; the texture stays) and Finish.
  // False, with level 0 unlocked and nothing counted, when the copy cannot be had.
  bool CompleteFill(const SLockedLevel& level, ED3D_USAGE usage, bool mip, bool& mipFailed);
  // Fills the lower levels from level 0 with D3DX's default filter; on success the texture has
  // mip maps and will count their bytes.
  HRESULT GenerateMipMaps();
  // Counts the bytes of a full mip chain that something else (D3DX) filled.
  void CountFullMipChain() { m_mipBytesToCount = uint32_t(MipBytes(uint32_t(m_width), uint32_t(m_height))); }
  // The last step of a successful creation: usage, bytes per pixel and level-0 size, and the
  // level-0 (and filtered mip) bytes added to the texture memory count.
  void Finish(ED3D_USAGE usage);
  // Releases the device texture and the copy and takes the counted bytes out of the count.
  void ReleaseDevice();

  IDirect3DTexture9* m_texture = nullptr;
  std::vector<uint8_t> m_systemCopy;  // level 0 for usage 2, else empty
  EImageFormat m_format = IMAGE_FORMAT_UNKNOWN;
  int m_width = 0;
  int m_height = 0;
  uint8_t m_bytesPerPixel = 4;
  uint32_t m_level0Size = 0;
  bool m_hasMipMaps = false;
  uint32_t m_countedLevel0Bytes = 0;
  uint32_t m_countedMipBytes = 0;

 private:
  uint32_t m_mipBytesToCount = 0;
};

}  // namespace zelcore
