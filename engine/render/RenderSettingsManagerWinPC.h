// zelcore::CRenderSettingsManagerWinPC: the render-settings manager over the Direct3D 9 device.
// It reads the settings file (root "Render", a "MATERIAL_DEFAULT" set every "Material" starts
// from, "Material" sets by name) and, just before each draw, sends the bound set's states,
// adjusted by the global switches and the per-draw modifiers, to the device stages the bound
// textures occupy. A device cache (one depth, rasterizer and blend record, and eight sampler
// and texture-stage records) lets a state through only when it differs from what was sent last.
// Limits: the per-stage sends refuse a stage whose stage + count reaches 8, so device stage 7 is
// never set; a BlendOp that no file names goes to the device as D3DBLENDOP_ADD.
#pragma once

#include "render/BaseRenderSettingsManager.h"
#include "render/RenderSettingsWinPC.h"

class IDirect3DDevice9;

namespace zelxml {
class TiXmlElement;
}

namespace zelcore {

class CRenderSettingsManagerWinPC : public CBaseRenderSettingsManager {
 public:
  static constexpr int kDeviceStages = 8;

  CRenderSettingsManagerWinPC();
  ~CRenderSettingsManagerWinPC() override;

 protected:
  void DeletePlatformRenderSettings(CBaseRenderSettings** slot) override;

 public:
  // ClearTempInfo and the upscaled flag again; 0.
  HRESULT ReInit() override;
  // Appends the file's sets (after ClearMap with clear). E_FAIL, logged, when the file cannot be
  // read or has no "Render" root; the sets loaded before stay.
  HRESULT LoadSettingsFromXml(const wchar_t* file, bool clear) override;
  // While held, a loaded file's sets are not prepared on the device at once (their first draws
  // build what they need), so a first picture can come before the preparation; letting go
  // prepares what was left.
  void HoldPreparation(bool hold);
  // Depth writing changed behind the bound set's back; the next bind of the set restores it.
  void SetZWriteEnable(int enable) override;
  // ClearTempInfo and the upscaled flag again; 1.
  int Reset() override;
  HRESULT Release() override;
  void PreDraw(SPreDrawInfo& info, bool force) override;
  // Only forgets what the device holds (every cache record invalid); the binding stays.
  void ClearTempInfo() override;

  // The set of an ID as loaded, or null; never logs. Owned by the manager.
  const CRenderSettingsWinPC* GetRenderSettings(int id) const;
  // 1 when the display mode exceeds the 2D design size both ways.
  int GetUpscaled() const { return m_upscaled; }

 protected:
  // Fills `target` from a set element: with `defaults`, a "Material" inheriting its records and
  // stage entries (0 when it has no Name), without, the default set itself. 1 on success.
  virtual int LoadRS(zelxml::TiXmlElement* element, CRenderSettingsWinPC* target,
                     CRenderSettingsWinPC* defaults);
  // Send a record through the device cache; without a device nothing is sent or cached.
  virtual void SetTempDepthState(SDepthRSInfoWinPC& info);
  virtual void SetTempRasterizerState(SRasterizerRSInfoWinPC& info);
  virtual void SetTempBlendState(SBlendRSInfoWinPC& info);
  // The same for one device stage; nothing at all when stage + count >= 8.
  virtual void SetTempSamplerState(SSamplerRSInfoWinPC& info, DWORD stage, int count);
  virtual void SetTempTextureState(STextureRSInfoWinPC& info, DWORD stage, int count);

  // 1 when the display mode is larger than the 2D design size both ways.
  void ComputeUpscaled();

 private:
  static IDirect3DDevice9* Device();
  // The bound set's blend record with the alpha modifier and the global switches applied.
  SBlendRSInfoWinPC AdjustedBlend(const CRenderSettingsWinPC& set) const;
  void SendSamplers(const CRenderSettingsWinPC& set, const SPreDrawInfo& info, int highest);
  void SendTextureStages(const CRenderSettingsWinPC& set, const SPreDrawInfo& info, int highest);
  void SendCoordOverrides(const SPreDrawInfo& info);
  // A sampler entry of the set with the smoothing and clamp switches applied.
  SSamplerRSInfoWinPC AdjustedSampler(const CRenderSettingsWinPC& set, const SSamplerRSInfoWinPC& entry) const;
  // Tells the device ahead which states the loaded sets draw in (no device call: the device
  // builds what those draws need, so that their first frame is no slower).
  void PrepareDevice() const;

  SDepthRSInfoWinPC m_cacheDepth;
  SRasterizerRSInfoWinPC m_cacheRasterizer;
  SBlendRSInfoWinPC m_cacheBlend;
  SSamplerRSInfoWinPC m_cacheSamplers[kDeviceStages];
  STextureRSInfoWinPC m_cacheTextures[kDeviceStages];
  int m_upscaled = 0;
  bool m_preparationHeld = false;
  bool m_preparationPending = false;
};

}  // namespace zelcore
