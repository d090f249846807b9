// The texture loader's reading and classification by content.
#include "render/BaseTextureLoader.h"

#include <new>

#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "core/FileWinPC.h"

namespace zelcore {

// Brings one image at a time into memory, from the file system or from bytes the caller passes,
// tags it by its leading bytes and has the derived loader decode it. m_data is only a view: the
// bytes belong to the file object, to m_ownBuffer or to the caller, so it must be dropped before
// its source goes. TestFile fills m_data, m_size and m_kind, and decoding and size queries then
// work on them.
static const wchar_t* const kSource = L"..\\Core\\Source\\Render\\BaseTextureLoader";

CBaseTextureLoader::CBaseTextureLoader() : m_file(new (std::nothrow) zelfile::CFileWinPC()) {}

CBaseTextureLoader::~CBaseTextureLoader() {
  Release();
  delete m_file;
  m_file = nullptr;
}

void CBaseTextureLoader::FreeOwnBuffer() {
  // Only a view into the own buffer is dropped with it; an m_data that points to the file object's
  // or the caller's bytes stays as it is.
  if (!m_ownBuffer.empty() && m_data == m_ownBuffer.data()) {
    m_data = nullptr;
    m_size = 0;
  }
  m_ownBuffer.clear();
  m_ownBuffer.shrink_to_fit();
}

// The first four bytes are read as a little-endian number whatever the host's order: EE 0A 00 00
// gives 0x0AEE = 2798. That kind also needs "ZEL" at offsets 4 to 6, hence at least 7 bytes; DA 0C
// 00 00 gives 3290 and needs only the four.
void CBaseTextureLoader::ClassifyByContent() {
  m_kind = KIND_OTHER;
  if (!m_data || m_size < 4) return;
  const uint32_t first = uint32_t(m_data[0]) | uint32_t(m_data[1]) << 8 |
                         uint32_t(m_data[2]) << 16 | uint32_t(m_data[3]) << 24;
  if (first == uint32_t(KIND_SCRAMBLED) && m_size >= 7 && m_data[4] == 'Z' && m_data[5] == 'E' &&
      m_data[6] == 'L') {
    m_kind = KIND_SCRAMBLED;
  } else if (first == uint32_t(KIND_JPEG_ALPHA)) {
    m_kind = KIND_JPEG_ALPHA;
  }
}

int CBaseTextureLoader::TestFilePlatform(const wchar_t* name) {
  (void)name;
  ClassifyByContent();
  return 1;
}

int CBaseTextureLoader::TestFilePlatform() {
  ClassifyByContent();
  return 1;
}

int CBaseTextureLoader::TestFile(const wchar_t* name) {
  if (!m_file || !name) return 0;
  m_name = name;
  // Opening replaces the file object's buffer, so the current data goes first.
  FreeOwnBuffer();
  m_data = nullptr;
  m_size = 0;
  m_kind = KIND_OTHER;
  if (!m_file->OpenFS(name, 1, false, 2)) return 0;
  const uint32_t size = m_file->Size();
  if (size < 4) return ZEL_FAIL(0, "", kSource, L"TestFile. Invalid size file %s", name);
  const uint8_t* buffer = m_file->GetBuffer();
  if (!buffer) return ZEL_FAIL(0, "", kSource, L"TestFile. No new memory. File %s", name);
  // No copy is made: m_data points straight into the file object's buffer, so the file must not be
  // closed or reopened while the data is in use.
  m_data = buffer;
  m_size = size;
  return TestFilePlatform();
}

HRESULT CBaseTextureLoader::CreateTextureFromFile(const wchar_t* name, ED3D_USAGE usage,
                                                  CBaseTexture** out, int& width, int& height,
                                                  bool& language, bool pow2, bool mip) {
  if (!TestFile(name)) {
    if (m_errorLog) {
      ZEL_LOG_ERROR("", kSource, L"CreateTextureFromFile. Load file in memory. File %s", name ? name : L"");
    }
    return E_FAIL;
  }
  if (!LoadTexturePlatform(usage, out, width, height, language, pow2, mip)) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"CreateTextureFromFile. LoadTexturePlatform. File %s", name);
  }
  return S_OK;
}

HRESULT CBaseTextureLoader::CreateTextureFromFile(const wchar_t* name, unsigned char* data,
                                                  uint32_t size, ED3D_USAGE usage,
                                                  CBaseTexture** out, int& width, int& height,
                                                  bool& language, bool pow2, bool mip) {
  if (!data || size < 4) {
    return ZEL_FAIL(E_FAIL, "", kSource,
                    L"CBaseTextureLoader::CreateTextureFromFile. Invalid size file or point buffer");
  }
  if (m_file) m_file->Close();
  FreeOwnBuffer();
  m_name = name ? name : L"";
  m_data = data;
  m_size = size;
  TestFilePlatform(m_name.c_str());
  // The result is held so that Release runs after a failure too; otherwise m_data would still
  // point at the caller's bytes after the return.
  const int loaded = LoadTexturePlatform(usage, out, width, height, language, pow2, mip);
  // The caller's bytes are not kept beyond this call.
  Release();
  if (!loaded) return ZEL_FAIL(E_FAIL, "", kSource, L"CreateTextureFromFile. LoadTexturePlatform. Create from memory");
  return S_OK;
}

HRESULT CBaseTextureLoader::GetTextureRealSize(const wchar_t* name, int& width, int& height) {
  width = height = 0;
  if (!TestFile(name)) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"GetTextureRealSize. Load file in memory. File %s", name ? name : L"");
  }
  if (!GetPlatformTextureRealSize(width, height)) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"GetTextureRealSize. GetPlatformTextureRealSize. File %s", name);
  }
  return S_OK;
}

void CBaseTextureLoader::Release() {
  FreeOwnBuffer();
  m_data = nullptr;
  m_size = 0;
  m_kind = KIND_OTHER;
}

bool CBaseTextureLoader::GetTempFileLanguage() { return m_file ? m_file->IsLanguage() : false; }

const wchar_t* CBaseTextureLoader::GetTempFileFullPath() {
  return m_file ? m_file->GetFullName() : L"";
}

int CBaseTextureLoader::GetTypeFind() {
  zelfile::CBaseFileSystem* fileSystem = zelfile::CGlobalFileSystemGetInstance();
  return fileSystem ? fileSystem->GetFindType() : 0;
}

// Unlike Release this also closes the file object, whose buffer m_data may view, so m_data is
// cleared even when the own buffer was not in use. m_kind keeps its value.
void CBaseTextureLoader::CloseOpenFiles() {
  if (m_file) m_file->Close();
  FreeOwnBuffer();
  m_data = nullptr;
  m_size = 0;
}

}  // namespace zelcore
