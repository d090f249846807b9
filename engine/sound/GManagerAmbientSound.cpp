/*
 * Replays named ambient sounds with a gap between playings, through the game sound system. A
 * record's countdown doubles as its state: above 0 the sound waits, and at exactly 0 it plays or
 * has not yet been seen to end. UpdateSounds drives both changes from the frame time, while
 * pausing and stopping read the countdown to pick the sounds to act on.
 */
#include "sound/GManagerAmbientSound.h"

#include "core/Random.h"
#include "sound/GameSoundSystem.h"
#include "sound/SoundSystemWinPC.h"

namespace zelgame {

namespace {
// Replaces periods of 0 or less; 0.05 is kept as given. A period of 0 would keep resetting the
// countdown to 0, which UpdateSounds reads as playing, so the sound would never start.
const float kShortestPeriod = 0.1f;
}  // namespace

CGManagerAmbientSound::~CGManagerAmbientSound() { CGManagerAmbientSound::Clear(); }

// With a period of 10 and a draw of 16384 the wait is about 5 seconds. After a draw of 0,
// UpdateSounds finds the sound stopped and draws again.
float CGManagerAmbientSound::NewCountdown(const SAmbientSound& sound) {
  return sound.random ? sound.period * float(zel::Rand()) / 32767.0f : sound.period;
}

void CGManagerAmbientSound::AddSound(const wchar_t* name, float volume, float period, int random, float fadeIn,
                                     float fadeOut) {
  CGameSoundSystem* game = CGlobalGameSoundSystemGetInstance();
  if (!game || !name) return;
  if (period <= 0.0f) period = kShortestPeriod;
  SAmbientSound* record = nullptr;
  for (SAmbientSound& sound : m_sounds) {
    if (sound.name == name) {
      record = &sound;
      // Also drops a play request still queued with the old settings.
      game->Stop(name, 0.0f);
      break;
    }
  }
  if (!record) {
    m_sounds.emplace_back();
    record = &m_sounds.back();
    record->name = name;
  }
  record->volume = volume;
  record->period = period;
  record->random = random;
  record->fadeIn = fadeIn;
  record->fadeOut = fadeOut;
  record->countdown = period;
  if (record->looped) {
    game->SetVolume(name, volume);
    game->PlayLoop(name, fadeIn, true);
  } else {
    record->countdown = NewCountdown(*record);
  }
}

void CGManagerAmbientSound::StartSounds() {
  CGameSoundSystem* game = CGlobalGameSoundSystemGetInstance();
  if (!game) return;
  for (SAmbientSound& sound : m_sounds) {
    if (sound.looped) {
      game->SetVolume(sound.name.c_str(), sound.volume);
      game->PlayLoop(sound.name.c_str(), sound.fadeIn, true);
    } else {
      game->Stop(sound.name.c_str(), 0.0f);
      sound.countdown = NewCountdown(sound);
    }
  }
}

void CGManagerAmbientSound::UpdateSounds(float frameTime) {
  CGameSoundSystem* game = CGlobalGameSoundSystemGetInstance();
  if (!game || !zelsound::CGlobalSoundSystemGetInstance()) return;
  for (SAmbientSound& sound : m_sounds) {
    if (sound.looped) continue;
    if (sound.countdown != 0.0f) {
      sound.countdown -= frameTime;
      if (sound.countdown <= 0.0f) {
        // Must be exactly 0 for the comparisons with 0.0f: 0.05 less a frame of 0.1 would leave
        // -0.05.
        sound.countdown = 0.0f;
        game->SetVolume(sound.name.c_str(), sound.volume);
        game->Play(sound.name.c_str(), sound.fadeIn, true);
      }
    } else if (game->IsState(sound.name.c_str()) == zelsound::SOURCE_STOPPED) {
      // IsState first runs a request still queued by Play, so a sound asked for in the last update
      // is not taken for one that ended.
      sound.countdown = NewCountdown(sound);
    }
  }
}

void CGManagerAmbientSound::PauseSounds() {
  CGameSoundSystem* game = CGlobalGameSoundSystemGetInstance();
  if (!game) return;
  for (SAmbientSound& sound : m_sounds)
    if (sound.looped || sound.countdown == 0.0f) game->Pause(sound.name.c_str());
}

void CGManagerAmbientSound::UnPauseSounds() {
  CGameSoundSystem* game = CGlobalGameSoundSystemGetInstance();
  if (!game) return;
  for (SAmbientSound& sound : m_sounds) game->UnPause(sound.name.c_str());
}

// The records stay, so if UpdateSounds goes on being called, a stopped sound that is not looped
// gets a new countdown and plays again.
void CGManagerAmbientSound::StopSounds(int withFade) {
  CGameSoundSystem* game = CGlobalGameSoundSystemGetInstance();
  if (!game) return;
  for (SAmbientSound& sound : m_sounds)
    if (sound.looped || sound.countdown == 0.0f) game->Stop(sound.name.c_str(), withFade ? sound.fadeOut : 0.0f);
}

void CGManagerAmbientSound::DelSound(const wchar_t* name, float fadeOut) {
  CGameSoundSystem* game = CGlobalGameSoundSystemGetInstance();
  if (!game || !name) return;
  for (auto it = m_sounds.begin(); it != m_sounds.end(); ++it) {
    if (it->name != name) continue;
    game->Stop(name, fadeOut);
    m_sounds.erase(it);
    return;
  }
}

void CGManagerAmbientSound::Clear() {
  StopSounds(0);
  m_sounds.clear();
}

void CGManagerAmbientSound::Release() { Clear(); }

}  // namespace zelgame
