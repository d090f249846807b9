// The Direct3D 9 half of the vertex-buffer manager: device buffers with lazy locks, the
// declaration table, what is sent before a draw, and "vbmanager.ds" over a device
// re-creation. The file holds no header: the bytes of the live sub-buffers, heap by heap in
// the order of the live heaps, so it is only valid while the heap tables stay as they were
// written, which holds inside one re-creation.
#include "render/VertexBufferManagerWinPC.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "core/FileWinPC.h"
#include "platform/d3d9/D3D9.h"
#include "platform/os/PathCase.h"
#include "render/RenderSystemWinPC.h"
#include "render/VertexBufferWinPC.h"
#include "render/VertexDeclarationWinPC.h"

namespace zelcore {

// Backs each vertex heap with one Direct3D 9 buffer and feeds the device from it. Locks and writes
// go through a whole-buffer device lock that is opened on first use and cached in the heap's
// platform buffer; callers only raise and lower LockCount, and the real unlock comes later, from
// PreDraw, a forced unlock, a SetData that finds no holders, or the teardown paths. PreDraw sends
// the chosen declaration and the changed streams. PreReInit and ReInit must run as a pair around a
// device re-creation, because the second walks the same live lists in the same order to find each
// sub-buffer's bytes in the file.
static const wchar_t* const kSource = L"..\\Core\\Source\\Render\\WinPC\\VertexBufferManagerWinPC";

namespace {

// Six slots hold at most five elements plus the end marker, and XYZNormal_Diffuse_Tex2 already
// fills them all. A longer layout needs a larger array here.
struct SDeclarationRow {
  const wchar_t* Name;
  D3DVERTEXELEMENT9 Elements[6];
};

// Short names keep each table row on one line; they are plain Direct3D type and usage codes.
constexpr BYTE F1 = D3DDECLTYPE_FLOAT1, F2 = D3DDECLTYPE_FLOAT2, F3 = D3DDECLTYPE_FLOAT3,
               CL = D3DDECLTYPE_D3DCOLOR;
constexpr BYTE POS = D3DDECLUSAGE_POSITION, NRM = D3DDECLUSAGE_NORMAL, TEX = D3DDECLUSAGE_TEXCOORD,
               COL = D3DDECLUSAGE_COLOR, BW = D3DDECLUSAGE_BLENDWEIGHT;
// Arguments are stream, byte offset, type, usage and usage index; the 0 in the middle is the
// default tessellator method. Offsets count within one stream: in XYZNormalDiffuseTex1 the normal
// starts at 12 after three floats, the colour at 24 and the texture coordinate at 28 after the
// 4-byte colour. In XYZNormal_Tex1 the texture coordinate sits in stream 1, so its offset starts
// again at 0.
#define ZEL_E(stream, offset, type, usage, index) {stream, offset, type, 0, usage, index}
// CreateVertexDeclaration gets no element count and reads until this marker, so every row must end
// with it.
#define ZEL_END D3DDECL_END()

// The order fixes the IDs, which callers store.
const SDeclarationRow kDeclarations[] = {
    {L"XYZ", {ZEL_E(0, 0, F3, POS, 0), ZEL_END}},
    {L"XYZNormal", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_END}},
    {L"XYZNormalDiffuse", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_E(0, 24, CL, COL, 0), ZEL_END}},
    {L"XYZDiffuse", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, CL, COL, 0), ZEL_END}},
    {L"XYZTex1", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F2, TEX, 0), ZEL_END}},
    {L"XYZNormalTex1", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_E(0, 24, F2, TEX, 0), ZEL_END}},
    {L"XYZNormalTex2", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_E(0, 24, F2, TEX, 0), ZEL_E(0, 32, F2, TEX, 1), ZEL_END}},
    {L"XYZNormalDiffuseTex1", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_E(0, 24, CL, COL, 0), ZEL_E(0, 28, F2, TEX, 0), ZEL_END}},
    {L"XYZNormalDiffuseTex2", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_E(0, 24, CL, COL, 0), ZEL_E(0, 28, F2, TEX, 0), ZEL_E(0, 36, F2, TEX, 1), ZEL_END}},
    {L"XYZDiffuseTex1", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, CL, COL, 0), ZEL_E(0, 16, F2, TEX, 0), ZEL_END}},
    {L"XYZNormal_Diffuse", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_E(1, 0, CL, COL, 0), ZEL_END}},
    {L"XYZNormal_Tex1", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_E(1, 0, F2, TEX, 0), ZEL_END}},
    {L"XYZ_Tex1", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(1, 0, F2, TEX, 0), ZEL_END}},
    {L"XYZTex1_Diffuse", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F2, TEX, 0), ZEL_E(1, 0, CL, COL, 0), ZEL_END}},
    {L"XYZNormal_Tex2", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_E(1, 0, F2, TEX, 0), ZEL_E(2, 0, F2, TEX, 1), ZEL_END}},
    {L"XYZNormal_Diffuse_Tex1", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_E(1, 0, CL, COL, 0), ZEL_E(2, 0, F2, TEX, 0), ZEL_END}},
    {L"XYZNormal_Diffuse_Tex2", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_E(1, 0, CL, COL, 0), ZEL_E(2, 0, F2, TEX, 0), ZEL_E(3, 0, F2, TEX, 1), ZEL_END}},
    {L"XYZB1Normal", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F1, BW, 0), ZEL_E(0, 16, F3, NRM, 0), ZEL_END}},
    {L"XYZB1Normal_Tex1", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F1, BW, 0), ZEL_E(0, 16, F3, NRM, 0), ZEL_E(1, 0, F2, TEX, 0), ZEL_END}},
    {L"XYZB2Normal", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F2, BW, 0), ZEL_E(0, 20, F3, NRM, 0), ZEL_END}},
    {L"XYZB2Normal_Tex1", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F2, BW, 0), ZEL_E(0, 20, F3, NRM, 0), ZEL_E(1, 0, F2, TEX, 0), ZEL_END}},
    {L"XYZB3Normal", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, BW, 0), ZEL_E(0, 24, F3, NRM, 0), ZEL_END}},
    {L"XYZB3Normal_Tex1", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, BW, 0), ZEL_E(0, 24, F3, NRM, 0), ZEL_E(1, 0, F2, TEX, 0), ZEL_END}},
    {L"XYZNormal_Tex1_Blend", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_E(1, 0, F3, POS, 1), ZEL_E(1, 12, F3, NRM, 1), ZEL_E(2, 0, F2, TEX, 0), ZEL_END}},
};

#undef ZEL_E
#undef ZEL_END

// The cached pointer a lock type uses: types 1 and 2 have their own, every other type shares one.
void*& CachedLock(CVertexBufferWinPC& buffer, DWORD type) {
  // Returned by reference, so that OpenDeviceLock can store the new pointer straight into the
  // buffer object.
  if (type == 1) return buffer.Locked1;
  if (type == 2) return buffer.Locked2;
  return buffer.LockedOther;
}

// Bytes of a heap that "vbmanager.ds" holds.
template <typename THeap>
uint32_t SavedBytes(const THeap& heap) {
  // Must add up exactly what PreReInit writes for the heap, since ReInit skips this many bytes
  // when it cannot restore one. Live sub-buffers of 100, 0 and 60 bytes give 160; the gaps between
  // them in the heap are not counted.
  uint32_t total = 0;
  for (int subID : heap.LiveSubBuffers) total += heap.SubBuffers[size_t(subID)].Size;
  return total;
}

// The Windows form of a heap's platform buffer, or null after logging why not, with the
// calling method's name in the message. `needDevice`: also refuse one without device buffer.
CVertexBufferWinPC* CheckedBuffer(CBaseVertexBuffer* buffer, const wchar_t* method, bool needDevice) {
  if (!buffer) return ZEL_FAIL(nullptr, "", kSource, L"CVertexBufferManagerDX::%ls. Invalid pBuffer.", method);
  CVertexBufferWinPC* winBuffer = dynamic_cast<CVertexBufferWinPC*>(buffer);
  if (!winBuffer) {
    return ZEL_FAIL(nullptr, "", kSource, L"CVertexBufferManagerDX::%ls. Invalid type platform buffer.", method);
  }
  // UnlockPlatformVertexBuffer passes false here, because lowering the count needs no device
  // buffer.
  if (needDevice && !winBuffer->Buffer) {
    return ZEL_FAIL(nullptr, "", kSource, L"CVertexBufferManagerDX::%ls. Null data buffer.", method);
  }
  return winBuffer;
}

// Locks the whole device buffer into `cached` unless that lock is open already. That lock
// marks nothing as written by itself (it stays open over many writes, often a whole frame):
// each write marks its own range with MarkWritten, so that the device takes again only what
// changed, not the whole heap.
bool OpenDeviceLock(CVertexBufferWinPC& buffer, void*& cached, const wchar_t* method) {
  // A non-null cached pointer stands for exactly one outstanding device Lock, which UnlockDXBuffer
  // later pairs with one Unlock. Locking again here would leave the device's lock count one too
  // high.
  if (cached) return true;
  if (FAILED(buffer.Buffer->Lock(0, 0, &cached, D3DLOCK_NO_DIRTY_UPDATE)) || !cached) {
    // Null again after a failure, so the next call tries a real lock instead of taking this one
    // for open.
    cached = nullptr;
    return ZEL_FAIL(false, "", kSource, L"CVertexBufferManagerDX::%ls. d3d Lock buffer!", method);
  }
  return true;
}

// Marks `size` bytes from `offset` (0: to the end of the buffer) as written, through a lock of
// that range inside the open whole-buffer lock.
void MarkWritten(CVertexBufferWinPC& buffer, unsigned offset, unsigned size) {
  // This test also keeps the subtraction below from wrapping, as both values are unsigned. With
  // Length 1000, offset 900 and size 200, only 100 bytes remain, so size becomes 0.
  if (offset >= buffer.Length) return;
  if (size > buffer.Length - offset) size = 0;  // past the end: to the end
  void* range = nullptr;
  // Without the no-dirty-update flag, this lock records the range as changed. Its Unlock closes
  // only this inner lock; the cached whole-buffer lock and the pointers taken from it stay valid.
  if (SUCCEEDED(buffer.Buffer->Lock(offset, size, &range, 0))) buffer.Buffer->Unlock();
}

}  // namespace

IDirect3DDevice9* CVertexBufferManagerWinPC::Device() {
  // The device is asked for on each call and not kept here, so no pointer to a destroyed device is
  // left behind after a re-creation.
  CRenderSystemWinPC* render = CGlobalRenderSystemGetInstance2();
  return render ? render->GetDevice() : nullptr;
}

std::wstring CVertexBufferManagerWinPC::SaveFilePath() {
  std::wstring path = zelfile::CGlobalFileSystemGetInstance()->GetRootSavePath();
  // A separator is added only when the root is not empty and does not already end in one, of
  // either kind.
  if (!path.empty() && path.back() != L'/' && path.back() != L'\\') path += L'/';
  return path + L"vbmanager.ds";
}

CVertexBufferManagerWinPC::CVertexBufferManagerWinPC() {
  // A failure is only logged and construction goes on. With no usable declaration, PreDraw leaves
  // before it touches the streams.
  if (!BuildVertexDeclarations())
    ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerWinPC. No build vertex declaration.");
}

// The release has to happen at this level: once the base destructor runs, virtual calls no longer
// reach the overrides of this class.
CVertexBufferManagerWinPC::~CVertexBufferManagerWinPC() { CVertexBufferManagerWinPC::Release(); }

// ---- declarations ----

int CVertexBufferManagerWinPC::BuildVertexDeclarations() {
  // Fetched before the old table is touched, so a call without a device returns 0 and leaves the
  // existing declarations in place.
  IDirect3DDevice9* device = Device();
  if (!device) return ZEL_FAIL(0, "", kSource, L"CVertexBufferManagerDX::BuildVertexDeclarations. D3D Device null!");
  // A second build without a delete in between would shift every ID.
  if (!m_declarations.empty()) DeleteVertexDeclarations();
  for (const SDeclarationRow& row : kDeclarations) {
    IDirect3DVertexDeclaration9* declaration = nullptr;
    if (FAILED(device->CreateVertexDeclaration(row.Elements, &declaration)) || !declaration) {
      // A refused row is logged and left out; the rest of the table is still built and the method
      // still returns 1.
      ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerDX::BuildVertexDeclarations. Create vertex declaration %ls",
                    row.Name);
      continue;
    }
    AddDeclaration(row.Name, new CVertexDeclarationWinPC(declaration));
  }
  return 1;
}

int CVertexBufferManagerWinPC::DeleteVertexDeclarations() {
  DeleteDeclarationRecords();
  return 1;
}

// ---- device buffers ----

int CVertexBufferManagerWinPC::CreatePlatformVertexBuffer(DWORD bytes, unsigned elementSize, ED3D_USAGE usage,
                                                          DWORD fvf, CBaseVertexBuffer** out) {
  (void)usage;
  // Once this test is passed, *out stays null until every step has succeeded, so a caller never
  // sees a half-made buffer after a 0.
  if (!out) return 0;
  *out = nullptr;
  IDirect3DDevice9* device = Device();
  if (!device) return ZEL_FAIL(0, "", kSource, L"CVertexBufferManagerDX::CreatePlatformVertexBuffer. D3D Device null!");
  IDirect3DVertexBuffer9* d3dBuffer = nullptr;
  // The device buffer spans the whole heap. Being in the managed pool, it has a system-memory copy
  // kept by the runtime, which is what the long-lived locks write into.
  if (FAILED(device->CreateVertexBuffer(bytes, 0, fvf, D3DPOOL_MANAGED, &d3dBuffer, nullptr)) || !d3dBuffer) {
    return ZEL_FAIL(0, "", kSource, L"CVertexBufferManagerDX::CreatePlatformVertexBuffer. CreateVertexBuffer d3d!");
  }
  CVertexBufferWinPC* buffer = new CVertexBufferWinPC(elementSize, bytes);
  // The reference from CreateVertexBuffer passes to the wrapper; DeletePlatformVertexBuffer,
  // PreReInit or the wrapper's destructor gives it back.
  buffer->Buffer = d3dBuffer;
  *out = buffer;
  return 1;
}

// Hands out a pointer into the cached whole-buffer lock, so repeated locks of one type cost no
// further whole-buffer lock. The size only selects the range marked as written: 0, or a size
// running past the end, marks everything from the offset on and is not refused. An offset at or
// beyond the heap's Length is.
int CVertexBufferManagerWinPC::LockPlatformVertexBuffer(unsigned offset, unsigned size, void** out, DWORD type,
                                                        CBaseVertexBuffer* buffer) {
  if (!out) return ZEL_FAIL(0, "", kSource, L"CVertexBufferManagerDX::LockPlatformVertexBuffer. Invalid ppbData.");
  *out = nullptr;
  CVertexBufferWinPC* winBuffer = CheckedBuffer(buffer, L"LockPlatformVertexBuffer", true);
  if (!winBuffer) return 0;
  if (offset >= winBuffer->Length) {
    return ZEL_FAIL(0, "", kSource,
                    L"CVertexBufferManagerDX::LockPlatformVertexBuffer. Invalid _uiOffsetToLock = %d lenght buffer = %d",
                    int(offset), int(winBuffer->Length));
  }
  void*& cached = CachedLock(*winBuffer, type);
  if (!OpenDeviceLock(*winBuffer, cached, L"LockPlatformVertexBuffer")) return 0;
  // The range is marked before the caller has written anything, because this is the last point
  // where its offset and size are known; the later unlock gets neither.
  MarkWritten(*winBuffer, offset, size);
  *out = static_cast<uint8_t*>(cached) + offset;
  // LockCount counts the callers still holding a lock, not device locks. Written stays 1 until
  // UnlockDXBuffer has closed all cached locks.
  winBuffer->LockCount += 1;
  winBuffer->Written = 1;
  return 1;
}

// An ordinary unlock only lowers LockCount and leaves the device lock open for the next writer.
// After two locks the count is 2, two unlocks bring it to 0, and a third is logged and returns 0.
// A forced unlock drops all holders at once and closes the device locks, so pointers handed out
// earlier are dead from then on.
int CVertexBufferManagerWinPC::UnlockPlatformVertexBuffer(bool force, CBaseVertexBuffer* buffer) {
  CVertexBufferWinPC* winBuffer = CheckedBuffer(buffer, L"UnlockPlatformVertexBuffer", false);
  if (!winBuffer) return 0;
  if (force) {
    winBuffer->LockCount = 0;
    UnlockDXBuffer(winBuffer);
    return 1;
  }
  if (winBuffer->LockCount > 0) {
    winBuffer->LockCount -= 1;
    return 1;
  }
  return ZEL_FAIL(0, "", kSource, L"CVertexBufferManagerDX::UnlockPlatformVertexBuffer. pBuffer->iRefLock <= 0");
}

// Copies the caller's bytes through the shared cached lock. Unlike a lock, the whole range must
// fit in the heap, because the copy happens right here and would otherwise run past the mapping.
int CVertexBufferManagerWinPC::SetDataPlatformVertexBuffer(unsigned offset, const void* data, DWORD length,
                                                           bool unlockNow, CBaseVertexBuffer* buffer) {
  if (!data) return ZEL_FAIL(0, "", kSource, L"CVertexBufferManagerDX::SetDataPlatformVertexBuffer. Invalid ppbData.");
  CVertexBufferWinPC* winBuffer = CheckedBuffer(buffer, L"SetDataPlatformVertexBuffer", true);
  if (!winBuffer) return 0;
  // The sum is formed in 64 bits so it cannot wrap. With Length 1000, offset 900 and length
  // 4294967000, a 32-bit sum would come out as 604 and pass; the true sum is refused.
  if (offset >= winBuffer->Length || uint64_t(offset) + length > winBuffer->Length) {
    return ZEL_FAIL(0, "", kSource,
                    L"CVertexBufferManagerDX::SetDataPlatformVertexBuffer. Invalid _uiOffsetToLock = %d lenght buffer = %d",
                    int(offset), int(winBuffer->Length));
  }
  void*& cached = winBuffer->LockedOther;
  if (!OpenDeviceLock(*winBuffer, cached, L"SetDataPlatformVertexBuffer")) return 0;
  MarkWritten(*winBuffer, offset, length);
  std::memcpy(static_cast<uint8_t*>(cached) + offset, data, length);
  // Without unlockNow the write counts as a lock, and the caller owes a matching unlock.
  if (!unlockNow) winBuffer->LockCount += 1;
  winBuffer->Written = 1;
  // With unlockNow the device lock closes at once, but only if nobody else holds one. If an
  // earlier Lock left the count at 1, closing here would pull the memory from under that caller's
  // pointer.
  if (winBuffer->LockCount == 0) UnlockDXBuffer(winBuffer);
  return 1;
}

// Issues one device Unlock per open cached pointer: with LockedOther and Locked1 open, that makes
// two. If one fails, it stops there, and the pointers not yet closed stay cached with Written
// still set. LockCount is left alone, so callers that end all locks must clear it themselves.
int CVertexBufferManagerWinPC::UnlockDXBuffer(CVertexBufferWinPC* buffer) {
  if (!buffer || !buffer->Buffer) {
    return ZEL_FAIL(0, "", kSource, L"CVertexBufferManagerDX::UnlockDXBuffer. Null data buffer.");
  }
  for (void** cached : {&buffer->LockedOther, &buffer->Locked1, &buffer->Locked2}) {
    if (!*cached) continue;
    if (FAILED(buffer->Buffer->Unlock())) {
      return ZEL_FAIL(0, "", kSource, L"CVertexBufferManagerDX::UnlockDXBuffer. d3d UnLock buffer!");
    }
    *cached = nullptr;
  }
  buffer->Written = 0;
  return 1;
}

int CVertexBufferManagerWinPC::DeletePlatformVertexBuffer(CBaseVertexBuffer* buffer) {
  // A null buffer returns 0 without a log entry, unlike one of the wrong type.
  if (!buffer) return 0;
  CVertexBufferWinPC* winBuffer = dynamic_cast<CVertexBufferWinPC*>(buffer);
  if (!winBuffer) {
    return ZEL_FAIL(0, "", kSource, L"CVertexBufferManagerDX::DeletePlatformVertexBuffer. Invalid type platform buffer.");
  }
  // A heap whose device buffer was lost with a re-creation has nothing left to unlock.
  if (winBuffer->Buffer) UnlockDXBuffer(winBuffer);
  winBuffer->LockCount = 0;
  winBuffer->Length = 0;
  // Only the device side goes; the wrapper object is not freed here. Clearing the pointer keeps
  // its destructor from releasing the same reference twice, and makes CheckedBuffer refuse later
  // locks and writes.
  if (winBuffer->Buffer) winBuffer->Buffer->Release();
  winBuffer->Buffer = nullptr;
  return 1;
}

// ---- device loss ----

int CVertexBufferManagerWinPC::Reset() {
  // Device buffers and declarations are left untouched; tearing them down and making them again is
  // the work of PreReInit and ReInit.
  ClearTempInfo();
  return 1;
}

// Writes each heap's live sub-buffers to the save file and releases its device buffer in the same
// pass, after dropping the declarations. A failed step sets the result but does not end the loop,
// so the remaining heaps still give up their device buffers.
HRESULT CVertexBufferManagerWinPC::PreReInit() {
  DeleteVertexDeclarations();
  HRESULT result = 0;
  zelfile::CFileWinPC file;
  bool tried = false;
  for (int heapID : m_liveHeaps) {
    SHeap& heap = m_heaps[size_t(heapID)];
    if (!heap.Buffer) continue;
    // The file is opened on reaching the first heap with a platform buffer, and only once even if
    // that fails. With no such heap, no file is created.
    if (!tried) {
      tried = true;
      const std::wstring path = SaveFilePath();
      ZEL_LOG_INFO("", kSource, L"CVertexBufferManagerWinPC::PreReInit: Save vertex to %ls", path.c_str());
      // Without the file the contents are lost, but the device buffers still go: they belong
      // to the device about to be destroyed.
      if (!file.Open(path.c_str(), 3, zelfile::FILE_KIND_STREAM)) {
        ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerWinPC::PreReInit: Create save file.");
        result = E_FAIL;
      }
    }
    CVertexBufferWinPC* winBuffer = dynamic_cast<CVertexBufferWinPC*>(heap.Buffer);
    const uint8_t* bytes = nullptr;
    bool lockedHere = false;
    if (!winBuffer) {
      ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerWinPC::PreReInit. Invalid dynamic_cast buffer.");
    } else if (!winBuffer->Buffer) {
      ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerWinPC::PreReInit. Null d3d vertex buffer.");
    } else if (winBuffer->LockedOther) {
      // The open shared lock already maps the whole heap, so it is read as it is; UnlockDXBuffer
      // closes it below.
      bytes = static_cast<const uint8_t*>(winBuffer->LockedOther);
    } else {
      void* locked = nullptr;
      if (FAILED(winBuffer->Buffer->Lock(0, heap.Capacity, &locked, 0)) || !locked) {
        ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerWinPC::PreReInit. Lock vertex buffer");
        result = E_FAIL;
      } else {
        bytes = static_cast<const uint8_t*>(locked);
        // This lock is not stored in a cached pointer, so UnlockDXBuffer would not know of it; the
        // flag makes sure it gets its own Unlock.
        lockedHere = true;
      }
    }
    // A heap whose bytes cannot be read still takes its place in the file, zero-filled, so the
    // heaps after it are read back from their own bytes.
    std::vector<uint8_t> zeros;
    // Sized for all live sub-buffers together, so it is long enough for any single one. Each write
    // below starts again at its first byte: sizes 100 and 60 allocate 160 zeros, and the two
    // writes put 160 zero bytes in the file.
    if (!bytes) zeros.assign(SavedBytes(heap), 0);
    for (int subID : heap.LiveSubBuffers) {
      const SSubBuffer& sub = heap.SubBuffers[size_t(subID)];
      // ReInit skips empty sub-buffers too; the two loops must agree on this or the file position
      // drifts.
      if (sub.Size == 0 || !file.IsOpen()) continue;
      // Sub-buffers are scattered in the heap but packed in the file. If the first live one has
      // offset 512 and size 100 and the second offset 0 and size 60, they take file bytes 0 to 99
      // and 100 to 159.
      const uint8_t* from = bytes ? bytes + sub.Offset : zeros.data();
      if (file.Write(from, 1, sub.Size) != sub.Size) {
        ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerWinPC::PreReInit. save data buffer.");
        result = E_FAIL;
      }
    }
    if (winBuffer && winBuffer->Buffer) {
      if (lockedHere && FAILED(winBuffer->Buffer->Unlock()))
        ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerWinPC::PreReInit. Unlock d3d vertex buffer");
      // The order matters: the count is cleared, the cached locks are closed while the buffer
      // still exists, and only then is it released. The null pointer tells ReInit that there is
      // nothing old left to release.
      winBuffer->LockCount = 0;
      UnlockDXBuffer(winBuffer);
      winBuffer->Buffer->Release();
      winBuffer->Buffer = nullptr;
    }
  }
  // Closed here so that ReInit can open the same path and find the complete contents.
  file.Close();
  return result;
}

// Rebuilds the declarations, then makes a new device buffer for each live heap at its recorded
// capacity and FVF and fills it from the file. The heap tables must not have changed since
// PreReInit, as nothing in the file says which bytes belong where. A failure in one heap does not
// stop the ones after it.
HRESULT CVertexBufferManagerWinPC::ReInit() {
  if (!BuildVertexDeclarations())
    ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerWinPC::ReInit. No build vertex declaration.");
  IDirect3DDevice9* device = Device();
  if (!device) return ZEL_FAIL(E_FAIL, "", kSource, L"CVertexBufferManagerWinPC::ReInit. D3D Device null!");
  const std::wstring path = SaveFilePath();
  zelfile::CFileWinPC file;
  if (!file.Open(path.c_str(), 0, zelfile::FILE_KIND_STREAM)) return 0;
  HRESULT result = 0;
  for (int heapID : m_liveHeaps) {
    SHeap& heap = m_heaps[size_t(heapID)];
    CVertexBufferWinPC* winBuffer = dynamic_cast<CVertexBufferWinPC*>(heap.Buffer);
    uint8_t* bytes = nullptr;
    if (!winBuffer) {
      ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerWinPC::ReInit.. Invalid dynamic_cast buffer.");
    } else {
      if (winBuffer->Buffer) winBuffer->Buffer->Release();  // kept over a re-creation without PreReInit
      winBuffer->Buffer = nullptr;
      // These pointed into the old buffer. Left set, they would make OpenDeviceLock take the new
      // buffer for locked and hand out dead memory.
      winBuffer->LockedOther = winBuffer->Locked1 = winBuffer->Locked2 = nullptr;
      winBuffer->LockCount = 0;
      winBuffer->Written = 0;
      if (FAILED(device->CreateVertexBuffer(heap.Capacity, 0, heap.FVF, D3DPOOL_MANAGED, &winBuffer->Buffer,
                                            nullptr)) ||
          !winBuffer->Buffer) {
        winBuffer->Buffer = nullptr;
        ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerWinPC::ReInit.. Create d3d vertex buffer.");
      } else {
        void* locked = nullptr;
        // A plain lock of the full capacity marks the entire buffer as changed, so the restored
        // bytes need no MarkWritten.
        if (FAILED(winBuffer->Buffer->Lock(0, heap.Capacity, &locked, 0)) || !locked) {
          ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerWinPC::ReInit. Lock d3d vertex buffer");
          result = E_FAIL;
        } else {
          bytes = static_cast<uint8_t*>(locked);
        }
      }
    }
    if (!bytes) {
      // Step over this heap's bytes so the next heap reads its own.
      file.Seek(SavedBytes(heap), 1);
      continue;
    }
    for (int subID : heap.LiveSubBuffers) {
      SSubBuffer& sub = heap.SubBuffers[size_t(subID)];
      // Cleared before the size test, so that empty sub-buffers lose their old lock count as well.
      sub.LockCount = 0;
      if (sub.Size == 0) continue;
      // The reverse of the save: the next packed bytes go back to the sub-buffer's own offset in
      // the heap. A short read sets the result, and the loop goes on.
      if (file.Read(bytes + sub.Offset, 1, sub.Size) != sub.Size) {
        ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerWinPC::ReInit. read data buffer.");
        result = E_FAIL;
      }
    }
    if (FAILED(winBuffer->Buffer->Unlock()))
      ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerWinPC::ReInit. Unlock d3d vertex buffer");
  }
  // Copied into a string of its own before Close, because the name is still needed for the
  // deletion; without a full name the requested path serves.
  const std::wstring fullName = file.GetFullNameW() ? file.GetFullNameW() : path;
  file.Close();
  std::string diskPath;
  zelos::ResolveDiskPath(fullName.c_str(), diskPath);
  // The contents fit only this one re-creation, so the file is removed after use. Failing to
  // resolve or delete it is only a warning and does not change the result.
  if (diskPath.empty() || std::remove(diskPath.c_str()) != 0)
    ZEL_LOG_WARNING("", kSource, L"CVertexBufferManagerWinPC::ReInit. Delete %ls", fullName.c_str());
  ClearTempInfo();
  return result;
}

// ---- state and drawing ----

void CVertexBufferManagerWinPC::ClearTempInfo() { CBaseVertexBufferManager::ClearTempInfo(); }

// The destructor calls this again after an explicit Release, so both steps have to tolerate a
// second run.
HRESULT CVertexBufferManagerWinPC::Release() {
  DeleteVertexDeclarations();
  return CBaseVertexBufferManager::Release();
}

// Brings the device's declaration and stream sources up to date before a draw. Without force it
// returns at once when nothing changed. Force sends the declaration again in any case, but each
// stream still goes by its own Changed flag.
void CVertexBufferManagerWinPC::PreDraw(SPreDrawInfo& info, bool force) {
  (void)info;
  if (!force && !m_streamsChanged) return;
  // Cleared before the checks below, so a failure is logged once per change and not again on every
  // unforced draw.
  m_streamsChanged = false;
  IDirect3DDevice9* device = Device();
  if (!device) return ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerDX::PreDraw. D3D Device null!");
  CVertexDeclarationWinPC* declaration = nullptr;
  // A negative or out-of-range ID, or a declaration of another type, leaves the pointer null; the
  // method then returns without setting any stream.
  if (m_currentDeclaration >= 0 && size_t(m_currentDeclaration) < m_declarations.size())
    declaration = dynamic_cast<CVertexDeclarationWinPC*>(m_declarations[size_t(m_currentDeclaration)].Declaration);
  if (!declaration) {
    ZEL_LOG_INFO("", kSource, L"Invalid dynamic cast vertex declaration.");
    return;
  }
  if (force || m_declarationChanged) {
    if (FAILED(device->SetVertexDeclaration(declaration->Declaration))) {
      return ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerDX::PreDraw. Set vertex declaration %ls",
                           m_declarations[size_t(m_currentDeclaration)].Name.c_str());
    }
  }
  for (unsigned stream = 0; stream < kStreams; ++stream) {
    SStream& bound = m_streams[stream];
    if (!bound.Changed) continue;
    bound.Changed = false;
    // A stream with no heap or sub-buffer bound sends nothing to the device.
    if (bound.Heap < 0 || bound.SubBuffer < 0 || size_t(bound.Heap) >= m_heaps.size()) continue;
    SHeap& heap = m_heaps[size_t(bound.Heap)];
    if (size_t(bound.SubBuffer) >= heap.SubBuffers.size()) continue;
    CVertexBufferWinPC* winBuffer = dynamic_cast<CVertexBufferWinPC*>(heap.Buffer);
    if (winBuffer) {
      // Direct3D 9 does not draw from a vertex buffer that is still locked, so a draw ends the
      // callers' locks whatever their count. Pointers taken before UnlockDXBuffer runs must not be
      // used afterwards.
      if (winBuffer->IsLock()) winBuffer->LockCount = 0;
      if (winBuffer->IsUpdate()) UnlockDXBuffer(winBuffer);
    }
    // The device knows only the heap's one large buffer, so both offsets are added: a binding
    // offset of 64 in a sub-buffer at 4096 gives 4160. The stride is the heap's element size,
    // shared by all its sub-buffers.
    const uint32_t offset = bound.Offset + heap.SubBuffers[size_t(bound.SubBuffer)].Offset;
    // A stream that cannot be set is logged with its number and IDs, and the streams after it are
    // still sent.
    if (!winBuffer || !winBuffer->Buffer ||
        FAILED(device->SetStreamSource(stream, winBuffer->Buffer, offset, heap.ElementSize)))
      ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerDX::PreDraw. Set stream source. stream = %i ID = %i IDL = %i",
                    int(stream), bound.Heap, bound.SubBuffer);
  }
}

}  // namespace zelcore
