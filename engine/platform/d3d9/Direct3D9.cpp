// The Direct3D object: adapter modes (from SDL's display modes for the OpenGL back end, a fixed
// list for the recording one), format checks, capabilities and device creation; the choice of
// back end and the test faults.
#include "platform/d3d9/D3D9Testing.h"

#include <SDL.h>

#include <atomic>

#include "platform/os/LogHook.h"
#include "platform/d3d9/D3D9StateTable.h"
#include "platform/d3d9/GLDevice.h"
#include "platform/d3d9/RecordingDevice.h"

namespace zeld3d9 {

namespace {

// Makes the Direct3D object and its devices, and gives tests and tools a way into those devices.
// Direct3DCreate9 reads the selection held here and builds a CDirect3D9, whose CreateDevice then
// makes either a recording or an OpenGL device. The free functions further down take a plain
// IDirect3DDevice9, have OurDevice find the CDeviceBase behind it and forward the call. For a
// device that is not one of this layer's they answer false, null, 0 or -1. The selection is
// atomic, so it can be read and changed from different threads.
std::atomic<EBackEnd> g_backEnd{EBackEnd::OpenGL};

// The order matters: GetAdapterDisplayMode reports entry 4, 1920 by 1080, as the current mode.
const D3DDISPLAYMODE kRecordingModes[] = {
    {800, 600, 60, D3DFMT_X8R8G8B8},   {800, 600, 75, D3DFMT_X8R8G8B8},
    {1024, 768, 60, D3DFMT_X8R8G8B8},  {1366, 768, 60, D3DFMT_X8R8G8B8},
    {1920, 1080, 60, D3DFMT_X8R8G8B8},
};

// D3DFMT_UNKNOWN is not in the list, so each caller decides for itself whether to let it through.
bool BackBufferFormat(D3DFORMAT format) {
  return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8 || format == D3DFMT_R5G6B5 ||
         format == D3DFMT_X1R5G5B5 || format == D3DFMT_R8G8B8 || format == D3DFMT_X8B8G8R8;
}

class CDirect3D9 final : public TRefCounted<IDirect3D9> {
 public:
  explicit CDirect3D9(EBackEnd backEnd) : m_backEnd(backEnd) {}

  UINT GetAdapterCount() override { return 1; }

  UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override {
    if (adapter != 0 || format != D3DFMT_X8R8G8B8) return 0;
    if (m_backEnd == EBackEnd::Recording) {
      return UINT(sizeof(kRecordingModes) / sizeof(kRecordingModes[0]));
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
    int count = SDL_GetNumDisplayModes(0);
    // SDL reports failure as a negative count; converted directly, -1 would become 4294967295
    // modes.
    return count > 0 ? UINT(count) : 0;
  }

  HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT index,
                           D3DDISPLAYMODE* out) override {
    // The count is 0 for a wrong adapter or format, or while SDL video is not running, so this one
    // comparison refuses those cases along with an index past the end. The recording list has five
    // modes, so index 4 is the last one accepted.
    if (!out || index >= GetAdapterModeCount(adapter, format)) return D3DERR_INVALIDCALL;
    if (m_backEnd == EBackEnd::Recording) {
      *out = kRecordingModes[index];
      return D3D_OK;
    }
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, int(index), &mode) != 0) return D3DERR_INVALIDCALL;
    out->Width = UINT(mode.w);
    out->Height = UINT(mode.h);
    out->RefreshRate = UINT(mode.refresh_rate);
    // SDL's own pixel format is not passed on: modes are reported in the one format that
    // GetAdapterModeCount accepts.
    out->Format = D3DFMT_X8R8G8B8;
    return D3D_OK;
  }

  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out) override {
    if (!out || adapter != 0) return D3DERR_INVALIDCALL;
    if (m_backEnd == EBackEnd::Recording) {
      *out = kRecordingModes[4];
      return D3D_OK;
    }
    SDL_DisplayMode mode;
    // The mode is asked for only once SDL video is running; on either failure the caller's
    // structure is left untouched.
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetCurrentDisplayMode(0, &mode) != 0) {
      return D3DERR_NOTAVAILABLE;
    }
    out->Width = UINT(mode.w);
    out->Height = UINT(mode.h);
    out->RefreshRate = UINT(mode.refresh_rate);
    out->Format = D3DFMT_X8R8G8B8;
    return D3D_OK;
  }

  HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                          D3DFORMAT backBufferFormat, BOOL) override {
    if (adapter != 0 || type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    if (displayFormat != D3DFMT_X8R8G8B8 && displayFormat != D3DFMT_UNKNOWN) {
      return D3DERR_NOTAVAILABLE;
    }
    return BackBufferFormat(backBufferFormat) || backBufferFormat == D3DFMT_UNKNOWN
               ? D3D_OK
               : D3DERR_NOTAVAILABLE;
  }

  // Only the depth format decides; the adapter and back buffer formats are ignored.
  HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT, D3DFORMAT,
                                 D3DFORMAT depth) override {
    if (adapter != 0 || type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    switch (depth) {
      case D3DFMT_D16:
      case D3DFMT_D16_LOCKABLE:
      case D3DFMT_D24S8:
      case D3DFMT_D24X8:
      case D3DFMT_D32: return D3D_OK;
      default: return D3DERR_NOTAVAILABLE;
    }
  }

  // The structure is reset first, so a capability not set below reads as 0, meaning absent. The
  // values are the same for both back ends, and the stage, light, stream and constant limits come
  // from shared constants rather than from the driver.
  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
    if (!caps || adapter != 0) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    *caps = D3DCAPS9();
    caps->DeviceType = D3DDEVTYPE_HAL;
    caps->DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    caps->MaxTextureWidth = caps->MaxTextureHeight = 4096;
    caps->MaxTextureBlendStages = caps->MaxSimultaneousTextures = kMaxStages;
    caps->MaxActiveLights = kMaxLights;
    caps->MaxStreams = kMaxStreams;
    caps->VertexShaderVersion = D3DVS_VERSION(1, 1);
    caps->MaxVertexShaderConst = kMaxShaderConstants;
    caps->PixelShaderVersion = 0;
    return D3D_OK;
  }

  // The parameters go both ways: on success they are overwritten with those the device settled on.
  // The device pointer is cleared once the arguments pass the first check, so later failures leave
  // it null. No reference is added here; the caller gets the one the device was made with.
  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behavior,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override {
    if (!parameters || !device || adapter != 0) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    if (behavior & D3DCREATE_MULTITHREADED) {
      WarnUnsupportedOnce("D3DCREATE_MULTITHREADED");
      return D3DERR_INVALIDCALL;
    }
    if (parameters->MultiSampleType != D3DMULTISAMPLE_NONE) {
      WarnUnsupportedOnce("multisampled back buffers");
      return D3DERR_NOTAVAILABLE;
    }
    // D3DFMT_UNKNOWN is accepted for a windowed device only; with Windowed at 0 it ends in
    // D3DERR_INVALIDCALL.
    if (!BackBufferFormat(parameters->BackBufferFormat) &&
        !(parameters->Windowed && parameters->BackBufferFormat == D3DFMT_UNKNOWN)) {
      return D3DERR_INVALIDCALL;
    }
    CDeviceBase* made = nullptr;
    if (m_backEnd == EBackEnd::Recording) {
      made = new CRecordingDevice(this, *parameters);
    } else {
      std::string error;
      // The window named in the parameters wins; the focus window serves only when that one is
      // null.
      HWND window = parameters->hDeviceWindow ? parameters->hDeviceWindow : focusWindow;
      made = CGLDevice::Create(this, window, *parameters, &error);
      if (!made) {
        return ZELOS_FAIL(D3DERR_NOTAVAILABLE, L"..\\Platform\\D3D9\\Direct3D9",
                          L"Direct3D 9 layer: no OpenGL device (%hs)", error.c_str());
      }
    }
    *parameters = made->Parameters();
    *device = made;
    return D3D_OK;
  }

 private:
  // Set in the constructor and not changed afterwards, so a later SelectBackEnd affects new
  // Direct3D objects but not this one.
  EBackEnd m_backEnd;
};

// dynamic_cast gives null both for a null pointer and for another implementation's device, so the
// callers below need just one test.
CDeviceBase* OurDevice(IDirect3DDevice9* device) { return dynamic_cast<CDeviceBase*>(device); }

}  // namespace

void SelectBackEnd(EBackEnd backEnd) { g_backEnd = backEnd; }
EBackEnd GetSelectedBackEnd() { return g_backEnd; }
IDirect3D9* CreateDirect3D9(EBackEnd backEnd) { return new CDirect3D9(backEnd); }

bool ForceDeviceLost(IDirect3DDevice9* device, UINT lostTests) {
  CDeviceBase* ours = OurDevice(device);
  if (ours) ours->ForceLost(lostTests);
  return ours != nullptr;
}

bool PrepareDrawStates(IDirect3DDevice9* device, const std::vector<SDrawStates>& draws) {
  CDeviceBase* ours = OurDevice(device);
  if (ours) ours->BackEndPrepare(draws);
  return ours != nullptr;
}

bool ForceLostAtPresent(IDirect3DDevice9* device, UINT lostTests) {
  CDeviceBase* ours = OurDevice(device);
  if (ours) ours->ForceLostAtPresent(lostTests);
  return ours != nullptr;
}

bool FailNextResets(IDirect3DDevice9* device, UINT count) {
  CDeviceBase* ours = OurDevice(device);
  if (ours) ours->FailNextResets(count);
  return ours != nullptr;
}

// The log still belongs to the device, so the pointer must not be used after the device is gone.
const std::vector<std::string>* RecordedCalls(IDirect3DDevice9* device) {
  CDeviceBase* ours = OurDevice(device);
  return ours ? ours->CallLog() : nullptr;
}

bool ClearRecordedCalls(IDirect3DDevice9* device) {
  CDeviceBase* ours = OurDevice(device);
  // Having a log is what marks a recording device; one of this layer's devices without a log is
  // refused like a foreign one.
  if (!ours || !ours->CallLog()) return false;
  ours->ClearCallLog();
  return true;
}

bool KeepRecordedCalls(IDirect3DDevice9* device, bool keep) {
  CDeviceBase* ours = OurDevice(device);
  if (!ours || !ours->CallLog()) return false;
  ours->KeepCallLog(keep);
  return true;
}

size_t CountedCalls(IDirect3DDevice9* device) {
  CDeviceBase* ours = OurDevice(device);
  return ours ? ours->CountedCalls() : 0;
}

bool DrawsIntoWindow(IDirect3DDevice9* device) {
  CDeviceBase* ours = OurDevice(device);
  return ours && ours->BackEndDrawsToWindow();
}

bool DrawWholeFrames(IDirect3DDevice9* device, bool whole) {
  CDeviceBase* ours = OurDevice(device);
  return ours && ours->BackEndDrawWholeFrames(whole);
}

long long RedrawnPixels(IDirect3DDevice9* device) {
  CDeviceBase* ours = OurDevice(device);
  // -1 keeps a foreign device apart from a frame in which nothing was redrawn, which gives 0.
  return ours ? ours->BackEndRedrawnPixels() : -1;
}

long long FilledPixels(IDirect3DDevice9* device) {
  CDeviceBase* ours = OurDevice(device);
  return ours ? ours->BackEndFilledPixels() : -1;
}

// Reads the range without clearing it, so asking does not change what the next upload sends. On
// false, begin and end are not written.
bool PendingWrittenRange(IDirect3DVertexBuffer9* buffer, UINT* begin, UINT* end) {
  CVertexBuffer9* ours = dynamic_cast<CVertexBuffer9*>(buffer);
  if (!ours || !begin || !end) return false;
  *begin = ours->DirtyBegin();
  *end = ours->DirtyEnd();
  return true;
}

}  // namespace zeld3d9

// Any version other than these two gives null before an object is made. The back end is the one
// selected at the moment of the call, and the caller owns the object's first reference.
IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
  if (sdkVersion != 31 && sdkVersion != D3D_SDK_VERSION) return nullptr;
  return zeld3d9::CreateDirect3D9(zeld3d9::GetSelectedBackEnd());
}
