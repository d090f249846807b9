// The font manager's text work: the line rules shared by layout and measuring, the rebuild of
// right-to-left text into visual order, the building of a handle's glyph quads, and the
// measuring of text sizes. Layout keeps its lines in the manager's fixed tables (100 lines of at
// most 350 glyphs); longer lines lose their extra glyphs with a log line.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "core/DebugLog.h"
#include "core/MathRound.h"
#include "font/BaseFontManager.h"
#include "font/Font.h"
#include "render/BaseRenderSystem.h"

namespace zelcore {

namespace {
const wchar_t* const kSource = L"..\\Core\\Source\\Render\\BaseFontManager";
// Starting value for a line's best gap. It lies far below a usual spacing, so the first glyph of a
// line wins the comparison in MeasureLines even when its own spacing is negative.
constexpr float kNoGap = -1000.0f;
// Depth distance between neighbouring glyphs of one texture set when the text is laid out in mode
// 1.
constexpr float kDepthStep = 0.001f;

bool IsHebrew(wchar_t c) { return c >= 0x05D0 && c <= 0x05F4; }

bool IsPunctuation(wchar_t c) {
  switch (c) {
    case 0x21: case 0x22: case 0x27: case 0x28: case 0x29: case 0x2C: case 0x2D: case 0x2E:
    case 0x3A: case 0x3B: case 0x3F: case 0x5B: case 0x5D: case 0x60: case 0xAD:
      return true;
    default:
      return c >= 0x2013 && c <= 0x2033;
  }
}

bool IsRTLLetter(wchar_t c) {
  // Wider than IsHebrew, since it also takes in the Arabic ranges. It serves the look-ahead, while
  // BuildRTLText asks IsHebrew about the character it is placing.
  return IsHebrew(c) || (c >= 0x0600 && c <= 0x06FF) || (c >= 0x074F && c <= 0x077F) ||
         (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE71 && c <= 0xFEFF);
}

// Whether the next letter after position i, past punctuation, is right to left.
bool IsRTLAhead(const std::wstring& text, size_t i) {
  // The search starts behind i, so the character at i has no say in the answer. From an opening
  // bracket followed by a hyphen and a Hebrew letter the answer is true; with a space in place of
  // the hyphen it is false, because a space ends the search.
  for (size_t k = i + 1; k < text.size(); ++k) {
    const wchar_t c = text[k];
    if (IsRTLLetter(c)) return true;
    if (c == L' ') return false;
    if (IsPunctuation(c)) continue;
    return false;
  }
  return false;
}

int TextLength(const wchar_t* text) { return text ? int(std::wcslen(text)) : 0; }

// Casting to int drops the fraction, so a move within the same whole unit counts as no change:
// 10.2 and 10.9 match, 10.9 and 11.0 do not. This keeps tiny shifts from forcing a new layout.
bool SameWhole(const zelmath::Rect2<float>& a, const zelmath::Rect2<float>& b) {
  return int(a.left) == int(b.left) && int(a.top) == int(b.top) && int(a.right) == int(b.right) &&
         int(a.bottom) == int(b.bottom) && int(a.extra) == int(b.extra);
}

// Takes the bounds in either order, because in mode 1 the vertical axis points up and the top of a
// clip rectangle can be the larger number.
bool Within(float v, float a, float b) { return v >= std::min(a, b) && v <= std::max(a, b); }

// Five floats make 20 bytes, so the six vertices of a glyph quad take 120. The Lock calls below
// use that figure, and a change to this layout must change them too.
struct SVertex {
  float x, y, z, u, v;
};
}  // namespace

// Puts one character into out for each one in source. A right-to-left character goes in at the
// start of its line and pushes the earlier ones right; a left-to-right one goes in behind the
// current run, so words and numbers keep their order. With Hebrew letters H1 and H2, the input H1
// H2 space a b grows as H1, then H2 H1, then space H2 H1, then a space H2 H1, and ends as a b
// space H2 H1.
void CBaseFontManager::BuildRTLText(const std::wstring& source, std::wstring& out) {
  out.clear();
  out.reserve(source.size());
  // run is the length of the left-to-right stretch that sits at the start of the current line; the
  // next left-to-right character is put right behind it.
  size_t lineStart = 0, run = 0;
  // Tells whether the character placed last was treated as right to left. Punctuation and closing
  // brackets use it to pick their side.
  bool rtl = false;
  // Count the opening brackets that were mirrored and still wait for their closing one.
  int square = 0, round = 0;
  auto insert = [&out](size_t at, wchar_t c) { out.insert(std::min(at, out.size()), 1, c); };
  for (size_t i = 0; i < source.size(); ++i) {
    const wchar_t c = source[i];
    if (c == 10) {
      out.push_back(c);
      // Moving the line start behind the break keeps later insertions from reaching into lines
      // already finished.
      lineStart = out.size();
      run = 0;
      rtl = false;
    } else if (c == L' ') {
      // A space touching right-to-left text on either side takes part in the reversal and ends the
      // left-to-right run. Between two left-to-right words it joins the run, so "ab cd" stays as
      // it is.
      if (rtl || IsRTLAhead(source, i)) {
        insert(lineStart, c);
        run = 0;
      } else {
        insert(lineStart + run, c);
        ++run;
      }
      // Cleared so that punctuation after the space is judged by what follows it and not by the
      // word before.
      rtl = false;
    } else if (c == L'[' && IsRTLAhead(source, i)) {
      // Brackets are swapped for their counterpart because reversing the order turns the opening
      // side into the closing side.
      insert(lineStart, L']');
      ++square;
      rtl = true;
      // The open count matters when the bracket closes after a digit or Latin letter. For [, a
      // Hebrew letter H, 1 and ], the digit clears rtl, but square is still 1, so the last bracket
      // is mirrored and the result reads [ 1 H ].
      run = 0;
    } else if (c == L']' && (rtl || square > 0)) {
      insert(lineStart, L'[');
      // Held at zero because a closing bracket can get here through rtl alone, with no mirrored
      // opening one before it.
      square = std::max(0, square - 1);
      rtl = true;
      run = 0;
    } else if (c == L'(' && IsRTLAhead(source, i)) {
      insert(lineStart, L')');
      ++round;
      rtl = true;
      run = 0;
    } else if (c == L')' && (rtl || round > 0)) {
      insert(lineStart, L'(');
      round = std::max(0, round - 1);
      rtl = true;
      run = 0;
    } else if (IsHebrew(c) || (IsPunctuation(c) && (rtl || IsRTLAhead(source, i)))) {
      insert(lineStart, c);
      run = 0;
      rtl = true;
    } else {
      // All other characters extend the run in reading order, which leaves text without
      // right-to-left letters unchanged.
      insert(lineStart + run, c);
      ++run;
      rtl = false;
    }
  }
}

// Gathers what one glyph needs for measuring and drawing. The scales and spacings come from the
// temp fields of its texture set, so CalculateTempScaleAndIntervalMetrics must have run for the
// wanted handle and mode first. The pointers lead into the font's own tables and hold only while
// those are not resized.
CBaseFontManager::SGlyphStep CBaseFontManager::StepOf(const SFontInfo& font, uint16_t index) const {
  SGlyphStep step;
  if (index < font.glyphs.size()) {
    // Set before the texture set is checked, so a glyph whose set number is out of range keeps its
    // pointer but gets the unscaled fallback below.
    step.glyph = &font.glyphs[index];
    const int s = step.glyph->textureSet;
    if (s >= 0 && size_t(s) < font.textureSets.size()) {
      step.set = &font.textureSets[size_t(s)];
      step.setIndex = s;
      step.scaleX = step.set->tempScaleX;
      step.scaleY = step.set->tempScaleY;
      step.intervalX = step.set->tempIntervalX;
      step.intervalY = step.set->tempIntervalY;
      return step;
    }
  }
  // Outside the table: unscaled, no spacing, the first glyph's set for the height.
  if (!font.glyphs.empty()) {
    const int s = font.glyphs[0].textureSet;
    if (s >= 0 && size_t(s) < font.textureSets.size()) {
      step.set = &font.textureSets[size_t(s)];
      step.setIndex = s;
    }
  }
  // For a font without glyphs, or whose first glyph has no valid set, set is not filled in here,
  // so callers test it before reading MaxH.
  return step;
}

// Splits the text into lines and leaves one entry per line in m_metrics, with at least one entry
// even for empty text. The caller must have prepared the temp metrics. A later call overwrites the
// result, so it has to be used before anything else is measured.
void CBaseFontManager::MeasureLines(SFontInfo& font, const wchar_t* text, int count, int lineLimit, bool logDropped,
                                    int maxLines, bool report) {
  m_metrics.clear();
  const int length = TextLength(text);
  // A count below 1 means the whole text, and a count past the end is cut: 10 for a text of 4
  // characters gives 4.
  const int n = count < 1 ? length : std::min(count, length);
  // The same flag also turns on the copying of characters into m_lines, so a caller that sets it
  // must pass limits that fit that table. The pure measuring calls leave the table alone and can
  // use INT_MAX.
  const bool fillTable = logDropped;
  // The first glyph's set gives the height and spacing of line breaks and empty lines.
  float firstHeight = 0.0f, firstGap = 0.0f;
  if (!font.glyphs.empty()) {
    const SGlyphStep first = StepOf(font, 0);
    if (first.set) {
      firstHeight = float(first.set->MaxH) * first.set->tempScaleY;
      firstGap = first.set->tempIntervalY;
    }
  }
  SLineMetrics line;
  float best = 0.0f, bestGap = kNoGap, previousX = 0.0f;
  for (int i = 0; i < n; ++i) {
    const wchar_t c = text[i];
    uint16_t index = 0;
    // The result steers the loop: 1 skips the character, 2 ends the line, and anything else goes
    // on as a glyph with the index that was filled in.
    const int kind = GetNumberChar(c, index, &font, report);
    // Skipped characters add no width but still lie between the line's begin and end, so character
    // counts taken from those include them.
    if (kind == 1) continue;
    if (kind == 2) {
      // This gives an empty line the height of the font's first glyph. A line with glyphs is at
      // least that tall too once a break ends it.
      line.height = std::max(line.height, firstHeight);
      // A line with glyphs keeps the gap worked out from them; an empty one has nothing else to
      // take it from.
      if (line.glyphs == 0) line.gap = firstGap;
      line.end = i;
      line.broken = true;
      // The row is closed with a zero at index glyphs, which can equal lineLimit, so a row needs
      // room for one entry more than the limit.
      if (fillTable) m_lines[m_metrics.size()].codes[line.glyphs] = 0;
      m_metrics.push_back(line);
      line = SLineMetrics();
      line.begin = i + 1;
      best = 0.0f;
      bestGap = kNoGap;
      previousX = 0.0f;
      // With a limit of 100 the 99th break stops the loop, and the push after it fills the 100th
      // entry. Without this check the next break would lead to a row past the table.
      if (int(m_metrics.size()) >= maxLines - 1) break;  // the last table line stays empty
      continue;
    }
    if (line.glyphs >= lineLimit) {
      if (logDropped) ZEL_LOG_ERROR("", kSource, L"RenderTextPr. Long draw text!!!");
      // The loop goes on instead of stopping so that the next line break is still found. Dropped
      // glyphs add neither width nor height.
      continue;
    }
    const SGlyphStep step = StepOf(font, index);
    // Two neighbours are parted by the wider of their spacings, and nothing is added before the
    // first glyph. Advances 10 and 12 with spacings 2 and 3 give 10 + 3 + 12 = 25.
    if (line.glyphs > 0) line.width += std::max(previousX, step.intervalX);
    previousX = step.intervalX;
    const float h = step.set ? float(step.set->MaxH) * step.scaleY : 0.0f;
    const float g = step.intervalY;
    // The gap follows the glyph that reaches lowest, counting its height and spacing together. A
    // first glyph with height 20 and spacing 4 reaches 24 and sets the gap to 4. A second with 16
    // and 10 reaches 26, and being the shorter one it sets the gap to 26 - 20 = 6.
    if (h + g > best + bestGap) {
      line.gap = h > best ? g : h + g - best;
      best = h;
      bestGap = g;
    }
    line.height = std::max(line.height, h);
    line.width += StepAdvance(step);
    if (fillTable) m_lines[m_metrics.size()].codes[line.glyphs] = c;
    ++line.glyphs;
  }
  // The rest after the last break becomes a line of its own, possibly empty. With broken false,
  // the methods that walk the lines can tell it from one that a break ended.
  line.end = n;
  line.broken = false;
  if (fillTable) m_lines[m_metrics.size()].codes[line.glyphs] = 0;
  m_metrics.push_back(line);
}

// Adds up the lines left by the last MeasureLines. Between two lines lies the larger of their
// gaps: heights of 20 with gaps 4 and 6 give 20 + 6 + 20 = 46.
float CBaseFontManager::TotalHeight() const {
  float total = 0.0f;
  for (size_t i = 0; i < m_metrics.size(); ++i) {
    const SLineMetrics& line = m_metrics[i];
    const bool last = i + 1 == m_metrics.size();
    // A last line without width is left out together with the gap above it, so a break at the very
    // end of the text adds no height.
    if (last && line.width == 0.0f) break;
    total += RoundNonZero(line.height);
    if (i > 0) total += std::max(m_metrics[i - 1].gap, line.gap);
  }
  return total;
}

// Brings both rectangles into the units of the mode, working on copies so that the caller's stay
// as they were, and hands over to RenderTextPr.
int CBaseFontManager::RenderText(CFont& handle, int mode, int kind, const zelmath::Rect2<float>& layout,
                                 const wchar_t* text, int clip, const zelmath::Rect2<float>& clipRect, DWORD colour,
                                 DWORD effectType, DWORD effectColour, DWORD flags) {
  zelmath::Rect2<float> a = layout, b = clipRect;
  ConvertRect(mode, kind, a);
  ConvertRect(mode, kind, b);
  return RenderTextPr(handle, a, text, clip, b, colour, effectType, effectColour, flags, mode);
}

// Turns a rectangle given in kind's units into those the mode lays out in. In mode 0, kind 0
// already fits, kind 1 is multiplied up, and kind 2 also has its vertical axis flipped. With m_kw
// 800 and m_kh 600, left 0.5 and top 0.25 of kind 1 become 400 and 150; kind 2 gets the same 150
// from a top of -0.25. In the other mode kind 2 is the one that fits.
void CBaseFontManager::ConvertRect(int mode, int kind, zelmath::Rect2<float>& r) const {
  if (mode == 0) {
    if (kind == 0) return;
    const float ky = kind == 2 ? -m_kh : m_kh;
    r.left *= m_kw;
    r.right *= m_kw;
    r.top *= ky;
    r.bottom *= ky;
    r.scaleX = m_kh;
    r.scaleY = m_kw;
    // A cleared extra makes RenderTextPr fall back to its base depth of 1.
    r.extra = 0.0f;
  } else {
    if (kind == 2) return;
    r.top = -r.top;
    r.bottom = -r.bottom;
    if (kind == 0) {
      r.left /= m_kw;
      r.right /= m_kw;
      r.top /= m_kh;
      r.bottom /= m_kh;
      r.scaleX = 1.0f / m_kh;
      r.scaleY = 1.0f / m_kw;
      r.extra = 0.0f;
    }
  }
  r.UpdateSize();
}

// Lays the text out into the handle's vertex buffer, one quad per glyph, grouped by texture set.
// It first measures and counts, then places each set's range in the buffer, then writes the quads.
// The inputs are kept in the handle, and a repeated call with the same ones returns 1 without
// touching the buffer.
int CBaseFontManager::RenderTextPr(CFont& handle, const zelmath::Rect2<float>& layout, const wchar_t* textArg, int clip,
                                   const zelmath::Rect2<float>& clipRect, DWORD colour, DWORD effectType,
                                   DWORD effectColour, DWORD flags, int mode) {
  CBaseRenderSystem* render = CGlobalRenderSystemGetInstance();
  if (!render) return ZEL_FAIL(E_FAIL, "", kSource, L"RenderTextPr. Null global render system.");
  const wchar_t* text = textArg ? textArg : L"";
  if (!handle.m_dirty && handle.m_mode == mode && SameWhole(handle.m_cachedRect, layout) &&
      SameWhole(handle.m_cachedClip, clipRect) && handle.m_cachedText == text && handle.m_flags == flags &&
      handle.m_effectType == effectType && handle.m_clip == clip) {
    // The vertices hold positions and texture coordinates but no colour, so new colours need no
    // new quads. That is why the test above leaves colours out.
    handle.SetColor(colour);
    handle.SetEffectColor(effectColour);
    return 1;
  }
  handle.m_dirty = 0;
  handle.m_mode = mode;
  handle.m_cachedRect = layout;
  handle.m_cachedClip = clipRect;
  handle.m_flags = flags;
  handle.m_effectType = effectType;
  handle.m_clip = clip;
  handle.SetColor(colour);
  handle.SetEffectColor(effectColour);
  if (handle.m_cachedText.capacity() < 500) handle.m_cachedText.reserve(500);
  // Keeps the text as the caller gave it, before any reordering, because the next call is compared
  // with its own unordered text.
  handle.m_cachedText = text;
  if (!IsValidFontID(handle.m_fontID, L"DrawTextPr.")) return 0;
  SFontInfo* font = GetFontNode(handle.m_fontID);
  if (!font) return ZEL_FAIL(0, "", kSource, L"Null font node!!!");
  if (font->glyphs.empty()) return 0;

  // The box is moved out by one unit, so left-aligned text in a layout whose left is 10 starts at
  // 9.
  const float boxL = layout.left - 1.0f, boxT = layout.top - 1.0f;
  const float boxR = layout.right + 1.0f, boxB = layout.bottom + 1.0f;
  const float clipL = zelmath::Round(clipRect.left - 1.0f), clipT = zelmath::Round(clipRect.top - 1.0f);
  const float clipR = clipRect.right + 1.0f, clipB = clipRect.bottom + 1.0f;
  // Zero stands for "not given" and becomes 1. The value has an effect in mode 1, where it is
  // added to each glyph's depth.
  const float baseDepth = layout.extra == 0.0f ? 1.0f : layout.extra;
  // Sign of a step down the page. In mode 1 the vertical axis points up, so going to the next line
  // subtracts.
  const float dir = mode == 1 ? -1.0f : 1.0f;

  // Must come before measuring, since StepOf reads the scales and spacings that this call leaves
  // in the texture sets.
  CalculateTempScaleAndIntervalMetrics(handle, font, mode);
  // Declared at this level because text may point into it until the last line is written.
  std::wstring visual;
  if (handle.m_enableRTL || IsMetricsEnableRTLWriting(font)) {
    BuildRTLText(text, visual);
    text = visual.c_str();
  }
  // A fresh range for each texture set, so that triangle counts of an earlier layout do not add to
  // this one.
  handle.m_drawRanges.assign(font->textureSets.size(), STextureSetRange());

  // First pass: lines, their metrics and glyph counts.
  MeasureLines(*font, text, 0, kTextLineUsed, true, kTextLines, true);
  // Nothing follows the last line. As the larger of two gaps counts, the distance above it now
  // depends on the line before it, both in TotalHeight and in the drawing loop, which reads the
  // copy in m_lines.
  m_metrics.back().gap = 0.0f;
  // Per texture set: glyph counts, write cursors, depths and started flags. Manager members,
  // so that laying out text does not allocate once their sizes are reached.
  std::vector<int>& setGlyphs = m_setGlyphs;
  setGlyphs.assign(font->textureSets.size(), 0);
  int totalGlyphs = 0;
  for (size_t li = 0; li < m_metrics.size(); ++li) {
    SLineMetrics& line = m_metrics[li];
    STextLine& row = m_lines[li];
    if (flags & TEXT_ALIGN_RIGHT) {
      row.startX = boxR - line.width;
    } else if (flags & TEXT_ALIGN_CENTRE) {
      row.startX = (boxR - boxL - line.width) * 0.5f + boxL;
    } else {
      row.startX = boxL;
    }
    row.height = line.height;
    row.gap = line.gap;
    // Counts the glyphs of each set before any vertex is written, because the start of a set's
    // range depends on the sizes of those before it. The font lookup is told not to report, as
    // MeasureLines has already done so.
    for (int k = 0; k < line.glyphs; ++k) {
      uint16_t index = 0;
      GetNumberChar(row.codes[k], index, font, false);
      ++setGlyphs[size_t(StepOf(*font, index).setIndex)];
      ++totalGlyphs;
    }
  }
  const float totalHeight = TotalHeight();

  std::vector<int>& cursor = m_setCursor;
  cursor.assign(font->textureSets.size(), 0);
  std::vector<float>& depth = m_setDepth;
  depth.assign(font->textureSets.size(), 0.0f);
  int before = 0;
  // Gives each texture set one unbroken stretch of vertices, which allows drawing it with a single
  // texture. Counts of 3 and 2 put the first vertices at 0 and 18. In mode 1 set 0 then uses
  // depths 0, 0.001 and 0.002, and set 1 starts at 0.004.
  for (size_t k = 0; k < font->textureSets.size(); ++k) {
    handle.m_drawRanges[k].firstVertex = 6 * before;
    cursor[k] = 6 * before;
    depth[k] = k == 0 ? 0.0f : float(setGlyphs[k - 1]) * kDepthStep + kDepthStep;
    before += setGlyphs[k];
  }
  const float ax = render->GetPixelAddX();
  // The pixel correction changes sign with the direction of the vertical axis.
  const float ay = mode == 1 ? render->GetPixelAddY() : -render->GetPixelAddY();
  float y;
  // Bottom wins over vertical centring. In mode 0 a boxB of 101 and a text 46 high start at 55.
  if (flags & TEXT_ALIGN_BOTTOM) {
    y = boxB - totalHeight * dir;
  } else if (flags & TEXT_ALIGN_VCENTRE) {
    y = (boxB - boxT - totalHeight * dir) * 0.5f + boxT;
  } else {
    y = boxT;
  }
  y = zelmath::Round(y);

  // Returns before the lock, since a text of nothing but breaks or skipped characters has no
  // vertices to write. The fresh draw ranges then stand for an empty text.
  if (totalGlyphs == 0) {
    handle.m_glyphCount = 0;
    return 1;
  }
  // A text with more glyphs than the handle's buffer can hold is cut at the buffer's size. A
  // handle with room for none ends in the failure below.
  const int toWrite = std::min(totalGlyphs, handle.m_maxGlyphs);
  SVertex* vertices = nullptr;
  if (toWrite <= 0 || !handle.GetVertexBuffer().Lock(0, unsigned(toWrite) * 120u, reinterpret_cast<void**>(&vertices), 0) ||
      !vertices)
    return ZEL_FAIL(0, "", kSource, L"RenderTextPr. Lock font buffer.");

  const int capacity = handle.m_maxGlyphs * 6;
  int processed = 0, written = 0;
  std::vector<char>& started = m_setStarted;
  started.assign(font->textureSets.size(), 0);
  // processed counts the glyphs looked at, and clipped ones use up the budget too, because the
  // loop header raises it on each continue as well.
  for (size_t li = 0; li < m_metrics.size() && processed < toWrite; ++li) {
    const STextLine& row = m_lines[li];
    float x = zelmath::Round(row.startX);
    float previousX = 0.0f;
    for (int k = 0; k < m_metrics[li].glyphs && processed < toWrite; ++k, ++processed) {
      uint16_t index = 0;
      GetNumberChar(row.codes[k], index, font, false);
      const SGlyphStep step = StepOf(*font, index);
      if (k > 0) x += std::max(previousX, step.intervalX);
      previousX = step.intervalX;
      const float maxH = step.set ? float(step.set->MaxH) : 0.0f;
      // Glyphs of a line stand on a common bottom edge, and each reaches up by the height of its
      // own texture set.
      const float lineBottom = y + RoundNonZero(row.height) * dir;
      const float setTop = lineBottom - RoundNonZero(maxH * step.scaleY) * dir;
      // Clipping drops whole glyphs and never cuts a quad: both the top and the bottom of the
      // glyph's cell have to lie within the clip rectangle.
      if (clip && (!Within(setTop, clipT, clipB) || !Within(lineBottom, clipT, clipB))) continue;
      const float advance = step.glyph ? step.glyph->advanceW : 0.0f;
      const float rightEdge = x + RoundNonZero(advance * step.scaleX);
      if (clip && (!Within(x, clipL, clipR) || !Within(rightEdge, clipL, clipR))) {
        // The pen still moves past a glyph clipped at the side, so the ones after it keep their
        // places.
        x = rightEdge;
        continue;
      }
      const size_t s = size_t(step.setIndex);
      // The first glyph of a set uses the set's starting depth, and each later one lies a step
      // further, which keeps overlapping quads apart.
      if (mode == 1 && started[s]) depth[s] += kDepthStep;
      started[s] = 1;
      // Ranges were placed from the full glyph counts, so a cut text can have a set that reaches
      // past the locked part. With counts 3 and 2 and room for 4 glyphs, 24 vertices are locked:
      // set 1's first quad fills 18 to 23, and a second would end at 30 and is left out.
      if (step.glyph && cursor[s] + 6 <= capacity && cursor[s] + 6 <= toWrite * 6) {
        const SGlyphInfo& g = *step.glyph;
        // Unless noEffect is set, the offset, size and texture area all come from the glyph's
        // effect fields. The three have to be switched together to match the same picture.
        const bool effect = g.noEffect == 0;
        const float offX = effect ? g.effectOffsetX : g.offsetX;
        const float offY = effect ? g.effectOffsetY : g.offsetY;
        const float quadW = effect ? g.effectQuadW : g.quadW;
        const float quadH = effect ? g.effectQuadH : g.quadH;
        const float u0 = effect ? g.effectU : g.u, v0 = effect ? g.effectV : g.v;
        const float u1 = u0 + (effect ? g.effectDU : g.du), v1 = v0 + (effect ? g.effectDV : g.dv);
        const float dTop = step.set ? step.set->DTop : 0.0f;
        // Each scaled part is rounded by itself before being added to the pen position, so two
        // equal glyphs get quads of equal size wherever they stand in the line.
        const float ox = RoundNonZero(offX * step.scaleX);
        const float qw = RoundNonZero(quadW * step.scaleX);
        const float base = RoundNonZero(row.height - maxH * step.scaleY);
        const float oy = RoundNonZero((offY - dTop) * step.scaleY);
        const float qh = RoundNonZero(quadH * step.scaleY);
        const float left = x + ox + ax, right = left + qw;
        const float top = y + (oy + base) * dir + ay, bottom = top + qh * dir;
        const float z = mode == 1 ? depth[s] + baseDepth : 0.0f;
        auto put = [&](SVertex& v, float px, float py, float u, float vv) {
          // In mode 1 depth goes into the second component and the vertical position into the
          // third. Otherwise the vertical position is second and the third is zero.
          v = mode == 1 ? SVertex{px, z, py, u, vv} : SVertex{px, py, 0.0f, u, vv};
        };
        SVertex* q = vertices + cursor[s];
        // Two triangles that share the diagonal from top right to bottom left. GetCenterSymbolPr
        // reads corners 0, 1 and 2 as bottom left, top left and top right, so the order must stay
        // in step with it.
        put(q[0], left, bottom, u0, v1);
        put(q[1], left, top, u0, v0);
        put(q[2], right, top, u1, v0);
        put(q[3], right, top, u1, v0);
        put(q[4], right, bottom, u1, v1);
        put(q[5], left, bottom, u0, v1);
        cursor[s] += 6;
        handle.m_drawRanges[s].triangles += 2;
        ++written;
      }
      x = rightEdge;
    }
    y += zelmath::Round(row.height) * dir;
    if (li + 1 < m_metrics.size()) y += std::max(row.gap, m_lines[li + 1].gap) * dir;
  }
  if (!handle.m_vertexBuffer.Unlock()) return ZEL_FAIL(0, "", kSource, L"RenderTextPr. Unlock font buffer.");
  // Holds the quads really written, not the characters of the text. GetCenterSymbolPr takes it as
  // the bound for its index.
  handle.m_glyphCount = written;
  return 1;
}

// Finds the middle of one glyph's quad in the mode's units and then turns it into those of
// resultKind. In mode 0 with m_kw 800 and m_kh 600, the point (400, 150, 0) becomes (0.5, 0.25, 0)
// for kind 1 and (0.5, 0, -0.25) for kind 2, where depth and height change places.
int CBaseFontManager::GetCenterSymbol(CFont& handle, int mode, int kind, int resultKind,
                                      const zelmath::Rect2<float>& layout, const wchar_t* text, int clip,
                                      const zelmath::Rect2<float>& clipRect, DWORD flags, int index,
                                      zelmath::Vec3<float>& centre) {
  zelmath::Rect2<float> a = layout, b = clipRect;
  ConvertRect(mode, kind, a);
  ConvertRect(mode, kind, b);
  const int result = GetCenterSymbolPr(handle, a, text, clip, b, flags, index, centre, mode);
  if (!result) return result;
  if (mode == 0) {
    if (resultKind == 1) {
      centre.x /= m_kw;
      centre.y /= m_kh;
    } else if (resultKind == 2) {
      centre.x /= m_kw;
      const float y = centre.y;
      centre.y = centre.z;
      centre.z = -(y / m_kh);
    }
  } else if (resultKind != 2) {
    // The way back from mode 1: height sits in z and points up, so it moves to y with its sign
    // turned, and depth goes to z. (0.5, 1, -0.25) becomes (0.5, 0.25, 1), and for kind 0 the x
    // and y are then scaled up as well.
    const float y = centre.y;
    centre.y = -centre.z;
    centre.z = y;
    if (resultKind == 0) {
      centre.x *= m_kw;
      centre.y *= m_kh;
    }
  }
  return result;
}

// Reads the answer from the vertex buffer, so the handle must hold the quads of this very text and
// layout. If it does not, the text is laid out here first, which replaces what the handle held
// before.
int CBaseFontManager::GetCenterSymbolPr(CFont& handle, const zelmath::Rect2<float>& layout, const wchar_t* textArg,
                                        int clip, const zelmath::Rect2<float>& clipRect, DWORD flags, int index,
                                        zelmath::Vec3<float>& centre, int mode) {
  CBaseRenderSystem* render = CGlobalRenderSystemGetInstance();
  if (!render) return ZEL_FAIL(0, "", kSource, L"GetCenterSymbolPr. Null global render system");
  const wchar_t* text = textArg ? textArg : L"";
  if (index < 0 || index >= TextLength(text)) return 0;
  // Captures by reference, so the second call sees the handle as RenderTextPr left it.
  auto matches = [&] {
    return !handle.m_dirty && SameWhole(handle.m_cachedRect, layout) && SameWhole(handle.m_cachedClip, clipRect) &&
           handle.m_cachedText == text && handle.m_flags == flags && handle.m_clip == clip;
  };
  if (!matches()) {
    RenderTextPr(handle, layout, text, clip, clipRect, 0, 0, 0, flags, mode);
    if (!matches()) return 0;
  }
  // The quads written may be fewer than the characters (line breaks, clipping, the capacity).
  if (index >= handle.m_glyphCount) return 0;
  SVertex* v = nullptr;
  if (!handle.GetVertexBuffer().Lock(0, unsigned(handle.m_glyphCount) * 120u, reinterpret_cast<void**>(&v), 0) || !v)
    return ZEL_FAIL(0, "", kSource, L"GetCenterSymbol. Lock font buffer.");
  // Six vertices per quad, so index 2 starts at vertex 12.
  const SVertex* q = v + size_t(index) * 6;
  centre.x = (q[2].x - q[0].x) * 0.5f + q[0].x + render->GetPixelAddX();
  // Mirrors how RenderTextPr stores a vertex: in mode 1 the height is read from z and the depth
  // from y.
  if (mode == 1) {
    centre.y = q[0].y;
    centre.z = (q[0].z - q[1].z) * 0.5f + q[1].z + render->GetPixelAddY();
  } else {
    centre.y = (q[0].y - q[1].y) * 0.5f + q[1].y - render->GetPixelAddY();
    centre.z = q[0].z;
  }
  if (!handle.m_vertexBuffer.Unlock()) return ZEL_FAIL(0, "", kSource, L"GetCenterSymbol. Unlock font buffer\n");
  return 1;
}

// Gives the width of the widest line and the height of all lines, in the units of kind. Null or
// empty text is a success with both at zero.
int CBaseFontManager::GetTextLength(CFont& handle, int mode, int kind, const wchar_t* text, int count, float& width,
                                    float& height) {
  width = height = 0.0f;
  if (!text || !*text) return 1;
  if (!IsValidFontID(handle.m_fontID, L"GetTextLength")) return 0;
  SFontInfo* font = GetFontNode(handle.m_fontID);
  if (!font) return ZEL_FAIL(0, "", kSource, L"Null memory\n");
  CalculateTempScaleAndIntervalMetrics(handle, font, mode);
  std::wstring visual;
  if (IsMetricsEnableRTLWriting(font)) {
    BuildRTLText(text, visual);
    text = visual.c_str();
  }
  // No limit on lines or their length, and the line table is left untouched, so measuring does not
  // disturb it.
  MeasureLines(*font, text, count, INT_MAX, false, INT_MAX, false);
  for (const SLineMetrics& line : m_metrics) width = std::max(width, line.width);
  // Negative gaps could pull the sum below zero, so it is held at zero before the conversion.
  height = std::max(0.0f, TotalHeight());
  width = std::max(0.0f, width);
  OutConvert(mode, kind, width, height);
  return 1;
}

// Records the scales a set of tails depends on, five floats per texture set: first each set's X
// scale in mode 0, then four values per set in the given mode. Two sets give 10 floats, with set
// 0's four at 2 to 5 and set 1's at 6 to 9. TailsFont reads them back in this order.
void CBaseFontManager::TailsState(CFont& handle, SFontInfo& font, int mode, std::vector<float>& out) {
  out.clear();
  CalculateTempScaleAndIntervalMetrics(handle, &font, 0);
  for (const SFontTextureSet& set : font.textureSets) out.push_back(set.tempScaleX);
  // Running the wanted mode last leaves its values in the texture sets, and MakeTextTails counts
  // on that for its StepOf calls.
  if (mode != 0) CalculateTempScaleAndIntervalMetrics(handle, &font, mode);
  for (const SFontTextureSet& set : font.textureSets) {
    out.push_back(set.tempScaleX);
    out.push_back(set.tempScaleY);
    out.push_back(set.tempIntervalX);
    out.push_back(set.tempIntervalY);
  }
}

// Works out per-character widths, gaps and heights once, so that the Tail methods can measure the
// text from any position without looking up glyphs again. On false, out may be partly filled and
// must not be used.
bool CBaseFontManager::MakeTextTails(CFont& handle, int mode, int kind, const std::wstring& text, STextTails& out) {
  if (text.empty() || !IsValidFontID(handle.m_fontID, L"MakeTextTails")) return false;
  SFontInfo* font = GetFontNode(handle.m_fontID);
  // Refused because reordering moves characters, and a tail of the source would no longer be a
  // tail of what is shown.
  if (!font || IsMetricsEnableRTLWriting(font)) return false;
  const size_t n = text.size();
  out.glyphs.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    uint16_t index = 0;
    // Each character has to yield exactly one glyph, so that position i means the same in the text
    // and in the arrays. A break or a skipped character ends the attempt.
    if (text[i] == 0 || GetNumberChar(text[i], index, font, false) != 0) return false;
    out.glyphs[i] = index;
  }
  // The state starts with the raster state's X scale of each set, for GetCharLength's widths.
  TailsState(handle, *font, mode, out.state);
  const size_t sets = font->textureSets.size();
  out.advance.assign(n, 0.0f);
  out.intervalX.assign(n, 0.0f);
  out.charWidth.assign(n, 0.0f);
  out.cutGap.assign(n, 0.0f);
  out.glyphHeight.assign(n, 0.0f);
  out.lineGap.assign(n, 0.0f);
  // One entry more than there are characters: the last stands for the empty tail and gives the
  // loop from the back its starting zero.
  out.tailHeight.assign(n + 1, 0.0f);
  out.tailCount.assign(n + 1, 0);
  for (size_t i = 0; i < n; ++i) {
    const uint16_t index = out.glyphs[i];
    const SGlyphStep step = StepOf(*font, index);
    out.advance[i] = StepAdvance(step);
    out.intervalX[i] = step.intervalX;
    out.glyphHeight[i] = step.set ? float(step.set->MaxH) * step.scaleY : 0.0f;
    out.lineGap[i] = index < font->glyphs.size() ? DownConvert(mode, kind, step.intervalY, true) : 0.0f;
    // GetCharLength: an unknown glyph is 0 wide; a glyph of no set takes the first set's scale.
    float w = 0.0f, h = 0.0f;
    if (sets > 0 && index < font->glyphs.size()) {
      const SGlyphInfo& g = font->glyphs[index];
      const size_t set = g.textureSet >= 0 && size_t(g.textureSet) < sets ? size_t(g.textureSet) : 0;
      w = RoundNonZero(g.advanceW * out.state[set]);
    }
    OutConvert(mode, kind, w, h);
    out.charWidth[i] = w;
    // GetIntervalX of the pair: the wider spacing of the two.
    if (i > 0) out.cutGap[i] = DownConvert(mode, kind, std::max(out.intervalX[i - 1], out.intervalX[i]), false);
  }
  // Runs from the back so that each entry builds on the one after it. Heights 16, 20 and 18 give
  // 20, 20, 18, 0, and the counts are 3, 2, 1, 0.
  for (size_t i = n; i-- > 0;) {
    out.tailHeight[i] = std::max(out.tailHeight[i + 1], out.glyphHeight[i]);
    out.tailCount[i] = out.tailCount[i + 1] + 1;
  }
  out.text = text;
  // From here on the conditions the tails were made under are noted. TailsFont compares them
  // before the numbers are used again.
  out.fontID = handle.m_fontID;
  out.glyphsVersion = font->glyphsVersion;
  out.mode = mode;
  out.kind = kind;
  out.kw = m_kw;
  out.kh = m_kh;
  return true;
}

// Returns the font while everything the tails were built from still holds, and null as soon as
// something differs, in which case they have to be made anew. The floats are compared exactly,
// since any change of scale makes the stored widths wrong.
SFontInfo* CBaseFontManager::TailsFont(CFont& handle, const STextTails& tails) {
  if (handle.m_fontID != tails.fontID || m_kw != tails.kw || m_kh != tails.kh) return nullptr;
  SFontInfo* font = GetFontNode(handle.m_fontID);
  if (!font || font->glyphsVersion != tails.glyphsVersion) return nullptr;
  // TailsState, compared as it is worked out.
  const size_t sets = font->textureSets.size();
  // A different number of texture sets would make the comparisons below read past the stored
  // values.
  if (tails.state.size() != 5 * sets) return nullptr;
  CalculateTempScaleAndIntervalMetrics(handle, font, 0);
  for (size_t k = 0; k < sets; ++k)
    if (font->textureSets[k].tempScaleX != tails.state[k]) return nullptr;
  // Also leaves the texture sets holding the metrics of the tails' own mode when the check
  // succeeds.
  if (tails.mode != 0) CalculateTempScaleAndIntervalMetrics(handle, font, tails.mode);
  const float* kept = tails.state.data() + sets;
  for (const SFontTextureSet& set : font->textureSets) {
    if (set.tempScaleX != kept[0] || set.tempScaleY != kept[1] || set.tempIntervalX != kept[2] ||
        set.tempIntervalY != kept[3])
      return nullptr;
    kept += 4;
  }
  return font;
}

// Answers 1 if the tail from at, added to before, goes past limit, 0 if it fits, and -1 if the
// tails no longer match or at is not a character of the text. before and limit are in the tails'
// output units, as the sum is converted before it is compared. With before 50, limit 100 and two
// advances of 30, the first gives 80 and the second 110, so the answer is 1.
int CBaseFontManager::TailPassesWidth(CFont& handle, const STextTails& tails, size_t at, float before, float limit) {
  if (at >= tails.glyphs.size() || !TailsFont(handle, tails)) return -1;
  // The sums of MeasureLines in its order; while no step is negative the width only grows, and
  // the first prefix past the limit answers for the whole tail.
  float width = 0.0f, previousX = 0.0f, height = 0.0f;
  bool growing = true;
  for (size_t i = at; i < tails.glyphs.size(); ++i) {
    if (i > at) {
      const float gap = std::max(previousX, tails.intervalX[i]);
      growing = growing && gap >= 0.0f;
      width += gap;
    }
    previousX = tails.intervalX[i];
    const float advance = tails.advance[i];
    growing = growing && advance >= 0.0f;
    width += advance;
    if (growing && width > 0.0f) {
      float w = std::max(0.0f, width), h = height;
      OutConvert(tails.mode, tails.kind, w, h);
      if (before + w > limit) return 1;
    }
  }
  // Reached when no early answer was given, which includes tails with a negative step, where a
  // later glyph could bring the width back under the limit.
  float w = std::max(0.0f, width), h = height;
  OutConvert(tails.mode, tails.kind, w, h);
  return before + w > limit ? 1 : 0;
}

float CBaseFontManager::TailHeight(const STextTails& tails, size_t at) const {
  // Positions past the end read the last entry, which is zero. The tails are not compared with the
  // font here, so the caller has to know that they still hold.
  float w = 0.0f, h = std::max(0.0f, RoundNonZero(tails.tailHeight[std::min(at, tails.glyphs.size())]));
  OutConvert(tails.mode, tails.kind, w, h);
  return h;
}

// Finds how many characters from at fit into width. stop is that number, counted from at, and
// lastBlank is the number up to and including the last blank that fits, or -1 without one. Widths
// of 10 with gaps of 2 and a limit of 25 give 10, then 22, then 32, so stop is 2. On false neither
// output is written.
bool CBaseFontManager::TailCutSearch(CFont& handle, const STextTails& tails, size_t at, float width, int& stop,
                                     int& lastBlank) {
  if (at > tails.glyphs.size() || !TailsFont(handle, tails)) return false;
  const int length = int(tails.glyphs.size() - at);
  float w = 0.0f;
  lastBlank = -1;
  int i = 0;
  for (; i < length; ++i) {
    const size_t c = at + size_t(i);
    w += tails.charWidth[c];
    if (w > width) break;
    // Added after the test, so the gap before a character does not count against that character
    // but against the next one.
    if (i > 0) w += tails.cutGap[c];
    if (std::iswspace(tails.text[c])) lastBlank = i + 1;
  }
  stop = i;
  return true;
}

// Measures count characters from at as a single line. An empty range gives zero for both sizes,
// and a range past the end gives false.
bool CBaseFontManager::TailLength(CFont& handle, const STextTails& tails, size_t at, size_t count, float& width,
                                  float& height) {
  if (at + count > tails.glyphs.size() || !TailsFont(handle, tails)) return false;
  // One line of glyphs, summed as MeasureLines sums it.
  float w = 0.0f, h = 0.0f, previousX = 0.0f;
  for (size_t i = at; i < at + count; ++i) {
    if (i > at) w += std::max(previousX, tails.intervalX[i]);
    previousX = tails.intervalX[i];
    h = std::max(h, tails.glyphHeight[i]);
    w += tails.advance[i];
  }
  // The one line counts only with a width, as TotalHeight counts it.
  height = std::max(0.0f, w == 0.0f ? 0.0f : RoundNonZero(h));
  width = std::max(0.0f, w);
  OutConvert(tails.mode, tails.kind, width, height);
  return true;
}

// Returns the position of the first character that no longer fits, of the break that ends the
// first line, or of the end of the text. Advances of 10 with spacings of 2 and a limit of 25 sum
// to 10, 22, 34, so the result is 2.
int CBaseFontManager::TestTextWidth(CFont& handle, int mode, int kind, const wchar_t* text, float width) {
  if (!IsValidFontID(handle.m_fontID, L"TestTextWidth")) return 0;
  SFontInfo* font = GetFontNode(handle.m_fontID);
  if (!font || !text) return 0;
  CalculateTempScaleAndIntervalMetrics(handle, font, mode);
  std::wstring visual;
  if (IsMetricsEnableRTLWriting(font)) {
    BuildRTLText(text, visual);
    text = visual.c_str();
  }
  const float limit = kind == 1 ? width * m_kw : width;
  float sum = 0.0f, previousX = 0.0f;
  int glyphs = 0, i = 0;
  for (; text[i]; ++i) {
    uint16_t index = 0;
    const int kindOf = GetNumberChar(text[i], index, font, false);
    if (kindOf == 1) continue;
    if (kindOf == 2) break;
    const SGlyphStep step = StepOf(*font, index);
    if (glyphs > 0) sum += std::max(previousX, step.intervalX);
    previousX = step.intervalX;
    sum += StepAdvance(step);
    ++glyphs;
    if (sum > limit) break;
  }
  return i;
}

float CBaseFontManager::DownConvert(int mode, int kind, float value, bool height) const {
  if ((mode == 0 && (kind == 1 || kind == 2)) || (mode != 0 && kind == 0)) return value / (height ? m_kh : m_kw);
  return value;
}

// Gives zero for breaks, skipped characters and indexes outside the glyph table. The caller must
// have prepared the temp metrics.
float CBaseFontManager::CharIntervalX(SFontInfo& font, wchar_t c) {
  uint16_t index = 0;
  if (GetNumberChar(c, index, &font, false) != 0 || index >= font.glyphs.size()) return 0.0f;
  return StepOf(font, index).intervalX;
}

// Takes the wider spacing of the two characters, the same rule by which the line widths are
// summed.
float CBaseFontManager::GetIntervalX(CFont& handle, int mode, int kind, wchar_t a, wchar_t b) {
  if (!IsValidFontID(handle.m_fontID, L"GetInervalX")) return 0.0f;
  SFontInfo* font = GetFontNode(handle.m_fontID);
  if (!font) return 0.0f;
  CalculateTempScaleAndIntervalMetrics(handle, font, mode);
  return DownConvert(mode, kind, std::max(CharIntervalX(*font, a), CharIntervalX(*font, b)), false);
}

float CBaseFontManager::GetIntervalX(CFont& handle, int mode, int kind, wchar_t a) {
  if (!IsValidFontID(handle.m_fontID, L"GetInervalX")) return 0.0f;
  SFontInfo* font = GetFontNode(handle.m_fontID);
  if (!font) return 0.0f;
  CalculateTempScaleAndIntervalMetrics(handle, font, mode);
  return DownConvert(mode, kind, CharIntervalX(*font, a), false);
}

// Shared start of the measuring methods. It may repoint text at an empty string or into visual, so
// the caller has to keep visual alive as long as it reads text. On null the text is left as it
// came and may itself be null, so callers return before reading it.
SFontInfo* CBaseFontManager::PrepareMeasure(CFont& handle, const wchar_t* caller, int mode, const wchar_t*& text,
                                            std::wstring& visual) {
  if (!IsValidFontID(handle.m_fontID, caller)) return nullptr;
  SFontInfo* font = GetFontNode(handle.m_fontID);
  if (!font) return nullptr;
  CalculateTempScaleAndIntervalMetrics(handle, font, mode);
  if (!text) text = L"";
  if (IsMetricsEnableRTLWriting(font)) {
    BuildRTLText(text, visual);
    text = visual.c_str();
  }
  return font;
}

// Distance from the top of the box to the first line. A box of 100 and a text of 46 give 54 for
// bottom, 27 for centre and 0 otherwise.
float CBaseFontManager::AlignedStartY(float height, float total, DWORD flags) {
  if (flags & TEXT_ALIGN_BOTTOM) return height - total;
  if (flags & TEXT_ALIGN_VCENTRE) return height * 0.5f - total * 0.5f;
  return 0.0f;
}

// Counts the characters of the lines that fit whole into height, with the breaks that end them.
// For two lines of two characters, each 20 high with a gap of 4, a limit of 30 takes the first
// line at 20 but not the second at 44, so the result is 3.
int CBaseFontManager::TestTextHeight(CFont& handle, int mode, int kind, const wchar_t* text, float height) {
  std::wstring visual;
  SFontInfo* font = PrepareMeasure(handle, L"TestTextHeight", mode, text, visual);
  if (!font) return 0;
  const float limit = kind == 1 ? height * m_kh : height;
  MeasureLines(*font, text, 0, INT_MAX, false, INT_MAX, false);
  float total = 0.0f;
  int chars = 0;
  for (size_t i = 0; i < m_metrics.size(); ++i) {
    const SLineMetrics& line = m_metrics[i];
    if (!line.broken && line.end == line.begin) break;  // nothing after the last break
    total += RoundNonZero(line.height) + (i > 0 ? std::max(m_metrics[i - 1].gap, line.gap) : 0.0f);
    if (total > limit) return chars;
    chars += line.end - line.begin + (line.broken ? 1 : 0);
  }
  return chars;
}

// Gives the x just behind the character at index, within its own line and shifted by the
// alignment. If no glyph has that index, the end of the last line is used.
float CBaseFontManager::GetXChar(CFont& handle, int mode, int widthKind, int resultKind, const wchar_t* text,
                                 int index, float width, DWORD flags) {
  std::wstring visual;
  SFontInfo* font = PrepareMeasure(handle, L"GetXChar", mode, text, visual);
  if (!font) return 0.0f;
  if (widthKind == 1) width *= m_kw;
  if (!*text) return (flags & TEXT_ALIGN_CENTRE) ? width * 0.5f : (flags & TEXT_ALIGN_RIGHT) ? width : 0.0f;
  float caret = 0.0f, lineWidth = 0.0f;
  if (index >= 0) {
    bool found = false;
    float previousX = 0.0f;
    int glyphs = 0;
    for (int i = 0; text[i]; ++i) {
      uint16_t glyph = 0;
      const int kindOf = GetNumberChar(text[i], glyph, font, false);
      if (kindOf == 1) continue;
      if (kindOf == 2) {
        // The line is measured to its end even after the character was found, because the
        // alignment below needs its full width.
        if (found) break;
        lineWidth = 0.0f;
        glyphs = 0;
        previousX = 0.0f;
        continue;
      }
      const SGlyphStep step = StepOf(*font, glyph);
      if (glyphs > 0) lineWidth += std::max(previousX, step.intervalX);
      previousX = step.intervalX;
      lineWidth += StepAdvance(step);
      ++glyphs;
      if (i == index) {
        caret = lineWidth;
        found = true;
      }
    }
    if (!found) caret = lineWidth;
  }
  if (flags & TEXT_ALIGN_RIGHT) {
    // With a width of 100, a line of 40 and a caret at 15 in it, right alignment gives 75 and
    // centring 15 + 50 - 20 = 45. The clamp catches lines wider than the box.
    caret = std::max(0.0f, caret + width - lineWidth);
  } else if (flags & TEXT_ALIGN_CENTRE) {
    caret = std::min(width, std::max(0.0f, caret + width * 0.5f - lineWidth * 0.5f));
  }
  if (mode == 0 && (resultKind == 1 || resultKind == 2)) return caret / m_kw;
  if (mode != 0 && resultKind == 0) return caret * m_kw;
  return caret;
}

// Finds the character behind which a caret at x belongs, looking at the first line alone. -1
// stands for the place before the first character, and is also returned for empty text or a
// missing font.
int CBaseFontManager::GetIndexChar(CFont& handle, int mode, int kind, const wchar_t* text, float x, float width,
                                   DWORD flags) {
  std::wstring visual;
  SFontInfo* font = PrepareMeasure(handle, L"GetIndexChar", mode, text, visual);
  if (!font || !*text) return -1;
  if (kind == 1) {
    x *= m_kw;
    width *= m_kw;
  }
  // The first line ends at the first 13 or 10.
  int lineEnd = 0;
  while (text[lineEnd] && text[lineEnd] != 13 && text[lineEnd] != 10) ++lineEnd;
  float lineWidth = 0.0f, previousX = 0.0f;
  for (int i = 0; i < lineEnd; ++i) {
    uint16_t glyph = 0;
    GetNumberChar(text[i], glyph, font, false);
    const SGlyphStep step = StepOf(*font, glyph);
    if (i > 0) lineWidth += std::max(previousX, step.intervalX);
    previousX = step.intervalX;
    lineWidth += StepAdvance(step);
  }
  float start = 0.0f;
  if (flags & TEXT_ALIGN_RIGHT) {
    start = width - lineWidth;
  } else if (flags & TEXT_ALIGN_CENTRE) {
    start = zelmath::Round(width * 0.5f - lineWidth * 0.5f);
  }
  if (x <= start) return -1;
  float pos = start;
  previousX = 0.0f;
  for (int i = 0; i < lineEnd; ++i) {
    if (pos > width) return i - 1;
    uint16_t glyph = 0;
    GetNumberChar(text[i], glyph, font, false);
    const SGlyphStep step = StepOf(*font, glyph);
    // The gap before a glyph counts as part of that glyph, so the extents join without holes.
    const float gap = i > 0 ? std::max(previousX, step.intervalX) : 0.0f;
    previousX = step.intervalX;
    const float extent = gap + StepAdvance(step);
    // The left half of an extent belongs to the character before, the right half to this one. With
    // extents 10 and 12 from 0, x = 4 gives -1, 6 gives 0, 14 gives 0 and 17 gives 1.
    if (x < pos + extent * 0.5f) return i - 1;
    if (x < pos + extent) return i;
    pos += extent;
  }
  return lineEnd;
}

float CBaseFontManager::GetYLine(CFont& handle, int mode, int heightKind, int resultKind, const wchar_t* text,
                                 int line, float height, DWORD flags) {
  std::wstring visual;
  SFontInfo* font = PrepareMeasure(handle, L"GetYLine", mode, text, visual);
  if (!font) return 0.0f;
  if (heightKind == 1) height *= m_kh;
  MeasureLines(*font, text, 0, INT_MAX, false, INT_MAX, false);
  float y = AlignedStartY(height, TotalHeight(), flags);
  if (line >= 0) {
    for (size_t i = 0; i < m_metrics.size(); ++i) {
      const SLineMetrics& l = m_metrics[i];
      // Leaves out an empty last line just as TotalHeight does, so the result stays within the
      // height used for the alignment.
      if (!l.broken && l.width == 0.0f) break;
      y += RoundNonZero(l.height) + (i > 0 ? std::max(m_metrics[i - 1].gap, l.gap) : 0.0f);
      if (int(i) == line) break;
    }
  }
  if (mode == 0) {
    if (resultKind == 1) return y / m_kh;
    if (resultKind == 2) return -(y / m_kh);
    return y;
  }
  if (resultKind == 2) return y;
  if (resultKind == 1) return -y;
  return -y / m_kh;
}

int CBaseFontManager::GetIndexLine(CFont& handle, int mode, int kind, const wchar_t* text, float y, float height,
                                   DWORD flags) {
  std::wstring visual;
  SFontInfo* font = PrepareMeasure(handle, L"GetIndexLine", mode, text, visual);
  if (!font) return 0;
  if (kind == 1) {
    y *= m_kh;
    height *= m_kh;
  }
  MeasureLines(*font, text, 0, INT_MAX, false, INT_MAX, false);
  const float start = AlignedStartY(height, TotalHeight(), flags);
  if (y < start) return -1;
  float bottom = start;
  int breaks = 0;
  for (size_t i = 0; i < m_metrics.size(); ++i) {
    const SLineMetrics& l = m_metrics[i];
    if (!l.broken) break;
    bottom += RoundNonZero(l.height) + (i > 0 ? std::max(m_metrics[i - 1].gap, l.gap) : 0.0f);
    // A line that reaches past the bottom of the box is also taken as the answer, so no line
    // further down is returned.
    if ((bottom >= 0.0f && bottom > y) || bottom > height) return int(i);
    ++breaks;
  }
  return breaks;
}

float CBaseFontManager::GetIntervalY(CFont& handle, int mode, int kind, wchar_t character) {
  if (!IsValidFontID(handle.m_fontID, L"GetInervalY")) return 0.0f;
  SFontInfo* font = GetFontNode(handle.m_fontID);
  if (!font) return 0.0f;
  CalculateTempScaleAndIntervalMetrics(handle, font, mode);
  uint16_t index = 0;
  if (GetNumberChar(character, index, font, false) != 0 || index >= font->glyphs.size()) return 0.0f;
  return DownConvert(mode, kind, StepOf(*font, index).intervalY, true);
}

// Lets the texture set of the font's first glyph stand for the font's height, the same source
// MeasureLines uses for empty lines.
float CBaseFontManager::GetHeightFirstChar(CFont& handle, int mode, int kind) {
  if (!IsValidFontID(handle.m_fontID, L"GetHeightFirstChar")) return 0.0f;
  SFontInfo* font = GetFontNode(handle.m_fontID);
  if (!font || font->glyphs.empty()) return 0.0f;
  CalculateTempScaleAndIntervalMetrics(handle, font, mode);
  const SGlyphStep step = StepOf(*font, 0);
  return step.set ? DownConvert(mode, kind, float(step.set->MaxH) * step.scaleY, true) : 0.0f;
}

float CBaseFontManager::GetIntervalXFirstChar(CFont& handle, int mode, int kind) {
  if (!IsValidFontID(handle.m_fontID, L"GetIntervalXFirstChar")) return 0.0f;
  SFontInfo* font = GetFontNode(handle.m_fontID);
  if (!font || font->glyphs.empty()) return 0.0f;
  CalculateTempScaleAndIntervalMetrics(handle, font, mode);
  return DownConvert(mode, kind, StepOf(*font, 0).intervalX, false);
}

float CBaseFontManager::GetIntervalYFirstChar(CFont& handle, int mode, int kind) {
  if (!IsValidFontID(handle.m_fontID, L"GetIntervalYFirstChar")) return 0.0f;
  SFontInfo* font = GetFontNode(handle.m_fontID);
  if (!font || font->glyphs.empty()) return 0.0f;
  CalculateTempScaleAndIntervalMetrics(handle, font, mode);
  return DownConvert(mode, kind, StepOf(*font, 0).intervalY, true);
}

}  // namespace zelcore
