// The player save files: the save with its backups, and the load at start with its recovery
// chain (main file, save backup, read-back backup) guided by the journal.
//
// Every write of a main file or a backup replaces the whole file (write a temporary file,
// sync, rename), so a save cut short at any moment leaves the files as they were; the journal
// is written in place, and a torn journal reads as no journal. A file that exists but cannot
// be opened is reported and left alone for this load: it is neither removed nor written over,
// and its profile is kept.
#include "progress/PlayerSaves.h"

#include <algorithm>
#include <vector>

#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "platform/os/FileOs.h"
#include "platform/os/FileReplaceOs.h"
#include "platform/os/FolderOs.h"
#include "platform/os/PathCase.h"
#include "progress/FileFields.h"
#include "progress/PlayerManager.h"

const wchar_t kJournalName[] = L"last_operation.idat";
const wchar_t kMainSuffix[] = L".dat";
const wchar_t kSaveBackupSuffix[] = L".olds";
const wchar_t kReadBackBackupSuffix[] = L".oldr";

namespace {

const wchar_t kSource[] = L"..\\Source\\Game\\Player";
const wchar_t kSaveFolderName[] = L"save";
// The journal's buffer holds 199 units and a terminator.
const int kJournalUnits = 199;

// A profile's copies in the order its load tries them. The journal names the copy being read,
// so a load that was cut short starts again at the next one; after the read-back backup every
// copy has been tried.
enum ESaveCopy : int {
  COPY_MAIN = 0,
  COPY_SAVE_BACKUP = 1,
  COPY_READ_BACK_BACKUP = 2,
  COPY_ALL_TRIED = 3,
};

bool EndsWith(const std::wstring& text, const std::wstring& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// UTF-8 bytes of a name as the os layer writes it: each unit on its own.
size_t DiskBytes(const std::wstring& name) {
  size_t bytes = 0;
  for (wchar_t unit : name) bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
  return bytes;
}

// The names in the folder (files and anything else), in code-unit order so that profiles
// load in the same order on every disk.
std::vector<std::wstring> ListFolder(const std::wstring& folder) {
  std::vector<std::wstring> names;
  zelos::SFindData data;
  zelos::HFINDSEARCH search = zelos::FindFirstFile((folder + L"*").c_str(), &data);
  if (!search) return names;
  do {
    if (!(data.dwFileAttributes & zelos::FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
  } while (zelos::FindNextFile(search, &data));
  zelos::FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

// What the load found of one file.
enum EFileCheck { FILE_MISSING, FILE_UNOPENABLE, FILE_DAMAGED, FILE_GOOD };

EFileCheck CheckExisting(const std::wstring& path) {
  if (!zelos::ExistsExact(path.c_str())) return FILE_MISSING;
  FILE* stream = zelos::OpenStreamExact(path.c_str(), "rb");
  if (!stream) return FILE_UNOPENABLE;
  const bool good = CPlayerManager::CheckFileHeader(stream);
  std::fclose(stream);
  return good ? FILE_GOOD : FILE_DAMAGED;
}

bool CopyOver(const std::wstring& from, const std::wstring& to) {
  return zelos::CopyFileOver(from.c_str(), to.c_str());
}

const wchar_t kDamagedSuffix[] = L".damaged";

// Renames an unreadable player file to "<name>.damaged" ("<name>.2.damaged" and on when that is
// taken), with a line naming both; a file that is not there is left alone.
void MoveAside(const std::wstring& path) {
  if (!zelos::ExistsExact(path.c_str())) return;
  std::wstring aside = path + kDamagedSuffix;
  for (int n = 2; zelos::ExistsExact(aside.c_str()) && n < 1000; ++n) {
    aside = path + L"." + std::to_wstring(n) + kDamagedSuffix;
  }
  if (zelos::RenameFileExact(path.c_str(), aside.c_str())) {
    ZEL_LOG_ERROR("", kSource, L"Player file %ls cannot be read and has no readable copy: moved aside as %ls",
                  path.c_str(), aside.c_str());
  } else {
    ZEL_LOG_ERROR("", kSource, L"Player file %ls cannot be read and has no readable copy; it could not be moved aside",
                  path.c_str());
  }
}

}  // namespace

int WriteCountedString(FILE* stream, const std::wstring& text) {
  const int32_t count = static_cast<int32_t>(text.size());
  if (!stream || !zelplay::WriteField(stream, count)) return -1;
  for (wchar_t unit : text) {
    if (!zelplay::WriteField(stream, static_cast<uint16_t>(unit))) return -1;
  }
  return count;
}

int ReadCountedString(FILE* stream, std::wstring& text) {
  text.clear();
  int32_t count = 0;
  if (!stream || !zelplay::ReadField(stream, count)) return -1;
  const int32_t n = std::min(count, kJournalUnits);
  if (n < 0) return -1;
  std::wstring units;
  for (int32_t i = 0; i < n; ++i) {
    uint16_t unit = 0;
    if (!zelplay::ReadField(stream, unit)) return -1;
    units.push_back(static_cast<wchar_t>(unit));
  }
  text = units;
  return n;
}

int ReadJournalName(FILE* stream, std::wstring& name) {
  std::wstring text;
  const int n = ReadCountedString(stream, text);
  if (n >= 0) name = text;
  return n;
}

bool MakeSaveBackup(const std::wstring& mainPath) {
  return CopyOver(mainPath, mainPath + kSaveBackupSuffix);
}

bool MakeReadBackBackup(const std::wstring& mainPath) {
  return CopyOver(mainPath, mainPath + kReadBackBackupSuffix);
}

bool RestoreFromSaveBackup(const std::wstring& mainPath) {
  return CopyOver(mainPath + kSaveBackupSuffix, mainPath);
}

bool RestoreFromReadBackBackup(const std::wstring& mainPath) {
  return CopyOver(mainPath + kReadBackBackupSuffix, mainPath);
}

bool WriteJournal(const std::wstring& journalPath, const std::wstring& text) {
  FILE* stream = zelos::OpenStreamExact(journalPath.c_str(), "wb");
  if (!stream) return false;
  const bool written = WriteCountedString(stream, text) >= 0;
  return std::fclose(stream) == 0 && written;
}

bool WriteJournalSaveBackup(const std::wstring& journalPath, const std::wstring& mainPath) {
  std::wstring title, extension;
  SplitPath(mainPath, nullptr, nullptr, &title, &extension);
  return WriteJournal(journalPath, title + extension + kSaveBackupSuffix);
}

bool WriteJournalReadBackBackup(const std::wstring& journalPath, const std::wstring& mainPath) {
  std::wstring title, extension;
  SplitPath(mainPath, nullptr, nullptr, &title, &extension);
  return WriteJournal(journalPath, title + extension + kReadBackBackupSuffix);
}

bool IsSaveBackupName(const std::wstring& mainName, const std::wstring& journal) {
  return journal == mainName + kSaveBackupSuffix;
}

bool IsReadBackBackupName(const std::wstring& mainName, const std::wstring& journal) {
  return journal == mainName + kReadBackBackupSuffix;
}

void SplitPath(const std::wstring& path, std::wstring* drive, std::wstring* folder,
               std::wstring* title, std::wstring* extension) {
  size_t start = 0;
  const size_t colon = path.find(L':');
  if (drive) *drive = colon == std::wstring::npos ? std::wstring() : path.substr(0, colon + 1);
  if (colon != std::wstring::npos) start = colon + 1;
  const size_t slash = path.find_last_of(L"/\\");
  size_t nameStart = start;
  if (slash != std::wstring::npos && slash >= start) nameStart = slash + 1;
  if (folder) *folder = path.substr(start, nameStart - start);
  size_t dot = path.find_last_of(L'.');
  if (dot == std::wstring::npos || dot < nameStart) dot = path.size();
  if (title) *title = path.substr(nameStart, dot - nameStart);
  if (extension) *extension = path.substr(dot);
}

bool CPlayerManager::IsValidPlayerName(const std::wstring& name) {
  if (name.empty()) return false;
  for (wchar_t unit : name) {
    if (unit == L'/' || unit == L'\\' || unit == 0 || static_cast<uint32_t>(unit) > 0xFFFF) {
      return false;
    }
  }
  // The longest file of a profile is its read-back backup's temporary file; the journal names
  // the read-back backup in at most 199 units.
  const std::wstring longest = name + kMainSuffix + kReadBackBackupSuffix;
  return DiskBytes(longest + zelos::kReplaceTempSuffix) <= 255 &&
         longest.size() <= static_cast<size_t>(kJournalUnits);
}

bool CPlayerManager::CheckFileHeader(FILE* stream) {
  long size = 0;
  if (!stream || !zelplay::StreamSize(stream, size) || size == 0) return false;
  int32_t version = 0;
  if (!zelplay::ReadField(stream, version)) return false;
  // A version this build does not know passes untested; the reader's own size test decides.
  if (version <= PLAYER_FILE_VERSION && version >= 1) {
    int32_t storedSize = 0;
    if (!zelplay::ReadField(stream, storedSize) || storedSize != size) return false;
  }
  return std::fseek(stream, 0, SEEK_SET) == 0;
}

bool CPlayerManager::CheckFile(const std::wstring& path) {
  FILE* stream = zelos::OpenStreamExact(path.c_str(), "rb");
  if (!stream) return false;
  const bool good = CheckFileHeader(stream);
  std::fclose(stream);
  return good;
}

int CPlayerManager::ReadPlayerFile(CPlayer& record, const std::wstring& path) {
  FILE* stream = zelos::OpenStreamExact(path.c_str(), "rb");
  if (!stream) return 0;
  const int result = record.Read(stream);
  std::fclose(stream);
  return result;
}

void CPlayerManager::PrepareSaveFolder() {
  saveFolder.clear();
  zelfile::CBaseFileSystem* files = zelfile::CGlobalFileSystemGetInstance();
  if (!files) return;
  const std::wstring root = files->GetRootSavePath();
  if (root.empty()) return;
  // Make each missing level of the save root, then the players' folder inside it; an existing
  // folder is found under its own spelling.
  std::string disk;
  for (size_t cut = root.find(L'/', 1); cut != std::wstring::npos; cut = root.find(L'/', cut + 1)) {
    const std::wstring level = root.substr(0, cut);
    if (!zelos::ResolveDiskPath(level.c_str(), disk)) zelos::CreateDirectory(level.c_str());
  }
  const std::wstring folder = root + kSaveFolderName;
  if (!zelos::ResolveDiskPath(folder.c_str(), disk)) zelos::CreateDirectory(folder.c_str());
  if (zelos::GetFileAttributes(folder.c_str()) != zelos::FILE_ATTRIBUTE_DIRECTORY) {
    ZEL_LOG_ERROR("", kSource, L"No players folder %ls", folder.c_str());
    return;
  }
  saveFolder = kSaveFolderName;
}

std::wstring CPlayerManager::GetPlayersFolder() const {
  if (saveFolder.empty()) return std::wstring();
  const zelfile::CBaseFileSystem* files = zelfile::CGlobalFileSystemGetInstance();
  return files ? files->GetRootSavePath() + saveFolder + L"/" : std::wstring();
}

void CPlayerManager::SavePlayer(CPlayer& record) {
  if (record.name.empty()) return;
  if (!IsValidPlayerName(record.name)) {
    ZEL_LOG_ERROR("", kSource, L"Refused player name %ls", record.name.c_str());
    return;
  }
  PrepareSaveFolder();
  const std::wstring folder = GetPlayersFolder();
  if (folder.empty()) return;
  const std::wstring mainPath = folder + record.name + kMainSuffix;
  {
    zelos::CFileReplace replace;
    if (!replace.Begin(mainPath.c_str())) {
      ZEL_LOG_ERROR("", kSource, L"Failed save player %ls", record.name.c_str());
      return;
    }
    if (!record.Write(replace.Stream()) || !replace.Commit()) {
      ZEL_LOG_ERROR("", kSource, L"Failed save player %ls", record.name.c_str());
      return;
    }
  }
  MakeSaveBackup(mainPath);
  if (++record.saveCounter > 10) {
    record.saveCounter = 0;
    CPlayer scratch;
    if (ReadPlayerFile(scratch, mainPath)) MakeReadBackBackup(mainPath);
  }
}

void CPlayerManager::DeletePlayerFiles(const std::wstring& name) {
  if (!IsValidPlayerName(name)) return;
  PrepareSaveFolder();
  const std::wstring folder = GetPlayersFolder();
  if (folder.empty()) return;
  const std::wstring mainPath = folder + name + kMainSuffix;
  zelos::RemoveFileExact(mainPath.c_str());
  zelos::RemoveFileExact((mainPath + kReadBackBackupSuffix).c_str());
  zelos::RemoveFileExact((mainPath + kSaveBackupSuffix).c_str());
}

void CPlayerManager::LoadAllPlayers() {
  players.clear();
  PrepareSaveFolder();
  const zelfile::CBaseFileSystem* files = zelfile::CGlobalFileSystemGetInstance();
  const std::wstring root = files ? files->GetRootSavePath() : std::wstring();
  const std::wstring folder = saveFolder.empty() ? root : root + saveFolder + L"/";
  const std::wstring journalPath = folder + kJournalName;

  std::wstring last;
  if (FILE* journal = zelos::OpenStreamExact(journalPath.c_str(), "rb")) {
    ReadJournalName(journal, last);
    std::fclose(journal);
  }

  if (!saveFolder.empty()) {
    // Leftovers of replaces that were cut short.
    const std::wstring temp = zelos::kReplaceTempSuffix;
    for (const std::wstring& name : ListFolder(folder)) {
      if (EndsWith(name, kMainSuffix + temp) || EndsWith(name, kSaveBackupSuffix + temp) ||
          EndsWith(name, kReadBackBackupSuffix + temp)) {
        zelos::RemoveFileExact((folder + name).c_str());
      }
    }
    // Missing main files come back from their backups, save backups first.
    for (const wchar_t* suffix : {kSaveBackupSuffix, kReadBackBackupSuffix}) {
      for (const std::wstring& name : ListFolder(folder)) {
        if (!EndsWith(name, suffix)) continue;
        const std::wstring base = name.substr(0, name.size() - std::wcslen(suffix));
        if (!base.empty() && !zelos::ExistsExact((folder + base).c_str())) {
          CopyOver(folder + name, folder + base);
        }
      }
    }
    for (const std::wstring& name : ListFolder(folder)) {
      if (EndsWith(name, kMainSuffix)) LoadProfile(folder, name, last);
    }
  }

  zelos::RemoveFileExact(journalPath.c_str());
}

void CPlayerManager::LoadProfile(const std::wstring& folder, const std::wstring& fileName,
                                 const std::wstring& last) {
  const std::wstring journalPath = folder + kJournalName;
  const std::wstring paths[COPY_ALL_TRIED] = {folder + fileName, folder + fileName + kSaveBackupSuffix,
                                              folder + fileName + kReadBackBackupSuffix};
  bool unopenable[COPY_ALL_TRIED] = {false, false, false};
  bool anyUnopenable = false;
  for (int i = 0; i < COPY_ALL_TRIED; ++i) {
    const EFileCheck check = CheckExisting(paths[i]);
    if (check == FILE_DAMAGED) {
      // Replaced by a readable copy below, or moved aside with the rest when there is none.
      ZEL_LOG_WARNING("", kSource, L"Damaged player file %ls", paths[i].c_str());
    } else if (check == FILE_UNOPENABLE) {
      ZEL_LOG_ERROR("", kSource, L"Cannot open player file %ls; left as it is", paths[i].c_str());
      unopenable[i] = true;
      anyUnopenable = true;
    }
  }

  int state = COPY_MAIN;
  if (last == fileName) {
    state = COPY_SAVE_BACKUP;
  } else if (IsSaveBackupName(fileName, last)) {
    state = COPY_READ_BACK_BACKUP;
  } else if (IsReadBackBackupName(fileName, last)) {
    state = COPY_ALL_TRIED;
  }
  const bool allTried = state == COPY_ALL_TRIED;
  std::wstring title;
  SplitPath(fileName, nullptr, nullptr, &title, nullptr);

  bool loaded = false;
  for (; state < COPY_ALL_TRIED && !loaded; ++state) {
    if (state == COPY_MAIN) {
      WriteJournal(journalPath, fileName);
    } else if (state == COPY_SAVE_BACKUP) {
      WriteJournalSaveBackup(journalPath, paths[0]);
    } else {
      WriteJournalReadBackBackup(journalPath, paths[0]);
    }
    CPlayer record;
    if (!ReadPlayerFile(record, paths[state])) continue;
    record.name = title;
    players.push_back(record);
    loaded = true;
    // The copy just read refreshes the other two; a file that could not be opened stays.
    for (int target = COPY_MAIN; target < COPY_ALL_TRIED; ++target) {
      if (target == state || unopenable[target]) continue;
      // After a backup was read, the main file is put back first and the other backup is
      // copied from it, as after a read of the main file.
      const std::wstring& from = state == COPY_MAIN || target == COPY_MAIN || unopenable[COPY_MAIN]
                                     ? paths[state]
                                     : paths[COPY_MAIN];
      CopyOver(from, paths[target]);
    }
  }
  if (loaded) return;
  if (anyUnopenable && !allTried) {
    ZEL_LOG_ERROR("", kSource, L"Player %ls kept: a file of it cannot be opened", title.c_str());
    return;
  }
  // No copy reads: the files are kept for the player under names the load does not list.
  for (const std::wstring& path : paths) MoveAside(path);
}
