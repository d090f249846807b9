// What every back end of the device shares (a null driver in the Irrlicht sense): argument
// checks, the stored states with Direct3D's defaults, the lost-device state machine with its
// test faults, the objects and their bindings, and the call log of the recording back end.
// A back end adds only the work: clearing, drawing, presenting, reading back and fences.
//
// Lost-device behaviour follows Direct3D: while the device is lost, drawing, clearing and scene
// calls succeed and do nothing, Present answers D3DERR_DEVICELOST, and only Reset (once
// TestCooperativeLevel says D3DERR_DEVICENOTRESET) brings it back. Reset restores every state to
// its default and unbinds everything; managed vertex buffers keep their contents.
#pragma once

#include <string>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3D9Objects.h"
#include "platform/d3d9/D3D9Prepare.h"
#include "platform/d3d9/D3D9StateTable.h"

namespace zeld3d9 {

constexpr int kMaxStages = 8;
constexpr int kMaxStreams = 8;
constexpr int kMaxLights = 8;  // enabled at once
constexpr int kMaxShaderConstants = 256;

struct SLightSlot {
  DWORD index = 0;
  D3DLIGHT9 light;
  bool enabled = false;
};

struct SStream {
  CVertexBuffer9* buffer = nullptr;  // not referenced: an object unbinds itself when destroyed
  UINT offset = 0;
  UINT stride = 0;
};

struct SDeviceState {
  DWORD render[256];
  DWORD stage[kMaxStages][32];
  DWORD sampler[kMaxStages][16];
  D3DMATRIX world, view, projection, texture[kMaxStages];
  D3DMATERIAL9 material;
  std::vector<SLightSlot> lights;  // every light ever set, in the order first set
  D3DVIEWPORT9 viewport;
  SStream streams[kMaxStreams];
  CVertexDeclaration9* declaration = nullptr;
  CVertexShader9* shader = nullptr;
  CTexture9* textures[kMaxStages] = {};
  float constants[kMaxShaderConstants][4];
};

// One draw call as the back end receives it, after the checks.
struct SDrawRequest {
  D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
  UINT startVertex = 0;
  UINT vertexCount = 0;      // vertices to draw (or index count with indices)
  const void* userVertices = nullptr;  // DrawPrimitiveUP: stream 0 from caller memory
  UINT userStride = 0;
  const void* indices = nullptr;  // DrawIndexedPrimitiveUP
  D3DFORMAT indexFormat = D3DFMT_INDEX16;
};

class CDeviceBase : public TRefCounted<IDirect3DDevice9> {
 public:
  HRESULT TestCooperativeLevel() override;
  HRESULT GetDirect3D(IDirect3D9** d3d) override;
  HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT Present(const RECT* source, const RECT* destination, HWND overrideWindow,
                  const void* dirtyRegion) override;
  HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type,
                        IDirect3DSurface9** surface) override;
  HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget,
                              IDirect3DSurface9* destination) override;
  HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DSurface9** surface, void** sharedHandle) override;
  HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer9** buffer, void** sharedHandle) override;
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                        D3DPOOL pool, IDirect3DTexture9** texture, void** sharedHandle) override;
  HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                  IDirect3DVertexDeclaration9** declaration) override;
  HRESULT CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) override;
  HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float z,
                DWORD stencil) override;
  HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
  HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
  HRESULT SetMaterial(const D3DMATERIAL9* material) override;
  HRESULT GetMaterial(D3DMATERIAL9* material) override;
  HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override;
  HRESULT GetLight(DWORD index, D3DLIGHT9* light) override;
  HRESULT LightEnable(DWORD index, BOOL enable) override;
  HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
  HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
  HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
  HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
  HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset,
                          UINT stride) override;
  HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override;
  HRESULT SetVertexShaderConstantF(UINT start, const float* data, UINT vector4Count) override;
  HRESULT GetVertexShaderConstantF(UINT start, float* data, UINT vector4Count) override;
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* data,
                          UINT stride) override;
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minVertexIndex, UINT vertexCount,
                                 UINT primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                 const void* vertices, UINT stride) override;

  // Test faults (D3D9Testing.h).
  void ForceLost(UINT lostTests);
  void ForceLostAtPresent(UINT lostTests);
  void FailNextResets(UINT count) { m_failResets = count; }
  const std::vector<std::string>* CallLog() const { return m_callLog; }
  void ClearCallLog() {
    if (m_callLog) m_callLog->clear();
  }
  // Without its log a recording device only counts its calls.
  void KeepCallLog(bool keep) { m_keepCallLog = keep; }
  size_t CountedCalls() const { return m_countedCalls; }
  // Whether the frame being drawn (between frames, the next one) goes straight into the window.
  virtual bool BackEndDrawsToWindow() { return false; }
  // Whether every frame is drawn whole (true) or only where it differs from the last frame
  // presented (false, where the back end keeps its last picture); false when the back end has
  // no such choice.
  virtual bool BackEndDrawWholeFrames(bool whole) { (void)whole; return false; }
  // The pixels the back end filled again for the last frame it presented; -1 when unknown.
  virtual long long BackEndRedrawnPixels() const { return -1; }
  // The pixels the clears and draws of the last frame presented may have written, summed over
  // them (the overdraw); -1 when unknown.
  virtual long long BackEndFilledPixels() const { return -1; }

  // Called by the objects.
  void ForgetObject(const void* object);
  virtual void* BackEndIssueFence() = 0;
  virtual bool BackEndFenceDone(void* fence, bool flush) = 0;
  // Blocks until the fence is reached (true) or `milliseconds` have passed (false).
  virtual bool BackEndFenceWait(void* fence, DWORD milliseconds) = 0;
  virtual void BackEndDeleteFence(void* fence) = 0;
  // A level of the texture was written through a lock and unlocked; the back end may take it
  // now instead of at the texture's next draw.
  virtual void BackEndLevelWritten(CTexture9* texture, UINT level) { (void)texture, (void)level; }
  // A buffer's last lock was closed after a write: the back end may take the bytes now rather
  // than at the buffer's next draw.
  virtual void BackEndBufferWritten(CVertexBuffer9* buffer) { (void)buffer; }
  virtual void BackEndForgetBuffer(CVertexBuffer9* buffer) = 0;
  virtual void BackEndForgetShader(CVertexShader9* shader) = 0;
  virtual void BackEndForgetTexture(CTexture9* texture) = 0;
  // Builds ahead what draws in these states will need (D3D9Prepare.h); nothing by default.
  virtual void BackEndPrepare(const std::vector<SDrawStates>& draws) { (void)draws; }

  const SDeviceState& State() const { return m_state; }
  const D3DPRESENT_PARAMETERS& Parameters() const { return m_parameters; }

 protected:
  // `callLog` non-null makes this a recording device (the vector is owned by the derived class).
  CDeviceBase(IDirect3D9* d3d, const D3DPRESENT_PARAMETERS& parameters,
              std::vector<std::string>* callLog);
  ~CDeviceBase() override;

  // Fills in Direct3D's meaning of zero sizes and the unknown format for a windowed device.
  static D3DPRESENT_PARAMETERS Complete(const D3DPRESENT_PARAMETERS& parameters, int windowWidth,
                                        int windowHeight);
  void SetParameters(const D3DPRESENT_PARAMETERS& parameters) { m_parameters = parameters; }

  virtual HRESULT BackEndReset(const D3DPRESENT_PARAMETERS& parameters) = 0;
  virtual HRESULT BackEndClear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color,
                               float z, DWORD stencil) = 0;
  virtual HRESULT BackEndPresent(const RECT* destination) = 0;
  virtual HRESULT BackEndDraw(const SDrawRequest& request) = 0;
  // Copies the back buffer as rows top first, 4 bytes a pixel B, G, R, X.
  virtual HRESULT BackEndReadBack(BYTE* pixels, INT pitch) = 0;
  // The window size for a parameter record with zero sizes.
  virtual void WindowSize(HWND window, int* width, int* height) = 0;

  void Note(const char* format, ...) __attribute__((format(printf, 2, 3)));
  bool Recording() const { return m_callLog != nullptr; }

 private:
  enum class ELost { Ok, Lost, NotReset };

  void SetDefaultState();
  HRESULT Draw(SDrawRequest request, UINT primitiveCount);
  SLightSlot* FindLight(DWORD index);
  CSurface9* MakeSurface(CSurface9::EKind kind, D3DFORMAT format, DWORD usage, D3DPOOL pool,
                         UINT width, UINT height);
  // Checks a value against the state's table row and stores it; the refusals warn once.
  HRESULT StoreState(EStateKind kind, DWORD id, DWORD value, DWORD* slot);
  HRESULT ReadState(EStateKind kind, DWORD id, const DWORD* slot, DWORD* value);
  D3DMATRIX* TransformSlot(D3DTRANSFORMSTATETYPE state);

  IDirect3D9* m_d3d;
  D3DPRESENT_PARAMETERS m_parameters;
  SDeviceState m_state;
  std::vector<std::string>* m_callLog;
  bool m_keepCallLog = true;
  size_t m_countedCalls = 0;
  bool m_inScene = false;
  ELost m_lost = ELost::Ok;
  UINT m_lostTests = 0;
  bool m_loseAtPresent = false;
  UINT m_presentLostTests = 0;
  UINT m_failResets = 0;
};

// Number of vertices for a primitive count; 0 for an unknown type.
UINT VertexCount(D3DPRIMITIVETYPE type, UINT primitiveCount);

}  // namespace zeld3d9
