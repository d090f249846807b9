// zelcore::CRenderSystemWinPC: the render system over the Direct3D 9 device: device creation
// from SDevInitParams, the frame (clear, begin, end and present, with two event queries keeping
// the processor at most one frame ahead), lost-device recovery that gives up after 200 failed
// resets, device re-creation, the sending of pending transforms and the material before each
// draw, the blend of two key-frame meshes through the optional vertex-blending shader, and
// back-buffer copies into textures for screenshots.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "render/BaseRenderSystem.h"

namespace zelcore {

class CRenderSystemWinPC : public CBaseRenderSystem {
 public:
  static constexpr int kMaxFailedResets = 200;

  CRenderSystemWinPC();
  ~CRenderSystemWinPC() override;

 protected:
  int NewMemoryForManagers() override;

 public:
  void InitDefaultMatrix() override;

 protected:
  void PreDrawTransform(SPreDrawInfo& info) override;
  void PreDrawMaterial() override;

 public:
  // window: points to an HWND, or null for the window system's window. 0 or E_FAIL.
  HRESULT Init(void* window, SDevInitParams& params) override;
  HRESULT ReInitChangeSizeWindow(void* window, SDevInitParams& params) override;
  HRESULT Reset(SDevInitParams& params) override;
  // The lost-device reset. 0 or E_FAIL.
  HRESULT Reset() override;
  HRESULT ReInit(SDevInitParams& params) override;
  void SetFlagClear(DWORD flags) override;
  HRESULT SetMaterial(SColorMaterial* material) override;
  void SetEnableTransformTexture(unsigned stage, int enable) override;
  HRESULT DrawPrimitive(ED3D_PRIMITIVETYPE type, DWORD startVertex, DWORD count) override;
  // Without the shader: the first mesh alone. Sub-mesh pairs that differ are skipped.
  HRESULT RenderBlendingMesh(const CMesh& from, const CMesh& to, float factor) override;
  void SetGlobalAmbient(const SRGBColor& color) override;
  bool IsHardwareTweenBlending() override { return m_hardwareTweenBlending != 0; }
  unsigned GetScreenOrientation() override;
  int CreateScreenShot(CTexture& texture) override;
  using CBaseRenderSystem::CreateScreenShot;
  HRESULT Release() override;
  // 1 done or nothing to do, 0 failed.
  int Clear() override;
  // 1 draw this frame, 0 skip it, -1 give up.
  int BeginRender() override;
  // 1 presented (or the device was lost while presenting), 0 not presented.
  int EndRender(const zelmath::Rect2<int>& destination) override;
  int EndRender() override;
  bool IsActiveReInitRender() override { return m_reinitDepth > 0; }

  // The back buffer's pixels as rows of 4 x width bytes (B, G, R, X), top row first, taken
  // through a system-memory copy. 1, or 0 (logged) when a step fails.
  int CreateScreenShotPixels(std::vector<uint8_t>& pixels, UINT& width, UINT& height);

  // Not owned by the caller; null when there is none.
  virtual IDirect3D9* GetD3D() { return m_d3d; }
  virtual IDirect3DDevice9* GetDevice() { return m_device; }
  virtual void InitDeviceParameters(D3DPRESENT_PARAMETERS& out, HWND window,
                                    const SDevInitParams& params);
  virtual HRESULT CreateDevice(const SDevInitParams& params);
  virtual int EndRenderPr(const RECT* destination);

  // Back-buffer format of a format code (D3DFMT_UNKNOWN for codes without one).
  static D3DFORMAT ConvertFormat(int32_t code);
  // Each channel below 0 counts as 0, times 255, truncated, low 8 bits: 0xAARRGGBB.
  static DWORD PackColor(const SRGBColor& color);
  const D3DPRESENT_PARAMETERS& GetPresentParameters() const { return m_presentParams; }
  DWORD GetDeviceClearFlags() const { return m_deviceClearFlags; }

 protected:
  HWND WindowForDevice() const;
  // "vertexblending.vsh" through the file system, assembled and made the blending shader; a
  // missing file is logged, a file that does not assemble leaves blending off silently.
  void LoadBlendingShader();
  void CreateQueries(const wchar_t* query0Error, const wchar_t* query1Error);
  void ReleaseQueries();

  HWND m_window = nullptr;
  bool m_hasWindow = false;
  IDirect3D9* m_d3d = nullptr;
  IDirect3DDevice9* m_device = nullptr;
  D3DPRESENT_PARAMETERS m_presentParams;
  bool m_queriesUsable = false;
  IDirect3DQuery9* m_queries[2] = {nullptr, nullptr};
  int32_t m_currentQuery = 0;
  bool m_firstFrame = true;
  uint32_t m_vertexShaderVersion = 0;
  int32_t m_hardwareTweenBlending = 0;
  IDirect3DVertexShader9* m_blendShader = nullptr;
  int32_t m_blendDeclaration = -1;
  uint32_t m_deviceClearFlags = 0;
  int32_t m_deviceOrientation = 1;
  int32_t m_reinitDepth = 0;
};

// The render system typed as this class; created on first use like CGlobalRenderSystemGetInstance.
CRenderSystemWinPC* CGlobalRenderSystemGetInstance2();

}  // namespace zelcore
