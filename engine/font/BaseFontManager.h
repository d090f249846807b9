// zelcore::CBaseFontManager: owns the engine's bitmap fonts. A resource font is read from font
// description files (XML: glyph rectangles of one glyph texture, optional effect texture, one
// language a file) and may carry up to 20 languages; font handles (CFont) bind to it by name and
// carry the per-use settings. The render system creates one manager and ends its interface
// factor computation with CalculateKoef. Text layout and drawing are not part of this manager yet;
// of the measuring requests it answers character sizes, depths and glyph presence.
// Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "font/FontTypes.h"
#include "platform/os/WinTypes.h"

namespace zelcore {

class CFont;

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
  virtual void AddNotExistSymbol(wchar_t missing, wchar_t source, SFontInfo* font, int slot);
  virtual bool IsValidFontID(int id, const wchar_t* caller);
  virtual void CalculateTempScaleAndIntervalMetrics(CFont& handle, SFontInfo* font, int noRaster);
  virtual bool IsMetricsEnableRTLWriting(SFontInfo* font);
  // 1 for character 13, 2 for 10 (index untouched); else 0 with the glyph index, the white
  // square's (or 0) when the character is missing, logged when `report` is set.
  virtual int GetNumberChar(wchar_t character, uint16_t& index, SFontInfo* font, bool report);
  virtual float GetKoefScaleRasterX() const { return m_koefScaleRasterX; }
  virtual float GetKoefScaleRasterY() const { return m_koefScaleRasterY; }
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
  // Rounds to the nearest integer, halves toward zero; a non-zero value never becomes 0.
  static float RoundNonZero(float x);

 protected:
  SFontInfo* FindFontByName(const wchar_t* name);
  HRESULT CreateFontBuffer(CFont& handle, const wchar_t* nullMessage, const wchar_t* createMessage);
  // Out-conversion of measured sizes to the caller's coordinate kind.
  void OutConvert(int mode, int kind, float& width, float& height) const;

  std::map<std::wstring, int> m_names;
  std::vector<SFontInfo*> m_fonts;
  std::vector<int> m_freeIDs;
  std::vector<int> m_activeIDs;
  std::vector<STextLine> m_lines;
  float m_koefScaleRasterX = 1.0f;
  float m_koefScaleRasterY = 1.0f;
  float m_koefScaleRaster = 1.0f;
  float m_kw = 1.0f;
  float m_kh = 1.0f;
  std::wstring m_tempLanguage;
};

}  // namespace zelcore
