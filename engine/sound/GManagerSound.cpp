/*
 * Keeps the names of one-shot sounds started here so that they can be paused, resumed or stopped
 * as a group. Updating, pausing and resuming share one walk that also drops ended names, while
 * stopping empties the list outright.
 */
#include "sound/GManagerSound.h"

#include <algorithm>

#include "sound/GameSoundSystem.h"

namespace zelgame {

namespace {
// IsState runs a request still queued for the sound, so one just added is not taken as ended
// before it began. SOURCE_ERROR covers unknown names and a failed sound system.
bool Ended(CGameSoundSystem* game, const std::wstring& name) {
  const zelsound::ESource_State state = game->IsState(name.c_str());
  return state == zelsound::SOURCE_STOPPED || state == zelsound::SOURCE_ERROR;
}
}  // namespace

CGManagerSound::~CGManagerSound() { CGManagerSound::Clear(); }

template <typename F>
void CGManagerSound::ForEachLive(F action) {
  CGameSoundSystem* game = CGlobalGameSoundSystemGetInstance();
  if (!game) return;
  // Collecting the survivors keeps their order and avoids erasing from the vector being walked.
  std::vector<std::wstring> live;
  for (const std::wstring& name : m_names) {
    if (Ended(game, name)) continue;
    action(game, name);
    live.push_back(name);
  }
  m_names.swap(live);
}

void CGManagerSound::AddSound(const wchar_t* name, float volume, float fadeIn, bool force) {
  CGameSoundSystem* game = CGlobalGameSoundSystemGetInstance();
  if (!game || !name) return;
  const bool listed = std::find(m_names.begin(), m_names.end(), name) != m_names.end();
  if (listed && !force && game->IsState(name) == zelsound::SOURCE_PLAYING) return;
  game->SetVolume(name, volume);
  game->Play(name, fadeIn, true);
  if (!listed) m_names.push_back(name);
}

void CGManagerSound::UpdateSounds() {
  ForEachLive([](CGameSoundSystem*, const std::wstring&) {});
}

void CGManagerSound::PauseSounds() {
  ForEachLive([](CGameSoundSystem* game, const std::wstring& name) { game->Pause(name.c_str()); });
}

void CGManagerSound::UnPauseSounds() {
  ForEachLive([](CGameSoundSystem* game, const std::wstring& name) { game->UnPause(name.c_str()); });
}

void CGManagerSound::StopSounds(float fadeOut) {
  if (CGameSoundSystem* game = CGlobalGameSoundSystemGetInstance())
    for (const std::wstring& name : m_names) game->Stop(name.c_str(), fadeOut);
  // Runs even without the game sound system. A sound still fading out is forgotten too, so
  // PauseSounds no longer reaches it.
  m_names.clear();
}

void CGManagerSound::DelSound(const wchar_t* name, float fadeOut) {
  CGameSoundSystem* game = CGlobalGameSoundSystemGetInstance();
  if (!game || !name) return;
  auto found = std::find(m_names.begin(), m_names.end(), name);
  if (found == m_names.end()) return;
  // Comes before the erase, so a name that points into m_names is still valid here.
  game->Stop(name, fadeOut);
  m_names.erase(found);
}

void CGManagerSound::Clear() { StopSounds(0.0f); }

void CGManagerSound::Release() { Clear(); }

}  // namespace zelgame
