#include "widgets/GUIScrollableArea.h"

namespace zelgame {

CGUIScrollableArea::CGUIScrollableArea(CGUIBaseObject* parent) : CGUIForm(parent) {}

CGUIScrollableArea::~CGUIScrollableArea() = default;

HRESULT CGUIScrollableArea::Load(TiXmlElement*, const wchar_t*, const wchar_t*, const wchar_t*, uint32_t) {
  return E_FAIL;
}

}  // namespace zelgame
