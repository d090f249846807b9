// zelgame::CGUIListBox: a background showing a vertical list of text lines, each with an
// optional image beside it. The selected line is drawn in its own style with a selection model
// at it; a slider (the child "Slayder", a 0-to-1 scroll bar with plus and minus buttons)
// scrolls the list. A click on a line selects it and raises SelChange; with the focus the arrow
// and page keys move the selection, and Delete alone asks the owner, through ButDelete with the
// line's index, to delete the selected line. Lines and images are added by code; the
// description gives the font, the line styles, the selection model, the slider and image
// models. The slider cannot be copied, so neither can a list box.
#pragma once

#include <string>
#include <vector>

#include "font/Font.h"
#include "gui/GUIBackground.h"
#include "gui/GUITextStyles.h"
#include "widgets/InitInfoText.h"

namespace zelgame {

class CGUISlayder;
class CStaticObject3D;

// One image's state models, in this order: default, disable, focus, down, active. Only the
// default one is drawn; the others are loaded, scaled and released with it.
struct SInfoImage {
  CBaseStaticObject* Default = nullptr;
  CBaseStaticObject* Disable = nullptr;
  CBaseStaticObject* Focus = nullptr;
  CBaseStaticObject* Down = nullptr;
  CBaseStaticObject* Active = nullptr;
};

class CGUIListBox : public CGUIBackground, public CGUITextStyles {
 public:
  explicit CGUIListBox(CGUIBaseObject* parent = nullptr);
  ~CGUIListBox() override;
  CGUIListBox(const CGUIListBox&) = delete;
  CGUIListBox& operator=(const CGUIListBox&) = delete;

 protected:
  // The background's box with the selection model's.
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using CGUIBackground::Load;
  int Load(uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  HRESULT ReInit() override;
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  void SetAlpha(float alpha) override;
  void UpdateTempMatrix() override;
  void SetRender2D(int render2D) override;
  void KorectOpornPoint(int space, const Vec3& point, int setPosition) override;
  void ReLoadTexts() override;
  // A file whose root element is "ListBox".
  HRESULT Load(const wchar_t* file, uint32_t flags) override;
  void SetAllTypeSmooth(uint32_t smooth) override;
  void SetAllTextureClamp(bool clamp) override;

 protected:
  uint32_t HandleKeyboard() override;
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;
  using CGUIBackground::LoadProperty;
  void KorectOpornPoint(Vec3& point, CGUIBaseObject* parent) override;
  void GetListModelNameChild(std::vector<std::wstring>* names) override;

  // Scroll by n lines, the selection kept.
  virtual void MoveUp(int n);
  virtual void MoveDown(int n);
  // Move the selection by n lines, scrolling to keep it visible.
  virtual void MoveSelUp(int n);
  virtual void MoveSelDown(int n);

 public:
  virtual HRESULT SetFont(const zelcore::CFont& font);
  // The text-style accessors (gui/GUITextStyles.h) reach the line styles: Default (lines not
  // selected), Active (the selected line), Disable and Focus; Down has none.
  virtual zelmath::Rect2<float> GetTextRect(int space, ETypeText type, int mode);
  virtual int GetSelectRenderTop() const;
  virtual void SetSelectRenderTop(int value);
  virtual float GetTextIntervalY() const;
  // The number of visible lines is not recomputed.
  virtual void SetTextIntervalY(float value);
  virtual float GetImageInterval() const;
  virtual void SetImageInterval(float value);
  virtual uint32_t GetImageOrientation() const;
  // Takes ownership of the record's models; 1.
  virtual int AddImage(SInfoImage& image);
  // The first image whose default model's name is `name`; -1 when none.
  virtual int FindIndexImage(const wchar_t* name) const;
  virtual int GetSelIndex() const;
  // -1 for none; limited to the lines. With scroll, the list scrolls to show the selection.
  virtual void SetSelIndex(int index, bool scroll);
  virtual int GetLineCount() const;
  // An image index outside the images is stored as -1.
  virtual void AddLine(const wchar_t* text, int image);
  virtual void InsertLine(int index, const wchar_t* text, int image);
  virtual void DeleteLine(int index);
  virtual void Clear();
  // "" and -1 for an index outside the lines.
  virtual const wchar_t* GetLineStr(int index) const;
  virtual int GetLineImage(int index) const;

  int GetTopLine() const { return m_topLine; }
  int GetVisibleLines() const { return m_visibleLines; }
  CGUISlayder* GetSlider() const { return m_slider; }
  CStaticObject3D* GetSelectModel() const { return m_selectModel; }

 protected:
  struct SLine {
    std::wstring text;
    int32_t image = -1;
  };
  enum { STYLE_DEFAULT, STYLE_ACTIVE, STYLE_DISABLE, STYLE_FOCUS, STYLE_COUNT };
  // The style of a text type; null for Down.
  SInitInfoText* Style(ETypeText type);
  const SInitInfoText* Style(ETypeText type) const;
  SInitInfoText* TextStyleToWrite(ETypeText type) override { return Style(type); }
  const SInitInfoText* TextStyleToRead(ETypeText type) const override { return Style(type); }
  // The selection model at the middle of the selected line, when that line is visible.
  void PlaceSelection();
  bool SelectionVisible() const;
  void ReleaseImages(int mode);
  template <typename F>
  void ForEachModel(F f);

  CStaticObject3D* m_selectModel = nullptr;
  CGUISlayder* m_slider = nullptr;
  CGUIBaseObject* m_plus = nullptr;
  CGUIBaseObject* m_minus = nullptr;
  zelcore::CFont m_font;
  SInitInfoText m_styles[STYLE_COUNT];
  std::vector<SInfoImage> m_images;
  int32_t m_selectRenderTop = 0;
  float m_lineInterval = 0.0f;
  float m_imageInterval = 0.0f;
  uint32_t m_imageOrientation = 0;
  std::vector<SLine> m_lines;
  int32_t m_selection = -1;
  int32_t m_topLine = 0;
  int32_t m_visibleLines = 0;
  Vec3 m_selectBase = Vec3(0.0f, 0.0f, 0.0f);
  // The offset the selection model was last moved by from its base.
  Vec3 m_selectPlaced = Vec3(0.0f, 0.0f, 0.0f);
};

}  // namespace zelgame
