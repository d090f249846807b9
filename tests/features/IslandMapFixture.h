// The island map tests' shared steps: the harness on the starter pack (or a copy of it), the
// island map of island 1, the sounds the map asks for (recorded, then played), the design
// place of a scene point for the real pointer, and a click there.
#pragma once

#include <string>
#include <vector>

#include "core/Vec3.h"
#include "harness/Harness.h"

class CLocalMapScene;

namespace moru_harness {

class CIslandMapRun {
 public:
  explicit CIslandMapRun(const std::string& name, SHarnessOptions options = SHarnessOptions());
  ~CIslandMapRun();

  // The start, the world map, the tutorial marked done (a player is saved only then).
  bool Start();
  // From the world map into island 1, frame by frame until the swap; false when it never comes.
  bool EnterFromWorldMap();
  // The map of island 1 (null when the scene list has none).
  static CLocalMapScene* Map();
  // The pick area's place of level point `point` (0-based), in world units.
  static zelmath::Vec3<float> PointPlace(int point);
  // A click (button down, a frame, up, a frame) at a world point of the current scene.
  bool ClickAt(const zelmath::Vec3<float>& world);
  // Hides the island's particle, lantern and surf decorations, so that read-backs see the map alone.
  static void HideDecorations();
  // How often the map asked for the sound.
  int SoundCount(const std::wstring& name) const;

  CHarness harness;
  std::vector<std::wstring> sounds;
};

}  // namespace moru_harness
