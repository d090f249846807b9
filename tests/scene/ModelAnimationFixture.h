// The model animation tests' fixture: the render system (recording unless the test starts
// OpenGL) with a data folder holding "frames.zelm", four frames of one quad of the ground
// plane, each moved and scaled from the one before, with normals leaning a little more each
// frame, so that a tween shows in every position and normal; animation files written into the
// folder; and the stores dropped after each test.
#pragma once

#include <string>
#include <vector>

#include "SceneModelFixture.h"
#include "scene/ModelAnimation3D.h"
#include "scene/ModelAnimationManager.h"

namespace scene_test {

// Frame k of "frames.zelm" (models "f0" to "f3"): the quad's centre x and half size, and the
// normal's z.
float FrameCentre(int k);
float FrameHalf(int k);
float FrameNormalZ(int k);

class CModelAnimationTest : public CSceneModelTest {
 protected:
  explicit CModelAnimationTest(bool recording = true) : CSceneModelTest(recording) {}
  void SetUp() override;
  void TearDown() override;

  // "frames.zelm" in the data folder; its full path. textured: the quad samples "white.tga".
  std::wstring WriteFrames(bool textured = false);
  // An animation file of the text in the data folder; its full path.
  std::wstring WriteAnimations(const std::string& name, const std::string& xml);

  // The positions and normals of a mesh's first sub-mesh, six floats a vertex.
  static std::vector<float> Vertices(zelcore::CMesh& mesh);
};

// A player that shows its play list.
class CSeenAnimation : public zelgame::CModelAnimation3D {
 public:
  std::vector<zelgame::SInfoPlayAnimModel>& PlayList() { return m_playList; }
  zelgame::SInfoAnimModel* Instance(const wchar_t* name) const { return InstanceOf(name); }
};

}  // namespace scene_test
