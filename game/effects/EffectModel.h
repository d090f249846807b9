// The start that the model effects' Load shares: the render system and the element checked,
// the model file and name read from the element and the effect's model loaded. Each effect
// passes its own log source and texts, so that its messages stay its own.
#pragma once

#include <cstdint>

#include "platform/os/WinTypes.h"

namespace zelcore {
class CBaseRenderSystem;
class CMesh;
}  // namespace zelcore
namespace zelxml {
class TiXmlElement;
}  // namespace zelxml

// The model an effect names: the file (NameFile, else the scene file's path) and NameModel.
// The strings belong to the element (or the path) they were read from.
struct SEffectModelNames {
  zelcore::CBaseRenderSystem* render = nullptr;
  const wchar_t* file = nullptr;
  const wchar_t* model = nullptr;
};

// An effect's log source and what it logs when its element has no NameModel and when its
// model does not load.
struct SEffectModelTexts {
  const wchar_t* source = nullptr;
  const wchar_t* noModel = nullptr;
  const wchar_t* notLoaded = nullptr;
};

// Reads the names and loads `mesh` by them with `flags`. False when the effect's Load stops and
// returns `result`: E_FAIL (logged) when there is no render system, no element or no
// NameModel, or 0 when the model does not load (logged as `texts.notLoaded`), the effect
// staying without it.
bool LoadEffectModel(const zelxml::TiXmlElement* element, const wchar_t* path, uint32_t flags,
                     const SEffectModelTexts& texts, zelcore::CMesh& mesh, HRESULT& result,
                     SEffectModelNames& names);
