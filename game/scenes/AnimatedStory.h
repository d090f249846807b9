// CAnimatedStory: a story scene. For now the scene base's behaviour with what the scene manager calls.
#pragma once

#include <cstdint>

#include "scenes/MovableScene.h"

class CAnimatedStory : public CMovableScene {
 public:
  CAnimatedStory() = default;
};
