// zelcore::STextureInfo: the texture manager's record of one texture, shared by every handle
// that refers to it. The manager is the only writer; handles hold a copy of what they show.
#pragma once

#include <string>

#include "render/RenderTypes.h"
#include "render/TextureTypes.h"

namespace zelcore {

class CBaseTexture;

// Record flags.
const unsigned long TEXTURE_PRIVATE = 0x2;         // never shared by name, saved across re-creation
const unsigned long TEXTURE_POW2 = 0x4;            // the device texture has power-of-two sides
const unsigned long TEXTURE_MIPMAPS = 0x8;         // mip chain; own name tables
const unsigned long TEXTURE_LOCKED = 0x10;         // a level was locked since the last load
const unsigned long TEXTURE_LANGUAGE = 0x20;       // found in a language folder
const unsigned long TEXTURE_KEEP_LOADED = 0x40;    // never dropped by the idle policy
const unsigned long TEXTURE_FROM_MEMORY = 0x80;    // made from file data in memory
const unsigned long TEXTURE_DESC_READ = 0x100;     // format, size and max U/V are current
const unsigned long TEXTURE_LOAD_FAILED = 0x200;   // the last load from the file failed
// Handle flags beside the record's.
const unsigned long TEXTURE_HANDLE_LOADED = 0x1;   // the handle holds a load reference
const unsigned long TEXTURE_HANDLE_ERROR = 0x400;  // the file was not found or failed to load

// Load flags of the create, Load and UnLoad operations.
const unsigned long TEXTURE_LOAD_NOW = 0x10000;
const unsigned long TEXTURE_LOAD_PRIVATE = 0x20000;
const unsigned long TEXTURE_LOAD_POW2 = 0x40000;
const unsigned long TEXTURE_LOAD_KEEP = 0x80000;
const unsigned long TEXTURE_LOAD_MIPMAPS = 0x100000;
const unsigned long TEXTURE_LOAD_CHECK_FILE = 0x200000;

struct STextureInfo {
  std::wstring ShortName;
  std::wstring FullPath;
  std::wstring RequestName;
  int RefCount = 0;
  int RefLoad = 0;
  CBaseTexture* Texture = nullptr;  // owned by the manager
  unsigned long Flags = 0;
  EImageFormat Format = IMAGE_FORMAT_UNKNOWN;
  int Width = 0;
  int Height = 0;
  float MaxU = 1.0f;
  float MaxV = 1.0f;
  int RealWidth = 0;
  int RealHeight = 0;
  ED3D_USAGE Usage = D3D_USAGE_DEFAULT;
  float IdleTime = 0.0f;
};

}  // namespace zelcore
