// The device objects both back ends share: vertex buffers (a CPU copy of every byte, which is
// what survives a reset, with a back-end buffer made from it), vertex declarations, event queries,
// surfaces and vertex shaders. Each holds a reference to its device, so the device lives until
// its last object is released; each counts in zeld3d9::LiveObjectCount.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/ShaderTokens.h"

namespace zeld3d9 {

class CDeviceBase;

void AddLiveObject();
void RemoveLiveObject();
// A number no other object or content of the process had before: a texture takes a new one when
// it is made and at every lock that may write it, a shader when it is made.
uint64_t NextContentSerial();

// AddRef/Release for one interface, with the live-object count.
template <class Interface>
class TRefCounted : public Interface {
 public:
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
  }

 protected:
  TRefCounted() { AddLiveObject(); }
  ~TRefCounted() override { RemoveLiveObject(); }

 private:
  std::atomic<ULONG> m_refs{1};
};

// An object made by a device: keeps the device alive and hands it out.
template <class Interface>
class TDeviceChild : public TRefCounted<Interface> {
 public:
  HRESULT GetDevice(IDirect3DDevice9** device) override;
  CDeviceBase* Device() const { return m_device; }

 protected:
  explicit TDeviceChild(CDeviceBase* device);
  ~TDeviceChild() override;

 private:
  CDeviceBase* m_device;
};

class CVertexBuffer9 final : public TDeviceChild<IDirect3DVertexBuffer9> {
 public:
  CVertexBuffer9(CDeviceBase* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);

  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
  HRESULT Unlock() override;

  const std::vector<BYTE>& Bytes() const { return m_bytes; }
  bool IsLocked() const { return m_locks > 0; }
  // The bytes written since the back end last took them: [DirtyBegin, DirtyEnd), empty when
  // DirtyBegin == DirtyEnd. A lock that may write adds its range to it, except one with
  // D3DLOCK_NO_DIRTY_UPDATE, whose caller marks what it writes with ranged locks of its own.
  UINT DirtyBegin() const { return m_dirtyBegin; }
  UINT DirtyEnd() const { return m_dirtyEnd; }
  void MarkDirty(UINT begin, UINT end);
  // After the back end took the bytes.
  void ClearDirty() { m_changed = false, m_dirtyBegin = m_dirtyEnd = 0; }
  // The back end's buffer made from the bytes (0 when none), its size in bytes, and whether
  // the bytes changed since.
  uint32_t m_backEndName = 0;
  size_t m_backEndBytes = 0;
  bool m_changed = true;

 private:
  ~CVertexBuffer9() override;

  std::vector<BYTE> m_bytes;
  UINT m_locks = 0;
  UINT m_dirtyBegin = 0;
  UINT m_dirtyEnd = 0;
};

class CVertexDeclaration9 final : public TDeviceChild<IDirect3DVertexDeclaration9> {
 public:
  CVertexDeclaration9(CDeviceBase* device, std::vector<D3DVERTEXELEMENT9> elements);
  HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) override;
  // The elements without the end marker.
  const std::vector<D3DVERTEXELEMENT9>& Elements() const { return m_elements; }

 private:
  std::vector<D3DVERTEXELEMENT9> m_elements;
};

class CQuery9 final : public TDeviceChild<IDirect3DQuery9> {
 public:
  explicit CQuery9(CDeviceBase* device);
  D3DQUERYTYPE GetType() override { return D3DQUERYTYPE_EVENT; }
  DWORD GetDataSize() override { return sizeof(BOOL); }
  HRESULT Issue(DWORD flags) override;
  HRESULT GetData(void* data, DWORD size, DWORD flags) override;
  HRESULT WaitData(DWORD milliseconds) override;

 private:
  ~CQuery9() override;
  void* m_fence = nullptr;  // the back end's fence; null when nothing is outstanding
};

// A surface: the back buffer, the depth buffer (description only) or a system-memory copy.
class CSurface9 final : public TDeviceChild<IDirect3DSurface9> {
 public:
  enum class EKind { BackBuffer, DepthStencil, SystemMemory };
  CSurface9(CDeviceBase* device, EKind kind, const D3DSURFACE_DESC& desc);
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect() override;

  EKind Kind() const { return m_kind; }
  const D3DSURFACE_DESC& Desc() const { return m_desc; }
  // System-memory pixels: rows top first, Pitch() bytes apart, 4 bytes a pixel (B, G, R, X).
  BYTE* Pixels() { return m_pixels.data(); }
  INT Pitch() const { return INT(m_desc.Width * 4); }

 private:
  EKind m_kind;
  D3DSURFACE_DESC m_desc;
  std::vector<BYTE> m_pixels;
  bool m_locked = false;
};

// A texture with a CPU copy of every level (what survives a reset) and a back-end texture made
// from it: a level written through a lock goes to the back end when it is unlocked (or, at the
// latest, when the texture is drawn). A lock with D3DLOCK_DISCARD hands out the level's memory
// as it is (its caller writes every pixel); any other use finds an untouched level cleared.
class CTexture9 final : public TDeviceChild<IDirect3DTexture9> {
 public:
  CTexture9(CDeviceBase* device, UINT width, UINT height, UINT levels, D3DFORMAT format,
            D3DPOOL pool);
  DWORD GetLevelCount() override { return DWORD(m_levels.size()); }
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;

  struct SLevel {
    UINT width, height;
    bool locked = false;
    bool written = false;  // changed through a lock since the back end last took it
    // The level's pixels, cleared to 0 the first time they are asked for (an untouched level
    // shows black), unless a lock that discards them comes first.
    BYTE* Pixels() {
      if (!cleared) {
        std::memset(storage.get(), 0, Bytes());
        cleared = true;
      }
      return storage.get();
    }
    // The pixels for a writer that replaces them all: not cleared first.
    BYTE* DiscardedPixels() {
      cleared = true;
      return storage.get();
    }
    size_t Bytes() const { return size_t(width) * height * 4; }
    std::unique_ptr<BYTE[]> storage;
    bool cleared = false;
  };
  const std::vector<SLevel>& Levels() const { return m_levels; }
  std::vector<SLevel>& Levels() { return m_levels; }
  D3DFORMAT Format() const { return m_format; }
  // Where sampling the texture can give an alpha other than 0, in texture coordinates (0 to 1):
  // the union of every level's texels of nonzero alpha, each widened by two of its texels for
  // filtering (out to the whole axis where that reaches an edge and the axis wraps, as the
  // other edge's texels then join in). Empty when every alpha is 0. False for a format
  // without alpha and while a level is locked. Found again after each change of the pixels.
  bool AlphaBox(bool wrapU, bool wrapV, float box[4]);
  uint32_t m_backEndName = 0;
  bool m_changed = true;  // some level is not in the back end's texture yet
  uint64_t m_serial = NextContentSerial();
  // The sampling parameters the back end last gave its texture (0: none yet).
  int32_t m_backEndSampling[4] = {0, 0, 0, 0};

 private:
  ~CTexture9() override;
  std::vector<SLevel> m_levels;
  D3DFORMAT m_format;
  D3DPOOL m_pool;
  // The texels of nonzero alpha over all levels as fractions (left, top, right, bottom, each
  // level's box widened by two texels), for the contents of m_alphaSerial; left > right when
  // there are none.
  float m_alphaBox[4] = {0, 0, 0, 0};
  uint64_t m_alphaSerial = 0;
};

class CVertexShader9 final : public TDeviceChild<IDirect3DVertexShader9> {
 public:
  CVertexShader9(CDeviceBase* device, std::vector<DWORD> tokens, SVertexProgram program);
  HRESULT GetFunction(void* data, UINT* size) override;
  const SVertexProgram& Program() const { return m_program; }
  uint64_t Serial() const { return m_serial; }

 private:
  ~CVertexShader9() override;
  std::vector<DWORD> m_tokens;
  SVertexProgram m_program;
  uint64_t m_serial = NextContentSerial();
};

}  // namespace zeld3d9
