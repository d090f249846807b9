// The platform-neutral half of the vertex-buffer manager: heaps with reference counts, stream
// bindings and declaration names.
#include "render/BaseVertexBufferManager.h"

#include <cstring>
#include <cwchar>

#include "core/DebugLog.h"
#include "render/VertexBuffer.h"

namespace zelcore {

static const wchar_t* const kSource = L"..\\Core\\Source\\Render\\BaseVertexBufferManager";

uint32_t CBaseVertexBufferManager::s_useVertexMemory = 0;

CBaseVertexBufferManager::CBaseVertexBufferManager() = default;

// Heaps are platform objects: the platform class releases them in its own destructor.
CBaseVertexBufferManager::~CBaseVertexBufferManager() = default;

bool CBaseVertexBufferManager::IsValidBufferID(const CVertexBuffer& buffer,
                                               const wchar_t* caller) const {
  if (buffer.Manager == this && buffer.HeapID >= 0 && size_t(buffer.HeapID) < m_heaps.size() &&
      buffer.SubBufferID == 0 && m_heaps[size_t(buffer.HeapID)].Live)
    return true;
  ZEL_LOG_ERROR("", kSource, L"%ls. Invalid ID vertex buffer. ID = %i IDL = %i", caller,
                buffer.HeapID, buffer.SubBufferID);
  return false;
}

HRESULT CBaseVertexBufferManager::CreateVertexBuffer(unsigned bytes, unsigned elementSize,
                                                     ED3D_USAGE usage, DWORD fvf,
                                                     const void* data, CVertexBuffer& out,
                                                     int share) {
  (void)share;
  DeleteVertexBuffer(out, 0);
  if (bytes == 0) {
    ZEL_LOG_ERROR("", kSource, L"CreateVertexBuffer. Zero size.");
    return E_FAIL;
  }
  int heap;
  if (!m_freeHeaps.empty()) {
    heap = m_freeHeaps.back();
    m_freeHeaps.pop_back();
  } else {
    heap = int(m_heaps.size());
    m_heaps.emplace_back();
  }
  SHeap& record = m_heaps[size_t(heap)];
  record = SHeap();
  record.FVF = fvf;
  record.Usage = usage;
  record.Capacity = bytes;
  record.ElementSize = elementSize;
  if (!CreatePlatformHeap(heap)) {
    m_freeHeaps.push_back(heap);
    return E_FAIL;
  }
  record.Live = true;
  record.RefCount = 1;
  s_useVertexMemory += bytes;
  out.HeapID = heap;
  out.SubBufferID = 0;
  out.FVF = fvf;
  out.Usage = usage;
  out.Length = bytes;
  out.ElementSize = elementSize;
  out.Offset = 0;
  out.Manager = this;
  if (data && !SetDataBuffer(out, 0, const_cast<void*>(data), bytes)) {
    DeleteVertexBuffer(out, 1);
    return E_FAIL;
  }
  return 0;
}

void CBaseVertexBufferManager::FreeHeap(int heap) {
  SHeap& record = m_heaps[size_t(heap)];
  DeletePlatformHeap(heap);
  s_useVertexMemory -= record.Capacity;
  record = SHeap();
  for (SStream& stream : m_streams) {
    if (stream.Heap == heap) {
      stream = SStream();
      stream.Changed = true;
      m_streamsChanged = true;
    }
  }
  m_freeHeaps.push_back(heap);
}

HRESULT CBaseVertexBufferManager::DeleteVertexBuffer(CVertexBuffer& buffer, int force) {
  if (buffer.Manager != this || buffer.Empty()) {
    buffer.Zero();
    return 0;
  }
  HRESULT result = 0;
  if (IsValidBufferID(buffer, L"DeleteVertexBuffer")) {
    SHeap& record = m_heaps[size_t(buffer.HeapID)];
    if (--record.RefCount <= 0 || force) FreeHeap(buffer.HeapID);
  } else {
    result = E_FAIL;
  }
  buffer.Zero();
  return result;
}

HRESULT CBaseVertexBufferManager::AddRefVertexBuffer(const CVertexBuffer& source,
                                                     CVertexBuffer& target) {
  if (&source == &target) return 0;
  if (!IsValidBufferID(source, L"AddRefVertexBuffer")) return E_FAIL;
  m_heaps[size_t(source.HeapID)].RefCount++;
  if (target.Manager) target.Manager->DeleteVertexBuffer(target, 0);
  target.HeapID = source.HeapID;
  target.SubBufferID = source.SubBufferID;
  target.FVF = source.FVF;
  target.Usage = source.Usage;
  target.Length = source.Length;
  target.ElementSize = source.ElementSize;
  target.Offset = source.Offset;
  target.Manager = this;
  return 0;
}

HRESULT CBaseVertexBufferManager::CloneVertexBuffer(CVertexBuffer& source, CVertexBuffer& target) {
  if (!IsValidBufferID(source, L"CloneVertexBuffer")) return E_FAIL;
  void* bytes = nullptr;
  if (!LockBuffer(source, &bytes, 0) || !bytes) return E_FAIL;
  std::vector<uint8_t> copy(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + source.Length);
  UnlockBuffer(source);
  return CreateVertexBuffer(source.Length, source.ElementSize, source.Usage, source.FVF,
                            copy.data(), target, 0);
}

int CBaseVertexBufferManager::SetDataBuffer(const CVertexBuffer& buffer, unsigned long offset,
                                            void* data, unsigned long length) {
  if (!data || !IsValidBufferID(buffer, L"SetDataBuffer")) return 0;
  if (length == 0) length = buffer.Length;
  if (offset > buffer.Length || length > buffer.Length - offset) {
    ZEL_LOG_ERROR("", kSource, L"SetDataBuffer. Invalid input data. ID vertex buffer ID = %i IDL = %i",
                  buffer.HeapID, buffer.SubBufferID);
    return 0;
  }
  void* bytes = nullptr;
  if (!LockPlatformHeap(buffer.HeapID, unsigned(offset), unsigned(length), &bytes) || !bytes) {
    ZEL_LOG_ERROR("", kSource,
                  L"SetDataBuffer. LockPlatformVertexBuffer. Null buffer data. ID vertex buffer ID = %i IDL = %i",
                  buffer.HeapID, buffer.SubBufferID);
    return 0;
  }
  std::memcpy(bytes, data, length);
  UnlockPlatformHeap(buffer.HeapID);
  return 1;
}

int CBaseVertexBufferManager::LockBuffer(const CVertexBuffer& buffer, void** out, DWORD type) {
  return LockBuffer(buffer, 0, 0, out, type);
}

int CBaseVertexBufferManager::LockBuffer(const CVertexBuffer& buffer, unsigned offset,
                                         unsigned size, void** out, DWORD type) {
  (void)type;
  if (!out || !IsValidBufferID(buffer, L"LockBuffer")) return 0;
  *out = nullptr;
  if (size == 0) size = buffer.Length > offset ? buffer.Length - offset : 0;
  if (offset > buffer.Length || size > buffer.Length - offset) {
    ZEL_LOG_ERROR("", kSource, L"LockBuffer. Invalid range. ID = %i IDL = %i", buffer.HeapID,
                  buffer.SubBufferID);
    return 0;
  }
  if (!LockPlatformHeap(buffer.HeapID, offset, size, out) || !*out) return 0;
  m_heaps[size_t(buffer.HeapID)].LockCount++;
  return 1;
}

int CBaseVertexBufferManager::UnlockBuffer(const CVertexBuffer& buffer) {
  if (!IsValidBufferID(buffer, L"UnlockBuffer")) return 0;
  SHeap& record = m_heaps[size_t(buffer.HeapID)];
  if (record.LockCount <= 0) return 1;
  record.LockCount--;
  return UnlockPlatformHeap(buffer.HeapID) ? 1 : 0;
}

void CBaseVertexBufferManager::UnlockAllBuffers(int warn) {
  for (size_t heap = 0; heap < m_heaps.size(); ++heap) {
    SHeap& record = m_heaps[heap];
    if (!record.Live) continue;
    if (record.LockCount > 0 && warn)
      ZEL_LOG_WARNING("", kSource, L"UnlockAllBuffers. iRefLock > 0  ID = %i IDL = %i", int(heap), 0);
    while (record.LockCount > 0) {
      record.LockCount--;
      UnlockPlatformHeap(int(heap));
    }
  }
}

HRESULT CBaseVertexBufferManager::SetVertexBuffer(unsigned stream, const CVertexBuffer& buffer,
                                                  unsigned offset) {
  if (buffer.HeapID == -1) {
    ZEL_LOG_ERROR("", kSource, L"SetVertexBuffer. Invalid ID vertex buffer. ID = %i", buffer.HeapID);
    return E_FAIL;
  }
  if (stream >= kStreams) return 0;
  SStream& bound = m_streams[stream];
  if (bound.Heap == buffer.HeapID && bound.SubBuffer == buffer.SubBufferID && bound.Offset == offset)
    return 0;
  if (!IsValidBufferID(buffer, L"SetVertexBuffer")) return E_FAIL;
  bound.Heap = buffer.HeapID;
  bound.SubBuffer = buffer.SubBufferID;
  bound.Offset = offset;
  bound.Changed = true;
  m_streamsChanged = true;
  return 0;
}

void CBaseVertexBufferManager::AddInfoBuffer(DWORD usage, DWORD fvf, unsigned heapBytes) {
  (void)usage;
  (void)fvf;
  (void)heapBytes;
}

void CBaseVertexBufferManager::ClearTempInfo() {
  for (SStream& stream : m_streams) stream = SStream();
  m_currentDeclaration = -1;
  m_streamsChanged = false;
  m_declarationChanged = false;
}

HRESULT CBaseVertexBufferManager::Release() {
  bool leftOver = false;
  for (size_t heap = 0; heap < m_heaps.size(); ++heap) {
    if (!m_heaps[heap].Live) continue;
    leftOver = true;
    FreeHeap(int(heap));
  }
  if (leftOver) ZEL_LOG_ERROR("", kSource, L"Release. No free memory!!!");
  m_heaps.clear();
  m_freeHeaps.clear();
  ClearTempInfo();
  return E_FAIL;
}

int CBaseVertexBufferManager::GetDeclarationID(const wchar_t* name) {
  auto it = name ? m_declarationIDs.find(name) : m_declarationIDs.end();
  return it == m_declarationIDs.end() ? -1 : it->second;
}

HRESULT CBaseVertexBufferManager::GetNameDeclaration(int id, wchar_t* out) {
  if (!out || id < 0 || size_t(id) >= m_declarationNames.size()) {
    ZEL_LOG_WARNING("", kSource,
                    L"CBaseVertexBufferManager::GetNameDeclaration. Invalid ID vertex declaration. ID = %i",
                    id);
    return E_FAIL;
  }
  std::wcsncpy(out, m_declarationNames[size_t(id)].c_str(), 22);
  out[22] = 0;
  return 0;
}

HRESULT CBaseVertexBufferManager::BindDeclaration(int id) {
  if (id == m_currentDeclaration) return 0;
  if (id < 0 || size_t(id) >= m_declarationNames.size()) {
    ZEL_LOG_ERROR("", kSource, L"BindDeclaration. Invalid ID vertex declaration. ID = %i", id);
    return E_FAIL;
  }
  m_currentDeclaration = id;
  m_declarationChanged = true;
  m_streamsChanged = true;
  return 0;
}

void CBaseVertexBufferManager::AddDeclarationName(const std::wstring& name) {
  m_declarationIDs.emplace(name, int(m_declarationNames.size()));
  m_declarationNames.push_back(name);
}

void CBaseVertexBufferManager::ClearDeclarationNames() {
  m_declarationIDs.clear();
  m_declarationNames.clear();
  m_currentDeclaration = -1;
}

}  // namespace zelcore
