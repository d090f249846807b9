// The render system's Direct3D 9 back end: device, frame, device loss and re-creation, and the
// per-draw sending of transforms and the material.
#include "render/RenderSystemWinPC.h"

#include <cstring>
#include <string>

#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "core/GlobalInstance.h"
#include "core/WindowSystemWinPC.h"
#include "font/BaseFontManager.h"
#include "mesh/BaseMeshManager.h"
#include "mesh/Mesh.h"
#include "mesh/MeshInfo.h"
#include "platform/d3dx/D3DX9.h"
#include "platform/os/DisplayOs.h"
#include "render/AddapterInfoWinPC.h"
#include "render/LightManagerWinPC.h"
#include "render/Texture.h"
#include "render/TextureManagerWinPC.h"
#include "render/RenderSettingsManagerWinPC.h"
#include "render/VertexBufferManagerWinPC.h"

namespace zelcore {

// Runs the Direct3D 9 device through its life and through each frame. Init creates the device,
// then the managers that draw with it; a frame goes BeginRender, draws, EndRender. Transforms and
// the material are recorded with changed flags, and DrawPrimitive sends what changed just before
// the device call. m_lostDevice ties the frame calls together: BeginRender tests the device and
// sets it, and Clear and EndRender make no device call while it is 1. Reset keeps the device and
// its stored present parameters, ReInit replaces the device, and both bracket that step with a
// prepare and a restore call on the managers.
static const wchar_t* const kSource = L"..\\Core\\Source\\Render\\WinPC\\RenderSystemWinPC";
static const UINT kSdkVersion = 31;
static const DWORD kClearAll = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
// How long one sleep of EndRender's wait for the frame before may last before it asks again.
static const DWORD kFrameWaitMs = 100;

static CRenderSystemWinPC* g_renderSystem = nullptr;
static int g_resetAttempts = 0;  // process-wide, for the log only

// Both getters work on the one g_renderSystem pointer, so they hand out the same object, once as
// the base class and once as this one.
CBaseRenderSystem* CGlobalRenderSystemGetInstance() { return GetOrCreateGlobal(g_renderSystem); }
CRenderSystemWinPC* CGlobalRenderSystemGetInstance2() { return GetOrCreateGlobal(g_renderSystem); }
// Looks at the pointer alone, so asking does not create the render system as a getter might.
bool GlobalRenderSystemExists() { return g_renderSystem != nullptr; }

void GlobalRenderSystemDestroy() { DestroyGlobal(g_renderSystem); }

// ---- helpers ----

D3DFORMAT CRenderSystemWinPC::ConvertFormat(int32_t code) {
  // A code outside this list becomes D3DFMT_UNKNOWN, which Direct3D accepts as a back-buffer
  // format in windowed mode only, where it means the desktop's format.
  switch (code) {
    case DEV_FORMAT_R5G6B5: return D3DFMT_R5G6B5;
    case DEV_FORMAT_X1R5G5B5: return D3DFMT_X1R5G5B5;
    case DEV_FORMAT_R8G8B8: return D3DFMT_R8G8B8;
    case DEV_FORMAT_X8R8G8B8: return D3DFMT_X8R8G8B8;
    case DEV_FORMAT_X8B8G8R8: return D3DFMT_X8B8G8R8;
    default: return D3DFMT_UNKNOWN;
  }
}

// Builds the 0xAARRGGBB layout of D3DCOLOR. With a = 1, r = 1, g = 0.5 and b = 0 the channels are
// 255, 255, 127 (127.5 cut down) and 0, giving 0xFFFF7F00.
DWORD CRenderSystemWinPC::PackColor(const SRGBColor& color) {
  auto channel = [](float v) -> DWORD {
    if (v < 0.0f) v = 0.0f;
    return DWORD(int64_t(v * 255.0f)) & 0xFFu;  // truncated; out-of-range values wrap
  };
  return channel(color.a) << 24 | channel(color.r) << 16 | channel(color.g) << 8 | channel(color.b);
}

static D3DCOLORVALUE ToColorValue(const SRGBColor& c) {
  D3DCOLORVALUE v;
  v.r = c.r;
  v.g = c.g;
  v.b = c.b;
  v.a = c.a;
  return v;
}

// Takes the codes of GetScreenOrientation, where 2 and 8 are the quarter turns. 1 and 4 count as
// the same class because width and height keep their roles; 1 and 2 do not.
static bool SameOrientationClass(unsigned a, unsigned b) {
  auto portrait = [](unsigned code) { return code == 2 || code == 8; };
  return portrait(a) == portrait(b);
}

// ---- construction ----

CRenderSystemWinPC::CRenderSystemWinPC() {
  m_d3d = Direct3DCreate9(kSdkVersion);
  if (!m_d3d) ZEL_LOG_ERROR("", kSource, L"RenderSystem. Init directX9.0c!!!");
  // The nothrow form leaves a null pointer when memory runs out, so m_adapterInfo can be null
  // afterwards.
  m_adapterInfo = new (std::nothrow) CAddapterInfoWinPC();
  m_pixelAddX = -0.5f;
  m_pixelAddY = 0.5f;
  m_deviceClearFlags = m_clearFlags & kClearAll;
  m_preDrawInfo.Clear();
}

// Release lets go of the device but keeps m_d3d, because Init calls Release and then creates its
// device from that same object. The Direct3D object is therefore dropped here, after the device.
CRenderSystemWinPC::~CRenderSystemWinPC() {
  CRenderSystemWinPC::Release();
  if (m_d3d) m_d3d->Release();
  m_d3d = nullptr;
}

// Each orientation has its own bit value, 1, 2, 4 or 8, and an unknown one counts as unrotated.
// m_deviceOrientation holds the value from the last device creation or reset for later comparison.
unsigned CRenderSystemWinPC::GetScreenOrientation() {
  switch (zelos::GetDisplayOrientation()) {
    case DMDO_90: return 2;
    case DMDO_180: return 4;
    case DMDO_270: return 8;
    default: return 1;
  }
}

// The window handed to Init wins over the window system's own; null means that neither exists.
// CreateDevice makes the same choice itself, so that it can log which part was missing.
HWND CRenderSystemWinPC::WindowForDevice() const {
  if (m_hasWindow && m_window) return m_window;
  CWindowSystemWinPC* windows = CGlobalWindowSystemGetInstance2();
  return windows ? windows->GetHWND() : nullptr;
}

// The two queries work as a pair: if either cannot be created, m_queriesUsable stays false and
// EndRenderPr runs without its wait. m_firstFrame is set because neither query has been issued
// yet, so there is no earlier frame to wait for. The texts go through "%ls" and are not read as
// format strings.
void CRenderSystemWinPC::CreateQueries(const wchar_t* query0Error, const wchar_t* query1Error) {
  if (FAILED(m_device->CreateQuery(D3DQUERYTYPE_EVENT, &m_queries[0]))) {
    m_queries[0] = nullptr;
    ZEL_LOG_ERROR("", kSource, L"%ls", query0Error);
  }
  if (FAILED(m_device->CreateQuery(D3DQUERYTYPE_EVENT, &m_queries[1]))) {
    m_queries[1] = nullptr;
    ZEL_LOG_ERROR("", kSource, L"%ls", query1Error);
  }
  m_queriesUsable = m_queries[0] && m_queries[1];
  m_firstFrame = true;
  m_currentQuery = 0;
}

void CRenderSystemWinPC::ReleaseQueries() {
  for (IDirect3DQuery9*& query : m_queries) {
    if (query) query->Release();
    query = nullptr;
  }
  m_queriesUsable = false;
}

// ---- device ----

HRESULT CRenderSystemWinPC::Init(void* window, SDevInitParams& params) {
  // Release also clears m_window and m_hasWindow, so the caller's window has to be stored after
  // it.
  if (Release() < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"CRenderSystemWinPC::Init. Release.");
  if (window) {
    // The argument points to an HWND; it is not the handle itself. With null, CreateDevice falls
    // back to the window system's window.
    m_window = *static_cast<HWND*>(window);
    m_hasWindow = true;
  }
  if (FAILED(CreateDevice(params))) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"CRenderSystemWinPC::Init. Create d3d device.");
  }
  CreateQueries(L"CRenderSystemWinPC::Init. Create query 0.", L"CRenderSystemWinPC::Init. Create query 1.");
  m_modeWidth = params.Width;
  m_modeHeight = params.Height;
  m_world.SetIdentity();
  // The managers come after the device. A failure here returns E_FAIL without undoing the device;
  // the Release at the start of the next Init, or in the destructor, takes it down.
  if (!NewMemoryForManagers()) return E_FAIL;
  // RenderBlendingMesh binds this declaration for its three vertex streams; -1 stands for none.
  m_blendDeclaration = m_vertexBuffers ? m_vertexBuffers->GetDeclarationID(L"XYZNormal_Tex1_Blend") : -1;
  m_preDrawInfo.Clear();
  ZEL_LOG_INFO("", kSource, L"CRenderSystemWinPC::Init. OK.");
  return CBaseRenderSystem::Init(window, params);
}

void CRenderSystemWinPC::InitDeviceParameters(D3DPRESENT_PARAMETERS& out, HWND window,
                                              const SDevInitParams& params) {
  // Without a Direct3D object `out` is left untouched, so a caller passing m_presentParams keeps
  // the earlier values.
  if (!m_d3d) return;
  const D3DFORMAT format = ConvertFormat(params.Format);
  D3DFORMAT depth = D3DFMT_D16;
  // The first format that fits the back buffer wins. If none does, D3DFMT_D16 is requested all the
  // same, and creating or resetting the device then decides.
  for (D3DFORMAT candidate : {D3DFMT_D16, D3DFMT_D16_LOCKABLE, D3DFMT_D15S1}) {
    if (SUCCEEDED(m_d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, format, format, candidate))) {
      depth = candidate;
      break;
    }
  }
  out = D3DPRESENT_PARAMETERS();
  out.BackBufferWidth = UINT(params.Width);
  out.BackBufferHeight = UINT(params.Height);
  out.BackBufferFormat = format;
  // A count from 1 to 5 is passed on as given; any other, such as 0 or 6, becomes 2.
  out.BackBufferCount =
      params.BackBufferCount >= 1 && params.BackBufferCount <= 5 ? UINT(params.BackBufferCount) : 2;
  out.MultiSampleType = D3DMULTISAMPLE_NONE;
  // With the discard effect the back buffer's contents are undefined after Present, so each frame
  // has to be drawn completely, and a screenshot has to be read before Present.
  out.SwapEffect = D3DSWAPEFFECT_DISCARD;
  out.hDeviceWindow = window;
  out.Windowed = params.FullScreen == 0 ? TRUE : FALSE;
  out.EnableAutoDepthStencil = TRUE;
  out.AutoDepthStencilFormat = depth;
  // Direct3D may drop the depth contents at Present, so depth cannot be carried over into the next
  // frame.
  out.Flags = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
  out.FullScreen_RefreshRateInHz = 0;
  // The default interval waits for the vertical retrace; the immediate one presents without
  // waiting.
  out.PresentationInterval = params.VSync ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
  ZEL_LOG_INFO("", kSource, L"CRenderSystemWinPC::InitDeviceParameters. w = %i h = %i",
               m_desktopWidth, m_desktopHeight);
  ZEL_LOG_INFO("", kSource, L"CRenderSystemWinPC::InitDeviceParameters. PresentParam. w = %i h = %i",
               int(out.BackBufferWidth), int(out.BackBufferHeight));
}

// Shared by Init and ReInit. The members describing the device are filled as the steps succeed,
// and m_presentParams is stored near the end, so a failed creation leaves the parameters of the
// device before.
HRESULT CRenderSystemWinPC::CreateDevice(const SDevInitParams& params) {
  if (!m_d3d) return ZEL_FAIL(E_FAIL, "", kSource, L"CRenderSystemWinPC::CreateDevice. Null d3d!!!");
  HWND window = nullptr;
  if (m_hasWindow && m_window) {
    window = m_window;
  } else {
    CWindowSystemWinPC* windows = CGlobalWindowSystemGetInstance2();
    if (!windows) return ZEL_FAIL(E_FAIL, "", kSource, L"CRenderSystemWinPC::CreateDevice. Null window system!!!");
    window = windows->GetHWND();
  }
  if (!window) return ZEL_FAIL(E_FAIL, "", kSource, L"CRenderSystemWinPC::CreateDevice. Null window HWND!!!");
  D3DPRESENT_PARAMETERS present;
  InitDeviceParameters(present, window, params);
  D3DCAPS9 caps;
  if (FAILED(m_d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps))) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"CRenderSystemWinPC::CreateDevice. Get d3d caps.");
  }
  m_vertexShaderVersion = caps.VertexShaderVersion;
  // An adapter without hardware transform and lighting gets its vertices processed on the
  // processor, where vertex shaders can run as well.
  const DWORD behavior = (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT)
                             ? D3DCREATE_HARDWARE_VERTEXPROCESSING
                             : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  // Direct3D can send messages to the window from inside the creation call. The counter is above
  // its former value for just that time, so code reached through those messages can recognise it.
  ++m_reinitDepth;
  const HRESULT created = m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, behavior, &present, &m_device);
  --m_reinitDepth;
  if (FAILED(created) || !m_device) {
    // A failed call must not leave a stale pointer, since the other methods take a non-null
    // m_device as a usable device.
    m_device = nullptr;
    return ZEL_FAIL(E_FAIL, "", kSource, L"CRenderSystemWinPC::CreateDevice. Create device9.");
  }
  D3DCAPS9 deviceCaps;
  if (FAILED(m_device->GetDeviceCaps(&deviceCaps))) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"CRenderSystemWinPC::CreateDevice. Get device caps.");
  }
  m_device->SetRenderState(D3DRS_ZENABLE, TRUE);
  IDirect3DSurface9* depth = nullptr;
  if (SUCCEEDED(m_device->GetDepthStencilSurface(&depth)) && depth) {
    D3DSURFACE_DESC desc;
    if (SUCCEEDED(depth->GetDesc(&desc)) && desc.Format == D3DFMT_D24S8) m_deviceClearFlags |= D3DCLEAR_STENCIL;
    depth->Release();
  }
  m_device->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, FALSE);
  m_hardwareTweenBlending = 0;
  // Version words share the upper half 0xFFFE, so they compare as plain numbers: 1.1 is 0xFFFE0101
  // and 3.0 is 0xFFFE0300. An adapter without vertex shaders reports a smaller value, and the flag
  // stays 0.
  if (m_vertexShaderVersion >= D3DVS_VERSION(1, 1)) LoadBlendingShader();
  m_presentParams = present;
  m_deviceOrientation = int32_t(GetScreenOrientation());
  return 0;
}

// Blending in hardware is optional, so each failure here just returns with m_hardwareTweenBlending
// still 0, and RenderBlendingMesh then draws its first mesh unblended. CreateDevice clears the
// flag before calling.
void CRenderSystemWinPC::LoadBlendingShader() {
  zelfile::CBaseFileSystem* files = zelfile::CGlobalFileSystemGetInstance();
  if (!files || !files->FileExist(L"vertexblending.vsh", false, zelfile::RESOURCE_SHADER, false)) {
    ZEL_LOG_INFO("", kSource, L"CRenderSystemWinPC::CreateDevice. Not find shaders file vertexblending.vsh");
    return;
  }
  std::wstring path;
  // This call takes no file name, so it relies on the FileExist lookup just above; keep the two
  // together.
  files->GetFullPathTempFile(path);
  ID3DXBuffer* tokens = nullptr;
  if (FAILED(D3DXAssembleShaderFromFileW(path.c_str(), nullptr, nullptr, 0, &tokens, nullptr)) || !tokens)
    return;
  if (m_blendShader) m_blendShader->Release();
  m_blendShader = nullptr;
  if (SUCCEEDED(m_device->CreateVertexShader(static_cast<const DWORD*>(tokens->GetBufferPointer()),
                                             &m_blendShader)) &&
      m_blendShader)
    m_hardwareTweenBlending = 1;
  else
    m_blendShader = nullptr;
  // The assembled code is needed only until CreateVertexShader returns, whether or not it
  // succeeded.
  tokens->Release();
}

// Returns 1 or 0, not an HRESULT. All six allocations are tried before the check, so on failure
// some members hold managers and others null. The font manager is initialised last, when the other
// five already exist.
int CRenderSystemWinPC::NewMemoryForManagers() {
  m_vertexBuffers = new (std::nothrow) CVertexBufferManagerWinPC();
  m_textures = new (std::nothrow) CTextureManagerWinPC();
  m_renderSettings = new (std::nothrow) CRenderSettingsManagerWinPC();
  m_meshes = new (std::nothrow) CBaseMeshManager();
  m_lights = new (std::nothrow) CLightManagerWinPC();
  m_fonts = new (std::nothrow) CBaseFontManager();
  if (!m_vertexBuffers || !m_textures || !m_renderSettings || !m_meshes || !m_lights || !m_fonts) {
    return ZEL_FAIL(0, "", kSource, L"NewMemoryForManagers. Out of memory.");
  }
  if (m_fonts->Init() < 0) return ZEL_FAIL(0, "", kSource, L"NewMemoryForManagers. Init font manager.");
  return 1;
}

// The base class releases first, while the device is still there, and the device goes after the
// queries and the shader made from it. The result is that of the base class. A second call finds
// null pointers here and skips them.
HRESULT CRenderSystemWinPC::Release() {
  const HRESULT result = CBaseRenderSystem::Release();
  ReleaseQueries();
  if (m_blendShader) m_blendShader->Release();
  m_blendShader = nullptr;
  if (m_device) m_device->Release();
  m_device = nullptr;
  m_vertexShaderVersion = 0;
  m_hardwareTweenBlending = 0;
  m_blendDeclaration = -1;
  m_window = nullptr;
  m_hasWindow = false;
  return result;
}

// ---- frame ----

int CRenderSystemWinPC::Clear() {
  if (!CBaseRenderSystem::Clear()) return 0;
  // Makes the next draw send the material again, even if nobody changes it in between.
  m_materialChanged = 1;
  // Having no usable device counts as success here; BeginRender is the call that reports the loss.
  if (!m_device || m_lostDevice) return 1;
  // Clears the whole target, with depth set to 1.0, the far end of the range, and stencil to 0.
  if (FAILED(m_device->Clear(0, nullptr, m_deviceClearFlags, PackColor(m_clearColor), 1.0f, 0))) {
    return ZEL_FAIL(0, "", kSource, L"CRenderSystemWinPC::Clear. d3d Clear back buffer.");
  }
  return 1;
}

// Returns 1 when the scene is open, 0 when this frame should be skipped, and -1 when resetting has
// failed too often. Vertex buffers still locked from filling are unlocked first, before any
// drawing from them.
int CRenderSystemWinPC::BeginRender() {
  if (m_vertexBuffers) m_vertexBuffers->UnlockAllBuffers(1);
  if (m_renderSettings) m_renderSettings->ClearCountBindRenderSettingsForFrame();
  if (!m_device) return 0;
  const HRESULT level = m_device->TestCooperativeLevel();
  if (level == D3D_OK) {
    // The loss flag falls only here, once the device itself reports that it works. A successful
    // Reset does not lower it directly.
    m_lostDevice = 0;
    if (FAILED(m_device->BeginScene())) {
      return ZEL_FAIL(0, "", kSource, L"CRenderSystemWinPC::BeginRender. device BeginScene.");
    }
    return 1;
  }
  m_lostDevice = 1;
  if (level == D3DERR_DEVICELOST) {
    // While the device is lost it cannot be reset yet, so the code only waits. The failure count
    // restarts with each such report, so it covers resets tried after the device became
    // resettable.
    m_failedResets = 0;
    ZEL_LOG_INFO("", kSource, L"CRenderSystemWinPC::BeginRender: Device Lost!!!");
    return 0;
  }
  if (level == D3DERR_DEVICENOTRESET) {
    // After a quarter turn the stored back-buffer size has width and height the wrong way round,
    // so no reset is tried with it. ReInitChangeSizeWindow sees the changed orientation and
    // creates a new device with new parameters.
    if (!SameOrientationClass(unsigned(m_deviceOrientation), GetScreenOrientation())) return 0;
    if (Reset() < 0) ++m_failedResets;
    // Even a successful reset skips this frame: the next BeginRender tests the device again,
    // clears the loss flag and opens the scene.
    if (m_failedResets < kMaxFailedResets) return 0;
    ZEL_LOG_INFO("", kSource, L"CRenderSystemWinPC::BeginRender: excess number of calls Reset!!!");
    return -1;
  }
  return 1;
}

// The rectangle is the part of the window's client area that the picture is stretched into; the
// overload without one fills the whole area.
int CRenderSystemWinPC::EndRender(const zelmath::Rect2<int>& destination) {
  RECT rect;
  rect.left = destination.left;
  rect.top = destination.top;
  rect.right = destination.right;
  rect.bottom = destination.bottom;
  return EndRenderPr(&rect);
}

int CRenderSystemWinPC::EndRender() { return EndRenderPr(nullptr); }

int CRenderSystemWinPC::EndRenderPr(const RECT* destination) {
  // On a lost device BeginRender opened no scene, so there is none to end.
  if (m_lostDevice || !m_device) return 0;
  if (m_vertexBuffers) m_vertexBuffers->UnlockAllBuffers(1);
  if (FAILED(m_device->EndScene())) return ZEL_FAIL(0, "", kSource, L"CRenderSystemWinPC::EndRenderPr. EndScene.");
  // The query is issued behind all of this frame's drawing commands, so it is answered once the
  // graphics card has worked through them.
  if (m_queriesUsable) m_queries[m_currentQuery]->Issue(D3DISSUE_END);
  const HRESULT presented = m_device->Present(nullptr, destination, nullptr, nullptr);
  // A loss found here is reported as success, because the next BeginRender takes care of it. The
  // query state starts over, as a query issued before the loss must not be waited for afterwards.
  if (presented == D3DERR_DEVICELOST) {
    m_lostDevice = 1;
    m_failedResets = 0;
    m_firstFrame = true;
    m_currentQuery = 0;
    ZEL_LOG_INFO("", kSource, L"CRenderSystemWinPC::EndRenderPr. Device lost.");
    return 1;
  }
  if (FAILED(presented)) {
    m_firstFrame = true;
    m_currentQuery = 0;
    return ZEL_FAIL(0, "", kSource, L"CRenderSystemWinPC::EndRenderPr. Present. error code = %x",
                    unsigned(presented));
  }
  // Keeps the processor at most about one frame ahead of the card. The first frame issues query 0
  // and waits for nothing, the second issues query 1 and waits for query 0, the third issues query
  // 0 and waits for query 1. Any answer other than S_FALSE, including an error, ends the loop, so
  // a device lost meanwhile does not hang it.
  if (m_queriesUsable && !m_firstFrame) {
    IDirect3DQuery9* previous = m_queries[1 - m_currentQuery];
    // The wait sleeps in the driver; GetData still decides when the frame before is done.
    while (previous->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE) previous->WaitData(kFrameWaitMs);
  }
  m_firstFrame = false;
  m_currentQuery = 1 - m_currentQuery;
  return 1;
}

// ---- device loss and re-creation ----

HRESULT CRenderSystemWinPC::Reset() {
  ZEL_LOG_INFO("", kSource, L"CRenderSystemWinPC::Reset. n = %i.", g_resetAttempts++);
  // The managers first give up what cannot survive a device reset. Their failures are only logged,
  // since the device has the last word: it refuses with D3DERR_INVALIDCALL while resources of the
  // default pool are still alive.
  if (!m_device) return E_FAIL;
  if (m_lights && !m_lights->PreReset())
    ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::Reset. PreReset Light Manager.");
  if (m_vertexBuffers && !m_vertexBuffers->PreReset())
    ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::Reset. PreReset Vertex Buffer Manager.");
  if (m_textures && !m_textures->PreReset())
    ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::Reset. PreReset Texture Manager.");
  if (m_renderSettings && !m_renderSettings->PreReset())
    ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::Reset. PreReset Render Setings Manager.");
  // The queries belong to the device's current state as well; CreateQueries makes new ones once
  // the reset has succeeded.
  ReleaseQueries();
  ++m_reinitDepth;
  const HRESULT reset = m_device->Reset(&m_presentParams);
  --m_reinitDepth;
  if (FAILED(reset)) {
    switch (reset) {
      case D3DERR_DEVICELOST: ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::Reset: D3DERR_DEVICELOST"); break;
      case D3DERR_DRIVERINTERNALERROR: ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::Reset: D3DERR_DRIVERINTERNALERROR"); break;
      case D3DERR_INVALIDCALL: ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::Reset: D3DERR_INVALIDCALL"); break;
      case D3DERR_OUTOFVIDEOMEMORY: ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::Reset: D3DERR_OUTOFVIDEOMEMORY"); break;
      case E_OUTOFMEMORY: ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::Reset: E_OUTOFMEMORY"); break;
      default: ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::Reset: ErrorCode = %x", unsigned(reset)); break;
    }
    // After a failure the managers stay in their prepared state and the queries stay released.
    // BeginRender simply calls Reset again in a later frame, so each PreReset has to cope with
    // being called twice in a row.
    return E_FAIL;
  }
  // The mode size is updated before the managers are restored, because the render-settings manager
  // works out its upscaled flag again from the display mode.
  m_modeWidth = int(m_presentParams.BackBufferWidth);
  m_modeHeight = int(m_presentParams.BackBufferHeight);
  m_deviceOrientation = int32_t(GetScreenOrientation());
  ZEL_LOG_INFO("", kSource, L"CRenderSystemWinPC::Reset: D3D_OK Begin");
  CreateQueries(L"CRenderSystemWinPC::Reset. Create query 0.", L"CRenderSystemWinPC::Reset. Create query 1.");
  if (m_lights && !m_lights->Reset())
    ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::Reset. Reset Light Manager.");
  if (m_vertexBuffers && !m_vertexBuffers->Reset())
    ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::Reset. Reset Vertex Buffer Manager.");
  if (m_textures && !m_textures->Reset())
    ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::Reset. Reset Texture Manager.");
  // A reset puts the device's states back to their defaults. The settings manager therefore has to
  // forget its cache, or it would hold back states that it wrongly believes are still set.
  if (m_renderSettings && !m_renderSettings->Reset())
    ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::Reset. Reset Render Setings Manager.");
  ZEL_LOG_INFO("", kSource, L"CRenderSystemWinPC::Reset: D3D_OK [OK]!");
  return CBaseRenderSystem::Reset();
}

// Overwrites m_presentParams before the outcome is known; ReInitChangeSizeWindow keeps a copy and
// restores it on failure.
HRESULT CRenderSystemWinPC::Reset(SDevInitParams& params) {
  const HWND window = WindowForDevice();
  if (!window) return ZEL_FAIL(E_FAIL, "", kSource, L"CRenderSystemWinPC::Reset. Null window HWND!!!");
  InitDeviceParameters(m_presentParams, window, params);
  m_preDrawInfo.Clear();
  if (Reset() < 0) return E_FAIL;
  return CBaseRenderSystem::Reset(params);
}

// Replaces the Direct3D object and the device but keeps the managers and the chosen window, unlike
// Init, which starts everything afresh. The managers have to let go of all device objects in
// PreReInit and build them again in ReInit.
HRESULT CRenderSystemWinPC::ReInit(SDevInitParams& params) {
  ZEL_LOG_INFO("", kSource, L"CRenderSystemWinPC::ReInit. Beg.");
  if (!m_device) return E_FAIL;
  if (m_fonts && m_fonts->PreReInit() < 0)
    ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::ReInit. PreReInit Font Manager.");
  if (m_lights && m_lights->PreReInit() < 0)
    ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::ReInit. PreReInit Light Manager.");
  if (m_renderSettings && m_renderSettings->PreReInit() < 0)
    ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::ReInit. PreReInit Render Setings Manager.");
  if (m_vertexBuffers && m_vertexBuffers->PreReInit() < 0)
    ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::ReInit. PreReInit Vertex Buffer Manager.");
  if (m_textures && m_textures->PreReInit() < 0)
    ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::ReInit. PreReInit Texture Manager.");
  ReleaseQueries();
  if (m_blendShader) m_blendShader->Release();
  m_blendShader = nullptr;
  // Release returns the remaining reference count. A value above 0 means that some object still
  // holds the old device; this is logged, and the work goes on with a new one.
  if (m_device->Release() != 0) ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::ReInit. No delete device.");
  m_device = nullptr;
  if (m_d3d) m_d3d->Release();
  // A Direct3D object lists the display adapters when it is created, so a new one reflects the
  // displays as they are now. If it is null, CreateDevice fails on its own check.
  m_d3d = Direct3DCreate9(kSdkVersion);
  if (!m_d3d) ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::ReInit. Init directX9.0c!!!");
  // CreateDevice also loads the blending shader again, which is why it was released above.
  if (FAILED(CreateDevice(params))) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"CRenderSystemWinPC::ReInit. Create d3d device.");
  }
  m_modeWidth = params.Width;
  m_modeHeight = params.Height;
  m_deviceOrientation = int32_t(GetScreenOrientation());
  CreateQueries(L"CRenderSystemWinPC::ReInit. Create query 0.", L"CRenderSystemWinPC::ReInit. Create query 1.");
  if (m_fonts && m_fonts->ReInit() < 0)
    ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::ReInit. ReInit Font Manager.");
  if (m_lights && m_lights->ReInit() < 0)
    ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::ReInit. ReInit Light Manager.");
  if (m_renderSettings && m_renderSettings->ReInit() < 0)
    ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::ReInit. ReInit Render Setings Manager.");
  if (m_vertexBuffers && m_vertexBuffers->ReInit() < 0)
    ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::ReInit. ReInit Vertex Buffer Manager.");
  if (m_textures && m_textures->ReInit() < 0)
    ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::ReInit. ReInit Texture Manager.");
  m_preDrawInfo.Clear();
  ZEL_LOG_INFO("", kSource, L"CRenderSystemWinPC::ReInit: [OK]!");
  return CBaseRenderSystem::ReInit(params);
}

// Without a device this is a full Init. Otherwise a lost device or any change of orientation, even
// from 1 to 4, leads to a new device, and a mere change of size to a reset. In those two cases
// `window` is only passed on to the base class.
HRESULT CRenderSystemWinPC::ReInitChangeSizeWindow(void* window, SDevInitParams& params) {
  if (!m_device) return Init(window, params);
  const D3DPRESENT_PARAMETERS saved = m_presentParams;
  const bool recreate = m_lostDevice || GetScreenOrientation() != unsigned(m_deviceOrientation);
  const HRESULT result = recreate ? ReInit(params) : Reset(params);
  if (FAILED(result)) {
    // BeginRender resets with m_presentParams, so after a failure it has to find the values that
    // worked before.
    m_presentParams = saved;
    return ZEL_FAIL(E_FAIL, "", kSource,
                    recreate ? L"CRenderSystemWinPC::ReInitChangeSizeWindow. ReInit error!!!"
                             : L"CRenderSystemWinPC::ReInitChangeSizeWindow. Reset error!!!");
  }
  return CBaseRenderSystem::ReInitChangeSizeWindow(window, params);
}

// ---- state sent before a draw ----

void CRenderSystemWinPC::InitDefaultMatrix() {
  CBaseRenderSystem::InitDefaultMatrix();
  m_view2D.SetIdentity();
  // Turns 2D coordinates, counted from the top left with y downwards, into ones around the centre
  // with y upwards. At 800 x 600 the offsets are -400 and 300, so (0, 0) becomes (-400, 300) and
  // (800, 600) becomes (400, -300). It depends on the mode size being set beforehand.
  m_view2D.m[1][1] = -1.0f;
  m_view2D.m[3][0] = -float(m_modeWidth) / 2.0f;
  m_view2D.m[3][1] = float(m_modeHeight) / 2.0f;
}

// No copy is made, so the result is valid only as long as the matrix. The assertion compares
// sizes; the order of the elements has to agree too.
static const D3DMATRIX* AsD3D(const zelmath::Mat4<float>& m) {
  static_assert(sizeof(zelmath::Mat4<float>) == sizeof(D3DMATRIX), "matrix layouts differ");
  return reinterpret_cast<const D3DMATRIX*>(&m);
}

void CRenderSystemWinPC::PreDrawTransform(SPreDrawInfo& info) {
  // The changed flags stay set without a device, so nothing recorded is lost.
  if (!m_device) return;
  if (m_projectionChanged) m_device->SetTransform(D3DTS_PROJECTION, AsD3D(m_projection));
  if (m_viewChanged) m_device->SetTransform(D3DTS_VIEW, AsD3D(m_view));
  if (m_worldChanged) m_device->SetTransform(D3DTS_WORLD, AsD3D(m_world));
  m_projectionChanged = m_viewChanged = m_worldChanged = 0;

  const int highest = info.HighestSlot;
  // Gives the number of device stages a texture slot takes up. Slots above the highest one in use,
  // and spans of 0 or 1, count as one stage.
  auto span = [&](const int32_t* spans, int slot) {
    return slot > highest || spans[slot] < 2 ? 1 : spans[slot];
  };
  bool needsAny = false;
  bool needs[SPreDrawInfo::kSlots];
  for (int j = 0; j < SPreDrawInfo::kSlots; ++j) {
    const bool inUse = j <= highest;
    // A slot is sent again when its matrix changed or when it now covers a different number of
    // stages than at the previous draw.
    needs[j] = m_textureChanged[j] || (inUse && info.StageSpans[j] != info.PrevStageSpans[j]);
    needsAny = needsAny || needs[j];
  }
  if (!needsAny) return;
  int stage = 0;
  bool sendRest = false;
  // Slots and device stages drift apart once a slot spans several stages. If the spans go from {1,
  // 1} to {2, 1}, slot 0 is sent to stage 0, the stage then advances by 2, and slot 1, though
  // unchanged itself, goes to stage 2 where it used stage 1 before.
  for (int j = 0; j < SPreDrawInfo::kSlots; ++j) {
    if (needs[j] || sendRest)
      m_device->SetTransform(D3DTRANSFORMSTATETYPE(D3DTS_TEXTURE0 + stage), AsD3D(m_textureMatrix[j]));
    const bool wide = info.StageSpans[j] >= 2, wasWide = info.PrevStageSpans[j] >= 2;
    // Set after the slot's own send, because its first stage has not moved; only the slots behind
    // it have.
    if (j <= highest && wide != wasWide) sendRest = true;
    stage += span(info.StageSpans, j);
    m_textureChanged[j] = 0;
  }
}

void CRenderSystemWinPC::PreDrawMaterial() {
  if (m_materialChanged && m_device) {
    // The structure starts uninitialised, so all five members have to be filled before it is sent.
    D3DMATERIAL9 material;
    material.Diffuse = ToColorValue(m_material.Diffuse);
    material.Ambient = ToColorValue(m_material.Ambient);
    material.Specular = ToColorValue(m_material.Specular);
    material.Emissive = ToColorValue(m_material.Emissive);
    material.Power = m_material.Power;
    m_device->SetMaterial(&material);
  }
  m_materialChanged = 0;
}

// Copies only diffuse and ambient; specular, emissive and power keep what they had. Null puts the
// whole material back to its defaults. The device sees the change at the next draw.
HRESULT CRenderSystemWinPC::SetMaterial(SColorMaterial* material) {
  if (material) {
    m_material.Diffuse = material->Diffuse;
    m_material.Ambient = material->Ambient;
  } else {
    m_material = SColorMaterial();
  }
  m_materialChanged = 1;
  return 0;
}

// Unlike the material, the ambient colour goes to the device at once and not with the next draw.
void CRenderSystemWinPC::SetGlobalAmbient(const SRGBColor& color) {
  CBaseRenderSystem::SetGlobalAmbient(color);
  if (m_device) m_device->SetRenderState(D3DRS_AMBIENT, PackColor(color));
}

void CRenderSystemWinPC::SetFlagClear(DWORD flags) {
  CBaseRenderSystem::SetFlagClear(flags);
  // A stencil bit already set survives, and bits Direct3D's Clear does not know are dropped. With
  // 7 stored and only D3DCLEAR_TARGET (1) passed, the result is 4 | 1 = 5.
  m_deviceClearFlags = (m_deviceClearFlags & D3DCLEAR_STENCIL) | (flags & kClearAll);
}

// Switching on leaves the matrix alone and makes the device use two transformed coordinates.
// Switching off also records an identity matrix, so an old one does not come back when the stage
// is switched on again.
void CRenderSystemWinPC::SetEnableTransformTexture(unsigned stage, int enable) {
  if (enable) {
    if (m_device) m_device->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    return;
  }
  CBaseRenderSystem::SetTransform(ZEL_TS_TEXTURE0 + stage, &m_identity);
  if (m_device) m_device->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
}

HRESULT CRenderSystemWinPC::DrawPrimitive(ED3D_PRIMITIVETYPE type, DWORD startVertex, DWORD count) {
  if (!m_device) return E_FAIL;
  // Nothing to draw is a success, and no pending state is sent for it.
  if (count == 0) return 0;
  // The order matters: all these calls share m_preDrawInfo, and the textures come first so that
  // the transforms and the render settings are sent to the stages which the current textures
  // occupy.
  if (m_textures) m_textures->PreDraw(m_preDrawInfo, false);
  PreDrawTransform(m_preDrawInfo);
  PreDrawMaterial();
  if (m_vertexBuffers) m_vertexBuffers->PreDraw(m_preDrawInfo, false);
  if (m_renderSettings) m_renderSettings->PreDraw(m_preDrawInfo, false);
  if (m_lights) m_lights->PreDraw(m_preDrawInfo, false);
  const wchar_t* failure = nullptr;
  // `count` is in primitives, not vertices: 2 in a triangle list reads 6 vertices, in a strip 4.
  // Any type other than these four returns 0 without drawing, though the states above have been
  // sent by then.
  switch (type) {
    case D3D_PT_LINELIST: failure = L"CRenderSystemWinPC::DrawPrimitive. d3d DrawPrimitive D3DPT_LINELIST"; break;
    case D3D_PT_LINESTRIP: failure = L"CRenderSystemWinPC::DrawPrimitive. d3d DrawPrimitive D3DPT_LINESTRIP"; break;
    case D3D_PT_TRIANGLELIST: failure = L"CRenderSystemWinPC::DrawPrimitive. d3d DrawPrimitive D3DPT_TRIANGLELIST"; break;
    case D3D_PT_TRIANGLESTRIP: failure = L"CRenderSystemWinPC::DrawPrimitive. d3d DrawPrimitive D3DPT_TRIANGLESTRIP"; break;
    default: return 0;
  }
  // The cast needs the engine's type values to equal those of D3DPRIMITIVETYPE.
  if (FAILED(m_device->DrawPrimitive(D3DPRIMITIVETYPE(type), startVertex, count))) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"%ls", failure);
  }
  return 0;
}

// ---- screenshots ----

int CRenderSystemWinPC::CreateScreenShot(CTexture& texture) {
  // The pixels arrive as tightly packed rows of 4 bytes a pixel, which is what the X8R8G8B8
  // texture is filled from.
  std::vector<uint8_t> pixels;
  UINT width = 0, height = 0;
  if (!CreateScreenShotPixels(pixels, width, height)) return 0;
  if (!m_textures || FAILED(m_textures->CreateTexture(texture, width, height, IMAGE_FORMAT_X8R8G8B8, pixels.data(),
                                                      D3D_USAGE_DEFAULT, false, false))) {
    return ZEL_FAIL(0, "", kSource, L"CRenderSystemWinPC::CreateScreenShot: Create texture");
  }
  return 1;
}

// ---- key-frame blending ----

HRESULT CRenderSystemWinPC::RenderBlendingMesh(const CMesh& from, const CMesh& to, float factor) {
  CMesh& first = const_cast<CMesh&>(from);
  // Without the shader the first mesh is drawn as it is and `factor` has no effect. The cast is
  // there because the base class takes a mesh that is not const.
  if (!m_hardwareTweenBlending || !m_blendShader) return CBaseRenderSystem::RenderMesh(first, 0);
  if (!m_device) return E_FAIL;
  Clear2DDraw();
  if (!m_vertexBuffers) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"CRenderSystemWinPC::RenderBlendingMesh. Null vertex buffers manager!!!");
  }
  if (!m_meshes) return ZEL_FAIL(E_FAIL, "", kSource, L"CRenderSystemWinPC::RenderBlendingMesh. Null mesh manager!!!");
  SMeshInfo* a = dynamic_cast<SMeshInfo*>(m_meshes->GetMeshPoint(from.ID_Mesh));
  SMeshInfo* b = dynamic_cast<SMeshInfo*>(m_meshes->GetMeshPoint(to.ID_Mesh));
  if (!a || !b) return E_FAIL;
  // Sub-meshes are paired by index, so both meshes need the same number of them.
  if (a->SubMeshes.size() != b->SubMeshes.size()) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"CRenderSystemWinPC::RenderBlendingMesh. Invalid size sub mesh");
  }
  factor = factor < 0.0f ? 0.0f : (factor > 1.0f ? 1.0f : factor);
  // Sends pending matrices first, since the lines below read them back from the device and would
  // otherwise get those of the draw before.
  PreDrawTransform(m_preDrawInfo);
  D3DMATRIX view, projection, world;
  m_device->GetTransform(D3DTS_VIEW, &view);
  m_device->GetTransform(D3DTS_PROJECTION, &projection);
  m_device->GetTransform(D3DTS_WORLD, &world);
  Mat4 w, v, p;
  std::memcpy(w.m, world.m, sizeof(w.m));
  std::memcpy(v.m, view.m, sizeof(v.m));
  std::memcpy(p.m, projection.m, sizeof(p.m));
  const Mat4 all = w * v * p;
  // Register 0 holds the two weights: a factor of 0.25 gives (0, 0, 0.75, 0.25). Registers 1 to 4
  // hold the columns of world x view x projection, so that a dot product of the position with each
  // gives one clip coordinate.
  float constants[5][4] = {{0.0f, 0.0f, 1.0f - factor, factor}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) constants[1 + r][c] = all.m[c][r];  // transposed: one row a column
  m_device->SetVertexShaderConstantF(0, &constants[0][0], 5);
  m_device->SetVertexShader(m_blendShader);

  for (size_t i = 0; i < a->SubMeshes.size(); ++i) {
    CSubMesh& subA = a->SubMeshes[i];
    const CSubMesh& subB = b->SubMeshes[i];
    // The streams of both meshes are read in step, vertex by vertex, so the counts have to agree.
    // A pair that does not fit is skipped and the others are still drawn.
    if (subA.CountVertexSub != subB.CountVertexSub) {
      ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::RenderBlendingMesh. Invalid count vertex sub mesh.");
      continue;
    }
    if (subA.Material.DeclarationID != subB.Material.DeclarationID) {
      ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::RenderBlendingMesh. Invalid ID_Declaration sub mesh.");
      continue;
    }
    // Only this one layout, split into two buffers a sub-mesh, can be blended; other sub-meshes
    // are passed over without a log entry.
    if (subA.Material.DeclarationID != m_declXYZNormal_Tex1 || subA.VertexBuffers.size() != 2 ||
        subB.VertexBuffers.size() != 2)
      continue;
    if (FAILED(BindMaterial(subA.Material, from.GetAlphaAll(), 1, 1, 1, 1, 1))) continue;
    PreDrawMaterial();
    // A vertex shader does not see the material set on the device, so the diffuse colour of the
    // material just bound is also passed in register 5.
    const float diffuse[4] = {m_material.Diffuse.r, m_material.Diffuse.g, m_material.Diffuse.b, m_material.Diffuse.a};
    m_device->SetVertexShaderConstantF(5, diffuse, 1);
    BindDeclaration(m_blendDeclaration);
    // The first buffer comes from both meshes, in streams 0 and 1, for blending. The second comes
    // from the first mesh alone, in stream 2, so its contents are not blended.
    if (FAILED(SetVertexBuffer(0, subA.VertexBuffers[0], 0)) || FAILED(SetVertexBuffer(1, subB.VertexBuffers[0], 0)) ||
        FAILED(SetVertexBuffer(2, subA.VertexBuffers[1], 0)))
      continue;
    // The mesh may ask to be drawn several times, and 0 draws nothing. A failed draw ends the
    // repeats of this sub-mesh only.
    for (int n = 0; n < from.GetCountRender(); ++n) {
      if (FAILED(DrawPrimitive(D3D_PT_TRIANGLELIST, 0, DWORD(subA.CountFacesSub)))) {
        ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::RenderBlendingMesh. DrawPrimitive");
        break;
      }
    }
  }
  // Returns the device to fixed-function vertex processing; otherwise later draws would run
  // through the blending shader. Every exit inside the loop is a continue or a break, so this line
  // is always reached from there.
  m_device->SetVertexShader(nullptr);
  return 0;
}

// Copies the back buffer into `pixels`, top row first. The three outputs are written only on
// success; on failure they keep their values and 0 is returned.
int CRenderSystemWinPC::CreateScreenShotPixels(std::vector<uint8_t>& pixels, UINT& width, UINT& height) {
  if (!m_device) return 0;
  IDirect3DSurface9* back = nullptr;
  if (FAILED(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)) || !back) {
    return ZEL_FAIL(0, "", kSource, L"CRenderSystemWinPC::CreateScreenShot: Get fron buffer data");
  }
  D3DSURFACE_DESC desc;
  back->GetDesc(&desc);
  IDirect3DSurface9* copy = nullptr;
  // The back buffer was not created lockable, so it is copied into a system-memory surface first.
  // GetRenderTargetData requires that surface to have the same size and format.
  if (FAILED(m_device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                   D3DPOOL_SYSTEMMEM, &copy, nullptr)) || !copy) {
    back->Release();
    return ZEL_FAIL(0, "", kSource, L"CRenderSystemWinPC::CreateScreenShot: Create system surface");
  }
  int result = 0;
  D3DLOCKED_RECT locked;
  if (FAILED(m_device->GetRenderTargetData(back, copy))) {
    ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::CreateScreenShot: get render target data");
  } else if (FAILED(copy->LockRect(&locked, nullptr, D3DLOCK_NOSYSLOCK)) || !locked.pBits) {
    ZEL_LOG_ERROR("", kSource, L"CRenderSystemWinPC::CreateScreenShot: Lock surface");
  } else {
    // Rows of 4 x width bytes; a wider pitch is read row by row, a narrower one is refused.
    const size_t row = size_t(desc.Width) * 4;
    // At 800 pixels a row needs 3200 bytes. A 16-bit format with a pitch of 1600 is refused here,
    // while a pitch of 3328 is accepted and its 128 bytes of padding are left out.
    if (locked.Pitch < 0 || size_t(locked.Pitch) < row) {
      ZEL_LOG_WARNING("", kSource, L"CRenderSystemWinPC::CreateScreenShot: back-buffer format %u is not 32 bits a pixel",
                      unsigned(desc.Format));
    } else {
      pixels.resize(row * desc.Height);
      for (UINT y = 0; y < desc.Height; ++y)
        std::memcpy(&pixels[row * y], static_cast<uint8_t*>(locked.pBits) + size_t(locked.Pitch) * y, row);
      width = desc.Width;
      height = desc.Height;
      result = 1;
    }
    // Reached only when the lock succeeded, also after a refused format; the two surfaces below
    // are released on all of these paths.
    copy->UnlockRect();
  }
  copy->Release();
  back->Release();
  return result;
}

}  // namespace zelcore
