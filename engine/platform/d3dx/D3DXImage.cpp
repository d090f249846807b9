// D3DX's texture creation from an image file in memory. PNG only, decoded by libpng's
// simplified reader, which bounds every read by the given size and reports damage as a failure.
#include "platform/d3dx/D3DX9.h"

#include <png.h>

#include <cstring>
#include <new>
#include <vector>

#include "platform/d3d9/D3D9StateTable.h"

namespace {

// Applies to both the image and the level. It also bounds the decode buffer, which is at most 4096
// x 4096 x 4 bytes, or 64 MiB.
const UINT kMaxSide = 4096;

// The header of a PNG in memory; false when it is not one libpng can read.
bool ReadPngHeader(const void* data, UINT size, png_image& image) {
  // libpng's simplified reader wants a zeroed png_image with its version set before the first
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // png_sig_cmp reads 8 bytes, so shorter input is turned away first.
  if (!data || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0) return false;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    png_image_free(&image);
    return false;
  }
  // On true the image holds libpng's read state, so the caller must finish the read or call
  // png_image_free on every way out.
  return true;
}

// Must be asked before image.format is set to the output layout; after that the alpha flag
// describes the output and no longer the file.
D3DFORMAT FormatOf(const png_image& image) {
  return (image.format & PNG_FORMAT_FLAG_ALPHA) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
}

// 300 gives 512, 256 stays 256 and 0 gives 1. The second loop condition stops the shift at the top
// bit; one more would make result 0 and the loop endless.
UINT PowerOfTwo(UINT side) {
  UINT result = 1;
  while (result < side && result < 0x80000000u) result <<= 1;
  return result;
}

UINT PickSide(UINT requested, UINT image) {
  if (requested == D3DX_DEFAULT) return PowerOfTwo(image);
  if (requested == D3DX_DEFAULT_NONPOW2 || requested == 0) return image;
  return requested;
}

// Puts the decoded B, G, R, A image at the top left of a width x height level (rows `pitch`
// bytes apart), cut to the level; the rest of the level is transparent black.
void PlaceImage(const std::vector<BYTE>& pixels, UINT imageWidth, UINT imageHeight, BYTE* bits,
                size_t pitch, UINT width, UINT height) {
  // Clears only width * 4 bytes of each row, because the pitch may be larger than the visible row.
  for (UINT y = 0; y < height; ++y) std::memset(bits + size_t(y) * pitch, 0, size_t(width) * 4);
  const size_t imagePitch = size_t(imageWidth) * 4;
  const UINT rows = imageHeight < height ? imageHeight : height;
  // A 100 x 50 image in a 64 x 64 level copies 50 rows of 256 bytes: the right 36 columns are cut
  // and the lower 14 rows stay zero.
  const size_t bytes = size_t(imageWidth < width ? imageWidth : width) * 4;
  for (UINT y = 0; y < rows; ++y) {
    std::memcpy(bits + size_t(y) * pitch, pixels.data() + size_t(y) * imagePitch, bytes);
  }
}

}  // namespace

HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT size, D3DXIMAGE_INFO* info) {
  if (!info) return D3DERR_INVALIDCALL;
  png_image image;
  if (!ReadPngHeader(data, size, image)) return D3DXERR_INVALIDDATA;
  D3DXIMAGE_INFO result;
  result.Width = image.width;
  result.Height = image.height;
  result.Format = FormatOf(image);
  result.ImageFileFormat = D3DXIFF_PNG;
  // Only the header was read, so no finishing call will release libpng's state.
  png_image_free(&image);
  *info = result;
  // The result is built in a local, so *info is unchanged whenever the call fails.
  return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size,
                                            UINT width, UINT height, UINT mipLevels, DWORD usage,
                                            D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                            DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette,
                                            IDirect3DTexture9** texture) {
  if (!device || !texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (colorKey != 0 || palette || usage != 0) {
    zeld3d9::WarnUnsupportedOnce("D3DXCreateTextureFromFileInMemoryEx with a colour key, palette or usage");
    return D3DERR_INVALIDCALL;
  }
  png_image image;
  if (!ReadPngHeader(data, size, image)) return D3DXERR_INVALIDDATA;
  const UINT imageWidth = image.width, imageHeight = image.height;
  const D3DFORMAT imageFormat = FormatOf(image);
  // The sentinels are resolved here, so the checks below compare real sizes.
  const UINT levelWidth = PickSide(width, imageWidth), levelHeight = PickSide(height, imageHeight);
  // When the level has the image's size nothing is scaled, and any filter value is accepted.
  if ((levelWidth != imageWidth || levelHeight != imageHeight) && filter != D3DX_FILTER_NONE) {
    png_image_free(&image);
    zeld3d9::WarnUnsupportedOnce("D3DXCreateTextureFromFileInMemoryEx scaling an image (only D3DX_FILTER_NONE)");
    return D3DERR_INVALIDCALL;
  }
  if (imageWidth == 0 || imageHeight == 0 || imageWidth > kMaxSide || imageHeight > kMaxSide ||
      levelWidth > kMaxSide || levelHeight > kMaxSide) {
    png_image_free(&image);
    return D3DXERR_INVALIDDATA;
  }
  std::vector<BYTE> pixels;
  try {
    pixels.resize(size_t(imageWidth) * imageHeight * 4);
  } catch (const std::bad_alloc&) {
    png_image_free(&image);
    return E_OUTOFMEMORY;
  }
  // Has libpng convert whatever the file holds to 8-bit B, G, R, A; an image without alpha comes
  // out opaque.
  image.format = PNG_FORMAT_BGRA;
  // A row stride of 0 means tightly packed rows, which PlaceImage counts on when it steps by
  // imageWidth * 4.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return D3DXERR_INVALIDDATA;
  }
  const D3DFORMAT textureFormat = format == D3DFMT_UNKNOWN ? imageFormat : format;
  // CreateTexture takes 0 as a request for the full chain.
  const UINT levels = (mipLevels == D3DX_DEFAULT) ? 0 : mipLevels;
  IDirect3DTexture9* created = nullptr;
  HRESULT result = device->CreateTexture(levelWidth, levelHeight, levels, 0, textureFormat, pool,
                                         &created, nullptr);
  if (FAILED(result) || !created) return FAILED(result) ? result : D3DERR_INVALIDCALL;
  D3DLOCKED_RECT locked;
  result = created->LockRect(0, &locked, nullptr, 0);
  if (FAILED(result)) {
    created->Release();
    return result;
  }
  PlaceImage(pixels, imageWidth, imageHeight, static_cast<BYTE*>(locked.pBits),
             size_t(locked.Pitch), levelWidth, levelHeight);
  created->UnlockRect(0);
  // Level 0 had to be unlocked first, since D3DXFilterTexture locks it again as the source of
  // level 1.
  if (created->GetLevelCount() > 1 && mipFilter != D3DX_FILTER_NONE) {
    result = D3DXFilterTexture(created, nullptr, 0, mipFilter);
    if (FAILED(result)) {
      // *texture is still null here, so the caller could not release the new texture itself.
      created->Release();
      return result;
    }
  }
  // Written only after everything else has succeeded. It reports the image's own size and format,
  // which may differ from the texture's.
  if (srcInfo) {
    D3DXIMAGE_INFO info;
    info.Width = imageWidth;
    info.Height = imageHeight;
    info.Format = imageFormat;
    *srcInfo = info;
  }
  *texture = created;
  return D3D_OK;
}
