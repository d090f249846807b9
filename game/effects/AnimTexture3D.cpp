/*
 * Shows a numbered run of textures on one mesh. Loading fetches the mesh and gathers frames,
 * Update turns passed time into a frame index, and Render binds the frame at that index and draws
 * the mesh with the object's temp matrix. The frame list, the index and the leftover time are
 * shared by these steps, and Release resets them together so that a new load starts at the first
 * frame.
 */
#include "effects/AnimTexture3D.h"

#include <cstdio>
#include <string>

#include "core/FileSystemWinPC.h"
#include "core/DebugLog.h"
#include "core/xml/XmlElement.h"
#include "effects/EffectModel.h"
#include "render/BaseRenderSystem.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\AnimTexture3D";
static const SEffectModelTexts kModelTexts = {kSource, L"No find attribute NameModel", L"Load animation texture mesh model."};

namespace {

const uint32_t kTextureFlags = 0xFF0000;
// Frames are numbered 01 to 99.
const int kMaxFrames = 99;

}  // namespace

CAnimTexture3D::CAnimTexture3D() : zelgame::CBaseGeometryObject(0) {}

CAnimTexture3D::~CAnimTexture3D() { CAnimTexture3D::Release(0); }

zelmath::AABBox3<float> CAnimTexture3D::GetAABBoxPr() { return m_model.GetBox(); }

int CAnimTexture3D::Load(uint32_t flags) {
  if (flags & kTextureFlags) {
    for (zelcore::CTexture& frame : m_frames) frame.Load(flags);
  }
  m_model.Load(flags);
  return 1;
}

int CAnimTexture3D::UnLoad(uint32_t flags) {
  if (flags & kTextureFlags) {
    for (zelcore::CTexture& frame : m_frames) frame.UnLoad(flags);
  }
  m_model.UnLoad(flags);
  return 1;
}

HRESULT CAnimTexture3D::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  Release(0);
  HRESULT result = 0;
  SEffectModelNames names;
  // On false, result already holds what to return. That can be 0, so a successful return does not
  // prove that a model or frames exist.
  if (!LoadEffectModel(element, path, flags, kModelTexts, m_model, result, names)) return result;
  const wchar_t* base = element->AttributeUpper(L"BaseTexture");
  if (!base) return ZEL_FAIL(E_FAIL, "", kSource, L"No find attribute BaseTexture");
  const wchar_t* extension = element->AttributeUpper(L"ExtTexture");
  if (!extension) extension = L".tga";

  for (int n = 1; n <= kMaxFrames; ++n) {
    wchar_t number[8];
    // The format pads to two digits: 1 gives "01" and 12 gives "12", so a base of "Fire" with the
    // default extension starts at "Fire01.tga".
    std::swprintf(number, 8, L"%.2d", n);
    const std::wstring name = std::wstring(base) + number + extension;
    // The first number without its file ends the sequence, quietly.
    zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
    // Without a file system this test is skipped and a failed LoadTexture ends the run instead. A
    // gap also ends it: with 01, 02 and 04 on disk, two frames are loaded.
    if (fs && !fs->FileExist(name.c_str(), true, zelfile::RESOURCE_TEXTURE, true)) break;
    zelcore::CTexture texture;
    if (FAILED(names.render->LoadTexture(name.c_str(), texture, flags, zelcore::ED3D_USAGE(0)))) break;
    m_frames.push_back(texture);
  }
  float alpha = 1.0f;
  // When the attribute is absent the value stays 0 from Release, and the first frame is then shown
  // without ever advancing.
  element->QueryFloatAttributeUpper(L"DeltaTime", &m_deltaTime);
  m_steps.SetSource(path, L"DeltaTime");
  element->QueryFloatAttributeUpper(L"Alpha", &alpha);
  if (alpha < 0.0f) alpha = 0.0f;
  if (alpha > 1.0f) alpha = 1.0f;
  m_frameCount = static_cast<int32_t>(m_frames.size());
  if (const wchar_t* settings = element->AttributeUpper(L"Render")) {
    m_model.SetRenderSettings(0, names.render->GetRenderSettingsID(settings));
  }
  m_model.SetAlphaAll(alpha);
  SetLocationMatrix3D(m_model.GetTransform());
  SavePos();
  return 0;
}

HRESULT CAnimTexture3D::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  // A step of zero would keep the loop below from ending. Written as a negated comparison, the
  // test also turns away NaN.
  if (!IsUpdateForPriority() || m_frameCount < 1 || !(m_deltaTime > 0.0f)) return 0;
  m_time += frameTime;
  m_steps.BeginFrame();
  // With a DeltaTime of 0.25 and 0.625 seconds gathered, two steps are taken and 0.125 is carried
  // into the next update.
  while (m_time >= m_deltaTime) {
    if (!m_steps.Take()) {
      // When the step bound refuses another step, the backlog is dropped, so it does not pile up
      // over later updates.
      m_time = 0.0f;
      break;
    }
    m_time -= m_deltaTime;
    // Wraps to the start after the last frame: three frames give 0, 1, 2, 0.
    m_frameIndex = m_frameIndex + 1 < m_frameCount ? m_frameIndex + 1 : 0;
  }
  return 0;
}

HRESULT CAnimTexture3D::Render() {
  if (!IsUpdateForPriority()) return 0;
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  // The range test also covers an empty list, where index 0 is already out of range.
  if (!render || m_frameIndex < 0 || m_frameIndex >= static_cast<int32_t>(m_frames.size())) return 0;
  const Mat4 world = GetTempMatrix3D();
  render->SetTransform(0x100, &world);
  render->BindTexture(0, m_frames[static_cast<size_t>(m_frameIndex)]);
  render->RenderMeshEx(m_model, 1, 0, 1, 1, 1);
  return 0;
}

HRESULT CAnimTexture3D::Release(int mode) {
  for (zelcore::CTexture& frame : m_frames) frame.Release(mode);
  m_frames.clear();
  m_model.Release(mode);
  m_time = 0.0f;
  m_deltaTime = 0.0f;
  m_frameIndex = 0;
  m_frameCount = 0;
  return zelgame::CBaseGeometryObject::Release(mode);
}

void CAnimTexture3D::SetAlpha(float alpha) { m_model.SetAlphaAll(alpha); }
