#include "widgets/GUIEditMemo.h"

#include "core/DebugLog.h"
#include "core/XmlElement.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\Gui\\GUIEditMemo";

}  // namespace

CGUIEditMemo::CGUIEditMemo(CGUIBaseObject* parent) : CGUIEditBox(parent) {}

CGUIEditMemo::~CGUIEditMemo() = default;

HRESULT CGUIEditMemo::Load(const wchar_t* file, uint32_t flags) {
  return LoadOwnFile(*this, file, "EditMemo", flags, kSource);
}

HRESULT CGUIEditMemo::LoadProperty(TiXmlElement*, int, uint32_t) {
  return ZEL_FAIL_WARNING(E_FAIL, "", kSource, L"Multi-line text input is not available yet.");
}

}  // namespace zelgame
