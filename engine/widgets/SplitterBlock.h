// zelgame::CSplitterBlock: a run of text that is never cut, merged or edited. It counts as one
// cursor position and puts the caret at its right edge.
#pragma once

#include "widgets/TextBlockBase.h"

namespace zelgame {

class CSplitterBlock : public CTextBlockBase {
 public:
  CSplitterBlock(const std::wstring& text, const CBaseTextBlockStyle& style);

  int GetMaxCursorPos() const override { return 1; }
  Vec3 GetCursorCoords(int) override { return Vec3(m_rect.right, 0.0f, m_rect.top); }
  void InsertChar(wchar_t, int) override {}
  void DeleteCharCallback(int, int) override {}
  bool SameStyle(const CTextBlockBase&) const override { return false; }
  bool Concat(const CTextBlockBase&) override { return false; }
  CTextBlockBase* Cut(float, bool) override { return nullptr; }
  CTextBlockBase* CutAt(int, bool) override { return nullptr; }
  void SetEditable(bool) override {}
  void SetSelectable(bool) override {}
};

}  // namespace zelgame
