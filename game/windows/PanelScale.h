// SPanelScale: a sliding, masked bar of the in-level panel (the points scale and the combo
// scale). The bar slides left of its base point by how empty the scale is; its mask rests one
// width right of the base point and, while the line is drawn, cuts the line at the fill point.
// The record owns its models and its effect (each may be null: what is missing is skipped).
#pragma once

#include "core/Vec3.h"
#include "render/RGBColor.h"

class ITableEffect;
namespace zelgame {
class CStaticObject3D;
}

namespace Interface {

struct SPanelScale {
  SPanelScale() = default;
  // The mask, the bar, the effect and the line, in that order.
  ~SPanelScale();
  SPanelScale(const SPanelScale&) = delete;
  SPanelScale& operator=(const SPanelScale&) = delete;

  // The fill (clamped to 0 to 1): the bar and the effect slide, the mask goes back to rest; the
  // effect plays again while the old fill was at least half, and stops below half.
  void SetFill(float fill);
  // The bar (in its fill colour when coloured, with the pulse as an overlay), then the line cut
  // by the mask at the fill point.
  void Render();
  // The bar's colour at a fill: green at 0, yellow at 0.5, red at 1.
  static zelcore::SRGBColor ColourAt(float fill);

  ITableEffect* effect = nullptr;
  zelgame::CStaticObject3D* mask = nullptr;
  zelgame::CStaticObject3D* bar = nullptr;
  zelgame::CStaticObject3D* line = nullptr;
  zelmath::Vec3<float> basePoint;
  float fill = 0.0f;
  float width = 0.0f;
  float pulse = 0.0f;
  float lineOffset = 0.0f;
  bool coloured = false;
};

}  // namespace Interface
