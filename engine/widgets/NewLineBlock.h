// zelgame::CNewLineBlock: a line break of a rich text box. Its text is "\r\n"; it is not
// editable, measures as zero size at its place, counts as one cursor position and draws nothing.
#pragma once

#include "widgets/TextBlockBase.h"

namespace zelgame {

class CNewLineBlock : public CTextBlockBase {
 public:
  explicit CNewLineBlock(CGUIBaseObject* parent = nullptr);

  int GetTextLength() const override { return 1; }
  int GetMaxCursorPos() const override { return 1; }
  float GetDepth() override { return 0.0f; }
  float GetHeightMain() override { return 0.0f; }
  Vec3 GetCursorCoords(int) override { return Vec3(m_rect.left, 0.0f, m_rect.top); }
  zelmath::Rect2<float> Measure(float depth) override { return CInlineElement::Measure(depth); }
  void InsertChar(wchar_t, int) override {}
  void DeleteCharCallback(int, int) override {}
  bool SameStyle(const CTextBlockBase&) const override { return false; }
  bool Concat(const CTextBlockBase&) override { return false; }
  CTextBlockBase* Cut(float, bool) override { return nullptr; }
  CTextBlockBase* CutAt(int, bool) override { return nullptr; }
  void SetEditable(bool) override {}
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;
  HRESULT Update(float, CMouseCursor*) override { return 0; }
  HRESULT Render() override { return 0; }
};

}  // namespace zelgame
