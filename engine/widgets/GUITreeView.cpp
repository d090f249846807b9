#include "widgets/GUITreeView.h"

namespace zelgame {

CGUITreeView::CGUITreeView(CGUIBaseObject* parent) : CGUIScrollableArea(parent) {}

CGUITreeView::~CGUITreeView() = default;

HRESULT CGUITreeView::Load(TiXmlElement*, const wchar_t*, const wchar_t*, const wchar_t*, uint32_t) { return E_FAIL; }

}  // namespace zelgame
