// zelgame::CReturnCaretBlock: the break a rich text box inserts where it wraps a run (and
// removes on its next layout). It stores "\r" but gives the empty text, measures as zero size,
// counts as one cursor position and draws nothing.
#pragma once

#include "widgets/NewLineBlock.h"

namespace zelgame {

class CReturnCaretBlock : public CNewLineBlock {
 public:
  explicit CReturnCaretBlock(CGUIBaseObject* parent = nullptr);

  const wchar_t* GetText() const override { return L""; }
  const std::wstring& GetTextStr() const override { return CInlineElement::GetTextStr(); }
  // Back to what a new break holds, for the box to insert it again: no size, no place, no
  // callbacks, not under the mouse.
  void Recycle();
};

}  // namespace zelgame
