// The font manager: resource fonts from description files, languages, handles and their
// vertex buffers, texture loading, the per-draw scale values and character measuring.
#include "font/BaseFontManager.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <memory>

#include "core/DebugLog.h"
#include "core/MathRound.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "font/Font.h"
#include "render/BaseRenderSystem.h"
#include "render/BaseTextureManager.h"
#include "render/RenderTypes.h"

namespace zelcore {

namespace {
const wchar_t* const kSource = L"..\\Core\\Source\\Render\\BaseFontManager";
// Two triangles a glyph without an index buffer; a vertex is three position floats and two texture
// coordinates, 5 x 4 = 20 bytes, which must agree with kGlyphFVF.
constexpr unsigned kBytesPerGlyph = 120;  // six vertices of 20 bytes
constexpr unsigned kVertexStride = 20;
constexpr DWORD kGlyphFVF = D3DFVF_XYZ | D3DFVF_TEX1;
// The glyph shown in place of a character the font lacks, when the font has this one.
constexpr wchar_t kWhiteSquare = 0x25A1;

int IntAttr(const zelxml::TiXmlElement* e, const wchar_t* name) {
  int value = 0;
  e->AttributeUpper(name, &value);
  return value;
}

struct SSymbolRect {
  int64_t left = 0, top = 0, width = 0, height = 0;
};

// One coordinate of a rectangle, read as the layer's integer attributes are ("%i": decimal,
// 0x hex or 0 octal; absent or not a number is 0). False when the value does not fit an int.
bool RectValue(const zelxml::TiXmlElement* e, const wchar_t* name, int64_t& value) {
  value = 0;
  const wchar_t* text = e->AttributeUpper(name);
  if (!text) return true;
  // wcstoll sets errno on overflow but does not clear it on success, so an old ERANGE would be
  // taken for this call's.
  errno = 0;
  const long long read = std::wcstoll(text, nullptr, 0);
  if (errno == ERANGE || read < INT32_MIN || read > INT32_MAX) return false;
  value = read;
  return true;
}

// Either left/top/right/bottom (when `left` is given) or x/y/w/h. Worked in 64 bits, so no
// value an int holds can overflow; false when a value does not fit an int.
bool ReadSymbolRect(const zelxml::TiXmlElement* e, SSymbolRect& r) {
  int64_t right = 0, bottom = 0;
  if (e->AttributeUpper(L"left")) {
    if (!RectValue(e, L"left", r.left) || !RectValue(e, L"top", r.top) || !RectValue(e, L"right", right) ||
        !RectValue(e, L"bottom", bottom))
      return false;
  } else {
    int64_t w = 0, h = 0;
    if (!RectValue(e, L"x", r.left) || !RectValue(e, L"y", r.top) || !RectValue(e, L"w", w) ||
        !RectValue(e, L"h", h))
      return false;
    // The sum of two ints may pass the int range, but not 64 bits. With x = 10 and w = 5, right is
    // 15 and the width below comes back to 5; BuildGlyphs then makes a quad of 6 pixels from it.
    right = r.left + w;
    bottom = r.top + h;
  }
  // The distance between the edges, whichever is larger, so the size is never negative.
  r.width = right > r.left ? right - r.left : r.left - right;
  r.height = bottom > r.top ? bottom - r.top : r.top - bottom;
  return true;
}

// A rectangle that starts at left, top and covers width + 1 by height + 1 pixels lies on a
// texture of the given size (its far edges may touch the texture's edge).
bool InsideTexture(int64_t left, int64_t top, const SSymbolRect& r, int width, int height) {
  // On a texture 256 wide, left 250 with right 256 passes and right 257 does not.
  return left >= 0 && top >= 0 && left + r.width <= int64_t(width) && top + r.height <= int64_t(height);
}

const zelxml::TiXmlElement* RectSource(const zelxml::TiXmlElement* symbol, const char* childName) {
  // Null when there is no such child; the callers then read the rectangle from the element itself.
  return symbol->FirstChildElementUpper(childName);
}

// Versions of glyph tables, unique over all fonts: measures kept for a text name the table they
// came from.
uint32_t NextGlyphsVersion() {
  // The first version handed out is 1. Every change of a glyph table must take a new one, or
  // measures kept for the old table would still look current.
  static uint32_t last = 0;
  return ++last;
}

void StableSortGlyphs(std::vector<SGlyphInfo>& glyphs) {
  // FindGlyph searches by halves and needs this order after each insertion. Stable, so glyphs with
  // equal codes keep the order in which they were added.
  std::stable_sort(glyphs.begin(), glyphs.end(),
                   [](const SGlyphInfo& a, const SGlyphInfo& b) { return a.code < b.code; });
}

bool SameEffect(const CTexture& a, const CTexture& b) {
  if (a.Empty() && b.Empty()) return true;
  // Textures that are not loaded count as different, even if both name the same file.
  return !a.Empty() && !b.Empty() && a.GetLoad() && b.GetLoad() && a.Equal(b);
}
}  // namespace

CBaseFontManager::CBaseFontManager() : m_lines(kTextLines) {
  m_fonts.reserve(30);
  m_freeIDs.reserve(30);
  m_activeIDs.reserve(30);
}

CBaseFontManager::~CBaseFontManager() { Release(0); }

HRESULT CBaseFontManager::Init() {
  // Neutral factors until CalculateKoef runs. m_kw and m_kh must not be zero, because OutConvert
  // divides by them.
  m_rasterScaleX = m_rasterScaleY = m_rasterScale = 1.0f;
  m_kw = m_kh = 1.0f;
  return S_OK;
}

int CBaseFontManager::GetIndexLanguage(SFontInfo* font, const std::wstring& language) {
  if (!font) return -1;
  // All slots are searched for the language before a free one is taken, so adding a language again
  // gives its old slot and not a second one. -1 means that every slot holds another language.
  for (int i = 0; i < kFontLanguageSlots; ++i)
    if (font->languages[i] == language) return i;
  for (int i = 0; i < kFontLanguageSlots; ++i)
    if (font->languages[i].empty()) return i;
  return -1;
}

int CBaseFontManager::AddFont(SFontInfo* font) {
  int id;
  // An id is an index into m_fonts and is kept by font handles, so entries do not move: a freed
  // place is left null and given out again here. The manager owns the font from now on.
  if (!m_freeIDs.empty()) {
    id = m_freeIDs.back();
    m_freeIDs.pop_back();
    m_fonts[size_t(id)] = font;
  } else {
    id = int(m_fonts.size());
    m_fonts.push_back(font);
  }
  m_activeIDs.push_back(id);
  return id;
}

SFontInfo* CBaseFontManager::GetFontNode(int id) {
  // Null for -1, for an id past the end and for a place whose font was freed, so callers must test
  // the result.
  if (id < 0 || size_t(id) >= m_fonts.size()) return nullptr;
  return m_fonts[size_t(id)];
}

SFontInfo* CBaseFontManager::FindFontByName(const wchar_t* name) {
  auto it = m_names.find(name ? name : L"");
  return it == m_names.end() ? nullptr : GetFontNode(it->second);
}

int CBaseFontManager::FindGlyph(const SFontInfo& font, wchar_t code) {
  const std::vector<SGlyphInfo>& g = font.glyphs;
  if (g.empty()) return -1;
  // The range lo..hi is inclusive, so an empty table has to be turned away first, or size() - 1
  // would wrap around.
  size_t lo = 0, hi = g.size() - 1;
  while (lo != hi) {
    const size_t mid = (lo + hi) / 2;
    if (code < g[mid].code) {
      hi = mid;
    } else if (code == g[mid].code) {
      return int(mid);
    } else if (lo == mid) {
      // With two entries left, mid equals lo, and setting lo to mid again would loop for ever. For
      // codes A, B and a search for B: lo 0, hi 1, mid 0, B is greater, lo becomes 1 and the loop
      // ends on B.
      lo = lo + 1;
    } else {
      lo = mid;
    }
  }
  // The loop may end on a neighbour of a missing code, so the last entry is compared once more.
  return g[lo].code == code ? int(lo) : -1;
}

float CBaseFontManager::RoundNonZero(float x) {
  const float r = zelmath::Round(x);
  // Keeps a small scale or interval from vanishing: when 0.3 rounds to 0 the result is 1, and for
  // -0.3 it is -1. An exact 0 stays 0.
  if (r != 0.0f || x == 0.0f) return r;
  return x > 0.0f ? 1.0f : -1.0f;
}

HRESULT CBaseFontManager::AddResourceFontProt(const std::wstring& nameArg, const std::wstring& textureFile,
                                              const std::wstring& effectTextureFile,
                                              const std::wstring& descriptionFile,
                                              const std::wstring& language, float scale, DWORD flags) {
  CBaseRenderSystem* render = CGlobalRenderSystemGetInstance();
  if (!render) return ZEL_FAIL(E_FAIL, "", kSource, L"CBaseFontManager. Null global render system.");
  if (textureFile.empty())
    return ZEL_FAIL(E_FAIL, "", kSource, L"CBaseFontManager. Invalid parametr FileName.");
  if (descriptionFile.empty())
    return ZEL_FAIL(E_FAIL, "", kSource, L"CBaseFontManager. Invalid parametr MetrikFileName.");
  if (language.empty())
    return ZEL_FAIL(E_FAIL, "", kSource, L"CBaseFontManager. Invalid parametr sLanguage.");

  zelxml::TiXmlDocument doc;
  std::wstring name = nameArg;
  // Has to come before the font lookup, since an empty name is filled in from the description
  // file. `doc` owns the elements and must live until BuildGlyphs is done.
  const zelxml::TiXmlElement* root = ReadFontDescription(descriptionFile, doc, name);
  if (!root) return E_FAIL;

  SFontInfo* font = FindFontByName(name.c_str());
  std::unique_ptr<SFontInfo> created;
  if (!font) {
    // Held by the unique_ptr until everything has succeeded, so each early return frees a font
    // that was never registered.
    created = std::make_unique<SFontInfo>();
    created->name = name;
    font = created.get();
  }

  const int slot = GetIndexLanguage(font, language);
  if (slot < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"CBaseFontManager. Not free language.");

  SFontTextureSet set;
  int width = 0, height = 0;
  // Read before any texture is made, so that a bad description costs no texture handles.
  // BuildGlyphs divides by the size checked here.
  if (ReadTextureSetMetrics(root, scale, set, width, height) < 0) return E_FAIL;
  if (MakeSetTextures(*render, textureFile, effectTextureFile, flags, set) < 0) return E_FAIL;

  // From here on a failure gives back the handles this call took.
  size_t setIndex = 0;
  std::vector<SGlyphInfo> added;
  if (ChooseTextureSet(*font, set, setIndex) < 0 ||
      BuildGlyphs(root, descriptionFile, width, height, !set.effectTexture.Empty(), added) < 0) {
    set.texture.Release(0);
    set.effectTexture.Release(0);
    return E_FAIL;
  }

  // The last step that can fail is behind us; an existing font is changed only from here on and so
  // is never left half updated. A new font has no glyphs to replace, hence !created.
  MergeGlyphs(*font, added, !created, slot, setIndex);
  StoreTextureSet(*font, set, setIndex, slot, language);

  if (created) {
    // Ownership passes to the manager, and the name is entered only once the id is known.
    const int id = AddFont(created.release());
    m_names[name] = id;
  }
  return S_OK;
}

const zelxml::TiXmlElement* CBaseFontManager::ReadFontDescription(const std::wstring& descriptionFile,
                                                                  zelxml::TiXmlDocument& doc, std::wstring& name) {
  // The element returned belongs to `doc` and is valid only as long as `doc` is.
  if (!doc.LoadFile(descriptionFile, zelxml::TIXML_ENCODING_UNKNOWN))
    return ZEL_FAIL(nullptr, "", kSource, L"CBaseFontManager. Load file info for font.");
  const zelxml::TiXmlElement* root = doc.FirstChildElementUpper("Font");
  if (!root) return ZEL_FAIL(nullptr, "", kSource, L"CBaseFontManager. No find teg <Font>");
  // A name given by the caller wins over the file's Name attribute, which is then not required.
  if (name.empty()) {
    const wchar_t* fileName = root->AttributeUpper(L"Name");
    if (!fileName || !*fileName)
      return ZEL_FAIL(nullptr, "", kSource, L"CBaseFontManager. No find attribute Name.");
    name = fileName;
  }
  return root;
}

HRESULT CBaseFontManager::ReadTextureSetMetrics(const zelxml::TiXmlElement* root, float scale, SFontTextureSet& set,
                                                int& width, int& height) {
  set.scale = scale;
  width = IntAttr(root, L"Width");
  height = IntAttr(root, L"Height");
  set.DTop = float(IntAttr(root, L"DTop"));
  set.DBottom = float(IntAttr(root, L"DBottom"));
  set.IntervalX = float(IntAttr(root, L"IntervalX"));
  set.IntervalY = float(IntAttr(root, L"IntervalY"));
  set.rightToLeft = IntAttr(root, L"Ivrit");
  // Two attribute names for the same setting; the second is read only when the first is absent or
  // 0.
  if (!set.rightToLeft) set.rightToLeft = IntAttr(root, L"EnableRTLWriting");
  // Both are divisors for the texture coordinates. A negative size passes here, but then no
  // rectangle lies inside the texture and BuildGlyphs refuses the font.
  if (width == 0 || height == 0)
    return ZEL_FAIL(E_FAIL, "", kSource, L"CBaseFontManager. Invalid parameters texture font.");
  set.MaxH = IntAttr(root, L"MaxH");
  if (set.MaxH == 0) return ZEL_FAIL(E_FAIL, "", kSource, L"CBaseFontManager. Height font == 0");
  return S_OK;
}

HRESULT CBaseFontManager::MakeSetTextures(CBaseRenderSystem& render, const std::wstring& textureFile,
                                          const std::wstring& effectTextureFile, DWORD flags, SFontTextureSet& set) {
  CBaseTextureManager* textures = render.GetTextureManager();
  if (!textures || textures->CreateTextureFromFile(textureFile.c_str(), set.texture, flags, D3D_USAGE_DEFAULT) < 0) {
    set.texture.Release(0);
    return ZEL_FAIL(E_FAIL, "", kSource, L"CBaseFontManager. Load texture for font.");
  }
  // The effect texture is optional: an empty file name leaves it empty, and BuildGlyphs then
  // accepts symbols without RectE.
  if (!effectTextureFile.empty() &&
      textures->CreateTextureFromFile(effectTextureFile.c_str(), set.effectTexture, flags, D3D_USAGE_DEFAULT) < 0) {
    ZEL_LOG_ERROR("", kSource, L"CBaseFontManager. Load texture effect for font.");
    set.texture.Release(0);
    set.effectTexture.Release(0);
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CBaseFontManager::ChooseTextureSet(const SFontInfo& font, const SFontTextureSet& set, size_t& setIndex) {
  // Starts with the index just past the end, which tells StoreTextureSet to append. A set with the
  // same texture is preferred, then one whose texture is empty, and only then a new one.
  setIndex = font.textureSets.size();
  if (set.texture.GetLoad()) {
    for (size_t i = 0; i < font.textureSets.size(); ++i) {
      const SFontTextureSet& old = font.textureSets[i];
      if (!old.texture.Empty() && old.texture.GetLoad() && old.texture.Equal(set.texture)) {
        // One set has room for one effect texture, so the same font texture with a different
        // effect is an error and not a second set.
        if (!SameEffect(old.effectTexture, set.effectTexture))
          return ZEL_FAIL(E_FAIL, "", kSource, L"CBaseFontManager. Incorrect texture effect.");
        setIndex = i;
        return S_OK;
      }
    }
  }
  for (size_t i = 0; i < font.textureSets.size(); ++i) {
    // Glyphs refer to their set by index, so emptied sets stay in place and are filled again
    // instead of being erased.
    if (font.textureSets[i].texture.Empty()) {
      setIndex = i;
      break;
    }
  }
  return S_OK;
}

HRESULT CBaseFontManager::BuildGlyphs(const zelxml::TiXmlElement* root, const std::wstring& descriptionFile,
                                      int width, int height, bool hasEffect, std::vector<SGlyphInfo>& out) {
  const zelxml::TiXmlElement* symbol = root->FirstChildElementUpper("Symbol");
  if (!symbol) return ZEL_FAIL(E_FAIL, "", kSource, L"CBaseFontManager. No find teg Symbol.");
  const float invW = 1.0f / float(width);
  const float invH = 1.0f / float(height);
  // A glyph rectangle off the texture, or with a value an int does not hold.
  auto BadRect = [&](const wchar_t* code, const wchar_t* kind) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"CBaseFontManager. %s of Symbol '%s' outside the texture (%i x %i). File %s",
                    kind, code, width, height, descriptionFile.c_str());
  };

  for (; symbol; symbol = symbol->NextSiblingElementUpper("Symbol")) {
    const wchar_t* code = symbol->AttributeUpper(L"Char");
    // A symbol without Char is skipped; of a longer Char only the first character counts.
    if (!code) continue;
    const zelxml::TiXmlElement* rectChild = RectSource(symbol, "Rect");
    SSymbolRect r;
    if (!ReadSymbolRect(rectChild ? rectChild : symbol, r) ||
        !InsideTexture(r.left, r.top, r, width, height))
      return BadRect(code, L"Rect");
    SGlyphInfo g;
    g.code = code[0];
    g.u = float(r.left) * invW;
    g.v = float(r.top) * invH;
    // The far edge belongs to the glyph, hence the + 1: left 10 and right 19 on a texture 256 wide
    // give r.width 9, a quad 10 pixels wide, u = 10/256 and du = 10/256.
    g.du = float(r.width + 1) * invW;
    g.dv = float(r.height + 1) * invH;
    g.advanceW = g.quadW = float(r.width + 1);
    g.advanceH = g.quadH = float(r.height + 1);
    const zelxml::TiXmlElement* effect = RectSource(symbol, "RectE");
    if (effect) {
      const zelxml::TiXmlElement* effectChild = RectSource(effect, "Rect");
      SSymbolRect e;
      // RectE is given relative to the symbol's own rectangle and may be negative: with the symbol
      // at left 10 and RectE at -2, the effect starts at 8 on the texture. The sum is what must
      // lie inside.
      if (!ReadSymbolRect(effectChild ? effectChild : effect, e) ||
          !InsideTexture(r.left + e.left, r.top + e.top, e, width, height))
        return BadRect(code, L"RectE");
      g.effectU = float(r.left + e.left) * invW;
      g.effectV = float(r.top + e.top) * invH;
      g.effectOffsetX = float(e.left);
      g.effectOffsetY = float(e.top);
      // Scaled by the size from the description, the same as for the font texture, so an effect
      // texture has to share its layout.
      g.effectDU = float(e.width + 1) * invW;
      g.effectDV = float(e.height + 1) * invH;
      g.effectAdvanceW = g.effectQuadW = float(e.width + 1);
      g.effectAdvanceH = g.effectQuadH = float(e.height + 1);
    } else {
      // A missing RectE is an error only when an effect texture was given; otherwise the glyph is
      // marked as having none.
      if (hasEffect) return ZEL_FAIL(E_FAIL, "", kSource, L"CBaseFontManager. No find teg Rect effect for Symbol.");
      g.noEffect = 1;
    }
    out.push_back(g);
  }
  return S_OK;
}

void CBaseFontManager::MergeGlyphs(SFontInfo& font, std::vector<SGlyphInfo>& added, bool replace, int slot,
                                   size_t setIndex) {
  for (SGlyphInfo& g : added) {
    // Marks each glyph with its language, by which DeleteLanguageFontPr finds it again, and with
    // the texture set it is drawn from.
    g.languageSlot = int16_t(slot);
    g.textureSet = int16_t(setIndex);
  }
  if (replace) {
    for (const SGlyphInfo& g : added) {
      // A code already in the font is replaced whatever language brought it, so the newest font
      // file wins. Erasing keeps the order FindGlyph needs for the next round.
      const int old = FindGlyph(font, g.code);
      if (old >= 0) font.glyphs.erase(font.glyphs.begin() + old);
    }
  }
  font.glyphs.insert(font.glyphs.end(), added.begin(), added.end());
  StableSortGlyphs(font.glyphs);
  font.glyphsVersion = NextGlyphsVersion();
  AddNotExistSymbol(0x00A9, 0x0020, &font, slot);
}

void CBaseFontManager::StoreTextureSet(SFontInfo& font, const SFontTextureSet& set, size_t setIndex, int slot,
                                       const std::wstring& language) {
  if (setIndex < font.textureSets.size()) {
    // A reused set takes the scale, intervals and height of the newer call, which then hold for
    // its older glyphs as well.
    font.textureSets[setIndex] = set;
  } else {
    font.textureSets.push_back(set);
  }
  font.languages[slot] = language;
  // Computed afresh, since the replaced set may have been the tallest; sets that are empty or not
  // loaded do not count.
  font.maxHeight = 0.0f;
  for (const SFontTextureSet& s : font.textureSets)
    if (!s.texture.Empty() && s.texture.GetLoad()) font.maxHeight = std::max(font.maxHeight, float(s.MaxH));
}

void CBaseFontManager::AddNotExistSymbol(wchar_t missing, wchar_t source, SFontInfo* font, int slot) {
  // Does nothing when the glyph is there already or when there is no source to copy.
  if (!font || FindGlyph(*font, missing) >= 0) return;
  const int from = FindGlyph(*font, source);
  if (from < 0) return;
  // Copied by value first: push_back may move the array, and a reference into it would then
  // dangle. The copy keeps the source's texture set but belongs to `slot`.
  SGlyphInfo copy = font->glyphs[size_t(from)];
  copy.code = missing;
  copy.languageSlot = int16_t(slot);
  font->glyphs.push_back(copy);
  StableSortGlyphs(font->glyphs);
  font->glyphsVersion = NextGlyphsVersion();
}

HRESULT CBaseFontManager::DeleteLanguageFontPr(SFontInfo* font, const std::wstring& language) {
  if (!font) return S_OK;
  int slot = -1;
  for (int i = 0; i < kFontLanguageSlots; ++i) {
    if (font->languages[i] == language) {
      slot = i;
      break;
    }
  }
  // A language the font does not have counts as deleted.
  if (slot < 0) return S_OK;
  std::vector<SGlyphInfo> kept;
  kept.reserve(font->glyphs.size());
  for (const SGlyphInfo& g : font->glyphs) {
    if (g.languageSlot != slot) {
      kept.push_back(g);
      continue;
    }
    if (g.textureSet >= 0 && size_t(g.textureSet) < font->textureSets.size()) {
      SFontTextureSet& set = font->textureSets[size_t(g.textureSet)];
      if (!set.texture.Empty()) set.texture.Release(1);
      if (!set.effectTexture.Empty()) set.effectTexture.Release(1);
    }
  }
  // The slot keeps its language name, so adding the language again finds the same slot. The glyph
  // indices have shifted, hence the new version.
  font->glyphs.swap(kept);
  StableSortGlyphs(font->glyphs);
  font->glyphsVersion = NextGlyphsVersion();
  return S_OK;
}

bool CBaseFontManager::IsValidFontID(int id, const wchar_t* caller) {
  SFontInfo* font = GetFontNode(id);
  // A font stays in the table after its last handle is gone, until DeleteFreePointer, so the use
  // count has to be checked as well as the pointer. A failure is logged under the caller's name.
  if (font && font->useCount > 0) return true;
  return ZEL_FAIL(false, "", kSource, L"%ls. Invalid ID font. ID = %i", caller, id);
}

// Writes the scales and intervals of one handle into the font's texture sets. The sets are shared
// by all handles of the font, so this has to run again before another handle, or the same one
// after a change of scale or language, is measured.
void CBaseFontManager::CalculateTempScaleAndIntervalMetrics(CFont& handle, SFontInfo* font, int noRaster) {
  if (!font) return;
  float rx = 1.0f, ry = 1.0f;
  // The raster factor counts only when the handle asks for it and the caller does not switch it
  // off with noRaster.
  if (noRaster == 0 && handle.m_scaleRaster != 0) {
    rx = m_rasterScaleX;
    ry = m_rasterScaleY;
  }
  const float ls = handle.GetScaleLanguage(m_tempLanguage);
  const int langX = handle.GetIntervalXLanguage(m_tempLanguage);
  const int langY = handle.GetIntervalYLanguage(m_tempLanguage);
  for (SFontTextureSet& set : font->textureSets) {
    set.tempScaleX = handle.m_baseScale * handle.m_scaleX * rx * set.scale * ls;
    set.tempScaleY = handle.m_baseScale * handle.m_scaleY * ry * set.scale * ls;
    // Mode 2 draws at whole multiples only: a scale of 1.2 becomes 1, and 0.3 becomes 1 and not 0.
    if (handle.m_scaleRaster == 2) {
      set.tempScaleX = RoundNonZero(set.tempScaleX);
      set.tempScaleY = RoundNonZero(set.tempScaleY);
    }
    // Uses the scale after its rounding. Intervals of language, handle and set are added before
    // scaling: 0 + 1 + 0 at a scale of 0.25 gives 0.25, which becomes one pixel.
    set.tempIntervalX = RoundNonZero((float(langX) + float(handle.m_intervalX) + set.IntervalX) * set.tempScaleX);
    set.tempIntervalY = RoundNonZero((float(langY) + float(handle.m_intervalY) + set.IntervalY) * set.tempScaleY);
  }
}

bool CBaseFontManager::IsMetricsEnableRTLWriting(SFontInfo* font) {
  if (!font) return false;
  // One right-to-left set is enough for the whole font.
  for (const SFontTextureSet& set : font->textureSets)
    if (set.rightToLeft) return true;
  return false;
}

int CBaseFontManager::GetNumberChar(wchar_t character, uint16_t& index, SFontInfo* font, bool report) {
  // The result tells the kind: 1 for CR, 2 for LF, 0 for a character to draw. `index` is set only
  // for 0, so callers must test the result before using it.
  if (character == 13) return 1;
  if (character == 10) return 2;
  if (!font) {
    index = 0;
    return 0;
  }
  const int found = FindGlyph(*font, character);
  if (found >= 0) {
    index = uint16_t(found);
    return 0;
  }
  if (report)
    ZEL_LOG_ERROR("", kSource, L"No find symbol code = %i FontName = %ls temp language = %ls!!!", int(character),
                  font->name.c_str(), m_tempLanguage.c_str());
  // A missing character becomes the white square or, failing that, glyph 0. Index 0 is also the
  // answer for an empty table, so the caller still has to check it against the table's size.
  const int square = FindGlyph(*font, kWhiteSquare);
  index = uint16_t(square >= 0 ? square : 0);
  return 0;
}

HRESULT CBaseFontManager::AddResourceFont(const wchar_t* name, const wchar_t* textureFile,
                                          const wchar_t* descriptionFile, const wchar_t* language, float scale,
                                          DWORD flags) {
  // Null texts become empty ones here, which AddResourceFontProt refuses for the texture,
  // description and language. An empty name is allowed and means the one in the description file.
  return AddResourceFontProt(name ? name : L"", textureFile ? textureFile : L"", L"",
                             descriptionFile ? descriptionFile : L"", language ? language : L"", scale, flags);
}

HRESULT CBaseFontManager::AddResourceFont(const wchar_t* textureFile, const wchar_t* descriptionFile,
                                          const wchar_t* language, float scale, DWORD flags) {
  return AddResourceFont(L"", textureFile, descriptionFile, language, scale, flags);
}

HRESULT CBaseFontManager::AddResourceFontEffect(const wchar_t* name, const wchar_t* textureFile,
                                                const wchar_t* effectTextureFile, const wchar_t* descriptionFile,
                                                const wchar_t* language, float scale, DWORD flags) {
  return AddResourceFontProt(name ? name : L"", textureFile ? textureFile : L"",
                             effectTextureFile ? effectTextureFile : L"", descriptionFile ? descriptionFile : L"",
                             language ? language : L"", scale, flags);
}

HRESULT CBaseFontManager::AddResourceFontEffect(const wchar_t* textureFile, const wchar_t* effectTextureFile,
                                                const wchar_t* descriptionFile, const wchar_t* language,
                                                float scale, DWORD flags) {
  return AddResourceFontEffect(L"", textureFile, effectTextureFile, descriptionFile, language, scale, flags);
}

HRESULT CBaseFontManager::DeleteResourceFont(const wchar_t* name) {
  SFontInfo* font = FindFontByName(name);
  if (!font || font->useCount <= 0)
    return ZEL_FAIL(E_FAIL, "", kSource, L"DeleteResourceFont. Invalid font.");
  return S_OK;
}

HRESULT CBaseFontManager::DeleteLanguageFont(const wchar_t* name, const wchar_t* language) {
  SFontInfo* font = FindFontByName(name);
  if (!font) return S_OK;
  return DeleteLanguageFontPr(font, language ? language : L"");
}

HRESULT CBaseFontManager::DeleteLanguageFontAll(const wchar_t* language) {
  HRESULT result = S_OK;
  // Goes over the fonts in use order of their ids and stops at the first failure; fonts handled
  // before it stay changed.
  for (int id : m_activeIDs) {
    SFontInfo* font = GetFontNode(id);
    if (!font) continue;
    result = DeleteLanguageFontPr(font, language ? language : L"");
    if (result < 0) break;
  }
  return result;
}

HRESULT CBaseFontManager::CreateFontBuffer(CFont& handle, const wchar_t* nullMessage, const wchar_t* createMessage) {
  // Lowered before the attempt, so it is down after a failure too.
  handle.m_bufferPending = false;
  CBaseRenderSystem* render = CGlobalRenderSystemGetInstance();
  if (!render) return ZEL_FAIL(E_FAIL, "", kSource, nullMessage);
  const ED3D_USAGE usage = handle.m_dynamic ? D3D_USAGE_SYSTEM_COPY : D3D_USAGE_DEFAULT;
  // Sized for the largest text the handle may draw: 100 glyphs take 12000 bytes.
  if (render->CreateVertexBuffer(unsigned(handle.m_maxGlyphs) * kBytesPerGlyph, kVertexStride, usage, kGlyphFVF,
                                 nullptr, handle.m_vertexBuffer) < 0)
    return ZEL_FAIL(E_FAIL, "", kSource, createMessage);
  return S_OK;
}

HRESULT CBaseFontManager::CreateFontW(CFont& handle, const wchar_t* name, int dynamic, DWORD maxGlyphs, DWORD flags) {
  // Gives back the font the handle held, so that its use count stays right. If the new name is
  // then not found, the handle is left without a font.
  DeleteFont(handle, 0);
  const std::wstring key = name ? name : L"";
  auto it = m_names.find(key);
  SFontInfo* font = it == m_names.end() ? nullptr : GetFontNode(it->second);
  if (!font) return ZEL_FAIL(E_FAIL, "", kSource, L"No find font %ls in resources.", key.c_str());
  handle.m_fontName = handle.m_resourceName = key;
  handle.m_fontID = it->second;
  handle.m_intervalX = handle.m_intervalY = 1;
  handle.m_baseScale = handle.m_scaleX = handle.m_scaleY = 1.0f;
  handle.m_dirty = 1;
  handle.m_manager = this;
  // A copy taken now; a language added to the font later changes only the font's own value.
  handle.m_maxHeight = font->maxHeight;
  handle.m_maxGlyphs = int32_t(maxGlyphs);
  handle.m_dynamic = dynamic;
  // Balanced by DeleteFont. The count is taken before the buffer is made, so a handle whose buffer
  // failed still holds the font and must be deleted as usual.
  ++font->useCount;
  if (flags & FONT_VERTEX_BUFFER) return CreateFontBuffer(handle, L"CreateFont. Null global render system.", L"CreateFont. Create font buffer.");
  return S_OK;
}

HRESULT CBaseFontManager::CloneFont(const CFont& source, CFont& target) {
  // Without this, deleting the target would clear the source before it is copied.
  if (&source == &target) return S_OK;
  if (DeleteFont(target, 0) < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"CloneFont. Delete clone font.");
  if (!IsValidFontID(source.m_fontID, L"CloneFont")) return E_FAIL;
  // The check above guarantees that the node exists. When both handles held this font, the count
  // went down and now comes up again; the font survived because DeleteFont only counts.
  ++GetFontNode(source.m_fontID)->useCount;
  target.m_fontID = source.m_fontID;
  target.m_fontName = source.m_fontName;
  target.m_renderSettingsID = source.m_renderSettingsID;
  target.m_effectRenderSettingsID = source.m_effectRenderSettingsID;
  target.m_shadowRenderSettingsID = source.m_shadowRenderSettingsID;
  target.m_intervalX = source.m_intervalX;
  target.m_intervalY = source.m_intervalY;
  target.m_scaleX = source.m_scaleX;
  target.m_scaleY = source.m_scaleY;
  target.m_baseScale = source.m_baseScale;
  target.m_manager = this;
  target.m_resourceName = source.m_resourceName;
  target.m_maxHeight = source.m_maxHeight;
  target.m_scaleRaster = source.m_scaleRaster;
  target.m_maxGlyphs = source.m_maxGlyphs;
  target.m_dynamic = source.m_dynamic;
  target.m_languages = source.m_languages;
  target.m_enableRTL = source.m_enableRTL;
  // The target's text and glyphs were built for its former font and must be built again.
  target.m_cachedText.clear();
  target.m_glyphCount = 0;
  target.m_dirty = 1;
  // The copy's buffer is made when it is first used: a copy that only measures needs none.
  if (!CGlobalRenderSystemGetInstance()) return ZEL_FAIL(E_FAIL, "", kSource, L"CloneFont. Null global render system.");
  target.m_bufferPending = true;
  return S_OK;
}

HRESULT CBaseFontManager::DeleteFont(CFont& handle, int) {
  // A handle without a font is already deleted, so repeated calls do no harm to the count.
  if (handle.m_fontID == -1) return S_OK;
  // Found by the resource name, so the lookup has to come before the names are cleared below.
  SFontInfo* font = FindFontByName(handle.m_resourceName.c_str());
  handle.m_manager = nullptr;
  if (!font) return ZEL_FAIL(E_FAIL, "", kSource, L"DeleteFont. Invalid font.");
  if (font->useCount <= 0) return ZEL_FAIL(E_FAIL, "", kSource, L"DeleteFont. Invalid ID font.");
  // Only counts down: the font and its textures stay for later handles until DeleteFreePointer or
  // Release frees them.
  --font->useCount;
  handle.m_fontName.clear();
  handle.m_resourceName.clear();
  handle.m_fontID = -1;
  handle.m_maxGlyphs = 0;
  handle.m_color = handle.m_effectColor = 0xFFFFFFFFu;
  handle.m_colorMaterial = SColorMaterial();
  handle.m_colorMaterial.Diffuse = handle.m_colorMaterial.Ambient = handle.m_colorMaterial.Specular =
      handle.m_colorMaterial.Emissive = SRGBColor(0.0f, 0.0f, 0.0f, 0.0f);
  handle.m_effectColorMaterial = handle.m_colorMaterial;
  handle.m_drawRanges.clear();
  handle.m_languages.clear();
  handle.m_dirty = 1;
  handle.m_glyphCount = 0;
  handle.m_scaleX = handle.m_scaleY = handle.m_baseScale = 1.0f;
  handle.m_enableRTL = 0;
  return S_OK;
}

// Frees the fonts that no handle uses and returns their ids to AddFont. The ids still active are
// gathered in a second list, so m_activeIDs is not changed while it is walked.
HRESULT CBaseFontManager::DeleteFreePointer() {
  std::vector<int> still;
  still.reserve(m_activeIDs.size());
  for (int id : m_activeIDs) {
    SFontInfo* font = GetFontNode(id);
    if (!font) continue;
    if (font->useCount > 0) {
      still.push_back(id);
    } else if (font->useCount < 0) {
      ZEL_LOG_ERROR("", kSource, L"%ls", font->name.c_str());
      still.push_back(id);
    } else {
      // The name goes with the font, so that no later lookup by name reaches freed memory.
      auto it = m_names.find(font->name);
      // The name is removed only if it still leads to this id.
      if (it != m_names.end() && it->second == id) m_names.erase(it);
      for (SFontTextureSet& set : font->textureSets) {
        set.texture.Release(0);
        set.effectTexture.Release(0);
      }
      delete font;
      m_fonts[size_t(id)] = nullptr;
      m_freeIDs.push_back(id);
    }
  }
  m_activeIDs.swap(still);
  return S_OK;
}

int CBaseFontManager::IsCharFont(CFont& handle, wchar_t character) {
  // The test for -1 comes first so that asking an empty handle is not logged as an error.
  if (handle.m_fontID == -1 || !IsValidFontID(handle.m_fontID, L"IsCharFont")) return 0;
  return FindGlyph(*GetFontNode(handle.m_fontID), character) >= 0 ? 1 : 0;
}

void CBaseFontManager::OutConvert(int mode, int kind, float& width, float& height) const {
  // Converts between two systems of units with the factors from CalculateKoef: mode 0 with kind 1
  // or 2 divides, another mode with kind 0 multiplies. In the remaining cases the values are
  // already right and stay as they are.
  if (mode == 0 && (kind == 1 || kind == 2)) {
    width /= m_kw;
    height /= m_kh;
  } else if (mode != 0 && kind == 0) {
    width *= m_kw;
    height *= m_kh;
  }
}

int CBaseFontManager::GetCharLength(CFont& handle, int mode, int kind, wchar_t character, float& width, float& height) {
  width = height = 0.0f;
  if (!IsValidFontID(handle.m_fontID, L"GetCharLength")) return 0;
  SFontInfo* font = GetFontNode(handle.m_fontID);
  if (!font) return ZEL_FAIL(0, "", kSource, L"Null memory\n");
  CalculateTempScaleAndIntervalMetrics(handle, font, 0);
  uint16_t index = 0;
  // CR and LF give a nonzero kind and keep the size 0 by 0, still with a result of 1. A font
  // without texture sets has no height to offer and is treated alike.
  if (GetNumberChar(character, index, font, false) == 0 && !font->textureSets.empty()) {
    float scaleX = 1.0f, scaleY = 1.0f, advance = 0.0f;
    const SFontTextureSet* set = &font->textureSets[0];
    if (index < font->glyphs.size()) {
      const SGlyphInfo& g = font->glyphs[index];
      advance = g.advanceW;
      if (g.textureSet >= 0 && size_t(g.textureSet) < font->textureSets.size())
        set = &font->textureSets[size_t(g.textureSet)];
      scaleX = set->tempScaleX;
      scaleY = set->tempScaleY;
    }
    // The width is the glyph's own, while the height is the MaxH of its set, so characters of one
    // set are equally high. An advance of 10 at scale 1.4 gives 14.
    width = RoundNonZero(advance * scaleX);
    height = RoundNonZero(float(set->MaxH) * scaleY);
  }
  OutConvert(mode, kind, width, height);
  return 1;
}

int CBaseFontManager::GetTextDepth(CFont& handle, const wchar_t* text, int count, float& depth) {
  depth = 0.0f;
  if (!text || !*text) return 1;
  if (!IsValidFontID(handle.m_fontID, L"GetTextDepth")) return 0;
  SFontInfo* font = GetFontNode(handle.m_fontID);
  if (!font) return ZEL_FAIL(0, "", kSource, L"Null memory\n");
  const int length = int(std::wcslen(text));
  // A count below 1 means the whole text; a larger one is cut to its length, so the loop does not
  // pass the end.
  const int n = count < 1 ? length : std::min(count, length);
  for (int i = 0; i < n; ++i) {
    uint16_t index = 0;
    // One step of 0.001 for each drawn character, none for CR and LF: "a", LF, "b" gives 0.002.
    if (GetNumberChar(text[i], index, font, false) == 0) depth += 0.001f;
  }
  return 1;
}

void CBaseFontManager::LoadFont(CFont& handle, DWORD flags) {
  if (!IsValidFontID(handle.m_fontID, L"LoadFont") || !(flags & FONT_VERTEX_BUFFER)) return;
  // An existing buffer is kept, so loading twice makes only one.
  if (handle.m_vertexBuffer.Empty())
    CreateFontBuffer(handle, L"LoadFont. Null global render system.", L"LoadFont. Create font buffer.");
}

void CBaseFontManager::UnLoadFont(CFont& handle, DWORD flags) {
  if (!IsValidFontID(handle.m_fontID, L"UnloadFont") || !(flags & FONT_VERTEX_BUFFER)) return;
  handle.m_vertexBuffer.Release(1);
  // A buffer promised by CloneFont but not made yet is given up as well.
  handle.m_bufferPending = false;
}

namespace {
void LoadSets(SFontInfo* font, DWORD flags, bool load) {
  // Lets the callers pass the result of a lookup unchecked: an unknown name or a freed id does
  // nothing.
  if (!font) return;
  for (SFontTextureSet& set : font->textureSets) {
    if (load) {
      set.texture.Load(flags);
      set.effectTexture.Load(flags);
    } else {
      set.texture.UnLoad(flags);
      set.effectTexture.UnLoad(flags);
    }
  }
}
}  // namespace

void CBaseFontManager::LoadTexturesFont(const wchar_t* name, DWORD flags) { LoadSets(FindFontByName(name), flags, true); }
void CBaseFontManager::UnLoadTexturesFont(const wchar_t* name, DWORD flags) {
  LoadSets(FindFontByName(name), flags, false);
}
void CBaseFontManager::LoadAllTexturesFonts(DWORD flags) {
  for (int id : m_activeIDs) LoadSets(GetFontNode(id), flags, true);
}
void CBaseFontManager::UnLoadAllTexturesFonts(DWORD flags) {
  for (int id : m_activeIDs) LoadSets(GetFontNode(id), flags, false);
}

// Frees every font, even those still held by handles, which are only logged. The tables are
// emptied together, so old ids fall outside m_fonts and GetFontNode returns null for them.
HRESULT CBaseFontManager::Release(int flags) {
  for (SFontInfo*& font : m_fonts) {
    if (!font) continue;
    if (font->useCount > 0) ZEL_LOG_ERROR("", kSource, L"No release font. Name %ls.", font->name.c_str());
    for (SFontTextureSet& set : font->textureSets) {
      set.texture.Release(flags);
      set.effectTexture.Release(flags);
    }
    if (font->useCount < 0) ZEL_LOG_ERROR("", kSource, L"Invalid font. Name %ls.", font->name.c_str());
    delete font;
    font = nullptr;
  }
  m_fonts.clear();
  m_freeIDs.clear();
  m_activeIDs.clear();
  m_names.clear();
  return S_OK;
}

void CBaseFontManager::CalculateKoef() {
  CBaseRenderSystem* render = CGlobalRenderSystemGetInstance();
  // Without a render system the former factors stay.
  if (!render) return;
  const float sx = render->GetSize2DX();
  const float sy = render->GetSize2DY();
  // A virtual size not set yet would make the factor infinite: keep the raster unscaled then.
  float k = 1.0f;
  // The smaller ratio is used for both axes, so letters keep their shape and fit the screen: a
  // mode of 1920 x 1080 over a virtual 1024 x 768 gives 1.875 and 1.40625, and k is 1.40625.
  if (sx > 0.0f && sy > 0.0f) k = std::min(float(render->GetModeWidth()) / sx, float(render->GetModeHeight()) / sy);
  m_rasterScaleX = m_rasterScaleY = m_rasterScale = k;
  ZEL_LOG_INFO("", kSource, L"CalculateInterfaceKoef fKoefW = %f fKoefH = %f", double(k), double(k));
  m_kw = render->GetKW();
  m_kh = render->GetKH();
}

}  // namespace zelcore
