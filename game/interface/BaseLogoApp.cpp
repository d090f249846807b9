/*
 * Plays a row of logo images one after another, each fading in, standing and fading out. Init
 * loads the images, makes the vertex buffer and lays out the quad for the first one. Update runs
 * the phases and writes the opacity into the quad's vertex colours, and Render draws the current
 * image with them, so Update has to come before the first Render. Once the last image has faded,
 * both answer false.
 */
#include "interface/BaseLogoApp.h"

#include <algorithm>
#include <string>

#include "core/BaseFileSystem.h"
#include "core/BaseInputMouse.h"
#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "core/InputMouseWinPC.h"
#include "render/BaseRenderSystem.h"
#include "render/ColorMaterial.h"
#include "render/RenderSystemWinPC.h"

namespace {

const wchar_t* const kSource = L"..\\Engine\\App\\Source\\BaseLogoApp";
const int kMaxImages = 10;
const unsigned kQuadBytes = sizeof(SLogoVertex) * 4;

zelcore::CBaseRenderSystem* RenderSystem() {
  return zelcore::GlobalRenderSystemExists() ? zelcore::CGlobalRenderSystemGetInstance() : nullptr;
}

}  // namespace

CBaseLogoApp::CBaseLogoApp(float fadeInTime, float visibleTime, float fadeOutTime, bool skipAllowed)
    : m_fadeInTime(fadeInTime), m_fadeOutTime(fadeOutTime), m_visibleTime(visibleTime),
      m_skipAllowed(skipAllowed ? 1 : 0) {
  for (SLogoVertex& v : m_quad) v = SLogoVertex{0, 0, 0, 0xFFFFFFFFu, 0, 0};
}

CBaseLogoApp::~CBaseLogoApp() { CBaseLogoApp::Release(); }

bool CBaseLogoApp::Release() {
  for (SImage& image : m_images) image.texture.Release(1);
  m_images.clear();
  m_vertexBuffer.Release(1);
  return true;
}

// Tries the numbers from 1 up and stops at the first one that gives no image: without Logo003,
// Logo004 is not looked for. The zeros are fixed text, so the tenth name is Logo0010. A .jpg goes
// before a .tga, which is still tried when the .jpg does not load.
bool CBaseLogoApp::SearchFolder(const wchar_t* folder) {
  zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
  zelcore::CBaseRenderSystem* render = RenderSystem();
  if (!folder || !fs || !render) return false;
  const std::wstring path = std::wstring(folder) + L"/";
  const size_t before = m_images.size();
  for (int i = 1; i <= kMaxImages; ++i) {
    const std::wstring stem = path + L"Logo00" + std::to_wstring(i);
    bool found = false;
    for (const wchar_t* extension : {L".jpg", L".tga"}) {
      const std::wstring name = stem + extension;
      if (!fs->FileExist(name.c_str(), true, zelfile::RESOURCE_ANY, true)) continue;
      SImage image;
      if (FAILED(render->LoadTexture(name.c_str(), image.texture, 0xd0000, zelcore::D3D_USAGE_DEFAULT))) continue;
      image.width = static_cast<float>(image.texture.GetRealWidth());
      image.height = static_cast<float>(image.texture.GetRealHeight());
      image.u = image.texture.GetMaxU();
      image.v = image.texture.GetMaxV();
      m_images.push_back(image);
      found = true;
      break;
    }
    if (!found) break;
  }
  return m_images.size() > before;
}

bool CBaseLogoApp::Init(const wchar_t* fallbackFolder, const wchar_t* folder) {
  if (!Release()) return ZEL_FAIL(false, "", kSource, L"CBaseLogoApp. Release Logo.");
  zelcore::CBaseRenderSystem* render = RenderSystem();
  if (!render || FAILED(render->CreateVertexBuffer(kQuadBytes, sizeof(SLogoVertex), zelcore::D3D_USAGE_SYSTEM_COPY,
                                                   0x142, nullptr, m_vertexBuffer)))
    return ZEL_FAIL(false, "", kSource, L"CBaseLogoApp. Create Vertex Buffer Logo.");
  // The fallback serves only when the main folder gives no image at all. Finding none in either is
  // not a failure here: Init still succeeds, and the first Update answers false.
  if (!SearchFolder(folder) && fallbackFolder) SearchFolder(fallbackFolder);
  m_declarationId = render->GetDeclarationID(L"XYZDiffuseTex1");
  if (m_declarationId == -1) return ZEL_FAIL(false, "", kSource, L"CBaseLogoApp. No find declaration XYZDiffuseTex1");
  m_renderSettingsId = render->GetRenderSettingsID(L"MT_TEXTURE_ALPHA_LOGO");
  if (m_renderSettingsId == -1)
    return ZEL_FAIL(false, "", kSource, L"CBaseLogoApp. No find render setings MT_TEXTURE_ALPHA_LOGO");
  m_phase = PHASE_FADE_IN;
  m_time = 0.0f;
  m_index = 0;
  // The vertex format only picks the buffer family the render start-up sized for the quad.
  if (FAILED(render->CreateVertexBuffer(kQuadBytes, sizeof(SLogoVertex), zelcore::D3D_USAGE_SYSTEM_COPY, 0x100,
                                        nullptr, m_vertexBuffer)))
    return ZEL_FAIL(false, "", kSource, L"CBaseLogoApp. Crezte vertex buffer.");
  LayOutQuad();
  return true;
}

void CBaseLogoApp::LayOutQuad() {
  if (m_index < 0 || size_t(m_index) >= m_images.size()) return;
  SImage& image = m_images[size_t(m_index)];
  const float textureHeight = static_cast<float>(image.texture.GetHeight());
  const float textureWidth = static_cast<float>(image.texture.GetWidth());
  // A size that is zero or larger than the texture is replaced by the texture's own.
  if (image.height == 0.0f || image.height > textureHeight) image.height = textureHeight;
  if (image.width == 0.0f || image.width > textureWidth) image.width = textureWidth;
  const float hw = image.width / 2.0f, hh = image.height / 2.0f;
  // Centred on the origin in the XZ plane, one unit per pixel: 800 by 600 spans -400 to 400 and
  // -300 to 300. The corners are in triangle strip order, and V runs against Z, so the lower edge
  // takes image.v.
  m_quad[0] = SLogoVertex{-hw, 0.0f, -hh, 0xFFFFFFFFu, 0.0f, image.v};
  m_quad[1] = SLogoVertex{hw, 0.0f, -hh, 0xFFFFFFFFu, image.u, image.v};
  m_quad[2] = SLogoVertex{-hw, 0.0f, hh, 0xFFFFFFFFu, 0.0f, 0.0f};
  m_quad[3] = SLogoVertex{hw, 0.0f, hh, 0xFFFFFFFFu, image.u, 0.0f};
  UploadQuad();
}

void CBaseLogoApp::UploadQuad() {
  if (!m_vertexBuffer.Empty()) m_vertexBuffer.SetData(0, m_quad, kQuadBytes);
}

bool CBaseLogoApp::Update(float seconds) {
  if (m_index < 0 || size_t(m_index) >= m_images.size()) return false;
  // Skips the current image only, which fades out from full opacity; the next one starts with its
  // own fade-in.
  if (m_skipAllowed && m_phase != PHASE_FADE_OUT && zelcore::GlobalMouseExists() &&
      zelcore::CGlobalMouseGetInstance()->IsButton(0, 1)) {
    m_phase = PHASE_FADE_OUT;
    m_time = 0.0f;
    m_alpha = 1.0f;
  }
  // The phases are tested in order without an else, so one call can pass through several of them,
  // but moves on by one image at most. Comparing the time first also means that a fade time of 0
  // ends at once and is not divided by.
  if (m_phase == PHASE_FADE_IN) {
    m_time += seconds;
    if (m_time >= m_fadeInTime) {
      m_phase = PHASE_VISIBLE;
      m_alpha = 1.0f;
      m_time = 0.0f;
    } else {
      const float f = m_time / m_fadeInTime;
      // Squared, so the fade starts slowly: halfway through, the opacity is 0.25. The fade-out
      // mirrors this and still has 0.75 at its half.
      m_alpha = f * f;
    }
  }
  if (m_phase == PHASE_VISIBLE) {
    m_time += seconds;
    if (m_time >= m_visibleTime) {
      m_phase = PHASE_FADE_OUT;
      m_time = 0.0f;
      m_alpha = 1.0f;
    }
  }
  if (m_phase == PHASE_FADE_OUT) {
    m_time += seconds;
    if (m_time >= m_fadeOutTime) {
      ++m_index;
      m_alpha = 0.0f;
      m_time = 0.0f;
      m_phase = PHASE_FADE_IN;
      // Lays the next image out in opaque white; the colour loop below brings it to alpha 0 before
      // this call returns. Past the last image it does nothing.
      LayOutQuad();
    } else {
      const float f = m_time / m_fadeOutTime;
      m_alpha = 1.0f - f * f;
    }
  }
  if (size_t(m_index) >= m_images.size()) return false;
  // Clamped before the conversion so that the value fits the top byte: 0.25 gives 63, and a white
  // vertex becomes 0x3FFFFFFF.
  const uint32_t top = static_cast<uint32_t>(std::min(std::max(m_alpha, 0.0f), 1.0f) * 255.0f);
  for (SLogoVertex& v : m_quad) v.color = (top << 24) | (v.color & 0x00FFFFFFu);
  UploadQuad();
  return true;
}

bool CBaseLogoApp::Render() {
  zelcore::CBaseRenderSystem* render = RenderSystem();
  if (!render || m_index < 0 || size_t(m_index) >= m_images.size()) return false;
  zelcore::SColorMaterial material;
  // The material stays plain white and opaque, as the fade is in the vertex colours.
  material.Diffuse = zelcore::SRGBColor(1.0f, 1.0f, 1.0f, 1.0f);
  material.Ambient = zelcore::SRGBColor(1.0f, 1.0f, 1.0f, 1.0f);
  material.Specular = zelcore::SRGBColor(0.0f, 0.0f, 0.0f, 0.0f);
  material.Emissive = zelcore::SRGBColor(0.0f, 0.0f, 0.0f, 0.0f);
  material.Power = 0.0f;
  render->SetGlobalCullModeEnable(0, false);
  render->SetTransformIdentity(zelcore::ZEL_TS_WORLD);
  render->SetMaterial(&material);
  render->BindDeclaration(m_declarationId);
  render->BindRenderSettings(m_renderSettingsId, 0, 0, 1, false);
  render->SetVertexBuffer(0, m_vertexBuffer, 0);
  render->BindTexture(0, m_images[size_t(m_index)].texture);
  render->DrawPrimitive(zelcore::D3D_PT_TRIANGLESTRIP, 0, 2);
  return true;
}
