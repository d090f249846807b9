// zelgame::CGUIScrollView: a scrollable area that shows its children as a horizontal row of
// pages, dragged sideways and gliding to a page on release. Game windows create it by the tag
// "ScrollView". For now only its frame: its description cannot be loaded yet, so a window that
// meets the tag logs it and drops the control.
#pragma once

#include "widgets/GUIScrollableArea.h"

namespace zelgame {

class CGUIScrollView : public CGUIScrollableArea {
 public:
  explicit CGUIScrollView(CGUIBaseObject* parent = nullptr);
  ~CGUIScrollView() override;

  using CGUIScrollableArea::Load;
  // E_FAIL: the description is not read yet.
  HRESULT Load(TiXmlElement* element, const wchar_t* defaultModelFile, const wchar_t* defaultTriggerFile,
               const wchar_t* defaultKeyText, uint32_t flags) override;
};

}  // namespace zelgame
