// zelgame::CGUIEditMemo: the multi-line text input, an edit box of several rows, that forms
// create for the tag "EditMemo". Its text lives in a line model (CMemo); the edit box draws the
// visible rows joined by line feeds, with the edit box's fonts, colours and caret description.
// Enter breaks the line, Up and Down change rows, a click places the caret, and an optional
// slider (the child "Slayder", with its "BPlus" and "BMinus" buttons) follows and moves the
// first visible row. Only Escape held drops the focus. Main thread only.
#pragma once

#include <memory>

#include "widgets/GUIEditBox.h"
#include "widgets/Memo.h"

namespace zelgame {

class CGUISlayder;

class CGUIEditMemo : public CGUIEditBox {
 public:
  explicit CGUIEditMemo(CGUIBaseObject* parent = nullptr);
  ~CGUIEditMemo() override;

  void AddChar(wchar_t ch) override;
  void DeleteChar(int back) override;
  void MoveCursor(MOVE_CURSOR move) override;
  void UpdateCursor(float frameTime) override;
  bool UpdateEdit(float frameTime) override;
  void SetFont(const zelcore::CFont& font) override;
  HRESULT SetOrientationText(ETypeText type, uint32_t orientation) override;
  const wchar_t* GetText() const override;
  void SetText(const wchar_t* text) override;

  using CGUIEditBox::Load;
  // Reads the file's first "EditMemo" element.
  HRESULT Load(const wchar_t* file, uint32_t flags) override;
  int Load(uint32_t flags) override;
  int UnLoad(uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  HRESULT ReInit() override;
  HRESULT Release(int mode) override;

  virtual void UpdateMemo();
  virtual void CorectMemoFirstLine(int first);
  virtual void ReInitMemo();
  virtual const wchar_t* GetTextOneLine(int escape);

  // ---- outside the virtual table ----
  CMemo& GetMemo() { return *m_memo; }
  CGUISlayder* GetSlider() const { return m_slider; }
  CGUIBaseObject* GetPlusButton() const { return m_plus; }
  CGUIBaseObject* GetMinusButton() const { return m_minus; }

 protected:
  uint32_t HandleKeyboard() override;
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;
  using CGUIEditBox::LoadProperty;

 private:
  std::unique_ptr<CMemo> m_memo;
  CGUISlayder* m_slider = nullptr;
  CGUIBaseObject* m_plus = nullptr;
  CGUIBaseObject* m_minus = nullptr;
  // False until the description made the line model: text set before waits in the display.
  bool m_ready = false;
};

}  // namespace zelgame
