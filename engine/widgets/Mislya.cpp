// The speech bubble: style loading, text layout, the 5 x 5 frame, drawing and the opening and
// closing move.
#include "widgets/Mislya.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/DebugLog.h"
#include "core/MathRound.h"
#include "core/xml/XmlElement.h"
#include "render/BaseRenderSystem.h"
#include "render/RenderTypes.h"
#include "widgets/InitInfoReaders.h"

namespace zelgame {

namespace {

const wchar_t* const kSource = L"..\\Game\\Source\\GUIExtention\\Mislya";
constexpr DWORD kFVFXYZTex1 = 0x102;  // XYZ and one 2D texture coordinate
constexpr DWORD kTextureLoadBits = 0x00FF0000u;

using Mat4 = zelmath::Mat4<float>;

// Writes out only when the attribute is read, so a missing one leaves the value already there: the
// member's initial value, or the one from an earlier Load, since Release does not reset the
// measures.
void ReadFloat(const zelxml::TiXmlElement& e, const wchar_t* name, float& out) {
  float value = 0;
  if (e.AttributeUpper(name, &value)) out = value;
}

// Replaces only the top byte and keeps the RGB bits. Negative alpha becomes 0, 1 and above become
// 255, and the fraction is cut off: 0.5 gives 127.5, stored as 127 (0x7F).
uint32_t WithAlpha(uint32_t argb, float alpha) {
  const float scaled = std::max(alpha, 0.0f) * 255.0f;
  const uint32_t byte = scaled >= 255.0f ? 255u : uint32_t(scaled);
  return (argb & 0x00FFFFFFu) | byte << 24;
}

// The smaller of the ortho and graphics sizes: what a docked bubble scales against.
float DockSizeX(zelcore::CBaseRenderSystem& render) {
  return std::min(render.GetOrthoFovX(), render.GetSizeGraphicsX());
}
float DockSizeY(zelcore::CBaseRenderSystem& render) {
  return std::min(render.GetOrthoFovY(), render.GetSizeGraphicsY());
}

}  // namespace

// Only the Diffuse and Ambient alphas change later, through ApplyAlpha and Stop; the rest of the
// material stays as set here.
CMislya::CMislya() : CBaseGeometryObject(1) {
  m_material.Diffuse = zelcore::SRGBColor(1, 1, 1, 1);
  m_material.Ambient = zelcore::SRGBColor(1, 1, 1, 1);
  m_material.Specular = zelcore::SRGBColor(0, 0, 0, 0);
  m_material.Emissive = zelcore::SRGBColor(0, 0, 0, 0);
  m_material.Power = 0;
}

CMislya::~CMislya() { CMislya::Release(0); }

// Releases the old resources first, then reads the style and creates the new ones. It lays out no
// text, so GenMislya has to run afterwards to build the frame for the new measures.
HRESULT CMislya::Load(zelxml::TiXmlElement* style, uint32_t flags) {
  SetVisible(0);
  Release(0);
  // The set is this style's: its own RenderName, else the bubble set.
  m_renderSettings = -1;
  if (!style) return ZEL_FAIL(E_FAIL, "", kSource, L"Null xml element.");
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  const zelxml::TiXmlElement* property = style->FirstChildElementUpper("Property");
  const zelxml::TiXmlElement* font = nullptr;
  const zelxml::TiXmlElement* text = nullptr;
  if (property) {
    const zelxml::TiXmlElement& p = *property;
    // A null render system is tolerated at this point, so the measures and the font are still
    // read; the failure is reported further down, where the declaration is needed.
    if (render) {
      if (const wchar_t* name = p.AttributeUpper(L"RamkaTexture"))
        render->LoadTexture(name, m_frameTexture, flags, zelcore::D3D_USAGE_DEFAULT);
      if (const wchar_t* name = p.AttributeUpper(L"MisliTexture"))
        render->LoadTexture(name, m_tailTexture, flags, zelcore::D3D_USAGE_DEFAULT);
      if (const wchar_t* name = p.AttributeUpper(L"RenderName")) m_renderSettings = render->GetRenderSettingsID(name);
    }
    ReadFloat(p, L"RamkaWidthLeft", m_widthLeft);
    ReadFloat(p, L"RamkaWidthCenter", m_widthCenter);
    ReadFloat(p, L"RamkaWidthRight", m_widthRight);
    ReadFloat(p, L"RamkaHeightTop", m_heightTop);
    ReadFloat(p, L"RamkaHeightCenter", m_heightCenter);
    // The style has no attribute of its own for the bottom border: it is as high as the top.
    ReadFloat(p, L"RamkaHeightTop", m_heightBottom);
    ReadFloat(p, L"T_du_left", m_duLeft);
    ReadFloat(p, L"T_du_center", m_duCenter);
    ReadFloat(p, L"T_du_right", m_duRight);
    ReadFloat(p, L"T_du", m_du);
    ReadFloat(p, L"T_dv_top", m_dvTop);
    ReadFloat(p, L"T_dv_center", m_dvCenter);
    ReadFloat(p, L"T_dv_bottom", m_dvBottom);
    ReadFloat(p, L"T_dv", m_dv);
    ReadFloat(p, L"TextIntervalX", m_textIntervalX);
    ReadFloat(p, L"TextIntervalY", m_textIntervalY);
    // TextIntervalY serves as the default for both margins, so this has to run before the two
    // reads below, which replace it only where the style has its own top or bottom value.
    m_textIntervalTop = m_textIntervalBottom = m_textIntervalY;
    ReadFloat(p, L"TextIntervalTop", m_textIntervalTop);
    ReadFloat(p, L"TextIntervalBottom", m_textIntervalBottom);
    font = p.FirstChildElementUpper("Font");
    text = p.FirstChildElementUpper("Text");
  }
  if (!InitFontFromElement(m_font, font, flags)) return ZEL_FAIL(E_FAIL, "", kSource, L"Init text font.");
  LoadInitInfoText(m_textInfo, text, L"", L"");

  if (!render) return ZEL_FAIL(E_FAIL, "", kSource, L"No find declaration XYZTex1");
  // Taken both when the style has no RenderName and when looking that name up gave a negative id.
  if (m_renderSettings < 0) m_renderSettings = render->GetRenderSettingsID(L"MT_MISLYA");
  m_declaration = render->GetDeclarationID(L"XYZTex1");
  if (m_declaration < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"No find declaration XYZTex1");
  // Half of the stretch strip in texture pixels, because BuildAxis splits the strip evenly between
  // the two sides of the centre piece. A texture 64 pixels wide with m_du 0.5 gives 16. The frame
  // texture must be loaded before this, as its size is read here.
  m_stretchRefU = float(m_frameTexture.GetWidth()) * m_du * 0.5f;
  m_stretchRefV = float(m_frameTexture.GetHeight()) * m_dv * 0.5f;
  if (FAILED(render->CreateVertexBuffer(kVertexBytes, kFloatsPerVertex * sizeof(float), zelcore::D3D_USAGE_SYSTEM_COPY,
                                        kFVFXYZTex1, m_vertices, m_buffer)))
    return ZEL_FAIL(E_FAIL, "", kSource, L"Mislya Load. Create Vertex Buffer");
  return 0;
}

int CMislya::Load(uint32_t flags) {
  m_font.Load(flags);
  if (flags & kTextureLoadBits) {
    m_frameTexture.Load(flags);
    m_tailTexture.Load(flags);
  }
  return 1;
}

int CMislya::UnLoad(uint32_t flags) {
  m_font.UnLoad(flags);
  if (flags & kTextureLoadBits) {
    m_frameTexture.UnLoad(flags);
    m_tailTexture.UnLoad(flags);
  }
  return 1;
}

// Modes 0 and 1 only convert their measures and call again with mode 2, which does the work: store
// the inputs for ReInit, break the text into lines, measure it and pass the block's size to
// GenMislyaEx.
void CMislya::GenMislya(int sizeMode, const wchar_t* text, uint32_t hFlags, uint32_t vFlags, int wrap,
                        const wchar_t* wrapString, float width, float maxLength) {
  if (sizeMode == 1) {
    zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
    // With no render system or a zero scale there is nothing to divide by, and the previous text
    // and frame stay as they were.
    if (render && render->GetKW() != 0.0f) {
      GenMislya(2, text, hFlags, vFlags, wrap, wrapString, width / render->GetKW(), maxLength / render->GetKW());
    }
    return;
  }
  if (sizeMode == 0) {
    GenMislya(2, text, hFlags, vFlags, wrap, wrapString, width, maxLength);
    return;
  }
  if (sizeMode != 2) return;

  // The text may be one of this bubble's own strings (ReInit passes the source text).
  const std::wstring source = text ? text : L"";
  const std::wstring prefix = wrapString ? wrapString : L"";
  m_text = source;
  m_sourceText = source;
  m_wrap = wrap;
  m_wrapString = prefix;
  m_maxLength = maxLength;

  float w = 0, h = 0;
  // Without a maximum length the block takes the measured size of the text, plus 2 units; width is
  // then only the wrap limit and is not scaled by docking.
  if (maxLength == 0.0f) {
    m_width = width;
    // The line breaker's result lives in a shared buffer until its next call: copied at once.
    if (wrap) m_text = m_font.InsertPerenos(0, 2, source.c_str(), width, wrap, prefix.c_str(), 0, 0.0f, 1.0f);
    m_font.GetTextLength(0, 2, m_text.c_str(), w, h);
    w += 2;
  } else {
    zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
    // Docking needs a design width to scale against; without one the bubble is not scaled.
    const bool docked = (m_dock & 0x100) && render && m_designWidth > 0;
    float f = 1;
    // Only half of the screen's deviation from the design goes into the wrap width. With a design
    // width of 1024 and a screen of 1280 the ratio is 1.25 and f is 1.125, so a width of 160
    // becomes 180.
    if (docked) f = (DockSizeX(*render) / float(m_designWidth) - 1.0f) * 0.5f + 1.0f;
    float m = zelmath::Round(f * maxLength);
    m_width = zelmath::Round(f * width);
    if (wrap) {
      // A scaled width that is zero, negative or larger than maxLength is not used for wrapping;
      // maxLength takes its place.
      const float wrapWidth = m_width > 0 && m_width <= maxLength ? m_width : maxLength;
      m_text = m_font.InsertPerenos(0, 2, source.c_str(), wrapWidth, wrap, prefix.c_str(), 0, 0.0f, 1.0f);
    }
    m_font.GetTextLength(0, 2, m_text.c_str(), w, h);
    // The block's width follows the full screen ratio, unlike the wrap width: in the 1280 against
    // 1024 case a maxLength of 200 gives 250. This replaces the rounded value from above, which
    // stays in use only when not docked.
    if (docked) m = DockSizeX(*render) * maxLength / float(m_designWidth);
    // The block gets this fixed width however short the text is; the measured width is kept only
    // when m is not positive.
    if (m > 0) w = m;
  }
  h += 2;
  GenMislyaEx(w, h, hFlags, vFlags);
}

// Lays the outer border pieces outside the inner span and centres the middle piece in it; the two
// stretch pieces share what is left. With start 10, span 100, sign 1, borders of 10 and a centre
// of 20, half is 40 and the edges are 0, 10, 50, 70, 110 and 120.
CMislya::SAxis CMislya::BuildAxis(float start, float span, float sign, float before, float centre, float after,
                                  float texBefore, float texStretch, float texCentre, float texAfter,
                                  float reference, float content) {
  SAxis a;
  const float end = start + sign * span;
  const float half = span / 2 - centre / 2;
  a.edges[0] = start - sign * before;
  a.edges[1] = start;
  a.edges[2] = start + sign * half;
  a.edges[3] = end - sign * half;
  a.edges[4] = end;
  a.edges[5] = end + sign * after;

  // The stretch strip is halved around the centre's texture. With all four texture parts at 0.25
  // the boundaries are 0, 0.25, 0.375, 0.625, 0.75 and 1.
  const float stretchStart = texBefore + texStretch / 2;
  const float stretchEnd = stretchStart + texCentre;
  const float t[6] = {0, texBefore, stretchStart, stretchEnd, 1 - texAfter, 1};
  for (int i = 0; i < 5; ++i) {
    a.t0[i] = t[i];
    a.t1[i] = t[i + 1];
  }
  // A stretch part shorter than its piece of texture shows a cut of the texture rather than
  // squeezing all of it.
  const float stretchSize = (content - centre) / 2;
  // The cut keeps the texture next to the borders and drops the part next to the centre piece.
  // With texStretch 0.25, reference 32 and stretchSize 8, k is 0.03125, so piece 1 ends at 0.28125
  // and piece 3 starts at 0.71875. GenMislyaEx raises content to at least centre, so stretchSize
  // is not negative and reference is above zero when it divides.
  if (reference > stretchSize) {
    const float k = texStretch * stretchSize / reference / 2;
    a.t1[1] = texBefore + k;
    a.t0[3] = 1 - texAfter - k;
  }
  return a;
}

// Places the inner and text rectangles for a top-left anchor, shifts both so that the chosen
// anchor lies on the origin, then cuts the frame into cells and fills the vertex array. The tail
// cell is picked with the anchor, so the two stay in step.
void CMislya::GenMislyaEx(float& width, float& height, uint32_t hFlags, uint32_t vFlags) {
  m_tailColumn = m_tailRow = -1;
  // Needed before the layout: BuildAxis would otherwise get negative stretch pieces. The raised
  // sizes also go back to the caller through the references.
  width = std::max(width, m_widthCenter);
  height = std::max(height, m_heightCenter);
  const float L = m_widthLeft, R = m_widthRight, T = m_heightTop, B = m_heightBottom;
  const float IX = m_textIntervalX, IT = m_textIntervalTop, IB = m_textIntervalBottom;

  // The anchor is the origin: by default the frame's outer top-left corner.
  m_innerRect.Set(L, -T, L + IX + width + IX, -T - IT - height - IB);
  m_textRect.Set(L + IX, -T - IT, L + IX + width, -T - IT - height);
  const float W = L + m_innerRect.width + R;
  const float H = T + m_innerRect.height + B;
  float dx = 0, dz = 0;
  // Centre is tested before right, so flags with both bits set are centred. For a total width W of
  // 120, centring shifts by -60 and right anchoring by -120.
  if (hFlags & 1) {
    dx = -W / 2;
    m_tailColumn = 2;
  } else if (hFlags & 2) {
    dx = -W;
    m_tailColumn = 4;
  } else {
    m_tailColumn = 0;
  }
  // Z points up, so the shift is positive here: anchoring at the bottom lifts the whole frame by
  // its height H.
  if (vFlags & 4) {
    dz = H / 2;
    m_tailRow = 2;
  } else if (vFlags & 8) {
    dz = H;
    m_tailRow = 4;
  } else {
    m_tailRow = 0;
  }
  // Centred both ways, the tail would land in the middle cell under the text; -1 in both members
  // means no tail.
  if (m_tailColumn == 2 && m_tailRow == 2) m_tailColumn = m_tailRow = -1;
  // This must come before the BuildAxis calls, which take their start from the moved inner
  // rectangle; the text rectangle needs the same shift to stay inside the frame.
  for (zelmath::Rect2<float>* r : {&m_innerRect, &m_textRect})
    r->Set(r->left + dx, r->top + dz, r->right + dx, r->bottom + dz);

  const SAxis columns = BuildAxis(m_innerRect.left, m_innerRect.width, 1, L, m_widthCenter, R, m_duLeft, m_du,
                                  m_duCenter, m_duRight, m_stretchRefU, width);
  const SAxis rows = BuildAxis(m_innerRect.top, m_innerRect.height, -1, T, m_heightCenter, B, m_dvTop, m_dv,
                               m_dvCenter, m_dvBottom, m_stretchRefV, height);
  float* v = m_vertices;
  const auto put = [&v](float x, float z, float tu, float tv) {
    *v++ = x;
    *v++ = 0;
    *v++ = z;
    *v++ = tu;
    *v++ = tv;
  };
  // Cells are written row by row, six vertices each, so cell 5 * row + col starts at six times
  // that number. Render relies on this order to leave out the tail cell and draw it separately.
  // Both triangles of a cell wind the same way.
  for (int row = 0; row < 5; ++row) {
    const float top = rows.edges[row], bottom = rows.edges[row + 1];
    const float v0 = rows.t0[row], v1 = rows.t1[row];
    for (int col = 0; col < 5; ++col) {
      const float x0 = columns.edges[col], x1 = columns.edges[col + 1];
      const float u0 = columns.t0[col], u1 = columns.t1[col];
      put(x0, top, u0, v0);
      put(x0, bottom, u0, v1);
      put(x1, top, u1, v0);
      put(x0, bottom, u0, v1);
      put(x1, bottom, u1, v1);
      put(x1, top, u1, v0);
    }
  }
  CopyVerticesToBuffer();
  // Kept for ReOrientationMislya, which skips the rebuild when the flags have not changed.
  m_lastHFlags = hFlags;
  m_lastVFlags = vFlags;
}

// Without a buffer, as before a successful Load, or when the lock fails, the frame stays only in
// m_vertices and the buffer is not touched.
void CMislya::CopyVerticesToBuffer() {
  if (m_buffer.Empty()) return;
  void* data = nullptr;
  if (!m_buffer.Lock(0, kVertexBytes, &data, 0) || !data) return;
  std::memcpy(data, m_vertices, kVertexBytes);
  m_buffer.Unlock();
}

// The text alpha is clamped and stored in a byte of each colour, replacing the alpha the style
// gave; the frame alpha goes into the material as it is.
void CMislya::ApplyAlpha(float textAlpha, float frameAlpha) {
  m_textInfo.Color = WithAlpha(m_textInfo.Color, textAlpha);
  m_textInfo.ColorEffect = WithAlpha(m_textInfo.ColorEffect, textAlpha);
  m_material.Diffuse.a = frameAlpha;
  m_material.Ambient.a = frameAlpha;
}

// The frame is flat at y = 0, so only X and Z are scaled.
void CMislya::ApplyScale(float scale) { SetScale(scale, 1.0f, scale); }

// The end values are stored even when no move runs, because EndMislya takes its start values from
// them.
void CMislya::StartMislya(float time, float scaleStart, float scaleEnd, float textAlphaStart, float textAlphaEnd,
                          float frameAlphaStart, float frameAlphaEnd) {
  m_elapsed = 0;
  m_scaleStart = scaleStart;
  m_scaleEnd = scaleEnd;
  m_textAlphaStart = textAlphaStart;
  m_textAlphaEnd = textAlphaEnd;
  m_frameAlphaStart = frameAlphaStart;
  m_frameAlphaEnd = frameAlphaEnd;
  if (time > 0) {
    m_state = STATE_OPENING;
    m_duration = time;
    ApplyAlpha(m_textAlphaStart, m_frameAlphaStart);
    ApplyScale(m_scaleStart);
  } else {
    m_state = STATE_OPEN;
    m_duration = 0;
  }
  SetVisible(1);
}

void CMislya::EndMislya(float time, float scaleEnd, float textAlphaEnd, float frameAlphaEnd) {
  // The old end values become the new start, so these three copies must come before the end values
  // are overwritten. A bubble closed halfway through opening therefore starts from the opening's
  // end values, not from those on screen.
  m_scaleStart = m_scaleEnd;
  m_textAlphaStart = m_textAlphaEnd;
  m_frameAlphaStart = m_frameAlphaEnd;
  m_scaleEnd = scaleEnd;
  m_textAlphaEnd = textAlphaEnd;
  m_frameAlphaEnd = frameAlphaEnd;
  m_elapsed = 0;
  m_duration = time;
  if (time > 0) {
    m_state = STATE_CLOSING;
    ApplyAlpha(m_textAlphaStart, m_frameAlphaStart);
    ApplyScale(m_scaleStart);
  } else {
    m_state = STATE_CLOSED;
  }
  SetVisible(1);
}

HRESULT CMislya::Update(float frameTime, CMouseCursor* cursor) {
  (void)cursor;
  if (m_state != STATE_OPENING && m_state != STATE_CLOSING) return 0;
  m_elapsed += frameTime;
  // Setting the elapsed time to the duration makes t exactly 1, so the last step applies the end
  // values even when a long frame overshoots. A finished close hides the bubble and still gets its
  // final alpha and scale.
  if (m_elapsed >= m_duration) {
    if (m_state == STATE_OPENING) {
      m_state = STATE_OPEN;
    } else {
      m_state = STATE_CLOSED;
      SetVisible(0);
    }
    m_elapsed = m_duration;
  }
  const float t = m_duration > 0 ? m_elapsed / m_duration : 1.0f;
  // At t = 1 the end value is returned directly, since a + (b - a) can differ from b by rounding.
  // A quarter of the way from alpha 0 to 1 gives 0.25, which the text colour stores as 63.
  const auto lerp = [t](float a, float b) { return t >= 1.0f ? b : a + (b - a) * t; };
  ApplyAlpha(lerp(m_textAlphaStart, m_textAlphaEnd), lerp(m_frameAlphaStart, m_frameAlphaEnd));
  ApplyScale(lerp(m_scaleStart, m_scaleEnd));
  return 0;
}

void CMislya::Stop() {
  m_textInfo.Color = WithAlpha(m_textInfo.Color, 0);
  m_textInfo.ColorEffect = WithAlpha(m_textInfo.ColorEffect, 0);
  m_state = STATE_CLOSED;
  m_elapsed = m_duration = 0;
  // The stored move values are reset along with the visible ones, so a later EndMislya starts
  // transparent and at scale 1.
  m_scaleStart = m_scaleEnd = 1;
  m_textAlphaStart = m_textAlphaEnd = 0;
  m_frameAlphaStart = m_frameAlphaEnd = 0;
  m_material.Diffuse.a = m_material.Ambient.a = 0;
  SetScale(1.0f, 1.0f, 1.0f);
  SetVisible(0);
}

// During an opening or closing move the next Update overwrites this value.
void CMislya::SetAlpha(float alpha) { ApplyAlpha(alpha, alpha); }

void CMislya::SetFont(const zelcore::CFont& font) { m_font = font; }

// Only stores the settings: the position follows at the next Render, the wrap width and maximum
// length at the next GenMislya. A design size of 0 or less turns the scaling off for its axis.
void CMislya::SetDock(uint32_t flags, int designWidth, int designHeight) {
  m_dock = flags;
  m_designWidth = designWidth;
  m_designHeight = designHeight;
}

void CMislya::ReOrientationMislya(uint32_t hFlags, uint32_t vFlags) {
  if (m_state == STATE_CLOSED || (hFlags == m_lastHFlags && vFlags == m_lastVFlags)) return;
  // The text rectangle already holds the padded and raised block size, so passing it back does not
  // grow the frame, and the line breaks are kept. Locals are needed because GenMislyaEx writes to
  // its size parameters.
  float w = m_textRect.width, h = m_textRect.height;
  GenMislyaEx(w, h, hFlags, vFlags);
}

HRESULT CMislya::ReInit() {
  // Turns the tail cell back into anchor flags: places 0, 2 and 4 become 0, 1 and 2, times 4 for
  // the vertical flag. Column 4 with row 2 gives h = 2 and v = 4. Without a tail both directions
  // are centred, the defaults below.
  static const uint32_t kByPlace[5] = {0, 0, 1, 0, 2};
  uint32_t h = 1, v = 4;
  if (m_tailColumn >= 0 && m_tailRow >= 0) {
    h = kByPlace[m_tailColumn];
    v = kByPlace[m_tailRow] * 4;
  }
  const std::wstring source = m_sourceText;
  const std::wstring prefix = m_wrapString;
  // Mode 2, because the stored measures are in world units and must not be divided by the
  // interface scale again.
  GenMislya(2, source.c_str(), h, v, m_wrap, prefix.c_str(), m_width, m_maxLength);
  return 0;
}

float CMislya::GetWidth(int space) {
  const float w = m_innerRect.width + m_widthLeft + m_widthRight;
  if (space == 0) {
    zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
    // Multiplies by the scale that GenMislya divides by in mode 1; without a render system the
    // world size is returned unchanged.
    return render ? w * render->GetKW() : w;
  }
  return space == 1 || space == 2 ? w : 0.0f;
}

float CMislya::GetHeight(int space) {
  const float h = m_innerRect.height + m_heightTop + m_heightBottom;
  if (space == 0) {
    zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
    return render ? h * render->GetKH() : h;
  }
  return space == 1 || space == 2 ? h : 0.0f;
}

zelmath::AABBox3<float> CMislya::GetAABBoxPr() {
  // The minimum corner comes first, and since z points up that is the bottom edge. The box is the
  // frame's outer rectangle before any object scale, and has no thickness in y.
  return zelmath::AABBox3<float>(m_innerRect.left - m_widthLeft, 0, m_innerRect.bottom - m_heightBottom,
                                 m_innerRect.right + m_widthRight, 0, m_innerRect.top + m_heightTop);
}

HRESULT CMislya::Render() {
  if (!GetVisible()) return 0;
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return 0;

  Mat4 frame = GetDrawMatrix();
  Mat4 text = GetScreenMatrix();
  // The low eight bits only; 0x100 concerns the layout and does not move the bubble.
  if (m_dock & 0xFF) {
    // Docked: the position follows the real screen against the design size.
    frame = GetTempMatrix3D();
    const float sx = m_designWidth > 0 ? DockSizeX(*render) / float(m_designWidth) : 1.0f;
    const float sy = m_designHeight > 0 ? DockSizeY(*render) / float(m_designHeight) : 1.0f;
    // Works on a local copy and changes only the translation, so the bubble moves without changing
    // size: an x of 400 designed for 1024 lands at 500 on a width of 1280.
    if (m_dock & 0x0F) frame.m[3][0] *= sx;
    if (m_dock & 0xF0) frame.m[3][2] *= sy;
    // In screen pixels, at depth 0, as the screen matrix of a 2D object is kept.
    text = ToSpace2D(*render, frame, 0);
    text.m[3][2] = 0;
  }

  render->SetTransform3DWorld2D(&frame, 1);
  render->BindDeclaration(m_declaration);
  render->BindRenderSettings(m_renderSettings, 0, 0, 1, false);
  render->SetMaterial(&m_material);
  render->SetVertexBuffer(0, m_buffer, 0);
  render->BindTexture(0, m_frameTexture);
  const int tail = m_tailColumn >= 0 && m_tailRow >= 0 ? 5 * m_tailRow + m_tailColumn : -1;
  if (tail < 0) {
    render->DrawPrimitive(zelcore::D3D_PT_TRIANGLELIST, 0, kCells * 2);
  } else {
    // The frame is drawn in two runs around the tail cell. For tail 22 that is 44 triangles from
    // vertex 0, then 4 from vertex 138, and last the tail's 2 from vertex 132. The first run is
    // empty for tail 0 and the second for tail 24, so each is skipped there.
    if (tail > 0) render->DrawPrimitive(zelcore::D3D_PT_TRIANGLELIST, 0, DWORD(tail) * 2);
    if (tail < kCells - 1)
      render->DrawPrimitive(zelcore::D3D_PT_TRIANGLELIST, DWORD(tail + 1) * kVerticesPerCell,
                            DWORD(kCells - 1 - tail) * 2);
    // Without a tail texture the frame texture stays bound, and the cell is drawn as an ordinary
    // part of the frame.
    if (!m_tailTexture.Empty()) render->BindTexture(0, m_tailTexture);
    render->DrawPrimitive(zelcore::D3D_PT_TRIANGLELIST, DWORD(tail) * kVerticesPerCell, 2);
  }

  render->Begin2DDraw(false);
  render->SetTransform2DWorld2D(&text, 0);
  // A failed text draw is only logged: the 2D pass still has to be ended below, and Render returns
  // 0 all the same.
  if (!m_font.Empty() &&
      FAILED(render->RenderText(m_font, 0, 2, m_textRect, m_text.c_str(), m_textInfo.fEraseRect, m_textInfo.Color,
                                m_textInfo.Effect, m_textInfo.ColorEffect, m_textInfo.Orientation))) {
    ZEL_LOG_ERROR("", kSource, L"Draw text.");
  }
  render->End2DDraw(false);
  return 0;
}

// Frees the resources and resets the move and wrap state. The texts, the frame measures and the
// dock settings stay, so a SetDock made before Load still holds after it. The base class is
// released last and its result is returned.
HRESULT CMislya::Release(int flags) {
  SetVisible(0);
  m_tailColumn = m_tailRow = -1;
  m_frameTexture.Release(0);
  m_tailTexture.Release(0);
  m_font.Release(0);
  m_state = STATE_CLOSED;
  m_scaleStart = m_scaleEnd = m_textAlphaStart = m_textAlphaEnd = m_frameAlphaStart = m_frameAlphaEnd = 1;
  m_elapsed = m_duration = 0;
  m_wrap = 0;
  m_wrapString.clear();
  m_maxLength = m_width = 0;
  m_lastHFlags = m_lastVFlags = 0;
  m_buffer.Release(0);
  return CBaseGeometryObject::Release(flags);
}

}  // namespace zelgame
