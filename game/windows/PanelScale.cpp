/*
 * Turns a fill value into positions and colour: SetFill clamps and stores it and slides the bar,
 * and Render later reads the stored value to tint the bar and cut the line, moving the shared mask
 * and then returning it to rest.
 */
#include "windows/PanelScale.h"

#include <algorithm>

#include "scene/StaticObject3D.h"
#include "table/TableObjects.h"

namespace Interface {

SPanelScale::~SPanelScale() {
  delete mask;
  delete bar;
  delete effect;
  delete line;
}

void SPanelScale::SetFill(float value) {
  const float old = fill;
  if (effect && value > 0.0f) {
    // The old fill decides, not the new one: going from 0.4 to 0.6 still stops a running effect,
    // and the next call starts it.
    if (old >= 0.5f) {
      if (effect->IsEffectWorkEnd()) effect->Start(1, 0.0f);
    } else if (!effect->IsEffectWorkEnd()) {
      effect->Stop(3);
    }
  }
  fill = std::min(std::max(value, 0.0f), 1.0f);
  if (!bar) return;
  // With width 100, a fill of 0.25 puts the bar 75 left of the base point.
  const float x = basePoint.x - (1.0f - fill) * width;
  bar->SetPositionX3D(x);
  const zelmath::Vec3<float> at = bar->GetPosition3D();
  if (effect) effect->SetPosition3DWithParticles(zelmath::Vec3<float>(x, at.y, at.z));
  if (mask) mask->SetPositionX3D(basePoint.x + width);
}

zelcore::SRGBColor SPanelScale::ColourAt(float f) {
  zelcore::SRGBColor colour;
  colour.a = 1.0f;
  colour.b = 0.1f;
  if (f <= 0.5f) {
    const float t = 2.0f * f;
    colour.r = 0.52f + (0.86f - 0.52f) * t;
    colour.g = 0.86f + (0.82f - 0.86f) * t;
  } else {
    // Rescales the upper half to 0..1, so 0.75 gives t = 0.5 and green 0.46; both branches meet at
    // red 0.86, green 0.82.
    const float t = 2.0f * f - 1.0f;
    colour.r = 0.86f;
    colour.g = 0.82f + (0.10f - 0.82f) * t;
  }
  return colour;
}

void SPanelScale::Render() {
  const float y0 = mask ? mask->GetPosition3D().y : 0.0f;
  if (bar) {
    if (coloured)
      bar->RenderColor(ColourAt(fill));
    else
      bar->Render();
    if (pulse > 0.0f) bar->RenderAsOverlayZ(pulse);
  }
  if (!line || !mask) return;
  const float off = (fill >= 0.98f || fill < 0.03f) ? 0.0f : lineOffset;
  mask->SetPositionY3D(line->GetPosition3D().y + 10.0f);
  mask->SetPositionX3D(fill * width + basePoint.x - off);
  mask->RenderTruncateTexture();
  line->Render();
  mask->SetPositionY3D(y0);
  mask->SetPositionX3D(basePoint.x + width);
}

}  // namespace Interface
