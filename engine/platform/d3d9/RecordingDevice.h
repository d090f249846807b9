// The recording back end: the same device interface with the same checks and stored states,
// logging every call with its arguments and drawing nothing, so that tests can see which device
// calls a caller (a state cache, a frame loop) makes. No window or GL context is needed; the
// back buffer reads back as zeros and every fence is already passed.
#pragma once

#include "platform/d3d9/D3D9DeviceBase.h"

namespace zeld3d9 {

class CRecordingDevice final : public CDeviceBase {
 public:
  CRecordingDevice(IDirect3D9* d3d, const D3DPRESENT_PARAMETERS& parameters);

  void* BackEndIssueFence() override { return nullptr; }
  bool BackEndFenceDone(void*, bool) override { return true; }
  bool BackEndFenceWait(void*, DWORD) override { return true; }
  void BackEndDeleteFence(void*) override {}
  void BackEndForgetBuffer(CVertexBuffer9*) override {}
  void BackEndForgetShader(CVertexShader9*) override {}
  void BackEndForgetTexture(CTexture9*) override {}

 protected:
  HRESULT BackEndReset(const D3DPRESENT_PARAMETERS&) override { return D3D_OK; }
  HRESULT BackEndClear(DWORD, const RECT*, DWORD, D3DCOLOR, float, DWORD) override {
    return D3D_OK;
  }
  HRESULT BackEndPresent(const RECT*) override { return D3D_OK; }
  HRESULT BackEndDraw(const SDrawRequest&) override { return D3D_OK; }
  HRESULT BackEndReadBack(BYTE* pixels, INT pitch) override;
  void WindowSize(HWND, int* width, int* height) override;

 private:
  std::vector<std::string> m_calls;
};

}  // namespace zeld3d9
