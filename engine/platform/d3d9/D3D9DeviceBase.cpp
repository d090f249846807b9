// Argument checks, stored state, lost-device handling and the call log shared by the back ends.
#include "platform/d3d9/D3D9DeviceBase.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/d3d9/D3D9StateTable.h"

namespace zeld3d9 {

namespace {

// Clearing the whole matrix first means only the diagonal has to be set. The world, view,
// projection and texture transforms start from this value.
D3DMATRIX Identity() {
  D3DMATRIX m;
  std::memset(&m, 0, sizeof(m));
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  return m;
}

// The element types are numbered from D3DDECLTYPE_FLOAT1 = 0 upwards, so one comparison accepts
// the float, colour, byte and short types up to UBYTE4N and refuses the later ones. BYTE is
// unsigned, so no lower bound is needed.
bool SupportedElementType(BYTE type) {
  return type <= D3DDECLTYPE_UBYTE4N;
}

// Limits how many sets of each usage a declaration may name: two positions, normals and colours,
// one pre-transformed position and one set of blend weights, and one texture coordinate set per
// texture stage. A usage not listed is refused, which makes CreateVertexDeclaration fail.
bool SupportedElementUsage(const D3DVERTEXELEMENT9& e) {
  switch (e.Usage) {
    case D3DDECLUSAGE_POSITION:
    case D3DDECLUSAGE_NORMAL:
      return e.UsageIndex <= 1;
    case D3DDECLUSAGE_POSITIONT:
    case D3DDECLUSAGE_BLENDWEIGHT:
      return e.UsageIndex == 0;
    case D3DDECLUSAGE_COLOR:
      return e.UsageIndex <= 1;
    case D3DDECLUSAGE_TEXCOORD:
      return e.UsageIndex < kMaxStages;
    default:
      return false;
  }
}

}  // namespace

// Turns a primitive count into the number of vertices, or of indices in an indexed draw, that the
// draw consumes. Two triangles take 6 as a list but 4 as a strip or fan, because after the first
// triangle each further one adds a single vertex.
UINT VertexCount(D3DPRIMITIVETYPE type, UINT n) {
  switch (type) {
    case D3DPT_POINTLIST: return n;
    case D3DPT_LINELIST: return n * 2;
    case D3DPT_LINESTRIP: return n + 1;
    case D3DPT_TRIANGLELIST: return n * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return n + 2;
  }
  // Reached for a type outside the enumeration. Draw takes a count of 0 as an invalid call.
  return 0;
}

// Holds a reference on the IDirect3D9 object for the whole life of the device, because GetDirect3D
// and GetDeviceCaps go on using it; the destructor gives it back. The parameters have to be stored
// before SetDefaultState runs, as the viewport and the depth test default come from them.
CDeviceBase::CDeviceBase(IDirect3D9* d3d, const D3DPRESENT_PARAMETERS& parameters,
                         std::vector<std::string>* callLog)
    : m_d3d(d3d), m_parameters(parameters), m_callLog(callLog) {
  m_d3d->AddRef();
  SetDefaultState();
}

CDeviceBase::~CDeviceBase() { m_d3d->Release(); }

// Fills in what the caller left open, without touching the input. Only a windowed device takes
// missing sizes from the window, each one separately: 0 x 600 asked for in an 800 x 500 window
// becomes 800 x 600. A window size of 0 or less counts as 1, so the back buffer never ends up
// empty. Full-screen sizes and formats stay as given.
D3DPRESENT_PARAMETERS CDeviceBase::Complete(const D3DPRESENT_PARAMETERS& in, int windowWidth,
                                            int windowHeight) {
  D3DPRESENT_PARAMETERS p = in;
  if (p.Windowed) {
    if (p.BackBufferWidth == 0) p.BackBufferWidth = UINT(windowWidth > 0 ? windowWidth : 1);
    if (p.BackBufferHeight == 0) p.BackBufferHeight = UINT(windowHeight > 0 ? windowHeight : 1);
    if (p.BackBufferFormat == D3DFMT_UNKNOWN) p.BackBufferFormat = D3DFMT_X8R8G8B8;
  }
  if (p.BackBufferCount == 0) p.BackBufferCount = 1;
  return p;
}

// The call counter goes up even when no text is kept, so counting works without a log. The text is
// formatted only when there is a log and it is switched on, which spares ordinary drawing that
// cost. Entries longer than 511 characters are cut off.
void CDeviceBase::Note(const char* format, ...) {
  ++m_countedCalls;
  if (!m_callLog || !m_keepCallLog) return;
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  m_callLog->push_back(text);
}

// Puts every stored state back to its default; run on construction and again after each successful
// Reset. The arrays are zeroed first, so an id without a row in the state table reads as 0, and
// then the table's defaults are written over that.
void CDeviceBase::SetDefaultState() {
  SDeviceState& s = m_state;
  std::memset(s.render, 0, sizeof(s.render));
  for (int i = 0; i < StateCount(EStateKind::Render); ++i) {
    const SStateInfo& row = StateAt(EStateKind::Render, i);
    s.render[row.id] = row.defaultValue;
  }
  // This default depends on the device and not on the table: depth testing starts on only if the
  // device was made with its own depth buffer. It must come after the loop, which could otherwise
  // overwrite it.
  s.render[D3DRS_ZENABLE] = m_parameters.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
  for (int stage = 0; stage < kMaxStages; ++stage) {
    std::memset(s.stage[stage], 0, sizeof(s.stage[stage]));
    std::memset(s.sampler[stage], 0, sizeof(s.sampler[stage]));
    for (int i = 0; i < StateCount(EStateKind::TextureStage); ++i) {
      const SStateInfo& row = StateAt(EStateKind::TextureStage, i);
      // The table carries a separate default for stage 0, since in Direct3D 9 the first stage
      // starts out combining texture and diffuse colour while the later ones start disabled.
      s.stage[stage][row.id] = stage == 0 ? row.stage0Default : row.defaultValue;
    }
    // Each stage starts with the texture coordinate set of its own number, so one table value for
    // all stages would not do.
    s.stage[stage][D3DTSS_TEXCOORDINDEX] = DWORD(stage);
    for (int i = 0; i < StateCount(EStateKind::Sampler); ++i) {
      const SStateInfo& row = StateAt(EStateKind::Sampler, i);
      s.sampler[stage][row.id] = row.defaultValue;
    }
    s.texture[stage] = Identity();
    // The bindings are plain pointers that took no reference when they were set, so dropping them
    // needs no Release. The same holds for the streams, declaration and shader below.
    s.textures[stage] = nullptr;
  }
  s.world = s.view = s.projection = Identity();
  s.material = D3DMATERIAL9();
  s.lights.clear();
  s.viewport = D3DVIEWPORT9();
  // The default viewport covers the whole back buffer, which is why Reset stores its new
  // parameters before it calls this method.
  s.viewport.Width = m_parameters.BackBufferWidth;
  s.viewport.Height = m_parameters.BackBufferHeight;
  for (SStream& stream : s.streams) stream = SStream();
  s.declaration = nullptr;
  s.shader = nullptr;
  std::memset(s.constants, 0, sizeof(s.constants));
}

// Removes an object from every place it may be bound. Since bindings hold no reference, an object
// that is about to be destroyed has to pass through here, or a later draw would follow a dangling
// pointer. One object can be bound to several streams or stages, so the loops don't stop at the
// first match.
void CDeviceBase::ForgetObject(const void* object) {
  SDeviceState& s = m_state;
  for (SStream& stream : s.streams) {
    // Clears the offset and stride together with the buffer, so the stream looks as if it had
    // never been set.
    if (stream.buffer == object) stream = SStream();
  }
  if (s.declaration == object) s.declaration = nullptr;
  if (s.shader == object) s.shader = nullptr;
  for (CTexture9*& texture : s.textures) {
    if (texture == object) texture = nullptr;
  }
}

// Simulates a lost device. The next lostTests calls of TestCooperativeLevel report
// D3DERR_DEVICELOST before the device may be reset; with 0 the very first call already asks for
// the reset.
void CDeviceBase::ForceLost(UINT lostTests) {
  m_lost = ELost::Lost;
  m_lostTests = lostTests;
}

// Arms a loss that strikes at the next Present instead of now, which is where a running frame loop
// normally meets one.
void CDeviceBase::ForceLostAtPresent(UINT lostTests) {
  m_loseAtPresent = true;
  m_presentLostTests = lostTests;
}

// Moves a lost device on towards its reset. After ForceLost(2) two calls return D3DERR_DEVICELOST,
// the third turns the state to NotReset, and from then on the answer is D3DERR_DEVICENOTRESET
// until a Reset succeeds. Calling it therefore changes state: Reset is refused until this step has
// been made.
HRESULT CDeviceBase::TestCooperativeLevel() {
  Note("TestCooperativeLevel()");
  if (m_lost == ELost::Lost) {
    if (m_lostTests > 0) {
      --m_lostTests;
      return D3DERR_DEVICELOST;
    }
    m_lost = ELost::NotReset;
  }
  return m_lost == ELost::NotReset ? D3DERR_DEVICENOTRESET : D3D_OK;
}

HRESULT CDeviceBase::GetDirect3D(IDirect3D9** d3d) {
  if (!d3d) return D3DERR_INVALIDCALL;
  m_d3d->AddRef();
  *d3d = m_d3d;
  return D3D_OK;
}

HRESULT CDeviceBase::GetDeviceCaps(D3DCAPS9* caps) {
  Note("GetDeviceCaps()");
  if (!caps) return D3DERR_INVALIDCALL;
  return m_d3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, caps);
}

// Brings the device back with new parameters and default state. The caller's structure, the stored
// parameters and the stored state change only after the back end has succeeded, so a failed call
// leaves them as they were and can be repeated. Afterwards all bindings, lights and transforms are
// gone and the caller has to set them again.
HRESULT CDeviceBase::Reset(D3DPRESENT_PARAMETERS* parameters) {
  Note("Reset(%ux%u)", parameters ? parameters->BackBufferWidth : 0,
       parameters ? parameters->BackBufferHeight : 0);
  if (!parameters) return D3DERR_INVALIDCALL;
  // A forced failure uses up one count and leaves the device in NotReset, so the next
  // TestCooperativeLevel asks for another attempt.
  if (m_failResets > 0) {
    --m_failResets;
    m_lost = ELost::NotReset;
    return D3DERR_DEVICELOST;
  }
  // A device still lost can't be reset; TestCooperativeLevel has to report D3DERR_DEVICENOTRESET
  // first.
  if (m_lost == ELost::Lost) return D3DERR_DEVICELOST;
  int width = 0, height = 0;
  // Without a window in the new parameters the device stays with its present one, both for
  // measuring the size here and for the stored parameters below.
  WindowSize(parameters->hDeviceWindow ? parameters->hDeviceWindow : m_parameters.hDeviceWindow,
             &width, &height);
  D3DPRESENT_PARAMETERS complete = Complete(*parameters, width, height);
  if (!complete.hDeviceWindow) complete.hDeviceWindow = m_parameters.hDeviceWindow;
  HRESULT hr = BackEndReset(complete);
  if (FAILED(hr)) {
    // Even a device that was working before the call now needs a successful Reset before it
    // presents again.
    m_lost = ELost::NotReset;
    return hr;
  }
  *parameters = complete;
  m_parameters = complete;
  m_lost = ELost::Ok;
  // A reset ends a scene that was still open, so the next BeginScene is accepted.
  m_inScene = false;
  SetDefaultState();
  return D3D_OK;
}

HRESULT CDeviceBase::Present(const RECT* source, const RECT* destination, HWND overrideWindow,
                             const void* dirtyRegion) {
  if (destination) {
    Note("Present(%d, %d, %d, %d)", destination->left, destination->top, destination->right,
         destination->bottom);
  } else {
    Note("Present(null)");
  }
  // Checked before the lost test below so that this same call already fails, and disarmed first so
  // that it strikes only once.
  if (m_loseAtPresent) {
    m_loseAtPresent = false;
    ForceLost(m_presentLostTests);
  }
  if (m_lost != ELost::Ok) return D3DERR_DEVICELOST;
  // A frame can be presented only after EndScene.
  if (m_inScene) return D3DERR_INVALIDCALL;
  if (source || overrideWindow || dirtyRegion) {
    WarnUnsupportedOnce("Present with a source rectangle, window override or dirty region");
    return D3DERR_INVALIDCALL;
  }
  return BackEndPresent(destination);
}

// Builds a new surface object on each call, also for the back buffer and the depth buffer, so two
// GetBackBuffer calls give different pointers to the same picture. Compare descriptions, not
// addresses.
CSurface9* CDeviceBase::MakeSurface(CSurface9::EKind kind, D3DFORMAT format, DWORD usage,
                                    D3DPOOL pool, UINT width, UINT height) {
  D3DSURFACE_DESC desc;
  desc.Format = format;
  desc.Usage = usage;
  desc.Pool = pool;
  desc.Width = width;
  desc.Height = height;
  return new CSurface9(this, kind, desc);
}

HRESULT CDeviceBase::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type,
                                   IDirect3DSurface9** surface) {
  Note("GetBackBuffer(%u, %u)", swapChain, index);
  if (!surface || swapChain != 0 || index >= m_parameters.BackBufferCount ||
      type != D3DBACKBUFFER_TYPE_MONO) {
    return D3DERR_INVALIDCALL;
  }
  *surface = MakeSurface(CSurface9::EKind::BackBuffer, m_parameters.BackBufferFormat,
                         D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, m_parameters.BackBufferWidth,
                         m_parameters.BackBufferHeight);
  return D3D_OK;
}

// Copies the back buffer into a system-memory surface of exactly the same size; nothing is scaled.
// The casts come before the null checks, which is harmless because casting a null pointer gives
// null.
HRESULT CDeviceBase::GetRenderTargetData(IDirect3DSurface9* renderTarget,
                                         IDirect3DSurface9* destination) {
  Note("GetRenderTargetData()");
  CSurface9* from = static_cast<CSurface9*>(renderTarget);
  CSurface9* to = static_cast<CSurface9*>(destination);
  if (!from || !to || from->Kind() != CSurface9::EKind::BackBuffer ||
      to->Kind() != CSurface9::EKind::SystemMemory || from->Desc().Width != to->Desc().Width ||
      from->Desc().Height != to->Desc().Height) {
    return D3DERR_INVALIDCALL;
  }
  // Tested after the arguments, so a wrong call reports D3DERR_INVALIDCALL even on a lost device.
  if (m_lost != ELost::Ok) return D3DERR_DEVICELOST;
  return BackEndReadBack(to->Pixels(), to->Pitch());
}

HRESULT CDeviceBase::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format,
                                                 D3DPOOL pool, IDirect3DSurface9** surface,
                                                 void** sharedHandle) {
  Note("CreateOffscreenPlainSurface(%u, %u, %d, %d)", width, height, int(format), int(pool));
  if (!surface || width == 0 || height == 0 || sharedHandle) return D3DERR_INVALIDCALL;
  if (pool != D3DPOOL_SYSTEMMEM ||
      (format != D3DFMT_X8R8G8B8 && format != D3DFMT_A8R8G8B8)) {
    WarnUnsupportedOnce("an off-screen surface other than 32-bit in system memory");
    return D3DERR_INVALIDCALL;
  }
  *surface = MakeSurface(CSurface9::EKind::SystemMemory, format, 0, pool, width, height);
  return D3D_OK;
}

HRESULT CDeviceBase::GetDepthStencilSurface(IDirect3DSurface9** surface) {
  Note("GetDepthStencilSurface()");
  if (!surface) return D3DERR_INVALIDCALL;
  // Without an automatic depth buffer there is no surface to describe, which is a different answer
  // from a bad argument.
  if (!m_parameters.EnableAutoDepthStencil) return D3DERR_NOTFOUND;
  *surface = MakeSurface(CSurface9::EKind::DepthStencil, m_parameters.AutoDepthStencilFormat,
                         D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, m_parameters.BackBufferWidth,
                         m_parameters.BackBufferHeight);
  return D3D_OK;
}

HRESULT CDeviceBase::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                        IDirect3DVertexBuffer9** buffer, void** sharedHandle) {
  Note("CreateVertexBuffer(%u, 0x%x, 0x%x, %d)", length, usage, fvf, int(pool));
  if (!buffer || length == 0 || sharedHandle) return D3DERR_INVALIDCALL;
  if (pool != D3DPOOL_MANAGED && pool != D3DPOOL_DEFAULT) {
    WarnUnsupportedOnce("a vertex buffer outside the managed and default pools");
    return D3DERR_INVALIDCALL;
  }
  *buffer = new CVertexBuffer9(this, length, usage, fvf, pool);
  return D3D_OK;
}

HRESULT CDeviceBase::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                   D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture,
                                   void** sharedHandle) {
  Note("CreateTexture(%u, %u, %u, 0x%x, %d, %d)", width, height, levels, usage, int(format),
       int(pool));
  if (!texture || width == 0 || height == 0 || sharedHandle || width > 4096 || height > 4096) {
    return D3DERR_INVALIDCALL;
  }
  if ((format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8) || usage != 0 ||
      (pool != D3DPOOL_MANAGED && pool != D3DPOOL_DEFAULT)) {
    WarnUnsupportedOnce("a texture other than A8R8G8B8 or X8R8G8B8, usage 0, managed or default");
    return D3DERR_INVALIDCALL;
  }
  *texture = new CTexture9(this, width, height, levels, format, pool);
  return D3D_OK;
}

// Copies the elements up to the end marker, checks each one and hands the list to a new
// declaration. One unsupported element refuses the whole declaration, and *declaration is then
// left untouched.
HRESULT CDeviceBase::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                             IDirect3DVertexDeclaration9** declaration) {
  if (!elements || !declaration) return D3DERR_INVALIDCALL;
  std::vector<D3DVERTEXELEMENT9> list;
  std::string text;
  // The end marker is an element whose Stream is 0xFF; it is not copied. The log text lists
  // stream/offset/type/usage/index, so a float3 position followed by a colour reads "0/0/2/0/0
  // 0/12/4/10/0".
  for (const D3DVERTEXELEMENT9* e = elements; e->Stream != 0xFF; ++e) {
    // Bounds the walk at 64 elements, so an array without an end marker can't run on for ever.
    if (list.size() >= 64) return D3DERR_INVALIDCALL;
    char item[48];
    std::snprintf(item, sizeof(item), "%s%u/%u/%u/%u/%u", list.empty() ? "" : " ", e->Stream,
                  e->Offset, e->Type, e->Usage, e->UsageIndex);
    text += item;
    list.push_back(*e);
  }
  // Logged before the checks, so a refused declaration shows up in the log too.
  Note("CreateVertexDeclaration(%s)", text.c_str());
  for (const D3DVERTEXELEMENT9& e : list) {
    char what[96];
    if (e.Stream >= kMaxStreams || e.Method != D3DDECLMETHOD_DEFAULT) return D3DERR_INVALIDCALL;
    if (!SupportedElementType(e.Type)) {
      std::snprintf(what, sizeof(what), "vertex element type %u", e.Type);
      WarnUnsupportedOnce(what);
      return D3DERR_INVALIDCALL;
    }
    if (!SupportedElementUsage(e)) {
      std::snprintf(what, sizeof(what), "vertex element usage %u index %u", e.Usage,
                    e.UsageIndex);
      WarnUnsupportedOnce(what);
      return D3DERR_INVALIDCALL;
    }
  }
  *declaration = new CVertexDeclaration9(this, std::move(list));
  return D3D_OK;
}

// Decodes the tokens once, at creation. The decoder also reports how many tokens the program has,
// because the caller passes no length, and that count decides how much is copied into the shader
// object.
HRESULT CDeviceBase::CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) {
  Note("CreateVertexShader()");
  if (!function || !shader) return D3DERR_INVALIDCALL;
  SVertexProgram program;
  size_t count = 0;
  std::string error;
  if (!DecodeVertexShader(function, &program, &count, &error)) {
    WarnUnsupportedOnce(("vertex shader: " + error).c_str());
    return D3DERR_INVALIDCALL;
  }
  *shader = new CVertexShader9(this, std::vector<DWORD>(function, function + count),
                               std::move(program));
  return D3D_OK;
}

HRESULT CDeviceBase::CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) {
  Note("CreateQuery(%d)", int(type));
  // Comes before the null test, so asking about an unsupported type with a null pointer gets
  // D3DERR_NOTAVAILABLE and not D3D_OK.
  if (type != D3DQUERYTYPE_EVENT) {
    WarnUnsupportedOnce("a query other than D3DQUERYTYPE_EVENT");
    return D3DERR_NOTAVAILABLE;
  }
  if (!query) return D3D_OK;  // Direct3D's way of asking whether the type exists
  *query = new CQuery9(this);
  return D3D_OK;
}

HRESULT CDeviceBase::BeginScene() {
  Note("BeginScene()");
  if (m_inScene) return D3DERR_INVALIDCALL;
  m_inScene = true;
  return D3D_OK;
}

HRESULT CDeviceBase::EndScene() {
  Note("EndScene()");
  if (!m_inScene) return D3DERR_INVALIDCALL;
  m_inScene = false;
  return D3D_OK;
}

HRESULT CDeviceBase::Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float z,
                           DWORD stencil) {
  Note("Clear(%u, 0x%x, 0x%08X, %g, %u)", count, flags, color, double(z), stencil);
  // A count without rectangles or an unknown flag bit is refused. A count of 0 is the normal way
  // to clear without a rectangle list.
  if ((count && !rects) || (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL))) {
    return D3DERR_INVALIDCALL;
  }
  if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !m_parameters.EnableAutoDepthStencil) {
    return D3DERR_INVALIDCALL;
  }
  // A lost device accepts the call and does nothing, as Draw does, so a frame can run to its end
  // and the caller learns of the loss from Present.
  if (m_lost != ELost::Ok) return D3D_OK;
  return BackEndClear(count, rects, flags, color, z, stencil);
}

// The viewport must have an area and lie inside the back buffer: at a width of 800, X 700 with
// Width 200 is refused because it would end at 900. A refused call keeps the former viewport.
HRESULT CDeviceBase::SetViewport(const D3DVIEWPORT9* viewport) {
  if (!viewport) return D3DERR_INVALIDCALL;
  Note("SetViewport(%u, %u, %u, %u)", viewport->X, viewport->Y, viewport->Width,
       viewport->Height);
  if (viewport->Width == 0 || viewport->Height == 0 ||
      viewport->X + viewport->Width > m_parameters.BackBufferWidth ||
      viewport->Y + viewport->Height > m_parameters.BackBufferHeight) {
    return D3DERR_INVALIDCALL;
  }
  m_state.viewport = *viewport;
  return D3D_OK;
}

HRESULT CDeviceBase::GetViewport(D3DVIEWPORT9* viewport) {
  if (!viewport) return D3DERR_INVALIDCALL;
  *viewport = m_state.viewport;
  return D3D_OK;
}

// The one mapping from a transform id to its storage, shared by SetTransform and GetTransform. Ids
// without storage, such as the further world matrices of vertex blending, give null.
D3DMATRIX* CDeviceBase::TransformSlot(D3DTRANSFORMSTATETYPE state) {
  if (state == D3DTS_WORLD) return &m_state.world;
  if (state == D3DTS_VIEW) return &m_state.view;
  if (state == D3DTS_PROJECTION) return &m_state.projection;
  if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7) {
    // The eight texture transform ids are consecutive, so the difference is the stage:
    // D3DTS_TEXTURE3 gives index 3.
    return &m_state.texture[state - D3DTS_TEXTURE0];
  }
  return nullptr;
}

HRESULT CDeviceBase::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  if (matrix) {
    // The sixteen floats lie one after another, row by row, so they can be indexed from the first
    // member.
    const float* f = &matrix->_11;
    Note("SetTransform(%d, [%g %g %g %g | %g %g %g %g | %g %g %g %g | %g %g %g %g])", int(state),
         f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13],
         f[14], f[15]);
  }
  D3DMATRIX* slot = TransformSlot(state);
  if (!matrix) return D3DERR_INVALIDCALL;
  if (!slot) {
    char what[48];
    std::snprintf(what, sizeof(what), "transform %d", int(state));
    WarnUnsupportedOnce(what);
    return D3DERR_INVALIDCALL;
  }
  *slot = *matrix;
  return D3D_OK;
}

HRESULT CDeviceBase::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  D3DMATRIX* slot = TransformSlot(state);
  if (!matrix || !slot) return D3DERR_INVALIDCALL;
  *matrix = *slot;
  return D3D_OK;
}

HRESULT CDeviceBase::SetMaterial(const D3DMATERIAL9* material) {
  if (!material) return D3DERR_INVALIDCALL;
  const D3DMATERIAL9& m = *material;
  Note("SetMaterial(D %g %g %g %g, A %g %g %g %g, S %g %g %g %g, E %g %g %g %g, P %g)",
       m.Diffuse.r, m.Diffuse.g, m.Diffuse.b, m.Diffuse.a, m.Ambient.r, m.Ambient.g, m.Ambient.b,
       m.Ambient.a, m.Specular.r, m.Specular.g, m.Specular.b, m.Specular.a, m.Emissive.r,
       m.Emissive.g, m.Emissive.b, m.Emissive.a, m.Power);
  m_state.material = m;
  return D3D_OK;
}

HRESULT CDeviceBase::GetMaterial(D3DMATERIAL9* material) {
  if (!material) return D3DERR_INVALIDCALL;
  *material = m_state.material;
  return D3D_OK;
}

HRESULT CDeviceBase::SetLight(DWORD index, const D3DLIGHT9* light) {
  if (!light) return D3DERR_INVALIDCALL;
  Note("SetLight(%u, type %d)", index, int(light->Type));
  // The light types run from point (1) over spot (2) to directional (3), so two comparisons reject
  // anything else. A negative range is refused as well.
  if (light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL || light->Range < 0) {
    return D3DERR_INVALIDCALL;
  }
  // Setting a known index again replaces only its description. Whether the light is on stays as it
  // was.
  if (SLightSlot* found = FindLight(index)) {
    found->light = *light;
    return D3D_OK;
  }
  SLightSlot slot;
  slot.index = index;
  slot.light = *light;
  m_state.lights.push_back(slot);
  return D3D_OK;
}

// Light indices may be any number, so the lights are kept as a list and searched rather than used
// as array positions. The pointer points into the vector and is valid only until the next light is
// added.
SLightSlot* CDeviceBase::FindLight(DWORD index) {
  for (SLightSlot& slot : m_state.lights) {
    if (slot.index == index) return &slot;
  }
  return nullptr;
}

HRESULT CDeviceBase::GetLight(DWORD index, D3DLIGHT9* light) {
  SLightSlot* found = FindLight(index);
  if (!light || !found) return D3DERR_INVALIDCALL;
  *light = found->light;
  return D3D_OK;
}

HRESULT CDeviceBase::LightEnable(DWORD index, BOOL enable) {
  Note("LightEnable(%u, %d)", index, enable ? 1 : 0);
  SLightSlot* found = FindLight(index);
  if (!found) {
    // Direct3D enables a light never set with its default parameters: a white directional one.
    SLightSlot slot;
    slot.index = index;
    slot.light.Type = D3DLIGHT_DIRECTIONAL;
    slot.light.Diffuse = {1, 1, 1, 0};
    slot.light.Direction = {0, 0, 1};
    m_state.lights.push_back(slot);
    // Taken after the slot is stored, so that switching the light on below changes the stored
    // entry and not the local copy.
    found = &m_state.lights.back();
  }
  // The limit matters only when a light goes from off to on. Enabling one that is already on, or
  // disabling one, always passes, even with the full number lit.
  if (enable && !found->enabled) {
    int enabled = 0;
    for (const SLightSlot& slot : m_state.lights) enabled += slot.enabled ? 1 : 0;
    if (enabled >= kMaxLights) {
      WarnUnsupportedOnce("more than 8 lights enabled at once");
      return D3DERR_INVALIDCALL;
    }
  }
  found->enabled = enable != FALSE;
  return D3D_OK;
}

HRESULT CDeviceBase::GetLightEnable(DWORD index, BOOL* enable) {
  SLightSlot* found = FindLight(index);
  if (!enable || !found) return D3DERR_INVALIDCALL;
  *enable = found->enabled ? TRUE : FALSE;
  return D3D_OK;
}

// Common end of the three state setters. A value is written only if the state table knows the id
// and accepts the value; otherwise the old value stays and a warning tells an unknown id from a
// refused value.
HRESULT CDeviceBase::StoreState(EStateKind kind, DWORD id, DWORD value, DWORD* slot) {
  const SStateInfo* info = FindState(kind, id);
  if (!info || !info->accepts(value)) {
    WarnUnsupportedState(kind, id, value, info != nullptr);
    return D3DERR_INVALIDCALL;
  }
  *slot = value;
  return D3D_OK;
}

// Reads back what StoreState or the defaults wrote. An id that is not in the table is refused,
// though its slot exists.
HRESULT CDeviceBase::ReadState(EStateKind kind, DWORD id, const DWORD* slot, DWORD* value) {
  if (!value || !FindState(kind, id)) return D3DERR_INVALIDCALL;
  *value = *slot;
  return D3D_OK;
}

HRESULT CDeviceBase::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  Note("SetRenderState(%s, %u)", StateName(EStateKind::Render, state), value);
  // The slot's address is worked out before the id has been checked, so the mask keeps the index
  // within 0 to 255. StoreState looks up the unmasked id before it writes. The stage and sampler
  // setters do the same with their own masks.
  return StoreState(EStateKind::Render, state, value, &m_state.render[state & 0xFF]);
}

HRESULT CDeviceBase::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  return ReadState(EStateKind::Render, state, &m_state.render[state & 0xFF], value);
}

// The binding takes no reference, so the caller has to keep the texture alive while it is bound;
// ForgetObject clears the binding when the object goes. Null unbinds the stage.
HRESULT CDeviceBase::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
  Note("SetTexture(%u, %s)", stage, texture ? "texture" : "null");
  if (stage >= kMaxStages) return D3DERR_INVALIDCALL;
  // Every texture is one of this layer's 2D textures (the only kind CreateTexture makes).
  m_state.textures[stage] = static_cast<CTexture9*>(static_cast<IDirect3DTexture9*>(texture));
  return D3D_OK;
}

HRESULT CDeviceBase::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
  if (!texture || stage >= kMaxStages) return D3DERR_INVALIDCALL;
  *texture = m_state.textures[stage];
  // Unlike the binding, the pointer handed out carries a reference that the caller must release.
  // An empty stage gives null and still succeeds.
  if (*texture) (*texture)->AddRef();
  return D3D_OK;
}

HRESULT CDeviceBase::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                          DWORD value) {
  Note("SetTextureStageState(%u, %s, %u)", stage, StateName(EStateKind::TextureStage, type),
       value);
  if (stage >= kMaxStages) return D3DERR_INVALIDCALL;
  return StoreState(EStateKind::TextureStage, type, value, &m_state.stage[stage][type & 31]);
}

HRESULT CDeviceBase::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                          DWORD* value) {
  if (stage >= kMaxStages) return D3DERR_INVALIDCALL;
  return ReadState(EStateKind::TextureStage, type, &m_state.stage[stage][type & 31], value);
}

HRESULT CDeviceBase::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  Note("SetSamplerState(%u, %s, %u)", sampler, StateName(EStateKind::Sampler, type), value);
  if (sampler >= kMaxStages) return D3DERR_INVALIDCALL;
  return StoreState(EStateKind::Sampler, type, value, &m_state.sampler[sampler][type & 15]);
}

HRESULT CDeviceBase::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
  if (sampler >= kMaxStages) return D3DERR_INVALIDCALL;
  return ReadState(EStateKind::Sampler, type, &m_state.sampler[sampler][type & 15], value);
}

// Null is accepted here, but Draw then refuses to draw until a declaration is set again.
HRESULT CDeviceBase::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
  Note("SetVertexDeclaration(%s)", declaration ? "declaration" : "null");
  m_state.declaration = static_cast<CVertexDeclaration9*>(declaration);
  return D3D_OK;
}

// Offset and stride are stored as given, without comparing them with the buffer's size. Like the
// textures, the buffer is bound without a reference.
HRESULT CDeviceBase::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset,
                                     UINT stride) {
  Note("SetStreamSource(%u, %s, %u, %u)", stream, buffer ? "buffer" : "null", offset, stride);
  if (stream >= kMaxStreams) return D3DERR_INVALIDCALL;
  m_state.streams[stream].buffer = static_cast<CVertexBuffer9*>(buffer);
  m_state.streams[stream].offset = offset;
  m_state.streams[stream].stride = stride;
  return D3D_OK;
}

HRESULT CDeviceBase::SetVertexShader(IDirect3DVertexShader9* shader) {
  Note("SetVertexShader(%s)", shader ? "shader" : "null");
  m_state.shader = static_cast<CVertexShader9*>(shader);
  return D3D_OK;
}

// Constants are registers of four floats: start 4 with count 2 copies 8 floats into registers 4
// and 5. Start plus count may reach kMaxShaderConstants but not pass it.
HRESULT CDeviceBase::SetVertexShaderConstantF(UINT start, const float* data, UINT count) {
  Note("SetVertexShaderConstantF(%u, %u)", start, count);
  if (!data || start + count > kMaxShaderConstants) return D3DERR_INVALIDCALL;
  std::memcpy(m_state.constants[start], data, count * 4 * sizeof(float));
  return D3D_OK;
}

HRESULT CDeviceBase::GetVertexShaderConstantF(UINT start, float* data, UINT count) {
  if (!data || start + count > kMaxShaderConstants) return D3DERR_INVALIDCALL;
  std::memcpy(data, m_state.constants[start], count * 4 * sizeof(float));
  return D3D_OK;
}

// All draw calls end here, so the checks for a scene, a declaration and a primitive type are made
// once. The request is passed by value, which lets the vertex count be filled in without changing
// the caller's copy.
HRESULT CDeviceBase::Draw(SDrawRequest request, UINT primitiveCount) {
  request.vertexCount = VertexCount(request.type, primitiveCount);
  if (request.vertexCount == 0 || !m_inScene || !m_state.declaration) {
    // Only a missing declaration inside a scene gets the warning; a draw outside a scene just
    // fails.
    if (!m_state.declaration && m_inScene) {
      WarnUnsupportedOnce("drawing without a vertex declaration (flexible vertex formats)");
    }
    return D3DERR_INVALIDCALL;
  }
  if (request.type == D3DPT_POINTLIST) {
    WarnUnsupportedOnce("D3DPT_POINTLIST");
    return D3DERR_INVALIDCALL;
  }
  // Reports success without drawing, so losing the device in mid-frame doesn't turn into a row of
  // draw errors. Invalid calls have already been refused above.
  if (m_lost != ELost::Ok) return D3D_OK;
  return BackEndDraw(request);
}

HRESULT CDeviceBase::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT count) {
  Note("DrawPrimitive(%d, %u, %u)", int(type), startVertex, count);
  SDrawRequest request;
  request.type = type;
  request.startVertex = startVertex;
  return Draw(request, count);
}

HRESULT CDeviceBase::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data,
                                     UINT stride) {
  Note("DrawPrimitiveUP(%d, %u, %u)", int(type), count, stride);
  if (!data || stride == 0) return D3DERR_INVALIDCALL;
  SDrawRequest request;
  request.type = type;
  request.userVertices = data;
  request.userStride = stride;
  HRESULT hr = Draw(request, count);
  // Drawing from caller memory takes the place of stream 0, so the former buffer is unbound even
  // if the draw failed. Call SetStreamSource again before the next DrawPrimitive. A call refused
  // for its arguments returns earlier and keeps the binding.
  m_state.streams[0] = SStream();
  return hr;
}

// The lowest vertex index is ignored and the vertex count only goes into the log. Draw works out
// the request's count from the primitives, so here it is the number of indices: a quad of two
// listed triangles gives 6, though it has only 4 vertices.
HRESULT CDeviceBase::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT, UINT vertexCount,
                                            UINT count, const void* indices,
                                            D3DFORMAT indexFormat, const void* vertices,
                                            UINT stride) {
  Note("DrawIndexedPrimitiveUP(%d, %u, %u, %d, %u)", int(type), vertexCount, count,
       int(indexFormat), stride);
  if (!indices || !vertices || stride == 0 ||
      (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32)) {
    return D3DERR_INVALIDCALL;
  }
  SDrawRequest request;
  request.type = type;
  request.userVertices = vertices;
  request.userStride = stride;
  request.indices = indices;
  // Tells the back end whether the indices are 16 or 32 bits wide; the check above lets no other
  // format through.
  request.indexFormat = indexFormat;
  HRESULT hr = Draw(request, count);
  m_state.streams[0] = SStream();
  return hr;
}

}  // namespace zeld3d9
