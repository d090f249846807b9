/*
 * Builds a styled run of text marked as a non-editable splitter.
 */
#include "widgets/SplitterBlock.h"

namespace zelgame {

CSplitterBlock::CSplitterBlock(const std::wstring& text, const CBaseTextBlockStyle& style)
    : CTextBlockBase(text, style) {
  m_elementType = ET_SPLITTER;
  m_editable = false;
}

}  // namespace zelgame
