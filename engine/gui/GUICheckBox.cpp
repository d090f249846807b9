/*
 * Implements a two-state box from a background, a tick background and a title label. LoadProperty
 * or the copy assignment creates the parts and hands them to the child list, after which the
 * members are plain pointers that are nulled and not deleted here. Update flips the state on a
 * mouse release, Render shows the tick just for its own draw call, and GetRectTrigger merges the
 * parts into one hit area.
 */
#include "gui/GUICheckBox.h"

#include <algorithm>
#include <cmath>

#include "core/DebugLog.h"
#include "core/xml/XmlElement.h"
#include "gui/GUILabel.h"
#include "scene/TriggerMouse3D.h"
#include "scene/ZELFactory.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\Gui\\GUICheckBox";
typedef zelmath::Rect2<float> Rect;

}  // namespace

CGUICheckBox::CGUICheckBox(CGUIBaseObject* parent) : CGUIBackground(parent) {}

CGUICheckBox::CGUICheckBox(const CGUICheckBox& other) : CGUIBackground(other) { *this = other; }

CGUICheckBox& CGUICheckBox::operator=(const CGUICheckBox& other) {
  if (this == &other) return *this;
  Release(0);
  CGUIBackground::operator=(other);
  // The clones still lack a place in this box; RegisterPart below sets their parent and name and
  // adds them to the child list.
  m_tick = ZELFactory::GetInst()->Clone(other.m_tick);
  m_title = ZELFactory::GetInst()->Clone(other.m_title);
  m_ticked = other.m_ticked;
  RegisterPart(m_tick, L"Check");
  RegisterPart(m_title, L"Title");
  return *this;
}

CGUICheckBox::~CGUICheckBox() {
  m_tick = nullptr;
  m_title = nullptr;
  CGUIBackground::Release(0);
}

void CGUICheckBox::RegisterPart(CGUIBaseObject* part, const wchar_t* name) {
  if (!part) return;
  part->SetParentObject(this);
  part->SetName(name);
  AddChild(part);
}

HRESULT CGUICheckBox::Release(int mode) {
  m_ticked = 0;
  // The pointers are forgotten before the base releases its children, so none is left dangling.
  m_tick = nullptr;
  m_title = nullptr;
  return CGUIBackground::Release(mode);
}

int CGUICheckBox::Load(uint32_t flags) { return CGUIBackground::Load(flags); }

int CGUICheckBox::UnLoad(uint32_t flags) { return CGUIBackground::UnLoad(flags); }

void CGUICheckBox::SetAlpha(float alpha) { CGUIBackground::SetAlpha(alpha); }

void CGUICheckBox::SetVisible(int visible) {
  if (m_title) m_title->SetVisible(visible);
  m_visible = visible;
}

void CGUICheckBox::SetCheck(int check) { m_ticked = check; }

int CGUICheckBox::GetCheck() const { return m_ticked; }

HRESULT CGUICheckBox::Load(const wchar_t* file, uint32_t flags) {
  return LoadOwnFile(*this, file, "CheckBox", flags, kSource);
}

HRESULT CGUICheckBox::LoadProperty(TiXmlElement* element, int root, uint32_t flags) {
  if (CGUIBackground::LoadProperty(element, 0, flags) < 0)
    return ZEL_FAIL(E_FAIL, "", kSource, L"Load background object check box.");
  TiXmlElement* property = element->FirstChildElementUpper("Property");
  if (!property) return 0;
  const wchar_t* model = GetDefaultFileModel();
  const wchar_t* trigger = GetDefaultTriggerModel();
  const wchar_t* key = GetDefaultKeyText();
  if (TiXmlElement* check = property->FirstChildElementUpper("Check")) {
    m_tick = new CGUIBackground(this);
    if (m_tick->Load(check, model, trigger, key, flags) < 0) ZEL_LOG_ERROR("", kSource, L"Load check for check box");
    m_tick->SetName(L"Check");
    // Hidden from the start; Render switches it on only while drawing it.
    m_tick->SetVisible(0);
    AddChild(m_tick);
  }
  if (TiXmlElement* title = property->FirstChildElementUpper("Title")) {
    m_title = new CGUILabel(this);
    if (m_title->Load(title, model, trigger, key, flags) < 0) ZEL_LOG_ERROR("", kSource, L"Load title for check box");
    m_title->SetName(L"Title");
    AddChild(m_title);
  }
  UpdateTempMatrix();
  if (root) {
    Vec3 origin(0.0f, 0.0f, 0.0f);
    KorectOpornPoint(origin, this);
  }
  CGUIBaseObject::SetMaxAlpha(m_maxAlpha);
  CGUIBackground::SetAlpha(m_alpha);
  return 0;
}

HRESULT CGUICheckBox::Update(float frameTime, CMouseCursor* cursor) {
  CGUIBackground::Update(frameTime, cursor);
  // The base Update has to run first, because the event bits tested here belong to the current
  // frame only after it.
  if (m_event & GUI_EVENT_MOUSE_UP) {
    m_ticked = m_ticked == 0 ? 1 : 0;
    // Only this box's own word: the notified word the parent reads stays as it was.
    m_event |= GUI_EVENT_CHECK_CHANGE;
    // The state is already flipped at this point, so GetCheck returns the new value during the
    // notification.
    CheckChange(this, cursor);
  }
  return 0;
}

HRESULT CGUICheckBox::Render() {
  if (!GetVisible()) return 0;
  CGUIBackground::Render();
  if (m_ticked && m_tick) {
    m_tick->SetVisible(1);
    m_tick->Render();
    m_tick->SetVisible(0);
  }
  return 0;
}

Rect CGUICheckBox::GetRectTrigger(int space, int mode) {
  if (space == 0 || space == 1) {
    // The merged area is worked out in space 2 with the requested mode, then projected with mode 0
    // so the transform is not applied twice.
    Rect world = GetRectTrigger(2, mode);
    return GetRect2DPr(space, world, 0);
  }
  if (space != 2) return Rect();
  // The limits start inside out, so the first real part replaces them through min and max. Top is
  // the larger vertical value.
  float left = 10000.0f, top = -10000.0f, right = -10000.0f, bottom = 10000.0f;
  if (m_title) {
    float w = 0.0f, h = 0.0f;
    m_title->GetTextLenght(2, w, h);
    const uint32_t align = m_title->GetOrientationText();
    const Rect r = m_title->GetRectTrigger(2, 2);
    left = r.left;
    top = r.top;
    right = r.right;
    bottom = r.bottom;
    // The label's area is narrowed to its text width. With an area from 0 to 10 and a text width
    // of 4, bit 1 centres it at 3 to 7, bit 2 puts it at 6 to 10, and otherwise it spans 0 to 4.
    if (align & 1) {
      const float c = r.left + std::fabs(r.right - r.left) * 0.5f;
      left = c - w * 0.5f;
      right = c + w * 0.5f;
    } else if (align & 2) {
      left = r.right - w;
    } else {
      right = r.left + w;
    }
  }
  if (m_tick) {
    const Rect r = m_tick->GetRectTrigger(2, 2);
    // An axis whose two edges are both zero counts as having no extent and must not pull the area
    // towards the origin.
    if (r.left != 0.0f || r.right != 0.0f) {
      left = std::min(left, r.left);
      right = std::max(right, r.right);
    }
    if (r.top != 0.0f || r.bottom != 0.0f) {
      top = std::max(top, r.top);
      bottom = std::min(bottom, r.bottom);
    }
  }
  if (m_trigger) {
    const Rect r = m_trigger->GetRect(2, 2);
    left = std::min(left, r.left);
    right = std::max(right, r.right);
    top = std::max(top, r.top);
    bottom = std::min(bottom, r.bottom);
  }
  // An untouched start value means that no part supplied an extent.
  if (left == 10000.0f) return Rect();
  Rect out(left, top, right, bottom);
  if (mode == 2) return GetRectAddLocationTransform3DPr(out);
  if (mode != 0) return GetRectAddTransform3DPr(out);
  // Width and height are filled in here only for mode 0; the other modes return through the
  // transform helpers above.
  out.width = std::fabs(right - left);
  out.height = std::fabs(bottom - top);
  return out;
}

}  // namespace zelgame
