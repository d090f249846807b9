/*
 * Loads the XML application config into lists and feeds them to the file system, render system and
 * text manager. LoadConfigFile and the parse functions fill the members, and further files can be
 * merged on top. InitFileSystem has to follow, because it matches m_languages and the default
 * language with the folders on disk; InitRenderSystem and InitTextManager then look languages up
 * in the corrected table. The functions ending in ForLanguage do the language-dependent part,
 * which a language switch runs again. FindLanguage is the shared lookup for paths, fonts and
 * texts, with the default language as its fallback.
 */
#include "app/BaseAppConfig.h"

#include <cwctype>

#include "app/PathText.h"
#include "app/PendingServices.h"
#include "app/XmlRead.h"
#include "app/ZELCustomer.h"
#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "core/BaseFileSystem.h"
#include "core/FolderFunctions.h"
#include "core/xml/XmlAttribute.h"
#include "gui/GUIDefaults.h"
#include "render/BaseRenderSystem.h"

CBaseAppConfig* gAppConfig = nullptr;

namespace {

const wchar_t* const kSource = L"..\\Engine\\App\\Source\\BaseAppConfig";

using appxml::Attribute;
using zelxml::TiXmlElement;

float FloatAttribute(const TiXmlElement* element, const char* name, float fallback) {
  const zelxml::TiXmlAttribute* a = element->FindAttributeUpper(name);
  return a ? a->FloatValue() : fallback;
}

bool EqualIgnoringCase(const std::wstring& a, const wchar_t* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  }
  // Both must end together, otherwise a prefix such as "Def" would match "DefFont".
  return i == a.size() && !b[i];
}

}  // namespace

CBaseAppConfig::CBaseAppConfig() = default;

CBaseAppConfig::~CBaseAppConfig() { Reset(); }

// Serves the destructor and LoadConfigFile with reset. The logo times set here apply when the Logo
// element leaves them out.
void CBaseAppConfig::Reset() {
  m_saveDir.clear();
  m_textureFolders.clear();
  m_modelFolders.clear();
  m_soundFolders.clear();
  m_videoFolders.clear();
  m_xmlFolders.clear();
  m_animationFolders.clear();
  m_packs.clear();
  m_textFiles.clear();
  m_textRoots.clear();
  m_renderSettingsFiles.clear();
  m_defFontFolder.clear();
  m_defaultFonts.clear();
  m_languages.clear();
  m_defLocalisation.clear();
  m_languageFolderResult.clear();
  m_localisedTextures.clear();
  m_fontSubFolder.clear();
  m_textSubFolder.clear();
  m_languageTextFile.clear();
  m_addedTextFiles.clear();
  m_localisationPaths.clear();
  m_cheatOn = 0;
  m_logoTimePlus = 0.5f;
  m_logoTimeMinus = 0.5f;
  m_logoTimeVisible = 2.0f;
  m_logoSkip = 0;
  m_defaultLanguage.clear();
  m_embargoed.clear();
}

const std::vector<std::wstring>& CBaseAppConfig::GetFolders(uint32_t type) const {
  switch (type) {
    case 2: return m_textureFolders;
    case 4: return m_modelFolders;
    case 8: return m_soundFolders;
    case 16: return m_videoFolders;
    case 32: return m_xmlFolders;
    // The types are compared whole and not as bit masks, so a combination such as 2 | 4 = 6 lands
    // here just like 64 and yields the animation folders.
    default: return m_animationFolders;
  }
}

// The reset comes before the path is looked at, so a failed load with reset leaves an empty
// config. Without reset the file is merged: lists grow, and single values are overwritten where
// the file gives them.
bool CBaseAppConfig::LoadConfigFile(const wchar_t* path, bool reset) {
  if (reset) Reset();
  zelxml::TiXmlDocument document;
  if (!path || !document.LoadFile(path)) return false;
  const TiXmlElement* root = nullptr;
  for (const TiXmlElement* e = document.FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (appxml::NameIs(e, "Config")) {
      root = e;
      break;
    }
  }
  return root ? Parse(root) : false;
}

bool CBaseAppConfig::Parse(const TiXmlElement* root) {
  if (!root) return false;
  if (const wchar_t* v = Attribute(appxml::Child(root, "SaveDir"), "Value")) m_saveDir = v;
  if (const wchar_t* v = Attribute(appxml::Child(root, "DefaultLanguage"), "Name")) m_defaultLanguage = v;
  // The names are just collected here; InitFileSystem removes them from m_languages once the
  // folders on disk are known.
  APPXML_FOR_EACH(embargo, root, "EmbargoLanguages") {
    APPXML_FOR_EACH(language, embargo, "Language") {
      if (const wchar_t* v = Attribute(language, "Name")) m_embargoed.insert(v);
    }
  }
  APPXML_FOR_EACH(paths, root, "Path") {
    static const struct {
      const char* tag;
      std::vector<std::wstring> CBaseAppConfig::*list;
    } kKinds[] = {{"Textures", &CBaseAppConfig::m_textureFolders}, {"Models", &CBaseAppConfig::m_modelFolders},
                  {"Sounds", &CBaseAppConfig::m_soundFolders},     {"Videos", &CBaseAppConfig::m_videoFolders},
                  {"Xml", &CBaseAppConfig::m_xmlFolders},          {"Animations", &CBaseAppConfig::m_animationFolders}};
    for (const auto& kind : kKinds) {
      APPXML_FOR_EACH(group, paths, kind.tag) {
        APPXML_FOR_EACH(path, group, "Path") {
          if (const wchar_t* v = Attribute(path, "Value")) (this->*kind.list).push_back(v);
        }
      }
    }
  }
  APPXML_FOR_EACH(settings, root, "RenderSetings") {
    if (const wchar_t* v = Attribute(appxml::Child(settings, "File"), "Name")) m_renderSettingsFiles.push_back(v);
  }
  APPXML_FOR_EACH(data, root, "Data") {
    APPXML_FOR_EACH(file, data, "File") {
      if (const wchar_t* v = Attribute(file, "Name")) m_packs.push_back(v);
    }
  }
  APPXML_FOR_EACH(fonts, root, "DefFonts") ParseDefFonts(fonts);
  APPXML_FOR_EACH(text, root, "Text") {
    APPXML_FOR_EACH(file, text, "File") {
      if (const wchar_t* v = Attribute(file, "Name")) m_textFiles.push_back(v);
    }
    APPXML_FOR_EACH(groupRoot, text, "AddRoot") {
      if (const wchar_t* v = Attribute(groupRoot, "Name")) m_textRoots.push_back(v);
    }
    if (const TiXmlElement* defaults = appxml::Child(text, "DefaultInit")) zelgame::LoadDefaultInitText(defaults);
  }
  APPXML_FOR_EACH(localisation, root, "Localisation") ParseLocalisation(localisation);
  // Parsing a file switches cheats off, so SetCheatOn has to come after the last load.
  m_cheatOn = 0;
  if (const TiXmlElement* logo = appxml::Child(root, "Logo")) {
    // The current value is the fallback, so a merged file can change one time and leave the other
    // two.
    m_logoTimePlus = FloatAttribute(logo, "TimePlus", m_logoTimePlus);
    m_logoTimeVisible = FloatAttribute(logo, "TimeVisible", m_logoTimeVisible);
    m_logoTimeMinus = FloatAttribute(logo, "TimeMinus", m_logoTimeMinus);
    if (const zelxml::TiXmlAttribute* skip = logo->FindAttributeUpper("Skip")) m_logoSkip = skip->IntValue();
  }
  // Has to come after Localisation, as LoadLanguage builds font paths from m_defLocalisation and
  // m_fontSubFolder. A name already known is extended, with text files appended and fonts of the
  // same name replaced; a new one is stored if it has a path.
  APPXML_FOR_EACH(languages, root, "Languages") {
    APPXML_FOR_EACH(element, languages, "Language") {
      const wchar_t* name = Attribute(element, "name");
      if (!name) continue;
      auto found = m_languages.find(name);
      if (found == m_languages.end()) {
        SLanguageInfo language;
        if (LoadLanguage(element, language, true)) m_languages[name] = language;
      } else {
        LoadLanguage(element, found->second, false);
      }
    }
  }
  return true;
}

// Children are taken in document order, since a Path sets the folder for the fonts after it. If
// the element has a Path, fonts ahead of the first one are skipped; if it has none, the folder
// left by an earlier DefFonts element applies.
void CBaseAppConfig::ParseDefFonts(const TiXmlElement* element) {
  const bool hasPath = appxml::Child(element, "Path") != nullptr;
  bool afterPath = !hasPath;
  for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    if (appxml::NameIs(child, "Path")) {
      if (const wchar_t* v = Attribute(child, "Value")) m_defFontFolder = v;
      afterPath = true;
    } else if (appxml::NameIs(child, "Font") && afterPath) {
      SFontInfo font;
      if (LoadFont(child, font, m_defFontFolder)) m_defaultFonts[font.FontName] = font;
    } else if (appxml::NameIs(child, "DefaultInit")) {
      zelgame::LoadDefaultInitFont(child);
    }
  }
}

// Carries the last path forward: DefPath and Path with a Value replace it, and other entries use
// the one before them. With DefPath "Loc" followed by an entry without a Value, "Loc" is pushed
// twice. Entries ahead of the first path are skipped, and for the sub-folders and the text file
// name the last value wins.
void CBaseAppConfig::ParseLocalisation(const TiXmlElement* element) {
  std::wstring running;
  for (const TiXmlElement* entry = element->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
    const wchar_t* value = Attribute(entry, "Value");
    if (value && appxml::NameIs(entry, "DefPath")) {
      m_defLocalisation = value;
      running = value;
    } else if (value && appxml::NameIs(entry, "Path")) {
      running = value;
    }
    if (running.empty()) continue;
    m_localisationPaths.push_back(running);
    APPXML_FOR_EACH(textures, entry, "TexturesPath") {
      const wchar_t* sub = Attribute(textures, "Value");
      if (!sub) continue;
      APPXML_FOR_EACH(texture, textures, "Texture") {
        if (const wchar_t* name = Attribute(texture, "name")) m_localisedTextures[name] = SLocalisationTexture{running, sub};
      }
    }
    if (const wchar_t* v = Attribute(appxml::Child(entry, "TextPath"), "Value")) m_textSubFolder = v;
    if (const wchar_t* v = Attribute(appxml::Child(entry, "FontPath"), "Value")) m_fontSubFolder = v;
    if (const wchar_t* v = Attribute(appxml::Child(entry, "TextFile"), "Value")) m_languageTextFile = v;
    APPXML_FOR_EACH(added, entry, "AddTextFile") {
      const wchar_t* v = Attribute(added, "Value");
      if (!v || !v[0]) continue;
      const std::wstring normal = NormaliseTextFile(v);
      if (!normal.empty()) m_addedTextFiles.insert(normal);
    }
  }
}

// Brings different spellings of one file to the same text by trimming, lowering the case, turning
// backslashes into slashes and folding repeated separators: " Texts\\Menu.XML " becomes
// "texts/menu.xml". Blank text gives an empty string, which ParseLocalisation drops.
std::wstring CBaseAppConfig::NormaliseTextFile(const std::wstring& value) {
  const size_t first = value.find_first_not_of(L" \t\r\n");
  if (first == std::wstring::npos) return std::wstring();
  const size_t last = value.find_last_not_of(L" \t\r\n");
  std::wstring out;
  for (size_t i = first; i <= last; ++i) {
    wchar_t c = static_cast<wchar_t>(std::towlower(value[i]));
    if (c == L'\\') c = L'/';
    if (c == L'/' && !out.empty() && out.back() == L'/') {
      // Separators right after ':' are all kept ("c://x" stays as written).
      size_t j = out.size();
      while (j > 0 && out[j - 1] == L'/') --j;
      // Here j is the length of the text before the run of slashes. At 0 the run opens the text,
      // so "//x" becomes "/x".
      if (j == 0 || out[j - 1] != L':') continue;
    }
    out.push_back(c);
  }
  return out;
}

// Reads two forms. Without FontName the element itself names the files and the font name stays
// empty, which AddFont takes as the sign of a single-file font. With FontName the files come from
// SubFont children, and one child without FileFont or FileMetrik rejects the whole font. On false
// the contents of font may be incomplete and must not be used.
bool CBaseAppConfig::LoadFont(const TiXmlElement* element, SFontInfo& font, const std::wstring& base) {
  font = SFontInfo();
  if (!element) return false;
  const wchar_t* fontName = Attribute(element, "FontName");
  if (!fontName) {
    const wchar_t* file = Attribute(element, "FileFont");
    if (!file) return false;
    font.FileFont = JoinPath(base, file);
    if (const wchar_t* effect = Attribute(element, "FileEffect")) font.FileEffect = JoinPath(base, effect);
    const wchar_t* metric = Attribute(element, "FileMetrik");
    if (!metric) return false;
    font.FileMetrik = JoinPath(base, metric);
    font.Scale = FloatAttribute(element, "Scale", font.Scale);
    return true;
  }
  font.FontName = fontName;
  APPXML_FOR_EACH(subElement, element, "SubFont") {
    SSubFontInfo sub;
    const wchar_t* file = Attribute(subElement, "FileFont");
    if (!file) return false;
    sub.FileFont = JoinPath(base, file);
    if (const wchar_t* effect = Attribute(subElement, "FileEffect")) sub.FileEffect = JoinPath(base, effect);
    const wchar_t* metric = Attribute(subElement, "FileMetrik");
    if (!metric) return false;
    sub.FileMetrik = JoinPath(base, metric);
    sub.Scale = FloatAttribute(subElement, "Scale", sub.Scale);
    font.SubFonts.push_back(sub);
  }
  // To AddFont an empty FontName would look like the single-file form, but with no files set, so
  // such a font is rejected.
  if (font.FontName.empty()) font.SubFonts.clear();
  return !font.SubFonts.empty();
}

// With clear false the entry is extended, and a path set earlier remains if the element gives
// none. With no path at all the result is false, and fonts and texts are not read.
bool CBaseAppConfig::LoadLanguage(const TiXmlElement* element, SLanguageInfo& language, bool clear) {
  if (clear) language = SLanguageInfo();
  if (const wchar_t* v = Attribute(appxml::Child(element, "Path"), "Value")) language.Path = v;
  if (language.Path.empty()) return false;
  const std::wstring base = JoinPath(JoinPath(m_defLocalisation, language.Path), m_fontSubFolder);
  APPXML_FOR_EACH(fonts, element, "Fonts") {
    APPXML_FOR_EACH(fontElement, fonts, "Font") {
      SFontInfo font;
      if (LoadFont(fontElement, font, base)) language.Fonts[font.FontName] = font;
    }
  }
  APPXML_FOR_EACH(text, element, "Text") {
    APPXML_FOR_EACH(file, text, "File") {
      if (const wchar_t* v = Attribute(file, "Name")) language.TextFiles.push_back(v);
    }
  }
  return true;
}

// Sub-fonts share the font name and are added in order under the given group. The first failure
// ends the call, and no step here takes back the ones added before it.
bool CBaseAppConfig::AddFont(const SFontInfo& font, const wchar_t* group, uint32_t flags) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return false;
  auto add = [&](const wchar_t* name, const std::wstring& file, const std::wstring& effect,
                 const std::wstring& metric, float scale) {
    HRESULT result;
    if (!effect.empty()) {
      result = name ? render->AddResourceFontEffect(name, file.c_str(), effect.c_str(), metric.c_str(), group, scale, flags)
                    : render->AddResourceFontEffect(file.c_str(), effect.c_str(), metric.c_str(), group, scale, flags);
      if (FAILED(result)) ZEL_LOG_ERROR("", kSource, L"No add ResourceFontEffect %ls.", metric.c_str());
    } else {
      result = name ? render->AddResourceFont(name, file.c_str(), metric.c_str(), group, scale, flags)
                    : render->AddResourceFont(file.c_str(), metric.c_str(), group, scale, flags);
      if (FAILED(result)) ZEL_LOG_ERROR("", kSource, L"No add ResourceFont %ls.", metric.c_str());
    }
    return SUCCEEDED(result);
  };
  if (font.FontName.empty()) return add(nullptr, font.FileFont, font.FileEffect, font.FileMetrik, font.Scale);
  for (const SSubFontInfo& sub : font.SubFonts) {
    if (!add(font.FontName.c_str(), sub.FileFont, sub.FileEffect, sub.FileMetrik, sub.Scale)) return false;
  }
  return true;
}

// A refused request is not logged and leaves m_cheatOn unchanged.
void CBaseAppConfig::SetCheatOn(int32_t value) {
  if (!ZELCustomer::GetInstance()->IsCheatAllowed()) return;
  ZEL_LOG_INFO("", kSource, L"CBaseAppConfig::SetCheatOn. Cheating is turned on :)");
  m_cheatOn = value;
}

bool CBaseAppConfig::HasLanguage(const wchar_t* name) const { return name && m_languages.count(name) != 0; }

// Steps through m_languages in container order and wraps: if it holds de, en, fr in that order,
// the successor of fr is de. An unknown or null name gives the first entry, an empty table an
// empty string.
std::wstring CBaseAppConfig::GetNextLanguage(const wchar_t* name) const {
  if (m_languages.empty()) return std::wstring();
  auto found = name ? m_languages.find(name) : m_languages.end();
  if (found == m_languages.end()) return m_languages.begin()->first;
  ++found;
  return found == m_languages.end() ? m_languages.begin()->first : found->first;
}

// Falls back to the default language, so the entry may belong to another name than the one asked
// for; foundName reports which. The pointer refers into m_languages and must not be used after
// Reset or InitFileSystem erases the entry.
const SLanguageInfo* CBaseAppConfig::FindLanguage(const wchar_t* name, std::wstring* foundName) const {
  auto found = name ? m_languages.find(name) : m_languages.end();
  if (found == m_languages.end()) found = m_languages.find(m_defaultLanguage);
  if (found == m_languages.end()) return nullptr;
  if (foundName) *foundName = found->first;
  return &found->second;
}

std::wstring CBaseAppConfig::GetLanguagePath(const wchar_t* name) const {
  const SLanguageInfo* language = FindLanguage(name, nullptr);
  return language ? language->Path : std::wstring();
}

bool CBaseAppConfig::SetDefaultLanguage(const wchar_t* name) {
  if (!HasLanguage(name)) return false;
  m_defaultLanguage = name;
  return true;
}

// Returns a reference to a member that the next call overwrites, so copy it to keep it. With "Loc"
// and language en the result is "Loc/en"; when neither the name nor the default language is known
// it is just "Loc".
const std::wstring& CBaseAppConfig::GetLanguageFolder(const wchar_t* name) {
  std::wstring found;
  m_languageFolderResult = m_defLocalisation;
  if (FindLanguage(name, &found)) m_languageFolderResult += L"/" + found;
  return m_languageFolderResult;
}

// Needs room for count names of 260 characters. Longer names are cut to 259 plus the terminator,
// and slots beyond the number of languages stay untouched.
void CBaseAppConfig::GetLanguageNames(wchar_t (*slots)[260], int32_t count) const {
  if (!slots) return;
  int32_t i = 0;
  for (auto it = m_languages.begin(); it != m_languages.end() && i < count; ++it, ++i) {
    const std::wstring name = it->first.substr(0, 259);
    std::wcsncpy(slots[i], name.c_str(), 260);
    slots[i][259] = 0;
  }
}

bool CBaseAppConfig::InitFileSystem(const wchar_t* language) {
  zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
  if (!fs) return false;
  for (const std::wstring& pack : m_packs) fs->InsertResourcesPack(pack.c_str());
  // These are the type values GetFolders switches on; 64 reaches its default branch, the
  // animations.
  static const uint32_t kOrder[] = {4, 2, 8, 32, 16, 64};
  for (uint32_t type : kOrder) {
    for (const std::wstring& folder : GetFolders(type)) fs->InsertResourcesPath(folder.c_str(), type);
  }
  for (const auto& texture : m_localisedTextures)
    fs->InsertLocalisationFile(texture.second.LocalisationPath.c_str(), texture.second.TexturesPath.c_str(),
                               texture.first.c_str(), 2);
  std::set<std::wstring> folders;
  bool defaultFound = false;
  const std::wstring listed = JoinPath(fs->GetRootDataPath(), m_defLocalisation);
  zel::SFileList* list = fs->GetFileListDirectory(listed.c_str(), L"*.*", 2);
  if (list) {
    wchar_t buffer[1000];
    while (fs->FileListNext(list, buffer, 1000)) {
      const std::wstring entry = buffer;
      if (entry == L"." || entry == L"..") continue;
      if (entry == m_defaultLanguage) defaultFound = true;
      if (!EqualIgnoringCase(entry, L"DefFont")) folders.insert(entry);
    }
    fs->FileListClose(list);
  }
  if (!list || !defaultFound) {
    ZEL_LOG_INFO("", kSource, L"DefLanguage: not find directory def language %ls", m_defaultLanguage.c_str());
    if (folders.empty()) {
      ZEL_LOG_WARNING("", kSource, L"CBaseAppConfig::InitFileSystem: not find directories languages!!!");
    } else {
      // The set is sorted, so with folders "de" and "en" and an absent default "it", "de" takes
      // over.
      m_defaultLanguage = *folders.begin();
      ZEL_LOG_INFO("", kSource, L"DefLanguage: replace def languag by %ls", m_defaultLanguage.c_str());
    }
  }
  // From here the folders on disk decide: languages without one are removed, and a folder unknown
  // to the config becomes a language with just a path. If no folder was found, the table ends up
  // empty.
  for (auto it = m_languages.begin(); it != m_languages.end();) {
    if (!folders.count(it->first)) it = m_languages.erase(it);
    else ++it;
  }
  for (const std::wstring& folder : folders) {
    if (!m_languages.count(folder)) m_languages[folder].Path = folder;
  }
  // Runs after the folders are merged in, since a folder of that name would otherwise bring the
  // language back.
  for (const std::wstring& embargoed : m_embargoed) m_languages.erase(embargoed);
  if (language && !InitFileSystemForLanguage(language)) {
    ZEL_LOG_ERROR("", kSource, L"Init file system for language = %ls", language);
    return false;
  }
  return true;
}

bool CBaseAppConfig::InitFileSystemForLanguage(const wchar_t* language) {
  zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
  if (!fs) return false;
  fs->SetTempLanguage(language ? language : L"");
  for (const std::wstring& path : m_localisationPaths) fs->AddRootLocalisationPath(path.c_str());
  return true;
}

// The first settings file that fails ends the call with false. A null language loads the settings
// alone and leaves the fonts to a later InitFontsForLanguage.
bool CBaseAppConfig::InitRenderSystem(const wchar_t* language) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return false;
  for (const std::wstring& file : m_renderSettingsFiles) {
    if (FAILED(render->LoadRenderSettingsFromXml(file.c_str(), false))) {
      ZEL_LOG_ERROR("", kSource, L"Init render setings. File %ls", file.c_str());
      return false;
    }
  }
  if (!language) return true;
  if (!InitFontsForLanguage(language)) {
    ZEL_LOG_ERROR("", kSource, L"Init render system for language = %ls", language);
    return false;
  }
  return true;
}

// Default fonts go into the group "def" and the language's own into a group with the name
// FindLanguage settled on. A font that fails is logged in AddFont and does not stop the rest. If
// no language is found, just the default fonts are added.
bool CBaseAppConfig::InitFontsForLanguage(const wchar_t* language) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return false;
  std::wstring name;
  const SLanguageInfo* found = FindLanguage(language, &name);
  render->SetTempLanguage(found ? name.c_str() : m_defaultLanguage.c_str());
  for (const auto& font : m_defaultFonts) AddFont(font.second, L"def", 0);
  if (found) {
    for (const auto& font : found->Fonts) AddFont(font.second, name.c_str(), 0);
  }
  return true;
}

// Group roots are added before the language's text files are loaded; a null language stops after
// the roots.
bool CBaseAppConfig::InitTextManager(const wchar_t* language) {
  if (!pending::TextManagerExists()) return false;
  for (const std::wstring& groupRoot : m_textRoots) {
    if (!groupRoot.empty()) pending::TextManagerAddGroupRoot(groupRoot);
  }
  if (!language) return true;
  if (!InitTextManagerForLanguage(language)) {
    ZEL_LOG_ERROR("", kSource, L"Init text manager for language = %ls", language);
    return false;
  }
  return true;
}

// Both info and error are format strings that must take one %ls, the file name. A failed load is
// logged and not reported to the caller.
void CBaseAppConfig::LoadTextFile(const std::wstring& file, const wchar_t* info, const wchar_t* error) {
  ZEL_LOG_INFO("", kSource, info, file.c_str());
  if (!pending::TextManagerLoad(file)) ZEL_LOG_ERROR("", kSource, error, file.c_str());
}

// Chooses the source of the texts: the language's own file list, else the general list if no
// per-language file name is set, else files in the language folder. Load failures do not change
// the result; false means that there is no text manager.
bool CBaseAppConfig::InitTextManagerForLanguage(const wchar_t* language) {
  if (!pending::TextManagerExists()) return false;
  const SLanguageInfo* found = FindLanguage(language, nullptr);
  if (found && !found->TextFiles.empty()) {
    for (const std::wstring& file : found->TextFiles)
      LoadTextFile(file, L"InitTextManagerForLanguage. File = %ls", L"Load text from file %ls");
    return true;
  }
  if (m_languageTextFile.empty()) {
    for (const std::wstring& file : m_textFiles)
      LoadTextFile(file, L"InitTextManagerForLanguage. File = %ls", L"Load text from file %ls");
    return true;
  }
  // With "Loc", language en, sub-folder "Texts" and file "game.xml" this builds
  // "Loc/en/Texts/game.xml". An empty sub-folder is left out so that no double slash appears.
  std::wstring folder = GetLanguageFolder(language) + L"/";
  if (!m_textSubFolder.empty()) folder += m_textSubFolder + L"/";
  LoadTextFile(folder + m_languageTextFile, L"InitTextManagerForLanguage. File = %ls", L"Load text from file %ls");
  for (const std::wstring& file : m_addedTextFiles)
    LoadTextFile(folder + file, L"InitTextManagerForLanguage. Add file = %ls", L"Add text from file %ls");
  return true;
}
