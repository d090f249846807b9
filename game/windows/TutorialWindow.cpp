/*
 * Shows a picture book of fifteen pages, one picture and one text at a time, and slides between
 * neighbouring pages. Loading collects the child controls by name and works out three anchor
 * points for the slide. PrevPage and NextPage, also reached through script commands, only choose a
 * target page; Update then moves, scales and fades both pages and makes the target current at the
 * end. m_targetPage is the shared switch: it is -1 at rest, and while it holds a page no other
 * turn can start. Render draws the pictures itself after the rest of the window, cut by a depth
 * mask.
 */
#include "windows/TutorialWindow.h"

#include <algorithm>
#include <cstdio>

#include "core/ScriptFunctions.h"
#include "gui/GUIBackground.h"
#include "gui/GUILabel.h"
#include "gui/TextManager.h"
#include "render/BaseRenderSystem.h"
#include "scene/StaticObject3D.h"
#include "windows/ColourWrites.h"

namespace Interface {

namespace {

const wchar_t kTexts[] = L"k_tutorial_window";
const int32_t kPages = 15;
// Turn progress gained per unit of frameTime: progress runs from 0 to 1, so a whole turn takes 1 /
// 2.5 = 0.4 units.
const float kTurnSpeed = 2.5f;
// How far beyond each button's x the slide begins or ends.
const float kAnchorReach = 100.0f;

// Null when the child is absent or is not a label, so callers test the result before use.
zelgame::CGUILabel* Label(const CAnimatedWindow& window, const wchar_t* name) {
  return dynamic_cast<zelgame::CGUILabel*>(window.GetChild(name));
}

// Needs a non-null object; the callers check.
void SetScaleXZ(zelgame::CBaseStaticObject* object, float scale) {
  object->SetScaleX(scale);
  object->SetScaleZ(scale);
}

}  // namespace

CTutorialWindow::CTutorialWindow() {
  m_layer = 4;
  m_states = {16, 32, 8};
  zelgame::CScriptFunctions* script = zelgame::CGlobalScriptSystemGetInstance();
  if (!script) return;
  // The handlers capture nothing, which lets the unary plus turn them into plain function
  // pointers. Each therefore looks the window up when it runs, and does nothing if there is none.
  script->AddCommand(L"TW_Close", +[](const zelgame::CBaseObject*) {
    if (CTutorialWindow* window = Instance()) window->Hide();
  });
  script->AddCommand(L"TW_Left", +[](const zelgame::CBaseObject*) {
    if (CTutorialWindow* window = Instance()) window->PrevPage();
  });
  script->AddCommand(L"TW_Right", +[](const zelgame::CBaseObject*) {
    if (CTutorialWindow* window = Instance()) window->NextPage();
  });
}

// The base call comes first because the lookups below need the form's children to exist. A missing
// child leaves a null pointer, which the other methods tolerate.
HRESULT CTutorialWindow::LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) {
  const HRESULT result = CAnimatedWindow::LoadProperty(element, root, flags);
  m_leftButton = GetChild(L"BtnLeftMini");
  m_rightButton = GetChild(L"BtnRightMini");
  m_textLabel = Label(*this, L"LblText");
  m_nextTextLabel = Label(*this, L"LblTextNext");
  m_pageLabel = Label(*this, L"LblNumber");
  if (m_nextTextLabel) m_nextTextLabel->SetAlpha(0.0f);
  // The first page has nothing before it; NextPage enables the button again.
  if (m_leftButton) m_leftButton->SetEnable(0);
  m_pageCount = kPages;
  m_pages.assign(size_t(kPages), SPage());
  // Names count from 1 and slots from 0, with two digits padded by a zero: n = 3 fills m_pages[2]
  // from "BkgIco_03" and "t_tw_text_03".
  for (int32_t n = 1; n <= kPages; ++n) {
    wchar_t name[32];
    std::swprintf(name, 32, L"BkgIco_%.2d", n);
    SPage& page = m_pages[size_t(n - 1)];
    if (auto* background = dynamic_cast<zelgame::CGUIBackground*>(GetChild(name))) {
      // The window draws the pictures itself, cut by the mask.
      background->SetVisible(0);
      page.picture = background->GetModel(zelgame::TT_DEFAULT);
      if (page.picture) page.picture->SetAlpha(0.0f);
    }
    std::swprintf(name, 32, L"t_tw_text_%.2d", n);
    page.textKey = name;
  }
  m_currentPage = 0;
  m_targetPage = -1;
  m_turnProgress = 0.0f;
  ShowText(m_textLabel, 0);
  // The anchors are taken from the loaded layout: the buttons give the outer x positions, the
  // first picture gives the resting place.
  if (m_leftButton) m_leftAnchor = m_leftButton->GetPosition3D();
  if (m_pages[0].picture) m_middleAnchor = m_pages[0].picture->GetPosition3D();
  if (m_rightButton) m_rightAnchor = m_rightButton->GetPosition3D();
  // With y and z shared by all three anchors, a picture slides along x only. The middle anchor
  // must be read before this.
  for (Vec3* anchor : {&m_leftAnchor, &m_rightAnchor}) {
    anchor->y = m_middleAnchor.y;
    anchor->z = m_middleAnchor.z;
  }
  // A left button at x = -50 gives an anchor at -150; the right one moves outward the same way.
  m_leftAnchor.x -= kAnchorReach;
  m_rightAnchor.x += kAnchorReach;
  // Cleared first, so that loading a form without the mask keeps no pointer from an earlier load.
  m_mask = nullptr;
  if (auto* mask = dynamic_cast<zelgame::CGUIBackground*>(GetChild(L"BkgAlpha"))) {
    mask->SetVisible(0);
    m_mask = mask->GetModel(zelgame::TT_DEFAULT);
    if (m_mask) {
      m_mask->SetScaleX(1.8f);
      // In front of the pictures, so that its depth hides what slides beyond its window.
      m_mask->SetPositionY3D(m_middleAnchor.y + 5.0f);
    }
  }
  return result;
}

// Null for a page outside the list, which covers the -1 of an idle m_targetPage, and for a page
// whose picture was not found.
zelgame::CBaseStaticObject* CTutorialWindow::Picture(int32_t page) const {
  return page >= 0 && page < static_cast<int32_t>(m_pages.size()) ? m_pages[size_t(page)].picture : nullptr;
}

// A missing text manager or key empties the label, so it never keeps the text of another page.
void CTutorialWindow::ShowText(zelgame::CGUILabel* label, int32_t page) {
  if (!label || page < 0 || page >= static_cast<int32_t>(m_pages.size())) return;
  zelgame::CTextManager* texts = zelgame::CGlobalTextManagerGetInstance();
  const wchar_t* text = texts ? texts->GetText(kTexts, m_pages[size_t(page)].textKey.c_str()) : nullptr;
  label->SetText(text ? text : L"");
}

// Expects a valid page index from the callers. The target is set before OnActivate runs, so the
// page number changes as the turn starts, not when it ends.
void CTutorialWindow::BeginTurn(int32_t target) {
  m_targetPage = target;
  if (m_nextTextLabel) {
    ShowText(m_nextTextLabel, target);
    m_nextTextLabel->SetAlpha(0.0f);
    if (zelgame::CBaseStaticObject* picture = Picture(target)) picture->SetAlpha(0.0f);
  }
  OnActivate();
}

// A request during a running turn is dropped, not queued. Going from index 1 to 0 disables the
// left button, and the right one is enabled since a later page now exists.
void CTutorialWindow::PrevPage() {
  // A turn past the first page would read page -1.
  if (m_targetPage >= 0 || m_currentPage <= 0) return;
  const int32_t target = m_currentPage - 1;
  if (target < 1 && m_leftButton) m_leftButton->SetEnable(0);
  if (m_rightButton && !m_rightButton->GetEnable()) m_rightButton->SetEnable(1);
  BeginTurn(target);
}

// Mirror of PrevPage: from index 13 the target is 14, the last of 15, so the right button is
// disabled.
void CTutorialWindow::NextPage() {
  // A turn past the last page would read a page that does not exist.
  if (m_targetPage >= 0 || m_currentPage >= m_pageCount - 1) return;
  const int32_t target = m_currentPage + 1;
  if (target >= m_pageCount - 1 && m_rightButton) m_rightButton->SetEnable(0);
  if (m_leftButton && !m_leftButton->GetEnable()) m_leftButton->SetEnable(1);
  BeginTurn(target);
}

void CTutorialWindow::OnActivate() {
  if (!m_pageLabel) return;
  // Shown counting from 1, with the target preferred during a turn: going from index 3 to 4 shows
  // "5/15".
  const int32_t shown = (m_targetPage >= 0 ? m_targetPage : m_currentPage) + 1;
  wchar_t text[32];
  std::swprintf(text, 32, L"%d/%d", shown, static_cast<int>(m_pages.size()));
  m_pageLabel->SetText(text);
}

HRESULT CTutorialWindow::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  if (m_targetPage >= 0) {
    m_turnProgress += kTurnSpeed * frameTime;
    // m_currentPage stays unchanged until the turn ends, so the direction holds for the whole
    // slide. Forward brings the new picture in from the right and sends the old one out to the
    // left.
    const bool forward = m_targetPage > m_currentPage;
    const Vec3& inFrom = forward ? m_rightAnchor : m_leftAnchor;
    const Vec3& outTo = forward ? m_leftAnchor : m_rightAnchor;
    zelgame::CBaseStaticObject* incoming = Picture(m_targetPage);
    zelgame::CBaseStaticObject* outgoing = Picture(m_currentPage);
    const float p = m_turnProgress;
    if (p < 1.0f) {
      // The old page fades twice as fast as the new one appears and is gone halfway. At p = 0.25
      // the old alpha is 0.5 and the new 0.25, with scales 0.875 and 0.625.
      const float fade = std::max(0.0f, 1.0f - 2.0f * p);
      if (incoming) {
        incoming->SetPosition3D(inFrom + (m_middleAnchor - inFrom) * p);
        incoming->SetAlpha(p);
        SetScaleXZ(incoming, 0.5f + 0.5f * p);
      }
      if (m_nextTextLabel) m_nextTextLabel->SetAlpha(p);
      if (outgoing) {
        outgoing->SetPosition3D(m_middleAnchor + (outTo - m_middleAnchor) * p);
        outgoing->SetAlpha(fade);
        SetScaleXZ(outgoing, 1.0f - 0.5f * p);
      }
      if (m_textLabel) m_textLabel->SetAlpha(fade);
    } else {
      // Exact end values are set here because a long frame can overshoot: 0.5 units from rest give
      // p = 1.25. The excess is discarded.
      if (incoming) {
        incoming->SetPosition3D(m_middleAnchor);
        incoming->SetAlpha(1.0f);
        SetScaleXZ(incoming, 1.0f);
      }
      if (outgoing) {
        outgoing->SetPosition3D(outTo);
        outgoing->SetAlpha(0.0f);
        SetScaleXZ(outgoing, 0.0f);
      }
      // The main label takes over the new text at full alpha as the second label is hidden,
      // leaving the second free for the next turn.
      if (m_textLabel && m_nextTextLabel) {
        ShowText(m_textLabel, m_targetPage);
        m_textLabel->SetAlpha(1.0f);
        m_nextTextLabel->SetAlpha(0.0f);
      }
      m_turnProgress = 0.0f;
      // Comes after the text swap, which still needs m_targetPage; resetting that to -1 lets the
      // next turn begin.
      m_currentPage = m_targetPage;
      m_targetPage = -1;
    }
  }
  return CAnimatedWindow::Update(frameTime, cursor);
}

HRESULT CTutorialWindow::Render() {
  const HRESULT result = CAnimatedWindow::Render();
  // The pictures' own backgrounds were made invisible at load, so without a mask none is drawn
  // here.
  if (!m_mask || !GetVisible()) return result;
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (render) render->SetGlobalZEnable(1, true);
  // The mask goes into the depth buffer only: the frame and its buttons, drawn before, show
  // where it hides the pictures.
  SetColourWrites(render, false);
  if (auto* mask = dynamic_cast<zelgame::CStaticObject3D*>(m_mask)) mask->RenderTruncateTexture();
  SetColourWrites(render, true);
  if (zelgame::CBaseStaticObject* picture = Picture(m_currentPage)) picture->Render();
  // During a turn both pages are drawn against the same mask depth.
  if (m_targetPage >= 0) {
    if (zelgame::CBaseStaticObject* picture = Picture(m_targetPage)) picture->Render();
  }
  // The depth test off again, the value pushed above dropped, so the switch's stack is as
  // deep as before the frame.
  if (render) {
    render->PopGlobalZEnable();
    render->SetGlobalZEnable(0, false);
  }
  return result;
}

void CTutorialWindow::ReLoadTexts() {
  CAnimatedWindow::ReLoadTexts();
  // Until a turn ends, the main label still holds the old page's text and the second one the
  // target's, so both are refreshed. At rest the second can stay stale, since BeginTurn refills
  // it.
  if (m_targetPage >= 0) ShowText(m_nextTextLabel, m_targetPage);
  ShowText(m_textLabel, m_currentPage);
}

}  // namespace Interface
