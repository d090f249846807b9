/*
 * Resolves a requested resource name to a disk path or a pack entry and remembers the result per
 * thread. Setup methods collect roots, overlays, per-type folders and localised names; FileExist
 * walks them in an order set by the find type, with FindInResources doing the type-based part. A
 * successful search stores its record through AddFoundFile or reuses a cached one, and
 * GetFullPathTempFile, IsTempFilePack and IsTempFileLanguage then read it. They must therefore run
 * on the searching thread, before its next search. The lookup mutex is recursive because searches
 * holding it call methods that lock it again.
 */
#include "core/BaseFileSystem.h"

#include <algorithm>

#include "core/FolderFunctions.h"
#include "core/PathRules.h"
#include "platform/os/FileOs.h"

namespace zelfile {

namespace {

// Capacity reserved up front to spare regrowth, not a limit on the number of entries.
const size_t kReservedPackEntries = 10000;
// With a limit of 4, the fifth new find drops the least recently used one.
const size_t kFoundCacheLimit = 4;
// A combined mask is split in this order, so it also sets the order in which newly created entries
// are searched. InsertTypePath makes no entry for a bit that is absent here.
const DWORD kTypeBits[] = {RESOURCE_TEXTURE, RESOURCE_MODEL,     RESOURCE_SOUND, RESOURCE_VIDEO,
                           RESOURCE_XML,     RESOURCE_ANIMATION, RESOURCE_SHADER};

std::wstring Normal(const wchar_t* path) {
  std::wstring normal;
  zel::NormalizePath(path, normal);
  return normal;
}

// Normal form with a trailing '/'.
std::wstring FolderForm(const wchar_t* folder) {
  std::wstring normal = Normal(folder);
  zel::AddTrailingSeparator(normal);
  return normal;
}

// An overlay in normal form with a trailing '/'. Leading separators go, except from a full
// path: an absolute overlay is used as it is.
std::wstring OverlayForm(const wchar_t* folder) {
  std::wstring form = FolderForm(folder);
  if (!zel::IsFullPath(folder)) zel::RemoveLeadingSeparators(form);
  return form;
}

// Takes the path by value, so the caller's root or overlay string stays unchanged.
std::wstring Join(std::wstring path, const std::wstring& part) {
  zel::AppendPath(path, part);
  return path;
}

// An empty prefix matches every text, which is why FindInResources tests the root prefix for
// emptiness before relying on this.
bool StartsWith(const std::wstring& text, const std::wstring& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Compares the whole mask, not single bits: sound alone or video alone is a stream type, but
// RESOURCE_SOUND | RESOURCE_VIDEO is not and is searched like other resources.
bool IsStreamType(DWORD typeMask) {
  return typeMask == RESOURCE_SOUND || typeMask == RESOURCE_VIDEO;
}

bool ExistsOnDisk(const std::wstring& path) { return zelos::IsExistingFile(path.c_str()); }

// The current folder as the system spells it, with a trailing '/'.
std::wstring CurrentFolder() {
  std::wstring folder = zel::GetCurrentDirectoryW();
  zel::AddTrailingSeparator(folder);
  return folder;
}

}  // namespace

CBaseFileSystem::CBaseFileSystem()
    : m_findType(1), m_foundCacheLimit(kFoundCacheLimit) {
  m_packEntries.reserve(kReservedPackEntries);
}

CBaseFileSystem::~CBaseFileSystem() { CloseOpenFiles(); }

// Keeps one entry per resource type. A mask equal to one listed bit is added unless present; a
// combined mask such as texture | model matches nothing in the first loop, so the second calls
// this once for each bit it contains.
void CBaseFileSystem::InsertTypePath(DWORD typeMask) {
  for (DWORD bit : kTypeBits) {
    if (typeMask == bit) {
      for (const STypeEntry& entry : m_typeEntries) {
        if (entry.typeMask == bit) return;
      }
      STypeEntry entry;
      entry.typeMask = bit;
      m_typeEntries.push_back(entry);
      return;
    }
  }
  for (DWORD bit : kTypeBits) {
    if (typeMask & bit) InsertTypePath(bit);
  }
}

void CBaseFileSystem::InsertResourcesPath(const wchar_t* folder, DWORD typeMask) {
  std::wstring form = FolderForm(folder);
  zel::RemoveLeadingSeparators(form);
  // The entries must exist before the loop below, which only adds folders to entries already in
  // the list.
  InsertTypePath(typeMask);
  for (STypeEntry& entry : m_typeEntries) {
    if (!(entry.typeMask & typeMask)) continue;
    // Folders are searched in insertion order; inserting one again keeps its first position.
    if (std::find(entry.folders.begin(), entry.folders.end(), form) == entry.folders.end()) {
      entry.folders.push_back(form);
    }
  }
}

void CBaseFileSystem::EraseResourcesPath(const wchar_t* folder, DWORD typeMask) {
  const std::wstring form = Normal(folder);
  for (STypeEntry& entry : m_typeEntries) {
    if (!(entry.typeMask & typeMask)) continue;
    auto found = std::find(entry.folders.begin(), entry.folders.end(), form);
    if (found != entry.folders.end()) entry.folders.erase(found);
  }
}

// Empties the folder lists but keeps the entries and their localised names, so those names can
// still be found for these types.
void CBaseFileSystem::ClearResourcesPathes(DWORD typeMask) {
  for (STypeEntry& entry : m_typeEntries) {
    if (entry.typeMask & typeMask) entry.folders.clear();
  }
}

// Only entries that already exist receive the name, so the type has to be registered through
// InsertResourcesPath first. Inserting the same file name again replaces its folder pair.
void CBaseFileSystem::InsertLocalisationFile(const wchar_t* before, const wchar_t* after,
                                             const wchar_t* fileName, DWORD typeMask) {
  const std::wstring key = Normal(fileName);
  // The two folders go before and after the language name when FindFileInResources builds the
  // path, so a change of language needs no new registration.
  const auto value = std::make_pair(Normal(before), Normal(after));
  for (STypeEntry& entry : m_typeEntries) {
    if (entry.typeMask & typeMask) entry.localisedFiles[key] = value;
  }
}

void CBaseFileSystem::EraseLocalisationFile(const wchar_t* fileName, DWORD typeMask) {
  const std::wstring key = Normal(fileName);
  for (STypeEntry& entry : m_typeEntries) {
    if (entry.typeMask & typeMask) entry.localisedFiles.erase(key);
  }
}

void CBaseFileSystem::ClearLocalisationFiles(DWORD typeMask) {
  for (STypeEntry& entry : m_typeEntries) {
    if (entry.typeMask & typeMask) entry.localisedFiles.clear();
  }
}

void CBaseFileSystem::AddRootLocalisationPath(const wchar_t* folder) {
  m_localisationRoots.insert(FolderForm(folder));
  ReBuildFullLocalisationPath();
}

void CBaseFileSystem::DelRootLocalisationPath(const wchar_t* folder) {
  if (m_localisationRoots.empty()) return;
  m_localisationRoots.erase(FolderForm(folder));
  ReBuildFullLocalisationPath();
}

// The argument is ignored and all roots go. Without roots there are no full paths either, so
// clearing both lists replaces a rebuild.
void CBaseFileSystem::ClearRootLocalisationPath(const wchar_t*) {
  m_localisationRoots.clear();
  m_fullLocalisationPaths.clear();
}

// Each full path joins app root, data root, localisation root and language. A method that changes
// one of these parts has to call this, or IsPathLocalisationPath would judge files by the old
// paths.
void CBaseFileSystem::ReBuildFullLocalisationPath() {
  m_fullLocalisationPaths.clear();
  for (const std::wstring& root : m_localisationRoots) {
    std::wstring path = m_rootAppPath;
    zel::AppendPath(path, m_rootDataPath);
    zel::AppendPath(path, root);
    zel::AppendPath(path, m_tempLanguage);
    m_fullLocalisationPaths.push_back(path);
  }
}

bool CBaseFileSystem::IsPathLocalisationPath(const std::wstring& path) {
  for (const std::wstring& full : m_fullLocalisationPaths) {
    if (StartsWith(path, full)) return true;
  }
  return false;
}

void CBaseFileSystem::SetRootDataPath(const wchar_t* folder) {
  m_rootDataPath = FolderForm(folder);
  ReBuildFullLocalisationPath();
}

// The save root is no part of the localisation paths, so nothing is rebuilt here.
void CBaseFileSystem::SetRootSavePath(const wchar_t* folder) { m_rootSavePath = FolderForm(folder); }

void CBaseFileSystem::SetRootAppPath(const wchar_t* folder) {
  m_rootAppPath = FolderForm(folder);
  ReBuildFullLocalisationPath();
}

void CBaseFileSystem::SetRootStreamFilesPath(const wchar_t* folder) {
  m_rootStreamFilesPath = FolderForm(folder);
}

void CBaseFileSystem::SetTempLanguage(const wchar_t* language) {
  // A null language is stored as an empty string.
  m_tempLanguage = language ? language : L"";
  ReBuildFullLocalisationPath();
}

const std::wstring& CBaseFileSystem::GetRootDataPath() const { return m_rootDataPath; }
const std::wstring& CBaseFileSystem::GetRootSavePath() const { return m_rootSavePath; }
const std::wstring& CBaseFileSystem::GetRootAppPath() const { return m_rootAppPath; }
const std::wstring& CBaseFileSystem::GetRootStreamFilesPath() const {
  return m_rootStreamFilesPath;
}

void CBaseFileSystem::PushSubFolderDataResources(const wchar_t* folder) {
  const std::wstring form = OverlayForm(folder);
  // Later overlays are searched first. Pushing a folder that is already listed does not raise its
  // priority; it has to be erased and pushed again for that.
  if (std::find(m_subFolders.begin(), m_subFolders.end(), form) == m_subFolders.end()) {
    m_subFolders.push_back(form);
  }
}

void CBaseFileSystem::EraseSubFolderDataResources(const wchar_t* folder) {
  const std::wstring form = OverlayForm(folder);
  auto found = std::find(m_subFolders.begin(), m_subFolders.end(), form);
  if (found != m_subFolders.end()) m_subFolders.erase(found);
}

void CBaseFileSystem::ClearSubFolderDataResources(const wchar_t*) { m_subFolders.clear(); }

void CBaseFileSystem::Release() {}

// Relative overlays are joined to the app root at search time, so they follow a later
// SetRootAppPath.
std::wstring CBaseFileSystem::OverlayFolder(const std::wstring& overlay) const {
  return zel::IsFullPath(overlay) ? overlay : Join(m_rootAppPath, overlay);
}

// Returns shared ownership, so the caller can go on using the record after the mutex is released,
// even if the cache drops it meanwhile.
std::shared_ptr<const SFoundFile> CBaseFileSystem::CurrentFound() const {
  std::lock_guard<std::recursive_mutex> lock(m_lookupMutex);
  const auto found = m_currentFound.find(std::this_thread::get_id());
  return found == m_currentFound.end() ? nullptr : found->second;
}

// Replaces only the calling thread's record; null means that the thread has no current file.
void CBaseFileSystem::SetCurrentFound(std::shared_ptr<const SFoundFile> found) {
  std::lock_guard<std::recursive_mutex> lock(m_lookupMutex);
  m_currentFound[std::this_thread::get_id()] = std::move(found);
}

void CBaseFileSystem::AddFoundFile(const wchar_t* name, const std::wstring& fullPath,
                                   int packEntry, DWORD typeMask, int language) {
  std::lock_guard<std::recursive_mutex> lock(m_lookupMutex);
  // The new record is filled before the oldest goes: the name or path may be the oldest's.
  auto found = std::make_shared<SFoundFile>();
  found->requestedName = name;
  found->fullPath = fullPath;
  found->packEntry = packEntry;
  found->typeMask = typeMask;
  found->language = language;
  if (m_foundCache.size() >= m_foundCacheLimit) m_foundCache.pop_front();
  // Has to come before the push, which moves the pointer out of `found`.
  SetCurrentFound(found);
  m_foundCache.push_back(std::move(found));
}

// A failure here leaves the thread's previous record in place; it is FindInResources that clears
// it.
bool CBaseFileSystem::FindFileInFullPath(const wchar_t* name, bool normalize) {
  std::lock_guard<std::recursive_mutex> lock(m_lookupMutex);
  if (!zel::IsFullPath(name)) return false;
  return FindInFullPath(name, normalize ? Normal(name) : std::wstring(name));
}

bool CBaseFileSystem::FindInFullPath(const wchar_t* name, const std::wstring& path) {
  if (!zel::IsFullPath(name) || !ExistsOnDisk(path)) return false;
  // Type mask 0 keeps the record out of cache hits, since no requested mask shares a bit with it.
  // It still serves as the thread's current file.
  AddFoundFile(name, path, -1, 0, IsPathLocalisationPath(path) ? 1 : 0);
  return true;
}

bool CBaseFileSystem::FindFileInDirectory(const wchar_t* name, bool normalize,
                                          const std::wstring& folder, DWORD typeMask) {
  std::lock_guard<std::recursive_mutex> lock(m_lookupMutex);
  if (zel::IsFullPath(name)) return false;
  return FindInDirectory(name, normalize ? Normal(name) : std::wstring(name), folder, typeMask);
}

bool CBaseFileSystem::FindInDirectory(const wchar_t* name, const std::wstring& searchName,
                                      const std::wstring& folder, DWORD typeMask) {
  // A full path cannot be joined to a folder, so callers may pass one and simply get false.
  if (zel::IsFullPath(name)) return false;
  const std::wstring path = Join(folder, searchName);
  if (!ExistsOnDisk(path)) return false;
  AddFoundFile(name, path, -1, typeMask, IsPathLocalisationPath(path) ? 1 : 0);
  return true;
}

// Tries each matching type entry in turn, first its folders, then its localised name, before
// moving to the next entry. `folderPrefix` doubles as the work buffer and is cut back to its
// starting length after each attempt, so the caller gets it back unchanged.
bool CBaseFileSystem::FindFileInResources(const wchar_t* name, const std::wstring& normalizedName,
                                          std::wstring& folderPrefix, DWORD typeMask) {
  const size_t prefixLength = folderPrefix.size();
  for (const STypeEntry& entry : m_typeEntries) {
    if (!(entry.typeMask & typeMask)) continue;
    for (const std::wstring& folder : entry.folders) {
      zel::AppendPath(folderPrefix, folder);
      zel::AppendPath(folderPrefix, normalizedName);
      const bool found = ExistsOnDisk(folderPrefix);
      // AddFoundFile copies the path, so the buffer can be cut back right after it.
      if (found) AddFoundFile(name, folderPrefix, -1, typeMask, 0);
      folderPrefix.resize(prefixLength);
      if (found) return true;
    }
    const auto localised = entry.localisedFiles.find(normalizedName);
    if (localised != entry.localisedFiles.end()) {
      // The path is prefix, first folder, language, second folder and name, in that order. A hit
      // is marked as language 1 without a prefix test.
      zel::AppendPath(folderPrefix, localised->second.first);
      zel::AppendPath(folderPrefix, m_tempLanguage);
      zel::AppendPath(folderPrefix, localised->second.second);
      zel::AppendPath(folderPrefix, normalizedName);
      const bool found = ExistsOnDisk(folderPrefix);
      if (found) AddFoundFile(name, folderPrefix, -1, typeMask, 1);
      folderPrefix.resize(prefixLength);
      if (found) return true;
    }
  }
  return false;
}

// Takes a name that already includes its root and adds no folders to it. A pack entry wins over a
// disk file of the same path, and stream types are looked for only on disk.
bool CBaseFileSystem::FindFileInResourcesIsFullPath(const wchar_t* name,
                                                    const std::wstring& normalizedName,
                                                    DWORD typeMask, bool packs, bool disk) {
  const int language = IsPathLocalisationPath(normalizedName) ? 1 : 0;
  if (packs && HasPackEntries() && !IsStreamType(typeMask)) {
    const auto found = m_fullPathPackIndex.find(normalizedName);
    if (found != m_fullPathPackIndex.end()) {
      AddFoundFile(name, normalizedName, found->second, typeMask, language);
      return true;
    }
  }
  if (disk && ExistsOnDisk(normalizedName)) {
    AddFoundFile(name, normalizedName, -1, typeMask, language);
    return true;
  }
  return false;
}

bool CBaseFileSystem::FindFileInResources(const wchar_t* name, bool normalize, DWORD typeMask,
                                          bool packs) {
  std::lock_guard<std::recursive_mutex> lock(m_lookupMutex);
  return FindInResources(name, normalize ? Normal(name) : std::wstring(name), typeMask, packs);
}

bool CBaseFileSystem::FindInResources(const wchar_t* name, const std::wstring& normalizedName,
                                      DWORD typeMask, bool packs) {
  std::lock_guard<std::recursive_mutex> lock(m_lookupMutex);
  // Runs from the newest record to the oldest and compares the name as requested, not its normal
  // form. A caller that refuses packs skips pack records, and a hit needs no further disk or pack
  // lookup.
  for (auto cached = m_foundCache.rbegin(); cached != m_foundCache.rend(); ++cached) {
    const SFoundFile& found = **cached;
    if ((found.typeMask & typeMask) && (packs || found.packEntry == -1) &&
        found.requestedName == name) {
      std::shared_ptr<SFoundFile> hit = std::move(*cached);
      // Converts the reverse iterator to a forward one on the same element. Re-adding the record
      // at the back makes it the newest: with A B C D cached, a hit on B leaves A C D B.
      m_foundCache.erase(std::next(cached).base());
      SetCurrentFound(hit);
      m_foundCache.push_back(std::move(hit));
      return true;
    }
  }
  // From here on a failed search leaves the thread without a current file instead of with the
  // previous one.
  SetCurrentFound(nullptr);

  if (!m_rootAppPath.empty() && zel::IsFullPath(name)) {
    for (auto overlay = m_subFolders.rbegin(); overlay != m_subFolders.rend(); ++overlay) {
      // A miss under one overlay goes on to the next, as overlay folders may be nested or share a
      // prefix with the app root.
      const std::wstring prefix = Join(OverlayFolder(*overlay), m_rootDataPath);
      if (StartsWith(normalizedName, prefix) &&
          FindFileInResourcesIsFullPath(name, normalizedName, typeMask, packs, true)) {
        return true;
      }
    }
    const std::wstring prefix = Join(m_rootAppPath, m_rootDataPath);
    if (!prefix.empty() && StartsWith(normalizedName, prefix)) {
      // The name lies under the data root, so this answer is final and the type folders are not
      // tried.
      return FindFileInResourcesIsFullPath(name, normalizedName, typeMask, packs, true);
    }
  } else if (!m_rootDataPath.empty() && StartsWith(normalizedName, m_rootDataPath)) {
    // The name already starts with the data root, so it is looked up as it stands and the data
    // root is not added a second time.
    return FindFileInResourcesIsFullPath(name, normalizedName, typeMask, packs, true);
  }

  if (!m_subFolders.empty() && !m_typeEntries.empty()) {
    // Overlay files on disk come before packs, and packs before the root folders, so an overlay
    // can replace a packed resource.
    for (auto overlay = m_subFolders.rbegin(); overlay != m_subFolders.rend(); ++overlay) {
      std::wstring prefix = OverlayFolder(*overlay);
      if (FindFileInResources(name, normalizedName, prefix, typeMask)) return true;
    }
  }
  if (packs && HasPackEntries() && !IsStreamType(typeMask) &&
      FindFileInPacks(name, normalizedName, typeMask)) {
    return true;
  }
  if (m_typeEntries.empty()) return false;
  // Sounds and videos have their own root here in place of the data root.
  std::wstring prefix =
      Join(m_rootAppPath, IsStreamType(typeMask) ? m_rootStreamFilesPath : m_rootDataPath);
  return FindFileInResources(name, normalizedName, prefix, typeMask);
}

// Find type 0 starts with the literal path and the current folder and ends with the resource
// search; the other types start with the resource search. A null or empty name returns false and
// leaves the thread's current record untouched.
bool CBaseFileSystem::FileExist(const wchar_t* name, bool normalize, DWORD typeMask,
                                bool packs) {
  if (!name || !*name) return false;
  std::lock_guard<std::recursive_mutex> lock(m_lookupMutex);
  // The name is brought into normal form once, for every step of the search.
  const std::wstring searchName = normalize ? Normal(name) : std::wstring(name);
  const bool relative = !zel::IsFullPath(name);
  const bool streamRoot = IsStreamType(typeMask) && !m_rootStreamFilesPath.empty();
  // The root folders, then the data root, or the stream root for sounds and videos.
  auto findInRoots = [&]() {
    // Once a stream root is set, it is the only root tried for sounds and videos.
    if (streamRoot) {
      return FindInDirectory(name, searchName, Join(m_rootAppPath, m_rootStreamFilesPath),
                             RESOURCE_ANY);
    }
    if (FindInDirectory(name, searchName, m_rootAppPath, RESOURCE_ANY)) return true;
    return !m_rootDataPath.empty() &&
           FindInDirectory(name, searchName, Join(m_rootAppPath, m_rootDataPath), RESOURCE_ANY);
  };
  auto findInOverlays = [&]() {
    for (auto overlay = m_subFolders.rbegin(); overlay != m_subFolders.rend(); ++overlay) {
      if (FindInDirectory(name, searchName, OverlayFolder(*overlay), RESOURCE_ANY)) return true;
    }
    return false;
  };

  if (m_findType == 0) {
    if (FindInFullPath(name, searchName)) return true;
    if (relative) {
      const std::wstring current = CurrentFolder();
      if (FindInDirectory(name, searchName, current, 0)) return true;
      if (current != m_rootAppPath && findInRoots()) return true;
      if (findInOverlays()) return true;
    }
    // The last step also clears the thread's record when nothing is found, so a failure leaves no
    // stale path behind.
    return FindInResources(name, searchName, typeMask, packs);
  }

  if (FindInResources(name, searchName, typeMask, packs)) return true;
  // Overlays come before the roots here, while find type 0 tries the roots first.
  if (relative && (findInOverlays() || findInRoots())) return true;
  if (FindInFullPath(name, searchName)) return true;
  const std::wstring current = CurrentFolder();
  // FindInDirectory rejects full paths itself, so `relative` needs no test. The current folder is
  // skipped when it equals the app root.
  return current != m_rootAppPath && FindInDirectory(name, searchName, current, 0);
}

// Gives an empty path when the thread has no current file.
void CBaseFileSystem::GetFullPathTempFile(std::wstring& path) const {
  const std::shared_ptr<const SFoundFile> found = CurrentFound();
  path = found ? found->fullPath : std::wstring();
}

void CBaseFileSystem::GetFullPathTempFile(wchar_t* buffer) const {
  if (!buffer) return;
  const std::shared_ptr<const SFoundFile> found = CurrentFound();
  const std::wstring path = found ? found->fullPath : std::wstring();
  // The caller must provide room for the whole path plus the terminating zero, because no size is
  // passed in.
  std::copy(path.begin(), path.end(), buffer);
  buffer[path.size()] = 0;
}

void CBaseFileSystem::SetFindType(int findType) {
  // Values 1 to 3 are kept and anything else becomes 0, so both -1 and 4 select the order that
  // starts with the literal path.
  m_findType = findType >= 1 && findType <= 3 ? findType : 0;
}

int CBaseFileSystem::GetFindType() const { return m_findType; }

bool CBaseFileSystem::IsTempFilePack() const {
  const std::shared_ptr<const SFoundFile> found = CurrentFound();
  // Disk files carry entry -1, while 0 is a valid pack entry, hence the comparison with zero.
  return found && found->packEntry >= 0;
}

bool CBaseFileSystem::IsTempFileLanguage() const {
  const std::shared_ptr<const SFoundFile> found = CurrentFound();
  return found && found->language == 1;
}

}  // namespace zelfile
