// The light parameters (laid out as the device's light record, with our colour and vector
// types) and the light manager's record of one light.
#pragma once

#include <cstdint>

#include "core/Vec3.h"
#include "render/RGBColor.h"

namespace zelcore {

enum ED3D_LIGHT_TYPE : int32_t {
  D3D_LIGHT_NONE = 0,  // a new light; the device takes it as a point light
  D3D_LIGHT_POINT = 1,
  D3D_LIGHT_SPOT = 2,
  D3D_LIGHT_DIRECTIONAL = 3,
};

struct SD3DLight {
  ED3D_LIGHT_TYPE Type = D3D_LIGHT_NONE;
  SRGBColor Diffuse{0.0f, 0.0f, 0.0f, 0.0f};
  SRGBColor Specular{0.0f, 0.0f, 0.0f, 0.0f};
  SRGBColor Ambient{0.0f, 0.0f, 0.0f, 0.0f};
  zelmath::Vec3<float> Position;
  zelmath::Vec3<float> Direction;
  float Range = 0.0f;
  float Falloff = 0.0f;
  float Attenuation0 = 0.0f;
  float Attenuation1 = 0.0f;
  float Attenuation2 = 0.0f;
  float Theta = 0.0f;
  float Phi = 0.0f;

  // All zero: what a handle holds before anything is set.
  static SD3DLight Zero() { return SD3DLight(); }
  // A new light in the manager: all zero except Attenuation1 = 1.
  static SD3DLight NewLight() {
    SD3DLight light;
    light.Attenuation1 = 1.0f;
    return light;
  }
};

struct SLightInfo {
  virtual ~SLightInfo() = default;
  virtual bool IsEnable() const { return Enabled; }
  // A new light: disabled, no hardware slot, default parameters.
  virtual void Reset() {
    Enabled = false;
    Slot = -1;
    Light = SD3DLight::NewLight();
  }

  bool Enabled = false;
  int32_t Slot = -1;
  SD3DLight Light = SD3DLight::NewLight();
};

}  // namespace zelcore
