// CAnimatedStory: a story scene (ids 1000 to 4999). It has no objects of its own and reads no
// scene file: its name up to the first '.' plus "_Video" names the film, its sound track and its
// story on the story panel. Each entry makes the film anew and plays it once, fitted to the view at
// 1366 by 900 proportions (filling the height of a narrow view, the width of a wide one with the top
// edges meeting); each leaving deletes it. The film's end switches to the world map (scene 0).
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "scenes/MovableScene.h"

namespace zelgame {
class CVideoObject3D;
}

class CAnimatedStory : public CMovableScene {
 public:
  // Makes the video object of an entry (tests record it); null or unset: a plain video object.
  typedef std::function<zelgame::CVideoObject3D*()> VideoFactory;
  static void SetVideoFactory(VideoFactory factory);

  CAnimatedStory() = default;
  ~CAnimatedStory() override;

  void RenderObject(zelgame::CBaseObject* object, const std::wstring& name) override;
  void Update(float dt, zelgame::CMouseCursor* cursor) override;
  // The video when it exists; nothing else.
  void Render() override;
  bool InitFromProgress() override;
  bool ReInitChangeFov() override;
  // Reads nothing: true.
  bool LoadScene(const std::wstring& path, uint32_t flags) override;
  void OnEnter() override;
  void OnLeave() override;
  void DebugCommand(const std::vector<std::wstring>& words) override;

  // Stops the video when it exists (the skip control's first step).
  void StopVideo();

  // The scene's name up to its first '.' (all of it without one) + "_Video".
  static std::wstring StoryName(const std::wstring& sceneName);

  const std::wstring& GetStoryName() const { return m_storyName; }
  // The video of the present visit (owned), null before an entry, after leaving or when its clip
  // could not be made.
  zelgame::CVideoObject3D* GetVideo() const { return m_video; }
  float GetDesignWidth() const { return m_designWidth; }
  float GetDesignHeight() const { return m_designHeight; }
  float GetVideoWidth() const { return m_videoWidth; }
  float GetVideoHeight() const { return m_videoHeight; }

 private:
  void MakeVideo();
  void DeleteVideo();
  // The visible 2D area, each side at most the design size.
  static void VisibleArea(float& width, float& height);

  std::wstring m_storyName;
  zelgame::CVideoObject3D* m_video = nullptr;
  float m_designWidth = 1024.0f;
  float m_designHeight = 1024.0f;
  float m_videoWidth = 0.0f;
  float m_videoHeight = 0.0f;
};
