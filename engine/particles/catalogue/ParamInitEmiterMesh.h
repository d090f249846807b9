// The parameters of a model-particle emitter: the base parameters and the models, one per
// frame.
#pragma once

#include <vector>

#include "mesh/Mesh.h"
#include "particles/catalogue/BaseParamInitEmiter.h"

namespace zelgame {

class CParamInitEmiterMesh : public CBaseParamInitEmiter {
 public:
  void Reset() override {
    CBaseParamInitEmiter::Reset();
    ClearModels();
  }
  virtual void AddModel(const zelcore::CMesh& model) { models.push_back(model); }
  virtual void ClearModels() { models.clear(); }

  std::vector<zelcore::CMesh> models;
};

}  // namespace zelgame
