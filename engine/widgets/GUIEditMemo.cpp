/*
 * Keeps an editable text in a CMemo line model and draws the rows that the model shows. Edits,
 * clicks and slider moves change the model first; m_display, the string Render draws, is then
 * refreshed from VisibleText, and m_dirty asks UpdateCursor to rebuild the caret quad. Update runs
 * this chain in a fixed order: base update, click or keys, slider, caret. Text reaches the model
 * through SetText once LoadProperty has set m_ready; before that it is parked in m_display.
 */
#include "widgets/GUIEditMemo.h"

#include <cmath>

#include "core/BaseInputKeyboard.h"
#include "core/BaseInputMouse.h"
#include "core/DebugLog.h"
#include "core/InputKeyboardWinPC.h"
#include "core/InputMouseWinPC.h"
#include "core/xml/XmlElement.h"
#include "gui/GUISlayder.h"
#include "gui/MouseCursor.h"
#include "render/BaseRenderSystem.h"
#include "scene/MatrixRoutines.h"
#include "scene/TriggerMouse3D.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\Gui\\GUIEditMemo";
typedef zelmath::Vec3<float> V3;

// Windows virtual-key codes, in the form that IsVKey and the edit key table take.
enum : uint8_t { VK_BACK_KEY = 8, VK_RETURN_KEY = 13, VK_ESCAPE_KEY = 27, VK_END_KEY = 35, VK_HOME_KEY = 36,
                 VK_LEFT_KEY = 37, VK_UP_KEY = 38, VK_RIGHT_KEY = 39, VK_DOWN_KEY = 40, VK_DELETE_KEY = 46 };

}  // namespace

CGUIEditMemo::CGUIEditMemo(CGUIBaseObject* parent) : CGUIEditBox(parent), m_memo(new CMemo()) {}

CGUIEditMemo::~CGUIEditMemo() { CGUIEditMemo::Release(0); }

// ---- loading ----

HRESULT CGUIEditMemo::Load(const wchar_t* file, uint32_t flags) {
  return LoadOwnFile(*this, file, "EditMemo", flags, kSource);
}

HRESULT CGUIEditMemo::LoadProperty(TiXmlElement* element, int root, uint32_t flags) {
  // Cleared first, because a SetText made while the base class reads the description must park its
  // text in m_display and not touch a model that has no font or rectangle yet.
  m_ready = false;
  if (CGUIEditBox::LoadProperty(element, 0, flags) < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"Load edit info.");
  TiXmlElement* property = element->FirstChildElementUpper("Property");
  if (!property) return 0;
  if (TiXmlElement* slider = property->FirstChildElementUpper("Slayder")) {
    m_slider = new CGUISlayder(this);
    if (m_slider->Load(slider, GetDefaultFileModel(), GetDefaultTriggerModel(), GetDefaultKeyText(), flags) < 0)
      ZEL_LOG_ERROR("", kSource, L"Load slayder for list box.");
    // The slider's point is a share of the hidden rows, so its range is fixed at 0 to 1;
    // UpdateMemo and Update convert between that share and a row number.
    m_slider->SetName(L"Slayder");
    m_slider->SetPointMin(0.0f);
    m_slider->SetPointMax(1.0f);
    m_slider->SetPoint(0.0f);
    AddChild(m_slider);
    m_plus = m_slider->GetChild(L"BPlus");
    m_minus = m_slider->GetChild(L"BMinus");
  }
  if (root) {
    Vec3 origin(0.0f, 0.0f, 0.0f);
    KorectOpornPoint(origin, this);
  }
  UpdateTempMatrix();
  // The description's text was set before the line model existed: it waits in the display.
  const std::wstring text = m_display;
  m_memo->SetRenderType(GetTypeTextRender(0));
  m_memo->Init(m_font, m_infoDefault.Rect, m_infoDefault.Orientation, m_slider != nullptr);
  m_ready = true;
  // With m_ready set this fills the model, and UpdateMemo then overwrites m_display, which is why
  // the parked text was copied out first.
  SetText(text.c_str());
  SetMaxAlpha(m_maxAlpha);
  SetAlpha(m_alpha);
  return 0;
}

int CGUIEditMemo::Load(uint32_t flags) {
  m_memo->LoadFont(flags);
  return CGUIEditBox::Load(flags);
}

int CGUIEditMemo::UnLoad(uint32_t flags) {
  m_memo->UnLoadFont(flags);
  return CGUIEditBox::UnLoad(flags);
}

HRESULT CGUIEditMemo::Release(int mode) {
  // The slider and its buttons are children of this object; the pointers are dropped before the
  // base class releases, so nothing here can reach them afterwards.
  m_slider = nullptr;
  m_plus = nullptr;
  m_minus = nullptr;
  m_ready = false;
  if (m_memo) m_memo->Init(zelcore::CFont(), zelmath::Rect2<float>(), 0, 0);
  return CGUIEditBox::Release(mode);
}

HRESULT CGUIEditMemo::ReInit() {
  CGUIEditBox::ReInit();
  ReInitMemo();
  return 0;
}

// Rebuilds the line model after a change of font, rectangle or orientation. The text is held in a
// string of its own across Init and set again, so that the rows are broken anew with the new
// measures.
void CGUIEditMemo::ReInitMemo() {
  const std::wstring kept = m_memo->GetText();
  m_memo->SetRenderType(GetTypeTextRender(0));
  m_memo->Init(m_font, m_infoDefault.Rect, m_infoDefault.Orientation, m_slider != nullptr);
  m_memo->SetText(kept.c_str());
  m_dirty = 1;
  UpdateMemo();
  UpdateCursor(0.0f);
}

// ---- text ----

void CGUIEditMemo::AddChar(wchar_t ch) {
  // A line feed has no need of a glyph in the font, so it is let through by name; other characters
  // the font lacks are dropped.
  if (!m_font.IsChar(ch) && ch != L'\n') return;
  m_memo->AddChar(ch);
  m_dirty = 1;
}

// A back of 1 is the Backspace key and 0 the Delete key, as UpdateEdit's table passes them. Like
// AddChar and MoveCursor, this changes the model alone: the caller must run UpdateMemo before the
// rows drawn follow.
void CGUIEditMemo::DeleteChar(int back) {
  m_memo->DeleteChar(back);
  m_dirty = 1;
}

void CGUIEditMemo::MoveCursor(MOVE_CURSOR move) {
  m_memo->MoveCursor(int(move));
  m_dirty = 1;
}

// The whole text from the model, whereas m_display holds just the visible rows.
const wchar_t* CGUIEditMemo::GetText() const { return m_memo->GetText(); }

const wchar_t* CGUIEditMemo::GetTextOneLine(int escape) { return m_memo->GetTextOneLine(escape); }

void CGUIEditMemo::SetText(const wchar_t* text) {
  if (!m_ready) {
    m_display = text ? text : L"";
    return;
  }
  m_memo->SetText(text);
  m_dirty = 1;
  UpdateMemo();
  UpdateCursor(0.0f);
}

void CGUIEditMemo::SetFont(const zelcore::CFont& font) {
  m_font = font;
  if (m_ready) ReInitMemo();
}

HRESULT CGUIEditMemo::SetOrientationText(ETypeText type, uint32_t orientation) {
  CGUIEditBox::SetOrientationText(type, orientation);
  if (!m_ready) return 0;
  // These three types rebuild the line model; for another type a refresh of the visible rows is
  // enough.
  if (type == TXT_DEFAULT || type == TXT_DISABLE || type == TXT_FOCUS)
    ReInitMemo();
  else
    UpdateMemo();
  return 0;
}

void CGUIEditMemo::CorectMemoFirstLine(int first) {
  m_memo->SetFirstLine(first);
  // The rows shown follow the first row; the slider that moved it stays where it is.
  m_display = m_memo->VisibleText();
  m_dirty = 1;
}

void CGUIEditMemo::UpdateMemo() {
  m_display = m_memo->VisibleText();
  const int hidden = m_memo->GetCountLine() - m_memo->GetCountVisibleLine();
  // With 14 lines and 4 visible, 10 are hidden; first row 3 gives f = 0.3. A point from 0.3 up to
  // 0.4 already stands for that row and is left alone, so a drag is not snapped to row steps. When
  // the text fits, hidden is 0 or less and the division is skipped.
  if (m_slider && hidden > 0) {
    const float f = float(m_memo->GetFirstLine()) / float(hidden);
    const float point = m_slider->GetPoint();
    if (point < f || point >= f + 1.0f / float(hidden)) m_slider->SetPoint(f);
  }
  m_dirty = 1;
}

// ---- input ----

uint32_t CGUIEditMemo::HandleKeyboard() {
  if (!m_focus) return 0;
  zelcore::CBaseInputKeyboard* keyboard = zelcore::CGlobalKeyboardGetInstance();
  if (!keyboard) return 0;
  // The held state counts only without the pressed state, so the key has to stay down past its
  // first press before the event is returned.
  const bool escapeHeld = keyboard->IsVKey(VK_ESCAPE_KEY, zelcore::KEY_STATE_HELD) &&
                          !keyboard->IsVKey(VK_ESCAPE_KEY, zelcore::KEY_STATE_PRESSED);
  return escapeHeld ? uint32_t(GUI_EVENT_MOUSE_CLICK_NO_CLIENT) : 0u;
}

bool CGUIEditMemo::UpdateEdit(float) {
  // The third value depends on the action: the character to add, the caret move, or the back
  // argument of DeleteChar.
  static const SEditKey kKeys[] = {
      {VK_RETURN_KEY, SEditKey::EDIT_ADD, L'\n'},       {VK_LEFT_KEY, SEditKey::EDIT_MOVE, MC_LEFT},
      {VK_RIGHT_KEY, SEditKey::EDIT_MOVE, MC_RIGHT},     {VK_UP_KEY, SEditKey::EDIT_MOVE, MC_UP},
      {VK_DOWN_KEY, SEditKey::EDIT_MOVE, MC_DOWN},       {VK_HOME_KEY, SEditKey::EDIT_MOVE, MC_LINE_START},
      {VK_END_KEY, SEditKey::EDIT_MOVE, MC_LINE_END},    {VK_DELETE_KEY, SEditKey::EDIT_DELETE, 0},
      {VK_BACK_KEY, SEditKey::EDIT_DELETE, 1},
  };
  const bool changed = RunEditKeys(kKeys, int(sizeof kKeys / sizeof kKeys[0]));
  if (changed) UpdateMemo();
  return changed;
}

HRESULT CGUIEditMemo::Update(float frameTime, CMouseCursor* cursor) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!GetVisible() || !render) return 0;
  // The slider point and first row are noted before the base update, so that a change made during
  // it can be told apart below.
  const float point = m_slider ? m_slider->GetPoint() : 0.0f;
  const int firstBefore = m_memo->GetFirstLine();
  // Calls CGUIBackground and passes over the edit box's own Update, since clicks and keys are
  // handled here against the line model.
  CGUIBackground::Update(frameTime, cursor);
  bool changed = false;
  if (m_trigger && (m_trigger->GetEvent() & GUI_EVENT_MOUSE_CLICK)) {
    V3 pointer(0.0f, 0.0f, 0.0f);
    if (cursor) {
      const zelmath::Vec2<float> p = cursor->GetPosition2D(1);
      pointer = V3(p.x, p.y, 0.0f);
    } else if (zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance()) {
      pointer = mouse->GetMousePositionf();
    }
    // The inverse matrix takes the pointer into the memo's own space, where the text rectangle is
    // defined.
    Mat4 inverse;
    zelmath::Inverse(inverse, GetTempMatrix3D());
    const V3 local =
        inverse.TransformPoint(V3(render->Convert2DToX3D(pointer.x, 0), 0.0f, render->Convert2DToZ3D(pointer.y, 0)));
    const zelmath::Rect2<float>& rect = m_infoDefault.Rect;
    // The model counts right and down from the rectangle's top left corner, while z grows upwards.
    // With left 10 and top 200, a local point of x 35 and z 180 becomes (25, 20).
    m_memo->OnClick(local.x - rect.left, rect.top - local.z);
    m_dirty = 1;
    UpdateMemo();
    changed = true;
  } else if (m_focus) {
    changed = UpdateEdit(frameTime);
  }
  // After an edit or click UpdateMemo may itself have moved the slider; testing changed keeps that
  // from being read as a drag.
  if (!changed && m_slider && m_slider->GetPoint() != point) {
    const int hidden = m_memo->GetCountLine() - m_memo->GetCountVisibleLine();
    // The fraction is cut off: with 10 hidden rows a point of 0.37 gives row 3, and 1.0 gives row
    // 10, the last page. A negative hidden count ends as row 0.
    const int first = std::max(0, int(m_slider->GetPoint() * float(hidden)));
    if (first != m_memo->GetFirstLine()) CorectMemoFirstLine(first);
  } else if (!changed && m_memo->GetFirstLine() != firstBefore) {
    // The caret moved the rows shown.
    UpdateMemo();
  }
  UpdateCursor(frameTime);
  return 0;
}

// ---- caret and drawing ----

void CGUIEditMemo::UpdateCursor(float frameTime) {
  // While the caret is outside the visible rows m_dirty stays set, so the quad is rebuilt once the
  // caret comes back into view.
  if (m_dirty && m_memo->IsCursorVisible()) {
    V3 at;
    m_memo->GetCursorPosition(at);
    const zelmath::Rect2<float>& rect = m_infoDefault.Rect;
    // The caret description is placed around the middle of its row, as the edit box's is
    // around the middle of its line.
    const float x = rect.left + at.x;
    // With top 200, a row offset of 20 and a line height of 20, the caret's middle lies at 170.
    const float z = rect.top - at.y - m_memo->GetLineHeight() / 2.0f;
    const zelmath::Rect2<float>& c = m_cursorInfo.Rect;
    m_cursorQuad[0] = {c.left + x, 0.0f, c.top + z, 0};
    m_cursorQuad[1] = {c.left + x, 0.0f, c.bottom + z, 0};
    m_cursorQuad[2] = {c.right + x, 0.0f, c.top + z, 0};
    m_cursorQuad[3] = {c.right + x, 0.0f, c.bottom + z, 0};
    m_dirty = 0;
  }
  BlinkCursor(frameTime, -1.0f);
}

HRESULT CGUIEditMemo::Render() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!GetVisible() || !render) return 0;
  // Skips the edit box's Render, because the text drawn here is the joined rows and uses
  // m_infoDefault whether or not the memo has focus.
  CGUIBackground::Render();
  const int type = GetTypeTextRender(0);
  if (type == 1)
    render->SetTransform3DWorld2D(&GetDrawMatrix(), 0);
  else
    render->SetTransform2DWorld2D(&GetScreenMatrix(), 0);
  const SInitInfoText& info = m_infoDefault;
  if (render->RenderText(m_font, type, 2, info.Rect, m_display.c_str(), 0, info.Color, info.Effect, info.ColorEffect,
                         info.Orientation) < 0)
    ZEL_LOG_ERROR("", kSource, L"Draw focus text.");
  if (!m_focus || !m_memo->IsCursorVisible()) return 0;
  return RenderCursor();
}

}  // namespace zelgame
