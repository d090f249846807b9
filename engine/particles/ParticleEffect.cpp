#include "particles/ParticleEffect.h"

#include <new>

#include "core/DebugLog.h"
#include "core/XmlAttribute.h"
#include "core/XmlElement.h"
#include "render/BaseRenderSystem.h"

namespace ParticleEngine {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\Particle\\ParticleEffect";
// The folder of a description is held in a buffer of 100 characters.
const size_t kPathLimit = 99;

std::wstring WideAttribute(const zelxml::TiXmlElement* element, const char* name) {
  const zelxml::TiXmlAttribute* attribute = element->FindAttributeUpper(name);
  const wchar_t* value = attribute ? attribute->ValueUtf8() : nullptr;
  return value ? std::wstring(value) : std::wstring();
}

}  // namespace

CParticleEffect::CParticleEffect() : CBaseGeometryObject(0) {}

CParticleEffect::~CParticleEffect() = default;

HRESULT CParticleEffect::Load(zelxml::TiXmlElement* element, const wchar_t* path, uint32_t) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!element || !render || !element->FindAttributeUpper("Path")) return E_FAIL;
  const zelxml::TiXmlAttribute* infinity = element->FindAttributeUpper("Infinity");
  const std::wstring folder = WideAttribute(element, "Path").substr(0, kPathLimit);
  Mat4 matrix;
  Mat4* given = nullptr;
  if (element->FindAttributeUpper("NameObjTransform")) {
    std::wstring file = WideAttribute(element, "FileObjTransform");
    if (!element->FindAttributeUpper("FileObjTransform")) file = path ? path : L"";
    const std::wstring name = WideAttribute(element, "NameObjTransform");
    if (render->GetMatrixTransform(matrix, file.c_str(), name.c_str())) given = &matrix;
  }
  return LoadEffect(folder.c_str(), infinity ? infinity->IntValue() : 0, given, 0x10009) ? 1 : E_FAIL;
}

HRESULT CParticleEffect::Render() { return m_ended || m_paused ? 1 : 0; }

HRESULT CParticleEffect::Update(float frameTime, zelgame::CMouseCursor*) {
  if (m_ended || m_paused) return 1;
  m_alphaChanged = false;
  m_elapsed += frameTime;
  return 0;
}

void CParticleEffect::SetAlpha(float alpha) {
  m_alpha = alpha;
  m_alphaChanged = true;
}

float CParticleEffect::GetAlpha() const { return m_alpha; }

int CParticleEffect::LoadEffect(const wchar_t* folder, int infinity, Mat4* matrix, uint32_t flags) {
  return LoadEffectXML(folder, L"SettingsParticleEffect.xml", infinity, matrix, flags);
}

int CParticleEffect::LoadEffectXML(const wchar_t* folder, const wchar_t* file, int infinity, Mat4*, uint32_t) {
  m_folder = folder ? folder : L"";
  m_infinity = infinity;
  return ZEL_FAIL_WARNING(0, "", kSource, L"Particle effects are not available yet: %ls\\%ls not loaded.",
                          m_folder.c_str(), file ? file : L"");
}

void CParticleEffect::SetStartMatrix(Mat4 matrix) { m_startMatrix = matrix; }

CParticleEffect::Mat4 CParticleEffect::GetStartMatrix() const { return m_startMatrix; }

void CParticleEffect::SetCamera(zelgame::CCamera* camera) { m_camera = camera; }

zelgame::CCamera* CParticleEffect::GetCamera() const { return m_camera; }

CParticleEffect* CParticleEffect::Clone() {
  CParticleEffect* copy = new (std::nothrow) CParticleEffect();
  if (!copy) return nullptr;
  copy->m_run = m_run;
  copy->m_folder = m_folder;
  copy->m_effectName = m_effectName;
  copy->m_author = m_author;
  copy->m_description = m_description;
  copy->m_elapsed = m_elapsed;
  copy->SetAlpha(GetAlpha());
  copy->SetStartMatrix(GetStartMatrix());
  copy->SetCamera(m_camera);
  copy->m_synchronise = false;
  return copy;
}

}  // namespace ParticleEngine
