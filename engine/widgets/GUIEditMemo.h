// zelgame::CGUIEditMemo: the multi-line text input that forms create for the tag "EditMemo".
// Begun: the control exists so that forms can name it, but it cannot load yet. Every Load logs
// that memos are not available and fails, so a form logs the element and skips it.
#pragma once

#include "gui/GUIBaseObject.h"

namespace zelgame {

class CGUIEditMemo : public CGUIBaseObject {
 public:
  explicit CGUIEditMemo(CGUIBaseObject* parent = nullptr);
  ~CGUIEditMemo() override;

  using CGUIBaseObject::Load;
  // Reads the file's first "EditMemo" element; fails like every Load for now.
  HRESULT Load(const wchar_t* file, uint32_t flags) override;

 protected:
  // E_FAIL, with a warning that memos are not available.
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;
  using CGUIBaseObject::LoadProperty;
};

}  // namespace zelgame
