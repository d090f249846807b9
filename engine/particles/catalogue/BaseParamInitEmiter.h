// What an emitter of the catalogue particle system starts from: the state it follows, where it
// stands and faces, its particles' quad, texture, render settings and model, the positions it
// emits at and the region it scatters over. Filled from an emitter element (LoadParam) or by
// a caller, and handed to the emitter's Init.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Rect2.h"
#include "core/Vec3.h"
#include "render/Texture.h"
#include "scene/GeometryRegion3D.h"

namespace zelgame {

class CBaseParamInitEmiter {
 public:
  typedef zelmath::Vec3<float> Vec3;

  CBaseParamInitEmiter() = default;
  virtual ~CBaseParamInitEmiter() = default;

  // Back to the defaults: the strings but the texture file (the class type name too), ids,
  // placement, maximum, colour, frame count, flags and draw count; both position lists emptied.
  // The rectangle, texture and region stay.
  virtual void Reset();
  virtual void AddStartPos(const Vec3& position) { startPositions.push_back(position); }
  virtual void AddAddPos(const Vec3& position) { addPositions.push_back(position); }
  virtual void ClearStartPos() { startPositions.clear(); }
  virtual void ClearAddPos() { addPositions.clear(); }

  std::vector<Vec3> startPositions;
  std::vector<Vec3> addPositions;
  CGeometryRegion3D region;
  std::wstring renderSettings;
  std::wstring modelFile;
  std::wstring modelName;
  std::wstring startPosFile;
  std::wstring startPosName;
  std::wstring addPosFile;
  std::wstring addPosName;
  std::wstring regionFile;
  std::wstring regionName;
  std::wstring textureFile;
  int renderSettingsId = -1;
  zelcore::CTexture texture;
  int frameCount = 0;
  std::wstring classType = L"TBaseEmiter";
  std::wstring stateName;
  Vec3 position{0, 0, 0};
  Vec3 direction{0, 0, 1};
  Vec3 up{0, 1, 0};
  zelmath::Rect2<float> rect;
  int maxCount = 0;
  uint32_t colour = 0xFFFFFFFF;
  int infinite = 0;
  int keep = 0;
  int drawCount = 1;
  int fZ = 0;
};

}  // namespace zelgame
