#include "scenes/LocalMapScene.h"

#include <map>

#include "progress/IslandsInfoManager.h"
#include "scene/BaseObject.h"

bool CLocalMapScene::InitFromProgress() {
  std::map<std::wstring, int32_t> visibility;
  if (CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance())
    islands->FillModelVisibility(visibility, m_islandId);
  m_craftModels.assign(visibility.size(), std::wstring());
  size_t k = 0;
  for (const auto& entry : m_renderList) {
    if (k >= m_craftModels.size()) break;
    const auto found = visibility.find(entry.second.name);
    if (found == visibility.end()) continue;
    m_craftModels[k++] = entry.second.name;
    if (zelgame::CBaseObject* object = GetObject(entry.second.name)) object->SetVisible(found->second ? 1 : 0);
  }
  return true;
}

void CLocalMapScene::GetCraftModels(std::vector<zelgame::CBaseObject*>& out) {
  out.clear();
  for (const std::wstring& name : m_craftModels) out.push_back(GetObject(name));
}

void CLocalMapScene::GetSurfRecords(std::vector<SSurfRecord*>& out) {
  out.clear();
  for (SSurfRecord& record : m_surfRecords) out.push_back(&record);
}
