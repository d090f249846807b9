// D3DX matrix helpers and the byte buffer.
#include "platform/d3dx/D3DX9.h"

#include <cstring>

#include "platform/d3d9/D3D9Math.h"

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
  // A null argument gives null and leaves out unwritten.
  if (!out || !a || !b) return nullptr;
  *out = zeld3d9::Multiply(*a, *b);
  return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
  if (!out || !m) return nullptr;
  *out = zeld3d9::Transpose(*m);
  return out;
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
  if (!out) return nullptr;
  // All-zero bytes are 0.0f in each element, so only the diagonal is left to set.
  std::memset(out, 0, sizeof(*out));
  out->_11 = out->_22 = out->_33 = out->_44 = 1.0f;
  return out;
}
