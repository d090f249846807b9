// The parameters of a static-object particle emitter: the base parameters, the objects whose
// models the particles show (not owned; they must outlive the emitter), and whether particles
// start at the objects and follow them. Filled by the caller and passed to the particle
// system's AddEmiter.
#pragma once

#include <vector>

#include "particles/catalogue/BaseParamInitEmiter.h"

namespace zelgame {

class CStaticObject3D;

class CParamInitEmiterStaticObj3D : public CBaseParamInitEmiter {
 public:
  CParamInitEmiterStaticObj3D() { classType = L"TEmiterStaticObj3D"; }

  std::vector<CStaticObject3D*> objects;
  int startAtObject = 0;
  int followObject = 0;
};

}  // namespace zelgame
