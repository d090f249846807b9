/*
 * Keeps two heights, that of the text and that of the view, and scrolls only while the text is the
 * taller. Update turns a drag, a glide to the top or a spring-back into m_scroll, then into a
 * fraction from 0 to 1 that moves the slider; Render draws the text with its top raised by
 * m_scroll. m_scrollBase is the offset a movement starts from, and m_animation is the progress
 * shared by the glide and the spring. The heights must be measured before either is used, so the
 * loads end their label part with Measure, and SetText measures the text again.
 */
#include "gui/GUIScrollingLabel.h"

#include <cmath>

#include "core/BaseInputMouse.h"
#include "core/DebugLog.h"
#include "core/InputMouseWinPC.h"
#include "core/xml/XmlElement.h"
#include "gui/GUISlayder.h"
#include "gui/MouseCursor.h"
#include "render/BaseRenderSystem.h"
#include "scene/TriggerMouse3D.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\GUI\\GUIScrollingLabel";
// A drag this long (world units) scrolls and keeps its release from the controls below.
const float kDragThreshold = 5.0f;
// Spring-back and return-to-top rates, per second.
const float kSpringRate = 5.0f;
// Progress runs from 0 to 1, so at 2.5 per second the return takes 0.4 s, and at 5 per second the
// spring takes 0.2 s.
const float kToTopRate = 2.5f;

}  // namespace

CGUIScrollingLabel::CGUIScrollingLabel(CGUIBaseObject* parent) : CGUILabel(parent) {}

CGUIScrollingLabel::~CGUIScrollingLabel() {
  DeleteParts();
  CGUILabel::Release(0);
}

void CGUIScrollingLabel::DeleteParts() {
  delete m_slider;
  m_slider = nullptr;
  delete m_wideLabel;
  m_wideLabel = nullptr;
}

// The slider and wide label get this call by hand because no child list reaches them; the result
// is the label's alone.
int CGUIScrollingLabel::Load(uint32_t flags) {
  if (m_slider) m_slider->Load(flags);
  if (m_wideLabel) m_wideLabel->Load(flags);
  return CGUILabel::Load(flags);
}

int CGUIScrollingLabel::UnLoad(uint32_t flags) {
  if (m_slider) m_slider->UnLoad(flags);
  if (m_wideLabel) m_wideLabel->UnLoad(flags);
  return CGUILabel::UnLoad(flags);
}

HRESULT CGUIScrollingLabel::Release(int mode) {
  if (m_slider) m_slider->Release(mode);
  if (m_wideLabel) m_wideLabel->Release(mode);
  return CGUILabel::Release(mode);
}

void CGUIScrollingLabel::LoadTransformForMesh() {
  if (m_slider) m_slider->LoadTransformForMesh();
  if (m_wideLabel) m_wideLabel->LoadTransformForMesh();
}

// The label goes first because the parts are given the product of the members it leaves behind,
// not the argument.
void CGUIScrollingLabel::SetAlpha(float alpha) {
  CGUILabel::SetAlpha(alpha);
  if (m_slider) m_slider->SetAlpha(m_maxAlpha * m_alpha);
  if (m_wideLabel) m_wideLabel->SetAlpha(m_maxAlpha * m_alpha);
}

void CGUIScrollingLabel::SetWorldMatrix3D(const Mat4& world) {
  CGUILabel::SetWorldMatrix3D(world);
  if (m_slider) m_slider->SetWorldMatrix3D(world);
  if (m_wideLabel) m_wideLabel->SetWorldMatrix3D(world);
}

// The width is discarded. Without a trigger the view height is 0, so a text of any height counts
// as scrollable. A text that fits loses its offset, which would otherwise remain for a later,
// longer text.
void CGUIScrollingLabel::Measure() {
  float width = 0.0f;
  GetTextLenght(m_textRenderType, 2, width, m_textHeight);
  m_viewHeight = m_trigger ? GetTrigger()->GetRect(2, 1).height : 0.0f;
  if (m_viewHeight >= m_textHeight) m_scroll = m_scrollBase = 0.0f;
  m_firstLineHeight = m_font.GetHeightFirstChar(m_textRenderType, 2);
  m_firstLineInterval = m_font.GetIntervalYFirstChar(m_textRenderType, 2);
}

HRESULT CGUIScrollingLabel::Load(TiXmlElement* element, uint32_t flags) {
  // The label first: its Release would otherwise empty the wide label just loaded.
  const HRESULT result = CGUILabel::Load(element, flags);
  if (m_wideLabel) m_wideLabel->Load(element, flags);
  Measure();
  return result;
}

HRESULT CGUIScrollingLabel::Load(TiXmlElement* element, const wchar_t* defaultModelFile,
                                 const wchar_t* defaultTriggerFile, const wchar_t* defaultKeyText, uint32_t flags) {
  const HRESULT result = CGUILabel::Load(element, defaultModelFile, defaultTriggerFile, defaultKeyText, flags);
  Measure();
  if (!element) return result;
  // A second load replaces the parts of the first.
  DeleteParts();
  if (TiXmlElement* additional = element->FirstChildElementUpper("Additional")) {
    if (TiXmlElement* slider = additional->FirstChildElementUpper("Slayder")) {
      m_slider = new CGUISlayder(nullptr);
      if (m_slider->Load(slider, m_defaultModelFile.c_str(), m_defaultTriggerFile.c_str(), m_defaultKeyText.c_str(),
                         flags | 0x8) < 0) {
        delete m_slider;
        m_slider = nullptr;
        ZEL_LOG_INFO("", kSource, L"ERROR Load Slider in CGUIScrollingLabel. DefaultFileModel = %ls",
                     m_defaultModelFile.c_str());
      }
    }
    if (TiXmlElement* wide = additional->FirstChildElementUpper("WideLabel")) {
      // The wide label is loaded from the same element as this label, so its own LoadName has to
      // be written into that element first. This label has already loaded by then and keeps its
      // own; the caller's element keeps the new value.
      if (const zelxml::TiXmlAttribute* name = wide->FindAttributeUpper("LoadName")) {
        const std::wstring loadName = name->ValueUtf8() ? name->ValueUtf8() : L"";
        element->RemoveAttributeUpper("LoadName");
        element->SetAttribute("LoadName", loadName);
      }
      m_wideLabel = new CGUILabel(nullptr);
      if (m_wideLabel->Load(element, m_defaultModelFile.c_str(), m_defaultTriggerFile.c_str(),
                            m_defaultKeyText.c_str(), flags | 0x2100FF) < 0) {
        delete m_wideLabel;
        m_wideLabel = nullptr;
        ZEL_LOG_INFO("", kSource, L"ERROR Load WideLabel in CGUIScrollingLabel. DefaultFileModel = %ls",
                     m_defaultModelFile.c_str());
      }
    }
  }
  // Parts made just now have missed earlier alpha calls, so the current alpha is handed out again.
  SetMaxAlpha(m_maxAlpha);
  CGUILabel::SetAlpha(m_alpha);
  if (m_slider) m_slider->SetAlpha(m_alpha * m_maxAlpha);
  if (m_wideLabel) m_wideLabel->SetAlpha(m_alpha * m_maxAlpha);
  return result;
}

HRESULT CGUIScrollingLabel::Load(const wchar_t* file, uint32_t flags) {
  return LoadOwnFile(*this, file, "ScrollingLabel", flags, kSource);
}

// The wide label is measured first, since it draws a text that fits. If the text is too tall even
// there, this label draws it, so the height is taken again with this label's own layout. The view
// height is the one from the last Measure.
void CGUIScrollingLabel::SetText(const wchar_t* text) {
  CGUILabel::SetText(text);
  if (m_wideLabel) m_wideLabel->SetText(text);
  float width = 0.0f;
  CGUILabel* measured = m_wideLabel ? m_wideLabel : this;
  measured->GetTextLenght(m_textRenderType, 2, width, m_textHeight);
  if (m_textHeight > m_viewHeight) GetTextLenght(m_textRenderType, 2, width, m_textHeight);
  else m_scroll = m_scrollBase = 0.0f;
}

void CGUIScrollingLabel::SetPercentScroll(float p) {
  if (!(m_textHeight > m_viewHeight)) return;
  m_percent = p >= 1.0f ? 1.0f : (p <= 0.0f ? 0.0f : p);
  // Both offsets are set, so that the next drag starts from here. With a text of 300, a view of
  // 100 and a first line of 20 plus 5, the range is 225 and p = 0.5 gives 112.5.
  m_scroll = m_scrollBase = ScrollRange() * m_percent;
}

void CGUIScrollingLabel::ToTopText() { m_toTop = m_textHeight > m_viewHeight ? 1 : 0; }

HRESULT CGUIScrollingLabel::Update(float frameTime, CMouseCursor* cursor) {
  const HRESULT result = CGUILabel::Update(frameTime, cursor);
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  if (m_viewHeight >= m_textHeight || !cursor || !mouse) return result;
  if (m_toTop) {
    m_animation += frameTime * kToTopRate;
    // Linear from the starting offset: with a base of 200, 0.1 s gives a progress of 0.25 and an
    // offset of 150.
    m_scroll = (1.0f - m_animation) * m_scrollBase;
    if (m_animation >= 1.0f) {
      m_scroll = m_scrollBase = m_animation = m_percent = 0.0f;
      m_toTop = 0;
    }
  }
  if (m_trigger && (GetTrigger()->GetEvent() & GUI_EVENT_MOUSE_MOVE) &&
      mouse->IsButton(0, zelcore::BUTTON_STATE_PRESSED)) {
    m_dragging = 1;
    m_dragStart = cursor->GetPosition3D(1).z;
  }
  // The distance is taken from where the drag began, not from the last frame, and the trigger is
  // no longer asked, so a drag goes on outside the label. The offset is not limited here; the
  // spring corrects it after the release.
  if (m_dragging) {
    const float d = cursor->GetPosition3D(1).z - m_dragStart;
    m_scroll = m_scrollBase + d;
    // Once set, this stays until the release, so dragging back to the start does not turn the drag
    // into a click.
    if (!m_moved && std::fabs(d) >= kDragThreshold) m_moved = 1;
  }
  if (mouse->IsButton(0, zelcore::BUTTON_STATE_RELEASED)) {
    m_dragging = 0;
    m_scrollBase = m_scroll;
    if (m_moved) {
      // Taken by the drag: no control updated later in this frame sees a click.
      mouse->ClearStateButton(0, zelcore::BUTTON_STATE_RELEASED);
      m_moved = 0;
    }
  }
  if (!m_dragging) {
    // With a range of 225 the limit is 226. A text released at 246 is at 236 after 0.1 s and rests
    // at 226, which no longer counts as past the limit.
    const float limit = ScrollRange() + 1.0f;
    if (m_scroll < 0.0f) {
      m_animation += frameTime * kSpringRate;
      m_scroll = (1.0f - m_animation) * m_scrollBase;
      if (m_animation >= 1.0f) m_scroll = m_scrollBase = m_animation = m_percent = 0.0f;
    } else if (m_scroll > limit) {
      m_animation += frameTime * kSpringRate;
      m_scroll = (1.0f - m_animation) * m_scrollBase + limit * m_animation;
      if (m_animation >= 1.0f) {
        m_scroll = m_scrollBase = limit;
        m_animation = 0.0f;
      }
    }
    if (m_animation == 0.0f) return result;
  }
  const float range = ScrollRange();
  float percent = range != 0.0f ? m_scroll / range : 0.0f;
  // Written as a negation so that NaN becomes 0 too; an offset past either end shows the slider at
  // that end.
  if (!(percent > 0.0f)) percent = 0.0f;
  if (percent > 1.0f) percent = 1.0f;
  m_percent = percent;
  if (m_slider) m_slider->SetPoint(m_percent);
  return result;
}

HRESULT CGUIScrollingLabel::Render() {
  if (!GetVisible()) return 0;
  if (m_textHeight <= m_viewHeight) return m_wideLabel ? m_wideLabel->Render() : CGUILabel::Render();
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return ZEL_FAIL(E_FAIL, "", kSource, L"Null memory\n");
  // The text laid out from a top moved up by the offset, shown only inside the text rectangle.
  zelmath::Rect2<float> draw = m_info.Rect;
  // Only the layout rectangle moves. The unmoved m_info.Rect is passed as well and cuts off what
  // has scrolled out.
  draw.top = m_info.Rect.top + m_scroll;
  const bool wrapped = m_info.fPerenos != 0;
  SetTextTransform();
  if (render->RenderText(m_font, m_textRenderType, 2, draw, GetTextPerenos(), m_info.Rect, m_info.Color,
                         m_info.Effect, m_info.ColorEffect,
                         wrapped ? (m_info.Orientation & ~uint32_t(4)) : m_info.Orientation) < 0)
    ZEL_LOG_ERROR("", kSource, L"Draw default text.");
  if (m_slider) m_slider->Render();
  return 0;
}

}  // namespace zelgame
