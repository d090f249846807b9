// The platform-neutral half of the vertex-buffer manager: heap families, sub-buffer
// allocation with reference counts, compaction, lazy locking, stream bindings and the
// declaration table. Every device operation goes through the platform hooks.
#include "render/BaseVertexBufferManager.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "core/DebugLog.h"
#include "render/BaseVertexBuffer.h"
#include "render/BaseVertexDeclaration.h"
#include "render/VertexBuffer.h"

namespace zelcore {

// Hands out vertex memory as sub-buffers of larger heaps, one family of heaps for each pair of FVF
// and usage. A CVertexBuffer handle holds only indices and copies of sizes; the heap and
// sub-buffer records hold the real offsets and counts. CreateVertexBuffer and DeleteVertexBuffer
// keep the free-space figures, and DeleteNullPoint closes gaps by moving bytes. Writes and locks
// note the heap in m_writtenHeaps, which UnlockAllBuffers later works through. Whatever writes,
// moves or frees bytes also makes the streams forget them, so callers must bind again before the
// next draw.
static const wchar_t* const kSource = L"..\\Core\\Source\\Render\\BaseVertexBufferManager";

uint32_t CBaseVertexBufferManager::s_useVertexMemory = 0;

namespace {
void EraseValue(std::vector<int>& list, int value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}
bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

CBaseVertexBufferManager::CBaseVertexBufferManager() { ClearTempInfo(); }

// The platform class releases the declarations and heaps in its own destructor, while its
// hooks still exist; what is left here are records without device objects.
CBaseVertexBufferManager::~CBaseVertexBufferManager() {
  // Records emptied by FreeHeap have a null Buffer and are passed over by the count. The
  // subtraction is clamped because the total is unsigned and would wrap below zero.
  for (SHeap& heap : m_heaps) {
    if (heap.Buffer) s_useVertexMemory -= std::min(s_useVertexMemory, heap.Capacity);
    delete heap.Buffer;
  }
  DeleteDeclarationRecords();
}

// The result points into m_heapSizes and is good only until that vector grows. CreateVertexBuffer
// may keep it throughout because it appends an entry only when none was found.
CBaseVertexBufferManager::SHeapSizeInfo* CBaseVertexBufferManager::FindHeapSizeInfo(uint32_t fvf,
                                                                                   uint32_t usage) {
  for (SHeapSizeInfo& info : m_heapSizes)
    if (info.FVF == fvf && info.Usage == usage) return &info;
  return nullptr;
}

bool CBaseVertexBufferManager::IsWritten(int heap) const {
  const CBaseVertexBuffer* buffer = m_heaps[size_t(heap)].Buffer;
  return buffer && buffer->IsUpdate();
}

// Takes the state from before the write and adds the heap only when it has just turned from clean
// to written. Callers must therefore read IsWritten before they call the platform hook, not after.
void CBaseVertexBufferManager::NoteWritten(int heap, bool wasWritten) {
  if (!wasWritten && IsWritten(heap)) m_writtenHeaps.insert(heap);
}

// ---- validity ----

bool CBaseVertexBufferManager::IsValidBufferID(const CVertexBuffer& buffer, const wchar_t* caller) {
  // Tests index ranges only. A sub-buffer record waiting for reuse still passes, so a caller that
  // needs a live one must look at RefCount, as AddRefVertexBuffer does.
  if (buffer.HeapID < 0 || size_t(buffer.HeapID) >= m_heaps.size()) {
    return ZEL_FAIL(false, "", kSource, L"%ls. Invalid ID vertex buffer. ID = %i", caller, buffer.HeapID);
  }
  if (buffer.SubBufferID < 0 || size_t(buffer.SubBufferID) >= m_heaps[size_t(buffer.HeapID)].SubBuffers.size()) {
    return ZEL_FAIL(false, "", kSource, L"%ls. Invalid ID vertex buffer. ID = %i IDL = %i", caller, buffer.HeapID,
                    buffer.SubBufferID);
  }
  return true;
}

// The stricter form also compares the handle's copied sizes with the records, which catches a
// handle whose index has since gone to a sub-buffer of another size. A handle that fails is
// zeroed, so it can't be used again.
bool CBaseVertexBufferManager::IsValidBufferID(CVertexBuffer& buffer, const wchar_t* caller,
                                               bool checkElementSize) {
  bool valid = IsValidBufferID(static_cast<const CVertexBuffer&>(buffer), caller);
  if (valid) {
    const SHeap& heap = m_heaps[size_t(buffer.HeapID)];
    const SSubBuffer& sub = heap.SubBuffers[size_t(buffer.SubBufferID)];
    if (buffer.Length != sub.Size || (checkElementSize && buffer.ElementSize != heap.ElementSize)) {
      ZEL_LOG_ERROR("", kSource, L"%ls. Invalid vertex buffer. ID = %i IDL = %i", caller, buffer.HeapID,
                    buffer.SubBufferID);
      valid = false;
    }
  }
  if (!valid) buffer.Zero();
  return valid;
}

// ---- creation and deletion ----

void CBaseVertexBufferManager::BindHandle(CVertexBuffer& out, int heap, int subBuffer, uint32_t fvf, ED3D_USAGE usage,
                                          uint32_t length, uint32_t elementSize, uint32_t offset) {
  // Changes no reference count; the caller must already have counted this handle. Offset is a copy
  // from this moment: compaction updates only the sub-buffer record, which is what the lock and
  // write methods read.
  out.HeapID = heap;
  out.SubBufferID = subBuffer;
  out.FVF = fvf;
  out.Usage = usage;
  out.Length = length;
  out.ElementSize = elementSize;
  out.Offset = offset;
  out.Manager = this;
}

void CBaseVertexBufferManager::AddInfoBuffer(DWORD usage, DWORD fvf, unsigned heapBytes) {
  // For a known family only the size of future heaps changes; heaps that exist keep their
  // capacity.
  if (SHeapSizeInfo* info = FindHeapSizeInfo(fvf, usage)) {
    info->HeapSize = heapBytes;
    return;
  }
  SHeapSizeInfo info;
  info.FVF = fvf;
  info.Usage = usage;
  info.HeapSize = heapBytes;
  m_heapSizes.push_back(info);
}

HRESULT CBaseVertexBufferManager::CreateVertexBuffer(unsigned bytes, unsigned elementSize, ED3D_USAGE usage,
                                                     DWORD fvf, const void* data, CVertexBuffer& out,
                                                     int share) {
  // Gives up whatever the handle held before, so that its old reference is not lost when
  // BindHandle overwrites the fields.
  DeleteVertexBuffer(out, 0);
  SHeapSizeInfo* info = FindHeapSizeInfo(fvf, usage);
  // LargestHeap is a quick filter: FreeHeap does not lower it, so passing this test does not
  // promise that a heap with room still exists. A share of 0 always leads to a heap of its own.
  if (share && info && bytes <= info->LargestHeap) {
    // Compaction moves sub-buffers within a heap but never changes the live heap list.
    for (int heapID : m_liveHeaps) {
      SHeap& heap = m_heaps[size_t(heapID)];
      if (heap.FVF != fvf || heap.Usage != uint32_t(usage)) continue;
      // Space is handed out only at the tail, so gaps count only after compaction. In a heap of
      // 100 bytes with 0-40 and 70-100 live, TailFree is 0 and TotalFree is 30; a request for 20
      // fits once the second block has moved down to 40. Compaction can be refused, hence the
      // second test of TailFree.
      if (heap.TailFree < bytes && heap.TotalFree >= bytes) DeleteNullPoint(heapID);
      if (heap.TailFree < bytes) continue;
      int subID;
      // Records are reused by index because handles refer to them by position. The reference to
      // the record is taken only after emplace_back, which may move the vector's contents.
      if (!heap.FreeSubBuffers.empty()) {
        subID = heap.FreeSubBuffers.back();
        heap.FreeSubBuffers.pop_back();
      } else {
        subID = int(heap.SubBuffers.size());
        heap.SubBuffers.emplace_back();
      }
      // Appending keeps LiveSubBuffers in order of offset, as each new block starts at the tail.
      // DeleteNullPoint relies on that order when it moves blocks down.
      heap.LiveSubBuffers.push_back(subID);
      SSubBuffer& sub = heap.SubBuffers[size_t(subID)];
      sub.RefCount = 1;
      sub.Size = bytes;
      sub.LockCount = 0;
      // The tail starts where the used part ends. With a capacity of 65536 and a first block of
      // 1000, TailFree is 64536 and the next block starts at 1000.
      sub.Offset = heap.Capacity - heap.TailFree;
      heap.TailFree -= bytes;
      heap.TotalFree -= bytes;
      BindHandle(out, heapID, subID, fvf, usage, bytes, elementSize, sub.Offset);
      info->InUse += bytes;
      info->PeakInUse = std::max(info->PeakInUse, info->InUse);
      info->ElementSize = elementSize;
      if (data && bytes) {
        const bool wasWritten = IsWritten(heapID);
        SetDataPlatformVertexBuffer(sub.Offset, data, bytes, false, heap.Buffer);
        NoteWritten(heapID, wasWritten);
      }
      return 0;
    }
  }

  // A request larger than the family's heap size gets a heap of exactly its own size; with
  // HeapSize 65536, a request for 70000 makes a heap of 70000. A family not yet known also gets an
  // exact fit.
  const uint32_t capacity = info ? std::max(info->HeapSize, bytes) : bytes;
  CBaseVertexBuffer* buffer = nullptr;
  if (!CreatePlatformVertexBuffer(capacity, elementSize, usage, fvf, &buffer) || !buffer) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"CreateVertexBuffer. Create platform vertex buffer.");
  }
  int heapID;
  // The index of a freed heap is taken first. The reference below is formed after emplace_back
  // because growing m_heaps may move every record.
  if (!m_freeHeaps.empty()) {
    heapID = m_freeHeaps.back();
    m_freeHeaps.pop_back();
  } else {
    heapID = int(m_heaps.size());
    m_heaps.emplace_back();
  }
  m_liveHeaps.push_back(heapID);
  SHeap& heap = m_heaps[size_t(heapID)];
  // FreeHeap leaves the old record's contents in place, so a reused one is reset before it is
  // filled. Its Buffer was already set to null there, so nothing is lost.
  heap = SHeap();
  heap.Buffer = buffer;
  heap.FVF = fvf;
  heap.Usage = usage;
  heap.Capacity = capacity;
  heap.TailFree = heap.TotalFree = capacity - bytes;
  heap.ElementSize = elementSize;
  SSubBuffer first;
  first.RefCount = 1;
  first.Size = bytes;
  heap.SubBuffers.push_back(first);
  heap.LiveSubBuffers.push_back(0);
  s_useVertexMemory += capacity;

  BindHandle(out, heapID, 0, fvf, usage, bytes, elementSize, 0);
  if (data && bytes) {
    SetDataPlatformVertexBuffer(0, data, bytes, false, buffer);
    NoteWritten(heapID, false);
  }

  // A family not registered through AddInfoBuffer gets its entry with its first heap, so later
  // shared requests can find that heap.
  if (info) {
    info->HeapCount += 1;
    info->InUse += bytes;
    info->PeakInUse = std::max(info->PeakInUse, info->InUse);
    info->LargestHeap = std::max(info->LargestHeap, capacity);
  } else {
    SHeapSizeInfo made;
    made.FVF = fvf;
    made.Usage = usage;
    made.HeapCount = 1;
    made.ElementSize = elementSize;
    made.InUse = made.PeakInUse = bytes;
    made.LargestHeap = capacity;
    m_heapSizes.push_back(made);
  }
  return 0;
}

HRESULT CBaseVertexBufferManager::DeleteVertexBuffer(CVertexBuffer& buffer, int force) {
  // An empty handle is a success, which lets the create, clone and add-reference methods call this
  // on any target first.
  if (buffer.HeapID == -1 || buffer.SubBufferID == -1) return 0;
  if (!IsValidBufferID(buffer, L"DeleteVertexBuffer", true)) return E_FAIL;
  const int heapID = buffer.HeapID;
  const int subID = buffer.SubBufferID;
  SHeap& heap = m_heaps[size_t(heapID)];
  SSubBuffer& sub = heap.SubBuffers[size_t(subID)];
  // The bytes are freed only when the last reference goes. While others remain, the record stays
  // live and just this handle is zeroed.
  sub.RefCount -= 1;
  if (sub.RefCount == 0) {
    // A sub-buffer that is not live has been freed before: its bytes are already counted free.
    if (!Contains(heap.LiveSubBuffers, subID)) {
      return ZEL_FAIL(E_FAIL, "", kSource, L"DeleteVertexBuffer. Invalid vertex buffer. ID = %i IDL = %i", heapID, subID);
    }
    sub.LockCount = 0;
    // TailFree is measured from the highest end among the other live blocks. In a heap of 100 with
    // blocks 0-40, 40-70 and 70-100, freeing the middle one leaves TailFree at 0 and adds 30 to
    // TotalFree; freeing the last one as well gives an end of 40 and a TailFree of 60.
    uint32_t end = 0;
    for (int other : heap.LiveSubBuffers) {
      const SSubBuffer& o = heap.SubBuffers[size_t(other)];
      if (other != subID && o.RefCount > 0) end = std::max(end, o.Offset + o.Size);
    }
    heap.TailFree = heap.Capacity - end;
    heap.TotalFree += sub.Size;
    ForgetStreams(heapID, -1, false);
    EraseValue(heap.LiveSubBuffers, subID);
    heap.FreeSubBuffers.push_back(subID);
    if (SHeapSizeInfo* info = FindHeapSizeInfo(heap.FVF, heap.Usage)) {
      // InUse is unsigned, so a shortfall is logged and set to 0 rather than left to wrap to a
      // huge number.
      if (info->InUse < sub.Size) {
        info->InUse = 0;
        ZEL_LOG_ERROR("", kSource, L"DeleteVertexBuffer. Bug s uiTempRealSize!!!");
      } else {
        info->InUse -= sub.Size;
      }
    }
  } else if (sub.RefCount < 0) {
    ZEL_LOG_ERROR("", kSource, L"DeleteVertexBuffer. Invalid point vertex buffer ID = %i IDL = %i", heapID, subID);
    buffer.Zero();
    return E_FAIL;
  }
  // Only the low four bits decide: 0x10 still cleans up at once, while 0x01 leaves gaps and empty
  // heaps for later. A forced call compacts in either mode but does not free the empty heap.
  const bool immediate = (m_freeMemoryMode & 0xF) == 0;
  if (immediate || force) DeleteNullPoint(heapID);
  // Runs after compaction because it trims records by TailFree, which compaction may have changed.
  DeleteFreeBuffers(heapID);
  if (immediate && heap.LiveSubBuffers.empty()) FreeHeap(heapID);
  ClearBufferIDForBuffersStage(heapID);
  buffer.Zero();
  return 0;
}

// The record keeps its place in m_heaps so that the other heaps' indices stay true; only the index
// goes to the reuse list. The platform hook must see the buffer before the object is deleted.
// Streams are not touched here, so callers clear them.
void CBaseVertexBufferManager::FreeHeap(int heapID) {
  SHeap& heap = m_heaps[size_t(heapID)];
  if (heap.Buffer) {
    s_useVertexMemory -= std::min(s_useVertexMemory, heap.Capacity);
    DeletePlatformVertexBuffer(heap.Buffer);
    delete heap.Buffer;
    heap.Buffer = nullptr;
  }
  m_freeHeaps.push_back(heapID);
  m_writtenHeaps.erase(heapID);
  EraseValue(m_liveHeaps, heapID);
}

HRESULT CBaseVertexBufferManager::AddRefVertexBuffer(const CVertexBuffer& source, CVertexBuffer& target) {
  // Releasing the target first would drop the very reference that is to be shared.
  if (&source == &target) return 0;
  // If both handles already name the same sub-buffer, its count falls from 2 to 1 here and returns
  // to 2 below, so the bytes are never freed in between.
  if (FAILED(DeleteVertexBuffer(target, 0))) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"AddRefVertexBuffer. Delete clone buffer.");
  }
  if (!IsValidBufferID(source, L"AddRefVertexBuffer")) return E_FAIL;
  const SHeap& heap = m_heaps[size_t(source.HeapID)];
  SSubBuffer& sub = m_heaps[size_t(source.HeapID)].SubBuffers[size_t(source.SubBufferID)];
  // The range check alone would accept a freed record, so a positive count and matching sizes are
  // required before another reference is added.
  if (sub.RefCount > 0 && source.ElementSize == heap.ElementSize && source.Length == sub.Size) {
    sub.RefCount += 1;
    BindHandle(target, source.HeapID, source.SubBufferID, source.FVF, source.Usage, source.Length,
               source.ElementSize, source.Offset);
    return 0;
  }
  return ZEL_FAIL(E_FAIL, "", kSource, L"AddRefVertexBuffer. Invalid vertex buffer. ID = %i IDL = %i", source.HeapID,
                  source.SubBufferID);
}

HRESULT CBaseVertexBufferManager::CloneVertexBuffer(CVertexBuffer& source, CVertexBuffer& target) {
  if (&source == &target) return 0;
  // Done before the source is locked, because releasing the target may compact a heap that both
  // handles use.
  if (FAILED(DeleteVertexBuffer(target, 0))) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"CloneVertexBuffer. Delete clone buffer.");
  }
  void* bytes = nullptr;
  // A source of length 0 is not locked at all; its clone is made with no data and nothing is
  // unlocked afterwards.
  if (source.Length > 0 && (!source.Lock(&bytes, 0) || !bytes)) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"CloneVertexBuffer. Lock buffer.");
  }
  // The new sub-buffer may land in the source's own heap, whose bytes can move while it is
  // made; the copy keeps the contents safe meanwhile.
  std::vector<uint8_t> copy;
  if (bytes) copy.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + source.Length);
  const HRESULT made = CreateVertexBuffer(source.Length, source.ElementSize, source.Usage, source.FVF,
                                          copy.empty() ? nullptr : copy.data(), target, 1);
  if (bytes) source.Unlock();
  if (FAILED(made)) return ZEL_FAIL(E_FAIL, "", kSource, L"CloneVertexBuffer. Create new buffer.");
  return 0;
}

// ---- data and locks ----

int CBaseVertexBufferManager::SetDataBuffer(const CVertexBuffer& buffer, DWORD offset, void* data, DWORD length) {
  if (!data) return ZEL_FAIL(0, "", kSource, L"SetDataBuffer. input data null.");
  if (!IsValidBufferID(buffer, L"SetDataBuffer")) return 0;
  SHeap& heap = m_heaps[size_t(buffer.HeapID)];
  const SSubBuffer& sub = heap.SubBuffers[size_t(buffer.SubBufferID)];
  // A length of 0 means the whole sub-buffer, so it goes only with offset 0: at offset 40 in a
  // block of 100 the sum is 140 and the call fails.
  if (length == 0) length = sub.Size;
  // Added in 64 bits, because in 32 bits an offset of 4294967295 plus a length of 2 would wrap to
  // 1 and pass.
  if (uint64_t(offset) + length > sub.Size) {
    return ZEL_FAIL(0, "", kSource, L"SetDataBuffer. Invalid input data. ID vertex buffer ID = %i IDL = %i",
                    buffer.HeapID, buffer.SubBufferID);
  }
  if (length == 0) return 1;
  // Read before the lock so that NoteWritten can see whether this write is what turned the heap
  // from clean to written.
  const bool wasWritten = IsWritten(buffer.HeapID);
  void* bytes = nullptr;
  // Only the range written is locked, so that only it goes to the device again.
  if (!LockPlatformVertexBuffer(sub.Offset + offset, length, &bytes, 0, heap.Buffer) || !bytes) {
    return ZEL_FAIL(0, "", kSource,
                    L"SetDataBuffer. LockPlatformVertexBuffer. Null buffer data. ID vertex buffer ID = %i IDL = %i",
                    buffer.HeapID, buffer.SubBufferID);
  }
  std::memcpy(bytes, data, length);
  // Lock and unlock are paired inside this method, so the sub-buffer's own LockCount stays as it
  // was.
  UnlockPlatformVertexBuffer(false, heap.Buffer);
  NoteWritten(buffer.HeapID, wasWritten);
  ClearBufferIDForBuffersStage(buffer.HeapID, buffer.SubBufferID);
  return 1;
}

int CBaseVertexBufferManager::LockBuffer(const CVertexBuffer& buffer, void** out, DWORD type) {
  return LockBuffer(buffer, 0, 0, out, type);
}

int CBaseVertexBufferManager::LockBuffer(const CVertexBuffer& buffer, unsigned offset, unsigned size, void** out,
                                         DWORD type) {
  if (!IsValidBufferID(buffer, L"LockBuffer")) return 0;
  SHeap& heap = m_heaps[size_t(buffer.HeapID)];
  SSubBuffer& sub = heap.SubBuffers[size_t(buffer.SubBufferID)];
  const bool wasWritten = IsWritten(buffer.HeapID);
  // The caller's offset counts from the start of its sub-buffer and the hook's from the start of
  // the heap: offset 64 in a block at 1000 becomes 1064.
  if (!LockPlatformVertexBuffer(offset + sub.Offset, size, out, type, heap.Buffer)) {
    return ZEL_FAIL(0, "", kSource, L"LockBuffer. LockPlatformVertexBuffer. ID vertex buffer ID = %i IDL = %i",
                    buffer.HeapID, buffer.SubBufferID);
  }
  // Counted only once the hook has succeeded, so a failed lock needs no unlock. While the count is
  // above 0, DeleteNullPoint will not move this block.
  sub.LockCount += 1;
  NoteWritten(buffer.HeapID, wasWritten);
  ClearBufferIDForBuffersStage(buffer.HeapID, buffer.SubBufferID);
  return 1;
}

int CBaseVertexBufferManager::UnlockBuffer(const CVertexBuffer& buffer) {
  if (!IsValidBufferID(buffer, L"UnlockBuffer")) return 0;
  SHeap& heap = m_heaps[size_t(buffer.HeapID)];
  SSubBuffer& sub = heap.SubBuffers[size_t(buffer.SubBufferID)];
  if (!UnlockPlatformVertexBuffer(false, heap.Buffer)) {
    return ZEL_FAIL(0, "", kSource, L"UnlockBuffer. Unlock vertex buffer ID = %i IDL = %i", buffer.HeapID,
                    buffer.SubBufferID);
  }
  // The count can be 0 here when there were more unlocks than locks, or when UnlockAllBuffers
  // reset it in between.
  if (sub.LockCount > 0) {
    sub.LockCount -= 1;
    ClearBufferIDForBuffersStage(buffer.HeapID, buffer.SubBufferID);
    return 1;
  }
  return ZEL_FAIL(0, "", kSource, L"UnlockBuffer. Invalid iRefLock ID = %i IDL = %i", buffer.HeapID, buffer.SubBufferID);
}

// Finishes the heaps noted since the last call. The other methods pass false to the unlock hook;
// only here is it given true, and only for a heap that still reports IsUpdate.
void CBaseVertexBufferManager::UnlockAllBuffers(int warn) {
  for (int heapID : m_writtenHeaps) {
    if (heapID < 0 || size_t(heapID) >= m_heaps.size()) continue;
    SHeap& heap = m_heaps[size_t(heapID)];
    if (!heap.Buffer) continue;
    if (heap.Buffer->IsLock()) {
      for (int subID : heap.LiveSubBuffers) {
        SSubBuffer& sub = heap.SubBuffers[size_t(subID)];
        if (warn && sub.LockCount > 0)
          ZEL_LOG_WARNING("", kSource, L"UnlockAllBuffers. iRefLock > 0  ID = %i IDL = %i", heapID, subID);
        // Reset whether or not a warning is wanted, so a forgotten unlock does not go on blocking
        // compaction of this block.
        sub.LockCount = 0;
      }
    }
    if (heap.Buffer->IsUpdate()) UnlockPlatformVertexBuffer(true, heap.Buffer);
  }
  // Cleared after the loop because the loop walks this very set; from here on NoteWritten gathers
  // heaps afresh.
  m_writtenHeaps.clear();
}

// ---- compaction and clean-up ----

HRESULT CBaseVertexBufferManager::DeleteNullPoint(int heapID) {
  if (heapID < 0 || size_t(heapID) >= m_heaps.size()) return 0;
  SHeap& heap = m_heaps[size_t(heapID)];
  if (heap.LiveSubBuffers.empty()) return 0;
  // A caller may hold a pointer into a locked heap, and moving blocks would put other bytes
  // beneath it.
  if (heap.Buffer && heap.Buffer->IsLock()) return E_FAIL;
  uint32_t position = 0;
  uint8_t* bytes = nullptr;
  bool moved = false;
  bool stopped = false;
  for (int subID : heap.LiveSubBuffers) {
    SSubBuffer& sub = heap.SubBuffers[size_t(subID)];
    if (sub.RefCount <= 0) {
      ZEL_LOG_WARNING("", kSource, L"Delete Null Point. ID = %i IDL = %i", heapID, subID);
      continue;
    }
    // A block already in place is left alone. With live blocks 0-40 and 70-100 the first stays and
    // the second moves to 40, which leaves position at 70.
    if (sub.Offset > position) {
      if (sub.LockCount > 0) {
        stopped = true;
        break;
      }
      // The heap is locked only when the first move is needed, so one without gaps is not locked
      // at all.
      if (!bytes) {
        void* locked = nullptr;
        if (!LockPlatformVertexBuffer(0, 0, &locked, 0, heap.Buffer) || !locked) {
          stopped = true;
          break;
        }
        bytes = static_cast<uint8_t*>(locked);
      }
      // Source and target may overlap, which memcpy does not allow: a block of 60 moving from 40
      // to 10 shares bytes 40-70 with itself.
      if (sub.Size) std::memmove(bytes + position, bytes + sub.Offset, sub.Size);
      sub.Offset = position;
      moved = true;
    }
    position += sub.Size;
  }
  if (bytes) {
    UnlockPlatformVertexBuffer(false, heap.Buffer);
    // The heap is added directly, without the before-and-after test, because its bytes are known
    // to have changed; m_writtenHeaps holds a heap once however often it is inserted.
    if (moved) m_writtenHeaps.insert(heapID);
  }
  // After an early stop, position does not reach the last block, so the old figures are kept. They
  // still hold: the blocks from the stopping point on have not moved, and sliding the earlier ones
  // changes no total.
  if (!stopped) heap.TailFree = heap.TotalFree = heap.Capacity - position;
  ClearBufferIDForBuffersStage(heapID);
  return 0;
}

HRESULT CBaseVertexBufferManager::DeleteNullPoint() {
  const std::vector<int> live = m_liveHeaps;
  for (int heapID : live) DeleteNullPoint(heapID);
  return 0;
}

// Drops sub-buffer records that are no longer needed. Only records at the end of the vector can
// go, since handles refer to the others by index.
void CBaseVertexBufferManager::DeleteFreeBuffers(int heapID) {
  SHeap& heap = m_heaps[size_t(heapID)];
  if (heap.FreeSubBuffers.empty() || heap.SubBuffers.empty()) return;
  // With no live block left the whole table can go, and an old handle then fails the range check
  // in IsValidBufferID.
  if (heap.TotalFree == heap.Capacity && heap.LiveSubBuffers.empty()) {
    heap.SubBuffers.clear();
    heap.FreeSubBuffers.clear();
  } else {
    const uint32_t usedEnd = heap.Capacity - heap.TailFree;
    while (!heap.SubBuffers.empty()) {
      const int last = int(heap.SubBuffers.size()) - 1;
      const SSubBuffer& sub = heap.SubBuffers.back();
      // Take blocks at 0, 40 and 70 in a heap of 100, with the last two freed: usedEnd is 40, so
      // the record at 70 is dropped, while the one at 40 does not lie beyond the end and stays for
      // reuse.
      if (sub.Offset <= usedEnd) break;
      // Handles still point at a live entry, wherever it lies.
      if (!Contains(heap.FreeSubBuffers, last)) break;
      if (sub.RefCount > 0) ZEL_LOG_WARNING("", kSource, L"Delete Free Buffers. ID = %i IDL = %i", heapID, last);
      EraseValue(heap.FreeSubBuffers, last);
      heap.SubBuffers.pop_back();
    }
  }
  ClearBufferIDForBuffersStage(heapID);
}

HRESULT CBaseVertexBufferManager::FreeNullMemory() {
  // Walks a copy because FreeHeap removes entries from m_liveHeaps.
  const std::vector<int> live = m_liveHeaps;
  for (int heapID : live)
    if (m_heaps[size_t(heapID)].LiveSubBuffers.empty()) FreeHeap(heapID);
  SetUpdateActiveBuffersStage();
  return 0;
}

HRESULT CBaseVertexBufferManager::Release() {
  // Compaction and the freeing of empty heaps come first, so a heap still listed afterwards has
  // sub-buffers that nobody deleted; that is logged, and the loop below frees its buffer all the
  // same.
  DeleteNullPoint();
  FreeNullMemory();
  if (!m_liveHeaps.empty()) ZEL_LOG_ERROR("", kSource, L"Release. No free memory!!!");
  for (SHeap& heap : m_heaps) {
    if (!heap.Buffer) continue;
    s_useVertexMemory -= std::min(s_useVertexMemory, heap.Capacity);
    DeletePlatformVertexBuffer(heap.Buffer);
    delete heap.Buffer;
    heap.Buffer = nullptr;
  }
  // With the table empty, IsValidBufferID rejects every old handle until new heaps are made.
  m_heaps.clear();
  m_freeHeaps.clear();
  m_liveHeaps.clear();
  m_heapSizes.clear();
  m_writtenHeaps.clear();
  s_useVertexMemory = 0;
  return E_FAIL;
}

// ---- streams and declarations ----

HRESULT CBaseVertexBufferManager::SetVertexBuffer(unsigned stream, const CVertexBuffer& buffer, unsigned offset) {
  if (buffer.HeapID == -1) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"SetVertexBuffer. Invalid ID vertex buffer. ID = %i", buffer.HeapID);
  }
  if (stream >= kStreams) return 0;
  SStream& bound = m_streams[stream];
  // An unchanged binding is skipped before any check. This is why writes, moves and deletions must
  // make the stream forget its buffer: otherwise binding the same handle again would go unnoticed
  // here.
  if (bound.Heap == buffer.HeapID && bound.SubBuffer == buffer.SubBufferID && bound.Offset == offset) return 0;
  if (!IsValidBufferID(buffer, L"SetVertexBuffer")) return E_FAIL;
  bound.Heap = buffer.HeapID;
  bound.SubBuffer = buffer.SubBufferID;
  bound.Offset = offset;
  // The stream's own flag tells which binding changed; the shared flag tells that at least one
  // did.
  bound.Changed = true;
  m_streamsChanged = true;
  return 0;
}

// subBuffer -1: every stream of the heap; heap -1 as well: every stream.
void CBaseVertexBufferManager::ForgetStreams(int heap, int subBuffer, bool markChanged) {
  for (SStream& stream : m_streams) {
    if (heap != -1 && (stream.Heap != heap || (subBuffer != -1 && stream.SubBuffer != subBuffer))) continue;
    stream.Heap = -1;
    stream.SubBuffer = -1;
    stream.Offset = 0;
    if (markChanged) {
      stream.Changed = true;
      m_streamsChanged = true;
    }
  }
}

void CBaseVertexBufferManager::ClearBufferIDForBuffersStage(int heap) {
  // The test keeps out -1, which ForgetStreams would take to mean every stream.
  if (heap >= 0) ForgetStreams(heap, -1, true);
}

void CBaseVertexBufferManager::ClearBufferIDForBuffersStage(int heap, int subBuffer) {
  // Both must be real indices, as a sub-buffer of -1 would widen the call to the whole heap.
  if (heap >= 0 && subBuffer >= 0) ForgetStreams(heap, subBuffer, true);
}

void CBaseVertexBufferManager::SetUpdateActiveBuffersStage() {
  // Forgets every binding and marks every stream changed, whereas ClearTempInfo resets the same
  // records and lowers the flags.
  ForgetStreams(-1, -1, true);
  m_streamsChanged = true;
}

void CBaseVertexBufferManager::ClearTempInfo() {
  for (SStream& stream : m_streams) stream = SStream();
  // With -1 as the current declaration, the next BindDeclaration with a valid id is taken as a
  // change, even if it is the one used before.
  m_currentDeclaration = -1;
  m_streamsChanged = false;
  m_declarationChanged = false;
}

int CBaseVertexBufferManager::GetDeclarationID(const wchar_t* name) {
  if (!name) return -1;
  auto it = m_declarationIDs.find(name);
  return it == m_declarationIDs.end() ? -1 : it->second;
}

HRESULT CBaseVertexBufferManager::GetNameDeclaration(int id, wchar_t* out) {
  if (!out || id < 0 || size_t(id) >= m_declarations.size()) {
    return ZEL_FAIL_WARNING(E_FAIL, "", kSource, L"CBaseVertexBufferManager::GetNameDeclaration. Invalid ID vertex declaration. ID = %i",
                            id);
  }
  const std::wstring& name = m_declarations[size_t(id)].Name;
  // Longer names are cut to leave room for the closing zero, so the caller's array needs at most
  // kDeclarationNameSize wide characters.
  const size_t count = std::min(name.size(), kDeclarationNameSize - 1);
  std::wmemcpy(out, name.c_str(), count);
  out[count] = 0;
  return 0;
}

HRESULT CBaseVertexBufferManager::BindDeclaration(int id) {
  // Binding the current declaration again raises no flags; a new one raises the stream flag along
  // with its own.
  if (id == m_currentDeclaration) return 0;
  if (id < 0 || size_t(id) >= m_declarations.size()) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"BindDeclaration. Invalid ID vertex declaration. ID = %i", id);
  }
  m_currentDeclaration = id;
  m_declarationChanged = true;
  m_streamsChanged = true;
  return 0;
}

void CBaseVertexBufferManager::AddDeclaration(const std::wstring& name, CBaseVertexDeclaration* declaration) {
  // The id is the record's index, so it must be taken before push_back. If a name is added twice,
  // the lookup finds the newer record and the older one can be reached only by its id.
  m_declarationIDs[name] = int(m_declarations.size());
  SDeclaration record;
  record.Name = name;
  // From here the manager owns the declaration: DeleteDeclarationRecords deletes it.
  record.Declaration = declaration;
  m_declarations.push_back(record);
}

void CBaseVertexBufferManager::DeleteDeclarationRecords() {
  for (SDeclaration& record : m_declarations) delete record.Declaration;
  // Names and records are cleared together because the map holds indices into this vector; ids
  // start again at 0 afterwards.
  m_declarations.clear();
  m_declarationIDs.clear();
  m_currentDeclaration = -1;
}

}  // namespace zelcore
