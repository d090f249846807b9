#include "widgets/ReturnCaretBlock.h"

namespace zelgame {

CReturnCaretBlock::CReturnCaretBlock(CGUIBaseObject* parent) : CNewLineBlock(parent) {
  m_elementType = ET_RETURN_CARET;
  m_text = L"\r";
}

}  // namespace zelgame
