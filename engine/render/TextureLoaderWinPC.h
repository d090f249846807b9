// zelcore::CTextureLoaderWinPC: this platform's texture decoders. JPEG goes through libjpeg
// (baseline only; greyscale is decoded as RGB; CMYK is refused), kind 3290 is a JPEG stream at
// offset 11 with an alpha plane of width x height bytes at the offset stored at 7, TGA is
// decoded here (32-bit pixels only, uncompressed or run-length coded), and anything else handed
// in from memory goes to D3DX. Scrambled containers are unscrambled into an own buffer first.
// Textures are A8R8G8B8 (TGA, JPEG with alpha) or X8R8G8B8 (JPEG), optionally with power-of-two
// sides (the padding transparent black) and a mip chain; sides above 8192 are refused.
// Saving is not supported.
#pragma once

#include <cstdio>
#include <vector>

#include "render/BaseTextureLoader.h"
#include "render/TextureTypes.h"
#include "render/TextureWinPC.h"


namespace zelcore {

class CTextureLoaderWinPC : public CBaseTextureLoader {
 public:
  CTextureLoaderWinPC() = default;
  ~CTextureLoaderWinPC() override = default;

  int TestFile(const wchar_t* name) override;
  int TestFilePlatform(const wchar_t* name) override;
  int TestFilePlatform() override;
  int LoadTexturePlatform(ED3D_USAGE usage, CBaseTexture** out, int& width, int& height,
                          bool& language, bool pow2, bool mip) override;
  int GetPlatformTextureRealSize(int& width, int& height) override;
  // Writes level 0 to a new ".png" (libpng) or ".tga" file at the disk path `name`; 1, or 0
  // with a log line for another kind of name, an existing file or a failed write (no file left).
  int SaveTexture(const wchar_t* name, CBaseTexture* texture, int kind) override;

  static bool WriteTga(FILE* file, const std::vector<uint8_t>& pixels, uint32_t width, uint32_t height);
  static bool WritePng(FILE* file, const std::vector<uint8_t>& pixels, uint32_t width, uint32_t height);

  // Replaces a scrambled current data with its unscrambled copy. 1 when it did.
  virtual int UnPack();
  // Scrambles the own copy again, when asked for by TestFilePlatform (name). 1 when it did.
  virtual int Pack();
  // The decoders: each makes a CTextureWinPC that becomes the caller's in *out; true on success.
  virtual bool LoadJpgFileTga(ED3D_USAGE usage, CBaseTexture** out, int& width, int& height,
                              bool pow2, bool mip);
  virtual bool LoadTgaFile(ED3D_USAGE usage, CBaseTexture** out, int& width, int& height,
                           bool pow2, bool mip);
  virtual bool LoadJpgFile(ED3D_USAGE usage, CBaseTexture** out, int& width, int& height,
                           bool pow2, bool mip);
  virtual bool LoadUnknownTypeFile(ED3D_USAGE usage, CBaseTexture** out, int& width, int& height,
                                   bool pow2, bool mip);
  // Size probes: read headers only.
  virtual bool GetTextureSizeJpegFileTga(int& width, int& height);
  virtual bool GetTextureSizeTgaFile(int& width, int& height);
  virtual bool GetTextureSizeJpgFile(int& width, int& height);
  virtual bool GetTextureUnknownTypeFile(int& width, int& height);

 protected:
  // Kind from the extension of `name` (lower-cased), unscrambling a container first.
  void ClassifyByName(const std::wstring& name, bool scrambleAgain);
  // The JPEG decoders' shared body: the stream at `offset`, the texture format, whether a
  // progressive stream is refused and the caller's name for log lines.
  bool LoadJpeg(uint32_t offset, EImageFormat format, bool refuseProgressive, const wchar_t* caller,
                ED3D_USAGE usage, CBaseTexture** out, int& width, int& height, bool pow2, bool mip);
  bool ProbeJpeg(uint32_t offset, bool refuseProgressive, const wchar_t* caller, int& width,
                 int& height);
  // The device of the render system, or null (logging "<caller>. D3D Device null!" when the
  // render system has none).
  IDirect3DDevice9* Device(const wchar_t* caller);
  // Device size of a width x height image (power-of-two sides with pow2). False (logged with
  // the current name) when a side exceeds the engine's limit.
  bool DeviceSize(const wchar_t* caller, uint64_t width, uint64_t height, bool pow2,
                  uint32_t& deviceWidth, uint32_t& deviceHeight);
  // A texture a decoder is filling: created, level 0 locked and zeroed. Whatever is not handed
  // out by FinishTexture is unlocked, released and deleted with it.
  struct SPendingTexture {
    SPendingTexture() = default;
    SPendingTexture(const SPendingTexture&) = delete;
    SPendingTexture& operator=(const SPendingTexture&) = delete;
    ~SPendingTexture();
    CTextureWinPC* texture = nullptr;
    SLockedLevel level;
    bool locked = false;
  };
  // Creates a width x height (device size) texture of `format` and locks its level 0, logging
  // "<caller>. Create d3d texture." when the device refuses. A decoder that writes the top-left
  // filledWidth x filledHeight pixels whole gives them, and only the rest is zeroed.
  bool BeginTexture(SPendingTexture& pending, IDirect3DDevice9* device, const wchar_t* caller,
                    uint32_t width, uint32_t height, EImageFormat format, bool mip,
                    uint32_t filledWidth = 0, uint32_t filledHeight = 0);
  // The end of every decoder: the usage-2 copy, unlock, mip maps (a failure logs
  // "<caller>. Generate mip map levels." and keeps the texture), the count; hands the object
  // to *out.
  bool FinishTexture(SPendingTexture& pending, const wchar_t* caller, ED3D_USAGE usage, bool mip,
                     CBaseTexture** out);

  bool m_closeBeforeNextTest = false;
  bool m_scrambleAgain = false;
  char m_jpegMessage[200] = {};  // libjpeg's last message
};

}  // namespace zelcore
