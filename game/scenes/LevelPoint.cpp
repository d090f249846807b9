/*
 * Animates and draws one level point of the map. StartAppearing and StartStarFlight set flags and
 * starting values, Update advances the running animation, and Render hands the resulting scale,
 * alpha and bounce to the shared models. Both animations run on the one clock `time`: 0 to 1 is
 * the arrival, 1 to 2 the bounce, and at 2 the step ends and the clock returns to 0. SetProgress
 * cuts a star flight short and shows the final state.
 */
#include "scenes/LevelPoint.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "gui/MouseCursor.h"
#include "core/BaseInputMouse.h"
#include "core/InputMouseWinPC.h"
#include "scene/StaticObject3D.h"
#include "scene/TriangleObject3D.h"
#include "sound/GameSoundSystem.h"

namespace {

const float kPi = 3.14159265358979f;
// Both phases of a star's flight and the growing of a point run at this rate (about 0.3 s).
const float kPhaseRate = 3.3f;

SLevelPoint::SoundPlayer gSoundPlayer;

// Places a shared model for one draw: 2D rendering leaves off while it is swollen above scale 1
// (the 2D path would squash it), and comes back afterwards.
void DrawScaled(zelgame::CStaticObject3D* model, float scale, float alpha, float bounce, bool place, float x, float z) {
  const bool swollen = scale > 1.0f;
  if (swollen) model->SetRender2D(0);
  if (place) {
    model->SetPositionX3D(x);
    model->SetPositionZ3D(z);
  }
  model->SetScaleX(scale);
  model->SetScaleZ(scale);
  model->SetAlpha(alpha);
  model->Render();
  if (bounce > 0.0f) model->RenderAsOverlay(bounce);
  if (swollen) model->SetRender2D(1);
}

}  // namespace

void SLevelPoint::SetSoundPlayer(SoundPlayer player) { gSoundPlayer = std::move(player); }

void SLevelPoint::PlaySound(const std::wstring& name) {
  if (gSoundPlayer) return gSoundPlayer(name);
  if (zelgame::CGameSoundSystem* sound = zelgame::CGlobalGameSoundSystemGetInstance()) sound->Play(name.c_str(), 0.0f, true);
}

SLevelPoint::SLevelPoint() : slots(3) {}

void SLevelPoint::StartAppearing() {
  appearing = true;
  alpha = 0.0f;
  scale = 0.0f;
  bounce = 0.0f;
  for (SStarSlot& slot : slots) slot.alpha = 0.0f;
}

void SLevelPoint::StartStarFlight() {
  starsFlying = true;
  // The flight starts at the first star not shown before, whatever an earlier flight or a
  // player switch left behind, so no star flies twice and none is skipped.
  flownStar = shownStars;
  // With one star shown, slots 1 and 2 are hidden until their flight. The lower bound keeps a
  // negative count from becoming an index.
  for (int32_t k = std::max<int32_t>(shownStars, 0); k < 3; ++k) {
    if (slots[k].star) slots[k].alpha = 0.0f;
  }
}

void SLevelPoint::SetProgress(int32_t levelStars) {
  opened = true;
  stars = levelStars;
  shownStars = levelStars;
  if (starsFlying) {
    starsFlying = false;
    // A point still appearing uses the same clock, so it is reset only when no appearing is under
    // way.
    time = appearing ? time : 0.0f;
    for (SStarSlot& slot : slots) {
      slot.scale = 1.0f;
      slot.alpha = 1.0f;
      slot.bounce = 0.0f;
    }
  }
  flownStar = levelStars;
}

void SLevelPoint::Update(float dt) {
  if (starsFlying) UpdateStarFlight(dt);
  if (appearing) UpdateAppearing(dt);
}

// Moves a single slot at a time. The flight leaves shownStars alone, so whoever starts it must
// bring that count up to date.
void SLevelPoint::UpdateStarFlight(float dt) {
  if (flownStar == -1) flownStar = shownStars;
  // Ends after the last earned star; the other tests keep the index within the three slots.
  if (flownStar >= stars || flownStar < 0 || flownStar > 2) {
    starsFlying = false;
    time = 0.0f;
    return;
  }
  SStarSlot& slot = slots[flownStar];
  // The clock is zero only as a star sets off, so its sound plays once; star 0 plays number 1.
  if (time <= 0.0f) {
    wchar_t name[32];
    std::swprintf(name, sizeof name / sizeof name[0], L"Zvezda_%d_na_karte", flownStar + 1);
    PlaySound(name);
  }
  if (time < 1.0f) {
    time += kPhaseRate * dt;
    // Shrinks from triple size while fading in: at time 0.5 the scale is 2 and alpha 0.5.
    // Overshoot past 1 is cut off below, so the bounce starts from exact values.
    slot.scale = 3.0f - 2.0f * time;
    slot.alpha = time;
    if (time > 1.0f) {
      slot.scale = 1.0f;
      slot.alpha = 1.0f;
      time = 1.0f;
    }
  } else if (time < 2.0f) {
    time += kPhaseRate * dt;
    // Half a sine wave, 0 at time 1 and full at 1.5. A step past 2 makes it slightly negative,
    // which DrawScaled does not draw.
    slot.bounce = std::sin((time - 1.0f) * kPi);
  } else {
    slot.bounce = 0.0f;
    ++flownStar;
    time = 0.0f;
  }
}

void SLevelPoint::UpdateAppearing(float dt) {
  if (time <= 0.0f) PlaySound(L"Poyavlyaetsya_tochka_urovnya");
  if (time < 1.0f) {
    time += kPhaseRate * dt;
    // From ten times the size down to one: at time 0.5 the scale is 5.5.
    scale = 10.0f - 9.0f * time;
    alpha = time;
    if (time >= 1.0f) {
      scale = 1.0f;
      alpha = 1.0f;
      time = 1.0f;
      // Staggers the outlines: the three slots start at 0, -0.2 and -0.4.
      for (size_t k = 0; k < slots.size(); ++k) slots[k].delay = -0.2f * static_cast<float>(k);
    }
  } else if (time < 2.0f) {
    time += 2.0f * dt;
    bounce = std::sin((time - 1.0f) * kPi);
    for (SStarSlot& slot : slots) {
      // Below zero the clock counts plain seconds, above it four times as fast, so the second
      // outline waits 0.2 s and then fades in.
      slot.delay += slot.delay >= 0.0f ? 4.0f * dt : dt;
      if (slot.delay > 0.0f) slot.alpha = std::min(slot.delay, 1.0f);
    }
  } else {
    scale = 1.0f;
    bounce = 0.0f;
    appearing = false;
    time = 0.0f;
    for (SStarSlot& slot : slots) slot.delay = 0.0f;
  }
}

void SLevelPoint::UpdateHover(float dt, zelgame::CMouseCursor* cursor) {
  hovered = false;
  if (cursor && pickArea) {
    float y = 0.0f;
    hovered = pickArea->PickOrthoPointY(cursor->GetPosition3D(1), y) != 0;
  }
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  // Under touch the highlight keeps its strength, though `hovered` has already been updated.
  if (mouse && mouse->IsActiveTouch()) return;
  if (hovered) hover = std::min(hover + 4.0f * dt, 1.0f);
  else if (hover > 0.0f) hover = std::max(hover - 2.0f * dt, 0.0f);
}

void SLevelPoint::Render() {
  if (!opened) return;
  float x = 0.0f, z = 0.0f;
  if (pickArea) {
    const auto p = pickArea->GetPosition3D();
    x = p.x;
    z = p.z;
  }
  for (size_t k = 0; k < slots.size(); ++k) {
    SStarSlot& slot = slots[k];
    if (slot.outline) {
      // Slot scale and alpha apply to the outline only during the appearing; otherwise it is drawn
      // whole, so a flying star does not drag it along.
      if (appearing) DrawScaled(slot.outline, slot.scale, slot.alpha, 0.0f, true, x, z);
      else DrawScaled(slot.outline, 1.0f, 1.0f, 0.0f, true, x, z);
    }
    if (static_cast<int32_t>(k) < stars && slot.star) DrawScaled(slot.star, slot.scale, slot.alpha, slot.bounce, true, x, z);
  }
  if (baseModel) DrawScaled(baseModel, scale, alpha, bounce, true, x, z);
  // The number model is not placed on the pick area: it keeps its own position, unlike the shared
  // models.
  if (numberModel) DrawScaled(numberModel, scale, alpha, 0.0f, false, x, z);
  if (hover > 0.0f && starOverlay) {
    starOverlay->SetAlpha(hover);
    starOverlay->SetPositionX3D(x);
    starOverlay->SetPositionZ3D(z);
    starOverlay->Render();
  }
}
