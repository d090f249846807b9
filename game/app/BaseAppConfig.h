// CBaseAppConfig: where the program's data lies and how it is localised, read from
// "dataunpack\config.xml" and then "dataunpack\config_pc.xml" over it: the save folder, the
// default and embargoed languages, resource folders by type, packs, render-settings files,
// default and per-language fonts, text files, localisation folders and localised textures, the
// logo timing and the developer-mode flag. It then drives the file system, the render system
// and the text manager for a language. Element and attribute names are matched ignoring ASCII
// case; values, keywords and language names exactly. Main thread only.
//
// The one configuration is a CAppConfig (AppConfig.h) reached through gAppConfig, which is null
// before CAppConfig::GetInstance and after the application's release.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zelxml {
class TiXmlElement;
}

struct SSubFontInfo {
  std::wstring FileFont;
  std::wstring FileEffect;  // empty: no effect layer
  std::wstring FileMetrik;
  float Scale = 1.0f;
};

struct SFontInfo {
  std::wstring FileFont;
  std::wstring FileEffect;
  std::wstring FileMetrik;
  std::wstring FontName;  // empty: a single-file font
  float Scale = 1.0f;
  std::vector<SSubFontInfo> SubFonts;  // used when FontName is set
};

struct SLanguageInfo {
  std::wstring Path;
  std::vector<std::wstring> TextFiles;
  std::map<std::wstring, SFontInfo> Fonts;
};

struct SLocalisationTexture {
  std::wstring LocalisationPath;
  std::wstring TexturesPath;
};

class CBaseAppConfig {
 public:
  CBaseAppConfig();
  // Runs Reset.
  virtual ~CBaseAppConfig();

  CBaseAppConfig(const CBaseAppConfig&) = delete;
  CBaseAppConfig& operator=(const CBaseAppConfig&) = delete;

  // False for a null root; otherwise reads the file format into the fields.
  virtual bool Parse(const zelxml::TiXmlElement* root);
  virtual bool LoadLanguage(const zelxml::TiXmlElement* element, SLanguageInfo& language, bool clear);
  // False for a font without its required files (FileFont, FileMetrik) or, with FontName, one
  // without a valid SubFont.
  virtual bool LoadFont(const zelxml::TiXmlElement* element, SFontInfo& font, const std::wstring& base);
  // Registers the record's files with the render system; false (logged) at the first failure.
  virtual bool AddFont(const SFontInfo& font, const wchar_t* group, uint32_t flags);
  // With reset, Reset first. False when the file cannot be read or has no Config element.
  virtual bool LoadConfigFile(const wchar_t* path, bool reset);
  virtual bool IsSaveDirEmpty() const { return m_saveDir.empty(); }
  virtual bool IsCheatOn() const { return m_cheatOn == 1; }
  // Stores the flag only when the customer record allows developer mode (it never does).
  virtual void SetCheatOn(int32_t value);
  virtual float GetLogoTimePlus() const { return m_logoTimePlus; }
  virtual float GetLogoTimeMinus() const { return m_logoTimeMinus; }
  virtual float GetLogoTimeVisible() const { return m_logoTimeVisible; }
  virtual int32_t GetLogoSkip() const { return m_logoSkip; }
  virtual bool HasLanguage(const wchar_t* name) const;
  virtual std::wstring GetNextLanguage(const wchar_t* name) const;
  virtual std::wstring GetLanguagePath(const wchar_t* name) const;
  virtual const std::wstring& GetSaveDir() const { return m_saveDir; }
  virtual const std::wstring& GetDefaultLanguage() const { return m_defaultLanguage; }
  virtual bool SetDefaultLanguage(const wchar_t* name);
  // Valid until the next call.
  virtual const std::wstring& GetLanguageFolder(const wchar_t* name);
  virtual int32_t GetLanguageCount() const { return static_cast<int32_t>(m_languages.size()); }
  // Copies the first `count` names, each cut to 259 characters, into slots of 260.
  virtual void GetLanguageNames(wchar_t (*slots)[260], int32_t count) const;
  virtual bool InitFileSystem(const wchar_t* language);
  virtual bool InitRenderSystem(const wchar_t* language);
  virtual bool InitTextManager(const wchar_t* language);
  virtual bool InitTextManagerForLanguage(const wchar_t* language);
  virtual bool InitFileSystemForLanguage(const wchar_t* language);
  virtual bool InitFontsForLanguage(const wchar_t* language);
  virtual void Reset();

  // Read access for the program's other parts and for tests.
  const std::vector<std::wstring>& GetFolders(uint32_t type) const;
  const std::vector<std::wstring>& GetPacks() const { return m_packs; }
  const std::vector<std::wstring>& GetTextFiles() const { return m_textFiles; }
  const std::vector<std::wstring>& GetTextRoots() const { return m_textRoots; }
  const std::vector<std::wstring>& GetRenderSettingsFiles() const { return m_renderSettingsFiles; }
  const std::wstring& GetDefFontFolder() const { return m_defFontFolder; }
  const std::map<std::wstring, SFontInfo>& GetDefaultFonts() const { return m_defaultFonts; }
  const std::map<std::wstring, SLanguageInfo>& GetLanguages() const { return m_languages; }
  const std::wstring& GetDefaultLocalisationFolder() const { return m_defLocalisation; }
  const std::map<std::wstring, SLocalisationTexture>& GetLocalisedTextures() const { return m_localisedTextures; }
  const std::wstring& GetFontSubFolder() const { return m_fontSubFolder; }
  const std::wstring& GetTextSubFolder() const { return m_textSubFolder; }
  const std::wstring& GetLanguageTextFile() const { return m_languageTextFile; }
  const std::set<std::wstring>& GetAddedTextFiles() const { return m_addedTextFiles; }
  const std::vector<std::wstring>& GetLocalisationPaths() const { return m_localisationPaths; }
  const std::set<std::wstring>& GetEmbargoedLanguages() const { return m_embargoed; }

  // The AddTextFile normal form: trimmed, lower case, '/' separators, runs of separators made
  // one (except those right after ':'). Empty for a value of white space only.
  static std::wstring NormaliseTextFile(const std::wstring& value);

 private:
  void ParseLocalisation(const zelxml::TiXmlElement* element);
  void ParseDefFonts(const zelxml::TiXmlElement* element);
  const SLanguageInfo* FindLanguage(const wchar_t* name, std::wstring* foundName) const;
  void LoadTextFile(const std::wstring& file, const wchar_t* info, const wchar_t* error);

  std::wstring m_saveDir;
  std::vector<std::wstring> m_textureFolders;
  std::vector<std::wstring> m_modelFolders;
  std::vector<std::wstring> m_soundFolders;
  std::vector<std::wstring> m_videoFolders;
  std::vector<std::wstring> m_xmlFolders;
  std::vector<std::wstring> m_animationFolders;
  std::vector<std::wstring> m_packs;
  std::vector<std::wstring> m_textFiles;
  std::vector<std::wstring> m_textRoots;
  std::vector<std::wstring> m_renderSettingsFiles;
  std::wstring m_defFontFolder;
  std::map<std::wstring, SFontInfo> m_defaultFonts;
  std::map<std::wstring, SLanguageInfo> m_languages;
  std::wstring m_defLocalisation;
  std::wstring m_languageFolderResult;
  std::map<std::wstring, SLocalisationTexture> m_localisedTextures;
  std::wstring m_fontSubFolder;
  std::wstring m_textSubFolder;
  std::wstring m_languageTextFile;
  std::set<std::wstring> m_addedTextFiles;
  std::vector<std::wstring> m_localisationPaths;
  int32_t m_cheatOn = 0;
  float m_logoTimePlus = 0.5f;
  float m_logoTimeMinus = 0.5f;
  float m_logoTimeVisible = 1.0f;
  int32_t m_logoSkip = 1;
  std::wstring m_defaultLanguage;
  std::set<std::wstring> m_embargoed;
};

// The process-wide configuration pointer; null means no configuration.
extern CBaseAppConfig* gAppConfig;
