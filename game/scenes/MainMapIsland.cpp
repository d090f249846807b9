/*
 * Runs the per-frame effects of one world map island. StartOpening and ShakeLock only raise flags
 * and start the first visuals; later Update calls step the craft, then the opening timeline, the
 * lock shake and the selection fade. The timeline and the shake clear their own flag and clock
 * when they end. The objects are optional and tested for null before use.
 */
#include "scenes/MainMapIsland.h"

#include <algorithm>
#include <cmath>

#include "effects/MaxAnim.h"
#include "scene/StaticObject3D.h"
#include "sound/GameSoundSystem.h"

namespace {

const float kPi = 3.14159265358979f;

void PlaySound(const wchar_t* name) {
  if (zelgame::CGameSoundSystem* sound = zelgame::CGlobalGameSoundSystemGetInstance()) sound->Play(name, 0.0f, true);
}

// Three full swings of pi/14 over the shake's progress 0 to 1.
float ShakeAngle(float u) { return std::sin(u * 6.0f * kPi) * kPi / 14.0f; }

}  // namespace

void SMainMapIsland::StartOpening() {
  opening = true;
  if (model) model->SetVisible(1);
  if (trackReveal) trackReveal->Play();
}

void SMainMapIsland::ShakeLock() {
  // Raised even without a lock: the next Update then clears it in UpdateLockShake and skips that
  // frame's fade.
  lockShaking = true;
  if (!lock) return;
  lock->SetRender2D(0);
  PlaySound(L"Zamochek_1");
}

void SMainMapIsland::Update(float dt) {
  for (zelgame::CBaseObject* craft : craftModels) {
    if (craft) craft->Update(dt, nullptr);
  }
  if (opening) UpdateOpening(dt);
  if (lockShaking && !UpdateLockShake(dt)) return;
  if (hovered) {
    if (selectionAlpha < 1.0f && selection) {
      // A full fade in takes 0.25 s, a full fade out 0.5 s.
      selectionAlpha = std::min(1.0f, selectionAlpha + 4.0f * dt);
      selection->SetAlpha(selectionAlpha);
    }
  } else if (selectionAlpha > 0.0f && selection) {
    selectionAlpha = std::max(0.0f, selectionAlpha - 2.0f * dt);
    selection->SetAlpha(selectionAlpha);
  }
}

// The timeline runs on its own clock: a record without a track reveal still goes through its
// phases and ends, so the map takes island input again.
void SMainMapIsland::UpdateOpening(float dt) {
  if (trackReveal) trackReveal->Update(dt, nullptr);
  float& t = openingTime;
  if (t <= 6.0f) {
    t += 2.0f * dt;
  } else if (t < 7.0f) {
    const bool first = !lockSoundPlayed;
    t += 2.0f * dt;
    float u = t - 6.0f;
    if (u >= 1.0f) {
      // Pinned to 7 so that a long frame cannot jump over the next phase, which hides the lock:
      // 6.9 + 2 * 0.6 would land on 8.1.
      u = 1.0f;
      t = 7.0f;
    }
    if (lock) lock->SetAngleAxisY(ShakeAngle(u));
    if (first) {
      lockSoundPlayed = true;
      PlaySound(L"Zamochek_1");
    }
  } else if (t < 8.0f) {
    t += 6.0f * dt;
    lockSoundPlayed = false;
    // This phase spans several frames; the visibility test lets the sound and the animations start
    // once.
    if (lock && lock->GetVisible()) {
      lock->SetVisible(0);
      PlaySound(L"Zamochek_2");
      if (lockOpening) lockOpening->Play();
      if (lockArc) lockArc->Play();
    }
    if (disabled) disabled->SetAlpha(0.0f);
  } else if (t < 9.0f) {
    t += dt;
    glowAlpha = std::sin((t - 8.0f) * kPi);
  } else {
    t += 4.0f * dt;
    if (t >= 10.0f) {
      if (disabled) {
        disabled->SetVisible(0);
        disabled->SetAlpha(1.0f);
      }
      glowAlpha = 0.0f;
      // StartOpening does not reset the clock, so the next opening relies on this zero.
      openingTime = 0.0f;
      opening = false;
    }
  }
}

bool SMainMapIsland::UpdateLockShake(float dt) {
  if (!lock) {
    lockShakeProgress = 0.0f;
    lockShaking = false;
    return false;
  }
  lockShakeProgress += dt;
  if (lockShakeProgress >= 1.0f) {
    lock->SetScaleX(1.0f);
    lock->SetScaleZ(1.0f);
    lockShaking = false;
    lock->SetAngleAxisY(0.0f);
    lockShakeProgress = 0.0f;
    lock->SetRender2D(1);
  } else {
    lockShakeProgress = std::min(1.0f, lockShakeProgress + dt);
    lock->SetAngleAxisY(ShakeAngle(lockShakeProgress));
  }
  return true;
}
