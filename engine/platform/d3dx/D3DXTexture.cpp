// D3DX's mip-level filtering over the texture's level locks.
#include "platform/d3dx/D3DX9.h"

#include <cstddef>

#include "platform/d3d9/D3D9StateTable.h"

namespace {

// One destination level from the level above it, 4 bytes a texel.
void FilterLevel(const D3DLOCKED_RECT& from, UINT fromWidth, UINT fromHeight,
                 const D3DLOCKED_RECT& to, UINT toWidth, UINT toHeight, bool average) {
  for (UINT y = 0; y < toHeight; ++y) {
    BYTE* out = static_cast<BYTE*>(to.pBits) + size_t(y) * size_t(to.Pitch);
    // Destination row 1 reads source rows 2 and 3. A source one row high gives y0 = y1 = 0, so the
    // average then runs across columns only; x works the same way.
    UINT y0 = y * 2 < fromHeight ? y * 2 : fromHeight - 1;
    UINT y1 = y0 + 1 < fromHeight ? y0 + 1 : y0;
    for (UINT x = 0; x < toWidth; ++x) {
      UINT x0 = x * 2 < fromWidth ? x * 2 : fromWidth - 1;
      UINT x1 = x0 + 1 < fromWidth ? x0 + 1 : x0;
      const BYTE* row0 = static_cast<const BYTE*>(from.pBits) + size_t(y0) * size_t(from.Pitch);
      const BYTE* row1 = static_cast<const BYTE*>(from.pBits) + size_t(y1) * size_t(from.Pitch);
      for (int c = 0; c < 4; ++c) {
        if (!average) {
          out[x * 4 + c] = row0[x0 * 4 + c];
          continue;
        }
        // Adding 2 rounds to nearest: 1, 2, 2, 2 sum to 7 and give 2 where plain division gives 1.
        // Four times 255 gives 1022 / 4 = 255, so the result fits a byte.
        unsigned sum = row0[x0 * 4 + c] + row0[x1 * 4 + c] + row1[x0 * 4 + c] + row1[x1 * 4 + c];
        out[x * 4 + c] = BYTE((sum + 2) / 4);
      }
    }
  }
}

}  // namespace

HRESULT D3DXFilterTexture(IDirect3DBaseTexture9* base, const PALETTEENTRY* palette,
                          UINT sourceLevel, DWORD filter) {
  if (!base) return D3DERR_INVALIDCALL;
  // D3DX_DEFAULT has all bits set and would fail the range check below, so it is mapped first.
  // Flag bits added to a filter push it above D3DX_FILTER_BOX and are refused.
  DWORD kind = filter == D3DX_DEFAULT ? D3DX_FILTER_BOX : filter;
  if (palette || kind < D3DX_FILTER_POINT || kind > D3DX_FILTER_BOX) {
    zeld3d9::WarnUnsupportedOnce("D3DXFilterTexture with a palette, no filter or filter flags");
    return D3DERR_INVALIDCALL;
  }
  if (sourceLevel == D3DX_DEFAULT) sourceLevel = 0;
  // Every texture of this layer is a 2D texture.
  IDirect3DTexture9* texture = static_cast<IDirect3DTexture9*>(base);
  DWORD levels = texture->GetLevelCount();
  // The last level passes as a source: the loop then has nothing to do and the call succeeds.
  if (sourceLevel >= levels) return D3DERR_INVALIDCALL;
  // Each pass reads the level the pass before it wrote, so the order must go from large to small.
  // A failure part way leaves the levels already made in place.
  for (UINT level = sourceLevel + 1; level < levels; ++level) {
    D3DSURFACE_DESC fromDesc, toDesc;
    D3DLOCKED_RECT from, to;
    if (FAILED(texture->GetLevelDesc(level - 1, &fromDesc)) ||
        FAILED(texture->GetLevelDesc(level, &toDesc))) {
      return D3DERR_INVALIDCALL;
    }
    if (FAILED(texture->LockRect(level - 1, &from, nullptr, D3DLOCK_READONLY))) {
      return D3DERR_INVALIDCALL;
    }
    if (FAILED(texture->LockRect(level, &to, nullptr, 0))) {
      // The source level is already locked at this point and must not stay so.
      texture->UnlockRect(level - 1);
      return D3DERR_INVALIDCALL;
    }
    FilterLevel(from, fromDesc.Width, fromDesc.Height, to, toDesc.Width, toDesc.Height,
                kind != D3DX_FILTER_POINT);
    texture->UnlockRect(level);
    texture->UnlockRect(level - 1);
  }
  return D3D_OK;
}
