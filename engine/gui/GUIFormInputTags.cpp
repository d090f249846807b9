// The form's text-input controls, made apart from the other tags: the edit box's header and the
// button's each declare a text-state enumeration of the same name, so no source can include
// both.
#include <new>

#include "widgets/GUIEditBox.h"
#include "widgets/GUIEditMemo.h"

namespace zelgame {

CGUIBaseObject* MakeFormEditBox(CGUIBaseObject* parent) { return new (std::nothrow) CGUIEditBox(parent); }

CGUIBaseObject* MakeFormEditMemo(CGUIBaseObject* parent) { return new (std::nothrow) CGUIEditMemo(parent); }

}  // namespace zelgame
