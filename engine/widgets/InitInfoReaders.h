// The XML readers of the font, text and text-reference descriptions, font creation from a
// description, and the small readers of a rectangle, an alignment and a vector that controls
// share. Names are matched without regard to ASCII case; keyword values compare exactly. What an
// element leaves out comes from the engine-wide default descriptions (gui/GUIDefaults.h) unless
// said otherwise. Readers never fail. Main thread only.
#pragma once

#include <cstdint>

#include "core/Rect2.h"
#include "core/Vec3.h"

namespace zelxml {
class TiXmlElement;
}
namespace zelcore {
class CFont;
}

namespace zelgame {

struct SInitInfoFont;
struct SInitInfoText;
struct SInitInfoKeyText;

// Group from "KeyText" (the default group when missing or empty), key from "NameText"; both
// cleared first, and left empty for a null element.
void LoadInitInfoKeyText(SInitInfoKeyText& out, const zelxml::TiXmlElement* element, const wchar_t* defaultGroup);

// Fills `out`; the rectangle comes from a "Rect" child, a "TriggerMouse" child's model box or
// the default model's box. 1 (also stored as the given flag) when the element gave at least one
// counted attribute or a model box from "TriggerMouse", else 0. A null element takes every value
// from the default text description and returns 0.
int LoadInitInfoText(SInitInfoText& out, const zelxml::TiXmlElement* element, const wchar_t* defaultModelFile,
                     const wchar_t* defaultModelName);
// Rich text's form: starts from SInitInfoText::Init, the rectangle only from "Rect" (else all
// zero); a null element gives a copy of the default text description (and returns its flag).
int LoadInitInfoTextRich(SInitInfoText& out, const zelxml::TiXmlElement* element);

// Resets `out`, then fills it; absent values from the default font description, except the name
// (empty) and width and height (0). A null element leaves `out` untouched.
void LoadInitInfoFont(SInitInfoFont& out, const zelxml::TiXmlElement* element);
// The shared reader: like LoadInitInfoFont, with absent values from `fallback`.
void LoadInitInfoFont(SInitInfoFont& out, const zelxml::TiXmlElement& element, const SInitInfoFont& fallback);

// A fresh description read from the element, then InitFontFromInfo. 0 for a null element.
int InitFontFromElement(zelcore::CFont& font, const zelxml::TiXmlElement* element, uint32_t flags);
// Creates the font through the render system and applies the description. 1, or 0 without a
// render system, with an empty name or when the render system cannot create the font.
int InitFontFromInfo(zelcore::CFont& font, const SInitInfoFont& info, uint32_t flags);

// "left"/"top"/"right"/"bottom" when "left" is given, else "x"/"y"/"w"/"h" with the height
// going down (bottom = y - h). Missing values 0; a null element gives the empty rectangle.
void LoadRectFromElement(zelmath::Rect2<float>& out, const zelxml::TiXmlElement* element);
// "VOrientation" ("TOP", "CENTER", "BOTTOM"; else centre) ORed with "HOrientation" ("LEFT",
// "CENTER", "RIGHT"; else centre). A null element gives 5.
uint32_t LoadTextOrientation(const zelxml::TiXmlElement* element);
// "x", "y", "z", 0 for each one missing; (0, 0, 0) for a null element.
void LoadVec3FromElement(zelmath::Vec3<float>& out, const zelxml::TiXmlElement* element);

}  // namespace zelgame
