// zelcore::CBaseFontManager: owns the engine's bitmap fonts. A resource font is read from font
// description files (XML: glyph rectangles of one glyph texture, optional effect texture, one
// language a file) and may carry up to 20 languages; font handles (CFont) bind to it by name and
// carry the per-use settings. The render system creates one manager and ends its interface
// factor computation with CalculateKoef. Text layout into the handles' vertex buffers and the
// measuring requests share one set of line rules (BaseFontManagerText.cpp).
// Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/Rect2.h"
#include "core/Vec3.h"
#include "font/FontTypes.h"
#include "platform/os/WinTypes.h"

namespace zelxml {
class TiXmlDocument;
class TiXmlElement;
}

namespace zelcore {

class CBaseRenderSystem;
class CFont;

// Alignment flags of text layout and measuring: right wins over centre, bottom over vertical
// centre.
enum ETextAlignFlags : DWORD {
  TEXT_ALIGN_CENTRE = 1,
  TEXT_ALIGN_RIGHT = 2,
  TEXT_ALIGN_VCENTRE = 4,
  TEXT_ALIGN_BOTTOM = 8,
};

// Flags of CreateFontW, LoadFont and UnLoadFont: the handle's vertex buffer is made (freed).
const DWORD FONT_VERTEX_BUFFER = 1;

class CBaseFontManager {
 public:
  CBaseFontManager();
  virtual ~CBaseFontManager();

  CBaseFontManager(const CBaseFontManager&) = delete;
  CBaseFontManager& operator=(const CBaseFontManager&) = delete;

  // Slot 0..19 of `language` in the font (its own slot, else the first free one); -1 when full.
  virtual int GetIndexLanguage(SFontInfo* font, const std::wstring& language);
  // Takes ownership of `font`; returns its ID (a freed ID first, last freed first).
  virtual int AddFont(SFontInfo* font);
  // The font of an ID, owned by the manager; null for an unknown or freed ID.
  virtual SFontInfo* GetFontNode(int id);
  // Reads one description file into a new or an existing resource font. An empty name takes
  // the file's `Name`. S_OK, or E_FAIL with a log line and the existing font unchanged.
  virtual HRESULT AddResourceFontProt(const std::wstring& name, const std::wstring& textureFile,
                                      const std::wstring& effectTextureFile,
                                      const std::wstring& descriptionFile, const std::wstring& language,
                                      float scale, DWORD flags);
  // Erases the glyphs of one language and releases their textures; the slot keeps its name.
  virtual HRESULT DeleteLanguageFontPr(SFontInfo* font, const std::wstring& language);
  // Lays the text out and writes the handle's quads; 1 done (also when nothing changed), 0 failed,
  // E_FAIL without a render system. The rectangles are in raster units already.
  virtual int RenderTextPr(CFont& handle, const zelmath::Rect2<float>& layout, const wchar_t* text, int clip,
                           const zelmath::Rect2<float>& clipRect, DWORD colour, DWORD effectType,
                           DWORD effectColour, DWORD flags, int mode);
  // The centre of quad `index` of the handle's last layout (laid out again when the cache does
  // not match); 0 for an index outside the text or the quads written.
  virtual int GetCenterSymbolPr(CFont& handle, const zelmath::Rect2<float>& layout, const wchar_t* text, int clip,
                                const zelmath::Rect2<float>& clipRect, DWORD flags, int index,
                                zelmath::Vec3<float>& centre, int mode);
  virtual void AddNotExistSymbol(wchar_t missing, wchar_t source, SFontInfo* font, int slot);
  virtual bool IsValidFontID(int id, const wchar_t* caller);
  virtual void CalculateTempScaleAndIntervalMetrics(CFont& handle, SFontInfo* font, int noRaster);
  virtual bool IsMetricsEnableRTLWriting(SFontInfo* font);
  // 1 for character 13, 2 for 10 (index untouched); else 0 with the glyph index, the white
  // square's (or 0) when the character is missing, logged when `report` is set.
  virtual int GetNumberChar(wchar_t character, uint16_t& index, SFontInfo* font, bool report);
  virtual float GetRasterScaleX() const { return m_rasterScaleX; }
  virtual float GetRasterScaleY() const { return m_rasterScaleY; }
  virtual HRESULT Init();
  virtual HRESULT ReInit() { return S_OK; }
  virtual HRESULT PreReInit() { return S_OK; }

  virtual HRESULT AddResourceFont(const wchar_t* name, const wchar_t* textureFile,
                                  const wchar_t* descriptionFile, const wchar_t* language, float scale,
                                  DWORD flags);
  virtual HRESULT AddResourceFont(const wchar_t* textureFile, const wchar_t* descriptionFile,
                                  const wchar_t* language, float scale, DWORD flags);
  virtual HRESULT AddResourceFontEffect(const wchar_t* name, const wchar_t* textureFile,
                                        const wchar_t* effectTextureFile, const wchar_t* descriptionFile,
                                        const wchar_t* language, float scale, DWORD flags);
  virtual HRESULT AddResourceFontEffect(const wchar_t* textureFile, const wchar_t* effectTextureFile,
                                        const wchar_t* descriptionFile, const wchar_t* language,
                                        float scale, DWORD flags);
  // Checks only that the font exists and is in use; removes nothing.
  virtual HRESULT DeleteResourceFont(const wchar_t* name);
  virtual HRESULT DeleteLanguageFont(const wchar_t* name, const wchar_t* language);
  virtual HRESULT DeleteLanguageFontAll(const wchar_t* language);
  // Binds `handle` to the named font; flags bit 0 also creates its vertex buffer.
  virtual HRESULT CreateFontW(CFont& handle, const wchar_t* name, int dynamic, DWORD maxGlyphs, DWORD flags);
  virtual HRESULT CloneFont(const CFont& source, CFont& target);
  virtual HRESULT DeleteFont(CFont& handle, int flags);
  // Frees the fonts no handle uses, together with their names.
  virtual HRESULT DeleteFreePointer();
  virtual int IsCharFont(CFont& handle, wchar_t character);

  virtual int RenderText(CFont& handle, int mode, int kind, const zelmath::Rect2<float>& layout, const wchar_t* text,
                         int clip, const zelmath::Rect2<float>& clipRect, DWORD colour, DWORD effectType,
                         DWORD effectColour, DWORD flags);
  virtual int GetCenterSymbol(CFont& handle, int mode, int kind, int resultKind, const zelmath::Rect2<float>& layout,
                              const wchar_t* text, int clip, const zelmath::Rect2<float>& clipRect, DWORD flags,
                              int index, zelmath::Vec3<float>& centre);
  virtual int GetTextLength(CFont& handle, int mode, int kind, const wchar_t* text, int count, float& width,
                            float& height);
  virtual int GetTextLength(CFont& handle, int mode, int kind, const wchar_t* text, float& width, float& height) {
    return GetTextLength(handle, mode, kind, text, 0, width, height);
  }
  // How many leading characters of the first line fit `width`.
  virtual int TestTextWidth(CFont& handle, int mode, int kind, const wchar_t* text, float width);
  // Characters of whole lines, from the start, that fit `height`.
  virtual int TestTextHeight(CFont& handle, int mode, int kind, const wchar_t* text, float height);
  // Caret x after character `index` of its line (the line's end past the text), aligned in
  // `width` by flags 1 and 2.
  virtual float GetXChar(CFont& handle, int mode, int widthKind, int resultKind, const wchar_t* text, int index,
                         float width, DWORD flags);
  // The caret index of the first line nearest x: -1 left of the line's start.
  virtual int GetIndexChar(CFont& handle, int mode, int kind, const wchar_t* text, float x, float width, DWORD flags);
  // The y below line `line`, aligned in `height` by flags 4 and 8.
  virtual float GetYLine(CFont& handle, int mode, int heightKind, int resultKind, const wchar_t* text, int line,
                         float height, DWORD flags);
  // The line at y: -1 above the text's start.
  virtual int GetIndexLine(CFont& handle, int mode, int kind, const wchar_t* text, float y, float height, DWORD flags);
  virtual float GetIntervalY(CFont& handle, int mode, int kind, wchar_t character);
  virtual float GetHeightFirstChar(CFont& handle, int mode, int kind);
  virtual float GetIntervalXFirstChar(CFont& handle, int mode, int kind);
  virtual float GetIntervalYFirstChar(CFont& handle, int mode, int kind);
  // The larger interval X of two characters (0 for control characters), in the caller's kind.
  virtual float GetIntervalX(CFont& handle, int mode, int kind, wchar_t a, wchar_t b);
  virtual float GetIntervalX(CFont& handle, int mode, int kind, wchar_t a);
  virtual int GetCharLength(CFont& handle, int mode, int kind, wchar_t character, float& width, float& height);
  virtual int GetTextDepth(CFont& handle, const wchar_t* text, int count, float& depth);
  virtual int GetTextDepth(CFont& handle, const wchar_t* text, float& depth) {
    return GetTextDepth(handle, text, 0, depth);
  }

  virtual void LoadFont(CFont& handle, DWORD flags);
  virtual void UnLoadFont(CFont& handle, DWORD flags);
  virtual void LoadTexturesFont(const wchar_t* name, DWORD flags);
  virtual void UnLoadTexturesFont(const wchar_t* name, DWORD flags);
  virtual void LoadAllTexturesFonts(DWORD flags);
  virtual void UnLoadAllTexturesFonts(DWORD flags);
  virtual HRESULT Release(int flags);
  virtual int GetCountFont() const { return int(m_names.size()); }
  // Takes the raster scale and the interface factors from the render system.
  virtual void CalculateKoef();
  virtual float GetDeltaDepthSymbol() const { return 0.001f; }
  virtual void SetTempLanguage(const wchar_t* language) { m_tempLanguage = language ? language : L""; }

  const std::wstring& GetTempLanguage() const { return m_tempLanguage; }
  float GetKW() const { return m_kw; }
  float GetKH() const { return m_kh; }
  // -1 when the code is not in the font's table.
  static int FindGlyph(const SFontInfo& font, wchar_t code);
  // zelmath::Round (halves toward zero), except that a non-zero value never becomes 0.
  static float RoundNonZero(float x);
  // Visual order of a text with right-to-left runs: Hebrew and Arabic reversed within each line,
  // left-to-right runs kept, brackets around right-to-left text mirrored.
  static void BuildRTLText(const std::wstring& source, std::wstring& out);

  // What measuring each tail of one text of one line (the text from a character on) gives, found
  // in one walk of the text: a run that is wrapped line by line measures only the line it cuts
  // off, with results equal to GetTextLength's, GetTextDepth's and the cut search's on the
  // tail. The per-character measures hold for the font state they were made in (the handle's
  // scales and spacing, the interface factors, the glyph table); the tail calls check it and
  // answer false or -1 in another state.
  struct STextTails {
    std::wstring text;
    int fontID = -1, mode = 0, kind = 0;
    uint32_t glyphsVersion = 0;
    float kw = 0.0f, kh = 0.0f;
    std::vector<float> state;        // each texture set's scales and spacing when made
    std::vector<uint16_t> glyphs;    // each character's glyph index
    std::vector<float> advance;      // its pen step as the layout sums it
    std::vector<float> intervalX;    // its spacing to a neighbour
    std::vector<float> charWidth;    // its width as GetCharLength gives it
    std::vector<float> cutGap;       // the spacing before it as GetIntervalX gives it
    std::vector<float> glyphHeight;  // its height (raster units)
    std::vector<float> lineGap;      // its line spacing as GetIntervalY gives it
    std::vector<float> tailHeight;   // the highest glyph from the character on (raster units)
    std::vector<int32_t> tailCount;  // the glyph characters from the character on
  };
  // False (and nothing made) for a text that has line breaks or carriage returns, for a font
  // that writes right to left, and for a handle that is not usable.
  bool MakeTextTails(CFont& handle, int mode, int kind, const std::wstring& text, STextTails& out);
  // Whether `before` + the width of the tail from `at` (as GetTextLength gives it) is above
  // `limit`: walks only as far as it takes while the width can only grow. 1 or 0; -1 when the
  // tails were made for another font state.
  int TailPassesWidth(CFont& handle, const STextTails& tails, size_t at, float before, float limit);
  // The height of the tail from `at` as GetTextLength gives it, for a tail of positive width.
  float TailHeight(const STextTails& tails, size_t at) const;
  // GetIntervalY of the character at `at`, as the last tail call's state gives it.
  float TailLineGap(const STextTails& tails, size_t at) const {
    return at < tails.lineGap.size() ? tails.lineGap[at] : 0.0f;
  }
  // The search of a text block's cut over the tail from `at`, as GetCharLength and GetIntervalX
  // of each character and pair give it: `stop` is the first character whose width takes the sum
  // past `width` (the tail's length when none does), `lastBlank` the position after the last
  // blank before it (-1 without one), both counted from `at`. False when the tails were made
  // for another font state.
  bool TailCutSearch(CFont& handle, const STextTails& tails, size_t at, float width, int& stop, int& lastBlank);
  // Width and height of the `count` characters from `at`, as GetTextLength gives them. False
  // when the tails were made for another font state.
  bool TailLength(CFont& handle, const STextTails& tails, size_t at, size_t count, float& width, float& height);

  // One laid-out line of the shared line rules.
  struct SLineMetrics {
    float width = 0.0f;
    float height = 0.0f;
    float gap = -1000.0f;
    int glyphs = 0;
    int begin = 0;  // text positions [begin, end) without the line break
    int end = 0;
    bool broken = false;  // ended by a line break
  };

 protected:
  friend class CFont;
  SFontInfo* FindFontByName(const wchar_t* name);
  HRESULT CreateFontBuffer(CFont& handle, const wchar_t* nullMessage, const wchar_t* createMessage);
  // The per-glyph values a layout uses: the glyph's set, or scale 1 and no spacing when the
  // index is outside the table (the first glyph's set then gives the height).
  struct SGlyphStep {
    const SGlyphInfo* glyph = nullptr;
    const SFontTextureSet* set = nullptr;
    float scaleX = 1.0f, scaleY = 1.0f, intervalX = 0.0f, intervalY = 0.0f;
    int setIndex = 0;
  };
  SGlyphStep StepOf(const SFontInfo& font, uint16_t index) const;
  // The font the tails were made with, in the state they were made for; else null. Leaves the
  // font's working state at the tails' render mode.
  SFontInfo* TailsFont(CFont& handle, const STextTails& tails);
  // The working state of each texture set that tail measures depend on, for the render mode:
  // the raster state's X scale (what GetCharLength uses), then the mode's scales and spacing.
  // Leaves the font's working state at the mode.
  void TailsState(CFont& handle, SFontInfo& font, int mode, std::vector<float>& out);
  // The pen step of a glyph at its scale, rounded (0 outside the table).
  static float StepAdvance(const SGlyphStep& step) {
    return RoundNonZero((step.glyph ? step.glyph->advanceW : 0.0f) * step.scaleX);
  }
  // Splits the first `count` characters (all when count < 1) into lines by the line rules into
  // m_metrics; per line at most `lineLimit` glyphs, further ones logged and dropped when
  // `logDropped`; at most `maxLines` lines. `report` logs missing characters.
  void MeasureLines(SFontInfo& font, const wchar_t* text, int count, int lineLimit, bool logDropped,
                    int maxLines, bool report);
  float TotalHeight() const;
  // Checks the handle under `caller`, computes the per-draw values and rebuilds right-to-left
  // text into `visual` (then `text` points at it); null when the font is not usable.
  SFontInfo* PrepareMeasure(CFont& handle, const wchar_t* caller, int mode, const wchar_t*& text,
                            std::wstring& visual);
  // Vertical start of a text of total height `total` in `height` by flags 4 and 8.
  static float AlignedStartY(float height, float total, DWORD flags);
  // Brings a rectangle given in the caller's coordinate kind to raster units.
  void ConvertRect(int mode, int kind, zelmath::Rect2<float>& r) const;
  // Out-conversion of measured sizes to the caller's coordinate kind.
  void OutConvert(int mode, int kind, float& width, float& height) const;
  // Down-conversion of one measured width (KW) or height (KH) to the caller's kind.
  float DownConvert(int mode, int kind, float value, bool height) const;
  // The per-draw interval X of one character; 0 for control characters.
  float CharIntervalX(SFontInfo& font, wchar_t c);

  std::map<std::wstring, int> m_names;
  std::vector<SFontInfo*> m_fonts;
  std::vector<int> m_freeIDs;
  std::vector<int> m_activeIDs;
  std::vector<STextLine> m_lines;
  std::vector<SLineMetrics> m_metrics;
  std::vector<int> m_setGlyphs;
  std::vector<int> m_setCursor;
  std::vector<float> m_setDepth;
  std::vector<char> m_setStarted;
  float m_rasterScaleX = 1.0f;
  float m_rasterScaleY = 1.0f;
  float m_rasterScale = 1.0f;
  float m_kw = 1.0f;
  float m_kh = 1.0f;
  std::wstring m_tempLanguage;

 private:
  // The steps of AddResourceFontProt, in its order. A failure (E_FAIL or null) logs its line
  // and changes no font.
  // The description's <Font> element (held by `doc`); an empty `name` takes its `Name`.
  static const zelxml::TiXmlElement* ReadFontDescription(const std::wstring& descriptionFile,
                                                         zelxml::TiXmlDocument& doc, std::wstring& name);
  // The texture size and the set's line metrics from the <Font> element.
  static HRESULT ReadTextureSetMetrics(const zelxml::TiXmlElement* root, float scale, SFontTextureSet& set,
                                       int& width, int& height);
  // The set's glyph texture and effect texture; on failure neither is kept.
  static HRESULT MakeSetTextures(CBaseRenderSystem& render, const std::wstring& textureFile,
                                 const std::wstring& effectTextureFile, DWORD flags, SFontTextureSet& set);
  // The font's set that shows the same texture (its effect must match), else its first empty
  // one, else a new one past the end.
  static HRESULT ChooseTextureSet(const SFontInfo& font, const SFontTextureSet& set, size_t& setIndex);
  // One glyph a <Symbol> with a character, its rectangles checked against the texture size.
  static HRESULT BuildGlyphs(const zelxml::TiXmlElement* root, const std::wstring& descriptionFile, int width,
                             int height, bool hasEffect, std::vector<SGlyphInfo>& out);
  // The glyphs join the font under their language slot and texture set; with `replace` they
  // take the place of glyphs of the same codes.
  void MergeGlyphs(SFontInfo& font, std::vector<SGlyphInfo>& added, bool replace, int slot, size_t setIndex);
  static void StoreTextureSet(SFontInfo& font, const SFontTextureSet& set, size_t setIndex, int slot,
                              const std::wstring& language);
};

}  // namespace zelcore
