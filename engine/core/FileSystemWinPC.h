// This platform's file system class and the process-wide file system: created by the first
// accessor call, destroyed (and forgotten, so that the next call makes a fresh one) by
// GlobalFileSystemDestroy. The accessor takes no lock.
#pragma once

#include "core/BaseFileSystem.h"

namespace zelfile {

class CFileSystemWinPC : public CBaseFileSystem {
 public:
  CFileSystemWinPC() = default;
  ~CFileSystemWinPC() override;
};

CBaseFileSystem* CGlobalFileSystemGetInstance();
CFileSystemWinPC* CGlobalFileSystemGetInstance2();
void GlobalFileSystemDestroy();
// Whether the singleton exists, without making it.
bool GlobalFileSystemExists();
// Replaces the singleton with `fileSystem` (owned from then on); the previous one is deleted.
// For tests that watch what callers register.
void SetGlobalFileSystemForTest(CFileSystemWinPC* fileSystem);

}  // namespace zelfile
