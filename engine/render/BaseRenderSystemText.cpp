// The render system's text passes: the font manager lays a text out into the handle's vertex
// buffer, then the shadow or effect pass and the main pass draw it range by range, one glyph
// texture a range; and the font manager's operations as the render system offers them.
#include <cwchar>

#include "core/DebugLog.h"
#include "font/BaseFontManager.h"
#include "font/Font.h"
#include "render/BaseRenderSystem.h"
#include "render/BaseTextureManager.h"

namespace zelcore {

namespace {
const wchar_t* const kSource = L"..\\Core\\Source\\Render\\BaseRenderSystem";
// Logged by the font operations that return an HRESULT; those returning void do nothing without a
// manager and log nothing.
const wchar_t* const kNoFontManager = L"Null memory font manager";

// The form that gives only a point lays out into a box of 1000 by 800 from it.
zelmath::Rect2<float> PointBox(float x, float y) { return zelmath::Rect2<float>(x, y, x + 1000.0f, y + 800.0f); }
}  // namespace

// The world matrix with its translation moved by (dx, dy, dz).
static zelmath::Mat4<float> Moved(const zelmath::Mat4<float>& m, float dx, float dy, float dz) {
  // Works on a copy and changes the translation alone, so rotation and scale stay. The offsets are
  // added as they are, not turned by the matrix.
  zelmath::Mat4<float> out = m;
  zelmath::Vec3<float> t = m.GetTranslation();
  t.x += dx;
  t.y += dy;
  t.z += dz;
  out.SetTranslation(t);
  return out;
}

// Draws the ranges of the handle with the glyph textures (effect false) or the effect textures;
// with quad >= 0 only that quad. 0, or E_FAIL after logging `bindError`.
static HRESULT DrawFontRanges(CBaseRenderSystem& render, CBaseTextureManager* textures, CFont& font,
                              SFontInfo& info, bool effect, int quad, const wchar_t* bindError) {
  const std::vector<STextureSetRange>& ranges = font.GetDrawRanges();
  // Range k is drawn with texture set k, so the two lists run in step. An empty range, or one past
  // the last texture set, is passed over.
  for (size_t k = 0; k < ranges.size(); ++k) {
    const STextureSetRange& range = ranges[k];
    if (range.triangles <= 0 || k >= info.textureSets.size()) continue;
    // A quad is six vertices, so quad q starts at vertex q * 6, and a range covers 3 * triangles
    // vertices from firstVertex. With firstVertex 12 and 4 triangles the range is 12 to 23: quad 3
    // starts at 18 and is drawn, quad 4 starts at 24 and belongs to a later range.
    if (quad >= 0 && !(range.firstVertex <= quad * 6 && quad * 6 < range.firstVertex + 3 * range.triangles)) continue;
    CTexture& texture = effect ? info.textureSets[k].effectTexture : info.textureSets[k].texture;
    // Glyphs without an effect texture just miss the effect pass; that is no failure, and the main
    // pass still draws them.
    if (effect && texture.Empty()) continue;
    if (!textures || FAILED(textures->BindTexture(0, texture)))
      return ZEL_FAIL(E_FAIL, "", kSource, bindError);
    if (quad >= 0) {
      // A single quad is reached through the stream offset: 120 bytes a quad is six vertices of 20
      // bytes, so quad 3 begins at byte 360. The draw then starts at vertex 0 and takes the quad's
      // two triangles. A change of vertex layout must change this number too.
      if (FAILED(render.SetVertexBuffer(0, font.GetVertexBuffer(), unsigned(quad) * 120u)) ||
          FAILED(render.DrawPrimitive(D3D_PT_TRIANGLELIST, 0, 2)))
        return E_FAIL;
    } else if (FAILED(render.SetVertexBuffer(0, font.GetVertexBuffer(), 0)) ||
               FAILED(render.DrawPrimitive(D3D_PT_TRIANGLELIST, DWORD(range.firstVertex), DWORD(range.triangles)))) {
      return E_FAIL;
    }
  }
  // Also reached when no range was drawn, for instance when no range holds the wanted quad.
  return 0;
}

// Lays the text out, then draws it in up to two passes: first the shadow (effectType 1) or the
// effect textures (effectType 2), then the glyphs in the main colour, so that they come over the
// first pass. Other effect types give the main pass alone. Mode 0 draws on the screen, other modes
// in the world.
HRESULT CBaseRenderSystem::RenderTextPr(CFont& font, int mode, int kind, const zelmath::Rect2<float>& layout,
                                        const wchar_t* text, int clip, const zelmath::Rect2<float>& clipRect,
                                        DWORD colour, DWORD effectType, DWORD effectColour, DWORD flags) {
  SFontInfo* info = m_fonts ? m_fonts->GetFontNode(font.GetFontID()) : nullptr;
  if (!info) return ZEL_FAIL(E_FAIL, "", kSource, L"Null memory\n");
  // Fills the handle's vertex buffer, glyph count and draw ranges, which the rest of the method
  // reads, so it has to come first. Success is exactly 1 here, not an HRESULT to be tested with
  // FAILED.
  if (m_fonts->RenderText(font, mode, kind, layout, text, clip, clipRect, colour, effectType, effectColour, flags) != 1)
    return ZEL_FAIL(E_FAIL, "", kSource, L"Draw text for font manager\n");
  float depth = 0.0f;
  // Needed only in mode 1, where the main pass is raised by this depth; otherwise it stays 0 and
  // is not used.
  if (mode == 1) m_fonts->GetTextDepth(font, text, depth);
  // A text that gives no glyphs succeeds. Leaving here, ahead of the 2D switch below, means there
  // is no drawing state to undo.
  if (font.GetGlyphCount() <= 0) return 0;
  if (mode == 0) {
    Begin2DDraw(false);
  } else {
    End2DDraw(true);
  }
  if (FAILED(BindDeclaration(m_declXYZTex1)))
    return ZEL_FAIL(E_FAIL, "", kSource, L"Bind vertex declaration font");

  // The shadow is the same glyph textures drawn a second time, moved, in the effect colour and
  // with the shadow's settings.
  if (effectType == 1) {
    Mat4 world;
    GetTransform(ZEL_TS_WORLD, &world);
    // One pixel right and down on the screen; in the world one unit right and below.
    const Mat4 shifted = mode == 0 ? Moved(world, 1.0f, 1.0f, 0.0f) : Moved(world, 1.0f, 0.0f, -1.0f);
    SetTransform(ZEL_TS_WORLD, &shifted);
    if (FAILED(BindRenderSettings(font.GetShadowRenderSettingsID(), 0, 0, 1, false))) {
      // The world matrix is shared state, so it is put back before leaving on this path as well.
      SetTransform(ZEL_TS_WORLD, &world);
      return ZEL_FAIL(E_FAIL, "", kSource, L"Bind font render setings");
    }
    SColorMaterial material = font.GetEffectColorMaterial();
    SetMaterial(&material);
    const HRESULT drawn = DrawFontRanges(*this, m_textures, font, *info, false, -1, L"Bind texture font");
    // Restored before the result is tested, so a failed draw does not leave the moved matrix to
    // later drawing.
    SetTransform(ZEL_TS_WORLD, &world);
    if (FAILED(drawn)) return E_FAIL;
  } else if (effectType == 2) {
    // The effect pass uses the separate effect textures and is drawn in place, so the world matrix
    // is not touched.
    SColorMaterial material = font.GetEffectColorMaterial();
    SetMaterial(&material);
    if (FAILED(BindRenderSettings(font.GetEffectRenderSettingsID(), 0, 0, 1, false)))
      return ZEL_FAIL(E_FAIL, "", kSource, L"Bind font render setings");
    if (FAILED(DrawFontRanges(*this, m_textures, font, *info, true, -1, L"Bind texture effect font"))) return E_FAIL;
  }

  // Filled and read only when lift is true.
  Mat4 saved;
  // In mode 1 with a first pass, the main pass is raised along y so that the two do not lie in one
  // plane. With translation (10, 20, 5) and depth 0.5 the shadow goes to (11, 20, 4) and the main
  // text to (10, 20.5, 5). A single pass needs no lift.
  const bool lift = mode == 1 && (effectType == 1 || effectType == 2);
  if (lift) {
    GetTransform(ZEL_TS_WORLD, &saved);
    const Mat4 lifted = Moved(saved, 0.0f, depth, 0.0f);
    SetTransform(ZEL_TS_WORLD, &lifted);
  }
  SColorMaterial material = font.GetColorMaterial();
  SetMaterial(&material);
  // From here a failure is kept in result instead of returned at once, so that the matrix and the
  // 2D state are still put back below.
  HRESULT result = 0;
  if (FAILED(BindRenderSettings(font.GetRenderSettingsID(), 0, 0, 1, false))) {
    ZEL_LOG_ERROR("", kSource, L"Bind font render setings");
    result = E_FAIL;
  } else if (FAILED(DrawFontRanges(*this, m_textures, font, *info, false, -1, L"Bind texture font"))) {
    result = E_FAIL;
  }
  if (lift) SetTransform(ZEL_TS_WORLD, &saved);
  // Closes the Begin2DDraw of mode 0; the other modes left 2D drawing before the first pass.
  if (mode == 0) End2DDraw(false);
  return result;
}

// Draws one glyph of a text at the place it has in the whole text. The passes are those of
// RenderTextPr, with the quad number handed to DrawFontRanges in place of -1.
HRESULT CBaseRenderSystem::RenderSymbolPr(int index, CFont& font, int mode, int kind,
                                          const zelmath::Rect2<float>& layout, const wchar_t* text, int clip,
                                          const zelmath::Rect2<float>& clipRect, DWORD colour, DWORD effectType,
                                          DWORD effectColour, DWORD flags) {
  // The null test has to come first, as wcslen needs a string. The index is checked against the
  // text before any layout: with "abc" an index of 3 fails here, without a log entry.
  if (!text || index < 0 || size_t(index) >= std::wcslen(text)) return E_FAIL;
  SFontInfo* info = m_fonts ? m_fonts->GetFontNode(font.GetFontID()) : nullptr;
  if (!info) return ZEL_FAIL(E_FAIL, "", kSource, L"Null memory\n");
  // The whole text is laid out, not just the wanted symbol, because its position depends on what
  // stands before it. Drawing many symbols this way repeats the layout for each.
  if (m_fonts->RenderText(font, mode, kind, layout, text, clip, clipRect, colour, effectType, effectColour, flags) != 1)
    return ZEL_FAIL(E_FAIL, "", kSource, L"Draw text for font manager\n");
  // No glyphs at all is a success with nothing drawn, whatever the index; once there are glyphs,
  // an index beyond them is a failure.
  if (font.GetGlyphCount() <= 0) return 0;
  // The quad is read by index from the buffer: an index past the quads written (line breaks,
  // clipping, capacity) has none.
  if (index >= font.GetGlyphCount()) return E_FAIL;
  if (mode == 0) {
    Begin2DDraw(false);
  } else {
    End2DDraw(false);
  }
  if (FAILED(BindDeclaration(m_declXYZTex1))) return ZEL_FAIL(E_FAIL, "", kSource, L"Set fvf font");
  if (effectType == 1) {
    Mat4 world;
    GetTransform(ZEL_TS_WORLD, &world);
    // The main pass is not lifted in this method. In the world the shadow is instead moved by -1
    // along y as well, which keeps the two quads apart.
    const Mat4 shifted = mode == 0 ? Moved(world, 1.0f, 1.0f, 0.0f) : Moved(world, 1.0f, -1.0f, -1.0f);
    SetTransform(ZEL_TS_WORLD, &shifted);
    SColorMaterial material = font.GetEffectColorMaterial();
    SetMaterial(&material);
    // Holds the result of the settings and then of the draw, so one restore of the world matrix
    // below serves both failures.
    HRESULT drawn = BindRenderSettings(font.GetShadowRenderSettingsID(), 0, 0, 1, false);
    if (FAILED(drawn)) ZEL_LOG_ERROR("", kSource, L"Bind font render setings");
    else drawn = DrawFontRanges(*this, m_textures, font, *info, false, index, L"Bind texture font");
    SetTransform(ZEL_TS_WORLD, &world);
    if (FAILED(drawn)) return E_FAIL;
  } else if (effectType == 2) {
    SColorMaterial material = font.GetEffectColorMaterial();
    SetMaterial(&material);
    if (FAILED(BindRenderSettings(font.GetEffectRenderSettingsID(), 0, 0, 1, false)))
      return ZEL_FAIL(E_FAIL, "", kSource, L"Bind font render setings");
    // If the glyph's texture set has no effect texture, this draws nothing and returns 0, and the
    // main pass follows.
    if (FAILED(DrawFontRanges(*this, m_textures, font, *info, true, index, L"Bind texture font"))) return E_FAIL;
  }
  // The first pass left the effect colour and its settings in force, so the main pass sets its own
  // again.
  SColorMaterial material = font.GetColorMaterial();
  SetMaterial(&material);
  if (FAILED(BindRenderSettings(font.GetRenderSettingsID(), 0, 0, 1, false)))
    return ZEL_FAIL(E_FAIL, "", kSource, L"Bind font render setings");
  if (FAILED(DrawFontRanges(*this, m_textures, font, *info, false, index, L"Bind texture font"))) return E_FAIL;
  if (mode == 0) End2DDraw(false);
  return 0;
}

// Point form: no clipping and no flags. A point of (100, 50) gives a box from (100, 50) to (1100,
// 850), passed as both layout and clip rectangle.
HRESULT CBaseRenderSystem::RenderText(CFont& font, int mode, int kind, float x, float y, const wchar_t* text,
                                      DWORD colour, DWORD effectType, DWORD effectColour) {
  const Rect2 box = PointBox(x, y);
  return RenderTextPr(font, mode, kind, box, text, 0, box, colour, effectType, effectColour, 0);
}
// Clips to a rectangle of its own, apart from the layout. Effect type 0 leaves just the main pass.
HRESULT CBaseRenderSystem::RenderText(CFont& font, int mode, int kind, const Rect2& layout, const wchar_t* text,
                                      const Rect2& clipRect, DWORD colour, DWORD flags) {
  return RenderTextPr(font, mode, kind, layout, text, 1, clipRect, colour, 0, 0, flags);
}
HRESULT CBaseRenderSystem::RenderText(CFont& font, int mode, int kind, const Rect2& layout, const wchar_t* text,
                                      const Rect2& clipRect, DWORD colour, DWORD effectType, DWORD effectColour,
                                      DWORD flags) {
  return RenderTextPr(font, mode, kind, layout, text, 1, clipRect, colour, effectType, effectColour, flags);
}
// The caller decides on clipping, and the layout rectangle doubles as the clip rectangle.
HRESULT CBaseRenderSystem::RenderText(CFont& font, int mode, int kind, const Rect2& layout, const wchar_t* text,
                                      int clip, DWORD colour, DWORD flags) {
  return RenderTextPr(font, mode, kind, layout, text, clip, layout, colour, 0, 0, flags);
}
HRESULT CBaseRenderSystem::RenderText(CFont& font, int mode, int kind, const Rect2& layout, const wchar_t* text,
                                      int clip, DWORD colour, DWORD effectType, DWORD effectColour, DWORD flags) {
  return RenderTextPr(font, mode, kind, layout, text, clip, layout, colour, effectType, effectColour, flags);
}

// The RenderSymbol forms fill in the same defaults as the RenderText forms with matching
// arguments, so a symbol is laid out as it is in the full text.
HRESULT CBaseRenderSystem::RenderSymbol(int index, CFont& font, int mode, int kind, float x, float y,
                                        const wchar_t* text, DWORD colour, DWORD effectType, DWORD effectColour) {
  const Rect2 box = PointBox(x, y);
  return RenderSymbolPr(index, font, mode, kind, box, text, 0, box, colour, effectType, effectColour, 0);
}
HRESULT CBaseRenderSystem::RenderSymbol(int index, CFont& font, int mode, int kind, const Rect2& layout,
                                        const wchar_t* text, const Rect2& clipRect, DWORD colour, DWORD flags) {
  return RenderSymbolPr(index, font, mode, kind, layout, text, 1, clipRect, colour, 0, 0, flags);
}
HRESULT CBaseRenderSystem::RenderSymbol(int index, CFont& font, int mode, int kind, const Rect2& layout,
                                        const wchar_t* text, const Rect2& clipRect, DWORD colour, DWORD effectType,
                                        DWORD effectColour, DWORD flags) {
  return RenderSymbolPr(index, font, mode, kind, layout, text, 1, clipRect, colour, effectType, effectColour, flags);
}
// As in RenderText, the layout rectangle is also the clip rectangle when only a clip switch is
// given.
HRESULT CBaseRenderSystem::RenderSymbol(int index, CFont& font, int mode, int kind, const Rect2& layout,
                                        const wchar_t* text, int clip, DWORD colour, DWORD flags) {
  return RenderSymbolPr(index, font, mode, kind, layout, text, clip, layout, colour, 0, 0, flags);
}
HRESULT CBaseRenderSystem::RenderSymbol(int index, CFont& font, int mode, int kind, const Rect2& layout,
                                        const wchar_t* text, int clip, DWORD colour, DWORD effectType,
                                        DWORD effectColour, DWORD flags) {
  return RenderSymbolPr(index, font, mode, kind, layout, text, clip, layout, colour, effectType, effectColour, flags);
}

// Asks the font manager for a position and draws nothing. Without a manager the result is 0 and
// centre is left as the caller had it, so test the result before using it.
int CBaseRenderSystem::GetCenterSymbol(CFont& font, int mode, int kind, int resultKind, const Rect2& layout,
                                       const wchar_t* text, const Rect2& clipRect, DWORD flags, int index,
                                       zelmath::Vec3<float>& centre) {
  return m_fonts ? m_fonts->GetCenterSymbol(font, mode, kind, resultKind, layout, text, 1, clipRect, flags, index,
                                            centre)
                 : 0;
}
// Uses the layout as clip rectangle, like the RenderText and RenderSymbol forms that take a clip
// switch.
int CBaseRenderSystem::GetCenterSymbol(CFont& font, int mode, int kind, int resultKind, const Rect2& layout,
                                       const wchar_t* text, int clip, DWORD flags, int index,
                                       zelmath::Vec3<float>& centre) {
  return m_fonts ? m_fonts->GetCenterSymbol(font, mode, kind, resultKind, layout, text, clip, layout, flags, index,
                                            centre)
                 : 0;
}

// This and the font operations below forward to the font manager. Those with an HRESULT log and
// return E_FAIL when there is no manager; otherwise the manager's own result goes back unchanged.
HRESULT CBaseRenderSystem::AddResourceFont(const wchar_t* name, const wchar_t* textureFile,
                                           const wchar_t* descriptionFile, const wchar_t* language, float scale,
                                           DWORD flags) {
  if (!m_fonts) return ZEL_FAIL(E_FAIL, "", kSource, kNoFontManager);
  return m_fonts->AddResourceFont(name, textureFile, descriptionFile, language, scale, flags);
}
HRESULT CBaseRenderSystem::AddResourceFont(const wchar_t* textureFile, const wchar_t* descriptionFile,
                                           const wchar_t* language, float scale, DWORD flags) {
  if (!m_fonts) return ZEL_FAIL(E_FAIL, "", kSource, kNoFontManager);
  return m_fonts->AddResourceFont(textureFile, descriptionFile, language, scale, flags);
}
// Takes a second texture file for the effect, next to the one for the glyphs.
HRESULT CBaseRenderSystem::AddResourceFontEffect(const wchar_t* name, const wchar_t* textureFile,
                                                 const wchar_t* effectTextureFile, const wchar_t* descriptionFile,
                                                 const wchar_t* language, float scale, DWORD flags) {
  if (!m_fonts) return ZEL_FAIL(E_FAIL, "", kSource, kNoFontManager);
  return m_fonts->AddResourceFontEffect(name, textureFile, effectTextureFile, descriptionFile, language, scale, flags);
}
HRESULT CBaseRenderSystem::AddResourceFontEffect(const wchar_t* textureFile, const wchar_t* effectTextureFile,
                                                 const wchar_t* descriptionFile, const wchar_t* language,
                                                 float scale, DWORD flags) {
  if (!m_fonts) return ZEL_FAIL(E_FAIL, "", kSource, kNoFontManager);
  return m_fonts->AddResourceFontEffect(textureFile, effectTextureFile, descriptionFile, language, scale, flags);
}
HRESULT CBaseRenderSystem::DeleteResourceFont(const wchar_t* name) {
  if (!m_fonts) return ZEL_FAIL(E_FAIL, "", kSource, kNoFontManager);
  return m_fonts->DeleteResourceFont(name);
}
HRESULT CBaseRenderSystem::DeleteLanguageFont(const wchar_t* name, const wchar_t* language) {
  if (!m_fonts) return ZEL_FAIL(E_FAIL, "", kSource, kNoFontManager);
  return m_fonts->DeleteLanguageFont(name, language);
}
HRESULT CBaseRenderSystem::DeleteLanguageFontAll(const wchar_t* language) {
  if (!m_fonts) return ZEL_FAIL(E_FAIL, "", kSource, kNoFontManager);
  return m_fonts->DeleteLanguageFontAll(language);
}
// Sets up the handle that the text methods take; RenderTextPr and RenderSymbolPr fail if the
// manager has no node for the handle's font ID.
HRESULT CBaseRenderSystem::CreateFontW(CFont& font, const wchar_t* name, int dynamic, DWORD maxGlyphs, DWORD flags) {
  if (!m_fonts) return ZEL_FAIL(E_FAIL, "", kSource, kNoFontManager);
  return m_fonts->CreateFontW(font, name, dynamic, maxGlyphs, flags);
}
// With no result to return, a missing font manager is passed over in silence here and in the
// texture loading calls below.
void CBaseRenderSystem::SetTempLanguage(const wchar_t* language) {
  if (m_fonts) m_fonts->SetTempLanguage(language);
}
void CBaseRenderSystem::LoadTexturesFont(const wchar_t* name, DWORD flags) {
  if (m_fonts) m_fonts->LoadTexturesFont(name, flags);
}
void CBaseRenderSystem::UnLoadTexturesFont(const wchar_t* name, DWORD flags) {
  if (m_fonts) m_fonts->UnLoadTexturesFont(name, flags);
}
void CBaseRenderSystem::LoadAllTexturesFonts(DWORD flags) {
  if (m_fonts) m_fonts->LoadAllTexturesFonts(flags);
}
void CBaseRenderSystem::UnLoadAllTexturesFonts(DWORD flags) {
  if (m_fonts) m_fonts->UnLoadAllTexturesFonts(flags);
}

}  // namespace zelcore
