// The calls the application framework makes into engine services that this tree does not hold
// yet (the text manager's calls now reach it): the video player, the particle engine's count of
// drawn particles. Each function stands for one call of its service; while the service is missing
// it answers as the caller expects of a service that does not exist (null, nothing done, no
// texts). Each group is completed, by calling the service, when that subsystem lands.
#pragma once

#include <string>

namespace pending {

// Text manager (CGlobalTextManagerGetInstance and its Load, AddGroupRoot, Release, GetText,
// GlobalTextManagerDestroy): these call it.
bool TextManagerExists();
bool TextManagerLoad(const std::wstring& file);
void TextManagerAddGroupRoot(const std::wstring& name);
void TextManagerRelease();
std::wstring TextManagerGetText(const wchar_t* group, const wchar_t* key);
// True when it existed.
bool TextManagerDestroy();

// Video player (CGlobalVideoSystemGetInstance: Init, SetDefaultVolumeIndex, SetVolume, Frozen,
// UnFrozen, Update). Completed when the video player lands.
bool VideoPlayerExists();
void VideoPlayerInit();
void VideoPlayerSetDefaultVolumeIndex(int group);
void VideoPlayerSetVolume(int group, float volume);
void VideoPlayerFrozen();
void VideoPlayerUnFrozen();
void VideoPlayerUpdate(float seconds);

// The particle engine's count of drawn particles. Completed when the particle subsystem lands.
void ClearGlobalCountRenderParticles();
int GetGlobalCountRenderParticles();

}  // namespace pending
