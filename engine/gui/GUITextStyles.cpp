/*
 * Gives the text-style accessors one shared path through two small templates. Each accessor asks
 * the control for the description of the given state and passes it, with a pointer to the member
 * concerned, to Write or Read. A null description is handled there, so a setter then changes
 * nothing and still returns 0, and a getter returns 0. The orientation and erase-rectangle setters
 * also call TextLayoutChanged when a description exists.
 */
#include "gui/GUITextStyles.h"

namespace zelgame {

namespace {

// Value is deduced separately from Field, so the int or uint32_t an accessor takes is converted to
// the member's own type on assignment.
template <typename Field, typename Value>
HRESULT Write(SInitInfoText* style, Field SInitInfoText::*field, Value value) {
  if (style) style->*field = value;
  return 0;
}

template <typename Field>
Field Read(const SInitInfoText* style, Field SInitInfoText::*field) {
  return style ? style->*field : Field(0);
}

}  // namespace

HRESULT CGUITextStyles::SetEffectText(ETypeText type, uint32_t value) {
  return Write(TextStyleToWrite(type), &SInitInfoText::Effect, value);
}
HRESULT CGUITextStyles::SetColorText(ETypeText type, uint32_t value) {
  return Write(TextStyleToWrite(type), &SInitInfoText::Color, value);
}
HRESULT CGUITextStyles::SetColorEffectText(ETypeText type, uint32_t value) {
  return Write(TextStyleToWrite(type), &SInitInfoText::ColorEffect, value);
}
HRESULT CGUITextStyles::SetOrientationText(ETypeText type, uint32_t value) {
  SInitInfoText* style = TextStyleToWrite(type);
  if (style) TextLayoutChanged();
  return Write(style, &SInitInfoText::Orientation, value);
}
HRESULT CGUITextStyles::SetEraseRect(ETypeText type, int value) {
  SInitInfoText* style = TextStyleToWrite(type);
  if (style) TextLayoutChanged();
  return Write(style, &SInitInfoText::fEraseRect, value);
}

uint32_t CGUITextStyles::GetEffectText(ETypeText type) const { return Read(TextStyleToRead(type), &SInitInfoText::Effect); }
uint32_t CGUITextStyles::GetColorText(ETypeText type) const { return Read(TextStyleToRead(type), &SInitInfoText::Color); }
uint32_t CGUITextStyles::GetColorEffectText(ETypeText type) const {
  return Read(TextStyleToRead(type), &SInitInfoText::ColorEffect);
}
uint32_t CGUITextStyles::GetOrientationText(ETypeText type) const {
  return Read(TextStyleToRead(type), &SInitInfoText::Orientation);
}
int CGUITextStyles::GetEraseRect(ETypeText type) const { return Read(TextStyleToRead(type), &SInitInfoText::fEraseRect); }

}  // namespace zelgame
