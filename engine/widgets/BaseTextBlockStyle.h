// zelgame::CBaseTextBlockStyle: a named text style of rich text (the fonts and colours a block
// is drawn with normally and while the mouse is over a selectable block), and its XML reader.
// Copies own their own fonts.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os/WinTypes.h"

namespace zelxml {
class TiXmlElement;
}
namespace zelcore {
class CFont;
}

namespace zelgame {

class CBaseTextBlockStyle {
 public:
  CBaseTextBlockStyle() = default;
  CBaseTextBlockStyle(const CBaseTextBlockStyle& other);
  CBaseTextBlockStyle& operator=(const CBaseTextBlockStyle& other);
  ~CBaseTextBlockStyle();

  // Name, flag, both colours and both fonts; the effect colours and the effect do not count.
  bool operator==(const CBaseTextBlockStyle& other) const;
  bool operator!=(const CBaseTextBlockStyle& other) const { return !(*this == other); }

  std::wstring name;
  zelcore::CFont* defFont = nullptr;
  zelcore::CFont* selFont = nullptr;
  uint32_t defColor = 0xff000000u;
  uint32_t selColor = 0xff000000u;
  uint32_t defEffectColor = 0xff000000u;
  uint32_t selEffectColor = 0xff000000u;
  uint32_t effect = 0;
  uint8_t styleFlag = 0;
};

void swap(CBaseTextBlockStyle& a, CBaseTextBlockStyle& b);
// Releases and deletes both fonts and empties the name.
void ReleaseCBaseTextBlockStyle(CBaseTextBlockStyle& style);
// Reads a "Style" element; E_FAIL without "Name" (the rest still read) or when a font cannot be
// made (that font left out). Colours change only when "Color" gives both "DefValue" and
// "SelValue".
HRESULT InitCBaseTextBlockStyle(CBaseTextBlockStyle& style, const zelxml::TiXmlElement* element);

}  // namespace zelgame
