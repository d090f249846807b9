#include "core/FileSystemWinPC.h"

namespace zelfile {

namespace {
CFileSystemWinPC* g_fileSystem = nullptr;
}

CFileSystemWinPC::~CFileSystemWinPC() { Release(); }

CBaseFileSystem* CGlobalFileSystemGetInstance() { return CGlobalFileSystemGetInstance2(); }

CFileSystemWinPC* CGlobalFileSystemGetInstance2() {
  if (!g_fileSystem) g_fileSystem = new CFileSystemWinPC;
  return g_fileSystem;
}

void GlobalFileSystemDestroy() {
  CBaseFileSystem* fileSystem = g_fileSystem;
  g_fileSystem = nullptr;
  delete fileSystem;
}

}  // namespace zelfile
