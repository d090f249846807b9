// The font handle's line breaking: the split of a text into words (digit groups kept whole,
// katakana word starts), the wrapping of the words into a width with the four newline modes and
// a prefix on wrapped lines, and the fitting of a text into a box by its scale. The word list
// and the result buffer are shared by all handles: main thread only.
#include <algorithm>
#include <cwchar>

#include "font/BaseFontManager.h"
#include "font/Font.h"

namespace zelcore {

namespace {

// Filled by FindSlova and then edited during wrapping: words are split in place and line breaks
// may become spaces. GetWords after a layout therefore shows the pieces, not the original split.
std::vector<STextWord> g_words;
// Both the output and working state: the wrapping looks at its last character to choose spacing,
// sentence ends and where a line break goes.
std::wstring g_result;
uint64_t g_layouts = 0;

// These characters end a word and stay attached to it. The newline is not among them, as FindSlova
// looks for it separately.
bool IsSeparator(wchar_t c) {
  static const wchar_t kSet[] = {0x20,   0x2C,   0x2E,   0x21,   0x3F,   0x3A,   0x3B,   0xAD,   0x2013,
                                 0x2026, 0x2D,   0x3001, 0x3002, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF01, 0x2014,
                                 0x2015, 0xFF0C, 0xFF0E, 0xFF0D, 0x300D, 0xFF63};
  return std::find(std::begin(kSet), std::end(kSet), c) != std::end(kSet);
}

// A break is allowed before these characters, even with no separator in front of them.
bool IsWordStart(wchar_t c) {
  static const wchar_t kSet[] = {
      0x30AA, 0x30B3, 0x30BD, 0x30C8, 0x30CE, 0x30DB, 0x30E2, 0x30E8, 0x30ED, 0x30F2, 0x30A8, 0x30B1, 0x30BB,
      0x30C6, 0x30CD, 0x30D8, 0x30E1, 0x30EC, 0x30F1, 0x30A6, 0x30AF, 0x30B9, 0x30C4, 0x30CC, 0x30D5, 0x30E0,
      0x30E6, 0x30EB, 0x30A4, 0x30AD, 0x30B7, 0x30C1, 0x30CB, 0x30D2, 0x30DF, 0x30EA, 0x30F0, 0x30A2, 0x30AB,
      0x30B5, 0x30BF, 0x30CA, 0x30CF, 0x30DE, 0x300C, 0x30F3, 0x30EF, 0x30E4, 0xFF62};
  return std::find(std::begin(kSet), std::end(kSet), c) != std::end(kSet);
}

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
// The range 0xFF08 to 0xFF60 is left out, while the second test has no upper limit.
bool IsCJK(wchar_t c) { return (c >= 0x3001 && c <= 0xFF07) || c >= 0xFF61; }

bool IsSentenceEnd(wchar_t c) {
  static const wchar_t kSet[] = {L'.', L'!', L'?', L';', 0x2026, 0xFF1F, 0xFF01, 0xFF0E, 0x3002};
  return std::find(std::begin(kSet), std::end(kSet), c) != std::end(kSet);
}

// Characters from `from` before the first one that `stop` accepts (the rest's length if none).
template <typename F>
size_t CountBefore(const std::wstring& text, size_t from, F stop) {
  size_t k = from;
  while (k < text.size() && !stop(text[k])) ++k;
  return k - from;
}

// Kind 1 is a line break, kind 2 the text's last word when no separator follows it, and kind 0
// everything else.
void AddWord(const std::wstring& text, int kind) {
  STextWord w;
  w.text = text;
  w.length = int32_t(text.size());
  w.kind = kind;
  g_words.push_back(w);
}

}  // namespace

const std::vector<STextWord>& CFont::GetWords() { return g_words; }

uint64_t CFont::GetLayoutCount() { return g_layouts; }

// Cuts at the nearest of three places: a newline, the next word start, or the end of a separator
// run. The variable digits is 1 after a word ending in a digit and 2 when only commas or dots
// followed it. For "1,000 x" the word "1," sets 2, so "000" takes it back and forms "1,000 "; the
// space leaves 1, and "x" starts a new word.
void CFont::FindSlova(const std::wstring& text) {
  g_words.clear();
  size_t p = 0;
  int digits = 0;
  while (p < text.size()) {
    const size_t n = text.size() - p;
    const size_t s = CountBefore(text, p, IsSeparator);
    size_t k = CountBefore(text, p, IsWordStart);
    // The character at p is itself a word start, so the search goes on from the one after it;
    // otherwise the cut would have length 0.
    if (k == 0 && n > 1) k = 1 + CountBefore(text, p + 1, IsWordStart);
    const size_t end = k > 0 ? std::min(s, k) : s;
    const size_t nl = text.find(L'\n', p);
    if (nl != std::wstring::npos && nl - p <= end) {
      if (nl > p) AddWord(text.substr(p, nl - p), 0);
      AddWord(L"\n", 1);
      p = nl + 1;
      digits = 0;
      continue;
    }
    if (k > 0 && k < s) {
      AddWord(text.substr(p, k), 0);
      p += k;
      digits = 0;
      continue;
    }
    std::wstring word = text.substr(p, s);
    if (s > 0) {
      // A digit group after "1," or "3." continues the number.
      if (digits == 2 && IsDigit(word[0]) && !g_words.empty()) {
        word = g_words.back().text + word;
        g_words.pop_back();
      }
      digits = IsDigit(word.back()) ? 1 : 0;
    }
    const size_t t = CountBefore(text, p + s, [](wchar_t c) { return !IsSeparator(c); });
    if (t > 0) {
      const std::wstring separators = text.substr(p + s, t);
      if (digits == 1 && separators.find_first_not_of(L",.") == std::wstring::npos) digits = 2;
      AddWord(word + separators, 0);
    } else if (!word.empty()) {
      AddWord(word, 2);
    }
    // This always advances: when s is 0 the character at p is a separator, so t is at least 1.
    p += s + t;
  }
}

// Splits a word that overflows `room` between two CJK characters; true when a part was put
// before it in the list at `at`.
static bool SplitCJK(CFont& font, int mode, int kind, size_t at, float room) {
  const std::wstring word = g_words[at].text;
  const size_t n = word.size();
  const int fit = font.TestTextWidth(mode, kind, word.c_str(), room);
  if (fit < 2) return false;
  size_t m = size_t(fit);
  size_t split = 0;
  // At most one character would be left over. The cut moves back by one so that the next line gets
  // two: with 6 characters and 5 fitting, it falls after 4. With 10 and 5 fitting, the other
  // branch cuts after 5. Both branches require the first two characters of the remainder to pass
  // the CJK tests.
  if (n - std::min(n, m) < 2) {
    if (m >= n || !IsCJK(word[m - 1]) || word[m] < 0x3001) return false;
    split = m - 1;
  } else {
    if (m + 1 >= n || !IsCJK(word[m]) || word[m + 1] < 0x3001) return false;
    split = m;
  }
  if (split == 0) return false;
  STextWord first;
  first.text = word.substr(0, split);
  first.length = int32_t(split);
  first.kind = 0;
  g_words[at].text = word.substr(split);
  g_words[at].length = int32_t(g_words[at].text.size());
  // The front part goes in at the same index and the remainder, which keeps its kind, moves to at
  // + 1. Callers step wi back so that the loop meets the front part next; at index 0 the unsigned
  // wrap is undone by the loop's increment.
  g_words.insert(g_words.begin() + long(at), first);
  return true;
}

// Greedy wrapping into g_result. L is the width used on the current line and pk the kind of the
// previous word, with 1 after a kept line break. Splits insert into g_words while the loop runs,
// so its size is read again on each pass.
void CFont::InsertPerenosPr(int mode, int kind, const std::wstring& text, const zelmath::Rect2<float>& box,
                            int newlineMode, const std::wstring& prefix) {
  g_result.clear();
  if (!m_manager || text.empty()) return;
  FindSlova(text);
  if (g_words.empty()) return;
  const float W = box.width;
  float spaceW = 0.0f, spaceH = 0.0f, prefixW = 0.0f, prefixH = 0.0f;
  // Measured on every call because the widths depend on the scales, which BreakAndMeasure changes
  // between calls.
  GetCharLength(mode, kind, L' ', spaceW, spaceH);
  if (!prefix.empty()) GetTextLength(mode, kind, prefix.c_str(), prefixW, prefixH);
  float L = 0.0f;
  int pk = 0;
  for (size_t wi = 0; wi < g_words.size(); ++wi) {
    // A carriage return becomes a word of its own when separators stand before "\r\n". It is
    // copied without being measured.
    if (g_words[wi].kind == 0 && g_words[wi].text == L"\r") {
      g_result += L"\r";
      pk = 0;
      continue;
    }
    if (g_words[wi].kind == 1) {
      int modeHere = newlineMode;
      if (modeHere == 3) {
        // Mode 3 is decided separately for each break, skipping spaces: after "End. " the break is
        // kept, after "and " it is turned into a space.
        const size_t last = g_result.find_last_not_of(L' ');
        modeHere = (last != std::wstring::npos && IsSentenceEnd(g_result[last])) ? 1 : 2;
      }
      if (modeHere == 1) {
        g_result += L"\n";
        L = 0.0f;
        pk = 1;
        continue;
      }
      if (modeHere != 2) continue;
      // No space is put in after a CJK character; the lines are simply joined.
      if (!g_result.empty() && IsCJK(g_result.back())) continue;
      pk = 1;
      g_words[wi].text = L" ";
      g_words[wi].length = 1;
      g_words[wi].kind = 0;
    }
    // A copy, because the splits below insert into g_words and would invalidate a reference.
    const std::wstring word = g_words[wi].text;
    if (word.empty()) continue;
    float ww = 0.0f, wh = 0.0f;
    GetTextLength(mode, kind, word.c_str(), ww, wh);
    // Reads L and g_result at the moment of the call, so it has to be called again after a prefix
    // or line break is added. At the start of a line it gives 0.
    auto interval = [&]() {
      return (L > 0.0f && !g_result.empty()) ? GetIntervalX(mode, kind, g_result.back(), word[0]) : 0.0f;
    };
    float i = interval();
    const int wordKind = g_words[wi].kind;
    if (L == 0.0f || pk == 2) {
      // A line that follows a kept break (pk 1) or opens the text gets no prefix; only lines made
      // by wrapping do.
      if (pk != 1 && !g_result.empty() && !prefix.empty()) {
        g_result += prefix;
        L = prefixW;
        i = interval();
      }
      if (L + ww + i > W && SplitCJK(*this, mode, kind, wi, W - L - i)) {
        --wi;
        continue;
      }
      // A word that cannot be split is placed at the line start even if it is wider than W, so the
      // loop moves on.
      g_result += word;
      pk = wordKind;
      L += ww + i;
      continue;
    }
    pk = wordKind;
    if (L + ww + i <= W) {
      g_result += word;
      L += ww + i;
      continue;
    }
    // The word fits if its trailing space is dropped. With W 100, L 60, a word of 45 and a space
    // of 6, 105 is too wide but 99 fits, so the line ends here without the space.
    if (word.back() == L' ' && L + ww - spaceW + i <= W) {
      g_result += word.substr(0, word.size() - 1);
      g_result += L"\n";
      L = 0.0f;
      continue;
    }
    // Fills the rest of the current line with part of the word before wrapping.
    if (SplitCJK(*this, mode, kind, wi, W - L - i)) {
      --wi;
      continue;
    }
    L = 0.0f;
    if (!g_result.empty()) {
      // The space at the break is replaced by the newline, so it does not add to the finished
      // line's width.
      if (g_result.back() == L' ') {
        g_result.back() = L'\n';
      } else {
        g_result += L"\n";
      }
    }
    if (!prefix.empty()) {
      g_result += prefix;
      L = prefixW;
    }
    i = interval();
    if (SplitCJK(*this, mode, kind, wi, W - L - i)) {
      --wi;
      continue;
    }
    // Not even one character fits, so the first is cut off as its own word. The size test ends
    // this: a single character is appended whatever its width.
    if (word.size() >= 2 && TestTextWidth(mode, kind, word.c_str(), W - L - i) == 0) {
      STextWord first;
      first.text = word.substr(0, 1);
      first.length = 1;
      first.kind = 0;
      g_words[wi].text = word.substr(1);
      g_words[wi].length = int32_t(g_words[wi].text.size());
      g_words.insert(g_words.begin() + long(wi), first);
      --wi;
      continue;
    }
    g_result += word;
    L += ww;
  }
}

// Leaves the tried scale set on the handle and its text in g_result. The last call therefore
// decides both, which is why the search ends each change of scale with another call.
bool CFont::BreakAndMeasure(int mode, int kind, const std::wstring& text, const zelmath::Rect2<float>& box,
                            int newlineMode, const std::wstring& prefix, float scale, float& width, float& height) {
  SetScaleX(scale);
  SetScaleY(scale);
  InsertPerenosPr(mode, kind, text, box, newlineMode, prefix);
  GetTextLength(mode, kind, g_result.c_str(), width, height);
  return width <= box.width && height <= box.height;
}

const wchar_t* CFont::InsertPerenos(int mode, int kind, const wchar_t* textArg, const zelmath::Rect2<float>& boxArg,
                                    int newlineMode, const wchar_t* prefixArg, int scaleType, float minScale,
                                    float maxScale) {
  ++g_layouts;
  // The text is copied before g_result is cleared, so the result of an earlier call may be passed
  // in again. Null counts as empty.
  const std::wstring text = textArg ? textArg : L"";
  const std::wstring prefix = prefixArg ? prefixArg : L"";
  zelmath::Rect2<float> box = boxArg;
  box.UpdateSize();
  if ((scaleType != 1 && scaleType != 2) || text.empty() || !m_manager) {
    InsertPerenosPr(mode, kind, text, box, newlineMode, prefix);
    return g_result.c_str();
  }
  const float bw = box.width, bh = box.height;
  float tw = 0.0f, th = 0.0f;
  float s = maxScale < 1.0f ? maxScale : 1.0f;
  bool fits = BreakAndMeasure(mode, kind, text, box, newlineMode, prefix, s, tw, th);
  bool rescaled = false;
  const bool measurable = tw > 0.0f && th > 0.0f;
  if (measurable) {
    if (fits) {
      if (scaleType == 2) {
        // Estimates the scale from the tighter side: height 100 over 50 gives 2.0, width 300 over
        // 200 gives 1.5, so 1.55 is tried, up to maxScale. Wrapping changes with the scale, so an
        // estimate that does not fit goes to the shrinking loop.
        s = std::min(std::min(bh * s / th, bw * s / tw) + 0.05f, maxScale);
        fits = BreakAndMeasure(mode, kind, text, box, newlineMode, prefix, s, tw, th);
      }
    } else {
      s = std::min(bh * s / th, bw * s / tw);
      fits = BreakAndMeasure(mode, kind, text, box, newlineMode, prefix, s, tw, th);
      rescaled = true;
    }
  }
  bool grow = true;
  if (!fits) {
    const float floor = minScale > 0.0f ? minScale : 0.1f;
    // Steps down until the height fits and the width is at most about 5 percent over: a box 190
    // wide accepts a text of 200. The last step may pass the floor; a positive minScale is
    // restored below.
    while (tw > 0.0f && th > 0.0f && (bw / tw < 0.95f || bh / th < 1.0f) && s > floor) {
      s -= 0.02f;
      fits = BreakAndMeasure(mode, kind, text, box, newlineMode, prefix, s, tw, th);
    }
  } else if (!rescaled) {
    // A first layout or an enlarged one that already fits is taken as it is. Growing is only for
    // results that had to be shrunk.
    grow = false;
  }
  if (grow && th < bh && tw <= bw) {
    const float ceiling = scaleType == 2 ? maxScale : 1.0f;
    for (;;) {
      s += 0.025f;
      if (s > ceiling) break;
      BreakAndMeasure(mode, kind, text, box, newlineMode, prefix, s, tw, th);
      if (!(th < bh && tw <= bw)) break;
    }
    s -= 0.025f;
    // The loop stops one step too far, so the previous scale must be laid out again; otherwise
    // g_result would keep the breaks of the rejected scale.
    BreakAndMeasure(mode, kind, text, box, newlineMode, prefix, s, tw, th);
  }
  // The minimum wins over the box: at this scale the text may overflow.
  if (minScale > 0.0f && s < minScale) {
    s = minScale;
    BreakAndMeasure(mode, kind, text, box, newlineMode, prefix, s, tw, th);
  }
  m_dirty = 1;
  return g_result.c_str();
}

const wchar_t* CFont::InsertPerenos(int mode, int kind, const wchar_t* textArg, float width, int newlineMode,
                                    const wchar_t* prefix, int scaleType, float minScale, float maxScale) {
  // Trailing newlines would add to the measured height and could shrink the text for nothing.
  std::wstring text = textArg ? textArg : L"";
  while (!text.empty() && text.back() == L'\n') text.pop_back();
  // With a height of 1000 the width is normally the limit, though a taller text is still scaled
  // down under scale types 1 and 2.
  const zelmath::Rect2<float> box(0.0f, 0.0f, width, 1000.0f);
  return InsertPerenos(mode, kind, text.c_str(), box, newlineMode, prefix, scaleType, minScale, maxScale);
}

void CFont::CorrectFontScale(int mode, int kind, const wchar_t* text, const zelmath::Rect2<float>& boxArg,
                             int scaleType, float minScale, float maxScale) {
  ++g_layouts;
  if ((scaleType != 1 && scaleType != 2) || !text || !*text || !m_manager) return;
  zelmath::Rect2<float> box = boxArg;
  box.UpdateSize();
  float tw = 0.0f, th = 0.0f;
  // Each call leaves its scale on the handle and refreshes tw and th, so the last call decides the
  // result.
  auto measure = [&](float s) {
    SetScaleX(s);
    SetScaleY(s);
    GetTextLength(mode, kind, text, tw, th);
    return tw <= box.width && th <= box.height;
  };
  float s = maxScale < 1.0f ? maxScale : 1.0f;
  bool fits = measure(s);
  // Guards the divisions below against a text that measures as nothing.
  if (tw <= 0.0f || th <= 0.0f) return;
  // Starts 0.1 above the estimate and lets the loop step down. A text 125 wide in a box of 100
  // gives 0.9; if the width follows the scale and the height has room, the loop stops at 0.8.
  const float t = std::min(box.height * s / th, box.width * s / tw) + 0.1f;
  if (fits) {
    if (scaleType == 2) {
      s = std::min(t, maxScale);
      measure(s);
    }
  } else {
    s = t;
    measure(s);
  }
  const float floor = minScale > 0.0f ? minScale : 0.1f;
  while (tw > 0.0f && th > 0.0f && (box.width / tw < 0.98f || box.height / th < 1.0f || s > 1.0f) && s > floor) {
    s -= 0.05f;
    measure(s);
  }
  // The last step of 0.05 can pass the minimum, for example from 0.52 to 0.47 with minScale 0.5,
  // so the minimum is set again.
  if (minScale > 0.0f && s < minScale) measure(minScale);
  m_dirty = 1;
}

}  // namespace zelcore
