#include "video/TheoraTimer.h"

void TheoraTimer::advance(float dt) {
  if (isPaused()) return;
  // Only the display side advances the clock, so load and store need not be one step.
  setTime(getSpeed() * dt + getTime());
}

void TheoraTimer::stop() {
  pause();
  setTime(0.0f);
}
