// zelcore::CBaseVertexBufferManager: owns every vertex buffer behind the CVertexBuffer
// handles, the eight stream bindings and the named vertex declarations, and sends what changed
// before each draw (platform class). This first form gives every buffer a heap of its own (no
// packing of small buffers into shared heaps yet) and keeps nothing over a device re-creation.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/os/WinTypes.h"
#include "render/RenderTypes.h"

namespace zelcore {

class CVertexBuffer;
struct SPreDrawInfo;

class CBaseVertexBufferManager {
 public:
  static constexpr unsigned kStreams = 8;

  CBaseVertexBufferManager();
  virtual ~CBaseVertexBufferManager();

  CBaseVertexBufferManager(const CBaseVertexBufferManager&) = delete;
  CBaseVertexBufferManager& operator=(const CBaseVertexBufferManager&) = delete;

  virtual HRESULT DeleteNullPoint() { return 0; }
  virtual HRESULT ReInit() { return 0; }
  virtual HRESULT PreReInit() { return 0; }
  virtual void SetTypeFreeMemory(DWORD mode) { m_freeMemoryMode = mode; }
  virtual void SetMaxVertexHeap(unsigned count) { m_maxVertexHeap = count; }
  // Makes `out` a new buffer of `bytes` bytes (filled from `data` when it is not null). 0 or
  // E_FAIL (out stays empty).
  virtual HRESULT CreateVertexBuffer(unsigned bytes, unsigned elementSize, ED3D_USAGE usage,
                                     DWORD fvf, const void* data, CVertexBuffer& out, int share);
  HRESULT CreateVertexBuffer(unsigned bytes, unsigned elementSize, DWORD fvf, const void* data,
                             CVertexBuffer& out, int share) {
    return CreateVertexBuffer(bytes, elementSize, D3D_USAGE_DEFAULT, fvf, data, out, share);
  }
  virtual HRESULT DeleteVertexBuffer(CVertexBuffer& buffer, int force);
  virtual HRESULT AddRefVertexBuffer(const CVertexBuffer& source, CVertexBuffer& target);
  virtual HRESULT CloneVertexBuffer(CVertexBuffer& source, CVertexBuffer& target);
  virtual int SetDataBuffer(const CVertexBuffer& buffer, unsigned long offset, void* data,
                            unsigned long length);
  virtual int LockBuffer(const CVertexBuffer& buffer, void** out, DWORD type);
  virtual int LockBuffer(const CVertexBuffer& buffer, unsigned offset, unsigned size, void** out,
                         DWORD type);
  virtual int UnlockBuffer(const CVertexBuffer& buffer);
  virtual void UnlockAllBuffers(int warn);
  virtual HRESULT FreeNullMemory() { return 0; }
  // A stream of 8 or more is ignored (0); an empty handle: E_FAIL.
  virtual HRESULT SetVertexBuffer(unsigned stream, const CVertexBuffer& buffer, unsigned offset);
  virtual void AddInfoBuffer(DWORD usage, DWORD fvf, unsigned heapBytes);
  virtual void AddLogInfoForBuffers() {}
  virtual void ClearTempInfo();
  virtual HRESULT Release();
  virtual int PreReset() { return 1; }
  virtual int Reset() { return 1; }
  virtual void PreDraw(SPreDrawInfo& info, bool force) = 0;
  // -1 for an unknown name (case-sensitive).
  virtual int GetDeclarationID(const wchar_t* name);
  virtual HRESULT GetNameDeclaration(int id, wchar_t* out);
  virtual HRESULT BindDeclaration(int id);

  // Bytes of all existing device buffers, engine-wide.
  static uint32_t GetUseVertexMemory() { return s_useVertexMemory; }

 protected:
  struct SHeap {
    bool Live = false;
    DWORD FVF = 0;
    uint32_t Usage = 0;
    uint32_t Capacity = 0;
    uint32_t ElementSize = 0;
    int32_t RefCount = 0;
    int32_t LockCount = 0;
  };
  struct SStream {
    int32_t Heap = -1;
    int32_t SubBuffer = -1;
    uint32_t Offset = 0;
    bool Changed = false;
  };

  // Platform side of one heap; each returns false on failure (after logging).
  virtual bool CreatePlatformHeap(int heap) = 0;
  virtual bool LockPlatformHeap(int heap, unsigned offset, unsigned size, void** out) = 0;
  virtual bool UnlockPlatformHeap(int heap) = 0;
  virtual void DeletePlatformHeap(int heap) = 0;

  bool IsValidBufferID(const CVertexBuffer& buffer, const wchar_t* caller) const;
  void FreeHeap(int heap);
  void AddDeclarationName(const std::wstring& name);
  void ClearDeclarationNames();

  DWORD m_freeMemoryMode = 0;
  unsigned m_maxVertexHeap = 2;
  std::vector<SHeap> m_heaps;
  std::vector<int> m_freeHeaps;
  SStream m_streams[kStreams];
  std::map<std::wstring, int> m_declarationIDs;
  std::vector<std::wstring> m_declarationNames;
  int m_currentDeclaration = -1;
  bool m_streamsChanged = false;
  bool m_declarationChanged = false;

  static uint32_t s_useVertexMemory;
};

}  // namespace zelcore
