/*
 * Owns the process-wide file system pointer that the accessors, the existence check and the
 * destroy function all work on.
 */
#include "core/FileSystemWinPC.h"

#include "core/GlobalInstance.h"

namespace zelfile {

namespace {
CFileSystemWinPC* g_fileSystem = nullptr;
}

CFileSystemWinPC::~CFileSystemWinPC() { Release(); }

CBaseFileSystem* CGlobalFileSystemGetInstance() { return CGlobalFileSystemGetInstance2(); }

CFileSystemWinPC* CGlobalFileSystemGetInstance2() {
  return zelcore::GetOrCreateGlobal(g_fileSystem);
}

void SetGlobalFileSystemForTest(CFileSystemWinPC* fileSystem) {
  // The old object goes first; passing null leaves the slot empty, so the next accessor call
  // creates one.
  zelcore::DestroyGlobal(g_fileSystem);
  g_fileSystem = fileSystem;
}

bool GlobalFileSystemExists() { return g_fileSystem != nullptr; }

void GlobalFileSystemDestroy() { zelcore::DestroyGlobal(g_fileSystem); }

}  // namespace zelfile
