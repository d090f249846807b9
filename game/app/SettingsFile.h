// CSettingsFile: the short-lived key/value store over the settings file ("gameini.xml" in the
// save root): root `Config`, one element per section, one child per key with the value in
// `Value`. Each instance reads the file when it is made and writes the whole document after
// every change; nothing is cached between instances. A file that cannot be read starts as the
// default document; a root not named exactly "Config" makes every getter answer its default
// and every setter do nothing, so such a file is never rewritten. Main thread only.
#pragma once

#include <memory>
#include <string>

namespace zelxml {
class TiXmlDocument;
class TiXmlElement;
}

class CSettingsFile {
 public:
  // The text of a new settings document.
  static const char* const kDefaultDocument;

  // The process-wide path every instance uses (set by the application's Init).
  static void SetPath(const std::wstring& path);
  static const std::wstring& GetPath();

  CSettingsFile();
  ~CSettingsFile();

  CSettingsFile(const CSettingsFile&) = delete;
  CSettingsFile& operator=(const CSettingsFile&) = delete;

  bool Open();
  void Close();
  bool IsOpened() const { return m_opened; }

  int GetInt(const wchar_t* section, const wchar_t* key, int fallback) const;
  void GetString(const wchar_t* section, const wchar_t* key, std::wstring& result, const wchar_t* fallback) const;
  void SetInt(const wchar_t* section, const wchar_t* key, int value);
  void SetString(const wchar_t* section, const wchar_t* key, const wchar_t* text);

 private:
  const zelxml::TiXmlElement* FindKey(const wchar_t* section, const wchar_t* key) const;
  zelxml::TiXmlElement* FindOrAddKey(const wchar_t* section, const wchar_t* key);
  void Save();

  std::wstring m_path;
  bool m_opened = false;
  std::unique_ptr<zelxml::TiXmlDocument> m_document;
  zelxml::TiXmlElement* m_root = nullptr;
};
