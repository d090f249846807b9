// zelcore::CBaseVertexBufferManager: owns every vertex buffer behind the CVertexBuffer handles.
// Small buffers (sub-buffers) are packed into a few large platform buffers (heaps), one heap
// family per vertex format (FVF) and usage, with a reference count per sub-buffer; holes are
// closed by moving sub-buffers down. Platform buffers are locked lazily and really unlocked at
// frame boundaries and before they are drawn. The manager also keeps the eight stream bindings
// and the table of named vertex declarations, and sends what changed before each draw
// (platform class). Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/os/WinTypes.h"
#include "render/RenderTypes.h"

namespace zelcore {

class CVertexBuffer;
class CBaseVertexBuffer;
class CBaseVertexDeclaration;
struct SPreDrawInfo;

class CBaseVertexBufferManager {
 public:
  static constexpr unsigned kStreams = 8;
  // GetNameDeclaration writes at most this many characters, the terminating zero included.
  static constexpr size_t kDeclarationNameSize = 23;

  CBaseVertexBufferManager();
  virtual ~CBaseVertexBufferManager();

  CBaseVertexBufferManager(const CBaseVertexBufferManager&) = delete;
  CBaseVertexBufferManager& operator=(const CBaseVertexBufferManager&) = delete;

  // Compacts every live heap; 0.
  virtual HRESULT DeleteNullPoint();

 protected:
  // Moves the live sub-buffers of one heap down over the holes; E_FAIL when the heap is locked.
  virtual HRESULT DeleteNullPoint(int heap);
  // Drops the trailing freed entries of a heap's sub-buffer table.
  virtual void DeleteFreeBuffers(int heap);
  // Platform side of a heap; int results are 1 for success and 0 (logged) for failure. `out`
  // of CreatePlatformVertexBuffer is owned by the manager afterwards.
  virtual int CreatePlatformVertexBuffer(DWORD bytes, unsigned elementSize, ED3D_USAGE usage,
                                         DWORD fvf, CBaseVertexBuffer** out) = 0;
  virtual int LockPlatformVertexBuffer(unsigned offset, unsigned size, void** out, DWORD type,
                                       CBaseVertexBuffer* buffer) = 0;
  virtual int UnlockPlatformVertexBuffer(bool force, CBaseVertexBuffer* buffer) = 0;
  virtual int SetDataPlatformVertexBuffer(unsigned offset, const void* data, DWORD length,
                                          bool unlockNow, CBaseVertexBuffer* buffer) = 0;
  // Releases the device side; the object itself is deleted by the caller.
  virtual int DeletePlatformVertexBuffer(CBaseVertexBuffer* buffer) = 0;
  virtual int DeleteVertexDeclarations() = 0;
  // True when the IDs name an existing heap and sub-buffer entry.
  virtual bool IsValidBufferID(const CVertexBuffer& buffer, const wchar_t* caller);
  // Also checks the length (and, when asked, the element size) against the records; empties
  // the handle when it fails.
  virtual bool IsValidBufferID(CVertexBuffer& buffer, const wchar_t* caller, bool checkElementSize);
  virtual void ClearBufferIDForBuffersStage(int heap);
  virtual void ClearBufferIDForBuffersStage(int heap, int subBuffer);
  virtual void SetUpdateActiveBuffersStage();

 public:
  virtual HRESULT ReInit() { return 0; }
  virtual HRESULT PreReInit() { return 0; }
  // Low 4 bits 0 (the default): deleted sub-buffers are compacted away and emptied heaps freed
  // at once; otherwise that waits for FreeNullMemory / DeleteNullPoint or a forced delete.
  virtual void SetTypeFreeMemory(DWORD mode) { m_freeMemoryMode = uint32_t(mode); }
  // Stored only; nothing is limited by it.
  virtual void SetMaxVertexHeap(unsigned count) { m_maxVertexHeap = count; }
  // Makes `out` a sub-buffer of `bytes` bytes, filled from `data` when it is not null; with
  // `share` it may go into an existing heap of the family. 0, or E_FAIL with `out` empty.
  virtual HRESULT CreateVertexBuffer(unsigned bytes, unsigned elementSize, ED3D_USAGE usage,
                                     DWORD fvf, const void* data, CVertexBuffer& out, int share);
  HRESULT CreateVertexBuffer(unsigned bytes, unsigned elementSize, DWORD fvf, const void* data,
                             CVertexBuffer& out, int share) {
    return CreateVertexBuffer(bytes, elementSize, D3D_USAGE_DEFAULT, fvf, data, out, share);
  }
  // Drops the handle's reference (0 for an empty handle); the handle is empty afterwards.
  virtual HRESULT DeleteVertexBuffer(CVertexBuffer& buffer, int force);
  // Makes `target` one more reference to the source's sub-buffer.
  virtual HRESULT AddRefVertexBuffer(const CVertexBuffer& source, CVertexBuffer& target);
  // Makes `target` a new sub-buffer holding a copy of the source's bytes.
  virtual HRESULT CloneVertexBuffer(CVertexBuffer& source, CVertexBuffer& target);
  // Copies `length` bytes (0: the whole sub-buffer) to `offset` in the sub-buffer; 1 or 0.
  virtual int SetDataBuffer(const CVertexBuffer& buffer, DWORD offset, void* data,
                            DWORD length);
  virtual int LockBuffer(const CVertexBuffer& buffer, void** out, DWORD type);
  // *out points at `offset` in the sub-buffer until the frame's real unlock; 1 or 0.
  virtual int LockBuffer(const CVertexBuffer& buffer, unsigned offset, unsigned size, void** out,
                         DWORD type);
  virtual int UnlockBuffer(const CVertexBuffer& buffer);
  // Really unlocks every heap written or locked since the last call (frame boundary).
  virtual void UnlockAllBuffers(int warn);
  // Frees the platform buffers of the heaps without live sub-buffers; 0.
  virtual HRESULT FreeNullMemory();
  // A stream of 8 or more is ignored (0); an empty or invalid handle: E_FAIL.
  virtual HRESULT SetVertexBuffer(unsigned stream, const CVertexBuffer& buffer, unsigned offset);
  // The heap size of a family; heaps already made keep their capacity.
  virtual void AddInfoBuffer(DWORD usage, DWORD fvf, unsigned heapBytes);
  virtual void AddLogInfoForBuffers() {}
  virtual void ClearTempInfo();
  // Frees everything, whether still referenced or not; always E_FAIL.
  virtual HRESULT Release();
  virtual int PreReset() { return 1; }
  virtual int Reset() { return 1; }
  virtual void PreDraw(SPreDrawInfo& info, bool force) = 0;
  // -1 for an unknown name (case-sensitive).
  virtual int GetDeclarationID(const wchar_t* name);
  // `out` must hold kDeclarationNameSize characters. E_FAIL for an invalid ID.
  virtual HRESULT GetNameDeclaration(int id, wchar_t* out);
  virtual HRESULT BindDeclaration(int id);

  // Bytes of all existing heaps, engine-wide.
  static uint32_t GetUseVertexMemory() { return s_useVertexMemory; }

 protected:
  struct SHeapSizeInfo {
    uint32_t FVF = 0;
    uint32_t Usage = 0;
    uint32_t HeapSize = 0;  // 0 when the entry was made implicitly
    uint32_t HeapCount = 0;
    uint32_t ElementSize = 0;  // of the last shared allocation
    uint32_t InUse = 0;
    uint32_t PeakInUse = 0;
    uint32_t LargestHeap = 0;
  };
  struct SSubBuffer {
    int32_t RefCount = 0;
    uint32_t Offset = 0;
    uint32_t Size = 0;
    int32_t LockCount = 0;
  };
  struct SHeap {
    CBaseVertexBuffer* Buffer = nullptr;  // owned; null after the heap was freed
    uint32_t FVF = 0;
    uint32_t Usage = 0;
    uint32_t Capacity = 0;
    uint32_t TailFree = 0;
    uint32_t TotalFree = 0;
    uint32_t ElementSize = 0;
    std::vector<SSubBuffer> SubBuffers;
    std::vector<int> FreeSubBuffers;
    std::vector<int> LiveSubBuffers;  // allocation order
  };
  struct SStream {
    int32_t Heap = -1;
    int32_t SubBuffer = -1;
    uint32_t Offset = 0;
    bool Changed = false;
  };
  struct SDeclaration {
    std::wstring Name;
    CBaseVertexDeclaration* Declaration = nullptr;  // owned
  };

  SHeapSizeInfo* FindHeapSizeInfo(uint32_t fvf, uint32_t usage);
  void BindHandle(CVertexBuffer& out, int heap, int subBuffer, uint32_t fvf, ED3D_USAGE usage, uint32_t length,
                  uint32_t elementSize, uint32_t offset);
  // Unbinds the streams of a heap (of one sub-buffer when subBuffer is not -1; all streams when
  // heap is -1); markChanged sets their changed flags so the next draw sends them again.
  void ForgetStreams(int heap, int subBuffer, bool markChanged);
  // Frees the heap's platform buffer and moves its ID to the free heap IDs.
  void FreeHeap(int heap);
  void NoteWritten(int heap, bool wasWritten);
  bool IsWritten(int heap) const;
  void AddDeclaration(const std::wstring& name, CBaseVertexDeclaration* declaration);
  void DeleteDeclarationRecords();

  uint32_t m_freeMemoryMode = 0;
  std::vector<SHeapSizeInfo> m_heapSizes;
  std::vector<SHeap> m_heaps;
  std::vector<int> m_freeHeaps;
  std::vector<int> m_liveHeaps;  // creation order
  unsigned m_maxVertexHeap = 2;
  SStream m_streams[kStreams];
  std::map<std::wstring, int> m_declarationIDs;
  std::vector<SDeclaration> m_declarations;
  int m_currentDeclaration = -1;
  bool m_streamsChanged = false;
  bool m_declarationChanged = false;
  std::set<int> m_writtenHeaps;

  static uint32_t s_useVertexMemory;
};

}  // namespace zelcore
