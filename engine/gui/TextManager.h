// zelgame::CTextManager: the one store of localised texts. Text files of the current language
// are merged into text groups; every visible string is then fetched by group and key. A phrase
// may link to another phrase of its own or another group. Group names and group roots compare
// without regard to the case of ASCII letters only; keys compare exactly. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zelxml {
class TiXmlElement;
}

namespace zelgame {

struct SInitInfoKeyText;

class CTextManager {
 public:
  struct STMTextInfo {
    std::wstring text;     // the only text a lookup returns
    std::wstring tapText;  // the text of a "+tap" key: stored, never returned
    std::wstring linkGroup;
    std::wstring linkName;
  };
  struct SKeyText {
    std::wstring name;
    std::map<std::wstring, STMTextInfo> phrases;
  };
  struct SLoadKey {
    std::wstring key;
    std::wstring text;
    std::wstring linkGroup;
    std::wstring linkName;
    bool tap = false;
  };

  CTextManager();
  ~CTextManager();
  CTextManager(const CTextManager&) = delete;
  CTextManager& operator=(const CTextManager&) = delete;

  // Merges one text file: 1 on success; 0 when it cannot be opened or parsed (logged) or has no
  // "texts" root (not logged), the store then unchanged.
  int Load(const wchar_t* fileName);
  // Merges one container element: 0 for null, else 1.
  int Load(const zelxml::TiXmlElement* container);

  void AddGroupRoot(const wchar_t* name);
  void DelGroupRoot(const wchar_t* name);

  // Lookups never return null: a missing text is "". The pointer stays valid until the next
  // Load that replaces that phrase, Release, or the manager's destruction.
  const wchar_t* GetText(const wchar_t* group, const wchar_t* key);
  const wchar_t* GetText(const wchar_t* key);
  const wchar_t* GetText(const SInitInfoKeyText& ref);
  const wchar_t* GetText(const std::wstring& group, const std::wstring& key);
  const wchar_t* GetText(const std::wstring& key);

  // Drops every group and group root; the empty group "default" stays.
  void Release();

  // Read-only views for tools and tests.
  const std::vector<SKeyText>& GetGroups() const { return m_groups; }
  const std::vector<std::wstring>& GetGroupRoots() const { return m_groupRoots; }

 protected:
  int FindGroupRoot(const wchar_t* name) const;
  int LoadExclusiveGroup(const zelxml::TiXmlElement* element);
  void LoadTextGroup(const zelxml::TiXmlElement* element, std::vector<SLoadKey>& keys);
  const wchar_t* GetLinkText(SKeyText& group, std::map<std::wstring, STMTextInfo>::iterator phrase);

 private:
  SKeyText& FindOrAddGroup(const std::wstring& name);
  void StoreDirectPhrases(const zelxml::TiXmlElement* element);

  int m_linkDepth = 0;
  std::vector<SKeyText> m_groups;
  std::vector<std::wstring> m_groupRoots;
};

// The singleton, made on the first call (null when allocation fails).
CTextManager* CGlobalTextManagerGetInstance();
// Destroys the singleton if it exists; a later accessor call builds a fresh one.
void GlobalTextManagerDestroy();

}  // namespace zelgame
