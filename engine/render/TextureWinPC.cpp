// The Direct3D 9 texture object: creation, level-0 locks, the system-memory copy, mip
// filtering and the texture memory count.
#include "render/TextureWinPC.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/d3dx/D3DX9.h"
#include "render/TextureManagerWinPC.h"

namespace zelcore {

// Holds one Direct3D texture and the bytes it adds to the shared memory count. The normal path is
// CreateAndLock, the caller's writes to the locked level, then CompleteFill, which ends in Finish.
// Filtering only notes its mip bytes; Finish adds them to the count and remembers the amounts, and
// ReleaseDevice takes out exactly those amounts.
CTextureWinPC::~CTextureWinPC() = default;

uint32_t CTextureWinPC::PowerOfTwoSide(uint32_t side) {
  // 64 bits let the doubling pass 2^31 without wrapping to 0, which would loop forever for a side
  // above 2^31. Such sides get 2^31.
  uint64_t result = 1;
  while (result < side) result <<= 1;
  return result > 0x80000000u ? 0x80000000u : uint32_t(result);
}

// Each side is halved, rounding down but not below 1, until both are 1. An 8 x 2 texture has 4 x
// 1, 2 x 1 and 1 x 1 below it: 16 + 8 + 4 = 28 bytes.
uint64_t CTextureWinPC::MipBytes(uint32_t width, uint32_t height) {
  uint64_t bytes = 0;
  uint32_t w = width ? width : 1, h = height ? height : 1;
  while (w != 1 || h != 1) {
    w = w / 2 ? w / 2 : 1;
    h = h / 2 ? h / 2 : 1;
    bytes += uint64_t(w) * h * 4;
  }
  return bytes;
}

bool CTextureWinPC::DeviceSize(uint64_t width, uint64_t height, bool pow2, uint32_t& deviceWidth,
                               uint32_t& deviceHeight) {
  if (width > kMaxSide || height > kMaxSide) return false;
  deviceWidth = pow2 ? PowerOfTwoSide(uint32_t(width)) : uint32_t(width);
  deviceHeight = pow2 ? PowerOfTwoSide(uint32_t(height)) : uint32_t(height);
  return true;
}

D3DFORMAT CTextureWinPC::DeviceFormat(EImageFormat format) {
  switch (format) {
    case IMAGE_FORMAT_A8R8G8B8: return D3DFMT_A8R8G8B8;
    case IMAGE_FORMAT_X8R8G8B8: return D3DFMT_X8R8G8B8;
    default: return D3DFMT_UNKNOWN;
  }
}

HRESULT CTextureWinPC::CreateDeviceTexture(IDirect3DDevice9* device, uint32_t width,
                                           uint32_t height, EImageFormat format, bool mip) {
  // A second creation on the same object is refused, as overwriting m_texture would leak the first
  // one.
  if (!device || m_texture) return D3DERR_INVALIDCALL;
  const D3DFORMAT deviceFormat = DeviceFormat(format);
  if (deviceFormat == D3DFMT_UNKNOWN) return D3DERR_INVALIDCALL;
  IDirect3DTexture9* texture = nullptr;
  const HRESULT result = device->CreateTexture(width, height, mip ? 0 : 1, 0, deviceFormat,
                                               D3DPOOL_MANAGED, &texture, nullptr);
  if (FAILED(result) || !texture) return FAILED(result) ? result : D3DERR_INVALIDCALL;
  // Set only after success, so a failed attempt keeps the earlier size and format.
  m_texture = texture;
  m_format = format;
  m_width = int(width);
  m_height = int(height);
  return D3D_OK;
}

HRESULT CTextureWinPC::LockLevel0(SLockedLevel& level, bool discard) {
  if (!m_texture) return D3DERR_INVALIDCALL;
  D3DLOCKED_RECT locked;
  const HRESULT result =
      m_texture->LockRect(0, &locked, nullptr, D3DLOCK_NOSYSLOCK | (discard ? D3DLOCK_DISCARD : 0u));
  if (FAILED(result)) return result;
  level.bits = static_cast<BYTE*>(locked.pBits);
  level.pitch = size_t(locked.Pitch);
  level.width = uint32_t(m_width);
  level.height = uint32_t(m_height);
  return D3D_OK;
}

HRESULT CTextureWinPC::UnlockLevel0() {
  return m_texture ? m_texture->UnlockRect(0) : D3DERR_INVALIDCALL;
}

bool CTextureWinPC::CreateAndLock(IDirect3DDevice9* device, uint32_t width, uint32_t height,
                                  EImageFormat format, bool mip, SLockedLevel& level,
                                  bool& lockFailed, uint32_t filledWidth,
                                  uint32_t filledHeight) {
  lockFailed = false;
  if (FAILED(CreateDeviceTexture(device, width, height, format, mip))) return false;
  // The level is written whole below and by the caller, so the lock need not clear it.
  if (FAILED(LockLevel0(level, true))) {
    lockFailed = true;
    ReleaseDevice();
    return false;
  }
  // Only the padding is cleared when the caller fills the image itself: the level is not
  // written twice.
  const uint32_t fillWidth = filledHeight ? std::min(filledWidth, level.width) : 0;
  for (uint32_t y = 0; y < level.height; ++y) {
    // Rows within the filled height are cleared from the filled width on, the others from the
    // start. For 100 x 50 filled in 128 x 64, rows 0 to 49 lose their last 28 pixels (112 bytes)
    // and rows 50 to 63 are cleared whole.
    const uint32_t from = y < filledHeight ? fillWidth : 0;
    if (from < level.width) std::memset(level.Row(y) + size_t(from) * 4, 0, size_t(level.width - from) * 4);
  }
  return true;
}

bool CTextureWinPC::CompleteFill(const SLockedLevel& level, ED3D_USAGE usage, bool mip,
                                 bool& mipFailed) {
  mipFailed = false;
  // The copy has to be taken before the unlock, because level.bits is valid only while the level
  // is locked.
  const bool copied = usage != D3D_USAGE_SYSTEM_COPY || KeepSystemCopy(level);
  UnlockLevel0();
  if (!copied) return false;
  // Before Finish, which reads the mip bytes this sets. When filtering fails they stay out of the
  // count.
  if (mip && FAILED(GenerateMipMaps())) mipFailed = true;
  Finish(usage);
  return true;
}

bool CTextureWinPC::KeepSystemCopy(const SLockedLevel& level) {
  // The copy is packed at the device width, without the pitch, which is the layout WriteSystemCopy
  // and ReInit read back.
  const size_t rowBytes = size_t(level.width) * 4;
  try {
    m_systemCopy.resize(rowBytes * level.height);
  } catch (const std::bad_alloc&) {
    m_systemCopy.clear();
    return false;
  }
  for (uint32_t y = 0; y < level.height; ++y) {
    std::memcpy(m_systemCopy.data() + rowBytes * y, level.Row(y), rowBytes);
  }
  return true;
}

HRESULT CTextureWinPC::GenerateMipMaps() {
  if (!m_texture) return D3DERR_INVALIDCALL;
  const HRESULT result = D3DXFilterTexture(m_texture, nullptr, 0, D3DX_DEFAULT);
  if (FAILED(result)) return result;
  m_hasMipMaps = true;
  // Only noted here, not counted. When ReInit filters a kept texture again, the bytes counted at
  // its creation therefore stay counted once.
  m_mipBytesToCount = uint32_t(MipBytes(uint32_t(m_width), uint32_t(m_height)));
  return D3D_OK;
}

void CTextureWinPC::Finish(ED3D_USAGE usage) {
  m_usage = usage;
  m_bytesPerPixel = 4;
  m_level0Size = uint32_t(uint64_t(uint32_t(m_width)) * uint32_t(m_height) * 4);
  // The counted amounts are stored apart from the sizes so that the removal later matches what was
  // added. A 256 x 256 texture with mips adds 262,144 + 87,380 bytes.
  m_countedLevel0Bytes = m_level0Size;
  m_countedMipBytes = m_mipBytesToCount;
  CTextureManagerWinPC::CountTextureMemory(int64_t(m_countedLevel0Bytes) + m_countedMipBytes);
}

void CTextureWinPC::ReleaseDevice() {
  CTextureManagerWinPC::CountTextureMemory(-(int64_t(m_countedLevel0Bytes) + m_countedMipBytes));
  // Zeroed so that a second call subtracts nothing. The count is also settled for an object whose
  // m_texture is already null, as after PreReInit.
  m_countedLevel0Bytes = 0;
  m_countedMipBytes = 0;
  m_mipBytesToCount = 0;
  if (m_texture) m_texture->Release();
  m_texture = nullptr;
  m_systemCopy.clear();
  // clear() alone keeps the vector's capacity; this asks for the memory to be given back.
  m_systemCopy.shrink_to_fit();
}

}  // namespace zelcore
