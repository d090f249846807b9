// What the progress controls share when they read their descriptions: a model named by a
// "LoadName" and the model file's point file (their own XML file: LoadOwnFile, gui/GUIBaseObject.h).
#pragma once

#include <cstdint>
#include <string>

#include "gui/GUIBaseObject.h"
#include "widgets/SharedModel.h"

namespace zelgame {

// The model named by "LoadName" of the child `tag` of `parent` (of `parent` itself when tag is
// null), from `file`. Null without the child or its name; null with `failure` logged when the
// model does not load.
SharedModel LoadNamedModel(const std::wstring& file, TiXmlElement* parent, const char* tag, uint32_t flags,
                           const wchar_t* failure, const wchar_t* source);
// The "LoadName" of the child `tag` of `parent`; null without it.
const wchar_t* ChildLoadName(TiXmlElement* parent, const char* tag);
// The model file's point file: its last character replaced by 'P'.
std::wstring PointFileOf(const std::wstring& modelFile);

}  // namespace zelgame
