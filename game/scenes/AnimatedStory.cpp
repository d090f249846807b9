/*
 * Plays a story scene as one film: entering builds the video and starts the story panel, Update
 * advances the film and switches to scene 0 once it has stopped, and leaving deletes it. MakeVideo
 * sizes the clip from the visible area and records that size, against which ReInitChangeFov later
 * scales it. The video pointer is null whenever there is no clip, so the methods that play, update
 * or draw it test it first.
 */
#include "scenes/AnimatedStory.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "play/Game.h"
#include "render/BaseRenderSystem.h"
#include "scenes/SceneManager.h"
#include "video/VideoObject3D.h"
#include "windows/StoryPanel.h"

namespace {

const wchar_t kSource[] = L"..\\Source\\Scene\\AnimatedStory";
// The size the films are made for; the visible area never exceeds it.
const float kDesignWidth = 1366.0f;
const float kDesignHeight = 900.0f;

// The static is built on the first call, so a factory can be set before this file's own globals
// would be ready.
CAnimatedStory::VideoFactory& Factory() {
  static CAnimatedStory::VideoFactory factory;
  return factory;
}

}  // namespace

void CAnimatedStory::SetVideoFactory(VideoFactory factory) { Factory() = std::move(factory); }

CAnimatedStory::~CAnimatedStory() { DeleteVideo(); }

std::wstring CAnimatedStory::StoryName(const std::wstring& sceneName) {
  return sceneName.substr(0, sceneName.find(L'.')) + L"_Video";
}

void CAnimatedStory::RenderObject(zelgame::CBaseObject* object, const std::wstring& name) {
  CMovableScene::RenderObject(object, name);
}

bool CAnimatedStory::InitFromProgress() { return true; }

bool CAnimatedStory::LoadScene(const std::wstring&, uint32_t) { return true; }

void CAnimatedStory::DebugCommand(const std::vector<std::wstring>& words) { CMovableScene::DebugCommand(words); }

void CAnimatedStory::VisibleArea(float& width, float& height) {
  width = height = 0.0f;
  if (zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance()) {
    width = std::min(render->GetOrthoFovX(), kDesignWidth);
    height = std::min(render->GetOrthoFovY(), kDesignHeight);
  }
}

void CAnimatedStory::DeleteVideo() {
  delete m_video;
  m_video = nullptr;
}

void CAnimatedStory::MakeVideo() {
  DeleteVideo();
  // An unset factory and one that returns null both end at the plain video object below.
  m_video = Factory() ? Factory()() : nullptr;
  if (!m_video) m_video = new zelgame::CVideoObject3D();
  m_storyName = StoryName(m_name);
  const std::wstring file = m_storyName + L".ogv";
  m_designWidth = kDesignWidth;
  m_designHeight = kDesignHeight;
  float w = 0.0f, h = 0.0f;
  VisibleArea(w, h);
  float shift = 0.0f;
  // A view at least three quarters as high as wide is fitted by height: 1024 by 768 gives a width
  // of 768 / 900 * 1366, about 1165, and the sides run past the view. A flatter view is fitted by
  // width: 1366 by 768 gives a height of 900 and a shift of (768 - 900) / 2 = -66. A zero width
  // takes the second branch, which does not divide by it.
  if (w > 0.0f && h / w >= 0.75f) {
    m_videoHeight = h;
    m_videoWidth = h / kDesignHeight * kDesignWidth;
  } else {
    m_videoWidth = w;
    m_videoHeight = w / kDesignWidth * kDesignHeight;
    shift = (h - m_videoHeight) * 0.5f;
  }
  if (!m_video->CreateClip(int(m_videoWidth), int(m_videoHeight), m_storyName.c_str(), file.c_str(), nullptr)) {
    DeleteVideo();
    ZEL_LOG_INFO("", kSource, L"CutSceneBug: CAnimatedStory - zelSafeDelete(Video)");
    return;
  }
  m_video->AddPositionZ3D(shift);
  m_video->SetRender2D(0);
  m_video->SetScaleX(1.0f);
  m_video->SetScaleZ(1.0f);
  m_video->SetSound(m_storyName.c_str());
}

void CAnimatedStory::OnEnter() {
  CMovableScene::OnEnter();
  MakeVideo();
  // MakeVideo must have run by now, as it sets the story name passed here.
  if (Interface::CStoryPanel* panel = Interface::CStoryPanel::Instance()) panel->StartStory(m_storyName);
  gRequestedGameState = kGameStateStory;
  if (m_video) m_video->Play(0.0f);
}

void CAnimatedStory::OnLeave() {
  CMovableScene::OnLeave();
  DeleteVideo();
}

void CAnimatedStory::StopVideo() {
  if (m_video) m_video->Stop(0);
}

void CAnimatedStory::Update(float dt, zelgame::CMouseCursor* cursor) {
  CMovableScene::Update(dt, cursor);
  if (!m_video) return;
  m_video->Update(dt, cursor);
  if (m_video->IsStopped()) {
    if (CSceneManager* scenes = CSceneManager::Instance()) scenes->ChangeScene(0);
  }
}

void CAnimatedStory::Render() {
  if (m_video) m_video->Render();
}

bool CAnimatedStory::ReInitChangeFov() {
  CMovableScene::ReInitChangeFov();
  if (!m_video) return true;
  m_video->SetScaleX(1.0f);
  m_video->SetScaleZ(1.0f);
  float w = 0.0f, h = 0.0f;
  VisibleArea(w, h);
  float targetWidth = 0.0f, targetHeight = 0.0f;
  if (m_designWidth > 0.0f && m_designHeight > 0.0f) {
    targetWidth = h / m_designHeight * m_designWidth;
    targetHeight = h;
  }
  // The scale is relative to the size the clip was made with: a clip made 900 high and now fitted
  // to 768 gets about 0.85. A size still at zero is skipped to avoid dividing by it.
  if (m_videoWidth > 0.0f) m_video->SetScaleX(targetWidth / m_videoWidth);
  if (m_videoHeight > 0.0f) m_video->SetScaleZ(targetHeight / m_videoHeight);
  return true;
}
