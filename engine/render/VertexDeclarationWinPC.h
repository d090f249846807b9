// zelcore::CVertexDeclarationWinPC: a vertex declaration backed by a Direct3D 9 declaration,
// released with the object.
#pragma once

#include "platform/d3d9/D3D9.h"
#include "render/BaseVertexDeclaration.h"

namespace zelcore {

class CVertexDeclarationWinPC : public CBaseVertexDeclaration {
 public:
  explicit CVertexDeclarationWinPC(IDirect3DVertexDeclaration9* declaration) : Declaration(declaration) {}
  ~CVertexDeclarationWinPC() override {
    if (Declaration) Declaration->Release();
  }

  IDirect3DVertexDeclaration9* Declaration = nullptr;  // one reference
};

}  // namespace zelcore
