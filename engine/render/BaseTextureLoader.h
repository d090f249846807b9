// zelcore::CBaseTextureLoader: reads an image file whole through the file system (or takes the
// caller's bytes), classifies it by its first bytes and hands it to the platform decoders that
// a derived loader supplies. The texture manager owns one loader and is its only caller.
//
// Kinds: 2798 scrambled container ("ZEL" behind the value), 3290 JPEG with a separate alpha
// plane, 1 JPEG and 2 TGA (by the name's extension, decided by the platform loader), 0 anything
// else. The loader holds at most one file: the current data stays valid until the next file,
// CloseOpenFiles, Release or the destructor. Main thread only; not re-entrant.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/WinTypes.h"
#include "render/RenderTypes.h"

namespace zelfile {
class CFileWinPC;
}

namespace zelcore {

class CBaseTexture;

class CBaseTextureLoader {
 public:
  static constexpr int KIND_OTHER = 0;
  static constexpr int KIND_JPEG = 1;
  static constexpr int KIND_TGA = 2;
  static constexpr int KIND_SCRAMBLED = 2798;
  static constexpr int KIND_JPEG_ALPHA = 3290;

  CBaseTextureLoader();
  virtual ~CBaseTextureLoader();

  CBaseTextureLoader(const CBaseTextureLoader&) = delete;
  CBaseTextureLoader& operator=(const CBaseTextureLoader&) = delete;

  // Reads the file whole and classifies it. 1, or 0 when it cannot be read or is refused.
  virtual int TestFile(const wchar_t* name);
  // Classifies the current data; `name` (data from memory) may decide by its extension.
  virtual int TestFilePlatform(const wchar_t* name);
  virtual int TestFilePlatform();
  // Decodes the current data into a device texture, which becomes the caller's in *out. 1 on
  // success (possibly without a texture, for kinds no decoder takes), 0 on failure.
  virtual int LoadTexturePlatform(ED3D_USAGE usage, CBaseTexture** out, int& width, int& height,
                                  bool& language, bool pow2, bool mip) = 0;
  virtual int GetPlatformTextureRealSize(int& width, int& height) = 0;
  // From the caller's bytes (read, never written or kept). S_OK or E_FAIL.
  virtual HRESULT CreateTextureFromFile(const wchar_t* name, unsigned char* data, uint32_t size,
                                        ED3D_USAGE usage, CBaseTexture** out, int& width,
                                        int& height, bool& language, bool pow2, bool mip);
  // From a file found by the file system. S_OK or E_FAIL.
  virtual HRESULT CreateTextureFromFile(const wchar_t* name, ED3D_USAGE usage, CBaseTexture** out,
                                        int& width, int& height, bool& language, bool pow2,
                                        bool mip);
  // The image's size without making a texture. S_OK or E_FAIL (width = height = 0).
  virtual HRESULT GetTextureRealSize(const wchar_t* name, int& width, int& height);
  virtual int SaveTexture(const wchar_t* name, CBaseTexture* texture, int kind) = 0;
  // Frees the own buffer and forgets the data, its size and the kind.
  virtual void Release();
  // Whether the file last read came from a language folder.
  virtual bool GetTempFileLanguage();
  // Full path of the file last read; "" without file object.
  virtual const wchar_t* GetTempFileFullPath();
  virtual int GetTypeFind();
  // Closes the file object and frees the own buffer.
  virtual void CloseOpenFiles();
  virtual void SetEnableErrorFindLog(bool enable) { m_errorLog = enable; }

  int GetKind() const { return m_kind; }

 protected:
  // Classification by content alone (kinds 2798, 3290, else 0).
  void ClassifyByContent();
  void FreeOwnBuffer();
  // The name of the current data for log lines.
  const wchar_t* CurrentName() const { return m_name.c_str(); }

  int m_kind = KIND_OTHER;
  const uint8_t* m_data = nullptr;
  uint32_t m_size = 0;
  std::vector<uint8_t> m_ownBuffer;  // the unscrambled copy
  zelfile::CFileWinPC* m_file = nullptr;
  bool m_errorLog = true;
  std::wstring m_name;
};

}  // namespace zelcore
