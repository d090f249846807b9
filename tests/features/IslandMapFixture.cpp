/*
 * Drives the program to island 1's map with harness scripts and turns scene positions into real
 * pointer clicks. Constructing a run installs a recorder in SLevelPoint's shared sound player and
 * destroying it clears that player, so only one run should be alive at a time. Start has to
 * succeed before EnterFromWorldMap, which expects the world map to be current. The static helpers
 * look the scene up on each call.
 */
#include "features/IslandMapFixture.h"

#include <algorithm>
#include <cstdio>

#include "scene/BaseObject.h"
#include "scene/TriangleObject3D.h"
#include "scenes/LevelPoint.h"
#include "scenes/LocalMapScene.h"
#include "scenes/SceneManager.h"
#include "sound/GameSoundSystem.h"

namespace moru_harness {

CIslandMapRun::CIslandMapRun(const std::string& name, SHarnessOptions options) : harness(name, options) {
  SLevelPoint::SetSoundPlayer([this](const std::wstring& sound) {
    sounds.push_back(sound);
    // The request is recorded first, so counts hold even without a sound system.
    if (zelgame::CGameSoundSystem* system = zelgame::CGlobalGameSoundSystemGetInstance()) system->Play(sound.c_str(), 0.0f, true);
  });
}

CIslandMapRun::~CIslandMapRun() { SLevelPoint::SetSoundPlayer(nullptr); }

bool CIslandMapRun::Start() {
  // "tutor" closes the tutorial's overlay with the pop-up's closing: its frames run out here.
  return harness.Start() && harness.Run("0 startscene 0\n0 frames 2\n0 console tutor\n0 frames 20\n");
}

bool CIslandMapRun::EnterFromWorldMap() {
  if (!harness.Run("0 changescene 1\n")) return false;
  CSceneManager* scenes = CSceneManager::Instance();
  // Checking after each frame returns on the very frame of the swap; 120 frames without it count
  // as failure.
  for (int frame = 0; frame < 120; ++frame) {
    if (!harness.Frame()) return false;
    if (scenes->GetCurrentId() == 1) return true;
  }
  return false;
}

CLocalMapScene* CIslandMapRun::Map() {
  CSceneManager* scenes = CSceneManager::Instance();
  return scenes ? dynamic_cast<CLocalMapScene*>(scenes->GetScene(1)) : nullptr;
}

zelmath::Vec3<float> CIslandMapRun::PointPlace(int point) {
  CLocalMapScene* map = Map();
  // `point` must be a valid index; a missing map or pick area yields the origin.
  const SLevelPoint* p = map ? &map->GetPoints()[point] : nullptr;
  return p && p->pickArea ? p->pickArea->GetPosition3D() : zelmath::Vec3<float>();
}

bool CIslandMapRun::ClickAt(const zelmath::Vec3<float>& world) {
  CSceneManager* scenes = CSceneManager::Instance();
  CMovableScene* scene = scenes ? scenes->GetScene(scenes->GetCurrentId()) : nullptr;
  if (!scene) return false;
  // Design pixels: origin top left, y downwards; the scene's world matrix moves the picture.
  const auto& m = scene->GetView().world;
  // With an identity world matrix, x 480, z 103 becomes pixel (1163, 347).
  const double x = world.x * m.m00 + m.m30 + 683.0, y = 450.0 - (world.z * m.m22 + m.m32);
  char script[160];
  std::snprintf(script, sizeof script, "0 move %.1f %.1f\n0 frames 1\n0 down\n0 frames 1\n0 up\n0 frames 1\n", x, y);
  return harness.Run(script);
}

void CIslandMapRun::HideDecorations() {
  CLocalMapScene* map = Map();
  if (!map) return;
  for (const auto& object : map->GetObjects()) {
    const std::wstring& name = object.first;
    // rfind with position 0 can match only at the start, making these prefix tests.
    if (object.second && (name.rfind(L"Fx", 0) == 0 || name.rfind(L"Demo", 0) == 0 || name.rfind(L"Lantern", 0) == 0 ||
                            name.rfind(L"A_Priboy", 0) == 0))
      object.second->SetVisible(0);
  }
}

int CIslandMapRun::SoundCount(const std::wstring& name) const {
  return int(std::count(sounds.begin(), sounds.end(), name));
}

}  // namespace moru_harness
