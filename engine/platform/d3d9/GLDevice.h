// The OpenGL back end of the device: an OpenGL 2.1 (compatibility) context on the SDL window,
// created and owned by the device. A frame is drawn straight into the window's back buffer when
// the back buffer has the window's size and format and the window keeps its back buffer's
// pixels through a swap (so that a read-back after Present still finds the frame); Present then
// only swaps. Otherwise the back buffer is a framebuffer object (so its size and read-back do
// not depend on the window), made when a frame first needs it; Present blits it into the
// window and swaps. Drawing
// (GLDraw.cpp) runs generated GLSL programs for the fixed-function states or a translated
// vertex shader. Event queries are GL fences (a finish when the context has none).
//
// A frame is not drawn as it comes: its clears and draws are recorded with their states and
// vertices (GLFrame.cpp) and drawn at Present, only where they differ from the last frame
// presented, over the picture kept from it in the frame's target (the window's back buffer where
// it keeps its pixels through a swap, else the framebuffer object). Each recorded clear or draw
// is known by a hash of its states, vertex bytes, indices and texture contents (by their serial
// numbers) and bounded by the rectangle of pixels it may touch; the clears and draws the two
// frames do not have in common, in order, give the rectangles drawn again, each with a scissor.
// A frame equal to the last presents nothing new. A read-back of the frame being drawn, or a
// texture or shader the frame uses changed or freed before Present, draws what was recorded and
// the rest of the frame as it comes; the next frame is then drawn whole.
//
// Like Direct3D 9 itself, the back end sends GL only what changed: it keeps a shadow of the GL
// state it sets (fixed states, bound framebuffer, program, texture units, vertex arrays) and of
// each program's uniforms, and finds a draw's program by a hash of its key. Textures go to GL
// when a written level is unlocked.
#pragma once

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/d3d9/D3D9DeviceBase.h"
#include "platform/d3d9/FixedFunctionShader.h"
#include "platform/d3d9/GLFunctions.h"

namespace zeld3d9 {

class CGLDevice final : public CDeviceBase {
 public:
  // Null with the reason in `error` when no context or back buffer can be made.
  static CGLDevice* Create(IDirect3D9* d3d, HWND window, const D3DPRESENT_PARAMETERS& parameters,
                           std::string* error);

  void* BackEndIssueFence() override;
  bool BackEndFenceDone(void* fence, bool flush) override;
  bool BackEndFenceWait(void* fence, DWORD milliseconds) override;
  void BackEndLevelWritten(CTexture9* texture, UINT level) override;
  void BackEndDeleteFence(void* fence) override;
  void BackEndBufferWritten(CVertexBuffer9* buffer) override;
  void BackEndForgetBuffer(CVertexBuffer9* buffer) override;
  void BackEndForgetShader(CVertexShader9* shader) override;
  void BackEndForgetTexture(CTexture9* texture) override;
  void BackEndPrepare(const std::vector<SDrawStates>& draws) override;
  bool BackEndDrawsToWindow() override {
    return m_frameOpen ? m_toWindow : FrameToWindow(Parameters());
  }
  bool BackEndDrawWholeFrames(bool whole) override;
  long long BackEndRedrawnPixels() const override { return m_redrawnPixels; }
  long long BackEndFilledPixels() const override { return m_filledPixels; }

 protected:
  HRESULT BackEndReset(const D3DPRESENT_PARAMETERS& parameters) override;
  HRESULT BackEndClear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float z,
                       DWORD stencil) override;
  HRESULT BackEndPresent(const RECT* destination) override;
  HRESULT BackEndDraw(const SDrawRequest& request) override;
  HRESULT BackEndReadBack(BYTE* pixels, INT pitch) override;
  void WindowSize(HWND window, int* width, int* height) override;

 private:
  // A uniform's location and the values last sent to it (NaN bits until the first send).
  template <int N>
  struct TUniform {
    GLint location = -1;
    float sent[N];
    TUniform() { std::memset(sent, 0xFF, sizeof(sent)); }
    // True (and remembers the values) when `values` differ from what was sent.
    bool Changed(const float* values) {
      if (location < 0 || std::memcmp(sent, values, sizeof(sent)) == 0) return false;
      std::memcpy(sent, values, sizeof(sent));
      return true;
    }
  };

  struct SProgram {
    SProgramKey key;
    GLuint program = 0;
    const CVertexShader9* shader = nullptr;
    TUniform<16> worldView, projection;
    TUniform<9> normalMatrix;
    TUniform<4> pixel, viewport, globalAmbient, fogParams, tFactor, fogColor;
    TUniform<16> material;
    TUniform<1> power, alphaRef;
    TUniform<4 * kMaxLights> lightDiffuse, lightSpecular, lightAmbient, lightPosition,
        lightDirection, lightAtten, lightSpot;
    TUniform<16 * kMaxStages> texMatrix;
    TUniform<4 * kMaxShaderConstants> constants;
  };

  // The GL state this back end last set in its context; `valid` false sends everything anew.
  struct SGLShadow {
    bool valid = false;
    GLuint framebuffer = 0, program = 0;
    GLenum activeUnit = GL_TEXTURE0;
    GLuint textures[kMaxStages] = {};
    bool depthTest = false, blend = false, cull = false;
    GLenum depthFunc = 0, blendSource = 0, blendDestination = 0, blendEquation = 0;
    GLenum frontFace = 0, polygonMode = 0, shadeModel = 0;
    GLboolean depthMask = GL_TRUE;
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLint viewport[4] = {};
    float depthRange[2] = {};
    // The vertex arrays as last pointed (valid only for buffer streams).
    bool verticesValid = false;
    // A declaration is known by its elements as well: a new one may take a freed one's address.
    const CVertexDeclaration9* declaration = nullptr;
    std::vector<D3DVERTEXELEMENT9> elements;
    SStream streams[kMaxStreams];
  };

  CGLDevice(IDirect3D9* d3d, const D3DPRESENT_PARAMETERS& parameters, SDL_Window* window);
  ~CGLDevice() override;

  // What the window's own framebuffer is, read once when the context is made.
  struct SWindowBuffers {
    GLint red = 0, green = 0, blue = 0, alpha = 0, depth = 0, stencil = 0, samples = 0;
    // The back buffer's pixels survive a swap.
    bool keptThroughSwap = false;
  };

  bool MakeCurrent();
  bool CreateBackBuffer(const D3DPRESENT_PARAMETERS& parameters, std::string* error);
  void DeleteBackBuffer();
  // Reads the window's framebuffer into m_windowBuffers; swaps twice to see whether the back
  // buffer keeps its pixels (two near-black frames, before anything is drawn).
  void ReadWindowBuffers();
  // Whether frames of these parameters can be drawn straight into the window: the window's
  // buffers hold the back buffer's format (at least its depth bits) and keep it through a swap,
  // and GL can put the clip origin at the upper left.
  bool WindowHolds(const D3DPRESENT_PARAMETERS& parameters) const;
  // Whether the next frame goes to the window: it holds the back buffer and has its size now.
  bool FrameToWindow(const D3DPRESENT_PARAMETERS& parameters) const;
  // The device's back buffer after creation or a reset: where the frames go, the framebuffer
  // object when they need it, the swap interval. False with the reason when it cannot be made.
  bool SetUpBackBuffer(const D3DPRESENT_PARAMETERS& parameters, std::string* error);
  // Binds what the frame draws into: at the frame's first clear or draw (`open`) the target is
  // chosen and kept until Present; before it the choice is only looked at. False (with a line)
  // when the framebuffer object it needs cannot be made.
  bool BindTarget(bool open);
  // Whether the bound target's rows run down the picture (the framebuffer object).
  bool RowsDown() const { return !m_toWindow; }
  // The clip origin of the bound target: the upper left for the window.
  void SetClipOrigin();
  // Copies the back buffer into the window's back buffer (the drawable's framebuffer is left
  // bound); Present then swaps.
  void BlitToWindow(const RECT* destination);
  // Copies the frame drawn into the window into the framebuffer object (made if needed).
  bool CopyWindowToBackBuffer();
  // What the driver would otherwise do in the first frame, done when the device is made: the
  // window's buffers and the blit (again at a reset, which makes a new back buffer), the layout
  // its vertex arrays settle into, the start of its shader compiler and rasteriser, and the
  // memory it keeps a frame's draws in.
  void WarmUpPresent();
  void WarmUpVertexArrays();
  void WarmUpDraw();
  void WarmUpFrameMemory();
  // A draw of the program in the current GL state whose vertices all sit at one point: the
  // driver readies the program, the states and the bound textures, and nothing is drawn.
  void EmptyDraw(GLuint program);
  // Gives GL the buffer's bytes if they changed since it last took them.
  void UploadBuffer(CVertexBuffer9* buffer);
  void SolidFill();
  // Lets the driver complete a texture just sent (its first draw would otherwise).
  void WarmUpTexture(CTexture9* texture);
  // An empty draw of the program from vertices laid out as the engine's declarations lay out
  // what the key reads (position, normal, colour, coordinates), all at the origin: the driver
  // readies its vertex fetch for that layout as well.
  void EmptyDrawFromLayout(GLuint program, const SProgramKey& key);

  // A recorded clear or draw. Vertices, indices and clear rectangles are copied into the
  // frame's arena (offsets into it; kNone for none).
  static constexpr size_t kNone = ~size_t(0);
  struct SRecordedItem {
    bool clear = false;
    uint64_t hash = 0;
    RECT bounds = {0, 0, 0, 0};  // the pixels it may touch, rows top first
    // A draw: the pixels it writes whatever the target held under them (empty: none known).
    RECT cover = {0, 0, 0, 0};
    // A draw that changes colour only in `seen` but writes depth all over `bounds`: `seen`
    // stands for it when no later draw of the frame tests depth.
    RECT seen = {0, 0, 0, 0};
    bool seenOnly = false;
    // A draw within the depth range: its vertices' least and greatest depth (0 to 1, before the
    // viewport's range), of screen vertices (kind 1) or transformed ones (2); kind 0: not known.
    float depth[2] = {0, 0};
    int depthKind = 0;
    // A clear.
    DWORD flags = 0, stencil = 0, rectCount = 0;
    D3DCOLOR color = 0;
    float z = 0;
    size_t rects = kNone;
    D3DVIEWPORT9 viewport = {};
    // A draw: its states, its vertices from 0 (indices rebased to them).
    uint32_t state = 0;
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    UINT vertexCount = 0;  // vertices, or indices when indexed
    D3DFORMAT indexFormat = D3DFMT_INDEX16;
    size_t indices = kNone;
    size_t streams[kMaxStreams];
    UINT strides[kMaxStreams] = {};
    CTexture9* textures[kMaxStages] = {};
  };
  // The states of one or more consecutive draws (the stream and texture bindings aside).
  struct SRecordedState {
    SDeviceState state;
    std::vector<D3DVERTEXELEMENT9> elements;
    uint64_t hash = 0;
  };
  struct SFrameRecord {
    std::vector<std::unique_ptr<SRecordedState>> states;  // [0, stateCount) in use
    size_t stateCount = 0;
    std::vector<SRecordedItem> items;
    std::vector<BYTE> arena;
    // Recording was given up for this frame: the rest of it is drawn as it comes.
    bool direct = false;
  };
  // A clear or draw of the last frame presented, as the next one is compared with it.
  struct SPresentedItem {
    uint64_t hash;
    RECT bounds;
  };

  // GLFrame.cpp
  bool RecordingFrame() const { return !m_record.direct; }
  // Records the draw (true, with its result in `result`), or gives recording up for the frame
  // (false: the caller draws it now).
  bool RecordDraw(const SDrawRequest& request, HRESULT* result);
  void RecordClear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float z,
                   DWORD stencil);
  // Draws what was recorded whole and the rest of the frame as it comes.
  void DrawRecordedNow();
  bool RecordUses(const CTexture9* texture) const;
  bool RecordUses(const CVertexShader9* shader) const;
  // At Present: draws the recorded frame where it differs from the last one; false when
  // nothing differs.
  bool ResolveFrame();
  // The rectangles, disjoint, in which the recorded frame differs from the last one presented.
  std::vector<RECT> Damage() const;
  bool StartsWithWholeClear() const;
  // Narrows the bounds of each draw that shows only a part of what it writes depth over to that
  // part and where later draws test depth in a way its depth may change.
  void TakeSeenParts();
  // The part of the screen a draw that changes nothing where its texture's alpha is 0 can
  // change, from `count` (up to 6) of its vertices from `first` on, on the screen (xs, ys, and
  // their ws): false when not known (coordinates not straight across the screen or outside the
  // texture, a texture without alpha, ...); an empty rectangle when it changes nothing.
  bool SeenPart(const SDeviceState& s, const SProgramKey& key, const std::vector<D3DVERTEXELEMENT9>& elements,
                const SRecordedItem& item, UINT first, UINT count, const float* xs, const float* ys,
                const float* ws, RECT* seen) const;
  // Draws the recorded items that touch `box` (all of them for null), clipped to it, from
  // `first` on; where the frame allows (m_hideCovered), none under a later draw's cover.
  // `depth`: how many times the box was split already.
  void Replay(const RECT* box, size_t first = 0, int depth = 0);
  // Whether the items in [from, to) may be left out under a cover: none of them writes depth
  // or stencil, which later draws may test (their clears' depth and stencil parts are drawn
  // all the same, by ReplayHiddenClears, within `box`: all of the target for null).
  bool MayHide(size_t from, size_t to) const;
  void ReplayHiddenClears(const RECT* box, size_t from, size_t to);
  // In [first, end): the last item whose cover holds `box` (kNone: none), and in `*meets` the
  // last one whose cover meets it.
  size_t LastCover(const RECT& box, size_t first, size_t end, size_t* meets) const;
  void ForgetRecord();
  // Clears in the target, within the viewport's rectangles and within `box` when given.
  void ClearNow(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float z,
                DWORD stencil, const D3DVIEWPORT9& viewport, const RECT* box);
  // The target's rectangle, rows top first, turned into GL's scissor.
  void Scissor(const RECT& r);
  // Draws in the given states from the caller's vertices (replay null) or a recorded item's.
  HRESULT DrawNow(const SDrawRequest& request, const SDeviceState& s,
                  const std::vector<D3DVERTEXELEMENT9>& elements, CTexture9* const* textures,
                  const SRecordedItem* replay);

  // GLDraw.cpp
  // The attribute part of a draw's key from its vertex declaration.
  static void KeyFromElements(const std::vector<D3DVERTEXELEMENT9>& elements, SProgramKey* key);
  bool BindVertices(const SDrawRequest& request, const SDeviceState& s,
                    const std::vector<D3DVERTEXELEMENT9>& elements, const SRecordedItem* replay,
                    SProgramKey* key);
  // `textured`: bit i set when stage i has a texture.
  static void FillProgramKey(const SDeviceState& state, unsigned textured, SProgramKey* key);
  SProgram* FindProgram(const SProgramKey& key, const CVertexShader9* shader);
  SProgram* BuildProgram(const SProgramKey& key, const CVertexShader9* shader);
  // Compiles and links the two sources, the vertex attributes bound to their fixed locations;
  // 0, with the compiler's or linker's message in the log, if either fails.
  GLuint LinkProgram(const char* vertexSource, const char* fragmentSource);
  void SetUniforms(SProgram& program, const SProgramKey& key, const SDeviceState& s);
  bool ApplyFixedStates(const SDeviceState& state);
  // `upload`: a texture with levels not yet in GL sends them first.
  void BindTextures(const SProgramKey& key, const SDeviceState& s, CTexture9* const* textures,
                    bool upload);
  // Sets the bound texture's sampling from a stage's sampler states; `sent` holds what the
  // texture has.
  void SendSampling(const DWORD* sampler, int32_t sent[4]);
  // The shadowed GL calls.
  void UseProgram(GLuint program);
  void BindFramebuffer(GLuint framebuffer);
  void BindTexture(int unit, GLuint name);
  void Toggle(GLenum capability, bool on, bool* shadow);
  // Sends every level of the texture (making its GL texture first), or only the written ones.
  // True when the texture got new storage (not a spare's).
  bool UploadTexture(CTexture9* texture, int unit, bool all);

  SDL_Window* m_window;
  SDL_GLContext m_context = nullptr;
  SGLFunctions gl;
  GLuint m_framebuffer = 0, m_colorBuffer = 0, m_depthBuffer = 0;
  SWindowBuffers m_windowBuffers;
  // The window holds the back buffer; the bound target is the window; a clear or draw has
  // opened the frame since the last Present; the last frame presented was the window's.
  bool m_windowHolds = false, m_toWindow = false, m_frameOpen = false, m_presentedWindow = false;
  // The last Present showed the frame in a part of the window only.
  bool m_partialPresent = false;
  GLenum m_clipOrigin = GL_LOWER_LEFT;
  unsigned m_enabledAttributes = 0;
  SGLShadow m_shadow;
  // Programs by the hash of their key (and shader); the last one found is tried first.
  std::unordered_map<uint64_t, std::vector<std::unique_ptr<SProgram>>> m_programs;
  SProgram* m_lastProgram = nullptr;
  // 1 x 1 textures the prepared draws sample, one a stage (0 until needed).
  GLuint m_standIns[kMaxStages] = {};
  int32_t m_standInSampling[kMaxStages][4] = {};
  // Zeros the prepared draws' vertices come from (0 until needed).
  GLuint m_standInBuffer = 0;
  // Textures whose device texture was released, kept for the next one of the same shape: the
  // driver then keeps its storage instead of making (and clearing) new storage. Oldest first;
  // at most kSpareTextures of them and kSpareTextureBytes of level 0 pixels in all (two pictures
  // of 1024 by 1024: kept memory counts for more than a load's speed).
  struct SSpareTexture {
    GLuint name;
    UINT width, height;
    size_t levels;
    D3DFORMAT format;
  };
  static const size_t kSpareTextures = 8;
  static const size_t kSpareTextureBytes = size_t(8) << 20;
  std::vector<SSpareTexture> m_spareTextures;
  // The name of a spare texture of this one's shape, taken out of the spares; 0 when none.
  GLuint TakeSpareTexture(const CTexture9* texture);
  // The frame being recorded, and what the last frame presented drew, in which target (0: none
  // kept, 1: the window, 2: the framebuffer object) of which size.
  SFrameRecord m_record;
  // A list of quads' vertices on the screen while it is recorded: every x, then every y, then
  // every w.
  std::vector<float> m_screenVertices;
  std::vector<SPresentedItem> m_lastFrame;
  int m_lastTarget = 0;
  UINT m_lastWidth = 0, m_lastHeight = 0;
  bool m_wholeFrames = false;
  long long m_redrawnPixels = 0;
  // The pixels the last resolved frame's replayed clears and draws may have written, summed.
  long long m_filledPixels = 0;
  // Whether the frame being replayed leaves out what a later draw's cover hides.
  bool m_hideCovered = false;
  // Presents in a row that showed nothing new (a swap goes now and then all the same).
  int m_unchangedPresents = 0;
  // The rectangles of the last resolved frame drawn again (empty: drawn whole or not at all).
  std::vector<RECT> m_redrawn;
  // Copies a rectangle of the window's back buffer into its front (the X window): a frame that
  // changed in a few rectangles is shown by copying them, the window keeping the rest (null when
  // the GL library cannot). What it needs of the X display and window.
  using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
  CopySubBuffer m_copySubBuffer = nullptr;
  void* m_display = nullptr;
  unsigned long m_drawable = 0;
  // The window shows the last frame presented whole; presents since the last swap.
  bool m_windowCurrent = false;
  int m_presentsSinceSwap = 0;
  // The memory the driver takes for a frame that draws much is taken (after the first Present).
  bool m_frameMemoryWarm = false;
  void FindCopySubBuffer();
  // Shows the frame by copying its redrawn rectangles into the window; false when it cannot.
  bool PresentRedrawn();
};

}  // namespace zeld3d9
