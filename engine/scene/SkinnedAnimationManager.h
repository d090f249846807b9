// zelgame::CSkinnedAnimationManager: the process-wide store of skinned animations read from
// little-endian animation files. Callers bind an animation name to a file; each file is read
// once, however many names or forms of its path refer to it, and its data (AnimationList) is
// handed out by name, with use counts kept for each name and each loaded file. File layout:
//   0  int32 first index     4  int32 end index     8  int32 value C     12  int32 value D
//   16 int32 key count N, then N keys: int32 value, (end - first) blocks of 64 bytes
// A file must hold its whole header and every key it announces, and its end index must not lie
// below its first nor so far above it that the block count passes 32 bits; any other file is
// refused as a short one is. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zelgame {

// One key: BlockCount blocks of 64 bytes (sixteen 32-bit values each), kept as read.
struct SAnimationListKey {
  static const int kBlockSize = 64;
  int32_t BlockCount = 0;
  std::vector<uint8_t> Blocks;
  int32_t Value = 0;
};

// The data of one file.
struct AnimationList {
  int32_t ValueD = 0;
  int32_t ValueC = 0;
  int32_t FirstIndex = 0;
  int32_t EndIndex = 0;
  std::vector<SAnimationListKey*> Keys;  // owned
  AnimationList() = default;
  AnimationList(const AnimationList&) = delete;
  AnimationList& operator=(const AnimationList&) = delete;
  ~AnimationList();
};

class CSkinnedAnimationManager {
 public:
  // One loaded file.
  struct SInfoNode {
    AnimationList* List = nullptr;  // owned
    std::wstring Path;              // the full path it was read from
    int32_t CountRef = 0;           // 1 after loading, plus one per animation handed out
  };

  CSkinnedAnimationManager();
  CSkinnedAnimationManager(const CSkinnedAnimationManager&) = delete;
  CSkinnedAnimationManager& operator=(const CSkinnedAnimationManager&) = delete;

 protected:
  // Reads the file at a full path into a new node: true, or false (logged when the file is
  // refused) with `out` untouched.
  virtual bool LoadDataFromFile(const std::wstring& fullPath, SInfoNode** out);
  // Frees the node's list and keys (not the node); true.
  virtual bool DeleteSAnimationList(SInfoNode* node);

 public:
  virtual ~CSkinnedAnimationManager();
  // Binds the name to the file, reading the file when no slot holds it yet.
  virtual bool LoadAnimation(const wchar_t* file, const wchar_t* name);
  // The name's data (counted as one use), or null (logged).
  virtual AnimationList* GetAnimation(const wchar_t* name);
  // Gives one use of the name back; with free, deletes the file's data once nothing uses it.
  virtual bool DeleteAnimation(const wchar_t* name, bool free);
  // Unbinds every name with no use; the files stay. True.
  virtual bool DeleteAnimationWithCountRefZero();
  // Drops everything, logging what is still in use.
  virtual void Release();

  // Tests and tools: the node of a slot (null when deleted or out of range), the number of
  // slots, and a name's binding (slot -1 when unbound).
  const SInfoNode* GetNode(int slot) const;
  size_t CountNodes() const { return m_nodes.size(); }
  int GetNameSlot(const std::wstring& name, int* countRef = nullptr) const;

 protected:
  std::map<std::wstring, std::pair<int32_t, int32_t>> m_names;  // name -> (slot, count)
  std::map<std::wstring, int32_t> m_fullPaths;
  std::map<std::wstring, int32_t> m_files;  // normalised file name as given -> slot
  std::vector<SInfoNode*> m_nodes;
  std::vector<int32_t> m_slots;
  std::vector<int32_t> m_freeSlots;
};

// The store, made on the first call; null when it cannot be allocated.
CSkinnedAnimationManager* CGlobalSkinnedAnimationManagerGetInstance();
// Deletes the store when it exists.
void GlobalSkinnedAnimationManagerDestroy();
// Whether the store exists; asking makes nothing.
bool GlobalSkinnedAnimationManagerExists();

}  // namespace zelgame
