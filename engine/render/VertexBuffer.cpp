// The vertex-buffer handle: every operation goes to the manager that made it.
#include "render/VertexBuffer.h"

#include "core/DebugLog.h"
#include "render/BaseVertexBufferManager.h"

namespace zelcore {

// Forwards each operation on a vertex-buffer handle to the manager recorded in it, passing the
// handle along so the manager knows which sub-buffer is meant. The handle keeps no reference count
// of its own: copying asks the source's manager for another reference, and destruction or Release
// gives one back. A handle without a manager is unbound: copying, cloning or releasing it
// succeeds, while Lock, SetData and Unlock log and return 0.
static const wchar_t* const kSource = L"..\\Core\\Source\\Render\\VertexBuffer";

CVertexBuffer::CVertexBuffer() { Zero(); }

CVertexBuffer::CVertexBuffer(const CVertexBuffer& source) {
  Zero();
  if (source.Manager) source.Manager->AddRefVertexBuffer(source, *this);
}

CVertexBuffer& CVertexBuffer::operator=(const CVertexBuffer& source) {
  if (&source == this) return *this;
  if (source.Manager) {
    source.Manager->AddRefVertexBuffer(source, *this);
  } else {
    // The reference goes back while the IDs still name the sub-buffer; calling Zero first would
    // lose them.
    if (Manager) Manager->DeleteVertexBuffer(*this, 0);
    Zero();
  }
  return *this;
}

CVertexBuffer::~CVertexBuffer() {
  if (Manager) Manager->DeleteVertexBuffer(*this, 0);
}

HRESULT CVertexBuffer::Clone(CVertexBuffer& source) {
  if (&source == this) return 0;
  if (Manager) Manager->DeleteVertexBuffer(*this, 0);
  if (!source.Manager) {
    Zero();
    return 0;
  }
  return source.Manager->CloneVertexBuffer(source, *this);
}

HRESULT CVertexBuffer::Release(int force) {
  if (!Manager) {
    Zero();
    return 0;
  }
  return Manager->DeleteVertexBuffer(*this, force);
}

int CVertexBuffer::Lock(unsigned offset, unsigned size, void** out, DWORD type) {
  if (!Manager) return ZEL_FAIL(0, "", kSource, L"VertexBuffer. Lock buffer.");
  return Manager->LockBuffer(*this, offset, size, out, type);
}

// The flags have no effect: the manager is passed 0 whatever the caller gives.
int CVertexBuffer::Lock(void** out, DWORD flags) {
  (void)flags;
  if (!Manager) return ZEL_FAIL(0, "", kSource, L"VertexBuffer. Lock buffer.");
  return Manager->LockBuffer(*this, out, 0);
}

int CVertexBuffer::SetData(DWORD offset, void* data, DWORD length) {
  if (!Manager) return ZEL_FAIL(0, "", kSource, L"VertexBuffer. SetData buffer.");
  return Manager->SetDataBuffer(*this, offset, data, length);
}

int CVertexBuffer::Unlock() {
  if (!Manager) return ZEL_FAIL(0, "", kSource, L"VertexBuffer. Unlock buffer.");
  return Manager->UnlockBuffer(*this);
}

void CVertexBuffer::Zero() {
  // Empty() reports a handle as empty when either ID is -1.
  HeapID = -1;
  SubBufferID = -1;
  FVF = 0;
  Usage = D3D_USAGE_DEFAULT;
  Length = 0;
  ElementSize = 0;
  Offset = 0;
  Manager = nullptr;
}

}  // namespace zelcore
