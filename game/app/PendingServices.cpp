#include "app/PendingServices.h"

#include "gui/TextManager.h"
#include "video/VideoPlayer.h"

namespace pending {

namespace {
// The text manager's accessor makes it: remember whether this program asked for it.
bool gTextManagerMade = false;
}  // namespace

bool TextManagerExists() {
  gTextManagerMade = zelgame::CGlobalTextManagerGetInstance() != nullptr;
  return gTextManagerMade;
}
bool TextManagerLoad(const std::wstring& file) {
  zelgame::CTextManager* texts = zelgame::CGlobalTextManagerGetInstance();
  return texts && texts->Load(file.c_str()) == 1;
}
void TextManagerAddGroupRoot(const std::wstring& name) {
  if (zelgame::CTextManager* texts = zelgame::CGlobalTextManagerGetInstance()) texts->AddGroupRoot(name.c_str());
}
void TextManagerRelease() {
  if (zelgame::CTextManager* texts = zelgame::CGlobalTextManagerGetInstance()) texts->Release();
}
std::wstring TextManagerGetText(const wchar_t* group, const wchar_t* key) {
  zelgame::CTextManager* texts = zelgame::CGlobalTextManagerGetInstance();
  return texts ? std::wstring(texts->GetText(group, key)) : std::wstring();
}
bool TextManagerDestroy() {
  const bool existed = gTextManagerMade;
  zelgame::GlobalTextManagerDestroy();
  gTextManagerMade = false;
  return existed;
}

bool VideoPlayerExists() { return zelvideo::GlobalVideoSystemExists(); }
void VideoPlayerInit() {
  if (zelvideo::CVideoPlayer* video = zelvideo::CGlobalVideoSystemGetInstance()) video->Init();
}
void VideoPlayerSetDefaultVolumeIndex(int group) {
  if (zelvideo::CVideoPlayer* video = zelvideo::CGlobalVideoSystemGetInstance()) video->SetDefaultVolumeIndex(group);
}
void VideoPlayerSetVolume(int group, float volume) {
  if (zelvideo::CVideoPlayer* video = zelvideo::CGlobalVideoSystemGetInstance()) video->SetVolume(group, volume);
}
void VideoPlayerFrozen() {
  if (zelvideo::GlobalVideoSystemExists()) zelvideo::CGlobalVideoSystemGetInstance()->Frozen();
}
void VideoPlayerUnFrozen() {
  if (zelvideo::GlobalVideoSystemExists()) zelvideo::CGlobalVideoSystemGetInstance()->UnFrozen();
}
void VideoPlayerUpdate(float seconds) {
  if (zelvideo::CVideoPlayer* video = zelvideo::CGlobalVideoSystemGetInstance()) video->Update(seconds);
}
bool VideoPlayerDestroy() {
  const bool existed = zelvideo::GlobalVideoSystemExists();
  zelvideo::GlobalVideoSystemDestroy();
  return existed;
}


}  // namespace pending
