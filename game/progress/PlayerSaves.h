// The pieces of the player save files that the players manager puts together: the journal's
// counted strings, the backup copies and the path split. Paths are full paths whose last
// component is a file name taken exactly as given.
#pragma once

#include <cstdio>
#include <string>

// The journal's file name in the players' folder.
extern const wchar_t kJournalName[];
// The suffixes of the main file and its two backups.
extern const wchar_t kMainSuffix[];
extern const wchar_t kSaveBackupSuffix[];
extern const wchar_t kReadBackBackupSuffix[];

// int32 count of UTF-16 units, then the units (none for 0). Returns the count, -1 when a write
// fails.
int WriteCountedString(FILE* stream, const std::wstring& text);
// Reads a counted string of at most 199 units into `text`: its length, or -1 (and `text`
// empty) when the count or the units cannot be read or the count is negative.
int ReadCountedString(FILE* stream, std::wstring& text);
// The counted string of the journal file into `name`; its length, or -1 with `name` untouched.
int ReadJournalName(FILE* stream, std::wstring& name);

// Copies the main file over its save backup / read-back backup.
bool MakeSaveBackup(const std::wstring& mainPath);
bool MakeReadBackBackup(const std::wstring& mainPath);
// Copies the save backup / read-back backup over the main file.
bool RestoreFromSaveBackup(const std::wstring& mainPath);
bool RestoreFromReadBackBackup(const std::wstring& mainPath);
// Writes the journal naming the main file's save backup / read-back backup.
bool WriteJournalSaveBackup(const std::wstring& journalPath, const std::wstring& mainPath);
bool WriteJournalReadBackBackup(const std::wstring& journalPath, const std::wstring& mainPath);
// Writes the journal holding `text`.
bool WriteJournal(const std::wstring& journalPath, const std::wstring& text);
// True when the journal's text is the main file name followed by ".olds" / ".oldr".
bool IsSaveBackupName(const std::wstring& mainName, const std::wstring& journal);
bool IsReadBackBackupName(const std::wstring& mainName, const std::wstring& journal);

// Splits at the first ':' (drive, up to and including it), the last '/' or '\' (folder, up to
// and including it) and the last '.' behind the folder (extension from the '.' on); the title
// lies between. Any output may be null.
void SplitPath(const std::wstring& path, std::wstring* drive, std::wstring* folder,
               std::wstring* title, std::wstring* extension);
