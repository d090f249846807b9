// zelgame::CGUIEditBox: the one-line text input. A background control with a font, one text
// drawn with the description of its state (default, disabled, focused), a blinking caret, an
// optional password mask, a character limit, allowed and forbidden characters, a file-name mode
// that keeps the text usable as a file name in the save root, and keyboard events bound to
// script commands by name. Only a focused box takes characters and keys; a click focuses it,
// Enter or Escape held drops the focus. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "font/Font.h"
#include "gui/GUIBackground.h"
#include "gui/GUITextStyles.h"
#include "render/VertexBuffer.h"
#include "widgets/InitInfoText.h"

namespace zelgame {

enum MOVE_CURSOR {
  MC_LEFT = 0,
  MC_RIGHT = 1,
  MC_LINE_START = 2,
  MC_LINE_END = 3,
  MC_UP = 4,
  MC_DOWN = 5,
  MC_PAGE_DOWN = 6,
  MC_PAGE_UP = 7
};

class CGUIEditBox : public CGUIBackground, public CGUITextStyles {
 public:
  explicit CGUIEditBox(CGUIBaseObject* parent = nullptr);
  ~CGUIEditBox() override;

  CGUIEditBox(const CGUIEditBox&) = delete;
  CGUIEditBox& operator=(const CGUIEditBox&) = delete;

  // Descriptions are kept for the text states TXT_DEFAULT, TXT_DISABLE and TXT_FOCUS; the
  // text-style accessors (gui/GUITextStyles.h) read 0 and change nothing for the others.

  // The events bound to commands, in the order of the command table.
  enum EEditEvent { E_KEY_DOWN = 0, E_KEY_UP, E_ENTER, E_GET_FOCUS, E_LOST_FOCUS, E_EVENT_COUNT };

  virtual void MoveCursor(MOVE_CURSOR move);
  virtual void DeleteChar(int back);
  virtual void AddChar(wchar_t ch);
  virtual bool IsAddChar(wchar_t ch);
  virtual void UpdateCursor(float frameTime);
  virtual bool UpdateEdit(float frameTime);
  virtual void CorectText();
  virtual void SetFont(const zelcore::CFont& font);
  virtual zelmath::Rect2<float> GetTextRect(int space, int mode);
  virtual const wchar_t* GetText() const;
  virtual const wchar_t* GetEnableSymbol() const;
  virtual const wchar_t* GetDisableSymbol() const;
  virtual int GetTextLength() const;
  virtual void SetText(const wchar_t* text);
  virtual void SetEnableSymbol(const wchar_t* symbols);
  virtual void SetDisableSymbol(const wchar_t* symbols);
  virtual void SetMaxInputChar(int count);
  // 1 only when the save root takes a new file (a probe created and removed); any other value
  // is stored as given.
  virtual void SetEnabledOnlySymbolFileSystem(int mode);
  virtual int GetEnabledOnlySymbolFileSystem() const;

 protected:
  uint32_t HandleKeyboard() override;
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;
  using CGUIBackground::LoadProperty;
  using CGUIBackground::KorectOpornPoint;
  void KorectOpornPoint(Vec3& point, CGUIBaseObject* parent) override;
  void SetFocusPr(int focus) override;

 public:
  void ReLoadTexts() override;
  using CGUIBackground::Load;
  // Reads the file's first "EditBox" element.
  HRESULT Load(const wchar_t* file, uint32_t flags) override;
  void SetEnable(int enable) override;
  int Load(uint32_t flags) override;
  int UnLoad(uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  HRESULT ReInit() override;
  HRESULT Release(int mode) override;
  void SetAlpha(float alpha) override;

  // ---- outside the virtual table ----
  const std::wstring& GetDisplayText() const { return m_display; }
  int GetCursorIndex() const { return m_cursor; }
  int GetMaxInputChar() const { return m_maxChar; }
  int GetPassword() const { return m_password; }
  wchar_t GetCharPassword() const { return m_charPassword; }
  zelcore::CFont& GetFont() { return m_font; }
  const SInitInfoText& GetInitInfoText(int type) const;
  const std::wstring& GetEventCommand(int event) const { return m_eventCommands[event]; }
  // The caret quad as last uploaded: 4 vertices of x, y, z and ARGB.
  struct SCursorVertex {
    float x, y, z;
    uint32_t color;
  };
  const SCursorVertex* GetCursorVertices() const { return m_cursorQuad; }
  // The caret's blink description.
  struct SCursorInfo {
    zelmath::Rect2<float> Rect;
    uint32_t ColorEnable = 0xFFFFFFFFu;
    uint32_t ColorDisable = 0xFF000000u;
    float TimeEnable = 0.1f;
    float TimeDisable = 0.1f;
  };
  const SCursorInfo& GetCursorInfo() const { return m_cursorInfo; }

 protected:
  SInitInfoText* InfoOf(int type);
  const SInitInfoText* InfoOf(int type) const;
  SInitInfoText* TextStyleToWrite(ETypeText type) override { return InfoOf(type); }
  const SInitInfoText* TextStyleToRead(ETypeText type) const override { return InfoOf(type); }
  // A key of an edit's key table and what its press or repeat does.
  struct SEditKey {
    enum EAction : uint8_t { EDIT_MOVE, EDIT_DELETE, EDIT_ADD };
    uint8_t key;
    EAction action;
    int32_t value;  // the caret move, DeleteChar's argument or the character added
  };
  // Adds the characters typed since the last frame, then runs the keys of the table pressed or
  // repeated this frame, in the table's order. True when a character was added or deleted.
  bool RunEditKeys(const SEditKey* keys, int count);
  // The text the limits count: the real text in password mode, else the display text.
  const std::wstring& CountedText() const { return m_password ? m_realText : m_display; }
  bool IsFileNameAcceptable(const std::wstring& name) const;
  void RunEvent(int event);
  // Steps the caret's blink and uploads the quad in the colour of its phase, its alpha scaled
  // by `alphaScale` (kept as it is for a negative scale).
  void BlinkCursor(float frameTime, float alphaScale);
  // Draws the caret quad in the control's X/Z plane.
  HRESULT RenderCursor();
  float TextWidth(const std::wstring& text, size_t count);

  zelcore::CFont m_font;
  SInitInfoText m_infoDefault;
  SInitInfoText m_infoDisable;
  SInitInfoText m_infoFocus;
  int32_t m_password = 0;
  wchar_t m_charPassword = L'*';
  std::wstring m_realText;
  std::wstring m_display;
  std::wstring m_enableSymbol;
  std::wstring m_disableSymbol;
  int32_t m_fileSystemOnly = 0;
  SCursorInfo m_cursorInfo;
  SCursorVertex m_cursorQuad[4] = {};
  zelcore::CVertexBuffer m_cursorBuffer;
  int32_t m_cursor = 0;
  int32_t m_dirty = 1;
  float m_blinkTimer = 0.0f;
  int32_t m_blinkPhase = 1;
  int32_t m_cursorRenderSettings = -1;
  int32_t m_cursorDeclaration = -1;
  int32_t m_maxChar = -1;
  std::wstring m_eventCommands[E_EVENT_COUNT];
  uint8_t m_keyDown = 0;
  uint8_t m_hadFocus = 0;
};

}  // namespace zelgame
