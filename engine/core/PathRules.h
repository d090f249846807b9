// The engine's path rules: every path that is stored or compared is in normal form (lower
// case, '/' as the only separator, runs of separators collapsed except after a ':', blanks
// trimmed; folders end with '/'). Joining, separators, the full-path test, name and folder
// extraction and a bounded wide copy. None of these touches the disk.
#pragma once

#include <string>

namespace zel {

// Normal form in place. `replace` becomes `separator`; with keepAfterColon a run of separators
// after ':' stays whole ("c://x").
void NormalizePath(wchar_t* path, wchar_t replace = L'\\', wchar_t separator = L'/',
                   bool keepAfterColon = true);
void NormalizePath(std::wstring& path, wchar_t replace = L'\\', wchar_t separator = L'/',
                   bool keepAfterColon = true);
// Appends the normal form of `source` (null: nothing) to `target`.
void NormalizePath(const wchar_t* source, std::wstring& target, wchar_t replace = L'\\',
                   wchar_t separator = L'/', bool keepAfterColon = true);

// Joins `part` to `path` with exactly one '/' at the seam; an empty path takes the part as it
// is, a null or empty part changes nothing.
void AppendPath(std::wstring& path, const wchar_t* part, wchar_t replace = L'\\',
                wchar_t separator = L'/');
void AppendPath(std::wstring& path, const std::wstring& part, wchar_t replace = L'\\',
                wchar_t separator = L'/');

// Appends `separator` unless the path is empty or already ends with '\' or '/'.
void AddTrailingSeparator(std::wstring& path, wchar_t separator = L'/');
void RemoveLeadingSeparators(std::wstring& path);

// True for a path that begins with '/' or has a ':' before any '.', '/' or '\'.
bool IsFullPath(const wchar_t* path);
inline bool IsFullPath(const std::wstring& path) { return IsFullPath(path.c_str()); }

// Appends the name and extension of `path` (what follows its last '/', '\' or ':').
void ExtractFileName(const wchar_t* path, std::wstring& name);
// Appends the drive and folder of `path`, up to and including its last '/', '\' or ':'.
void ExtractFilePath(const wchar_t* path, std::wstring& folder);

// Copies at most size - 1 characters and terminates. A null buffer or a size of 1 or less
// leaves the buffer untouched; a null source gives "". Returns the characters copied.
int CopyWideString(wchar_t* buffer, int size, const wchar_t* source);

}  // namespace zel
