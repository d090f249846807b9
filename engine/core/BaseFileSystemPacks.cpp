// The zip-pack half of CBaseFileSystem: adding packs, indexing their entries under a full-path
// and a relative key, finding, sizing and unpacking entries, and listing them beside disk
// entries. An archive is read once when added and opened again by the first unpack from it.
#include "core/BaseFileSystem.h"

#include "core/DebugLog.h"
#include "core/FolderFunctions.h"
#include "core/PathRules.h"
#include "platform/os/Utf8.h"

namespace zelfile {

namespace {

// Handed to each log call in the pack code as the source name.
const wchar_t kSourceFile[] = L"..\\FileSystem\\Source\\BaseFileSystem";
// Size in bytes of the UTF-8 buffers for pack paths and entry names, the final zero included. Wide
// names are held to the same limit.
const int kNameSize = 1000;

// Builds a lookup key. The path is normalised after the join, so separators inside the entry name
// take the same form as those in the folder.
std::wstring NormalJoin(const std::wstring& folder, const wchar_t* name) {
  std::wstring path = folder;
  zel::AppendPath(path, name);
  zel::NormalizePath(path);
  return path;
}

}  // namespace

HZIPARCHIVE CBaseFileSystem::OpenZip(const char* utf8Path) { return ZipOpen(utf8Path); }

// Stores the pack's record and has FillArrayPackFiles index its entries. With application root
// c:/game, data root data and pack packs/ui.zip, the full path is c:/game/data/packs/ui.zip, and
// an entry a/b.png gets the full key c:/game/data/packs/a/b.png and the relative key
// packs/a/b.png. A pack given by absolute path has no relative folder, so its relative keys are
// the bare entry names.
void CBaseFileSystem::InsertResourcesPack(const wchar_t* packPath) {
  if (!packPath || !*packPath) return;
  SPackRecord pack;
  std::wstring relativeFolder;
  if (zel::IsFullPath(packPath)) {
    zel::NormalizePath(packPath, pack.fullPath);
  } else {
    std::wstring joined = m_rootAppPath;
    zel::AppendPath(joined, m_rootDataPath);
    zel::AppendPath(joined, packPath);
    zel::NormalizePath(joined.c_str(), pack.fullPath);
    zel::ExtractFilePath(packPath, relativeFolder);
  }
  zel::ExtractFilePath(pack.fullPath.c_str(), pack.folder);
  zel::ExtractFileName(pack.fullPath.c_str(), pack.fileName);
  // A pack added before is ignored. Normal forms are compared, so another spelling of the same
  // path is caught too.
  for (const SPackRecord& existing : m_packs) {
    if (existing.fullPath == pack.fullPath) return;
  }

  char utf8[kNameSize];
  zel::WideToUtf8(pack.fullPath.c_str(), utf8, kNameSize);
  pack.archivePath = utf8;
  HZIPARCHIVE archive = OpenZip(utf8);
  if (!archive) {
    return ZEL_LOG_ERROR("", kSourceFile, L"CBaseFileSystem::InsertPack. Open zip file : %s",
                         pack.fullPath.c_str());
  }
  // Also positions the archive for FillArrayPackFiles. A failure leaves before the record is
  // stored, so no pack index is used up.
  if (ZipGoToFirstFile(archive) != ZIP_OK) {
    ZEL_LOG_ERROR("", kSourceFile, L"CBaseFileSystem::InsertPack. unzGoToFirstFile zip file : %s",
                  pack.fullPath.c_str());
    ZipClose(archive);
    return;
  }
  // The index equals the record's position in m_packs, and the record must be stored before the
  // entries are read: FillArrayPackFiles looks it up by this index when it logs.
  pack.index = static_cast<int>(m_packs.size());
  m_packs.push_back(pack);
  FillArrayPackFiles(pack.folder, relativeFolder, archive, pack.index);
  ZipClose(archive);
}

void CBaseFileSystem::FillArrayPackFiles(const std::wstring& folder,
                                         const std::wstring& relativeFolder, HZIPARCHIVE archive,
                                         int packIndex) {
  // The caller has already moved to the first entry, so the loop starts as if a step had
  // succeeded. A continue still advances to the next entry.
  for (int more = ZIP_OK; more == ZIP_OK; more = ZipGoToNextFile(archive)) {
    SZipEntryInfo info;
    char name[kNameSize];
    const int read = ZipGetCurrentFileInfo(archive, &info, name, kNameSize);
    // A too-large entry passes this test so that its name can be converted for the log message
    // below.
    if (read != ZIP_OK && read != ZIP_ENTRY_TOO_LARGE) continue;
    // One unit more than a name may use tells a name that is too long from one that fits.
    wchar_t wideName[kNameSize + 1];
    const int length = zel::Utf8ToWide(name, wideName, kNameSize + 1);
    // A returned length of 998 is accepted and 999 is skipped; 0 means that there is no usable
    // name.
    if (length == 0 || length + 1 >= kNameSize) continue;
    // The file system hands out 32-bit sizes.
    if (read == ZIP_ENTRY_TOO_LARGE) {
      ZEL_LOG_ERROR("", kSourceFile, L"CBaseFileSystem::InsertPack. Entry too large (4 GiB or more) : %s zip file : %s",
                    wideName, m_packs[size_t(packIndex)].fullPath.c_str());
      continue;
    }

    const std::wstring fullKey = NormalJoin(folder, wideName);
    const int entryIndex = static_cast<int>(m_packEntries.size());
    // The first entry with a full key wins, whether the duplicate comes from this pack or another.
    // Leaving before the push_back keeps entryIndex equal to the entry's position in
    // m_packEntries.
    if (!m_fullPathPackIndex.emplace(fullKey, entryIndex).second) continue;
    // Packs in different folders can share a relative key. The earlier entry keeps it, and the
    // later one stays reachable by its full key.
    m_relativePackIndex.emplace(NormalJoin(relativeFolder, wideName), entryIndex);
    SPackEntry entry;
    entry.pack = packIndex;
    entry.compressedSize = info.compressedSize;
    entry.uncompressedSize = info.uncompressedSize;
    entry.externalAttributes = info.externalAttributes;
    entry.fullPath = fullKey;
    // Stored so that an unpack can jump straight to the entry instead of walking the archive.
    ZipGetFilePos(archive, &entry.position);
    m_packEntries.push_back(entry);
  }
}

// Tries the relative keys of each matching type in list order: its resource folders first, then
// its localised file. The keys are not normalised again here, so the stored folders and the name
// must already be in normal form.
bool CBaseFileSystem::FindFileInPacks(const wchar_t* name, const std::wstring& normalizedName,
                                      DWORD typeMask) {
  auto hit = [&](const std::wstring& key, DWORD foundMask, int language) {
    const auto found = m_relativePackIndex.find(key);
    if (found == m_relativePackIndex.end()) return false;
    AddFoundFile(name, m_packEntries[found->second].fullPath, found->second, foundMask, language);
    return true;
  };
  for (const STypeEntry& entry : m_typeEntries) {
    if (!(entry.typeMask & typeMask)) continue;
    for (const std::wstring& folder : entry.folders) {
      std::wstring key = folder;
      zel::AppendPath(key, normalizedName);
      if (hit(key, typeMask, 0)) return true;
    }
    const auto localised = entry.localisedFiles.find(normalizedName);
    if (localised != entry.localisedFiles.end()) {
      // Folder before, language, folder after, then name: text, en, menu and a.xml give
      // text/en/menu/a.xml.
      std::wstring key = localised->second.first;
      zel::AppendPath(key, m_tempLanguage);
      zel::AppendPath(key, localised->second.second);
      zel::AppendPath(key, normalizedName);
      if (hit(key, typeMask, 1)) return true;
    }
  }
  // Last, the name itself is tried as a relative key. This hit is recorded with RESOURCE_ANY,
  // whatever type was asked for.
  return hit(normalizedName, RESOURCE_ANY, 0);
}

// Null for no result, a disk file (index -1) or a folder entry. The pointer leads into
// m_packEntries, so adding another pack may invalidate it.
const SPackEntry* CBaseFileSystem::FoundPackEntry() const {
  const std::shared_ptr<const SFoundFile> found = CurrentFound();
  if (!found || found->packEntry < 0 || found->packEntry >= static_cast<int>(m_packEntries.size())) {
    return nullptr;
  }
  const SPackEntry& entry = m_packEntries[found->packEntry];
  return (entry.externalAttributes & PACK_ENTRY_FOLDER) ? nullptr : &entry;
}

uint32_t CBaseFileSystem::GetSizeTempPackFile() const {
  const SPackEntry* entry = FoundPackEntry();
  return entry ? entry->uncompressedSize : 0;
}

// Jumps to the stored position, then opens, reads and closes the entry. After a failure the buffer
// may already be partly written.
bool CBaseFileSystem::GetBufferTempPackFile(uint8_t* buffer) {
  // One reader of the packs at a time: an archive keeps its read position.
  std::lock_guard<std::recursive_mutex> lock(m_lookupMutex);
  const SPackEntry* entry = FoundPackEntry();
  if (!entry || !buffer) return false;
  SPackRecord& pack = m_packs[entry->pack];
  // The handle stays in the record after the call, on failure too, so later unpacks from this pack
  // do not reopen it.
  if (!pack.archive) pack.archive = OpenZip(pack.archivePath.c_str());
  if (!pack.archive) return false;
  // Each failure logs `message` with the pack's and the entry's full paths and gives false.
  auto fail = [&](const wchar_t* message) {
    return ZEL_FAIL(false, "", kSourceFile, message, pack.fullPath.c_str(), entry->fullPath.c_str());
  };
  if (ZipGoToFilePos(pack.archive, entry->position) != ZIP_OK) {
    return fail(L"CBaseFileSystem::GetBufferTempPackFile. unzGoToFilePos zipFile : %s file : %s");
  }
  if (ZipOpenCurrentFile(pack.archive) != ZIP_OK) {
    return fail(
        L"CBaseFileSystem::GetBufferTempPackFile. unzOpenCurrentFile zipFile : %s file : %s");
  }
  // A read short of the stated size leaves part of the buffer unfilled: a failure as well.
  const int read = ZipReadCurrentFile(pack.archive, buffer, entry->uncompressedSize);
  // The negative case is tested first because the cast would turn an error code into a large size.
  // The entry is closed before the failure is reported, leaving the archive ready for another one.
  if (read < 0 || static_cast<uint32_t>(read) != entry->uncompressedSize) {
    ZipCloseCurrentFile(pack.archive);
    return fail(
        L"CBaseFileSystem::GetBufferTempPackFile. unzReadCurrentFile zipFile : %s file : %s");
  }
  // The CRC result comes with the close, so data that was read whole can still be refused here.
  if (ZipCloseCurrentFile(pack.archive) != ZIP_OK) {
    return fail(
        L"CBaseFileSystem::GetBufferTempPackFile. unzCloseCurrentFile zipFile : %s file : %s");
  }
  return true;
}

// Setting the handle to null makes the next unpack reopen the archive. The index and the stored
// entry positions are kept.
void CBaseFileSystem::CloseOpenFiles() {
  for (SPackRecord& pack : m_packs) {
    if (pack.archive) ZipClose(pack.archive);
    pack.archive = nullptr;
  }
}

zel::SFileList* CBaseFileSystem::GetFileListDirectory(const wchar_t* folder,
                                                      const wchar_t* filter, int flags) {
  zel::SFileList* list = zel::GetFileListDirectory(folder, filter, flags);
  AddPackEntriesToList(folder, flags, list);
  return list;
}

// Walks one range of the sorted full-path keys: everything under a folder lies side by side from
// the first key not less than the prefix, so the scan ends at the first key without it.
void CBaseFileSystem::AddPackEntriesToList(const wchar_t* folder, int flags,
                                           zel::SFileList*& list) {
  if (!folder || m_fullPathPackIndex.empty()) return;
  std::wstring prefix;
  if (zel::IsFullPath(folder)) {
    prefix = folder;
  } else {
    prefix = zel::GetCurrentDirectoryW();
    zel::AppendPath(prefix, folder);
  }
  zel::NormalizePath(prefix);
  // The final separator keeps c:/game/ui from also matching c:/game/ui2/a.png.
  zel::AddTrailingSeparator(prefix);
  for (auto item = m_fullPathPackIndex.lower_bound(prefix); item != m_fullPathPackIndex.end();
       ++item) {
    const std::wstring& key = item->first;
    if (key.compare(0, prefix.size(), prefix) != 0) break;
    std::wstring rest = key.substr(prefix.size());
    // An empty rest is the entry of the listed folder itself.
    if (rest.empty()) continue;
    const size_t separator = rest.find(L'/');
    // Under c:/game/, the rest a.png is listed as it is, ui/ is listed as ui, and ui/b.png is
    // skipped because it lies deeper. A subfolder therefore appears only if the pack has an entry
    // of its own for it.
    if (separator != std::wstring::npos) {
      if (separator + 1 != rest.size()) continue;
      rest.pop_back();
    }
    const bool isFile = !(m_packEntries[item->second].externalAttributes & PACK_ENTRY_FOLDER);
    if (!(flags & (isFile ? zel::FILE_LIST_FILES : zel::FILE_LIST_FOLDERS))) continue;
    // Created at the first match, so a folder with nothing on disk or in the packs still gives
    // null.
    if (!list) list = new zel::SFileList;
    list->entries.push_back({rest, isFile});
  }
}

int CBaseFileSystem::FileListNext(zel::SFileList* list, wchar_t* buffer, int size) {
  return zel::FileListNext(list, buffer, size);
}

int CBaseFileSystem::IsDirectoryTempFileList(const zel::SFileList* list) {
  return zel::IsDirectoryTempFileList(list);
}

void CBaseFileSystem::FileListClose(zel::SFileList* list) { zel::FileListClose(list); }

}  // namespace zelfile
