/*
 * Shares skinned animation key lists between names, reading a file only when neither its
 * normalized nor its full path is known. A name maps to a slot and its own user count, both path
 * maps lead to the same slot, and the node in the slot holds the list and a total count.
 * LoadAnimation must bind a name before GetAnimation can hand out its list, and each GetAnimation
 * is answered by a DeleteAnimation of the same name. Lists stay owned by the manager.
 */
#include "scene/SkinnedAnimationManager.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "core/BaseFileSystem.h"
#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "core/FileWinPC.h"
#include "core/GlobalInstance.h"
#include "core/PathRules.h"

namespace zelgame {

namespace {

const wchar_t* const kSource = L"..\\Game\\Source\\Animation\\SkinnedAnimationManager";
const size_t kHeaderSize = 20;
CSkinnedAnimationManager* g_skinnedAnimations = nullptr;

// Builds a little-endian value byte by byte, which works at any alignment and on any host: bytes
// 16, 1, 0, 0 give 272. The shifts are done unsigned so that a high top byte does not overflow a
// signed int.
int32_t ReadInt32(const uint8_t* at) {
  return int32_t(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24);
}

// Whether the buffer holds the header and every key the header announces, with an end index
// not below the first and a block count (end - first) that a 32-bit count holds.
bool HoldsWholeFile(const uint8_t* data, size_t size) {
  if (size < kHeaderSize) return false;
  // Widened to 64 bits so that end - first cannot overflow, whatever the file holds.
  const int64_t first = ReadInt32(data), end = ReadInt32(data + 4), keys = ReadInt32(data + 16);
  if (end < first || end - first > INT32_MAX) return false;
  // With no keys announced the header alone is enough; a negative count passes too, and the
  // reading loop then makes no keys.
  if (keys < 1) return true;
  const uint64_t perKey = 4 + uint64_t(SAnimationListKey::kBlockSize) * uint64_t(end - first);
  const uint64_t room = size - kHeaderSize;
  // Divides instead of multiplying keys by perKey, which could overflow. With 250 bytes of room
  // and 100 per key the quotient is 2, so 2 keys pass and 3 fail. Bytes left over after the last
  // key are accepted.
  return perKey <= room && uint64_t(keys) <= room / perKey;
}

}  // namespace

CSkinnedAnimationManager* CGlobalSkinnedAnimationManagerGetInstance() {
  return zelcore::GetOrCreateGlobal(g_skinnedAnimations);
}

void GlobalSkinnedAnimationManagerDestroy() { zelcore::DestroyGlobal(g_skinnedAnimations); }

bool GlobalSkinnedAnimationManagerExists() { return g_skinnedAnimations != nullptr; }

// The keys are raw owning pointers, so deleting a list is enough to free them all.
AnimationList::~AnimationList() {
  for (SAnimationListKey* key : Keys) delete key;
  Keys.clear();
}

CSkinnedAnimationManager::CSkinnedAnimationManager() {
  m_nodes.reserve(50);
  m_slots.reserve(50);
  m_freeSlots.reserve(50);
}

CSkinnedAnimationManager::~CSkinnedAnimationManager() { CSkinnedAnimationManager::Release(); }

const CSkinnedAnimationManager::SInfoNode* CSkinnedAnimationManager::GetNode(int slot) const {
  if (slot < 0 || size_t(slot) >= m_nodes.size()) return nullptr;
  return m_nodes[size_t(slot)];
}

int CSkinnedAnimationManager::GetNameSlot(const std::wstring& name, int* countRef) const {
  // Reports the users of this one name, not the node's total, and leaves countRef untouched when
  // the name is unknown.
  auto found = m_names.find(name);
  if (found == m_names.end()) return -1;
  if (countRef) *countRef = found->second.second;
  return found->second.first;
}

bool CSkinnedAnimationManager::LoadDataFromFile(const std::wstring& fullPath, SInfoNode** out) {
  zelfile::CFileWinPC file;
  if (!file.OpenFS(fullPath.c_str(), 1, false, zelfile::RESOURCE_ANIMATION)) return false;
  const size_t size = file.Size();
  const uint8_t* data = file.GetBuffer();
  // This test is what lets the reads below go without bounds checks. A null buffer skips the
  // content check and gets the memory message instead, unless the size is already below 4.
  if (size < 4 || (data && !HoldsWholeFile(data, size)))
    return ZEL_FAIL(false, "", kSource, L"TestFile. Invalid size file %ls", fullPath.c_str());
  if (!data) return ZEL_FAIL(false, "", kSource, L"TestFile. No new memory. File %ls", fullPath.c_str());

  SInfoNode* node = new (std::nothrow) SInfoNode();
  AnimationList* list = new (std::nothrow) AnimationList();
  if (!node || !list) {
    delete node;
    delete list;
    return ZEL_FAIL(false, "", kSource, L"TestFile. No new memory. File %ls", fullPath.c_str());
  }
  // Attached before the keys are read, so a failure halfway needs only DeleteSAnimationList and
  // the node's delete to free everything made so far.
  node->List = list;
  list->FirstIndex = ReadInt32(data);
  list->EndIndex = ReadInt32(data + 4);
  list->ValueC = ReadInt32(data + 8);
  list->ValueD = ReadInt32(data + 12);
  const int32_t keys = ReadInt32(data + 16);
  // Fits 32 bits because HoldsWholeFile has already bounded the difference.
  const int32_t blocks = int32_t(int64_t(list->EndIndex) - int64_t(list->FirstIndex));
  const size_t blockBytes = size_t(blocks) * SAnimationListKey::kBlockSize;
  size_t at = kHeaderSize;
  for (int32_t k = 0; k < keys; ++k) {
    SAnimationListKey* key = new (std::nothrow) SAnimationListKey();
    if (!key) {
      DeleteSAnimationList(node);
      delete node;
      return ZEL_FAIL(false, "", kSource, L"TestFile. No new memory. File %ls", fullPath.c_str());
    }
    key->BlockCount = blocks;
    key->Value = ReadInt32(data + at);
    key->Blocks.assign(data + at + 4, data + at + 4 + blockBytes);
    list->Keys.push_back(key);
    // Key k thus starts at 20 + k * (4 + blockBytes); with no blocks that is 20, 24, 28 and so on.
    at += 4 + blockBytes;
  }
  *out = node;
  return true;
}

// Frees the list only, so the caller still deletes the node. Clearing the pointer makes a repeated
// call do nothing.
bool CSkinnedAnimationManager::DeleteSAnimationList(SInfoNode* node) {
  if (!node || !node->List) return true;
  delete node->List;
  node->List = nullptr;
  return true;
}

// A bound name is never moved to another file: the same file gives true and a different one is an
// error. An unbound name joins a slot already known by normalized or full path, and only otherwise
// is the file read.
bool CSkinnedAnimationManager::LoadAnimation(const wchar_t* file, const wchar_t* name) {
  zelfile::CBaseFileSystem* files = zelfile::CGlobalFileSystemGetInstance();
  if (!files) return false;
  if (!file || !*file) return ZEL_FAIL(false, "", kSource, L"LoadAnimation. file name is empty.");
  if (!name) return ZEL_FAIL(false, "", kSource, L"LoadAnimation. name animation not valid.");
  std::wstring normal = file;
  zel::NormalizePath(normal);

  auto bound = m_names.find(name);
  auto known = m_files.find(normal);
  if (bound != m_names.end()) {
    const int32_t slot = bound->second.first;
    if (known != m_files.end()) {
      if (known->second == slot) return true;
      return ZEL_FAIL(false, "", kSource, L"LoadAnimation. invalid name animation. Name animation %ls exist file %ls",
                      name, file);
    }
    // The name is known but this spelling of the path is not, so the full path decides whether it
    // is the same file after all.
    if (!files->FileExist(normal.c_str(), true, zelfile::RESOURCE_ANIMATION, true))
      return ZEL_FAIL(false, "", kSource, L"LoadAnimation. No find animation file %ls", normal.c_str());
    std::wstring full;
    // Takes no path of its own, so it has to come right after the FileExist call for the file in
    // question.
    files->GetFullPathTempFile(full);
    auto path = m_fullPaths.find(full);
    if (path != m_fullPaths.end() && path->second == slot) return true;
    return ZEL_FAIL(false, "", kSource,
                    L"LoadAnimation. invalid name animation. Name animation %ls exist full file name %ls", name,
                    full.c_str());
  }

  if (known != m_files.end()) {
    // A new name starts with no users; the count rises only in GetAnimation.
    m_names[name] = std::make_pair(known->second, 0);
    return true;
  }
  if (!files->FileExist(normal.c_str(), true, zelfile::RESOURCE_ANIMATION, true))
    return ZEL_FAIL(false, "", kSource, L"LoadAnimation. No find animation file %ls", normal.c_str());
  std::wstring full;
  files->GetFullPathTempFile(full);
  auto path = m_fullPaths.find(full);
  // Another spelling of a loaded file shares its slot. The spelling is not added to m_files, so it
  // is resolved through the file system again next time.
  if (path != m_fullPaths.end()) {
    m_names[name] = std::make_pair(path->second, 0);
    return true;
  }
  SInfoNode* node = nullptr;
  // Nothing has been registered yet, so a failed read leaves the maps and slots as they were.
  if (!LoadDataFromFile(full, &node) || !node)
    return ZEL_FAIL(false, "", kSource, L"LoadAnimation. Can't load animation from file %ls", normal.c_str());
  node->Path = full;
  // Starts at 1 before anyone has asked for the list. One GetAnimation makes it 2 and the matching
  // DeleteAnimation brings it back to 1, so the list stays loaded even with free set.
  node->CountRef = 1;
  int32_t slot;
  if (!m_freeSlots.empty()) {
    slot = m_freeSlots.back();
    m_freeSlots.pop_back();
    m_nodes[size_t(slot)] = node;
  } else {
    slot = int32_t(m_nodes.size());
    m_slots.push_back(slot);
    m_nodes.push_back(node);
  }
  m_names[name] = std::make_pair(slot, 0);
  m_fullPaths[full] = slot;
  m_files[normal] = slot;
  return true;
}

AnimationList* CSkinnedAnimationManager::GetAnimation(const wchar_t* name) {
  const wchar_t* shown = name ? name : L"";
  auto bound = name ? m_names.find(name) : m_names.end();
  if (bound == m_names.end())
    return ZEL_FAIL(static_cast<AnimationList*>(nullptr), "", kSource, L"GetAnimation.  invalid name animation: %ls.",
                    shown);
  SInfoNode* node = m_nodes[size_t(bound->second.first)];
  // A slot can be empty here: DeleteAnimation frees the node under one name while other names
  // bound to the same slot remain.
  if (!node)
    return ZEL_FAIL(static_cast<AnimationList*>(nullptr), "", kSource,
                    L"GetAnimation.  node == NULL .Name animation: %ls.Path to file: %ls", shown, L"");
  // Both counts rise together: the name's tells whether that name is in use, the node's whether
  // the shared list is.
  ++node->CountRef;
  ++bound->second.second;
  return node->List;
}

// Lowers the name's count and the node's, and frees the data only when asked and when the node's
// count reaches 0. An unknown or null name counts as done.
bool CSkinnedAnimationManager::DeleteAnimation(const wchar_t* name, bool free) {
  auto bound = name ? m_names.find(name) : m_names.end();
  if (bound == m_names.end()) return true;
  // A surplus call is logged and the count set back to 0, so later pairs of calls count correctly
  // again.
  if (--bound->second.second < 0) {
    ZEL_LOG_ERROR("", kSource, L"DeleteAnimation.  animation countref < 0 .Name animation: %ls.", name);
    bound->second.second = 0;
  }
  const int32_t slot = bound->second.first;
  SInfoNode* node = m_nodes[size_t(slot)];
  if (!node) return ZEL_FAIL(false, "", kSource, L"DeleteAnimation.  node == NULL .Name animation: %ls.", name);
  if (--node->CountRef < 0) {
    ZEL_LOG_ERROR("", kSource, L"DeleteAnimation.  nCountRef < 0 .Name animation: %ls.Path to file: %ls", name,
                  node->Path.c_str());
    node->CountRef = 0;
  }
  if (!free || node->CountRef != 0) return true;
  m_fullPaths.erase(node->Path);
  // The map is keyed by path, so entries for this slot can only be found by walking it. They must
  // go, or a later load would bind a name to the emptied slot.
  for (auto it = m_files.begin(); it != m_files.end();) {
    if (it->second == slot)
      it = m_files.erase(it);
    else
      ++it;
  }
  DeleteSAnimationList(node);
  delete node;
  // The slot is emptied but not removed, which keeps the slot numbers of other nodes valid.
  m_nodes[size_t(slot)] = nullptr;
  m_names.erase(bound);
  return true;
}

// Drops unused names but no data. A list loaded once and not in use goes from count 1 to 0 and
// keeps its path entries, so loading that file again just binds a name without reading it.
bool CSkinnedAnimationManager::DeleteAnimationWithCountRefZero() {
  for (auto it = m_names.begin(); it != m_names.end();) {
    if (it->second.second != 0) {
      ++it;
      continue;
    }
    if (SInfoNode* node = m_nodes[size_t(it->second.first)]) --node->CountRef;
    // erase returns the next entry, since the erased iterator can no longer be advanced.
    it = m_names.erase(it);
  }
  return true;
}

// Every list is deleted whatever its count, so pointers from GetAnimation end here. A list loaded
// but never requested still counts 1 and is logged, unless DeleteAnimationWithCountRefZero ran
// first.
void CSkinnedAnimationManager::Release() {
  for (const auto& bound : m_names) {
    if (bound.second.second > 0)
      ZEL_LOG_ERROR("", kSource, L"Release.  animation countref > 0 .Name animation: %ls.", bound.first.c_str());
  }
  m_names.clear();
  m_fullPaths.clear();
  m_files.clear();
  m_slots.clear();
  m_freeSlots.clear();
  for (SInfoNode* node : m_nodes) {
    if (!node) continue;
    if (node->CountRef > 0)
      ZEL_LOG_ERROR("", kSource, L"Release.  vector container count ref > 0 .Name file: %ls.", node->Path.c_str());
    DeleteSAnimationList(node);
    delete node;
  }
  m_nodes.clear();
}

}  // namespace zelgame
