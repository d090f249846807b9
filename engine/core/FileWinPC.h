// This platform's file object: full names are formed against the process's current folder,
// and whole disk files are mapped read-only into memory for mode 1.
#pragma once

#include "core/BaseFile.h"
#include "platform/os/FileOs.h"

namespace zelfile {

class CFileWinPC : public CBaseFile {
 public:
  CFileWinPC() = default;
  explicit CFileWinPC(const wchar_t* name) : CBaseFile(name) {}
  explicit CFileWinPC(const char* name) : CBaseFile(name) {}
  ~CFileWinPC() override;

 protected:
  void GetCoorectFullName(const std::wstring& name, std::wstring& fullName) override;
  // Mode 1 maps the file (logging why when it cannot); other modes open a stream.
  bool OpenMapFile(int mode) override;
  void CloseMapFile() override;

  zelos::HOSFILE m_fileHandle = nullptr;  // held while the file is mapped
};

}  // namespace zelfile
