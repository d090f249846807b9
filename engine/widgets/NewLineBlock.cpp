/*
 * Builds a fixed, non-editable break and loads it through the GUI base class directly, passing
 * over the text block's own loader, so no style, text or layout is read for it.
 */
#include "widgets/NewLineBlock.h"

#include "core/DebugLog.h"

namespace zelgame {

namespace {
const wchar_t kSource[] = L"..\\Game\\Source\\Gui\\TextBlockBase";
}

CNewLineBlock::CNewLineBlock(CGUIBaseObject* parent) : CTextBlockBase(parent) {
  m_elementType = ET_NEW_LINE;
  m_text = L"\r\n";
  m_editable = false;
}

HRESULT CNewLineBlock::LoadProperty(TiXmlElement* element, int root, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"Load text block properties.");
  if (CGUIBaseObject::LoadProperty(element, root, flags) < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"Init base class.");
  return 0;
}

}  // namespace zelgame
