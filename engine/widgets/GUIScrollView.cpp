#include "widgets/GUIScrollView.h"

namespace zelgame {

CGUIScrollView::CGUIScrollView(CGUIBaseObject* parent) : CGUIScrollableArea(parent) {}

CGUIScrollView::~CGUIScrollView() = default;

HRESULT CGUIScrollView::Load(TiXmlElement*, const wchar_t*, const wchar_t*, const wchar_t*, uint32_t) { return E_FAIL; }

}  // namespace zelgame
