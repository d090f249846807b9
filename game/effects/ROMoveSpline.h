// CROMoveSpline: the spline mover, a model moved along a point list (scene type "MOVE_SPLINE").
// Begun: what the world map reads of it, whether the mover turns along its path and its draw in
// one colour; the path, the motion and the loading come with the rest of the mover. Not yet in
// the scene object types. Main thread only.
#pragma once

#include <cstdint>

#include "render/RGBColor.h"
#include "scene/BaseGeometryObject.h"

class CROMoveSpline : public zelgame::CBaseGeometryObject {
 public:
  CROMoveSpline() = default;
  ~CROMoveSpline() override = default;

  // Nothing moves or draws yet.
  HRESULT Render() override { return 0; }
  HRESULT Update(float, zelgame::CMouseCursor*) override { return 0; }
  HRESULT Release(int) override { return 0; }

  // Non-zero `SmoothDir`: the model's heading follows the path.
  bool IsSmoothDir() const { return m_smoothDir != 0; }
  void SetSmoothDir(bool smooth) { m_smoothDir = smooth ? 1 : 0; }
  // Draws the mover's models once more in one colour at the alpha; the number of draws is kept
  // so that callers can be checked until the models come with the mover.
  virtual void RenderColor(float alpha, const zelcore::SRGBColor& colour);
  int32_t GetColorDraws() const { return m_colorDraws; }
  float GetLastColorAlpha() const { return m_lastAlpha; }
  const zelcore::SRGBColor& GetLastColor() const { return m_lastColour; }

 private:
  int32_t m_smoothDir = 0;
  int32_t m_colorDraws = 0;
  float m_lastAlpha = 0.0f;
  zelcore::SRGBColor m_lastColour;
};
