// zelcore::CBaseRenderSettingsManager: named sets of render, sampler and texture-stage states,
// their dense IDs, the bound set with its three per-draw modifiers, and the global depth,
// culling, blending and alpha-test switches with their push/pop stacks. The platform class
// reads the sets from XML and sends them to the device before each draw. IDs are indices in
// load order; a name that two sets share finds the first of them. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/os/WinTypes.h"

namespace zelcore {

class CBaseRenderSettings;
struct SPreDrawInfo;

class CBaseRenderSettingsManager {
 public:
  CBaseRenderSettingsManager();
  virtual ~CBaseRenderSettingsManager();

  CBaseRenderSettingsManager(const CBaseRenderSettingsManager&) = delete;
  CBaseRenderSettingsManager& operator=(const CBaseRenderSettingsManager&) = delete;

 protected:
  // True when 0 <= id < number of sets and the slot holds a set; otherwise a warning naming
  // `caller` and false.
  virtual bool IsValidRenderSettingsID(int id, const wchar_t* caller);
  // Deletes the set in *slot and empties the slot.
  virtual void DeletePlatformRenderSettings(CBaseRenderSettings** slot) = 0;
  // Deletes every set, empties the name map and the binding, then ClearTempInfo.
  virtual void ClearMap();
  // The set of an ID, or null; never logs.
  CBaseRenderSettings* FindSet(int id) const;

 public:
  virtual HRESULT ReInit() { return 0; }
  virtual HRESULT PreReInit() { return 0; }
  // Loads a settings file; with clear, the sets loaded before are dropped first. 0 or E_FAIL.
  virtual HRESULT LoadSettingsFromXml(const wchar_t* file, bool clear) = 0;
  // -1 and a warning for an unknown name.
  virtual int GetRenderSettingsID(const wchar_t* name);
  virtual bool IsExistRenderSettings(const wchar_t* name);
  // Copies the name with its terminating zero into `out`, which must hold it (names are not
  // cut); E_FAIL for an invalid ID or a null buffer.
  virtual HRESULT GetNameRenderSettings(int id, wchar_t* out);
  // Makes the set current for the next draws with the three per-draw modifiers; force sends it
  // again in full. E_FAIL (and the binding unchanged) for an invalid ID.
  virtual HRESULT BindRenderSettings(int id, DWORD typeSmooth, int alpha, int clamp, bool force);
  virtual void SetAlphaMaterial(int alpha);
  virtual void SetGlobalZEnable(int value, bool push);
  virtual void SetGlobalCullModeEnable(int value, bool push);
  virtual void SetGlobalBlendEnable(int value, bool push);
  virtual void SetGlobalAlphaTestEnable(int value, bool push);
  virtual int GetGlobalZEnable() { return m_zEnable.Value; }
  virtual int GetGlobalCullModeEnable() { return m_cullEnable.Value; }
  virtual int GetGlobalBlendEnable() { return m_blendEnable.Value; }
  virtual int GetGlobalAlphaTestEnable() { return m_alphaTestEnable.Value; }
  // 0 on an empty stack (nothing changes); else the top becomes the switch and 1.
  virtual int PopGlobalZEnable();
  virtual int PopGlobalCullModeEnable();
  virtual int PopGlobalBlendEnable();
  virtual int PopGlobalAlphaTestEnable();
  virtual void SetZWriteEnable(int enable) = 0;
  virtual void SetEnableTransformTexture(unsigned stage, int enable) {
    (void)stage;
    (void)enable;
  }
  // Pending until the next draw that has a set bound; a bind discards it.
  virtual void SetTextureCoordIndex(unsigned slot, unsigned index);
  virtual void SetEnableVertexBlend(int enable);
  virtual int GetEnableVertexBlend() { return m_vertexBlend; }
  // Kept within 0 to 1.
  virtual void SetVertexBlendFactor(float factor);
  virtual float GetVertexBlendFactor() { return m_vertexBlendFactor; }
  virtual int PreReset() { return 1; }
  virtual int Reset() { return 1; }
  virtual HRESULT Release();
  virtual void PreDraw(SPreDrawInfo& info, bool force) = 0;
  // Forgets the binding, modifiers, vertex-blend values, stacks and the frame's count.
  virtual void ClearTempInfo();
  // Draws this frame that sent their set in full.
  virtual int GetCountBindRenderSettingsForFrame() { return m_bindsThisFrame; }
  virtual void ClearCountBindRenderSettingsForFrame() { m_bindsThisFrame = 0; }

 protected:
  struct SGlobalSwitch {
    int Value;
    std::vector<int> Stack;
    explicit SGlobalSwitch(int value) : Value(value) { Stack.reserve(10); }
  };
  void SetSwitch(SGlobalSwitch& sw, int value, bool push);
  int PopSwitch(SGlobalSwitch& sw);

  std::vector<CBaseRenderSettings*> m_sets;  // owned; index = ID
  std::map<std::wstring, int> m_ids;

  int m_boundID = -1;
  bool m_rebind = false;
  bool m_outsideChange = false;
  DWORD m_typeSmooth = 0;
  bool m_typeSmoothChanged = false;
  int m_alphaMaterial = 0;
  bool m_alphaChanged = false;
  int m_clamp = 0;
  bool m_clampChanged = false;

  SGlobalSwitch m_zEnable{1};
  SGlobalSwitch m_cullEnable{0};
  SGlobalSwitch m_blendEnable{1};
  SGlobalSwitch m_alphaTestEnable{1};

  int m_vertexBlend = 0;
  bool m_vertexBlendChanged = false;
  float m_vertexBlendFactor = 0.0f;

  std::vector<std::pair<unsigned, unsigned>> m_coordOverrides;  // (slot, coordinate index)
  int m_bindsThisFrame = 0;
};

}  // namespace zelcore
