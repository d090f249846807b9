/*
 * Builds a table of scenes from an XML list and hands each frame's update and drawing to the scene
 * that the current id selects. ChangeScene records a target and raises the switch flag; Update
 * then moves the switch clock on, and UpdateTransition swaps the current id once the clock is past
 * its midpoint. Render and RenderTransition are separate calls reading this same state. LoadScenes
 * must fill the table before StartScene or ChangeScene can find a scene in it.
 */
#include "scenes/SceneManager.h"

#include <cmath>
#include <new>

#include "core/DebugLog.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scene/StaticObject3D.h"
#include "scenes/AnimatedStory.h"
#include "scenes/GameScene.h"
#include "scenes/LocalMapScene.h"
#include "scenes/MainMap.h"
#include "scenes/MovableScene.h"
#include "scenes/SceneXml.h"

namespace {

const wchar_t kSource[] = L"..\\Source\\Scene\\SceneManager";
const float kPi = 3.14159265358979f;
CSceneManager* gSceneManager = nullptr;

}  // namespace

CSceneManager* CSceneManager::GetInstance() {
  if (!gSceneManager) gSceneManager = new (std::nothrow) CSceneManager();
  return gSceneManager;
}

// Unlike GetInstance, creates nothing: the result is null before the first GetInstance and after
// DestroyInstance.
CSceneManager* CSceneManager::Instance() { return gSceneManager; }

void CSceneManager::DestroyInstance() {
  delete gSceneManager;
  gSceneManager = nullptr;
}

CSceneManager::~CSceneManager() {
  for (auto& entry : m_scenes) delete entry.second;
  m_scenes.clear();
  delete m_underlay;
  m_underlay = nullptr;
}

// The tests run upwards and each relies on the ones before it: 250 fails the first two and becomes
// a CGameScene.
CMovableScene* CSceneManager::CreateScene(int32_t id) {
  if (id == 0) return new CMainMap();
  if (id < 100) return new CLocalMapScene();
  if (id < 1000) return new CGameScene();
  if (id < 5000) return new CAnimatedStory();
  return nullptr;
}

bool CSceneManager::LoadScenes(uint32_t flags) {
  zelxml::TiXmlDocument document;
  const zelxml::TiXmlElement* root = nullptr;
  if (document.LoadFile(std::wstring(L"Data/Scene/Scenes.xml"))) root = document.FirstChildElementUpper("Scenes");
  if (!root) return ZEL_FAIL(false, "", kSource, L"Load scene list %ls", L"Data/Scene/Scenes.xml");
  for (const zelxml::TiXmlElement* element = root->FirstChildElementUpper("Scene"); element;
       element = element->NextSiblingElementUpper("Scene")) {
    const std::wstring fileName = scenexml::Text(element, "FileName");
    const int32_t id = scenexml::Int(element, "ID", -1);
    CMovableScene* scene = CreateScene(id);
    if (!scene) {
      ZEL_LOG_WARNING("", kSource, L"Scene %ls: id %d names no scene, skipped", fileName.c_str(), id);
      continue;
    }
    // Stored before it loads, so the table owns the scene whatever the load does, and a repeated
    // id replaces the earlier scene.
    SetScene(id, scene);
    scene->SetName(fileName);
    scene->LoadScene(L"Data/Scene/" + fileName, flags);
    scene->SetId(id);
  }
  // A missing underlay is logged but does not fail the load; RenderTransition draws no fade while
  // m_underlay is null.
  auto* underlay = new zelgame::CStaticObject3D();
  if (underlay->LoadModel(L"Main_Map.ZELM", L"Podlojka", zelgame::MODEL_LOAD_PLACED_TEXTURED) != 1) {
    ZEL_LOG_ERROR("", kSource, L"Load underlay %ls of %ls", L"Podlojka", L"Main_Map.ZELM");
    delete underlay;
  } else {
    underlay->SetScaleZ(2.0f);
    m_underlay = underlay;
  }
  return true;
}

// Null is turned away to keep it out of the table, because the loops over m_scenes use its
// pointers without a check.
void CSceneManager::SetScene(int32_t id, CMovableScene* scene) {
  if (!scene) return;
  CMovableScene*& slot = m_scenes[id];
  // A new slot starts out null, so nothing is deleted there. The comparison protects a scene
  // stored again under its own id.
  if (slot != scene) delete slot;
  slot = scene;
}

void CSceneManager::ChangeScene(int32_t id) {
  if (!GetScene(id)) {
    // A switch there would end on a black screen for good.
    ZEL_LOG_ERROR("", kSource, L"Change scene: no scene with id %d", id);
    return;
  }
  m_previousId = m_currentId;
  m_nextId = id;
  // With equal ids UpdateTransition would find nothing to swap; the flag makes it leave and
  // re-enter the same scene.
  if (id == m_currentId) m_reload = true;
  m_switching = true;
  if (CPlayerManager* players = CPlayerManager::GetInstance()) if (CPlayer* player = players->GetPlayer(players->GetCurrentIndex())) player->lastSceneId = id;
}

void CSceneManager::StartScene(int32_t id) {
  // The id becomes current whether a scene has it or not: with none, nothing is updated or
  // drawn until a switch leads to a scene.
  m_currentId = id;
  m_nextId = id;
  CMovableScene* scene = GetScene(id);
  if (!scene) {
    ZEL_LOG_WARNING("", kSource, L"Start scene: no scene with id %d, none is on view", id);
    return;
  }
  scene->OnEnter();
  scene->PlayAmbientSounds();
}

void CSceneManager::UpdateTransition(float dt) {
  m_switchTime += dt;
  const float t = m_switchTime;
  // Volume falls from 1 to 0 over the first half and rises again over the second: 0.5 at t = 0.25,
  // 0 at 0.5, 0.5 at 0.75.
  if (CMovableScene* current = GetScene(m_currentId)) current->SetAmbientVolume(t <= 0.5f ? 1.0f - 2.0f * t : (t - 0.5f) * 2.0f);
  // The swap makes the ids equal and clears m_reload, so it runs once per request.
  if (t > 0.5f && (m_nextId != m_currentId || m_reload)) {
    if (CMovableScene* old = GetScene(m_currentId)) {
      old->StopAmbientSounds();
      old->SetAmbientVolume(0.0f);
      old->OnLeave();
    }
    m_currentId = m_nextId;
    if (CMovableScene* now = GetScene(m_currentId)) {
      now->PlayAmbientSounds();
      now->SetAmbientVolume(0.0f);
      now->OnEnter();
    }
    m_reload = false;
  }
  if (t >= 1.0f) {
    m_currentId = m_nextId;
    m_reload = false;
    m_switchTime = 0.0f;
    m_switching = false;
  }
}

void CSceneManager::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  // Fetched before the switch moves on: on the frame of the swap the outgoing scene still gets
  // this update.
  CMovableScene* scene = GetScene(m_currentId);
  // A switch runs on from an id that names no scene too.
  const bool switching = m_switching;
  if (switching) UpdateTransition(frameTime);
  if (!scene) return;
  if (switching) {
    scene->UpdateInputSuspended(frameTime, cursor);
  } else {
    // Without a cursor, input is suspended only once the tutorial is completed; until then Update
    // runs with a null cursor.
    const bool tutorialDone = CMovableScene::TutorialCompleted();
    if (!cursor && tutorialDone)
      scene->UpdateInputSuspended(frameTime, nullptr);
    else
      scene->Update(frameTime, cursor);
  }
  scene->UpdateZoom(frameTime * 1.5f);
}

void CSceneManager::Render() {
  if (CMovableScene* scene = GetScene(m_currentId)) scene->Render();
}

// Half a sine wave over the switch: 0 at the start, about 0.71 at 0.25, 1 at 0.5, just before
// UpdateTransition swaps the scenes, and 0 again at 1.
float CSceneManager::GetFadeAlpha() const { return m_switching ? std::sin(kPi * m_switchTime) : 0.0f; }

void CSceneManager::RenderTransition() {
  if (m_switching && m_underlay) m_underlay->RenderShadow(0.0f, 0.0f, GetFadeAlpha());
}

CMovableScene* CSceneManager::GetScene(int32_t id) const {
  const auto found = m_scenes.find(id);
  return found == m_scenes.end() ? nullptr : found->second;
}

zelgame::CTriangleObject3D* CSceneManager::GetSceneObject(const std::wstring& name, int32_t id) const {
  CMovableScene* scene = GetScene(id);
  return scene ? scene->GetRenderObject(name) : nullptr;
}

// An id without a scene counts as locked.
bool CSceneManager::IsSceneLocked(int32_t id) const {
  CMovableScene* scene = GetScene(id);
  return scene ? scene->IsLocked() : true;
}

void CSceneManager::SetSceneLocked(int32_t id, bool locked) {
  if (CMovableScene* scene = GetScene(id)) scene->SetLocked(locked);
}

// Each cast gives null for a missing scene or one of another type, and that half of the link is
// skipped.
void CSceneManager::LinkIslandScenes(int32_t islandId, int32_t islandMapId, int32_t levelSceneId) {
  if (auto* map = dynamic_cast<CLocalMapScene*>(GetScene(islandMapId))) map->SetIslandId(islandId);
  if (auto* level = dynamic_cast<CGameScene*>(GetScene(levelSceneId))) level->SetIslandId(islandId);
}

void CSceneManager::InitScenesFromProgress() {
  for (auto& entry : m_scenes) entry.second->InitFromProgress();
}

void CSceneManager::UpdateScenesFromProgress() {
  for (auto& entry : m_scenes) entry.second->UpdateFromProgress();
}

// maxIslandId serves directly as a scene id; if it names something other than an island map, the
// cast fails and nothing is updated.
void CSceneManager::UpdateCurrentIslandMap() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  if (!players) return;
  const CPlayer* player = players->GetPlayer(players->GetCurrentIndex());
  if (!player) return;
  if (auto* map = dynamic_cast<CLocalMapScene*>(GetScene(player->maxIslandId))) map->UpdateCraftModels();
}

void CSceneManager::NotifyMainMapIsland(int32_t islandId) {
  if (auto* map = dynamic_cast<CMainMap*>(GetScene(0))) map->OpenIsland(islandId);
}

bool CSceneManager::ReInitChangeFov() {
  for (auto& entry : m_scenes) {
    entry.second->ReInitChangeFov();
    entry.second->ApplyWorldTransform();
  }
  return true;
}

void CSceneManager::DebugCommand(const std::vector<std::wstring>& words) {
  if (CMovableScene* scene = GetScene(m_currentId)) scene->DebugCommand(words);
}
