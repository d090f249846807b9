// CBaseLogoApp: the logo splash shown before the loading picture. It finds "Logo001.jpg" (or
// ".tga"), "Logo002...", up to index 10 in a folder, stopping at the first missing index, and
// shows them in turn: each fades in, stays and fades out, drawn as one textured quad in the
// ground plane, centred, one world unit an image pixel, with the phase's opacity in its vertex
// colours. A click may cut an image short when skipping is allowed. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "render/Texture.h"
#include "render/VertexBuffer.h"

// The logo timing of the configuration: fade-in, visible and fade-out seconds, and the skip
// value (only 1 allows a click to skip).
struct SLogoSettings {
  float timePlus = 0.5f;
  float timeVisible = 2.0f;
  float timeMinus = 0.5f;
  int32_t skip = 0;
};

// One vertex of the quad as the vertex buffer holds it (declaration "XYZDiffuseTex1").
struct SLogoVertex {
  float x, y, z;
  uint32_t color;  // ARGB
  float u, v;
};
static_assert(sizeof(SLogoVertex) == 24, "the quad's vertices are 24 bytes");

class CBaseLogoApp {
 public:
  enum EPhase { PHASE_FADE_OUT = -1, PHASE_VISIBLE = 0, PHASE_FADE_IN = 1 };

  CBaseLogoApp(float fadeInTime, float visibleTime, float fadeOutTime, bool skipAllowed);
  virtual ~CBaseLogoApp();

  CBaseLogoApp(const CBaseLogoApp&) = delete;
  CBaseLogoApp& operator=(const CBaseLogoApp&) = delete;

  // Finds the images in `folder`, else in `fallbackFolder` (either may be null), and makes the
  // quad. No image is no failure: the sequence is then over at once. False (logged) when the
  // vertex buffer, the declaration or the render settings are missing.
  virtual bool Init(const wchar_t* fallbackFolder, const wchar_t* folder);
  // Advances by `seconds`; false once the last image has faded out.
  virtual bool Update(float seconds);
  // Draws the current image; false when the sequence is over or there is no render system.
  virtual bool Render();
  // Gives back every texture and the vertex buffer.
  virtual bool Release();

  int32_t GetIndex() const { return m_index; }
  int32_t GetPhase() const { return m_phase; }
  float GetAlpha() const { return m_alpha; }
  float GetTime() const { return m_time; }
  bool IsSkipAllowed() const { return m_skipAllowed != 0; }
  size_t GetImageCount() const { return m_images.size(); }
  const SLogoVertex* GetQuad() const { return m_quad; }

 protected:
  struct SImage {
    zelcore::CTexture texture;
    float width = 0.0f;
    float height = 0.0f;
    float u = 1.0f;
    float v = 1.0f;
  };

  // Appends the images of one folder; true when it gave at least one.
  bool SearchFolder(const wchar_t* folder);
  // The quad for the current image, uploaded.
  void LayOutQuad();
  void UploadQuad();

  SLogoVertex m_quad[4];
  int32_t m_renderSettingsId = -1;
  int32_t m_declarationId = -1;
  int32_t m_index = 0;
  int32_t m_phase = PHASE_FADE_IN;
  float m_time = 0.0f;
  float m_alpha = 0.0f;
  std::vector<SImage> m_images;
  float m_fadeInTime;
  float m_fadeOutTime;
  float m_visibleTime;
  uint8_t m_skipAllowed;
  zelcore::CVertexBuffer m_vertexBuffer;
};
