// zelcore::CFont: a handle on a resource font of the font manager, holding the per-use settings
// (scales, spacing, colours, render settings, direction, per-language adjustments) and its own
// vertex buffer with the cache of its last draw. An unbound handle (font ID -1) is a valid empty
// object whose measuring calls give 0. A bound handle must not outlive the font manager.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Rect2.h"
#include "font/FontTypes.h"
#include "platform/os/WinTypes.h"
#include "render/ColorMaterial.h"
#include "render/VertexBuffer.h"

namespace zelcore {

class CBaseFontManager;

class CFont {
 public:
  CFont();
  // Binds the copy to the source's resource font with a vertex buffer of its own, made when it
  // is first used (a copy that only measures never makes one).
  CFont(const CFont& source);
  CFont& operator=(const CFont& source);
  virtual ~CFont();

  bool operator==(const CFont& other) const { return m_fontID == other.m_fontID; }
  bool operator!=(const CFont& other) const { return m_fontID != other.m_fontID; }
  bool Empty() const { return m_fontID == -1; }

  // Unbinds from the manager, releases the vertex buffer and returns to the defaults.
  void Release(int flags);
  void Load(DWORD flags);
  void UnLoad(DWORD flags);
  HRESULT ReInit() {
    m_dirty = 1;
    return S_OK;
  }
  void ReLoadTexts() { m_dirty = 1; }

  void SetScaleX(float v);
  void SetScaleY(float v);
  void SetIntervalX(int v);
  void SetIntervalY(int v);
  void SetScaleRaster(int v);
  void SetRenderSettingsID(int id) { m_renderSettingsID = id; }
  void SetEffectRenderSettingsID(int id) { m_effectRenderSettingsID = id; }
  void SetShadowRenderSettingsID(int id) { m_shadowRenderSettingsID = id; }
  // A change of direction changes the quads of the cached text: it forces a rebuild.
  void SetEnableRTLWriting(int v) {
    if (v != m_enableRTL) m_dirty = 1;
    m_enableRTL = v;
  }
  float GetScaleX() const { return m_scaleX; }
  float GetScaleY() const { return m_scaleY; }
  int GetIntervalX() const { return m_intervalX; }
  int GetIntervalY() const { return m_intervalY; }
  int GetScaleRaster() const { return m_scaleRaster; }
  int GetEnableRTLWriting() const { return m_enableRTL; }
  int GetRenderSettingsID() const { return m_renderSettingsID; }
  int GetEffectRenderSettingsID() const { return m_effectRenderSettingsID; }
  int GetShadowRenderSettingsID() const { return m_shadowRenderSettingsID; }

  // A scale at or below 0 is stored as 0.01.
  void SetScaleLanguage(const std::wstring& language, float scale);
  void SetIntervalXLanguage(const std::wstring& language, int interval);
  void SetIntervalYLanguage(const std::wstring& language, int interval);
  float GetScaleLanguage(const std::wstring& language) const;
  int GetIntervalXLanguage(const std::wstring& language) const;
  int GetIntervalYLanguage(const std::wstring& language) const;
  void DelLanguageParameters(const std::wstring& language);

  // Colours never force a rebuild of the cached vertices.
  void SetColor(DWORD argb);
  void SetEffectColor(DWORD argb);
  DWORD GetColor() const { return m_color; }
  DWORD GetEffectColor() const { return m_effectColor; }
  const SColorMaterial& GetColorMaterial() const { return m_colorMaterial; }
  const SColorMaterial& GetEffectColorMaterial() const { return m_effectColorMaterial; }

  // Forwarders to the manager; 0 with outputs 0 for an unbound handle.
  int IsChar(wchar_t character);
  int GetCharLength(int mode, int kind, wchar_t character, float& width, float& height);
  int GetTextDepth(const wchar_t* text, int count, float& depth);
  int GetTextDepth(const wchar_t* text, float& depth) { return GetTextDepth(text, 0, depth); }
  // The first `count` characters of `text` (0: all of it).
  int GetTextLength(int mode, int kind, const wchar_t* text, int count, float& width, float& height);
  int GetTextLength(int mode, int kind, const wchar_t* text, float& width, float& height) {
    return GetTextLength(mode, kind, text, 0, width, height);
  }
  int TestTextWidth(int mode, int kind, const wchar_t* text, float width);
  int TestTextHeight(int mode, int kind, const wchar_t* text, float height);
  float GetXChar(int mode, int widthKind, int resultKind, const wchar_t* text, int index, float width, DWORD flags);
  int GetIndexChar(int mode, int kind, const wchar_t* text, float x, float width, DWORD flags);
  float GetYLine(int mode, int heightKind, int resultKind, const wchar_t* text, int line, float height, DWORD flags);
  int GetIndexLine(int mode, int kind, const wchar_t* text, float y, float height, DWORD flags);
  float GetIntervalY(int mode, int kind, wchar_t character);
  float GetHeightFirstChar(int mode, int kind);
  float GetIntervalXFirstChar(int mode, int kind);
  float GetIntervalYFirstChar(int mode, int kind);
  float GetIntervalX(int mode, int kind, wchar_t a, wchar_t b);
  float GetIntervalX(int mode, int kind, wchar_t a);

  // Line breaking (FontLineBreak.cpp). The result points into one buffer shared by all
  // handles, valid until the next line-breaking call; empty without a manager. Newline modes:
  // 1 keep the text's line breaks, 2 turn them into spaces, 3 keep those after a sentence end,
  // others drop them. `prefix` starts every line made by wrapping. Scale type 1 shrinks the text
  // to fit the box, 2 also grows it up to `maxScale`; other types only break.
  const wchar_t* InsertPerenos(int mode, int kind, const wchar_t* text, const zelmath::Rect2<float>& box,
                               int newlineMode, const wchar_t* prefix, int scaleType, float minScale, float maxScale);
  const wchar_t* InsertPerenos(int mode, int kind, const wchar_t* text, float width, int newlineMode,
                               const wchar_t* prefix, int scaleType, float minScale, float maxScale);
  // Fits one text into the box by its scales, without breaking it.
  void CorrectFontScale(int mode, int kind, const wchar_t* text, const zelmath::Rect2<float>& box, int scaleType,
                        float minScale, float maxScale);
  // Splits a text into the shared word list.
  static void FindSlova(const std::wstring& text);
  static const std::vector<STextWord>& GetWords();
  // How many texts the line breaker and the scale fitting have laid out, over all handles since
  // start (calls of InsertPerenos and CorrectFontScale): what a caller that lays out only on
  // change can be checked against.
  static uint64_t GetLayoutCount();

  float GetDeltaDepthSymbol() const { return m_manager ? 0.001f : 0.0f; }

  int GetFontID() const { return m_fontID; }
  const std::wstring& GetFontName() const { return m_fontName; }
  const std::wstring& GetResourceName() const { return m_resourceName; }
  float GetMaxHeight() const { return m_maxHeight; }
  int GetMaxGlyphs() const { return m_maxGlyphs; }
  int GetGlyphCount() const { return m_glyphCount; }
  int GetDynamic() const { return m_dynamic; }
  bool IsDirty() const { return m_dirty != 0; }
  CBaseFontManager* GetManager() const { return m_manager; }
  CVertexBuffer& GetVertexBuffer() {
    MakePendingBuffer();
    return m_vertexBuffer;
  }
  float GetBaseScale() const { return m_baseScale; }
  // One range a texture set of the font, as the last layout wrote them.
  const std::vector<STextureSetRange>& GetDrawRanges() const { return m_drawRanges; }
  DWORD GetEffectType() const { return m_effectType; }

 private:
  friend class CBaseFontManager;
  void DefaultInitialize();
  // A copy's vertex buffer, made on its first use.
  void MakePendingBuffer();
  void InsertPerenosPr(int mode, int kind, const std::wstring& text, const zelmath::Rect2<float>& box,
                       int newlineMode, const std::wstring& prefix);
  bool BreakAndMeasure(int mode, int kind, const std::wstring& text, const zelmath::Rect2<float>& box,
                       int newlineMode, const std::wstring& prefix, float scale, float& width, float& height);
  SFontLanguageParams* FindLanguage(const std::wstring& language);
  const SFontLanguageParams* FindLanguage(const std::wstring& language) const;
  SFontLanguageParams& LanguageEntry(const std::wstring& language);

  std::wstring m_fontName;
  std::wstring m_resourceName;
  int32_t m_fontID = -1;
  float m_scaleX = 1.0f;
  float m_scaleY = 1.0f;
  float m_baseScale = 1.0f;
  int32_t m_intervalX = 1;
  int32_t m_intervalY = 1;
  CVertexBuffer m_vertexBuffer;
  bool m_bufferPending = false;
  int32_t m_dynamic = 0;
  int32_t m_maxGlyphs = 0;
  int32_t m_glyphCount = 0;
  float m_maxHeight = 0.0f;
  CBaseFontManager* m_manager = nullptr;
  zelmath::Rect2<float> m_cachedRect;
  zelmath::Rect2<float> m_cachedClip;
  std::wstring m_cachedText;
  DWORD m_color = 0xFFFFFFFFu;
  DWORD m_effectColor = 0xFFFFFFFFu;
  DWORD m_effectType = 0;
  DWORD m_flags = 0;
  int32_t m_mode = 0;
  int32_t m_clip = 0;
  SColorMaterial m_colorMaterial;
  SColorMaterial m_effectColorMaterial;
  int32_t m_renderSettingsID = -1;
  int32_t m_effectRenderSettingsID = -1;
  int32_t m_shadowRenderSettingsID = -1;
  uint8_t m_dirty = 1;
  int32_t m_scaleRaster = 1;
  int32_t m_enableRTL = 0;
  std::vector<STextureSetRange> m_drawRanges;
  std::vector<SFontLanguageParams> m_languages;
};

}  // namespace zelcore
