// zelgame::CGUILabel: one text in a rectangle with one font. The text is a literal or a text
// reference (group and key) looked up in the text manager, and looked up again after a language
// change. The font wraps the text to the rectangle's width and fits its scale when asked; both
// are settled whenever the text or those settings change, never per frame, so Render only draws
// the stored result.
#pragma once

#include <string>

#include "font/Font.h"
#include "gui/GUIBaseObject.h"
#include "render/RGBColor.h"
#include "widgets/InitInfoText.h"

namespace zelgame {

class CGUILabel : public CGUIBaseObject {
 public:
  explicit CGUILabel(CGUIBaseObject* parent = nullptr);
  CGUILabel(const CGUILabel& other);
  CGUILabel& operator=(const CGUILabel& other);
  ~CGUILabel() override;

  zelcore::CFont& GetFont() { return m_font; }

  using CGUIBaseObject::Load;
  int Load(uint32_t flags) override;
  HRESULT Render() override;
  HRESULT ReInit() override;
  // The font released, both strings emptied, then the base; the description and reference stay.
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  // The base's, then max alpha x alpha (0 when negative) as the top byte of both colours.
  void SetAlpha(float alpha) override;
  void ReLoadTexts() override;
  // Reads the file's first "Label" element; E_FAIL when the file cannot be read.
  HRESULT Load(const wchar_t* file, uint32_t flags) override;
  zelmath::Rect2<float> GetRectRender(int space, int mode) override;

 protected:
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;
  using CGUIBaseObject::LoadProperty;
  virtual void CorrectFontScale();

 public:
  // The first `count` characters of the shown text, drawn also while hidden.
  virtual HRESULT RenderSymbol(int count);
  virtual HRESULT SetFont(const zelcore::CFont& font);
  virtual HRESULT SetEffectText(uint32_t effect);
  virtual HRESULT SetColorText(const zelcore::SRGBColor& colour);
  virtual HRESULT SetColorText(uint32_t colour);
  virtual HRESULT SetColorEffectText(const zelcore::SRGBColor& colour);
  virtual HRESULT SetColorEffectText(uint32_t colour);
  virtual HRESULT SetOrientationText(uint32_t orientation);
  virtual HRESULT SetEraseRect(int erase);
  // Mode 0 turns wrapping off; otherwise a non-null prefix replaces the wrap string (99
  // characters at most) and the text is wrapped again.
  virtual HRESULT SetPerenos(int mode, const wchar_t* prefix);
  virtual uint32_t GetEffectText() const;
  virtual uint32_t GetColorText() const;
  virtual uint32_t GetColorEffectText() const;
  virtual uint32_t GetOrientationText() const;
  virtual int GetEraseRect() const;
  virtual int GetPerenos() const;
  virtual void SetTextScale(int type, float maxScale);
  virtual const wchar_t* GetText() const;
  // The wrapped text while wrapping is on, else the text.
  virtual const wchar_t* GetTextPerenos() const;
  // "%f" in the C numeric locale.
  virtual void SetText(float value);
  virtual void SetText(int value);
  virtual void SetText(const wchar_t* text);
  virtual void GetTextLenght(int space, float& width, float& height);
  virtual void GetTextLenght(int mode, int kind, float& width, float& height);
  virtual zelmath::Rect2<float> GetTextRect(int space, int mode);
  virtual Vec3 GetCenter(int space, int mode);

  const SInitInfoText& GetInitInfoText() const { return m_info; }
  const SInitInfoKeyText& GetKeyText() const { return m_key; }

 protected:
  // Wraps or fits the text again after a change of the text or its settings.
  void Relayout();
  HRESULT SetTextTransform();

  zelcore::CFont m_font;
  SInitInfoText m_info;
  std::wstring m_text;
  std::wstring m_wrapped;
  SInitInfoKeyText m_key;
};

// An SRGBColor as ARGB: each channel (0 when negative) times 255, truncated, low 8 bits.
uint32_t PackColorARGB(const zelcore::SRGBColor& colour);

}  // namespace zelgame
