/*
 * Keeps settings as an XML tree held by each object. The constructor copies the shared path and
 * opens the document, so SetPath has to come before the object is made. Getters walk from section
 * to key through FindKey; setters go through FindOrAddKey, which makes what is missing, then
 * change the attribute and save.
 */
#include "app/SettingsFile.h"

#include "app/XmlRead.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"

namespace {
std::wstring g_settingsPath;
}

const char* const CSettingsFile::kDefaultDocument = "<?xml version = \"1.0\" encoding = \"utf-8\"?>\n<Config>\n</Config>";

void CSettingsFile::SetPath(const std::wstring& path) { g_settingsPath = path; }
const std::wstring& CSettingsFile::GetPath() { return g_settingsPath; }

CSettingsFile::CSettingsFile() : m_path(g_settingsPath), m_document(new zelxml::TiXmlDocument()) { Open(); }

CSettingsFile::~CSettingsFile() { Close(); }

bool CSettingsFile::Open() {
  if (m_path.empty() || !m_document->LoadFile(m_path.c_str())) {
    // An empty path or a failed load ends here. The tree and the error state are reset first, so
    // that the default text is parsed into an empty document.
    m_document->Clear();
    m_document->ClearError();
    m_document->Parse(kDefaultDocument);
  }
  m_root = m_document->FirstChildElement("Config");
  m_opened = m_root != nullptr;
  return m_opened;
}

void CSettingsFile::Close() {
  if (m_opened) m_document->Clear();
  // The element belongs to the document's tree, so this pointer must not outlive the clearing
  // above.
  m_root = nullptr;
  m_opened = false;
}

const zelxml::TiXmlElement* CSettingsFile::FindKey(const wchar_t* section, const wchar_t* key) const {
  if (!m_opened || !m_root || !section || !key) return nullptr;
  const zelxml::TiXmlElement* s = m_root->FirstChildElementUpper(section);
  return s ? s->FirstChildElementUpper(key) : nullptr;
}

int CSettingsFile::GetInt(const wchar_t* section, const wchar_t* key, int fallback) const {
  const zelxml::TiXmlElement* k = FindKey(section, key);
  const zelxml::TiXmlAttribute* value = k ? k->FindAttributeUpper("Value") : nullptr;
  // An empty value counts as missing and gives the fallback, not a number.
  if (!value || value->IsEmptyValue()) return fallback;
  return value->IntValue();
}

void CSettingsFile::GetString(const wchar_t* section, const wchar_t* key, std::wstring& result,
                              const wchar_t* fallback) const {
  // Written first, so every way of finding no usable value leaves the fallback in place; a null
  // one becomes empty text.
  result = fallback ? fallback : L"";
  const zelxml::TiXmlElement* k = FindKey(section, key);
  const zelxml::TiXmlAttribute* value = k ? k->FindAttributeUpper("Value") : nullptr;
  if (value && !value->IsEmptyValue()) result = value->ValueUtf8();
}

zelxml::TiXmlElement* CSettingsFile::FindOrAddKey(const wchar_t* section, const wchar_t* key) {
  if (!m_opened || !m_root || !section || !key) return nullptr;
  zelxml::TiXmlElement* s = m_root->FirstChildElementUpper(section);
  // The temporary element ends with this statement, so the code goes on with the node the
  // insertion returns.
  if (!s) s = static_cast<zelxml::TiXmlElement*>(m_root->InsertEndChild(zelxml::TiXmlElement(section)));
  if (!s) return nullptr;
  zelxml::TiXmlElement* k = s->FirstChildElementUpper(key);
  if (!k) k = static_cast<zelxml::TiXmlElement*>(s->InsertEndChild(zelxml::TiXmlElement(key)));
  return k;
}

void CSettingsFile::Save() {
  // With no path set, changes stay in this object's document and are lost with it.
  if (!m_path.empty()) m_document->SaveFile(m_path.c_str(), false);
}

void CSettingsFile::SetInt(const wchar_t* section, const wchar_t* key, int value) {
  zelxml::TiXmlElement* k = FindOrAddKey(section, key);
  if (!k) return;
  k->SetAttribute("Value", value);
  Save();
}

void CSettingsFile::SetString(const wchar_t* section, const wchar_t* key, const wchar_t* text) {
  zelxml::TiXmlElement* k = FindOrAddKey(section, key);
  if (!k) return;
  // Null is stored as empty text, which GetString later treats as missing and answers with its own
  // fallback.
  k->SetAttribute("Value", text ? text : L"");
  Save();
}
