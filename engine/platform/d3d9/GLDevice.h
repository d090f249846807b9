// The OpenGL back end of the device: an OpenGL 2.1 (compatibility) context on the SDL window,
// created and owned by the device; a framebuffer object as the back buffer (so its size and
// read-back do not depend on the window); Present blits it into the window and swaps. Drawing
// (GLDraw.cpp) runs generated GLSL programs for the fixed-function states or a translated
// vertex shader. Event queries are GL fences (a finish when the context has none).
#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>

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
  void BackEndDeleteFence(void* fence) override;
  void BackEndForgetBuffer(CVertexBuffer9* buffer) override;
  void BackEndForgetShader(CVertexShader9* shader) override;
  void BackEndForgetTexture(CTexture9* texture) override;

 protected:
  HRESULT BackEndReset(const D3DPRESENT_PARAMETERS& parameters) override;
  HRESULT BackEndClear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float z,
                       DWORD stencil) override;
  HRESULT BackEndPresent(const RECT* destination) override;
  HRESULT BackEndDraw(const SDrawRequest& request) override;
  HRESULT BackEndReadBack(BYTE* pixels, INT pitch) override;
  void WindowSize(HWND window, int* width, int* height) override;

 private:
  struct SProgram {
    GLuint program = 0;
    const CVertexShader9* shader = nullptr;
    GLint worldView, projection, normalMatrix, pixel, viewport, material, power, globalAmbient;
    GLint lightDiffuse, lightSpecular, lightAmbient, lightPosition, lightDirection, lightAtten;
    GLint lightSpot, texMatrix, fogParams, tFactor, alphaRef, fogColor, constants;
    GLint samplers[kMaxStages];
  };

  CGLDevice(IDirect3D9* d3d, const D3DPRESENT_PARAMETERS& parameters, SDL_Window* window);
  ~CGLDevice() override;

  bool MakeCurrent();
  bool CreateBackBuffer(const D3DPRESENT_PARAMETERS& parameters, std::string* error);
  void DeleteBackBuffer();

  // GLDraw.cpp
  bool BindVertices(const SDrawRequest& request, SProgramKey* key);
  void FillProgramKey(SProgramKey* key) const;
  SProgram* FindProgram(const SProgramKey& key);
  void SetUniforms(const SProgram& program, const SProgramKey& key);
  bool ApplyFixedStates();
  void BindTextures(const SProgramKey& key);

  SDL_Window* m_window;
  SDL_GLContext m_context = nullptr;
  SGLFunctions gl;
  GLuint m_framebuffer = 0, m_colorBuffer = 0, m_depthBuffer = 0;
  unsigned m_enabledAttributes = 0;
  std::unordered_map<std::string, SProgram> m_programs;
};

}  // namespace zeld3d9
