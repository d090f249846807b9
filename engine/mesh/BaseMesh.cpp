// The part every model handle shares.
#include "mesh/BaseMesh.h"

#include <cwchar>

namespace zelcore {

void CBaseMesh::GetFileName(wchar_t* out) const {
  if (out) std::wcscpy(out, FileName.c_str());
}

void CBaseMesh::GetFullFileName(wchar_t* out) const {
  if (out) std::wcscpy(out, FullFileName.c_str());
}

void CBaseMesh::GetNameModel(wchar_t* out) const {
  if (out) std::wcscpy(out, NameModel.c_str());
}

// Box and Transform are left alone, so a handle emptied here still answers GetBox and GetTransform
// with whatever they held before, until it is bound again.
void CBaseMesh::ResetBase() {
  ID_Mesh = -1;
  Loaded = 0;
  FileName.clear();
  FullFileName.clear();
  NameModel.clear();
  Manager = nullptr;
  NumberModel = 0;
}

}  // namespace zelcore
