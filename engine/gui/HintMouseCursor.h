// zelgame::CHintMouseCursor: short hint texts next to the mouse pointer or next to a point of
// the scene, in named styles read from the cursor description ("HintCursor" elements). A style
// has a font, text colours, margins from the pointer, an appear and a disappear move (alpha and
// scale) and optionally a speech bubble ("Podlogka") that carries the text. A hint stays only
// while it is asked for every frame: a Render without a new SetText starts its fade-out. One
// style is on screen at a time; a request for another waits until the current one has faded.
// The mouse cursor owns one and feeds it the pointer. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Mat4.h"
#include "core/Rect2.h"
#include "core/Vec2.h"
#include "core/Vec3.h"
#include "font/Font.h"
#include "widgets/InitInfoText.h"

namespace zelxml {
class TiXmlElement;
}

namespace zelgame {

class CMislya;

// One move of a style: time, and alpha and scale at its start and end (-1: not given).
struct SHintMove {
  float Time = 0;
  float AlphaBeg = -1;
  float ScaleBeg = -1;
  float AlphaEnd = -1;
  float ScaleEnd = -1;
};

struct SHintStyle {
  enum EState : int32_t { HIDDEN = 0, APPEARING = 1, SHOWN = 3, DISAPPEARING = -1 };

  SHintStyle();
  ~SHintStyle();
  SHintStyle(const SHintStyle&) = delete;
  SHintStyle& operator=(const SHintStyle&) = delete;

  // Back to the state before loading (the backing bubble deleted).
  void Reset();
  void DeleteBacking();

  // Show t next to the pointer (an empty t starts the fade-out of a visible hint).
  void Show(const wchar_t* t);
  // Show t at a world point; a, b go to the bubble's orientation.
  void ShowAt(const zelmath::Vec3<float>& at, const wchar_t* t, uint32_t a, uint32_t b);
  // At once: no text, hidden, waiting for a position.
  void Hide();
  // Advances the move; the new state.
  int Animate(float dt);
  void Draw();
  // Next to the pointer at (px, py) in screen pixels.
  void Place(float px, float py);

  zelcore::CFont Font;
  SInitInfoText TextInfo;
  CMislya* Backing = nullptr;
  std::wstring Text;
  std::wstring Name;
  zelmath::Mat4<float> Matrix;
  zelmath::Rect2<float> Margins;
  zelmath::Rect2<float> TextRect;
  SHintMove Appear;
  SHintMove Disappear;
  float PhaseAlphaStart = 0, PhaseAlphaEnd = 0, PhaseScaleStart = 0, PhaseScaleEnd = 0;
  float Alpha = 0, Scale = 0, Remaining = 0;
  int32_t State = HIDDEN;
  int32_t FollowsPointer = 1;
  int32_t Wrap = 0;
  std::wstring BreakString;
  int32_t MaxLength = 400;
  int32_t WaitingForPosition = 0;

 private:
  void StartAppear();
  void StartReAppear();
  void StartShown();
  void StartDisappear();
  void ApplyValues();
};

// Reads one "HintCursor" element into `style` (reset first). False when the style must be
// dropped; the reason is logged (a null element logs nothing).
bool LoadHintCursorStyle(SHintStyle& style, zelxml::TiXmlElement* element);

class CHintMouseCursor {
 public:
  CHintMouseCursor();
  ~CHintMouseCursor();
  CHintMouseCursor(const CHintMouseCursor&) = delete;
  CHintMouseCursor& operator=(const CHintMouseCursor&) = delete;

  // Appends the styles of every "HintCursor" child. 1; 0 for a null element.
  int Load(zelxml::TiXmlElement* cursors);
  void Release();
  // Hides the current style at once and forgets any waiting request.
  void Clear();

  void SetText(const zelmath::Vec3<float>& at, int style, const wchar_t* text, uint32_t a, uint32_t b);
  void SetText(const zelmath::Vec3<float>& at, const wchar_t* style, const wchar_t* text, uint32_t a, uint32_t b);
  void SetText(int style, const wchar_t* text);
  void SetText(const wchar_t* style, const wchar_t* text);

  int Update(float dt);
  void Render();
  void UpdatePosition(const zelmath::Vec2<float>& pointer);

  // For tests and derived users.
  int GetCountStyles() const { return int(m_styles.size()); }
  SHintStyle* GetStyle(int index) { return index >= 0 && index < GetCountStyles() ? m_styles[index] : nullptr; }
  int GetCurrent() const { return m_current; }
  int GetNext() const { return m_next; }

 protected:
  int FindHint(const wchar_t* name) const;
  void SetTextEx(const zelmath::Vec3<float>& at, int style, const wchar_t* text, uint32_t a, uint32_t b);
  void SetTextEx(int style, const wchar_t* text);

  std::vector<SHintStyle*> m_styles;
  int32_t m_current = -1;
  int32_t m_next = -1;
  std::wstring m_pendingText;
  int32_t m_setThisFrame = 0;
  zelmath::Vec3<float> m_pendingAnchor;
  int32_t m_pendingAnchored = 0;
  uint32_t m_pendingA = 0;
  uint32_t m_pendingB = 0;
};

}  // namespace zelgame
