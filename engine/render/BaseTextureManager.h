// zelcore::CBaseTextureManager: owns every texture of the engine. One record per texture,
// shared by request name (and, while TypeManagedFiles is 0, by the file's full path), with a
// reference count (handles) and a load count (handles that want the device texture). Device
// textures are made from files when first needed and may be dropped again by the idle policy;
// released records are kept or freed by the release policy. The eight texture stages are kept
// here as bookkeeping; the device side (a derived class) creates, locks and binds the device
// textures through the virtual platform operations, which do nothing in this class.
//
// Names are kept in normal form; a name longer than 259 characters is refused with a log line.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/os/WinTypes.h"
#include "render/RenderTypes.h"
#include "render/TextureInfo.h"
#include "render/TextureTypes.h"

namespace zelcore {

struct SPreDrawInfo;
class CBaseTexture;
class CBaseTextureLoader;
class CTexture;

class CBaseTextureManager {
 public:
  static const int kStages = 8;
  static const int kMaxNameLength = 259;

  CBaseTextureManager();
  virtual ~CBaseTextureManager();

  CBaseTextureManager(const CBaseTextureManager&) = delete;
  CBaseTextureManager& operator=(const CBaseTextureManager&) = delete;

  // A record without names or device texture (load count 1) bound to `handle`. 1.
  virtual int CreateEmptyTexture(CTexture& handle);
  // The white fallback texture; the device side makes it. False here.
  virtual bool CreateEmptyTexture() { return false; }
  virtual int FindTextureName(const wchar_t* name, bool mip);
  virtual int FindTextureFullName(const wchar_t* name, bool mip);
  // Makes a record (reference count 1; the caller sets the load count) and returns its ID.
  virtual int AddTexture(const wchar_t* fullPath, const wchar_t* shortName,
                         const wchar_t* requestName, CBaseTexture* texture, ED3D_USAGE usage,
                         unsigned long flags, int realWidth, int realHeight);
  virtual bool IsValidTextureID(int id, const wchar_t* caller);
  virtual int TestLoadTexture(CTexture& handle);
  // Reads format, size and max U/V of a record from its device texture.
  virtual void ReloadPlatfromLevelDesc(int id);
  virtual int GetPlatformTextureLevelDesc(CBaseTexture* texture, STextureLevelDesc* desc);
  virtual void InitTextureFromManagedInfo(int id, CTexture& handle);
  virtual int LoadTextureFromID(int id);

  // Device side; this class has no device: every one fails (0 / false / nothing).
  virtual int CreatePlatformTexture(unsigned width, unsigned height, EImageFormat format,
                                    const void* pixels, ED3D_USAGE usage, bool pow2, bool mip,
                                    CBaseTexture** out);
  virtual void DeletePlatformTexture(CBaseTexture** slot);
  virtual int LockLevelPlatformTexture(int level, void** bits, DWORD flags, CBaseTexture* texture);
  virtual int UnlockLevelPlatformTexture(int level, CBaseTexture* texture);
  virtual int UnlockAllLevelPlatformTexture(CBaseTexture* texture);
  virtual bool IsPlatformTextureMipMapLevels(CBaseTexture* texture);
  virtual bool IsPlatformTextureAlpha(CBaseTexture* texture);

  virtual void ClearTextureIDForTextureStage(int id);
  virtual void SetUpdateActiveTextureStage();
  virtual void ReLoadTextureFullPath(int id);
  virtual void SetTypeManagedFiles(unsigned long type) { m_typeManagedFiles = type; }
  virtual void SetTypeFreeMemory(unsigned long type) { m_typeFreeMemory = type; }
  virtual void SetTimeFreeMemory(float seconds) { m_timeFreeMemory = seconds; }
  virtual HRESULT ReInit() { return 0; }
  // Drops the white fallback texture.
  virtual HRESULT PreReInit();

  // From file data in memory (read, not kept): always a new private record.
  virtual HRESULT CreateTextureFromFile(const wchar_t* name, unsigned char* data,
                                        unsigned long size, CTexture& handle, unsigned long flags,
                                        ED3D_USAGE usage);
  // From a file found by the file system, shared by name unless flags hold 0x20000.
  virtual HRESULT CreateTextureFromFile(const wchar_t* name, CTexture& handle,
                                        unsigned long flags, ED3D_USAGE usage);
  virtual HRESULT GetTextureRealSize(const wchar_t* name, int& width, int& height);
  // A private texture of width x height pixels (rows width x 4 bytes apart; null: zero).
  virtual HRESULT CreateTexture(CTexture& handle, unsigned width, unsigned height,
                                EImageFormat format, const void* pixels, ED3D_USAGE usage,
                                bool pow2, bool mip);

  // Level 0 only; rows width x 4 bytes apart. 1 or 0.
  virtual int Lock(CTexture& handle, void** bits, unsigned long flags);
  virtual int Unlock(CTexture& handle);
  virtual int LockLevel(int level, CTexture& handle, void** bits, unsigned long flags);
  virtual int UnlockLevel(int level, CTexture& handle);
  // The record's device texture object (the manager's; not to be deleted). 1 or 0.
  virtual int LockD3D(CTexture& handle, CBaseTexture** out);
  virtual int UnlockD3D(CTexture& handle);
  virtual HRESULT GetLevelDesc(CTexture& handle, int level, STextureLevelDesc* desc);
  virtual HRESULT GetDesc(CTexture& handle, STextureLevelDesc* desc);

  virtual HRESULT AddRefTexture(const CTexture& from, CTexture& to);
  virtual HRESULT CloneTexture(CTexture& from, CTexture& to);
  virtual void ReInitTextureInfo(CTexture& handle);
  virtual int Load(CTexture& handle, unsigned long flags);
  virtual int UnLoad(CTexture& handle, unsigned long flags);
  virtual bool IsMipMapTexture(CTexture& handle);
  virtual bool IsAlphaTexture(CTexture& handle);
  virtual HRESULT DeleteTexture(CTexture& handle, int force);
  virtual HRESULT BindTexture(unsigned long stage, CTexture& handle);
  virtual HRESULT BindEmptyTexture(unsigned long stage);
  virtual HRESULT FreeNullMemory();
  virtual HRESULT Release();
  virtual int PreReset() { return 1; }
  virtual int Reset();
  virtual void ReLoadTexturesLanguage();
  // The loader; the device side owns it. Null here.
  virtual CBaseTextureLoader* GetLoader() const { return nullptr; }
  virtual void CloseOpenFiles();
  // Saving textures to files is not supported on this platform: logs and returns 0.
  virtual int SaveTexture(const wchar_t* name, CTexture& handle, int kind);
  virtual void Update(float seconds);
  virtual void UnlockAllTextures(int log);
  // Copies this draw's spans into the previous-draw fields. The device side binds the stages.
  virtual void PreDraw(SPreDrawInfo& info, bool force);
  virtual void ClearTempInfo(bool all);
  virtual int GetCountBindTexturesForFrame() { return m_bindsThisFrame; }
  virtual void AddLogInfoTexturesFrame();
  virtual void SetEnableErrorFindLog(bool enable);
  virtual void TestErrorLoadTexture(CTexture& handle);

  // Bytes held by device textures, engine-wide.
  static uint32_t GetUseTextureMemory() { return s_useTextureMemory; }

  // Read-only views for diagnostics and tests.
  int GetRecordCount() const { return int(m_records.size()); }
  const STextureInfo* GetRecord(int id) const;
  const std::vector<int>& GetActiveIDs() const { return m_activeIDs; }
  unsigned long GetTypeManagedFiles() const { return m_typeManagedFiles; }
  unsigned long GetTypeFreeMemory() const { return m_typeFreeMemory; }
  float GetTimeFreeMemory() const { return m_timeFreeMemory; }
  int GetStageID(int stage) const { return stage >= 0 && stage < kStages ? m_stages[stage].ID : -1; }
  bool IsStageWhite(int stage) const { return stage >= 0 && stage < kStages && m_stages[stage].White; }
  int GetHighestActiveStage() const { return m_highestStage; }

 protected:
  struct SStage {
    int ID = -1;
    bool NeedsBinding = false;
    bool InUse = false;
    bool White = false;
  };

  // The request-name and full-path tables of a record's class.
  std::map<std::wstring, int>& NameTable(bool mip) { return mip ? m_mipNames : m_names; }
  std::map<std::wstring, int>& FullNameTable(bool mip) { return mip ? m_mipFullNames : m_fullNames; }
  // Removes the record's table entries (where they still map to it).
  void EraseNames(int id);
  // Returns a freed record's ID to the free stack and takes it off the active list.
  void FreeRecord(int id);
  void RemoveActive(int id);
  // Drops the record's device texture and clears the locked flag.
  void DropDeviceTexture(int id);
  // The highest stage below or at `from` that is in use with a valid ID, -1 for none.
  void LowerHighestStage();
  // Sub-texture count of a record's device texture (0 without one).
  int SubTextures(int id);
  // Normalises `name` into `out`; false (logged) when empty or too long.
  bool NormalizeName(const wchar_t* name, std::wstring& out, const wchar_t* caller);
  // The shared first steps of both CreateTextureFromFile forms: releases the handle, checks
  // the name and the loader, and gives the normalised and the short name. Null on failure.
  CBaseTextureLoader* BeginCreateFromFile(const wchar_t* name, CTexture& handle,
                                          std::wstring& requestName, std::wstring& shortName);
  // The white fallback texture is the device side's; this drops it.
  virtual void ReleaseEmptyTexture() {}

  std::vector<STextureInfo> m_records;
  std::vector<int> m_freeIDs;
  std::vector<int> m_activeIDs;
  SStage m_stages[kStages];
  int m_subTextures[kStages] = {};
  int m_highestStage = -1;
  bool m_stagesChanged = false;
  unsigned long m_typeManagedFiles = 1;
  unsigned long m_typeFreeMemory = 1;
  float m_timeFreeMemory = 1.5f;
  int m_bindsThisFrame = 0;
  std::vector<std::wstring> m_namesThisFrame;
  bool m_errorLog = true;
  std::map<std::wstring, int> m_names;
  std::map<std::wstring, int> m_fullNames;
  std::map<std::wstring, int> m_mipNames;
  std::map<std::wstring, int> m_mipFullNames;

  static uint32_t s_useTextureMemory;
};

}  // namespace zelcore
