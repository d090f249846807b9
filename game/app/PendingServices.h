// The calls the application framework makes into the text manager and the video player, kept in
// one place: each function stands for one call of its service and answers as the caller expects
// when the service does not exist (null, nothing done, no texts).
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
// UnFrozen, Update, GlobalVideoSystemDestroy): these call it. The accessor makes the player, so
// Init and Update find one; freezing touches only a player that exists.
bool VideoPlayerExists();
void VideoPlayerInit();
void VideoPlayerSetDefaultVolumeIndex(int group);
void VideoPlayerSetVolume(int group, float volume);
void VideoPlayerFrozen();
void VideoPlayerUnFrozen();
void VideoPlayerUpdate(float seconds);
// True when it existed; its worker is joined before this returns.
bool VideoPlayerDestroy();

}  // namespace pending
