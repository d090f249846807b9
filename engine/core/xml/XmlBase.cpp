/*
 * Forwards positions and the white-space setting to the library; a wrapper without a library
 * object reports position 0.
 */
#include "core/xml/XmlBase.h"

#include "core/xml/XmlWrap.h"

namespace zelxml {

TiXmlBase::~TiXmlBase() = default;

int TiXmlBase::Row() const { return m_lib ? CXmlWrap::Lib(*this)->Row() : 0; }
int TiXmlBase::Column() const { return m_lib ? CXmlWrap::Lib(*this)->Column() : 0; }

// The setting is static in the library, shared by all documents.
void TiXmlBase::SetCondenseWhiteSpace(bool condense) { ::TiXmlBase::SetCondenseWhiteSpace(condense); }
bool TiXmlBase::IsWhiteSpaceCondensed() { return ::TiXmlBase::IsWhiteSpaceCondensed(); }

}  // namespace zelxml
