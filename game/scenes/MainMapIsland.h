// SMainMapIsland: one island of the world map, read from one `Island` element of
// Data/Info/MainMapInfo.xml. The record owns its lists, not the objects they point to (those
// belong to the world map scene or to the island map scene). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Vec3.h"

namespace zelgame {
class CBaseObject;
class CStaticObject3D;
class CTriangleObject3D;
}  // namespace zelgame
class CMaxAnim;
struct SSurfRecord;

struct SMainMapIsland {
  typedef zelmath::Vec3<float> Vec3;

  std::vector<zelgame::CBaseObject*> craftModels;
  std::vector<Vec3> craftOffsets;
  std::vector<SSurfRecord*> surfRecords;
  zelgame::CTriangleObject3D* pickArea = nullptr;
  zelgame::CStaticObject3D* model = nullptr;
  zelgame::CStaticObject3D* selection = nullptr;
  zelgame::CStaticObject3D* disabled = nullptr;
  zelgame::CStaticObject3D* lock = nullptr;
  zelgame::CStaticObject3D* track = nullptr;
  CMaxAnim* trackReveal = nullptr;
  CMaxAnim* lockOpening = nullptr;
  CMaxAnim* lockArc = nullptr;
  bool opening = false;
  bool hovered = false;
  bool lockSoundPlayed = false;
  int32_t id = -1;
  float lockShakeProgress = 0.0f;
  float selectionAlpha = 0.0f;
  float glowAlpha = 0.0f;
  bool lockShaking = false;
  float openingTime = 0.0f;
  std::vector<Vec3> voyageMarkers;
  float voyageStartAngle = 0.0f;
  float voyageEndAngle = 0.0f;
  float voyageProgress = 0.0f;
  int32_t voyageSegment = 0;
  bool turnAlongPath = false;
  float surfScale = 1.0f;

  // Craft models, the opening timeline, the lock shake and the selection fade of one frame.
  void Update(float dt);
  // The opening: the model shown and the track reveal played once from its start.
  void StartOpening();
  // The lock shake with its sound; the lock is drawn in 3D while it shakes.
  void ShakeLock();

 private:
  void UpdateOpening(float dt);
  // False when there is no lock: the rest of the frame's update is skipped.
  bool UpdateLockShake(float dt);
};
