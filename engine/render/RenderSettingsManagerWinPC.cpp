// The Direct3D 9 half of the render-settings manager (first form: no file loading yet).
#include "render/RenderSettingsManagerWinPC.h"

#include "core/DebugLog.h"
#include "platform/d3d9/D3D9.h"
#include "render/RenderSystemWinPC.h"

namespace zelcore {

static const wchar_t* const kSource = L"..\\Core\\Source\\Render\\WinPC\\RenderSettingsManagerWinPC";

CRenderSettingsManagerWinPC::CRenderSettingsManagerWinPC() { ComputeUpscaled(); }

CRenderSettingsManagerWinPC::~CRenderSettingsManagerWinPC() { ClearMap(); }

HRESULT CRenderSettingsManagerWinPC::ReInit() {
  ClearTempInfo();
  ComputeUpscaled();
  return 0;
}

HRESULT CRenderSettingsManagerWinPC::LoadSettingsFromXml(const wchar_t* file, bool clear) {
  if (clear) ClearMap();
  ZEL_LOG_WARNING("", kSource,
                  L"LoadSettingsFromXml. Render settings files are not supported yet: %ls",
                  file ? file : L"(null)");
  return E_FAIL;
}

void CRenderSettingsManagerWinPC::SetZWriteEnable(int enable) {
  CRenderSystemWinPC* render = CGlobalRenderSystemGetInstance2();
  IDirect3DDevice9* device = render ? render->GetDevice() : nullptr;
  if (!device) return;
  device->SetRenderState(D3DRS_ZWRITEENABLE, enable ? 1 : 0);
  m_outsideChange = true;
}

int CRenderSettingsManagerWinPC::Reset() {
  ClearTempInfo();
  ComputeUpscaled();
  return 1;
}

HRESULT CRenderSettingsManagerWinPC::Release() { return CBaseRenderSettingsManager::Release(); }

void CRenderSettingsManagerWinPC::PreDraw(SPreDrawInfo& info, bool force) {
  (void)info;
  (void)force;
}

// The device cache lives here; the binding state survives a frame.
void CRenderSettingsManagerWinPC::ClearTempInfo() {}

void CRenderSettingsManagerWinPC::DeletePlatformRenderSettings(CBaseRenderSettings** slot) {
  if (slot) *slot = nullptr;
}

void CRenderSettingsManagerWinPC::ComputeUpscaled() {
  CBaseRenderSystem* render = CGlobalRenderSystemGetInstance();
  m_upscaled = render && float(render->GetModeWidth()) > render->GetSize2DX() &&
                       float(render->GetModeHeight()) > render->GetSize2DY()
                   ? 1
                   : 0;
}

}  // namespace zelcore
