/*
 * Opens and closes a window by moving, fading and scaling it between a start and an end point.
 * Activate and Hide only set the state; Update then carries the motion on frame by frame, so the
 * window must keep being updated until it has closed. The base update, and with it the tooltip
 * logic, runs only in the fully open state. Opening and closing share m_elapsed, which each sets
 * back to zero on finishing.
 */
#include "windows/AnimatedWindow.h"

#include <string>

#include "core/BaseInputMouse.h"
#include "core/InputMouseWinPC.h"
#include "gui/MouseCursor.h"
#include "gui/TextManager.h"
#include "windows/ToolTipsWindow.h"

namespace Interface {

namespace {

const float kHoverRest = 0.1f;
const float kStill = 0.01f;
const wchar_t kTipGroup[] = L"k_tutorial_window";

// An exact zero stands for "no cursor point recorded yet" in UpdateToolTip.
bool IsZero(const zelmath::Vec3<float>& p) { return p.x == 0.0f && p.y == 0.0f && p.z == 0.0f; }

}  // namespace

CAnimatedWindow::CAnimatedWindow(zelgame::CGUIBaseObject* parent) : CWSBase(parent) {}

HRESULT CAnimatedWindow::LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) {
  return CWSBase::LoadProperty(element, root, flags);
}

void CAnimatedWindow::Activate() {
  SetEnable(1);
  m_state = kOpening;
  // Both points take the window's present depth, so the motion changes only X and Z.
  const float depth = GetPosition3D().y;
  m_startPoint.y = depth;
  m_endPoint.y = depth;
  UpdateOpening(0.0f);
  OnActivate();
}

void CAnimatedWindow::Hide() { m_state = kClosing; }

void CAnimatedWindow::HideAndReshow() {
  m_reshow = true;
  Hide();
}

void CAnimatedWindow::SetStartPosition(const Vec3& point) {
  m_startPoint = point;
  SetPosition3D(point);
}

// Progress 0 is the start point, fully transparent; 1 is the end point, opaque. Moving from X 100
// to 300, progress 0.25 gives 150.
void CAnimatedWindow::ApplyProgress() {
  m_currentPoint = m_startPoint + (m_endPoint - m_startPoint) * m_progress;
  m_currentScale = m_startScale + (m_endScale - m_startScale) * m_progress;
  SetPosition3D(m_currentPoint);
  SetAlpha(m_progress);
  SetScale(Vec3(m_currentScale, 1.0f, m_currentScale));
}

void CAnimatedWindow::UpdateOpening(float frameTime) {
  // Progress is taken before the frame time is added, so it trails by one frame: with a duration
  // of 0.5 and frames of 0.25, successive updates show 0, 0.5 and 1. The duration must be above
  // zero.
  m_progress = m_elapsed / m_duration;
  m_elapsed += frameTime;
  if (m_progress >= 1.0f) {
    m_progress = 1.0f;
    m_elapsed = 0.0f;
    m_state = kOpen;
  }
  ApplyProgress();
}

void CAnimatedWindow::UpdateClosing(float frameTime) {
  m_progress = 1.0f - m_elapsed / m_duration;
  m_elapsed += frameTime;
  if (m_progress <= 0.0f) {
    m_progress = 0.0f;
    m_elapsed = 0.0f;
    m_state = kClosed;
  }
  ApplyProgress();
}

HRESULT CAnimatedWindow::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  switch (m_state) {
    case kOpening:
      UpdateOpening(frameTime);
      return 0;
    case kOpen: {
      const HRESULT result = CWSBase::Update(frameTime, cursor);
      UpdateToolTip(frameTime, cursor);
      return result;
    }
    case kClosing:
      UpdateClosing(frameTime);
      return 0;
    case kClosed:
      // The base Hide is named explicitly because this class's own Hide would start the closing
      // again.
      CWSBase::Hide();
      if (m_reshow) {
        CWSBase::Show(nullptr);
        m_reshow = false;
      }
      return 0;
    default:
      return 0;
  }
}

void CAnimatedWindow::UpdateToolTip(float frameTime, zelgame::CMouseCursor* cursor) {
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  if (mouse && mouse->IsActiveTouch()) return;
  if (!m_hovered && cursor) {
    for (int i = 0; i < GetChildCount(); ++i) {
      zelgame::CGUIBaseObject* child = GetChildAt(i);
      if (child && child->GetActive()) {
        // The first active child in index order is taken, and its rest time starts counting on the
        // next update.
        m_hovered = child;
        return;
      }
    }
    return;
  }
  // Once the rest time is reached this block is skipped, so the tip is requested once per hover.
  // Movement does not reset the time, it only adds nothing: at 0.04 s a frame, three still frames
  // are enough.
  if (m_hovered && m_hovered->GetActive() && m_hoverTime < kHoverRest && cursor) {
    const Vec3 at = cursor->GetPosition3D(1);
    if (IsZero(m_lastCursorPoint)) m_lastCursorPoint = at;
    const float moved = (at - m_lastCursorPoint).Length();
    m_lastCursorPoint = at;
    if (moved < kStill) {
      m_hoverTime += frameTime;
      if (m_hoverTime >= kHoverRest) {
        const std::wstring key = std::wstring(L"t_") + (m_hovered->GetName() ? m_hovered->GetName() : L"");
        zelgame::CTextManager* texts = zelgame::CGlobalTextManagerGetInstance();
        const wchar_t* text = texts ? texts->GetText(kTipGroup, key.c_str()) : nullptr;
        if (!text || !*text) {
          // A child without a tip text is released, so the search starts over on the next update.
          m_hovered = nullptr;
          m_hoverTime = 0.0f;
        } else if (CToolTipsWindow* tips = CToolTipsWindow::GetInstance()) {
          tips->ShowAt(at, key, kTipGroup);
        }
      }
    }
    return;
  }
  if (m_hovered && !m_hovered->GetActive()) {
    m_hovered = nullptr;
    m_hoverTime = 0.0f;
    CToolTipsWindow* tips = CToolTipsWindow::Instance();
    if (tips && tips->IsShown()) tips->Hide();
  }
}

}  // namespace Interface
