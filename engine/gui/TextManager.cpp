/*
 * Fills a table of named phrase groups from XML and answers text lookups by group and key,
 * following links between phrases. Loading adds to what is already held, and a later phrase
 * replaces an earlier one with the same group and key, so load order sets priority. Group roots
 * mark containers whose inner groups are stored under their own names; they must be registered
 * before Load, and Release forgets them. Lookups return pointers into the stored strings, good
 * until the phrase is replaced or Release runs.
 */
#include "gui/TextManager.h"

#include "core/DebugLog.h"
#include "core/GlobalInstance.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "widgets/InitInfoText.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\Text\\TextManager";
const wchar_t kEmpty[] = L"";
const wchar_t kDefaultGroup[] = L"default";

CTextManager* gTextManager = nullptr;

wchar_t FoldAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? wchar_t(c + 32) : c; }

// Equal without regard to the case of ASCII letters; other characters compare exactly.
bool EqualsAsciiNoCase(const std::wstring& a, const wchar_t* b) {
  if (!b) return false;
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return i == a.size() && !b[i];
}

std::wstring AttributeText(const zelxml::TiXmlElement* element, const char* name) {
  const zelxml::TiXmlAttribute* attribute = element->FindAttributeUpper(name);
  const wchar_t* value = attribute ? attribute->ValueUtf8() : nullptr;
  return value ? std::wstring(value) : std::wstring();
}

// One phrase element as collected; false when it has no "Name" attribute at all.
bool ReadPhrase(const zelxml::TiXmlElement* phrase, CTextManager::SLoadKey& out) {
  if (!phrase->FindAttributeUpper("Name")) return false;
  out.key = AttributeText(phrase, "Name");
  // The length test keeps size() - 4 from wrapping on short keys, which would make compare throw.
  // A key of just "+tap" counts as an ordinary phrase.
  out.tap = out.key.size() > 4 && out.key.compare(out.key.size() - 4, 4, L"+tap") == 0;
  out.text = AttributeText(phrase, "text");
  out.linkGroup = AttributeText(phrase, "LinkGroup");
  out.linkName = AttributeText(phrase, "LinkName");
  return true;
}

void StorePhrase(CTextManager::SKeyText& group, const CTextManager::SLoadKey& phrase) {
  CTextManager::STMTextInfo& entry = group.phrases[phrase.key];
  (phrase.tap ? entry.tapText : entry.text) = phrase.text;
  // Links are overwritten even when empty, so a later phrase without a link removes an earlier
  // link.
  entry.linkGroup = phrase.linkGroup;
  entry.linkName = phrase.linkName;
}

}  // namespace

CTextManager::CTextManager() { Release(); }

CTextManager::~CTextManager() { Release(); }

void CTextManager::Release() {
  m_groups.clear();
  m_groupRoots.clear();
  // Must be the first group: GetText(key) looks only at the front group and requires this exact
  // name.
  m_groups.push_back(SKeyText{kDefaultGroup, {}});
}

int CTextManager::Load(const wchar_t* fileName) {
  zelxml::TiXmlDocument document;
  if (!fileName || !document.LoadFile(fileName))
    return ZEL_FAIL(0, "", kSource, L"TextManager Load. No open file %ls", fileName ? fileName : kEmpty);
  const zelxml::TiXmlElement* texts = document.FirstChildElementUpper("texts");
  if (!texts) return 0;
  // Only the first group under texts becomes the container, and its name is not read. Without one,
  // texts itself is used.
  const zelxml::TiXmlElement* container = texts->FirstChildElementUpper("group");
  return Load(container ? container : texts);
}

// Priority rises in three steps: ordinary groups and "PC" in document order, then the container's
// own phrases, then the registered roots. A phrase inside a root thus replaces the same phrase
// from the earlier steps.
int CTextManager::Load(const zelxml::TiXmlElement* container) {
  if (!container) return 0;
  for (const zelxml::TiXmlElement* child = container->IterateChildrenElementUpper("group", nullptr); child;
       child = container->IterateChildrenElementUpper("group", child)) {
    const std::wstring name = AttributeText(child, "Name");
    if (name.empty()) continue;
    if (EqualsAsciiNoCase(name, L"PC")) {
      LoadExclusiveGroup(child);
      continue;
    }
    if (FindGroupRoot(name.c_str())) continue;
    std::vector<SLoadKey> keys;
    LoadTextGroup(child, keys);
    if (keys.empty()) continue;
    SKeyText& group = FindOrAddGroup(name);
    for (const SLoadKey& key : keys) StorePhrase(group, key);
  }
  StoreDirectPhrases(container);
  for (const zelxml::TiXmlElement* child = container->IterateChildrenElementUpper("group", nullptr); child;
       child = container->IterateChildrenElementUpper("group", child)) {
    const std::wstring name = AttributeText(child, "Name");
    if (!name.empty() && FindGroupRoot(name.c_str())) LoadExclusiveGroup(child);
  }
  return 1;
}

void CTextManager::StoreDirectPhrases(const zelxml::TiXmlElement* element) {
  SKeyText* group = &FindOrAddGroup(kDefaultGroup);
  for (const zelxml::TiXmlElement* phrase = element->IterateChildrenElementUpper("phrase", nullptr); phrase;
       phrase = element->IterateChildrenElementUpper("phrase", phrase)) {
    SLoadKey key;
    if (!ReadPhrase(phrase, key)) continue;
    // An empty text without a link is dropped, so it cannot blank a phrase stored earlier. An
    // empty Name is accepted here, unlike in LoadTextGroup.
    if (key.text.empty() && key.linkName.empty()) continue;
    StorePhrase(*group, key);
  }
}

// The element's own name is not used: for a root "Alt" holding a group "Menu", the inner phrases
// land in "Menu" and Alt's direct phrases in the default group.
int CTextManager::LoadExclusiveGroup(const zelxml::TiXmlElement* element) {
  if (!element) return 0;
  for (const zelxml::TiXmlElement* child = element->IterateChildrenElementUpper("group", nullptr); child;
       child = element->IterateChildrenElementUpper("group", child)) {
    const std::wstring name = AttributeText(child, "Name");
    if (name.empty()) continue;
    std::vector<SLoadKey> keys;
    LoadTextGroup(child, keys);
    if (keys.empty()) continue;
    SKeyText& group = FindOrAddGroup(name);
    for (const SLoadKey& key : keys) StorePhrase(group, key);
  }
  StoreDirectPhrases(element);
  return 1;
}

// Flattens nested groups into one list, dropping their names. Children are collected first, so on
// a duplicate key the outer phrase is stored last and wins.
void CTextManager::LoadTextGroup(const zelxml::TiXmlElement* element, std::vector<SLoadKey>& keys) {
  for (const zelxml::TiXmlElement* child = element->IterateChildrenElementUpper("group", nullptr); child;
       child = element->IterateChildrenElementUpper("group", child))
    LoadTextGroup(child, keys);
  for (const zelxml::TiXmlElement* phrase = element->IterateChildrenElementUpper("phrase", nullptr); phrase;
       phrase = element->IterateChildrenElementUpper("phrase", phrase)) {
    SLoadKey key;
    if (!ReadPhrase(phrase, key) || key.key.empty()) continue;
    if (key.text.empty() && key.linkName.empty()) continue;
    keys.push_back(std::move(key));
  }
}

// The first spelling of a name is kept; "Default" resolves to the existing default group.
CTextManager::SKeyText& CTextManager::FindOrAddGroup(const std::wstring& name) {
  for (SKeyText& group : m_groups)
    if (EqualsAsciiNoCase(group.name, name.c_str())) return group;
  m_groups.push_back(SKeyText{name, {}});
  return m_groups.back();
}

void CTextManager::AddGroupRoot(const wchar_t* name) {
  if (!name || FindGroupRoot(name)) return;
  m_groupRoots.emplace_back(name);
}

void CTextManager::DelGroupRoot(const wchar_t* name) {
  for (auto it = m_groupRoots.begin(); it != m_groupRoots.end(); ++it) {
    if (EqualsAsciiNoCase(*it, name)) {
      // Erasing invalidates the iterator, so the loop must end here. AddGroupRoot admits no
      // duplicates, so no second match remains.
      m_groupRoots.erase(it);
      return;
    }
  }
}

int CTextManager::FindGroupRoot(const wchar_t* name) const {
  for (const std::wstring& root : m_groupRoots)
    if (EqualsAsciiNoCase(root, name)) return 1;
  return 0;
}

// Group names ignore ASCII case, but keys match exactly. A null or empty group means the default
// one; a miss in a named group does not fall back to it.
const wchar_t* CTextManager::GetText(const wchar_t* group, const wchar_t* key) {
  if (m_groups.empty()) return kEmpty;
  if (!group || !*group) return GetText(key);
  if (!key) return kEmpty;
  for (SKeyText& candidate : m_groups) {
    if (!EqualsAsciiNoCase(candidate.name, group)) continue;
    auto it = candidate.phrases.find(key);
    if (it == candidate.phrases.end()) continue;
    if (!it->second.linkName.empty()) {
      // GetLinkText only raises this member, so without the reset earlier lookups would use up the
      // limit.
      m_linkDepth = 0;
      return GetLinkText(candidate, it);
    }
    return it->second.text.c_str();
  }
  return kEmpty;
}

const wchar_t* CTextManager::GetText(const wchar_t* key) {
  if (m_groups.empty() || !key || m_groups.front().name != kDefaultGroup) return kEmpty;
  SKeyText& group = m_groups.front();
  auto it = group.phrases.find(key);
  if (it == group.phrases.end()) return kEmpty;
  if (!it->second.linkName.empty()) {
    m_linkDepth = 0;
    return GetLinkText(group, it);
  }
  return it->second.text.c_str();
}

// KeyText is passed as the group and NameText as the phrase key.
const wchar_t* CTextManager::GetText(const SInitInfoKeyText& ref) { return GetText(ref.KeyText, ref.NameText); }

const wchar_t* CTextManager::GetText(const std::wstring& group, const std::wstring& key) {
  return GetText(group.c_str(), key.c_str());
}

const wchar_t* CTextManager::GetText(const std::wstring& key) { return GetText(key.c_str()); }

const wchar_t* CTextManager::GetLinkText(SKeyText& group, std::map<std::wstring, STMTextInfo>::iterator phrase) {
  // Iterative: each hop raises the depth, so a cycle ends at the depth limit.
  SKeyText* current = &group;
  for (;;) {
    const STMTextInfo& info = phrase->second;
    // A hop without a LinkGroup adds 1, a hop with one adds 2. Ten hops of the first kind or five
    // of the second succeed; a sixth of the second brings the depth to 12 and gives the empty
    // string, even if that phrase has plain text.
    if (m_linkDepth > 10) {
      ZEL_LOG_INFO("", kSource, L"TextManager. GetLinkText recursive link. Last LinkGroup = %ls LinkName = %ls",
                   info.linkGroup.c_str(), info.linkName.c_str());
      return kEmpty;
    }
    if (info.linkName.empty()) return info.text.c_str();
    SKeyText* target = nullptr;
    if (info.linkGroup.empty()) {
      ++m_linkDepth;
      target = current;
    } else {
      ++m_linkDepth;
      for (SKeyText& candidate : m_groups) {
        if (EqualsAsciiNoCase(candidate.name, info.linkGroup.c_str())) {
          target = &candidate;
          break;
        }
      }
      // When the linked group or phrase is not found, the text stored beside the link serves as
      // the fallback.
      if (!target) return info.text.c_str();
      ++m_linkDepth;
    }
    auto next = target->phrases.find(info.linkName);
    if (next == target->phrases.end()) return info.text.c_str();
    // A following link without a LinkGroup is resolved in the group just reached, not in the one
    // first asked for.
    current = target;
    phrase = next;
  }
}

CTextManager* CGlobalTextManagerGetInstance() { return zelcore::GetOrCreateGlobal(gTextManager); }

void GlobalTextManagerDestroy() { zelcore::DestroyGlobal(gTextManager); }

}  // namespace zelgame
