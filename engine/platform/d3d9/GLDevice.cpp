// The OpenGL back end: context, back buffer, clear, present, read-back and fences.
#include "platform/d3d9/GLDevice.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/d3d9/D3D9Conventions.h"
#include "platform/d3d9/D3D9StateTable.h"
#include "platform/os/LogHook.h"
#include "platform/os/NativeWindow.h"
#include "platform/os/UnpinnedScope.h"

namespace zeld3d9 {

namespace {

GLenum ColorFormat(D3DFORMAT format) {
  // Formats without alpha read a destination alpha of 1, as in Direct3D.
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_A8B8G8R8: return GL_RGBA8;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5: return GL_RGB5;
    default: return GL_RGB8;
  }
  return GL_RGB8;
}

bool SupportedBackBufferFormat(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8R8G8B8:
    case D3DFMT_R8G8B8:
    case D3DFMT_X8B8G8R8:
    case D3DFMT_A8B8G8R8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5: return true;
    default: return false;
  }
  return false;
}

GLenum DepthFormat(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_D24S8: return GL_DEPTH24_STENCIL8;
    case D3DFMT_D24X8:
    case D3DFMT_D32: return GL_DEPTH_COMPONENT24;
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D15S1: return GL_DEPTH_COMPONENT16;
    default: return 0;
  }
  return 0;
}

}  // namespace

CGLDevice::CGLDevice(IDirect3D9* d3d, const D3DPRESENT_PARAMETERS& parameters,
                     SDL_Window* window)
    : CDeviceBase(d3d, parameters, nullptr), m_window(window) {}

CGLDevice* CGLDevice::Create(IDirect3D9* d3d, HWND window, const D3DPRESENT_PARAMETERS& in,
                             std::string* error) {
  SDL_Window* sdlWindow = zelos::ToSdlWindow(window ? window : in.hDeviceWindow);
  if (!sdlWindow) {
    *error = "no window";
    return nullptr;
  }
  if (!(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_OPENGL)) {
    *error = "the window was not made for OpenGL";
    return nullptr;
  }
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(sdlWindow, &width, &height);
  D3DPRESENT_PARAMETERS parameters = Complete(in, width, height);
  parameters.hDeviceWindow = zelos::FromSdlWindow(sdlWindow);
  if (!SupportedBackBufferFormat(parameters.BackBufferFormat) ||
      (parameters.EnableAutoDepthStencil && !DepthFormat(parameters.AutoDepthStencilFormat))) {
    *error = "back-buffer or depth format";
    return nullptr;
  }
  CGLDevice* device = new CGLDevice(d3d, parameters, sdlWindow);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  {
    // A context may start the renderer's threads, which keep the processors they start with.
    zelos::CUnpinnedScope unpinned;
    device->m_context = SDL_GL_CreateContext(sdlWindow);
  }
  const char* missing = "";
  if (!device->m_context) {
    *error = std::string("context: ") + SDL_GetError();
  } else if (!device->gl.Load(&missing)) {
    *error = std::string("OpenGL entry point ") + missing;
  } else if (device->ReadWindowBuffers(), device->SetUpBackBuffer(parameters, error)) {
    if (device->gl.ProvokingVertex) device->gl.ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    device->gl.Disable(GL_DITHER);
    device->gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    device->gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!device->m_toWindow) device->WarmUpPresent();
    device->FindCopySubBuffer();
    device->WarmUpVertexArrays();
    device->WarmUpDraw();
    return device;
  }
  device->Release();
  return nullptr;
}

CGLDevice::~CGLDevice() {
  if (!m_context) return;
  if (MakeCurrent()) {
    for (auto& entry : m_programs) {
      for (auto& program : entry.second) gl.DeleteProgram(program->program);
    }
    DeleteBackBuffer();
    gl.DeleteTextures(kMaxStages, m_standIns);
    for (const SSpareTexture& spare : m_spareTextures) gl.DeleteTextures(1, &spare.name);
    if (m_standInBuffer) gl.DeleteBuffers(1, &m_standInBuffer);
  }
  SDL_GL_DeleteContext(m_context);
}

bool CGLDevice::MakeCurrent() {
  if (SDL_GL_GetCurrentContext() == m_context) return true;
  return SDL_GL_MakeCurrent(m_window, m_context) == 0;
}

bool CGLDevice::CreateBackBuffer(const D3DPRESENT_PARAMETERS& p, std::string* error) {
  gl.GenFramebuffers(1, &m_framebuffer);
  gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  gl.GenRenderbuffers(1, &m_colorBuffer);
  gl.BindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
  gl.RenderbufferStorage(GL_RENDERBUFFER, ColorFormat(p.BackBufferFormat),
                         GLsizei(p.BackBufferWidth), GLsizei(p.BackBufferHeight));
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                             m_colorBuffer);
  if (p.EnableAutoDepthStencil) {
    GLenum depth = DepthFormat(p.AutoDepthStencilFormat);
    gl.GenRenderbuffers(1, &m_depthBuffer);
    gl.BindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
    gl.RenderbufferStorage(GL_RENDERBUFFER, depth, GLsizei(p.BackBufferWidth),
                           GLsizei(p.BackBufferHeight));
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                               m_depthBuffer);
    if (depth == GL_DEPTH24_STENCIL8) {
      gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                 m_depthBuffer);
    }
  }
  if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    *error = "incomplete back buffer";
    DeleteBackBuffer();
    return false;
  }
  m_shadow.framebuffer = m_framebuffer;
  return true;
}

void CGLDevice::DeleteBackBuffer() {
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  m_shadow.framebuffer = 0;
  if (m_framebuffer) gl.DeleteFramebuffers(1, &m_framebuffer);
  if (m_colorBuffer) gl.DeleteRenderbuffers(1, &m_colorBuffer);
  if (m_depthBuffer) gl.DeleteRenderbuffers(1, &m_depthBuffer);
  m_framebuffer = m_colorBuffer = m_depthBuffer = 0;
}

void CGLDevice::ReadWindowBuffers() {
  SWindowBuffers& w = m_windowBuffers;
  // An entry point may be there without the extension behind it.
  if (!SDL_GL_ExtensionSupported("GL_ARB_clip_control")) gl.ClipControl = nullptr;
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  m_shadow.framebuffer = 0;
  gl.GetIntegerv(GL_RED_BITS, &w.red);
  gl.GetIntegerv(GL_GREEN_BITS, &w.green);
  gl.GetIntegerv(GL_BLUE_BITS, &w.blue);
  gl.GetIntegerv(GL_ALPHA_BITS, &w.alpha);
  gl.GetIntegerv(GL_DEPTH_BITS, &w.depth);
  gl.GetIntegerv(GL_STENCIL_BITS, &w.stencil);
  gl.GetIntegerv(GL_SAMPLE_BUFFERS, &w.samples);
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(m_window, &width, &height);
  w.keptThroughSwap = width > 0 && height > 0;
  // A swap may hand the program another buffer (whose pixels are then some older frame's or
  // none): two pictures of different near-black blues, each swapped and read back at three
  // places, tell a back buffer that keeps what was swapped. Nothing is drawn yet, so the window
  // shows black as a new window does; the swaps do not wait for the display.
  SDL_GL_SetSwapInterval(0);
  gl.Disable(GL_SCISSOR_TEST);
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const int at[3][2] = {{0, 0}, {width / 2, height / 2}, {width - 1, height - 1}};
  for (int blue = 1; blue <= 2 && w.keptThroughSwap; ++blue) {
    gl.ClearColor(0.0f, 0.0f, float(blue) / 255.0f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(m_window);
    for (const auto& point : at) {
      uint8_t pixel[4] = {0, 0, 0, 0};
      gl.ReadPixels(point[0], point[1], 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, pixel);
      w.keptThroughSwap = w.keptThroughSwap && pixel[0] == blue && pixel[1] == 0 && pixel[2] == 0;
    }
  }
  while (gl.GetError() != GL_NO_ERROR) w.keptThroughSwap = false;
}

bool CGLDevice::WindowHolds(const D3DPRESENT_PARAMETERS& p) const {
  const SWindowBuffers& w = m_windowBuffers;
  if (!gl.ClipControl || !w.keptThroughSwap || w.samples != 0 || w.red != 8 || w.green != 8 || w.blue != 8) {
    return false;
  }
  switch (p.BackBufferFormat) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R8G8B8:
    case D3DFMT_X8B8G8R8:
      // Without alpha the destination alpha reads 1.
      if (w.alpha != 0) return false;
      break;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_A8B8G8R8:
      if (w.alpha != 8) return false;
      break;
    default: return false;
  }
  if (!p.EnableAutoDepthStencil) return w.depth == 0;
  // A deeper window depth buffer keeps the depth order of a shallower one.
  const GLenum depth = DepthFormat(p.AutoDepthStencilFormat);
  if (w.depth < (depth == GL_DEPTH_COMPONENT16 ? 16 : 24)) return false;
  return depth != GL_DEPTH24_STENCIL8 || w.stencil >= 8;
}

bool CGLDevice::FrameToWindow(const D3DPRESENT_PARAMETERS& p) const {
  if (!m_windowHolds || m_partialPresent) return false;
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(m_window, &width, &height);
  return UINT(width) == p.BackBufferWidth && UINT(height) == p.BackBufferHeight;
}

bool CGLDevice::SetUpBackBuffer(const D3DPRESENT_PARAMETERS& p, std::string* error) {
  m_windowHolds = WindowHolds(p);
  m_partialPresent = false;
  m_frameOpen = false;
  m_toWindow = m_presentedWindow = FrameToWindow(p);
  if (m_toWindow) {
    ZELOS_LOG_INFO(L"..\\Platform\\D3D9", L"Direct3D 9 layer: %u x %u frames are drawn into the window",
                   p.BackBufferWidth, p.BackBufferHeight);
  } else {
    const SWindowBuffers& w = m_windowBuffers;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    ZELOS_LOG_INFO(L"..\\Platform\\D3D9",
                   L"Direct3D 9 layer: %u x %u frames are drawn into a back buffer of their own and copied "
                   L"into the window (%d x %d, colour %d/%d/%d/%d, depth %d, stencil %d bits%hs%hs)",
                   p.BackBufferWidth, p.BackBufferHeight, width, height, w.red, w.green, w.blue, w.alpha, w.depth,
                   w.stencil,
                   w.keptThroughSwap ? "" : ", not kept through a swap", gl.ClipControl ? "" : ", no clip control");
  }
  if (!m_toWindow && !CreateBackBuffer(p, error)) return false;
  SDL_GL_SetSwapInterval(p.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
  gl.BindFramebuffer(GL_FRAMEBUFFER, m_toWindow ? 0 : m_framebuffer);
  m_shadow.framebuffer = m_toWindow ? 0 : m_framebuffer;
  SetClipOrigin();
  return true;
}

void CGLDevice::SetClipOrigin() {
  const GLenum origin = m_toWindow ? GL_UPPER_LEFT : GL_LOWER_LEFT;
  if (origin == m_clipOrigin || !gl.ClipControl) return;
  gl.ClipControl(origin, GL_NEGATIVE_ONE_TO_ONE);
  m_clipOrigin = origin;
}

bool CGLDevice::BindTarget(bool open) {
  if (!m_frameOpen) m_toWindow = FrameToWindow(Parameters());
  if (!m_toWindow && !m_framebuffer) {
    std::string error;
    if (!CreateBackBuffer(Parameters(), &error)) {
      ZELOS_LOG_ERROR(L"..\\Platform\\D3D9", L"Direct3D 9 layer: no back buffer for the frame (%hs)",
                      error.c_str());
      return false;
    }
  }
  m_frameOpen = m_frameOpen || open;
  BindFramebuffer(m_toWindow ? 0 : m_framebuffer);
  SetClipOrigin();
  return true;
}

bool CGLDevice::CopyWindowToBackBuffer() {
  if (!m_framebuffer) {
    std::string error;
    if (!CreateBackBuffer(Parameters(), &error)) return false;
  }
  const D3DPRESENT_PARAMETERS& p = Parameters();
  const GLint width = GLint(p.BackBufferWidth), height = GLint(p.BackBufferHeight);
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
  gl.Disable(GL_SCISSOR_TEST);
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  for (GLboolean& on : m_shadow.colorMask) on = GL_TRUE;
  // The window's rows run up, the back buffer's down.
  gl.BlitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  return true;
}

void CGLDevice::WindowSize(HWND window, int* width, int* height) {
  SDL_Window* sdlWindow = window ? zelos::ToSdlWindow(window) : m_window;
  SDL_GL_GetDrawableSize(sdlWindow, width, height);
}

HRESULT CGLDevice::BackEndReset(const D3DPRESENT_PARAMETERS& parameters) {
  if (!MakeCurrent()) return D3DERR_DRIVERINTERNALERROR;
  if (zelos::ToSdlWindow(parameters.hDeviceWindow) != m_window) {
    WarnUnsupportedOnce("a reset onto another window");
    return D3DERR_INVALIDCALL;
  }
  if (!SupportedBackBufferFormat(parameters.BackBufferFormat) ||
      (parameters.EnableAutoDepthStencil && !DepthFormat(parameters.AutoDepthStencilFormat))) {
    return D3DERR_INVALIDCALL;
  }
  DeleteBackBuffer();
  m_shadow.valid = false;
  ForgetRecord();
  m_lastTarget = 0;
  m_windowCurrent = false;
  std::string error;
  if (!SetUpBackBuffer(parameters, &error)) return D3DERR_OUTOFVIDEOMEMORY;
  if (!m_toWindow) WarmUpPresent();
  return D3D_OK;
}

HRESULT CGLDevice::BackEndClear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color,
                                float z, DWORD stencil) {
  if (!MakeCurrent()) return D3DERR_DRIVERINTERNALERROR;
  if (!BindTarget(true)) return D3DERR_OUTOFVIDEOMEMORY;
  if (RecordingFrame()) {
    RecordClear(count, rects, flags, color, z, stencil);
  } else {
    ClearNow(count, rects, flags, color, z, stencil, State().viewport, nullptr);
  }
  return D3D_OK;
}

void CGLDevice::ClearNow(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float z,
                         DWORD stencil, const D3DVIEWPORT9& v, const RECT* box) {
  GLbitfield mask = 0;
  if (flags & D3DCLEAR_TARGET) {
    float c[4];
    UnpackColor(color, c);
    gl.ClearColor(c[0], c[1], c[2], c[3]);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    for (GLboolean& on : m_shadow.colorMask) on = GL_TRUE;
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & D3DCLEAR_ZBUFFER) {
    gl.ClearDepth(z);
    gl.DepthMask(GL_TRUE);
    m_shadow.depthMask = GL_TRUE;
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (flags & D3DCLEAR_STENCIL) {
    gl.ClearStencil(GLint(stencil));
    mask |= GL_STENCIL_BUFFER_BIT;
  } else if ((flags & D3DCLEAR_ZBUFFER) && m_toWindow && m_windowBuffers.stencil > 0 &&
             DepthFormat(Parameters().AutoDepthStencilFormat) != GL_DEPTH24_STENCIL8) {
    // The window's depth buffer has a stencil that a back buffer without one never uses:
    // cleared with the depth, the buffer is written whole instead of around the stencil bits.
    gl.ClearStencil(0);
    mask |= GL_STENCIL_BUFFER_BIT;
  }
  // Direct3D clears the viewport, or the given rectangles within it (and within the box a
  // recorded frame is drawn again in); in the window they are turned over.
  gl.Enable(GL_SCISSOR_TEST);
  const RECT viewport = {LONG(v.X), LONG(v.Y), LONG(v.X + v.Width), LONG(v.Y + v.Height)};
  for (DWORD i = 0; i < (count ? count : 1); ++i) {
    RECT r = count ? rects[i] : viewport;
    const RECT* within[2] = {&viewport, box};
    for (const RECT* w : within) {
      if (!w) continue;
      r.left = r.left > w->left ? r.left : w->left;
      r.top = r.top > w->top ? r.top : w->top;
      r.right = r.right < w->right ? r.right : w->right;
      r.bottom = r.bottom < w->bottom ? r.bottom : w->bottom;
    }
    if (r.right <= r.left || r.bottom <= r.top) continue;
    Scissor(r);
    gl.Clear(mask);
  }
  if (box) {
    Scissor(*box);
  } else {
    gl.Disable(GL_SCISSOR_TEST);
  }
}

HRESULT CGLDevice::BackEndPresent(const RECT* destination) {
  if (!MakeCurrent()) return D3DERR_DRIVERINTERNALERROR;
  int windowWidth = 0, windowHeight = 0;
  SDL_GL_GetDrawableSize(m_window, &windowWidth, &windowHeight);
  const bool whole = !destination || (destination->left == 0 && destination->top == 0 &&
                                      destination->right == windowWidth &&
                                      destination->bottom == windowHeight);
  const bool fresh = !m_frameOpen || ResolveFrame();
  if (!m_frameOpen) m_redrawn.clear();
  // A frame equal to the one the window shows whole is not shown again (but now and then, in
  // case the window's pixels were lost).
  const int kMostUnchanged = 60;
  if (!fresh && whole && !m_partialPresent && m_unchangedPresents < kMostUnchanged) {
    ++m_unchangedPresents;
    m_frameOpen = false;
    return D3D_OK;
  }
  m_unchangedPresents = 0;
  if (whole && PresentRedrawn()) {
    m_frameOpen = false;
    const GLuint bound = m_toWindow ? 0 : m_framebuffer;
    gl.BindFramebuffer(GL_FRAMEBUFFER, bound);
    m_shadow.framebuffer = bound;
    return D3D_OK;
  }
  m_presentsSinceSwap = 0;
  m_windowCurrent = whole;
  bool presentedWindow = m_toWindow;
  if (!m_toWindow) {
    BlitToWindow(destination);
  } else if (!whole && CopyWindowToBackBuffer()) {
    // A frame shown in a part of the window: the window is blanked around it, and the frames
    // after it are drawn into the back buffer object until one is shown in the whole window.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    BlitToWindow(destination);
    presentedWindow = false;
  }
  m_partialPresent = !whole;
  SDL_GL_SwapWindow(m_window);
  m_presentedWindow = presentedWindow;
  m_frameOpen = false;
  const GLuint bound = m_toWindow ? 0 : m_framebuffer;
  gl.BindFramebuffer(GL_FRAMEBUFFER, bound);
  m_shadow.framebuffer = bound;
  // The first frame (a logo) draws little: the memory for frames that draw much is taken once
  // it shows, not before it.
  if (!m_frameMemoryWarm) {
    m_frameMemoryWarm = true;
    WarmUpFrameMemory();
  }
  return D3D_OK;
}

void CGLDevice::FindCopySubBuffer() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(m_window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // The X library and the GL library's X entry points are in the process already (SDL's).
  using QueryExtensions = const char* (*)(void* display, int screen);
  using DefaultScreen = int (*)(void* display);
  auto query = reinterpret_cast<QueryExtensions>(dlsym(RTLD_DEFAULT, "glXQueryExtensionsString"));
  auto screen = reinterpret_cast<DefaultScreen>(dlsym(RTLD_DEFAULT, "XDefaultScreen"));
  if (!query || !screen) return;
  const char* extensions = query(info.info.x11.display, screen(info.info.x11.display));
  if (!extensions || !std::strstr(extensions, "GLX_MESA_copy_sub_buffer")) return;
  m_copySubBuffer = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
  m_display = info.info.x11.display;
  m_drawable = info.info.x11.window;
  if (m_copySubBuffer) {
    ZELOS_LOG_INFO(L"..\\Platform\\D3D9",
                   L"Direct3D 9 layer: a frame that changed in part is shown by copying what changed into the window");
  }
}

bool CGLDevice::PresentRedrawn() {
  // Now and then the whole window goes again, should its pixels have been lost.
  const int kMostCopies = 60;
  if (!m_copySubBuffer || !m_windowCurrent || m_partialPresent || m_redrawn.empty() ||
      m_presentsSinceSwap >= kMostCopies) {
    return false;
  }
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(m_window, &width, &height);
  const D3DPRESENT_PARAMETERS& p = Parameters();
  if (UINT(width) != p.BackBufferWidth || UINT(height) != p.BackBufferHeight) return false;
  if (!m_toWindow) {
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.Disable(GL_SCISSOR_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    for (GLboolean& on : m_shadow.colorMask) on = GL_TRUE;
    // The back buffer's rows run down, the window's up.
    for (const RECT& r : m_redrawn) {
      gl.BlitFramebuffer(r.left, r.top, r.right, r.bottom, r.left, height - r.top, r.right, height - r.bottom,
                         GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
  }
  for (const RECT& r : m_redrawn) {
    m_copySubBuffer(m_display, m_drawable, int(r.left), height - int(r.bottom), int(r.right - r.left),
                    int(r.bottom - r.top));
  }
  ++m_presentsSinceSwap;
  m_presentedWindow = m_toWindow;
  return true;
}

void CGLDevice::BlitToWindow(const RECT* destination) {
  int windowWidth = 0, windowHeight = 0;
  SDL_GL_GetDrawableSize(m_window, &windowWidth, &windowHeight);
  RECT d;
  d.right = windowWidth;
  d.bottom = windowHeight;
  if (destination) d = *destination;
  const D3DPRESENT_PARAMETERS& p = Parameters();
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  gl.Disable(GL_SCISSOR_TEST);
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  for (GLboolean& on : m_shadow.colorMask) on = GL_TRUE;
  bool sameSize = LONG(p.BackBufferWidth) == d.right - d.left &&
                  LONG(p.BackBufferHeight) == d.bottom - d.top;
  // The window's rows run up, the back buffer's down: the blit flips.
  gl.BlitFramebuffer(0, 0, GLint(p.BackBufferWidth), GLint(p.BackBufferHeight), d.left,
                     windowHeight - d.top, d.right, windowHeight - d.bottom, GL_COLOR_BUFFER_BIT,
                     sameSize ? GL_NEAREST : GL_LINEAR);
}

void CGLDevice::WarmUpPresent() {
  // The driver makes the window's buffers and its blit program at their first use: a blit
  // into the window's back buffer (not swapped, so nothing shows) moves that out of the first
  // frame.
  BlitToWindow(nullptr);
  gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  m_shadow.framebuffer = m_framebuffer;
}

void CGLDevice::WarmUpVertexArrays() {
  // The driver lays out the vertex arrays one way for their first few changes and another way
  // after them, and readies its vertex processing again for the second layout. A frame changes
  // them far more often than that: the changes are made here, with draws of no vertices, so
  // that the warm-up draws below ready what every later draw uses.
  GLuint buffer = 0;
  gl.GenBuffers(1, &buffer);
  gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
  gl.BufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STATIC_DRAW);
  gl.EnableVertexAttribArray(0);
  for (int change = 0; change < 8; ++change) {
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12 + 4 * (change & 1), nullptr);
    gl.DrawArrays(GL_POINTS, 0, 0);
  }
  gl.DisableVertexAttribArray(0);
  gl.BindBuffer(GL_ARRAY_BUFFER, 0);
  gl.DeleteBuffers(1, &buffer);
  m_enabledAttributes = 0;
  m_shadow.valid = false;
}

void CGLDevice::WarmUpFrameMemory() {
  // The driver keeps a frame's draws in memory it takes at the first frames that draw much, a
  // few megabytes touched page by page. Many triangles, each covering one pixel that a scissor
  // keeps and a colour mask leaves unwritten, make it take that memory now.
  static const char* const kVertex =
      "attribute vec4 aPosition;\n"
      "varying vec4 vFirst;\n"
      "varying vec4 vSecond;\n"
      "void main() {\n"
      "  vFirst = aPosition;\n"
      "  vSecond = aPosition.yxwz;\n"
      "  gl_Position = vec4(aPosition.xy, 0.0, 1.0);\n"
      "}\n";
  static const char* const kFragment =
      "varying vec4 vFirst;\n"
      "varying vec4 vSecond;\n"
      "void main() { gl_FragColor = vFirst + vSecond; }\n";
  const GLuint program = LinkProgram(kVertex, kFragment);
  if (program) {
    // Each triangle covers the whole target; 4,000 of them drawn 8 times.
    const int kTriangles = 4000, kPasses = 8;
    const float corners[12] = {-1, -1, 0, 1, 3, -1, 0, 1, -1, 3, 0, 1};
    std::vector<float> vertices;
    vertices.reserve(size_t(kTriangles) * 12);
    for (int i = 0; i < kTriangles; ++i) vertices.insert(vertices.end(), corners, corners + 12);
    GLuint buffer = 0;
    gl.GenBuffers(1, &buffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                  GL_STATIC_DRAW);
    for (int location = 0; location < kAttributeCount; ++location) {
      if (m_enabledAttributes & (1u << location)) gl.DisableVertexAttribArray(GLuint(location));
    }
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
    gl.UseProgram(program);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(0, 0, 1, 1);
    for (int pass = 0; pass < kPasses; ++pass) gl.DrawArrays(GL_TRIANGLES, 0, kTriangles * 3);
    // Done before the memory is counted as warm: the frame ends and gives its memory back.
    gl.Finish();
    gl.Disable(GL_SCISSOR_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DisableVertexAttribArray(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.DeleteBuffers(1, &buffer);
    gl.UseProgram(0);
    gl.DeleteProgram(program);
  }
  m_enabledAttributes = 0;
  for (GLboolean& on : m_shadow.colorMask) on = GL_TRUE;
  m_shadow.valid = false;
  m_shadow.verticesValid = false;
}

void CGLDevice::WarmUpDraw() {
  // Its shader compiler and rasteriser start at the first draw: one draw of the plainest
  // program (pre-transformed vertices in their diffuse colour), whose vertices all sit at one
  // point, so that nothing is drawn.
  SProgramKey key;
  std::memset(&key, 0, sizeof(key));
  key.pretransformed = 1;
  key.hasColor0 = 1;
  key.stages[0].colorOp = D3DTOP_SELECTARG1;
  key.stages[0].colorArg1 = D3DTA_DIFFUSE;
  key.stages[0].alphaOp = D3DTOP_SELECTARG1;
  key.stages[0].alphaArg1 = D3DTA_DIFFUSE;
  key.stages[1].colorOp = D3DTOP_DISABLE;
  if (SProgram* program = FindProgram(key, nullptr)) EmptyDraw(program->program);
  m_shadow.valid = false;
}

void CGLDevice::EmptyDraw(GLuint program) {
  // No arrays: every vertex is the attributes' constant (0, 0, 0, 1), so the triangle has no
  // area whatever the transforms.
  for (int location = 0; location < kAttributeCount; ++location) {
    if (m_enabledAttributes & (1u << location)) gl.DisableVertexAttribArray(GLuint(location));
    gl.VertexAttrib4f(GLuint(location), 0, 0, 0, 1);
  }
  m_enabledAttributes = 0;
  UseProgram(program);
  SolidFill();
  gl.DrawArrays(GL_TRIANGLES, 0, 3);
}

void CGLDevice::SolidFill() {
  // Filled, a triangle without area has no pixels; as points or lines a driver may give it some.
  if (m_shadow.valid && m_shadow.polygonMode == GL_FILL) return;
  gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  m_shadow.polygonMode = GL_FILL;
}

void CGLDevice::WarmUpTexture(CTexture9* texture) {
  // The driver completes a texture (storage, views, sampling) at its first draw: a
  // pre-transformed draw that samples it on unit 0, as stage 0 samples now, moves that to its
  // upload.
  SProgramKey key;
  std::memset(&key, 0, sizeof(key));
  key.pretransformed = 1;
  key.texCoordSize[0] = 2;
  key.stages[0].colorOp = D3DTOP_SELECTARG1;
  key.stages[0].colorArg1 = D3DTA_TEXTURE;
  key.stages[0].alphaOp = D3DTOP_SELECTARG1;
  key.stages[0].alphaArg1 = D3DTA_TEXTURE;
  key.stages[0].texture = 1;
  key.stages[1].colorOp = D3DTOP_DISABLE;
  SProgram* program = FindProgram(key, nullptr);
  if (!program || !BindTarget(false)) return;
  BindTexture(0, texture->m_backEndName);
  SendSampling(State().sampler[0], texture->m_backEndSampling);
  EmptyDraw(program->program);
}

HRESULT CGLDevice::BackEndReadBack(BYTE* pixels, INT pitch) {
  if (!MakeCurrent()) return D3DERR_DRIVERINTERNALERROR;
  const D3DPRESENT_PARAMETERS& p = Parameters();
  if (pitch != INT(p.BackBufferWidth * 4)) return D3DERR_INVALIDCALL;
  // The frame being drawn, or between frames the one presented last (the window keeps its
  // pixels through the swap, the back buffer object keeps them anyway).
  if (m_frameOpen) DrawRecordedNow();
  const bool fromWindow = m_frameOpen ? m_toWindow : m_presentedWindow;
  if (!fromWindow && !m_framebuffer) {
    std::memset(pixels, 0, size_t(pitch) * p.BackBufferHeight);
    return D3D_OK;
  }
  BindFramebuffer(fromWindow ? 0 : m_framebuffer);
  gl.ReadPixels(0, 0, GLsizei(p.BackBufferWidth), GLsizei(p.BackBufferHeight), GL_BGRA,
                GL_UNSIGNED_BYTE, pixels);
  if (fromWindow) {
    // The window's rows run up: the copy is turned over so that its first row is the top.
    std::vector<BYTE> row(static_cast<size_t>(pitch));
    for (UINT top = 0, bottom = p.BackBufferHeight - 1; top < bottom; ++top, --bottom) {
      BYTE* a = pixels + size_t(pitch) * top;
      BYTE* b = pixels + size_t(pitch) * bottom;
      std::memcpy(row.data(), a, row.size());
      std::memcpy(a, b, row.size());
      std::memcpy(b, row.data(), row.size());
    }
  }
  return gl.GetError() == GL_NO_ERROR ? D3D_OK : D3DERR_DRIVERINTERNALERROR;
}

void* CGLDevice::BackEndIssueFence() {
  if (!MakeCurrent()) return nullptr;
  if (!gl.FenceSync) {
    gl.Finish();
    return nullptr;
  }
  // The frame's commands are handed on first: a threaded GL dispatch then runs them on its own
  // thread while this one goes on, where a fence made at once would run them here.
  gl.Flush();
  return gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

bool CGLDevice::BackEndFenceDone(void* fence, bool flush) {
  if (!MakeCurrent()) return true;
  GLenum result = gl.ClientWaitSync(static_cast<GLsync>(fence),
                                    flush ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, 0);
  return result != GL_TIMEOUT_EXPIRED;
}

bool CGLDevice::BackEndFenceWait(void* fence, DWORD milliseconds) {
  if (!MakeCurrent()) return true;
  GLenum result = gl.ClientWaitSync(static_cast<GLsync>(fence), GL_SYNC_FLUSH_COMMANDS_BIT,
                                    GLuint64(milliseconds) * 1000000u);
  return result != GL_TIMEOUT_EXPIRED;
}

void CGLDevice::BackEndLevelWritten(CTexture9* texture, UINT) {
  if (!MakeCurrent()) return;
  // A frame recorded with the texture's old pixels is drawn with them.
  if (m_frameOpen && RecordUses(texture)) DrawRecordedNow();
  const GLenum unit = m_shadow.valid ? m_shadow.activeUnit : GL_TEXTURE0;
  // A texture given a spare's storage was completed by the driver already: no warm-up.
  if (UploadTexture(texture, int(unit - GL_TEXTURE0), !texture->m_backEndName)) WarmUpTexture(texture);
}

void CGLDevice::BackEndDeleteFence(void* fence) {
  if (fence && MakeCurrent()) gl.DeleteSync(static_cast<GLsync>(fence));
}

void CGLDevice::BackEndBufferWritten(CVertexBuffer9* buffer) {
  // The driver takes the bytes when they are written, so that the first frame that draws them
  // does not: the draw then only binds the buffer.
  if (!MakeCurrent()) return;
  UploadBuffer(buffer);
  gl.BindBuffer(GL_ARRAY_BUFFER, 0);
}

void CGLDevice::BackEndForgetBuffer(CVertexBuffer9* buffer) {
  if (buffer->m_backEndName && MakeCurrent()) {
    GLuint name = buffer->m_backEndName;
    gl.DeleteBuffers(1, &name);
  }
  buffer->m_backEndName = 0;
  buffer->m_backEndBytes = 0;
  m_shadow.verticesValid = false;
}

void CGLDevice::BackEndForgetTexture(CTexture9* texture) {
  if (m_frameOpen && RecordUses(texture) && MakeCurrent()) DrawRecordedNow();
  const auto& levels = texture->Levels();
  if (texture->m_backEndName && MakeCurrent()) {
    GLuint name = texture->m_backEndName;
    // GL unbinds a deleted texture from every unit; a spare is unbound the same way, so that
    // nothing samples it until it is given out again.
    for (int unit = 0; unit < kMaxStages; ++unit) {
      if (m_shadow.textures[unit] == name) BindTexture(unit, 0);
    }
    const size_t bytes = levels.empty() ? 0 : levels[0].Bytes();
    if (levels.empty() || bytes > kSpareTextureBytes) {
      gl.DeleteTextures(1, &name);
    } else {
      size_t kept = bytes;
      for (const SSpareTexture& spare : m_spareTextures) kept += size_t(spare.width) * spare.height * 4;
      while (!m_spareTextures.empty() && (m_spareTextures.size() >= kSpareTextures || kept > kSpareTextureBytes)) {
        const SSpareTexture& oldest = m_spareTextures.front();
        kept -= size_t(oldest.width) * oldest.height * 4;
        gl.DeleteTextures(1, &oldest.name);
        m_spareTextures.erase(m_spareTextures.begin());
      }
      m_spareTextures.push_back(SSpareTexture{name, levels[0].width, levels[0].height, levels.size(), texture->Format()});
    }
  }
  texture->m_backEndName = 0;
}

GLuint CGLDevice::TakeSpareTexture(const CTexture9* texture) {
  const auto& levels = texture->Levels();
  if (levels.empty()) return 0;
  for (size_t i = m_spareTextures.size(); i-- > 0;) {
    const SSpareTexture& spare = m_spareTextures[i];
    if (spare.width != levels[0].width || spare.height != levels[0].height || spare.levels != levels.size() ||
        spare.format != texture->Format())
      continue;
    const GLuint name = spare.name;
    m_spareTextures.erase(m_spareTextures.begin() + std::ptrdiff_t(i));
    return name;
  }
  return 0;
}

void CGLDevice::BackEndForgetShader(CVertexShader9* shader) {
  if (!MakeCurrent()) return;
  if (m_frameOpen && RecordUses(shader)) DrawRecordedNow();
  m_lastProgram = nullptr;
  m_shadow.program = 0;
  for (auto& entry : m_programs) {
    auto& programs = entry.second;
    for (auto it = programs.begin(); it != programs.end();) {
      if ((*it)->shader == shader) {
        gl.DeleteProgram((*it)->program);
        it = programs.erase(it);
      } else {
        ++it;
      }
    }
  }
}

}  // namespace zeld3d9
