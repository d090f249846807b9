// The virtual file system: turns a resource name into one concrete file, on disk or inside a
// zip pack, by searching the root folders, the resource folders of each resource type, the
// localised files of the current language, the overlay sub-folders and the packs. The result
// of a search is the current found file, which the file object reads right after the search;
// the last four results are cached, so a repeated search for the same name and type does not
// touch the disk (and is served even when the file went away in between).
//
// All paths are kept in the engine's normal form (core/PathRules.h). Names kept by the cache
// are compared exactly as the callers passed them. Nothing here takes a lock: searches and
// opens are made from one thread at a time.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/ZipArchive.h"
#include "platform/os/WinTypes.h"

namespace zel {
struct SFileList;
}

namespace zelfile {

// Resource type masks: one bit per type; RESOURCE_ANY matches every type.
const DWORD RESOURCE_TEXTURE = 2;
const DWORD RESOURCE_MODEL = 4;
const DWORD RESOURCE_SOUND = 8;
const DWORD RESOURCE_VIDEO = 16;
const DWORD RESOURCE_XML = 32;
const DWORD RESOURCE_ANIMATION = 64;
const DWORD RESOURCE_SHADER = 128;
const DWORD RESOURCE_ANY = 0xFFFFFFF;

// External attribute bit of a folder entry in a pack.
const uint32_t PACK_ENTRY_FOLDER = 0x10;

// One added pack.
struct SPackRecord {
  std::wstring folder;      // drive and folder of the full path, with its final '/'
  std::wstring fullPath;    // normal form of the pack's path
  std::string archivePath;  // the full path in UTF-8, to open the archive
  std::wstring fileName;
  int index = 0;                    // position in the pack list
  HZIPARCHIVE archive = nullptr;    // open from the first unpack until CloseOpenFiles
};

// One entry of a pack.
struct SPackEntry {
  int pack = 0;
  uint32_t compressedSize = 0;
  uint32_t uncompressedSize = 0;
  SZipEntryPosition position;
  uint32_t externalAttributes = 0;
  // The pack's folder joined with the entry name (the entry's full-path key): where the entry
  // lies, whichever key found it.
  std::wstring fullPath;
};

// A search result.
struct SFoundFile {
  std::wstring requestedName;  // as passed to the search
  std::wstring fullPath;       // the disk path, or the pack's folder joined with the entry name
  int packEntry = -1;          // index of the pack entry, -1 for a disk file
  DWORD typeMask = 0;          // 0: found by full path or in the current folder
  int language = 0;            // 1 for a localised file or one under a localisation path
};

// The resource folders and localised files of one resource type.
struct STypeEntry {
  DWORD typeMask = 0;
  std::vector<std::wstring> folders;
  // File name to (folder before the language, folder after it).
  std::map<std::wstring, std::pair<std::wstring, std::wstring>> localisedFiles;
};

class CBaseFileSystem {
 public:
  CBaseFileSystem();
  virtual ~CBaseFileSystem();

  CBaseFileSystem(const CBaseFileSystem&) = delete;
  CBaseFileSystem& operator=(const CBaseFileSystem&) = delete;

 protected:
  // Adds an entry for every type bit (2 to 128) of the mask that has none yet.
  virtual void InsertTypePath(DWORD typeMask);
  // Null when the archive cannot be opened.
  virtual HZIPARCHIVE OpenZip(const char* utf8Path);
  virtual void FillArrayPackFiles(const std::wstring& folder, const std::wstring& relativeFolder,
                                  HZIPARCHIVE archive, int packIndex);
  virtual bool FindFileInFullPath(const wchar_t* name, bool normalize);
  virtual bool FindFileInDirectory(const wchar_t* name, bool normalize, const std::wstring& folder,
                                   DWORD typeMask);
  // Tries prefix + resource folder + name, then the localised form, for each matching type.
  virtual bool FindFileInResources(const wchar_t* name, const std::wstring& normalizedName,
                                   std::wstring& folderPrefix, DWORD typeMask);
  // The resource search: cache, overlays, packs, resource folders.
  virtual bool FindFileInResources(const wchar_t* name, bool normalize, DWORD typeMask,
                                   bool packs);
  virtual bool FindFileInResourcesIsFullPath(const wchar_t* name,
                                             const std::wstring& normalizedName, DWORD typeMask,
                                             bool packs, bool disk);
  virtual void ReBuildFullLocalisationPath();
  virtual bool IsPathLocalisationPath(const std::wstring& path);

 public:
  virtual void InsertResourcesPath(const wchar_t* folder, DWORD typeMask);
  virtual void EraseResourcesPath(const wchar_t* folder, DWORD typeMask);
  virtual void ClearResourcesPathes(DWORD typeMask);
  virtual void InsertLocalisationFile(const wchar_t* before, const wchar_t* after,
                                      const wchar_t* fileName, DWORD typeMask);
  virtual void EraseLocalisationFile(const wchar_t* fileName, DWORD typeMask);
  virtual void ClearLocalisationFiles(DWORD typeMask);
  virtual void AddRootLocalisationPath(const wchar_t* folder);
  virtual void DelRootLocalisationPath(const wchar_t* folder);
  virtual void ClearRootLocalisationPath(const wchar_t* folder);
  virtual void SetRootDataPath(const wchar_t* folder);
  virtual void SetRootSavePath(const wchar_t* folder);
  virtual void SetRootAppPath(const wchar_t* folder);
  virtual void SetRootStreamFilesPath(const wchar_t* folder);
  virtual void SetTempLanguage(const wchar_t* language);
  virtual const std::wstring& GetRootDataPath() const;
  virtual const std::wstring& GetRootSavePath() const;
  virtual const std::wstring& GetRootAppPath() const;
  virtual const std::wstring& GetRootStreamFilesPath() const;
  // Adds a zip pack and indexes its entries; failures are logged and the pack is skipped.
  virtual void InsertResourcesPack(const wchar_t* packPath);
  // Searches for the file; on success it becomes the current found file.
  virtual bool FileExist(const wchar_t* name, bool normalize, DWORD typeMask, bool packs);
  virtual void GetFullPathTempFile(std::wstring& path) const;
  // `buffer` must hold the whole path.
  virtual void GetFullPathTempFile(wchar_t* buffer) const;
  // Stores 1, 2 or 3, and 0 for anything else.
  virtual void SetFindType(int findType);
  virtual int GetFindType() const;
  virtual bool IsTempFilePack() const;
  virtual bool IsTempFileLanguage() const;
  // Unpacked size of the found pack entry; 0 when it is none or a folder entry.
  virtual uint32_t GetSizeTempPackFile() const;
  // Unpacks the found pack entry into `buffer` (GetSizeTempPackFile bytes); false, logged,
  // when it cannot be read whole or its CRC does not match.
  virtual bool GetBufferTempPackFile(uint8_t* buffer);
  virtual void CloseOpenFiles();
  // A listing of the disk folder plus the pack entries directly in it; null when empty. The
  // caller frees it with FileListClose.
  virtual zel::SFileList* GetFileListDirectory(const wchar_t* folder, const wchar_t* filter,
                                               int flags);
  virtual int FileListNext(zel::SFileList* list, wchar_t* buffer, int size);
  virtual int IsDirectoryTempFileList(const zel::SFileList* list);
  virtual void FileListClose(zel::SFileList* list);
  virtual void PushSubFolderDataResources(const wchar_t* folder);
  virtual void EraseSubFolderDataResources(const wchar_t* folder);
  virtual void ClearSubFolderDataResources(const wchar_t* folder);
  virtual void Release();

 protected:
  // Makes a new found file, the newest in the cache (dropping the oldest of four).
  void AddFoundFile(const wchar_t* name, const std::wstring& fullPath, int packEntry,
                    DWORD typeMask, int language);
  bool FindFileInPacks(const wchar_t* name, const std::wstring& normalizedName, DWORD typeMask);
  // The searches of the slots above with the name already in the form they look for
  // (`searchName`: normalised when asked), so that one search normalises a name once.
  bool FindInFullPath(const wchar_t* name, const std::wstring& searchName);
  bool FindInDirectory(const wchar_t* name, const std::wstring& searchName,
                       const std::wstring& folder, DWORD typeMask);
  bool FindInResources(const wchar_t* name, const std::wstring& searchName, DWORD typeMask,
                       bool packs);
  void AddPackEntriesToList(const wchar_t* folder, int flags, zel::SFileList*& list);
  bool HasPackEntries() const { return !m_packs.empty() && !m_packEntries.empty(); }
  // The overlay as a folder: unchanged when absolute, else under the application root.
  std::wstring OverlayFolder(const std::wstring& overlay) const;
  const SPackEntry* FoundPackEntry() const;

  std::shared_ptr<const SFoundFile> CurrentFound() const;
  void SetCurrentFound(std::shared_ptr<const SFoundFile> found);

  std::vector<SPackRecord> m_packs;
  std::vector<SPackEntry> m_packEntries;
  std::map<std::wstring, int> m_fullPathPackIndex;
  std::map<std::wstring, int> m_relativePackIndex;
  std::vector<STypeEntry> m_typeEntries;
  std::set<std::wstring> m_localisationRoots;
  std::vector<std::wstring> m_fullLocalisationPaths;
  std::wstring m_rootDataPath;
  std::wstring m_rootStreamFilesPath;
  std::wstring m_rootSavePath;
  std::wstring m_rootAppPath;
  std::wstring m_tempLanguage;
  int m_findType;
  std::deque<std::shared_ptr<SFoundFile>> m_foundCache;  // oldest first
  size_t m_foundCacheLimit;
  // Each thread's last search result (a record the cache may since have dropped), or none: the
  // sound thread reopens looping streams while the main thread loads, and a search of one must
  // not change what the other reads next. Every search and every read of a result holds the
  // lookup lock.
  std::map<std::thread::id, std::shared_ptr<const SFoundFile>> m_currentFound;
  mutable std::recursive_mutex m_lookupMutex;
  std::vector<std::wstring> m_subFolders;
};

}  // namespace zelfile
