/*
 * Forwards the text calls to the global text manager and gives fixed, empty answers for the video
 * player and the particle count. TextManagerExists sets gTextManagerMade, and TextManagerDestroy
 * reports and clears it; the other text calls fetch the manager without touching the flag.
 */
#include "app/PendingServices.h"

#include "gui/TextManager.h"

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
  // The text is copied into a string of the caller's own; without a manager it is empty.
  return texts ? std::wstring(texts->GetText(group, key)) : std::wstring();
}
bool TextManagerDestroy() {
  // Read from the flag, because asking the accessor would make a manager just to destroy it.
  const bool existed = gTextManagerMade;
  zelgame::GlobalTextManagerDestroy();
  gTextManagerMade = false;
  return existed;
}

bool VideoPlayerExists() { return false; }
void VideoPlayerInit() {}
void VideoPlayerSetDefaultVolumeIndex(int) {}
void VideoPlayerSetVolume(int, float) {}
void VideoPlayerFrozen() {}
void VideoPlayerUnFrozen() {}
void VideoPlayerUpdate(float) {}

void ClearGlobalCountRenderParticles() {}
int GetGlobalCountRenderParticles() { return 0; }

}  // namespace pending
