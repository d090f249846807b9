// The render system's platform-neutral half: manager ownership and forwarding, transforms and
// screen metrics, 2D mode, and the debug rectangle and triangle-list drawing.
#include "render/BaseRenderSystem.h"

#include <new>

#include "core/DebugLog.h"
#include "core/MathRound.h"
#include "font/BaseFontManager.h"
#include "mesh/BaseMeshManager.h"
#include "render/BaseAddapterInfo.h"
#include "render/BaseLightManager.h"
#include "render/BaseRenderSettingsManager.h"
#include "render/BaseTextureManager.h"
#include "render/BaseVertexBufferManager.h"
#include "mesh/Mesh.h"
#include "mesh/MeshTri.h"
#include "render/Light.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"

namespace zelcore {

// Owns the managers for fonts, meshes, render settings, vertex buffers, textures and lights, and
// passes calls on to them; without the manager a call does nothing or returns a neutral or failure
// value. It also keeps separate 2D and 3D view and projection matrices: mode changes copy the
// wanted pair into m_view and m_projection and raise changed flags. The mode size and the ortho
// extents give m_kw and m_kh, which the conversions and RenderRect use. Init expects the mode size
// to be set already, and Release deletes the managers but not the adapter info.
static const wchar_t* const kSource = L"..\\Core\\Source\\Render\\BaseRenderSystem";

CBaseRenderSystem::CBaseRenderSystem() {
  // Translucent red at alpha 0.4, the same for diffuse and ambient; RenderRect applies it when
  // setMaterial is set.
  m_debugMaterial.Diffuse = SRGBColor(1.0f, 0.0f, 0.0f, 0.4f);
  m_debugMaterial.Ambient = SRGBColor(1.0f, 0.0f, 0.0f, 0.4f);
  m_debugMaterial.Specular = SRGBColor(0.0f, 0.0f, 0.0f, 0.0f);
  m_debugMaterial.Emissive = SRGBColor(0.0f, 0.0f, 0.0f, 0.0f);
  m_debugMaterial.Power = 0.0f;
}

CBaseRenderSystem::~CBaseRenderSystem() {
  // The qualified name states what a destructor does anyway: it runs this class's Release, not an
  // override. The adapter info is kept out of Release, so mode searches still work after one.
  CBaseRenderSystem::Release();
  delete m_adapterInfo;
  m_adapterInfo = nullptr;
}

// ---- life cycle ----

HRESULT CBaseRenderSystem::Init(void* window, SDevInitParams& params) {
  (void)window;
  // Needs m_modeWidth and m_modeHeight already set; with either at 0 the 2D projections stay
  // identity.
  InitDefaultMatrix();
  if (m_vertexBuffers) {
    m_declXYZTex1 = m_vertexBuffers->GetDeclarationID(L"XYZTex1");
    m_declXYZNormal_Tex1 = m_vertexBuffers->GetDeclarationID(L"XYZNormal_Tex1");
    m_declXYZNormal = m_vertexBuffers->GetDeclarationID(L"XYZNormal");
    m_declXYZ = m_vertexBuffers->GetDeclarationID(L"XYZ");
  }
  // Cleared so that the next SetTransformIdentity for the world matrix is not skipped as already
  // done.
  m_worldIsIdentity = 0;
  m_2DCounter = 0;
  m_params = params;
  // The stored copy takes the mode size in place of the size the caller passed; params itself is
  // not changed.
  m_params.Width = m_modeWidth;
  m_params.Height = m_modeHeight;
  ZEL_LOG_INFO("", kSource, L"Init. ModeWidth: %i, ModeHeight: %i", m_modeWidth, m_modeHeight);
  return 0;
}

HRESULT CBaseRenderSystem::ReInitChangeSizeWindow(void* window, SDevInitParams& params) {
  (void)window;
  m_params = params;
  m_params.Width = m_modeWidth;
  m_params.Height = m_modeHeight;
  return 0;
}

HRESULT CBaseRenderSystem::Reset() {
  InitDefaultMatrix();
  m_worldIsIdentity = 0;
  // A device reset loses its states, so the stored ambient colour goes through the setter again.
  SetGlobalAmbient(m_globalAmbient);
  return 0;
}

HRESULT CBaseRenderSystem::ReInit(SDevInitParams& params) {
  (void)params;
  return CBaseRenderSystem::Reset();
}

int CBaseRenderSystem::Clear() {
  if (m_vertexBuffers) m_vertexBuffers->ClearTempInfo();
  if (m_textures) m_textures->ClearTempInfo(false);
  if (m_renderSettings) m_renderSettings->ClearTempInfo();
  // The managers have just dropped their temporary state, so the matrices are marked as changed
  // too and count as not yet sent.
  m_projectionChanged = m_viewChanged = m_worldChanged = 1;
  return 1;
}

HRESULT CBaseRenderSystem::Release() {
  // Set IDs are only good for the manager deleted below; -1 makes CachedSettingsID look the name
  // up again.
  m_rsOverlay = m_rsOverlayZ = m_rsColorModulate = m_rsTruncate2 = m_rsTruncate = m_rsRenderRect = -1;
  // The rectangle buffer came from m_vertexBuffers, so it goes while that manager still exists.
  if (m_rectBuffer) {
    m_rectBuffer->Release(0);
    delete m_rectBuffer;
    m_rectBuffer = nullptr;
  }
  // Runs while the managers exist; after the deletes it would find only null pointers. Those null
  // pointers also let Release run twice, as when the destructor follows an explicit call.
  FreeNullMemory();
  delete m_fonts;
  m_fonts = nullptr;
  delete m_meshes;
  m_meshes = nullptr;
  delete m_renderSettings;
  m_renderSettings = nullptr;
  delete m_vertexBuffers;
  m_vertexBuffers = nullptr;
  delete m_textures;
  m_textures = nullptr;
  delete m_lights;
  m_lights = nullptr;
  m_modeWidth = m_modeHeight = 0;
  m_materialChanged = 1;
  return 0;
}

// ---- clear colour ----

void CBaseRenderSystem::SetColorClear(DWORD packed) {
  // Channels are packed as ARGB, 8 bits each: 0xFF804000 gives a = 1, r = 128/255 (about 0.502), g
  // = 64/255 (about 0.251) and b = 0.
  m_clearColor.a = float((packed >> 24) & 0xFF) / 255.0f;
  m_clearColor.r = float((packed >> 16) & 0xFF) / 255.0f;
  m_clearColor.g = float((packed >> 8) & 0xFF) / 255.0f;
  m_clearColor.b = float(packed & 0xFF) / 255.0f;
}

// ---- matrices and 2D mode ----

void CBaseRenderSystem::InitDefaultMatrix() {
  m_projection2D.SetIdentity();
  m_projection2DNoWide.SetIdentity();
  m_view2D.SetIdentity();
  // Before a mode exists there is no pixel grid to map; the identity stays until Init.
  if (m_modeWidth <= 0 || m_modeHeight <= 0) return;
  for (Mat4* p : {&m_projection2D, &m_projection2DNoWide}) {
    // Scales pixels around the screen centre to the clip range of -1 to 1: in a mode 1280 wide, x
    // = 640 becomes 640 * 2 / 1280 = 1 and x = -640 becomes -1. There is no translation, so (0, 0)
    // stays in the middle.
    p->m[0][0] = 2.0f / float(m_modeWidth);
    p->m[1][1] = 2.0f / float(m_modeHeight);
    p->m[2][2] = 1.0f;
    p->m[3][2] = -0.0f;
  }
}

HRESULT CBaseRenderSystem::Begin2DDraw(bool force) {
  // Calls nest through the counter. Only the outermost one swaps the 2D matrices in; an inner call
  // at count 2 leaves them as they are unless force is set.
  ++m_2DCounter;
  if (m_2DCounter < 1) m_2DCounter = 1;
  if (force || m_2DCounter == 1) {
    m_view = m_view2D;
    m_projection = m_projection2D;
    m_viewChanged = m_projectionChanged = 1;
  }
  return 0;
}

HRESULT CBaseRenderSystem::End2DDraw(bool force) {
  --m_2DCounter;
  // A surplus End stops at 0 and still restores the 3D pair, so it may be called outside 2D mode.
  // With force the 3D pair returns even while outer levels remain open.
  if (m_2DCounter < 0) m_2DCounter = 0;
  if (force || m_2DCounter == 0) {
    m_view = m_view3D;
    m_projection = m_projection3D;
    m_viewChanged = m_projectionChanged = 1;
  }
  return 0;
}

void CBaseRenderSystem::Clear2DDraw() {
  if (m_2DCounter <= 0) return;
  m_2DCounter = 0;
  m_view = m_view3D;
  m_projection = m_projection3D;
  m_viewChanged = m_projectionChanged = 1;
}

HRESULT CBaseRenderSystem::Begin2DDrawNoWide() {
  // Closes one counted level, if there is one, and then installs its own pair without counting.
  // This mode therefore does not nest, and End2DDrawNoWide restores the 3D matrices.
  End2DDraw(true);
  m_view = m_view2D;
  m_projection = m_projection2DNoWide;
  m_viewChanged = m_projectionChanged = 1;
  return 0;
}

HRESULT CBaseRenderSystem::End2DDrawNoWide() {
  m_view = m_view3D;
  m_projection = m_projection3D;
  m_viewChanged = m_projectionChanged = 1;
  return 0;
}

HRESULT CBaseRenderSystem::SetTransform(DWORD type, const Mat4* m) {
  if (!m) return E_FAIL;
  switch (type) {
    case ZEL_TS_VIEW:
      // A new 3D matrix ends 2D drawing first. End2DDraw puts back both 3D matrices, so after
      // setting a view the projection is the 3D one as well.
      if (m_2DCounter > 0) End2DDraw(true);
      m_view3D = *m;
      m_view = *m;
      m_viewChanged = 1;
      return 0;
    case ZEL_TS_PROJECTION:
      if (m_2DCounter > 0) End2DDraw(true);
      m_projection3D = *m;
      m_projection = *m;
      m_projectionChanged = 1;
      return 0;
    case ZEL_TS_WORLD:
      m_world = *m;
      m_worldIsIdentity = 0;
      m_worldChanged = 1;
      return 0;
    default:
      if (type >= ZEL_TS_TEXTURE0 && type <= ZEL_TS_TEXTURE7) {
        m_textureMatrix[type - ZEL_TS_TEXTURE0] = *m;
        m_textureChanged[type - ZEL_TS_TEXTURE0] = 1;
        return 0;
      }
      return ZEL_FAIL_WARNING(E_FAIL, "", kSource, L"SetTransform. Transform type %u is not kept.", unsigned(type));
  }
}

HRESULT CBaseRenderSystem::SetTransformIdentity(DWORD type) {
  if (type == ZEL_TS_WORLD) {
    // A repeated identity leaves m_worldChanged untouched, which spares a resend. Other types take
    // the normal path, so an identity view or projection also ends 2D drawing.
    if (m_worldIsIdentity) return 0;
    m_world = m_identity;
    m_worldIsIdentity = 1;
    m_worldChanged = 1;
    return 0;
  }
  return SetTransform(type, &m_identity);
}

HRESULT CBaseRenderSystem::GetTransform(DWORD type, Mat4* out) {
  if (!out) return E_FAIL;
  switch (type) {
    // Gives the matrix in force, so during 2D drawing this is the 2D view and not the one last
    // set.
    case ZEL_TS_VIEW: *out = m_view; return 0;
    case ZEL_TS_PROJECTION: *out = m_projection; return 0;
    case ZEL_TS_WORLD: *out = m_world; return 0;
    default:
      if (type >= ZEL_TS_TEXTURE0 && type <= ZEL_TS_TEXTURE7) {
        *out = m_textureMatrix[type - ZEL_TS_TEXTURE0];
        return 0;
      }
      return ZEL_FAIL_WARNING(E_FAIL, "", kSource, L"GetTransform. Transform type %u is not kept.", unsigned(type));
  }
}

bool CBaseRenderSystem::Nearest(float v, float& out) {
  int32_t whole = 0;
  if (!zelmath::ToInt32(v, whole)) return false;
  const float i = float(whole);  // toward zero
  // Rounds to the nearest whole number with halves going toward zero: 2.5 gives 2, 2.6 gives 3,
  // -2.5 gives -2 and -2.6 gives -3.
  if (v >= 0.0f) out = v - i > 0.5f ? i + 1.0f : i;
  else out = v - i < -0.5f ? i - 1.0f : i;
  return true;
}

void CBaseRenderSystem::LogUnsnapped(const wchar_t* operation, float x, float y) {
  // One warning per render system, shared by both snapping methods, so a bad position in each
  // frame does not fill the log.
  if (m_loggedUnsnapped) return;
  m_loggedUnsnapped = true;
  ZEL_LOG_WARNING("", kSource, L"%ls. Position %g, %g is outside the pixel range: set without snapping.", operation,
                  double(x), double(y));
}

// A position that cannot be snapped (not finite, or beyond the integer range) is set as it
// is: it lies far off the screen anyway.
HRESULT CBaseRenderSystem::SetTransform2DWorld2D(const Mat4* m, int addPixelOffset) {
  if (!m) return E_FAIL;
  Mat4 copy = *m;
  // The first call may already have rounded x in copy before the second fails, so the unsnapped
  // path passes m and not copy.
  if (!Nearest(m->m[3][0], copy.m[3][0]) || !Nearest(m->m[3][1], copy.m[3][1])) {
    LogUnsnapped(L"SetTransform2DWorld2D", m->m[3][0], m->m[3][1]);
    return SetTransform(ZEL_TS_WORLD, m);
  }
  // Added after rounding, which would otherwise remove a fraction of a pixel. The y part is
  // subtracted because y points up in the 2D projection.
  if (addPixelOffset) {
    copy.m[3][0] += m_pixelAddX;
    copy.m[3][1] -= m_pixelAddY;
  }
  return SetTransform(ZEL_TS_WORLD, &copy);
}

HRESULT CBaseRenderSystem::SetTransform3DWorld2D(const Mat4* m, int addPixelOffset) {
  if (!m) return E_FAIL;
  const float ox = m_orthoX, oy = m_orthoY;
  const float w = float(GetModeWidth()), h = float(GetModeHeight());
  // Without a mode size or an ortho extent there is no pixel grid and the divisions below would be
  // by zero, so the matrix goes through unsnapped.
  if (w <= 0.0f || h <= 0.0f || ox == 0.0f || oy == 0.0f) return SetTransform(ZEL_TS_WORLD, m);
  Mat4 copy = *m;
  float px = 0.0f, pz = 0.0f;
  // Turns world units into pixels counted from the left and top edges; z is flipped because it
  // points up. With ox = 1024, w = 1280 and x = 10.3 this is (512 + 10.3) * 1280 / 1024 = 652.875,
  // which rounds to 653.
  if (!Nearest((ox / 2.0f + m->m[3][0]) * w / ox, px) || !Nearest((oy / 2.0f - m->m[3][2]) * h / oy, pz)) {
    LogUnsnapped(L"SetTransform3DWorld2D", m->m[3][0], m->m[3][2]);
    return SetTransform(ZEL_TS_WORLD, m);
  }
  if (addPixelOffset) px += m_pixelAddX * ox / w;
  // Back to world units: without the pixel offset, 653 * 1024 / 1280 - 512 = 10.4.
  copy.m[3][0] = px * ox / w - ox / 2.0f;
  if (addPixelOffset) pz -= m_pixelAddY * oy / h;
  copy.m[3][2] = oy / 2.0f - pz * oy / h;
  return SetTransform(ZEL_TS_WORLD, &copy);
}

// ---- screen metrics ----

void CBaseRenderSystem::Set2DOrthoInfo(float x, float y) {
  // m_kw and m_kh are not touched here; they keep the old ratio until CalculateInterfaceKoef runs.
  m_orthoX = x;
  m_orthoY = y;
  InitDefaultMatrix();
}

void CBaseRenderSystem::CalculateInterfaceKoef() {
  // Pixels per ortho unit: a mode 1280 wide over an extent of 1024 gives 1.25. The extents must be
  // set and not 0. Both ratios are stored before the fonts are told to recalculate.
  m_kw = float(GetModeWidth()) / m_orthoX;
  m_kh = float(GetModeHeight()) / m_orthoY;
  if (m_fonts) m_fonts->CalculateKoef();
}

float CBaseRenderSystem::Convert2DToX3D(float x, int space) {
  // Space 0 is screen pixels; other values are units of the m_size2DX layout, which sits centred
  // in the ortho extent. With m_kw = 1.25, m_orthoX = 1024 and m_size2DX = 800, pixel 640 gives
  // 512 - 112 - 400 = 0, the centre.
  if (space == 0) return x / m_kw - (m_orthoX - m_size2DX) / 2.0f - m_size2DX / 2.0f;
  return x - m_size2DX / 2.0f;
}

float CBaseRenderSystem::Convert2DToZ3D(float y, int space) {
  // The vertical axis turns over: y grows downward and z upward. With m_orthoY = 768 and m_size2DY
  // = 600, pixel 0 gives 300 - (0 - 84) = 384, the top edge.
  if (space == 0) return m_size2DY / 2.0f - (y / m_kh - (m_orthoY - m_size2DY) / 2.0f);
  return m_size2DY / 2.0f - y;
}

float CBaseRenderSystem::Convert3DToX2D(float x, int space) {
  // Inverse of Convert2DToX3D: x = 0 with extents 1024 and 800 and m_kw = 1.25 gives (112 + 0 +
  // 400) * 1.25 = 640.
  if (space == 0) return ((m_orthoX - m_size2DX) / 2.0f + x + m_size2DX / 2.0f) * m_kw;
  return x + m_size2DX / 2.0f;
}

float CBaseRenderSystem::Convert3DToY2D(float z, int space) {
  if (space == 0) return ((m_orthoY - m_size2DY) / 2.0f + m_size2DY / 2.0f - z) * m_kh;
  return m_size2DY / 2.0f - z;
}

CBaseRenderSystem::Vec3 CBaseRenderSystem::Convert2DTo3D(const Vec3& p, int space) {
  // The 2D y becomes the 3D z, and the 2D z is carried in the 3D y; Convert3DTo2D swaps them back.
  return Vec3(Convert2DToX3D(p.x, space), p.z, Convert2DToZ3D(p.y, space));
}

CBaseRenderSystem::Vec3 CBaseRenderSystem::Convert3DTo2D(const Vec3& p, int space) {
  return Vec3(Convert3DToX2D(p.x, space), Convert3DToY2D(p.z, space), p.y);
}

// ---- forwarding ----

SDisplayModes* CBaseRenderSystem::FindMode(const SFindModeParams& params) {
  return m_adapterInfo ? m_adapterInfo->FindMode(params) : nullptr;
}

bool CBaseRenderSystem::IsFindMode(const SDisplayMode& mode) {
  return m_adapterInfo && m_adapterInfo->IsFindMode(mode);
}

HRESULT CBaseRenderSystem::CreateVertexBuffer(unsigned bytes, unsigned elementSize,
                                              ED3D_USAGE usage, DWORD fvf, const void* data,
                                              CVertexBuffer& out) {
  return m_vertexBuffers ? m_vertexBuffers->CreateVertexBuffer(bytes, elementSize, usage, fvf, data, out, 1)
                         : E_FAIL;
}

HRESULT CBaseRenderSystem::SetVertexBuffer(unsigned stream, const CVertexBuffer& buffer, unsigned offset) {
  return m_vertexBuffers ? m_vertexBuffers->SetVertexBuffer(stream, buffer, offset) : E_FAIL;
}

void CBaseRenderSystem::AddInfoVertexBuffer(DWORD usage, DWORD fvf, unsigned heapBytes) {
  if (m_vertexBuffers) m_vertexBuffers->AddInfoBuffer(usage, fvf, heapBytes);
}

void CBaseRenderSystem::AddLogInfoForBuffers() {
  if (m_vertexBuffers) m_vertexBuffers->AddLogInfoForBuffers();
}

int CBaseRenderSystem::GetDeclarationID(const wchar_t* name) {
  return m_vertexBuffers ? m_vertexBuffers->GetDeclarationID(name) : -1;
}

HRESULT CBaseRenderSystem::GetNameDeclaration(int id, wchar_t* out) {
  return m_vertexBuffers ? m_vertexBuffers->GetNameDeclaration(id, out) : E_FAIL;
}

HRESULT CBaseRenderSystem::BindDeclaration(int id) {
  return m_vertexBuffers ? m_vertexBuffers->BindDeclaration(id) : E_FAIL;
}

void CBaseRenderSystem::ReLoadTexturesLanguage() {
  if (m_textures) m_textures->ReLoadTexturesLanguage();
}

void CBaseRenderSystem::AddLogInfoTexturesFrame() {
  if (m_textures) m_textures->AddLogInfoTexturesFrame();
}

int CBaseRenderSystem::GetCountBindTexturesForFrame() {
  return m_textures ? m_textures->GetCountBindTexturesForFrame() : 0;
}

void CBaseRenderSystem::Update(float frameTime) {
  if (m_textures) m_textures->Update(frameTime);
}

HRESULT CBaseRenderSystem::LoadRenderSettingsFromXml(const wchar_t* file, bool clear) {
  return m_renderSettings ? m_renderSettings->LoadSettingsFromXml(file, clear) : E_FAIL;
}

int CBaseRenderSystem::GetRenderSettingsID(const wchar_t* name) {
  return m_renderSettings ? m_renderSettings->GetRenderSettingsID(name) : -1;
}

bool CBaseRenderSystem::IsExistRenderSettings(const wchar_t* name) {
  return m_renderSettings && m_renderSettings->IsExistRenderSettings(name);
}

HRESULT CBaseRenderSystem::GetNameRenderSettings(int id, wchar_t* out) {
  return m_renderSettings ? m_renderSettings->GetNameRenderSettings(id, out) : E_FAIL;
}

HRESULT CBaseRenderSystem::BindRenderSettings(int id, DWORD typeSmooth, int alpha, int clamp, bool force) {
  return m_renderSettings ? m_renderSettings->BindRenderSettings(id, typeSmooth, alpha, clamp, force)
                          : E_FAIL;
}

void CBaseRenderSystem::SetAlphaMaterial(int alpha) {
  if (m_renderSettings) m_renderSettings->SetAlphaMaterial(alpha);
}

void CBaseRenderSystem::SetEnableTransformTexture(unsigned stage, int enable) {
  if (m_renderSettings) m_renderSettings->SetEnableTransformTexture(stage, enable);
}

void CBaseRenderSystem::SetTextureCoordIndex(unsigned slot, unsigned index) {
  if (m_renderSettings) m_renderSettings->SetTextureCoordIndex(slot, index);
}

void CBaseRenderSystem::SetGlobalZEnable(int value, bool push) {
  if (m_renderSettings) m_renderSettings->SetGlobalZEnable(value, push);
}

void CBaseRenderSystem::SetGlobalCullModeEnable(int value, bool push) {
  if (m_renderSettings) m_renderSettings->SetGlobalCullModeEnable(value, push);
}

void CBaseRenderSystem::SetGlobalBlendEnable(int value, bool push) {
  if (m_renderSettings) m_renderSettings->SetGlobalBlendEnable(value, push);
}

// Without a manager the getters answer 0, the same as a switch set to 0; a Pop answers 0 as it
// does for an empty stack.
int CBaseRenderSystem::GetGlobalZEnable() { return m_renderSettings ? m_renderSettings->GetGlobalZEnable() : 0; }
int CBaseRenderSystem::GetGlobalCullModeEnable() { return m_renderSettings ? m_renderSettings->GetGlobalCullModeEnable() : 0; }
int CBaseRenderSystem::GetGlobalBlendEnable() { return m_renderSettings ? m_renderSettings->GetGlobalBlendEnable() : 0; }
int CBaseRenderSystem::PopGlobalZEnable() { return m_renderSettings ? m_renderSettings->PopGlobalZEnable() : 0; }
int CBaseRenderSystem::PopGlobalCullModeEnable() { return m_renderSettings ? m_renderSettings->PopGlobalCullModeEnable() : 0; }
int CBaseRenderSystem::PopGlobalBlendEnable() { return m_renderSettings ? m_renderSettings->PopGlobalBlendEnable() : 0; }

int CBaseRenderSystem::GetCountBindRenderSettingsForFrame() {
  return m_renderSettings ? m_renderSettings->GetCountBindRenderSettingsForFrame() : 0;
}

void CBaseRenderSystem::DisableAllLights() {
  if (m_lights) m_lights->DisableAllLights();
}

void CBaseRenderSystem::FreeNullTexture() {
  if (m_textures) m_textures->FreeNullMemory();
}

void CBaseRenderSystem::FreeNullBuffer() {
  if (!m_vertexBuffers) return;
  m_vertexBuffers->FreeNullMemory();
  m_vertexBuffers->DeleteNullPoint();
}

void CBaseRenderSystem::FreeNullMesh() {
  if (m_meshes) m_meshes->FreeNullMemory();
}

void CBaseRenderSystem::FreeNullMemory() {
  if (m_meshes) m_meshes->FreeNullMemory();
  if (m_textures) m_textures->FreeNullMemory();
  if (m_vertexBuffers) m_vertexBuffers->FreeNullMemory();
}

void CBaseRenderSystem::CloseOpenFiles() {
  if (m_meshes) m_meshes->CloseOpenFiles();
  if (m_textures) m_textures->CloseOpenFiles();
}

// Static counters of the manager classes, so they can be asked even when no manager exists.
uint32_t CBaseRenderSystem::GetUseTextureMemory() { return CBaseTextureManager::GetUseTextureMemory(); }
uint32_t CBaseRenderSystem::GetUseVertexMemory() { return CBaseVertexBufferManager::GetUseVertexMemory(); }

// ---- textures ----

HRESULT CBaseRenderSystem::LoadTexture(const wchar_t* name, unsigned char* data, unsigned long size,
                                       CTexture& texture, unsigned long flags, ED3D_USAGE usage) {
  return m_textures ? m_textures->CreateTextureFromFile(name, data, size, texture, flags, usage) : E_FAIL;
}

HRESULT CBaseRenderSystem::LoadTexture(const wchar_t* name, CTexture& texture, unsigned long flags,
                                       ED3D_USAGE usage) {
  return m_textures ? m_textures->CreateTextureFromFile(name, texture, flags, usage) : E_FAIL;
}

HRESULT CBaseRenderSystem::GetTextureRealSize(const wchar_t* name, int& width, int& height) {
  return m_textures ? m_textures->GetTextureRealSize(name, width, height) : E_FAIL;
}

HRESULT CBaseRenderSystem::CreateTexture(CTexture& texture, unsigned width, unsigned height, EImageFormat format,
                                         const void* pixels, ED3D_USAGE usage, bool pow2, bool mip) {
  return m_textures ? m_textures->CreateTexture(texture, width, height, format, pixels, usage, pow2, mip) : E_FAIL;
}

HRESULT CBaseRenderSystem::BindTexture(unsigned long stage, CTexture& texture) {
  return m_textures ? m_textures->BindTexture(stage, texture) : E_FAIL;
}

HRESULT CBaseRenderSystem::BindEmptyTexture(unsigned long stage) {
  return m_textures ? m_textures->BindEmptyTexture(stage) : E_FAIL;
}

HRESULT CBaseRenderSystem::SaveTexture(const wchar_t* name, CTexture& texture, int kind) {
  if (!m_textures) return E_FAIL;
  // The manager reports success as non-zero; here that becomes an HRESULT, where 0 is success.
  return m_textures->SaveTexture(name, texture, kind) != 0 ? 0 : E_FAIL;
}

// ---- meshes ----

#define ZEL_MESH_FORWARD(message, call)                         \
  if (!m_meshes) return ZEL_FAIL(E_FAIL, "", kSource, message); \
  return m_meshes->call

HRESULT CBaseRenderSystem::LoadMesh(const wchar_t* file, CMeshPoint& mesh, const wchar_t* model, uint32_t flags) {
  // The macro holds both returns: a missing manager is logged and gives E_FAIL, otherwise the
  // manager's overload is chosen by the mesh type and by a model name or number.
  ZEL_MESH_FORWARD(L"LoadMesh. Null mesh manager!!!", LoadMesh(file, mesh, model, flags));
}
HRESULT CBaseRenderSystem::LoadMesh(const wchar_t* file, CMeshPoint& mesh, int number, uint32_t flags) {
  ZEL_MESH_FORWARD(L"LoadMesh. Null mesh manager!!!", LoadMesh(file, mesh, number, flags));
}
HRESULT CBaseRenderSystem::LoadMesh(const wchar_t* file, CMeshTri& mesh, const wchar_t* model, uint32_t flags) {
  ZEL_MESH_FORWARD(L"LoadMesh. Null mesh manager!!!", LoadMesh(file, mesh, model, flags));
}
HRESULT CBaseRenderSystem::LoadMesh(const wchar_t* file, CMeshTri& mesh, int number, uint32_t flags) {
  ZEL_MESH_FORWARD(L"LoadMesh. Null mesh manager!!!", LoadMesh(file, mesh, number, flags));
}
HRESULT CBaseRenderSystem::LoadMesh(const wchar_t* file, CMesh& mesh, const wchar_t* model, uint32_t flags) {
  ZEL_MESH_FORWARD(L"LoadMesh. Null mesh manager!!!", LoadMesh(file, mesh, model, flags));
}
HRESULT CBaseRenderSystem::LoadMesh(const wchar_t* file, CMesh& mesh, int number, uint32_t flags) {
  ZEL_MESH_FORWARD(L"LoadMesh. Null mesh manager!!!", LoadMesh(file, mesh, number, flags));
}

HRESULT CBaseRenderSystem::CreateMesh(CMeshPoint& mesh) {
  ZEL_MESH_FORWARD(L"CreateMesh. Null mesh manager!!!", CreateMesh(mesh));
}
HRESULT CBaseRenderSystem::CreateMesh(CMeshTri& mesh, const Rect2& rect) {
  ZEL_MESH_FORWARD(L"CreateMesh. Null mesh manager!!!", CreateMesh(mesh, rect));
}
HRESULT CBaseRenderSystem::CreateMesh(CMeshTri& mesh) {
  ZEL_MESH_FORWARD(L"CreateMesh. Null mesh manager!!!", CreateMesh(mesh));
}
HRESULT CBaseRenderSystem::CreateMesh(CMesh& mesh, const Rect2& rect) {
  ZEL_MESH_FORWARD(L"CreateMesh. Null mesh manager!!!", CreateMesh(mesh, rect));
}
HRESULT CBaseRenderSystem::CreateMesh(CMesh& mesh, const Rect2& rect, const wchar_t* textureFile, uint32_t flags) {
  ZEL_MESH_FORWARD(L"CreateMesh. Null mesh manager!!!", CreateMesh(mesh, rect, textureFile, flags));
}
HRESULT CBaseRenderSystem::CreateMesh(CMesh& mesh, const Rect2& rect, const CTexture& texture) {
  ZEL_MESH_FORWARD(L"CreateMesh. Null mesh manager!!!", CreateMesh(mesh, rect, texture));
}
HRESULT CBaseRenderSystem::CreateMesh(CMesh& mesh) {
  ZEL_MESH_FORWARD(L"CreateMesh. Null mesh manager!!!", CreateMesh(mesh));
}

#undef ZEL_MESH_FORWARD

uint32_t CBaseRenderSystem::GetCountModel(const wchar_t* file) {
  return m_meshes ? m_meshes->GetCountModel(file) : 0;
}
int CBaseRenderSystem::GetListNameModel(const wchar_t* file, std::vector<std::wstring>& names, uint32_t& count) {
  // Without a manager names and count are left as they were, so check the result before reading
  // them.
  return m_meshes ? m_meshes->GetListNameModel(file, names, count) : 0;
}
int CBaseRenderSystem::GetMatrixTransform(Mat4& out, const wchar_t* file, int number) {
  return m_meshes ? m_meshes->GetMatrixTransform(out, file, number) : 0;
}
int CBaseRenderSystem::GetMatrixTransform(Mat4& out, const wchar_t* file, const wchar_t* model) {
  return m_meshes ? m_meshes->GetMatrixTransform(out, file, model) : 0;
}
int CBaseRenderSystem::GetAABBox(zelmath::AABBox3<float>& out, const wchar_t* file, int number) {
  return m_meshes ? m_meshes->GetAABBox(out, file, number) : 0;
}
int CBaseRenderSystem::GetAABBox(zelmath::AABBox3<float>& out, const wchar_t* file, const wchar_t* model) {
  return m_meshes ? m_meshes->GetAABBox(out, file, model) : 0;
}
bool CBaseRenderSystem::IsFileModel(const wchar_t* file, const wchar_t* model) {
  return m_meshes && m_meshes->IsFileModel(file, model);
}

// ---- lights ----

int CBaseRenderSystem::CreateLight(CLight& light) {
  if (!m_lights) return ZEL_FAIL(0, "", kSource, L"Null memory ligth manager");
  return m_lights->CreateLight(light);
}

int CBaseRenderSystem::DeleteLight(CLight& light) {
  if (!m_lights) return ZEL_FAIL(0, "", kSource, L"Null memory ligth manager");
  return m_lights->DeleteLight(light);
}

// ---- screenshots ----

int CBaseRenderSystem::CreateScreenShot(const wchar_t* file, CTexture& texture) {
  if (!CreateScreenShot(texture)) return 0;
  // Saving is the texture's; a shot that was not written is not reported as taken.
  return texture.Save(file, 100) ? 1 : 0;
}

int CBaseRenderSystem::CreateScreenShot(const wchar_t* file) {
  CTexture texture;
  // The result is held so the temporary texture can be released before returning, whether or not
  // the shot was saved.
  const int result = CreateScreenShot(file, texture);
  texture.Release(0);
  return result;
}

// ---- drawing ----

int CBaseRenderSystem::CachedSettingsID(int& slot, const wchar_t* name) {
  // The ID is cached in the member passed as slot. A failed lookup leaves -1, so the name is tried
  // again on the next call.
  if (slot == -1) slot = GetRenderSettingsID(name);
  return slot;
}

int CBaseRenderSystem::RenderRect(int target, int space, const Rect2& rect, int bindSettings,
                                  int setMaterial) {
  float l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  // Target 0 draws in pixels, target 1 on the 3D plane y = 0; space tells which units rect is in.
  // With m_kw = 1.25 and m_kh = 0.9375, a space 2 rect (-100, 80, 100, -80) becomes (-125, -75,
  // 125, 75); space 0 passes unchanged.
  if (target == 0) {
    if (space == 2) {
      l *= m_kw, t = -t * m_kh, r *= m_kw, b = -b * m_kh;
    } else if (space == 1) {
      l *= m_kw, t *= m_kh, r *= m_kw, b *= m_kh;
    }
  } else if (target == 1) {
    // The reverse direction: pixels are divided back to world units with the vertical sign turned
    // over, space 2 is taken as it is, and other values only change the vertical sign.
    if (space == 0) {
      l /= m_kw, t = -t / m_kh, r /= m_kw, b = -b / m_kh;
    } else if (space != 2) {
      t = -t, b = -b;
    }
  }

  // Created on the first call and kept until Release: 6 vertices of 3 floats are 6 * 12 = 72
  // bytes. After a failed creation the pointer is null again, so the next call retries.
  if (!m_rectBuffer) {
    m_rectBuffer = new (std::nothrow) CVertexBuffer();
    if (!m_rectBuffer ||
        FAILED(CreateVertexBuffer(72, 12, D3D_USAGE_SYSTEM_COPY, D3DFVF_XYZ, nullptr, *m_rectBuffer))) {
      ZEL_LOG_ERROR("", kSource, L"CBaseRenderSystem. RenderRect. Create vertex buffer for render rect.");
      delete m_rectBuffer;
      m_rectBuffer = nullptr;
      return 0;  // nothing was drawn: report it
    }
  }
  float* v = nullptr;
  if (!m_rectBuffer->Lock(0, 72, reinterpret_cast<void**>(&v), 0) || !v) {
    return ZEL_FAIL(0, "", kSource, L"CBaseRenderSystem. RenderRect. Lock vertex for render rect.");
  }
  bool written = true;
  if (target == 1) {
    // Two triangles: l-t, r-t, l-b and r-t, r-b, l-b. For target 1 the t and b values go into z
    // with y = 0; for target 0 they go into y with z = 0.
    const float p[18] = {l, 0, t, r, 0, t, l, 0, b, r, 0, t, r, 0, b, l, 0, b};
    for (int i = 0; i < 18; ++i) v[i] = p[i];
  } else if (target == 0) {
    const float p[18] = {l, t, 0, r, t, 0, l, b, 0, r, t, 0, r, b, 0, l, b, 0};
    for (int i = 0; i < 18; ++i) v[i] = p[i];
  } else {
    // An unknown target still has to pass the Unlock below; it then returns 1 with nothing drawn.
    written = false;
  }
  if (!m_rectBuffer->Unlock()) {
    return ZEL_FAIL(0, "", kSource, L"CBaseRenderSystem. RenderRect. Unlock vertex for render triangles.");
  }
  if (!written) return 1;

  // Picks the matrix pair: target 0 needs the 2D projection, while target 1 closes a 2D level,
  // which at count 0 puts the 3D pair in force.
  if (target == 0) Begin2DDraw(false);
  else End2DDraw(false);
  if (setMaterial) SetMaterial(&m_debugMaterial);
  if (bindSettings &&
      FAILED(BindRenderSettings(CachedSettingsID(m_rsRenderRect, L"MT_RENDER_RECT"), 0, 0, 1, false)))
    return 0;
  if (FAILED(BindDeclaration(m_declXYZ)) || FAILED(SetVertexBuffer(0, *m_rectBuffer, 0))) return 0;
  const HRESULT drawn = DrawPrimitive(D3D_PT_TRIANGLELIST, 0, 2);
  if (target == 0) End2DDraw(false);
  return SUCCEEDED(drawn) ? 1 : 0;
}

int CBaseRenderSystem::RenderAABBoxXZ(int target, const zelmath::AABBox3<float>& box,
                                      int bindSettings, int setMaterial) {
  // z points up, so max.z is the top edge. Space 2 means world units, which target 1 takes
  // unchanged: x from -1 to 1 and z from 0 to 5 give (-1, 5, 1, 0).
  return RenderRect(target, 2, Rect2(box.min.x, box.max.z, box.max.x, box.min.z), bindSettings,
                    setMaterial);
}

int CBaseRenderSystem::RenderAABBoxXY(int target, const zelmath::AABBox3<float>& box,
                                      int bindSettings, int setMaterial) {
  return RenderRect(target, 2, Rect2(box.min.x, box.min.y, box.max.x, box.max.y), bindSettings,
                    setMaterial);
}

int CBaseRenderSystem::RenderAABBoxYZ(int target, const zelmath::AABBox3<float>& box,
                                      int bindSettings, int setMaterial) {
  return RenderAABBoxXY(target, box, bindSettings, setMaterial);
}

}  // namespace zelcore
