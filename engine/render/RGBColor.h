// zelcore::SRGBColor: a colour of four float channels (red, green, blue, alpha), 1 meaning
// full. Packing into a device colour word lives with its users (the Windows render system).
#pragma once

namespace zelcore {

struct SRGBColor {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  SRGBColor() = default;
  SRGBColor(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
};

}  // namespace zelcore
