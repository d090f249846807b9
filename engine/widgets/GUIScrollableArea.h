// zelgame::CGUIScrollableArea: a form whose children lie in a visible window over a larger
// content area and move as a whole when the area scrolls; the base of the scroll view and the
// tree view. Game windows create it by the tag "ScrollableArea". For now only its frame: its
// description cannot be loaded yet, so a window that meets the tag logs it and drops the
// control.
#pragma once

#include "gui/GUIForm.h"

namespace zelgame {

class CGUIScrollableArea : public CGUIForm {
 public:
  explicit CGUIScrollableArea(CGUIBaseObject* parent = nullptr);
  ~CGUIScrollableArea() override;

  using CGUIForm::Load;
  // E_FAIL: the area's description is not read yet.
  HRESULT Load(TiXmlElement* element, const wchar_t* defaultModelFile, const wchar_t* defaultTriggerFile,
               const wchar_t* defaultKeyText, uint32_t flags) override;
};

}  // namespace zelgame
