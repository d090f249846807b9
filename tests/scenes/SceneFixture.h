// The scenes' tests: a scratch game folder as the current folder with the main log in it, a
// fresh file system and scene manager, one player in memory, a fake scene object type for the
// objects files and a scene that records the manager's calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/BaseGeometryObject.h"
#include "scenes/MovableScene.h"
#include "support/TestSupport.h"

namespace scenes_test {

// "FAKE" objects: Properties' "Fail" makes the load fail, "Models" (names split at ',') are
// the models the object says it draws. Counts its updates and draws.
class CFakeObject : public zelgame::CBaseGeometryObject {
 public:
  HRESULT Load(zelxml::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  using zelgame::CBaseGeometryObject::Load;
  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  int GetModelsNames(zel_string* names, int count) override;
  std::vector<std::wstring> models;
  int updates = 0;
  int draws = 0;
  uint32_t loadFlags = 0;
  static std::vector<std::wstring>* drawLog;
};

// The calls the manager makes on a scene, in order ("enter", "leave", "play", "stop",
// "volume 0.50", "update", "suspended", "zoom").
class CRecordingScene : public CMovableScene {
 public:
  void OnEnter() override { calls.push_back(L"enter"); }
  void OnLeave() override { calls.push_back(L"leave"); }
  void PlayAmbientSounds() override { calls.push_back(L"play"); }
  void StopAmbientSounds() override { calls.push_back(L"stop"); }
  void SetAmbientVolume(float volume) override;
  void Update(float, zelgame::CMouseCursor* cursor) override { calls.push_back(cursor ? L"update cursor" : L"update"); }
  void UpdateInputSuspended(float, zelgame::CMouseCursor*) override { calls.push_back(L"suspended"); }
  void UpdateZoom(float) override { calls.push_back(L"zoom"); }
  std::vector<std::wstring> calls;
};

class CSceneTest : public ::testing::Test {
 protected:
  CSceneTest();
  ~CSceneTest() override;

  void Write(const std::string& relative, const std::string& text);
  std::string Log() const;
  moru_test::CScratchDir m_dir;
  CMovableScene::ObjectTypes m_types;

 private:
  std::wstring m_startFolder;
};

}  // namespace scenes_test
