// Sending lights and their enable states to the Direct3D 9 device.
#include "render/LightManagerWinPC.h"

#include "core/DebugLog.h"
#include "platform/d3d9/D3D9.h"
#include "render/RenderSystemWinPC.h"

namespace zelcore {

// Copies light parameters into Direct3D 9's own light record and switches the device's light slots
// on and off. Both platform calls fetch the render system and its device afresh and keep nothing
// between calls, and both return 1 once the device has accepted the request.
static const wchar_t* const kSource = L"..\\Core\\Source\\Render\\WinPC\\LightManagerWinPC";

// Release runs here, while the object still has this class's type: virtual calls made from the
// base destructor would no longer reach the overrides below.
CLightManagerWinPC::~CLightManagerWinPC() { Release(); }

static D3DCOLORVALUE DeviceColor(const SRGBColor& color) {
  D3DCOLORVALUE value;
  value.r = color.r;
  value.g = color.g;
  value.b = color.b;
  value.a = color.a;
  return value;
}

static D3DVECTOR DeviceVector(const zelmath::Vec3<float>& v) {
  D3DVECTOR value;
  value.x = v.x;
  value.y = v.y;
  value.z = v.z;
  return value;
}

int CLightManagerWinPC::SetLightPlatform(int slot, SD3DLight* light) {
  CRenderSystemWinPC* render = CGlobalRenderSystemGetInstance2();
  if (!render || !light) return 0;
  IDirect3DDevice9* device = render->GetDevice();
  if (!device) return ZEL_FAIL(0, "", kSource, L"CLightManagerWinPC::SetLightPlatform. D3D Device null!");
  // The record starts uninitialised, so each of its fields has to be assigned before SetLight
  // reads it.
  D3DLIGHT9 copy;
  // Mapped by name rather than cast: type 0 is no D3DLIGHTTYPE value, and the last branch turns
  // it, like any other unmatched type, into a point light.
  copy.Type = light->Type == D3D_LIGHT_DIRECTIONAL ? D3DLIGHT_DIRECTIONAL
              : light->Type == D3D_LIGHT_SPOT      ? D3DLIGHT_SPOT
                                                   : D3DLIGHT_POINT;
  copy.Diffuse = DeviceColor(light->Diffuse);
  copy.Specular = DeviceColor(light->Specular);
  copy.Ambient = DeviceColor(light->Ambient);
  copy.Position = DeviceVector(light->Position);
  copy.Direction = DeviceVector(light->Direction);
  copy.Range = light->Range;
  copy.Falloff = light->Falloff;
  copy.Attenuation0 = light->Attenuation0;
  copy.Attenuation1 = light->Attenuation1;
  copy.Attenuation2 = light->Attenuation2;
  copy.Theta = light->Theta;
  copy.Phi = light->Phi;
  if (FAILED(device->SetLight(DWORD(slot), &copy))) {
    return ZEL_FAIL(0, "", kSource, L"EnableLight. SetLight d3d slot = %i.", slot);
  }
  return 1;
}

int CLightManagerWinPC::LightEnablePlatform(int slot, bool on) {
  CRenderSystemWinPC* render = CGlobalRenderSystemGetInstance2();
  if (!render) return 0;
  IDirect3DDevice9* device = render->GetDevice();
  if (!device) return ZEL_FAIL(0, "", kSource, L"CLightManagerWinPC::LightEnablePlatform. D3D Device null!");
  if (FAILED(device->LightEnable(DWORD(slot), on ? TRUE : FALSE))) {
    return ZEL_FAIL(0, "", kSource, L"CLightManagerWinPC::LightEnablePlatform. d3d LightEnable d3d slot = %i.", slot);
  }
  return 1;
}

}  // namespace zelcore
