/*
 * Keeps frame animation descriptions in a slot array and hands out instances with their own
 * meshes. Loading an XML file fills slots, GetAnimation builds an instance from a slot and raises
 * its count, and DeleteAnimation lowers the count by the slot number kept in the instance. Because
 * those numbers travel outside, a slot's index must not change while an instance is out, so
 * DeleteFreeAnimations empties slots in place and lists them for reuse.
 */
#include "scene/ModelAnimationManager.h"

#include <algorithm>
#include <new>

#include "core/DebugLog.h"
#include "core/GlobalInstance.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "render/BaseRenderSystem.h"

namespace zelgame {

namespace {

const wchar_t* const kSource = L"..\\Game\\Source\\Animation\\ModelAnimationManager";
CModelAnimationManager* g_modelAnimations = nullptr;

}  // namespace

CModelAnimationManager* CGlobalModelAnimationManagerGetInstance() {
  return zelcore::GetOrCreateGlobal(g_modelAnimations);
}

void GlobalModelAnimationManagerDestroy() { zelcore::DestroyGlobal(g_modelAnimations); }

bool GlobalModelAnimationManagerExists() { return g_modelAnimations != nullptr; }

// The qualified call makes plain that this class's Release runs, as virtual dispatch in a
// destructor does not reach a derived override.
CModelAnimationManager::~CModelAnimationManager() { CModelAnimationManager::Release(); }

const SAnimModelDesc* CModelAnimationManager::GetDesc(int slot) const {
  if (slot < 0 || size_t(slot) >= m_descs.size()) return nullptr;
  // The pointer aims into the vector, so a later LoadAnimation that grows it can invalidate the
  // pointer. Keep the slot, not the address, across loads.
  return &m_descs[size_t(slot)];
}

int CModelAnimationManager::LoadAnimations(const wchar_t* file) {
  const wchar_t* name = file ? file : L"";
  zelxml::TiXmlDocument document;
  if (!file || !document.LoadFile(file)) return ZEL_FAIL(0, "", kSource, L"LoadAnimations. No load file xml %ls", name);
  zelxml::TiXmlElement* root = document.FirstChildElement();
  if (!root) return ZEL_FAIL(0, "", kSource, L"LoadAnimations. No find rot element");
  // The result of each LoadAnimation is ignored, so one faulty element is logged and the rest of
  // the file still loads; the return value then remains 1.
  for (zelxml::TiXmlElement* animation = root->FirstChildElementUpper("Animation"); animation;
       animation = animation->NextSiblingElementUpper("Animation"))
    LoadAnimation(animation);
  return 1;
}

int CModelAnimationManager::LoadAnimation(zelxml::TiXmlElement* element) {
  if (!element) return ZEL_FAIL(0, "", kSource, L"LoadAnimation. Element null!!!");
  const wchar_t* nameValue = element->AttributeUpper(L"Name");
  if (!nameValue) return ZEL_FAIL(0, "", kSource, L"LoadAnimation. NameAnimation empty.");
  const std::wstring name = nameValue;
  // Tested before a slot is taken, so a repeated name costs nothing and leaves the first
  // definition's frames untouched.
  if (FindAnimation(name.c_str()) != -1) return 1;

  int32_t slot;
  if (!m_free.empty()) {
    slot = m_free.back();
    m_free.pop_back();
  } else {
    slot = int32_t(m_descs.size());
    m_descs.emplace_back();
  }
  m_used.push_back(slot);
  // The reference is taken only after emplace_back, which may move the descriptions to new
  // storage.
  SAnimModelDesc& desc = m_descs[size_t(slot)];
  desc.CountRef = 0;
  desc.Name = name;
  desc.Frames.clear();

  const wchar_t* defaultValue = element->AttributeUpper(L"FileModel");
  const std::wstring defaultFile = defaultValue ? defaultValue : L"";
  for (zelxml::TiXmlElement* cadr = element->FirstChildElementUpper("Cadr"); cadr;
       cadr = cadr->NextSiblingElementUpper("Cadr")) {
    SCadrModelDesc frame;
    // A frame's own attribute wins over the animation's default, even when its value is empty; the
    // default only stands in for a missing attribute.
    if (const wchar_t* own = cadr->AttributeUpper(L"FileModel")) {
      frame.FileModel = own;
    } else if (!defaultFile.empty()) {
      frame.FileModel = defaultFile;
    } else {
      // A frame with no file at all is skipped rather than stored, so frame indices can be lower
      // than the positions of the Cadr elements in the XML.
      continue;
    }
    int number = -1;
    if (cadr->AttributeUpper(L"NumberModel", &number)) frame.NumberModel = number;
    // A number of 0 or more selects the model and NameModel is not read. With a missing or
    // negative number the name is required, and a frame with neither is dropped.
    if (frame.NumberModel < 0) {
      const wchar_t* model = cadr->AttributeUpper(L"NameModel");
      if (!model) continue;
      frame.NameModel = model;
    }
    cadr->AttributeUpper(L"MinTime", &frame.MinTime);
    cadr->AttributeUpper(L"MaxTime", &frame.MaxTime);
    // For example, times 0.2 and 0.6 give true, 0.5 and 0.5 give false, and 0.3 with no MaxTime
    // gives false because MaxTime stays 0.
    frame.Random = frame.MaxTime > 0.0f && frame.MaxTime != frame.MinTime;
    desc.Frames.push_back(frame);
  }
  return 1;
}

int CModelAnimationManager::FindAnimation(const wchar_t* name) {
  if (!name) return -1;
  // Only used slots are searched, so an emptied slot cannot match, not even for an empty name.
  for (int32_t slot : m_used) {
    if (m_descs[size_t(slot)].Name == name) return slot;
  }
  return -1;
}

int CModelAnimationManager::GetAnimation(const wchar_t* name, SInfoAnimModel** instance, uint32_t flags) {
  if (!instance) return 0;
  // The old instance goes back before the name is looked up, so it is gone even when the request
  // then fails. The caller's pointer must therefore be null or a real instance on entry, not
  // uninitialised.
  DeleteAnimation(instance, 0);
  const int slot = FindAnimation(name);
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (slot == -1 || !render) return 0;
  SAnimModelDesc& desc = m_descs[size_t(slot)];
  if (desc.CountRef < 0) return ZEL_FAIL(0, "", kSource, L"GetAnimation. Invalid coutref animation.");
  SInfoAnimModel* made = new (std::nothrow) SInfoAnimModel();
  if (!made) return 0;
  // Sized once up front, so each mesh is loaded straight into its final place in the vector.
  made->Frames.resize(desc.Frames.size());
  for (size_t i = 0; i < desc.Frames.size(); ++i) {
    const SCadrModelDesc& from = desc.Frames[i];
    SInfoCadrModel& to = made->Frames[i];
    // A model that does not load leaves the frame with an empty mesh; the mesh manager says why.
    if (from.NumberModel < 0)
      render->LoadMesh(from.FileModel.c_str(), to.Mesh, from.NameModel.c_str(), flags);
    else
      render->LoadMesh(from.FileModel.c_str(), to.Mesh, from.NumberModel, flags);
    to.MinTime = from.MinTime;
    to.MaxTime = from.MaxTime;
    to.Random = from.Random;
  }
  made->Name = desc.Name.c_str();
  made->Id = slot;
  made->CountUse = 1;
  made->DeleteMode = 0;
  // Counted only once the instance is complete, so the early returns above leave the count as it
  // was.
  ++desc.CountRef;
  *instance = made;
  return 1;
}

int CModelAnimationManager::DeleteAnimation(SInfoAnimModel** instance, int releaseFlag) {
  if (!instance || !*instance || (*instance)->Id == -1) return 1;
  SInfoAnimModel* held = *instance;
  // The slot range is tested before the count is read, and a count of 0 means nothing is out, so
  // the decrement below cannot go negative.
  if (held->Id < 0 || size_t(held->Id) >= m_descs.size() || m_descs[size_t(held->Id)].CountRef <= 0)
    return ZEL_FAIL(0, "", kSource, L"DeleteAnimation. Invalid id animation.");
  --m_descs[size_t(held->Id)].CountRef;
  held->Id = -1;
  held->Name = L"";
  // Released one by one so that the caller's flag reaches each mesh before the frames are
  // destroyed.
  for (SInfoCadrModel& frame : held->Frames) frame.Mesh.Release(releaseFlag);
  held->Frames.clear();
  held->CountUse = 0;
  delete held;
  *instance = nullptr;
  return 1;
}

// Splits the used list in two while keeping load order. With used slots 0, 1, 2 and counts 1, 0,
// 2, slots 0 and 2 are kept, slot 1 goes to the free stack, the result is 1, and the next new
// animation takes slot 1.
int CModelAnimationManager::DeleteFreeAnimations() {
  int removed = 0;
  std::vector<int32_t> kept;
  for (int32_t slot : m_used) {
    SAnimModelDesc& desc = m_descs[size_t(slot)];
    if (desc.CountRef > 0) {
      kept.push_back(slot);
      continue;
    }
    // A negative count is reported but the slot is still freed; LoadAnimation sets the count back
    // to 0 on reuse.
    if (desc.CountRef < 0) ZEL_LOG_ERROR("", kSource, L"DeleteFreeAnimations. Invalid CountRef < 0");
    desc.Name.clear();
    desc.Frames.clear();
    m_free.push_back(slot);
    ++removed;
  }
  m_used.swap(kept);
  return removed;
}

// Only descriptions are dropped here. Instances still out are not deleted and stay with their
// holders.
void CModelAnimationManager::Release() {
  for (const SAnimModelDesc& desc : m_descs) {
    if (desc.CountRef > 0)
      ZEL_LOG_ERROR("", kSource, L"Release. Invalid CountRef > 0 NameAnimation = %ls", desc.Name.c_str());
    else if (desc.CountRef < 0)
      ZEL_LOG_ERROR("", kSource, L"Release. Invalid CountRef < 0 NameAnimation = %ls", desc.Name.c_str());
  }
  m_descs.clear();
  m_free.clear();
  m_used.clear();
}

}  // namespace zelgame
