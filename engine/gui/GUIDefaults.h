// Settings every GUI element shares: the interface scale factors from the 2D design space to
// screen pixels, the engine-wide default font and text descriptions that controls start their
// own from, and the switch that makes labels draw their text rectangles. Plain globals of the
// library, set up when it is loaded; main thread only, no locks. Nothing here logs.
#pragma once

namespace zelxml {
class TiXmlElement;
class TiXmlNode;
}  // namespace zelxml

namespace zelgame {

struct SInitInfoFont;
struct SInitInfoText;

// Copies the render system's factors after it recomputed them; 1 and 1 without a render system.
void CalculateInterfaceKoef();
// The factors stored by the last CalculateInterfaceKoef (1 before the first).
float GetKW();
float GetKH();

void SetRenderRectTextLabel(bool on);
bool GetRenderRectTextLabel();

// The library's own descriptions; callers may read and change them in place.
SInitInfoFont* GetDefInitFont();
SInitInfoText* GetDefInitText();

// Reads the element into the default font description (from its type's defaults). Null does
// nothing.
void LoadDefaultInitFont(const zelxml::TiXmlElement* element);
// Reads "Effect", "Color", "ColorEffect" and "fEraseRect" where present and always replaces the
// alignment; the other fields stay. Null does nothing.
void LoadDefaultInitText(const zelxml::TiXmlElement* element);
// The reader of font descriptions: puts `description` back to its type's defaults and reads the
// node's attributes and "Language" children. A null node or description does nothing.
void LoadDefaultInitFontInfo(SInitInfoFont* description, const zelxml::TiXmlNode* node);

}  // namespace zelgame
