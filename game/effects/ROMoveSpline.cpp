#include "effects/ROMoveSpline.h"

void CROMoveSpline::RenderColor(float alpha, const zelcore::SRGBColor& colour) {
  ++m_colorDraws;
  m_lastAlpha = alpha;
  m_lastColour = colour;
}
