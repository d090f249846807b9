// zelcore::CRenderSettingsWinPC and its records: one render-state set as Direct3D 9 values, a
// depth, a rasterizer and a blend record, then the sampler and texture-stage entries in file
// order. The same records serve as the manager's device cache, which is the only user of their
// valid flag (it says that the cache entry holds what the device has; in a set it stays 0).
// A fresh record holds the defaults a set starts from.
#pragma once

#include <cstdint>
#include <vector>

#include "render/BaseRenderSettings.h"

namespace zelcore {

struct SDepthRSInfoWinPC {
  uint8_t Valid = 0;
  int32_t Enable = 0;  // D3DRS_ZENABLE
  int32_t Write = 1;   // D3DRS_ZWRITEENABLE
  int32_t Func = 8;    // D3DRS_ZFUNC: D3DCMP_ALWAYS
};

struct SRasterizerRSInfoWinPC {
  uint8_t Valid = 0;
  int32_t Fill = 3;         // D3DRS_FILLMODE: D3DFILL_SOLID
  int32_t Cull = 2;         // D3DRS_CULLMODE: D3DCULL_CW
  int32_t Lighting = 1;     // D3DRS_LIGHTING
  int32_t ColorVertex = 0;  // D3DRS_COLORVERTEX and the material sources
  int32_t ShadeMode = 2;    // D3DRS_SHADEMODE: D3DSHADE_GOURAUD
  int32_t Fog = 0;          // D3DRS_FOGENABLE
  int32_t RSSmooth = 0;     // no device state: the set is a smoothed one
};

struct SBlendRSInfoWinPC {
  uint8_t Valid = 0;
  int32_t Enable = 0;         // D3DRS_ALPHABLENDENABLE
  int32_t BlendOp = 0;        // D3DRS_BLENDOP; 0 when no file named one
  int32_t SrcBlend = 5;       // D3DRS_SRCBLEND: D3DBLEND_SRCALPHA
  int32_t DestBlend = 6;      // D3DRS_DESTBLEND: D3DBLEND_INVSRCALPHA
  int32_t AlphaTest = 0;      // D3DRS_ALPHATESTENABLE
  int32_t AlphaTestFunc = 7;  // D3DRS_ALPHAFUNC: D3DCMP_GREATEREQUAL
  int32_t AlphaTestMask = 1;  // D3DRS_ALPHAREF
};

struct SSamplerRSInfoWinPC {
  uint8_t Valid = 0;
  int32_t Stage = 0;      // the file's stage number; identifies the entry only
  int32_t MipFilter = 1;  // D3DSAMP_MIPFILTER: D3DTEXF_POINT
  int32_t MinFilter = 2;  // D3DSAMP_MINFILTER: D3DTEXF_LINEAR
  int32_t MagFilter = 2;  // D3DSAMP_MAGFILTER: D3DTEXF_LINEAR
  int32_t AddressU = 1;   // D3DSAMP_ADDRESSU: D3DTADDRESS_WRAP
  int32_t AddressV = 1;   // D3DSAMP_ADDRESSV: D3DTADDRESS_WRAP
};

struct STextureRSInfoWinPC {
  uint8_t Valid = 0;
  int32_t Stage = 0;              // the file's stage number; identifies the entry only
  int32_t ColorOp = 2;            // D3DTSS_COLOROP: D3DTOP_SELECTARG1
  int32_t ColorArg1 = 2;          // D3DTSS_COLORARG1: D3DTA_TEXTURE
  int32_t ColorArg2 = 0;          // D3DTSS_COLORARG2: D3DTA_DIFFUSE
  int32_t AlphaOp = 2;            // D3DTSS_ALPHAOP: D3DTOP_SELECTARG1
  int32_t AlphaArg1 = 2;          // D3DTSS_ALPHAARG1: D3DTA_TEXTURE
  int32_t AlphaArg2 = 0;          // D3DTSS_ALPHAARG2: D3DTA_DIFFUSE
  int32_t TextureCoordIndex = 0;  // D3DTSS_TEXCOORDINDEX
};

class CRenderSettingsWinPC : public CBaseRenderSettings {
 public:
  CRenderSettingsWinPC() = default;
  CRenderSettingsWinPC(const CRenderSettingsWinPC&) = default;
  CRenderSettingsWinPC& operator=(const CRenderSettingsWinPC&) = default;
  ~CRenderSettingsWinPC() override;

  // The three records back to their defaults, and every stage entry reset in place (the
  // lists keep their length). The name stays.
  void Zero();

  SDepthRSInfoWinPC Depth;
  SRasterizerRSInfoWinPC Rasterizer;
  SBlendRSInfoWinPC Blend;
  std::vector<SSamplerRSInfoWinPC> Samplers;
  std::vector<STextureRSInfoWinPC> Textures;
};

}  // namespace zelcore
