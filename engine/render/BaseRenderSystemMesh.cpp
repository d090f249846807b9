// The render system's mesh drawing: binding a sub-mesh's material, drawing meshes and triangle
// lists, and the colour, overlay, shadow and alpha-cut forms built on them. Each sub-mesh is
// one draw call per CountRender; nothing is batched.
#include "render/BaseRenderSystem.h"

#include "core/DebugLog.h"
#include "mesh/BaseMeshManager.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "mesh/MeshInfo.h"
#include "mesh/MeshTri.h"
#include "mesh/MeshTriInfo.h"
#include "render/BaseVertexBufferManager.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"

namespace zelcore {

static const wchar_t* const kSource = L"..\\Core\\Source\\Render\\BaseRenderSystem";

// Puts one sub-mesh's state in place in a fixed order: vertex declaration, colour material, render
// settings, textures. The colour material comes before the settings because it decides the
// translucent flag that both settings calls take. Returns 0 on each path: a texture that cannot be
// bound is logged and the sub-mesh is still drawn.
HRESULT CBaseRenderSystem::BindMaterial(CMaterial& material, float alpha, int bindSettings, int bindTextures,
                                        int setMaterial, int useTypeSmooth, int useClamp) {
  BindDeclaration(material.DeclarationID);
  // Stays 0 when setMaterial is 0: the material a caller set earlier remains in force, and its
  // alpha is not looked at here.
  int translucent = 0;
  if (setMaterial) {
    // A negative alpha means no override. Otherwise it multiplies the material's own: Diffuse.a
    // 0.8 with alpha 0.5 gives 0.4, below 1, so the scaled copy is used; 1.0 with 1.0 gives 1.0
    // and the material goes out as it is.
    if (alpha >= 0.0f && material.ColorMaterial.Diffuse.a * alpha < 1.0f) {
      // Scaling works on a copy because the material is part of the mesh record and is used again
      // by later draws; scaled in place it would fade further each time.
      SColorMaterial scaled = material.ColorMaterial;
      scaled.Diffuse.a *= alpha;
      scaled.Ambient.a *= alpha;
      SetMaterial(&scaled);
      translucent = 1;
    } else {
      SetMaterial(&material.ColorMaterial);
      translucent = material.ColorMaterial.Diffuse.a < 1.0f ? 1 : 0;
    }
  }
  // The type smooth and clamp switches count only in this branch. With bindSettings 0 the caller
  // has chosen the settings, and just the translucent flag is passed on.
  if (bindSettings) {
    BindRenderSettings(material.RenderSettingsID, useTypeSmooth ? material.TypeSmooth : 0, translucent,
                       useClamp ? material.TextureClamp : 0, false);
  } else {
    SetAlphaMaterial(translucent);
  }
  if (bindTextures) {
    // A sub-mesh without textures gets the empty one on stage 0, so that it does not show what an
    // earlier draw left there. Stages above the last one bound are not touched in either branch.
    if (material.Textures.empty()) {
      if (FAILED(BindEmptyTexture(0))) ZEL_LOG_ERROR("", kSource, L"BindMaterial. Bind empty texture.");
    } else {
      for (size_t i = 0; i < material.Textures.size(); ++i) {
        if (FAILED(BindTexture(static_cast<unsigned long>(i), material.Textures[i])))
          ZEL_LOG_ERROR("", kSource, L"BindMaterial. Bind texture.");
      }
    }
  }
  return 0;
}

// ---- meshes ----

namespace {

// Binds the sub-mesh's buffers to streams 0, 1, ... and draws it `times` times. false when a
// buffer could not be bound. A sub-mesh whose vertex data is not loaded (no position buffer)
// draws nothing: drawn anyway it would take the buffers the last draw left on the streams, so a
// model loaded without its buffers painted the previous model's triangles in its own texture.
bool DrawSubMesh(CBaseRenderSystem& render, const CSubMesh& sub, int times) {
  if (sub.VertexBuffers.empty() || sub.VertexBuffers[0].Empty()) return true;
  // The position in the vector is the stream number, so the order of the buffers has to match the
  // streams that the bound declaration reads.
  for (size_t s = 0; s < sub.VertexBuffers.size(); ++s) {
    if (FAILED(render.SetVertexBuffer(static_cast<unsigned>(s), sub.VertexBuffers[s], 0))) return false;
  }
  // A failed draw is logged by the platform class and does not end the mesh.
  for (int i = 0; i < times; ++i) render.DrawPrimitive(D3D_PT_TRIANGLELIST, 0, DWORD(sub.CountFacesSub));
  // Also true when times is 0 or less: the buffers are then bound but the loop draws nothing.
  return true;
}

}  // namespace

// Draws the sub-meshes in record order, each with its full material. With geometryOnly set
// BindMaterial is skipped altogether, and with it the vertex declaration, so the caller must have
// bound declaration, settings, material and textures beforehand. A failure ends the mesh at that
// point; sub-meshes before it are already drawn.
HRESULT CBaseRenderSystem::RenderMesh(CMesh& mesh, int geometryOnly) {
  Clear2DDraw();
  if (!m_meshes) return ZEL_FAIL(E_FAIL, "", kSource, L"RenderMesh. Null mesh manager!!!");
  if (!m_vertexBuffers) return ZEL_FAIL(E_FAIL, "", kSource, L"RenderMesh. Null vertex buffers manager!!!");
  // The cast gives null both for an ID that yields no record and for a record of another type;
  // either way the draw fails without a log entry.
  SMeshInfo* record = dynamic_cast<SMeshInfo*>(m_meshes->GetMeshPoint(mesh.ID_Mesh));
  if (!record) return E_FAIL;
  for (CSubMesh& sub : record->SubMeshes) {
    // GetAlphaAll fades the whole mesh, multiplied into each sub-mesh's own alpha; a negative
    // value leaves the materials as they are.
    if (!geometryOnly && FAILED(BindMaterial(sub.Material, mesh.GetAlphaAll(), 1, 1, 1, 1, 1))) return E_FAIL;
    if (!DrawSubMesh(*this, sub, mesh.GetCountRender())) {
      if (!geometryOnly)
        ZEL_LOG_ERROR("", kSource, L"File name %s, model name %s", mesh.GetFileName(), mesh.GetNameModel());
      return E_FAIL;
    }
  }
  return 0;
}

// As RenderMesh, but the caller chooses which parts of the material are bound. The colour,
// overlay, shadow and alpha-cut forms for CMesh end here, with those parts switched off that they
// have set themselves. The vertex declaration is bound whatever the switches say, since
// BindMaterial does that first.
HRESULT CBaseRenderSystem::RenderMeshEx(CMesh& mesh, int bindSettings, int bindTextures, int setMaterial,
                                        int useTypeSmooth, int useClamp) {
  Clear2DDraw();
  if (!m_vertexBuffers) return ZEL_FAIL(E_FAIL, "", kSource, L"RenderMeshEx. Null vertex buffers manager!!!");
  if (!m_meshes) return ZEL_FAIL(E_FAIL, "", kSource, L"RenderMeshEx. Null mesh manager!!!");
  SMeshInfo* record = dynamic_cast<SMeshInfo*>(m_meshes->GetMeshPoint(mesh.ID_Mesh));
  if (!record) return E_FAIL;
  for (CSubMesh& sub : record->SubMeshes) {
    if (FAILED(BindMaterial(sub.Material, mesh.GetAlphaAll(), bindSettings, bindTextures, setMaterial,
                            useTypeSmooth, useClamp)))
      return E_FAIL;
    if (!DrawSubMesh(*this, sub, mesh.GetCountRender())) return E_FAIL;
  }
  return 0;
}

// ---- triangle lists ----

HRESULT CBaseRenderSystem::RenderMesh(CMeshTri& mesh) { return RenderMeshEx(mesh, 1); }

// Draws with the colour material already in force, as a triangle list has none of its own here.
// That is why the RenderColorEx forms set theirs before calling.
HRESULT CBaseRenderSystem::RenderMeshEx(CMeshTri& mesh, int bindSettings) {
  Clear2DDraw();
  if (!m_meshes) return ZEL_FAIL(E_FAIL, "", kSource, L"RenderMesh. Null mesh manager!!!");
  if (!m_vertexBuffers) return ZEL_FAIL(E_FAIL, "", kSource, L"RenderMesh. Null vertex buffers manager!!!");
  SMeshTriInfo* record = m_meshes->GetMeshTriPointForRender(mesh.ID_Mesh);
  if (!record) return E_FAIL;
  // A record without a render buffer counts as nothing to draw and succeeds, while a missing
  // record is a failure.
  if (!record->RenderBuffer) return 0;
  return DrawTriangleBuffer(*record->RenderBuffer, DWORD(record->CountTri), bindSettings);
}

// Draws a buffer that belongs to no mesh record, so the mesh manager is not needed. The count is
// of triangles, not vertices: the buffer must hold three vertices for each.
HRESULT CBaseRenderSystem::RenderTriangleList(const CVertexBuffer& buffer, DWORD triangles, int bindSettings) {
  Clear2DDraw();
  if (!m_vertexBuffers) return ZEL_FAIL(E_FAIL, "", kSource, L"RenderMesh. Null vertex buffers manager!!!");
  return DrawTriangleBuffer(buffer, triangles, bindSettings);
}

// Common end of the triangle list forms. Settings, declaration and stream must all be in place
// before the draw, and the first step that fails ends it with E_FAIL.
HRESULT CBaseRenderSystem::DrawTriangleBuffer(const CVertexBuffer& buffer, DWORD triangles, int bindSettings) {
  // Tested before anything is bound, so an empty buffer leaves the render state as it was and
  // succeeds.
  if (buffer.Empty()) return 0;
  if (bindSettings &&
      FAILED(BindRenderSettings(CachedSettingsID(m_rsRenderRect, L"MT_RENDER_RECT"), 0, 0, 1, false)))
    return E_FAIL;
  if (FAILED(BindDeclaration(m_declXYZ))) return E_FAIL;
  if (FAILED(SetVertexBuffer(0, buffer, 0))) return E_FAIL;
  if (FAILED(DrawPrimitive(D3D_PT_TRIANGLELIST, 0, triangles))) return E_FAIL;
  return 0;
}

// The sign of alpha picks the material: with colour alpha 1.0, an alpha of 0.25 gives diffuse
// alpha 0.25, while -1 keeps the colour's 1.0. The material is set first because
// RenderTriangleList does not set one.
HRESULT CBaseRenderSystem::RenderColorTriangles(const CVertexBuffer& buffer, DWORD triangles, float alpha,
                                                const SRGBColor& color, int bindSettings) {
  SColorMaterial material = alpha >= 0.0f ? AlphaColorMaterial(alpha, color) : PlainColorMaterial(color);
  SetMaterial(&material);
  return RenderTriangleList(buffer, triangles, bindSettings);
}

// ---- colour, overlay, shadow and alpha-cut forms ----

SColorMaterial CBaseRenderSystem::AlphaColorMaterial(float alpha, const SRGBColor& color) {
  SColorMaterial m;
  // The alpha argument replaces color.a, which is not read here; the two are not multiplied.
  m.Diffuse = SRGBColor(color.r, color.g, color.b, alpha);
  m.Ambient = m.Diffuse;
  // Specular keeps alpha 1 however faint the diffuse colour is.
  m.Specular = SRGBColor(color.r, color.g, color.b, 1.0f);
  m.Emissive = SRGBColor(0.0f, 0.0f, 0.0f, 0.0f);
  m.Power = 0.0f;
  return m;
}

// Unlike AlphaColorMaterial, takes the colour's own alpha, for diffuse, ambient and specular
// alike.
SColorMaterial CBaseRenderSystem::PlainColorMaterial(const SRGBColor& color) {
  SColorMaterial m;
  m.Diffuse = m.Ambient = m.Specular = color;
  m.Emissive = SRGBColor(0.0f, 0.0f, 0.0f, 0.0f);
  m.Power = 0.0f;
  return m;
}

// Binds one named settings set for the whole mesh, then draws the sub-meshes without letting them
// bind theirs. m_meshes is used here without a test, so callers check it first. The parameter
// order differs from RenderMeshEx: smooth and clamp come before textures and material.
HRESULT CBaseRenderSystem::BindSetAndRender(CMesh& mesh, int& settingsSlot, const wchar_t* settingsName,
                                            int bindSettings, int useTypeSmooth, int useClamp, int bindTextures,
                                            int setMaterial) {
  if (bindSettings) {
    // Type smooth and clamp are asked for once, with 0 as the second argument, and the answer
    // serves the whole mesh.
    const DWORD smooth = useTypeSmooth ? m_meshes->GetTypeSmooth(mesh.ID_Mesh, 0) : 0;
    const int clamp = useClamp ? (m_meshes->GetTextureClamp(mesh.ID_Mesh, 0) ? 1 : 0) : 0;
    BindRenderSettings(CachedSettingsID(settingsSlot, settingsName), smooth, 0, clamp, false);
  }
  // The 0 for bindSettings keeps BindMaterial from replacing the set bound above. The two closing
  // 1s have no effect, as they are read only when settings are bound.
  return RenderMeshEx(mesh, 0, bindTextures, setMaterial, 1, 1);
}

// Common path of the overlay and shadow forms, which differ only in settings set, slot and default
// colour. One material built from alpha and color covers the mesh.
HRESULT CBaseRenderSystem::RenderOverlayForm(CMesh& mesh, int& settingsSlot, const wchar_t* settingsName,
                                             float alpha, const SRGBColor& color, int bindSettings,
                                             int bindTextures, int setMaterial, int useTypeSmooth, int useClamp) {
  if (!m_meshes) return E_FAIL;
  // With setMaterial 0 both alpha and color go unused and the material set before the call stays.
  if (setMaterial) {
    SColorMaterial material = AlphaColorMaterial(alpha, color);
    SetMaterial(&material);
  }
  // The closing 0 stops the sub-meshes from setting their own materials over this one. It also
  // means GetAlphaAll plays no part, since BindMaterial reads alpha only when it sets a material.
  return BindSetAndRender(mesh, settingsSlot, settingsName, bindSettings, useTypeSmooth, useClamp, bindTextures,
                          0);
}

// Default colours, white for overlays and black for shadows. Their alpha is not used:
// AlphaColorMaterial takes it from its argument.
static const SRGBColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
static const SRGBColor kBlack(0.0f, 0.0f, 0.0f, 1.0f);
// Each set name is passed together with one slot member: m_rsOverlay, m_rsOverlayZ and
// m_rsColorModulate in this order. Keep the pairs together when adding a form.
static const wchar_t* const kOverlaySet = L"MT_TEXTURE_ALPHA_OVERLAY2_SR_SMOOTH";
static const wchar_t* const kOverlayZSet = L"MT_TEXTURE_ALPHA_OVERLAY2_Z_SR_SMOOTH";
static const wchar_t* const kShadowSet = L"MT_TEXTURE_ALPHA_COLOR_MODULATE_SR_SMOOTH";

HRESULT CBaseRenderSystem::RenderAsOverlay(CMesh& mesh, float alpha) { return RenderAsOverlay(mesh, alpha, kWhite); }
HRESULT CBaseRenderSystem::RenderAsOverlay(CMesh& mesh, float alpha, const SRGBColor& color) {
  return RenderOverlayForm(mesh, m_rsOverlay, kOverlaySet, alpha, color, 1, 1, 1, 1, 1);
}
HRESULT CBaseRenderSystem::RenderAsOverlayEx(CMesh& mesh, float alpha, int s1, int s2, int s3, int s4, int s5) {
  return RenderAsOverlayEx(mesh, alpha, kWhite, s1, s2, s3, s4, s5);
}
// The switches s1 to s5 are, in order, bind settings, bind textures, set material, use type smooth
// and use clamp. Passing 1, 1, 0, 1, 1 thus draws with the material already set and ignores alpha
// and color.
HRESULT CBaseRenderSystem::RenderAsOverlayEx(CMesh& mesh, float alpha, const SRGBColor& color, int s1, int s2,
                                             int s3, int s4, int s5) {
  return RenderOverlayForm(mesh, m_rsOverlay, kOverlaySet, alpha, color, s1, s2, s3, s4, s5);
}

HRESULT CBaseRenderSystem::RenderAsOverlayZ(CMesh& mesh, float alpha) { return RenderAsOverlayZ(mesh, alpha, kWhite); }
HRESULT CBaseRenderSystem::RenderAsOverlayZ(CMesh& mesh, float alpha, const SRGBColor& color) {
  return RenderOverlayForm(mesh, m_rsOverlayZ, kOverlayZSet, alpha, color, 1, 1, 1, 1, 1);
}
HRESULT CBaseRenderSystem::RenderAsOverlayZEx(CMesh& mesh, float alpha, int s1, int s2, int s3, int s4, int s5) {
  return RenderAsOverlayZEx(mesh, alpha, kWhite, s1, s2, s3, s4, s5);
}
// Takes the same switches in the same order as RenderAsOverlayEx; only the settings set and its
// slot differ.
HRESULT CBaseRenderSystem::RenderAsOverlayZEx(CMesh& mesh, float alpha, const SRGBColor& color, int s1, int s2,
                                              int s3, int s4, int s5) {
  return RenderOverlayForm(mesh, m_rsOverlayZ, kOverlayZSet, alpha, color, s1, s2, s3, s4, s5);
}

HRESULT CBaseRenderSystem::RenderShadow(CMesh& mesh, float alpha) { return RenderShadow(mesh, alpha, kBlack); }
HRESULT CBaseRenderSystem::RenderShadow(CMesh& mesh, float alpha, const SRGBColor& color) {
  return RenderOverlayForm(mesh, m_rsColorModulate, kShadowSet, alpha, color, 1, 1, 1, 1, 1);
}
HRESULT CBaseRenderSystem::RenderShadowEx(CMesh& mesh, float alpha, int s1, int s2, int s3, int s4, int s5) {
  return RenderShadowEx(mesh, alpha, kBlack, s1, s2, s3, s4, s5);
}
// Same switches again, with the colour modulate set in place of an overlay set.
HRESULT CBaseRenderSystem::RenderShadowEx(CMesh& mesh, float alpha, const SRGBColor& color, int s1, int s2, int s3,
                                          int s4, int s5) {
  return RenderOverlayForm(mesh, m_rsColorModulate, kShadowSet, alpha, color, s1, s2, s3, s4, s5);
}

HRESULT CBaseRenderSystem::RenderColor(CMeshTri& mesh, const SRGBColor& color) { return RenderColorEx(mesh, color, 1); }
HRESULT CBaseRenderSystem::RenderColor(CMeshTri& mesh, float alpha, const SRGBColor& color) {
  return RenderColorEx(mesh, alpha, color, 1);
}
HRESULT CBaseRenderSystem::RenderColor(CMesh& mesh, const SRGBColor& color) {
  return RenderColorEx(mesh, color, 1, 1, 1, 1, 1);
}
HRESULT CBaseRenderSystem::RenderColor(CMesh& mesh, float alpha, const SRGBColor& color) {
  return RenderColorEx(mesh, alpha, color, 1, 1, 1, 1, 1);
}

// Keeps the colour's own alpha. The overload with an alpha argument replaces it instead.
HRESULT CBaseRenderSystem::RenderColorEx(CMeshTri& mesh, const SRGBColor& color, int bindSettings) {
  SColorMaterial material = PlainColorMaterial(color);
  SetMaterial(&material);
  return RenderMeshEx(mesh, bindSettings);
}
HRESULT CBaseRenderSystem::RenderColorEx(CMeshTri& mesh, float alpha, const SRGBColor& color, int bindSettings) {
  // Tested before SetMaterial, so without a mesh manager the current material is left alone.
  if (!m_meshes) return E_FAIL;
  SColorMaterial material = AlphaColorMaterial(alpha, color);
  SetMaterial(&material);
  return RenderMeshEx(mesh, bindSettings);
}
// One colour for the mesh, but with s1 set each sub-mesh still binds its own render settings,
// unlike the overlay forms with their single named set.
HRESULT CBaseRenderSystem::RenderColorEx(CMesh& mesh, const SRGBColor& color, int s1, int s2, int s3, int s4,
                                         int s5) {
  if (s3) {
    SColorMaterial material = PlainColorMaterial(color);
    SetMaterial(&material);
  }
  // s3 has been dealt with above, so 0 goes in its place; passing it on would let each sub-mesh's
  // material replace the colour.
  return RenderMeshEx(mesh, s1, s2, 0, s4, s5);
}
// As the form above, with alpha in place of color.a. GetAlphaAll is not applied on top of it.
HRESULT CBaseRenderSystem::RenderColorEx(CMesh& mesh, float alpha, const SRGBColor& color, int s1, int s2, int s3,
                                         int s4, int s5) {
  if (!m_meshes) return E_FAIL;
  if (s3) {
    SColorMaterial material = AlphaColorMaterial(alpha, color);
    SetMaterial(&material);
  }
  return RenderMeshEx(mesh, s1, s2, 0, s4, s5);
}

HRESULT CBaseRenderSystem::RenderTruncateTexture(CMesh& mesh) { return RenderTruncateTextureEx(mesh, 1, 1, 1, 1, 1); }
HRESULT CBaseRenderSystem::RenderTruncateDiffuse(CMesh& mesh) { return RenderTruncateDiffuseEx(mesh, 1, 1, 1, 1, 1); }
// The alpha-cut forms build no material: with s3 set the sub-meshes use their own, faded by
// GetAlphaAll. Only the settings set is replaced.
HRESULT CBaseRenderSystem::RenderTruncateTextureEx(CMesh& mesh, int s1, int s2, int s3, int s4, int s5) {
  if (!m_meshes) return E_FAIL;
  // The switches are reordered for BindSetAndRender, which wants smooth (s4) and clamp (s5) ahead
  // of textures (s2) and material (s3).
  return BindSetAndRender(mesh, m_rsTruncate2, L"MT_TRUNCATE_ALPHA2", s1, s4, s5, s2, s3);
}
// Same path and same reordering as RenderTruncateTextureEx, with another set and slot.
HRESULT CBaseRenderSystem::RenderTruncateDiffuseEx(CMesh& mesh, int s1, int s2, int s3, int s4, int s5) {
  if (!m_meshes) return E_FAIL;
  return BindSetAndRender(mesh, m_rsTruncate, L"MT_TRUNCATE_ALPHA", s1, s4, s5, s2, s3);
}

}  // namespace zelcore
