/*
 * Resolves a model's name from an XML description and loads that model; a missing name quietly
 * gives null, while a named model that fails to load can be logged.
 */
#include "widgets/ProgressReaders.h"

#include "core/DebugLog.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"

namespace zelgame {

const wchar_t* ChildLoadName(TiXmlElement* parent, const char* tag) {
  // A null tag selects the parent itself, and a null parent ends in a null name.
  TiXmlElement* child = parent && tag ? parent->FirstChildElementUpper(tag) : parent;
  const zelxml::TiXmlAttribute* name = child ? child->FindAttributeUpper("LoadName") : nullptr;
  return name ? name->ValueUtf8() : nullptr;
}

SharedModel LoadNamedModel(const std::wstring& file, TiXmlElement* parent, const char* tag, uint32_t flags,
                           const wchar_t* failure, const wchar_t* source) {
  const wchar_t* name = ChildLoadName(parent, tag);
  if (!name) return SharedModel();
  SharedModel model = LoadSharedModel(file, name, flags);
  if (!model && failure) ZEL_LOG_ERROR("", source, L"%ls", failure);
  return model;
}

std::wstring PointFileOf(const std::wstring& modelFile) {
  std::wstring points = modelFile;
  // "bar.abc" becomes "bar.abP"; an empty name stays empty because back() needs a character.
  if (!points.empty()) points.back() = L'P';
  return points;
}

}  // namespace zelgame
