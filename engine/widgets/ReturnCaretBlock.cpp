/*
 * Builds the one-character wrap break and resets a used one, which keeps its type and text for
 * reuse.
 */
#include "widgets/ReturnCaretBlock.h"

namespace zelgame {

CReturnCaretBlock::CReturnCaretBlock(CGUIBaseObject* parent) : CNewLineBlock(parent) {
  m_elementType = ET_RETURN_CARET;
  m_text = L"\r";
}

void CReturnCaretBlock::Recycle() {
  m_rect = zelmath::Rect2<float>();
  m_onClick = m_onRightClick = m_onSelect = m_onDeleteChar = nullptr;
  m_hovered = false;
}

}  // namespace zelgame
