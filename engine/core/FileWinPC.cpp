/*
 * Forms full names and opens whole files as read-only memory views. OpenMapFile fills in the
 * buffer, size and kind, and CloseMapFile relies on them to choose how to release the buffer.
 */
#include "core/FileWinPC.h"

#include "core/DebugLog.h"
#include "core/FolderFunctions.h"
#include "core/PathRules.h"

namespace zelfile {

namespace {
const wchar_t kSourceFile[] = L"..\\FileSystem\\Source\\WinPC\\FileWinPC";
}

// Closing must happen here: once this destructor ends, virtual calls no longer reach this class's
// CloseMapFile.
CFileWinPC::~CFileWinPC() { Close(); }

void CFileWinPC::GetCoorectFullName(const std::wstring& name, std::wstring& fullName) {
  if (zel::IsFullPath(name)) {
    fullName = name;
  } else {
    // Copied at once, because the returned buffer is shared and the next call overwrites it.
    fullName = zel::GetCurrentDirectoryW();
    zel::AppendPath(fullName, name);
  }
  zel::NormalizePath(fullName);
}

bool CFileWinPC::OpenMapFile(int mode) {
  if (mode != 1) return OpenStreamFile(mode);
  m_fileHandle = zelos::OpenFileForMapping(m_fullName.c_str());
  // Nothing is held yet, so this returns false without a log line.
  if (!m_fileHandle) return false;
  // Each failure below releases the file, logs `message` with the full name and gives false.
  auto fail = [this](const wchar_t* message) {
    m_size = 0;
    zelos::CloseFile(m_fileHandle);
    m_fileHandle = nullptr;
    return ZEL_FAIL(false, "", kSourceFile, message, m_fullName.c_str());
  };
  const uint64_t size = zelos::GetFileSize(m_fileHandle);
  m_size = static_cast<DWORD>(size);
  // An empty file has no bytes to map, so it is rejected before a mapping is requested.
  if (size == 0) return fail(L"CFileWinPC::OpenMapFile. Null size file : %s");
  zelos::HOSMAPPING mapping = zelos::CreateFileMapping(m_fileHandle);
  if (!mapping) return fail(L"CFileWinPC::OpenMapFile. CreateFileMapping file : %s");
  const void* view = zelos::MapViewOfFile(mapping);
  // The view stays usable after its mapping is closed, so only the file handle and the view are
  // kept.
  zelos::CloseMapping(mapping);
  if (!view) return fail(L"CFileWinPC::OpenMapFile. MapViewOfFile file : %s");
  // The view is read-only; the object never writes through its buffer.
  m_buffer = static_cast<uint8_t*>(const_cast<void*>(view));
  m_mode = 1;
  m_position = 0;
  m_open = true;
  m_kind = FILE_KIND_MAPPED;
  return true;
}

void CFileWinPC::CloseMapFile() {
  if (m_kind == FILE_KIND_MAPPED && m_fileHandle) {
    // Unmapping needs the mapped length, so m_size must still be intact here.
    zelos::UnmapViewOfFile(m_buffer, m_size);
  } else {
    delete[] m_buffer;
  }
  m_buffer = nullptr;
  zelos::CloseFile(m_fileHandle);
  m_fileHandle = nullptr;
}

}  // namespace zelfile
