// The texture manager's records, name tables, counts, release and idle policies and the
// operations on handles. Stage bookkeeping, locks and descriptions are in
// BaseTextureManagerStages.cpp.
#include "render/BaseTextureManager.h"

#include <algorithm>

#include "core/BaseFileSystem.h"
#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "core/PathRules.h"
#include "render/BaseTexture.h"
#include "render/BaseTextureLoader.h"
#include "render/Texture.h"

namespace zelcore {

// Shares device textures between CTexture handles through a table of records, where a handle holds
// a record's index and a copy of its fields. Creating by name looks for a record in the name
// tables and adds one only on a miss. Each record carries two counts: RefCount for the handles on
// it and RefLoad for those that want its device texture; a handle's TEXTURE_HANDLE_LOADED flag
// says whether it holds a share of the second. Device work goes to virtual platform calls and file
// reading to the loader. Methods that add a record may move the others in memory, so references
// into m_records must not be kept across them.
static const wchar_t* const kSource = L"..\\Core\\Source\\Render\\BaseTextureManager";

uint32_t CBaseTextureManager::s_useTextureMemory = 0;

// The reserve only delays reallocation and is no limit: the vector grows past 1000 records, and
// references into it are then invalid while ids stay good.
CBaseTextureManager::CBaseTextureManager() { m_records.reserve(1000); }

// A derived device side calls Release itself before its own parts go; what is left here only
// forgets the tables (this class holds no device textures of its own).
CBaseTextureManager::~CBaseTextureManager() { Release(); }

// Only the range is checked, so the slot of a freed record is returned as well; RefCount tells
// whether handles still use it.
const STextureInfo* CBaseTextureManager::GetRecord(int id) const {
  return id >= 0 && id < int(m_records.size()) ? &m_records[size_t(id)] : nullptr;
}

// On success `out` holds the normalized path that serves as key in the name tables. On every
// failure it is left empty, and only a name that is too long is logged.
bool CBaseTextureManager::NormalizeName(const wchar_t* name, std::wstring& out,
                                        const wchar_t* caller) {
  out.clear();
  if (!name || !*name) return false;
  zel::NormalizePath(name, out);
  if (out.empty()) return false;
  if (out.size() > size_t(kMaxNameLength)) {
    ZEL_LOG_ERROR("", kSource, L"%s. Name too long (%i characters). File %s", caller,
                  int(out.size()), out.c_str());
    out.clear();
    return false;
  }
  return true;
}

int CBaseTextureManager::CreateEmptyTexture(CTexture& handle) {
  DeleteTexture(handle, 0);
  const int id = AddTexture(L"", L"", L"", nullptr, D3D_USAGE_DEFAULT, 0, 0, 0);
  // RefLoad is 1 although there is no device texture, so the handle comes out marked as loaded.
  // With empty names the record enters no table and LoadTextureFromID has nothing to load for it.
  m_records[size_t(id)].RefLoad = 1;
  InitTextureFromManagedInfo(id, handle);
  return 1;
}

// The key is compared as it stands, so the name must already have gone through NormalizeName.
// Textures with and without mip levels have separate tables, so one file can have a record in
// each.
int CBaseTextureManager::FindTextureName(const wchar_t* name, bool mip) {
  if (!name || m_records.empty()) return -1;
  auto& table = NameTable(mip);
  auto it = table.find(name);
  return it == table.end() ? -1 : it->second;
}

int CBaseTextureManager::FindTextureFullName(const wchar_t* name, bool mip) {
  if (!name || m_records.empty()) return -1;
  auto& table = FullNameTable(mip);
  auto it = table.find(name);
  return it == table.end() ? -1 : it->second;
}

// Takes a slot, registers the names and resets the record to one handle and no load share; a
// caller that passes a device texture sets RefLoad to 1 itself. Freed ids are reused last in,
// first out: with 3 and then 7 freed, the next record gets 7. A private record enters no table, so
// no later request by name can find it.
int CBaseTextureManager::AddTexture(const wchar_t* fullPath, const wchar_t* shortName,
                                    const wchar_t* requestName, CBaseTexture* texture,
                                    ED3D_USAGE usage, unsigned long flags, int realWidth,
                                    int realHeight) {
  int id;
  if (!m_freeIDs.empty()) {
    id = m_freeIDs.back();
    m_freeIDs.pop_back();
  } else {
    id = int(m_records.size());
    m_records.emplace_back();
  }
  m_activeIDs.push_back(id);
  const bool mip = (flags & TEXTURE_MIPMAPS) != 0;
  if (!(flags & TEXTURE_PRIVATE)) {
    if (requestName && *requestName) NameTable(mip)[requestName] = id;
    // Full paths are registered only in managed mode 0, the same condition under which
    // CreateTextureFromFile searches by them.
    if (m_typeManagedFiles == 0 && fullPath && *fullPath) FullNameTable(mip)[fullPath] = id;
  }
  STextureInfo& info = m_records[size_t(id)];
  // The reset clears what a reused slot still holds from its former texture, since FreeRecord
  // leaves the fields in place.
  info = STextureInfo();
  info.FullPath = fullPath ? fullPath : L"";
  info.ShortName = shortName ? shortName : L"";
  info.RequestName = requestName ? requestName : L"";
  info.Texture = texture;
  info.Usage = usage;
  info.RealWidth = realWidth;
  info.RealHeight = realHeight;
  info.RefCount = 1;
  info.Flags = flags & ~TEXTURE_LOCKED;
  return id;
}

// A record kept by the release policy has RefCount 0 and is refused here too; only
// CreateTextureFromFile brings it back, through the name tables.
bool CBaseTextureManager::IsValidTextureID(int id, const wchar_t* caller) {
  if (id >= 0 && id < int(m_records.size()) && m_records[size_t(id)].RefCount > 0) return true;
  return ZEL_FAIL(false, "", kSource, L"%s. Invalid ID texture. ID = %i", caller ? caller : L"", id);
}

int CBaseTextureManager::TestLoadTexture(CTexture& handle) {
  const int id = handle.m_id;
  if (id < 0 || id >= int(m_records.size())) return ZEL_FAIL(0, "", kSource, L"TestLoadTexture. Failed load texture.");
  if (m_records[size_t(id)].Texture || LoadTextureFromID(id)) {
    // The handle flag keeps this to one load share per handle, so calling again on a loaded handle
    // changes no count. InitTextureFromManagedInfo then sets the flag, because RefLoad is above 0.
    if (!(handle.m_flags & TEXTURE_HANDLE_LOADED)) {
      ++m_records[size_t(id)].RefLoad;
      InitTextureFromManagedInfo(id, handle);
    }
    return 1;
  }
  return ZEL_FAIL(0, "", kSource, L"TestLoadTexture. Failed load texture.");
}

void CBaseTextureManager::ReloadPlatfromLevelDesc(int id) {
  if (id < 0 || id >= int(m_records.size())) return;
  STextureInfo& info = m_records[size_t(id)];
  STextureLevelDesc desc;
  if (!info.Texture || !GetPlatformTextureLevelDesc(info.Texture, &desc)) return;
  info.Width = desc.Width;
  info.Height = desc.Height;
  info.Format = desc.Format;
  // MaxU and MaxV are the part of the device texture that the image covers. An image 640 wide in a
  // texture 1024 wide gives 640 / 1024 = 0.625; equal sizes, or an unknown size of 0, give 1.
  info.MaxU = info.RealWidth > 0 && info.RealWidth != desc.Width && desc.Width > 0
                  ? float(info.RealWidth) / float(desc.Width)
                  : 1.0f;
  info.MaxV = info.RealHeight > 0 && info.RealHeight != desc.Height && desc.Height > 0
                  ? float(info.RealHeight) / float(desc.Height)
                  : 1.0f;
  info.Flags = (info.Flags & ~TEXTURE_LOAD_FAILED) | TEXTURE_DESC_READ;
}

// These base versions of the platform calls do nothing and report 0 or false. With this one
// ReloadPlatfromLevelDesc leaves the record unchanged; a device side overrides them.
int CBaseTextureManager::GetPlatformTextureLevelDesc(CBaseTexture*, STextureLevelDesc*) { return 0; }

void CBaseTextureManager::InitTextureFromManagedInfo(int id, CTexture& handle) {
  const STextureInfo& info = m_records[size_t(id)];
  handle.m_id = id;
  handle.m_fileName = info.ShortName;
  handle.m_fullFileName = info.FullPath;
  // The loaded flag is derived from the record, so it is set when any handle holds a load share. A
  // caller whose handle holds none must clear it afterwards, or DeleteTexture would give back a
  // share that was never taken. The assignment also replaces all earlier handle flags, including
  // TEXTURE_HANDLE_ERROR.
  handle.m_flags = (info.Flags & ~TEXTURE_LOCKED) | (info.RefLoad > 0 ? TEXTURE_HANDLE_LOADED : 0);
  handle.m_format = info.Format;
  handle.m_width = info.Width;
  handle.m_height = info.Height;
  handle.m_realWidth = info.RealWidth;
  handle.m_realHeight = info.RealHeight;
  handle.m_maxU = info.MaxU;
  handle.m_maxV = info.MaxV;
  handle.m_manager = this;
}

// Makes sure the record has a device texture and returns 1 at once when it does. RefLoad is left
// alone: the caller counts the share. A record without a short name cannot be loaded, and a failed
// read leaves TEXTURE_LOAD_FAILED on the record until ReloadPlatfromLevelDesc succeeds.
int CBaseTextureManager::LoadTextureFromID(int id) {
  if (id < 0 || id >= int(m_records.size())) return 0;
  STextureInfo& info = m_records[size_t(id)];
  if (info.Texture) return 1;
  if (info.ShortName.empty()) return 0;
  CBaseTextureLoader* loader = GetLoader();
  if (!loader) return 0;
  info.Flags &= ~TEXTURE_LOCKED;
  // A record whose creation was deferred may have no full path yet. It is then loaded by its
  // request name, and the path the loader found is stored and registered below, so the next load
  // goes straight to that file.
  const bool byRequest = info.FullPath.empty();
  const std::wstring name = byRequest ? info.RequestName : info.FullPath;
  CBaseTexture* texture = nullptr;
  int realWidth = 0, realHeight = 0;
  bool language = false;
  const HRESULT result = loader->CreateTextureFromFile(
      name.c_str(), info.Usage, &texture, realWidth, realHeight, language,
      (info.Flags & TEXTURE_POW2) != 0, (info.Flags & TEXTURE_MIPMAPS) != 0);
  if (FAILED(result)) {
    info.Flags |= TEXTURE_LOAD_FAILED;
    if (m_errorLog) {
      ZEL_LOG_ERROR("", kSource, L"LoadTextureFromID. Failed create texture. File %s", name.c_str());
    }
    return 0;
  }
  if (!texture) return ZEL_FAIL(0, "", kSource, L"LoadTextureFromID. Null point texture. File %s", name.c_str());
  info.Texture = texture;
  info.RealWidth = realWidth;
  info.RealHeight = realHeight;
  SetUpdateActiveTextureStage();
  if (byRequest) {
    info.FullPath = loader->GetTempFileFullPath();
    if (!(info.Flags & TEXTURE_PRIVATE) && m_typeManagedFiles == 0 && !info.FullPath.empty()) {
      FullNameTable((info.Flags & TEXTURE_MIPMAPS) != 0)[info.FullPath] = id;
    }
  }
  if (language) info.Flags |= TEXTURE_LANGUAGE;
  ReloadPlatfromLevelDesc(id);
  return 1;
}

// Returning 0 here makes CreateTexture fail before it adds a record.
int CBaseTextureManager::CreatePlatformTexture(unsigned, unsigned, EImageFormat, const void*,
                                               ED3D_USAGE, bool, bool, CBaseTexture**) {
  return 0;
}
void CBaseTextureManager::DeletePlatformTexture(CBaseTexture**) {}
int CBaseTextureManager::LockLevelPlatformTexture(int, void**, DWORD, CBaseTexture*) { return 0; }
int CBaseTextureManager::UnlockLevelPlatformTexture(int, CBaseTexture*) { return 0; }
int CBaseTextureManager::UnlockAllLevelPlatformTexture(CBaseTexture*) { return 0; }
bool CBaseTextureManager::IsPlatformTextureMipMapLevels(CBaseTexture*) { return false; }
bool CBaseTextureManager::IsPlatformTextureAlpha(CBaseTexture*) { return false; }

// Looks the request name up again, since another file may now answer to it, and moves the record's
// entry in the full-path table along. If nothing is found, the old path stays and is registered
// again.
void CBaseTextureManager::ReLoadTextureFullPath(int id) {
  if (id < 0 || id >= int(m_records.size())) return;
  STextureInfo& info = m_records[size_t(id)];
  if (info.FullPath.empty()) return;
  const bool shared = !(info.Flags & TEXTURE_PRIVATE) && m_typeManagedFiles == 0;
  auto& table = FullNameTable((info.Flags & TEXTURE_MIPMAPS) != 0);
  if (shared) {
    auto it = table.find(info.FullPath);
    // Another record may have taken over this path, so the entry goes only if it still names this
    // id.
    if (it != table.end() && it->second == id) table.erase(it);
  }
  zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
  // GetFullPathTempFile must follow directly after this FileExist call, as it takes no name and
  // relies on the search just made.
  if (fs && fs->FileExist(info.RequestName.c_str(), false, zelfile::RESOURCE_TEXTURE, true)) {
    fs->GetFullPathTempFile(info.FullPath);
  }
  if (shared) table[info.FullPath] = id;
}

HRESULT CBaseTextureManager::PreReInit() {
  ReleaseEmptyTexture();
  return 0;
}

// Common start of both CreateTextureFromFile versions. The handle is released first, so it is
// already empty when a missing name, a missing loader or a refused name makes this return null.
CBaseTextureLoader* CBaseTextureManager::BeginCreateFromFile(const wchar_t* name, CTexture& handle,
                                                             std::wstring& requestName,
                                                             std::wstring& shortName) {
  if (FAILED(DeleteTexture(handle, 0))) {
    ZEL_LOG_WARNING("", kSource, L"CreateTextureFromFile. Delete Texture");
  }
  if (!name || !*name) return nullptr;
  CBaseTextureLoader* loader = GetLoader();
  if (!loader) return ZEL_FAIL(nullptr, "", kSource, L"CreateTextureFromFile. Texture loader not inizialize.");
  if (!NormalizeName(name, requestName, L"CreateTextureFromFile")) return nullptr;
  zel::ExtractFileName(requestName.c_str(), shortName);
  return loader;
}

HRESULT CBaseTextureManager::CreateTextureFromFile(const wchar_t* name, CTexture& handle,
                                                   unsigned long flags, ED3D_USAGE usage) {
  std::wstring requestName, shortName;
  CBaseTextureLoader* loader = BeginCreateFromFile(name, handle, requestName, shortName);
  if (!loader) return E_FAIL;
  const bool mip = (flags & TEXTURE_LOAD_MIPMAPS) != 0;
  const bool pow2 = (flags & TEXTURE_LOAD_POW2) != 0;
  unsigned long recordFlags = (flags & TEXTURE_LOAD_KEEP) ? TEXTURE_KEEP_LOADED : 0;
  if (mip) recordFlags |= TEXTURE_MIPMAPS;
  if (pow2) recordFlags |= TEXTURE_POW2;
  std::wstring fullPath;
  bool language = false;
  int found = -1;
  zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
  // A private request skips both searches and gets its own record, even if the same file is
  // already loaded.
  if (flags & TEXTURE_LOAD_PRIVATE) {
    recordFlags |= TEXTURE_PRIVATE;
  } else {
    found = FindTextureName(requestName.c_str(), mip);
    // The request name missed, but the same file may have been loaded under another name. The file
    // system resolves the name to its full path, and the second search goes by that.
    if (found < 0 && m_typeManagedFiles == 0) {
      if (!fs || !fs->FileExist(requestName.c_str(), false, zelfile::RESOURCE_TEXTURE, true)) {
        handle.m_flags |= TEXTURE_HANDLE_ERROR;
        if (m_errorLog) {
          ZEL_LOG_ERROR("", kSource, L"CreateTextureFromFile. No find file %s", requestName.c_str());
        }
        return E_FAIL;
      }
      fs->GetFullPathTempFile(fullPath);
      language = fs->IsTempFileLanguage();
      found = FindTextureFullName(fullPath.c_str(), mip);
    }
  }
  if (found >= 0) {
    // A record kept without handles (release policy) comes back to life here.
    STextureInfo& info = m_records[size_t(found)];
    // Counting the handle is all it takes to revive a kept record, as its names are still in the
    // tables. The `usage` argument plays no part for a record that exists.
    ++info.RefCount;
    if (flags & TEXTURE_LOAD_KEEP) info.Flags |= TEXTURE_KEEP_LOADED;
    if (flags & TEXTURE_LOAD_NOW) {
      ++info.RefLoad;
      // The share is counted even if this load fails; the call still returns S_OK, and the handle
      // shows the failure through the record's TEXTURE_LOAD_FAILED flag.
      if (!info.Texture) LoadTextureFromID(found);
      InitTextureFromManagedInfo(found, handle);
    } else {
      InitTextureFromManagedInfo(found, handle);
      // Another handle may have the texture loaded, which would mark this one as loaded too. It
      // took no share, so the mark is removed to keep RefLoad in balance.
      handle.m_flags &= ~TEXTURE_HANDLE_LOADED;
    }
    return S_OK;
  }
  CBaseTexture* texture = nullptr;
  int realWidth = 0, realHeight = 0;
  if (flags & TEXTURE_LOAD_NOW) {
    bool loaderLanguage = false;
    const HRESULT result = loader->CreateTextureFromFile(requestName.c_str(), usage, &texture, realWidth,
                                                         realHeight, loaderLanguage, pow2, mip);
    if (FAILED(result)) {
      handle.m_flags |= TEXTURE_HANDLE_ERROR;
      if (m_errorLog) {
        ZEL_LOG_ERROR("", kSource, L"CreateTextureFromFile. Failed create texture. File %s", name);
      }
      return E_FAIL;
    }
    if (!texture) return ZEL_FAIL(E_FAIL, "", kSource, L"CreateTextureFromFile. Null point texture. File %s", name);
    if (loaderLanguage) language = true;
    SetUpdateActiveTextureStage();
    // The loader reports the path of the file it read last, so this is taken before it reads
    // another one.
    fullPath = loader->GetTempFileFullPath();
  } else if (flags & TEXTURE_LOAD_CHECK_FILE) {
    if (!fs || !fs->FileExist(requestName.c_str(), false, zelfile::RESOURCE_TEXTURE, true)) {
      handle.m_flags |= TEXTURE_HANDLE_ERROR;
      if (m_errorLog) {
        ZEL_LOG_ERROR("", kSource, L"CreateTextureFromFile. No find file %s", requestName.c_str());
      }
      return E_FAIL;
    }
  }
  if (language) recordFlags |= TEXTURE_LANGUAGE;
  const int id = AddTexture(fullPath.c_str(), shortName.c_str(), requestName.c_str(), texture, usage,
                            recordFlags, realWidth, realHeight);
  // Only a texture created now gives the handle a load share; a deferred one starts with RefLoad 0
  // and is loaded later through Load or TestLoadTexture.
  if (texture) {
    m_records[size_t(id)].RefLoad = 1;
    ReloadPlatfromLevelDesc(id);
  }
  InitTextureFromManagedInfo(id, handle);
  return S_OK;
}

// Creates from the caller's bytes. The tables are not searched and the record is private, so two
// calls with one name give two textures.
HRESULT CBaseTextureManager::CreateTextureFromFile(const wchar_t* name, unsigned char* data,
                                                   unsigned long size, CTexture& handle,
                                                   unsigned long flags, ED3D_USAGE usage) {
  std::wstring requestName, shortName;
  CBaseTextureLoader* loader = BeginCreateFromFile(name, handle, requestName, shortName);
  if (!loader) return E_FAIL;
  const bool mip = (flags & TEXTURE_LOAD_MIPMAPS) != 0;
  const bool pow2 = (flags & TEXTURE_LOAD_POW2) != 0;
  // There is no file to load from again, so Load and UnLoad return early for TEXTURE_FROM_MEMORY,
  // and the private flag makes Update skip the record and DeleteTexture free it with its last
  // handle.
  unsigned long recordFlags = TEXTURE_FROM_MEMORY | TEXTURE_KEEP_LOADED | TEXTURE_PRIVATE;
  if (mip) recordFlags |= TEXTURE_MIPMAPS;
  if (pow2) recordFlags |= TEXTURE_POW2;
  CBaseTexture* texture = nullptr;
  int realWidth = 0, realHeight = 0;
  bool language = false;
  if (FAILED(loader->CreateTextureFromFile(requestName.c_str(), data, uint32_t(size), usage, &texture,
                                           realWidth, realHeight, language, pow2, mip))) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"CreateTextureFromFile. Failed create texture. File %s", name);
  }
  if (!texture) return ZEL_FAIL(E_FAIL, "", kSource, L"CreateTextureFromFile. Null point texture. File %s", name);
  if (language) recordFlags |= TEXTURE_LANGUAGE;
  SetUpdateActiveTextureStage();
  const int id = AddTexture(L"", shortName.c_str(), requestName.c_str(), texture, usage, recordFlags,
                            realWidth, realHeight);
  m_records[size_t(id)].RefLoad = 1;
  ReloadPlatfromLevelDesc(id);
  InitTextureFromManagedInfo(id, handle);
  return S_OK;
}

HRESULT CBaseTextureManager::GetTextureRealSize(const wchar_t* name, int& width, int& height) {
  width = height = 0;
  if (!name || !*name) return E_FAIL;
  CBaseTextureLoader* loader = GetLoader();
  if (!loader) return ZEL_FAIL(E_FAIL, "", kSource, L"GetTextureRealSize. Texture loader not inizialize\n");
  std::wstring requestName;
  if (!NormalizeName(name, requestName, L"GetTextureRealSize")) return E_FAIL;
  if (FAILED(loader->GetTextureRealSize(requestName.c_str(), width, height))) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"GetTextureRealSize. Failed create texture. File %s", name);
  }
  return S_OK;
}

// Makes a private texture without names from pixels. The requested size is recorded as the real
// size, so ReloadPlatfromLevelDesc can work out MaxU and MaxV if the device texture is larger: 300
// requested in 512 gives about 0.586.
HRESULT CBaseTextureManager::CreateTexture(CTexture& handle, unsigned width, unsigned height,
                                           EImageFormat format, const void* pixels,
                                           ED3D_USAGE usage, bool pow2, bool mip) {
  if (FAILED(DeleteTexture(handle, 0))) {
    ZEL_LOG_WARNING("", kSource, L"CreateTexture. Delete Texture");
  }
  CBaseTexture* texture = nullptr;
  if (!CreatePlatformTexture(width, height, format, pixels, usage, pow2, mip, &texture) || !texture) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"CreateTexture. Create texture.");
  }
  SetUpdateActiveTextureStage();
  const unsigned long flags = TEXTURE_PRIVATE | (pow2 ? TEXTURE_POW2 : 0) | (mip ? TEXTURE_MIPMAPS : 0);
  const int id = AddTexture(L"", L"", L"", texture, usage, flags, int(width), int(height));
  m_records[size_t(id)].RefLoad = 1;
  ReloadPlatfromLevelDesc(id);
  InitTextureFromManagedInfo(id, handle);
  return S_OK;
}

HRESULT CBaseTextureManager::AddRefTexture(const CTexture& from, CTexture& to) {
  // A handle added to itself already holds its count, so nothing is released or counted.
  if (&from == &to) return IsValidTextureID(from.m_id, L"AddRefTexture") ? S_OK : E_FAIL;
  // `from` may live in a record the release below frees, so its fields are read first.
  const int id = from.m_id;
  const bool loaded = (from.m_flags & TEXTURE_HANDLE_LOADED) != 0;
  if (FAILED(DeleteTexture(to, 0))) {
    ZEL_LOG_WARNING("", kSource, L"AddRefTexture. Delete Texture");
  }
  // Checked only after the release, because releasing `to` may have freed the very record that
  // `from` named.
  if (!IsValidTextureID(id, L"AddRefTexture")) return E_FAIL;
  STextureInfo& info = m_records[size_t(id)];
  ++info.RefCount;
  InitTextureFromManagedInfo(id, to);
  if (loaded) {
    if (info.RefLoad == 0) ZEL_LOG_ERROR("", kSource, L"AddRefTexture. Invalid RefLoad texture. ID = %i", id);
    ++info.RefLoad;
    // The handle was filled before RefLoad went up, so the flag is set by hand to match the share
    // just taken.
    to.m_flags |= TEXTURE_HANDLE_LOADED;
  } else {
    to.m_flags &= ~TEXTURE_HANDLE_LOADED;
  }
  return S_OK;
}

// A loaded source is copied pixel by pixel from level 0 into a new private texture. A source that
// is not loaded yields a record with its names only, to be loaded on demand.
HRESULT CBaseTextureManager::CloneTexture(CTexture& from, CTexture& to) {
  if (&from == &to) return E_FAIL;
  if (FAILED(DeleteTexture(to, 0))) {
    ZEL_LOG_WARNING("", kSource, L"CloneTexture. Delete Texture");
  }
  const int id = from.m_id;
  if (!IsValidTextureID(id, L"CloneTexture")) return E_FAIL;
  if ((from.m_flags & TEXTURE_HANDLE_LOADED) && m_records[size_t(id)].Texture) {
    ReloadPlatfromLevelDesc(id);
    // This is a copy, not a reference: CreateTexture adds a record and may move the whole vector.
    // For the same reason the unlock below indexes m_records again.
    const STextureInfo info = m_records[size_t(id)];
    void* bits = nullptr;
    if (!LockLevelPlatformTexture(0, &bits, 0, info.Texture) || !bits) {
      return ZEL_FAIL(E_FAIL, "", kSource, L"CloneTexture. LockLevelPlatformTexture.");
    }
    const HRESULT result = CreateTexture(to, unsigned(info.Width), unsigned(info.Height), info.Format, bits,
                                         info.Usage, (info.Flags & TEXTURE_POW2) != 0,
                                         (info.Flags & TEXTURE_MIPMAPS) != 0);
    // Unlocked before the result is tested, so a failed copy does not leave the source locked.
    UnlockLevelPlatformTexture(0, m_records[size_t(id)].Texture);
    if (FAILED(result)) return ZEL_FAIL(E_FAIL, "", kSource, L"CloneTexture. Create new texture");
    return S_OK;
  }
  if (!CreateEmptyTexture(to)) return ZEL_FAIL(E_FAIL, "", kSource, L"CloneTexture. Create new empty texture");
  // Both references are taken after CreateEmptyTexture, which may have moved the records. The
  // names are copied without touching the tables, so requests by name still lead to the source.
  STextureInfo& copy = m_records[size_t(to.m_id)];
  const STextureInfo& source = m_records[size_t(id)];
  copy.ShortName = source.ShortName;
  copy.FullPath = source.FullPath;
  copy.RequestName = source.RequestName;
  // CreateEmptyTexture counted a load share, but nothing is loaded yet. Filling the handle again
  // afterwards removes its loaded flag as well.
  copy.RefLoad = 0;
  InitTextureFromManagedInfo(to.m_id, to);
  return S_OK;
}

// Fills in the size and format of a handle made before its texture was loaded, loading it if
// needed. A handle that already has TEXTURE_DESC_READ is left alone.
void CBaseTextureManager::ReInitTextureInfo(CTexture& handle) {
  const int id = handle.m_id;
  if ((handle.m_flags & TEXTURE_DESC_READ) || id < 0 || id >= int(m_records.size()) ||
      m_records[size_t(id)].RefCount <= 0) {
    return;
  }
  if (!m_records[size_t(id)].Texture && !LoadTextureFromID(id)) {
    return ZEL_LOG_ERROR("", kSource, L"ReInitTextureInfo. Failed load texture.");
  }
  if (!(handle.m_flags & TEXTURE_HANDLE_LOADED)) ++m_records[size_t(id)].RefLoad;
  InitTextureFromManagedInfo(id, handle);
  handle.m_flags |= TEXTURE_HANDLE_LOADED;
}

// Gives 1 when done or when nothing was asked for, 0 on failure or for a record without a short
// name, and the non-zero E_FAIL for an invalid id. TEXTURE_LOAD_KEEP takes effect even without
// TEXTURE_LOAD_NOW.
int CBaseTextureManager::Load(CTexture& handle, unsigned long flags) {
  const int id = handle.m_id;
  if (!IsValidTextureID(id, L"Load")) return int(E_FAIL);
  STextureInfo& info = m_records[size_t(id)];
  if (flags & TEXTURE_LOAD_KEEP) info.Flags |= TEXTURE_KEEP_LOADED;
  if (!(flags & TEXTURE_LOAD_NOW)) return 1;
  if (info.ShortName.empty()) return 0;
  if (info.Flags & TEXTURE_FROM_MEMORY) return 1;
  if (!info.Texture && !LoadTextureFromID(id)) return ZEL_FAIL(0, "", kSource, L"Load. LoadTextureFromID");
  // One share per handle: a second Load on the same handle leaves RefLoad as it is.
  if (!(handle.m_flags & TEXTURE_HANDLE_LOADED)) ++info.RefLoad;
  if (info.RefLoad < 1) ZEL_LOG_ERROR("", kSource, L"Load. invalid refload. ID = %i", id);
  InitTextureFromManagedInfo(id, handle);
  handle.m_flags |= TEXTURE_HANDLE_LOADED;
  return 1;
}

int CBaseTextureManager::UnLoad(CTexture& handle, unsigned long flags) {
  const int id = handle.m_id;
  if (!IsValidTextureID(id, L"UnLoad")) return int(E_FAIL);
  STextureInfo& info = m_records[size_t(id)];
  // Here the flag means the opposite of what it does in Load: the record loses its protection from
  // the idle policy, and its idle time starts again at 0.
  if (flags & TEXTURE_LOAD_KEEP) {
    info.Flags &= ~TEXTURE_KEEP_LOADED;
    info.IdleTime = 0.0f;
  }
  if (!(flags & TEXTURE_LOAD_NOW) || !(handle.m_flags & TEXTURE_HANDLE_LOADED)) return 1;
  if (info.ShortName.empty()) return 0;
  if (info.Flags & TEXTURE_FROM_MEMORY) return 1;
  handle.m_flags &= ~TEXTURE_HANDLE_LOADED;
  --info.RefLoad;
  // With two loaded handles the first UnLoad takes RefLoad from 2 to 1 and the texture stays; the
  // second reaches 0 and drops it. The record and its names remain, so Load can bring it back.
  if (info.RefLoad >= 1) return 1;
  DropDeviceTexture(id);
  ClearTextureIDForTextureStage(id);
  if (info.RefLoad < 0) ZEL_LOG_ERROR("", kSource, L"UnLoad. invalid refload. ID = %i", id);
  return 1;
}

bool CBaseTextureManager::IsMipMapTexture(CTexture& handle) {
  if (!IsValidTextureID(handle.m_id, L"IsMipMap")) return false;
  CBaseTexture* texture = m_records[size_t(handle.m_id)].Texture;
  return texture && IsPlatformTextureMipMapLevels(texture);
}

bool CBaseTextureManager::IsAlphaTexture(CTexture& handle) {
  if (!IsValidTextureID(handle.m_id, L"IsAlphaTexture")) return false;
  CBaseTexture* texture = m_records[size_t(handle.m_id)].Texture;
  return texture && IsPlatformTextureAlpha(texture);
}

// Gives up the device texture but leaves the counts and names alone, so the record can be loaded
// again. DeletePlatformTexture gets the pointer's address and must null it, or LoadTextureFromID
// would take the texture as still present.
void CBaseTextureManager::DropDeviceTexture(int id) {
  STextureInfo& info = m_records[size_t(id)];
  if (info.Texture) DeletePlatformTexture(&info.Texture);
  info.Flags &= ~TEXTURE_LOCKED;
}

void CBaseTextureManager::RemoveActive(int id) {
  auto it = std::find(m_activeIDs.begin(), m_activeIDs.end(), id);
  if (it != m_activeIDs.end()) m_activeIDs.erase(it);
}

void CBaseTextureManager::EraseNames(int id) {
  const STextureInfo& info = m_records[size_t(id)];
  const bool mip = (info.Flags & TEXTURE_MIPMAPS) != 0;
  // An entry is erased only if it names this id. A private texture may have the same request name
  // as a shared one, and freeing it must not remove the shared entry.
  auto eraseIfOurs = [id](std::map<std::wstring, int>& table, const std::wstring& key) {
    auto it = table.find(key);
    if (it != table.end() && it->second == id) table.erase(it);
  };
  eraseIfOurs(NameTable(mip), info.RequestName);
  if (!info.FullPath.empty()) eraseIfOurs(FullNameTable(mip), info.FullPath);
}

// The id becomes reusable only after the device texture, the active entry and the names are gone.
// EraseNames still needs the record's flags and names, so the fields are not cleared here.
void CBaseTextureManager::FreeRecord(int id) {
  DropDeviceTexture(id);
  RemoveActive(id);
  EraseNames(id);
  m_freeIDs.push_back(id);
}

// Gives back what the handle holds, its load share first if it has one. An empty handle (id -1) is
// a success, while a stale id empties the handle and reports E_FAIL.
HRESULT CBaseTextureManager::DeleteTexture(CTexture& handle, int force) {
  const int id = handle.m_id;
  if (id == -1) return S_OK;
  if (id < 0 || id >= int(m_records.size()) || m_records[size_t(id)].RefCount <= 0) {
    handle.m_id = -1;
    handle.m_manager = nullptr;
    return ZEL_FAIL(E_FAIL, "", kSource, L"DeleteTexture. Invalid ID texture. ID = %i", id);
  }
  STextureInfo& info = m_records[size_t(id)];
  if (handle.m_flags & TEXTURE_HANDLE_LOADED) --info.RefLoad;
  --info.RefCount;
  if (info.RefCount == 0) {
    // The low four bits choose what happens at the last handle: 0 frees the record, 1 frees it
    // only when `force` is set, and other values keep it for FreeNullMemory. 0x1001 gives 1 here,
    // while its 0x1000 bit turns on the idle policy in Update. A private record is freed
    // regardless, since no name could find it again.
    const unsigned long policy = m_typeFreeMemory & 0xF;
    if (policy == 0 || (policy == 1 && force != 0) || (info.Flags & TEXTURE_PRIVATE)) {
      FreeRecord(id);
    }
    // A kept record still has its device texture, so a later request by name gets it without
    // reading the file.
    ClearTextureIDForTextureStage(id);
  } else if (info.RefLoad <= 0) {
    DropDeviceTexture(id);
    ClearTextureIDForTextureStage(id);
  }
  handle.m_flags &= ~TEXTURE_HANDLE_LOADED;
  handle.m_id = -1;
  handle.m_manager = nullptr;
  handle.m_fileName.clear();
  handle.m_fullFileName.clear();
  handle.m_realWidth = handle.m_realHeight = 0;
  handle.m_maxU = handle.m_maxV = 1.0f;
  return S_OK;
}

HRESULT CBaseTextureManager::FreeNullMemory() {
  ClearTempInfo(false);
  // FreeRecord erases from m_activeIDs, so the loop walks a copy.
  const std::vector<int> active = m_activeIDs;
  for (int id : active) {
    STextureInfo& info = m_records[size_t(id)];
    if (info.RefCount > 0) continue;
    if (info.RefCount < 0) {
      ZEL_LOG_ERROR("", kSource, L"DeleteFreePointer. Invalid count ref. NameTexture = %s", info.FullPath.c_str());
    }
    FreeRecord(id);
  }
  return S_OK;
}

// Forgets all records, whatever their counts, and logs those that still have both handles and a
// device texture. Ids start again at 0 afterwards, so a handle must not outlive this call.
HRESULT CBaseTextureManager::Release() {
  for (size_t id = 0; id < m_records.size(); ++id) {
    STextureInfo& info = m_records[id];
    if (info.RefCount > 0 && info.Texture) {
      ZEL_LOG_WARNING("", kSource, L"Release. No all free memory. NameTexture = %s",
                      info.FullPath.empty() ? info.ShortName.c_str() : info.FullPath.c_str());
    }
    if (info.Texture) DeletePlatformTexture(&info.Texture);
  }
  ReleaseEmptyTexture();
  m_activeIDs.clear();
  m_freeIDs.clear();
  m_records.clear();
  m_names.clear();
  m_fullNames.clear();
  m_mipNames.clear();
  m_mipFullNames.clear();
  ClearTempInfo(false);
  return S_OK;
}

void CBaseTextureManager::ReLoadTexturesLanguage() {
  if (!GetLoader()) return ZEL_LOG_ERROR("", kSource, L"ReLoadTexturesLanguage. Texture loader not inizialize\n");
  ClearTempInfo(false);
  const std::vector<int> active = m_activeIDs;
  for (int id : active) {
    STextureInfo& info = m_records[size_t(id)];
    // Only records whose file came from a language folder are renewed; one without a request name
    // could not be looked up again.
    if (!(info.Flags & TEXTURE_LANGUAGE) || info.RequestName.empty()) continue;
    // The old texture must go first, because LoadTextureFromID returns at once while one is
    // present.
    DropDeviceTexture(id);
    if (info.RefLoad < 0) {
      ZEL_LOG_ERROR("", kSource, L"Load. invalid refload. ID = %i", id);
      continue;
    }
    ReLoadTextureFullPath(id);
    // A record with no load share only gets its new path here and is read when a handle next asks
    // for it.
    if (m_records[size_t(id)].RefLoad > 0 && !LoadTextureFromID(id)) {
      ZEL_LOG_ERROR("", kSource, L"ReLoadTexturesLanguage. LoadTextureFromID");
    }
  }
}

void CBaseTextureManager::CloseOpenFiles() {
  if (CBaseTextureLoader* loader = GetLoader()) loader->CloseOpenFiles();
}

int CBaseTextureManager::SaveTexture(const wchar_t* name, CTexture& handle, int kind) {
  CBaseTextureLoader* loader = GetLoader();
  if (!loader) return 0;
  // An empty handle counts as success, though nothing is written.
  if (handle.m_id == -1) return 1;
  if (!IsValidTextureID(handle.m_id, L"SaveTexture")) return 0;
  const STextureInfo& info = m_records[size_t(handle.m_id)];
  if (info.Texture && info.RefLoad > 0) return loader->SaveTexture(name, info.Texture, kind);
  return ZEL_FAIL(0, "", kSource, L"SaveTexture: No load texture %s", info.ShortName.c_str());
}

// Starts a new frame's bind statistics, then ages the loaded textures if the 0x1000 bit is set.
// Textures marked to be kept, private ones and those without a request name are passed over.
void CBaseTextureManager::Update(float seconds) {
  m_bindsThisFrame = 0;
  m_namesThisFrame.clear();
  if (!(m_typeFreeMemory & 0x1000)) return;
  for (int id : m_activeIDs) {
    STextureInfo& info = m_records[size_t(id)];
    if ((info.Flags & (TEXTURE_KEEP_LOADED | TEXTURE_PRIVATE)) || info.RefCount <= 0 ||
        info.RefLoad <= 0 || !info.Texture || info.RequestName.empty()) {
      continue;
    }
    info.IdleTime += seconds;
    // The comparison is strict: with a limit of 10 and steps of 0.5, twenty calls reach 10.0 and
    // the twenty-first drops the texture. RefLoad keeps its value, so the handles stay marked as
    // loaded and TestLoadTexture reads the file again.
    if (info.IdleTime > m_timeFreeMemory) {
      DropDeviceTexture(id);
      ClearTextureIDForTextureStage(id);
    }
  }
}

void CBaseTextureManager::AddLogInfoTexturesFrame() {
  ZEL_LOG_INFO("", kSource, L"------Textures per frame-------");
  for (const std::wstring& name : m_namesThisFrame) ZEL_LOG_INFO("", kSource, L"%s", name.c_str());
  ZEL_LOG_INFO("", kSource, L"-------------------------------\n");
}

void CBaseTextureManager::SetEnableErrorFindLog(bool enable) {
  // The flag is stored here and passed to the loader, as both log failed reads. Without a loader
  // only the manager's own messages are affected.
  m_errorLog = enable;
  if (CBaseTextureLoader* loader = GetLoader()) loader->SetEnableErrorFindLog(enable);
}

// Marks the handle when its texture is not loaded and could not be, for want of a short name or a
// file. It loads nothing and does not remove an earlier mark.
void CBaseTextureManager::TestErrorLoadTexture(CTexture& handle) {
  if (!IsValidTextureID(handle.m_id, L"TestErrorLoadTexture")) return;
  const STextureInfo& info = m_records[size_t(handle.m_id)];
  if (info.Texture) return;
  bool missing = info.ShortName.empty();
  if (!missing) {
    zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
    const std::wstring& name = info.FullPath.empty() ? info.RequestName : info.FullPath;
    missing = !fs || !fs->FileExist(name.c_str(), false, zelfile::RESOURCE_TEXTURE, true);
  }
  if (missing) handle.m_flags |= TEXTURE_HANDLE_ERROR;
}

}  // namespace zelcore
