// zelcore::SColorMaterial: the fixed-function material the render system sends before a draw,
// laid out as the device's material record (diffuse, ambient, specular, emissive, power).
#pragma once

#include "render/RGBColor.h"

namespace zelcore {

struct SColorMaterial {
  SRGBColor Diffuse{1.0f, 1.0f, 1.0f, 1.0f};
  SRGBColor Ambient{1.0f, 1.0f, 1.0f, 1.0f};
  SRGBColor Specular{1.0f, 1.0f, 1.0f, 1.0f};
  SRGBColor Emissive{0.0f, 0.0f, 0.0f, 0.0f};
  float Power = 0.0f;
};

}  // namespace zelcore
