/*
 * Measures, cuts, merges, edits, loads and draws a run of styled text. Measuring a long run again
 * for each wrapped line would be slow, so its measures are made once in MeasurePastLine and shared
 * by the pieces CutAt makes, each piece remembering where it starts in the run. Concat keeps them
 * when it joins neighbouring pieces, and other text changes drop them. Measure sets the rectangle
 * that the caret, the mouse test in Update and the drawing in Render rely on, so it comes before
 * them. Update also sets the hover flag that Render reads.
 */
#include "widgets/TextBlockBase.h"

#include <algorithm>
#include <cwctype>

#include "core/BaseInputMouse.h"
#include "core/DebugLog.h"
#include "core/InputMouseWinPC.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "font/Font.h"
#include "gui/GUIDefaults.h"
#include "gui/MouseCursor.h"
#include "gui/TextManager.h"
#include "render/BaseRenderSystem.h"
#include "widgets/GUIRichTextBox.h"
#include "widgets/InitInfoReaders.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\Gui\\TextBlockBase";

// Replaces the colour's top byte, so any alpha already in the colour is lost. The product is
// truncated: alpha 0.5 gives 127, and values outside 0 to 1 are clamped first.
uint32_t WithAlpha(uint32_t colour, float alpha) {
  if (alpha < 0.0f) alpha = 0.0f;
  if (alpha > 1.0f) alpha = 1.0f;
  return (colour & 0x00FFFFFFu) | (uint32_t(alpha * 255.0f) << 24);
}

}  // namespace

CTextBlockBase::CTextBlockBase(CGUIBaseObject* parent) : CInlineElement(parent) { m_elementType = ET_TEXT_BLOCK; }

CTextBlockBase::CTextBlockBase(const std::wstring& text, const CBaseTextBlockStyle& style)
    : CInlineElement(nullptr), m_style(style), m_text(text) {
  m_elementType = ET_TEXT_BLOCK;
  m_editable = true;
  m_selectable = false;
}

// The copy shares the kept measures instead of duplicating them; that holds because it also has
// the same text and the same start in the run.
CTextBlockBase::CTextBlockBase(const CTextBlockBase& other)
    : CInlineElement(other),
      m_style(other.m_style),
      m_layout(other.m_layout),
      m_text(other.m_text),
      m_tails(other.m_tails),
      m_tailsAt(other.m_tailsAt) {}

CTextBlockBase::~CTextBlockBase() { ReleaseCBaseTextBlockStyle(m_style); }

// Needs a default font: callers check it, this method does not. The kept measures are tried first,
// and the font measures the text itself when none fit the mode or the manager cannot answer from
// them.
void CTextBlockBase::Length(int mode, size_t count, float& width, float& height, float* gap) {
  zelcore::CFont* font = m_style.defFont;
  if (const zelcore::CBaseFontManager::STextTails* kept = Kept(mode))
    if (zelcore::CBaseFontManager* fonts = font->GetManager())
      if (fonts->TailLength(*font, *kept, m_tailsAt, std::min(count, m_text.size()), width, height)) {
        if (gap) *gap = fonts->TailLineGap(*kept, m_tailsAt);
        return;
      }
  width = height = 0.0f;
  font->GetTextLength(mode, 2, m_text.c_str(), int(count), width, height);
  // The gap depends on the first character alone, so an empty text must skip the look-up.
  if (gap) *gap = m_text.empty() ? 0.0f : font->GetIntervalY(mode, 2, m_text[0]);
}

float CTextBlockBase::TextWidth(int count) {
  if (!m_style.defFont || count <= 0 || m_text.empty()) return 0.0f;
  float width = 0.0f, height = 0.0f;
  Length(GetTypeTextRender(0), size_t(count), width, height);
  return width;
}

// Measures the whole text; MeasurePastLine builds the same value from a glyph count, so the two
// have to stay in step.
float CTextBlockBase::GetDepth() {
  if (!m_style.defFont) return 0.0f;
  float depth = 0.0f;
  m_style.defFont->GetTextDepth(m_text.c_str(), depth);
  return depth + m_style.defFont->GetDeltaDepthSymbol();
}

// Unlike Measure, this leaves out the line gap and does not touch the rectangle.
float CTextBlockBase::GetHeightMain() {
  if (!m_style.defFont || m_text.empty()) return 0.0f;
  float width = 0.0f, height = 0.0f;
  m_style.defFont->GetTextLength(GetTypeTextRender(0), 2, m_text.c_str(), width, height);
  return height;
}

// The index is clamped to the text: in "abc" an index of 5 gives the right edge of the third
// character and -2 gives the left edge. The z coordinate is the top of the line.
CTextBlockBase::Vec3 CTextBlockBase::GetCursorCoords(int index) {
  if (index < 0) index = 0;
  const int count = index < int(m_text.size()) ? index : int(m_text.size());
  return Vec3(m_rect.left + TextWidth(count), 0.0f, m_rect.top);
}

// Keeps the left and top edges as the fixed corner and derives the other two, so the block must be
// placed before it is measured. Without a font or text the size is zero.
zelmath::Rect2<float> CTextBlockBase::Measure(float depth) {
  float width = 0.0f, height = 0.0f;
  if (m_style.defFont && !m_text.empty()) {
    const int mode = GetTypeTextRender(0);
    float gap = 0.0f;
    Length(mode, m_text.size(), width, height, &gap);
    height += gap;
  }
  m_rect.right = m_rect.left + width;
  // The vertical axis points up, so the bottom lies below the top by subtraction: top 100 and
  // height 20 give bottom 80.
  m_rect.bottom = m_rect.top - height;
  m_rect.UpdateSize();
  m_rect.extra = depth;
  return m_rect;
}

bool CTextBlockBase::MeasurePastLine(float depth, float before, float limit, float& height, float& runDepth) {
  zelcore::CFont* font = m_style.defFont;
  zelcore::CBaseFontManager* fonts = font ? font->GetManager() : nullptr;
  if (!fonts || m_text.empty()) return false;
  const int mode = GetTypeTextRender(0);
  // Kept measures serve only a text that reaches the end of its run. For a run of 9 characters, a
  // rest of 4 starting at 5 qualifies (5 + 4 = 9), but the first piece of 5 starting at 0 does
  // not. A result of -1 asks for new measures.
  int passes = TailsHold() && m_tails->mode == mode ? fonts->TailPassesWidth(*font, *m_tails, m_tailsAt, before, limit) : -1;
  if (passes < 0) {
    // No measures kept, or kept for another state of the font: measured anew.
    auto made = std::make_shared<zelcore::CBaseFontManager::STextTails>();
    // The new measures cover just this block's present text, which is why its start becomes 0
    // below. On failure the old ones go too, since they did not serve.
    if (!fonts->MakeTextTails(*font, mode, 2, m_text, *made)) {
      m_tails.reset();
      return false;
    }
    m_tails = std::move(made);
    m_tailsAt = 0;
    passes = fonts->TailPassesWidth(*font, *m_tails, m_tailsAt, before, limit);
  }
  // The rectangle and both outputs are written only past this point, so after false the caller
  // still has to measure the block.
  if (passes != 1) return false;
  height = fonts->TailHeight(*m_tails, m_tailsAt) + fonts->TailLineGap(*m_tails, m_tailsAt);
  // The font's depth adds 0.001 per glyph in turn: the same sums, kept.
  static std::vector<float> sums(1, 0.0f);
  // The table grows on demand: 3 glyphs need the four entries for 0, 1, 2 and 3 additions.
  // Multiplying 3 by 0.001 instead could round differently from the font's repeated sum.
  const size_t glyphs = size_t(m_tails->tailCount[m_tailsAt]);
  while (sums.size() <= glyphs) sums.push_back(sums.back() + 0.001f);
  runDepth = sums[glyphs] + font->GetDeltaDepthSymbol();
  m_rect.extra = depth;
  return true;
}

void CTextBlockBase::InsertChar(wchar_t ch, int index) {
  // The kept measures describe the old characters and would give wrong widths after the insertion.
  m_tails.reset();
  if (index < 0) index = 0;
  // An index past the end appends.
  if (index > int(m_text.size())) index = int(m_text.size());
  m_text.insert(size_t(index), 1, ch);
}

void CTextBlockBase::DeleteCharCallback(int index, int backwards) {
  m_tails.reset();
  if (index < 0) index = 0;
  if (index > int(m_text.size())) index = int(m_text.size());
  // With "abc" and index 1, backwards removes 'a' and forwards removes 'b'. Backwards at 0 and
  // forwards at the end remove nothing.
  if (backwards) {
    if (index >= 1) m_text.erase(size_t(index) - 1, 1);
  } else if (index < int(m_text.size())) {
    m_text.erase(size_t(index), 1);
  }
}

bool CTextBlockBase::SameStyle(const CTextBlockBase& other) const {
  // Both sides must be plain text blocks, so a splitter or a line break is refused even when the
  // plain block is the one asked.
  if (other.GetElementType() != ET_TEXT_BLOCK || m_elementType != ET_TEXT_BLOCK) return false;
  return m_editable == other.m_editable && m_selectable == other.m_selectable && m_onClick == other.m_onClick &&
         m_onSelect == other.m_onSelect && m_style == other.m_style;
}

bool CTextBlockBase::Concat(const CTextBlockBase& other) {
  if (!SameStyle(other)) return false;
  // Two neighbouring pieces of one run make a piece of that run again.
  const bool neighbours = m_tails && other.m_tails == m_tails && m_tailsAt + m_text.size() == other.m_tailsAt;
  m_text += other.m_text;
  if (!neighbours) m_tails.reset();
  return true;
}

int CTextBlockBase::CutIndex(float width) {
  zelcore::CFont* font = m_style.defFont;
  if (!font) return -1;
  const int mode = GetTypeTextRender(0);
  const int length = int(m_text.size());
  float w = 0.0f;
  int lastBlank = -1;
  int i = 0;
  // On the kept measures of the run the same sums need no look-up of a glyph.
  zelcore::CBaseFontManager* fonts = font->GetManager();
  // On success the search fills in i and lastBlank itself and the loop below is skipped; otherwise
  // both keep their start values for the loop.
  const bool searched = TailsHold() && m_tails->mode == mode && fonts &&
                        fonts->TailCutSearch(*font, *m_tails, m_tailsAt, width, i, lastBlank);
  for (; !searched && i < length; ++i) {
    float cw = 0.0f, ch = 0.0f;
    font->GetCharLength(mode, 2, m_text[size_t(i)], cw, ch);
    w += cw;
    // Tested before the spacing is added, so a character whose own width fits is accepted and its
    // spacing counts against the next one.
    if (w > width) break;
    if (i > 0) w += font->GetIntervalX(mode, 2, m_text[size_t(i) - 1], m_text[size_t(i)]);
    if (std::iswspace(m_text[size_t(i)])) lastBlank = i + 1;
  }
  // A break after a blank is taken only if at least two characters follow it; otherwise the cut
  // falls where the search stopped. With glyphs of width 10, no spacing and a width of 45, "ab cd"
  // stops at i = 4 with lastBlank = 3, so it splits into "ab " and "cd".
  if (lastBlank >= 0 && lastBlank < length - 1) return lastBlank;
  return i;
}

CTextBlockBase* CTextBlockBase::Cut(float width, bool ellipsis) {
  const int index = CutIndex(width);
  if (index < 0) return nullptr;
  return CutAt(index, ellipsis);
}

// Copies style, layout and kept measures along with the block, then swaps the text in. The start
// in the run is still this block's, so CutAt sets it afterwards. The caller owns the new block.
CTextBlockBase* CTextBlockBase::MakeRest(std::wstring text) const {
  CTextBlockBase* rest = new CTextBlockBase(*this);
  rest->m_text = std::move(text);
  return rest;
}

CTextBlockBase* CTextBlockBase::CutAt(int index, bool ellipsis) {
  // An index of 0 is accepted: without ellipsis this block becomes empty and the rest takes the
  // whole text.
  if (index < 0 || index >= int(m_text.size())) return nullptr;
  CTextBlockBase* rest = nullptr;
  if (!ellipsis) {
    // Both pieces stay pieces of the same run: they keep its measures. The rest takes the
    // run's buffer over and this block a buffer of its own size: a run wrapped line by line
    // hands its one buffer down its rests.
    std::wstring tail = std::move(m_text);
    m_text.assign(tail, 0, size_t(index));
    tail.erase(0, size_t(index));
    rest = MakeRest(std::move(tail));
    rest->m_tails = m_tails;
    // The start is counted from the beginning of the run, not of this block: a block starting at
    // 10 and cut at 6 gives a rest starting at 16.
    rest->m_tailsAt = m_tailsAt + size_t(index);
  } else {
    m_text.resize(size_t(index));
    m_tails.reset();
    if (zelcore::CFont* font = m_style.defFont) {
      const int mode = GetTypeTextRender(0);
      float dot = 0.0f, h = 0.0f;
      font->GetCharLength(mode, 2, L'.', dot, h);
      // Room for three dots, with glyph widths cut to whole units: a dot of 4.6 with spacing 1
      // needs 3 * (4 + 1) = 15.
      const float need = 3.0f * (float(int(dot)) + font->GetIntervalX(mode, 2, L'.'));
      float removed = 0.0f;
      // Characters leave from the end until the dots fit: at 9 units each, two go for a need of
      // 15. A very short text can vanish entirely and leave just the dots.
      while (!m_text.empty() && removed < need) {
        float cw = 0.0f;
        font->GetCharLength(mode, 2, m_text.back(), cw, h);
        removed += float(int(cw)) + font->GetIntervalX(mode, 2, m_text.back());
        m_text.pop_back();
      }
      m_text += L"...";
    }
  }
  // The text has changed in both branches, so the rectangle is refreshed at its stored depth. The
  // rest is returned without being measured here.
  Measure(m_rect.extra);
  return rest;
}

HRESULT CTextBlockBase::LoadProperty(TiXmlElement* element, int root, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"Load text block properties.");
  if (CGUIBaseObject::LoadProperty(element, root, flags) < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"Init base class.");
  const TiXmlElement* style = element->FirstChildElementUpper("Style");
  // A missing or unreadable style is logged but does not stop the loading.
  if (!style || FAILED(InitCBaseTextBlockStyle(m_style, style)))
    ZEL_LOG_ERROR("", kSource, L"Load default style.");
  // A block the mouse may select (drawn in its selected style while the pointer is over it).
  if (const zelxml::TiXmlAttribute* selectable = element->FindAttributeUpper("Selectable"))
    SetSelectable(selectable->BoolValue());
  if (const TiXmlElement* text = element->FirstChildElementUpper("Text")) {
    SInitInfoKeyText key;
    LoadInitInfoKeyText(key, text, m_defaultKeyText.c_str());
    LoadInitInfoTextRich(m_layout, text);
    const zelxml::TiXmlAttribute* value = text->FindAttributeUpper("Value");
    // A text given directly as "Value" wins; the text manager is asked by key only when it is
    // empty.
    m_text = value && value->ValueUtf8() ? value->ValueUtf8() : L"";
    m_tails.reset();
    if (m_text.empty() && key.NameText[0])
      if (CTextManager* texts = CGlobalTextManagerGetInstance()) {
        const wchar_t* found = texts->GetText(key);
        m_text = found ? found : L"";
      }
  }
  // The layout rectangle in screen units: a given one scaled by the interface factors, an
  // empty one taken from the block's own model.
  zelmath::Rect2<float>& rect = m_layout.Rect;
  if (rect.left != 0.0f || rect.top != 0.0f || rect.right != 0.0f || rect.bottom != 0.0f) {
    const float kw = GetKW(), kh = GetKH();
    rect.left *= kw;
    rect.right *= kw;
    rect.top *= kh;
    rect.bottom *= kh;
  } else if (m_trigger) {
    rect = GetRectTrigger(2, 0);
  }
  rect.UpdateSize();
  return 0;
}

HRESULT CTextBlockBase::Update(float, CMouseCursor* cursor) {
  // Cleared first, so each early return below leaves the block not hovered.
  m_hovered = false;
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  if (!cursor || !m_selectable) return 0;
  const Vec3 p = cursor->GetPosition3D(1);
  const Vec3 origin = m_holder ? m_holder->GetPosition3D() : GetPosition3D();
  // Offsets from the holder, or from the block itself without one, are cut to whole units before
  // the test, and the edges count as inside.
  const float x = float(int(p.x - origin.x));
  const float y = float(int(p.z - origin.z));
  if (x < m_rect.left || x > m_rect.right || y > m_rect.top || y < m_rect.bottom) return 0;
  m_hovered = true;
  // Hovering needs just the cursor; only the clicks need the mouse device.
  if (!mouse) return 0;
  if (mouse->IsButton(0, zelcore::BUTTON_STATE_RELEASED)) ClickCallback(this, nullptr);
  if (mouse->IsButton(1, zelcore::BUTTON_STATE_RELEASED)) RightClickCallback(this, nullptr);
  return 0;
}

HRESULT CTextBlockBase::Render() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return ZEL_FAIL(E_FAIL, "", kSource, L"Null memory");
  if (!GetVisible()) return 0;
  const bool selected = m_selectable && m_hovered;
  // Without a selected font the default one is used, but the selected colours still apply.
  zelcore::CFont* font = selected && m_style.selFont ? m_style.selFont : m_style.defFont;
  if (!font || m_text.empty()) return 0;
  const float alpha = m_maxAlpha * m_alpha;
  const uint32_t colour = WithAlpha(selected ? m_style.selColor : m_style.defColor, alpha);
  const uint32_t effectColour = WithAlpha(selected ? m_style.selEffectColor : m_style.defEffectColor, alpha);
  const int type = GetTypeTextRender(0);
  if (type == 1)
    render->SetTransform3DWorld2D(&GetDrawMatrix(), 0);
  else
    render->SetTransform2DWorld2D(&GetScreenMatrix(), 0);
  if (render->RenderText(*font, type, 2, m_rect, m_text.c_str(), 0, colour, m_style.effect, effectColour, 0) < 0)
    return ZEL_FAIL(E_FAIL, "", kSource, L"Draw text.");
  return 0;
}

}  // namespace zelgame
