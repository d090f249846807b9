// The font handle: defaults, binding through the font manager, settings and forwarders.
#include "font/Font.h"

#include "font/BaseFontManager.h"

namespace zelcore {

namespace {
// The top byte of argb is alpha and each byte is scaled to 0..1: 0x80FF0000 gives red 1.0, green
// and blue 0.0, alpha 128/255 or about 0.5. Only Diffuse and Ambient are written, so the other
// fields keep the zeros from ZeroMaterial.
void SetMaterialColor(SColorMaterial& material, DWORD argb) {
  const SRGBColor c(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                    float(argb & 0xFF) / 255.0f, float((argb >> 24) & 0xFF) / 255.0f);
  material.Diffuse = c;
  material.Ambient = c;
}

SColorMaterial ZeroMaterial() {
  SColorMaterial m;
  m.Diffuse = m.Ambient = m.Specular = m.Emissive = SRGBColor(0.0f, 0.0f, 0.0f, 0.0f);
  m.Power = 0.0f;
  return m;
}
}  // namespace

CFont::CFont() { DefaultInitialize(); }

// The defaults go in first so that CloneFont receives an unbound target with known values. An
// unbound source is not cloned: the copy then holds plain defaults, without any settings made on
// the source.
CFont::CFont(const CFont& source) {
  DefaultInitialize();
  if (source.m_manager) source.m_manager->CloneFont(source, *this);
}

CFont& CFont::operator=(const CFont& source) {
  // Without this test, self-assignment would delete the binding that CloneFont is about to read.
  if (this == &source) return *this;
  if (m_manager) m_manager->DeleteFont(*this, 0);
  if (source.m_manager) source.m_manager->CloneFont(source, *this);
  return *this;
}

// A bound handle calls its manager here, so the manager must still exist when the handle is
// destroyed.
CFont::~CFont() { Release(0); }

// Only resets fields: it neither tells the manager nor releases m_vertexBuffer. On a bound handle
// DeleteFont has to come first, because clearing m_manager and m_fontID loses the binding; Release
// keeps that order.
void CFont::DefaultInitialize() {
  m_fontName.clear();
  m_resourceName.clear();
  m_fontID = -1;
  m_scaleX = m_scaleY = m_baseScale = 1.0f;
  m_intervalX = m_intervalY = 1;
  m_dynamic = 0;
  m_maxGlyphs = 0;
  m_glyphCount = 0;
  m_maxHeight = 0.0f;
  m_manager = nullptr;
  m_cachedRect = zelmath::Rect2<float>();
  m_cachedClip = zelmath::Rect2<float>();
  // The draw cache's room (500 characters) is taken at the first draw: a handle that only
  // measures needs none.
  m_cachedText.clear();
  m_color = m_effectColor = 0xFFFFFFFFu;
  m_effectType = 0;
  m_flags = 0;
  m_mode = 0;
  m_clip = 0;
  m_colorMaterial = ZeroMaterial();
  m_effectColorMaterial = ZeroMaterial();
  m_renderSettingsID = m_effectRenderSettingsID = m_shadowRenderSettingsID = -1;
  m_dirty = 1;
  m_scaleRaster = 1;
  m_enableRTL = 0;
  m_drawRanges.clear();
  m_languages.clear();
  m_bufferPending = false;
}

// Reached through GetVertexBuffer, so a copy pays for its buffer only when somebody asks for it.
void CFont::MakePendingBuffer() {
  if (!m_bufferPending) return;
  // Cleared before the call, so that a GetVertexBuffer made while the buffer is being created
  // cannot come back into CreateFontBuffer. It also means one attempt for each pending request.
  m_bufferPending = false;
  if (m_manager) m_manager->CreateFontBuffer(*this, L"CloneFont. Null global render system.", L"CloneFont. Create font buffer.");
}

void CFont::Release(int flags) {
  // The manager is called while the handle still has its font ID and manager pointer;
  // DefaultInitialize wipes both. The buffer is released even for an unbound handle, and a second
  // Release finds no manager and skips DeleteFont.
  if (m_manager) m_manager->DeleteFont(*this, flags);
  m_vertexBuffer.Release(flags);
  DefaultInitialize();
}

void CFont::Load(DWORD flags) {
  if (!m_manager) return;
  // The cached text and glyph count describe the state before the load, so they are dropped before
  // the manager works on the handle. UnLoad does the same.
  m_cachedText.clear();
  m_glyphCount = 0;
  m_manager->LoadFont(*this, flags);
}

void CFont::UnLoad(DWORD flags) {
  if (!m_manager) return;
  m_cachedText.clear();
  m_glyphCount = 0;
  m_manager->UnLoadFont(*this, flags);
}

void CFont::SetScaleX(float v) {
  // The comparison must precede the assignment. Setting the same value again leaves m_dirty alone,
  // so callers may set scales and intervals repeatedly without forcing a rebuild.
  if (v != m_scaleX) m_dirty = 1;
  m_scaleX = v;
}
void CFont::SetScaleY(float v) {
  if (v != m_scaleY) m_dirty = 1;
  m_scaleY = v;
}
void CFont::SetIntervalX(int v) {
  if (v != m_intervalX) m_dirty = 1;
  m_intervalX = v;
}
void CFont::SetIntervalY(int v) {
  if (v != m_intervalY) m_dirty = 1;
  m_intervalY = v;
}
void CFont::SetScaleRaster(int v) {
  if (v != m_scaleRaster) m_dirty = 1;
  m_scaleRaster = v;
}

// A linear, exact match on the name. The pointer goes into m_languages and is valid only until an
// entry is added or erased.
SFontLanguageParams* CFont::FindLanguage(const std::wstring& language) {
  for (SFontLanguageParams& p : m_languages)
    if (p.language == language) return &p;
  return nullptr;
}

const SFontLanguageParams* CFont::FindLanguage(const std::wstring& language) const {
  for (const SFontLanguageParams& p : m_languages)
    if (p.language == language) return &p;
  return nullptr;
}

// Finds or creates the entry, which keeps one entry for a language however many of its parameters
// are set. Use the reference at once: the next push_back may move the vector's storage.
SFontLanguageParams& CFont::LanguageEntry(const std::wstring& language) {
  if (SFontLanguageParams* p = FindLanguage(language)) return *p;
  SFontLanguageParams entry;
  entry.language = language;
  m_languages.push_back(entry);
  return m_languages.back();
}

void CFont::SetScaleLanguage(const std::wstring& language, float scale) {
  LanguageEntry(language).scale = scale <= 0.0f ? 0.01f : scale;
  // The language setters do not compare with the old value, so unlike SetScaleX they mark the
  // handle dirty even when nothing changes.
  m_dirty = 1;
}
void CFont::SetIntervalXLanguage(const std::wstring& language, int interval) {
  LanguageEntry(language).intervalX = interval;
  m_dirty = 1;
}
void CFont::SetIntervalYLanguage(const std::wstring& language, int interval) {
  LanguageEntry(language).intervalY = interval;
  m_dirty = 1;
}
float CFont::GetScaleLanguage(const std::wstring& language) const {
  const SFontLanguageParams* p = FindLanguage(language);
  // Reading never creates an entry. A language without one gets the neutral values: scale 1.0
  // here, interval 0 in the two getters below.
  return p ? p->scale : 1.0f;
}
int CFont::GetIntervalXLanguage(const std::wstring& language) const {
  const SFontLanguageParams* p = FindLanguage(language);
  return p ? p->intervalX : 0;
}
int CFont::GetIntervalYLanguage(const std::wstring& language) const {
  const SFontLanguageParams* p = FindLanguage(language);
  return p ? p->intervalY : 0;
}
void CFont::DelLanguageParameters(const std::wstring& language) {
  for (auto it = m_languages.begin(); it != m_languages.end(); ++it) {
    if (it->language == language) {
      m_languages.erase(it);
      // The erase invalidates the iterator, so the loop has to end here; LanguageEntry adds no
      // second entry for a name.
      break;
    }
  }
  m_dirty = 1;
}

// Keeps the packed colour and its material in step; writing m_color alone would leave
// GetColorMaterial with the old colour.
void CFont::SetColor(DWORD argb) {
  m_color = argb;
  SetMaterialColor(m_colorMaterial, argb);
}
void CFont::SetEffectColor(DWORD argb) {
  m_effectColor = argb;
  SetMaterialColor(m_effectColorMaterial, argb);
}

int CFont::IsChar(wchar_t character) { return m_manager ? m_manager->IsCharFont(*this, character) : 0; }

int CFont::GetCharLength(int mode, int kind, wchar_t character, float& width, float& height) {
  // The outputs are zeroed before the manager is checked, so a caller can use them without testing
  // the return value.
  width = height = 0.0f;
  return m_manager ? m_manager->GetCharLength(*this, mode, kind, character, width, height) : 0;
}

int CFont::GetTextDepth(const wchar_t* text, int count, float& depth) {
  depth = 0.0f;
  return m_manager ? m_manager->GetTextDepth(*this, text, count, depth) : 0;
}

int CFont::GetTextLength(int mode, int kind, const wchar_t* text, int count, float& width, float& height) {
  width = height = 0.0f;
  return m_manager ? m_manager->GetTextLength(*this, mode, kind, text, count, width, height) : 0;
}

// The line breaker reads the result as the number of leading characters that fit in the width. The
// 0 of an unbound handle therefore means that none fit.
int CFont::TestTextWidth(int mode, int kind, const wchar_t* text, float width) {
  return m_manager ? m_manager->TestTextWidth(*this, mode, kind, text, width) : 0;
}

int CFont::TestTextHeight(int mode, int kind, const wchar_t* text, float height) {
  return m_manager ? m_manager->TestTextHeight(*this, mode, kind, text, height) : 0;
}
float CFont::GetXChar(int mode, int widthKind, int resultKind, const wchar_t* text, int index, float width,
                      DWORD flags) {
  return m_manager ? m_manager->GetXChar(*this, mode, widthKind, resultKind, text, index, width, flags) : 0.0f;
}
int CFont::GetIndexChar(int mode, int kind, const wchar_t* text, float x, float width, DWORD flags) {
  return m_manager ? m_manager->GetIndexChar(*this, mode, kind, text, x, width, flags) : 0;
}
float CFont::GetYLine(int mode, int heightKind, int resultKind, const wchar_t* text, int line, float height,
                      DWORD flags) {
  return m_manager ? m_manager->GetYLine(*this, mode, heightKind, resultKind, text, line, height, flags) : 0.0f;
}
int CFont::GetIndexLine(int mode, int kind, const wchar_t* text, float y, float height, DWORD flags) {
  return m_manager ? m_manager->GetIndexLine(*this, mode, kind, text, y, height, flags) : 0;
}
float CFont::GetIntervalY(int mode, int kind, wchar_t character) {
  return m_manager ? m_manager->GetIntervalY(*this, mode, kind, character) : 0.0f;
}
float CFont::GetHeightFirstChar(int mode, int kind) {
  return m_manager ? m_manager->GetHeightFirstChar(*this, mode, kind) : 0.0f;
}
float CFont::GetIntervalXFirstChar(int mode, int kind) {
  return m_manager ? m_manager->GetIntervalXFirstChar(*this, mode, kind) : 0.0f;
}
float CFont::GetIntervalYFirstChar(int mode, int kind) {
  return m_manager ? m_manager->GetIntervalYFirstChar(*this, mode, kind) : 0.0f;
}

// The pair form gives the spacing between two neighbours; the line breaker calls it with the last
// character laid out and the first of the next word.
float CFont::GetIntervalX(int mode, int kind, wchar_t a, wchar_t b) {
  return m_manager ? m_manager->GetIntervalX(*this, mode, kind, a, b) : 0.0f;
}

float CFont::GetIntervalX(int mode, int kind, wchar_t a) {
  return m_manager ? m_manager->GetIntervalX(*this, mode, kind, a) : 0.0f;
}

}  // namespace zelcore
