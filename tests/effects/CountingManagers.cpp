/*
 * Each override notes the call or refuses it, then leaves the real work to the platform manager it
 * derives from. The installers put such a manager into the render system, after which a test reads
 * the counts through the returned pointer.
 */
#include "CountingManagers.h"

#include "render/RenderSystemFixture.h"

namespace effects_test {

int CCountingBuffers::LockBuffer(const zelcore::CVertexBuffer& buffer, void** out, DWORD type) {
  ++locks;
  return CVertexBufferManagerWinPC::LockBuffer(buffer, out, type);
}

HRESULT CCountingBuffers::CreateVertexBuffer(unsigned bytes, unsigned elementSize, zelcore::ED3D_USAGE usage,
                                             DWORD fvf, const void* data, zelcore::CVertexBuffer& out,
                                             int share) {
  // Returns before the base call, so out is left untouched.
  if (failCreate) return E_FAIL;
  return CVertexBufferManagerWinPC::CreateVertexBuffer(bytes, elementSize, usage, fvf, data, out, share);
}

int CCountingTextures::Lock(zelcore::CTexture& handle, void** bits, unsigned long flags) {
  ++locks;
  return CTextureManagerWinPC::Lock(handle, bits, flags);
}

CCountingBuffers* InstallCountingBuffers(zelcore::CBaseRenderSystem& render) {
  zelcore::CBaseVertexBufferManager*& slot = moru_test::VertexBufferSlot(render);
  // The slot is a reference to the render system's own pointer, so the assignment below replaces
  // the manager in place.
  delete slot;
  CCountingBuffers* buffers = new CCountingBuffers();
  slot = buffers;
  return buffers;
}

CCountingTextures* InstallCountingTextures(zelcore::CBaseRenderSystem& render) {
  zelcore::CBaseTextureManager*& slot = moru_test::TextureSlot(render);
  delete slot;
  CCountingTextures* textures = new CCountingTextures();
  slot = textures;
  return textures;
}

}  // namespace effects_test
