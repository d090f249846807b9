// The few D3DX 9 helpers the engine uses, written for this platform: a byte buffer, row-major
// matrix multiply and transpose, and the assembler for version 1.x vertex shaders (its token
// stream goes to IDirect3DDevice9::CreateVertexShader), and mip-level filtering of textures.
#pragma once

#include "platform/d3d9/D3D9.h"

typedef D3DMATRIX D3DXMATRIX;

// A block of bytes owned by the buffer; Release frees it.
class ID3DXBuffer : public IUnknown {
 public:
  virtual void* GetBufferPointer() = 0;
  virtual DWORD GetBufferSize() = 0;
};

struct D3DXMACRO {
  const char* Name;
  const char* Definition;
};
class ID3DXInclude;

#define D3DX_DEFAULT 0xFFFFFFFFu
#define D3DX_FILTER_NONE 1u
#define D3DX_FILTER_POINT 2u
#define D3DX_FILTER_LINEAR 3u
#define D3DX_FILTER_TRIANGLE 4u
#define D3DX_FILTER_BOX 5u

struct PALETTEENTRY {
  BYTE peRed, peGreen, peBlue, peFlags;
};

// Makes every level after `sourceLevel` from the one before it: D3DX_FILTER_POINT takes the
// top-left texel of each 2 x 2 block, D3DX_DEFAULT, BOX, LINEAR and TRIANGLE average the block
// (edge texels of odd sizes repeat). Palettes, D3DX_FILTER_NONE and filter flags (dither,
// mirror, sRGB) are not supported: they fail with a warning.
HRESULT D3DXFilterTexture(IDirect3DBaseTexture9* texture, const PALETTEENTRY* palette,
                          UINT sourceLevel, DWORD filter);

// out = a * b (a applies first to a row vector); out may be a or b. Returns out.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m);
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out);

// Assembles vs.1.0 / vs.1.1 text. On success *shader holds the tokens (the caller releases it);
// on failure D3DERR_INVALIDCALL and, when errors is not null, *errors holds the messages as
// text ("line N: ..."), one a line. Macros, include handlers and flags are not supported: a
// non-null defines or include, or non-zero flags, fails with a warning.
HRESULT D3DXAssembleShader(const char* source, UINT length, const D3DXMACRO* defines,
                           ID3DXInclude* include, DWORD flags, ID3DXBuffer** shader,
                           ID3DXBuffer** errors);
// The same for a file (a full path); a file that cannot be read fails with D3DERR_NOTFOUND.
HRESULT D3DXAssembleShaderFromFileW(const wchar_t* file, const D3DXMACRO* defines,
                                    ID3DXInclude* include, DWORD flags, ID3DXBuffer** shader,
                                    ID3DXBuffer** errors);
HRESULT D3DXAssembleShaderFromFileA(const char* file, const D3DXMACRO* defines,
                                    ID3DXInclude* include, DWORD flags, ID3DXBuffer** shader,
                                    ID3DXBuffer** errors);
