/*
 * Gathers what an effect needs to load its model and loads it, stopping at the first thing that is
 * absent. The output result is written only on failure, so on success the caller's value stands.
 */
#include "effects/EffectModel.h"

#include "core/DebugLog.h"
#include "core/xml/XmlElement.h"
#include "mesh/Mesh.h"
#include "render/BaseRenderSystem.h"

namespace {

bool ReadEffectModelNames(const zelxml::TiXmlElement* element, const wchar_t* path,
                          const SEffectModelTexts& texts, SEffectModelNames& names) {
  names.render = zelcore::CGlobalRenderSystemGetInstance();
  if (!names.render) return ZEL_FAIL(false, "", texts.source, L"Null render system");
  if (!element) return ZEL_FAIL(false, "", texts.source, L"Null xml element.");
  names.file = element->AttributeUpper(L"NameFile");
  // The element's own file wins over the path, and a null path becomes an empty string.
  if (!names.file) names.file = path ? path : L"";
  names.model = element->AttributeUpper(L"NameModel");
  // The text goes in as an argument, so a percent sign in it is printed as it stands.
  if (!names.model) return ZEL_FAIL(false, "", texts.source, L"%ls", texts.noModel);
  return true;
}

}  // namespace

bool LoadEffectModel(const zelxml::TiXmlElement* element, const wchar_t* path, uint32_t flags,
                     const SEffectModelTexts& texts, zelcore::CMesh& mesh, HRESULT& result,
                     SEffectModelNames& names) {
  if (!ReadEffectModelNames(element, path, texts, names)) {
    result = E_FAIL;
    return false;
  }
  // names.render is known to be set here, because the reader fails without it.
  if (FAILED(names.render->LoadMesh(names.file, mesh, names.model, flags))) {
    result = ZEL_FAIL(HRESULT(0), "", texts.source, L"%ls", texts.notLoaded);
    return false;
  }
  return true;
}
