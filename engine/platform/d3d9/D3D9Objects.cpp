// The shared device objects.
#include "platform/d3d9/D3D9Objects.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d9/D3D9DeviceBase.h"

namespace zeld3d9 {

namespace {
// Implements the objects a device hands out: vertex buffers, declarations, queries, surfaces,
// textures and vertex shaders. Each holds a reference on its device and, on destruction, is
// unbound there before that reference is dropped. Buffers and textures keep their bytes in system
// memory: a lock hands out a pointer into them and records what may change, and the unlock tells
// the back end. A query is a thin owner of one back-end fence.
std::atomic<int> g_liveObjects{0};
std::atomic<uint64_t> g_contentSerial{0};
}

// Counts up before returning, so the first serial is 1, and two textures never share one.
uint64_t NextContentSerial() { return ++g_contentSerial; }

void AddLiveObject() { ++g_liveObjects; }
void RemoveLiveObject() { --g_liveObjects; }
int LiveObjectCount() { return g_liveObjects; }

template <class Interface>
TDeviceChild<Interface>::TDeviceChild(CDeviceBase* device) : m_device(device) {
  m_device->AddRef();
}

template <class Interface>
TDeviceChild<Interface>::~TDeviceChild() {
  // Must come before Release, which may drop the last reference and destroy the device. Derived
  // destructors have already run by now, so their own calls through Device() also find it alive.
  m_device->ForgetObject(this);
  m_device->Release();
}

// The caller gets its own reference and has to release it.
template <class Interface>
HRESULT TDeviceChild<Interface>::GetDevice(IDirect3DDevice9** device) {
  if (!device) return D3DERR_INVALIDCALL;
  m_device->AddRef();
  *device = m_device;
  return D3D_OK;
}

// The template's member bodies live in this source file, so each interface used with it needs a
// line here, or linking fails.
template class TDeviceChild<IDirect3DVertexBuffer9>;
template class TDeviceChild<IDirect3DVertexDeclaration9>;
template class TDeviceChild<IDirect3DQuery9>;
template class TDeviceChild<IDirect3DSurface9>;
template class TDeviceChild<IDirect3DVertexShader9>;
template class TDeviceChild<IDirect3DTexture9>;

CVertexBuffer9::CVertexBuffer9(CDeviceBase* device, UINT length, DWORD, DWORD, D3DPOOL)
    : TDeviceChild(device), m_bytes(length, 0) {}

CVertexBuffer9::~CVertexBuffer9() { Device()->BackEndForgetBuffer(this); }

// Locks nest and are only counted. Size 0 runs to the end: in a 100-byte buffer, offset 40 with
// size 0 marks 40 to 100 dirty. A read-only or no-dirty-update lock leaves both the range and
// m_changed alone.
HRESULT CVertexBuffer9::Lock(UINT offset, UINT size, void** data, DWORD flags) {
  if (!data || offset > m_bytes.size() || (size && offset + size > m_bytes.size())) {
    return D3DERR_INVALIDCALL;
  }
  ++m_locks;
  if (!(flags & (D3DLOCK_READONLY | D3DLOCK_NO_DIRTY_UPDATE))) {
    // Offset and size 0 lock the whole buffer; a size of 0 runs to its end.
    MarkDirty(offset, size ? offset + size : UINT(m_bytes.size()));
  }
  *data = m_bytes.data() + offset;
  return D3D_OK;
}

// Keeps a single half-open range, where equal ends mean empty. Separate writes merge into the span
// covering both: 0 to 16 followed by 64 to 80 gives 0 to 80.
void CVertexBuffer9::MarkDirty(UINT begin, UINT end) {
  if (end > m_bytes.size()) end = UINT(m_bytes.size());
  if (begin >= end) return;
  if (m_dirtyBegin == m_dirtyEnd) {
    m_dirtyBegin = begin;
    m_dirtyEnd = end;
  } else {
    if (begin < m_dirtyBegin) m_dirtyBegin = begin;
    if (end > m_dirtyEnd) m_dirtyEnd = end;
  }
  m_changed = true;
}

HRESULT CVertexBuffer9::Unlock() {
  if (m_locks == 0) return D3DERR_INVALIDCALL;
  --m_locks;
  // Waits for the outermost unlock, since an earlier one may leave another writer busy. The test
  // is on m_changed, not on the flags of the lock being closed.
  if (m_locks == 0 && m_changed) Device()->BackEndBufferWritten(this);
  return D3D_OK;
}

CVertexDeclaration9::CVertexDeclaration9(CDeviceBase* device,
                                         std::vector<D3DVERTEXELEMENT9> elements)
    : TDeviceChild(device), m_elements(std::move(elements)) {}

HRESULT CVertexDeclaration9::GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) {
  if (!count) return D3DERR_INVALIDCALL;
  // The end marker is not stored in m_elements but is counted and appended here: three elements
  // report 4, and the caller's array needs room for all four.
  UINT total = UINT(m_elements.size() + 1);
  if (elements) {
    std::memcpy(elements, m_elements.data(), m_elements.size() * sizeof(D3DVERTEXELEMENT9));
    elements[m_elements.size()] = D3DDECL_END();
  }
  *count = total;
  return D3D_OK;
}

CQuery9::CQuery9(CDeviceBase* device) : TDeviceChild(device) {}

CQuery9::~CQuery9() {
  if (m_fence) Device()->BackEndDeleteFence(m_fence);
}

HRESULT CQuery9::Issue(DWORD flags) {
  if (!(flags & D3DISSUE_END)) return D3D_OK;  // an event query has no begin
  // An unread earlier fence is dropped, so the query owns at most one.
  if (m_fence) Device()->BackEndDeleteFence(m_fence);
  m_fence = Device()->BackEndIssueFence();
  return D3D_OK;
}

// Without a fence, because none was issued or its result was already read, the query counts as
// done. The first successful read deletes the fence, so later reads succeed at once.
HRESULT CQuery9::GetData(void* data, DWORD size, DWORD flags) {
  if (m_fence && !Device()->BackEndFenceDone(m_fence, (flags & D3DGETDATA_FLUSH) != 0)) {
    return S_FALSE;
  }
  if (m_fence) {
    Device()->BackEndDeleteFence(m_fence);
    m_fence = nullptr;
  }
  if (data && size >= sizeof(BOOL)) *static_cast<BOOL*>(data) = TRUE;
  return S_OK;
}

// Leaves the fence in place; GetData still has to collect it.
HRESULT CQuery9::WaitData(DWORD milliseconds) {
  if (m_fence && !Device()->BackEndFenceWait(m_fence, milliseconds)) return S_FALSE;
  return S_OK;
}

CSurface9::CSurface9(CDeviceBase* device, EKind kind, const D3DSURFACE_DESC& desc)
    : TDeviceChild(device), m_kind(kind), m_desc(desc) {
  // Only system-memory surfaces own pixels, at 4 bytes each; LockRect refuses every other kind.
  if (kind == EKind::SystemMemory) m_pixels.assign(size_t(desc.Width) * desc.Height * 4, 0);
}

HRESULT CSurface9::GetDesc(D3DSURFACE_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = m_desc;
  return D3D_OK;
}

HRESULT CSurface9::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD) {
  if (!locked || m_kind != EKind::SystemMemory || m_locked) return D3DERR_INVALIDCALL;
  if (rect) return D3DERR_INVALIDCALL;  // only whole-surface locks are used
  m_locked = true;
  locked->pBits = m_pixels.data();
  locked->Pitch = Pitch();
  return D3D_OK;
}

HRESULT CSurface9::UnlockRect() {
  if (!m_locked) return D3DERR_INVALIDCALL;
  m_locked = false;
  return D3D_OK;
}

CTexture9::CTexture9(CDeviceBase* device, UINT width, UINT height, UINT levels,
                     D3DFORMAT format, D3DPOOL pool)
    : TDeviceChild(device), m_format(format), m_pool(pool) {
  // Zero levels means the full chain, and a count that is too large stops at 1 x 1. An 8 x 2
  // texture gets 8 x 2, 4 x 1, 2 x 1 and 1 x 1.
  for (UINT i = 0; levels == 0 || i < levels; ++i) {
    SLevel level;
    level.width = width;
    level.height = height;
    // The bytes are left uninitialised here, which is why AlphaBox reads a level only once its
    // cleared flag is set.
    level.storage.reset(new BYTE[level.Bytes()]);
    m_levels.push_back(std::move(level));
    if (width == 1 && height == 1) break;
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
  }
}

CTexture9::~CTexture9() { Device()->BackEndForgetTexture(this); }

// Finds the texture-coordinate box (left, top, right, bottom) around all texels with non-zero
// alpha, over every level. Returns false for other formats or while a level is locked, as its
// pixels may be changing. A box with left greater than right means no such texel exists.
bool CTexture9::AlphaBox(bool wrapU, bool wrapV, float box[4]) {
  if (m_format != D3DFMT_A8R8G8B8) return false;
  for (const SLevel& l : m_levels) {
    if (l.locked) return false;
  }
  // The scan is repeated only after a write lock has given the texture a new serial.
  if (m_alphaSerial != m_serial) {
    float found[4] = {1, 1, 0, 0};
    for (SLevel& l : m_levels) {
      // Rows of B, G, R, A bytes; an untouched level holds zeros.
      const BYTE* pixels = l.cleared ? l.storage.get() : nullptr;
      if (!pixels) continue;
      UINT left = l.width, right = 0, top = l.height, bottom = 0;
      for (UINT y = 0; y < l.height; ++y) {
        const BYTE* row = pixels + size_t(y) * l.width * 4 + 3;
        UINT first = 0;
        while (first < l.width && row[size_t(first) * 4] == 0) ++first;
        if (first == l.width) continue;
        // Needs no bounds check: the texel at `first` is known to stop it.
        UINT last = l.width - 1;
        while (row[size_t(last) * 4] == 0) --last;
        left = std::min(left, first);
        right = std::max(right, last + 1);
        top = std::min(top, y);
        bottom = y + 1;
      }
      if (left >= right) continue;
      const float w = float(l.width), h = float(l.height);
      // Two texels of margin, measured in this level's own size. In a 64-wide level, texels 10 to
      // 19 give 8/64 = 0.125 to 22/64 = 0.34375; smaller levels widen the box more.
      const float level[4] = {(float(left) - 2) / w, (float(top) - 2) / h, (float(right) + 2) / w,
                              (float(bottom) + 2) / h};
      if (found[0] > found[2]) {
        std::copy(level, level + 4, found);
      } else {
        found[0] = std::min(found[0], level[0]);
        found[1] = std::min(found[1], level[1]);
        found[2] = std::max(found[2], level[2]);
        found[3] = std::max(found[3], level[3]);
      }
    }
    std::copy(found, found + 4, m_alphaBox);
    m_alphaSerial = m_serial;
  }
  std::copy(m_alphaBox, m_alphaBox + 4, box);
  if (box[0] > box[2]) return true;
  // With wrapping, a box crossing an edge also covers texels at the opposite side, which one
  // interval cannot express, so the axis becomes the full 0 to 1.
  if (wrapU && (box[0] < 0 || box[2] > 1)) box[0] = 0, box[2] = 1;
  if (wrapV && (box[1] < 0 || box[3] > 1)) box[1] = 0, box[3] = 1;
  return true;
}

HRESULT CTexture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  if (!desc || level >= m_levels.size()) return D3DERR_INVALIDCALL;
  *desc = D3DSURFACE_DESC();
  desc->Format = m_format;
  desc->Type = D3DRTYPE_SURFACE;
  desc->Pool = m_pool;
  desc->Width = m_levels[level].width;
  desc->Height = m_levels[level].height;
  return D3D_OK;
}

HRESULT CTexture9::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  if (!locked || rect || level >= m_levels.size() || m_levels[level].locked) {
    return D3DERR_INVALIDCALL;
  }
  SLevel& l = m_levels[level];
  l.locked = true;
  if (!(flags & D3DLOCK_READONLY)) {
    m_changed = true;
    // The serial changes when the lock opens, not when it closes; AlphaBox refuses locked
    // textures, so it cannot cache a half-written picture under the new serial.
    m_serial = NextContentSerial();
    l.written = true;
  }
  locked->pBits = (flags & D3DLOCK_DISCARD) ? l.DiscardedPixels() : l.Pixels();
  locked->Pitch = INT(l.width * 4);
  return D3D_OK;
}

HRESULT CTexture9::UnlockRect(UINT level) {
  if (level >= m_levels.size() || !m_levels[level].locked) return D3DERR_INVALIDCALL;
  m_levels[level].locked = false;
  if (m_levels[level].written) Device()->BackEndLevelWritten(this, level);
  return D3D_OK;
}

CVertexShader9::CVertexShader9(CDeviceBase* device, std::vector<DWORD> tokens,
                               SVertexProgram program)
    : TDeviceChild(device), m_tokens(std::move(tokens)), m_program(std::move(program)) {}

CVertexShader9::~CVertexShader9() { Device()->BackEndForgetShader(this); }

// Null data asks for the size alone. A buffer that is too small is refused with *size unchanged:
// ten tokens need 40 bytes.
HRESULT CVertexShader9::GetFunction(void* data, UINT* size) {
  if (!size) return D3DERR_INVALIDCALL;
  UINT bytes = UINT(m_tokens.size() * sizeof(DWORD));
  if (data) {
    if (*size < bytes) return D3DERR_INVALIDCALL;
    std::memcpy(data, m_tokens.data(), bytes);
  }
  *size = bytes;
  return D3D_OK;
}

}  // namespace zeld3d9
