// Loading and saving XML documents through the engine file object and file system, and printing
// nodes into the file object.
#include "core/xml/XmlDocument.h"

#include "core/BaseFileSystem.h"
#include "core/FileWinPC.h"
#include "core/xml/XmlPack.h"

namespace zelxml {

namespace {

template <class Char>
bool IsEmptyName(const Char* name) {
  return !name || !*name;
}

// Resource kinds a load searches, and those a save considers.
const DWORD kLoadTypes = zelfile::RESOURCE_XML;
const DWORD kSaveTypes = zelfile::RESOURCE_ANY;
// File object modes.
const int kModeStream = 0;
const int kModeWholeFile = 1;
const int kModeWriteBinary = 3;
const int kModeWriteText = 4;

}  // namespace

void TiXmlDocument::StoreFileName(const char* fileName) { SetValue(fileName ? fileName : ""); }

void TiXmlDocument::StoreFileName(const wchar_t* fileName) {
  SetValue("");
  m_wideValue = fileName ? fileName : L"";
}

void TiXmlBase::Print(zelfile::CFileWinPC& file, int depth) const {
  std::string text;
  Print(text, depth);
  if (!text.empty()) file.Puts(text.c_str());
}

template <class Char>
bool TiXmlDocument::LoadNamed(const Char* fileName, TiXmlEncoding encoding) {
  StartLoad();
  StoreFileName(fileName);
  zelfile::CFileWinPC file;
  if (IsEmptyName(fileName)) {
    SetError(TIXML_ERROR_OPENING_FILE);
    return false;
  }
  if (!file.OpenFS(fileName, kModeWholeFile, true, kLoadTypes)) {
    // An empty disk file cannot be held in memory, yet it is an empty file, not a missing one.
    const bool empty = file.OpenFS(fileName, kModeStream, true, kLoadTypes) && file.Size() == 0;
    file.Close();
    if (!empty) SetError(TIXML_ERROR_OPENING_FILE);
    return false;
  }
  const DWORD size = file.Size();
  if (!size) {
    file.Close();
    return false;
  }
  const char* bytes = reinterpret_cast<const char*>(file.GetBuffer());
  std::string content;
  if (!bytes) {
    content.resize(size);
    if (file.Read(&content[0], size, 1) != 1) {
      SetError(TIXML_ERROR_OPENING_FILE);
      file.Close();
      return false;
    }
    bytes = content.data();
  }
  const bool parsed = ParseFileBytes(bytes, size, encoding);
  file.Close();
  return parsed;
}

template <class Char>
bool TiXmlDocument::SaveNamed(const Char* fileName, bool pack) const {
  if (IsEmptyName(fileName)) return false;
  const std::string text = FileText();
  zelfile::CFileWinPC file;
  if (!file.OpenFS(fileName, kModeWriteText, true, kSaveTypes)) return false;
  bool written = text.empty() || file.Puts(text.c_str());
  // The packed form replaces exactly the file just written: reopened by its path, not searched
  // again (a search could find another file of that name).
  const std::wstring fullName = file.GetFullName();
  file.Close();
  if (!written || !pack) return written;
  const std::string packed = CXmlPack::Pack(text);
  if (!file.Open(fullName.c_str(), kModeWriteBinary, zelfile::FILE_KIND_STREAM)) return false;
  written = file.Write(packed.data(), 1, static_cast<DWORD>(packed.size())) == packed.size();
  file.Close();
  return written;
}


bool TiXmlDocument::LoadFile(const char* fileName, TiXmlEncoding encoding) { return LoadNamed(fileName, encoding); }
bool TiXmlDocument::LoadFile(const std::string& fileName, TiXmlEncoding encoding) {
  return LoadNamed(fileName.c_str(), encoding);
}
bool TiXmlDocument::LoadFile(const wchar_t* fileName, TiXmlEncoding encoding) {
  return LoadNamed(fileName, encoding);
}
bool TiXmlDocument::LoadFile(const std::wstring& fileName, TiXmlEncoding encoding) {
  return LoadNamed(fileName.c_str(), encoding);
}

bool TiXmlDocument::LoadFile(TiXmlEncoding encoding) {
  // Copies: a load stores the name it is given over the stored ones.
  const std::string narrow = Value();
  const std::wstring wide = m_wideValue;
  if (!narrow.empty() && LoadNamed(narrow.c_str(), encoding)) return true;
  if (!wide.empty() && LoadNamed(wide.c_str(), encoding)) return true;
  // Both names stay for the next try.
  SetValue(narrow);
  m_wideValue = wide;
  return false;
}

bool TiXmlDocument::SaveFile(const char* fileName, bool pack) const { return SaveNamed(fileName, pack); }
bool TiXmlDocument::SaveFile(const std::string& fileName, bool pack) const { return SaveNamed(fileName.c_str(), pack); }
bool TiXmlDocument::SaveFile(const wchar_t* fileName, bool pack) const { return SaveNamed(fileName, pack); }
bool TiXmlDocument::SaveFile(const std::wstring& fileName, bool pack) const {
  return SaveNamed(fileName.c_str(), pack);
}

bool TiXmlDocument::SaveFile(bool pack) const {
  const std::string narrow = Value();
  if (!narrow.empty() && SaveNamed(narrow.c_str(), pack)) return true;
  return !m_wideValue.empty() && SaveNamed(m_wideValue.c_str(), pack);
}

}  // namespace zelxml
