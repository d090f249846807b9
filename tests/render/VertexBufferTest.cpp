// Vertex buffers at two levels. The device's managed buffers: a lock hands out the buffer's
// bytes until the unlock, nested locks work, a draw reads what was written, and the contents
// survive a device reset. The engine's vertex-buffer manager on the recording device: heaps
// shared per format and usage, sub-buffer allocation, compaction and reuse, locks, the handle's
// references, stream and declaration binding, the declaration table, and the contents carried
// over a device re-creation in "vbmanager.ds".
#include <cstring>
#include <memory>
#include <sstream>

#include "core/FileSystemWinPC.h"
#include "platform/d3d9/D3D9Testing.h"
#include "platform/os/PathCase.h"
#include "render/DeviceFixture.h"
#include "render/PreDrawInfo.h"
#include "render/RenderSystemFixture.h"
#include "render/VertexBuffer.h"
#include "render/VertexBufferManagerWinPC.h"
#include "render/VertexBufferWinPC.h"
#include "render/VertexDeclarationWinPC.h"

namespace moru_test {
namespace {

// Tests vertex buffers from the raw device up to pixels on a real one. The first tests lock, draw
// and reset a device buffer directly. The manager tests put a CTestManager into the render system,
// create CVertexBuffer handles through it, and compare its heap tables, the bytes behind the
// handles, the log and the recorded device calls. Handles refer to sub-buffers by heap and
// sub-buffer ID, so the same handle stays usable when compaction or a re-created device moves the
// data. Device locks stay open until a frame boundary, which is why several tests call
// UnlockAllBuffers before they free something.
class VertexBufferTest : public CGLDeviceTest {
 protected:
  void DrawBuffer(IDirect3DVertexBuffer9* buffer) {
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0), D3D_OK);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    ASSERT_EQ(m_device->SetVertexDeclaration(m_screenDeclaration), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSource(0, buffer, 0, sizeof(SScreenVertex)), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    ASSERT_EQ(m_device->EndScene(), D3D_OK);
  }
};

// With pixel centres at whole coordinates, the edges at 3.5, 13.5 and 9.5 cover pixels 4 to 13
// across and 4 to 9 down.
const SScreenVertex kQuad[4] = {{3.5f, 3.5f, 0.5f, 1, 0xFF20A0E0},
                                {13.5f, 3.5f, 0.5f, 1, 0xFF20A0E0},
                                {3.5f, 9.5f, 0.5f, 1, 0xFF20A0E0},
                                {13.5f, 9.5f, 0.5f, 1, 0xFF20A0E0}};

TEST_F(VertexBufferTest, LockedBytesAreDrawnAndSurviveReset) {
  IDirect3DVertexBuffer9* buffer = nullptr;
  ASSERT_EQ(m_device->CreateVertexBuffer(sizeof(kQuad), 0, 0x44, D3DPOOL_MANAGED, &buffer,
                                         nullptr),
            D3D_OK);
  void* first = nullptr;
  void* second = nullptr;
  // A size of 0 locks from the offset to the end of the buffer.
  ASSERT_EQ(buffer->Lock(0, 0, &first, 0), D3D_OK);
  ASSERT_EQ(buffer->Lock(sizeof(SScreenVertex), 0, &second, 0), D3D_OK);
  EXPECT_EQ(static_cast<char*>(second), static_cast<char*>(first) + sizeof(SScreenVertex));
  std::memcpy(first, kQuad, sizeof(kQuad));
  EXPECT_EQ(buffer->Unlock(), D3D_OK);
  EXPECT_EQ(buffer->Unlock(), D3D_OK);
  // Two locks allow two unlocks, and the third one has no lock to close.
  EXPECT_EQ(buffer->Unlock(), D3DERR_INVALIDCALL);
  void* beyond = nullptr;
  // The offset 80 is the end of the buffer, so even 4 bytes from there lie outside.
  EXPECT_EQ(buffer->Lock(sizeof(kQuad), 4, &beyond, 0), D3DERR_INVALIDCALL);

  DrawBuffer(buffer);
  std::vector<uint32_t> pixels = ReadBack();
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(Pixel(pixels, 4, 4), 0x20A0E0u);
  EXPECT_EQ(Pixel(pixels, 13, 9), 0x20A0E0u);
  EXPECT_EQ(Pixel(pixels, 14, 4), 0u);

  D3DPRESENT_PARAMETERS p = WindowedParameters(40, 32);
  ASSERT_EQ(m_device->Reset(&p), D3D_OK);
  // The fixture's size follows the new back buffer before the next picture is read and saved.
  m_width = 40;
  m_height = 32;
  void* again = nullptr;
  // The managed buffer was not released or refilled around the reset, so these must be the bytes
  // written before it.
  ASSERT_EQ(buffer->Lock(0, 0, &again, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(std::memcmp(again, kQuad, sizeof(kQuad)), 0);
  ASSERT_EQ(buffer->Unlock(), D3D_OK);

  DrawBuffer(buffer);
  SavePicture("d3d9_vertex_buffer_after_reset");
  pixels = ReadBack();
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(Pixel(pixels, 4, 4), 0x20A0E0u);
  EXPECT_EQ(Pixel(pixels, 2, 2), 0u);
  EXPECT_EQ(buffer->Release(), 0u);
}

TEST_F(VertexBufferTest, DrawingWithoutABoundStreamFails) {
  ASSERT_EQ(m_device->BeginScene(), D3D_OK);
  ASSERT_EQ(m_device->SetVertexDeclaration(m_screenDeclaration), D3D_OK);
  // The declaration alone is not enough: without a stream source there are no vertices to read,
  // and the draw is refused.
  EXPECT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3DERR_INVALIDCALL);
  ASSERT_EQ(m_device->EndScene(), D3D_OK);
}

}  // namespace
}  // namespace moru_test

namespace moru_test {
namespace {

using zelcore::CVertexBuffer;
using zelcore::D3D_USAGE_DEFAULT;
using zelcore::D3D_USAGE_SYSTEM_COPY;

// The manager with its tables in view, and the save file as it was when ReInit started.
struct CTestManager : zelcore::CVertexBufferManagerWinPC {
  using CBaseVertexBufferManager::SHeap;
  using CBaseVertexBufferManager::SSubBuffer;
  using CBaseVertexBufferManager::m_declarations;
  using CBaseVertexBufferManager::m_heaps;
  using CBaseVertexBufferManager::m_liveHeaps;
  using CBaseVertexBufferManager::m_streams;
  HRESULT ReInit() override {
    // The engine's path is lower case; the disk keeps the save folder's own spelling.
    std::string disk;
    zelos::ResolveDiskPath(SaveFilePath().c_str(), disk);
    // Read before the base class runs, because its ReInit deletes the file once the contents are
    // restored.
    SavedFile = ReadFile(disk);
    SavedFileExisted = !disk.empty() && FileExists(disk);
    return CVertexBufferManagerWinPC::ReInit();
  }
  std::string SavedFile;
  bool SavedFileExisted = false;
};

// Each byte is 7 more than the one before, modulo 256. Buffers made with neighbouring seeds differ
// in every byte at the same index, so data read from the wrong sub-buffer does not match.
std::vector<uint8_t> Pattern(size_t size, int seed) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(seed + 7 * int(i));
  return bytes;
}

class VertexBufferManagerTest : public CRenderSystemTest {
 protected:
  // The save path is set before any buffer exists, so vbmanager.ds goes into the scratch folder.
  // The slot is a reference to the render system's own pointer: the old manager is deleted and the
  // test one takes its place, owned by the render system from then on. m_manager only looks at it.
  void SetUp() override {
    CaptureLog();
    ASSERT_TRUE(InitRecording(64, 48));
    m_save = std::make_unique<CScratchDir>("vbmanager_save");
    zelfile::CGlobalFileSystemGetInstance()->SetRootSavePath(Wide(m_save->Path()).c_str());
    zelcore::CBaseVertexBufferManager*& slot = VertexBufferSlot(*m_render);
    delete slot;
    m_manager = new CTestManager();
    slot = m_manager;
  }
  // The buffer handles are locals of the test bodies and have released themselves by now, while
  // the manager still existed. The scratch folder goes last, after the render system and the file
  // system that was pointed at it.
  void TearDown() override {
    CRenderSystemTest::TearDown();
    zelfile::GlobalFileSystemDestroy();
    m_save.reset();
  }

  // Indexes the table directly with the handle's ID, without a check, so the handle must be bound.
  CTestManager::SHeap& Heap(const CVertexBuffer& buffer) { return m_manager->m_heaps[size_t(buffer.HeapID)]; }
  CTestManager::SSubBuffer& Sub(const CVertexBuffer& buffer) {
    return Heap(buffer).SubBuffers[size_t(buffer.SubBufferID)];
  }
  // Reads through the handle's own lock, so the sub-buffer's current offset in the heap is part of
  // what is tested. A failed lock gives an empty vector. The call takes part in the lock count and
  // can leave the heap's device lock open until the next frame boundary.
  std::vector<uint8_t> Bytes(CVertexBuffer& buffer) {
    void* at = nullptr;
    if (!buffer.Lock(&at, 0) || !at) return {};
    std::vector<uint8_t> bytes(static_cast<uint8_t*>(at), static_cast<uint8_t*>(at) + buffer.GetLength());
    EXPECT_EQ(buffer.Unlock(), 1);
    return bytes;
  }
  // With bytes at 0 it passes no data pointer and makes an empty sub-buffer. The format in fvf
  // matters beyond the layout, because heaps are shared only within one format and usage.
  void Make(CVertexBuffer& buffer, unsigned bytes, DWORD fvf, int seed, unsigned elementSize = 12) {
    const std::vector<uint8_t> data = Pattern(bytes, seed);
    ASSERT_EQ(m_manager->CreateVertexBuffer(bytes, elementSize, D3D_USAGE_DEFAULT, fvf,
                                            bytes ? data.data() : nullptr, buffer, 1),
              0);
  }
  // Goes through the render system, which calls the manager's PreReInit for the old device and
  // ReInit for the new one. The size is that of SetUp, so only the device changes.
  HRESULT Recreate() {
    zelcore::SDevInitParams params;
    params.Width = 64;
    params.Height = 48;
    params.Format = 1095;
    return m_render->ReInit(params);
  }
  std::string SavePath() const { return *m_save / "vbmanager.ds"; }

  CTestManager* m_manager = nullptr;
  std::unique_ptr<CScratchDir> m_save;
};

// ---- heaps, allocation, compaction ----

TEST_F(VertexBufferManagerTest, ARegisteredHeapIsSharedCompactedAndReused) {
  // Registers 1000 bytes as the heap size for this format; the 100-byte buffers below then share
  // one heap instead of getting one each.
  m_render->AddInfoVertexBuffer(0, 0x12, 1000);
  const uint32_t memoryBefore = m_render->GetUseVertexMemory();
  CVertexBuffer a, b, c, big;
  Make(a, 100, 0x12, 1);
  Make(b, 100, 0x12, 2);
  EXPECT_EQ(a.HeapID, b.HeapID);
  EXPECT_EQ(Sub(a).Offset, 0u);
  EXPECT_EQ(Sub(b).Offset, 100u);
  // Memory is counted by heap capacity, not by the 200 bytes handed out.
  EXPECT_EQ(m_render->GetUseVertexMemory() - memoryBefore, 1000u);
  const int firstID = a.SubBufferID;

  m_manager->UnlockAllBuffers(0);  // a frame boundary: the heap may be compacted again
  EXPECT_EQ(a.Release(0), 0);
  EXPECT_TRUE(a.Empty());
  EXPECT_EQ(Sub(b).Offset, 0u) << "deleting the first buffer moves the second down";
  EXPECT_EQ(Bytes(b), Pattern(100, 2));
  // After compaction b occupies bytes 0 to 99, and the other 900 form one free tail.
  EXPECT_EQ(Heap(b).TailFree, 900u);

  // Exactly fills the tail: 100 + 900 = 1000. A request equal to the free space must still fit.
  Make(c, 900, 0x12, 3);
  EXPECT_EQ(c.HeapID, b.HeapID);
  EXPECT_EQ(c.SubBufferID, firstID) << "the freed sub-buffer ID is reused";
  EXPECT_EQ(Sub(c).Offset, 100u);
  EXPECT_EQ(Heap(c).TailFree, 0u);
  EXPECT_EQ(Bytes(c), Pattern(900, 3));

  // One byte more than the registered size, so it gets a heap of its own length: 1000 + 1001 =
  // 2001 bytes in use.
  Make(big, 1001, 0x12, 4);
  EXPECT_NE(big.HeapID, b.HeapID);
  EXPECT_EQ(Heap(big).Capacity, 1001u);
  EXPECT_EQ(m_render->GetUseVertexMemory() - memoryBefore, 2001u);

  // Another usage is another family, even with the same format.
  CVertexBuffer other;
  ASSERT_EQ(m_manager->CreateVertexBuffer(10, 12, D3D_USAGE_SYSTEM_COPY, 0x12, nullptr, other, 1), 0);
  EXPECT_NE(other.HeapID, b.HeapID);
  EXPECT_NE(other.HeapID, big.HeapID);
  EXPECT_EQ(Heap(other).Capacity, 10u);
}

TEST_F(VertexBufferManagerTest, WithoutARegisteredSizeEachBufferGetsAHeapOfItsSize) {
  const uint32_t memoryBefore = m_render->GetUseVertexMemory();
  CVertexBuffer a, b, c;
  Make(a, 64, 0x2, 1);
  Make(b, 32, 0x2, 2);
  Make(c, 128, 0x2, 3);
  EXPECT_EQ(Heap(a).Capacity, 64u);
  EXPECT_EQ(Heap(b).Capacity, 32u);
  EXPECT_EQ(Heap(c).Capacity, 128u);
  EXPECT_NE(a.HeapID, b.HeapID);
  // 64 + 32 + 128 = 224, with no spare room in any heap.
  EXPECT_EQ(m_render->GetUseVertexMemory() - memoryBefore, 224u);

  // The last handle frees the heap at once in the default mode; its ID is used again.
  const int freedHeap = b.HeapID;
  EXPECT_EQ(b.Release(0), 0);
  EXPECT_EQ(m_render->GetUseVertexMemory() - memoryBefore, 192u);
  CVertexBuffer d;
  Make(d, 48, 0x2, 4);
  EXPECT_EQ(d.HeapID, freedHeap);
  EXPECT_EQ(Bytes(a), Pattern(64, 1));
  EXPECT_EQ(Bytes(d), Pattern(48, 4));

  // The heaps of a and d are full, so e needs a new one. It takes over the freed ID with a
  // capacity of 16, not the 128 that stood there before.
  const int freedBig = c.HeapID;
  EXPECT_EQ(c.Release(0), 0);
  CVertexBuffer e;
  Make(e, 16, 0x2, 5);
  EXPECT_EQ(Heap(e).Capacity, 16u) << "no heap has room: one of exactly its size";
  EXPECT_EQ(e.HeapID, freedBig);
}

TEST_F(VertexBufferManagerTest, ADelayedFreeModeKeepsHolesUntilAskedToFree) {
  m_manager->SetTypeFreeMemory(1);
  m_render->AddInfoVertexBuffer(0, 0x42, 300);
  CVertexBuffer a, b;
  Make(a, 100, 0x42, 1);
  Make(b, 100, 0x42, 2);
  // Closes the device locks left by the two writes, so that an open lock cannot be the reason why
  // the hole stays.
  m_manager->UnlockAllBuffers(0);
  EXPECT_EQ(a.Release(0), 0);
  EXPECT_EQ(Sub(b).Offset, 100u) << "no compaction in this mode";
  // The hole of 100 bytes at the start and the tail of 100 are both free, but only the tail counts
  // in TailFree.
  EXPECT_EQ(Heap(b).TotalFree, 200u);
  EXPECT_EQ(Heap(b).TailFree, 100u);
  // Closes the holes on request: b moves from offset 100 to 0 and its bytes move with it.
  EXPECT_EQ(m_manager->DeleteNullPoint(), 0);
  EXPECT_EQ(Sub(b).Offset, 0u);
  EXPECT_EQ(Bytes(b), Pattern(100, 2));

  const uint32_t memory = m_render->GetUseVertexMemory();
  const int heap = b.HeapID;
  EXPECT_EQ(b.Release(0), 0);
  EXPECT_EQ(m_render->GetUseVertexMemory(), memory) << "the empty heap waits for FreeNullMemory";
  EXPECT_NE(m_manager->m_heaps[size_t(heap)].Buffer, nullptr);
  // Returns the 300 bytes and clears the heap's Buffer, while its entry stays in the table so that
  // IDs of other heaps keep their meaning.
  EXPECT_EQ(m_manager->FreeNullMemory(), 0);
  EXPECT_EQ(m_render->GetUseVertexMemory(), memory - 300);
  EXPECT_EQ(m_manager->m_heaps[size_t(heap)].Buffer, nullptr);
}

TEST_F(VertexBufferManagerTest, ALockedHeapIsNotCompactedWithinTheFrame) {
  m_render->AddInfoVertexBuffer(0, 0x12, 400);
  CVertexBuffer a, b;
  Make(a, 100, 0x12, 1);
  Make(b, 100, 0x12, 2);
  // Written this frame, so the device lock is still open: the hole stays.
  EXPECT_EQ(a.Release(0), 0);
  EXPECT_EQ(Sub(b).Offset, 100u);
  EXPECT_EQ(Bytes(b), Pattern(100, 2));
}

// ---- data and locks ----

TEST_F(VertexBufferManagerTest, SetDataChecksItsRangeAndLocksNest) {
  m_render->AddInfoVertexBuffer(0, 0x12, 256);
  CVertexBuffer first, buffer;
  Make(first, 40, 0x12, 9);
  Make(buffer, 64, 0x12, 1);
  std::vector<uint8_t> whole = Pattern(64, 50);
  EXPECT_EQ(buffer.SetData(0, whole.data(), 0), 1) << "length 0 writes the whole sub-buffer";
  EXPECT_EQ(Bytes(buffer), whole);

  std::vector<uint8_t> part = Pattern(8, 100);
  // 56 + 8 = 64 ends exactly at the end of the sub-buffer and is accepted; the same 8 bytes from
  // 57 would end at 65.
  EXPECT_EQ(buffer.SetData(56, part.data(), 8), 1);
  std::copy(part.begin(), part.end(), whole.begin() + 56);
  EXPECT_EQ(Bytes(buffer), whole);
  EXPECT_EQ(buffer.SetData(57, part.data(), 8), 0) << "one byte beyond the sub-buffer";
  // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, which would pass a check that only compares the
  // sum with the length.
  EXPECT_EQ(buffer.SetData(0xFFFFFFF0u, part.data(), 0x20), 0) << "a wrapping range";
  EXPECT_EQ(buffer.SetData(0, nullptr, 8), 0);
  EXPECT_EQ(Bytes(buffer), whole);
  EXPECT_EQ(Bytes(first), Pattern(40, 9)) << "the neighbour in the heap is untouched";

  void* outer = nullptr;
  void* inner = nullptr;
  ASSERT_EQ(buffer.Lock(0, 0, &outer, 0), 1);
  ASSERT_EQ(buffer.Lock(16, 8, &inner, 0), 1);
  EXPECT_EQ(static_cast<uint8_t*>(inner), static_cast<uint8_t*>(outer) + 16);
  // The count belongs to the sub-buffer, and both Lock calls raised it even though their ranges
  // overlap.
  EXPECT_EQ(Sub(buffer).LockCount, 2);
  EXPECT_EQ(buffer.Unlock(), 1);
  EXPECT_EQ(buffer.Unlock(), 1);
  EXPECT_EQ(buffer.Unlock(), 0) << "more unlocks than locks";
  EXPECT_EQ(LogCount("UnlockBuffer. Invalid iRefLock"), 1);

  // A handle with no manager or IDs refuses the three calls with 0 and logs one line for each of
  // them.
  CVertexBuffer unbound;
  void* none = nullptr;
  EXPECT_EQ(unbound.Lock(&none, 0), 0);
  EXPECT_EQ(unbound.SetData(0, whole.data(), 4), 0);
  EXPECT_EQ(unbound.Unlock(), 0);
  EXPECT_EQ(LogCount("VertexBuffer. Lock buffer."), 1);
  EXPECT_EQ(LogCount("VertexBuffer. SetData buffer."), 1);
  EXPECT_EQ(LogCount("VertexBuffer. Unlock buffer."), 1);
}

TEST_F(VertexBufferManagerTest, SetDataMarksOnlyItsRangeOfTheHeapAsWritten) {
  m_render->AddInfoVertexBuffer(0, 0x12, 4096);
  CVertexBuffer first, second;
  // Created without data, so creation itself has no bytes to copy and the range checked below is
  // that of SetData.
  ASSERT_EQ(m_manager->CreateVertexBuffer(64, 12, D3D_USAGE_DEFAULT, 0x12, nullptr, first, 1), 0);
  ASSERT_EQ(m_manager->CreateVertexBuffer(64, 12, D3D_USAGE_DEFAULT, 0x12, nullptr, second, 1), 0);
  ASSERT_EQ(first.HeapID, second.HeapID);
  auto* platform = dynamic_cast<zelcore::CVertexBufferWinPC*>(Heap(second).Buffer);
  ASSERT_NE(platform, nullptr);
  std::vector<uint8_t> part = Pattern(16, 7);
  ASSERT_EQ(second.SetData(8, part.data(), 16), 1);
  UINT begin = 0, end = 0;
  ASSERT_TRUE(zeld3d9::PendingWrittenRange(platform->Buffer, &begin, &end));
  // second starts at 64, so the written range is 72 to 88: the offset 8 within the sub-buffer,
  // plus 16 bytes.
  EXPECT_EQ(begin, Sub(second).Offset + 8);
  EXPECT_EQ(end, Sub(second).Offset + 24) << "not the rest of the 4096-byte heap";
  std::vector<uint8_t> expected(64, 0);
  std::copy(part.begin(), part.end(), expected.begin() + 8);
  // Comes after the range check because Bytes locks the sub-buffer again. The bytes that SetData
  // did not reach read as zero.
  EXPECT_EQ(Bytes(second), expected);
}

TEST_F(VertexBufferManagerTest, AFrameBoundaryUnlocksWhatWasLockedAndWarns) {
  CVertexBuffer buffer;
  Make(buffer, 24, 0x2, 1);
  void* at = nullptr;
  ASSERT_EQ(buffer.Lock(&at, 0), 1);
  auto* platform = dynamic_cast<zelcore::CVertexBufferWinPC*>(Heap(buffer).Buffer);
  ASSERT_NE(platform, nullptr);
  EXPECT_TRUE(platform->IsLock());
  // The handle still holds its lock here. The call closes the device lock, sets the sub-buffer's
  // count back to 0 and leaves a warning, so a forgotten Unlock does not carry over into the next
  // frame.
  m_manager->UnlockAllBuffers(1);
  EXPECT_FALSE(platform->IsLock());
  EXPECT_FALSE(platform->IsUpdate());
  EXPECT_EQ(Sub(buffer).LockCount, 0);
  // The greater-than sign may stand in the log as itself or as an HTML entity. The sum accepts
  // either form, but only one warning.
  EXPECT_EQ(LogCount("UnlockAllBuffers. iRefLock &gt; 0") + LogCount("UnlockAllBuffers. iRefLock > 0"), 1);
  // The device buffer is unlocked for real: it can be locked and unlocked once more.
  void* again = nullptr;
  ASSERT_EQ(platform->Buffer->Lock(0, 0, &again, 0), D3D_OK);
  EXPECT_EQ(platform->Buffer->Unlock(), D3D_OK);
  EXPECT_EQ(platform->Buffer->Unlock(), D3DERR_INVALIDCALL);
}

// ---- the handle ----

TEST_F(VertexBufferManagerTest, HandlesCountReferencesAndCloneCopies) {
  const uint32_t memoryBefore = m_render->GetUseVertexMemory();
  auto first = std::make_unique<CVertexBuffer>();
  Make(*first, 36, 0x2, 3);
  EXPECT_EQ(first->GetNumElements(), 3u);
  EXPECT_EQ(first->GetSizeElement(), 12u);
  EXPECT_EQ(first->GetFVF(), 0x2u);
  // A copied handle names the same sub-buffer and raises its count; no bytes are copied.
  CVertexBuffer copy(*first);
  EXPECT_EQ(copy.HeapID, first->HeapID);
  EXPECT_EQ(copy.SubBufferID, first->SubBufferID);
  EXPECT_EQ(Sub(copy).RefCount, 2);
  CVertexBuffer assigned;
  assigned = copy;
  EXPECT_EQ(Sub(copy).RefCount, 3);
  CVertexBuffer& self = assigned;
  assigned = self;
  EXPECT_EQ(Sub(copy).RefCount, 3) << "self-assignment changes nothing";
  // Assigning an empty handle gives up the reference held before, so the count falls from 3 to 2.
  assigned = CVertexBuffer();
  EXPECT_TRUE(assigned.Empty());
  EXPECT_EQ(Sub(copy).RefCount, 2);

  // Destroying a handle releases its reference just as Release does.
  first.reset();
  EXPECT_EQ(Sub(copy).RefCount, 1);
  EXPECT_EQ(Bytes(copy), Pattern(36, 3)) << "the buffer lives on in the copy";

  CVertexBuffer clone;
  // A clone gets a sub-buffer of its own with the same bytes, so the source's reference count
  // stays at 1.
  EXPECT_EQ(clone.Clone(copy), 0);
  EXPECT_FALSE(clone.Empty());
  EXPECT_FALSE(clone.HeapID == copy.HeapID && clone.SubBufferID == copy.SubBufferID);
  EXPECT_EQ(Sub(copy).RefCount, 1);
  EXPECT_EQ(Bytes(clone), Pattern(36, 3));
  std::vector<uint8_t> other = Pattern(36, 77);
  EXPECT_EQ(clone.SetData(0, other.data(), 0), 1);
  EXPECT_EQ(Bytes(copy), Pattern(36, 3)) << "writing the clone leaves the source alone";
  CVertexBuffer empty;
  // Cloning an empty handle succeeds and leaves the target empty, giving up what it held. Without
  // that the memory check below would still count the clone's heap.
  EXPECT_EQ(clone.Clone(empty), 0);
  EXPECT_TRUE(clone.Empty());

  EXPECT_EQ(copy.Release(0), 0);
  EXPECT_TRUE(copy.Empty());
  EXPECT_EQ(m_render->GetUseVertexMemory(), memoryBefore) << "the last handle freed the heap";
  EXPECT_EQ(copy.Release(0), 0) << "releasing an empty handle";
}

// A handle whose sub-buffer is no longer in the live list is refused without touching the
// heap's free counts, which would otherwise count its bytes free twice.
TEST_F(VertexBufferManagerTest, DeletingASubBufferThatIsNotLiveLeavesTheFreeCountsAlone) {
  m_render->AddInfoVertexBuffer(0, 0x12, 1000);
  CVertexBuffer a, b;
  Make(a, 100, 0x12, 1);
  Make(b, 100, 0x12, 2);
  CTestManager::SHeap& heap = Heap(b);
  // Only the live list loses the ID; the sub-buffer's own entry stays as it was. The handle's IDs
  // and length still match, and the refusal has to come from the list.
  heap.LiveSubBuffers.erase(std::find(heap.LiveSubBuffers.begin(), heap.LiveSubBuffers.end(), b.SubBufferID));
  const uint32_t tail = heap.TailFree, total = heap.TotalFree;
  EXPECT_EQ(b.Release(0), E_FAIL);
  EXPECT_EQ(heap.TailFree, tail);
  EXPECT_EQ(heap.TotalFree, total);
  EXPECT_EQ(LogCount("DeleteVertexBuffer. Invalid vertex buffer."), 1);
  EXPECT_EQ(Bytes(a), Pattern(100, 1));
}

TEST_F(VertexBufferManagerTest, AStaleHandleIsRefusedAndEmptied) {
  CVertexBuffer a;
  Make(a, 24, 0x2, 1);
  CVertexBuffer stale;
  // The fields are filled in by hand, so no reference is counted for this handle. Sub-buffer 5
  // does not exist in a heap that holds one, and the refusal is the invalid ID message.
  stale.HeapID = a.HeapID;
  stale.SubBufferID = 5;
  stale.Length = 24;
  stale.Manager = m_manager;
  EXPECT_EQ(stale.Release(0), E_FAIL);
  EXPECT_TRUE(stale.Empty());
  // Now both IDs are right and the length is not: 25 against 24. This is how a handle left over
  // from an earlier buffer with the same reused IDs can be told apart, and it gets the other
  // message. The count of a must not fall, or its live data would be freed.
  stale.HeapID = a.HeapID;
  stale.SubBufferID = a.SubBufferID;
  stale.Length = 25;  // the wrong length
  stale.ElementSize = 12;
  stale.Manager = m_manager;
  EXPECT_EQ(stale.Release(0), E_FAIL);
  EXPECT_TRUE(stale.Empty());
  EXPECT_EQ(Sub(a).RefCount, 1);
  EXPECT_EQ(LogCount("DeleteVertexBuffer. Invalid ID vertex buffer. ID = "), 1);
  EXPECT_EQ(LogCount("DeleteVertexBuffer. Invalid vertex buffer. ID = "), 1);
}

// ---- streams and declarations ----

struct SDeclarationCase {
  int ID;
  const wchar_t* Name;
  // Fields are separated by one space and elements by a semicolon and a space, exactly as Describe
  // writes them, since the two strings are compared whole.
  const char* Elements;  // "stream/offset TYPE USAGE [index]; ..."
};

// The ID is also the index into m_declarations. Offsets add up within a stream and start at 0 in
// the next: in row 7 the colour at 24 takes 4 bytes, so the texture coordinates follow at 28. In
// rows 10 to 22 what follows an underscore lies in a further stream, and two sets of texture
// coordinates there take a stream each. Row 23 differs: the second position and normal are in
// stream 1 and the texture coordinates in stream 2.
const SDeclarationCase kDeclarationCases[] = {
    {0, L"XYZ", "0/0 FLOAT3 POSITION"},
    {1, L"XYZNormal", "0/0 FLOAT3 POSITION; 0/12 FLOAT3 NORMAL"},
    {2, L"XYZNormalDiffuse", "0/0 FLOAT3 POSITION; 0/12 FLOAT3 NORMAL; 0/24 D3DCOLOR COLOR"},
    {3, L"XYZDiffuse", "0/0 FLOAT3 POSITION; 0/12 D3DCOLOR COLOR"},
    {4, L"XYZTex1", "0/0 FLOAT3 POSITION; 0/12 FLOAT2 TEXCOORD"},
    {5, L"XYZNormalTex1", "0/0 FLOAT3 POSITION; 0/12 FLOAT3 NORMAL; 0/24 FLOAT2 TEXCOORD"},
    {6, L"XYZNormalTex2", "0/0 FLOAT3 POSITION; 0/12 FLOAT3 NORMAL; 0/24 FLOAT2 TEXCOORD; 0/32 FLOAT2 TEXCOORD 1"},
    {7, L"XYZNormalDiffuseTex1", "0/0 FLOAT3 POSITION; 0/12 FLOAT3 NORMAL; 0/24 D3DCOLOR COLOR; 0/28 FLOAT2 TEXCOORD"},
    {8, L"XYZNormalDiffuseTex2",
     "0/0 FLOAT3 POSITION; 0/12 FLOAT3 NORMAL; 0/24 D3DCOLOR COLOR; 0/28 FLOAT2 TEXCOORD; 0/36 FLOAT2 TEXCOORD 1"},
    {9, L"XYZDiffuseTex1", "0/0 FLOAT3 POSITION; 0/12 D3DCOLOR COLOR; 0/16 FLOAT2 TEXCOORD"},
    {10, L"XYZNormal_Diffuse", "0/0 FLOAT3 POSITION; 0/12 FLOAT3 NORMAL; 1/0 D3DCOLOR COLOR"},
    {11, L"XYZNormal_Tex1", "0/0 FLOAT3 POSITION; 0/12 FLOAT3 NORMAL; 1/0 FLOAT2 TEXCOORD"},
    {12, L"XYZ_Tex1", "0/0 FLOAT3 POSITION; 1/0 FLOAT2 TEXCOORD"},
    {13, L"XYZTex1_Diffuse", "0/0 FLOAT3 POSITION; 0/12 FLOAT2 TEXCOORD; 1/0 D3DCOLOR COLOR"},
    {14, L"XYZNormal_Tex2", "0/0 FLOAT3 POSITION; 0/12 FLOAT3 NORMAL; 1/0 FLOAT2 TEXCOORD; 2/0 FLOAT2 TEXCOORD 1"},
    {15, L"XYZNormal_Diffuse_Tex1", "0/0 FLOAT3 POSITION; 0/12 FLOAT3 NORMAL; 1/0 D3DCOLOR COLOR; 2/0 FLOAT2 TEXCOORD"},
    {16, L"XYZNormal_Diffuse_Tex2",
     "0/0 FLOAT3 POSITION; 0/12 FLOAT3 NORMAL; 1/0 D3DCOLOR COLOR; 2/0 FLOAT2 TEXCOORD; 3/0 FLOAT2 TEXCOORD 1"},
    {17, L"XYZB1Normal", "0/0 FLOAT3 POSITION; 0/12 FLOAT1 BLENDWEIGHT; 0/16 FLOAT3 NORMAL"},
    {18, L"XYZB1Normal_Tex1", "0/0 FLOAT3 POSITION; 0/12 FLOAT1 BLENDWEIGHT; 0/16 FLOAT3 NORMAL; 1/0 FLOAT2 TEXCOORD"},
    {19, L"XYZB2Normal", "0/0 FLOAT3 POSITION; 0/12 FLOAT2 BLENDWEIGHT; 0/20 FLOAT3 NORMAL"},
    {20, L"XYZB2Normal_Tex1", "0/0 FLOAT3 POSITION; 0/12 FLOAT2 BLENDWEIGHT; 0/20 FLOAT3 NORMAL; 1/0 FLOAT2 TEXCOORD"},
    {21, L"XYZB3Normal", "0/0 FLOAT3 POSITION; 0/12 FLOAT3 BLENDWEIGHT; 0/24 FLOAT3 NORMAL"},
    {22, L"XYZB3Normal_Tex1", "0/0 FLOAT3 POSITION; 0/12 FLOAT3 BLENDWEIGHT; 0/24 FLOAT3 NORMAL; 1/0 FLOAT2 TEXCOORD"},
    {23, L"XYZNormal_Tex1_Blend",
     "0/0 FLOAT3 POSITION; 0/12 FLOAT3 NORMAL; 1/0 FLOAT3 POSITION 1; 1/12 FLOAT3 NORMAL 1; 2/0 FLOAT2 TEXCOORD"},
};

// The same words as the table above, from a device declaration.
std::string Describe(const D3DVERTEXELEMENT9* elements, UINT count) {
  auto type = [](BYTE t) -> std::string {
    switch (t) {
      case D3DDECLTYPE_FLOAT1: return "FLOAT1";
      case D3DDECLTYPE_FLOAT2: return "FLOAT2";
      case D3DDECLTYPE_FLOAT3: return "FLOAT3";
      case D3DDECLTYPE_D3DCOLOR: return "D3DCOLOR";
      // An unknown type is written with its number, so a mismatch tells what the device
      // declaration held.
      default: return "type" + std::to_string(t);
    }
  };
  auto usage = [](BYTE u) -> std::string {
    switch (u) {
      case D3DDECLUSAGE_POSITION: return "POSITION";
      case D3DDECLUSAGE_NORMAL: return "NORMAL";
      case D3DDECLUSAGE_TEXCOORD: return "TEXCOORD";
      case D3DDECLUSAGE_COLOR: return "COLOR";
      case D3DDECLUSAGE_BLENDWEIGHT: return "BLENDWEIGHT";
      default: return "usage" + std::to_string(u);
    }
  };
  std::ostringstream out;
  // Stops at the end marker, whose stream is 0xFF, or at count if that comes first.
  for (UINT i = 0; i < count && elements[i].Stream != 0xFF; ++i) {
    const D3DVERTEXELEMENT9& e = elements[i];
    if (i) out << "; ";
    out << e.Stream << "/" << e.Offset << " " << type(e.Type) << " " << usage(e.Usage);
    // Index 0 is left out, as in the table. The cast is needed because a BYTE would be written as
    // a character.
    if (e.UsageIndex) out << " " << int(e.UsageIndex);
    if (e.Method != D3DDECLMETHOD_DEFAULT) out << " method" << int(e.Method);
  }
  return out.str();
}

// Adds the table row as a parameter to the manager fixture, so every row runs with a freshly built
// manager.
class VertexDeclarationTableTest : public VertexBufferManagerTest,
                                   public ::testing::WithParamInterface<SDeclarationCase> {};

TEST_P(VertexDeclarationTableTest, EachNameHasItsIDAndLayout) {
  const SDeclarationCase& row = GetParam();
  EXPECT_EQ(m_render->GetDeclarationID(row.Name), row.ID);
  wchar_t name[zelcore::CBaseVertexBufferManager::kDeclarationNameSize];
  ASSERT_EQ(m_render->GetNameDeclaration(row.ID, name), 0);
  EXPECT_EQ(std::wstring(name), row.Name);
  ASSERT_LT(size_t(row.ID), m_manager->m_declarations.size());
  auto* declaration =
      dynamic_cast<zelcore::CVertexDeclarationWinPC*>(m_manager->m_declarations[size_t(row.ID)].Declaration);
  ASSERT_NE(declaration, nullptr);
  // The longest rows have five elements; with the end marker that makes six, which fits into
  // eight.
  D3DVERTEXELEMENT9 elements[8];
  UINT count = 8;
  ASSERT_EQ(declaration->Declaration->GetDeclaration(elements, &count), D3D_OK);
  EXPECT_EQ(Describe(elements, count), row.Elements);
}

INSTANTIATE_TEST_SUITE_P(All, VertexDeclarationTableTest, ::testing::ValuesIn(kDeclarationCases));

TEST_F(VertexBufferManagerTest, DeclarationLookupsRefuseWhatIsNotThere) {
  EXPECT_EQ(m_manager->m_declarations.size(), 24u);
  EXPECT_EQ(m_render->GetDeclarationID(L"xyz"), -1) << "names are case-sensitive";
  EXPECT_EQ(m_render->GetDeclarationID(L"XYZTex3"), -1);
  EXPECT_EQ(m_render->GetDeclarationID(nullptr), -1);
  // Filled beforehand so that a refused lookup can be shown to leave the caller's buffer as it
  // was.
  wchar_t name[zelcore::CBaseVertexBufferManager::kDeclarationNameSize] = L"unchanged";
  // The table ends at ID 23, so 24 is the first one beyond it. -1 is what a failed
  // GetDeclarationID returns, and passing it on must fail too.
  EXPECT_EQ(m_render->GetNameDeclaration(24, name), E_FAIL);
  EXPECT_EQ(m_render->GetNameDeclaration(-1, name), E_FAIL);
  EXPECT_EQ(std::wstring(name), L"unchanged");
  EXPECT_EQ(m_render->BindDeclaration(24), E_FAIL);
  EXPECT_EQ(LogCount("BindDeclaration. Invalid ID vertex declaration. ID = 24"), 1);
  EXPECT_EQ(LogCount("CBaseVertexBufferManager::GetNameDeclaration. Invalid ID vertex declaration."), 2);
}

TEST_F(VertexBufferManagerTest, PreDrawSendsTheDeclarationOnceAndStreamsAtTheirOffsets) {
  m_render->AddInfoVertexBuffer(0, 0x102, 400);
  CVertexBuffer first, second;
  Make(first, 100, 0x102, 1, 20);
  Make(second, 100, 0x102, 2, 20);
  ASSERT_EQ(Sub(second).Offset, 100u);
  zelcore::SPreDrawInfo info;
  // Clears the calls recorded while the device and buffers were set up, so that the counts below
  // start at zero.
  ASSERT_TRUE(zeld3d9::ClearRecordedCalls(m_render->GetDevice()));
  const int id = m_render->GetDeclarationID(L"XYZTex1");
  EXPECT_EQ(m_render->BindDeclaration(id), 0);
  // Binding only notes the declaration, and PreDraw sends it. Two equal bindings before one draw
  // therefore give one device call.
  EXPECT_EQ(m_render->BindDeclaration(id), 0);
  EXPECT_EQ(m_render->SetVertexBuffer(0, second, 8), 0);
  EXPECT_EQ(m_render->SetVertexBuffer(1, first, 0), 0);
  EXPECT_EQ(m_render->SetVertexBuffer(8, first, 0), 0) << "a stream beyond the eighth is ignored";
  m_manager->PreDraw(info, false);
  EXPECT_EQ(CountCalls("SetVertexDeclaration"), 1);
  // 8 bytes bound within second plus its offset of 100 in the heap give 108. The 20 is the element
  // size given at creation.
  EXPECT_EQ(CountCalls("SetStreamSource(0, buffer, 108, 20)"), 1) << "bound offset + sub-buffer offset";
  EXPECT_EQ(CountCalls("SetStreamSource(1, buffer, 0, 20)"), 1);
  // Two calls for three SetVertexBuffer calls: the one for stream 8 succeeded but had no effect.
  EXPECT_EQ(CountCalls("SetStreamSource"), 2);

  // PreDraw compares with what it sent last, so an unchanged binding costs no device call.
  m_manager->PreDraw(info, false);
  EXPECT_EQ(m_render->SetVertexBuffer(0, second, 8), 0);  // the same binding: nothing changes
  m_manager->PreDraw(info, false);
  EXPECT_EQ(CountCalls("SetVertexDeclaration"), 1);
  EXPECT_EQ(CountCalls("SetStreamSource"), 2);

  CVertexBuffer empty;
  EXPECT_EQ(m_render->SetVertexBuffer(0, empty, 0), E_FAIL);
  // An empty handle is an error even on a stream that would be ignored with a real buffer.
  EXPECT_EQ(m_render->SetVertexBuffer(8, empty, 0), E_FAIL);
}

TEST_F(VertexBufferManagerTest, PreDrawWithoutADeclarationSendsNothing) {
  CVertexBuffer buffer;
  Make(buffer, 24, 0x2, 1);
  zelcore::SPreDrawInfo info;
  ASSERT_TRUE(zeld3d9::ClearRecordedCalls(m_render->GetDevice()));
  // Forgets any declaration bound so far. PreDraw then logs one line and holds back the stream as
  // well, since its layout is unknown.
  m_manager->ClearTempInfo();
  EXPECT_EQ(m_render->SetVertexBuffer(0, buffer, 0), 0);
  m_manager->PreDraw(info, false);
  EXPECT_EQ(CountCalls("SetStreamSource"), 0);
  EXPECT_EQ(CountCalls("SetVertexDeclaration"), 0);
  EXPECT_EQ(LogCount("Invalid dynamic cast vertex declaration."), 1);
}

// ---- device re-creation ----

TEST_F(VertexBufferManagerTest, ARecreatedDeviceGetsEveryLiveSubBufferBackThroughTheSaveFile) {
  m_render->AddInfoVertexBuffer(0, 0x12, 1000);
  CVertexBuffer a, none, b;
  Make(a, 24, 0x12, 11);
  // A sub-buffer of length 0 shares the heap of a and adds nothing to the file, but its handle
  // must survive the re-creation too.
  Make(none, 0, 0x12, 0);
  Make(b, 48, 0x102, 22, 20);  // another family, another heap, after the first
  EXPECT_EQ(none.HeapID, a.HeapID);
  ASSERT_NE(b.HeapID, a.HeapID);
  const uint32_t offsetA = Sub(a).Offset, offsetB = Sub(b).Offset;

  ASSERT_EQ(Recreate(), 0);
  ASSERT_TRUE(m_manager->SavedFileExisted);
  const std::vector<uint8_t> pa = Pattern(24, 11), pb = Pattern(48, 22);
  std::string expect(pa.begin(), pa.end());
  expect.append(pb.begin(), pb.end());
  // The file holds the sub-buffers' bytes one after another with nothing between them: 24 + 0 + 48
  // = 72.
  EXPECT_EQ(m_manager->SavedFile.size(), 72u);
  EXPECT_EQ(m_manager->SavedFile, expect);
  EXPECT_FALSE(FileExists(SavePath())) << "the file is deleted after the restore";

  auto* platform = dynamic_cast<zelcore::CVertexBufferWinPC*>(Heap(a).Buffer);
  ASSERT_NE(platform, nullptr);
  ASSERT_NE(platform->Buffer, nullptr);
  // The offsets are the old ones, so handles and bindings worked out from the tables still point
  // at the right bytes on the new device.
  EXPECT_EQ(Sub(a).Offset, offsetA);
  EXPECT_EQ(Sub(b).Offset, offsetB);
  EXPECT_EQ(Bytes(a), pa);
  EXPECT_EQ(Bytes(b), pb);
  EXPECT_EQ(none.GetLength(), 0u);
  // The declarations belong to the device as well, and the last of the 24 must be found under its
  // old ID.
  EXPECT_EQ(m_render->GetDeclarationID(L"XYZNormal_Tex1_Blend"), 23);
  EXPECT_EQ(LogCount("CVertexBufferManagerWinPC::PreReInit: Save vertex to"), 1);
}

TEST_F(VertexBufferManagerTest, APlainResetKeepsTheBuffersAndForgetsTheBindings) {
  CVertexBuffer a;
  Make(a, 24, 0x2, 1);
  ASSERT_EQ(m_render->BindDeclaration(m_render->GetDeclarationID(L"XYZ")), 0);
  ASSERT_EQ(m_render->SetVertexBuffer(0, a, 0), 0);
  ASSERT_EQ(m_render->Reset(), 0);
  // -1 marks a stream with no heap bound. If the old binding were kept, the next PreDraw would see
  // no change and leave the new state of the device without a stream.
  EXPECT_EQ(m_manager->m_streams[0].Heap, -1);
  EXPECT_EQ(Bytes(a), Pattern(24, 1));
  EXPECT_EQ(LogCount("Save vertex to"), 0);
  EXPECT_FALSE(FileExists(SavePath()));
  // Bound again after the reset, the buffer is sent again.
  zelcore::SPreDrawInfo info;
  ASSERT_TRUE(zeld3d9::ClearRecordedCalls(m_render->GetDevice()));
  ASSERT_EQ(m_render->BindDeclaration(m_render->GetDeclarationID(L"XYZ")), 0);
  ASSERT_EQ(m_render->SetVertexBuffer(0, a, 0), 0);
  m_manager->PreDraw(info, false);
  EXPECT_EQ(CountCalls("SetVertexDeclaration"), 1);
  EXPECT_EQ(CountCalls("SetStreamSource(0, buffer, 0, 12)"), 1);
}

TEST_F(VertexBufferManagerTest, ARecreationWithoutBuffersMakesNoFile) {
  ASSERT_EQ(Recreate(), 0);
  // With no live sub-buffers there is nothing to carry over, and the save step is skipped
  // altogether.
  EXPECT_FALSE(m_manager->SavedFileExisted);
  EXPECT_EQ(LogCount("Save vertex to"), 0);
}

// A heap that has lost its device buffer still takes its bytes' place in the file (zeros), so
// the heaps after it are restored from their own bytes, not from its neighbour's.
TEST_F(VertexBufferManagerTest, AHeapWithoutDeviceBufferKeepsTheSaveFileAligned) {
  CVertexBuffer a, lost, b;
  Make(a, 24, 0x2, 1);
  Make(lost, 16, 0x42, 2, 16);
  Make(b, 48, 0x102, 3, 20);
  auto* platform = dynamic_cast<zelcore::CVertexBufferWinPC*>(Heap(lost).Buffer);
  ASSERT_NE(platform, nullptr);
  // Closes the device lock that the writes left open, before the device buffer is released by
  // hand.
  m_manager->UnlockAllBuffers(0);
  platform->Buffer->Release();
  platform->Buffer = nullptr;

  ASSERT_EQ(Recreate(), 0);
  // 24 + 16 + 48 = 88: the lost heap fills bytes 24 to 39 between its neighbours. Without those
  // zeros b would be read from 16 bytes too far on.
  EXPECT_EQ(m_manager->SavedFile.size(), 88u);
  EXPECT_EQ(m_manager->SavedFile.substr(24, 16), std::string(16, '\0'));
  EXPECT_EQ(LogCount("CVertexBufferManagerWinPC::PreReInit. Null d3d vertex buffer."), 1);
  EXPECT_EQ(Bytes(a), Pattern(24, 1));
  EXPECT_EQ(Bytes(b), Pattern(48, 3));
  // The lost heap does get a device buffer again, filled from the zeros in the file.
  EXPECT_EQ(Bytes(lost), std::vector<uint8_t>(16, 0));
}

// Without a save file the contents are lost, but no device buffer outlives its device.
TEST_F(VertexBufferManagerTest, ASaveFileThatCannotBeMadeStillLetsTheOldDeviceGo) {
  CVertexBuffer a;
  Make(a, 24, 0x2, 1);
  // The parent folder is absent, so the file cannot be created there.
  zelfile::CGlobalFileSystemGetInstance()->SetRootSavePath(Wide(*m_save / "missing/folder").c_str());
  EXPECT_EQ(Recreate(), 0);
  EXPECT_EQ(LogCount("CVertexBufferManagerWinPC::PreReInit: Create save file."), 1);
  EXPECT_EQ(LogCount("PreReInit Vertex Buffer Manager."), 1);
  EXPECT_EQ(LogCount("No delete device."), 0);
  EXPECT_FALSE(m_manager->SavedFileExisted);
  // The wrapper object stays in the heap and only its device pointer is cleared. The handle
  // therefore keeps its meaning and can still be released below.
  EXPECT_EQ(dynamic_cast<zelcore::CVertexBufferWinPC*>(Heap(a).Buffer)->Buffer, nullptr);
  EXPECT_EQ(a.Release(0), 0);
}

TEST_F(VertexBufferManagerTest, AMissingSaveFileRestoresNothingAndFailsNothing) {
  CVertexBuffer a;
  Make(a, 24, 0x2, 1);
  // The two halves are called by hand, without the render system, so that the file can be removed
  // between them. PreReInit has let go of the device buffers by then.
  ASSERT_EQ(m_manager->PreReInit(), 0);
  ASSERT_TRUE(FileExists(SavePath()));
  ASSERT_EQ(std::remove(SavePath().c_str()), 0);
  EXPECT_EQ(m_manager->ReInit(), 0);
  EXPECT_EQ(dynamic_cast<zelcore::CVertexBufferWinPC*>(Heap(a).Buffer)->Buffer, nullptr);
  void* at = nullptr;
  EXPECT_EQ(a.Lock(&at, 0), 0) << "a heap without device buffer cannot be locked";
  EXPECT_EQ(a.Release(0), 0) << "but it can still be freed";
}

}  // namespace
}  // namespace moru_test

namespace moru_test {
namespace {

// On a real device: a sub-buffer that shares its heap is drawn from its own offset, before and
// after the device is re-created.
class VertexBufferGLTest : public CRenderSystemTest {
 protected:
  // The render system is shut down first, and the global file system after it.
  void TearDown() override {
    CRenderSystemTest::TearDown();
    zelfile::GlobalFileSystemDestroy();
  }
  // One frame of the buffer's triangles in green, read back before the present.
  std::vector<uint8_t> DrawPixels(zelcore::CVertexBuffer& buffer) {
    m_render->SetGlobalAmbient(zelcore::SRGBColor(1, 1, 1, 1));
    m_render->SetColorClear(0xFF000000u);
    EXPECT_EQ(m_render->Clear(), 1);
    EXPECT_EQ(m_render->BeginRender(), 1);
    IDirect3DDevice9* device = m_render->GetDevice();
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    zelmath::Mat4<float> identity;
    // One unit becomes one pixel, with the origin in the middle of the 64 x 48 picture. A vertex
    // at x = 4 lands at column 36, and one at x = 30 at column 62.
    const zelmath::Mat4<float> projection = zelmath::Mat4<float>::Scaling(2.0f / 64, 2.0f / 48, 1.0f);
    EXPECT_EQ(m_render->SetTransform(zelcore::ZEL_TS_VIEW, &identity), 0);
    EXPECT_EQ(m_render->SetTransform(zelcore::ZEL_TS_PROJECTION, &projection), 0);
    EXPECT_EQ(m_render->SetTransformIdentity(zelcore::ZEL_TS_WORLD), 0);
    EXPECT_EQ(m_render->RenderColorTriangles(buffer, 2, -1.0f, zelcore::SRGBColor(0, 1, 0, 1), 0), 0);
    // Taken before EndRender, since the back buffer need not keep its contents after it is
    // presented.
    std::vector<uint8_t> pixels = ReadBack();
    EXPECT_EQ(m_render->EndRender(), 1);
    EXPECT_EQ(pixels.size(), size_t(64 * 48 * 4));
    return pixels;
  }
  // Column 48 is x = 16, inside the square from 4 to 30. Column 16 is x = -16, the middle of the
  // first buffer's triangle. Green there would mean that the draw started at the heap's beginning
  // instead of at the sub-buffer. A picture is saved only when something failed.
  void DrawAndProbe(zelcore::CVertexBuffer& buffer, const char* when) {
    SCOPED_TRACE(when);
    const std::vector<uint8_t> pixels = DrawPixels(buffer);
    ASSERT_EQ(pixels.size(), size_t(64 * 48 * 4));
    EXPECT_EQ(Pixel(pixels, 48, 24) & 0x00FF00u, 0x00FF00u) << "inside the right-hand square";
    EXPECT_EQ(Pixel(pixels, 16, 24), 0u) << "where only the first buffer's triangle lies";
    if (HasFailure()) SavePicture(std::string("vertex_buffer_gl_") + when, pixels);
  }
};

// A square rewritten in place in a heap of a megabyte: only its bytes go to the driver again,
// and the next frame draws it where it now lies.
TEST_F(VertexBufferGLTest, ARewrittenSubBufferIsDrawnFromItsNewBytes) {
  MORU_REQUIRE_GL(64, 48);
  CScratchDir save("vbmanager_gl_rewrite");
  zelfile::CGlobalFileSystemGetInstance()->SetRootSavePath(Wide(save.Path()).c_str());
  m_render->AddInfoVertexBuffer(0, D3DFVF_XYZ, 1 << 20);
  // Three corners of 12 bytes, so the second buffer starts at byte 36 of the heap. The square
  // after it is two triangles with six corners.
  const float left[] = {-30, -20, 0, -2, -20, 0, -16, 20, 0};
  const float right[] = {4, -20, 0, 30, -20, 0, 30, 20, 0, 4, -20, 0, 30, 20, 0, 4, 20, 0};
  zelcore::CVertexBuffer first, second;
  ASSERT_EQ(m_render->CreateVertexBuffer(sizeof(left), 12, zelcore::D3D_USAGE_DEFAULT, D3DFVF_XYZ, left, first), 0);
  ASSERT_EQ(m_render->CreateVertexBuffer(sizeof(right), 12, zelcore::D3D_USAGE_DEFAULT, D3DFVF_XYZ, right, second), 0);
  ASSERT_EQ(first.HeapID, second.HeapID);
  DrawAndProbe(second, "in place");

  float moved[18];
  std::memcpy(moved, right, sizeof(right));
  // Steps over y and z and changes x only: 4 to 30 becomes -30 to -4, which is columns 2 to 28.
  for (int i = 0; i < 18; i += 3) moved[i] -= 34;  // the square now lies left of the centre
  ASSERT_EQ(second.SetData(0, moved, sizeof(moved)), 1);
  const std::vector<uint8_t> pixels = DrawPixels(second);
  ASSERT_EQ(pixels.size(), size_t(64 * 48 * 4));
  SavePicture("vertex_buffer_gl_rewritten", pixels);
  EXPECT_EQ(Pixel(pixels, 16, 24) & 0x00FF00u, 0x00FF00u) << "where the square was moved";
  // Black here shows that the old square is gone: its bytes were replaced, and the frame was
  // cleared before the draw.
  EXPECT_EQ(Pixel(pixels, 48, 24), 0u) << "where it was";
}

TEST_F(VertexBufferGLTest, ASharedHeapIsDrawnFromTheSubBufferOffsetAlsoAfterRecreation) {
  MORU_REQUIRE_GL(64, 48);
  CScratchDir save("vbmanager_gl_save");
  zelfile::CGlobalFileSystemGetInstance()->SetRootSavePath(Wide(save.Path()).c_str());
  m_render->AddInfoVertexBuffer(0, D3DFVF_XYZ, 1000);
  const float left[] = {-30, -20, 0, -2, -20, 0, -16, 20, 0};
  const float right[] = {4, -20, 0, 30, -20, 0, 30, 20, 0, 4, -20, 0, 30, 20, 0, 4, 20, 0};
  zelcore::CVertexBuffer first, second;
  ASSERT_EQ(m_render->CreateVertexBuffer(sizeof(left), 12, zelcore::D3D_USAGE_DEFAULT, D3DFVF_XYZ, left, first), 0);
  ASSERT_EQ(m_render->CreateVertexBuffer(sizeof(right), 12, zelcore::D3D_USAGE_DEFAULT, D3DFVF_XYZ, right, second), 0);
  ASSERT_EQ(first.HeapID, second.HeapID);
  // The first buffer's 36 bytes lie in front. With an offset of 0 the probes could not tell
  // whether the offset reaches the draw.
  ASSERT_EQ(second.Offset, sizeof(left));
  DrawAndProbe(second, "before");

  zelcore::SDevInitParams params;
  params.Width = 64;
  params.Height = 48;
  params.Format = 1095;
  params.BackBufferCount = 1;
  ASSERT_EQ(m_render->ReInit(params), 0);
  EXPECT_FALSE(FileExists(save / "vbmanager.ds"));
  // The same handle is drawn without being filled again, so its vertices must have come back
  // through the save file and at the same offset.
  DrawAndProbe(second, "after");
}

}  // namespace
}  // namespace moru_test
