// Loading an effect: its folder's file, the emitters and their modifiers, and the scene-object
// form that scene files use.
#include <cstdint>

#include "core/DebugLog.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "particles/BasicEmitter.h"
#include "particles/LineEmitter.h"
#include "particles/Modifier.h"
#include "particles/ModifierFactory.h"
#include "particles/ParticleEffect.h"
#include "particles/SplineEmitter.h"
#include "render/BaseRenderSystem.h"

namespace ParticleEngine {

namespace {

const wchar_t kSource[] = L"..\\Engine\\ParticleEngine\\source\\ParticleEffect";
// A pool of this many particles when the file gives no "ParticlesCount".
const int kDefaultPool = 1000;

// A missing element, a missing attribute and an empty value all come back as an empty string. A
// caller that must tell absent from empty asks FindAttributeUpper itself, as Load does for
// "FileObjTransform".
std::wstring WideAttribute(const zelxml::TiXmlElement* element, const char* name) {
  const zelxml::TiXmlAttribute* attribute = element ? element->FindAttributeUpper(name) : nullptr;
  const wchar_t* value = attribute ? attribute->ValueUtf8() : nullptr;
  return value ? std::wstring(value) : std::wstring();
}

// Effect settings are child elements that carry their data in a "Value" attribute. The result is
// null as soon as one link is missing, a null element included, so LoadEffectXML can ask for
// settings without checking that "EffectSettings" exists.
const zelxml::TiXmlAttribute* ValueOf(const zelxml::TiXmlElement* element, const char* child) {
  const zelxml::TiXmlElement* setting = element ? element->FirstChildElementUpper(child) : nullptr;
  return setting ? setting->FindAttributeUpper("Value") : nullptr;
}

}  // namespace

// Needs the render system to exist already and a "Path" attribute on the element; otherwise it
// returns E_FAIL before anything in the effect changes. Success is returned as 1, and a missing
// "Infinity" counts as 0.
HRESULT CParticleEffect::Load(zelxml::TiXmlElement* element, const wchar_t* path, uint32_t) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!element || !render || !element->FindAttributeUpper("Path")) return E_FAIL;
  const zelxml::TiXmlAttribute* infinity = element->FindAttributeUpper("Infinity");
  // The folder is taken whole, however long.
  const std::wstring folder = WideAttribute(element, "Path");
  Mat4 matrix;
  // Stays null unless a named transform is found. A failed lookup does not fail the load:
  // LoadEffectXML then places the effect by its own position.
  Mat4* given = nullptr;
  if (element->FindAttributeUpper("NameObjTransform")) {
    std::wstring file = WideAttribute(element, "FileObjTransform");
    // Only an absent "FileObjTransform" falls back to the path passed in; one that is present but
    // empty stays empty.
    if (!element->FindAttributeUpper("FileObjTransform")) file = path ? path : L"";
    const std::wstring name = WideAttribute(element, "NameObjTransform");
    if (render->GetMatrixTransform(matrix, file.c_str(), name.c_str())) given = &matrix;
  }
  return LoadEffect(folder.c_str(), infinity ? infinity->IntValue() : 0, given, 0x10009) ? 1 : E_FAIL;
}

int CParticleEffect::LoadEffect(const wchar_t* folder, int infinity, Mat4* matrix, uint32_t flags) {
  return LoadEffectXML(folder, L"SettingsParticleEffect.xml", infinity, matrix, flags);
}

// Returns 1 on success. The folder and the infinity value are stored before the file is opened, so
// they stay changed even when loading fails.
int CParticleEffect::LoadEffectXML(const wchar_t* folder, const wchar_t* file, int infinity, Mat4* matrix,
                                   uint32_t flags) {
  m_folder = folder ? folder : L"";
  m_infinity = infinity;
  const std::wstring path = m_folder + L"\\" + (file ? file : L"");
  zelxml::TiXmlDocument document;
  if (!document.LoadFile(path))
    return ZEL_FAIL(0, "", kSource, L"CParticleEffect::LoadEffectXML. Load file %ls", path.c_str());
  zelxml::TiXmlElement* root = document.FirstChildElementUpper("ParticleEffect");
  if (!root) return ZEL_FAIL(0, "", kSource, L"CParticleEffect::LoadEffectXML. No ParticleEffect in %ls", path.c_str());

  // Without "EffectSettings" the effect has nothing of its own and no emitter.
  zelxml::TiXmlElement* settings = root->FirstChildElementUpper("EffectSettings");
  // A setting that is not in the file leaves the member as it was, while one whose value is null
  // empties it.
  auto text = [&](const char* name, std::wstring& out) {
    if (const zelxml::TiXmlAttribute* a = ValueOf(settings, name)) {
      const wchar_t* value = a->ValueUtf8();
      out = value ? value : L"";
    }
  };
  text("EffectName", m_effectName);
  text("Author", m_author);
  text("Description", m_description);
  if (const zelxml::TiXmlElement* position = settings ? settings->FirstChildElementUpper("Position") : nullptr) {
    // Each axis is read on its own, so a file that gives only "Y" leaves X and Z where they were.
    if (const zelxml::TiXmlAttribute* x = position->FindAttributeUpper("X")) SetPositionX3D(x->FloatValue());
    if (const zelxml::TiXmlAttribute* y = position->FindAttributeUpper("Y")) SetPositionY3D(y->FloatValue());
    if (const zelxml::TiXmlAttribute* z = position->FindAttributeUpper("Z")) SetPositionZ3D(z->FloatValue());
  }
  if (const zelxml::TiXmlAttribute* speed = ValueOf(settings, "KoefSpeedTime")) m_speed = speed->FloatValue();

  // Has to follow the position settings, because the start matrix is taken from the location they
  // produce. A matrix from the caller replaces the current location only; the start matrix still
  // holds the effect's own one.
  m_startMatrix = GetLocationMatrix3D();
  m_location = matrix ? *matrix : m_startMatrix;

  if (zelxml::TiXmlElement* emitters = settings ? settings->FirstChildElementUpper("Emitters") : nullptr) {
    for (zelxml::TiXmlElement* emitter = emitters->FirstChildElementUpper("Emitter"); emitter;
         emitter = emitter->NextSiblingElementUpper("Emitter")) {
      // The first emitter that fails ends the whole load. Emitters added before it are not removed
      // here, and the steps after the loop are not reached.
      if (!LoadEmmiter(emitter, flags)) return 0;
    }
  }
  SetLocationMatrix3D(m_location);
  SetSinhronizeUpdateRender(true);
  SavePos();
  return 1;
}

int CParticleEffect::LoadEmmiter(zelxml::TiXmlElement* element, uint32_t flags) {
  if (!element) return 0;
  const std::wstring typeText = WideAttribute(element, "EmitterType");
  EmitterTypes type = EMITTER_BASIC;
  // Only the first letter decides, and case matters: any text starting with "L" gives a line
  // emitter and "S" a spline emitter. Everything else, such as "line" or no attribute, stays
  // basic.
  if (!typeText.empty() && typeText[0] == L'L') type = EMITTER_LINE;
  if (!typeText.empty() && typeText[0] == L'S') type = EMITTER_SPLINE;

  int poolSize = kDefaultPool;
  if (const zelxml::TiXmlAttribute* count = element->FindAttributeUpper("ParticlesCount")) {
    // Multiplied in 64 bits so that the range check sees the true product: 2000000 particles times
    // 2000 is 4000000000, which would not fit a 32-bit int. Zero is accepted, and the default pool
    // is not multiplied.
    const int64_t pool = static_cast<int64_t>(count->IntValue()) * static_cast<int64_t>(m_multiplier);
    if (pool < 0 || pool > CBasicEmitter::kMaxPool)
      return ZEL_FAIL(0, "", kSource, L"CParticleEffect::LoadEmmiter. ParticlesCount %lld is out of 0..%d in %ls",
                      static_cast<long long>(pool), CBasicEmitter::kMaxPool, m_folder.c_str());
    poolSize = static_cast<int>(pool);
  }
  CBasicEmitter* emitter = GetEmitterInstance(type, poolSize);
  if (!emitter) return 0;
  // The folder is set before LoadContent, so the emitter already has it while reading its content.
  emitter->SetFolder(m_folder);
  if (!emitter->LoadContent(element, flags)) {
    // The emitter has not been handed to AddEmitter yet, so this function still owns it and must
    // delete it.
    delete emitter;
    return 0;
  }
  AddEmitter(emitter);
  if (zelxml::TiXmlElement* modifiers = element->FirstChildElementUpper("Modifiers")) {
    for (zelxml::TiXmlElement* child = modifiers->FirstChildElementUpper("Modifier"); child;
         child = child->NextSiblingElementUpper("Modifier")) {
      // A modifier that cannot be made is skipped and the emitter keeps the rest, unlike a failed
      // emitter, which stops the load.
      if (CModifier* modifier = LoadModifier(child)) emitter->Modifiers().Add(modifier);
    }
  }
  return 1;
}

// A null element or a missing "ModifierType" reaches ModifierTypeOf as a null name and becomes
// MODIFIER_NONE. Content is read only when the factory returned an object, and the caller receives
// the pointer.
CModifier* CParticleEffect::LoadModifier(zelxml::TiXmlElement* element) {
  const zelxml::TiXmlAttribute* type = element ? element->FindAttributeUpper("ModifierType") : nullptr;
  CModifier* modifier = GetModifierInstance(ModifierTypeOf(type ? type->ValueUtf8() : nullptr));
  if (modifier) modifier->LoadContent(element);
  return modifier;
}

// Null for a pool size outside 0..kMaxPool, for a type outside the enum and when the emitter's
// memory cannot be allocated; LoadEmmiter treats each of these as a failed load.
CBasicEmitter* CParticleEffect::GetEmitterInstance(EmitterTypes type, int poolSize) {
  if (poolSize < 0 || poolSize > CBasicEmitter::kMaxPool) return nullptr;
  switch (type) {
    case EMITTER_BASIC:
      return new (std::nothrow) CBasicEmitter(poolSize);
    case EMITTER_LINE:
      return new (std::nothrow) CLineEmitter(poolSize);
    case EMITTER_SPLINE:
      return new (std::nothrow) CSplineEmitter(poolSize);
  }
  return nullptr;
}

CModifier* CParticleEffect::GetModifierInstance(ModifierTypes type) { return NewModifier(type); }

}  // namespace ParticleEngine
