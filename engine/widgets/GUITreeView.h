// zelgame::CGUITreeView: a scrollable area that shows a tree of rows, indented by level, with
// expand and collapse buttons. Game windows create it by the tag "TreeView". For now only its
// frame: its description cannot be loaded yet, so a window that meets the tag logs it and drops
// the control.
#pragma once

#include "widgets/GUIScrollableArea.h"

namespace zelgame {

class CGUITreeView : public CGUIScrollableArea {
 public:
  explicit CGUITreeView(CGUIBaseObject* parent = nullptr);
  ~CGUITreeView() override;

  using CGUIScrollableArea::Load;
  // E_FAIL: the description is not read yet.
  HRESULT Load(TiXmlElement* element, const wchar_t* defaultModelFile, const wchar_t* defaultTriggerFile,
               const wchar_t* defaultKeyText, uint32_t flags) override;
};

}  // namespace zelgame
