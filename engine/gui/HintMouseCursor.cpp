// The hint cursor: styles, requests, the appear and disappear moves, placing and drawing.
#include "gui/HintMouseCursor.h"

#include "core/DebugLog.h"
#include "core/xml/XmlElement.h"
#include "render/BaseRenderSystem.h"
#include "widgets/InitInfoReaders.h"
#include "widgets/Mislya.h"

namespace zelgame {

namespace {

const wchar_t* const kSource = L"..\\Game\\Source\\GUI\\HintMouseCursor";

zelcore::CBaseRenderSystem* RenderSystem() { return zelcore::CGlobalRenderSystemGetInstance(); }

// Zero and negative scales become 0.01, so a hint's matrix never collapses or mirrors; a small
// positive scale such as 0.005 passes unchanged.
float ScaleFloor(float s) { return s <= 0 ? 0.01f : s; }

// Leaves out as it was when the element or attribute is absent, so the -1 that marks a move value
// as not given survives loading.
void ReadFloat(const zelxml::TiXmlElement* e, const wchar_t* name, float& out) {
  float v = 0;
  if (e && e->AttributeUpper(name, &v)) out = v;
}

// Replaces the top byte and keeps the colour: alpha 0.5 gives int(127.5) = 127, so 0xFF102030
// becomes 0x7F102030. A negative alpha counts as 0.
uint32_t WithAlphaByte(uint32_t argb, float alpha) {
  const uint32_t byte = uint32_t(int(alpha < 0 ? 0.0f : alpha * 255.0f)) & 0xFFu;
  return (argb & 0x00FFFFFFu) | byte << 24;
}

bool IsEmpty(const wchar_t* t) { return !t || !*t; }

}  // namespace

// ---- one style ----

SHintStyle::SHintStyle() { Reset(); }

SHintStyle::~SHintStyle() { DeleteBacking(); }

// The style owns its bubble. Nulling the pointer makes a second call harmless, which matters
// because Reset, a failed load and the destructor all come through here.
void SHintStyle::DeleteBacking() {
  delete Backing;
  Backing = nullptr;
}

// Also run by the constructor, where Backing is already null from its member initializer, so the
// delete has nothing to free. Font, FollowsPointer and the running phase values are not touched
// here.
void SHintStyle::Reset() {
  Text.clear();
  Name.clear();
  Wrap = 0;
  BreakString.clear();
  MaxLength = 400;
  Matrix.SetIdentity();
  Margins = zelmath::Rect2<float>(0, 0, 0, 0);
  DeleteBacking();
  State = HIDDEN;
  TextInfo.Init();
  Appear = SHintMove();
  Disappear = SHintMove();
  WaitingForPosition = 0;
}

// Only a non-empty Name and a working Font are required; the rest keeps the values Reset gave it.
// On failure the style may be partly filled, so the caller has to discard it, as
// CHintMouseCursor::Load does.
bool LoadHintCursorStyle(SHintStyle& s, zelxml::TiXmlElement* element) {
  s.Reset();
  if (!element) return false;
  const wchar_t* name = element->AttributeUpper(L"Name");
  if (!name) return ZEL_FAIL(false, "", kSource, L"No find attribute name for hint cursor");
  if (!*name) return ZEL_FAIL(false, "", kSource, L"empty name hint cursor");
  s.Name = name;
  int value = 0;
  if (element->AttributeUpper(L"fPerenos", &value)) s.Wrap = value;
  if (const wchar_t* text = element->AttributeUpper(L"PerenosString")) s.BreakString = text;
  // A negative length falls back to the default 400, while 0 is kept as given.
  if (element->AttributeUpper(L"MaxLenght", &value)) s.MaxLength = value < 0 ? 400 : value;

  zelxml::TiXmlElement* font = element->FirstChildElementUpper("Font");
  if (!font) return ZEL_FAIL(false, "", kSource, L"No fond teg Font for hint cursor");
  if (!InitFontFromElement(s.Font, font, 0x2100FFu))
    return ZEL_FAIL(false, "", kSource, L"Init font for hint cursor %ls.", s.Name.c_str());

  if (const zelxml::TiXmlElement* text = element->FirstChildElementUpper("Text"))
    LoadInitInfoText(s.TextInfo, text, L"", L"");

  if (const zelxml::TiXmlElement* m = element->FirstChildElementUpper("Otstup")) {
    float top = 0, bottom = 0, left = 0, right = 0;
    ReadFloat(m, L"Top", top);
    ReadFloat(m, L"Bottom", bottom);
    ReadFloat(m, L"Left", left);
    ReadFloat(m, L"Right", right);
    // The constructor recomputes width |right - left| and height |bottom - top|.
    s.Margins = zelmath::Rect2<float>(left, top, right, bottom);
  }

  if (const zelxml::TiXmlElement* move = element->FirstChildElementUpper("Move")) {
    if (const zelxml::TiXmlElement* beg = move->FirstChildElementUpper("Beg")) {
      ReadFloat(beg, L"Time", s.Appear.Time);
      ReadFloat(beg, L"AlphaBeg", s.Appear.AlphaBeg);
      ReadFloat(beg, L"AlphaEnd", s.Appear.AlphaEnd);
      ReadFloat(beg, L"ScaleBeg", s.Appear.ScaleBeg);
      ReadFloat(beg, L"ScaleEnd", s.Appear.ScaleEnd);
    }
    // The disappear move reads no start values, because StartDisappear begins from whatever alpha
    // and scale the hint has at that moment.
    if (const zelxml::TiXmlElement* end = move->FirstChildElementUpper("End")) {
      ReadFloat(end, L"AlphaEnd", s.Disappear.AlphaEnd);
      ReadFloat(end, L"ScaleEnd", s.Disappear.ScaleEnd);
      ReadFloat(end, L"Time", s.Disappear.Time);
    }
  }

  if (zelxml::TiXmlElement* backing = element->FirstChildElementUpper("Podlogka")) {
    // A bubble that fails to load does not fail the style: it is deleted, and with Backing null
    // the hint is drawn as plain text instead.
    s.Backing = new CMislya();
    if (s.Backing->Load(backing, 0x10001u) < 0) {
      ZEL_LOG_ERROR("", kSource, L"Init podlogka for hint cursor name %ls", s.Name.c_str());
      s.DeleteBacking();
    } else {
      s.Backing->SetFont(s.Font);
    }
  }
  return true;
}

// Made to be called again each frame with the same text: only a changed text starts a new appear
// move, and an unchanged one merely revives a hint that is fading out.
void SHintStyle::Show(const wchar_t* t) {
  if (IsEmpty(t)) {
    if (State == APPEARING || State == SHOWN) StartDisappear();
    return;
  }
  // Set before StartAppear, because that may call Place, which branches on this flag.
  FollowsPointer = 1;
  if (Text != t) {
    Text = t;
    StartAppear();
  } else {
    StartReAppear();
  }
}

// The screen point is stored in the matrix translation, which Place reads back for a hint that
// does not follow the pointer. It must therefore be set before StartAppear. Screen x comes from
// at.x and screen y from at.z; at.y is not used.
void SHintStyle::ShowAt(const zelmath::Vec3<float>& at, const wchar_t* t, uint32_t a, uint32_t b) {
  if (IsEmpty(t)) {
    Show(t);
    return;
  }
  FollowsPointer = 0;
  zelcore::CBaseRenderSystem* render = RenderSystem();
  if (!render) return;
  Matrix.m[3][0] = render->Convert3DToX2D(at.x, 0);
  Matrix.m[3][1] = render->Convert3DToY2D(at.z, 0);
  if (Text != t) {
    Text = t;
    StartAppear();
  } else {
    StartReAppear();
  }
  // Done after StartAppear, which generates the bubble for a new text.
  if (Backing) Backing->ReOrientationMislya(a, b);
}

// Unlike the end of a fade-out, this also drops the position: Draw shows nothing until Place has
// run again.
void SHintStyle::Hide() {
  Text.clear();
  Matrix.SetIdentity();
  State = HIDDEN;
  if (Backing) Backing->EndMislya(0, 0, 0, 0);
  WaitingForPosition = 1;
}

// Measures or generates the content first, since Place needs its size. Values of -1 are resolved
// here: a missing end becomes 1 and a missing start takes the end value. AlphaBeg 0 with no
// AlphaEnd fades from 0 to 1; with neither given, alpha stays 1 throughout.
void SHintStyle::StartAppear() {
  if (Backing) {
    Backing->GenMislya(0, Text.c_str(), 0, 0, Wrap, BreakString.c_str(), float(MaxLength), 0);
    Backing->StartMislya(0, 1, 1, 1, 1, 1, 1);
  } else {
    float w = 0, h = 0;
    Font.GetTextLength(0, 0, Text.c_str(), w, h);
    TextRect = zelmath::Rect2<float>(0, 0, 0, 0);
    TextRect.width = w;
    TextRect.height = h;
  }
  // Runs before State changes, so a bubble whose style is still HIDDEN takes the short path in
  // Place and is only moved to the point.
  if (!WaitingForPosition) Place(Matrix.m[3][0], Matrix.m[3][1]);
  PhaseAlphaEnd = Appear.AlphaEnd != -1 ? Appear.AlphaEnd : 1.0f;
  PhaseAlphaStart = Appear.AlphaBeg != -1 ? Appear.AlphaBeg : PhaseAlphaEnd;
  PhaseScaleEnd = ScaleFloor(Appear.ScaleEnd != -1 ? Appear.ScaleEnd : 1.0f);
  PhaseScaleStart = ScaleFloor(Appear.ScaleBeg != -1 ? Appear.ScaleBeg : PhaseScaleEnd);
  Alpha = PhaseAlphaStart;
  Scale = PhaseScaleStart;
  // With a time of 0 the next Animate goes straight to SHOWN.
  Remaining = Appear.Time;
  State = APPEARING;
}

void SHintStyle::StartReAppear() {
  // Acts only on a hint that is fading out. One that is appearing or shown is left alone, so
  // repeating a request does not restart its move.
  if (State != DISAPPEARING) return;
  PhaseAlphaEnd = Appear.AlphaEnd != -1 ? Appear.AlphaEnd : 1.0f;
  PhaseScaleEnd = ScaleFloor(Appear.ScaleEnd != -1 ? Appear.ScaleEnd : 1.0f);
  PhaseAlphaStart = Alpha;
  PhaseScaleStart = Scale;
  const float E = Disappear.Time, Bt = Appear.Time, r = Remaining;
  if (E == 0)
    Remaining = Bt;
  else
    Remaining = Bt != 0 ? E / Bt * (E - r) : E - r;
  State = APPEARING;
}

void SHintStyle::StartShown() {
  Alpha = PhaseAlphaEnd;
  Scale = PhaseScaleEnd;
  Remaining = 0;
  State = SHOWN;
}

void SHintStyle::StartDisappear() {
  // A hint already fading is not restarted, so an empty request may be repeated each frame. End
  // values that were not given keep the current alpha and scale, and the hint then vanishes when
  // the time runs out.
  if (State != APPEARING && State != SHOWN) return;
  PhaseAlphaStart = Alpha;
  PhaseAlphaEnd = Disappear.AlphaEnd != -1 ? Disappear.AlphaEnd : Alpha;
  PhaseScaleStart = Scale;
  PhaseScaleEnd = ScaleFloor(Disappear.ScaleEnd != -1 ? Disappear.ScaleEnd : Scale);
  Remaining = Disappear.Time;
  State = DISAPPEARING;
}

// A bubble takes alpha and scale itself. Plain text carries alpha in the top byte of both colours
// and scale on the matrix diagonal, leaving the translation set by Place intact.
void SHintStyle::ApplyValues() {
  if (Backing) {
    Backing->SetAlpha(Alpha);
    Backing->SetScaleX(Scale);
    Backing->SetScaleY(Scale);
  } else {
    TextInfo.Color = WithAlphaByte(TextInfo.Color, Alpha);
    TextInfo.ColorEffect = WithAlphaByte(TextInfo.ColorEffect, Alpha);
    Matrix.m[0][0] = Scale;
    Matrix.m[1][1] = Scale;
    Matrix.m[2][2] = 1;
  }
}

int SHintStyle::Animate(float dt) {
  if (State == HIDDEN || State == SHOWN) return State;
  const float total = State == APPEARING ? Appear.Time : Disappear.Time;
  Remaining -= dt;
  if (Remaining <= 0) {
    // The end values are set exactly rather than interpolated, so a long frame cannot overshoot
    // them.
    if (State == APPEARING) {
      Alpha = PhaseAlphaEnd;
      Scale = PhaseScaleEnd;
      Remaining = 0;
      State = SHOWN;
      ApplyValues();
    } else {
      // Clearing the text makes a later request for the same words count as new and run the full
      // appear move.
      Text.clear();
      State = HIDDEN;
      if (Backing) Backing->EndMislya(0, 0, 0, 0);
    }
    return State;
  }
  // k is the finished share of the move: with a total of 0.4 and 0.1 remaining it is 0.75, so an
  // alpha going from 0 to 1 stands at 0.75. The test on total avoids a division by zero.
  const float k = total > 0 ? (total - Remaining) / total : 1.0f;
  Alpha = PhaseAlphaStart * (1 - k) + PhaseAlphaEnd * k;
  Scale = PhaseScaleStart * (1 - k) + PhaseScaleEnd * k;
  ApplyValues();
  return State;
}

void SHintStyle::Draw() {
  zelcore::CBaseRenderSystem* render = RenderSystem();
  if (!render || WaitingForPosition || State == HIDDEN || Text.empty()) return;
  if (Backing) {
    Backing->Render();
    return;
  }
  render->SetTransform2DWorld2D(&Matrix, 0);
  render->RenderText(Font, 0, 0, TextRect, Text.c_str(), 0, TextInfo.Color, TextInfo.Effect, TextInfo.ColorEffect, 0);
}

// An anchored hint keeps its point and ignores px and py. A following one goes to the right of and
// below the pointer if it fits there with its margin, and flips to the other side on each axis
// independently.
void SHintStyle::Place(float px, float py) {
  WaitingForPosition = 0;
  if (!FollowsPointer) {
    if (Backing) Backing->SetPosition(zelmath::Vec3<float>(Matrix.m[3][0], Matrix.m[3][1], 0), 0);
    return;
  }
  zelcore::CBaseRenderSystem* render = RenderSystem();
  if (!render) return;
  const float L = Margins.left * render->GetKW(), R = Margins.right * render->GetKW();
  const float T = Margins.top * render->GetKH(), B = Margins.bottom * render->GetKH();
  const float W = float(render->GetModeWidth()), H = float(render->GetModeHeight());
  // A bubble on a hidden style is only moved to the raw pointer position, without margins or a
  // side being chosen.
  if (Backing && State == HIDDEN) {
    Backing->SetPosition(zelmath::Vec3<float>(px, py, 0), 0);
    Matrix.m[3][0] = px;
    Matrix.m[3][1] = py;
    return;
  }
  float w = TextRect.width, h = TextRect.height;
  if (Backing) {
    const zelmath::Rect2<float> r = Backing->GetRect(0, 0);
    w = r.width;
    h = r.height;
  }
  // With W 1024, w 200 and R 16, a pointer at 700 gives 916, which fits, so x is 716. At 900 it
  // gives 1116, so the hint goes to the left at px + L. L is added, so a gap on that side takes a
  // negative Left margin.
  const bool right = px + w + R <= W;
  const bool below = py + h + B <= H;
  const float x = right ? px + R : px + L;
  const float y = below ? py + B : py + T;
  if (Backing) {
    Backing->ReOrientationMislya(right ? 0 : 2, below ? 0 : 8);
    Backing->SetPosition(zelmath::Vec3<float>(x, y, 0), 0);
  } else {
    // Lays the text to the chosen side of the matrix origin: 200 wide on the left spans -200 to 0.
    // The width stays positive, so the next Place can read it back from the same rectangle.
    TextRect = zelmath::Rect2<float>(right ? 0 : -w, below ? 0 : -h, right ? w : 0, below ? h : 0);
  }
  Matrix.m[3][0] = x;
  Matrix.m[3][1] = y;
}

// ---- the hint cursor ----

CHintMouseCursor::CHintMouseCursor() = default;

CHintMouseCursor::~CHintMouseCursor() { Release(); }

// A style that fails is logged and skipped, so an index counts the styles that loaded, not the
// elements in the description.
int CHintMouseCursor::Load(zelxml::TiXmlElement* cursors) {
  if (!cursors) return 0;
  for (zelxml::TiXmlElement* e = cursors->FirstChildElementUpper("HintCursor"); e;
       e = e->NextSiblingElementUpper("HintCursor")) {
    SHintStyle* style = new SHintStyle();
    if (!LoadHintCursorStyle(*style, e)) {
      ZEL_LOG_ERROR("", kSource, L"Load Hint Cursor.");
      delete style;
      continue;
    }
    m_styles.push_back(style);
  }
  return 1;
}

void CHintMouseCursor::Release() {
  for (SHintStyle* s : m_styles) delete s;
  m_styles.clear();
  m_current = m_next = -1;
  m_pendingText.clear();
  m_setThisFrame = 0;
  m_pendingAnchored = 0;
}

void CHintMouseCursor::Clear() {
  if (SHintStyle* s = GetStyle(m_current)) s->Hide();
  m_current = m_next = -1;
  m_pendingText.clear();
  m_pendingAnchored = 0;
}

// With duplicate names the first style wins. The -1 for an unknown name is turned away by the
// index check in SetText.
int CHintMouseCursor::FindHint(const wchar_t* name) const {
  if (!name) return -1;
  for (size_t i = 0; i < m_styles.size(); ++i)
    if (m_styles[i]->Name == name) return int(i);
  return -1;
}

void CHintMouseCursor::SetText(const zelmath::Vec3<float>& at, int style, const wchar_t* text, uint32_t a,
                               uint32_t b) {
  // SetTextEx indexes m_styles directly, so the range has to be checked here.
  if (style < 0 || style >= GetCountStyles() || IsEmpty(text)) return;
  SetTextEx(at, style, text, a, b);
}

void CHintMouseCursor::SetText(const zelmath::Vec3<float>& at, const wchar_t* style, const wchar_t* text,
                               uint32_t a, uint32_t b) {
  SetText(at, FindHint(style), text, a, b);
}

void CHintMouseCursor::SetText(int style, const wchar_t* text) {
  if (style < 0 || style >= GetCountStyles() || IsEmpty(text)) return;
  SetTextEx(style, text);
}

void CHintMouseCursor::SetText(const wchar_t* style, const wchar_t* text) { SetText(FindHint(style), text); }

// With nothing on screen the hint starts at once. A repeat of the current style and text refreshes
// it and cancels any waiting request. Anything else is stored, replacing an earlier waiting
// request, and Update shows it once the current hint has faded.
void CHintMouseCursor::SetTextEx(const zelmath::Vec3<float>& at, int i, const wchar_t* text, uint32_t a,
                                 uint32_t b) {
  if (m_current == -1) {
    m_next = -1;
    m_current = i;
    m_pendingAnchored = 0;
    m_styles[i]->ShowAt(at, text, a, b);
  } else if (m_current == i && m_styles[i]->Text == text) {
    m_styles[i]->ShowAt(at, text, a, b);
    m_next = -1;
    m_pendingText.clear();
    m_pendingAnchored = 0;
  } else {
    m_next = i;
    m_pendingText = text;
    m_pendingAnchored = 1;
    m_pendingAnchor = at;
    m_pendingA = a;
    m_pendingB = b;
  }
  // Keeps the next Render from starting the fade-out.
  m_setThisFrame = 1;
}

void CHintMouseCursor::SetTextEx(int i, const wchar_t* text) {
  if (m_current == -1) {
    m_next = -1;
    m_current = i;
    m_styles[i]->Show(text);
  } else if (m_current == i && m_styles[i]->Text == text) {
    m_styles[i]->Show(text);
    m_next = -1;
    m_pendingText.clear();
  } else {
    m_next = i;
    m_pendingText = text;
  }
  m_pendingAnchored = 0;
  m_setThisFrame = 1;
}

int CHintMouseCursor::Update(float dt) {
  SHintStyle* current = GetStyle(m_current);
  if (!current) return 0;
  // A waiting request pushes the current hint into its fade-out; repeating this each frame is
  // harmless because StartDisappear ignores a hint already fading.
  if (m_next != -1) current->Show(L"");
  if (current->Animate(dt) != SHintStyle::HIDDEN) return 0;
  if (m_next == -1) {
    m_current = -1;
    return 0;
  }
  current->Hide();
  m_current = m_next;
  SHintStyle* next = GetStyle(m_current);
  if (!next) {
    m_current = m_next = -1;
    return 0;
  }
  // Clears the old text so that the request counts as new, and keeps the style undrawn until
  // UpdatePosition has placed it.
  next->Hide();
  const std::wstring text = m_pendingText;
  if (m_pendingAnchored == 1)
    next->ShowAt(m_pendingAnchor, text.c_str(), m_pendingA, m_pendingB);
  else
    next->Show(text.c_str());
  // The next SetText with the same style and text clears m_next again; without one, the fade-out
  // begins.
  m_next = m_current;
  return 0;
}

// Draws first and checks the flag afterwards, then clears it. A hint thus needs a new SetText
// between one Render and the next to stay up.
void CHintMouseCursor::Render() {
  if (SHintStyle* s = GetStyle(m_current)) s->Draw();
  if (!m_setThisFrame) {
    m_next = -1;
    m_pendingText.clear();
    if (SHintStyle* s = GetStyle(m_current)) s->Show(L"");
  }
  m_setThisFrame = 0;
}

void CHintMouseCursor::UpdatePosition(const zelmath::Vec2<float>& pointer) {
  if (SHintStyle* s = GetStyle(m_current)) s->Place(pointer.x, pointer.y);
}

}  // namespace zelgame
