// Files on disk for the engine: C streams, attributes, read-only mappings and folder
// enumeration in the first-file/next-file style, all by wide engine paths.
//
// Every path is found on disk without regard to case (PathCase.h), so the engine's lower-case
// paths reach files that keep their authored names. A file created through OpenStream keeps
// the spelling it was given for the components that do not exist yet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/os/WinTypes.h"

namespace zelos {

const DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
const DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
const DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

// A C stream on the file; `mode` is the C library's ("rb", "w", ...). Null on failure.
FILE* OpenStream(const wchar_t* path, const char* mode);

// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_NORMAL for anything else that exists,
// INVALID_FILE_ATTRIBUTES when nothing is there.
DWORD GetFileAttributes(const wchar_t* path);
// True when a file (not a folder) is there.
bool IsExistingFile(const wchar_t* path);

// Read-only mapping of a whole existing file. Each handle is closed by its own call; a view
// stays valid after its mapping handle is closed, until it is unmapped.
typedef struct SOsFile* HOSFILE;
typedef struct SOsMapping* HOSMAPPING;
// Null when the file cannot be opened for reading.
HOSFILE OpenFileForMapping(const wchar_t* path);
uint64_t GetFileSize(HOSFILE file);
// Null for an empty file or a null handle.
HOSMAPPING CreateFileMapping(HOSFILE file);
// The whole file, read-only; null on failure.
const void* MapViewOfFile(HOSMAPPING mapping);
// `size` is the file size the view was made with.
void UnmapViewOfFile(const void* view, uint64_t size);
void CloseMapping(HOSMAPPING mapping);
void CloseFile(HOSFILE file);

// One entry of a folder enumeration.
struct SFindData {
  DWORD dwFileAttributes = 0;
  wchar_t cFileName[MAX_PATH] = {0};
};
typedef struct SFindSearch* HFINDSEARCH;
// Starts enumerating `pattern`: a name pattern with '*' and '?' (matched without regard to
// case; "*.*" matches every name), optionally after a folder. "." and ".." are listed as
// folders. Fills `data` with the first entry; null when nothing matches or the folder cannot
// be read.
HFINDSEARCH FindFirstFile(const wchar_t* pattern, SFindData* data);
// The next entry; false at the end.
bool FindNextFile(HFINDSEARCH search, SFindData* data);
void FindClose(HFINDSEARCH search);

// The root folders of the machine: only "/" here.
std::vector<std::wstring> GetLogicalDrives();

}  // namespace zelos
