// zelcore::CBaseRenderSystem: the one object everything draws through. It owns the resource
// managers and forwards to them, keeps the transforms and screen metrics (pixels, the 2D
// design space and the 3D world), the current material, the clear colour and the draw record,
// and draws meshes (with their materials, as overlays, shadows, flat colour or alpha-cut),
// triangle lists, text and debug rectangles over the platform's DrawPrimitive. The device, the
// frame and device loss are the platform class's (CRenderSystemWinPC). The virtual operations
// are declared in the order of the engine's render-system table, so that a platform class
// overrides a stable layout. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/AABBox3.h"
#include "core/Mat4.h"
#include "core/Rect2.h"
#include "core/Vec3.h"
#include "platform/d3d9/D3D9Types.h"
#include "platform/os/WinTypes.h"
#include "render/ColorMaterial.h"
#include "render/DevInitParams.h"
#include "render/DisplayModes.h"
#include "render/PreDrawInfo.h"
#include "render/RGBColor.h"
#include "render/RenderTypes.h"
#include "render/TextureTypes.h"

namespace zelcore {

class CBaseVertexBufferManager;
class CBaseRenderSettingsManager;
class CBaseTextureManager;
class CBaseMeshManager;
class CBaseFontManager;
class CBaseLightManager;
class CBaseAddapterInfo;
class CVertexBuffer;
class CFont;
class CTexture;
class CLight;
class CMaterial;
class CMesh;
class CMeshTri;
class CMeshPoint;

// Direct3D 9's transform types, which these operations take.
enum : DWORD {
  ZEL_TS_VIEW = 2,
  ZEL_TS_PROJECTION = 3,
  ZEL_TS_TEXTURE0 = 16,
  ZEL_TS_TEXTURE7 = 23,
  ZEL_TS_WORLD = 256,
};

class CBaseRenderSystem {
 public:
  typedef zelmath::Mat4<float> Mat4;
  typedef zelmath::Vec3<float> Vec3;
  typedef zelmath::Rect2<float> Rect2;

  CBaseRenderSystem();
  CBaseRenderSystem(const CBaseRenderSystem&) = delete;
  CBaseRenderSystem& operator=(const CBaseRenderSystem&) = delete;

 protected:
  // Creates the six managers; 1 or 0.
  virtual int NewMemoryForManagers() = 0;

 public:
  // Builds the 2D matrices from the mode size.
  virtual void InitDefaultMatrix();

 protected:
  virtual void PreDrawTransform(SPreDrawInfo& info) = 0;
  virtual void PreDrawMaterial() = 0;
  // The text and symbol passes behind the RenderText and RenderSymbol forms.
  virtual HRESULT RenderTextPr(CFont& font, int mode, int kind, const zelmath::Rect2<float>& layout,
                               const wchar_t* text, int clip, const zelmath::Rect2<float>& clipRect, DWORD colour,
                               DWORD effectType, DWORD effectColour, DWORD flags);
  virtual HRESULT RenderSymbolPr(int index, CFont& font, int mode, int kind, const zelmath::Rect2<float>& layout,
                                 const wchar_t* text, int clip, const zelmath::Rect2<float>& clipRect, DWORD colour,
                                 DWORD effectType, DWORD effectColour, DWORD flags);

 public:
  // Base part, called last by the platform class: default matrices, cached declaration IDs,
  // a copy of the parameters. 0.
  virtual HRESULT Init(void* window, SDevInitParams& params);
  virtual HRESULT ReInitChangeSizeWindow(void* window, SDevInitParams& params);
  virtual HRESULT Reset(SDevInitParams& params) {
    (void)params;
    return 0;
  }
  virtual HRESULT Reset();
  virtual HRESULT ReInit(SDevInitParams& params);

  // Owned by the render system; null before Init and after Release.
  virtual CBaseVertexBufferManager* GetVertexBufferManager() { return m_vertexBuffers; }
  virtual CBaseRenderSettingsManager* GetRenderSettingsManager() { return m_renderSettings; }
  virtual CBaseTextureManager* GetTextureManager() { return m_textures; }
  virtual CBaseMeshManager* GetMeshManager() { return m_meshes; }
  virtual CBaseFontManager* GetFontManager() { return m_fonts; }
  CBaseLightManager* GetLightManager() { return m_lights; }

  virtual void SetColorClear(const SRGBColor& color) { m_clearColor = color; }
  // 0xAARRGGBB.
  virtual void SetColorClear(DWORD packed);
  virtual SRGBColor GetColorClear() { return m_clearColor; }
  virtual void SetFlagClear(DWORD flags) { m_clearFlags = flags; }
  virtual DWORD GetFlagClear() { return m_clearFlags; }

  virtual HRESULT Begin2DDraw(bool force);
  virtual HRESULT End2DDraw(bool force);
  virtual void Clear2DDraw();
  virtual HRESULT Begin2DDrawNoWide();
  virtual HRESULT End2DDrawNoWide();

  virtual void SetSizeDesktop(int width, int height) {
    m_desktopWidth = width;
    m_desktopHeight = height;
  }
  virtual int GetWidthDesktop() { return m_desktopWidth; }
  virtual int GetHeightDesktop() { return m_desktopHeight; }
  // Owned by the caller, given back through the display-adapter object's ReleaseMode; null
  // without a display-adapter object.
  virtual SDisplayModes* FindMode(const SFindModeParams& params);
  virtual bool IsFindMode(const SDisplayMode& mode);

  virtual HRESULT CreateVertexBuffer(unsigned bytes, unsigned elementSize, ED3D_USAGE usage,
                                     DWORD fvf, const void* data, CVertexBuffer& out);
  virtual HRESULT SetVertexBuffer(unsigned stream, const CVertexBuffer& buffer, unsigned offset);
  virtual void AddInfoVertexBuffer(DWORD usage, DWORD fvf, unsigned heapBytes);
  virtual void AddLogInfoForBuffers();
  // Null: a white material. Sent before the next draw. 0.
  virtual HRESULT SetMaterial(SColorMaterial* material) = 0;

  // E_FAIL for a null matrix or a type this system does not keep.
  virtual HRESULT SetTransform(DWORD type, const Mat4* m);
  virtual HRESULT SetTransform3DWorld2D(const Mat4* m, int addPixelOffset);
  virtual HRESULT SetTransform2DWorld2D(const Mat4* m, int addPixelOffset);
  virtual HRESULT SetTransformIdentity(DWORD type);
  virtual HRESULT GetTransform(DWORD type, Mat4* out);

  virtual void SetGlobalZEnable(int value, bool push);
  virtual void SetGlobalCullModeEnable(int value, bool push);
  virtual void SetGlobalBlendEnable(int value, bool push);
  virtual int GetGlobalZEnable();
  virtual int GetGlobalCullModeEnable();
  virtual int GetGlobalBlendEnable();
  virtual int PopGlobalZEnable();
  virtual int PopGlobalCullModeEnable();
  virtual int PopGlobalBlendEnable();

  // Texture manager forwarders; E_FAIL (or 0) without one.
  // From file data in memory (read, not kept).
  virtual HRESULT LoadTexture(const wchar_t* name, unsigned char* data, unsigned long size, CTexture& texture,
                              unsigned long flags, ED3D_USAGE usage);
  // From a file found by the file system.
  virtual HRESULT LoadTexture(const wchar_t* name, CTexture& texture, unsigned long flags, ED3D_USAGE usage);
  virtual HRESULT GetTextureRealSize(const wchar_t* name, int& width, int& height);
  virtual HRESULT CreateTexture(CTexture& texture, unsigned width, unsigned height, EImageFormat format,
                                const void* pixels, ED3D_USAGE usage, bool pow2, bool mip);
  virtual HRESULT BindTexture(unsigned long stage, CTexture& texture);
  virtual HRESULT BindEmptyTexture(unsigned long stage);
  // 0 when the texture manager saved the file, else E_FAIL.
  virtual HRESULT SaveTexture(const wchar_t* name, CTexture& texture, int kind);
  virtual void ReLoadTexturesLanguage();
  virtual void AddLogInfoTexturesFrame();
  virtual int GetCountBindTexturesForFrame();
  virtual int GetCountBindRenderSettingsForFrame();

  virtual HRESULT LoadRenderSettingsFromXml(const wchar_t* file, bool clear);
  virtual int GetRenderSettingsID(const wchar_t* name);
  virtual bool IsExistRenderSettings(const wchar_t* name);
  virtual HRESULT GetNameRenderSettings(int id, wchar_t* out);
  virtual int GetDeclarationID(const wchar_t* name);
  virtual HRESULT GetNameDeclaration(int id, wchar_t* out);
  virtual HRESULT BindDeclaration(int id);
  // Declaration, colours (alpha scaled by `alpha` when it makes the material translucent),
  // render settings and textures of a material, each by its switch. 0.
  virtual HRESULT BindMaterial(CMaterial& material, float alpha, int bindSettings, int bindTextures,
                               int setMaterial, int useTypeSmooth, int useClamp);
  virtual HRESULT BindRenderSettings(int id, DWORD typeSmooth, int alpha, int clamp, bool force);
  virtual void SetAlphaMaterial(int alpha);
  virtual void SetEnableTransformTexture(unsigned stage, int enable);
  virtual void SetTextureCoordIndex(unsigned slot, unsigned index);

  // 0 or E_FAIL.
  virtual HRESULT DrawPrimitive(ED3D_PRIMITIVETYPE type, DWORD startVertex, DWORD count) = 0;

  // Mesh manager forwarders; E_FAIL with "LoadMesh. Null mesh manager!!!" or "CreateMesh. Null
  // mesh manager!!!" without one.
  virtual HRESULT LoadMesh(const wchar_t* file, CMeshPoint& mesh, const wchar_t* model, uint32_t flags);
  virtual HRESULT LoadMesh(const wchar_t* file, CMeshPoint& mesh, int number, uint32_t flags);
  virtual HRESULT LoadMesh(const wchar_t* file, CMeshTri& mesh, const wchar_t* model, uint32_t flags);
  virtual HRESULT LoadMesh(const wchar_t* file, CMeshTri& mesh, int number, uint32_t flags);
  virtual HRESULT LoadMesh(const wchar_t* file, CMesh& mesh, const wchar_t* model, uint32_t flags);
  virtual HRESULT LoadMesh(const wchar_t* file, CMesh& mesh, int number, uint32_t flags);
  virtual HRESULT CreateMesh(CMeshPoint& mesh);
  virtual HRESULT CreateMesh(CMeshTri& mesh, const Rect2& rect);
  virtual HRESULT CreateMesh(CMeshTri& mesh);
  virtual HRESULT CreateMesh(CMesh& mesh, const Rect2& rect);
  virtual HRESULT CreateMesh(CMesh& mesh, const Rect2& rect, const wchar_t* textureFile, uint32_t flags);
  virtual HRESULT CreateMesh(CMesh& mesh, const Rect2& rect, const CTexture& texture);
  virtual HRESULT CreateMesh(CMesh& mesh);

  // Meshes are drawn with the 3D view: each sub-mesh binds its material (unless geometry only),
  // its vertex buffers, and is drawn CountRender times. Triangle lists are drawn from their
  // render buffer, in the caller's material, with "MT_RENDER_RECT" when asked. 0 or E_FAIL.
  virtual HRESULT RenderMesh(CMeshTri& mesh);
  virtual HRESULT RenderMesh(CMesh& mesh, int geometryOnly);
  virtual HRESULT RenderMeshEx(CMeshTri& mesh, int bindSettings);
  virtual HRESULT RenderMeshEx(CMesh& mesh, int bindSettings, int bindTextures, int setMaterial,
                               int useTypeSmooth, int useClamp);

  // The mesh in one colour over its own textures (overlay, overlay with depth, shadow). Forms
  // without a colour use white, or black for shadows.
  virtual HRESULT RenderAsOverlay(CMesh& mesh, float alpha);
  virtual HRESULT RenderAsOverlay(CMesh& mesh, float alpha, const SRGBColor& color);
  virtual HRESULT RenderAsOverlayEx(CMesh& mesh, float alpha, int bindSettings, int bindTextures, int setMaterial,
                                    int useTypeSmooth, int useClamp);
  virtual HRESULT RenderAsOverlayEx(CMesh& mesh, float alpha, const SRGBColor& color, int bindSettings,
                                    int bindTextures, int setMaterial, int useTypeSmooth, int useClamp);
  virtual HRESULT RenderAsOverlayZ(CMesh& mesh, float alpha);
  virtual HRESULT RenderAsOverlayZ(CMesh& mesh, float alpha, const SRGBColor& color);
  virtual HRESULT RenderAsOverlayZEx(CMesh& mesh, float alpha, int bindSettings, int bindTextures, int setMaterial,
                                     int useTypeSmooth, int useClamp);
  virtual HRESULT RenderAsOverlayZEx(CMesh& mesh, float alpha, const SRGBColor& color, int bindSettings,
                                     int bindTextures, int setMaterial, int useTypeSmooth, int useClamp);
  virtual HRESULT RenderShadow(CMesh& mesh, float alpha);
  virtual HRESULT RenderShadow(CMesh& mesh, float alpha, const SRGBColor& color);
  virtual HRESULT RenderShadowEx(CMesh& mesh, float alpha, int bindSettings, int bindTextures, int setMaterial,
                                 int useTypeSmooth, int useClamp);
  virtual HRESULT RenderShadowEx(CMesh& mesh, float alpha, const SRGBColor& color, int bindSettings,
                                 int bindTextures, int setMaterial, int useTypeSmooth, int useClamp);

  // Flat colour: with an alpha, diffuse and ambient take it and specular is opaque; without,
  // every colour is the given one.
  virtual HRESULT RenderColor(CMeshTri& mesh, const SRGBColor& color);
  virtual HRESULT RenderColor(CMeshTri& mesh, float alpha, const SRGBColor& color);
  virtual HRESULT RenderColor(CMesh& mesh, const SRGBColor& color);
  virtual HRESULT RenderColor(CMesh& mesh, float alpha, const SRGBColor& color);
  virtual HRESULT RenderColorEx(CMeshTri& mesh, const SRGBColor& color, int bindSettings);
  virtual HRESULT RenderColorEx(CMeshTri& mesh, float alpha, const SRGBColor& color, int bindSettings);
  virtual HRESULT RenderColorEx(CMesh& mesh, const SRGBColor& color, int bindSettings, int bindTextures,
                                int setMaterial, int useTypeSmooth, int useClamp);
  virtual HRESULT RenderColorEx(CMesh& mesh, float alpha, const SRGBColor& color, int bindSettings,
                                int bindTextures, int setMaterial, int useTypeSmooth, int useClamp);

  // Alpha-cut drawing with "MT_TRUNCATE_ALPHA2" (texture alpha) or "MT_TRUNCATE_ALPHA" (diffuse).
  virtual HRESULT RenderTruncateTexture(CMesh& mesh);
  virtual HRESULT RenderTruncateDiffuse(CMesh& mesh);
  virtual HRESULT RenderTruncateTextureEx(CMesh& mesh, int bindSettings, int bindTextures, int setMaterial,
                                          int useTypeSmooth, int useClamp);
  virtual HRESULT RenderTruncateDiffuseEx(CMesh& mesh, int bindSettings, int bindTextures, int setMaterial,
                                          int useTypeSmooth, int useClamp);
  // The blend of two key frames of one structure; the platform class draws it. 0 here.
  virtual HRESULT RenderBlendingMesh(const CMesh& from, const CMesh& to, float factor) {
    (void)from, (void)to, (void)factor;
    return 0;
  }

  // Model-file questions, through the mesh manager; 0 (false) without one.
  virtual uint32_t GetCountModel(const wchar_t* file);
  virtual int GetListNameModel(const wchar_t* file, std::vector<std::wstring>& names, uint32_t& count);
  virtual int GetMatrixTransform(Mat4& out, const wchar_t* file, int number);
  virtual int GetMatrixTransform(Mat4& out, const wchar_t* file, const wchar_t* model);
  virtual int GetAABBox(zelmath::AABBox3<float>& out, const wchar_t* file, int number);
  virtual int GetAABBox(zelmath::AABBox3<float>& out, const wchar_t* file, const wchar_t* model);
  virtual bool IsFileModel(const wchar_t* file, const wchar_t* model);

  // Font manager forwarders; E_FAIL with "Null memory font manager" without one.
  virtual HRESULT AddResourceFont(const wchar_t* name, const wchar_t* textureFile, const wchar_t* descriptionFile,
                                  const wchar_t* language, float scale, DWORD flags);
  virtual HRESULT AddResourceFont(const wchar_t* textureFile, const wchar_t* descriptionFile,
                                  const wchar_t* language, float scale, DWORD flags);
  virtual HRESULT AddResourceFontEffect(const wchar_t* name, const wchar_t* textureFile,
                                        const wchar_t* effectTextureFile, const wchar_t* descriptionFile,
                                        const wchar_t* language, float scale, DWORD flags);
  virtual HRESULT AddResourceFontEffect(const wchar_t* textureFile, const wchar_t* effectTextureFile,
                                        const wchar_t* descriptionFile, const wchar_t* language, float scale,
                                        DWORD flags);
  virtual HRESULT DeleteResourceFont(const wchar_t* name);
  virtual HRESULT DeleteLanguageFont(const wchar_t* name, const wchar_t* language);
  virtual HRESULT DeleteLanguageFontAll(const wchar_t* language);
  virtual HRESULT CreateFontW(CFont& font, const wchar_t* name, int dynamic, DWORD maxGlyphs, DWORD flags);
  virtual void SetTempLanguage(const wchar_t* language);
  virtual void LoadTexturesFont(const wchar_t* name, DWORD flags);
  virtual void UnLoadTexturesFont(const wchar_t* name, DWORD flags);
  virtual void LoadAllTexturesFonts(DWORD flags);
  virtual void UnLoadAllTexturesFonts(DWORD flags);

  // Text through the font manager (BaseRenderSystemText.cpp). Results: 0 drawn (also nothing to
  // draw), E_FAIL when the layout or a bind failed; the failing step is logged. Forms without a
  // clip rectangle clip against the layout; forms with a clip flag take it as given.
  virtual HRESULT RenderText(CFont& font, int mode, int kind, float x, float y, const wchar_t* text, DWORD colour,
                             DWORD effectType, DWORD effectColour);
  virtual HRESULT RenderText(CFont& font, int mode, int kind, const Rect2& layout, const wchar_t* text,
                             const Rect2& clipRect, DWORD colour, DWORD flags);
  virtual HRESULT RenderText(CFont& font, int mode, int kind, const Rect2& layout, const wchar_t* text,
                             const Rect2& clipRect, DWORD colour, DWORD effectType, DWORD effectColour, DWORD flags);
  virtual HRESULT RenderText(CFont& font, int mode, int kind, const Rect2& layout, const wchar_t* text, int clip,
                             DWORD colour, DWORD flags);
  virtual HRESULT RenderText(CFont& font, int mode, int kind, const Rect2& layout, const wchar_t* text, int clip,
                             DWORD colour, DWORD effectType, DWORD effectColour, DWORD flags);
  // One character of the laid-out text: E_FAIL for an index outside the text or its quads.
  virtual HRESULT RenderSymbol(int index, CFont& font, int mode, int kind, float x, float y, const wchar_t* text,
                               DWORD colour, DWORD effectType, DWORD effectColour);
  virtual HRESULT RenderSymbol(int index, CFont& font, int mode, int kind, const Rect2& layout, const wchar_t* text,
                               const Rect2& clipRect, DWORD colour, DWORD flags);
  virtual HRESULT RenderSymbol(int index, CFont& font, int mode, int kind, const Rect2& layout, const wchar_t* text,
                               const Rect2& clipRect, DWORD colour, DWORD effectType, DWORD effectColour,
                               DWORD flags);
  virtual HRESULT RenderSymbol(int index, CFont& font, int mode, int kind, const Rect2& layout, const wchar_t* text,
                               int clip, DWORD colour, DWORD flags);
  virtual HRESULT RenderSymbol(int index, CFont& font, int mode, int kind, const Rect2& layout, const wchar_t* text,
                               int clip, DWORD colour, DWORD effectType, DWORD effectColour, DWORD flags);
  virtual int GetCenterSymbol(CFont& font, int mode, int kind, int resultKind, const Rect2& layout,
                              const wchar_t* text, const Rect2& clipRect, DWORD flags, int index,
                              zelmath::Vec3<float>& centre);
  virtual int GetCenterSymbol(CFont& font, int mode, int kind, int resultKind, const Rect2& layout,
                              const wchar_t* text, int clip, DWORD flags, int index, zelmath::Vec3<float>& centre);

  // Debug rectangle: target 0 the 2D screen, 1 the 3D world at y = 0; space 0 pixels, 1 the
  // 2D design space, 2 world units. 1 when drawn (or nothing to draw), 0 on failure.
  virtual int RenderRect(int target, int space, const Rect2& rect, int bindSettings,
                         int setMaterial);
  virtual int RenderAABBoxXY(int target, const zelmath::AABBox3<float>& box, int bindSettings,
                             int setMaterial);
  virtual int RenderAABBoxXZ(int target, const zelmath::AABBox3<float>& box, int bindSettings,
                             int setMaterial);
  virtual int RenderAABBoxYZ(int target, const zelmath::AABBox3<float>& box, int bindSettings,
                             int setMaterial);

  // Light manager forwarders; 0 with "Null memory ligth manager" without one.
  virtual int CreateLight(CLight& light);
  virtual void DisableAllLights();
  virtual int DeleteLight(CLight& light);
  virtual void SetGlobalAmbient(const SRGBColor& color) { m_globalAmbient = color; }
  virtual void ReInitGlobalAmbient() { SetGlobalAmbient(m_globalAmbient); }
  virtual bool IsHardwareTweenBlending() = 0;

  virtual void FreeNullTexture();
  virtual void FreeNullBuffer();
  virtual void FreeNullMesh();
  virtual void FreeNullMemory();

  virtual int GetModeWidth() { return m_modeWidth; }
  virtual int GetModeHeight() { return m_modeHeight; }
  virtual int GetFullScreen() { return m_params.FullScreen; }
  virtual unsigned GetScreenOrientation() = 0;
  virtual void Set2DOrthoInfo(float x, float y);
  virtual void Set2DSizeInfo(float x, float y) {
    m_size2DX = x;
    m_size2DY = y;
  }
  virtual void SetSizeGraphicsInfo(float x, float y) {
    m_sizeGraphicsX = x;
    m_sizeGraphicsY = y;
  }
  virtual float GetOrthoFovX() { return m_orthoX; }
  virtual float GetOrthoFovY() { return m_orthoY; }
  virtual float GetSize2DX() { return m_size2DX; }
  virtual float GetSize2DY() { return m_size2DY; }
  virtual float GetSizeGraphicsX() { return m_sizeGraphicsX; }
  virtual float GetSizeGraphicsY() { return m_sizeGraphicsY; }
  virtual float Convert3DToX2D(float x, int space);
  virtual float Convert3DToY2D(float z, int space);
  virtual float Convert2DToX3D(float x, int space);
  virtual float Convert2DToZ3D(float y, int space);
  virtual Vec3 Convert3DTo2D(const Vec3& p, int space);
  virtual Vec3 Convert2DTo3D(const Vec3& p, int space);
  virtual void CalculateInterfaceKoef();
  virtual float GetKW() { return m_kw; }
  virtual float GetKH() { return m_kh; }
  virtual float GetPixelAddX() { return m_pixelAddX; }
  virtual float GetPixelAddY() { return m_pixelAddY; }
  virtual void SetPixelAddX(float v) { m_pixelAddX = v; }
  virtual void SetPixelAddY(float v) { m_pixelAddY = v; }

  // The back buffer into `texture` (kept by the caller) and saved to `file`. 1 when both were
  // done, 0 when the copy or the save failed.
  virtual int CreateScreenShot(const wchar_t* file, CTexture& texture);
  // The back buffer as a new private texture (32 bits without alpha). 1 or 0.
  virtual int CreateScreenShot(CTexture& texture) = 0;
  // Through a temporary texture. 1 or 0.
  virtual int CreateScreenShot(const wchar_t* file);

  virtual void CloseOpenFiles();
  virtual void Update(float frameTime);
  virtual HRESULT Release();
  // Per-frame manager clean-up; world, view and projection flagged as changed. 1.
  virtual int Clear();
  virtual int BeginRender() = 0;
  virtual int EndRender(const zelmath::Rect2<int>& destination) = 0;
  virtual int EndRender() = 0;
  virtual bool IsDeviceLost() { return m_lostDevice != 0; }
  virtual void SetLostDevice() {
    m_lostDevice = 1;
    m_failedResets = 0;
  }
  virtual uint32_t GetUseTextureMemory();
  virtual uint32_t GetUseVertexMemory();
  virtual bool IsActiveReInitRender() { return false; }
  virtual ~CBaseRenderSystem();

  // The drawing half of the triangle-list forms: `triangles` triangles of XYZ positions in
  // `buffer`, drawn with the 3D view; with bindSettings the "MT_RENDER_RECT" set is bound
  // first. The caller sets the material. 0 or E_FAIL; an empty buffer draws nothing (0).
  HRESULT RenderTriangleList(const CVertexBuffer& buffer, DWORD triangles, int bindSettings);
  // The flat-colour material (alpha below 0: every colour is `color`), then the list.
  HRESULT RenderColorTriangles(const CVertexBuffer& buffer, DWORD triangles, float alpha,
                               const SRGBColor& color, int bindSettings);

  const SColorMaterial& GetCurrentMaterial() const { return m_material; }
  const SRGBColor& GetGlobalAmbient() const { return m_globalAmbient; }
  int GetFailedResetCount() const { return m_failedResets; }
  const SPreDrawInfo& GetPreDrawInfo() const { return m_preDrawInfo; }
  const SDevInitParams& GetStoredParams() const { return m_params; }
  int Get2DCounter() const { return m_2DCounter; }

 protected:
  // The Nearest rule of the snapping operations: halves go toward zero. False for a value that
  // is not finite or lies outside the integer range (out untouched).
  static bool Nearest(float v, float& out);
  // Logs, once for this render system, a position that could not be snapped to pixels.
  void LogUnsnapped(const wchar_t* operation, float x, float y);
  int CachedSettingsID(int& slot, const wchar_t* name);
  // The draw of a triangle list's buffer, once 2D mode is left and the managers are known.
  HRESULT DrawTriangleBuffer(const CVertexBuffer& buffer, DWORD triangles, int bindSettings);
  // The materials of the colour forms: with an alpha (alpha material) or without (plain).
  static SColorMaterial AlphaColorMaterial(float alpha, const SRGBColor& color);
  static SColorMaterial PlainColorMaterial(const SRGBColor& color);
  // Shared step of the overlay, shadow and truncate forms: with bindSettings, the cached set
  // with sub-mesh 0's smoothing and clamp (each when its switch is on); then RenderMeshEx.
  HRESULT BindSetAndRender(CMesh& mesh, int& settingsSlot, const wchar_t* settingsName, int bindSettings,
                           int useTypeSmooth, int useClamp, int bindTextures, int setMaterial);
  HRESULT RenderOverlayForm(CMesh& mesh, int& settingsSlot, const wchar_t* settingsName, float alpha,
                            const SRGBColor& color, int bindSettings, int bindTextures, int setMaterial,
                            int useTypeSmooth, int useClamp);

  CBaseVertexBufferManager* m_vertexBuffers = nullptr;
  CBaseRenderSettingsManager* m_renderSettings = nullptr;
  CBaseTextureManager* m_textures = nullptr;
  CBaseMeshManager* m_meshes = nullptr;
  CBaseFontManager* m_fonts = nullptr;
  CBaseLightManager* m_lights = nullptr;

  DWORD m_clearFlags = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER;
  SRGBColor m_clearColor{0.0f, 0.0f, 0.0f, 1.0f};

  int m_modeWidth = 0;
  int m_modeHeight = 0;
  SDevInitParams m_params;
  int m_desktopWidth = 0;
  int m_desktopHeight = 0;
  float m_orthoX = 1024.0f, m_orthoY = 768.0f;
  float m_size2DX = 1024.0f, m_size2DY = 768.0f;
  float m_sizeGraphicsX = 1024.0f, m_sizeGraphicsY = 768.0f;
  float m_kw = 1.0f, m_kh = 1.0f;
  float m_pixelAddX = 0.0f, m_pixelAddY = 0.0f;
  bool m_loggedUnsnapped = false;

  Mat4 m_projection2D, m_projection2DNoWide, m_view2D, m_identity;
  Mat4 m_projection3D, m_view3D, m_world, m_projection, m_view;
  Mat4 m_textureMatrix[SPreDrawInfo::kSlots];
  int m_worldChanged = 0, m_projectionChanged = 0, m_viewChanged = 0;
  int m_textureChanged[SPreDrawInfo::kSlots] = {};
  int m_worldIsIdentity = 0;
  int m_2DCounter = 0;

  SColorMaterial m_material;
  int m_materialChanged = 1;
  SColorMaterial m_debugMaterial;
  SRGBColor m_globalAmbient{1.0f, 1.0f, 1.0f, 1.0f};

  int m_lostDevice = 0;
  int m_failedResets = 0;
  SPreDrawInfo m_preDrawInfo;

  int m_declXYZTex1 = -1, m_declXYZNormal_Tex1 = -1, m_declXYZNormal = -1, m_declXYZ = -1;
  int m_rsOverlay = -1, m_rsOverlayZ = -1, m_rsColorModulate = -1, m_rsTruncate2 = -1,
      m_rsTruncate = -1, m_rsRenderRect = -1;

  CVertexBuffer* m_rectBuffer = nullptr;
  CBaseAddapterInfo* m_adapterInfo = nullptr;
};

// The render system, created as a CRenderSystemWinPC on the first call (no lock); null when
// allocation fails.
CBaseRenderSystem* CGlobalRenderSystemGetInstance();
// Deletes it and clears the pointer; nothing when none exists.
void GlobalRenderSystemDestroy();
// Whether the singleton exists, without making it.
bool GlobalRenderSystemExists();

}  // namespace zelcore
