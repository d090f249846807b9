// zelcore::CBaseVertexDeclaration: a named vertex layout as the manager keeps it; the platform
// class holds the device object.
#pragma once

namespace zelcore {

class CBaseVertexDeclaration {
 public:
  CBaseVertexDeclaration() = default;
  virtual ~CBaseVertexDeclaration() = default;
  CBaseVertexDeclaration(const CBaseVertexDeclaration&) = delete;
  CBaseVertexDeclaration& operator=(const CBaseVertexDeclaration&) = delete;
};

}  // namespace zelcore
