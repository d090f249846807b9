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

// ---- Textures from image files in memory ----
// Only PNG is read (through libpng): every PNG colour type, bit depth and transparency becomes
// 8-bit B, G, R, A; a PNG with an alpha channel or transparency reads as D3DFMT_A8R8G8B8, one
// without as D3DFMT_X8R8G8B8. Other image formats fail with D3DXERR_INVALIDDATA. Images with a
// side above 4096 (the device's limit) are refused before their pixels are decoded.

#define D3DX_DEFAULT_NONPOW2 0xFFFFFFFEu
#define D3DXERR_INVALIDDATA D3D9_MAKE_HRESULT(2905)

enum D3DXIMAGE_FILEFORMAT { D3DXIFF_BMP = 0, D3DXIFF_JPG = 1, D3DXIFF_TGA = 2, D3DXIFF_PNG = 3 };

struct D3DXIMAGE_INFO {
  UINT Width = 0;
  UINT Height = 0;
  UINT Depth = 1;
  UINT MipLevels = 1;
  D3DFORMAT Format = D3DFMT_UNKNOWN;
  D3DRESOURCETYPE ResourceType = D3DRTYPE_TEXTURE;
  D3DXIMAGE_FILEFORMAT ImageFileFormat = D3DXIFF_PNG;
};

// Reads the image's header only.
HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT size, D3DXIMAGE_INFO* info);

// Decodes the image into a new texture. width and height: D3DX_DEFAULT_NONPOW2 (or 0) the
// image's size, D3DX_DEFAULT the powers of two at or above it, else as given. mipLevels:
// D3DX_DEFAULT or 0 a full chain, else that many. format: D3DFMT_UNKNOWN takes the image's.
// filter: D3DX_FILTER_NONE puts the image at the top left of a larger level and cuts it to a
// smaller one (the rest transparent black); scaling (any other filter with a level size other
// than the image's) is not supported and fails with a warning. mipFilter: D3DX_FILTER_NONE
// leaves the lower levels as created, else they are filtered as D3DXFilterTexture does. A colour key, a palette
// and usage other than 0 are not supported (they fail with a warning). On success *texture is
// the caller's; srcInfo, when given, receives the image information.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size,
                                            UINT width, UINT height, UINT mipLevels, DWORD usage,
                                            D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                            DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette,
                                            IDirect3DTexture9** texture);
