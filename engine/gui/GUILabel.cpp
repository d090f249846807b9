/*
 * Draws one text in a rectangle and keeps its derived form ready between frames. LoadProperty
 * gathers the font, the text or its reference and the description, finds a rectangle when none was
 * given, and ends by laying out and tinting. m_text holds the text as given and m_wrapped what the
 * font made of it; Relayout settles either the wrapped string or the font scale, and must follow a
 * change that affects the layout. SetAlpha writes the opacity into the top byte of both stored
 * colours, so Render and RenderSymbol only pick a transform and hand the stored state to the
 * render system.
 */
#include "gui/GUILabel.h"

#include <cwchar>

#include "core/DebugLog.h"
#include "core/WideFormat.h"
#include "core/xml/XmlElement.h"
#include "gui/GUIDefaults.h"
#include "gui/TextManager.h"
#include "render/BaseRenderSystem.h"
#include "scene/BaseTriggerObject.h"
#include "scene/TriangleObject3D.h"
#include "widgets/InitInfoReaders.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\Gui\\GUILabel";
typedef zelmath::Rect2<float> Rect;

// Only the lower end is clamped: 0.5 gives 127 and 1.0 gives 255, while 1.5 gives 382, whose low
// byte is 126.
uint32_t ChannelByte(float value) { return uint32_t(int64_t((value < 0.0f ? 0.0f : value) * 255.0f)) & 0xFFu; }

uint32_t WithAlpha(uint32_t colour, uint32_t alpha) { return (colour & 0x00FFFFFFu) | (alpha << 24); }

}  // namespace

// Alpha 1, red 0.5, green 0 and blue 1 pack to 0xFF7F00FF.
uint32_t PackColorARGB(const zelcore::SRGBColor& c) {
  return ChannelByte(c.a) << 24 | ChannelByte(c.r) << 16 | ChannelByte(c.g) << 8 | ChannelByte(c.b);
}

CGUILabel::CGUILabel(CGUIBaseObject* parent) : CGUIBaseObject(parent) {}

// The copy starts without a parent; the assignment then fills in the rest.
CGUILabel::CGUILabel(const CGUILabel& other) : CGUIBaseObject(nullptr) { *this = other; }

// The wrapped string is copied along with the font and the settings it was made from, so the copy
// needs no new layout.
CGUILabel& CGUILabel::operator=(const CGUILabel& other) {
  if (this == &other) return *this;
  CGUIBaseObject::operator=(other);
  m_font = other.m_font;
  m_info = other.m_info;
  m_text = other.m_text;
  m_wrapped = other.m_wrapped;
  m_key = other.m_key;
  return *this;
}

CGUILabel::~CGUILabel() {
  m_font.Release(0);
  m_text.clear();
  m_wrapped.clear();
  CGUIBaseObject::Release(0);
}

int CGUILabel::Load(uint32_t flags) {
  m_font.Load(flags);
  return CGUIBaseObject::Load(flags);
}

int CGUILabel::UnLoad(uint32_t flags) {
  m_font.UnLoad(flags);
  return CGUIBaseObject::UnLoad(flags);
}

HRESULT CGUILabel::Release(int mode) {
  m_font.Release(mode);
  m_text.clear();
  m_wrapped.clear();
  CGUIBaseObject::Release(0);
  return 0;
}

HRESULT CGUILabel::Load(const wchar_t* file, uint32_t flags) {
  return LoadOwnFile(*this, file, "Label", flags, kSource);
}

// The base is loaded first and is given 0 as root; this method does the root step itself near the
// end, once the rectangle is known. A font that fails to load is logged and does not stop the
// load.
HRESULT CGUILabel::LoadProperty(TiXmlElement* element, int root, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"Load label property.");
  if (CGUIBaseObject::LoadProperty(element, 0, flags) < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"Init base class.");
  if (TiXmlElement* font = element->FirstChildElementUpper("Font"))
    if (!InitFontFromElement(m_font, font, 0x2100FF)) ZEL_LOG_ERROR("", kSource, L"Init default font.");
  // Filled apart and assigned as a whole, so that no field of an earlier description stays behind
  // in m_info.
  SInitInfoText info;
  if (TiXmlElement* text = element->FirstChildElementUpper("Text")) {
    LoadInitInfoKeyText(m_key, text, m_defaultKeyText.c_str());
    if (const zelxml::TiXmlAttribute* value = text->FindAttributeUpper("Value"))
      m_text = value->ValueUtf8() ? value->ValueUtf8() : L"";
    LoadInitInfoTextRich(info, text);
    // The reference is looked up only while m_text is empty, so a non-empty Value attribute wins
    // over it.
    if (m_text.empty() && m_key.NameText[0])
      if (CTextManager* texts = CGlobalTextManagerGetInstance()) m_text = texts->GetText(m_key);
  } else {
    LoadInitInfoTextRich(info, nullptr);
  }
  m_info = info;
  Rect& rect = m_info.Rect;
  // Four zero edges count as no rectangle given. The trigger's rectangle then serves, or, without
  // a trigger, the bounds of the model called like the label with "_T" added.
  if (rect.left == 0.0f && rect.top == 0.0f && rect.right == 0.0f && rect.bottom == 0.0f) {
    if (m_trigger) {
      rect = GetTrigger()->GetRect(2, 0);
    } else {
      // Loaded only to be measured and gone at the end of the block. The text lies in the XZ plane
      // with Z upwards: a box from (-2, 0, -1) to (2, 0, 1) gives left -2, top 1, right 2 and
      // bottom -1.
      CTriangleObject3D model;
      const std::wstring name = m_loadName + L"_T";
      if (model.LoadModel(m_defaultTriggerFile.c_str(), name.c_str(), flags | 0x8) == 1) {
        const zelmath::AABBox3<float> box = model.GetAABBox(0);
        rect = Rect(box.min.x, box.max.z, box.max.x, box.min.z);
      }
    }
    rect.UpdateSize();
  }
  // Has to wait until font, text and rectangle are all settled, since the layout is worked out
  // from the three.
  Relayout();
  if (root) {
    Vec3 origin(0.0f, 0.0f, 0.0f);
    KorectOpornPoint(origin, this);
  }
  SetMaxAlpha(m_maxAlpha);
  // Puts the opacity into the colours just read, replacing the top bytes they came with. The
  // qualified call keeps a derived class's override from running in the middle of its own load.
  CGUILabel::SetAlpha(m_alpha);
  return 0;
}

// InsertPerenos receives the scale settings too, so the separate scale fitting is done only with
// wrapping off.
void CGUILabel::Relayout() {
  if (m_info.fPerenos) {
    const wchar_t* wrapped = m_font.InsertPerenos(m_textRenderType, 2, m_text.c_str(), m_info.Rect, m_info.fPerenos,
                                                  m_info.PerenosString, m_info.TypeScale, m_info.MinScale,
                                                  m_info.MaxScale);
    m_wrapped = wrapped ? wrapped : L"";
  } else {
    m_wrapped.clear();
    CorrectFontScale();
  }
}

// Scale types other than 1 and 2 leave the font's scale untouched.
void CGUILabel::CorrectFontScale() {
  if (m_info.TypeScale == 1 || m_info.TypeScale == 2)
    m_font.CorrectFontScale(m_textRenderType, 2, GetTextPerenos(), m_info.Rect, m_info.TypeScale, m_info.MinScale,
                            m_info.MaxScale);
}

// The base call comes first because m_alpha is read right after it. A maximum of 0.5 and an alpha
// of 0.5 give 63.75, stored as 63; red, green and blue stay as they are.
void CGUILabel::SetAlpha(float alpha) {
  CGUIBaseObject::SetAlpha(alpha);
  float v = m_maxAlpha * m_alpha;
  if (v < 0.0f) v = 0.0f;
  const uint32_t byte = uint32_t(int64_t(255.0f * v)) & 0xFFu;
  m_info.Color = WithAlpha(m_info.Color, byte);
  m_info.ColorEffect = WithAlpha(m_info.ColorEffect, byte);
}

// A label without a reference keeps its text. With one, the reference decides: text put in by
// SetText is replaced here, and a failed lookup leaves the label empty.
void CGUILabel::ReLoadTexts() {
  CGUIBaseObject::ReLoadTexts();
  m_font.ReLoadTexts();
  if (!m_key.NameText[0]) return;
  CTextManager* texts = CGlobalTextManagerGetInstance();
  const wchar_t* text = texts ? texts->GetText(m_key) : nullptr;
  m_text = text ? text : L"";
  Relayout();
}

HRESULT CGUILabel::ReInit() {
  if (CGUIBaseObject::ReInit() < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"ReInit base class.");
  // The font is renewed before the layout, which is computed from it.
  m_font.ReInit();
  Relayout();
  return 0;
}

// The render system is used unchecked, so callers must have tested it for null, as both drawing
// methods do.
HRESULT CGUILabel::SetTextTransform() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (m_textRenderType == 1) return render->SetTransform3DWorld2D(&GetDrawMatrix(), 0);
  return render->SetTransform2DWorld2D(&GetScreenMatrix(), 0);
}

// A text that fails to draw is logged and the call still returns 0; only a missing render system
// is reported as a failure.
HRESULT CGUILabel::Render() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return ZEL_FAIL(E_FAIL, "", kSource, L"Null memory\n");
  if (!GetVisible()) return 0;
  SetTextTransform();
  if (GetRenderRectTextLabel()) render->RenderRect(m_textRenderType, 2, m_info.Rect, 1, 1);
  if (render->RenderText(m_font, m_textRenderType, 2, m_info.Rect, GetTextPerenos(), m_info.fEraseRect, m_info.Color,
                         m_info.Effect, m_info.ColorEffect, m_info.Orientation) < 0)
    ZEL_LOG_ERROR("", kSource, L"Draw default text.");
  return 0;
}

HRESULT CGUILabel::RenderSymbol(int count) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return ZEL_FAIL(E_FAIL, "", kSource, L"Null memory\n");
  SetTextTransform();
  if (render->RenderSymbol(count, m_font, m_textRenderType, 2, m_info.Rect, GetTextPerenos(), m_info.fEraseRect,
                           m_info.Color, m_info.Effect, m_info.ColorEffect, m_info.Orientation) < 0)
    ZEL_LOG_ERROR("", kSource, L"Draw symbol text.");
  return 0;
}

HRESULT CGUILabel::SetFont(const zelcore::CFont& font) {
  m_font = font;
  return 0;
}
HRESULT CGUILabel::SetEffectText(uint32_t effect) {
  m_info.Effect = effect;
  return 0;
}
HRESULT CGUILabel::SetColorText(const zelcore::SRGBColor& colour) { return SetColorText(PackColorARGB(colour)); }
// The colour is stored with its own top byte, which lasts until the next SetAlpha overwrites it.
HRESULT CGUILabel::SetColorText(uint32_t colour) {
  m_info.Color = colour;
  return 0;
}
HRESULT CGUILabel::SetColorEffectText(const zelcore::SRGBColor& colour) {
  return SetColorEffectText(PackColorARGB(colour));
}
HRESULT CGUILabel::SetColorEffectText(uint32_t colour) {
  m_info.ColorEffect = colour;
  return 0;
}
HRESULT CGUILabel::SetOrientationText(uint32_t orientation) {
  m_info.Orientation = orientation;
  return 0;
}
HRESULT CGUILabel::SetEraseRect(int erase) {
  m_info.fEraseRect = erase;
  return 0;
}

HRESULT CGUILabel::SetPerenos(int mode, const wchar_t* prefix) {
  m_info.fPerenos = mode;
  // Switching off needs no layout to show the plain text, since GetTextPerenos chooses by
  // fPerenos. The font scale stays as the last layout left it.
  if (!mode) return 0;
  if (prefix) {
    std::wcsncpy(m_info.PerenosString, prefix, 99);
    // wcsncpy writes no terminator when the prefix has 99 characters or more.
    m_info.PerenosString[99] = L'\0';
  }
  Relayout();
  return 0;
}

uint32_t CGUILabel::GetEffectText() const { return m_info.Effect; }
uint32_t CGUILabel::GetColorText() const { return m_info.Color; }
uint32_t CGUILabel::GetColorEffectText() const { return m_info.ColorEffect; }
uint32_t CGUILabel::GetOrientationText() const { return m_info.Orientation; }
int CGUILabel::GetEraseRect() const { return m_info.fEraseRect; }
int CGUILabel::GetPerenos() const { return m_info.fPerenos; }

// The lower scale limit is not touched.
void CGUILabel::SetTextScale(int type, float maxScale) {
  m_info.TypeScale = type;
  m_info.MaxScale = maxScale;
  Relayout();
}

const wchar_t* CGUILabel::GetText() const { return m_text.c_str(); }
// The pointer is good only until the string behind it changes, so it should not be kept across a
// SetText or a new layout.
const wchar_t* CGUILabel::GetTextPerenos() const { return m_info.fPerenos ? m_wrapped.c_str() : m_text.c_str(); }

void CGUILabel::SetText(float value) {
  // Ample room: the largest float prints 39 digits before the point and six after it.
  wchar_t text[400];
  zel::FormatW(text, 400, L"%f", double(value));
  SetText(text);
}
void CGUILabel::SetText(int value) {
  wchar_t text[32];
  zel::FormatW(text, 32, L"%d", value);
  SetText(text);
}
// Null counts as empty text. Each call lays the text out again, even when the text is the same.
void CGUILabel::SetText(const wchar_t* text) {
  m_text = text ? text : L"";
  Relayout();
}

void CGUILabel::GetTextLenght(int space, float& width, float& height) {
  m_font.GetTextLength(m_textRenderType, space, GetTextPerenos(), width, height);
}
void CGUILabel::GetTextLenght(int mode, int kind, float& width, float& height) {
  m_font.GetTextLength(mode, kind, GetTextPerenos(), width, height);
}

// Spaces 0 and 1 give a 2D rectangle, space 2 one in world units, and other values an empty one.
// In space 2, mode 0 returns the stored rectangle untransformed.
Rect CGUILabel::GetTextRect(int space, int mode) {
  if (space == 0 || space == 1) return GetRect2DPr(space, m_info.Rect, mode);
  if (space == 2) {
    if (mode == 2) return GetRectAddLocationTransform3DPr(m_info.Rect);
    if (mode != 0) return GetRectAddTransform3DPr(m_info.Rect);
    return m_info.Rect;
  }
  return Rect();
}

Rect CGUILabel::GetRectRender(int space, int mode) { return GetTextRect(space, mode); }

CGUILabel::Vec3 CGUILabel::GetCenter(int space, int mode) {
  if (space == 0 || space == 1) return GetCenterRect2DPr(space, m_info.Rect, mode);
  if (space == 2) return GetCenterRect3DPr(m_info.Rect, mode);
  return Vec3(0.0f, 0.0f, 0.0f);
}

}  // namespace zelgame
