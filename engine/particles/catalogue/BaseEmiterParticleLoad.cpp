// The base emitter's parameters from its element and what it prepares from them: texture,
// render settings and the model that gives its placement and quad.
#include "core/DebugLog.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "mesh/Mesh.h"
#include "particles/catalogue/BaseEmiterParticle.h"
#include "particles/catalogue/BaseParamInitEmiter.h"
#include "particles/catalogue/ParticleSystem.h"
#include "render/BaseRenderSystem.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\Particle\\BaseParticleEmiter";

// Returns whether the attribute exists, not whether it holds anything: an empty one gives true and
// an empty string. When it is missing, out keeps its earlier value, so the caller's default
// survives. A null element counts as missing.
bool Text(const zelxml::TiXmlElement* element, const char* name, std::wstring& out) {
  const zelxml::TiXmlAttribute* a = element ? element->FindAttributeUpper(name) : nullptr;
  if (!a) return false;
  const wchar_t* text = a->ValueUtf8();
  out = text ? text : L"";
  return true;
}

// Unlike Text, this needs a non-null element.
int Int(const zelxml::TiXmlElement* element, const char* name, int fallback) {
  const zelxml::TiXmlAttribute* a = element->FindAttributeUpper(name);
  return a ? a->IntValue() : fallback;
}

}  // namespace

int CBaseEmiterParticle::LoadParam(CBaseParamInitEmiter& params, const zelxml::TiXmlElement* element,
                                   CParticleSystem*, const wchar_t* path) {
  if (!element) return 0;
  const std::wstring own = path ? path : L"";
  // The layer goes straight into the emitter rather than the parameters, and Load hands it on to
  // Init. Without the attribute the current layer stays.
  if (const zelxml::TiXmlAttribute* a = element->FindAttributeUpper("Layer")) m_layer = a->FloatValue();
  if (!Text(element, "NameParameters", params.stateName))
    return ZEL_FAIL(0, "", kSource, L"No find attribute NameParameters.");
  params.infinite = Int(element, "Infinity", 0);
  // An element without fNoDelete gives 1, while a parameter set that was never loaded has 0.
  params.keep = Int(element, "fNoDelete", 1);
  params.maxCount = Int(element, "MaxCount", 0);
  // A child without its own File names a model of the file the emitter was loaded from.
  auto files = [&](const char* tag, std::wstring& file, std::wstring& name) {
    const zelxml::TiXmlElement* child = element->FirstChildElementUpper(tag);
    if (!child) return false;
    // A missing File and an empty one both fall back to the emitter's own path.
    if (!Text(child, "File", file) || file.empty()) file = own;
    Text(child, "Name", name);
    return true;
  };
  bool named = files("Model", params.modelFile, params.modelName);
  // The call stands left of the || so that it runs even when named is already true. The other way
  // round, an element with a Model child would never have its Pos child read.
  named = files("Pos", params.startPosFile, params.startPosName) || named;
  named = files("AddPos", params.addPosFile, params.addPosName) || named;
  // The result is dropped on purpose of the rule below: a region alone does not give the emitter a
  // default model file.
  files("AddPosRegion", params.regionFile, params.regionName);
  if (const zelxml::TiXmlElement* render = element->FirstChildElementUpper("Render")) {
    named = true;
    Text(render, "Name", params.renderSettings);
    params.drawCount = Int(render, "Count", 1);
    params.fZ = Int(render, "fZ", 0);
  }
  // Matters when there is no Model child but Pos, AddPos or Render is present. The model name is
  // not filled here, and InitExclusiveMesh loads nothing while it is empty.
  if (named && params.modelFile.empty()) params.modelFile = own;
  if (const zelxml::TiXmlElement* texture = element->FirstChildElementUpper("Texture")) {
    if (Text(texture, "File", params.textureFile)) {
      // Read only together with a texture file. A negative count becomes 0, which
      // InitExclusiveTexture later raises to 1.
      params.frameCount = Int(texture, "CountCadr", 0);
      if (params.frameCount < 0) params.frameCount = 0;
    }
  }
  return 1;
}

int CBaseEmiterParticle::Load(const zelxml::TiXmlElement* element, CParticleSystem* system, const wchar_t* path) {
  CBaseParamInitEmiter params;
  if (!LoadParam(params, element, system, path)) return ZEL_FAIL(0, "", kSource, L"Load base init param.");
  return Init(&params, system, m_layer);
}

void CBaseEmiterParticle::InitExclusiveTexture(CBaseParamInitEmiter& params, CParticleSystem* system) {
  m_frameCount = params.frameCount;
  // A named file takes precedence over a texture supplied in the parameters. With a name but no
  // system, m_texture stays as it was.
  if (!params.textureFile.empty() && system) {
    system->GetTexture(params.textureFile.c_str(), m_texture);
  } else if (params.textureFile.empty()) {
    m_texture = params.texture;
  }
  if (m_frameCount < 1) m_frameCount = 1;
  // Each frame takes an equal share of the texture, so 4 frames give 0.25. An empty texture gives
  // 0, although the count is still at least 1.
  m_frameWidth = m_texture.Empty() ? 0.0f : 1.0f / static_cast<float>(m_frameCount);
}

void CBaseEmiterParticle::InitExclusiveTexture(zelcore::CMesh& mesh) {
  // The model's texture is only a fallback for an emitter that has none yet; the frame count
  // already set is kept and divides it.
  if (!m_texture.Empty()) return;
  mesh.GetTexture(0, 0, m_texture);
  if (m_frameCount < 1) m_frameCount = 1;
  m_frameWidth = m_texture.Empty() ? 0.0f : 1.0f / static_cast<float>(m_frameCount);
}

void CBaseEmiterParticle::InitExclusiveRenderSettings(CBaseParamInitEmiter& params, CParticleSystem* system) {
  // -1 means not set. The name is tried first, then the id from the parameters, and the mesh
  // overload fills in only what is still -1.
  m_renderSettings = -1;
  if (!params.renderSettings.empty() && system) m_renderSettings = system->GetRenderSettingsID(params.renderSettings.c_str());
  if (m_renderSettings == -1) m_renderSettings = params.renderSettingsId;
}

void CBaseEmiterParticle::InitExclusiveRenderSettings(zelcore::CMesh& mesh) {
  if (m_renderSettings == -1) m_renderSettings = mesh.GetRenderSettings(0);
}

void CBaseEmiterParticle::InitExclusiveMesh(CBaseParamInitEmiter& params, CParticleSystem*) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render || params.modelFile.empty() || params.modelName.empty()) return;
  // Stored before loading, so LoadTransformForMesh can try the same model again even if this load
  // fails.
  m_modelFile = params.modelFile;
  m_modelName = params.modelName;
  zelcore::CMesh mesh;
  if (render->LoadMesh(m_modelFile.c_str(), mesh, m_modelName.c_str(), 0x110009) < 0 || mesh.Empty()) {
    ZEL_LOG_ERROR("", kSource, L"Load model particle.");
    return;
  }
  TakeTransform(mesh.GetTransform());
  const zelmath::AABBox3<float> box = mesh.GetBox();
  // The quad lies in the x-z plane, so the box's y extent is ignored: x from -1 to 1 and z from -2
  // to 2 give a quad 2 by 4.
  m_rect.Set(box.min.x, box.min.z, box.max.x, box.max.z);
  InitExclusiveTexture(mesh);
  InitExclusiveRenderSettings(mesh);
}

// Refreshes only the position and axes from the stored model; quad, texture and render settings
// stay. A failed load leaves the old placement in place.
void CBaseEmiterParticle::LoadTransformForMesh() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render || m_modelFile.empty() || m_modelName.empty()) return;
  zelcore::CMesh mesh;
  if (render->LoadMesh(m_modelFile.c_str(), mesh, m_modelName.c_str(), 0) < 0 || mesh.Empty())
    return ZEL_LOG_ERROR("", kSource, L"Load model particle.");
  TakeTransform(mesh.GetTransform());
}

}  // namespace zelgame
