// zelcore::CTexture: a reference-counted handle on one texture record of the texture manager.
// Copying a handle adds a reference, destroying it drops one; Clone makes an own copy. The
// manager is the only writer of the fields; getters marked "refreshes" first ask the manager
// to load what the handle does not know yet. Main thread only.
#pragma once

#include <string>

#include "platform/os/WinTypes.h"
#include "render/TextureTypes.h"

namespace zelcore {

class CBaseTexture;
class CBaseTextureManager;

class CTexture {
 public:
  // Longest name a caller's buffer of GetFileName / GetFullFileName must take, with its zero.
  static const int kNameSize = 260;

  CTexture();
  CTexture(const CTexture& source);
  CTexture& operator=(const CTexture& source);
  virtual ~CTexture();

  // Releases this handle, then makes it an own copy of `source` (empty when `source` is).
  HRESULT Clone(CTexture& source);
  bool Empty() const { return m_id == -1; }
  bool Equal(const CTexture& other) const;

  // Refreshes.
  STextureLevelDesc GetDesc();
  const wchar_t* GetFileName();
  void GetFileName(wchar_t* buffer);
  const wchar_t* GetFullFileName();
  void GetFullFileName(wchar_t* buffer);
  EImageFormat GetFormat();
  int GetWidth();
  int GetHeight();
  int GetRealWidth();
  int GetRealHeight();
  float GetMaxU();
  float GetMaxV();

  bool GetLevelDesc(unsigned level, STextureLevelDesc* desc);
  bool GetLoad() const { return (m_flags & 0x1) != 0; }
  bool IsAlpha();
  bool IsMipMaps();
  bool IsErrorLoad();
  int Load(unsigned long flags);
  int UnLoad(unsigned long flags);
  int Lock(void** bits, unsigned long flags);
  int LockLevel(int level, void** bits, unsigned long flags);
  int LockD3D(CBaseTexture** out);
  int Unlock();
  int UnlockLevel(int level);
  int UnlockD3D();
  HRESULT Release(int force);
  int Save(const wchar_t* name, int kind);

  int GetID() const { return m_id; }
  unsigned long GetFlags() const { return m_flags; }
  CBaseTextureManager* GetManager() const { return m_manager; }

 protected:
  friend class CBaseTextureManager;
  void Zero();
  void Refresh();

  int m_id = -1;
  EImageFormat m_format = IMAGE_FORMAT_UNKNOWN;
  int m_width = 0;
  int m_height = 0;
  std::wstring m_fileName;
  std::wstring m_fullFileName;
  unsigned long m_flags = 0;
  int m_realWidth = 0;
  int m_realHeight = 0;
  float m_maxU = 1.0f;
  float m_maxV = 1.0f;
  CBaseTextureManager* m_manager = nullptr;
};

}  // namespace zelcore
