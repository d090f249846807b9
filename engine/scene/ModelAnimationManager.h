// zelgame::CModelAnimationManager: the process-wide store of frame animations read from
// animation XML files. An animation is a named run of frames, each one model of a model file
// shown for a fixed time or for a time drawn between two bounds. The store keeps descriptions
// only: a user asks for an animation by name and receives an instance of its own
// (SInfoAnimModel) whose frame meshes are loaded for it, and gives it back when done; the store
// counts the instances out for each description. Names compare exactly and the first
// definition of a name wins, across files too. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ZelString.h"
#include "mesh/Mesh.h"

namespace zelxml {
class TiXmlElement;
}

namespace zelgame {

// One frame of a description.
struct SCadrModelDesc {
  std::wstring FileModel;
  std::wstring NameModel;   // used when NumberModel is negative
  int32_t NumberModel = -1;
  float MinTime = 0.0f;
  float MaxTime = 0.0f;
  bool Random = false;      // MaxTime > 0 and MaxTime != MinTime
};

// One animation description.
struct SAnimModelDesc {
  std::wstring Name;
  std::vector<SCadrModelDesc> Frames;
  int32_t CountRef = 0;  // instances out
};

// One frame of an instance.
struct SInfoCadrModel {
  zelcore::CMesh Mesh;
  float MinTime = 0.0f;
  float MaxTime = 0.0f;
  bool Random = false;
};

// One instance, owned by the user that received it.
struct SInfoAnimModel {
  zel_string Name;  // the animation's name, cut to 259 characters
  std::vector<SInfoCadrModel> Frames;
  int32_t CountUse = 0;
  int32_t Id = -1;          // the description's slot; -1 once given back
  int32_t DeleteMode = 0;   // 1 or 2 while the player waits to give it back
};

class CModelAnimationManager {
 public:
  CModelAnimationManager() = default;
  CModelAnimationManager(const CModelAnimationManager&) = delete;
  CModelAnimationManager& operator=(const CModelAnimationManager&) = delete;

  // Every Animation of the file's root (the document's first element, whatever its name): 1, or
  // 0 (logged) when the file cannot be read or has no root.
  virtual int LoadAnimations(const wchar_t* file);
  // 1 when stored or already known, 0 (logged) for a null element or one without "Name".
  virtual int LoadAnimation(zelxml::TiXmlElement* element);
  // Drops the descriptions with no instance out; how many.
  virtual int DeleteFreeAnimations();
  // Drops every description, logging those with instances out.
  virtual void Release();
  virtual ~CModelAnimationManager();
  // The slot of the description of exactly this name, or -1.
  virtual int FindAnimation(const wchar_t* name);
  // Gives back what *instance held, then makes a new instance of the name there, its meshes
  // loaded with the flags: 1, or 0 when the name is not loaded (no message).
  virtual int GetAnimation(const wchar_t* name, SInfoAnimModel** instance, uint32_t flags);
  // Gives the instance back (its meshes released with the flag) and nulls the pointer: 1, also
  // when there was nothing to give; 0 (logged) for an instance the store does not know, which
  // stays with the caller.
  virtual int DeleteAnimation(SInfoAnimModel** instance, int releaseFlag);

  // The description in a slot; null for a slot out of range.
  const SAnimModelDesc* GetDesc(int slot) const;
  size_t CountUsed() const { return m_used.size(); }

 protected:
  std::vector<SAnimModelDesc> m_descs;
  std::vector<int32_t> m_free;  // a stack: the last freed slot is reused first
  std::vector<int32_t> m_used;  // in load order
};

// The store, made empty on the first call; null when it cannot be allocated.
CModelAnimationManager* CGlobalModelAnimationManagerGetInstance();
// Deletes the store when it exists.
void GlobalModelAnimationManagerDestroy();
// Whether the store exists; asking makes nothing.
bool GlobalModelAnimationManagerExists();

}  // namespace zelgame
