// zelgame::CGUIButton: a background with a caption. Each of five states (default, active, down,
// disable, focus) may have its own font, text description and caption rectangle, falling back
// on the default ones; wrapping and scale fitting are redone only when the caption or those
// settings change, and each state keeps its own fitted scale.
#pragma once

#include <string>

#include "font/Font.h"
#include "gui/GUIBackground.h"
#include "gui/GUITextStyles.h"
#include "widgets/InitInfoText.h"

namespace zelgame {

class ZELFactory;

class CGUIButton : public CGUIBackground, public CGUITextStyles {
  friend class ZELFactory;

 public:
  explicit CGUIButton(CGUIBaseObject* parent = nullptr);
  ~CGUIButton() override;

 protected:
  CGUIButton(const CGUIButton& other);
  CGUIButton& operator=(const CGUIButton& other);

 public:
  using CGUIBackground::Load;
  int Load(uint32_t flags) override;
  HRESULT Render() override;
  HRESULT ReInit() override;
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  void SetAlpha(float alpha) override;
  void ReLoadTexts() override;
  HRESULT Load(const wchar_t* file, uint32_t flags) override;

 protected:
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;
  using CGUIBackground::LoadProperty;
  virtual void UpdateTextInfo();
  virtual void UpdateRenderInfo();

 public:
  virtual HRESULT SetFont(ETypeText type, const zelcore::CFont& font);
  // The text-style accessors (gui/GUITextStyles.h): a setter makes the state's description
  // from the Default one when it has none; a getter falls back on the Default description.
  virtual zelmath::Rect2<float> GetTextRect(int space, ETypeText type, int mode);
  virtual const wchar_t* GetText() const;
  virtual void SetText(const wchar_t* text);

  // The state whose caption the last Render drew (-1 when none).
  int GetDrawnState() const { return m_drawnState; }

 protected:
  struct SRenderRecord {
    zelcore::CFont* font = nullptr;
    SInitInfoText* info = nullptr;
    const std::wstring* text = nullptr;
    zelmath::Rect2<float>* rect = nullptr;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
  };
  void DeleteStates();
  // The state's description, made for a setter (from the default one for other states).
  SInitInfoText& Description(ETypeText type);
  const SInitInfoText* DescriptionOrDefault(ETypeText type) const;
  SInitInfoText* TextStyleToWrite(ETypeText type) override;
  const SInitInfoText* TextStyleToRead(ETypeText type) const override;
  // Alignment and erase flag change the caption's wrapping.
  void TextLayoutChanged() override { m_textDirty = 1; }

  zelcore::CFont* m_fonts[TXT_COUNT] = {};
  SInitInfoText* m_infos[TXT_COUNT] = {};
  std::wstring* m_wrapped[TXT_COUNT] = {};
  SRenderRecord* m_records[TXT_COUNT] = {};
  zelmath::Rect2<float>* m_modelRects[TXT_COUNT] = {};
  uint8_t m_renderDirty = 0;
  uint8_t m_textDirty = 0;
  std::wstring m_caption;
  SInitInfoKeyText m_key;
  int m_drawnState = -1;
};

}  // namespace zelgame
