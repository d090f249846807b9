// The recording back end.
#include "platform/d3d9/RecordingDevice.h"

#include <cstring>

namespace zeld3d9 {

namespace {
// The size a recording device gives a parameter record that leaves the back buffer at 0 x 0.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
}  // namespace

CRecordingDevice::CRecordingDevice(IDirect3D9* d3d, const D3DPRESENT_PARAMETERS& parameters)
    : CDeviceBase(d3d, Complete(parameters, kDefaultWidth, kDefaultHeight), &m_calls) {}

HRESULT CRecordingDevice::BackEndReadBack(BYTE* pixels, INT pitch) {
  std::memset(pixels, 0, size_t(pitch) * Parameters().BackBufferHeight);
  return D3D_OK;
}

void CRecordingDevice::WindowSize(HWND, int* width, int* height) {
  *width = kDefaultWidth;
  *height = kDefaultHeight;
}

}  // namespace zeld3d9
