// zelgame::CGUIMessageBox: a message box in a nine-part frame ("Ramka") that grows to fit a
// title, a message text, a row of up to three buttons and an optional check box, all described
// in one "MessageBox" element. The program names the buttons to show, opens the box with a
// placement (VisibleBox), polls it every frame (UpdateBox) and reads the result word. Layout is
// in the element's local units: a local point (x, y) is the 3D point (x, 0, y), y upwards.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Rect2.h"
#include "font/Font.h"
#include "gui/GUIBaseObject.h"
#include "render/ColorMaterial.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "widgets/InitInfoText.h"

namespace zelgame {

class CGUIButton;
class CGUICheckBox;

// The result word's bits.
enum : uint32_t {
  MSGBOX_OPENED = 0x1,
  MSGBOX_FIRST = 0x2,
  MSGBOX_SECOND = 0x4,
  MSGBOX_THIRD = 0x8,
  MSGBOX_CHECKED = 0x20,
  MSGBOX_UNCHECKED = 0x40,
  MSGBOX_CLOSED = 0x80,
};

// Placements of VisibleBox: horizontal 1 centred, 2 left of the origin, others right of it;
// vertical 4 centred, 8 above the origin, others below it.
enum : uint32_t {
  MSGBOX_H_CENTRE = 1,
  MSGBOX_H_LEFT = 2,
  MSGBOX_V_CENTRE = 4,
  MSGBOX_V_ABOVE = 8,
};

struct SMessageBoxButton {
  std::wstring name;
  // 1: placed by its own "Transform" position, scaled with the frame; else in the button row.
  int32_t fixed = 0;
  CGUIButton* button = nullptr;
  float x = 0.0f;
  float z = 0.0f;
};

class CGUIMessageBox : public CGUIBaseObject {
 public:
  enum EPart : int { TL, TC, TR, CL, CC, CR, BL, BC, BR, kParts };
  static constexpr int kVerticesPerPart = 6;
  static constexpr int kFloatsPerVertex = 5;  // x, y, z, u, v
  static constexpr unsigned kVertexBytes = kParts * kVerticesPerPart * kFloatsPerVertex * sizeof(float);

  explicit CGUIMessageBox(CGUIBaseObject* parent = nullptr);
  CGUIMessageBox(const CGUIMessageBox&) = delete;
  CGUIMessageBox& operator=(const CGUIMessageBox&) = delete;
  ~CGUIMessageBox() override;

  using CGUIBaseObject::Load;
  // The fonts, and the part textures when a bit of 0x00FF0000 is set; then the children.
  int Load(uint32_t flags) override;
  int UnLoad(uint32_t flags) override;
  // The first "MessageBox" element of the file; "No load file xml %s." and E_FAIL otherwise.
  HRESULT Load(const wchar_t* file, uint32_t flags) override;
  // Nothing unless visible and open; the frame, title and text, then the children.
  HRESULT Render() override;
  HRESULT RenderAlways() override;
  // The fonts again, the wraps again, and an open box laid out again.
  HRESULT ReInit() override;
  void ReLoadTexts() override;
  HRESULT Release(int mode) override;
  void SetAlpha(float alpha) override;
  void SetRender2D(int render2D) override;
  void ClearState() override;
  void SetAllTypeSmooth(uint32_t smooth) override;
  // Empty while closed; the frame widened by the corners, its vertical edges raised by the
  // corner height.
  zelmath::Rect2<float> GetRectRender(int space, int mode) override;

  virtual void Clear();
  virtual int SetText(int mode, const wchar_t* text, int wrap, const wchar_t* prefix, float width);
  virtual int SetTitle(int mode, const wchar_t* text, int wrap, const wchar_t* prefix, float width);
  virtual int SetCheckProperty(int show, const wchar_t* title);
  virtual int SetButtonProperty(const wchar_t* first, const wchar_t* second, const wchar_t* third);
  virtual int VisibleBox(uint32_t horizontal, uint32_t vertical);
  // 0 while closed or hidden; else 1, or the result word with 0x80 once a button was released
  // (the box has closed).
  virtual uint32_t UpdateBox(float frameTime, CMouseCursor* cursor);
  virtual int GetCheck() const { return m_checkResult; }
  virtual int SetCheck(int check);
  virtual void CloseBox();
  virtual int GetVisibleBox() const { return m_shown; }

  // What the layout produced, for the program and the tests.
  const zelmath::Rect2<float>& GetFrameRect() const { return m_frame; }
  const zelmath::Rect2<float>& GetTextRect() const { return m_textRect; }
  const zelmath::Rect2<float>& GetTitleRect() const { return m_titleRect; }
  uint32_t GetResult() const { return m_result; }
  int GetTilesAcross() const { return m_tilesX; }
  int GetTilesDown() const { return m_tilesY; }
  float GetCentreWidth() const { return m_centreWidth; }
  float GetCentreHeight() const { return m_centreHeight; }
  const float* GetVertices() const { return m_vertices; }
  const std::vector<SMessageBoxButton>& GetButtons() const { return m_buttons; }
  CGUICheckBox* GetCheckBox() const { return m_checkBox; }
  const std::wstring& GetShownText() const { return m_shownText; }
  const std::wstring& GetShownTitle() const { return m_shownTitle; }

 protected:
  zelmath::AABBox3<float> GetAABBoxPr() override;
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;
  virtual HRESULT RenderPr();

 private:
  struct SWrap {
    int mode = 0;
    int wrap = 0;
    std::wstring prefix;
    float width = 0.0f;
  };
  void LoadPart(int part, const wchar_t* file, const wchar_t* model, uint32_t flags);
  void ApplyText(bool title);
  void LayOut();
  void BuildVertices(float left, float top, float right, float bottom);
  void UploadVertices();
  void RelayOutIfOpen();

  float m_vertices[kParts * kVerticesPerPart * kFloatsPerVertex] = {};
  float m_partUV[kParts][kVerticesPerPart][2] = {};
  zelcore::CVertexBuffer m_buffer;
  zelcore::CTexture m_textures[kParts];
  // N_TC, N_CL, N_CR, N_BC, N_CC.
  float m_tileSteps[5] = {};
  float m_stepX = 0.0f;
  float m_stepY = 0.0f;
  int m_renderSettings = -1;
  int m_declaration = -1;
  zelcore::SColorMaterial m_material;
  SInitInfoText m_textInfo;
  zelcore::CFont m_textFont;
  SInitInfoText m_titleInfo;
  zelcore::CFont m_titleFont;
  std::vector<SMessageBoxButton> m_buttons;
  CGUICheckBox* m_checkBox = nullptr;
  zelmath::Rect2<float> m_frame;
  zelmath::Rect2<float> m_textRect;
  zelmath::Rect2<float> m_titleRect;
  float m_cornerWidth = 0.0f;
  float m_centreWidth = 0.0f;
  float m_cornerHeight = 0.0f;
  float m_centreHeight = 0.0f;
  float m_textTop = 0, m_textBottom = 0, m_textX = 0, m_titleTop = 0, m_titleBottom = 0, m_buttonX = 0,
        m_buttonBottom = 0, m_buttonCenter = 0, m_checkX = 0, m_checkBottom = 0;
  int32_t m_shown = 0;
  int32_t m_checkResult = 0;
  std::wstring m_shownText, m_shownTitle, m_rawText, m_rawTitle;
  int32_t m_showCheck = 0;
  std::wstring m_checkTitle;
  std::wstring m_buttonNames[3];
  uint32_t m_horizontal = MSGBOX_H_CENTRE;
  uint32_t m_vertical = MSGBOX_V_CENTRE;
  SWrap m_textWrap;
  SWrap m_titleWrap;
  uint32_t m_result = 0;
  int m_buttonIndex[3] = {-1, -1, -1};
  uint32_t m_smooth = 0;
  int m_tilesX = 0;
  int m_tilesY = 0;
};

}  // namespace zelgame
