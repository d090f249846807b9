// Managers that count what effect objects ask of them, put in the render system's slots in
// place of the platform's own: vertex-buffer and texture locks, and a switch that makes the next
// vertex-buffer creations fail.
#pragma once

#include "render/BaseRenderSystem.h"
#include "render/TextureManagerWinPC.h"
#include "render/VertexBufferManagerWinPC.h"

namespace effects_test {

class CCountingBuffers : public zelcore::CVertexBufferManagerWinPC {
 public:
  using CVertexBufferManagerWinPC::CreateVertexBuffer;
  using CVertexBufferManagerWinPC::LockBuffer;
  int LockBuffer(const zelcore::CVertexBuffer& buffer, void** out, DWORD type) override;
  HRESULT CreateVertexBuffer(unsigned bytes, unsigned elementSize, zelcore::ED3D_USAGE usage, DWORD fvf,
                             const void* data, zelcore::CVertexBuffer& out, int share) override;
  int locks = 0;
  bool failCreate = false;
};

class CCountingTextures : public zelcore::CTextureManagerWinPC {
 public:
  using CTextureManagerWinPC::Lock;
  int Lock(zelcore::CTexture& handle, void** bits, unsigned long flags) override;
  int locks = 0;
};

// Puts fresh counting managers into the render system's slots (deleting the former ones,
// which must hold nothing yet) and hands them back.
CCountingBuffers* InstallCountingBuffers(zelcore::CBaseRenderSystem& render);
CCountingTextures* InstallCountingTextures(zelcore::CBaseRenderSystem& render);

}  // namespace effects_test
