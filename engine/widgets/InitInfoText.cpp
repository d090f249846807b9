// The text and text-reference descriptions' defaults.
#include "widgets/InitInfoText.h"

namespace zelgame {

// Gives both text records their starting values: white colours, centred alignment, no wrapping or
// fitting, scale limits 0 and 1, and zeroed strings.
SInitInfoText::SInitInfoText()
    : Given(0),
      Effect(0),
      Color(0xFFFFFFFFu),
      ColorEffect(0xFFFFFFFFu),
      Orientation(TEXT_ALIGN_VCENTER | TEXT_ALIGN_HCENTER),
      fEraseRect(0),
      fPerenos(0),
      PerenosString{},
      TypeScale(0),
      MaxScale(1.0f),
      MinScale(0.0f) {}

void SInitInfoText::Init() {
  *this = SInitInfoText();
  // Overrides the constructor's effect 0.
  Effect = 2;
}

SInitInfoKeyText::SInitInfoKeyText() : KeyText{}, NameText{} {}

}  // namespace zelgame
